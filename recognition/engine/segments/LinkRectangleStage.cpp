/*
 * Cuts the page's ink into pieces, drops the thin ones and has bitmap pieces made from the rest,
 * after the page bitmap has been restored.
 */
#include "recognition/engine/segments/LinkRectangleStage.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/segments/StaffLineRemoval.h"
#include "recognition/engine/staff/StaffTable.h"

int IsThinImagePiece(const IMAGEPIECE* pPiece)
{
    int t = ScaleByStaffSpace(gnOcrThinLinePercent);
    // One small dimension is enough: at a limit of 3, a piece 3 high and 80 wide is thin.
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
