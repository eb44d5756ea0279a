#include "recognition/engine/core/OutlierFilter.h"

#include <cmath>
#include <map>

namespace {

void FlagOutsideBand(const std::vector<int>& values, std::vector<int>* pFlags, double dCentre,
                     double dPercent)
{
    double dHalf = std::fabs(dCentre) * dPercent / 100.0;
    for (size_t i = 0; i < values.size(); ++i)
        (*pFlags)[i] = std::fabs(values[i] - dCentre) > dHalf ? 1 : 0;
}

} // namespace

void RemoveOutliers(const std::vector<int>& values, std::vector<int>* pFlags, double dPercent, double dFactor)
{
    pFlags->assign(values.size(), 0);
    if (values.empty())
        return;
    double dSum = 0.0;
    for (int v : values)
        dSum += v;
    double dMean = dSum / values.size();
    double dSquares = 0.0;
    for (int v : values)
        dSquares += (v - dMean) * (v - dMean);
    double dDev = std::sqrt(dSquares / values.size());

    double dCloseSum = 0.0;
    int nClose = 0;
    for (int v : values) {
        if (std::fabs(v - dMean) <= dFactor * dDev) {
            dCloseSum += v;
            ++nClose;
        }
    }
    if (nClose == 0)
        return;
    FlagOutsideBand(values, pFlags, dCloseSum / nClose, dPercent);

    for (int f : *pFlags) {
        if (f == 0)
            return;
    }
    std::map<int, int> counts;
    for (int v : values)
        ++counts[v];
    int nMode = counts.begin()->first;
    int nBest = 0;
    for (const auto& entry : counts) {
        if (entry.second > nBest) {
            nBest = entry.second;
            nMode = entry.first;
        }
    }
    if (nMode == 0)
        return;
    FlagOutsideBand(values, pFlags, nMode, dPercent);
}
