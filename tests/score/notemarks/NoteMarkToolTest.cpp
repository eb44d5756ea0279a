// The note-mark tool's press while it places: at a rest, and on a mark of its own kind with the nudge
// modifier.
#include "../notes/NotesFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/CScActionManager.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/structure/CScPage.h"

#include <QPoint>

namespace {

class NoteMarkToolTest : public NotesTest
{
protected:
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
    QVector<CScNoteMarkMsg*> FreeMarks(CScBar* bar)
    {
        QVector<CScNoteMarkMsg*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* mark = qobject_cast<CScNoteMarkMsg*>(sub); mark && !mark->IsDeleted())
                found.append(mark);
        }
        return found;
    }
    int Done() { return score.GetActionManager()->GetPosition(); }
};

TEST_F(NoteMarkToolTest, AMarkPressedAtARestStandsFreeInTheBarAndAFermataTakesTheRest)
{
    auto* rest = new CScRest(Bar(0));
    rest->SetTimePosition(0);
    rest->SetNoteDuration(3, 0);
    Bar(0)->AddSubObject(rest);
    const int ls = LineSpace();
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
    EXPECT_EQ(chord->GetNoteMarks()[0], staccato);
    EXPECT_EQ(staccato->GetPosY(), y + 4) << "below the chord: further down";
    EXPECT_EQ(Done(), before + 1);

    // Without the modifier the press takes the mark off.
    Press(Bar(0), onChord);
    EXPECT_TRUE(chord->GetNoteMarks().isEmpty() || chord->GetNoteMarks()[0]->IsDeleted());
}

} // namespace
