#include "../notes/NotesFixture.h"

#include "score/connectors/CScBeam.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"

namespace {

// Single-note tremolo strokes and the stems they cross.
class NoteMarkStrokesTest : public NotesTest
{
protected:
    // The middle of the strokes' figure in the chord's frame.
    int FigureMiddleY(CScNoteMarkMsg* mark)
    {
        CMRect box = mark->GetGlyphRect();
        box.DeflateRect(4, 4);
        return mark->GetPosY() + (box.top() + box.bottom()) / 2;
    }
    CScBeam* Beam(CScStem* first, CScStem* last)
    {
        auto* beam = qobject_cast<CScBeam*>(first->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
        EXPECT_NE(beam, nullptr);
        EXPECT_TRUE(beam && beam->SetBeamNotes(first, last, true));
        return beam;
    }
};

// Three and four strokes need more stem than the normal three and a half staff steps leave free; one or two
// strokes fit. The longer stem is part of the step that added the strokes, and the strokes cross it at its
// new middle.
TEST_F(NoteMarkStrokesTest, ThreeAndFourStrokesLengthenTheStemInTheStepThatAddsThem)
{
    const int s = LineSpace();
    const struct
    {
        short kind;
        int length;
    } rows[] = {{20, 7 * s / 2}, {21, 7 * s / 2}, {22, 7 * s / 2 + 3 * s / 4}, {23, 7 * s / 2 + 6 * s / 4}};
    CScActionManager* actions = score.GetActionManager();
    int time = 0;
    for (const auto& row : rows) {
        CScStem* chord = AddChord(Bar(0), time, 3, {40});
        time += 480;
        ASSERT_EQ(CScNoteMarkMsg::GetStemSide(chord), 1);
        ASSERT_EQ(chord->GetStemLengthNow(), 7 * s / 2);
        actions->StartAction(CMString("Strokes"), true);
        CScNoteMarkMsg* strokes = chord->ToggleNoteMark(row.kind, false, 0);
        actions->EndAction();
        ASSERT_NE(strokes, nullptr);
        EXPECT_EQ(chord->GetStemLengthNow(), row.length) << row.kind;
        EXPECT_NEAR(FigureMiddleY(strokes), chord->GetStemMiddleY(), 1) << row.kind;
        // The chord's own layout keeps the length the strokes need.
        chord->UpdateStemLayout();
        EXPECT_EQ(chord->GetStemLengthNow(), row.length) << row.kind;
        actions->Undo();
        EXPECT_EQ(chord->GetStemLengthNow(), 7 * s / 2) << row.kind;
    }
}

// Strokes on a beamed chord stand in line with the middle of the beam's stem that reaches highest (stems up),
// not with their own stem's middle. More strokes lay the whole beam out again, and the strokes of the other
// chords follow the stems that moved.
TEST_F(NoteMarkStrokesTest, StrokesOnABeamedChordLineUpWithTheHighestStemMiddle)
{
    const int s = LineSpace();
    CScStem* high = AddChord(Bar(1), 0, 4, {40});
    CScStem* low = AddChord(Bar(1), 240, 4, {36});
    Beam(high, low);
    ASSERT_EQ(CScNoteMarkMsg::GetStemSide(high), 1);
    ASSERT_EQ(CScNoteMarkMsg::GetStemSide(low), 1);
    ASSERT_LT(high->GetStemMiddleY(), low->GetStemMiddleY() - s / 2);
    CScNoteMarkMsg* strokes = low->ToggleNoteMark(21, false, 0);
    ASSERT_NE(strokes, nullptr);
    EXPECT_NEAR(FigureMiddleY(strokes), high->GetStemMiddleY(), 1);
    CMRect box = strokes->GetGlyphRect();
    EXPECT_NEAR((box.left() + box.right()) / 2 + strokes->GetPosX(), low->GetTopPoint().x(), 2)
        << "on its own stem";

    const int before = high->GetStemLengthNow();
    CScNoteMarkMsg* more = high->ToggleNoteMark(23, false, 0);
    ASSERT_NE(more, nullptr);
    EXPECT_GE(high->GetStemLengthNow(), before + s);
    const int highest = std::min(high->GetStemMiddleY(), low->GetStemMiddleY());
    EXPECT_NEAR(FigureMiddleY(more), highest, 1);
    EXPECT_NEAR(FigureMiddleY(strokes), highest, 1);
}

} // namespace
