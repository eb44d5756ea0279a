// The hand tool of the window over the score: the pointer passing over the page leaves the tool as it is, so
// its button switches it off again, and a drag over a note keeps the closed hand.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>

namespace {

class HandToolPointerTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
        CScBar* bar = m_pScore->GetStaffAt(0)->GetBarAt(0);
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(0);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(35);
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
        m_pChord = chord;
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        Window().show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_pWindow) {
            Ui().actionDrag->setChecked(false);
            Window().GetFrameView()->DeleteDocument();
        }
        windowtest::WindowTest::TearDown();
    }

    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }

    void Move(QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
    }
    void Button(QEvent::Type type, QPoint at)
    {
        QMouseEvent press(type, at, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &press);
    }

    // A point of the view over the note where the passing pointer is shown the note's own cursor; none when
    // the note shows none.
    QPoint PointShowingTheNotesCursor()
    {
        CScBar* bar = qobject_cast<CScBar*>(m_pChord->GetSuperObject());
        const QPoint origin = QPoint(bar->GetPositionOnPages()) + QPoint(m_pChord->GetPosX(), 0);
        const QPoint centre = QPoint(View()->GetMDC()->LPtoDP(CMPoint(origin)));
        for (int dy = -60; dy <= 60; dy += 2) {
            for (int dx = -8; dx <= 12; dx += 2) {
                const QPoint at = centre + QPoint(dx, dy);
                Window().setCursor(Qt::ArrowCursor);
                Move(at, Qt::NoButton);
                if (Window().cursor().shape() != Qt::ArrowCursor)
                    return at;
            }
        }
        return QPoint(-1, -1);
    }

    std::unique_ptr<CScScore> m_pScore;
    CScStem* m_pChord = nullptr;
};

TEST_F(HandToolPointerTest, TheHandButtonSwitchesTheToolOffAfterThePointerCrossedThePage)
{
    const QPoint middle = View()->rect().center();
    Ui().actionDrag->trigger();
    ASSERT_TRUE(Ui().actionDrag->isChecked());
    for (int x = 0; x < 40; x += 10)
        Move(middle + QPoint(x, 0), Qt::NoButton);
    EXPECT_EQ(View()->GetMouseState(), CScoreView::kMouseHand);
    Ui().actionDrag->trigger();
    EXPECT_FALSE(Ui().actionDrag->isChecked());
    EXPECT_EQ(View()->GetMouseState(), CScoreView::kMouseIdle);
}

// The pointer shows the tool as soon as its button is pressed, not at the view's next timer turn, and the
// hand goes with the tool.
TEST_F(HandToolPointerTest, TheHandButtonShowsAndTakesTheHandAtOnce)
{
    Window().unsetCursor();
    Ui().actionDrag->trigger();
    ASSERT_TRUE(Ui().actionDrag->isChecked());
    EXPECT_EQ(View()->cursor().shape(), Qt::OpenHandCursor);
    Ui().actionDrag->trigger();
    ASSERT_FALSE(Ui().actionDrag->isChecked());
    EXPECT_NE(View()->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(HandToolPointerTest, ADragWithTheHandOverANoteKeepsTheClosedHand)
{
    const QPoint overNote = PointShowingTheNotesCursor();
    ASSERT_NE(overNote, QPoint(-1, -1)) << "the note shows no cursor of its own";
    Ui().actionDrag->trigger();
    ASSERT_TRUE(Ui().actionDrag->isChecked());
    Button(QEvent::MouseButtonPress, overNote);
    Move(overNote + QPoint(1, 0), Qt::LeftButton);
    Move(overNote + QPoint(2, 0), Qt::LeftButton);
    EXPECT_EQ(Window().cursor().shape(), Qt::ClosedHandCursor);
    Button(QEvent::MouseButtonRelease, overNote + QPoint(2, 0));
}

// A press on empty paper begins a rubber band. Out of select mode the pointer shows the closed hand; the Select
// button toggles select mode and Escape switches it on, and in select mode the pointer stays as it was.
TEST_F(HandToolPointerTest, APressOnEmptyPaperShowsTheClosedHandOnlyOutOfSelectMode)
{
    CScBar* bar = qobject_cast<CScBar*>(m_pChord->GetSuperObject());
    const QPoint below = QPoint(bar->GetPositionOnPages()) + QPoint(200, 2400);
    const QPoint empty = QPoint(View()->GetMDC()->LPtoDP(CMPoint(below)));
    ASSERT_TRUE(View()->rect().contains(empty));
    struct Step
    {
        const char* name;
        const char* action; // none: no action before the press
        bool selectMode;
    };
    const Step steps[] = {{"ANewWindow", nullptr, false},
                          {"SelectPressed", "actionSelectOrEdit", true},
                          {"SelectPressedAgain", "actionSelectOrEdit", false},
                          {"Escape", "actionSwitch_to_Select_mode", true},
                          {"EscapeAgain", "actionSwitch_to_Select_mode", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.action)
            Action(step.action)->trigger();
        EXPECT_EQ(VorlisWindow::IsSelectMode(), step.selectMode);
        Window().setCursor(Qt::ArrowCursor);
        Button(QEvent::MouseButtonPress, empty);
        EXPECT_EQ(Window().cursor().shape() == Qt::ClosedHandCursor, !step.selectMode);
        Button(QEvent::MouseButtonRelease, empty);
    }
}

} // namespace
