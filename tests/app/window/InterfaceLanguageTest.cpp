/*
 * Switches the main window between English (0) and German (1) and compares the texts the user then
 * sees with fixed strings. The tests build the window, change the language through its command or
 * menu action, and read menus, titles, toolbar buttons and open dialogs again from the live
 * widgets. They also follow the two places a change leaves traces: the stored Language setting
 * and, when a score is attached to the view, that score's undo history. Settings that matter at
 * startup have to be stored before Build.
 */
#include "WindowFixture.h"

#include "app/widgets/CBarNavigator.h"
#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "dialogs/startscreen/CDlgStart.h"
#include "dialogs/startup/CIntroductoryWindow.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

using windowtest::WindowTest;

namespace {

class InterfaceLanguageTest : public WindowTest
{
protected:
    // Asks the menu anew at each call, so the same expression can be compared before and after a
    // switch.
    QString FileMenuTitle() { return Ui().menuFile->title(); }
};

} // namespace

TEST_F(InterfaceLanguageTest, GermanShowsItsMenusAndIsStored)
{
    Build();
    EXPECT_EQ(VorlisWindow::GetInterfaceLanguage(), 0);
    EXPECT_EQ(FileMenuTitle(), QStringLiteral("File"));
    Window().OnCmd_LanguageKind(1);
    EXPECT_EQ(FileMenuTitle(), QStringLiteral("Datei"));
    EXPECT_EQ(Settings().value("Language").toInt(), 1);
    EXPECT_EQ(Window().GetProgramLogAction()->text(), QStringLiteral("Programmprotokoll anzeigen"));
    // The lyric button reads its own entry, not the form's German of "Add Lyrics".
    EXPECT_EQ(Ui().actionInsertLyric->text(), QStringLiteral("Liedtext hinzufügen"));
    EXPECT_EQ(Ui().actionAdd_Lyrics->text(), QStringLiteral("Hinzufügen Text"));

    // Choosing the active language again rewrites nothing.
    Store("Language", 7);
    // The stored 7 is a marker that matches neither language. Had this call written the setting,
    // it would read 1 again; finding 7 shows that the command left early.
    Window().OnCmd_LanguageKind(1);
    EXPECT_EQ(Settings().value("Language").toInt(), 7);
}

TEST_F(InterfaceLanguageTest, AStoredGermanStartsInGermanThroughTheLanguageMapper)
{
    // Stored ahead of Build, since the test is about the language the window comes up with.
    Store("Language", 1);
    Build();
    EXPECT_EQ(VorlisWindow::GetInterfaceLanguage(), 1);
    EXPECT_EQ(FileMenuTitle(), QStringLiteral("Datei"));
    Action("actionEnglish")->trigger();
    EXPECT_EQ(FileMenuTitle(), QStringLiteral("File"));
    EXPECT_EQ(Settings().value("Language").toInt(), 0);
}

TEST_F(InterfaceLanguageTest, WithAScoreOpenUndoAndRedoSwitchTheLanguageWithoutNewSteps)
{
    Build();
    std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    CScActionManager* pManager = pScore->GetActionManager();
    // Building the score may leave steps behind; after the reset, a step to undo can come only
    // from the language change that follows.
    pManager->Reset();
    Window().GetFrameView()->AttachDocument(pScore.get(), false);

    Window().OnCmd_LanguageKind(1);
    EXPECT_EQ(FileMenuTitle(), QStringLiteral("Datei"));
    ASSERT_TRUE(pManager->CanUndo());

    EXPECT_EQ(pManager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(FileMenuTitle(), QStringLiteral("File"));
    EXPECT_EQ(VorlisWindow::GetInterfaceLanguage(), 0);
    EXPECT_FALSE(pManager->CanUndo()); // the switch back was not recorded as a step of its own
    ASSERT_TRUE(pManager->CanRedo());

    EXPECT_EQ(pManager->Redo(), CScActionManager::kDone);
    // Redo brings German back and leaves nothing further to redo, and the Undo after it leaves
    // nothing to undo, so the history still holds exactly the one step.
    EXPECT_EQ(FileMenuTitle(), QStringLiteral("Datei"));
    EXPECT_FALSE(pManager->CanRedo());
    EXPECT_EQ(pManager->Undo(), CScActionManager::kDone);
    EXPECT_FALSE(pManager->CanUndo());

    // The view lets go of the score while pScore still owns it; the unique_ptr destroys it on
    // leaving the test.
    Window().GetFrameView()->DeleteDocument();
}

// The title is built anew in the new language, and unsaved work keeps its mark through either change.
TEST_F(InterfaceLanguageTest, AChangedDocumentKeepsItsMarkInTheTitle)
{
    Build();
    Window().GetScanProject().SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
    Window().GetFrameView()->AttachDocument(Window().GetScanProject().GetScore(), false);
    VorlisWindow::setChanged();
    // setChanged only sets the state; this call puts the star into the title, which the assertion
    // needs before the language is switched.
    Window().ChangeTitleIfWereChanges();
    ASSERT_TRUE(Window().windowTitle().startsWith(QLatin1Char('*')));
    // German comes first because the window starts in English, where choosing English again would
    // change nothing. The star must stand before the untitled name in both.
    const std::pair<int, QString> titles[] = {{1, QStringLiteral("*Unbenannt - Cantivo")},
                                              {0, QStringLiteral("*Untitled - Cantivo")}};
    for (const auto& title : titles) {
        Window().OnCmd_LanguageKind(title.first);
        EXPECT_EQ(Window().windowTitle(), title.second);
    }
    // Clears the unsaved state set above before the document is removed.
    VorlisWindow::SetSaved(true);
    Window().GetFrameView()->DeleteDocument();
}

// Either layout's time dialog, left open over the score, speaks the new language and back.
TEST_F(InterfaceLanguageTest, AnOpenTimeDialogTakesTheNewLanguage)
{
    Build();
    std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    Window().GetFrameView()->AttachDocument(pScore.get(), false);
    const struct
    {
        int nMode;
        QStringList english;
        QStringList german;
    } cases[] = {
        {ApplicationMode::kNotation,
         {QStringLiteral("Change Time"), QStringLiteral("Show Time"), QStringLiteral("Other")},
         {QStringLiteral("Taktart ändern"), QStringLiteral("Taktart anzeigen"), QStringLiteral("Andere")}},
        {ApplicationMode::kScan,
         {QStringLiteral("Time Signature"), QStringLiteral("Show Times"), QStringLiteral("Other")},
         {QStringLiteral("Taktart"), QStringLiteral("Taktarten anzeigen"), QStringLiteral("Andere")}},
    };
    for (const auto& c : cases) {
        Window().SetAppMode(c.nMode);
        Window().OnCmd_actionChangeTimeSign();
        // A QPointer turns null when its dialog is destroyed, which is how the end of the loop
        // tells a deleted dialog from one that is just hidden.
        QPointer<QDialog> pDialog = Window().GetChangeTimeDialog();
        ASSERT_FALSE(pDialog.isNull()) << c.nMode;
        // Reads the three widgets at each call, so one dialog can be compared in English, German
        // and English again without being reopened.
        auto texts = [&] {
            return QStringList{pDialog->windowTitle(),
                               pDialog->findChild<QCheckBox*>(QStringLiteral("checkBox_SHOW"))->text(),
                               pDialog->findChild<QRadioButton*>(QStringLiteral("radioButton_OTHER"))->text()};
        };
        EXPECT_EQ(texts(), c.english) << c.nMode;
        Window().OnCmd_LanguageKind(1);
        EXPECT_EQ(texts(), c.german) << c.nMode;
        // Back to English for the next case too, whose first comparison expects the English texts.
        Window().OnCmd_LanguageKind(0);
        EXPECT_EQ(texts(), c.english) << c.nMode;
        pDialog->close();
        // Deletions requested with deleteLater wait for the event loop; they are carried out here
        // so that the pointer can be checked at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pDialog.isNull()) << c.nMode;
    }
    Window().GetFrameView()->DeleteDocument();
}

TEST_F(InterfaceLanguageTest, WithoutAScoreTheChangeIsRecordedNowhere)
{
    Build();
    std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    pScore->GetActionManager()->Reset();
    Window().OnCmd_LanguageKind(1);
    // The score exists but was not attached to the view, so the window has no history to write the
    // step to.
    EXPECT_FALSE(pScore->GetActionManager()->CanUndo());
}

TEST_F(InterfaceLanguageTest, TheScoreAreaSpeaksTheLanguageToo)
{
    Build();
    CScrollAreaWithToolbar* pArea = Ui().scrollArea;
    pArea->setBarsCount(12);
    pArea->setBarNumber(5);
    Window().OnCmd_LanguageKind(1);
    // The doubled backslash is one character in the label, which reads bar 5, a backslash, 12 and
    // the word for bar.
    EXPECT_EQ(pArea->GetBarNavigator()->GetLabel()->text(), QStringLiteral("5\\12 Takt"));
    EXPECT_EQ(pArea->GetVoiceBox()->itemText(0), QStringLiteral("Alle Stimmen"));
    // Entry 0 stands for all voices, so entry 3 is voice 3 without any shift.
    EXPECT_EQ(pArea->GetVoiceBox()->itemText(3), QStringLiteral("Stimme 3"));

    Window().OnCmd_LanguageKind(0);
    EXPECT_EQ(pArea->GetBarNavigator()->GetLabel()->text(), QStringLiteral("5\\12 Bar"));
    EXPECT_EQ(pArea->GetVoiceBox()->itemText(3), QStringLiteral("Voice 3"));
}

TEST_F(InterfaceLanguageTest, TheToolBarsExportButtonsNameThemselvesInEitherLanguage)
{
    Build();
    struct Case
    {
        int nLanguage;
        const char* pszXml;
        const char* pszProgram;
    };
    // English appears twice: the first row checks the texts the window is built with, the last one
    // the texts it gets on returning from German.
    const Case cases[] = {{0, "Export as Music XML", "Export to Notation Software..."},
                          {1, "MusicXML exportieren", " In Notensatzprogramm exportieren"},
                          {0, "Export as Music XML", "Export to Notation Software..."}};
    for (const Case& c : cases) {
        if (VorlisWindow::GetInterfaceLanguage() != c.nLanguage)
            Window().OnCmd_LanguageKind(c.nLanguage);
        EXPECT_EQ(Ui().actionSave->text(), QLatin1String(c.pszXml)) << c.nLanguage;
        EXPECT_EQ(Ui().actionSave->toolTip(), QLatin1String(c.pszXml)) << c.nLanguage;
        EXPECT_EQ(Ui().actionExport_to_notation_software->text(), QLatin1String(c.pszProgram)) << c.nLanguage;
        EXPECT_EQ(Ui().actionExport_to_notation_software->toolTip(), QLatin1String(c.pszProgram))
            << c.nLanguage;
    }
}

TEST_F(InterfaceLanguageTest, TheOpenStartPanelAndHelpOfferChangeLanguageWithTheWindow)
{
    Store("ShowIntroductoryWindow", true);
    Build();
    Window().showIntroductoryWindow();
    Window().onStartScreenFinished(CDlgStart::kScanChosen);
    CIntroductoryWindow* pHelp = Window().GetIntroductoryWindow();
    CDlgStart* pStart = Window().GetStartScreen();
    // Both windows are fetched once and read after each switch, so the texts must change in the
    // widgets already open.
    ASSERT_NE(pHelp, nullptr);
    ASSERT_NE(pStart, nullptr);
    ASSERT_EQ(pStart->GetUi()->toolButton_Scan->text(), QStringLiteral("Import from Scanner"));

    Window().OnCmd_LanguageKind(1);
    EXPECT_EQ(pHelp->windowTitle(), QStringLiteral("Brauchst Du Hilfe?"));
    EXPECT_EQ(pStart->GetUi()->toolButton_Scan->text(), QStringLiteral("Bild einscannen"));
    Window().OnCmd_LanguageKind(0);
    EXPECT_EQ(pHelp->windowTitle(), QStringLiteral("Need help?"));
    EXPECT_EQ(pStart->GetUi()->toolButton_Scan->text(), QStringLiteral("Import from Scanner"));
}
