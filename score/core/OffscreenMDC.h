#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/draw/CMOffscreenDC.h"

class CMDC;

// Opens a drawing context on an off-screen image, for pixel-exact hit tests: a new context with the model's
// mapping (resolutions, origins, zoom) when a model is given, on the image (given 1 x 1 pixels when it has
// none yet) cleared and filled white, painting over the whole image with the device origin at (0, 0) and no
// antialiasing. The caller owns the context and closes it with DeleteOffscreenMDC.
CMDC* CreateOffscreenMDC(CMOffscreenDC* image, CMDC* model);
// Unlocks the image, ends painting and deletes the context.
void DeleteOffscreenMDC(CMOffscreenDC* image, CMDC* context);

// The one surface that pixel hit tests draw into (GUI thread only; one hit test at a time).
struct CScHitTestSurface
{
    CMOffscreenDC image;
    CMPoint point;
};
