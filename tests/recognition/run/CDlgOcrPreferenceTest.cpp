/*
 * Checks the static OCR preference states, which are shared by the whole process; the start values
 * can only be seen before anything has set them.
 */
#include "recognition/run/CDlgOcrPreference.h"

#include <gtest/gtest.h>

TEST(CDlgOcrPreferenceTest, StartValuesAndAKindWithoutSizeKeepsTheCustomSize)
{
    EXPECT_TRUE(CDlgOcrPreference::GetState_UnrecogWithImage());
    // Unknown words become expressions unless the user says otherwise: the one default of the whole program.
    EXPECT_TRUE(CDlgOcrPreference::GetState_UnrecogExpressions());
    EXPECT_TRUE(CDlgOcrPreference::GetState_TextRecog());
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperKind(), 1);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCX(), 0);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCY(), 0);

    CDlgOcrPreference::SetState_PaperSizeCX(200);
    CDlgOcrPreference::SetState_PaperSizeCY(300);
    // Set after the two sizes on purpose: kind 15 brings no size of its own, so 200 by 300 must
    // survive the change.
    CDlgOcrPreference::SetState_PaperKind(15);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperKind(), 15);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCX(), 200);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCY(), 300);
}

TEST(CDlgOcrPreferenceTest, ResetTurnsTheExpressionsFlagOnAgain)
{
    // Switched off first, because the flag starts as true and the reset would otherwise prove
    // nothing.
    CDlgOcrPreference::SetState_UnrecogExpressions(false);
    CDlgOcrPreference::ResetStates();
    EXPECT_TRUE(CDlgOcrPreference::GetState_UnrecogExpressions());
}
