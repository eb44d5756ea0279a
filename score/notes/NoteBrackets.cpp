#include "score/notes/NoteBrackets.h"

#include "foundation/draw/CMDC.h"

#include <QPen>
#include <QVector>

#include <algorithm>
#include <cmath>

// One bracket side from top to bottom; outward -1 bulges to the left, +1 to the right. Returns its rectangle.
CMRect DrawNoteBracketSide(CMDC* dc, CMPoint top, CMPoint bottom, int sizePercent, bool square, int outward,
                           bool slanted)
{
    const int height = std::max(1, bottom.y() - top.y());
    const int depth = std::max(2, height * sizePercent / 100 / 6);
    // Slanted brackets lean with the top moved outward by a sixth of their height.
    const int lean = slanted ? outward * height / 6 : 0;
    QVector<CMPoint> points;
    if (square) {
        // The bar stands outside the selection, its hooks reach back to the selection's edge.
        points = {CMPoint(top.x() + lean, top.y()), CMPoint(top.x() + outward * depth + lean, top.y()),
                  CMPoint(bottom.x() + outward * depth, bottom.y()), CMPoint(bottom.x(), bottom.y())};
    } else {
        constexpr int kSteps = 12;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            const double bulge = std::sin(t * M_PI) * depth;
            const int x = static_cast<int>(std::lround(top.x() + lean * (1 - t) + outward * bulge));
            const int y = top.y() + static_cast<int>(std::lround(t * height));
            points.append(CMPoint(x, y));
        }
    }
    QPen pen(static_cast<QColor>(dc->GetTextColor()));
    pen.setWidth(std::max(1, depth / 3));
    const QPen oldPen = *dc->SelectPen(&pen);
    dc->Polyline(points.data(), points.size());
    dc->SelectPen(&oldPen);
    CMRect rect(points[0].x(), points[0].y(), points[0].x() + 1, points[0].y() + 1);
    for (const CMPoint& point : points)
        rect = rect.united(CMRect(point.x(), point.y(), point.x() + 1, point.y() + 1));
    rect.InflateRect(pen.width(), pen.width());
    return rect;
}
