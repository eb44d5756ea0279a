/*
 * Checks that a string search matches whole words with their case and returns the lowest index,
 * that self-append changes nothing, and that reads out of range give an empty string.
 */
#include "foundation/containers/CMStringArray.h"

#include <gtest/gtest.h>

TEST(CMStringArrayTest, FindIsExactAndReturnsTheLowestIndex)
{
    CMStringArray a;
    for (const char* word : {"Flute", "oboe", "Oboe", "oboe"})
        a.Add(CMString(word));
    struct Case
    {
        const char* word;
        int expected;
    };
    // "oboe" is stored at 1 and 3 and must give 1, while "Flut", a mere prefix of "Flute", must
    // not match.
    const Case cases[] = {{"oboe", 1}, {"Oboe", 2}, {"OBOE", -1}, {"Flute", 0}, {"", -1}, {"Flut", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(a.Find(CMString(c.word)), c.expected) << c.word;
    EXPECT_EQ(CMStringArray().Find(CMString("x")), -1);
}

TEST(CMStringArrayTest, AppendAndNeutralString)
{
    CMStringArray a;
    a.Add(CMString("a"));
    CMStringArray b;
    b.Add(CMString("b"));
    EXPECT_EQ(a.Append(b), 1);
    EXPECT_EQ(a.Append(a), 2);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(1), QString("b"));
    const CMStringArray& constant = a;
    EXPECT_TRUE(constant[2].IsEmpty());
    EXPECT_TRUE(a.GetAt(-1).IsEmpty());
}
