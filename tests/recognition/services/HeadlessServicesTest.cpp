// The services a command-line tool registers: everything the score asks of a window has its silent answer,
// so that a recognised score is cleaned up as in the window without a word on the terminal.
#include "recognition/services/HeadlessServices.h"

#include "score/services/ScEditWidgets.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessServicesTest, TheEditorWidgetsAreAnsweredWhileTheServicesLive)
{
    if (ScEditWidgets* pBefore = ScEditWidgets::GetRegistered())
        ScEditWidgets::Unregister(pBefore);
    {
        const HeadlessServices services;
        ScEditWidgets* pWidgets = ScEditWidgets::GetRegistered();
        ASSERT_NE(pWidgets, nullptr);
        EXPECT_EQ(ScEditWidgets::Get(), pWidgets);
        EXPECT_EQ(pWidgets->OpenEditor(ScEditorRequest()), nullptr);
    }
    EXPECT_EQ(ScEditWidgets::GetRegistered(), nullptr);
}

} // namespace
