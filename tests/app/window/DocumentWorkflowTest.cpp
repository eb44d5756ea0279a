#include "WindowFixture.h"

#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "app/widgets/CImageSourceView.h"
#include "app/widgets/CInnerListWidget.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/widgets/CZoomComboBox.h"
#include "dialogs/assistant/CDlgScanAssistant.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/io/CMFile.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/NoTemporaryFolder.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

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

QString DrawPage(const QString& path)
{
    QImage image(200, 280, QImage::Format_RGB32);
    image.fill(Qt::white);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// Every message box answered with the button the list gives next (Escape once it runs out), and what each
// showed; the first of each title is left as a picture.
class BoxScript
{
public:
    explicit BoxScript(std::vector<QMessageBox::StandardButton> answers,
                       const QString& shotPrefix = QString())
        : m_answers(std::move(answers)), m_prefix(shotPrefix), m_driver([this](QWidget* pModal) {
              auto* pBox = qobject_cast<QMessageBox*>(pModal);
              if (!pBox) {
                  pModal->close();
                  return;
              }
              seen.push_back(uitest::Record(pBox));
              if (!m_prefix.isEmpty())
                  pBox->grab().toImage().save(
                      kit::OutputImagePath(m_prefix + QString::number(seen.size()) + QStringLiteral(".png")));
              const size_t n = seen.size() - 1;
              uitest::Answer(pBox, n < m_answers.size() ? m_answers[n] : QMessageBox::NoButton);
          })
    {
    }
    std::vector<uitest::BoxSeen> seen;

private:
    std::vector<QMessageBox::StandardButton> m_answers;
    QString m_prefix;
    uitest::ModalDriver m_driver;
};

class DocumentWorkflowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override { Build(); }
    void TearDown() override
    {
        // The window must not ask anything on its way out.
        VorlisWindow::SetSaved(true);
        windowtest::WindowTest::TearDown();
    }

    // A project archive written by a document of its own: a score of nBars bars for the parts, and one page
    // image per source name.
    QString WriteProject(const QString& name, const QStringList& sources, int nBars = 3,
                         const std::function<void(CScScore*)>& shape = nullptr)
    {
        COCRMusic project;
        for (int i = 0; i < sources.size(); ++i) {
            const QString image = DrawPage(m_folder.file(QStringLiteral("page%1.png").arg(i)));
            OCRPageRecord* pRecord = project.AddPage(CMString(image), CMString(sources[i]));
            pRecord->nWidth = 1000 + i;
            pRecord->nSpacing = 20 + i;
        }
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Clarinet")}, nBars);
        if (shape)
            shape(pScore.get());
        project.SetScore(pScore.release(), true);
        const QString path = m_folder.file(name);
        EXPECT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        return path;
    }
    QStringList Recent(const char* pszKey) { return Settings().value(QLatin1String(pszKey)).toStringList(); }
    CFilesList* Files() { return Window().GetFilesList(); }
    QStringList FolderEntries() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    kit::TempFolder m_folder;
};

TEST_F(DocumentWorkflowTest, AScanProjectGetsOneEntryPerRunOfPagesFromOneSource)
{
    const QString path =
        WriteProject(QStringLiteral("book.ctvo"), {QStringLiteral("a.pdf"), QStringLiteral("a.pdf"),
                                                   QStringLiteral("b.png"), QStringLiteral("a.pdf")});
    Window().SetAppMode(ApplicationMode::kNotation);
    ASSERT_TRUE(Window().OpenScanProject(path));

    ASSERT_EQ(Files()->count(), 3);
    const std::pair<QString, int> expected[] = {
        {QStringLiteral("a.pdf"), 2}, {QStringLiteral("b.png"), 1}, {QStringLiteral("a.pdf"), 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Files()->GetItemWidget(i)->GetText(), expected[i].first) << i;
        EXPECT_EQ(Files()->GetItemWidget(i)->getInnerListWidget()->count(), expected[i].second) << i;
    }
    EXPECT_EQ(Files()->GetPieceCount(), 4);
    COCRMusic& project = Window().GetScanProject();
    ASSERT_EQ(project.GetPageCount(), 4);
    // The rebuilt records keep what recognition measured on each page.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(project.GetPageAt(i)->nWidth, 1000 + i) << i;
        EXPECT_EQ(project.GetPageAt(i)->nSpacing, 20 + i) << i;
    }
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    EXPECT_EQ(Window().GetProjectPath(), QDir::toNativeSeparators(path));
    EXPECT_TRUE(VorlisWindow::IsSaved());
    EXPECT_FALSE(Window().windowTitle().startsWith(QLatin1Char('*')));
    EXPECT_EQ(Recent("recentProjectList"), QStringList{QDir::toNativeSeparators(path)});
    // The same file again is refused: the document already holds it.
    EXPECT_FALSE(Window().OpenProjectFile(path));
}

TEST_F(DocumentWorkflowTest, AnOpenedScanProjectShowsItsFirstPageBesideTheScore)
{
    const QString path =
        WriteProject(QStringLiteral("book.ctvo"), {QStringLiteral("a.png"), QStringLiteral("b.png")});
    ASSERT_TRUE(Window().OpenScanProject(path));
    QApplication::processEvents();

    EXPECT_TRUE(Window().GetImageSourceView()->HasImage());
    CInnerListWidget* pFirstPages = Files()->GetItemWidget(0)->getInnerListWidget();
    EXPECT_EQ(pFirstPages->GetSelectedRow(), 0);
    EXPECT_EQ(Files()->FindSelectedPageItem(), pFirstPages->item(0));
}

// The arrangement shows a page at 100 %, in the fresh window's row as in the single page the layout takes after
// a project closed; the end of a run steps out twice from there (90, 80), and an opened project comes back so.
TEST_F(DocumentWorkflowTest, AnOpenedScanProjectShowsItsPagesAtTheZoomTheRunLeftThemAt)
{
    const QString first = WriteProject(QStringLiteral("first.ctvo"), {QStringLiteral("a.png")});
    const QString second = WriteProject(QStringLiteral("second.ctvo"), {QStringLiteral("b.png")});
    for (const QString& path : {first, second}) {
        ASSERT_TRUE(Window().OpenScanProject(path)) << path.toStdString();
        QApplication::processEvents();
        CScoreView* pView = Window().GetFrameView()->GetScoreView();
        EXPECT_EQ(pView->GetZoomPercent(), 80) << path.toStdString();
        // The zoom box of the score area says so too.
        EXPECT_EQ(Window().GetUI().scrollArea->GetZoomBox()->GetCurrentZoom(), 80) << path.toStdString();
    }
}

// Fitted to a new pane (a project opened, the scan pane shown or hidden), the score view is sized to its
// pages at the zoom shown, and at least to the pane: kept at the width it had filled in the empty window,
// where no scan pane stands, it centred the page there, and an opened project's page stood at the far right
// of the pane.
TEST_F(DocumentWorkflowTest, FittedToItsPaneTheScoreViewShowsThePageAtThePanesLeftNotInAnOldWiderFrame)
{
    const QString path = WriteProject(QStringLiteral("book.ctvo"), {QStringLiteral("a.png")});
    ASSERT_TRUE(Window().OpenScanProject(path));
    QApplication::processEvents();
    CFrameView* pFrame = Window().GetFrameView();
    CScoreView* pView = pFrame->GetScoreView();
    const auto pageLeft = [&pView] {
        return QRect(pView->GetPageDeviceRect(pView->GetScore()->GetPage(0))).left();
    };
    for (const int nMode : {1, 3}) {
        SCOPED_TRACE(nMode);
        pView->SetPageViewMode(nMode, true);
        // A zoom the user chose stays.
        pView->OnCmd_ChangeZoom(80);
        Window().FitScoreViewToPane();
        const int nWidth = pFrame->width();
        const int nLeft = pageLeft();
        // What the empty window leaves behind: a frame as wide as the whole score area.
        pFrame->SetMinimumForContent(4 * nWidth, pFrame->height());
        pView->ArrangePages();
        Window().FitScoreViewToPane();
        EXPECT_EQ(pFrame->width(), nWidth);
        EXPECT_EQ(pageLeft(), nLeft);
        EXPECT_EQ(pView->GetZoomPercent(), 80);
    }

    // Opened again after a close, the project is fitted to the pane the scan layout gives it.
    Window().cmd_CloseProject();
    QApplication::processEvents();
    pFrame->SetMinimumForContent(4 * pFrame->width(), pFrame->height());
    ASSERT_TRUE(Window().OpenScanProject(path));
    QApplication::processEvents();
    pView = pFrame->GetScoreView();
    const int nOpened = pFrame->width();
    const int nLeft = pageLeft();
    Window().FitScoreViewToPane();
    EXPECT_EQ(pFrame->width(), nOpened) << "the open left the frame as wide as before";
    EXPECT_EQ(pageLeft(), nLeft);
}

// A file that fails to open, as a scan project or as a notation project, over a scan or a notation project:
// the open project stays as it was, with its title, its file list and its saved state, and one message names
// the file and what is wrong with it.
TEST_F(DocumentWorkflowTest, AFileThatFailsToOpenLeavesTheOpenProjectAndSaysWhichFileAndWhy)
{
    const QString scan = WriteProject(QStringLiteral("good.ctvo"), {QStringLiteral("a.png")});
    const QString notation = WriteProject(QStringLiteral("song.ctnf"), {QStringLiteral("b.png")});
    auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile file(m_folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString brokenScan = write(QStringLiteral("broken.ctvo"), "not an archive");
    const QString brokenNotation = write(QStringLiteral("broken.ctnf"), "PK\x03\x04 cut short");
    const QString badXml = write(QStringLiteral("song.musicxml"), "<score-partwise><part id=\"P1\">");
    struct Case
    {
        QString open;   // the project open before
        QString broken; // the file that fails
        bool bAsNotation;
    } cases[] = {
        {scan, brokenScan, false},
        {scan, brokenNotation, true},
        {notation, brokenNotation, true},
        {notation, brokenScan, false},
        {notation, badXml, false}, // a MusicXML file typed into the project chooser
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken.toStdString() + " over " + c.open.toStdString());
        VorlisWindow::SetSaved(true);
        Window().cmd_CloseProject();
        const bool bOpened = c.open == notation ? Window().OpenNotationProject(c.open, false)
                                                : Window().OpenScanProject(c.open);
        ASSERT_TRUE(bOpened);
        VorlisWindow::SetSaved(true);
        QApplication::processEvents();
        CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
        ASSERT_NE(pScore, nullptr);
        // The open fits the pages to the pane on a later turn of the event loop, once the window's layouts
        // have given the pane its size; on a loaded machine that turn may come only inside the next dialog's
        // loop. The score is taken as the open left it once it has stopped changing.
        QByteArray score = ChunkBytes(pScore);
        for (int nStill = 0, nTurn = 0; nStill < 3 && nTurn < 50; ++nTurn) {
            QTest::qWait(10);
            const QByteArray now = ChunkBytes(pScore);
            nStill = now == score ? nStill + 1 : 0;
            score = now;
        }
        const QString title = Window().windowTitle();
        const QString path = Window().GetProjectPath();
        const int mode = ApplicationMode::Get();
        const QStringList recent = Recent("recentProjectList") + Recent("recentScoreProjectList");

        BoxScript boxes({QMessageBox::Ok});
        EXPECT_FALSE(c.bAsNotation ? Window().OpenNotationProject(c.broken, true)
                                   : Window().OpenScanProject(c.broken));
        QApplication::processEvents();

        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Error opening file \"%1\": not a zip archive.")
                                          .arg(QFileInfo(c.broken).fileName()));
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), pScore);
        EXPECT_EQ(ChunkBytes(pScore), score);
        EXPECT_EQ(Files()->count(), 1);
        EXPECT_EQ(Window().windowTitle(), title);
        EXPECT_EQ(Window().GetProjectPath(), path);
        EXPECT_EQ(ApplicationMode::Get(), mode);
        EXPECT_TRUE(VorlisWindow::IsSaved());
        EXPECT_TRUE(Window().HasDocument());
        EXPECT_EQ(Recent("recentProjectList") + Recent("recentScoreProjectList"), recent);
    }
}

// The resident memory of the process, in bytes.
long long ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// Closing a project gives back to the system the memory its recognition freed: the threads of a run leave
// their allocator's pages resident after the blocks on them are freed, wherever a small block still in use
// stands between them (a closed 12-page quartet kept almost two gigabytes); here a thread's 256 MB of freed
// blocks with a small block kept after every eighth.
TEST_F(DocumentWorkflowTest, ClosingAProjectGivesTheMemoryItFreedBackToTheSystem)
{
    const QString path = WriteProject(QStringLiteral("big.ctvo"), {QStringLiteral("a.png")});
    // Once opened and closed first: what the window makes as it empties is made by then.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(Window().OpenScanProject(path));
        VorlisWindow::SetSaved(true);
        if (pass == 0) {
            Window().cmd_CloseProject();
            QApplication::processEvents();
        }
    }
    constexpr size_t kBlock = 16 * 1024;
    constexpr size_t kBlocks = 256 * 1024 * 1024 / kBlock;
    std::vector<void*> kept;
    std::thread worker([&kept] {
        std::vector<char*> blocks;
        blocks.reserve(kBlocks);
        for (size_t i = 0; i < kBlocks; ++i) {
            blocks.push_back(static_cast<char*>(malloc(kBlock)));
            memset(blocks.back(), 1, kBlock);
            if (i % 8 == 7)
                kept.push_back(malloc(32));
        }
        for (char* block : blocks)
            free(block);
    });
    worker.join();
    const long long before = ResidentBytes();
    Window().cmd_CloseProject();
    QApplication::processEvents();
    const long long after = ResidentBytes();
    for (void* block : kept)
        free(block);
    ASSERT_GT(before, 0);
    EXPECT_FALSE(Window().HasDocument());
    EXPECT_LT(after, before - 128LL * 1024 * 1024) << "resident before " << before << ", after " << after;
}

// A project whose page image was cut short (a copy broken off) opens with its score, and the page it cannot
// show prints nothing on the terminal: Qt's PNG reader let the PNG library write "libpng error: Read Error"
// for each reading of the page, for its thumbnail and its picture.
TEST_F(DocumentWorkflowTest, AProjectWithAPageImageCutShortOpensWithoutATerminalLine)
{
    const QString path = WriteProject(QStringLiteral("cut.ctvo"), {QStringLiteral("a.png")}, 3, [this](CScScore*) {
        // The page drawn for the project, cut to half before the archive takes its bytes.
        QFile page(m_folder.file(QStringLiteral("page0.png")));
        ASSERT_TRUE(page.open(QIODevice::ReadWrite));
        const QByteArray bytes = page.readAll();
        ASSERT_GT(bytes.size(), 100);
        ASSERT_TRUE(page.resize(bytes.size() / 2));
    });
    // The terminal is the process's standard error: it goes to a file while the project opens and shows its
    // page.
    QFile terminal(m_folder.file(QStringLiteral("terminal.txt")));
    ASSERT_TRUE(terminal.open(QIODevice::ReadWrite));
    fflush(stderr);
    const int saved = dup(2);
    ASSERT_GE(saved, 0);
    ASSERT_GE(dup2(terminal.handle(), 2), 0);
    const bool opened = Window().OpenScanProject(path);
    if (opened && Files()->count() > 0) {
        Files()->setCurrentRow(0);
        Files()->itemClicked(Files()->item(0));
    }
    QApplication::processEvents();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    ASSERT_TRUE(opened);
    EXPECT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
    terminal.seek(0);
    const QString written = QString::fromLocal8Bit(terminal.readAll());
    EXPECT_FALSE(written.contains(QStringLiteral("libpng"))) << written.toStdString();
}

// Open, save and open again: the score, its part transpositions among it, comes back the same each time.
TEST_F(DocumentWorkflowTest, ANotationProjectWithATransposingPartSurvivesOpenSaveAndReopen)
{
    const QString path =
        WriteProject(QStringLiteral("song.ctnf"), {QStringLiteral("song.pdf")}, 4, [](CScScore* pScore) {
            CScPart* pClarinet = pScore->GetPartList()->GetPartAt(1);
            pClarinet->SetPartTranspose(-2);
            pClarinet->SetScoreTranspose(-2);
        });
    ASSERT_TRUE(Window().OpenNotationProject(path, true));
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    EXPECT_EQ(Files()->count(), 1);
    // The file has no first tempo: the one the open asked for and added is a change the file does not hold.
    EXPECT_FALSE(VorlisWindow::IsSaved());
    EXPECT_EQ(Recent("recentScoreProjectList"), QStringList{path});
    // What the window saves reads back as the same score, and the window opens that file again.
    VorlisWindow::setChanged();
    Window().SaveProject(false, false);
    ASSERT_TRUE(VorlisWindow::IsSaved());
    const QByteArray saved = ChunkBytes(Window().GetScanProject().GetScore());
    COCRMusic direct;
    ASSERT_TRUE(direct.ReadProjectArchive(CMString(path)));
    // The file is in concert pitch; the window shows it transposed.
    EXPECT_FALSE(direct.GetScore()->GetHeadView()->IsViewTransScore());
    direct.GetScore()->ToggleTransposedView(false);
    EXPECT_EQ(ChunkBytes(direct.GetScore()), saved);
    direct.DeleteScore();
    Window().cmd_CloseProject();
    ASSERT_TRUE(Window().OpenNotationProject(path, true));
    CScScore* pScore = Window().GetScanProject().GetScore();
    EXPECT_EQ(pScore->GetPartList()->GetPartAt(1)->GetPartTranspose(), -2);
    EXPECT_EQ(pScore->GetPartList()->GetPartAt(1)->GetScoreTranspose(), -2);
    EXPECT_EQ(pScore->GetPartList()->GetPartAt(0)->GetPartTranspose(), 0);
}

// The window starts in the scan layout, and a project opened there is read before the layout turns to the
// notation one: every system's bars must still start their notes behind clef, key and time, not on the clef.
TEST_F(DocumentWorkflowTest, ANotationProjectOpenedFromTheScanLayoutStartsEachBarsNotesBehindItsHead)
{
    const QString path = WriteProject(QStringLiteral("long.ctnf"), {}, 16);
    Window().SetAppMode(ApplicationMode::kScan);
    ASSERT_TRUE(Window().OpenNotationProject(path, false));
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    CScScore* pScore = Window().GetScanProject().GetScore();
    ASSERT_NE(pScore, nullptr);
    const int s = pScore->GetHeadSize()->GetStaffHeightPt();
    int nSystems = 0;
    for (CScSystem* pSystem = pScore->GetFirstSystem(); pSystem; pSystem = pSystem->GetNextSystem(), ++nSystems) {
        for (int i = 0; i < pSystem->GetBarCount(); ++i)
            EXPECT_EQ(pSystem->GetBarColumn(i)->GetPosNoteStart(), pSystem->GetBarHeadWidth(i))
                << "bar " << pSystem->GetFirstBarNo() + i + 1;
        // The clef takes the first three line spaces of a system's first bar.
        EXPECT_GE(pSystem->GetBarColumn(0)->GetPosXAtTime(0, 0), 3 * s) << "system " << nSystems + 1;
    }
    EXPECT_GE(nSystems, 2);
}

TEST_F(DocumentWorkflowTest, BackupsAndProjectsOfTheWorkingFolderStayOutOfTheRecentList)
{
    const QString backup = WriteProject(QStringLiteral("~song.ctnf"), {});
    ASSERT_TRUE(Window().OpenNotationProject(backup, true));
    EXPECT_TRUE(Recent("recentScoreProjectList").isEmpty());

    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    const QString local = WriteProject(QStringLiteral("local.ctnf"), {});
    const bool bOpened = Window().OpenNotationProject(local, true);
    QDir::setCurrent(here);
    EXPECT_TRUE(bOpened);
    EXPECT_TRUE(Recent("recentScoreProjectList").isEmpty());
}

// A page left with nothing on it in a saved notation project (a page the user asked to keep empty aside) does not
// come back as a blank sheet among the music.
TEST_F(DocumentWorkflowTest, AnOpenedNotationProjectLosesItsPagesWithNothingOnThem)
{
    int nSaved = 0;
    const QString path = WriteProject(QStringLiteral("blank-pages.ctnf"), {}, 3, [&nSaved](CScScore* pScore) {
        CScPage* pFirst = pScore->GetPage(0);
        for (int i = 0; i < 2; ++i) {
            auto* pPage = new CScPage(pScore->GetPageList());
            pPage->SetWidth(pFirst->GetWidth());
            pPage->SetHeight(pFirst->GetHeight());
            pPage->SetUserEmptyPage(i == 1);
            pScore->AddPage(pPage);
        }
        nSaved = pScore->GetPageCount();
    });
    ASSERT_TRUE(Window().OpenNotationProject(path, false));
    CScScore* pScore = CScoreView::GetWorkingScore();
    ASSERT_NE(pScore, nullptr);
    EXPECT_EQ(pScore->GetPageCount(), nSaved - 1);
    EXPECT_TRUE(pScore->GetPage(pScore->GetPageCount() - 1)->IsUserEmptyPage());
    EXPECT_EQ(pScore->GetBarCount(), 3);
    // Tidying what the file holds is part of opening it: nothing to save, nothing to undo.
    EXPECT_TRUE(VorlisWindow::IsSaved());
    ASSERT_NE(pScore->GetActionManager(), nullptr);
    EXPECT_FALSE(pScore->GetActionManager()->CanUndo());
}

// Without a temporary folder of ours no saved project lies in it: it enters the recent list as ever.
TEST_F(DocumentWorkflowTest, WithoutATemporaryFolderASavedProjectStillEntersTheRecentList)
{
    const QString path = WriteProject(QStringLiteral("song.ctnf"), {});
    kit::NoTemporaryFolder noTemporary;
    ASSERT_TRUE(QString(CMFile::GetSystemFolder(CMFile::kFolderTemp)).isEmpty());
    ASSERT_TRUE(Window().OpenNotationProject(path, true));
    EXPECT_EQ(Recent("recentScoreProjectList"), QStringList{path});
}

// A file opened into the editor has its voices tidied as a recognised score has: a hidden rest that makes a voice
// hold more than its bar goes, one in a voice that fills its bar stays.
TEST_F(DocumentWorkflowTest, AnOpenedProjectLosesTheHiddenRestsOfAVoiceOverItsBarOnly)
{
    const auto quarters = [](CScBar* pBar, const QVector<int>& chords, int nRestAt) {
        for (int nTime : chords) {
            auto* pChord = new CScStem(pBar);
            pChord->SetTimePosition(nTime);
            pChord->SetNoteDuration(3, 0);
            pChord->SetVoice(1);
            pBar->AddSubObject(pChord);
            auto* pHead = new CScNoteHead(pChord);
            pHead->SetDiat(35);
            pHead->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
            pChord->InsertNoteHead(pHead);
        }
        auto* pRest = new CScRest(pBar);
        pRest->SetTimePosition(nRestAt);
        pRest->SetNoteDuration(3, 0);
        pRest->SetVoice(1);
        pRest->SetVisible(false);
        pBar->AddSubObject(pRest);
    };
    const auto hiddenRests = [](CScBar* pBar) {
        int nCount = 0;
        for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
            nCount += qobject_cast<CScRest*>(pSub) && !pSub->IsDeleted() && !pSub->IsVisible() ? 1 : 0;
        return nCount;
    };
    const QString path = WriteProject(QStringLiteral("voices.ctvo"), {QStringLiteral("a.png")}, 3,
                                      [&quarters](CScScore* pScore) {
                                          CScStaff* pStaff = pScore->GetStaffAt(0);
                                          quarters(pStaff->GetBarAt(0), {0, 480, 960, 1440}, 1920);
                                          quarters(pStaff->GetBarAt(1), {0, 480, 1440}, 960);
                                      });
    for (const bool bAsNotation : {true, false}) {
        SCOPED_TRACE(bAsNotation ? "notation project" : "scan project");
        ASSERT_TRUE(bAsNotation ? Window().OpenNotationProject(path, false) : Window().OpenScanProject(path));
        CScStaff* pStaff = Window().GetScanProject().GetScore()->GetStaffAt(0);
        EXPECT_EQ(hiddenRests(pStaff->GetBarAt(0)), 0);
        EXPECT_EQ(hiddenRests(pStaff->GetBarAt(1)), 1);
        Window().cmd_CloseProject();
    }
}

TEST_F(DocumentWorkflowTest, RecentListsKeepFiveNewestFirstWithoutDuplicates)
{
    for (int i = 1; i <= 6; ++i)
        VorlisWindow::AddRecentProject(QStringLiteral("/p/%1.ctvo").arg(i));
    EXPECT_EQ(Recent("recentProjectList"),
              (QStringList{"/p/6.ctvo", "/p/5.ctvo", "/p/4.ctvo", "/p/3.ctvo", "/p/2.ctvo"}));
    VorlisWindow::AddRecentProject(QStringLiteral("/p/4.ctvo"));
    EXPECT_EQ(Recent("recentProjectList"),
              (QStringList{"/p/4.ctvo", "/p/6.ctvo", "/p/5.ctvo", "/p/3.ctvo", "/p/2.ctvo"}));
    VorlisWindow::RemoveRecentProject(QStringLiteral("/p/6.ctvo"));
    EXPECT_EQ(Recent("recentProjectList"), (QStringList{"/p/4.ctvo", "/p/5.ctvo", "/p/3.ctvo", "/p/2.ctvo"}));
    // The menus follow each change.
    QMenu* pMenu = Ui().menuRecent_projects;
    ASSERT_GE(pMenu->actions().size(), 5);
    EXPECT_EQ(pMenu->actions()[0]->text(), QStringLiteral("&1 4.ctvo"));
    EXPECT_TRUE(pMenu->actions()[3]->isVisible());
    EXPECT_FALSE(pMenu->actions()[4]->isVisible());
}

TEST_F(DocumentWorkflowTest, AScanProjectListIsCleanedOfOtherKindsAndWrittenBack)
{
    Store(QStringLiteral("recentProjectList"), QStringList{"a.ctvo", "b.ctnf", "c.txt", "nodot", "d.CTVO"});
    Window().UpdateRecentProjectActions();
    EXPECT_EQ(Recent("recentProjectList"), QStringList{"a.ctvo"});
    QMenu* pMenu = Ui().menuRecent_projects;
    EXPECT_EQ(pMenu->actions()[0]->text(), QStringLiteral("&1 a.ctvo"));
    EXPECT_FALSE(pMenu->actions()[1]->isVisible());
}

TEST_F(DocumentWorkflowTest, AMissingRecentFileIsNeverOpenedAndLeavesItsListOnlyOnYes)
{
    const QString gone = m_folder.file(QStringLiteral("gone.ctnf"));
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        Store(QStringLiteral("recentScoreProjectList"), QStringList{gone});
        BoxScript boxes({answer}, answer == QMessageBox::Yes ? QStringLiteral("recent_missing_") : QString());
        Window().OpenRecentEntry(VorlisWindow::kRecentScoreProjects, gone);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Warning"));
        EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("\"gone.ctnf\"")))
            << boxes.seen[0].text.toStdString();
        EXPECT_EQ(Recent("recentScoreProjectList").isEmpty(), answer == QMessageBox::Yes);
        EXPECT_TRUE(Window().GetProjectPath().isEmpty());
    }
}

// The close question over an open scan project with unsaved changes: what each answer leaves.
TEST_F(DocumentWorkflowTest, ClosingAChangedProjectKeepsItUnlessSavedOrLetGo)
{
    struct Case
    {
        const char* pszName;
        QMessageBox::StandardButton answer;
        bool bRefuseSave;
        bool bClosed;
    };
    const Case cases[] = {{"no", QMessageBox::No, false, true},
                          {"cancel", QMessageBox::Cancel, false, false},
                          {"yes", QMessageBox::Yes, false, true},
                          {"yes, save refused", QMessageBox::Yes, true, false}};
    for (const Case& c : cases) {
        const QString path = WriteProject(QStringLiteral("c.ctvo"), {QStringLiteral("a.png")});
        ASSERT_TRUE(Window().OpenScanProject(path)) << c.pszName;
        const QByteArray before = ReadBytes(path);
        VorlisWindow::setChanged();
        if (c.bRefuseSave)
            Window().GetScanProject().AddPage(CMString(m_folder.file(QStringLiteral("gone.png"))),
                                              CMString(QStringLiteral("gone.png")));
        BoxScript boxes({c.answer, QMessageBox::Ok}, c.answer == QMessageBox::Yes && c.bRefuseSave
                                                         ? QStringLiteral("close_question_")
                                                         : QString());
        Window().cmd_CloseProject();

        ASSERT_GE(boxes.seen.size(), 1u) << c.pszName;
        EXPECT_EQ(boxes.seen[0].text,
                  QStringLiteral("The current project will be closed.\nDo you want to save it?"));
        EXPECT_EQ(Files()->count() == 0, c.bClosed) << c.pszName;
        EXPECT_EQ(Window().GetProjectPath().isEmpty(), c.bClosed) << c.pszName;
        if (!c.bClosed) {
            EXPECT_FALSE(VorlisWindow::IsSaved()) << c.pszName;
            EXPECT_NE(Window().GetScanProject().GetScore(), nullptr) << c.pszName;
        }
        if (c.answer != QMessageBox::Yes || c.bRefuseSave) {
            EXPECT_EQ(ReadBytes(path), before) << c.pszName;
        }
        if (c.bRefuseSave) {
            ASSERT_EQ(boxes.seen.size(), 2u);
            EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Unable to save file c.ctvo"));
            Window().GetScanProject().RemovePage(Window().GetScanProject().GetPageCount() - 1);
        }
        VorlisWindow::SetSaved(true);
        Window().cmd_CloseProject();
        ASSERT_EQ(Files()->count(), 0);
        QFile::remove(path);
    }
}

// The close button beside the menu bar is there while the file list has entries, whichever way the project
// was opened.
TEST_F(DocumentWorkflowTest, AnOpenedScanProjectShowsTheCloseButtonWhicheverWayItCame)
{
    const QString path = WriteProject(QStringLiteral("b.ctvo"), {QStringLiteral("a.png")});
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"by name", [&] { Window().OpenScanProject(path); }},
        {"dropped", [&] { Window().OpenDroppedUrls({QUrl::fromLocalFile(path)}); }},
        {"from a second start", [&] { Window().OpenFileFromSecondInstance(path); }}};
    QToolButton* pClose = nullptr;
    for (QToolButton* pButton : Window().findChildren<QToolButton*>()) {
        if (pButton->text() == QStringLiteral("Close"))
            pClose = pButton;
    }
    ASSERT_NE(pClose, nullptr);
    for (const auto& way : ways) {
        VorlisWindow::SetSaved(true);
        Window().cmd_CloseProject();
        ASSERT_FALSE(Window().HasDocument()) << way.first;
        EXPECT_TRUE(pClose->isHidden()) << way.first;
        way.second();
        ASSERT_EQ(Files()->count(), 1) << way.first;
        EXPECT_FALSE(pClose->isHidden()) << way.first;
    }
}

// While the close question is open the tool windows are away; a Cancel brings back each one that was shown,
// at the place it had, and leaves away the one that was not.
TEST_F(DocumentWorkflowTest, ACancelledCloseBringsTheToolWindowsBackWhereTheyWere)
{
    const QString path = WriteProject(QStringLiteral("t.ctvo"), {QStringLiteral("a.png")});
    ASSERT_TRUE(Window().OpenScanProject(path));
    VorlisWindow::setChanged();
    Action("actionPlayback")->setChecked(true);
    Window().cmd_actionPlayback();
    Action("actionProperties_menu")->setChecked(true);
    Window().cmd_actionPropertiesMenu();
    Window().cmd_actionScanAssistant();
    struct Shown
    {
        const char* pszName;
        std::function<QWidget*()> get;
        QPoint place;
    } shown[] = {{"playback", [this] { return static_cast<QWidget*>(Window().GetPlaybackDialog()); }, {40, 60}},
                 {"properties", [] { return static_cast<QWidget*>(VorlisWindow::GetPropertyWindow()); }, {300, 90}},
                 {"assistant", [this] { return static_cast<QWidget*>(Window().GetScanAssistant()); }, {520, 130}}};
    std::vector<QPointer<QWidget>> before;
    for (const Shown& s : shown) {
        QWidget* pWindow = s.get();
        ASSERT_NE(pWindow, nullptr) << s.pszName;
        pWindow->move(s.place);
        before.emplace_back(pWindow);
    }
    ASSERT_EQ(Window().GetMixer(), nullptr);

    BoxScript boxes({QMessageBox::Cancel});
    Window().cmd_CloseProject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(Files()->count(), 1);
    for (size_t i = 0; i < std::size(shown); ++i) {
        QWidget* pWindow = shown[i].get();
        ASSERT_NE(pWindow, nullptr) << shown[i].pszName;
        // A new window, for the old one was closed while the question was open.
        EXPECT_TRUE(before[i].isNull()) << shown[i].pszName;
        EXPECT_TRUE(pWindow->isVisible()) << shown[i].pszName;
        EXPECT_EQ(pWindow->pos(), shown[i].place) << shown[i].pszName;
    }
    EXPECT_EQ(Window().GetMixer(), nullptr);
}

// A palette tool pressed for one score is let go when that score goes: closed, or replaced by another opened.
// So are the hand and the eraser of the tool bar, which the next score would otherwise meet pressed.
TEST_F(DocumentWorkflowTest, AClosedOrReplacedDocumentReleasesThePressedTools)
{
    const QString path = WriteProject(QStringLiteral("t.ctvo"), {QStringLiteral("a.png")});
    const QString notation = WriteProject(QStringLiteral("t.ctnf"), {QStringLiteral("a.png")});
    const std::function<void()> ends[] = {[this] { Window().cmd_CloseProject(); },
                                          [this, &notation] { Window().OpenNotationProject(notation, false); },
                                          [this, &path] { Window().OpenScanProject(path); }};
    int nEnd = 0;
    for (const auto& end : ends) {
        for (const char* pszTool : {"actionDrag", "actionEraser"}) {
            SCOPED_TRACE(pszTool);
            SCOPED_TRACE(nEnd);
            ASSERT_TRUE(Window().OpenScanProject(path));
            VorlisWindow::SetSaved(true);
            Action(pszTool)->trigger();
            ASSERT_TRUE(Action(pszTool)->isChecked());
            VorlisWindow::SetSaved(true);
            end();
            EXPECT_FALSE(Action("actionDrag")->isChecked());
            EXPECT_FALSE(Action("actionEraser")->isChecked());
            if (CScoreView* pView = Window().GetFrameView()->GetScoreView()) {
                EXPECT_NE(pView->GetMouseState(), CScoreView::kMouseHand);
                EXPECT_NE(pView->GetViewStatus(), CScoreView::kStatusEraser);
            }
            VorlisWindow::SetSaved(true);
            Window().cmd_CloseProject();
        }
        ++nEnd;
        ASSERT_TRUE(Window().OpenScanProject(path));
        VorlisWindow::SetSaved(true);
        QAction symbol(nullptr), accidental(nullptr), dot(nullptr), hairpin(nullptr);
        for (QAction* pAction : {&symbol, &accidental, &dot, &hairpin}) {
            pAction->setCheckable(true);
            pAction->setChecked(true);
        }
        Window().SetCheckedSymbolAction(&symbol);
        Window().SetCheckedAccidentalAction(&accidental);
        Window().SetCheckedDotAction(&dot);
        Window().SetCheckedHairpinAction(&hairpin);
        end();
        EXPECT_FALSE(symbol.isChecked());
        EXPECT_FALSE(accidental.isChecked());
        EXPECT_FALSE(dot.isChecked());
        EXPECT_FALSE(hairpin.isChecked());
        EXPECT_EQ(Window().GetCheckedSymbolAction(), nullptr);
        EXPECT_EQ(Window().GetCheckedHairpinAction(), nullptr);
        VorlisWindow::SetSaved(true);
        Window().cmd_CloseProject();
    }
}

TEST_F(DocumentWorkflowTest, APaletteTheWindowHidesReleasesItsSwitchAndOnePressShowsItAgain)
{
    const QString path = WriteProject(QStringLiteral("t.ctvo"), {QStringLiteral("a.png")});
    const QString notation = WriteProject(QStringLiteral("t.ctnf"), {QStringLiteral("a.png")});
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"close", [this] { Window().cmd_CloseProject(); }},
        {"open a notation project", [this, &notation] { Window().OpenNotationProject(notation, false); }},
        {"open a scan project", [this, &path] { Window().OpenScanProject(path); }},
        // Back from full screen the window shows its own tool bars but no palette.
        {"full screen and back",
         [this] {
             Window().cmd_actionFullScreen();
             Window().cmd_actionFullScreen();
             Window().RefreshUiState();
         }},
    };
    Ui_VorlisScanClass& ui = Window().GetUI();
    const std::pair<QAction*, QToolBar*> palettes[] = {
        {ui.actionNote_Window, ui.toolBar_Note},         {ui.actionNote_Attach_Window, ui.toolBar_NoteAttach2},
        {ui.actionText_Window, ui.toolBar_Text},         {ui.actionClef_Window, ui.toolBar_Clef},
        {ui.actionDynamic_Window, ui.toolBar_Dynamic}, {ui.actionMeasLine_Window, ui.toolBar_MeasLine},
    };
    Window().show();
    for (const auto& [pszEnd, end] : ends) {
        SCOPED_TRACE(pszEnd);
        ASSERT_TRUE(Window().OpenNotationProject(notation, false));
        VorlisWindow::SetSaved(true);
        for (const auto& palette : palettes) {
            if (!palette.first->isChecked())
                palette.first->trigger();
            ASSERT_FALSE(palette.second->isHidden());
        }
        end();
        VorlisWindow::SetSaved(true);
        for (const auto& palette : palettes) {
            ASSERT_TRUE(palette.second->isHidden()) << qPrintable(palette.first->objectName());
            EXPECT_FALSE(palette.first->isChecked()) << qPrintable(palette.first->objectName());
            palette.first->trigger();
            EXPECT_FALSE(palette.second->isHidden()) << qPrintable(palette.first->objectName());
            palette.first->trigger();
        }
    }
    Window().cmd_CloseProject();
}

TEST_F(DocumentWorkflowTest, AFailedSaveInTheExitQuestionKeepsTheProgramOpen)
{
    const QString path = WriteProject(QStringLiteral("e.ctvo"), {QStringLiteral("a.png")});
    ASSERT_TRUE(Window().OpenScanProject(path));
    Window().show();
    VorlisWindow::setChanged();
    Window().GetScanProject().AddPage(CMString(m_folder.file(QStringLiteral("gone.png"))),
                                      CMString(QStringLiteral("gone.png")));
    {
        BoxScript boxes({QMessageBox::Yes, QMessageBox::Ok}, QStringLiteral("exit_question_"));
        EXPECT_FALSE(Window().close());
        ASSERT_EQ(boxes.seen.size(), 2u);
        EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Do you want to save your project?"));
        EXPECT_EQ(boxes.seen[1].title, QStringLiteral("Error"));
    }
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Files()->count(), 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    // Cancel in the save question keeps it open too.
    {
        BoxScript boxes({QMessageBox::Cancel});
        EXPECT_FALSE(Window().close());
        EXPECT_EQ(boxes.seen.size(), 1u);
    }
    EXPECT_TRUE(Window().isVisible());
    // Saved work, or nothing open, lets the window close unasked.
    Window().GetScanProject().RemovePage(Window().GetScanProject().GetPageCount() - 1);
    VorlisWindow::SetSaved(true);
    {
        BoxScript none({});
        EXPECT_TRUE(Window().ConfirmExit());
        EXPECT_TRUE(none.seen.empty());
        EXPECT_EQ(Files()->count(), 1);
    }
    Window().cmd_CloseProject();
    BoxScript none({});
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(none.seen.empty());
}

TEST_F(DocumentWorkflowTest, TheBackupIsWrittenBesideTheProjectAndNeverTouchesIt)
{
    EXPECT_EQ(Window().GetAutoSaveTimer()->interval(), VorlisWindow::kAutoSaveIntervalMs);
    EXPECT_EQ(VorlisWindow::kAutoSaveIntervalMs, 300000);
    const QString path = WriteProject(QStringLiteral("Song.ctvo"), {QStringLiteral("a.png")});
    ASSERT_TRUE(Window().OpenScanProject(path));
    const QByteArray before = ReadBytes(path);
    const QStringList entriesBefore = FolderEntries();
    const QString backup = m_folder.file(QStringLiteral("~Song.ctvo"));

    // Nothing to save: no backup.
    Window().OnTimerAutoSaveBackupFile();
    EXPECT_EQ(FolderEntries(), entriesBefore);

    VorlisWindow::setChanged();
    // A short interval stands in for the five minutes.
    QSignalSpy ticks(Window().GetAutoSaveTimer(), &QTimer::timeout);
    Window().GetAutoSaveTimer()->start(20);
    ASSERT_TRUE(ticks.wait(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, 5000));
    Window().GetAutoSaveTimer()->stop();

    QStringList expected = entriesBefore;
    expected << QStringLiteral("~Song.ctvo");
    expected.sort();
    EXPECT_EQ(FolderEntries(), expected);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Window().GetProjectPath(), QDir::toNativeSeparators(path));
    EXPECT_EQ(QString(Window().GetScanProject().GetFilePath()), path);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    EXPECT_EQ(Settings().value(QStringLiteral("LastBackupFile")).toString(), backup);
    COCRMusic reread;
    ASSERT_TRUE(reread.ReadProjectArchive(CMString(backup)));
    EXPECT_EQ(ChunkBytes(reread.GetScore()), ChunkBytes(Window().GetScanProject().GetScore()));
    reread.DeleteScore();

    // Saving removes it.
    Window().SaveProject(false, true);
    ASSERT_TRUE(VorlisWindow::IsSaved());
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_TRUE(Settings().value(QStringLiteral("LastBackupFile")).toString().isEmpty());
}

TEST_F(DocumentWorkflowTest, ADocumentWithoutAFileIsBackedUpInTheUserDataFolder)
{
    Window().GetScanProject().SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
    VorlisWindow::setChanged();
    Window().OnTimerAutoSaveBackupFile();
    const QString backup = Settings().value(QStringLiteral("LastBackupFile")).toString();
    EXPECT_TRUE(backup.startsWith(m_store.DataHome())) << backup.toStdString();
    EXPECT_TRUE(backup.endsWith(QStringLiteral("/~Untitled.ctvo"))) << backup.toStdString();
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_TRUE(Window().GetProjectPath().isEmpty());
    EXPECT_TRUE(QString(Window().GetScanProject().GetFilePath()).isEmpty());
    Window().GetScanProject().DeleteScore();
}

// The next start offers the backup: Yes reopens it as unsaved work without a file, No deletes it.
TEST_F(DocumentWorkflowTest, TheNextStartOffersTheBackup)
{
    for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        const QString backup = WriteProject(QStringLiteral("~Song.ctnf"), {QStringLiteral("a.png")});
        Store(QStringLiteral("LastBackupFile"), backup);
        Destroy();
        Build();
        {
            BoxScript boxes({answer},
                            answer == QMessageBox::Yes ? QStringLiteral("backup_offer_") : QString());
            Window().OfferAutoSavedProject();
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Reopen Automatically Saved Project"));
            EXPECT_EQ(boxes.seen[0].text,
                      QStringLiteral("Do you want to reopen your automatically saved project?\n\n") + backup +
                          QLatin1Char('\n'));
        }
        if (answer == QMessageBox::Yes) {
            EXPECT_EQ(Files()->count(), 1);
            EXPECT_NE(Window().GetScanProject().GetScore(), nullptr);
            EXPECT_TRUE(Window().GetProjectPath().isEmpty());
            EXPECT_FALSE(VorlisWindow::IsSaved());
            // The work's own name, marked changed, without the backup's "~".
            EXPECT_EQ(Window().windowTitle(), QStringLiteral("*Song - Cantivo"));
            // Still on disk until the work is saved or let go.
            EXPECT_TRUE(QFile::exists(backup));
            BoxScript letGo({QMessageBox::No});
            Window().cmd_CloseProject();
            EXPECT_EQ(letGo.seen.size(), 1u);
            EXPECT_FALSE(QFile::exists(backup));
        } else {
            EXPECT_FALSE(QFile::exists(backup));
            EXPECT_EQ(Files()->count(), 0);
        }
        EXPECT_TRUE(Settings().value(QStringLiteral("LastBackupFile")).toString().isEmpty());
    }
}

// A backup that is gone (deleted by hand, or with the temporary folder) is not offered: Yes could only fail.
TEST_F(DocumentWorkflowTest, ABackupThatIsGoneIsNotOffered)
{
    const QString backup = WriteProject(QStringLiteral("~Gone.ctnf"), {QStringLiteral("a.png")});
    Store(QStringLiteral("LastBackupFile"), backup);
    ASSERT_TRUE(QFile::remove(backup));
    Destroy();
    Build();
    BoxScript boxes({QMessageBox::Yes});
    Window().OfferAutoSavedProject();
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(Files()->count(), 0);
    EXPECT_TRUE(Settings().value(QStringLiteral("LastBackupFile")).toString().isEmpty());
}

TEST_F(DocumentWorkflowTest, FilesFromOutsideAreSortedByTheirSuffix)
{
    using W = VorlisWindow;
    struct Case
    {
        const char* pszPath;
        W::OutsideFile commandLine;
        W::OutsideFile dropped;
    };
    const Case cases[] = {
        {"/x/a.ctvo", W::kScanProjectFile, W::kScanProjectFile},
        {"/x/a.ctnf", W::kNotationProjectFile, W::kNotationProjectFile},
        {"/x/scan.pdf", W::kPageSourceFile, W::kPageSourceFile},
        {"/x/SCAN.PDF", W::kIgnoredFile, W::kPageSourceFile},
        {"/x/Scan.Pdf", W::kIgnoredFile, W::kPageSourceFile},
        {"/x/SCAN.PNG", W::kIgnoredFile, W::kIgnoredFile},
        {"/x/p.tif", W::kPageSourceFile, W::kPageSourceFile},
        {"/x/p.jpeg", W::kPageSourceFile, W::kPageSourceFile},
        {"/x/a.CTNF", W::kIgnoredFile, W::kIgnoredFile},
        {"/x/s.musicxml", W::kIgnoredFile, W::kIgnoredFile},
        {"/x/s.mxl", W::kIgnoredFile, W::kIgnoredFile},
        {"/x/old.omc", W::kIgnoredFile, W::kIgnoredFile},
        {"/x/t.cttf", W::kIgnoredFile, W::kIgnoredFile},
        {"/x/noext", W::kIgnoredFile, W::kIgnoredFile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(W::ClassifyOutsideFile(QLatin1String(c.pszPath), false), c.commandLine) << c.pszPath;
        EXPECT_EQ(W::ClassifyOutsideFile(QLatin1String(c.pszPath), true), c.dropped) << c.pszPath;
    }
}

TEST_F(DocumentWorkflowTest, AnImageArgumentBeforeAProjectOpensTheProjectOnly)
{
    const QString image = DrawPage(m_folder.file(QStringLiteral("first.png")));
    const QString project = WriteProject(QStringLiteral("song.ctnf"), {QStringLiteral("song.pdf")});
    Window().OpenCommandLine(
        {QStringLiteral("cantivo"), image, project, m_folder.file(QStringLiteral("z.ctvo"))});
    EXPECT_EQ(Window().GetProjectPath(), project);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    ASSERT_EQ(Files()->count(), 1);
    EXPECT_EQ(Files()->GetItemWidget(0)->GetText(), QStringLiteral("song.pdf"));
    EXPECT_FALSE(Window().IsRecognitionRunning());
    EXPECT_TRUE(Recent("recentFileList").isEmpty());
}

TEST_F(DocumentWorkflowTest, ADroppedProjectOpensAndEndsTheDrop)
{
    const QString project = WriteProject(QStringLiteral("drop.ctvo"), {QStringLiteral("a.png")});
    const QString image = DrawPage(m_folder.file(QStringLiteral("later.png")));
    Window().OpenDroppedUrls({QUrl::fromLocalFile(m_folder.file(QStringLiteral("notes.txt"))),
                              QUrl::fromLocalFile(project), QUrl::fromLocalFile(image)});
    EXPECT_EQ(Window().GetProjectPath(), QDir::toNativeSeparators(project));
    EXPECT_EQ(Files()->count(), 1);
    EXPECT_FALSE(Window().IsRecognitionRunning());

    // Over a changed document the new-document question comes first; Cancel leaves everything as it was.
    VorlisWindow::setChanged();
    const QString other = WriteProject(QStringLiteral("other.ctnf"), {});
    BoxScript boxes({QMessageBox::Cancel});
    Window().OpenDroppedUrls({QUrl::fromLocalFile(other)});
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text,
              QStringLiteral(
                  "The current project will be closed. Do you want to save it before creating a new one?"));
    EXPECT_EQ(Window().GetProjectPath(), QDir::toNativeSeparators(project));
    EXPECT_FALSE(VorlisWindow::IsSaved());
}

TEST_F(DocumentWorkflowTest, ASecondStartAsksToCloseTheOpenFileAndOpensItsProject)
{
    const QString first = WriteProject(QStringLiteral("first.ctvo"), {QStringLiteral("a.png")});
    ASSERT_TRUE(Window().OpenScanProject(first));
    const QString second = WriteProject(QStringLiteral("second.ctnf"), {QStringLiteral("b.pdf")});

    {
        // An image asks too, then changes nothing.
        BoxScript boxes({QMessageBox::Yes});
        Window().OpenFileFromSecondInstance(DrawPage(m_folder.file(QStringLiteral("x.png"))));
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(Window().GetProjectPath(), QDir::toNativeSeparators(first));
    }
    {
        BoxScript boxes({QMessageBox::No});
        Window().OpenFileFromSecondInstance(second);
        EXPECT_EQ(Window().GetProjectPath(), QDir::toNativeSeparators(first));
    }
    BoxScript boxes({QMessageBox::Yes}, QStringLiteral("second_instance_"));
    Window().OpenFileFromSecondInstance(second);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Close"));
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Do you want to close the open file?"));
    EXPECT_EQ(Window().GetProjectPath(), second);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    ASSERT_EQ(Files()->count(), 1);
    EXPECT_EQ(Files()->GetItemWidget(0)->GetText(), QStringLiteral("b.pdf"));
}

} // namespace

namespace {

class OpenDialogAnswer
{
public:
    explicit OpenDialogAnswer(const QString& name)
        : m_driver([name](QWidget* pModal) {
              // The export's questions before its file dialog are answered by going on: the combined pages
              // exported, the MIDI warning taken, bars left as they are, the export target kept.
              if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                  for (QMessageBox::StandardButton go : {QMessageBox::Save, QMessageBox::Ok, QMessageBox::Yes}) {
                      if (QAbstractButton* pButton = pBox->button(go)) {
                          pButton->click();
                          return;
                      }
                  }
                  pBox->close();
                  return;
              }
              auto* pDialog = qobject_cast<QFileDialog*>(pModal);
              if (!pDialog) {
                  if (auto* pOther = qobject_cast<QDialog*>(pModal))
                      pOther->accept();
                  else
                      pModal->close();
                  return;
              }
              uitest::TypeFileName(pDialog, name);
              QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
          })
    {
    }

private:
    uitest::ModalDriver m_driver;
};

// Opening another project over unsaved work offers to save it first, whichever kind is opened.
TEST_F(DocumentWorkflowTest, TheOpenCommandsOfferToSaveUnsavedWorkFirst)
{
    const QString next = WriteProject(QStringLiteral("next.ctnf"), {QStringLiteral("n.pdf")});
    const QString scan = WriteProject(QStringLiteral("scan.ctvo"), {QStringLiteral("a.png")});
    ASSERT_TRUE(Window().OpenScanProject(scan));
    VorlisWindow::setChanged();
    std::vector<uitest::BoxSeen> boxes;
    {
        // The file dialog first, then the save question, answered Cancel: the changed document stays.
        int nModal = 0;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
                uitest::TypeFileName(pDialog, next);
                QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
            } else if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                boxes.push_back(uitest::Record(pBox));
                uitest::Answer(pBox, QMessageBox::Cancel);
            } else {
                pModal->close();
            }
            ++nModal;
        });
        Window().cmd_OpenVRC();
        EXPECT_EQ(nModal, 2);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Do you want to save your project?"));
    EXPECT_EQ(Window().GetProjectPath(), QDir::toNativeSeparators(scan));
    EXPECT_FALSE(VorlisWindow::IsSaved());

    // Saved work is replaced without a question.
    VorlisWindow::SetSaved(true);
    {
        OpenDialogAnswer dialog(next);
        Window().cmd_OpenVRC();
    }
    EXPECT_EQ(Window().GetProjectPath(), next);
    EXPECT_EQ(Settings().value(QStringLiteral("savedVRCPath")).toString(), m_folder.path());
}

} // namespace

namespace {

// Types the name into the save dialog and accepts it; Escape for an empty name.
class SaveDialogAnswer
{
public:
    explicit SaveDialogAnswer(const QString& name)
        : m_driver([this, name](QWidget* pModal) {
              // The export's questions before its file dialog are answered by going on: the combined pages
              // exported, the MIDI warning taken, bars left as they are, the export target kept.
              if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                  for (QMessageBox::StandardButton go : {QMessageBox::Save, QMessageBox::Ok, QMessageBox::Yes}) {
                      if (QAbstractButton* pButton = pBox->button(go)) {
                          pButton->click();
                          return;
                      }
                  }
                  pBox->close();
                  return;
              }
              auto* pDialog = qobject_cast<QFileDialog*>(pModal);
              if (!pDialog) {
                  if (auto* pOther = qobject_cast<QDialog*>(pModal))
                      pOther->accept();
                  else
                      pModal->close();
                  return;
              }
              caption = pDialog->windowTitle();
              filters = pDialog->nameFilters();
              if (name.isEmpty()) {
                  pDialog->reject();
                  return;
              }
              uitest::TypeFileName(pDialog, name);
              QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
          })
    {
    }
    QString caption;
    QStringList filters;

private:
    uitest::ModalDriver m_driver;
};

// Page objects of the file ("/Type /Page", not the "/Type /Pages" tree above them).
int PdfPageCount(const QByteArray& pdf)
{
    return pdf.count("/Type /Page") - pdf.count("/Type /Pages");
}

class ScoreExportTest : public DocumentWorkflowTest
{
protected:
    void SetUp() override
    {
        DocumentWorkflowTest::SetUp();
        Window().SetAppMode(ApplicationMode::kNotation);
        // Long enough for two pages.
        m_pScore =
            kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Cello")}, 40);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    }
    void TearDown() override
    {
        Window().GetFrameView()->DeleteDocument();
        DocumentWorkflowTest::TearDown();
    }
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(ScoreExportTest, APdfOfATwoPageScoreHasTwoPagesAndANameWithoutSuffixGetsPdf)
{
    ASSERT_EQ(m_pScore->GetPageCount(), 2);
    SaveDialogAnswer dialog(m_folder.file(QStringLiteral("score")));
    EXPECT_TRUE(Window().RunScoreExport(VorlisWindow::kPdfExport));
    EXPECT_EQ(dialog.caption, QStringLiteral("Save"));
    const QString written = m_folder.file(QStringLiteral("score.pdf"));
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("score"))));
    EXPECT_EQ(PdfPageCount(ReadBytes(written)), 2);
}

TEST_F(ScoreExportTest, TheScoreGoesOutAsMusicXmlAndMidiAndACancelWritesNothing)
{
    struct Case
    {
        VorlisWindow::ScoreExport kind;
        const char* pszTyped;
        const char* pszWritten;
        QByteArray start;
    };
    // A name typed without a suffix takes the filter's first one: ".musicxml" for MusicXML.
    const Case cases[] = {{VorlisWindow::kMusicXmlExport, "song", "song.musicxml", QByteArray("<?xml")},
                          {VorlisWindow::kMidiExport, "song", "song.mid", QByteArray("MThd")},
                          {VorlisWindow::kPdfExport, "SONG.PDF", "SONG.PDF", QByteArray("%PDF")}};
    for (const Case& c : cases) {
        {
            SaveDialogAnswer cancel{QString()};
            Window().RunScoreExport(c.kind);
        }
        EXPECT_EQ(FolderEntries(), QStringList()) << c.pszWritten;
        SaveDialogAnswer dialog(m_folder.file(QLatin1String(c.pszTyped)));
        EXPECT_TRUE(Window().RunScoreExport(c.kind)) << c.pszWritten;
        EXPECT_TRUE(ReadBytes(m_folder.file(QLatin1String(c.pszWritten))).startsWith(c.start))
            << c.pszWritten;
        QFile::remove(m_folder.file(QLatin1String(c.pszWritten)));
    }
    // The folder of each kind is remembered for its next export.
    EXPECT_EQ(Settings().value(QStringLiteral("savedXmlPath")).toString(),
              QFileInfo(m_folder.path()).absoluteFilePath());
    EXPECT_EQ(Settings().value(QStringLiteral("savedMidiPath")).toString(),
              QFileInfo(m_folder.path()).absoluteFilePath());
}

} // namespace

namespace {

// Three quarter notes C, D, E typed into the first bar of the first staff.
void TypeThreeNotes(CScScore* pScore)
{
    // Notes are typed in the notation layout only.
    const int nMode = ApplicationMode::Get();
    ApplicationMode::Set(ApplicationMode::kNotation);
    pScore->GetEdit()->ResumeEdit();
    pScore->SetCaretBarAndTime(pScore->GetStaffAt(0)->GetBarAt(0), 0);
    for (int nKey : {60, 62, 64}) {
        QVector<char> table(128, 0);
        table[nKey] = 1;
        pScore->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
    }
    pScore->GetEdit()->EndEdit(false);
    pScore->GetActionManager()->Reset();
    ApplicationMode::Set(nMode);
}

QVector<CScStem*> ChordsOfFirstBar(CScScore* pScore)
{
    QVector<CScStem*> chords;
    for (CScObject* pSub = pScore->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); pSub;
         pSub = pSub->GetNextObject()) {
        if (auto* pChord = qobject_cast<CScStem*>(pSub))
            chords.append(pChord);
    }
    return chords;
}

void SelectObject(CScScore* pScore, CScObject* pObject)
{
    CMPtrArray array;
    array.Add(pObject);
    pScore->GetSelect()->ClearSelection(false);
    pScore->GetSelect()->SelectObjects(1, &array, false);
}

// The user's documents folder in a folder of the test, for the new-score templates.
class DocumentLifeTest : public DocumentWorkflowTest
{
protected:
    void SetUp() override
    {
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        DocumentWorkflowTest::SetUp();
    }
    void TearDown() override
    {
        DocumentWorkflowTest::TearDown();
        qputenv("HOME", m_oldHome);
    }
    CScScore* Shown() { return Window().GetFrameView()->GetCurrentScore(); }
    // A MusicXML file of one part whose first bar holds three notes.
    QString WriteMusicXml(const QString& name)
    {
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
        TypeThreeNotes(pScore.get());
        const QString path = m_folder.file(name);
        CMusicXML3 writer(pScore.get());
        EXPECT_TRUE(writer.WriteFile(path, 7)) << writer.GetErrorText().toStdString();
        return path;
    }
    // A new score from a template of the user's with three notes, through the new-score dialog.
    bool MakeNewScore()
    {
        COCRMusic project;
        auto pTemplate = kit::MakeNewScore({QStringLiteral("Violin")}, 3);
        TypeThreeNotes(pTemplate.get());
        project.SetScore(pTemplate.release(), true);
        EXPECT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Solo.cttf"))));
        Window().SetAppMode(ApplicationMode::kNotation);
        uitest::ModalDriver driver([](QWidget* pModal) {
            if (auto* pCreate = pModal->findChild<QPushButton*>(QStringLiteral("pushButtonCreate")))
                pCreate->click();
            else
                pModal->close();
        });
        return Window().NewScoreFromTemplate();
    }

    kit::TempFolder m_home;
    QByteArray m_oldHome;
};

// A score without page images (an import, a new score) is a document like any other: its unsaved work is
// offered for saving on close and on exit, and a cancel keeps it.
TEST_F(DocumentLifeTest, AnImportedOrNewScoreAsksBeforeItsWorkIsLost)
{
    const QString xml = WriteMusicXml(QStringLiteral("tune.musicxml"));
    struct Case
    {
        const char* pszWhat;
        std::function<bool()> make;
    };
    const Case cases[] = {{"import", [&] { return Window().ImportMusicXMLFile(xml); }},
                          {"new score", [&] { return MakeNewScore(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_TRUE(c.make());
        ASSERT_NE(Shown(), nullptr);
        ASSERT_EQ(Files()->count(), 0); // no page images: the file list alone would not see the document
        // An edit through a command of the frame, which tells the window nothing itself.
        VorlisWindow::SetSaved(true);
        SelectObject(Shown(), ChordsOfFirstBar(Shown())[2]);
        Window().GetFrameView()->Cut();
        ASSERT_EQ(ChordsOfFirstBar(Shown()).size(), 2);
        EXPECT_FALSE(VorlisWindow::IsSaved());

        {
            BoxScript script({QMessageBox::Cancel});
            Window().cmd_CloseProject();
            ASSERT_EQ(script.seen.size(), 1u);
            EXPECT_EQ(script.seen[0].title, QStringLiteral("Close"));
            EXPECT_EQ(script.seen[0].text,
                      QStringLiteral("The current project will be closed.\nDo you want to save it?"));
        }
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(ChordsOfFirstBar(Shown()).size(), 2);
        {
            // Leaving asks too: the save question, cancelled.
            BoxScript script({QMessageBox::Cancel});
            EXPECT_FALSE(Window().ConfirmExit());
            ASSERT_EQ(script.seen.size(), 1u);
            EXPECT_EQ(script.seen[0].text, QStringLiteral("Do you want to save your project?"));
        }
        ASSERT_NE(Shown(), nullptr);
        {
            // Let go on purpose: the document goes.
            BoxScript script({QMessageBox::No});
            Window().cmd_CloseProject();
            EXPECT_EQ(script.seen.size(), 1u);
        }
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_FALSE(Window().HasDocument());
    }
}

// Commands of the frame that mark nothing themselves still leave the project with something to save: the
// transaction they end reaches the window.
TEST_F(DocumentWorkflowTest, EditsThroughTheFrameAreNeverClosedUnasked)
{
    const QString path =
        WriteProject(QStringLiteral("tune.ctnf"), {QStringLiteral("tune.pdf")}, 3, TypeThreeNotes);
    struct Case
    {
        const char* pszWhat;
        void (CFrameView::*command)();
    };
    const Case cases[] = {{"cut", &CFrameView::Cut}, {"stem up", &CFrameView::OnCmd_StemUp},
                          {"delete", &CFrameView::OnCmd_Delete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Window().cmd_CloseProject();
        ASSERT_TRUE(Window().OpenNotationProject(path, false));
        ASSERT_TRUE(VorlisWindow::IsSaved());
        CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
        SelectObject(pScore, ChordsOfFirstBar(pScore)[1]);
        (Window().GetFrameView()->*c.command)();
        EXPECT_FALSE(VorlisWindow::IsSaved());
        BoxScript script({QMessageBox::Cancel});
        Window().cmd_CloseProject();
        EXPECT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(Window().GetProjectPath(), path);
        VorlisWindow::SetSaved(true);
    }
}

// After an open the score is shown transposed, whatever it stored, and its hidden objects (a recognised
// score's filler rests) only as the user chose to see them; the key signatures go with the view, so saving
// and reopening never transposes them a second time.
TEST_F(DocumentWorkflowTest, AnOpenedScoreIsShownTransposedAndKeepsItsKeysThroughASave)
{
    CDlgPreference_General::SetState_HidenObjectVisible(false);
    // D major in concert pitch; the clarinet sounds a tone lower than written.
    const auto concert = [](CScScore* pScore) {
        CScPart* pClarinet = pScore->GetPartList()->GetPartAt(1);
        pClarinet->SetPartTranspose(-2);
        pClarinet->SetPartDiat(-1);
        pScore->GetHeadView()->SetViewTransScore(false);
        for (int i = 0; i < pScore->GetStaffCount(); ++i)
            pScore->GetStaffAt(i)->GetBarAt(0)->SetKeySign(1, 2);
    };
    struct Case
    {
        const char* pszName;
        bool bScan;
    };
    for (const Case& c : {Case{"clarinet.ctnf", false}, Case{"clarinet.ctvo", true}}) {
        SCOPED_TRACE(c.pszName);
        const QString path = WriteProject(QLatin1String(c.pszName), {QStringLiteral("c.png")}, 2, concert);
        const auto open = [&] {
            Window().cmd_CloseProject();
            return c.bScan ? Window().OpenScanProject(path) : Window().OpenNotationProject(path, false);
        };
        const auto writtenSharps = [&](int nStaff) {
            CScScore* pShown = Window().GetScanProject().GetScore();
            return int(pShown->GetStaffAt(nStaff)->GetBarAt(0)->GetKeyAcciCount());
        };
        Ui().actionTransposing_Score->setChecked(false);
        Ui().actionShow_Hidden_Elements->setChecked(true);
        ASSERT_TRUE(open());
        EXPECT_TRUE(Window().GetScanProject().GetScore()->GetHeadView()->IsViewTransScore());
        EXPECT_TRUE(Ui().actionTransposing_Score->isChecked());
        EXPECT_FALSE(CDlgPreference_General::GetState_HidenObjectVisible());
        EXPECT_FALSE(Ui().actionShow_Hidden_Elements->isChecked()) << "the action shows the preference";
        // Written E major for the clarinet, D major for the flute.
        EXPECT_EQ(writtenSharps(0), 2);
        EXPECT_EQ(writtenSharps(1), 4);

        VorlisWindow::setChanged();
        Window().SaveProject(false, c.bScan);
        ASSERT_TRUE(VorlisWindow::IsSaved());
        EXPECT_EQ(writtenSharps(1), 4);
        if (!c.bScan) {
            // A notation project is written in concert pitch.
            COCRMusic reread;
            ASSERT_TRUE(reread.ReadProjectArchive(CMString(path)));
            EXPECT_FALSE(reread.GetScore()->GetHeadView()->IsViewTransScore());
            EXPECT_EQ(reread.GetScore()->GetStaffAt(1)->GetBarAt(0)->GetKeyAcciCount(), 2);
            reread.DeleteScore();
        }
        // Shown by the user's choice, they stay shown through the next open.
        CDlgPreference_General::SetState_HidenObjectVisible(true);
        ASSERT_TRUE(open());
        EXPECT_EQ(writtenSharps(0), 2);
        EXPECT_EQ(writtenSharps(1), 4);
        EXPECT_TRUE(CDlgPreference_General::GetState_HidenObjectVisible());
        EXPECT_TRUE(Ui().actionShow_Hidden_Elements->isChecked());
        CDlgPreference_General::SetState_HidenObjectVisible(false);
    }
}

TEST_F(DocumentWorkflowTest, TheTempoFieldFollowsTheOpenedScoresFirstTempo)
{
    const QString path = WriteProject(QStringLiteral("tempo.ctnf"), {QStringLiteral("t.pdf")});
    ASSERT_TRUE(Window().OpenNotationProject(path, false));
    emit Window().GetScanProject().GetScore()->firstTempoBarChanged(96);
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("96"));
}

// An emptied window shows the tempo controls of a window just started, not those of the project it held.
TEST_F(DocumentWorkflowTest, AnEmptiedWindowShowsTheTempoTitleAndNewButtonOfAFreshOne)
{
    const QString freshTempo = Window().GetTempoField()->text();
    const QString freshEntry = Window().GetTempoBox()->currentText();
    const int nFreshFeel = Window().GetFeelBox()->currentIndex();
    const QString path = WriteProject(QStringLiteral("tempo.ctvo"), {QStringLiteral("t.png")});
    const struct
    {
        const char* pszHow;
        std::function<void()> empty;
    } cases[] = {
        {"the X of the last file",
         [this]() {
             QPushButton* pButton = nullptr;
             for (QPushButton* pCandidate : Files()->GetItemWidget(0)->findChildren<QPushButton*>())
                 if (pCandidate->text() == QLatin1String("X"))
                     pButton = pCandidate;
             ASSERT_TRUE(pButton);
             pButton->click();
         }},
        {"closing the project", [this]() { Window().cmd_CloseProject(); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Window().OpenScanProject(path)) << c.pszHow;
        Window().GetTempoField()->setText(QStringLiteral("72"));
        emit Window().GetTempoField()->editingFinished();
        Window().GetFeelBox()->setCurrentIndex(2);
        ASSERT_NE(Window().GetTempoBox()->currentText(), freshEntry) << c.pszHow;
        ASSERT_FALSE(VorlisWindow::IsSaved()) << c.pszHow;

        BoxScript boxes({QMessageBox::No, QMessageBox::No});
        c.empty();
        ASSERT_EQ(Files()->count(), 0) << c.pszHow;
        EXPECT_EQ(Window().GetTempoField()->text().toStdString(), freshTempo.toStdString()) << c.pszHow;
        EXPECT_EQ(Window().GetTempoBox()->currentText().toStdString(), freshEntry.toStdString()) << c.pszHow;
        EXPECT_EQ(Window().GetFeelBox()->currentIndex(), nFreshFeel) << c.pszHow;
        // A redraw of the emptied view marks nothing to save, and the tool bar offers a new document again.
        Window().onScoreViewChanged(Window().GetFrameView()->GetScoreView());
        Window().RefreshUiState();
        EXPECT_EQ(Window().windowTitle().toStdString(), "Untitled - Cantivo") << c.pszHow;
        EXPECT_TRUE(Ui().actionNew->isVisible()) << c.pszHow;
    }
}

// Ctrl+W typed into the score closes the document, as File > Close File does, in either layout.
TEST_F(DocumentWorkflowTest, CtrlWClosesTheOpenDocument)
{
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    const QString scan = WriteProject(QStringLiteral("keys.ctvo"), {QStringLiteral("k.png")});
    const QString notation = WriteProject(QStringLiteral("keys.ctnf"), {QStringLiteral("k.pdf")});
    const struct
    {
        const char* pszLayout;
        std::function<bool()> open;
    } cases[] = {
        {"scan", [&]() { return Window().OpenScanProject(scan); }},
        {"notation", [&]() { return Window().OpenNotationProject(notation, true); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.open()) << c.pszLayout;
        ASSERT_EQ(Files()->count(), 1) << c.pszLayout;
        Window().RefreshUiState();
        Window().activateWindow();
        if (QWidget* pView = Window().GetFrameView()->GetScoreView())
            pView->setFocus();
        QApplication::processEvents();

        BoxScript boxes({QMessageBox::No, QMessageBox::No});
        QTest::keyClick(Window().windowHandle(), Qt::Key_W, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(Files()->count(), 0) << c.pszLayout;
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr) << c.pszLayout;
        VorlisWindow::SetSaved(true);
    }
}

TEST_F(DocumentLifeTest, ANewScoreAndAClosedDocumentShowTheRulersAgain)
{
    CFrameView* pFrame = Window().GetFrameView();
    pFrame->SetRulerShowInfo(false);
    ASSERT_TRUE(MakeNewScore());
    EXPECT_TRUE(pFrame->GetRulerShowInfo());

    // Even a close that is then cancelled brings them back.
    pFrame->SetRulerShowInfo(false);
    BoxScript script({QMessageBox::Cancel});
    Window().cmd_CloseProject();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_NE(Shown(), nullptr);
    EXPECT_TRUE(pFrame->GetRulerShowInfo());
}

TEST_F(DocumentWorkflowTest, TheFavouriteNotationProgramIsWrittenOnClose)
{
    Window().SetFavoriteNotationEditor(3);
    Settings().setValue(QStringLiteral("FavoriteNotationEditor"), 7);
    Window().close();
    EXPECT_EQ(Settings().value(QStringLiteral("FavoriteNotationEditor")).toInt(), 3);
}

} // namespace

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Answers file dialogs with the next name (empty: cancel) and message boxes with the next button; keeps what
// each box showed.
class DialogScript
{
public:
    DialogScript(QStringList names, std::vector<QMessageBox::StandardButton> buttons = {})
        : m_names(std::move(names)), m_buttons(std::move(buttons)), m_driver([this](QWidget* pModal) {
              if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
                  ++nFileDialogs;
                  const QString name = m_names.isEmpty() ? QString() : m_names.takeFirst();
                  if (name.isEmpty()) {
                      pDialog->reject();
                      return;
                  }
                  // Several files: full paths joined by '|', chosen as quoted names in their folder.
                  uitest::TypeFileNames(pDialog, name.split(QLatin1Char('|')));
                  QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
              } else if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                  boxes.push_back(uitest::Record(pBox));
                  const size_t n = boxes.size() - 1;
                  uitest::Answer(pBox, n < m_buttons.size() ? m_buttons[n] : QMessageBox::NoButton);
              } else {
                  pModal->close();
              }
          })
    {
    }
    std::vector<uitest::BoxSeen> boxes;
    int nFileDialogs = 0;

private:
    QStringList m_names;
    std::vector<QMessageBox::StandardButton> m_buttons;
    uitest::ModalDriver m_driver;
};

// Programs of the test on a PATH of their own: each writes its arguments, one a line, beside itself.
class OutsideProgramTest : public DocumentWorkflowTest
{
protected:
    void SetUp() override
    {
        DocumentWorkflowTest::SetUp();
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":/usr/bin:/bin");
    }
    void TearDown() override
    {
        qputenv("PATH", m_oldPath);
        DocumentWorkflowTest::TearDown();
    }
    QString Install(const QString& name, const QByteArray& body)
    {
        const QString path = m_bin.file(name);
        // The arguments are written aside and moved into place, so that a reader waiting for the file never
        // sees it before it is complete.
        WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args.part\"\n"
                        "mv \"$0.args.part\" \"$0.args\"\n" +
                            body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    // The arguments the program was started with; empty when it never ran within the wait.
    static QStringList ArgumentsOf(const QString& program, int nWaitMs)
    {
        const QString file = program + QStringLiteral(".args");
        static_cast<void>(QTest::qWaitFor([&] { return QFile::exists(file); }, nWaitMs));
        return QString::fromUtf8(ReadBytes(file)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // A notation project of three notes, opened and saved.
    void OpenSomeProject()
    {
        m_project =
            WriteProject(QStringLiteral("open.ctnf"), {QStringLiteral("open.pdf")}, 3, TypeThreeNotes);
        ASSERT_TRUE(Window().OpenNotationProject(m_project, false));
        VorlisWindow::SetSaved(true);
    }

    kit::TempFolder m_bin;
    QByteArray m_oldPath;
    QString m_project;
};

TEST_F(OutsideProgramTest, WithoutTheConverterThePdfImportSaysSoAndKeepsTheDocument)
{
    OpenSomeProject();
    BoxScript script({QMessageBox::Ok}, QStringLiteral("pdf_converter_missing_"));
    Window().cmd_actionImportPDFToMusicXML();
    // Only the message: no file dialog, nothing closed.
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].title, QStringLiteral("PDF file to a musicxml file"));
    EXPECT_TRUE(script.seen[0].text.contains(QStringLiteral("pdftomusicxml")))
        << script.seen[0].text.toStdString();
    EXPECT_EQ(Window().GetProjectPath(), m_project);
    EXPECT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
}

// The converter gets the PDF and the output path as two arguments; exit code 1 means it wrote the output,
// which is then imported; anything else is a failure the user is told of.
TEST_F(OutsideProgramTest, ThePdfImportRunsTheConverterAndImportsWhatItWrote)
{
    auto pSource = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Horn")}, 4);
    const QString xml = m_folder.file(QStringLiteral("converted.musicxml"));
    ASSERT_TRUE(CMusicXML3(pSource.get()).WriteFile(xml, 7));
    CScScore expected;
    ASSERT_TRUE(CMusicXML3(&expected).ReadFile(xml));
    const QString pdf = m_folder.file(QStringLiteral("My Song.PDF"));
    WriteFile(pdf, "%PDF-1.4\n");
    const QString text = m_folder.file(QStringLiteral("notes.txt"));
    WriteFile(text, "text");
    const QString other = m_folder.file(QStringLiteral("other.pdf"));
    WriteFile(other, "%PDF-1.4\n");

    struct Case
    {
        const char* pszWhat;
        QString chosen;
        int nExitCode;
        bool bRuns;
        bool bImported;
    };
    const Case cases[] = {{"success", pdf, 1, true, true},
                          {"exit code 0", pdf, 0, true, false},
                          {"not a PDF", text, 1, false, false},
                          {"two PDFs", pdf + QLatin1Char('|') + other, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        QFile::remove(m_bin.file(QStringLiteral("pdftomusicxml.args")));
        const QString converter = Install(QStringLiteral("pdftomusicxml"),
                                          "cat \"" + QFile::encodeName(xml) + "\" > \"$2\"\nexit " +
                                              QByteArray::number(c.nExitCode) + "\n");
        OpenSomeProject();
        DialogScript script({c.chosen}, {QMessageBox::Close});
        Window().cmd_actionImportPDFToMusicXML();
        EXPECT_EQ(script.nFileDialogs, 1);

        const QStringList arguments = ArgumentsOf(converter, c.bRuns ? 2000 : 0);
        if (!c.bRuns) {
            EXPECT_TRUE(arguments.isEmpty());
            EXPECT_TRUE(script.boxes.empty());
            continue;
        }
        ASSERT_EQ(arguments.size(), 2);
        EXPECT_EQ(arguments[0], pdf);
        EXPECT_EQ(QFileInfo(arguments[1]).fileName(), QStringLiteral("My Song.xml"));
        EXPECT_EQ(QFileInfo(arguments[1]).dir().dirName(), QStringLiteral("PdfToMusicxml_Convertor"));
        CScScore* pShown = Window().GetFrameView()->GetCurrentScore();
        if (c.bImported) {
            EXPECT_TRUE(script.boxes.empty());
            ASSERT_NE(pShown, nullptr);
            EXPECT_EQ(pShown->GetPartCount(), 2);
            EXPECT_EQ(pShown->GetBarCount(), expected.GetBarCount());
            EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
        } else {
            ASSERT_EQ(script.boxes.size(), 1u);
            EXPECT_EQ(script.boxes[0].title, QStringLiteral("PDF file to a musicxml file"));
            EXPECT_TRUE(script.boxes[0].text.startsWith(
                QStringLiteral("Converting to musicxml file failed. \n\nError: ")));
            EXPECT_EQ(pShown, nullptr);
        }
    }
}

TEST_F(OutsideProgramTest, ThePdfImportClosesThePlaybackWindowEvenWithNothingOpen)
{
    Install(QStringLiteral("pdftomusicxml"), "exit 1\n");
    Action("actionPlayback")->setChecked(true);
    Window().cmd_actionPlayback();
    ASSERT_NE(Window().GetPlaybackDialog(), nullptr);
    DialogScript script({QString()});
    Window().cmd_actionImportPDFToMusicXML();
    EXPECT_EQ(script.nFileDialogs, 1);
    QApplication::processEvents();
    EXPECT_EQ(Window().GetPlaybackDialog(), nullptr);
}

// "Invalid path" answered Yes opens the preferences, where the user sets the program; the next export
// starts it.
TEST_F(OutsideProgramTest, TheInvalidPathQuestionLetsTheUserSetTheProgram)
{
    OpenSomeProject();
    Window().SetFavoriteNotationEditor(6);
    Settings().setValue(QStringLiteral("OtherMusicEditor"), QString());
    {
        DialogScript script({}, {QMessageBox::Yes});
        Window().cmd_ExportToNotationEditor();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].title, QStringLiteral("Invalid path"));
    }
    auto* pPreferences = qobject_cast<QDialog*>(Window().GetPreferencesDialog());
    ASSERT_NE(pPreferences, nullptr);
    EXPECT_TRUE(pPreferences->isVisible());
    auto* pChoice = pPreferences->findChild<QComboBox*>(QStringLiteral("comboBox"));
    auto* pPath = pPreferences->findChild<QLineEdit*>(QStringLiteral("pathEdit"));
    ASSERT_TRUE(pChoice && pPath);
    EXPECT_EQ(pChoice->currentIndex(), 6);
    // A second call brings the same window to the front.
    Window().cmd_SetPreference();
    EXPECT_EQ(Window().GetPreferencesDialog(), pPreferences);

    const QString program = Install(QStringLiteral("myeditor"), "");
    pPath->setText(program);
    // The window's one button applies the page on top, here the Common page.
    auto* pApply = pPreferences->findChild<QPushButton*>(QStringLiteral("pushButton_Apply"));
    ASSERT_NE(pApply, nullptr);
    pApply->click();
    EXPECT_EQ(Window().GetNotationProgramPath(6), program);
    EXPECT_EQ(Window().GetFavoriteNotationEditor(), 6);

    DialogScript none({});
    Window().cmd_ExportToNotationEditor();
    const QStringList arguments = ArgumentsOf(program, 10000);
    ASSERT_EQ(arguments.size(), 1);
    EXPECT_EQ(QFileInfo(arguments[0]).fileName(), QStringLiteral("open.xml"));
    EXPECT_TRUE(none.boxes.empty());
}

} // namespace

namespace {

// New pages in a new document: the open document's unsaved work is offered for saving before it goes, in the
// notation layout (where nothing else is asked) and after "New document" in the scan layout.
TEST_F(DocumentWorkflowTest, NewPagesInANewDocumentOfferTheUnsavedWorkFirst)
{
    const QString path = WriteProject(QStringLiteral("kept.ctnf"), {QStringLiteral("k.pdf")});
    struct Case
    {
        int nMode;
        std::vector<QMessageBox::StandardButton> answers;
        QStringList texts;
        bool bStopped;
    };
    const QString save = QStringLiteral("Do you want to save your project?");
    const QString add = QStringLiteral("Add to existing?");
    const Case cases[] = {
        {ApplicationMode::kNotation, {QMessageBox::Cancel}, {save}, true},
        {ApplicationMode::kScan, {QMessageBox::No, QMessageBox::Cancel}, {add, save}, true},
        {ApplicationMode::kNotation, {QMessageBox::No}, {save}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(QLatin1Char('/')).toStdString() + (c.bStopped ? " cancelled" : " let go"));
        Window().cmd_CloseProject();
        ASSERT_TRUE(Window().OpenNotationProject(path, false));
        Window().SetAppMode(c.nMode);
        VorlisWindow::setChanged();
        BoxScript script(c.answers);
        EXPECT_EQ(Window().AskAddToExistingDocument(), c.bStopped);
        QStringList shown;
        for (const auto& box : script.seen)
            shown << box.text;
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(Window().HasDocument(), c.bStopped);
        EXPECT_EQ(Window().GetProjectPath().isEmpty(), !c.bStopped);
        VorlisWindow::SetSaved(true);
    }
}

} // namespace

namespace {

// Every file dialog's proposed file, then the answer DialogScript gives it.
class ProposalScript
{
public:
    explicit ProposalScript(QStringList names, std::vector<QMessageBox::StandardButton> buttons = {})
        : m_names(std::move(names)), m_buttons(std::move(buttons)), m_driver([this](QWidget* pModal) {
              if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
                  proposals << pDialog->selectedFiles().value(0);
                  const QString name = m_names.isEmpty() ? QString() : m_names.takeFirst();
                  if (name.isEmpty()) {
                      pDialog->reject();
                      return;
                  }
                  uitest::TypeFileName(pDialog, name);
                  QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
              } else if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                  boxes << pBox->text();
                  const size_t n = static_cast<size_t>(boxes.size() - 1);
                  uitest::Answer(pBox, n < m_buttons.size() ? m_buttons[n] : QMessageBox::NoButton);
              } else if (auto* pOther = qobject_cast<QDialog*>(pModal)) {
                  pOther->reject();
              } else {
                  pModal->close();
              }
          })
    {
    }
    QStringList proposals;
    QStringList boxes;

private:
    QStringList m_names;
    std::vector<QMessageBox::StandardButton> m_buttons;
    uitest::ModalDriver m_driver;
};

// A new score goes the whole way a user takes it: Save asks for a name (a cancel keeps it unsaved), the next
// Save writes without asking, Save As asks again, and after Close File the Open Project of the scan layout
// brings it back as the score it is.
TEST_F(DocumentLifeTest, ANewScoreIsSavedThroughTheFileDialogAndOpensAgain)
{
    ASSERT_TRUE(MakeNewScore());
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    // Named after the title the wizard gave it, in the user's documents.
    const QString title = QString(Shown()->GetHeadInfo()->GetTitle());
    ASSERT_FALSE(title.isEmpty());
    const QString proposal =
        VorlisWindow::GetDefaultProjectFolder() + QLatin1Char('/') + title + QStringLiteral(".ctnf");
    EXPECT_TRUE(proposal.startsWith(m_home.path() + QStringLiteral("/Documents/")));
    {
        ProposalScript script({QString()});
        Action("actionSave_Score_File")->trigger();
        EXPECT_EQ(script.proposals.join(QLatin1Char('|')).toStdString(), proposal.toStdString());
    }
    EXPECT_FALSE(VorlisWindow::IsSaved());
    EXPECT_TRUE(Window().GetProjectPath().isEmpty());
    ASSERT_NE(Shown(), nullptr);

    // Typed without the suffix: the project's own is added.
    const QString saved = m_folder.file(QStringLiteral("mine.ctnf"));
    {
        ProposalScript script({m_folder.file(QStringLiteral("mine"))});
        Action("actionSave_Score_File")->trigger();
        EXPECT_EQ(script.proposals.join(QLatin1Char('|')).toStdString(), proposal.toStdString());
    }
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(Window().GetProjectPath(), saved);
    EXPECT_TRUE(VorlisWindow::IsSaved());
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("mine - Cantivo"));
    {
        VorlisWindow::setChanged();
        ProposalScript script({});
        Action("actionSave_Score_File")->trigger();
        EXPECT_TRUE(script.proposals.isEmpty()) << "a named document saves without asking";
        EXPECT_TRUE(VorlisWindow::IsSaved());
    }
    {
        ProposalScript script({QString()});
        Action("actionSave_Score_file_as")->trigger();
        EXPECT_EQ(script.proposals.join(QLatin1Char('|')).toStdString(), saved.toStdString());
        EXPECT_EQ(Window().GetProjectPath(), saved);
    }

    VorlisWindow::SetSaved(true);
    Action("actionClose_File")->trigger();
    ASSERT_FALSE(Window().HasDocument());
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    {
        ProposalScript script({saved});
        Action("actionOpenProject")->trigger();
    }
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    EXPECT_EQ(Window().GetProjectPath(), saved);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(ChordsOfFirstBar(Shown()).size(), 3);
}

// Yes to a save question about a document without a file saves through the file dialog; a cancel there keeps
// the document, and the program, open.
TEST_F(DocumentLifeTest, YesToTheSaveQuestionOfADocumentWithoutAFileAsksForItsName)
{
    struct Case
    {
        const char* pszWhat;
        std::function<bool()> make;
        bool bExit;
        std::vector<QMessageBox::StandardButton> answers;
    };
    const Case cases[] = {
        {"new score, Close File", [&] { return MakeNewScore(); }, false, {QMessageBox::Yes}},
        {"new score, exit", [&] { return MakeNewScore(); }, true, {QMessageBox::Yes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_TRUE(c.make());
        ASSERT_TRUE(Window().GetProjectPath().isEmpty());
        VorlisWindow::setChanged();
        const QString saved = m_folder.file(QStringLiteral("kept.ctnf"));
        QFile::remove(saved);
        const auto drop = [&] {
            if (c.bExit)
                return Window().ConfirmExit();
            Window().cmd_CloseProject();
            return !Window().HasDocument();
        };
        {
            ProposalScript script({QString()}, c.answers);
            EXPECT_FALSE(drop());
            EXPECT_EQ(script.proposals.size(), 1);
            EXPECT_EQ(script.boxes.size(), static_cast<int>(c.answers.size()));
        }
        ASSERT_NE(Shown(), nullptr);
        EXPECT_FALSE(VorlisWindow::IsSaved());
        EXPECT_FALSE(QFile::exists(saved));
        {
            ProposalScript script({saved}, c.answers);
            EXPECT_TRUE(drop());
            EXPECT_EQ(script.proposals.size(), 1);
        }
        // A closed window counts as changed; only the exit leaves the saved state to see.
        if (c.bExit) {
            EXPECT_TRUE(VorlisWindow::IsSaved());
        }
        ASSERT_TRUE(QFile::exists(saved));
        COCRMusic reopened;
        ASSERT_TRUE(reopened.ReadProjectArchive(CMString(saved)));
        ASSERT_NE(reopened.GetScore(), nullptr);
        EXPECT_EQ(ChordsOfFirstBar(reopened.GetScore()).size(), 3);
        reopened.DeleteScore();
        // The exit let the program go; the window itself still holds the score.
        if (c.bExit)
            Window().cmd_CloseProject();
        ASSERT_FALSE(Window().HasDocument());
    }
}

// The scan layout's Open Project filters for scan projects, but a typed notation project opens as what it is:
// in the notation layout with each bar's notes behind its head, and Close File closes it again. A scan
// project still opens in the scan layout.
TEST_F(DocumentWorkflowTest, OpenProjectInTheScanLayoutOpensEachKindAsWhatItIs)
{
    struct Case
    {
        const char* pszName;
        QStringList sources;
        int nMode;
    };
    const Case cases[] = {{"score.ctnf", {}, ApplicationMode::kNotation},
                          {"pages.ctvo", {QStringLiteral("a.png")}, ApplicationMode::kScan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const QString path = WriteProject(QLatin1String(c.pszName), c.sources, 16);
        Window().SetAppMode(ApplicationMode::kScan);
        ASSERT_FALSE(Window().HasDocument());
        {
            DialogScript script({path});
            Action("actionOpenProject")->trigger();
            EXPECT_EQ(script.nFileDialogs, 1);
        }
        EXPECT_EQ(ApplicationMode::Get(), c.nMode);
        EXPECT_EQ(QDir::fromNativeSeparators(Window().GetProjectPath()), path);
        CScScore* pScore = Window().GetScanProject().GetScore();
        ASSERT_NE(pScore, nullptr);
        if (c.nMode == ApplicationMode::kNotation) {
            for (CScSystem* pSystem = pScore->GetFirstSystem(); pSystem; pSystem = pSystem->GetNextSystem()) {
                for (int i = 0; i < pSystem->GetBarCount(); ++i)
                    EXPECT_EQ(pSystem->GetBarColumn(i)->GetPosNoteStart(), pSystem->GetBarHeadWidth(i))
                        << "bar " << pSystem->GetFirstBarNo() + i + 1;
            }
            EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), pScore);
        }
        VorlisWindow::SetSaved(true);
        Action("actionClose_File")->trigger();
        EXPECT_FALSE(Window().HasDocument());
        EXPECT_EQ(Window().GetScanProject().GetScore(), nullptr);
    }
}

} // namespace
