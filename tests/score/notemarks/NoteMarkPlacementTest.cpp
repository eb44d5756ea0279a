#include "../notes/NotesFixture.h"
#include "../barattributes/SignatureDrawing.h"

#include "foundation/core/Colors.h"
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notemarks/NoteMarkPositions.h"
#include "score/notes/CScRest.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "settings/env/CIniFile_NoteMarkPos.h"

namespace {

class NoteMarkPlacementTest : public NotesTest
{
protected:
    // The mark's figure box without its margin, in the chord's frame.
    CMRect Figure(CScNoteMarkMsg* mark)
    {
        CMRect box = mark->GetGlyphRect();
        box.DeflateRect(4, 4);
        box.OffsetRect(mark->GetPosX(), mark->GetPosY());
        return box;
    }
    CScNoteMarkMsg* Toggle(CScStem* chord, short kind)
    {
        CScNoteMarkMsg* mark = chord->ToggleNoteMark(kind, false, 0);
        EXPECT_NE(mark, nullptr) << kind;
        return mark;
    }
    // Whether a height lies in the middle of a staff space (lines at 0, -ls, ... -4 ls).
    bool InSpaceMiddle(int y)
    {
        const int ls = LineSpace();
        const int fromLine = ((-y) % ls + ls) % ls;
        return std::abs(fromLine - ls / 2) <= 2;
    }
};

// A staccato stands at the head, opposite the stem, about half a line space off, moved into the middle of
// the nearest staff space when it falls inside the staff.
TEST_F(NoteMarkPlacementTest, AStaccatoStandsAtTheHeadOppositeTheStem)
{
    const int ls = LineSpace();
    // Step 40 lies in the staff's lower half (stem up), step 43 in its upper half (stem down); both heads
    // sit in a space and touch the lines beside it.
    CScStem* up = AddChord(Bar(0), 0, 3, {40});
    CScStem* down = AddChord(Bar(1), 0, 3, {43});
    ASSERT_EQ(CScNoteMarkMsg::GetStemSide(up), 1);
    ASSERT_EQ(CScNoteMarkMsg::GetStemSide(down), 2);

    CScNoteMarkMsg* below = Toggle(up, CScNoteMarkMsg::kStaccato);
    EXPECT_EQ(below->GetPlacement(), CScNoteMarkMsg::kBelow);
    const CMRect underHead = Figure(below);
    EXPECT_GT(underHead.top(), up->GetBottomPoint().y()) << "clear of the head";
    EXPECT_LT(underHead.bottom(), up->GetBottomPoint().y() + ls) << "in the space next to it";
    EXPECT_TRUE(InSpaceMiddle((underHead.top() + underHead.bottom()) / 2));
    EXPECT_NEAR((underHead.left() + underHead.right()) / 2, up->GetBottomPoint().x(), 2);

    CScNoteMarkMsg* above = Toggle(down, CScNoteMarkMsg::kStaccato);
    EXPECT_EQ(above->GetPlacement(), CScNoteMarkMsg::kAbove);
    const CMRect overHead = Figure(above);
    EXPECT_LT(overHead.bottom(), down->GetTopPoint().y());
    EXPECT_GT(overHead.top(), down->GetTopPoint().y() - 2 * ls);
    EXPECT_TRUE(InSpaceMiddle((overHead.top() + overHead.bottom()) / 2));

    // Flipped, it goes to the stem side, beyond the stem's end.
    below->SetPlacementFlipped(true);
    below->ApplyToNote(false, static_cast<unsigned long>(-1));
    EXPECT_EQ(below->GetPlacement(), CScNoteMarkMsg::kAbove);
    EXPECT_LE(Figure(below).bottom(), up->GetTopPoint().y());
}

// Marks that keep outside the staff stand beyond its outer line, whatever the head.
TEST_F(NoteMarkPlacementTest, AnAccentOfAnUpperVoiceStandsAboveTheStaff)
{
    const int ls = LineSpace();
    CScStem* upper = AddChord(Bar(0), 0, 3, {42});
    CScStem* lower = AddChord(Bar(0), 0, 3, {38});
    upper->SetVoice(1);
    lower->SetVoice(2);
    upper->SetStemDirectionByUser(2);
    upper->UpdateStemLayout();
    CScNoteMarkMsg* accent = Toggle(upper, CScNoteMarkMsg::kAccent);
    EXPECT_EQ(accent->GetPlacement(), CScNoteMarkMsg::kAbove) << "upper voice: above even with the stem down";
    EXPECT_LE(Figure(accent).bottom(), -4 * ls - ls / 2 + 1) << "outside the staff";

    CScNoteMarkMsg* under = Toggle(lower, CScNoteMarkMsg::kAccent);
    EXPECT_EQ(under->GetPlacement(), CScNoteMarkMsg::kBelow);
    EXPECT_GE(Figure(under).top(), ls / 2 - 1);
}

TEST_F(NoteMarkPlacementTest, MarksOnOneSideStackOutward)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    CScNoteMarkMsg* staccato = Toggle(chord, CScNoteMarkMsg::kStaccato);
    CScNoteMarkMsg* accent = Toggle(chord, CScNoteMarkMsg::kAccent);
    ASSERT_EQ(accent->GetPlacement(), CScNoteMarkMsg::kBelow);
    CMRect first = staccato->GetGlyphRect();
    first.OffsetRect(staccato->GetPosX(), staccato->GetPosY());
    CMRect second = accent->GetGlyphRect();
    second.OffsetRect(accent->GetPosX(), accent->GetPosY());
    EXPECT_GE(second.top(), first.bottom()) << "the accent goes under the staccato";
    // A fermata has its own side: it does not move the marks below.
    CScNoteMarkMsg* fermata = Toggle(chord, CScNoteMarkMsg::kFermata);
    EXPECT_EQ(fermata->GetPlacement(), CScNoteMarkMsg::kAbove);
    EXPECT_LE(Figure(fermata).bottom(), chord->GetTopPoint().y());
}

// A mark on the heads' side is kept from the outer head there: it moves with that head when the head moves
// without the marks being placed again. A mark beyond the stem's end is kept from the chord.
TEST_F(NoteMarkPlacementTest, AMarkAtTheHeadsFollowsTheHeadItStandsAt)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    ASSERT_EQ(CScNoteMarkMsg::GetStemSide(chord), 1);
    CScNoteHead* head = chord->GetFirstNoteHead();
    CScNoteMarkMsg* staccato = Toggle(chord, CScNoteMarkMsg::kStaccato);
    CScNoteMarkMsg* fermata = Toggle(chord, CScNoteMarkMsg::kFermata);
    ASSERT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kBelow);
    ASSERT_EQ(fermata->GetPlacement(), CScNoteMarkMsg::kAbove);
    EXPECT_TRUE(staccato->IsNoteHeadDir());
    EXPECT_FALSE(fermata->IsNoteHeadDir());
    const int headBefore = head->GetHeadPosY();
    const int staccatoFromHead = staccato->GetPosY() - headBefore;
    const int fermataBefore = fermata->GetPosY();

    head->SetDiat(36);
    head->UpdatePosY(false, false, false);
    ASSERT_EQ(head->GetHeadPosY(), headBefore + 2 * LineSpace());
    EXPECT_EQ(staccato->GetPosY() - head->GetHeadPosY(), staccatoFromHead);
    EXPECT_EQ(fermata->GetPosY(), fermataBefore);

    // A stream keeps the y from the chord: read back at the same chord, the mark stands where it stood.
    CScStreamContext context;
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return staccato->WriteObject(device, &context); }, &ok);
    ASSERT_TRUE(ok);
    kit::ReadDevice device(bytes);
    ASSERT_EQ(ReadObjectKind(device.get(), &context), ScKind::kNoteMark);
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    auto* copy = new CScNoteMarkMsg(chord);
    ASSERT_TRUE(copy->ReadObject(device.get(), length, &context));
    chord->AddSubObject(copy);
    EXPECT_EQ(copy->GetPosY(), staccato->GetPosY());
    EXPECT_TRUE(copy->IsNoteHeadDir());
}

// Beyond the stem's end of a beamed chord a mark also clears the half of the beam past the stem's end.
TEST_F(NoteMarkPlacementTest, AMarkOverABeamedStemStandsClearOfTheBeam)
{
    // Eighths high in the staff, stems down; a fingering (neither kept outside the staff nor centred in a
    // space) flipped below goes under the stem's end.
    CScStem* alone = AddChord(Bar(0), 0, 4, {44});
    CScStem* first = AddChord(Bar(1), 0, 4, {44});
    CScStem* second = AddChord(Bar(1), 240, 4, {44});
    auto* beam = qobject_cast<CScBeam*>(first->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->SetBeamNotes(first, second, true));
    ASSERT_EQ(CScNoteMarkMsg::GetStemSide(alone), 2);
    ASSERT_EQ(CScNoteMarkMsg::GetStemSide(first), 2);
    auto fromStemEnd = [](CScStem* chord) {
        CScNoteMarkMsg* mark = chord->ToggleNoteMark(49, false, 0);
        mark->SetPlacementFlipped(true);
        mark->ApplyToNote(false, static_cast<unsigned long>(-1));
        EXPECT_EQ(mark->GetPlacement(), CScNoteMarkMsg::kBelow);
        return mark->GetPosY() - chord->GetBottomPoint().y();
    };
    const int half = (beam->GetBeamThickness() + 1) / 2;
    EXPECT_EQ(fromStemEnd(first) - fromStemEnd(alone), (half + 1) / 2);
}

TEST_F(NoteMarkPlacementTest, AMarkAtARestStandsAboveOrBelowIt)
{
    auto* rest = new CScRest(Bar(0));
    rest->SetTimePosition(0);
    rest->SetNoteDuration(3, 0);
    Bar(0)->AddSubObject(rest);
    CScNoteMarkMsg* fermata = rest->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
    ASSERT_NE(fermata, nullptr);
    const CMRect restBox = rest->GetBoundRect();
    EXPECT_LE(Figure(fermata).bottom(), restBox.top());
    CScNoteMarkMsg* inverted = rest->ToggleNoteMark(CScNoteMarkMsg::kFermataInverted, false, 0);
    ASSERT_NE(inverted, nullptr);
    EXPECT_GE(Figure(inverted).top(), restBox.bottom());
}

TEST_F(NoteMarkPlacementTest, TremoloStrokesCrossTheStemAtItsMiddle)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    CScNoteMarkMsg* strokes = Toggle(chord, 21);
    const CMRect figure = Figure(strokes);
    const int middle = chord->GetStemMiddleY();
    EXPECT_LE(figure.top(), middle);
    EXPECT_GE(figure.bottom(), middle);
    EXPECT_NEAR((figure.left() + figure.right()) / 2, chord->GetTopPoint().x(), 2);
}

// The recognition puts a mark where the page shows it, also against its rules (an accent above a stem-up
// whole note), and the side lasts through a new layout.
TEST_F(NoteMarkPlacementTest, ARecognisedMarkKeepsTheSideThePageShowed)
{
    CScStem* chord = AddChord(Bar(0), 0, 1, {43});
    auto* accent = new CScNoteMarkMsg(chord);
    accent->SetKind(CScNoteMarkMsg::kAccent);
    accent->SetPlacementSide(chord, true);
    chord->AddSubObject(accent);
    accent->ApplyToNote(true, static_cast<unsigned long>(-1));
    EXPECT_EQ(accent->GetPlacement(), CScNoteMarkMsg::kAbove);
    EXPECT_LE(Figure(accent).bottom(), chord->GetTopPoint().y());
    chord->UpdateStemLayout();
    EXPECT_EQ(accent->GetPlacement(), CScNoteMarkMsg::kAbove);

    auto* staccato = new CScNoteMarkMsg(chord);
    staccato->SetKind(CScNoteMarkMsg::kStaccato);
    staccato->SetPlacementSide(chord, false);
    chord->AddSubObject(staccato);
    staccato->ApplyToNote(true, static_cast<unsigned long>(-1));
    EXPECT_FALSE(staccato->IsPlacementFlipped()) << "below is a stemless chord's own side for it";
    EXPECT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kBelow);
}

TEST_F(NoteMarkPlacementTest, TheNextFormCyclesWithinItsFamilyInOneUndoStep)
{
    const short rows[][2] = {{22, 23}, {23, 20}, {31, 31}, {24, 26}, {35, 32},
                             {46, 44}, {53, 48}, {57, 58}, {68, 67}, {18, 18}};
    for (const auto& row : rows)
        EXPECT_EQ(CScNoteMarkMsg::NextFormKind(row[0]), row[1]) << row[0];

    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    CScNoteMarkMsg* strokes = Toggle(chord, 22);
    CScActionManager* actions = score.GetActionManager();
    actions->StartAction(CMString("Form"), true);
    strokes->SetAttribute(MakeActionCode("ChKn"), 0, nullptr);
    actions->EndAction();
    EXPECT_EQ(strokes->GetKind(), 23);
    actions->Undo();
    EXPECT_EQ(strokes->GetKind(), 22);
}

TEST_F(NoteMarkPlacementTest, AStaffSizeChangeScalesTheMarksOffsetsButNotFromSizeNothing)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    // A fermata over the stem is kept from the chord itself, whose heads this attribute alone leaves where
    // they are.
    CScNoteMarkMsg* mark = Toggle(chord, CScNoteMarkMsg::kFermata);
    ASSERT_EQ(mark->GetAnchorY(), 0);
    mark->SetOffsetPoint(10, 40);
    const struct
    {
        int change;
        CMPoint expected;
    } rows[] = {
        {24036, CMPoint(15, 60)}, {36024, CMPoint(10, 40)}, {36, CMPoint(10, 40)}, {999, CMPoint(10, 40)}};
    for (const auto& row : rows) {
        int change = row.change;
        mark->SetAttribute(MakeActionCode("ChSS"), 0, &change);
        EXPECT_EQ(mark->GetOffsetPoint(), row.expected) << row.change;
    }
}

// A staff made smaller takes its slurs and marks along: their offsets, placed at the old size, shrink with
// the staff steps the notes stand in, in the same undo step as the size.
TEST_F(NoteMarkPlacementTest, AStaffMadeSmallerScalesItsSlursAndMarksWithItsNotes)
{
    CScStem* from = AddChord(Bar(0), 0, 3, {40});
    CScStem* to = AddChord(Bar(0), 960, 3, {42});
    CScNoteMarkMsg* accent = Toggle(from, CScNoteMarkMsg::kAccent);
    accent->SetOffsetPoint(12, 40);
    auto* slur = qobject_cast<CScSlur*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kSlur));
    ASSERT_NE(slur, nullptr);
    ASSERT_TRUE(slur->Connect(from, to));
    slur->SetStartOffset(8, -48);
    slur->SetEndOffset(-8, -60);

    CScActionManager* actions = score.GetActionManager();
    actions->StartAction(CMString("Size"), true);
    upper->ChangeDisplayRate(75);
    actions->EndAction();
    EXPECT_EQ(upper->GetSizePercent(), 75);
    EXPECT_EQ(accent->GetOffsetPoint(), CMPoint(9, 30));
    EXPECT_EQ(slur->GetStartOffset(), CMPoint(8, -36));
    EXPECT_EQ(slur->GetEndOffset(), CMPoint(-8, -45));
    // The lower staff kept its size, and so did nothing of it change.
    EXPECT_EQ(lower->GetSizePercent(), 100);

    actions->Undo();
    EXPECT_EQ(upper->GetSizePercent(), 100);
    EXPECT_EQ(accent->GetOffsetPoint(), CMPoint(12, 40));
    EXPECT_EQ(slur->GetStartOffset(), CMPoint(8, -48));
    EXPECT_EQ(slur->GetEndOffset(), CMPoint(-8, -60));
}

TEST_F(NoteMarkPlacementTest, AMarkOfAnotherVoiceIsGreyAndCannotBeHit)
{
    // The mark is drawn and hit by its glyph: with the music font named, whatever font an earlier test left
    // Qt falling back to for its code point.
    PrepareMusicDrawing();
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    chord->SetVoice(2);
    CScNoteMarkMsg* mark = Toggle(chord, CScNoteMarkMsg::kAccent);
    mark->SetSelected(true);
    QPoint inside(0, 0);
    const CMRect box = mark->GetBoundRect();
    inside = QPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    CScScoreHeadVoice* voices = score.GetHeadVoice();
    ASSERT_NE(voices, nullptr);
    voices->SetCurrentVoice(0);
    EXPECT_EQ(mark->HitPart(nullptr, &inside), 0);
    QPoint outside(box.right() + 20, box.top());
    EXPECT_EQ(mark->HitPart(nullptr, &outside), -1);

    auto draw = [&]() {
        kit::Canvas canvas(300, 300);
        canvas.dc.SetViewportOrg(150, 150);
        mark->Draw(&canvas.dc, &score);
        return canvas.Finish().copy();
    };
    EXPECT_GT(kit::ColourCount(draw(), gColorSelection.rgb()), 0);
    voices->SetCurrentVoice(1);
    EXPECT_EQ(mark->HitPart(nullptr, &inside), -1);
    const QImage other = draw();
    EXPECT_EQ(kit::ColourCount(other, gColorSelection.rgb()), 0);
    EXPECT_GT(kit::ColourCount(other, voices->GetVoiceColor(0).rgb()), 0);
    voices->SetCurrentVoice(0);
}

} // namespace

namespace {

TEST_F(NoteMarkPlacementTest, TheLibrarysPositionFileListsEveryMarkAndMovesThem)
{
    const int ls = LineSpace();
    const int accent = CScNoteMarkMsg::kAccent;
    {
        // The score of the fixture wrote the file with every mark's built-in position.
        CIniFile_NoteMarkPos file;
        ASSERT_TRUE(file.FileExists());
        EXPECT_EQ(file.Get5LineUpPos(kNoteMarkPositionCount - 1), 3);
        EXPECT_EQ(file.GetMarkDirectAuto(accent), BuiltInNoteMarkPosition(accent).nSideOneVoice);
        EXPECT_TRUE(file.GetAlwaysOut5Line(accent));
        // The accent keeps a wider distance from the staff; the staccato's distance is damaged.
        ASSERT_TRUE(file.ReplaceInt(QStringLiteral("NoteMarkPos"),
                                    QString::asprintf("NoteMarkPos%d_5LineUpPos", accent), 15));
        ASSERT_TRUE(file.ReplaceInt(QStringLiteral("NoteMarkPos"),
                                    QString::asprintf("NoteMarkPos%d_NoteDownPos", CScNoteMarkMsg::kStaccato),
                                    600));
        ASSERT_TRUE(file.Save());
    }
    CScScore next;
    EXPECT_EQ(GetNoteMarkStaffGapAbove(accent), 15);
    EXPECT_EQ(GetNoteMarkGapBelow(CScNoteMarkMsg::kStaccato), 3);
    EXPECT_EQ(CIniFile_NoteMarkPos().GetNoteDownPos(CScNoteMarkMsg::kStaccato), 3) << "repaired";

    CScStem* upper = AddChord(Bar(0), 0, 3, {42});
    CScStem* lower = AddChord(Bar(0), 0, 3, {38});
    upper->SetVoice(1);
    lower->SetVoice(2);
    upper->SetStemDirectionByUser(2);
    upper->UpdateStemLayout();
    CScNoteMarkMsg* mark = Toggle(upper, CScNoteMarkMsg::kAccent);
    ASSERT_EQ(mark->GetPlacement(), CScNoteMarkMsg::kAbove);
    EXPECT_LE(Figure(mark).bottom(), -4 * ls - 15 * ls / 6 + 1);
    EXPECT_GE(Figure(mark).bottom(), -4 * ls - 15 * ls / 6 - 2);
}

} // namespace
