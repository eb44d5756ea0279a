#pragma once

#include "foundation/core/CMRect.h"

#include <QImage>
#include <QRect>

class CMDC;
class QPainter;

// The soft shadows that set the pages off the workspace of the editor view: a band under the bottom edge,
// one beside the right edge and a corner piece, drawn in device pixels whatever the zoom. The pictures are
// the application's images 50343_0 (bottom edge), 50343_1 (right edge) and 50343_2 (corner).
class PageShadows
{
public:
    // The three pictures, loaded once (GUI thread). A picture that fails to load stays a null image.
    static const PageShadows& Get();

    // Tiles image over band (device pixels) from start, along x when horizontal, else along y: one image
    // width (height) per tile, the last tile cut at the band's end. Answers the tiles drawn; none for a null
    // image or one without width or height, so the walk always ends.
    static int TileAlong(QPainter* painter, const QImage& image, const QRect& band, int start,
                         bool horizontal);

    // The shadow of one page whose paper (its bound rectangle on the drawing plane) is rect: the bottom band,
    // and with right the right band and the corner.
    void DrawShadow(CMDC* dc, const CMRect& rect, bool right) const;

    QImage bottom;
    QImage right;
    QImage corner;
};
