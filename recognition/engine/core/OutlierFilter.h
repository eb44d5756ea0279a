#pragma once

// A statistical outlier test over a list of integer measures (staff positions and sizes, ...).

#include <utility>
#include <vector>

// Fills pDeviations with (value, value - mean) for every value in order and answers the population
// standard deviation; 0 for an empty list.
double ComputeDeviations(const std::vector<int>& values, std::vector<std::pair<int, double>>* pDeviations);

// Writes one flag per value, in order: 1 for an outlier, else 0. The values whose deviation lies strictly
// within factor standard deviations give a mean m; a value is an outlier when it lies outside
// m -+ percent % of m, both ends cut to whole numbers. When every value would be flagged, the band is
// centred on the most frequent value instead (the smallest of equally frequent ones); a band around 0, or
// one whose end is cut to 0, leaves every value flagged.
void RemoveOutliers(const std::vector<int>& values, std::vector<int>* pFlags, double dPercent,
                    double dFactor);
