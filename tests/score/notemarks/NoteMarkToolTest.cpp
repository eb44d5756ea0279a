// The note-mark tool's press while it places: at a rest, on a mark of its own kind with the nudge
// modifier, in a bar of two voices, and above or below its chord.
#include "../notes/NotesFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/CScActionManager.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScPage.h"

#include <QPoint>

namespace {

// Drives the note-mark tool the way a user does: a test builds chords or rests in a bar, starts
// the tool with one kind, sends a mouse press through the score's edit object, and then looks at
// which object took the mark and where it stands. The tool stays active after a press, so several
// presses can follow one start, and it has to be ended before the fixture is torn down. Points are
// given in a bar's frame, where y grows downward and the staff lines lie at 0 to -4 line spaces.
class NoteMarkToolTest : public NotesTest
{
protected:
    // Some tests finish with the tool still active, so the edit is ended here while the score and
    // its objects still exist.
    void TearDown() override
    {
        score.GetEdit()->EndEdit(true);
        NotesTest::TearDown();
    }
    void StartTool(short kind)
    {
        auto* tool = qobject_cast<CScNoteMarkMsg*>(
            score.GetEdit()->BeginCreateObject(&CScNoteMarkMsg::staticMetaObject));
        ASSERT_NE(tool, nullptr);
        tool->SetKind(kind);
    }
    // A press at a point of a bar's frame.
    void Press(CScBar* bar, CMPoint inBar, int modifiers = 0)
    {
        const CMPoint at = bar->GetPositionOnPages() + inBar;
        QPoint point(at.x(), at.y());
        score.GetEdit()->MouseDown(nullptr, &point, modifiers);
    }
    // Collects the marks that are direct children of the bar. A mark attached to a chord or rest
    // is listed by that object's GetNoteMarks instead, and deleted marks that are still linked in
    // the bar are skipped.
    QVector<CScNoteMarkMsg*> FreeMarks(CScBar* bar)
    {
        QVector<CScNoteMarkMsg*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* mark = qobject_cast<CScNoteMarkMsg*>(sub); mark && !mark->IsDeleted())
                found.append(mark);
        }
        return found;
    }
    // Position in the undo history; a rise of exactly 1 across a press shows that the whole press
    // is one undo step.
    int Done() { return score.GetActionManager()->GetPosition(); }
};

TEST_F(NoteMarkToolTest, AMarkPressedAtARestStandsFreeInTheBarAndAFermataTakesTheRest)
{
    auto* rest = new CScRest(Bar(0));
    rest->SetTimePosition(0);
    rest->SetNoteDuration(3, 0);
    Bar(0)->AddSubObject(rest);
    const int ls = LineSpace();
    // Two line spaces up from the bottom line is the staff's middle line.
    const CMPoint onRest(rest->GetOffsetPoint().x(), -2 * ls);

    StartTool(CScNoteMarkMsg::kStaccato);
    const int before = Done();
    Press(Bar(0), onRest);
    EXPECT_TRUE(rest->GetNoteMarks().isEmpty());
    ASSERT_EQ(FreeMarks(Bar(0)).size(), 1);
    EXPECT_EQ(FreeMarks(Bar(0))[0]->GetKind(), CScNoteMarkMsg::kStaccato);
    EXPECT_EQ(Done(), before + 1);
    score.GetEdit()->EndEdit(true);

    StartTool(CScNoteMarkMsg::kFermata);
    // The same point as before, where the free staccato now stands too; the fermata still attaches
    // to the rest.
    Press(Bar(0), onRest);
    ASSERT_EQ(rest->GetNoteMarks().size(), 1);
    EXPECT_EQ(rest->GetNoteMarks()[0]->GetKind(), CScNoteMarkMsg::kFermata);
}

TEST_F(NoteMarkToolTest, TheNudgeModifierMovesTheSameMarkOutwardInsteadOfTakingItOff)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    ASSERT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kBelow);
    const int y = staccato->GetPosY();
    const CMPoint onChord(chord->GetOffsetPoint().x(), chord->GetBottomPoint().y() + LineSpace());

    StartTool(CScNoteMarkMsg::kStaccato);
    const int before = Done();
    Press(Bar(0), onChord, CShortKeyPress::kShift);
    ASSERT_EQ(chord->GetNoteMarks().size(), 1);
    // The same pointer shows that the existing mark was moved, not replaced by a new one.
    EXPECT_EQ(chord->GetNoteMarks()[0], staccato);
    EXPECT_EQ(staccato->GetPosY(), y + 4) << "below the chord: further down";
    EXPECT_EQ(Done(), before + 1);

    // Without the modifier the press takes the mark off.
    Press(Bar(0), onChord);
    // A removed mark may either leave the list or stay in it flagged as deleted; both count as
    // taken off.
    EXPECT_TRUE(chord->GetNoteMarks().isEmpty() || chord->GetNoteMarks()[0]->IsDeleted());
}

// A rest shown on the staff below (its bar stays in the upper staff) carries its marks where it is drawn: the
// nudge judges a mark's side in the rest's own frame, so a fermata under it goes further down, one over it up.
TEST_F(NoteMarkToolTest, TheNudgeMovesAMarkOfARestShownOnTheStaffBelowOutward)
{
    const struct
    {
        short kind;
        // Signed change in y: 4 is further down for the mark under the rest, -4 further up for the
        // one over it.
        int step;
    } cases[] = {{CScNoteMarkMsg::kFermataInverted, 4}, {CScNoteMarkMsg::kFermata, -4}};
    for (const auto& c : cases) {
        auto* rest = new CScRest(Bar(1));
        rest->SetTimePosition(480);
        rest->SetNoteDuration(3, 0);
        Bar(1)->AddSubObject(rest);
        rest->SetViewBarInStaffStep(Bar(1, lower));
        ASSERT_GT(rest->GetDrawOffset().y(), 0) << "drawn on the lower staff";
        CScNoteMarkMsg* fermata = rest->ToggleNoteMark(c.kind, false, 0);
        ASSERT_NE(fermata, nullptr);
        // Read only after the rest has been moved to the other staff, so the difference measured
        // below comes from the nudge alone.
        const int y = fermata->GetPosY();
        const CMPoint onRest(rest->GetOffsetPoint().x(), -2 * LineSpace());

        StartTool(c.kind);
        Press(Bar(1), onRest, CShortKeyPress::kShift);
        ASSERT_EQ(rest->GetNoteMarks().size(), 1) << c.kind;
        EXPECT_EQ(rest->GetNoteMarks()[0], fermata) << c.kind;
        EXPECT_EQ(fermata->GetPosY(), y + c.step) << c.kind;
        score.GetEdit()->EndEdit(true);
        // Each round puts its rest at time 480 of the same bar, so the old one must go before the
        // next press looks for a rest there.
        rest->Delete(false);
    }
}

TEST_F(NoteMarkToolTest, InTwoVoicesAPressBesideTheChordsGoesToTheCurrentVoicesChord)
{
    CScStem* high = AddChord(Bar(0), 0, 3, {44});
    CScStem* low = AddChord(Bar(0), 0, 3, {36});
    high->SetVoice(1);
    low->SetVoice(2);
    ASSERT_EQ(high->GetOffsetPoint().x(), low->GetOffsetPoint().x()) << "both chords stand at one x";
    const int ls = LineSpace();
    // One line space under the lower of the two bottom points; the larger y is the lower one. With
    // both chords at one x, the horizontal position cannot decide between them, which leaves the
    // choice to the current voice.
    const CMPoint under(low->GetOffsetPoint().x(),
                        std::max(high->GetBottomPoint().y(), low->GetBottomPoint().y()) + low->GetPosY() +
                            ls);
    struct Case
    {
        unsigned char current;
        CScStem* expected;
    };
    for (const Case& c : {Case{2, low}, Case{1, high}}) {
        SCOPED_TRACE(c.current);
        score.GetHeadVoice()->SetCurrentVoice(c.current);
        StartTool(CScNoteMarkMsg::kAccent);
        Press(Bar(0), under);
        CScStem* other = c.expected == low ? high : low;
        ASSERT_EQ(c.expected->GetNoteMarks().size(), 1);
        EXPECT_EQ(c.expected->GetNoteMarks()[0]->GetKind(), CScNoteMarkMsg::kAccent);
        EXPECT_TRUE(other->GetNoteMarks().isEmpty()) << "the other voice's chord at that x is left alone";
        score.GetEdit()->EndEdit(true);
        // Clears the mark so that the next round, which expects the other chord, finds this one
        // empty.
        c.expected->RemoveAllNoteMarks();
    }
}

TEST_F(NoteMarkToolTest, AMarkPressedAboveOrBelowItsChordStandsOnThatSide)
{
    // Not too far under the staff: the next staff's bar is nearer there.
    const int ls = LineSpace();
    struct Case
    {
        const char* where;
        int dy; // from the chord's top point (negative), bottom point (positive), or 0 on its head
        bool above;
    };
    // A staccato goes below a stem-up chord by itself.
    for (const Case& c : {Case{"above the stem", -2, true}, Case{"on the head", 0, false},
                          Case{"below the head", 1, false}}) {
        SCOPED_TRACE(c.where);
        CScStem* chord = AddChord(Bar(0), 0, 3, {36});
        ASSERT_EQ(chord->GetAutoStemType(), 1) << "stem up";
        CScNoteHead* head = chord->GetFirstNoteHead();
        const int x = chord->GetOffsetPoint().x() + head->GetOffsetPoint().x() + head->CalcHeadSize() / 2;
        // The chord's points are relative to the chord, so its own y is added to reach the bar's
        // frame. With dy -2 the press lands two line spaces above the top point, with 1 one line
        // space below the bottom point, and with 0 at the height of the head.
        const int y = c.dy < 0   ? chord->GetTopPoint().y() + chord->GetPosY() + c.dy * ls
                      : c.dy > 0 ? chord->GetBottomPoint().y() + chord->GetPosY() + c.dy * ls
                                 : chord->GetPosY() + head->GetOffsetPoint().y();
        StartTool(CScNoteMarkMsg::kStaccato);
        Press(Bar(0), CMPoint(x, y));
        ASSERT_EQ(chord->GetNoteMarks().size(), 1);
        CScNoteMarkMsg* mark = chord->GetNoteMarks()[0];
        EXPECT_EQ(mark->IsPlacedAbove(), c.above);
        // Top of the mark in the chord's frame, comparable with the chord's top and bottom points
        // without adding the chord's y. The glyph box includes a margin around the figure, hence
        // the slack of 8 in the check for a mark below.
        const int markTop = mark->GetPosY() + mark->GetGlyphRect().top();
        if (c.above)
            EXPECT_LT(markTop, chord->GetTopPoint().y()) << "the mark stands over the stem's end";
        else
            EXPECT_GT(markTop, chord->GetBottomPoint().y() - 8);
        score.GetEdit()->EndEdit(true);
        chord->Delete(false);
        // The next round adds its chord at time 0 again, so the deleted chord is also unlinked
        // from the bar.
        Bar(0)->RemoveSubObject(chord, false);
    }
}

} // namespace
