#pragma once

// Removal of five-line staves that do not fit the page: a staff whose left edge, height and width
// all stand out from the other staves' (an ossia, a stray line pattern) is dropped.

#include <vector>

struct StaffBox
{
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};

// The numbers of the boxes judged outliers, ascending; nStaves counts every staff of the table
// (one-line staves included).
void FindOutlierStaves(const std::vector<StaffBox>& boxes, int nStaves, std::vector<int>* pOutliers);
void RemoveOutlierStaves();
