#pragma once

// A staff table filled by hand with real records, for tests of what reads the table (the result
// tree, the corpus comparison) without running the staff search.

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cmath>
#include <vector>

namespace enginetest {

struct HandStaff
{
    int nSystem;
    int nLeft;
    int nRight;        // exclusive
    double dTopY;      // y of the top line's centre at nLeft (line 2 for a one-line staff)
    double dSpacing;   // pixels
    double dSlope = 0; // change of y per column
    bool bOneLine = false;
};

inline int ToFix(double v)
{
    return static_cast<int>(std::lround(v * 1024.0));
}

// Replaces the staff table by the given staves on a page of the given size; the page's staff
// spacing is the first staff's.
inline void FillStaffTable(const std::vector<HandStaff>& staves, int nPageWidth, int nPageHeight)
{
    FreeStaffTable();
    gnPageWidth = nPageWidth;
    gnPageHeight = nPageHeight;
    int nCount = static_cast<int>(staves.size());
    EngineAllocOrThrow(&gpstStaff, nCount * static_cast<int>(sizeof(STAFF)));
    gnStaffNum = nCount;
    for (int i = 0; i < nCount; ++i) {
        const HandStaff& hand = staves[static_cast<size_t>(i)];
        STAFF& staff = gpstStaff[i];
        for (int k = 0; k < 5; ++k) {
            EngineAllocOrThrow(&staff.pnLineY[k], nPageWidth * static_cast<int>(sizeof(int)));
            EngineAllocOrThrow(&staff.pnLineRun[k], 2 * nPageWidth * static_cast<int>(sizeof(int)));
            // A one-line staff's other lines sit at twice the line thickness around its line.
            double dOffset = hand.bOneLine ? (k - 2) * 4.0 : k * hand.dSpacing;
            for (int x = 0; x < nPageWidth; ++x) {
                staff.pnLineY[k][x] = ToFix(hand.dTopY + dOffset + hand.dSlope * (x - hand.nLeft));
                staff.pnLineRun[k][2 * x] = -1;
                staff.pnLineRun[k][2 * x + 1] = -1;
            }
        }
        staff.nSlant = ToFix(hand.dSlope);
        staff.nLineThick = 2048;
        staff.nThickDev = 512;
        staff.nSpacing = ToFix(hand.dSpacing);
        staff.nLeft = hand.nLeft;
        staff.nRight = hand.nRight;
        staff.nSystem = hand.nSystem;
        staff.bOneLine = hand.bOneLine ? 1 : 0;
    }
    SetPageStaffSpacing(nCount > 0 ? gpstStaff[0].nSpacing : 0);
}

} // namespace enginetest
