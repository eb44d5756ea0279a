#include "WindowFixture.h"

#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/widgets/CZoomComboBox.h"
#include "dialogs/prefs/CDlgZoom.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QCursor>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The window in the notation layout with a two-page score in its frame, at a size where the pages scroll.
class WindowZoomTest : public windowtest::WindowTest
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
    CZoomComboBox* ZoomBox() { return Ui().scrollArea->GetZoomBox(); }
    // The zoom request of the score area's zoom box, as the box sends it.
    void RequestZoom(int nZoom) { emit Ui().scrollArea->setNewZoom(nZoom); }

    std::unique_ptr<CScScore> m_pScore;
};

} // namespace

TEST_F(WindowZoomTest, TheZoomActionsStepTheViewAndTheBoxShowsTheResult)
{
    struct Step
    {
        int nFrom;
        const char* pszAction;
        int nTo;
    };
    const Step steps[] = {
        {100, "actionZoomIn", 120},  {180, "actionZoomIn", 200},  {200, "actionZoomIn", 250},
        {95, "actionZoomIn", 105},   {190, "actionZoomIn", 210},  {350, "actionZoomIn", 400},
        {400, "actionZoomIn", 400},  {125, "actionZoomOut", 105}, {119, "actionZoomOut", 109},
        {120, "actionZoomOut", 100}, {250, "actionZoomOut", 200}, {10, "actionZoomOut", 10},
    };
    for (const Step& step : steps) {
        RequestZoom(step.nFrom);
        ASSERT_EQ(View()->GetZoomPercent(), step.nFrom);
        Action(step.pszAction)->trigger();
        EXPECT_EQ(View()->GetZoomPercent(), step.nTo) << step.nFrom << " " << step.pszAction;
        EXPECT_EQ(ZoomBox()->currentText(), QStringLiteral("%1%").arg(step.nTo)) << step.nFrom;
    }
}

TEST_F(WindowZoomTest, ZoomingInFrom100RunsThroughTheStepsTo400AndStops)
{
    RequestZoom(100);
    QList<int> seen;
    for (int i = 0; i < 10; ++i) {
        Action("actionZoomIn")->trigger();
        seen << View()->GetZoomPercent();
    }
    EXPECT_EQ(seen, (QList<int>{120, 140, 160, 180, 200, 250, 300, 350, 400, 400}));
}

TEST_F(WindowZoomTest, AZoomOutsideTheRangeChangesNothing)
{
    RequestZoom(150);
    const QSize frameSize = Window().GetFrameView()->size();
    for (int nZoom : {9, 401, 0, -100}) {
        RequestZoom(nZoom);
        EXPECT_EQ(View()->GetZoomPercent(), 150) << nZoom;
        EXPECT_EQ(Window().GetFrameView()->size(), frameSize) << nZoom;
        EXPECT_EQ(ZoomBox()->currentText(), QStringLiteral("150%")) << nZoom;
    }
    // Both limits are zooms the view takes.
    RequestZoom(10);
    EXPECT_EQ(View()->GetZoomPercent(), 10);
    RequestZoom(400);
    EXPECT_EQ(View()->GetZoomPercent(), 400);
}

// The free entry opens the program's zoom dialog on the current zoom: OK zooms the view to the typed rate,
// Cancel or a rate outside the range leaves zoom and box as they were.
TEST_F(WindowZoomTest, TheFreeEntryOpensTheZoomDialogAndOnlyOkZooms)
{
    struct Case
    {
        bool bOk;
        const char* pszTyped;
        int nZoom;
    };
    const Case cases[] = {{true, "125", 125}, {false, "300", 150}, {true, "401", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        RequestZoom(150);
        const int nScroll = View()->GetVertScrollBar() ? View()->GetVertScrollBar()->value() : -1;
        int nDialogs = 0;
        QString offered;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgZoom*>(pModal);
            if (!pDialog) {
                pModal->close();
                return;
            }
            ++nDialogs;
            offered = pDialog->GetZoomText();
            pDialog->GetInput()->setText(QLatin1String(c.pszTyped));
            QDialogButtonBox* pButtons = pDialog->findChild<QDialogButtonBox*>();
            pButtons->button(c.bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        emit ZoomBox()->activated(CZoomComboBox::kFreeEntry);
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(nDialogs, 1);
        EXPECT_EQ(offered, QStringLiteral("150"));
        EXPECT_EQ(View()->GetZoomPercent(), c.nZoom);
        EXPECT_EQ(ZoomBox()->currentText(), QStringLiteral("%1%").arg(c.nZoom));
        if (c.nZoom == 150 && View()->GetVertScrollBar()) {
            EXPECT_EQ(View()->GetVertScrollBar()->value(), nScroll);
        }
    }
}

TEST_F(WindowZoomTest, OnlyTheNotationLayoutStoresThePageViewMode)
{
    View()->SetPageViewMode(4, false);
    EXPECT_EQ(CDlgPreference_General::GetState_PageViewMode(), 4);

    Window().SetAppMode(ApplicationMode::kScan);
    View()->SetPageViewMode(1, false);
    EXPECT_EQ(View()->GetViewMode(), 1);
    EXPECT_EQ(CDlgPreference_General::GetState_PageViewMode(), 4);

    Window().SetAppMode(ApplicationMode::kNotation);
    View()->SetPageViewMode(2, false);
    EXPECT_EQ(CDlgPreference_General::GetState_PageViewMode(), 2);
}

TEST_F(WindowZoomTest, TheViewStartsInThePreferredPageViewMode)
{
    // The arrangement in force at exit is written to the view environment, which the next start reads.
    Window().GetFrameView()->DeleteDocument();
    CDlgPreference_General::SetState_PageViewMode(4);
    Destroy();
    CDlgPreference_General::SetState_PageViewMode(0);
    Build();
    EXPECT_EQ(View()->GetViewMode(), 4);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
}

TEST_F(WindowZoomTest, TheRulersAndTheirUnitComeBackAsTheLastSessionLeftThem)
{
    // Rulers hidden in centimetres, then shown in inches: each way survives the exit and the next start.
    for (const bool bShown : {false, true}) {
        CFrameView* pFrame = Window().GetFrameView();
        if (pFrame->GetRulerShowInfo() != bShown)
            pFrame->OnCmd_ShowHideRuler();
        if ((pFrame->GetRulerKind() == 0) != bShown)
            pFrame->OnCmd_RulerUnit();
        Window().GetFrameView()->DeleteDocument();
        Destroy();
        CDlgPreference_General::ResetStates();
        Build();
        EXPECT_EQ(Window().GetFrameView()->GetRulerShowInfo(), bShown);
        EXPECT_EQ(Window().GetFrameView()->GetRulerKind(), bShown ? 0 : 1);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    }
}

TEST_F(WindowZoomTest, AScrollOfTheViewShowsItsZoomInTheBox)
{
    View()->OnCmd_ChangeZoom(130);
    QApplication::processEvents();
    // The box shows something else until the view scrolls.
    ZoomBox()->showZoom(100);
    QScrollBar* pBar = Ui().scrollArea->verticalScrollBar();
    ASSERT_GT(pBar->maximum(), 0);
    pBar->setValue(pBar->value() + 40);
    EXPECT_EQ(ZoomBox()->GetCurrentZoom(), 130);
    EXPECT_EQ(ZoomBox()->currentText(), QStringLiteral("130%"));
}

// Zooming by the menu or its key keeps the music in the middle of the view where it was, wherever the mouse
// rests (on the menu, the tool bar, outside the window).
TEST_F(WindowZoomTest, TheMenusZoomKeepsTheMiddleOfTheViewInPlace)
{
    // Wide enough that the page scrolls both ways.
    RequestZoom(200);
    View()->GetVertScrollBar()->setValue(View()->GetVertScrollBar()->maximum() / 3);
    QApplication::processEvents();
    QCursor::setPos(Window().mapToGlobal(QPoint(5, 5)));
    const auto pointInPage = [this](CScPage** ppPage) {
        const QPoint centre = View()->visibleRegion().boundingRect().center();
        QPoint logical(View()->GetMDC()->DPtoLP(CMPoint(centre)));
        QPoint inPage;
        *ppPage = m_pScore->GetNearestPage(&logical, &inPage);
        return inPage;
    };
    CScPage* pBefore = nullptr;
    const QPoint before = pointInPage(&pBefore);
    Action("actionZoomIn")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(View()->GetZoomPercent(), 250);
    CScPage* pAfter = nullptr;
    const QPoint after = pointInPage(&pAfter);
    EXPECT_EQ(pAfter, pBefore);
    // Within a few device pixels at the new zoom.
    EXPECT_LE((after - before).manhattanLength(), 40)
        << before.x() << "," << before.y() << " -> " << after.x() << "," << after.y();
}
