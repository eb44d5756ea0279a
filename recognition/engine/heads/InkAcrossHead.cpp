/*
 * Counts the ink of a band centred on the head's row and compares it with a fifth of the band's
 * area; an empty width or height gives 0 uncounted.
 */
#include "recognition/engine/heads/InkAcrossHead.h"

#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"

int HasInkAcrossHead(const NoteHead& head)
{
    const int nHalf = ScaleByStaffSpace(40);
    const int nHeight = ScaleByStaffSpace(80);
    const int nTop = head.nRow - nHalf;
    const int nWidth = head.nRight - head.nLeft;
    if (nWidth <= 0 || nHeight <= 0)
        return 0;
    int nBlack = CountBlackInRect(nTop, head.nLeft, nTop + nHeight, head.nRight);
    return nBlack >= nHeight * nWidth * 20 / 100 ? 1 : 0;
}
