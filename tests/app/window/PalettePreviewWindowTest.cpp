// The picture a palette tool shows at the pointer goes with the tool: after Escape the view shows the score
// alone around the pointer, as a drawing made afresh shows it.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// Grabs a picture of the view around one point, picks a palette action, moves the pointer there,
// presses Escape and expects the same picture again. The fixture makes the window active and
// attaches a new flute score before the test body runs, since the mouse and key events go straight
// to the score view. The score belongs to the fixture and the frame gets a plain pointer to it, so
// the document is taken out of the frame before the fixture's members go.
class PalettePreviewWindowTest : public windowtest::WindowTest,
                                 public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        Build();
        // A modal window would keep input from the main window, so the loop closes them until none
        // is left.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::setActiveWindow(&Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        View()->setFocus();
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    // What the view shows around the pointer.
    QImage ShownAround(QPoint at)
    {
        // The pointer sits in the middle: for a pointer at (300, 200) the square starts at (220,
        // 120). The grab paints the view itself, so no paint event has to come first.
        return View()->grab(QRect(at - QPoint(80, 80), QSize(160, 160))).toImage();
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_P(PalettePreviewWindowTest, EscapeTakesTheToolsPictureOffTheView)
{
    CScBar* bar = m_pScore->GetStaffAt(0)->GetBarAt(1);
    // Events and grabs work in widget pixels, so the spot half a bar along and two line spaces
    // above the bar's position is converted from score units.
    const QPoint over = View()->GetMDC()->LPtoDP(
        bar->GetPositionOnPages() + CMPoint(bar->GetBarRealWidth() / 2, -2 * bar->GetLineSpace()));
    const QImage plain = ShownAround(over);
    Action(GetParam())->trigger();
    QApplication::processEvents();
    // The second move ends exactly on the grabbed point; sendEvent delivers both at once, without
    // running the event loop.
    for (const QPoint& at : {over + QPoint(-6, 0), over}) {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
    }
    // No paint comes between the pointer's last move and the key, as when the user presses it at once.
    QTest::keyClick(View(), Qt::Key_Escape);
    EXPECT_EQ(m_pScore->GetEdit()->GetEditObject(), nullptr) << "Escape ends the placement";
    const QImage after = ShownAround(over);
    if (after != plain) {
        ADD_FAILURE() << "the view still shows the tool's picture: "
                      << kit::SaveTestImage(after, QStringLiteral("after-escape")).toStdString()
                      << " against " << kit::SaveTestImage(plain, QStringLiteral("plain")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, PalettePreviewWindowTest,
                         ::testing::Values("pushButton_MeasTool_Dynamic_MF", "pushButton_NoteTool_Rest4",
                                           "actionSet_Coda_Msg", "pushButton_NoteTool_Note4"));

} // namespace
