/*
 * Checks when the options page renews its copy of the general preferences, which live in static
 * state. Refresh takes the store's values only if the page is marked as changed, so the marker
 * decides between old copy and new values.
 */
#include "dialogs/prefs/CGeneralOptionsPage.h"

#include "settings/prefs/CDlgPreference_General.h"

#include <gtest/gtest.h>

namespace {

using Pref = CDlgPreference_General;

class CGeneralOptionsPageTest : public ::testing::Test
{
protected:
    // The preferences are static and outlast a test, so they are reset on both sides.
    void SetUp() override { Pref::ResetStates(); }
    void TearDown() override { Pref::ResetStates(); }
};

TEST_F(CGeneralOptionsPageTest, AnUnchangedPageKeepsItsCopyAndAChangedOneTakesTheStoreAgain)
{
    CGeneralOptionsPage page;
    EXPECT_FALSE(page.GetChanged());
    EXPECT_EQ(page.GetSnapshot().nPageViewMode, 0);
    EXPECT_TRUE(page.GetSnapshot().bCtrlPointVisible);
    EXPECT_EQ(page.GetSnapshot().editCaretBrush.color(), QColor(45, 158, 43));

    Pref::SetState_PageViewMode(2);
    Pref::SetState_RepeatPlay(true);
    page.Refresh();
    EXPECT_EQ(page.GetSnapshot().nPageViewMode, 0);
    EXPECT_FALSE(page.GetSnapshot().bRepeatPlay);

    page.SetChanged(true);
    page.Refresh();
    EXPECT_EQ(page.GetSnapshot().nPageViewMode, 2);
    EXPECT_TRUE(page.GetSnapshot().bRepeatPlay);
}

TEST_F(CGeneralOptionsPageTest, WithoutControlsTheChecksFindNothingButTheHandlersMarkTheChange)
{
    CGeneralOptionsPage page;
    page.CheckPageViewMode();
    page.CheckPrint5LineSize();
    page.CheckRulerChoice();
    EXPECT_FALSE(page.GetChanged());
    page.SetDefaults();
    EXPECT_TRUE(page.GetChanged());
    // Clears the mark left by SetDefaults, so the next check can only be met by OnOptionToggled.
    page.SetChanged(false);
    page.OnOptionToggled();
    EXPECT_TRUE(page.GetChanged());
}

} // namespace
