#include "score/time/NoteTicks.h"

#include <cstdlib>

int GetNoteTicksAt(int quarterTicks, unsigned char code, char dots)
{
    if (code > ScNoteValue::kShortestCode)
        code = ScNoteValue::kShortestCode;
    const long long whole = static_cast<long long>(quarterTicks) * 4;
    long long ticks = code == ScNoteValue::kDoubleWhole ? whole * 2 : whole / (1LL << (code - 1));
    if (dots == 1)
        ticks = ticks * 3 / 2;
    else if (dots == 2)
        ticks = ticks * 7 / 4;
    return static_cast<int>(ticks);
}

namespace {

// True when the loop over values stops at a value of length t: the length matches it within the tolerance,
// or the length is longer than it (so no shorter value can be the longest one not above the length).
bool StopsAt(int valueTicks, int ticks)
{
    return std::abs(static_cast<long long>(valueTicks) - ticks) <= ScNoteValue::kMatchToleranceTicks ||
           ticks > valueTicks;
}

} // namespace

void GetDurationCodeForTicksAt(int quarterTicks, int ticks, unsigned char* code, unsigned char* dots)
{
    // A length below every value keeps the sixty-fourth; its dotted forms are longer still, so it stays
    // plain.
    unsigned char foundCode = ScNoteValue::kShortestCode;
    for (unsigned char c = ScNoteValue::kDoubleWhole; c <= ScNoteValue::kShortestCode; ++c) {
        if (StopsAt(GetNoteTicksAt(quarterTicks, c, 0), ticks)) {
            foundCode = c;
            break;
        }
    }
    unsigned char foundDots = 0;
    for (char d = 2; d >= 1; --d) {
        if (StopsAt(GetNoteTicksAt(quarterTicks, foundCode, d), ticks)) {
            foundDots = static_cast<unsigned char>(d);
            break;
        }
    }
    if (code)
        *code = foundCode;
    if (dots)
        *dots = foundDots;
}
