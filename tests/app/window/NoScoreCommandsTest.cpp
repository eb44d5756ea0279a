// The File menu's commands for a score while none is open: the menu shows them off, and on again as soon as
// a score is open.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QMenu>

namespace {

class NoScoreCommandsTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Store(QStringLiteral("ShowIntroductoryWindow"), false);
        Build();
    }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }
    QString WriteNotationProject()
    {
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        kit::FillWithQuarters(pScore.get());
        project.SetScore(pScore.release(), true);
        const QString path = m_folder.file(QStringLiteral("song.ctnf"));
        EXPECT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        return path;
    }

    // What the menu does as it opens, without a shown popup.
    void OpenFileMenu() { QMetaObject::invokeMethod(Ui().menuFile, "aboutToShow"); }

    kit::TempFolder m_folder;
};

const char* const kScoreCommands[] = {
    "actionOmcSave",
    "actionOmcSaveAs",
    "actionSave_Score_File",
    "actionSave_Score_file_as",
    "actionSave_as_template",
    "actionClose_File",
    "actionExport_as_PDF",
    "actionExport_as_MusicXML",
    "actionExport_as_MIDI",
    "actionExport_as_MP3",
    "actionExport_to_Favorite_NotationEditor",
    "actionPrint_2",
    "actionEdit_Header_and_Footer",
};

// A hidden action reads as disabled whatever its state, so each layout judges the commands it shows; the
// three that users met doing nothing are shown in both.
TEST_F(NoScoreCommandsTest, TheCommandsForAScoreWaitForOne)
{
    ASSERT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
    Window().RefreshUiState();
    OpenFileMenu();
    for (const char* pszName : {"actionSave_Score_File", "actionPrint_2", "actionExport_as_PDF"})
        ASSERT_TRUE(Action(pszName)->isVisible()) << pszName;
    for (const char* pszName : kScoreCommands) {
        QAction* pAction = Action(pszName);
        ASSERT_NE(pAction, nullptr);
        if (pAction->isVisible()) {
            EXPECT_FALSE(pAction->isEnabled()) << pszName;
        }
    }

    ASSERT_TRUE(Window().OpenNotationProject(WriteNotationProject(), false));
    OpenFileMenu();
    for (const char* pszName : {"actionSave_Score_File", "actionPrint_2", "actionExport_as_PDF"})
        ASSERT_TRUE(Action(pszName)->isVisible()) << pszName;
    for (const char* pszName : kScoreCommands) {
        QAction* pAction = Action(pszName);
        if (pAction->isVisible()) {
            EXPECT_TRUE(pAction->isEnabled()) << pszName;
        }
    }
}

} // namespace
