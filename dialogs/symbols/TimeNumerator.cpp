/*
 * Reads a numerator in one pass, adding up its digit groups, and then sorts a valid text by its
 * shape and denominator. *sum is zeroed first and filled only once the text has passed.
 */
#include "dialogs/symbols/TimeNumerator.h"

#include <algorithm>

namespace timenumerator {

namespace {

// A bar's numerator is one unsigned byte.
constexpr int kMaxNumerator = 255;

} // namespace

int Classify(const QString& text, int denominator, int* sum)
{
    if (sum)
        *sum = 0;
    if (text.isEmpty() || text.endsWith(QLatin1Char('+')))
        return kInvalid;
    // Accumulated saturating just past the byte range, so that a long run of digits cannot overflow.
    int total = 0;
    int group = 0;
    bool compound = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // "999" runs 9, 99, 256, and 256 is still refused by the range check at the end.
            group = std::min(group * 10 + (c.unicode() - '0'), kMaxNumerator + 1);
        } else if (c == QLatin1Char('+') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('+'))) {
            total = std::min(total + group, kMaxNumerator + 1);
            group = 0;
            compound = true;
        } else {
            return kInvalid;
        }
    }
    // The last group has no "+" behind it: "3+2+2" leaves the loop with total 5 and group 2,
    // giving 7.
    total = std::min(total + group, kMaxNumerator + 1);
    if (total <= 0 || total > kMaxNumerator)
        return kInvalid;
    if (sum)
        *sum = total;
    // Tested before the leading digit, so "4+3" over 4 is compound.
    if (compound)
        return kCompound;
    if (denominator == 4 && text.startsWith(QLatin1Char('4')))
        return kCommonLike;
    if (denominator == 2 && text.startsWith(QLatin1Char('2')))
        return kCutLike;
    return kPlain;
}

} // namespace timenumerator
