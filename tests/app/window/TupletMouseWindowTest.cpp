// Tuplets under the view's mouse: a click only selects, a drag of the number moves it by as much as the
// pointer went.
#include "WindowFixture.h"

#include "dialogs/symbols/CDlgTuplet.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QMouseEvent>

#include <cstdlib>

namespace {

class TupletMouseWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        // A triplet of eighths at the start of the second bar.
        CScBar* bar = m_pScore->GetStaffAt(0)->GetBarAt(1);
        QVector<CScBaseNote*> notes;
        for (int i = 0; i < 3; ++i) {
            auto* chord = new CScStem(bar);
            chord->SetTimePosition(i * m_pScore->GetNoteTicks(4, 0));
            chord->SetNoteDuration(4, 0);
            bar->AddSubObject(chord);
            auto* head = new CScNoteHead(chord);
            head->SetDiat(41);
            head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(41, 0)));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
            chord->UpdateStemLayout();
            notes.append(chord);
        }
        m_pTuplet = qobject_cast<CScTuplet*>(
            m_pScore->GetStaffAt(0)->GetPart()->CreateMultiNodeObject(ScKind::kTuplet));
        ASSERT_NE(m_pTuplet, nullptr);
        m_pTuplet->SetNotes(notes.first(), notes.last());
        // The bracket is shown, so that its line and hooks can be taken as well as the number.
        m_pTuplet->SetBraceDispType(0);
        m_pTuplet->UpdateLayout();
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
        View()->SetZoomPercent(100);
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
    // The number's middle, in the tuplet's own coordinates: the line's middle moved by the number's offset.
    CMPoint NumberPoint()
    {
        const CMPoint a = m_pTuplet->GetStartPoint();
        const CMPoint b = m_pTuplet->GetEndPoint();
        return CMPoint((a.x() + b.x()) / 2 + m_pTuplet->GetTextPosX(),
                       (a.y() + b.y()) / 2 + m_pTuplet->GetTextPosY());
    }
    // A point of the tuplet on the screen. The tuplet draws in the frame of its notes' absolute places, so it
    // stands on the pages where its first note's frame does.
    QPoint Device(CMPoint inTuplet)
    {
        CScBaseNote* first = m_pTuplet->GetFirstNote();
        const CMPoint frame = GetPositionOnPages(first) - first->GetAbsolutePos();
        return View()->GetMDC()->LPtoDP(frame + inTuplet);
    }
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    struct Place
    {
        CMPoint start, end, text;
        bool operator==(const Place& o) const { return start == o.start && end == o.end && text == o.text; }
    };
    Place Now() const
    {
        return {m_pTuplet->GetStartOffset(), m_pTuplet->GetEndOffset(),
                CMPoint(m_pTuplet->GetTextPosX(), m_pTuplet->GetTextPosY())};
    }

    std::unique_ptr<CScScore> m_pScore;
    CScTuplet* m_pTuplet = nullptr;
};

// A press and release on the number, the line or a hook, with or without a move to the same spot between
// them, selects the tuplet and leaves it where it was.
TEST_F(TupletMouseWindowTest, AClickLeavesTheTupletInPlace)
{
    const CMPoint start = m_pTuplet->GetStartPoint();
    const CMPoint end = m_pTuplet->GetEndPoint();
    const int height = m_pTuplet->GetHeight();
    const struct
    {
        const char* what;
        CMPoint at;
        short hit;
    } cases[] = {
        {"number", NumberPoint(), CScTuplet::kHitNumber},
        {"line start", start, CScTuplet::kHitLineStart},
        {"left hook", CMPoint(start.x(), start.y() + height), CScTuplet::kHitLeftHook},
        {"right hook", CMPoint(end.x(), end.y() + height), CScTuplet::kHitRightHook},
    };
    const Place before = Now();
    for (const auto& c : cases) {
        QPoint press = c.at;
        ASSERT_EQ(m_pTuplet->HitPart(nullptr, &press), c.hit) << c.what;
        const QPoint at = Device(c.at);
        for (bool jitter : {false, true}) {
            Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
            if (jitter)
                Mouse(QEvent::MouseMove, at, Qt::LeftButton);
            Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
            EXPECT_TRUE(Now() == before) << "moved by a click on the " << c.what << ", jitter " << jitter
                                         << ": start " << Now().start.x() << "," << Now().start.y()
                                         << " text " << Now().text.x() << "," << Now().text.y();
            EXPECT_TRUE(m_pScore->GetSelect()->IsObjectSelected(m_pTuplet)) << c.what;
        }
        // A slip of two pixels while pressed moves the part pressed on by no more than the slip.
        const QPoint slip = at + QPoint(2, 2);
        const CMPoint way = View()->GetMDC()->DPtoLP(CMPoint(slip)) - View()->GetMDC()->DPtoLP(CMPoint(at));
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseMove, slip, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, slip, Qt::NoButton);
        const Place after = Now();
        for (const QPoint& d :
             {after.start - before.start, after.end - before.end, after.text - before.text}) {
            EXPECT_LE(std::abs(d.x()), std::abs(way.x())) << c.what << " slipped " << d.x() << "," << d.y();
            EXPECT_LE(std::abs(d.y()), std::abs(way.y())) << c.what << " slipped " << d.x() << "," << d.y();
        }
        m_pScore->GetActionManager()->Undo();
        ASSERT_TRUE(Now() == before) << c.what;
    }
}

// A drag of the number through the view moves the number alone, by the pointer's way in model units.
TEST_F(TupletMouseWindowTest, ADragMovesByThePointersWay)
{
    QPoint press = NumberPoint();
    ASSERT_EQ(m_pTuplet->HitPart(nullptr, &press), CScTuplet::kHitNumber);
    const Place before = Now();
    // About 50 units to the right and 20 down, in two steps.
    const QPoint from = Device(NumberPoint());
    const QPoint half = Device(NumberPoint() + CMPoint(25, 10));
    const QPoint to = Device(NumberPoint() + CMPoint(50, 20));
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, half, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    m_pScore->GetEdit()->EndEdit(true);
    // The screen rounds the way to whole pixels: the number follows the way the pixels stand for.
    const CMPoint way = View()->GetMDC()->DPtoLP(CMPoint(to)) - View()->GetMDC()->DPtoLP(CMPoint(from));
    ASSERT_NE(way, CMPoint(0, 0));
    EXPECT_EQ(Now().text, before.text + way);
    EXPECT_EQ(Now().start, before.start);
    EXPECT_EQ(Now().end, before.end);
}

// A double click on the number or the line opens "Tuplet" on that tuplet, as the window answers it. The
// first press of the pair selects the tuplet, so the double click reaches it through the selection.
TEST_F(TupletMouseWindowTest, ADoubleClickOpensTheTupletDialog)
{
    const struct
    {
        const char* what;
        CMPoint at;
    } cases[] = {
        {"number", NumberPoint()},
        {"line start", m_pTuplet->GetStartPoint()},
    };
    const Place before = Now();
    for (const auto& c : cases) {
        m_pScore->GetSelect()->ClearSelection(false);
        const QPoint at = Device(c.at);
        bool onTuplet = false;
        {
            uitest::ModalDriver driver([&](QWidget* modal) {
                auto* dialog = qobject_cast<CDlgTuplet*>(modal);
                onTuplet = dialog != nullptr;
                if (dialog)
                    dialog->reject();
                else
                    modal->close();
            });
            Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
            Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
            Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
            Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
            EXPECT_EQ(driver.Seen(), 1) << c.what;
        }
        EXPECT_TRUE(onTuplet) << c.what;
        EXPECT_TRUE(m_pScore->GetSelect()->IsObjectSelected(m_pTuplet)) << c.what;
        EXPECT_TRUE(Now() == before) << c.what;
    }
}

// The pointer over the number or the line shows the hand, whether the tuplet is selected or not; away from
// it the hand goes.
TEST_F(TupletMouseWindowTest, TheHandShowsOverTheTuplet)
{
    const QPoint number = Device(NumberPoint());
    const QPoint line = Device(m_pTuplet->GetStartPoint());
    // Well above the staff, where nothing is drawn.
    const QPoint away = Device(NumberPoint() + CMPoint(0, -400));
    for (bool selected : {false, true}) {
        if (selected) {
            Mouse(QEvent::MouseButtonPress, number, Qt::LeftButton);
            Mouse(QEvent::MouseButtonRelease, number, Qt::NoButton);
            ASSERT_TRUE(m_pScore->GetSelect()->IsObjectSelected(m_pTuplet));
        }
        for (const QPoint& at : {number, line}) {
            Mouse(QEvent::MouseMove, away, Qt::NoButton);
            EXPECT_NE(Window().cursor().shape(), Qt::PointingHandCursor) << "selected " << selected;
            Mouse(QEvent::MouseMove, at, Qt::NoButton);
            EXPECT_EQ(Window().cursor().shape(), Qt::PointingHandCursor)
                << "selected " << selected << " at " << at.x() << "," << at.y();
        }
    }
}

// A beam over the same notes: a drag of its first stem end through the view moves that end by the
// pointer's way and leaves the last where it was.
TEST_F(TupletMouseWindowTest, ADragOfABeamsStemEndMovesIt)
{
    auto* beam =
        qobject_cast<CScBeam*>(m_pScore->GetStaffAt(0)->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_NE(beam, nullptr);
    CScBaseNote* first = m_pTuplet->GetFirstNote();
    CScBaseNote* last = m_pTuplet->GetLastNote();
    ASSERT_TRUE(beam->SetBeamNotes(first, last, true));
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const int firstEnd = first->GetLinePosY();
    const int lastEnd = last->GetLinePosY();
    const CMPoint end = first->GetAbsolutePos() + CMPoint(first->GetStemPosX(), firstEnd);
    QPoint hit = end;
    ASSERT_EQ(beam->HitPart(View()->GetMDC(), &hit), 1);
    const QPoint from = Device(end);
    const QPoint to = from + QPoint(0, 10);
    // Hovered and clicked first, as a hand does: the drag then goes through the selected beam.
    Mouse(QEvent::MouseMove, from, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
    ASSERT_TRUE(m_pScore->GetSelect()->IsObjectSelected(beam));
    ASSERT_EQ(first->GetLinePosY(), firstEnd);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, from + QPoint(0, 5), Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    const CMPoint way = View()->GetMDC()->DPtoLP(CMPoint(to)) - View()->GetMDC()->DPtoLP(CMPoint(from));
    ASSERT_NE(way.y(), 0);
    EXPECT_EQ(first->GetLinePosY(), firstEnd + way.y());
    EXPECT_EQ(last->GetLinePosY(), lastEnd);
    // The drag is one step: one undo puts the end back.
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(first->GetLinePosY(), firstEnd);
    EXPECT_EQ(last->GetLinePosY(), lastEnd);
}

} // namespace
