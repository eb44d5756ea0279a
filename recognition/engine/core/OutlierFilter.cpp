/*
 * Marks the integers of a list that stray from the rest, in two passes: the standard deviation
 * picks the values close to the plain mean, then a percentage band around the mean of those close
 * values sets the flags. When that band shuts out the whole list, it is drawn again around the
 * most frequent value.
 */
#include "recognition/engine/core/OutlierFilter.h"

#include <cmath>
#include <map>

namespace {

// The band's ends are cut toward zero as whole measures, so a value on the cut end still belongs.
void FlagOutsideBand(const std::vector<int>& values, std::vector<int>* pFlags, float fCentre, double dPercent)
{
    // With centre 10.5 and 20 percent the tolerance is 2.1, so 8.4 to 12.6 becomes 8 to 12: 8 is
    // kept and 13 is flagged.
    const float fTolerance = static_cast<float>(fCentre * dPercent / 100.0);
    const int nLow = static_cast<int>(fCentre - fTolerance);
    const int nHigh = static_cast<int>(fCentre + fTolerance);
    for (size_t i = 0; i < values.size(); ++i)
        (*pFlags)[i] = values[i] < nLow || values[i] > nHigh ? 1 : 0;
}

} // namespace

double ComputeDeviations(const std::vector<int>& values, std::vector<std::pair<int, double>>* pDeviations)
{
    pDeviations->clear();
    if (values.empty())
        return 0.0;
    double dSum = 0.0;
    for (int v : values)
        dSum += v;
    const double dMean = dSum / static_cast<double>(values.size());
    double dSquares = 0.0;
    for (int v : values) {
        const double dDeviation = v - dMean;
        pDeviations->emplace_back(v, dDeviation);
        dSquares += dDeviation * dDeviation;
    }
    return std::sqrt(dSquares / static_cast<double>(values.size()));
}

void RemoveOutliers(const std::vector<int>& values, std::vector<int>* pFlags, double dPercent, double dFactor)
{
    pFlags->assign(values.size(), 0);
    if (values.empty())
        return;
    std::vector<std::pair<int, double>> deviations;
    const double dDeviation = ComputeDeviations(values, &deviations);
    // Equal values give a limit of 0, which the strict test below could not meet; their flags stay
    // 0.
    if (dDeviation == 0.0)
        return;
    const float fLimit = static_cast<float>(dFactor * dDeviation);
    int nCloseSum = 0;
    int nClose = 0;
    for (const auto& entry : deviations) {
        if (std::fabs(entry.second) < fLimit) {
            nCloseSum += entry.first;
            ++nClose;
        }
    }
    // Values 10 and 20 with factor 1 both deviate by 5 against a limit of 5, so neither is close.
    // The flags stay 0 and the division below is not reached.
    if (nClose == 0)
        return;
    FlagOutsideBand(values, pFlags, static_cast<float>(nCloseSum) / static_cast<float>(nClose), dPercent);

    for (int f : *pFlags) {
        if (f == 0)
            return;
    }
    // Every value stands apart from the mean of the close ones (two clusters of equal weight): the most
    // frequent value is taken as what the measures should be.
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
    const float fTolerance = static_cast<float>(nMode * dPercent / 100.0);
    // With mode 1 and 50 percent the low end 0.5 is cut to 0; the flags then keep the 1s of the
    // first pass.
    if (static_cast<int>(nMode - fTolerance) == 0 || static_cast<int>(nMode + fTolerance) == 0)
        return;
    FlagOutsideBand(values, pFlags, static_cast<float>(nMode), dPercent);
}
