#include "WindowFixture.h"

#include "app/widgets/CBarNavigator.h"
#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CPageNavigator.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/widgets/CZoomComboBox.h"
#include "dialogs/assistant/AssistantSteps.h"
#include "dialogs/symbols/ClefQuestionDialog.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/export/MusicXmlExportTarget.h"
#include "score/core/VRObjectClassTable.h"
#include "score/effects/CScFeelEffect.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"
#include "platform/sound/SynthEngine.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSynthPort.h"

#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// The window in the notation layout with a two-page score in its frame, at a size where the pages scroll.
class WindowNavigationTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Build();
        Window().showNormal();
        Window().resize(1600, 1000);
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 120);
        ASSERT_GE(m_pScore->GetPageCount(), 2);
    }
    void Attach()
    {
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }

    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScrollAreaWithToolbar* Area() { return Ui().scrollArea; }
    // The score area's tool bar controls in their row: rulers, voices, instruments, zoom, the two fits, the
    // five page arrangements, full screen, the bar navigator.
    QToolButton* ToolButton(int nIndex)
    {
        auto* pButton = qobject_cast<QToolButton*>(Area()->GetToolbar()->layout()->itemAt(nIndex)->widget());
        EXPECT_NE(pButton, nullptr) << nIndex;
        return pButton;
    }
    // The index of the first bar of the first staff that stands on the given page.
    int FirstBarOnPage(int nPage)
    {
        for (int i = 0; i < m_pScore->GetBarCount(); ++i) {
            if (m_pScore->GetPageIndexOfBar(i) == nPage)
                return i;
        }
        return -1;
    }

    std::unique_ptr<CScScore> m_pScore;
};

} // namespace

TEST_F(WindowNavigationTest, TheArrangementButtonsSetTheViewsPageViewModes)
{
    Attach();
    struct Case
    {
        int nButton;
        int nViewMode;
        int nFitMode;
    };
    const Case cases[] = {
        {4, 3, 1}, // fit the page height: the pages in a row
        {5, 4, 2}, // fit the page width: the pages in a column
        {6, 0, 0}, {7, 1, 0}, {8, 2, 0}, {9, 3, 0}, {10, 4, 0},
    };
    for (const Case& c : cases) {
        // From another mode, so that each button has something to change.
        View()->SetPageViewMode(c.nViewMode == 1 ? 4 : 1, false);
        ToolButton(c.nButton)->click();
        EXPECT_EQ(View()->GetViewMode(), c.nViewMode) << c.nButton;
        EXPECT_EQ(View()->GetFitMode(), c.nFitMode) << c.nButton;
        EXPECT_EQ(Area()->GetZoomBox()->GetCurrentZoom(), View()->GetZoomPercent()) << c.nButton;
        // The page navigator shows the pages the arrangement shows.
        const int nFirst = View()->GetFirstVisiblePageIndex() + 1;
        const int nLast = View()->GetLastVisiblePageIndex() + 1;
        std::set<int> shown;
        for (int nPage = nFirst; nPage <= qMax(nFirst, nLast); ++nPage)
            shown.insert(nPage);
        EXPECT_EQ(Area()->GetPageNavigator()->GetSelectedPages(), shown) << c.nButton;
    }
    // In the notation layout the arrangement is the preference the next view starts with.
    EXPECT_EQ(CDlgPreference_General::GetState_PageViewMode(), 4);
}

// A part score lays out its own pages: the page buttons count them while it is shown, and the full score's
// again when it comes back.
TEST_F(WindowNavigationTest, ThePageButtonsCountThePagesOfThePartScoreShown)
{
    Attach();
    CPageNavigator* pPages = Area()->GetPageNavigator();
    const int nFullPages = m_pScore->GetPageCount();
    ASSERT_EQ(pPages->GetPagesCount(), nFullPages);
    Window().GetFrameView()->OnCmd_ShowPartScore(0);
    QApplication::processEvents();
    CScScore* pPart = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pPart, m_pScore.get());
    ASSERT_NE(pPart->GetPageCount(), nFullPages);
    EXPECT_EQ(pPages->GetPagesCount(), pPart->GetPageCount());
    Window().GetFrameView()->OnCmd_ShowOriginalScore();
    QApplication::processEvents();
    EXPECT_EQ(pPages->GetPagesCount(), nFullPages);
}

TEST_F(WindowNavigationTest, TheNavigatorsFollowTheScoreAndTheView)
{
    Attach();
    CPageNavigator* pPages = Area()->GetPageNavigator();
    CBarNavigator* pBars = Area()->GetBarNavigator();
    EXPECT_EQ(pPages->GetPagesCount(), m_pScore->GetPageCount());
    EXPECT_EQ(pBars->GetBarsCount(), m_pScore->GetBarCount());
    EXPECT_EQ(pBars->GetLabel()->text(), QStringLiteral("1\\%1 Bar").arg(m_pScore->GetBarCount()));

    // All pages in a column: scrolling down to the end selects the last page in the page navigator.
    View()->SetPageViewMode(4, false);
    QScrollBar* pBar = Area()->verticalScrollBar();
    ASSERT_GT(pBar->maximum(), 0);
    EXPECT_EQ(pPages->GetSelectedPages(), (std::set<int>{1}));
    pBar->setValue(pBar->maximum());
    EXPECT_TRUE(pPages->GetSelectedPages().count(m_pScore->GetPageCount()));
    EXPECT_FALSE(pPages->GetSelectedPages().count(1));

    // The caret moving to a bar shows that bar in the bar navigator.
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(4));
    EXPECT_EQ(pBars->GetBarNumber(), 5);
}

TEST_F(WindowNavigationTest, TheNavigatorsMoveTheView)
{
    Attach();
    View()->SetPageViewMode(4, false);
    QScrollBar* pBar = Area()->verticalScrollBar();
    ASSERT_GT(pBar->maximum(), 0);
    ASSERT_EQ(View()->GetFirstVisiblePageIndex(), 0);

    // A bar of the second page: the caret goes there and its page comes into sight.
    const int nBar = FirstBarOnPage(1);
    ASSERT_GT(nBar, 0);
    emit Area()->barNumberChanged(nBar + 1);
    QApplication::processEvents();
    EXPECT_EQ(m_pScore->GetSettedCaretBar(), m_pScore->GetStaffAt(0)->GetBarAt(nBar));
    EXPECT_EQ(Area()->GetBarNavigator()->GetBarNumber(), nBar + 1);
    const int nOnPage2 = pBar->value();
    EXPECT_GT(nOnPage2, 0);
    EXPECT_TRUE(Area()->GetPageNavigator()->GetSelectedPages().count(2));

    // Asking for the first page brings it back into sight.
    emit Area()->pageSelected(1);
    QApplication::processEvents();
    EXPECT_LT(pBar->value(), nOnPage2);
    EXPECT_EQ(View()->GetFirstVisiblePageIndex(), 0);

    // A bar that is not there moves nothing.
    emit Area()->barNumberChanged(m_pScore->GetBarCount() + 1);
    EXPECT_EQ(m_pScore->GetSettedCaretBar(), m_pScore->GetStaffAt(0)->GetBarAt(nBar));
}

// The caret stays on the first page while the user scrolls to the last one: a bar of the caret's page typed
// into the bar box is brought back into sight, not left out of view behind the pages scrolled past.
TEST_F(WindowNavigationTest, ABarOfTheCaretsOwnPageIsBroughtIntoSight)
{
    Attach();
    View()->SetPageViewMode(4, false);
    QScrollBar* pBar = Area()->verticalScrollBar();
    ASSERT_GT(pBar->maximum(), 0);
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
    pBar->setValue(pBar->maximum());
    QApplication::processEvents();
    ASSERT_GT(View()->GetFirstVisiblePageIndex(), 0);

    emit Area()->barNumberChanged(2);
    QApplication::processEvents();
    EXPECT_EQ(m_pScore->GetSettedCaretBar(), m_pScore->GetStaffAt(0)->GetBarAt(1));
    EXPECT_EQ(View()->GetFirstVisiblePageIndex(), 0);
    EXPECT_LT(pBar->value(), pBar->maximum());
}

TEST_F(WindowNavigationTest, AScoreInTheFrameStartsTheBackupTimerAndItsPartsFillTheInstrumentBox)
{
    EXPECT_FALSE(Window().GetAutoSaveTimer()->isActive());
    Attach();
    EXPECT_TRUE(Window().GetAutoSaveTimer()->isActive());
    EXPECT_EQ(Window().GetAutoSaveTimer()->interval(), 300000);

    emit m_pScore->instrumentChanged();
    CCustomComboBox* pBox = Area()->GetInstrumentBox();
    ASSERT_EQ(pBox->count(), 4);
    EXPECT_EQ(pBox->itemText(0), QStringLiteral("Original Score"));
    EXPECT_EQ(pBox->itemText(2), QStringLiteral("Flute"));
    EXPECT_EQ(pBox->itemText(3), QStringLiteral("Oboe"));

    // The scan layout's instrument box is left as it is.
    Window().SetAppMode(ApplicationMode::kScan);
    pBox->clear();
    emit m_pScore->instrumentChanged();
    EXPECT_EQ(pBox->count(), 0);
}

TEST_F(WindowNavigationTest, TheFeelBoxShowsTheFeelOfTheFirstBarWithoutChangingIt)
{
    CScBar* pBar = m_pScore->GetStaffAt(0)->GetBarAt(0);
    auto* pText = static_cast<CScTextMsg*>(CreateScObject(&CScTextMsg::staticMetaObject, pBar));
    ASSERT_NE(pText, nullptr);
    auto* pFeel = new CScFeelEffect;
    pFeel->SetFeelKind(5);
    pText->SetEffect(pFeel);
    pBar->AddSubObject(pText);
    Attach();

    QSignalSpy changed(Window().GetFeelBox(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    Window().UpdateFeelBox();
    EXPECT_EQ(Window().GetFeelBox()->currentText(), QStringLiteral("Shuffle"));
    EXPECT_EQ(changed.count(), 0);

    // A text of another kind carries no feel for the box.
    pText->SetKind(1);
    Window().UpdateFeelBox();
    EXPECT_EQ(Window().GetFeelBox()->currentText(), QStringLiteral("Straight"));
}

TEST_F(WindowNavigationTest, TheWindowPutsTheClefQuestionToTheUserWhileItLives)
{
    ScClefQuestion* pWindowsQuestion = ScClefQuestion::Get();
    EXPECT_NE(dynamic_cast<ClefQuestionDialog*>(pWindowsQuestion), nullptr);
    Destroy();
    // Gone with the window: there is nothing of it left to unregister.
    EXPECT_FALSE(ScClefQuestion::Unregister(pWindowsQuestion));
    Build();
}

TEST_F(WindowNavigationTest, TheExportTargetIsReadAtStartAndStoredAtTheEnd)
{
    Destroy();
    Store(QStringLiteral("ExportXML"), 2);
    Build();
    EXPECT_EQ(MusicXmlExportTarget::GetPreference(), 2);
    EXPECT_FALSE(MusicXmlExportTarget::WritesStaffDistances());

    MusicXmlExportTarget::SetPreference(5);
    EXPECT_TRUE(MusicXmlExportTarget::WritesStaffDistances());
    Destroy();
    EXPECT_EQ(Settings().value(QStringLiteral("ExportXML")).toInt(), 5);
    Build();
}

TEST_F(WindowNavigationTest, TheOutputDeviceOpensOnceTheWindowIsUpAndItsSoundFontArrivesInTheBackground)
{
    // Built and turned once through the event loop by the fixture: the built-in synthesizer is current.
    CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(pPlayer->GetMusicDeviceID(), 0);
    auto* pPort = dynamic_cast<CSynthPort*>(pPlayer->GetPortForChannel(0));
    ASSERT_NE(pPort, nullptr);
    ASSERT_NE(pPort->GetEngine(), nullptr);
    CSynthPort::WaitForSoundFontLoads();
    EXPECT_EQ(pPort->GetEngine()->GetSoundFontCount(), CSynthPort::GetSoundFontForNewEngines().isEmpty() ? 0 : 1);
}

TEST_F(WindowNavigationTest, TheRulersAndFullScreenButtonsToggle)
{
    Attach();
    const bool bRulers = Window().GetFrameView()->GetRulerShowInfo();
    ToolButton(0)->click();
    EXPECT_EQ(Window().GetFrameView()->GetRulerShowInfo(), !bRulers);
    // In the scan layout the scan label over the score goes with the rulers.
    Window().SetAppMode(ApplicationMode::kScan);
    const bool bLabel = Ui().labelScan->isVisible();
    ToolButton(0)->click();
    EXPECT_EQ(Ui().labelScan->isVisible(), !bLabel);
    EXPECT_EQ(Window().GetFrameView()->GetRulerShowInfo(), bRulers);

    ToolButton(11)->click();
    EXPECT_EQ(Window().windowState(), Qt::WindowFullScreen);
    ToolButton(11)->click();
    EXPECT_NE(Window().windowState(), Qt::WindowFullScreen);
}

TEST_F(WindowNavigationTest, ThePageNavigatorShowsThePairOfTheTwoPagesArrangement)
{
    Attach();
    ToolButton(8)->click();
    ASSERT_EQ(View()->GetViewMode(), 2);
    EXPECT_EQ(Area()->GetPageNavigator()->GetSelectedPages(), (std::set<int>{1, 2}));
}

TEST_F(WindowNavigationTest, APaletteShownOrHiddenFitsThePagesToTheScoreAreaLeft)
{
    Attach();
    ToolButton(4)->click();
    ASSERT_EQ(View()->GetFitMode(), 1);
    const int nZoom = View()->GetZoomPercent();
    const int nHeight = Area()->height();
    // Run as the switches and the scan assistant's palette steps run them.
    const std::pair<const char*, std::function<void(bool)>> switches[] = {
        {"actionNote_Window", [this](bool) { Action("actionNote_Window")->trigger(); }},
        {"actionNote_Attach_Window", [this](bool) { Action("actionNote_Attach_Window")->trigger(); }},
        {"actionText_Window", [this](bool) { Action("actionText_Window")->trigger(); }},
        {"actionClef_Window", [this](bool) { Action("actionClef_Window")->trigger(); }},
        {"actionDynamic_Window", [this](bool) { Action("actionDynamic_Window")->trigger(); }},
        {"actionMeasLine_Window", [this](bool) { Action("actionMeasLine_Window")->trigger(); }},
        {"bar-line step", [this](bool bEnter) {
             if (bEnter)
                 Window().cmd_EnterAssistantStep(StepBarlines);
             else
                 Window().cmd_CloseAssistantStepDialog(StepBarlines);
         }},
    };
    for (const auto& [pszName, run] : switches) {
        run(true);
        QTest::qWait(20);
        ASSERT_LT(Area()->height(), nHeight) << pszName;
        EXPECT_LT(View()->GetZoomPercent(), nZoom) << pszName;
        EXPECT_EQ(View()->GetFitMode(), 1) << pszName;
        run(false);
        QTest::qWait(20);
        EXPECT_EQ(Area()->height(), nHeight) << pszName;
        EXPECT_EQ(View()->GetZoomPercent(), nZoom) << pszName;
    }
}
