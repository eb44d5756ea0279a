#include "../notes/NotesFixture.h"

#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/DeferredRelayout.h"

#include <memory>
#include <ostream>

namespace {

// Notes entered into a full bar of 4/4 at 480 ticks a quarter: the new note takes the time it covers from
// the notes of its voice, which are shortened, split or removed, so the voice still fills the bar.
class BarInsertNoteTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ASSERT_EQ(score.GetNoteTicks(3, 0), 480);
        // Eighths in the lower staff give the column a slice at every eighth, so every time has its x.
        for (int t = 0; t < 1920; t += 240)
            AddChord(Bar(0, lower), t, 4, {20});
        Bar(0)->UpdateLayoutAndSpacing(0);
    }
    // (kind, time, ticks) of the voice's notes in bar order; kind 1 for a rest.
    QVector<QVector<int>> Voice(unsigned char voice = 1)
    {
        QVector<QVector<int>> notes;
        for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (note && !note->IsDeleted() && note->GetVoice() == voice)
                notes.append({sub->IsKindOf(ScKind::kRest) ? 1 : 0, note->GetTimePosition(),
                              note->GetDuration(false)});
        }
        return notes;
    }
    CScBaseNote* NoteAt(int time, unsigned char voice = 1)
    {
        for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (note && !note->IsDeleted() && note->GetVoice() == voice && note->GetTimePosition() == time)
                return note;
        }
        return nullptr;
    }
    int XAt(int time) { return Bar(0)->GetSuperGuideBar()->GetPosXAtTime(time, 0); }
    // Puts the notes (type, dots) one after the other from time 0 in voice 1 of the upper bar, at step 30.
    void Fill(const QVector<QPair<int, int>>& values)
    {
        int time = 0;
        for (const auto& value : values) {
            CScStem* chord = AddChord(Bar(0), time, static_cast<unsigned char>(value.first), {30},
                                      static_cast<unsigned char>(value.second));
            time += chord->GetDuration(false);
        }
    }
    // A template not in the bar, as the palette and the mouse hold it.
    std::unique_ptr<CScBaseNote> Template(bool rest, unsigned char type, unsigned char dots = 0)
    {
        if (rest) {
            auto note = std::make_unique<CScRest>(nullptr);
            note->SetNoteDuration(type, dots);
            return note;
        }
        auto chord = std::make_unique<CScStem>(nullptr);
        chord->SetNoteDuration(type, dots);
        auto* head = new CScNoteHead(chord.get());
        head->SetDiat(34);
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(34, 0)));
        chord->InsertNoteHead(head);
        return chord;
    }
    static bool Tied(CScBaseNote* a, CScBaseNote* b)
    {
        auto* x = qobject_cast<CScStem*>(a);
        auto* y = qobject_cast<CScStem*>(b);
        if (!x || !y || !x->GetFirstNoteHead() || !y->GetFirstNoteHead())
            return false;
        CScTie* tie = x->GetFirstNoteHead()->GetTieStartingHere();
        return tie && y->GetFirstNoteHead()->GetTieEndingHere() == tie;
    }
};

struct InsertRow
{
    const char* name;
    QVector<QPair<int, int>> bar; // (type, dots) from time 0
    bool rest;
    unsigned char type;
    int time;
    QVector<QVector<int>> expected; // (kind, time, ticks)
};

void PrintTo(const InsertRow& row, std::ostream* out)
{
    *out << row.name;
}

class BarInsertNoteTableTest : public BarInsertNoteTest, public ::testing::WithParamInterface<InsertRow>
{
};

TEST_P(BarInsertNoteTableTest, TheNewNoteTakesItsTimeFromItsNeighbours)
{
    const InsertRow& row = GetParam();
    Fill(row.bar);
    ASSERT_EQ(Bar(0)->GetSuperGuideBar()->GetTimeFromPosX(XAt(row.time), 1, nullptr), row.time);
    auto note = Template(row.rest, row.type);
    CScObject* inserted = Bar(0)->InsertNote(note.get(), XAt(row.time), 1, 0, 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(static_cast<CScBaseNote*>(inserted)->GetTimePosition(), row.time);
    EXPECT_EQ(Voice(), row.expected);
    EXPECT_EQ(Bar(0)->GetVoiceDuration(1, true), 1920) << "the bar stays full";
    EXPECT_EQ(GetDeferredRelayoutDepth(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, BarInsertNoteTableTest,
    ::testing::Values(
        InsertRow{"shortens the note before", {{2, 0}, {2, 0}}, false, 3, 480,
                  {{0, 0, 480}, {0, 480, 480}, {0, 960, 960}}},
        InsertRow{"splits a whole note around itself", {{1, 0}}, false, 3, 480,
                  {{0, 0, 480}, {0, 480, 480}, {0, 960, 960}}},
        InsertRow{"removes the notes it covers and moves what is left", {{3, 0}, {3, 0}, {3, 0}, {3, 0}}, false,
                  2, 240, {{0, 0, 240}, {0, 240, 960}, {0, 1200, 240}, {0, 1440, 480}}},
        InsertRow{"moves the rest of a note it begins on", {{2, 0}, {2, 0}}, true, 3, 0,
                  {{1, 0, 480}, {0, 480, 480}, {0, 960, 960}}},
        InsertRow{"keeps a dotted note's tail", {{2, 1}, {3, 0}}, false, 4, 240,
                  {{0, 0, 240}, {0, 240, 240}, {0, 480, 960}, {0, 1440, 480}}},
        InsertRow{"a rest takes a chord's time", {{2, 0}, {2, 0}}, true, 3, 960,
                  {{0, 0, 960}, {1, 960, 480}, {0, 1440, 480}}},
        InsertRow{"on a note of its own length it replaces it", {{3, 0}, {3, 0}, {2, 0}}, true, 3, 480,
                  {{0, 0, 480}, {1, 480, 480}, {0, 960, 960}}}));
// clang-format on

// A click places the value on the nearest position of its grid (the value or the beat, the shorter) where it
// fits in the bar, and the time it skips in its voice becomes rests: no 32nd fragments, no holes, no ties.
struct ClickRow
{
    const char* name;
    QVector<QPair<int, int>> bar; // (type, dots) from time 0 in voice 1
    bool rest;
    unsigned char type;
    unsigned char dots;
    int clickTime;                  // the click's x is this time's x in the column, plus a third of a head
    QVector<QVector<int>> expected; // (kind, time, ticks)
};

void PrintTo(const ClickRow& row, std::ostream* out)
{
    *out << row.name;
}

class BarClickPlacementTest : public BarInsertNoteTest, public ::testing::WithParamInterface<ClickRow>
{
};

TEST_P(BarClickPlacementTest, AClickPlacesTheValueOnItsGridAndFillsWhatItSkips)
{
    const ClickRow& row = GetParam();
    Fill(row.bar);
    Bar(0)->UpdateLayoutAndSpacing(0);
    auto note = Template(row.rest, row.type, row.dots);
    const int x = XAt(row.clickTime) + Bar(0)->GetSuperGuideBar()->GetNoteHeadWidth() / 3;
    CScObject* inserted = Bar(0)->InsertNote(note.get(), x, 1, 1, 1);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(Voice(), row.expected);
    EXPECT_EQ(GetDeferredRelayoutDepth(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, BarClickPlacementTest,
    ::testing::Values(
        ClickRow{"a quarter clicked past the third eighth goes to the beat, a half rest before it", {}, false, 3, 0,
                 1000, {{1, 0, 960}, {0, 960, 480}}},
        ClickRow{"a quarter clicked after a quarter fills the beat between with a rest", {{3, 0}}, false, 3, 0,
                 1440, {{0, 0, 480}, {1, 480, 960}, {0, 1440, 480}}},
        ClickRow{"a half clicked near the bar end stands where it still fits, whole", {}, false, 2, 0, 1700,
                 {{1, 0, 960}, {0, 960, 960}}},
        ClickRow{"a dotted quarter takes the last beat it fits on", {{3, 0}}, false, 3, 1, 1500,
                 {{0, 0, 480}, {1, 480, 480}, {0, 960, 720}}},
        ClickRow{"an eighth keeps to the eighths", {{3, 0}}, false, 4, 0, 700,
                 {{0, 0, 480}, {1, 480, 240}, {0, 720, 240}}},
        ClickRow{"a rest is placed and filled before the same way", {{3, 0}}, true, 3, 0, 990,
                 {{0, 0, 480}, {1, 480, 480}, {1, 960, 480}}},
        ClickRow{"a click right after the voice's last note leaves nothing to fill", {{2, 0}}, false, 3, 0, 960,
                 {{0, 0, 960}, {0, 960, 480}}}));
// clang-format on

// A whole rest alone in its voice is the bar's rest wherever its time lies (a recognised one keeps the time it
// was printed at, the middle of the bar): a note typed or clicked into the bar takes its room out of it, and
// the bar holds the rests around the note, not the whole rest as well.
TEST_F(BarInsertNoteTest, ANoteEnteredIntoABarOfAWholeRestTakesItsRoomFromTheRest)
{
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "clicked" : "typed");
        QVector<CScBaseNote*> earlier;
        for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (note && !note->IsDeleted() && note->GetVoice() == 1)
                earlier.append(note);
        }
        for (CScBaseNote* note : earlier)
            note->Delete(true);
        auto* rest = new CScRest(Bar(0));
        rest->SetVoice(1);
        rest->SetTimePosition(912);
        rest->SetNoteDuration(1, 0);
        Bar(0)->AddSubObject(rest);
        Bar(0)->SortNotesByTime();
        Bar(0)->UpdateLayoutAndSpacing(0);
        auto note = Template(false, 3);
        const int x = XAt(480) + (click ? Bar(0)->GetSuperGuideBar()->GetNoteHeadWidth() / 3 : 0);
        ASSERT_NE(Bar(0)->InsertNote(note.get(), x, 1, click ? 1 : 0, click ? 1 : 0), nullptr);
        EXPECT_EQ(Voice(), (QVector<QVector<int>>{{1, 0, 480}, {0, 480, 480}, {1, 960, 960}}));
        EXPECT_EQ(Bar(0)->GetVoiceDuration(1, true), 1920) << "the bar stays full";
    }
}

// With a triplet being entered (the "3" key) a click begins a group of three of the value in the time of two,
// on the grid of the group, the note first and rests in the other places; a click on such a rest puts the
// next note there, inside the same triplet.
TEST_F(BarInsertNoteTest, ATripletIsEnteredByClicksAsAGroupOfThreePlaces)
{
    score.OnTupletCommand(3);
    auto note = Template(false, 4);
    note->SetTupletInput(true);
    CScObject* made = Bar(0)->InsertNote(note.get(), XAt(480) + 20, 1, 1, 1);
    ASSERT_NE(made, nullptr);
    // A quarter rest before the group, the eighth and two eighth rests in it (written lengths).
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{1, 0, 480}, {0, 480, 240}, {1, 640, 240}, {1, 800, 240}}));
    CScBaseNote* first = NoteAt(480);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetTupletCount(), 1);
    CScTuplet* tuplet = first->GetTuplet(0);
    EXPECT_EQ(tuplet->GetLastNote(), NoteAt(800));
    EXPECT_EQ(first->GetDuration(true), 160);

    Bar(0)->UpdateLayoutAndSpacing(0);
    made = Bar(0)->InsertNote(note.get(), XAt(640), 1, 1, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{1, 0, 480}, {0, 480, 240}, {0, 640, 240}, {1, 800, 240}}));
    ASSERT_NE(NoteAt(640), nullptr);
    ASSERT_EQ(NoteAt(640)->GetTupletCount(), 1);
    EXPECT_EQ(NoteAt(640)->GetTuplet(0)->GetFirstNote(), NoteAt(480)) << "the same triplet";
    EXPECT_EQ(GetDeferredRelayoutDepth(), 0);
}

// A shortened length that no single value writes is made of tied pieces (one sound); the tail after the new
// note is a note of its own.
TEST_F(BarInsertNoteTest, AShortenedNoteIsWrittenInTiedPieces)
{
    Fill({{1, 0}});
    CScBaseNote* whole = NoteAt(0);
    auto note = Template(false, 3);
    ASSERT_NE(Bar(0)->InsertNote(note.get(), XAt(1200), 1, 0, 0), nullptr);
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{0, 0, 960}, {0, 960, 240}, {0, 1200, 480}, {0, 1680, 240}}));
    EXPECT_EQ(NoteAt(0), whole);
    EXPECT_TRUE(Tied(NoteAt(0), NoteAt(960)));
    EXPECT_FALSE(Tied(NoteAt(960), NoteAt(1200)));
    EXPECT_FALSE(Tied(NoteAt(1200), NoteAt(1680)));
    auto* tail = qobject_cast<CScStem*>(NoteAt(1680));
    ASSERT_NE(tail, nullptr);
    ASSERT_NE(tail->GetFirstNoteHead(), nullptr);
    EXPECT_EQ(tail->GetFirstNoteHead()->GetDiat(), 30) << "the tail keeps the split note's pitch";
}

// A tie never jumps over the new note: the part of a note after it keeps the tie onwards, and a tie that
// would now cross the new note goes.
TEST_F(BarInsertNoteTest, TiesFollowThePartOfTheNoteTheyBelongTo)
{
    Fill({{2, 0}, {2, 0}});
    CScStem* next = AddChord(Bar(1), 0, 1, {30});
    const auto tie = [this](CScBaseNote* a, CScBaseNote* b) {
        auto* made = qobject_cast<CScTie*>(a->GetPart()->CreateMultiNodeObject(ScKind::kTie));
        ASSERT_TRUE(made->Connect(qobject_cast<CScStem*>(a)->GetFirstNoteHead(),
                                  qobject_cast<CScStem*>(b)->GetFirstNoteHead(), false));
    };
    tie(NoteAt(0), NoteAt(960));
    tie(NoteAt(960), next);

    // A rest at the second half's start: the tie into it would cross the rest, the tie onwards leaves from
    // what is left of the half.
    auto rest = Template(true, 3);
    ASSERT_NE(Bar(0)->InsertNote(rest.get(), XAt(960), 1, 0, 0), nullptr);
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{0, 0, 960}, {1, 960, 480}, {0, 1440, 480}}));
    EXPECT_EQ(qobject_cast<CScStem*>(NoteAt(0))->GetFirstNoteHead()->GetTieStartingHere(), nullptr);
    EXPECT_TRUE(Tied(NoteAt(1440), next));

    // A quarter inside the first half: its head keeps no tie, the rest of the bar is as it was.
    tie(NoteAt(0), NoteAt(1440));
    auto quarter = Template(false, 3);
    ASSERT_NE(Bar(0)->InsertNote(quarter.get(), XAt(480), 1, 0, 0), nullptr);
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{0, 0, 480}, {0, 480, 480}, {1, 960, 480}, {0, 1440, 480}}));
    EXPECT_EQ(qobject_cast<CScStem*>(NoteAt(0))->GetFirstNoteHead()->GetTieStartingHere(), nullptr);
    EXPECT_EQ(qobject_cast<CScStem*>(NoteAt(1440))->GetFirstNoteHead()->GetTieEndingHere(), nullptr);
    EXPECT_TRUE(Tied(NoteAt(1440), next));
}

// A note split around the new one: its tail takes the tie onwards.
TEST_F(BarInsertNoteTest, TheTailOfASplitNoteKeepsItsTieOnwards)
{
    Fill({{1, 0}});
    CScStem* next = AddChord(Bar(1), 0, 1, {30});
    auto* made = qobject_cast<CScTie*>(next->GetPart()->CreateMultiNodeObject(ScKind::kTie));
    ASSERT_TRUE(made->Connect(qobject_cast<CScStem*>(NoteAt(0))->GetFirstNoteHead(), next->GetFirstNoteHead(),
                              false));
    auto quarter = Template(false, 3);
    ASSERT_NE(Bar(0)->InsertNote(quarter.get(), XAt(480), 1, 0, 0), nullptr);
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{0, 0, 480}, {0, 480, 480}, {0, 960, 960}}));
    EXPECT_EQ(qobject_cast<CScStem*>(NoteAt(0))->GetFirstNoteHead()->GetTieStartingHere(), nullptr);
    EXPECT_TRUE(Tied(NoteAt(960), next));
}

// The placed note joins the beaming of its voice: a pending beam command of the template, else the beat
// groups.
TEST_F(BarInsertNoteTest, ThePlacedNoteIsBeamed)
{
    Fill({{4, 0}, {4, 0}, {3, 0}, {2, 0}});
    auto eighth = Template(false, 4);
    CScObject* inserted = Bar(0)->InsertNote(eighth.get(), XAt(720), 1, 0, 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{
                           {0, 0, 240}, {0, 240, 240}, {0, 480, 240}, {0, 720, 240}, {0, 960, 960}}));
    auto* placed = static_cast<CScBaseNote*>(inserted);
    ASSERT_NE(placed->GetBeam(), nullptr) << "beamed with the eighth the quarter left behind";
    EXPECT_EQ(placed->GetBeam(), NoteAt(480)->GetBeam());

    // A pending "leave the beam" on the template is applied instead of the beat groups, and not kept.
    auto pending = Template(false, 4);
    pending->SetLeftBeam(1, 0);
    inserted = Bar(0)->InsertNote(pending.get(), XAt(1200), 1, 0, 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{0, 0, 240},
                                              {0, 240, 240},
                                              {0, 480, 240},
                                              {0, 720, 240},
                                              {0, 960, 240},
                                              {0, 1200, 240},
                                              {0, 1440, 480}}));
    placed = static_cast<CScBaseNote*>(inserted);
    EXPECT_EQ(placed->GetBeam(), nullptr);
    EXPECT_EQ(placed->GetLeftBeamJoined() + placed->GetLeftBeamStubs(), 0);
}

// The accidental chosen for the note being placed, and the brackets chosen for it, go with the note into the
// bar, as a new chord and as a head added to a chord already there.
TEST_F(BarInsertNoteTest, APlacedNoteKeepsItsChosenAccidentalInItsBrackets)
{
    Fill({{1, 0}});
    auto note = Template(false, 2);
    CScNoteHead* source = static_cast<CScStem*>(note.get())->GetFirstNoteHead();
    source->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(34, 1)));
    source->SetVarietyShow(true);
    source->SetVarietyStyle(3);
    // A new chord in the second half of the whole note, then a head added to the half it left.
    for (int time : {960, 0}) {
        SCOPED_TRACE(time);
        CScObject* inserted = Bar(0)->InsertNote(note.get(), XAt(time), 1, 0, 0);
        ASSERT_NE(inserted, nullptr);
        auto* chord = qobject_cast<CScStem*>(NoteAt(time));
        ASSERT_NE(chord, nullptr);
        CScNoteHead* placed = nullptr;
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
            if (head->GetDiat() == 34)
                placed = head;
        }
        ASSERT_NE(placed, nullptr);
        EXPECT_TRUE(placed->IsShowVariety());
        EXPECT_EQ(placed->GetVarietyStyle(), 3);
        EXPECT_EQ(placed->GetMIDIKey(), CScNoteHead::CalcMIDIKeyOf(34, 1)) << "it sounds as it shows";
    }
}

// A head that joins a chord already at the time sounds as the bar spells its step: the key signature in force
// unless an accidental was chosen for it; a template's key of 0 leaves the pitch to the bar.
TEST_F(BarInsertNoteTest, AHeadAddedToAChordSoundsAsTheBarSpellsItsStep)
{
    struct Row
    {
        const char* name;
        int templateKey;
        bool shown;
        int expected;
    };
    const Row rows[] = {
        {"no key: the key signature's F sharp", 0, false, 66},
        {"a key that shows nothing: the key signature still", 65, false, 66},
        {"a chosen natural", 65, true, 65},
        {"a chosen flat", 64, true, 64},
    };
    Bar(0)->SetKeySign(1, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScStem* chord = AddChord(Bar(0), 0, 1, {30});
        chord->SetVoice(1);
        auto note = Template(false, 1);
        CScNoteHead* source = static_cast<CScStem*>(note.get())->GetFirstNoteHead();
        source->SetDiat(38);
        source->SetMIDIKey(static_cast<unsigned char>(row.templateKey));
        source->SetVarietyShow(row.shown);
        auto* head = qobject_cast<CScNoteHead*>(Bar(0)->InsertNote(note.get(), XAt(0), 1, 0, 0));
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->GetSuperStem(), chord);
        EXPECT_EQ(chord->GetNoteHeadCount(), 2);
        EXPECT_EQ(head->GetMIDIKey(), row.expected);
        EXPECT_EQ(source->GetMIDIKey(), row.templateKey) << "the template is left as it was";
        chord->Delete(false);
    }
}

// What the note being entered alone knows goes with the chord placed from it; its time and length are the
// bar's.
TEST_F(BarInsertNoteTest, APlacedChordIsAGraceNoteAndHidesItsTailAndDrawsItsStemAsItsTemplate)
{
    Fill({{1, 0}});
    for (const bool grace : {false, true}) {
        SCOPED_TRACE(grace);
        auto note = Template(false, 4);
        note->SetGrace(grace);
        note->SetFlag(CScBaseNote::kFlagTailHidden, true, false);
        static_cast<CScStem*>(note.get())->SetStemType(1);
        note->SetTimePosition(1440);
        auto* chord = qobject_cast<CScStem*>(Bar(0)->InsertNote(note.get(), XAt(960), 1, 0, 0));
        ASSERT_NE(chord, nullptr);
        EXPECT_EQ(chord->IsGrace(), grace);
        EXPECT_TRUE(chord->IsTailHidden());
        EXPECT_EQ(chord->GetStemType(), 1);
        EXPECT_EQ(chord->GetNoteType(), 4);
        if (!grace) {
            EXPECT_EQ(chord->GetTimePosition(), 960);
        }
        chord->Delete(false);
    }
}

TEST_F(BarInsertNoteTest, OneUndoStepGivesTheNeighboursBack)
{
    Fill({{3, 0}, {2, 1}});
    CScActionManager* manager = score.GetActionManager();
    const auto before = Voice();
    manager->StartAction(CMString("Insert"), true);
    auto note = Template(true, 2);
    ASSERT_NE(Bar(0)->InsertNote(note.get(), XAt(240), 1, 0, 0), nullptr);
    manager->EndAction();
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{0, 0, 240}, {1, 240, 960}, {0, 1200, 720}}));
    manager->Undo();
    EXPECT_EQ(Voice(), before);
}

TEST_F(BarInsertNoteTest, OtherVoicesAndAddedHeadsLeaveTheTimesAlone)
{
    Fill({{2, 0}, {2, 0}});
    CScStem* other = AddChord(Bar(0), 0, 1, {25});
    other->SetVoice(2);
    // A head added to the chord already at the time changes no length.
    auto note = Template(false, 3);
    CScObject* head = Bar(0)->InsertNote(note.get(), XAt(960), 1, 0, 0);
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->IsKindOf(ScKind::kNoteHead));
    EXPECT_EQ(Voice(), (QVector<QVector<int>>{{0, 0, 960}, {0, 960, 960}}));

    ASSERT_NE(Bar(0)->InsertNote(note.get(), XAt(480), 1, 0, 0), nullptr);
    EXPECT_EQ(Voice(2), (QVector<QVector<int>>{{0, 0, 1920}}));
}

// A rest placed from a template (the palette's or the caret's) looks as the template does, stands at its
// voice's height beside another voice, and has its dots set off from its own width.
TEST_F(BarInsertNoteTest, APlacedRestTakesTheTemplatesLooksAndItsVoicesHeight)
{
    const int s = LineSpace();
    score.GetHeadVoice()->SetAutoStemDirection(true);
    struct Case
    {
        unsigned char voice; // of the template; a chord of the other voice fills the bar
        unsigned char type;  // the rest's note type
        unsigned char dots;
        int expectedY;
    };
    const Case cases[] = {{2, 3, 0, 4 * s}, {1, 4, 1, -3 * s}, {2, 2, 0, 3 * s}};
    for (const Case& c : cases) {
        for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub;) {
            CScObject* next = sub->GetNextObject();
            if (qobject_cast<CScBaseNote*>(sub))
                sub->Delete(false);
            sub = next;
        }
        CScStem* other = AddChord(Bar(0), 0, 1, {30});
        other->SetVoice(c.voice == 1 ? 2 : 1);
        auto note = Template(true, c.type, c.dots);
        note->SetVoice(c.voice);
        auto* restTemplate = static_cast<CScRest*>(note.get());
        restTemplate->SetRestType(1);
        restTemplate->SetSizePercent(80);
        auto* rest = qobject_cast<CScRest*>(Bar(0)->InsertNote(note.get(), XAt(0), 1, 0, 0));
        ASSERT_NE(rest, nullptr) << "voice " << int(c.voice);
        EXPECT_EQ(rest->GetRestType(), 1);
        EXPECT_EQ(rest->GetSizePercent(), 80);
        EXPECT_EQ(rest->GetPosY(), c.expectedY) << "voice " << int(c.voice) << " type " << int(c.type);
        if (c.dots > 0) {
            const int gap = score.GetHeadSpacing()->GetGapNoteAndDot();
            EXPECT_EQ(rest->GetDotPosX(), rest->GetRestWidth() + s * gap / 4);
        }
    }
}

struct TupletRow
{
    const char* name;
    bool rest;          // a rest is entered, else a chord (which at a chord's time joins it)
    unsigned char type;
    int time;
    QVector<QVector<int>> expected; // (time, written ticks, 1 when in the triplet) of voice 1
    int firstTime;                  // of the triplet's first and last note
    int lastTime;
    int tiedFrom = -1; // the note at this time is tied to the next one
};

void PrintTo(const TupletRow& row, std::ostream* out)
{
    *out << row.name;
}

class BarInsertIntoTupletTest : public BarInsertNoteTest, public ::testing::WithParamInterface<TupletRow>
{
};

// A triplet of quarters (each plays 320 ticks) and a half: a note entered over the triplet cuts its notes in
// triplet values, which stay in the triplet, so the bar stays exactly full.
TEST_P(BarInsertIntoTupletTest, NotesInsideATupletAreCutInItsValues)
{
    const TupletRow& row = GetParam();
    QVector<CScBaseNote*> triplet;
    for (int t : {0, 320, 640})
        triplet.append(AddChord(Bar(0), t, 3, {30}));
    AddChord(Bar(0), 960, 2, {30});
    auto* tuplet = qobject_cast<CScTuplet*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kTuplet));
    ASSERT_NE(tuplet, nullptr);
    tuplet->SetNotes(triplet.first(), triplet.last());
    ASSERT_EQ(tuplet->GetKindA(), 3);
    ASSERT_EQ(tuplet->GetKindB(), 2);
    Bar(0)->UpdateLayoutAndSpacing(0);
    ASSERT_EQ(Bar(0)->GetSuperGuideBar()->GetTimeFromPosX(XAt(row.time), 1, nullptr), row.time);

    auto note = Template(row.rest, row.type);
    ASSERT_NE(Bar(0)->InsertNote(note.get(), XAt(row.time), 1, 0, 0), nullptr);
    QVector<QVector<int>> voice;
    int played = 0;
    for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* each = qobject_cast<CScBaseNote*>(sub);
        if (!each || each->IsDeleted() || each->GetVoice() != 1)
            continue;
        const bool inTriplet = each->GetTupletCount() == 1 && each->GetTuplet(0) == tuplet;
        EXPECT_TRUE(inTriplet || each->GetTupletCount() == 0) << each->GetTimePosition();
        voice.append({each->GetTimePosition(), each->GetDuration(false), inTriplet ? 1 : 0});
        EXPECT_EQ(each->GetTimePosition(), played) << "the notes follow each other without gap or overlap";
        played += each->GetDuration(true);
    }
    EXPECT_EQ(voice, row.expected);
    EXPECT_EQ(played, 1920) << "the bar stays full";
    ASSERT_FALSE(tuplet->IsDeleted());
    ASSERT_NE(tuplet->GetFirstNote(), nullptr);
    ASSERT_NE(tuplet->GetLastNote(), nullptr);
    EXPECT_EQ(tuplet->GetFirstNote()->GetTimePosition(), row.firstTime);
    EXPECT_EQ(tuplet->GetLastNote()->GetTimePosition(), row.lastTime);
    if (row.tiedFrom >= 0) {
        CScBaseNote* from = NoteAt(row.tiedFrom);
        ASSERT_NE(from, nullptr);
        EXPECT_TRUE(Tied(from, from->GetNextSameVoiceNote(false)));
    }
    EXPECT_EQ(GetDeferredRelayoutDepth(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, BarInsertIntoTupletTest,
    ::testing::Values(
        TupletRow{"shortens one and moves the next, which keeps the triplet's end", false, 4, 480,
                  {{0, 480, 1}, {320, 240, 1}, {480, 240, 0}, {720, 360, 1}, {960, 960, 0}}, 0, 720},
        TupletRow{"a covered last note leaves the triplet ending before it", false, 3, 480,
                  {{0, 480, 1}, {320, 240, 1}, {480, 480, 0}, {960, 960, 0}}, 0, 320},
        TupletRow{"the first note moves behind the new one and stays first", true, 4, 0,
                  {{0, 240, 0}, {240, 120, 1}, {320, 480, 1}, {640, 480, 1}, {960, 960, 0}}, 240, 640},
        TupletRow{"cut lengths take dotted triplet values", false, 5, 240,
                  {{0, 360, 1}, {240, 120, 0}, {360, 420, 1}, {640, 480, 1}, {960, 960, 0}}, 0, 640},
        TupletRow{"a length no single value writes becomes tied triplet pieces", false, 6, 480,
                  {{0, 480, 1}, {320, 240, 1}, {480, 60, 0}, {540, 120, 1}, {620, 30, 1}, {640, 480, 1},
                   {960, 960, 0}}, 0, 640, 540}));
// clang-format on

} // namespace
