#include "score/structure/PageShadows.h"

#include "foundation/core/CMRect.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMImage.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kShadowImage = 50343;
} // namespace

// The resources of a static library must be brought in by name, outside any namespace.
static void InitPageShadowResources()
{
    Q_INIT_RESOURCE(page_shadows);
}

const PageShadows& PageShadows::Get()
{
    static const PageShadows shadows = [] {
        InitPageShadowResources();
        PageShadows loaded;
        loaded.bottom = CMImage(kShadowImage, 0);
        loaded.right = CMImage(kShadowImage, 1);
        loaded.corner = CMImage(kShadowImage, 2);
        return loaded;
    }();
    return shadows;
}

int PageShadows::TileAlong(QPainter* painter, const QImage& image, const QRect& band, int start,
                           bool horizontal)
{
    const int step = horizontal ? image.width() : image.height();
    if (!painter || image.isNull() || image.width() <= 0 || image.height() <= 0 || step <= 0)
        return 0;
    const int end = horizontal ? band.left() + band.width() : band.top() + band.height();
    int tiles = 0;
    for (int at = start; at < end; at += step) {
        const int length = std::min(step, end - at);
        if (horizontal)
            painter->drawImage(QPoint(at, band.top()), image, QRect(0, 0, length, image.height()));
        else
            painter->drawImage(QPoint(band.left(), at), image, QRect(0, 0, image.width(), length));
        ++tiles;
    }
    return tiles;
}

void PageShadows::DrawShadow(CMDC* dc, const CMRect& rect, bool withRight) const
{
    if (!dc || !dc->isActive())
        return;
    // The paper in device pixels exactly as the page's background fills it, so the shadows start right
    // beside it; the bands are as long as the page converted as a length.
    const int width = dc->LPtoDP(rect.Width());
    const int height = dc->LPtoDP(rect.Height());
    CMRect paper = rect;
    dc->LPtoDP(&paper);
    paper.setRight(paper.left() + width);
    paper.setBottom(paper.top() + height);
    const QRect bottomBand(paper.left(), paper.bottom() + 1, width, bottom.height());
    // The bottom shadow starts a shadow's depth in from the left edge, as if cast towards the lower right.
    TileAlong(dc, bottom, bottomBand, bottomBand.left() + bottom.height() - 1, true);
    if (!withRight)
        return;
    const QRect rightBand(paper.right() + 1, paper.top(), right.width(), height);
    TileAlong(dc, right, rightBand, rightBand.top() + right.width() - 1, false);
    if (!corner.isNull())
        dc->drawImage(QPoint(bottomBand.left() + bottomBand.width(), rightBand.top() + rightBand.height()),
                      corner);
}
