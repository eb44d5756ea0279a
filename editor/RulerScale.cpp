/*
 * Builds a scale's ticks in three passes: units after the zero with their subdivisions, numbered
 * units before it, then the subdivisions before it. The list is therefore not sorted by position.
 */
#include "editor/RulerScale.h"

namespace {

void AddSubdivisions(std::vector<RulerTick>* ticks, double u, double unitStart, int direction, int first,
                     int last, bool metric)
{
    auto add = [&](double fraction, RulerTick::Kind kind, int division) {
        // Positions in single precision and truncated, as the scale has always been drawn.
        const int pos = static_cast<int>(static_cast<float>(unitStart + direction * fraction * u));
        if (pos >= first && pos < last)
            ticks->push_back(RulerTick{pos, kind, -1, division});
    };
    if (u / 2 > 2)
        add(0.5, RulerTick::kHalf, 2);
    // The fifth millimetre is left out because the half tick already stands there.
    if (metric) {
        if (u / 10 > 2)
            for (int mm = 1; mm <= 9; ++mm)
                if (mm != 5)
                    add(mm / 10.0, RulerTick::kMinor, 10);
        return;
    }
    // Only odd numerators are added, since 2/8 is already the quarter 1/4. With u = 96 and a unit
    // starting at 56, the quarters fall on 80 and 128.
    for (int division : {4, 8, 16})
        if (u / division > 2)
            for (int k = 1; k < division; k += 2)
                add(static_cast<double>(k) / division, RulerTick::kMinor, division);
}

} // namespace

std::vector<RulerTick> MakeRulerTicks(double u, int origin, int first, int last, bool metric)
{
    std::vector<RulerTick> ticks;
    // A unit of 0 or less would never carry the loops below past their ends.
    if (u <= 0 || first >= last)
        return ticks;
    for (int n = 0;; ++n) {
        const int x = static_cast<int>(n * u + origin);
        if (x >= last)
            break;
        if (x >= first)
            ticks.push_back(RulerTick{x, RulerTick::kMajor, n == 0 ? -1 : n, 1});
        AddSubdivisions(&ticks, u, n * u + origin, 1, first, last, metric);
    }
    for (int n = 1;; ++n) {
        const int x = static_cast<int>(origin - n * u);
        if (x < first)
            break;
        if (x < last)
            ticks.push_back(RulerTick{x, RulerTick::kMajor, n, 1});
    }
    // Subdivisions left of the zero, mirrored.
    for (int n = 0;; ++n) {
        const double unitStart = origin - n * u;
        if (unitStart - u < first - u)
            break;
        AddSubdivisions(&ticks, u, unitStart, -1, first, last, metric);
    }
    return ticks;
}
