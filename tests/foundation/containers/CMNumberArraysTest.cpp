// What the word and double-word arrays add to the shared member set.
#include "foundation/containers/CMDWordArray.h"
#include "foundation/containers/CMWordArray.h"

#include <gtest/gtest.h>

TEST(CMWordArrayTest, SignedSixteenBitValues)
{
    CMWordArray a;
    a.Add(-1);
    a.Add(32767);
    EXPECT_EQ(a.GetAt(0), -1);
    EXPECT_EQ(a[1], 32767);
    a.Append(a);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a.GetAt(2), -1);
    EXPECT_EQ(a.GetAt(3), 32767);
    a.GetData()[0] = 5;
    EXPECT_EQ(a.GetAt(0), 5);
}

TEST(CMDWordArrayTest, UnsignedThirtyTwoBitValues)
{
    CMDWordArray a;
    a.Add(1);
    a.Add(2);
    a.Append(a);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a.GetAt(2), 1u);
    EXPECT_EQ(a.GetAt(3), 2u);
    a.SetAt(0, 0xFFFFFFFFu);
    EXPECT_EQ(a.GetAt(0), 0xFFFFFFFFu);
    // GetData hands out this array's own storage, never that of a copy sharing it.
    const CMDWordArray copy = a;
    a.GetData()[1] = 9;
    EXPECT_EQ(copy.GetAt(1), 2u);
    EXPECT_EQ(a.GetAt(1), 9u);
}
