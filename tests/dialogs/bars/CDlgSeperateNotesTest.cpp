/*
 * Checks the starting state of the dialog and that its two modes, pitch and voices, enable their
 * own boxes in turn without clearing what was checked. Each test builds its own dialog, with no
 * score involved.
 */
#include "dialogs/bars/CDlgSeperateNotes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(CDlgSeperateNotesTest, TheDialogHasAFixedSizeAndOpensInPitchModeAtC4)
{
    CDlgSeperateNotes dialog(nullptr);
    EXPECT_EQ(dialog.minimumSize(), QSize(510, 300));
    EXPECT_EQ(dialog.maximumSize(), QSize(510, 300));
    EXPECT_EQ(dialog.ToneBox()->currentText(), QStringLiteral("C"));
    EXPECT_EQ(dialog.OctaveBox()->currentText(), QStringLiteral("4"));
    EXPECT_EQ(dialog.ToneBox()->maxVisibleItems(), 13);
    EXPECT_EQ(dialog.OctaveBox()->maxVisibleItems(), 11);
    EXPECT_TRUE(dialog.ToneBox()->isEnabled());
    for (int nVoice = 1; nVoice <= 8; ++nVoice)
        EXPECT_FALSE(dialog.VoiceBox(nVoice)->isEnabled()) << nVoice;
}

// Switching the mode only enables one choice and disables the other: checked voices stay checked.
TEST(CDlgSeperateNotesTest, SwitchingTheModeKeepsTheCheckedVoices)
{
    CDlgSeperateNotes dialog(nullptr);
    dialog.ToVoiceButton()->click();
    EXPECT_FALSE(dialog.ToneBox()->isEnabled());
    EXPECT_FALSE(dialog.OctaveBox()->isEnabled());
    dialog.VoiceBox(1)->click();
    dialog.VoiceBox(3)->click();
    // The pitch mode's button is reached as the first radio button found; the assertion below
    // makes sure it isn't the voice button, whose click would leave the mode as it is.
    auto* below = dialog.findChildren<QRadioButton*>().front();
    ASSERT_NE(below, dialog.ToVoiceButton());
    below->click();
    EXPECT_TRUE(dialog.ToneBox()->isEnabled());
    for (int nVoice = 1; nVoice <= 8; ++nVoice) {
        EXPECT_FALSE(dialog.VoiceBox(nVoice)->isEnabled()) << nVoice;
        // A disabled box can still be checked: 1 and 3 must come back as left, the other six
        // unchecked.
        EXPECT_EQ(dialog.VoiceBox(nVoice)->isChecked(), nVoice == 1 || nVoice == 3) << nVoice;
    }
}

} // namespace
