/*
 * Checks that the text recognition preference reaches both flags only when SetEngineOptions next
 * runs, whether its argument is null or text. The steps share engine-wide state, so their order
 * matters.
 */
#include "recognition/engine/core/EngineOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineOptionsTest, TextFlagsFollowThePreferenceFromTheNextPageOn)
{
    SetTextRecogPreference(false);
    EXPECT_EQ(SetEngineOptions(nullptr), 0);
    EXPECT_EQ(GetTextRecogFlag1(), 0);
    EXPECT_EQ(GetTextRecogFlag2(), 0);
    EXPECT_EQ(GetEngineOption1() + GetEngineOption2() + GetEngineOption3() + GetEngineOption4() +
                  GetEngineOption5(),
              5);

    SetTextRecogPreference(true);
    EXPECT_EQ(GetTextRecogFlag1(), 0); // not read live
    SetEngineOptions("ignored");
    EXPECT_EQ(GetTextRecogFlag1(), 1);
    EXPECT_EQ(GetTextRecogFlag2(), 1);
}

} // namespace
