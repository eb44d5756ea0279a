/*
 * Checks that Append returns the size before appending, that a point array appended to itself
 * stays unchanged, and that constant reads out of range give (0, 0).
 */
#include "foundation/containers/CMPointArray.h"

#include <gtest/gtest.h>

TEST(CMPointArrayTest, AppendReturnsTheOldSizeAndIgnoresItself)
{
    CMPointArray a;
    a.Add(CMPoint(1, 2));
    CMPointArray b;
    b.Add(CMPoint(3, 4));
    b.Add(CMPoint(5, 6));
    EXPECT_EQ(a.Append(b), 1);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetAt(2), QPoint(5, 6));
    EXPECT_EQ(a.Append(a), 3);
    EXPECT_EQ(a.GetSize(), 3);
    const CMPointArray& constant = a;
    EXPECT_EQ(constant[7], QPoint(0, 0));
    EXPECT_EQ(constant[-1], QPoint(0, 0));
}
