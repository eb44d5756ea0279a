#include "WindowFixture.h"

#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "editor/CFrameView.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QByteArray ChunkBytes(CScScore* pScore)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteScoreChunk(pScore, &buffer, nullptr));
    return buffer.data();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProjectSaveTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().GetScanProject().SetScore(
            kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 3).release(), true);
    }
    // The document as the window shows it after an edit: a project path and the "*" in the title.
    void ChangedDocument(const QString& path)
    {
        Window().SetProjectPath(path);
        Window().UpdateWindowTitle();
        VorlisWindow::setChanged();
        Window().ChangeTitleIfWereChanges();
        ASSERT_TRUE(Window().windowTitle().startsWith(QLatin1Char('*')));
    }

    kit::TempFolder m_folder;
};

TEST_F(ProjectSaveTest, ANotationProjectNamedCtvoIsWrittenAsCtnfAndReopensEqual)
{
    ChangedDocument(m_folder.file(QStringLiteral("song.ctvo")));
    Window().SaveProject(false, false);

    const QString written = m_folder.file(QStringLiteral("song.ctnf"));
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("song.ctvo"))));
    EXPECT_EQ(Window().GetProjectPath(), written);
    EXPECT_TRUE(VorlisWindow::IsSaved());
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("song - Cantivo"));

    COCRMusic reopened;
    ASSERT_TRUE(reopened.ReadProjectArchive(CMString(written)));
    ASSERT_NE(reopened.GetScore(), nullptr);
    // Written in concert pitch, shown transposed as the window shows it.
    EXPECT_FALSE(reopened.GetScore()->GetHeadView()->IsViewTransScore());
    reopened.GetScore()->ToggleTransposedView(false);
    // Equal to the saved score read straight from its own chunk (reading fills in what a new score lacks).
    QBuffer chunk;
    chunk.setData(ChunkBytes(Window().GetScanProject().GetScore()));
    chunk.open(QIODevice::ReadOnly);
    chunk.seek(8);
    CScScore direct;
    ASSERT_TRUE(ReadScoreChunk(&direct, &chunk, static_cast<int>(chunk.size() - 8), nullptr).IsOk());
    EXPECT_EQ(ChunkBytes(reopened.GetScore()), ChunkBytes(&direct));
    EXPECT_EQ(reopened.GetScore()->GetStaffCount(), 2);
    EXPECT_EQ(reopened.GetScore()->GetBarCount(), 3);
    reopened.DeleteScore();
}

TEST_F(ProjectSaveTest, ARefusedSaveLeavesTheFileAndTheChangedDocument)
{
    const QString target = m_folder.file(QStringLiteral("book.ctvo"));
    ChangedDocument(target);
    Window().SaveProject(false, true);
    ASSERT_TRUE(QFile::exists(target));
    const QByteArray before = ReadBytes(target);
    const QString titleBefore = Window().windowTitle();
    VorlisWindow::setChanged();

    // A page whose image has gone: the writer refuses the whole archive.
    Window().GetScanProject().AddPage(CMString(m_folder.file(QStringLiteral("gone.png"))),
                                      CMString(QStringLiteral("gone.png")));
    std::vector<uitest::BoxSeen> boxes;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            boxes.push_back(uitest::Record(pBox));
            pBox->accept();
        }
    });
    Window().SaveProject(false, true);

    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_EQ(Window().GetProjectPath(), target);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    Window().ChangeTitleIfWereChanges();
    EXPECT_EQ(Window().windowTitle(), QLatin1Char('*') + titleBefore);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Unable to save file book.ctvo"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
}

// A document without a file and without a page source (a new score) still gets a name to save under: its
// title made fit for a file name, or "Untitled", in the kind's folder. Save and Save As both ask; a cancel
// keeps the document changed and without a path.
TEST_F(ProjectSaveTest, WithoutAPathOrAnEntryTheNameIsProposedFromTheTitle)
{
    Settings().setValue(QStringLiteral("savedOMCPath"), m_folder.path());
    struct Case
    {
        const char* pszTitle;
        bool bSaveAs;
        bool bScanProject;
        QString expected;
    };
    const QString notation = VorlisWindow::GetDefaultProjectFolder();
    const Case cases[] = {
        {"", false, false, notation + QStringLiteral("/Untitled.ctnf")},
        {"", true, false, notation + QStringLiteral("/Untitled.ctnf")},
        {"Serenade", false, false, notation + QStringLiteral("/Serenade.ctnf")},
        {"Suite 1/2: \"Air\"\n", true, false, notation + QStringLiteral("/Suite 1 2 Air.ctnf")},
        {"..Hidden", false, false, notation + QStringLiteral("/Hidden.ctnf")},
        {"/", false, false, notation + QStringLiteral("/Untitled.ctnf")},
        {"", false, true, m_folder.file(QStringLiteral("Untitled.ctvo"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTitle);
        Window().GetScanProject().GetScore()->GetHeadInfo()->SetTitle(
            CMString(QString::fromUtf8(c.pszTitle)));
        VorlisWindow::setChanged();
        QString proposed;
        QStringList filters;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
                proposed = pDialog->selectedFiles().value(0);
                filters = pDialog->nameFilters();
                pDialog->reject();
            } else {
                pModal->close();
            }
        });
        Window().SaveProject(c.bSaveAs, c.bScanProject);
        EXPECT_EQ(driver.Seen(), 1);
        EXPECT_EQ(proposed, c.expected);
        EXPECT_EQ(filters, QStringList{c.bScanProject ? QStringLiteral("Ctvo file (*.ctvo)")
                                                      : QStringLiteral("Cantivo Notation file (*.ctnf)")});
        EXPECT_FALSE(VorlisWindow::IsSaved());
        EXPECT_TRUE(Window().GetProjectPath().isEmpty());
    }
}

// Any score's transaction reaches the window: one that recorded a change leaves something to save, an empty
// one does not.
TEST_F(ProjectSaveTest, ATransactionMarksTheDocumentChangedOnlyWhenItChangedTheScore)
{
    struct Case
    {
        int nAppendedBars;
        bool bSavedAfter;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        CScActionProcess::Reset();
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        VorlisWindow::SetSaved(true);
        CMString name(QStringLiteral("append"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("AOBE"), pScore.get(), &name, true));
        if (c.nAppendedBars > 0)
            pScore->AppendBars(c.nAppendedBars);
        qint32 count = c.nAppendedBars;
        CScActionProcess::EndProcess(true, pScore.get(), &count, true);
        EXPECT_EQ(VorlisWindow::IsSaved(), c.bSavedAfter) << c.nAppendedBars;
    }
    CScActionProcess::Reset();
}

// A saved song open in the window: each command that changes it outside an undo step (or after the view's
// last report) shows the changed mark in the title at once, so a look at the title tells the user that
// there is something to save.
class ChangedMarkTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
        const QString root =
            env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
        ASSERT_TRUE(Window().OpenNotationProject(root + QStringLiteral("/old-files/notation-1a85c2d5.ctnf"), false));
        Window().resize(1400, 900);
        Window().show();
        QApplication::processEvents();
        m_pScore = Window().GetFrameView()->GetCurrentScore();
        ASSERT_NE(m_pScore, nullptr);
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(1));
        QApplication::processEvents();
        VorlisWindow::SetSaved(true);
        Window().ChangeTitleIfWereChanges();
        ASSERT_FALSE(Window().windowTitle().startsWith(QLatin1Char('*'))) << Window().windowTitle().toStdString();
    }

    CScScore* m_pScore = nullptr;
};

TEST_F(ChangedMarkTest, ACommandThatChangesTheSongMarksTheTitleAtOnce)
{
    struct Case
    {
        const char* pszAction;
        bool bSelectAll;
    };
    for (const Case& c : {Case{"actionAdd_TempoMsg", false}, Case{"actionSet_Coda_Msg", false},
                          Case{"actionEraser", false}, Case{"actionCut_2", true}, Case{"actionDelete", true}}) {
        SCOPED_TRACE(c.pszAction);
        TearDown();
        SetUp();
        if (c.bSelectAll)
            Window().GetFrameView()->SelectAll();
        QAction* pAction = Action(c.pszAction);
        ASSERT_NE(pAction, nullptr);
        pAction->trigger();
        EXPECT_FALSE(VorlisWindow::IsSaved());
        EXPECT_TRUE(Window().windowTitle().startsWith(QLatin1Char('*'))) << Window().windowTitle().toStdString();
    }
}

// The user cancels the name dialog of Save As: nothing is written and the song counts as changed, which the
// title shows as soon as the dialog is gone.
TEST_F(ChangedMarkTest, ACancelledSaveAsMarksTheTitleAtOnce)
{
    const QString path = Window().GetProjectPath();
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (auto* pDialog = qobject_cast<QFileDialog*>(pModal))
            pDialog->reject();
        else
            pModal->close();
    });
    Action("actionSave_Score_file_as")->trigger();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(Window().GetProjectPath(), path);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    EXPECT_TRUE(Window().windowTitle().startsWith(QLatin1Char('*'))) << Window().windowTitle().toStdString();
}

} // namespace
