#pragma once

// A statistical outlier test over a list of integer measures (staff positions and sizes, ...).

#include <vector>

// Writes one flag per value, in order: 1 for an outlier, else 0. A value is an outlier when it lies
// outside +-percent % of the mean of the values within factor standard deviations of the overall
// mean. When every value would be flagged, the band is centred on the most frequent value instead
// (the smallest of equally frequent ones), unless that value is 0.
void RemoveOutliers(const std::vector<int>& values, std::vector<int>* pFlags, double dPercent,
                    double dFactor);
