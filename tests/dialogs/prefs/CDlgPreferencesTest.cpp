// The preferences window over a score in an offscreen view: its tabs with and without a MIDI player, its
// fixed size, an Apply that reaches only the page on top, and a language switch that keeps the tab.
#include "dialogs/prefs/CDlgPreferences.h"

#include "editor/ViewCommandFixture.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/SourceTree.h"

#include "dialogs/prefs/CDlgMidiDeviceSetup.h"
#include "dialogs/prefs/CDlgOcrPreferencePage.h"
#include "dialogs/prefs/CDlgTextPreferences.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScPage.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CScTextMsg.h"
#include "sound/player/CMidiPlayer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

using editortest::ViewCommandTest;

// QSettings cannot be copied, so this return relies on the object being built directly in the
// caller. The two names must stay those the program itself uses, or the check for an absent key
// would look in a store nobody writes to.
QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

class CDlgPreferencesTest : public ViewCommandTest
{
protected:
    // The player is created and destroyed through static calls, so it would outlive the fixture.
    // It goes before the base class clears up, and the next test starts without one.
    void TearDown() override
    {
        CMidiPlayer::DestroyMusicPlayer();
        ViewCommandTest::TearDown();
    }
    static QStringList TabTitles(const CDlgPreferences& dialog)
    {
        QStringList titles;
        for (int i = 0; i < dialog.Tabs()->count(); ++i)
            titles << dialog.Tabs()->tabText(i);
        return titles;
    }
    static QPushButton* ApplyButton(CDlgPreferences& dialog)
    {
        return dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Apply"));
    }

    // Built with the fixture, so it is in place before SetUp and lasts until after TearDown.
    kit::PrivateSettingsStore m_store;
};

TEST_F(CDlgPreferencesTest, TheAudioTabIsThereOnlyWithAPlayer)
{
    // The tabs are read straight after construction, so the player has to be gone, or be there,
    // before a dialog is built. That is why the second half makes a new dialog instead of reusing
    // the first.
    CMidiPlayer::DestroyMusicPlayer();
    {
        CDlgPreferences dialog;
        EXPECT_EQ(TabTitles(dialog), (QStringList{QStringLiteral("Common"), QStringLiteral("Text")}));
        EXPECT_EQ(dialog.MidiPage(), nullptr);
        EXPECT_EQ(dialog.Tabs()->currentIndex(), 0);
    }
    CMidiPlayer::CreateMusicPlayer();
    CDlgPreferences dialog;
    EXPECT_EQ(TabTitles(dialog), (QStringList{QStringLiteral("Common"), QStringLiteral("Text"),
                                              QStringLiteral("Audio / MIDI")}));
    ASSERT_NE(dialog.MidiPage(), nullptr);
    // Qt::Widget is 0, so the masked window type must carry neither the Window nor the Dialog bit.
    // With one of them the page would be a window of its own, not the content of a tab.
    EXPECT_EQ(dialog.MidiPage()->windowFlags() & Qt::WindowType_Mask, Qt::Widget);
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));

    // The pages ask for less or more room; the window keeps its size.
    dialog.show();
    for (int tab = 0; tab < 3; ++tab) {
        dialog.Tabs()->setCurrentIndex(tab);
        EXPECT_EQ(dialog.size(), QSize(830, 430)) << tab;
    }
    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.grab().save(kit::OutputImagePath(QStringLiteral("CDlgPreferences_Text.png"))));
    dialog.Tabs()->setCurrentIndex(2);
    EXPECT_TRUE(dialog.grab().save(kit::OutputImagePath(QStringLiteral("CDlgPreferences_Audio.png"))));
}

// The window's height is fixed: the pairing code must leave room for the line that says what it is for.
TEST_F(CDlgPreferencesTest, TheCommonTabShowsThePairingCodeBesideItsLineNotOverIt)
{
    CDlgPreferences dialog;
    dialog.show();
    QWidget* pPage = dialog.Tabs()->widget(0);
    auto* pCode = pPage->findChild<QLabel*>(QStringLiteral("label_barcode"));
    auto* pLine = pPage->findChild<QLabel*>(QStringLiteral("label_barcode_text"));
    ASSERT_NE(pCode, nullptr);
    ASSERT_NE(pLine, nullptr);
    // mapTo brings both labels into the page's coordinates, since geometry() is relative to a
    // label's own parent and the two may have different ones. The dialog is shown first so that
    // the layout has placed them.
    const QRect code(pCode->mapTo(pPage, QPoint(0, 0)), pCode->size());
    const QRect line(pLine->mapTo(pPage, QPoint(0, 0)), pLine->size());
    EXPECT_FALSE(code.intersects(line)) << code.bottom() << " " << line.top();
    EXPECT_GE(line.height(), pLine->minimumHeight());
    EXPECT_TRUE(pPage->rect().contains(code));
    EXPECT_TRUE(pPage->rect().contains(line));
    EXPECT_EQ(pCode->width(), pCode->height());
    EXPECT_TRUE(dialog.grab().save(kit::OutputImagePath(QStringLiteral("CDlgPreferences_Common.png"))));
}

TEST_F(CDlgPreferencesTest, ApplyAppliesOnlyThePageOnTop)
{
    CMidiPlayer::CreateMusicPlayer();
    // A common text in its own size, which the Text page's Apply gives the page's style.
    CScPage* page = score->GetFirstPageWithSystem();
    ASSERT_NE(page, nullptr);
    CMTE_FontInfo font;
    // 31 gives the text a size of its own, so the comparison after Apply tells a restyled text
    // from an untouched one as long as the page does not show 31 itself.
    font.nSize = 31;
    auto* text = new CScTextMsg(page);
    text->SetBuffer(CScTextMsg::MakeBlock({QStringLiteral("Words")}, font));
    page->AddSubObject(text);
    CDlgPreferences dialog;
    dialog.Tabs()->setCurrentIndex(2);
    const int steps = UndoSteps();
    ApplyButton(dialog)->click();
    EXPECT_EQ(UndoSteps(), steps) << "the audio page has nothing to apply";
    // click() works on an enabled box even while its tab is not on top. The Common page now holds
    // a change that the Apply on the Text tab must leave unsaved.
    dialog.findChild<QCheckBox*>(QStringLiteral("checkBox_Updates"))->click();
    dialog.Tabs()->setCurrentIndex(1);
    ApplyButton(dialog)->click();
    EXPECT_EQ(UndoSteps(), steps + 1) << "the text page applies";
    EXPECT_EQ(text->GetTextProperty().GetFontSize(), dialog.TextPage()->Form().spinBox_FontSize->value());
    EXPECT_FALSE(Settings().contains(QStringLiteral("AutomaticCheckForUpdates")))
        << "the Common page waits for an Apply while it is on top";
}

TEST_F(CDlgPreferencesTest, ALanguageSwitchKeepsTheTabOnTop)
{
    CMidiPlayer::CreateMusicPlayer();
    CDlgPreferences dialog;
    // A rebuilt tab bar would fall back to its first tab. Tabs 2 and 1 would show that, while tab
    // 0 alone could not.
    for (int tab : {2, 1, 0}) {
        dialog.Tabs()->setCurrentIndex(tab);
        dialog.Retranslate();
        EXPECT_EQ(dialog.Tabs()->currentIndex(), tab);
        EXPECT_EQ(TabTitles(dialog), (QStringList{QStringLiteral("Common"), QStringLiteral("Text"),
                                                  QStringLiteral("Audio / MIDI")}));
    }
}

// Escape in any box of any page closes the window, and the page is still in its tab when it opens again.
TEST_F(CDlgPreferencesTest, EscapeOnAPageClosesTheWindowAndLeavesThePageInItsTab)
{
    CMidiPlayer::CreateMusicPlayer();
    CDlgPreferences dialog;
    for (int tab = 0; tab < dialog.Tabs()->count(); ++tab) {
        dialog.show();
        dialog.Tabs()->setCurrentIndex(tab);
        QWidget* pPage = dialog.Tabs()->widget(tab);
        // Escape goes to the page's first spin box, where a user may well be typing, or to the
        // page itself if it has none.
        QWidget* pBox = pPage->findChild<QSpinBox*>();
        if (!pBox)
            pBox = pPage;
        QTest::keyClick(pBox, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << tab;
        // With the dialog closed isVisible() is false for any page. isVisibleTo asks whether the
        // page would show along with the dialog, which fails if Escape had hidden the page itself.
        EXPECT_TRUE(pPage->isVisibleTo(&dialog)) << tab;
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

} // namespace
