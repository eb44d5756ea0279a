// The window as a user meets it between layouts and window states: the score view fills the pane it is
// given, full screen gives back the window it was entered from, each layout's File menu lists its projects
// once, and the start's windows come one at a time.
#include "WindowFixture.h"

#include "app/widgets/CBarNavigator.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "dialogs/startscreen/CDlgStart.h"
#include "dialogs/startup/CIntroductoryWindow.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QFile>
#include <QMenu>
#include "editor/CScoreView.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>

namespace {

class WindowLayoutTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Build();
        Window().showMaximized();
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 8);
    }
    void TearDown() override
    {
        Window().GetFrameView()->DeleteDocument();
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }
    void AttachInScanLayout()
    {
        Window().SetAppMode(ApplicationMode::kScan);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        Settle();
    }
    // Lets the layouts run and the deferred fitting of the pages follow them.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
    }
    QWidget* Viewport() { return Ui().scrollArea->viewport(); }
    QStringList VisibleFileMenuTitles()
    {
        QStringList titles;
        for (QAction* pAction : Ui().menuFile->actions())
            if (pAction->menu() && pAction->isVisible())
                titles << pAction->text();
        return titles;
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(WindowLayoutTest, TheNotationLayoutAsksInWordsAndItsScoreViewFillsTheWholePane)
{
    AttachInScanLayout();
    std::vector<uitest::BoxSeen> seen;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        ASSERT_NE(pBox, nullptr);
        seen.push_back(uitest::Record(pBox));
        uitest::Answer(pBox, QMessageBox::Yes);
    });
    Ui().actionScore->trigger();
    Settle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Close Scan View"));
    EXPECT_EQ(seen[0].text,
              QStringLiteral("Do you really want to leave the Scan View and continue in Score View?"));
    ASSERT_TRUE(ApplicationMode::IsNotationLayout());

    // The pane lost the scan beside it and is now most of the window's width; the view covers all of it.
    ASSERT_GT(Viewport()->width(), Window().width() / 2);
    EXPECT_GE(Window().GetFrameView()->width(), Viewport()->width());
    EXPECT_GE(Window().GetFrameView()->height(), Viewport()->height());
    Window().grab().save(kit::OutputImagePath(QStringLiteral("notation_layout.png")));
}

// The systems a recognition left (here one bar in the first) are flowed anew when the score view takes over.
TEST_F(WindowLayoutTest, LeavingTheScanViewFlowsTheSystemsAgain)
{
    AttachInScanLayout();
    CScSystem* first = m_pScore->GetFirstSystem();
    ASSERT_NE(first, nullptr);
    first->SetBarCount(1, false, true);
    ASSERT_EQ(first->GetBarCount(), 1);
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
            uitest::Answer(pBox, QMessageBox::Yes);
    });
    Ui().actionScore->trigger();
    Settle();
    ASSERT_TRUE(ApplicationMode::IsNotationLayout());
    first = m_pScore->GetFirstSystem();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->GetBarCount(), 1);
}

// The score view takes over from the start of the score, with its rulers and a history of its own.
TEST_F(WindowLayoutTest, LeavingTheScanViewStartsAtTheFirstBarWithRulersAndANewHistory)
{
    AttachInScanLayout();
    CFrameView* pFrame = Window().GetFrameView();
    if (pFrame->GetRulerShowInfo())
        pFrame->OnCmd_ShowHideRuler();
    ASSERT_FALSE(pFrame->GetRulerShowInfo());
    CScStaff* pStaff = m_pScore->GetStaffAt(0);
    m_pScore->SetCaretBar(pStaff->GetBarAt(pStaff->GetBarCount() - 1));
    // A step of the history: a language change is recorded in the open score.
    Window().OnCmd_LanguageKind(1);
    Window().OnCmd_LanguageKind(0);
    ASSERT_TRUE(m_pScore->GetActionManager()->CanUndo());
    Ui().scrollArea->setBarsCount(0);
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
            uitest::Answer(pBox, QMessageBox::Yes);
    });
    Ui().actionScore->trigger();
    Settle();
    ASSERT_TRUE(ApplicationMode::IsNotationLayout());

    EXPECT_TRUE(pFrame->GetRulerShowInfo());
    EXPECT_FALSE(m_pScore->GetActionManager()->CanUndo());
    EXPECT_EQ(m_pScore->GetCurrentBar(true), m_pScore->GetStaffAt(0)->GetBarAt(0));
    EXPECT_EQ(Ui().scrollArea->GetBarNavigator()->GetBarsCount(), m_pScore->GetBarCount());
}

TEST_F(WindowLayoutTest, LeavingTheScanViewGivesALongRestTheBarsItMerged)
{
    CScGuideBar* pColumn = m_pScore->GetPartList()->GetGuideBarAt(1);
    pColumn->MakeLongRest(1, true);
    ASSERT_NE(pColumn->GetLongRest(), nullptr);
    pColumn->GetLongRest()->SetMergedBarCount(4);
    const int nBars = m_pScore->GetBarCount();
    AttachInScanLayout();
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
            uitest::Answer(pBox, QMessageBox::Yes);
    });
    Ui().actionScore->trigger();
    Settle();
    ASSERT_TRUE(ApplicationMode::IsNotationLayout());
    EXPECT_EQ(m_pScore->GetBarCount(), nBars + 3);
    CScLongRest* pRest = m_pScore->GetPartList()->GetGuideBarAt(1)->GetLongRest();
    ASSERT_NE(pRest, nullptr);
    EXPECT_EQ(pRest->GetBarCount(), 4);
    EXPECT_EQ(pRest->GetMergedBarCount(), 0);
}

TEST_F(WindowLayoutTest, ABarOfAWrongLengthKeepsTheScanViewWhileTheUserCorrectsIt)
{
    // Three quarters in a bar of four.
    auto pShort = std::make_unique<CScScore>();
    kit::BuildParts(pShort.get(), {1}, 2);
    kit::AppendSystem(kit::AppendPage(pShort.get()), 2);
    CScBar* pBar = kit::AllStaves(pShort.get())[0]->GetBarAt(0);
    for (int i = 0; i < 3; ++i) {
        auto* pChord = new CScStem(pBar);
        pChord->SetTimePosition(i * pShort->GetNoteTicks(3, 0));
        pChord->SetNoteDuration(3, 0);
        pChord->SetVoice(1);
        pBar->AddSubObject(pChord);
        auto* pHead = new CScNoteHead(pChord);
        pHead->SetDiat(35);
        pChord->InsertNoteHead(pHead);
    }
    pShort->UpdateVoiceInfo();
    Window().SetAppMode(ApplicationMode::kScan);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pShort.get(), false));
    Settle();
    QStringList names;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        ASSERT_NE(pBox, nullptr);
        names << pBox->objectName();
        // The first question is answered Yes; the bars' question with its default, going on correcting.
        uitest::Answer(pBox, names.size() == 1 ? QMessageBox::Yes : QMessageBox::No);
    });
    Ui().actionScore->trigger();
    Settle();
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.value(1), QStringLiteral("incompleteMeasuresMessageBox"));
    EXPECT_FALSE(ApplicationMode::IsNotationLayout());
    EXPECT_TRUE(Ui().listWidget->isVisibleTo(&Window()));
    Window().GetFrameView()->DeleteDocument();
}

TEST_F(WindowLayoutTest, FullScreenAndBackGivesTheMaximisedWindowWithItsMenuBarInBothLayouts)
{
    struct Case
    {
        int nMode;
        const char* pszName;
    };
    const Case cases[] = {{ApplicationMode::kScan, "scan"}, {ApplicationMode::kNotation, "notation"}};
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    for (const Case& c : cases) {
        Window().SetAppMode(c.nMode);
        Window().showMaximized();
        Settle();
        ASSERT_TRUE(Window().isMaximized()) << c.pszName;

        Window().setFullScreen();
        Settle();
        ASSERT_EQ(Window().windowState(), Qt::WindowFullScreen) << c.pszName;
        // The pointer leaves the menu strip: full screen hides the menu bar in either layout.
        QCursor::setPos(QPoint(400, 600));
        Window().UpdateMenuBarAutoHide();
        EXPECT_FALSE(Ui().menuBar->isVisible()) << c.pszName;

        Window().setFullScreen();
        Settle();
        EXPECT_TRUE(Window().isMaximized()) << c.pszName;
        // The menus' shortcuts work only while the menu bar is shown.
        EXPECT_TRUE(Ui().menuBar->isVisible()) << c.pszName;
        EXPECT_GE(Window().GetFrameView()->width(), Viewport()->width()) << c.pszName;
    }
    // Switching to the scan layout ends full screen too, the same way.
    Window().SetAppMode(ApplicationMode::kNotation);
    Settle();
    Window().setFullScreen();
    Settle();
    ASSERT_EQ(Window().windowState(), Qt::WindowFullScreen);
    Window().SetAppMode(ApplicationMode::kScan);
    Settle();

    EXPECT_TRUE(Window().isMaximized());
    EXPECT_TRUE(Ui().menuBar->isVisible());
}

TEST_F(WindowLayoutTest, EachLayoutsFileMenuListsItsRecentProjectsOnce)
{
    struct Case
    {
        int nMode;
        QStringList expected;
    };
    const Case cases[] = {
        // With nothing open the scan layout is the start screen: its one "Recent Projects" lists the saved
        // scores after the scans.
        {ApplicationMode::kScan, {QStringLiteral("Recent Projects"), QStringLiteral("Recent Pictures/PDFs")}},
        {ApplicationMode::kNotation, {QStringLiteral("Recent Projects")}},
    };
    for (const Case& c : cases) {
        Window().SetAppMode(c.nMode);
        Window().RefreshUiState();
        EXPECT_EQ(VisibleFileMenuTitles(), c.expected) << c.nMode;
        // The start sets the interface language after the layout, and that gives every menu the form's text.
        Window().OnCmd_LanguageKind(1, false);
        Window().OnCmd_LanguageKind(0, false);
        EXPECT_EQ(VisibleFileMenuTitles(), c.expected) << c.nMode << " after a change of language";
    }
    // The one the notation layout shows is the list of notation projects.
    EXPECT_TRUE(Ui().menuScoreRecent_projects->menuAction()->isVisible());
    EXPECT_FALSE(Ui().menuRecent_projects->menuAction()->isVisible());
}

// The Layout menu, which holds the bars per system and the systems per page, is offered with the score's own
// pages only, as are full screen, the transposing view and the original beside the score.
TEST_F(WindowLayoutTest, TheLayoutMenuIsOfferedInTheNotationLayoutOnly)
{
    for (const int nMode : {ApplicationMode::kNotation, ApplicationMode::kScan, ApplicationMode::kNotation}) {
        Window().SetAppMode(nMode);
        Window().RefreshUiState();
        EXPECT_EQ(Ui().menuLayout->menuAction()->isVisible(), nMode == ApplicationMode::kNotation) << nMode;
        // Its placeholder entry belongs to the scan layout only.
        EXPECT_EQ(Ui().actionSub_item->isVisible(), nMode != ApplicationMode::kNotation) << nMode;
        // So do full screen, the transposing view and the original beside the score.
        for (QAction* pAction : {Ui().actionFull_Screen, Ui().actionTransposing_Score, Ui().actionShow_original})
            EXPECT_EQ(pAction->isVisible(), nMode == ApplicationMode::kNotation)
                << nMode << " " << pAction->objectName().toStdString();
    }
    EXPECT_TRUE(Window().menuBar()->actions().contains(Ui().menuLayout->menuAction()));
}

// A recognised score stands over its page bar for bar: inserting or deleting bars would move every bar after
// it away from the page it was read from. The bar commands and their keys belong to the notation layout.
TEST_F(WindowLayoutTest, BarsAreInsertedAndDeletedInTheNotationLayoutOnly)
{
    AttachInScanLayout();
    const int bars = m_pScore->GetBarCount();
    for (const int nMode : {ApplicationMode::kScan, ApplicationMode::kNotation}) {
        Window().SetAppMode(nMode);
        Window().RefreshUiState();
        for (QAction* pAction : {Ui().actionInsert_Bars, Ui().actionInsert_a_Bar, Ui().actionDelte_Bars,
                                 Ui().actionDelete_Selected_Bars})
            EXPECT_EQ(pAction->isVisible(), nMode == ApplicationMode::kNotation)
                << nMode << " " << pAction->objectName().toStdString();
    }
    Window().SetAppMode(ApplicationMode::kScan);
    Window().RefreshUiState();
    Window().GetFrameView()->GetScoreView()->setFocus();
    QTest::keyClick(Window().GetFrameView()->GetScoreView(), Qt::Key_B, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(m_pScore->GetBarCount(), bars) << "Ctrl+B inserted a bar in the scan layout";
}

// The score and its page stacked one over the other belong to the scan layout: the notation layout puts them
// side by side again, and the project stays as saved as it was.
TEST_F(WindowLayoutTest, EnteringTheNotationLayoutPutsStackedPanesSideBySide)
{
    AttachInScanLayout();
    QSplitter* pSplitter = Ui().splitter_scoreview;
    ASSERT_EQ(pSplitter->orientation(), Qt::Horizontal);
    Window().cmd_ChangeLayout();
    ASSERT_EQ(pSplitter->orientation(), Qt::Vertical);
    VorlisWindow::SetSaved(true);

    Window().SetAppMode(ApplicationMode::kNotation);
    Settle();
    EXPECT_EQ(pSplitter->orientation(), Qt::Horizontal);
    EXPECT_TRUE(VorlisWindow::IsSaved());

    // Side by side already, the switch leaves the arrangement alone.
    Window().SetAppMode(ApplicationMode::kScan);
    Window().SetAppMode(ApplicationMode::kNotation);
    EXPECT_EQ(pSplitter->orientation(), Qt::Horizontal);
}

// Stacking the panes and putting them back side by side is the window's arrangement, not the project's: a
// saved project keeps its title without "*" and closing asks nothing.
TEST_F(WindowLayoutTest, RearrangingThePanesLeavesASavedProjectSaved)
{
    AttachInScanLayout();
    VorlisWindow::SetSaved(true);
    Window().ChangeTitleIfWereChanges();
    QSplitter* pSplitter = Ui().splitter_scoreview;
    for (const Qt::Orientation expected : {Qt::Vertical, Qt::Horizontal}) {
        Ui().actionLayout->trigger();
        Settle();
        EXPECT_EQ(pSplitter->orientation(), expected);
        EXPECT_TRUE(VorlisWindow::IsSaved()) << expected;
        EXPECT_FALSE(Window().windowTitle().startsWith(QLatin1Char('*'))) << Window().windowTitle().toStdString();
    }
    int nAsked = 0;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        ++nAsked;
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
            pBox->done(QMessageBox::Cancel);
    });
    EXPECT_EQ(Window().AskSaveProject(true), 0);
    EXPECT_EQ(nAsked, 0);
}

TEST_F(WindowLayoutTest, TheStartsQuestionsComeOneAtATimeAndTheIntroductionWaitsForThem)
{
    // A backup a crash left: the start asks about it under a title of its own, with nothing else open.
    kit::TempFolder folder;
    const QString backup = folder.file(QStringLiteral("~Song.ctnf"));
    {
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    Store(QStringLiteral("LastBackupFile"), backup);
    Store(QStringLiteral("ShowIntroductoryWindow"), true);

    std::vector<uitest::BoxSeen> seen;
    bool bIntroductionOverAQuestion = false;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        if (pModal->windowTitle() == QLatin1String("Busy"))
            return;
        CIntroductoryWindow* pIntroduction = Window().GetIntroductoryWindow();
        bIntroductionOverAQuestion =
            bIntroductionOverAQuestion || (pIntroduction && pIntroduction->isVisible());
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            seen.push_back(uitest::Record(pBox));
            uitest::Answer(pBox, QMessageBox::No);
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            pDialog->reject();
        }
    });
    Window().RunStartSequence();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Reopen Automatically Saved Project"));
    EXPECT_TRUE(seen[0].text.contains(backup));

    // A dialog the user has open holds the introduction back until it is answered.
    QMessageBox busy(QMessageBox::Information, QStringLiteral("Busy"), QStringLiteral("Busy"),
                     QMessageBox::Ok, &Window());
    busy.setWindowModality(Qt::ApplicationModal);
    busy.show();
    QApplication::processEvents();
    ASSERT_TRUE(Window().IsUserBusy());
    QTest::qWait(3 * VorlisWindow::kIntroductionRetryMs);
    EXPECT_TRUE(!Window().GetIntroductoryWindow() || !Window().GetIntroductoryWindow()->isVisible());
    busy.close();
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return Window().GetIntroductoryWindow() && Window().GetIntroductoryWindow()->isVisible(); },
        5000));
    EXPECT_FALSE(bIntroductionOverAQuestion);

    // Closing the main window closes the introduction too, so no window is left to keep the program running.
    Window().close();
    QApplication::processEvents();
    EXPECT_FALSE(Window().GetIntroductoryWindow()->isVisible());
}

} // namespace

// The start panel stands centred over the score area, raised by one button height; when the window changes
// its size the panel goes with the area's new centre.
TEST_F(WindowLayoutTest, TheStartPanelStaysCentredWhenTheWindowChangesItsSize)
{
    Window().SetAppMode(ApplicationMode::kScan);
    Window().ShowStartScreen(true);
    Settle();
    CDlgStart* pPanel = Window().GetStartScreen();
    ASSERT_NE(pPanel, nullptr);
    QWidget* pArea = pPanel->parentWidget()->parentWidget()->parentWidget();
    ASSERT_NE(pArea, nullptr);
    auto* pButton = pPanel->findChild<QWidget*>(QStringLiteral("toolButtonScanMode"));
    ASSERT_NE(pButton, nullptr) << "the first panel is the scan-or-score choice";
    auto centred = [pPanel, pArea, pButton]() {
        return pArea->frameGeometry().center() - pPanel->rect().center() - QPoint(0, pButton->height());
    };
    const QPoint before = pPanel->pos();
    EXPECT_EQ(before, centred());
    Window().showNormal();
    Window().resize(Window().width() + 400, Window().height() + 200);
    Settle();
    EXPECT_NE(pPanel->pos(), before) << "the area's centre moved with the window";
    EXPECT_EQ(pPanel->pos(), centred());
    Window().ShowStartScreen(false);
}

// A score opened at the start, from the command line, leaves the start screen for the notation layout: the
// panel's going gave the scan layout's page list and picture back, over half of the window.
TEST_F(WindowLayoutTest, AScoreOpenedAtTheStartFillsTheWindowWithoutTheScanPanes)
{
    Window().SetAppMode(ApplicationMode::kScan);
    Window().ShowStartScreen(true);
    Settle();
    const QString project = QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data/old-files/notation-1a85c2d5.ctnf");
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
    });
    Window().OpenCommandLine({QStringLiteral("cantivo"), project});
    Window().ShowStartScreen(false);
    Settle();
    ASSERT_TRUE(ApplicationMode::IsNotationLayout());
    EXPECT_FALSE(Ui().listWidget->isVisible());
    EXPECT_FALSE(Ui().widget_source->isVisible());
    EXPECT_FALSE(Ui().labelOriginal->isVisible());
    EXPECT_GT(Viewport()->width(), Window().width() / 2);
}
