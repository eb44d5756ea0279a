// A rest of an imported two-staff piece, edited as the user edits it in the window: dragged with the mouse
// over the view, and moved by the keys typed into the window.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/notes/CScRest.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

namespace {

using windowtest::WindowTest;

class RestMouseAndKeysWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        while (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
        const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
        const QString folder = corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus"))
                                                : QString::fromLocal8Bit(corpus);
        // Two staves in 6/4, with a rest in the lower staff's first bar.
        ASSERT_TRUE(Window().ImportMusicXMLFile(folder +
                                                QStringLiteral("/musicxml-suite/42b-MultiVoice-MidMeasureClefChange.xml")));
        QApplication::processEvents();
        ASSERT_NE(Score(), nullptr);
        for (int staff = 0; staff < Score()->GetStaffCount() && !m_pRest; ++staff) {
            CScBar* bar = Score()->GetStaffAt(staff)->GetBarAt(0);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub && !m_pRest;
                 sub = sub->GetNextObject())
                m_pRest = sub->IsDeleted() ? nullptr : qobject_cast<CScRest*>(sub);
        }
        ASSERT_NE(m_pRest, nullptr) << "the first bar holds a rest";
        View()->SetZoomPercent(100);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Window().closeAllDialogs(-1);
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    CScScore* Score() { return Window().GetFrameView()->GetCurrentScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }

    // The middle of the rest on the screen, where a press takes the rest itself.
    QPoint RestOnScreen()
    {
        const CMRect rect = m_pRest->GetBoundRect();
        const CMPoint inRest((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
        QPoint local(inRest.x(), inRest.y());
        EXPECT_EQ(m_pRest->HitPart(nullptr, &local), 0);
        return View()->GetMDC()->LPtoDP(GetMouseFrameOnPages(m_pRest) + inRest);
    }

    CScRest* m_pRest = nullptr;
};

// Pressed, moved straight down by two line spaces in small steps, then off to the side of the glyph and down
// by two more, the rest goes down by whole line spaces all the way: the drag keeps its direction while the
// pointer leaves the glyph, and the rest stays selected.
TEST_F(RestMouseAndKeysWindowTest, ADragDownTheViewMovesTheRestDown)
{
    const int s = m_pRest->GetStaffSize();
    ASSERT_GT(s, 0);
    const int y = m_pRest->GetPosY();
    const QPoint from = RestOnScreen();
    CMDC* dc = View()->GetMDC();
    const CMPoint start = dc->DPtoLP(CMPoint(from));
    auto onScreen = [&](int dx, int dy) { return QPoint(dc->LPtoDP(start + CMPoint(dx, dy))); };
    QWidget* pViewport = View();
    auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pViewport, &event);
    };
    QTest::mouseMove(pViewport, from);
    QTest::mousePress(pViewport, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_TRUE(Score()->GetSelect()->IsObjectSelected(m_pRest));
    const QPoint down = onScreen(0, 2 * s + s / 4);
    ASSERT_GT(down.y(), from.y());
    for (int py = from.y() + 1; py <= down.y(); ++py)
        move(QPoint(from.x(), py));
    EXPECT_EQ(m_pRest->GetPosY(), y + 2 * s);
    // Beside the glyph, less far than down: still the vertical drag.
    const int aside = m_pRest->GetBoundRect().width() + s / 2;
    move(onScreen(aside, 2 * s + s / 4));
    const QPoint end = onScreen(aside, 4 * s + s / 4);
    move(end);
    QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::NoModifier, end);
    QApplication::processEvents();
    EXPECT_EQ(m_pRest->GetPosY(), y + 4 * s);
    EXPECT_TRUE(Score()->GetSelect()->IsObjectSelected(m_pRest));
}

// Shift+Down and Shift+Up typed into the window (the way the window system hands a key to it) move a
// selected rest by two line spaces, the key table's step for a rest.
TEST_F(RestMouseAndKeysWindowTest, ShiftDownAndUpTypedIntoTheWindowMoveASelectedRest)
{
    const int s = m_pRest->GetStaffSize();
    ASSERT_GT(s, 0);
    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), View());
    const int y = m_pRest->GetPosY();
    Score()->GetSelect()->ClearSelection(false);
    Score()->GetSelect()->SelectObject(m_pRest, 0, false);
    QTest::keyClick(Window().windowHandle(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(m_pRest->GetPosY(), y + 2 * s);
    QTest::keyClick(Window().windowHandle(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(m_pRest->GetPosY(), y);
}

} // namespace

namespace {

// Arrow keys typed into the window move a technique text selected alone, as in the view: the window's own
// arrow shortcuts (move the selected notes, select the next note) took the keys and did nothing with them.
TEST_F(RestMouseAndKeysWindowTest, ArrowKeysTypedIntoTheWindowMoveATechniqueTextSelectedAlone)
{
    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    QApplication::processEvents();
    CScBar* bar = Score()->GetStaffAt(0)->GetBarAt(0);
    auto* words = new CScExpressionMsg(bar);
    bar->AddSubObject(words);
    words->SetText(CMString(QStringLiteral("pizz.")));
    words->SetOffsetPoint(150, -5 * bar->GetLineSpace());
    Score()->GetSelect()->ClearSelection(false);
    Score()->GetSelect()->SelectObject(words, 0, false);
    // The text is made anew in its place by a move: it is found again by its words.
    auto place = [&]() -> CMPoint {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* found = qobject_cast<CScExpressionMsg*>(sub); found && !found->IsDeleted())
                return bar->GetPositionOnPages() + found->GetOffsetPoint();
        return CMPoint(-1, -1);
    };
    const CMPoint start = place();
    QTest::keyClick(Window().windowHandle(), Qt::Key_Up);
    QTest::keyClick(Window().windowHandle(), Qt::Key_Right);
    QApplication::processEvents();
    const CMPoint end = place();
    EXPECT_EQ(end.y(), start.y() - CScoreView::kArrowStep);
    EXPECT_NEAR(end.x(), start.x() + CScoreView::kArrowStep, 1);
}

} // namespace
