/*
 * Two distances between feature vectors share one length test, made before any element is read,
 * and both divide by the length of the first vector.
 */
#include "recognition/trainbench/FeatureDistance.h"

#include <cmath>
#include <limits>

namespace {

// Not symmetric: b may be longer than a, and its extra elements are ignored.
bool Comparable(const AxVector<double>& a, const AxVector<double>& b)
{
    return a.GetSize() > 0 && b.GetSize() >= a.GetSize();
}

} // namespace

double MeanAbsoluteError(const AxVector<double>& a, const AxVector<double>& b)
{
    if (!Comparable(a, b))
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    for (unsigned int i = 0; i < a.GetSize(); ++i)
        sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.GetSize());
}

double RootMeanSquareError(const AxVector<double>& a, const AxVector<double>& b)
{
    if (!Comparable(a, b))
        return std::numeric_limits<double>::quiet_NaN();
    // Differences of 3 and 4 give sqrt(25 / 2), about 3.54, where the mean absolute error is 3.5.
    double sum = 0.0;
    for (unsigned int i = 0; i < a.GetSize(); ++i) {
        const double d = a[i] - b[i];
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(a.GetSize()));
}
