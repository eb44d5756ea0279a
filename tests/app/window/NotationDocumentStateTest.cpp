// A notation project in the window: what marks it changed, and the save key that writes it back.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CChordSymbolEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace {

// Opens a notation project in the main window and checks when it counts as changed and which file
// the save key writes. Each test starts from a small score that SetUp builds, archives to a
// temporary folder and reopens through the window, with the saved flag set. The tests then alter
// the score through ChangeTheScore or a tool and read back the flag, the window's project path and
// the file's bytes. The flag is reached through static calls, not through one window, so both
// SetUp and TearDown set it.
class NotationDocumentStateTest : public windowtest::WindowTest
{
protected:
    // A flute's four bars, a half note at the start of each, saved as a notation project and opened in the
    // window as the user opens one.
    void SetUp() override
    {
        Build();
        // Closing one modal window can uncover another, so this asks again until none is active.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        Window().showNormal();
        Window().resize(1400, 900);
        auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        CScStaff* staff = score->GetStaffAt(0);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            auto* chord = new CScStem(staff->GetBarAt(b));
            chord->SetTimePosition(0);
            chord->SetNoteDuration(2, 0);
            staff->GetBarAt(b)->AddSubObject(chord);
            auto* head = new CScNoteHead(chord);
            // ChangeTheScore later sets 40 on one of these heads; the two values have to differ or
            // the saved file would not change.
            head->SetDiat(39);
            chord->AddSubObject(head);
        }
        COCRMusic project;
        // After release() the unique_ptr no longer frees the score, hence the explicit DeleteScore
        // once the archive is written.
        project.SetScore(score.release(), true);
        m_path = m_folder.file(QStringLiteral("duet.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(m_path)));
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenNotationProject(m_path, true));
        QApplication::processEvents();
        ASSERT_NE(Score(), nullptr);
        QApplication::setActiveWindow(&Window());
        // Qt matches a shortcut only in the active window, so the save key would reach nothing
        // before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        View()->setFocus();
        // Comes last, so whatever building and opening did to the flag is gone when the test body
        // starts.
        VorlisWindow::SetSaved(true);
    }
    void TearDown() override
    {
        // The score can be null here: a failed ASSERT in SetUp skips the test body, but TearDown
        // still runs.
        if (Score() && Score()->GetEdit())
            Score()->GetEdit()->EndEdit(false);
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    CScScore* Score() { return Window().GetScanProject().GetScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    void SaveKey()
    {
        // A closed file dialog hands the keys back to the main window, as the desktop does.
        QApplication::setActiveWindow(&Window());
        // The key is sent to the view instead of triggering an action, so the test also covers how
        // the shortcut finds its action in this layout.
        QTest::keyClick(View(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // The score changed as by an edit: its second bar's note moves a step up.
    void ChangeTheScore()
    {
        auto* chord = qobject_cast<CScStem*>(Score()->GetStaffAt(0)->GetBarAt(1)->GetFirstNote());
        ASSERT_NE(chord, nullptr);
        chord->GetFirstNoteHead()->SetDiat(40);
        // The note head was altered directly, without a command or tool, so the change is reported
        // by hand.
        VorlisWindow::setChanged();
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    kit::TempFolder m_folder;
    QString m_path;
};

// The scan project's save holds the key, but the notation layout hides it, and a hidden action takes no key:
// the key did nothing there.
TEST_F(NotationDocumentStateTest, TheSaveKeyWritesAnOpenedNotationProjectBackInPlace)
{
    const QByteArray before = Bytes(m_path);
    ChangeTheScore();
    int dialogs = 0;
    // A modal dialog would hold the test in its own event loop; the driver counts and closes it,
    // so an unwanted question becomes a failed count instead of a hang.
    uitest::ModalDriver driver([&](QWidget* modal) {
        ++dialogs;
        modal->close();
    });
    SaveKey();
    EXPECT_EQ(dialogs, 0) << "an opened project is saved without asking for a name";
    EXPECT_TRUE(VorlisWindow::IsSaved());
    EXPECT_EQ(Window().GetProjectPath(), m_path);
    EXPECT_NE(Bytes(m_path), before) << "the file holds the changed score";
    EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("duet.ctvo")))) << "never as a scan project";
}

TEST_F(NotationDocumentStateTest, AfterSaveAsTheSaveKeyWritesTheNewNotationFile)
{
    const QString other = m_folder.file(QStringLiteral("copy.ctnf"));
    uitest::ModalDriver driver([&](QWidget* modal) {
        // Works on Qt's own file dialog, whose name field is called fileNameEdit. Ctrl+A selects
        // the suggested name so that typing replaces it, and Return accepts.
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            uitest::WaitUntilActive(dialog);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, other);
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            modal->close();
        }
    });
    Action("actionSave_Score_file_as")->trigger();
    // The file can be checked straight away because the driver answers the dialog while trigger()
    // is still running.
    ASSERT_TRUE(QFile::exists(other));
    ASSERT_EQ(Window().GetProjectPath(), other);
    // Taken from the new file after Save As, so a difference later can only come from the save
    // key.
    const QByteArray before = Bytes(other);
    ChangeTheScore();
    SaveKey();
    // The driver stays alive over both saves: the one window it saw is the Save As dialog, and a
    // second question would make it 2.
    EXPECT_EQ(driver.Seen(), 1) << "the second save asks no name";
    EXPECT_TRUE(VorlisWindow::IsSaved());
    EXPECT_NE(Bytes(other), before);
}

// A tool armed changes nothing; what it makes does, as one step of the history.
TEST_F(NotationDocumentStateTest, ArmingATextToolLeavesTheDocumentUnchanged)
{
    VorlisWindow::SetSaved(true);
    Action("pushButton_GraphTool_ChordSymbol")->trigger();
    auto* entry = dynamic_cast<CChordSymbolEdit*>(Score()->GetEdit()->GetChordSymbolEdit());
    ASSERT_NE(entry, nullptr);
    QTest::keyClicks(entry->GetTextWidget(), QStringLiteral("g7"));
    CScBar* away = Score()->GetStaffAt(0)->GetBarAt(3);
    // Mouse events carry view pixels, so the logical point is converted. It lies by the fourth
    // bar, 200 units along and ten line spaces off the bar's position, away from the entry; the
    // click there finishes the typed symbol.
    const QPoint elsewhere =
        View()->GetMDC()->LPtoDP(away->GetPositionOnPages() + CMPoint(200, 10 * away->GetLineSpace()));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // In Qt a release event lists the buttons still held, so the left button is missing from
        // it.
        QMouseEvent event(type, elsewhere, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    EXPECT_FALSE(VorlisWindow::IsSaved()) << "the symbol made is a change";

    for (const char* tool : {"pushButton_GraphTool_TextEdit_Title", "pushButton_GraphTool_TextEdit_SubTitle",
                             "pushButton_GraphTool_TextEdit_Common", "pushButton_GraphTool_Expression",
                             "actionAdd_Lyrics", "pushButton_GraphTool_ChordSymbol"}) {
        SCOPED_TRACE(tool);
        // The symbol made above left the document changed, so the flag is set anew for each tool;
        // otherwise the check would report the earlier change.
        VorlisWindow::SetSaved(true);
        Action(tool)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(VorlisWindow::IsSaved());
        // Ends this tool's edit before the next one is armed. Nothing was typed, and the flag was
        // already checked.
        Score()->GetEdit()->EndEdit(true);
        QApplication::processEvents();
    }
}

} // namespace
