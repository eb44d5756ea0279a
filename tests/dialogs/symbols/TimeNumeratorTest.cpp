// The numerator text check that every time dialog runs before a meter reaches the bars.
#include "dialogs/symbols/TimeNumerator.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeNumeratorTest, ClassifiesTextsAndSumsTheirBeatGroups)
{
    using namespace timenumerator;
    const struct
    {
        const char* text;
        int denominator;
        int klass;
        int sum;
    } cases[] = {
        {"3+2+2", 8, kCompound, 7},
        {"+3", 8, kCompound, 3},  // an empty first group counts as 0
        {"255", 4, kPlain, 255},  // the largest numerator a bar holds
        {"4", 4, kCommonLike, 4},
        {"4", 8, kPlain, 4},
        {"2", 2, kCutLike, 2},
        {"12", 2, kPlain, 12},
        {"04", 4, kPlain, 4},
        {"128+127", 4, kCompound, 255},
        {"", 4, kInvalid, 0},
        {"3+", 8, kInvalid, 0},
        {"3++2", 8, kInvalid, 0},
        {"3 2", 8, kInvalid, 0},
        {"0", 4, kInvalid, 0},
        {"0+0", 4, kInvalid, 0},
        {"256", 4, kInvalid, 0},
        {"128+128", 4, kInvalid, 0},
        {"3a", 4, kInvalid, 0},
        {"-3", 4, kInvalid, 0},
        {"\xd9\xa3", 4, kInvalid, 0},                // an Arabic-Indic three is no ASCII digit
        {"99999999999999999999", 4, kInvalid, 0},    // too long to fit an int, never wraps into range
        {"4294967299", 4, kInvalid, 0},              // 2^32 + 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int sum = -1;
        EXPECT_EQ(Classify(QString::fromUtf8(c.text), c.denominator, &sum), c.klass);
        EXPECT_EQ(sum, c.sum);
        EXPECT_EQ(IsValid(QString::fromUtf8(c.text)), c.klass != kInvalid);
    }
}

} // namespace
