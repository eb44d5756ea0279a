/*
 * Cuts the page bitmap into image pieces, passes them through a thinness test and turns them into
 * bitmap pieces; the bitmap is saved before the cut and put back after the filter.
 */
#include "recognition/engine/LinkRectangleStage.h"

#include "recognition/engine/Segmentation.h"
#include "recognition/engine/ImageComponents.h"
#include "recognition/engine/PageBitmap.h"
#include "recognition/engine/Progress.h"
#include "recognition/engine/StaffLineRemoval.h"
#include "recognition/engine/StaffTable.h"

int IsThinImagePiece(const IMAGEPIECE* pPiece)
{
    // The limit follows the staff spacing, and one short side is enough: with t = 4, a 3 x 90
    // piece is thin.
    int t = ScaleByStaffSpace(gnOcrThinLinePercent);
    return t >= pPiece->nHeight || t >= pPiece->nWidth ? 1 : 0;
}

int FindLinkRectangles()
{
    // The cut erases every group it visits from the page bitmap.
    SavePageBitmap();
    ResetImagePieces();
    if (CheckProgressStop(40))
        return -1;
    ExtractImagePieces(5000, 500, 500);
    if (CheckProgressStop(41))
        return -1;
    FilterImagePieces(IsThinImagePiece);
    RestorePageBitmap();
    MakeAllBitmapPieces();
    return 0;
}
