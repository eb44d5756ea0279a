/*
 * Compares staves by left edge, height and width and drops those that differ in all three.
 * RemoveOutlierStaves boxes the five-line staves, FindOutlierStaves returns box numbers, and the
 * parallel list of staff numbers turns these back into table records.
 */
#include "recognition/engine/staff/OutlierStaves.h"

#include "recognition/engine/core/OutlierFilter.h"
#include "recognition/engine/staff/StaffLineRebuild.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>

namespace {

double Ratio(int a, int b)
{
    // Gives the smaller as a percentage of the larger, so 40 and 60 give 66.7; two zeros count as
    // equal.
    int nSmall = std::min(a, b);
    int nLarge = std::max(a, b);
    return nLarge == 0 ? 100.0 : 100.0 * nSmall / nLarge;
}

} // namespace

void FindOutlierStaves(const std::vector<StaffBox>& boxes, int nStaves, std::vector<int>* pOutliers)
{
    pOutliers->clear();
    std::vector<int> lefts;
    std::vector<int> heights;
    std::vector<int> widths;
    for (const StaffBox& box : boxes) {
        lefts.push_back(box.nLeft);
        heights.push_back(box.nBottom - box.nTop);
        widths.push_back(box.nRight - box.nLeft);
    }
    // The count includes one-line staves, so two boxes on a page of three staves still take this
    // branch.
    if (nStaves > 2) {
        std::vector<int> a;
        std::vector<int> b;
        std::vector<int> c;
        RemoveOutliers(lefts, &a, 5, 1.3);
        RemoveOutliers(heights, &b, 5, 1.3);
        RemoveOutliers(widths, &c, 50, 1.3);
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (a[i] && b[i] && c[i])
                pOutliers->push_back(static_cast<int>(i));
        }
    } else if (nStaves == 2 && boxes.size() == 2) {
        // With two staves neither is the norm, so the narrower goes. Equal widths give 100 and
        // never pass.
        if (Ratio(lefts[0], lefts[1]) < 80 && Ratio(heights[0], heights[1]) < 90 &&
            Ratio(widths[0], widths[1]) < 90)
            pOutliers->push_back(widths[0] < widths[1] ? 0 : 1);
    }
}

void RemoveOutlierStaves()
{
    std::vector<StaffBox> boxes;
    std::vector<int> staves;
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF* p = &gpstStaff[s];
        if (p->bOneLine)
            continue;
        boxes.push_back({p->nLeft, GetStaffTopY(p), p->nRight, GetStaffBottomY(p)});
        staves.push_back(s);
    }
    std::vector<int> outliers;
    FindOutlierStaves(boxes, gnStaffNum, &outliers);
    // Goes from the highest number down, so a removal that shifts later records leaves the numbers
    // still to come valid.
    for (auto it = outliers.rbegin(); it != outliers.rend(); ++it) {
        if (*it >= 0 && *it < static_cast<int>(staves.size()))
            RemoveStaffRecord(staves[*it]);
    }
}
