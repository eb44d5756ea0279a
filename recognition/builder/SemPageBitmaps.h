#pragma once

// The bitmap pieces the engine left on a page, as the text passes read them. The engine resets its tables
// after every page, so the caller hands over a copy of its pieces with the page (the text passes paint the
// pieces that need reading into pictures and test framed pieces for rehearsal marks).

#include "platform/imaging/CxImage.h"

#include <QVector>

struct SemPagePiece
{
    int x = 0; // left column on the page image
    int y = 0; // top row
    // One bit per pixel, palette index 0 black; as the engine cuts pieces, its first stored row is the
    // piece's top row, so GetPixelIndex(px, py) counts py from the top.
    CxImage image;
};
