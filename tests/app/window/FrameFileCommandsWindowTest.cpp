// The frame's file commands as the window's tool bar and menus reach them with a notation project open: the
// tool bar's save writes by the chosen name's extension, and its note list places the symbols on the page
// image the project holds.
#include "WindowFixture.h"

#include "app/widgets/CFilesList.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QTest>

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every file dialog with the next name (none left: cancel) and closes every message box with Escape,
// keeping what each box said.
class FileAnswers
{
public:
    explicit FileAnswers(QStringList names)
        : m_names(std::move(names)), m_driver([this](QWidget* pModal) {
              if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
                  ++nDialogs;
                  const QString name = m_names.isEmpty() ? QString() : m_names.takeFirst();
                  if (name.isEmpty()) {
                      pDialog->reject();
                      return;
                  }
                  filters << pDialog->nameFilters().join(QStringLiteral(";;"));
                  uitest::TypeFileName(pDialog, name);
                  QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
              } else if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                  boxes << pBox->text();
                  pBox->reject();
              } else {
                  others << QString::fromLatin1(pModal->metaObject()->className());
                  pModal->close();
              }
          })
    {
    }
    int nDialogs = 0;
    QStringList filters;
    QStringList boxes;
    QStringList others;

private:
    QStringList m_names;
    uitest::ModalDriver m_driver;
};

class FrameFileCommandsWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        // A page image of its own size, so that the note list's boxes show whether they were scaled to it.
        QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString page = m_folder.file(QStringLiteral("page.png"));
        ASSERT_TRUE(image.save(page));
        COCRMusic project;
        project.AddPage(CMString(page), CMString(QStringLiteral("Song.png")));
        std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        kit::FillWithQuarters(pScore.get());
        project.SetScore(pScore.release(), true);
        const QString path = m_folder.file(QStringLiteral("song.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenNotationProject(path, false));
        ASSERT_EQ(Window().GetFilesList()->GetPieceCount(), 1);
        ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
    }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        windowtest::WindowTest::TearDown();
    }

    static constexpr int kImageWidth = 850;
    static constexpr int kImageHeight = 1100;
    kit::TempFolder m_folder;
};

TEST_F(FrameFileCommandsWindowTest, TheToolBarsSaveWritesByTheChosenExtension)
{
    CFrameView* pFrame = Window().GetFrameView();
    CScScore* pScore = pFrame->GetCurrentScore();
    // What the note list holds with the page image's size, and without it (boxes in model units).
    const QString scaled = m_folder.file(QStringLiteral("scaled.csv"));
    const QString unscaled = m_folder.file(QStringLiteral("unscaled.csv"));
    ASSERT_TRUE(CFrameView::ExportNoteList(scaled, pScore, {QSize(kImageWidth, kImageHeight)}));
    ASSERT_TRUE(CFrameView::ExportNoteList(unscaled, pScore, {}));
    ASSERT_NE(ReadBytes(scaled), ReadBytes(unscaled)) << "the fixture's page is not the image's size";

    const struct
    {
        const char* pszName;
        QByteArray start; // how the written file begins; empty: no file is written
    } cases[] = {
        {"song.mid", "MThd"},
        {"song.xml", "<?xml"},
        {"song.csv", ReadBytes(scaled)},
        {"song.txt", ""},
    };
    for (const auto& c : cases) {
        const QString path = m_folder.file(QLatin1String(c.pszName));
        FileAnswers answers({path});
        Ui().actionSave->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(answers.boxes.isEmpty()) << c.pszName << ": " << answers.boxes.join(' ').toStdString();
        // The one dialog of the combined save, which offers both formats.
        ASSERT_EQ(answers.filters.size(), 1) << c.pszName;
        EXPECT_TRUE(answers.filters[0].contains(QLatin1String("*.mid"))) << answers.filters[0].toStdString();
        if (c.start.isEmpty())
            EXPECT_FALSE(QFile::exists(path)) << c.pszName;
        else
            EXPECT_TRUE(ReadBytes(path).startsWith(c.start)) << c.pszName;
    }
}

TEST_F(FrameFileCommandsWindowTest, CtrlPInTheScoreOpensThePrintDialog)
{
    Window().show();
    QApplication::setActiveWindow(&Window());
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    ASSERT_NE(pView, nullptr);
    pView->setFocus();
    FileAnswers answers({});
    QTest::keyClick(pView, Qt::Key_P, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(answers.others, QStringList{QStringLiteral("QPrintDialog")});
}

class ImportedScoreSaveTest : public windowtest::WindowTest
{
protected:
    void SetUp() override { Build(); }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        windowtest::WindowTest::TearDown();
    }
    kit::TempFolder m_folder;
};

TEST_F(ImportedScoreSaveTest, SavingAnImportedScoreAsksForItsNameInsteadOfWritingTheWorkingCopy)
{
    auto pSource = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
    const QString xml = m_folder.file(QStringLiteral("song.musicxml"));
    ASSERT_TRUE(CMusicXML3(pSource.get()).WriteFile(xml, 7));
    {
        FileAnswers none({});
        ASSERT_TRUE(Window().ImportMusicXMLFile(xml));
    }
    const QString copy = Window().GetProjectPath();
    ASSERT_TRUE(VorlisWindow::IsImportWorkingCopy(copy)) << copy.toStdString();
    const QByteArray copyBefore = ReadBytes(copy);

    // The notation layout's save (Ctrl+S) and save-as both name the project; a cancelled name writes nothing.
    for (const char* pszAction : {"actionSave_Score_File", "actionSave_Score_file_as"}) {
        FileAnswers cancel({QString()});
        Action(pszAction)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(cancel.nDialogs, 1) << pszAction;
        EXPECT_EQ(Window().GetProjectPath(), copy) << pszAction;
        EXPECT_EQ(ReadBytes(copy), copyBefore) << pszAction << ": the working copy was written";
    }
    const QString mine = m_folder.file(QStringLiteral("mine.ctnf"));
    FileAnswers named({mine});
    Action("actionSave_Score_File")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(named.nDialogs, 1);
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_EQ(Window().GetProjectPath(), mine);
    EXPECT_EQ(ReadBytes(copy), copyBefore);
}

} // namespace
