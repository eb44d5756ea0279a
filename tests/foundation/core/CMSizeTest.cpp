/*
 * Checks that a default size is -1 by -1 and invalid, and that the setters store negative values
 * without clamping.
 */
#include "foundation/core/CMSize.h"

#include <gtest/gtest.h>

TEST(CMSizeTest, DefaultIsInvalidAndAccessorsWork)
{
    const CMSize empty;
    EXPECT_EQ(empty.Width(), -1);
    EXPECT_EQ(empty.Height(), -1);
    EXPECT_FALSE(empty.isValid());
    CMSize s(QSize(3, 4));
    s.SetWidth(30);
    s.SetHeight(-2);
    EXPECT_EQ(s, QSize(30, -2));
    const QSize q = CMSize(7, 8);
    EXPECT_EQ(q, QSize(7, 8));
}
