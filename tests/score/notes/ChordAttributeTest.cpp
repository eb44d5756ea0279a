/*
 * Drives a chord through three routes an edit can take to it, which are four-letter attribute
 * codes, dragging of its handles, and direct toggle or split calls, and then reads the geometry or
 * the bar's contents back. The codes go through SetAttribute with an untyped pointer, so the
 * caller has to supply data of the width the code is meant to get. Some tests call once per
 * selected chord or head, because such a command must take effect once however many calls it
 * arrives in. The toggle tests also depend on a mark that a command leaves on the chord, which is
 * cleared between one toggle and the next.
 */
#include "NotesFixture.h"

#include "score/notemarks/CScNoteMarkMsg.h"

#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/parts/CScPart.h"
#include "foundation/services/ApplicationMode.h"

#include <cstring>

namespace {

class ChordAttributeTest : public NotesTest
{
protected:
    // A refused pair of notes is recorded as a failure but does not stop the test, and the beam is
    // returned all the same.
    CScBeam* Beam(CScBaseNote* from, CScBaseNote* to)
    {
        auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
        EXPECT_TRUE(beam->SetBeamNotes(from, to, true));
        return beam;
    }
    // The array reference accepts a literal of exactly four characters plus its terminator, so a
    // code of another length does not compile. The value is handed over as the address of a local,
    // which is valid during the call only.
    static void Send(CScStem* chord, const char (&code)[5], int value)
    {
        qint32 data = value;
        chord->SetAttribute(MakeActionCode(code), 0, &data);
    }
};

TEST_F(ChordAttributeTest, StemLengthAndTailCodesLeaveBeamedAndLongChordsAlone)
{
    const int s = LineSpace();
    CScStem* eighth = AddChord(Bar(0), 0, 4, {37});
    CScStem* quarter = AddChord(Bar(0), 480, 3, {37});
    CScStem* a = AddChord(Bar(1), 0, 4, {37});
    CScStem* b = AddChord(Bar(1), 240, 4, {37});
    Beam(a, b);

    // The value counts half line spaces, so 9 asks for four and a half spaces. The expectation
    // multiplies before it halves, because 9 / 2 on its own would lose the half.
    Send(eighth, "StSL", 9);
    EXPECT_EQ(eighth->GetStemLengthNow(), s * 9 / 2);
    // Read after the beam is made, since the beam may have set a new length; this is the value the
    // code has to leave alone.
    const int beamed = a->GetStemLengthNow();
    Send(a, "StSL", 9);
    EXPECT_EQ(a->GetStemLengthNow(), beamed);

    // Of the three chords only the free eighth has a tail to hide: a quarter has none, and under a
    // beam the beam takes the tail's place.
    Send(eighth, "StTH", 1);
    EXPECT_TRUE(eighth->IsTailHidden());
    Send(quarter, "StTH", 1);
    EXPECT_FALSE(quarter->IsTailHidden());
    Send(a, "StTH", 1);
    EXPECT_FALSE(a->IsTailHidden());

    // This code takes a percentage of the present length, so the length is read first and 50 must
    // give half of it.
    const int before = quarter->GetStemLengthNow();
    Send(quarter, "StSP", 50);
    EXPECT_EQ(quarter->GetStemLengthNow(), before / 2);
}

TEST_F(ChordAttributeTest, AFlipOfSeveralSelectedChordsOfOneBeamFlipsItOnce)
{
    QVector<CScStem*> chords;
    // Four chords: a flip by each of them would bring the beam back where it was.
    for (int i = 0; i < 4; ++i)
        chords.append(AddChord(Bar(0), 240 * i, 4, {37}));
    Beam(chords.first(), chords.last());
    // Taken after beaming, so that a stem turned by the beam itself is not mistaken for the flip.
    const unsigned char side = chords.first()->GetAutoStemType();
    // The whole selection is in place before the first code is sent, so each of the four calls
    // finds all four chords selected.
    for (CScStem* chord : chords)
        chord->SetSelected(true);
    for (CScStem* chord : chords)
        chord->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    for (CScStem* chord : chords)
        EXPECT_NE(chord->GetAutoStemType(), side);
}

TEST_F(ChordAttributeTest, ScalingTheSlursOfAChordFromSizeZeroChangesNothing)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {37});
    CScStem* b = AddChord(Bar(0), 480, 3, {39});
    auto* slur = qobject_cast<CScSlur*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kSlur));
    ASSERT_TRUE(slur->Connect(a, b));
    slur->SetStartOffset(10, 40);
    slur->SetEndOffset(-10, 60);
    struct Case
    {
        int value;
        CMPoint start;
        CMPoint end;
    };
    // The thousands hold the old size and the rest the new one: 100050 goes from 100 to 50, which
    // takes the heights 40 and 60 to 20 and 30 and leaves x alone. The value 50 has an old size of
    // 0, which gives no ratio. The cases run on the same slur in this order, so the last one
    // expects what the second left behind.
    const Case cases[] = {
        {100100, {10, 40}, {-10, 60}}, {100050, {10, 20}, {-10, 30}}, {50, {10, 20}, {-10, 30}}};
    for (const Case& c : cases) {
        Send(a, "ChSS", c.value);
        EXPECT_EQ(slur->GetStartOffset(), c.start) << c.value;
        EXPECT_EQ(slur->GetEndOffset(), c.end) << c.value;
    }
}

} // namespace

namespace {

// Adds no members; it gives the handle and splitting tests a suite name of their own while they
// keep the Beam helper.
class ChordHandleTest : public ChordAttributeTest
{
};

TEST_F(ChordHandleTest, TheDotsHandleStopsAtFourSpacesAndABeamedChordOffersNoStemEnd)
{
    const int s = LineSpace();
    CScStem* dotted = AddChord(Bar(0), 0, 3, {37}, 1);
    dotted->ArrangeDots();
    CScStem* a = AddChord(Bar(1), 0, 4, {37});
    CScStem* b = AddChord(Bar(1), 240, 4, {37});
    Beam(a, b);

    // HitPart takes points relative to the chord. It answers 2 for the stem's end, 1 for the dots
    // and -1 where there is no handle.
    QPoint end(dotted->GetStemPosX(), dotted->GetLinePosY());
    EXPECT_EQ(dotted->HitPart(nullptr, &end), 2);
    QPoint beamedEnd(a->GetStemPosX(), a->GetLinePosY());
    EXPECT_EQ(a->HitPart(nullptr, &beamedEnd), -1);

    // The dots' row: a head on a line puts its dot in the space above.
    const int row = dotted->GetDotHeights().value(0);
    // A third of a line space, scaled by the chord's size: at 100 percent this is s * 100 / 300.
    // It moves the point from the dot's left position into the dot.
    const int c = dotted->GetSizePercent() * s / 300;
    QPoint dots(dotted->GetDotPosX() + c, row);
    ASSERT_EQ(dotted->HitPart(nullptr, &dots), 1);
    // The drag acts on the part recorded here, so the result of the hit test has to be stored
    // before the first MouseMove.
    dotted->SetHitPartID(1);
    // Mouse calls take absolute points, hence the added chord position. Ten spaces is well past
    // the limit, so the dots must stop at four.
    QPoint far = dots + QPoint(10 * s, 0) + dotted->GetAbsolutePos();
    dotted->MouseMove(nullptr, &far, 0);
    EXPECT_EQ(dotted->GetDotPosX(), 4 * s);
    // A point left of the chord tests the other limit: the distance stops at 1 and does not reach
    // zero or go negative.
    QPoint left = dotted->GetAbsolutePos() - QPoint(s, 0);
    dotted->MouseMove(nullptr, &left, 0);
    EXPECT_EQ(dotted->GetDotPosX(), 1);
    dotted->MouseUp(nullptr, &left, 0);
    EXPECT_FALSE(dotted->IsEditStarted());
}

TEST_F(ChordHandleTest, AMarkBeyondTheStemEndFollowsTheDraggedStemEnd)
{
    // A staccato flipped to the stem side of an up stem stands above the stem's end.
    const int s = LineSpace();
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    ASSERT_EQ(chord->GetAutoStemType(), 1);
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    ASSERT_NE(staccato, nullptr);
    staccato->SetPlacementFlipped(true);
    // The flip is applied to the note before the position is read, so that fromEnd describes the
    // mark on its new side.
    staccato->ApplyToNote(false, static_cast<unsigned long>(-1));
    // Heights grow downwards, so a mark above the stem's end gives a negative distance.
    const int fromEnd = staccato->GetPosY() - chord->GetLinePosY();
    ASSERT_LT(fromEnd, 0) << "above the stem's end";

    QPoint end(chord->GetStemPosX(), chord->GetLinePosY());
    ASSERT_EQ(chord->HitPart(nullptr, &end), 2);
    chord->SetHitPartID(2);
    QPoint higher = end + QPoint(0, -2 * s) + chord->GetAbsolutePos();
    chord->MouseMove(nullptr, &higher, 0);
    chord->MouseUp(nullptr, &higher, 0);
    // Makes sure the stem's end really moved by two spaces; with an unmoved stem the distance
    // check below would pass without testing anything.
    ASSERT_EQ(chord->GetLinePosY(), end.y() - 2 * s);
    EXPECT_EQ(staccato->GetPosY() - chord->GetLinePosY(), fromEnd) << "it keeps its distance from the end";
}

TEST_F(ChordHandleTest, SplittingTakesTheUnselectedHeadsIntoAChordOfTheirOwn)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37, 39, 41});
    for (int i = 0; i < 3; ++i)
        chord->GetNoteHead(i)->SetSelected(true);
    chord->SplitUnselectedHeads(true);
    EXPECT_EQ(chord->GetNoteHeadCount(), 3) << "every head selected: nothing to split";

    // Of the three heads the middle one, step 39, is now unselected, so it is the one that has to
    // leave.
    chord->GetNoteHead(1)->SetSelected(false);
    chord->SplitUnselectedHeads(true);
    EXPECT_EQ(chord->GetNoteHeadCount(), 2);
    int chords = 0;
    CScStem* other = nullptr;
    // Looks through the bar's direct children instead of trusting a return value, which also shows
    // that the split made one chord and no more.
    for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* found = qobject_cast<CScStem*>(sub)) {
            ++chords;
            if (found != chord)
                other = found;
        }
    }
    ASSERT_EQ(chords, 2);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->GetNoteHeadCount(), 1);
    EXPECT_EQ(other->GetFirstNoteHead()->GetDiat(), 39);
    EXPECT_EQ(other->GetTimePosition(), chord->GetTimePosition());
    EXPECT_EQ(other->GetNoteType(), 3);

    // Given heads move at the chord's place; nothing given makes nothing.
    EXPECT_EQ(chord->SplitHeads({}, true), nullptr);
    // Two heads are left at this point, so moving one leaves one in each chord.
    CScStem* moved = chord->SplitHeads({chord->GetNoteHead(0)}, true);
    ASSERT_TRUE(moved);
    EXPECT_EQ(chord->GetNoteHeadCount(), 1);
    EXPECT_EQ(moved->GetNoteHeadCount(), 1);
    EXPECT_EQ(moved->GetPosX(), chord->GetPosX());
}

} // namespace

namespace {

class ChordToggleTest : public ChordAttributeTest
{
protected:
    // Collects the bar's direct children of type T in bar order. The list is a snapshot, so it is
    // fetched anew after each command.
    template <typename T> QVector<T*> InBar(CScBar* bar)
    {
        QVector<T*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* object = qobject_cast<T*>(sub))
                found.append(object);
        return found;
    }
    // Plays the part of the command's end. While a chord carries the mark, further calls count as
    // repeats of the same command, so a toggle meant as a new one has to come after this.
    static void ClearMarks(CScBar* bar)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* chord = qobject_cast<CScStem*>(sub))
                chord->SetCommandApplied(false);
    }
};

TEST_F(ChordToggleTest, ADynamicCommandOverSeveralHeadsOfOneChordMakesOneDynamic)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37, 39, 41, 43});
    qint16 kind = 5;
    // One call per selected head, as the command does; without the command's mark four toggles would
    // cancel out.
    for (int i = 0; i < 4; ++i)
        chord->SetAttribute(MakeActionCode("Mnmd"), 0, &kind);
    ClearMarks(Bar(0));
    ASSERT_EQ(InBar<CScDynamicMsg>(Bar(0)).size(), 1);
    EXPECT_EQ(InBar<CScDynamicMsg>(Bar(0)).first()->GetDynamicKind(), 5);

    // Another kind replaces it; the same kind takes it away.
    chord->ToggleDynamic(7);
    ClearMarks(Bar(0));
    ASSERT_EQ(InBar<CScDynamicMsg>(Bar(0)).size(), 1);
    EXPECT_EQ(InBar<CScDynamicMsg>(Bar(0)).first()->GetDynamicKind(), 7);
    chord->ToggleDynamic(7);
    ClearMarks(Bar(0));
    EXPECT_TRUE(InBar<CScDynamicMsg>(Bar(0)).isEmpty());
}

// The scan layout draws what a bar holds at the x it stores, not at its time's column: a dynamic given to a
// recognised chord there must stand under that chord, not at the bar's start. The time and the offset from the
// time's column that the notation layout draws it by are the same in both layouts.
TEST_F(ChordToggleTest, ADynamicGivenToAChordStandsUnderItInBothLayouts)
{
    for (const int mode : {ApplicationMode::kScan, ApplicationMode::kNotation}) {
        SCOPED_TRACE(mode);
        ApplicationMode::Set(mode);
        // Each mode gets a bar of its own, so the chord and dynamic of the first round cannot
        // affect the count in the second.
        CScBar* bar = Bar(mode == ApplicationMode::kScan ? 0 : 1);
        CScStem* chord = AddChord(bar, 960, 3, {33});
        // Moves the chord away from where its time alone would put it; otherwise a dynamic placed
        // by time could pass as one placed by the chord.
        chord->SetBasePosX(1200);
        chord->ToggleDynamic(3);
        ClearMarks(bar);
        ASSERT_EQ(InBar<CScDynamicMsg>(bar).size(), 1);
        CScDynamicMsg* dynamic = InBar<CScDynamicMsg>(bar).first();
        const int under = chord->GetBottomPoint().x();
        EXPECT_EQ(dynamic->GetPosX(), chord->GetPosX() + under);
        EXPECT_EQ(dynamic->GetTimePosition(), 960);
        EXPECT_EQ(dynamic->GetTimeSliceOffsetX(), chord->GetTimeSliceOffsetX() + under);
    }
}

TEST_F(ChordToggleTest, AnArpeggioSpansTheHeadsAndASingleHeadTakesOneOnlyWhenForced)
{
    CScStem* single = AddChord(Bar(0), 0, 3, {37});
    EXPECT_EQ(single->ToggleArpeggio(0, false), nullptr);
    ClearMarks(Bar(0));
    EXPECT_TRUE(InBar<CScArpeggioMsg>(Bar(0)).isEmpty());
    EXPECT_NE(single->ToggleArpeggio(0, true), nullptr);
    ClearMarks(Bar(0));

    CScStem* chord = AddChord(Bar(1), 0, 3, {37, 41});
    auto* arpeggio = qobject_cast<CScArpeggioMsg*>(chord->ToggleArpeggio(0, false));
    ASSERT_TRUE(arpeggio);
    CMRect heads = chord->GetHeadsRect();
    // Puts the rectangle's edges in order, so that its top and height can be compared with the
    // arpeggio's.
    heads.NormalizeRect();
    EXPECT_EQ(arpeggio->GetPosY(), heads.top());
    EXPECT_EQ(arpeggio->GetHeight(), heads.Height());
    EXPECT_LT(arpeggio->GetPosX(), chord->GetPosX()) << "left of the heads";
    ClearMarks(Bar(1));
    // A null result also stands for a refused arpeggio, as with the single head above, so the bar
    // is checked as well to show that the old one is gone.
    EXPECT_EQ(chord->ToggleArpeggio(0, false), nullptr) << "the second toggle takes it away";
    EXPECT_TRUE(InBar<CScArpeggioMsg>(Bar(1)).isEmpty());
}

} // namespace
