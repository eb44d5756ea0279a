/*
 * Answers geometry and ink questions about one page from the copied staff table, pair links and
 * page image. Staff lookups go through Staff, whose null for an index outside the table becomes 0
 * or false in its callers. Line heights are kept in 1/1024 pixel and turned into pixels at the end
 * of a calculation. The methods are const and read public members, which have to be filled
 * beforehand.
 */
#include "recognition/builder/SemPageServices.h"

#include <QColor>

// The pointer leads into staffData.staves, so it holds only until that vector is changed or
// replaced.
const RecognizedStaff* SemPageServices::Staff(int nStaff) const
{
    if (nStaff < 0 || nStaff >= static_cast<int>(staffData.staves.size()))
        return nullptr;
    return &staffData.staves[static_cast<size_t>(nStaff)];
}

int SemPageServices::GetSystemStaffCount(int nSystem) const
{
    int count = 0;
    for (const RecognizedStaff& staff : staffData.staves) {
        if (staff.nSystem == nSystem)
            ++count;
    }
    return count;
}

int SemPageServices::GetSystemStaff(int nSystem, int k) const
{
    if (k < 0)
        return -1;
    // Counts only this system's staves, in table order: with staves of systems 0, 0, 1, 1, staff k
    // = 1 of system 1 is page index 3.
    int seen = 0;
    for (size_t i = 0; i < staffData.staves.size(); ++i) {
        if (staffData.staves[i].nSystem != nSystem)
            continue;
        if (seen == k)
            return static_cast<int>(i);
        ++seen;
    }
    return -1;
}

int SemPageServices::GetStaffLeft(int nStaff) const
{
    const RecognizedStaff* staff = Staff(nStaff);
    return staff ? staff->nLeft : 0;
}

int SemPageServices::GetStaffRight(int nStaff) const
{
    const RecognizedStaff* staff = Staff(nStaff);
    return staff ? staff->nRight : 0;
}

int SemPageServices::GetStaffLineY(int nStaff, int nLine, int x) const
{
    const RecognizedStaff* staff = Staff(nStaff);
    if (!staff || nLine < 0 || nLine > 4)
        return 0;
    // Line centres are 22.10 fixed point; rounded to the pixel row.
    return (staff->LineYFix(nLine, x) + 512) >> 10;
}

bool SemPageServices::IsOneLineStaff(int nStaff) const
{
    const RecognizedStaff* staff = Staff(nStaff);
    return staff && staff->bOneLine;
}

int SemPageServices::ScaleByStaffSpace(int nHundredths) const
{
    // The spacing is in 1/1024 pixel: 20480 is 20 pixels, and 150 hundredths of it give 30. The
    // product is formed in long long so that it does not overflow an int, and the result is cut,
    // not rounded.
    const long long spacing = staffData.nPageStaffSpacing;
    return static_cast<int>(spacing * nHundredths / 100 / 1024);
}

int SemPageServices::GetStaffPairBracket(int nStaffA, int nStaffB) const
{
    // The pair is matched in the order AddStaffPairLinks stored it, so swapped staves find no link
    // and give 0.
    for (const SemStaffPairLink& link : pairLinks) {
        if (link.nStaffA == nStaffA && link.nStaffB == nStaffB)
            return link.nBracket;
    }
    return 0;
}

bool SemPageServices::AreStavesBarlineJoined(int nStaffA, int nStaffB) const
{
    if (!Staff(nStaffA) || !Staff(nStaffB) || nStaffA >= nStaffB)
        return false;
    for (const SemStaffPairLink& link : pairLinks) {
        if (link.nStaffA == nStaffA && link.nStaffB == nStaffB)
            return link.bBarlineJoined;
    }
    return false;
}

int SemPageServices::GetPagePixel(int nRow, int nColumn) const
{
    if (pageBitmap.isNull() || nRow < 0 || nColumn < 0 || nRow >= pageBitmap.height() ||
        nColumn >= pageBitmap.width())
        return 0;
    // The page's own picture is grey bytes, whose grey is the byte itself; the ink-box searches read
    // millions of them.
    if (pageBitmap.format() == QImage::Format_Grayscale8)
        return pageBitmap.constScanLine(nRow)[nColumn] < 128 ? 1 : 0;
    return qGray(pageBitmap.pixel(nColumn, nRow)) < 128 ? 1 : 0;
}

bool SemPageServices::FindInkInRow(int nRow, int nFrom, int nTo, int* pFirst, int* pLast) const
{
    if (pageBitmap.isNull() || nRow < 0 || nRow >= pageBitmap.height())
        return false;
    // Clipped first, because the grey branch below reads the row bytes without checking bounds.
    nFrom = qMax(nFrom, 0);
    nTo = qMin(nTo, pageBitmap.width());
    if (nFrom >= nTo)
        return false;
    int nFirst = -1;
    int nLast = -1;
    if (pageBitmap.format() == QImage::Format_Grayscale8) {
        const uchar* pRow = pageBitmap.constScanLine(nRow);
        for (int x = nFrom; x < nTo && nFirst < 0; ++x)
            if (pRow[x] < 128)
                nFirst = x;
        // Searched from the right end, so the pixels between the two outer ink columns need not be
        // read.
        for (int x = nTo - 1; x >= nFrom && nLast < 0; --x)
            if (pRow[x] < 128)
                nLast = x;
    } else {
        for (int x = nFrom; x < nTo && nFirst < 0; ++x)
            if (GetPagePixel(nRow, x))
                nFirst = x;
        for (int x = nTo - 1; x >= nFrom && nLast < 0; --x)
            if (GetPagePixel(nRow, x))
                nLast = x;
    }
    // A row without ink leaves *pFirst and *pLast as they were.
    if (nFirst < 0)
        return false;
    *pFirst = nFirst;
    *pLast = nLast;
    return true;
}

bool SemPageServices::StaffPointToPagePixel(int nStaff, int nRow, int nColumn, int* pY, int* pX) const
{
    const RecognizedStaff* staff = Staff(nStaff);
    if (!staff)
        return false;
    // Columns are result units of the page spacing, rows sixteenths of the staff's own spacing.
    const long long pageSpacing =
        staffData.nPageStaffSpacing > 0 ? staffData.nPageStaffSpacing : staff->nSpacing;
    // With a page spacing of 20480, column 32 lies 32 * 20480 / 16 / 1024 = 40 pixels right of the
    // staff's left end.
    const int x = staff->nLeft + static_cast<int>(static_cast<long long>(nColumn) * pageSpacing / 16 / 1024);
    const long long middle = staff->bOneLine ? staff->LineYFix(0, x) : staff->LineYFix(2, x);
    // Row 48 is 16 sixteenths past the middle: with a staff spacing of 20480 that adds 20 pixels
    // downward. Rows under 32 give a negative offset and lie above the middle.
    const long long y = middle + static_cast<long long>(nRow - 32) * staff->nSpacing / 16;
    *pX = x;
    *pY = static_cast<int>((y + 512) >> 10);
    return true;
}
