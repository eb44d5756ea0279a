// The start screen's File menu offers every way to begin: a saved score is among the recent projects, and
// Open Project finds scores as well as scans.
#include "WindowFixture.h"

#include "dialogs/startup/CDlgFileQuickStart.h"
#include "dialogs/systems/CDlgSystemManager.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

#include <QMessageBox>
#include <QPointer>

#include <QFileDialog>
#include <QImage>
#include <QMenu>

#include <algorithm>

namespace {

// Opens saved scores by the ways the start screen offers: the recent projects menu, the Open
// Project dialog and the quick start. The tests write real archives into a temporary folder or
// list made-up paths, and store the recent lists before Build so that the new window finds them.
// Dialogs block the code that opens them, so a ModalDriver set up beforehand answers them from its
// callback. What the window then shows, its mode, menus and current score, is checked afterwards.
class StartScreenFilesTest : public windowtest::WindowTest
{
protected:
    void TearDown() override
    {
        // Marked as saved first, so that removing the document and closing the window raise no
        // question nobody would answer.
        VorlisWindow::SetSaved(true);
        // A test that fails before Build has no window to clear.
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }
    QString WriteScore()
    {
        // The project takes the score out of its unique_ptr through release(), so DeleteScore must
        // follow once the archive is written. A failed save is reported with EXPECT because a
        // fatal assertion cannot be used in a function that returns a value.
        COCRMusic project;
        project.SetScore(kit::MakeNewScore({QStringLiteral("Oboe")}, 4).release(), true);
        const QString path = m_folder.file(QStringLiteral("song.ctnf"));
        EXPECT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        return path;
    }
    // Lives as long as the fixture, so a path returned by WriteScore stays good while the window
    // opens the file.
    kit::TempFolder m_folder;
};

TEST_F(StartScreenFilesTest, ASavedScoreIsAmongTheRecentProjectsOfTheStartScreen)
{
    const QString path = WriteScore();
    Store(QStringLiteral("recentScoreProjectList"), QStringList{path});
    // This scan is only listed; nothing in the test opens it.
    Store(QStringLiteral("recentProjectList"), QStringList{QStringLiteral("/p/page.ctvo")});
    Build();
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    // One menu of that name, with the scans and the scores saved.
    QStringList titles;
    QMenu* pProjects = nullptr;
    // Visible entries are matched by their text, so a second menu of the same name would make two
    // titles. The size check after the loop also guards the use of pProjects, which is null if
    // none was found.
    for (QAction* pEntry : Ui().menuFile->actions()) {
        if (pEntry->menu() && pEntry->isVisible() && pEntry->text() == QStringLiteral("Recent Projects")) {
            titles << pEntry->text();
            pProjects = pEntry->menu();
        }
    }
    ASSERT_EQ(titles.size(), 1);
    QStringList shown;
    for (QAction* pAction : pProjects->actions())
        if (pAction->isVisible() && !pAction->isSeparator())
            shown << pAction->data().toString();
    // The scan comes before the score, each entry carrying its full path as data.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("/p/page.ctvo"), path}));

    // The score's entry opens it; the notation layout then lists the scores alone under that name.
    VorlisWindow::SetSaved(true);
    QStringList asked;
    {
        // Opening from the list should ask nothing. A dialog that does appear is noted by its
        // title and closed, so the test fails with that title instead of hanging.
        uitest::ModalDriver driver([&](QWidget* pModal) {
            asked << pModal->windowTitle();
            pModal->close();
        });
        for (QAction* pAction : pProjects->actions())
            if (pAction->isVisible() && pAction->data().toString() == path)
                pAction->trigger();
        // Work queued by the opening runs while the driver is still there to catch a dialog.
        QApplication::processEvents();
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QStringLiteral(", ")).toStdString();
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    EXPECT_TRUE(Ui().menuScoreRecent_projects->menuAction()->isVisible());
    EXPECT_FALSE(Ui().menuRecent_projects->menuAction()->isVisible());
    shown.clear();
    for (QAction* pAction : Ui().menuScoreRecent_projects->actions())
        if (pAction->isVisible())
            shown << pAction->data().toString();
    EXPECT_EQ(shown, QStringList{path});
    // Compares the action itself, not its text: the score's entry must have left the menu it was
    // in on the start screen.
    EXPECT_FALSE(Ui().menuRecent_projects->actions().contains(Ui().menuScoreRecent_projects->actions().first()))
        << "the scan layout's list holds scans only while a document is open";
}

// The start screen's one list of recent projects: the scans, a line, then the saved scores, numbered on from
// the scans; the notation layout's list of scores alone numbers them from 1 again.
TEST_F(StartScreenFilesTest, TheStartScreensRecentProjectsNumberTheScoresOnAfterALine)
{
    Store(QStringLiteral("recentScoreProjectList"), QStringList{QStringLiteral("/s/a.ctnf"), QStringLiteral("/s/b.ctnf")});
    Store(QStringLiteral("recentProjectList"), QStringList{QStringLiteral("/p/one.ctvo"), QStringLiteral("/p/two.ctvo")});
    Build();
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    QMenu* pProjects = Ui().menuRecent_projects;
    // popup() shows the menu and returns at once, unlike exec(), so its entries are laid out and
    // can be measured and grabbed here.
    pProjects->popup(QPoint(0, 0));
    QApplication::processEvents();
    QStringList shown;
    QRect line;
    for (QAction* pAction : pProjects->actions()) {
        // A separator the menu draws has room of its own.
        if (pAction->isVisible() && !pProjects->actionGeometry(pAction).isEmpty())
            shown << (pAction->isSeparator() ? QStringLiteral("--") : pAction->text());
        if (pAction->isVisible() && pAction->isSeparator())
            line = pProjects->actionGeometry(pAction);
    }
    // The line stands out from the menu around it (a line in almost the menu's own colour was not seen).
    ASSERT_FALSE(line.isEmpty());
    // Taken while the menu is still shown, before hide().
    const QImage picture = pProjects->grab().toImage();
    int darkest = 255;
    int lightest = 0;
    // Walks one column of pixels down through the middle of the separator, keeping the darkest and
    // lightest grey. The limits start at the opposite ends, so the first pixel sets both. A line
    // of grey 180 on a ground of 240 differs by 60 and passes; 215 on 240 differs by 25 and fails.
    for (int y = line.top(); y <= line.bottom(); ++y) {
        const int grey = qGray(picture.pixel(line.center().x(), y));
        darkest = std::min(darkest, grey);
        lightest = std::max(lightest, grey);
    }
    EXPECT_GE(lightest - darkest, 40);
    pProjects->hide();
    // Two scans take 1 and 2, so the first score is 3; the line takes no number. The ampersand
    // makes the digit the entry's shortcut key in the menu.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&1 one.ctvo"), QStringLiteral("&2 two.ctvo"), QStringLiteral("--"),
                                  QStringLiteral("&3 a.ctnf"), QStringLiteral("&4 b.ctnf")}));

    // The notation layout lists the scores alone, from 1.
    Window().ShowLayoutFileEntries(true);
    // Switching the layout's entries is enough here; no score needs to be open.
    EXPECT_EQ(Ui().menuScoreRecent_projects->actions().first()->text(), QStringLiteral("&1 a.ctnf"));
}

TEST_F(StartScreenFilesTest, OpenProjectOnTheStartScreenOffersScoresAndOpensOne)
{
    const QString path = WriteScore();
    Build();
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    QStringList filters;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<QFileDialog*>(pModal);
        // Any other dialog is closed, so that it cannot hold up the test.
        if (!pDialog) {
            pModal->close();
            return;
        }
        filters = pDialog->nameFilters();
        uitest::TypeFileName(pDialog, path);
        // Queued, so the dialog closes only after this callback has returned. The call goes by
        // name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
    });
    Action("actionOpenProject")->trigger();
    // Empty filters would mean that no file dialog came up; first() below also needs at least one.
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.first().contains(QLatin1String("*.ctvo")) &&
                filters.first().contains(QLatin1String("*.ctnf")))
        << filters.join(QLatin1Char('|')).toStdString();
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr) << "the score opened";
    // The part's name shows that the opened score is the one WriteScore saved.
    EXPECT_EQ(QString(pScore->GetPartList()->GetPartAt(0)->GetPartName()), QStringLiteral("Oboe"));
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
}

TEST_F(StartScreenFilesTest, AScoreOpenedFromTheQuickStartPointsOutASharedAbbreviation)
{
    COCRMusic project;
    auto pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 2);
    // The full names differ and only the abbreviation "Fl." is shared, so a notice can come from
    // the abbreviations alone.
    for (int i = 0; i < 2; ++i)
        pScore->GetStaffAt(i)->AddStaffName(CMString(i == 0 ? "Flute" : "Oboe"), CMString(), CMString(),
                                            CMString(), 2, 0, CMString("Fl."), 0);
    project.SetScore(pScore.release(), true);
    const QString path = m_folder.file(QStringLiteral("shared.ctnf"));
    ASSERT_TRUE(project.SaveProjectArchive(CMString(path)));
    project.DeleteScore();
    Store(QStringLiteral("recentScoreProjectList"), QStringList{path});
    Build();
    QStringList notices;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        // The driver meets the quick start first and accepts it by a queued call, leaving it open
        // until the callback returns. Message boxes that follow have their text noted before they
        // are closed.
        if (auto* pQuickStart = qobject_cast<CDlgFileQuickStart*>(pModal)) {
            // The first recent score is the dialog's first choice.
            QMetaObject::invokeMethod(pQuickStart, "OnCmd_PushButton_Ok", Qt::QueuedConnection);
            return;
        }
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
            notices << pBox->text();
        pModal->close();
    });
    Window().OnCmd_actionQuickStart();
    CScScore* pOpened = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pOpened, nullptr) << "the score opened";
    // The open ran the full check: its table names the shared abbreviation with both parts.
    QVector<short> ids = pOpened->getDuplicateIDs(QStringLiteral("Fl."));
    // Both lists are sorted, so the check does not depend on the order in which the parts are
    // reported.
    std::sort(ids.begin(), ids.end());
    QVector<short> expected{pOpened->GetPartList()->GetPartAt(0)->GetPartID(),
                            pOpened->GetPartList()->GetPartAt(1)->GetPartID()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(notices.contains(QStringLiteral(
        "Some instrument abbreviations are duplicated. Please check instrument names in the score.")))
        << notices.join(QLatin1Char('|')).toStdString();
    // The QPointer turns null if the dialog is deleted elsewhere, so the check does not rest on a
    // stale address.
    QPointer<CDlgSystemManager> pManager = Window().GetSystemManager();
    ASSERT_NE(pManager, nullptr);
    pManager->close();
    // Deletions put off with deleteLater() wait for the event loop; this carries them out now,
    // before TearDown removes the document.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
