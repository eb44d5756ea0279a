/*
 * Tests how a note head answers mouse presses, drags, double clicks, attribute commands and
 * repeated actions, on a headless score with no window. Tests build chords through the fixture,
 * drive a head directly, then read back its step, key, positions, ties, selection, previews or
 * undo count. Steps run seven to an octave and keys twelve, so step 35 is key 60 and step 42 is
 * key 72. A chord of type 3 lasts 480 time units, and chords of type 4 are set 240 apart. The
 * preview and preference services are global registrations, so the fixture swaps in its own for
 * each test and puts the headless ones back afterwards.
 */
#include "NotesFixture.h"
#include "../barattributes/SignatureDrawing.h"
#include "kit/HeadlessHost.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTie.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/staves/CScStaff.h"

#include <QPoint>
#include <QVector>

#include <cstring>

namespace {

// Records every preview: the keys of each call.
class RecordingPreview : public HeadlessScNotePreview
{
public:
    // Answers yes, so that a caller who asks for a player first still goes on to PlayNotes.
    bool HasPlayer() const override { return true; }
    void PlayNotes(short, const unsigned char* keys, const unsigned char*, int count, int, unsigned char,
                   QVector<void*>*) override
    {
        // The keys belong to the caller, so they are copied out before the call returns. One entry
        // is kept per call: the outer size counts the sounds, the inner size tells a whole chord
        // from a single head.
        QVector<int> call;
        for (int i = 0; i < count; ++i)
            call.append(keys[i]);
        calls.append(call);
    }
    QVector<QVector<int>> calls;
};

// Fixes the answer to whether editing sounds notes, so a test does not depend on stored
// preferences.
class PlayWhileEditing : public HeadlessScPreferenceStates
{
public:
    explicit PlayWhileEditing(bool on) : m_bOn(on) {}
    bool GetState_EditingNotePlay() const override { return m_bOn; }

private:
    bool m_bOn;
};

class NoteHeadEditTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        // The base SetUp has to come first: these registrations then replace the services it
        // leaves in place. Both objects are passed by address and must stay alive while they are
        // registered.
        ScNotePreview::Register(&preview);
        ScPreferenceStates::Register(&playing);
    }
    void TearDown() override
    {
        // The headless services go back in before the base TearDown takes the score down. A
        // service that a test registered from its own stack, as
        // ThePreviewIsSilentWithThePreferenceOff does, no longer exists by now and must not be
        // called again.
        kit::UseHeadless<ScNotePreview, HeadlessScNotePreview>();
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        NotesTest::TearDown();
    }
    // Makes the tie through the part of the upper staff and then connects it, with a as the start
    // and b as the end. The order matters to tests that read the start head back.
    CScTie* Tie(CScNoteHead* a, CScNoteHead* b)
    {
        auto* tie = qobject_cast<CScTie*>(upper->GetPart()->CreateMultiNodeObject(MakeKindCode("TIE ")));
        tie->Connect(a, b, false);
        return tie;
    }
    // A press on the head's centre and a drag to the head's absolute position moved by (dx, dy), as the
    // selection hands them on: the press, then the moves.
    void PressAndDrag(CScNoteHead* head, int dx, int dy, int modifiers = 0)
    {
        // The press is given relative to the head, half a head to the right of its origin, while
        // the moves below are given in absolute score positions.
        QPoint centre(head->CalcHeadSize() / 2, 0);
        ASSERT_TRUE(head->MouseDown(nullptr, &centre, modifiers));
        const CMPoint start = head->GetAbsolutePos();
        // Moves are measured from this start, which the selection holds and not the head. It is
        // set after the press and before the first move; otherwise dx and dy would count from an
        // older start.
        score.GetSelect()->SetDragStartPos(start);
        QPoint to(start.x() + dx, start.y() + dy);
        head->MouseMove(nullptr, &to, modifiers);
    }
    // The release point is a fixed (0, 0), so the result of a drag has to come from the moves
    // before it.
    void Release(CScNoteHead* head)
    {
        QPoint p;
        head->MouseUp(nullptr, &p, 0);
    }

    RecordingPreview preview;
    // Sound is on by default, so a missing preview in a test means that the head did not ask for
    // one.
    PlayWhileEditing playing{true};
};

TEST_F(NoteHeadEditTest, AVerticalDragMovesOneStepPerHalfLineSpace)
{
    struct Case
    {
        int dy;
        int step;
    };
    // With a staff size of 24 a step is 12 high, and the part of a step left over is dropped: -13
    // gives one step up to 31, -11 gives none, 13 gives one down to 29 and -25 gives two up to 32.
    // Up on the screen is negative y but a higher step.
    for (Case c : {Case{-13, 31}, Case{-11, 30}, Case{13, 29}, Case{-25, 32}}) {
        SCOPED_TRACE(c.dy);
        CScStem* chord = AddChord(Bar(1), 0, 3, {30});
        CScNoteHead* head = chord->GetFirstNoteHead();
        ASSERT_EQ(head->GetStaffSize(), 24);
        PressAndDrag(head, 0, c.dy);
        Release(head);
        EXPECT_EQ(head->GetDiat(), c.step);
        // The chord goes after each case, so that the next one starts again from a single head at
        // step 30 at the same time position.
        chord->Delete(false);
    }
}

TEST_F(NoteHeadEditTest, ADragSoundsTheChordThenTheHeadAndIsOneUndoStep)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {28, 30});
    CScNoteHead* top = chord->GetFirstNoteHead();
    // The first head is the upper one, although 28 is given first to AddChord.
    ASSERT_EQ(top->GetDiat(), 30);
    // Selected before, so that the press changes no selection (a step of its own).
    score.GetSelect()->AddSelectObject(chord, true);
    // Counted after the selection, so that only the drag can add to it.
    const int actions = score.GetActionManager()->GetActionCount();

    PressAndDrag(top, 0, -26); // two steps in one movement
    // Drops the sounds of the press and the first movement; the two calls checked below come from
    // the second movement and the release.
    preview.calls.clear();
    // The distance counts from the press and not from the last movement: 38 up is three steps of
    // 12, so the head goes from 30 to 33, not from 32 to 35.
    QPoint further(top->GetAbsolutePos().x(), score.GetSelect()->GetDragStartPos().y() - 38);
    top->MouseMove(nullptr, &further, 0);
    Release(top);

    EXPECT_EQ(top->GetDiat(), 33);
    EXPECT_EQ(top->GetMIDIKey(), 57);
    // The step move sounds the chord, the changed key then the head alone.
    ASSERT_EQ(preview.calls.size(), 2);
    EXPECT_EQ(preview.calls[0].size(), 2);
    EXPECT_EQ(preview.calls[1], QVector<int>{57});

    // The press, both movements and the release add up to one action, and undoing it brings back
    // the step and the key together: step 33 with key 57 returns to step 30 with key 52.
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), actions + 1);
    score.GetActionManager()->Undo();
    EXPECT_EQ(top->GetDiat(), 30);
    EXPECT_EQ(top->GetMIDIKey(), 52);
}

TEST_F(NoteHeadEditTest, ADoubleClickOnAHeadSelectsItsChordWithTheModifiers)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {38, 42});
    CScStem* b = AddChord(Bar(0), 480, 3, {40});
    CScSelect* select = score.GetSelect();
    // Where the view hands a double click over: a point of the score, through its pages and bars.
    auto doubleClick = [&](CScNoteHead* head, int modifiers) {
        // Unlike the presses in the other tests, this one goes through the score, so the point is
        // the head's place on the pages and the score has to find the head itself.
        QPoint at = GetPositionOnPages(head) + CMPoint(head->CalcHeadSize() / 2, 0);
        return score.MouseDoubleClick(nullptr, &at, modifiers);
    };

    EXPECT_TRUE(doubleClick(a->GetLastNoteHead(), 0));
    EXPECT_TRUE(select->IsObjectSelected(a));
    EXPECT_FALSE(select->IsObjectSelected(a->GetLastNoteHead())) << "the chord, not the head alone";
    EXPECT_EQ(select->GetSelectedCount(), 1);

    EXPECT_TRUE(doubleClick(b->GetFirstNoteHead(), CShortKeyPress::kControl));
    EXPECT_TRUE(select->IsObjectSelected(a)) << "Control adds";
    EXPECT_TRUE(select->IsObjectSelected(b));
}

TEST_F(NoteHeadEditTest, ThePreviewIsSilentWithThePreferenceOff)
{
    PlayWhileEditing off(false);
    // Replaces the fixture's own preference object for the rest of this test. The drag of 30 still
    // moves the head, so the silence comes from the preference and not from a lack of change.
    ScPreferenceStates::Register(&off);
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    PressAndDrag(chord->GetFirstNoteHead(), 0, -30);
    Release(chord->GetFirstNoteHead());
    EXPECT_TRUE(preview.calls.isEmpty());
}

TEST_F(NoteHeadEditTest, ControlClickSoundsTheHeadAndAPlainClickTheChord)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {28, 30});
    CScNoteHead* head = chord->GetFirstNoteHead();
    QPoint centre(head->CalcHeadSize() / 2, 0);
    head->MouseDown(nullptr, &centre, CShortKeyPress::kControl);
    head->MouseDown(nullptr, &centre, 0);
    // One sound per press, in the order of the presses: the Control press gives one key, the plain
    // press both keys of the chord.
    ASSERT_EQ(preview.calls.size(), 2);
    EXPECT_EQ(preview.calls[0].size(), 1);
    EXPECT_EQ(preview.calls[1].size(), 2);
}

TEST_F(NoteHeadEditTest, AVerticalDragOnATinyStaffMovesNothing)
{
    // A bar no system shows has no line space of its own to measure with.
    Bar(3)->SetSystemStaff(nullptr);
    CScStem* chord = AddChord(Bar(3), 0, 3, {30});
    CScNoteHead* head = chord->GetFirstNoteHead();
    // A size of 0 or 1 halves to 0 in whole numbers, which leaves no step height to divide the 40
    // by. The move must still report itself handled and leave the head at step 30.
    ASSERT_LT(head->GetStaffSize(), 2);
    // The press is left out and its result set by hand: part 2 is the up and down drag, as the
    // cases of TheFirstMovementDecidesTheDragAxis show.
    head->SetHitPartID(2);
    score.GetSelect()->SetDragStartPos(head->GetAbsolutePos());
    QPoint to(head->GetAbsolutePos().x(), head->GetAbsolutePos().y() - 40);
    EXPECT_TRUE(head->MouseMove(nullptr, &to, 0));
    Release(head);
    EXPECT_EQ(head->GetDiat(), 30);
}

TEST_F(NoteHeadEditTest, AltClickLeavesACopyThatTakesOverTheTies)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {30});
    CScStem* b = AddChord(Bar(0), 480, 3, {30});
    CScNoteHead* head = a->GetFirstNoteHead();
    CScTie* tie = Tie(head, b->GetFirstNoteHead());
    // The head is selected before the actions are counted, so that the one action expected at the
    // end is the copying alone.
    score.GetSelect()->SelectObject(head, 0, false);
    const int actions = score.GetActionManager()->GetActionCount();

    QPoint centre(head->CalcHeadSize() / 2, 0);
    ASSERT_TRUE(head->MouseDown(nullptr, &centre, CShortKeyPress::kAlt));

    ASSERT_EQ(a->GetNoteHeadCount(), 2);
    // Both heads have the same key, so their order in the chord is not relied on: the copy is
    // whichever one is not the clicked head.
    CScNoteHead* copy = a->GetNoteHead(0) == head ? a->GetNoteHead(1) : a->GetNoteHead(0);
    EXPECT_EQ(copy->GetMIDIKey(), head->GetMIDIKey());
    EXPECT_EQ(head->GetTieCount(), 0);
    EXPECT_EQ(copy->GetTieCount(), 1);
    // The tie's own start has to change along with the two heads' tie lists, or the tie and the
    // heads would disagree about who is joined.
    EXPECT_EQ(tie->GetStartNoteHead(), copy);
    EXPECT_EQ(head->GetHitPartID(), 2); // a drag that follows moves the clicked head
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), actions + 1);
}

// A digit of a number staff is taken where it is inked: along the middle row of its box the press hits the
// digit on its strokes and misses it beside and between them.
TEST_F(NoteHeadEditTest, ANumberStaffHeadIsHitOnItsInkedDigitOnly)
{
    PrepareMusicDrawing();
    upper->SetStaffType(CScStaff::kTypeNumber, false);
    CScStem* chord = AddChord(Bar(1), 0, 3, {30});
    CScNoteHead* head = chord->GetFirstNoteHead();
    ASSERT_TRUE(chord->IsOnNumberStaff());
    const CMRect box = head->GetBoundRect();
    // The row needs room for at least one hit and one miss.
    ASSERT_GT(box.Width(), 2);
    const int y = (box.top() + box.bottom()) / 2;
    int hits = 0;
    int misses = 0;
    for (int x = box.left(); x < box.right(); ++x) {
        QPoint at(x, y);
        (head->HitPart(nullptr, &at) == 5 ? hits : misses) += 1;
    }
    // Both counts are needed: a test against the whole box would give hits but no misses, and a
    // digit that was never found only misses.
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
    QPoint corner(box.left(), box.top());
    EXPECT_NE(head->HitPart(nullptr, &corner), 5);
    // Back to type 0, so that the number staff does not outlast this test.
    upper->SetStaffType(0, false);
}

// A stretched head of a chord that is not selected is dragged sideways alone: the chord stays where it is.
TEST_F(NoteHeadEditTest, AStretchedHeadIsDraggedSidewaysWithoutItsChord)
{
    CScStem* chord = AddChord(Bar(1), 480, 3, {30, 34});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetStretch(true);
    const int chordX = chord->GetAbsolutePos().x();
    const int headX = head->GetPosX();
    PressAndDrag(head, 30, 0);
    // A movement of 30 across and 0 down makes this the sideways drag, part 3.
    ASSERT_EQ(head->GetHitPartID(), 3);
    Release(head);
    EXPECT_EQ(chord->GetAbsolutePos().x(), chordX);
    // The head's own x takes up the whole 30, while the chord's absolute x stays and the other
    // head keeps its x of 0.
    EXPECT_EQ(head->GetPosX(), headX + 30);
    EXPECT_EQ(chord->GetNoteHead(1)->GetPosX(), 0);
}

TEST_F(NoteHeadEditTest, TheFirstMovementDecidesTheDragAxis)
{
    struct Case
    {
        int dx;
        int dy;
        short part;
    };
    // Sideways, part 3, needs dx to be larger than dy in size, whatever the signs. Equal
    // distances, as in 3 and 3, go to the up and down drag, part 2.
    for (Case c : {Case{3, 3, 2}, Case{4, 3, 3}, Case{0, -1, 2}, Case{-5, 2, 3}}) {
        CScStem* chord = AddChord(Bar(1), 0, 3, {30});
        CScNoteHead* head = chord->GetFirstNoteHead();
        PressAndDrag(head, c.dx, c.dy);
        EXPECT_EQ(head->GetHitPartID(), c.part) << c.dx << "," << c.dy;
        Release(head);
        chord->Delete(false);
    }
}

// A head dragged sideways moves its chord's time slice by the rule its modifiers choose, read from the bits
// the view hands on: alone, the later slices stretch with it; Control keeps it between its neighbours; Shift
// scales both sides. Slices at x 0, 100, 200 and 300 of 400; the chord at the third is dragged 40 right.
TEST_F(NoteHeadEditTest, ASidewaysDragMovesTheSliceByTheRuleOfItsModifiers)
{
    // The dragged slice goes from 200 to about 240. With no modifier the 200 to its right shrink
    // to 160, so 300 lands near 240 + 80, and the expected values are one below the even 240 and
    // 320. With Control the slice at 300 stays. With Shift the left side also scales by 240/200,
    // which takes 100 to 120, and the right side gives exactly 320.
    const struct
    {
        int modifiers;
        QVector<int> xs;
    } cases[] = {
        {0, {0, 100, 239, 319}},
        {CShortKeyPress::kControl, {0, 100, 240, 300}},
        {CShortKeyPress::kShift, {0, 120, 240, 320}},
    };
    CScGuideBar* column = Bar(1)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    // The column's own slices are removed, so that the four made below are the ones the drag works
    // on.
    for (CScObject* sub = column->GetFirstSubObject(); sub;) {
        // The next object is read before Delete, as the deleted one may no longer lead on to it.
        CScObject* next = sub->GetNextObject();
        if (sub->IsKindOf(ScKind::kTimeSlice))
            sub->Delete(false);
        sub = next;
    }
    // The notes start at 0 and the widths are 400, so the slice positions can be read as plain
    // distances with an end at 400.
    column->SetPosNoteStart(0);
    column->SetWidthPreview(0);
    column->SetViewWidth(400);
    column->SetIdealNoteViewWidth(400);
    QVector<CScTimeSlice*> slices;
    for (int i = 0; i < 4; ++i) {
        auto* slice = new CScTimeSlice(column);
        slice->SetTimePosition(480 * i);
        column->AddSubObject(slice);
        slices.append(slice);
        AddChord(Bar(1), 480 * i, 3, {30});
    }
    // Time 960 is 480 * 2, the chord at the third slice.
    CScStem* dragged = Bar(1)->FindStemAt(960, 0, true);
    ASSERT_NE(dragged, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers);
        // The same chord is dragged in every case, so the slices are put back to 0, 100, 200 and
        // 300 first; otherwise the drags would add up.
        for (int i = 0; i < 4; ++i)
            slices[i]->SetBasePosX(100 * i);
        CScNoteHead* head = dragged->GetFirstNoteHead();
        PressAndDrag(head, 40, 0, c.modifiers);
        ASSERT_EQ(head->GetHitPartID(), 3);
        Release(head);
        QVector<int> xs;
        for (CScTimeSlice* slice : slices)
            xs.append(slice->GetBasePosX());
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(NoteHeadEditTest, ShiftControlDragMovesTheChordItself)
{
    CScStem* chord = AddChord(Bar(1), 480, 3, {30});
    CScNoteHead* head = chord->GetFirstNoteHead();
    const int x0 = chord->GetAbsolutePos().x();
    // With both modifiers the chord itself takes the full 30, so the result is read from the
    // chord's position and not from a time slice.
    PressAndDrag(head, 30, 0, CShortKeyPress::kShift | CShortKeyPress::kControl);
    Release(head);
    EXPECT_EQ(chord->GetAbsolutePos().x(), x0 + 30);
}

TEST_F(NoteHeadEditTest, TheAccidentalIsDraggedOnlyToTheLeftWithinTwentyLineSpaces)
{
    CScStem* chord = AddChord(Bar(1), 0, 3, {30});
    CScNoteHead* head = chord->GetFirstNoteHead();
    const int s = head->GetStaffSize();
    struct Case
    {
        int dx;
        int x;
    };
    // A drag to the left is taken as it is, one to the right stops at 0, and a far one stops 20
    // staff sizes left of the head. For a head at x 0 and a size of 24, -2400 is held at -480.
    for (Case c : {Case{-50, -50}, Case{40, 0}, Case{-100 * s, head->GetPosX() - 20 * s}}) {
        // Part 4 is the accidental. No press is sent, so the state of a drag is set by hand and
        // put back for each case, as the positions would otherwise carry over.
        head->SetHitPartID(4);
        head->SetDragStart(false);
        score.GetSelect()->SetDragStartPos(CMPoint(0, 0));
        head->SetVarietyPosX(0);
        head->SetPosDragOrigin(CMPoint(0, 0));
        head->SetEditStarted(true); // the drag is under way
        QPoint to(c.dx, 0);
        head->MouseMove(nullptr, &to, 0);
        EXPECT_EQ(head->GetVarietyPosX(), c.x) << c.dx;
    }
    // No release follows the moves, so the edit is ended by hand.
    head->SetEditStarted(false);
}

TEST_F(NoteHeadEditTest, PartScoresRepeatAHeadDragFromItsKey)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35});
    CScNoteHead* head = chord->GetFirstNoteHead();
    // The first byte is the new key and the last the accidental style. The step 36 is not in the
    // data and has to follow from key 62, the D above step 35.
    unsigned char data[3] = {62, 0, 1};
    head->CompleteAction(MakeActionCode("CNHI"), data);
    EXPECT_EQ(head->GetMIDIKey(), 62);
    EXPECT_EQ(head->GetDiat(), 36);
    EXPECT_EQ(head->GetVarietyStyle(), 1);
    head->CompleteAction(MakeActionCode("CNHI"), nullptr); // nothing without data
    EXPECT_EQ(head->GetMIDIKey(), 62);

    // This action needs no data, unlike the one before it: it adds a second head to the chord.
    head->CompleteAction(MakeActionCode("OCNH"), nullptr);
    EXPECT_EQ(chord->GetNoteHeadCount(), 2);
}

TEST_F(NoteHeadEditTest, CommandsOfTheHead)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35});
    CScNoteHead* head = chord->GetFirstNoteHead();

    struct DurationCase
    {
        short sent;
        short stored;
    };
    // Ratios from 1 to 150 are stored as sent. A value outside goes to 100 and not to the nearest
    // limit, so 151 gives 100 and not 150.
    for (DurationCase c :
         {DurationCase{0, 100}, DurationCase{151, 100}, DurationCase{150, 150}, DurationCase{1, 1}}) {
        head->SetAttribute(MakeActionCode("CDur"), 0, &c.sent);
        EXPECT_EQ(head->GetRealDurRatio(), c.stored) << c.sent;
    }

    struct ShapeCase
    {
        unsigned char from;
        unsigned char to;
    };
    // The command goes on to the next shape, as 3 to 4, but 20 returns to 0 instead of reaching
    // 21, and 35 returns to 21.
    for (ShapeCase c : {ShapeCase{20, 0}, ShapeCase{35, 21}, ShapeCase{3, 4}}) {
        head->SetHeadType(c.from);
        head->SetAttribute(MakeActionCode("ChKn"), 0, nullptr);
        EXPECT_EQ(head->GetHeadType(), c.to) << int(c.from);
    }
}

// A head taken out of a beamed chord turns the chord's stem, and the beam with it: the beam is redrawn where it
// stood, not only the chord.
TEST_F(NoteHeadEditTest, DeletingAHeadOfABeamedChordRefreshesItsBeam)
{
    QVector<CScStem*> chords;
    for (int i = 0; i < 3; ++i)
        chords.append(AddChord(Bar(0), 240 * i, 4, i == 1 ? QVector<int>{20, 50} : QVector<int>{20}));
    auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(chords[0], chords[2], true));
    // Measured before the head goes, because the beam may stand elsewhere afterwards and it is the
    // old place that has to be redrawn.
    CMRect before = beam->GetTotalBoundRect();
    ASSERT_FALSE(before.IsRectEmpty());
    // The beam's rectangle is relative to the beam, and the refresh rectangle is in page
    // positions, so it is shifted before the two are compared.
    before.OffsetRect(GetPositionOnPages(beam));
    // Emptied here, so that what is marked below comes from the deletion and not from building the
    // chords and the beam.
    score.SetRefreshRect(nullptr);
    CScNoteHead* gone = chords[1]->GetNoteHead(0);
    gone->SetAttribute(MakeActionCode("DelO"), 0, nullptr);
    ASSERT_EQ(chords[1]->GetNoteHeadCount(), 1);
    CMRect marked = score.GetRefreshRect();
    EXPECT_TRUE(marked.PtInRect(before.TopLeft()) && marked.PtInRect(before.BottomRight()))
        << "beam " << before.left() << "," << before.top() << " " << before.right() << "," << before.bottom();
}

// A head's size changes its chord's stem: a beamed chord keeps meeting its beam, and a grace chord that
// begins a beam gives the beam its size.
TEST_F(NoteHeadEditTest, AHeadsSizeKeepsItsChordOnItsBeam)
{
    QVector<CScStem*> chords;
    for (int i = 0; i < 3; ++i)
        chords.append(AddChord(Bar(0), 240 * i, 4, {30 + 4 * i}));
    auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(chords[0], chords[2], true));
    const qint32 sizes[] = {60, 200};
    for (qint32 size : sizes) {
        // The heads change one at a time and all three stems are checked after each, so the stems
        // must also meet the beam while the sizes are still mixed.
        for (CScStem* chord : chords) {
            qint32 sent = size;
            chord->GetFirstNoteHead()->SetAttribute(MakeActionCode("SymZ"), 0, &sent);
            EXPECT_EQ(chord->GetFirstNoteHead()->GetSizePercent(), size);
            for (CScStem* each : chords)
                EXPECT_EQ(each->GetLinePosY(), beam->GetBeamPosYAt(each)) << size << " stem on the beam";
        }
    }

    // Only a grace chord takes the grace size; the first of its beam hands it to the beam.
    qint32 grace = 70;
    // On a chord that is not a grace chord the command returns 0 and the size stays at the 200 of
    // the last pass.
    EXPECT_EQ(chords[1]->GetFirstNoteHead()->SetAttribute(MakeActionCode("GraZ"), 0, &grace), 0);
    EXPECT_EQ(chords[1]->GetFirstNoteHead()->GetSizePercent(), 200);
    for (CScStem* chord : chords)
        chord->SetGrace(true);
    chords[0]->GetFirstNoteHead()->SetAttribute(MakeActionCode("GraZ"), 0, &grace);
    EXPECT_EQ(chords[0]->GetFirstNoteHead()->GetSizePercent(), 70);
    EXPECT_EQ(beam->GetSizePercent(), 70);
}

TEST_F(NoteHeadEditTest, TwoSelectedHeadsOfAChordToggleANoteMarkOnce)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30, 32});
    for (int i = 0; i < 2; ++i)
        chord->GetNoteHead(i)->SetFlag(CScObject::kFlagSelected, true, false);
    auto marks = [chord] {
        int count = 0;
        // Deleted marks can still be in the list, so they are not counted.
        for (CScObject* sub = chord->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += sub->IsKindOf(ScKind::kNoteMark) && !sub->IsDeleted() ? 1 : 0;
        return count;
    };
    const int before = marks();
    qint16 kind = 1;
    for (int i = 0; i < 2; ++i)
        chord->GetNoteHead(i)->SetAttribute(MakeActionCode("Mnmk"), 0, &kind);
    // The command toggles and both selected heads receive it. If each acted, the second would take
    // away the mark of the first and the count would be back at its start.
    EXPECT_EQ(marks(), before + 1);
}

TEST_F(NoteHeadEditTest, EnharmonicChangeTowardsFlatsSpellsCSharpAsDFlat)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetMIDIKey(61);
    head->SetVarietyShow(true);
    // Key 61 at step 35 is one above the natural 60, so it is spelled with a sharp, kind 1.
    ASSERT_EQ(head->CalcVarietyKind(true), 1);
    unsigned char mode = 1;
    head->SetAttribute(MakeActionCode("CEnh"), 0, &mode);
    // The next step, 36, is naturally key 62, so key 61 there needs a flat, kind 2. The spelling
    // changes and the sound does not.
    EXPECT_EQ(head->GetDiat(), 36);
    EXPECT_EQ(head->GetMIDIKey(), 61);
    EXPECT_EQ(head->CalcVarietyKind(false), 2);
}

TEST_F(NoteHeadEditTest, AnEnharmonicChangeKeepsThePitchThroughTheBarsNextPass)
{
    // The key's B flat, respelled, is an A sharp that must show its sharp: the notation layout's pass reads
    // the key from what is written, and an A without one would sound a semitone lower.
    Bar(0)->SetKeySign(2, 1);
    CScStem* chord = AddChord(Bar(0), 0, 3, {41});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetMIDIKey(70);
    unsigned char mode = 0;
    head->SetAttribute(MakeActionCode("CEnh"), 0, &mode);
    // The pass runs after the respelling and before the checks. Step 40 is naturally key 69, so a
    // key of 70 afterwards shows that the sharp was written and read.
    Bar(0)->RefreshInVrcMode();
    Bar(0)->UpdateAccidentalVisibility();
    EXPECT_EQ(head->GetDiat(), 40);
    EXPECT_EQ(head->GetMIDIKey(), 70);
    EXPECT_EQ(head->CalcVarietyKind(true), 1);
}

TEST_F(NoteHeadEditTest, AnOctaveCommandOnASelectedTieChainMovesItOnce)
{
    QVector<CScNoteHead*> heads;
    for (int i = 0; i < 3; ++i)
        heads.append(AddChord(Bar(0), i * 480, 3, {35})->GetFirstNoteHead());
    Tie(heads[0], heads[1]);
    Tie(heads[1], heads[2]);
    for (CScNoteHead* head : heads)
        head->SetFlag(CScObject::kFlagSelected, true, false);
    unsigned char up = 1;
    // Each head of the chain receives the command. If each moved the whole chain, key 60 would
    // rise three octaves to 96; one move gives 72 and step 42.
    for (CScNoteHead* head : heads)
        head->SetAttribute(MakeActionCode("CMOO"), 0, &up);
    for (CScNoteHead* head : heads) {
        EXPECT_EQ(head->GetMIDIKey(), 72);
        EXPECT_EQ(head->GetDiat(), 42);
    }
}

TEST_F(NoteHeadEditTest, AVelocityRampRunsOverTheSelectedChords)
{
    QVector<CScNoteHead*> heads;
    for (int i = 0; i < 4; ++i) {
        heads.append(AddChord(Bar(0), i * 480, 3, {35})->GetFirstNoteHead());
        heads.last()->SetFlag(CScObject::kFlagSelected, true, false);
    }
    qint32 record[3] = {1, 40, 80};
    // Every selected head receives the command; the first does the ramp.
    for (CScNoteHead* head : heads)
        head->SetAttribute(MakeActionCode("CVel"), 0, record);
    QVector<int> velocities;
    for (CScNoteHead* head : heads)
        velocities.append(head->GetVelocity());
    // The ramp from 40 to 80 has three equal parts over four chords: 40, 53.3, 66.7 and 80, with
    // fractions dropped, so the third is 66 and not 67.
    EXPECT_EQ(velocities, (QVector<int>{40, 53, 66, 80}));
}

TEST_F(NoteHeadEditTest, StepMovesStayWithinTheStepRange)
{
    struct Case
    {
        int from;
        short n;
        int to;
    };
    // Steps are held between 0 and 74: 73 + 5 stops at 74 and 2 - 9 at 0. Step 74 is a G with key
    // 127, the highest MIDI key, so one step more would leave the key range.
    for (Case c : {Case{73, 5, 74}, Case{74, 1, 74}, Case{2, -9, 0}, Case{30, 2, 32}}) {
        CScStem* chord = AddChord(Bar(2), 0, 3, {c.from});
        CScNoteHead* head = chord->GetFirstNoteHead();
        head->MoveSteps(c.n, false);
        EXPECT_EQ(head->GetDiat(), c.to) << c.from << " by " << c.n;
        EXPECT_LE(head->GetMIDIKey(), 127);
        chord->Delete(false);
    }
}

TEST_F(NoteHeadEditTest, AccidentalStyleKeepsTheAccidentalBits)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetVarietyInfo(0x05);
    unsigned char style = 2;
    head->SetAttribute(MakeActionCode("CVaP"), 0, &style);
    // The style sits in the top two bits: 2 shifted left by 6 is 0x80, and with the kept 0x05 this
    // makes 0x85.
    EXPECT_EQ(head->GetVarietyInfo(), 0x85);
    EXPECT_EQ(head->GetVarietyStyle(), 2);
}

TEST_F(NoteHeadEditTest, StaffSizeChangeWithOldSizeZeroChangesNoTie)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {35});
    CScStem* b = AddChord(Bar(0), 480, 3, {35});
    CScTie* tie = Tie(a->GetFirstNoteHead(), b->GetFirstNoteHead());
    tie->SetStartOffset(3, 40);
    // The number packs the old size times 1000 plus the new one, so 75 means an old size of 0 and
    // a new one of 75. There is no ratio to scale by, and the tie keeps its offset.
    qint32 zero = 75;
    a->GetFirstNoteHead()->SetAttribute(MakeActionCode("ChSS"), 0, &zero);
    EXPECT_EQ(tie->GetStartOffset(), CMPoint(3, 40));
    // An old size of 100 and a new one of 75: the y offset goes from 40 to 40 * 75 / 100 = 30, and
    // the x offset of 3 stays.
    qint32 scaled = 100075;
    a->GetFirstNoteHead()->SetAttribute(MakeActionCode("ChSS"), 0, &scaled);
    EXPECT_EQ(tie->GetStartOffset(), CMPoint(3, 30));
}

TEST_F(NoteHeadEditTest, SwingOutsideTheNoteTypesDoesNothing)
{
    CScStem* first = AddChord(Bar(0), 0, 4, {35});
    CScStem* second = AddChord(Bar(0), 240, 4, {35});
    // Passed to the command as raw memory, so the order and types of these fields have to match
    // what it reads.
    struct Record
    {
        double percent;
        unsigned char type;
    };
    for (unsigned char type : {0, 10, 200}) {
        Record r{67.0, type};
        first->GetFirstNoteHead()->SetAttribute(MakeActionCode("SSwg"), 0, &r);
        EXPECT_EQ(first->GetFirstNoteHead()->GetRealDurRatio(), 100) << int(type);
    }
    Record eighths{67.0, 4};
    first->GetFirstNoteHead()->SetAttribute(MakeActionCode("SSwg"), 0, &eighths);
    second->GetFirstNoteHead()->SetAttribute(MakeActionCode("SSwg"), 0, &eighths);
    // 67 is 17 above an even 50, so the first eighth lasts 100 + 17 and the second 100 - 17
    // percent. The second also starts later by the same 17, so the pair still fills its time.
    EXPECT_EQ(first->GetFirstNoteHead()->GetRealDurRatio(), 117);
    EXPECT_EQ(second->GetFirstNoteHead()->GetRealDurRatio(), 83);
    EXPECT_EQ(second->GetFirstNoteHead()->GetOffsetTimeRatio(), 17);
}

TEST_F(NoteHeadEditTest, PlayDurationOfATieChainEndsAtACycle)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {35});
    CScStem* b = AddChord(Bar(0), 480, 3, {35});
    CScNoteHead* first = a->GetFirstNoteHead();
    CScNoteHead* last = b->GetFirstNoteHead();
    Tie(first, last);
    last->SetRealDurRatio(50);
    // The first head counts in full and the last by its ratio of 50, half of 480.
    EXPECT_EQ(first->GetPlayDuration(), 480 + 240);

    // A damaged file ties the last head back to the first.
    auto* back = qobject_cast<CScTie*>(upper->GetPart()->CreateMultiNodeObject(MakeKindCode("TIE ")));
    // Set up piece by piece instead of through Tie(): both ends and both heads' lists get the
    // backward tie, which closes the ring from first to last and back.
    back->SetStartNoteHead(last);
    back->SetEndNoteHead(first);
    last->AddTie(back);
    first->AddTie(back);
    // The walk has to stop when it comes back to the first head, or it would never end. The result
    // is two full lengths of 480.
    EXPECT_EQ(first->GetPlayDuration(), 960);
}

} // namespace
