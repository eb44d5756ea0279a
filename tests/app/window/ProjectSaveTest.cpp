#include "WindowFixture.h"

#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/settings/CScScoreHeadView.h"

#include <QBuffer>
#include <QFile>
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

TEST_F(ProjectSaveTest, WithoutAPathOrAnEntryNothingIsAskedAndTheDocumentStaysChanged)
{
    uitest::ModalDriver driver([](QWidget* pModal) { pModal->close(); });
    Window().SaveProject(false, false);
    EXPECT_EQ(driver.Seen(), 0);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    EXPECT_TRUE(Window().GetProjectPath().isEmpty());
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

} // namespace
