#pragma once

#include <QString>

// The numerator text of a time signature: digits, optionally split into beat groups by "+" ("3+2+2" over 8
// is a bar of seven eighths, beamed 3, 2, 2). The time dialogs, the bar dialogs and the new-score wizard all
// check what the user typed here before it reaches a bar, whose numerator is one byte.
namespace timenumerator {

enum Class
{
    kInvalid = -1,
    kPlain = 0,      // digits only
    kCommonLike = 1, // digits beginning with "4" over 4
    kCutLike = 2,    // digits beginning with "2" over 2
    kCompound = 3,   // beat groups joined by "+"
};

// Classifies text over the denominator and answers the numerator it stands for (the sum of its groups) in
// *sum, when sum is given. Invalid: an empty text, one that ends in "+", holds "++", a blank or any
// character other than ASCII digits and "+", or whose sum is 0 or more than 255. An empty group before a
// single "+" counts as 0, so "+3" is 3.
int Classify(const QString& text, int denominator, int* sum = nullptr);

// Whether the text alone is a usable numerator (validity does not depend on the denominator).
inline bool IsValid(const QString& text)
{
    return Classify(text, 0) != kInvalid;
}

} // namespace timenumerator
