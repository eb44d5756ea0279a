// A recording becomes notation: the played times are quantised to a sixteenth grid, cut at bar lines and beat
// groups, written as chords and rests with ties, and tied pairs that one note value expresses merge back.

#include "kit/score/ScoreBuilder.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/record/CScRealTimeRecord.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A key from (position, tick) to (position, tick), as the input stamped it.
struct Played
{
    // Positions count in play order from zero. In the scores made here position n is also bar n,
    // which is why tests can look up the written bar by the same number.
    int nOnPosition;
    int nOnTick;
    int nOffPosition;
    int nOffTick;
    unsigned char nKey;
};

// A piece of the list or a written note: start and end ticks in the bar, tied onward, rest.
struct Piece
{
    // Ticks count from the start of the bar, a quarter being 480. The syncope test borrows nEnd
    // for a note value instead of a tick, so there it must not be read as a time.
    int nStart;
    int nEnd;
    // Set on the piece a tie leaves from, so the last piece of a tied chain has it false. A cut
    // rest carries it as well.
    bool bTied;
    bool bRest;
    bool operator==(const Piece& o) const
    {
        return nStart == o.nStart && nEnd == o.nEnd && bTied == o.bTied && bRest == o.bRest;
    }
};

// GoogleTest finds this operator through the type's namespace and prints a mismatch as "note
// 240-480 tied" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Piece& p)
{
    return out << (p.bRest ? "rest " : "note ") << p.nStart << "-" << p.nEnd << (p.bTied ? " tied" : "");
}

// Tests call MakeScore first, then feed events, then go one of two ways: SetRange followed by the
// list passes, whose result Pieces reads, or Convert, which takes the range itself and writes into
// the staff, where Notes reads it.
class RealTimeRecordTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        // The preferences are static and outlast a test, so they are reset on both sides: an input
        // kind set by the transposition test would otherwise change the keys the next test stores.
        CDlgPreference_General::ResetStates();
    }
    void TearDown() override { CDlgPreference_General::ResetStates(); }

    // A one-staff score of bars in the meter, its play order built.
    void MakeScore(int numerator, int denominator, int bars = 4)
    {
        // Replacing the score destroys the former one, to which staff and recording would still
        // point. Both are therefore set again below.
        score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1}, bars);
        CScPartList* parts = score->GetPartList();
        for (int i = 0; i < bars; ++i)
            parts->GetGuideBarAt(i)->SetBarTime(CMFraction(numerator, denominator), false);
        // Comes after the meters are set, so the play order is built from bars that already have
        // their final length.
        score->GetPlayOrderArray()->BuildPlayOrder(parts->GetGuideStaff(), false);
        staff = parts->GetStaffAt(0);
        recording = std::make_unique<CScRealTimeRecord>(score.get());
    }
    // Stores the release of a note right after its press, so with overlapping notes the calls are
    // not in time order. The velocity is 90 throughout, which the conversion test expects back on
    // the note head.
    void Record(const std::vector<Played>& played)
    {
        for (const Played& p : played) {
            recording->AddEvent(p.nOnPosition, p.nOnTick, 0, 0x90, p.nKey, 90);
            recording->AddEvent(p.nOffPosition, p.nOffTick, 0, 0x80, p.nKey, 0);
        }
    }
    std::vector<Piece> Pieces(int position) const
    {
        // Keeps the order of the recorder's list, so a comparison with the result also checks how
        // the passes sorted the pieces.
        std::vector<Piece> pieces;
        for (const GUESSITEM& item : recording->GetItems())
            if (item.nStartPosition == position)
                pieces.push_back({item.nStartTick, item.nEndTick, (item.nFlags & GUESSITEM::kTiedOn) != 0,
                                  (item.nFlags & GUESSITEM::kRest) != 0});
        return pieces;
    }
    std::vector<CScBaseNote*> Notes(int bar) const
    {
        std::vector<CScBaseNote*> notes;
        // Other objects in the bar, such as MIDI event symbols, are passed over, so sizes and
        // indices in the tests count chords and rests alone.
        for (CScObject* o = staff->GetBarAt(bar)->GetFirstSubObject(); o; o = o->GetNextObject())
            if (o->IsKindOf(ScKind::kStem) || o->IsKindOf(ScKind::kRest))
                notes.push_back(static_cast<CScBaseNote*>(o));
        return notes;
    }

    // Declared before recording and so destroyed after it, because the recorder was made with a
    // plain pointer to this score.
    std::unique_ptr<CScScore> score;
    // Belongs to the score; it is valid from MakeScore on.
    CScStaff* staff = nullptr;
    std::unique_ptr<CScRealTimeRecord> recording;
};

TEST_F(RealTimeRecordTest, TheGridAndTheValueTableFollowTheScoresTicks)
{
    MakeScore(4, 4);
    // Before a range is set the grid is an eighth. The last argument of SetRange then picks it by
    // note type: 5 is the sixteenth of 120 ticks and 4 the eighth of 240.
    EXPECT_EQ(recording->GetGridTicks(), 240);
    recording->SetRange(staff, 0, 0, 5);
    EXPECT_EQ(recording->GetGridTicks(), 120);
    std::vector<int> values;
    for (int type = 1; type <= 9; ++type)
        values.push_back(recording->GetValueTicks(type));
    // Each type halves the one before, from 1920 for a whole note, in whole ticks: type 9 would be
    // 7.5 and becomes 7.
    EXPECT_EQ(values, (std::vector<int>{1920, 960, 480, 240, 120, 60, 30, 15, 7}));
}

// One key's raw press and release ticks, and the grid ticks expected for them.
struct QuantiseCase
{
    const char* name;
    int nOn;
    int nOff;
    int nStart;
    int nEnd;
};

class QuantiseTest : public RealTimeRecordTest, public ::testing::WithParamInterface<QuantiseCase>
{
};

TEST_P(QuantiseTest, StartsAndReleasesSnapToTheSixteenthGrid)
{
    const QuantiseCase& c = GetParam();
    MakeScore(4, 4);
    Record({{0, c.nOn, 0, c.nOff, 60}});
    // The order matters: the range brings the grid, pairing turns a press and its release into one
    // item, and only then are there two ends to move.
    recording->SetRange(staff, 0, 0, 5);
    recording->PairNoteEvents();
    recording->QuantizeItems();
    ASSERT_EQ(recording->GetItems().size(), 1u);
    EXPECT_EQ(recording->GetItems()[0].nStartTick, c.nStart);
    EXPECT_EQ(recording->GetItems()[0].nEndTick, c.nEnd);
    // The error is signed, played minus written: a press at 39 moved to 0 leaves 39, one at 40
    // moved to 120 leaves -80.
    EXPECT_EQ(recording->GetItems()[0].nStartError, c.nOn - c.nStart);
}

// Presses and releases round differently. A press moves on to the next step from a third of the
// way, 40 of 120. A release goes up to the end of its step, 300 to 360 and 89 to 120, and from
// three quarters of the way, at 90, one step further to 240.
INSTANTIATE_TEST_SUITE_P(Grid, QuantiseTest,
                         ::testing::Values(QuantiseCase{"StruckAt39StartsAt0", 39, 300, 0, 360},
                                           QuantiseCase{"StruckAt40StartsAt120", 40, 300, 120, 360},
                                           QuantiseCase{"ReleasedAt89EndsAt120", 0, 89, 0, 120},
                                           QuantiseCase{"ReleasedAt90EndsAt240", 0, 90, 0, 240},
                                           QuantiseCase{"ANoteOfNoLengthGetsOneStep", 40, 40, 120, 240}),
                         [](const ::testing::TestParamInfo<QuantiseCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // its suite and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A single key in the first bar of the given meter, with the note pieces it must fall into; rests
// are left out of the comparison.
struct SplitCase
{
    const char* name;
    int nNumerator;
    int nDenominator;
    int nOn;
    int nOff;
    std::vector<Piece> notes;
};

class SplitTest : public RealTimeRecordTest, public ::testing::WithParamInterface<SplitCase>
{
};

TEST_P(SplitTest, ANoteAcrossTheGroupBoundaryIsCutIntoTiedPieces)
{
    const SplitCase& c = GetParam();
    MakeScore(c.nNumerator, c.nDenominator);
    Record({{0, c.nOn, 0, c.nOff, 60}});
    recording->SetRange(staff, 0, 0, 5);
    // Runs the whole preparation of the list, unlike the quantising test, which stops after two
    // passes, so these pieces are already cut and rounded within their beats.
    recording->PrepareItems();
    std::vector<Piece> notes;
    for (const Piece& p : Pieces(0))
        if (!p.bRest)
            notes.push_back(p);
    EXPECT_EQ(notes, c.notes);
}

// In 2/4 the cut falls on the beat: the release at 650 goes to 720 and 480 splits the note. In 6/8
// it falls on the dotted quarter at 720 and in 12/8 on the half bar at 1440. In 4/4 a note from
// beat one crosses the middle uncut, while one from beat two is split at 960.
INSTANTIATE_TEST_SUITE_P(
    Meters, SplitTest,
    ::testing::Values(SplitCase{"TwoFour", 2, 4, 240, 650, {{240, 480, true, false}, {480, 720, false, false}}},
                      SplitCase{"SixEight", 6, 8, 480, 800, {{480, 720, true, false}, {720, 960, false, false}}},
                      SplitCase{"TwelveEight", 12, 8, 1200, 1560, {{1200, 1440, true, false}, {1440, 1920, false, false}}},
                      SplitCase{"FourFourFromBeatOneStaysWhole", 4, 4, 0, 1300, {{0, 1440, false, false}}},
                      SplitCase{"FourFourFromBeatTwo", 4, 4, 480, 1300, {{480, 960, true, false}, {960, 1440, false, false}}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST_F(RealTimeRecordTest, ANoteOverTheBarLineIsTwoTiedPiecesAndOneStepPastItIsCutBack)
{
    MakeScore(4, 4);
    // The first key sounds from the last beat of bar 1 to tick 900 of bar 2, which rounds to 960.
    // The second fills bar 3 and is let go 60 ticks into bar 4, which would round to a single step
    // of 120.
    Record({{0, 1440, 1, 900, 60}, {2, 0, 3, 60, 62}});
    recording->SetRange(staff, 0, 3, 5);
    recording->PrepareItems();
    // Rests fill what the notes leave free, so the pieces of a bar join without gaps from 0 to
    // 1920.
    EXPECT_EQ(Pieces(0), (std::vector<Piece>{{0, 1440, false, true}, {1440, 1920, true, false}}));
    EXPECT_EQ(Pieces(1), (std::vector<Piece>{{0, 960, false, false}, {960, 1920, false, true}}));
    // Released a sixteenth into bar 4: the note ends at the bar line.
    EXPECT_EQ(Pieces(2), (std::vector<Piece>{{0, 1920, false, false}}));
    EXPECT_EQ(Pieces(3), (std::vector<Piece>{{0, 1920, false, true}}));
}

// One raw event of the input: play position, ticks into the bar, status, key, velocity.
struct RawEvent
{
    // Unlike Played, a press or a release can stand alone here, which the cases about keys held
    // across the recording's ends need.
    int nPosition;
    int nTick;
    unsigned char nStatus;
    unsigned char nKey;
    unsigned char nVelocity;
};

// A piece of the prepared list with the key and velocity it plays (both 0 for a rest).
struct KeyedPiece
{
    // Carries its bar along, because the whole list is compared at once and not bar by bar.
    int nPosition;
    int nStart;
    int nEnd;
    bool bTied;
    bool bRest;
    int nKey;
    int nVelocity;
    bool operator==(const KeyedPiece& o) const
    {
        return nPosition == o.nPosition && nStart == o.nStart && nEnd == o.nEnd && bTied == o.bTied &&
               bRest == o.bRest && nKey == o.nKey && nVelocity == o.nVelocity;
    }
};

std::ostream& operator<<(std::ostream& out, const KeyedPiece& p)
{
    out << "@" << p.nPosition << " " << (p.bRest ? "rest " : "note ") << p.nStart << "-" << p.nEnd;
    if (!p.bRest)
        out << " key " << p.nKey << " vel " << p.nVelocity;
    return out << (p.bTied ? " tied" : "");
}

// nFirst and nLast are the first and last recorded bar, both included. Events may lie outside
// them, while the expected pieces do not.
struct PassCase
{
    const char* name;
    int nGridIndex;
    int nFirst;
    int nLast;
    std::vector<RawEvent> events;
    std::vector<KeyedPiece> pieces;
};

class PreparePassesTest : public RealTimeRecordTest, public ::testing::WithParamInterface<PassCase>
{
};

TEST_P(PreparePassesTest, TheListHoldsTheNoteAndRestPiecesOfTheRecordedBars)
{
    const PassCase& c = GetParam();
    MakeScore(4, 4);
    // Events go in before the range is set: the recorder takes them whatever the range, and the
    // passes then choose by it.
    for (const RawEvent& e : c.events)
        recording->AddEvent(e.nPosition, e.nTick, 0, e.nStatus, e.nKey, e.nVelocity);
    recording->SetRange(staff, c.nFirst, c.nLast, c.nGridIndex);
    recording->PrepareItems();
    std::vector<KeyedPiece> pieces;
    for (const GUESSITEM& item : recording->GetItems()) {
        const bool rest = (item.nFlags & GUESSITEM::kRest) != 0;
        // The message holds the key in bits 8 to 14 and the velocity in bits 16 to 22: key 60 at
        // velocity 90 puts 0x3C and 0x5A there. For a rest both are read as 0, whatever its
        // message contains.
        pieces.push_back({item.nStartPosition, item.nStartTick, item.nEndTick,
                          (item.nFlags & GUESSITEM::kTiedOn) != 0, rest,
                          rest ? 0 : static_cast<int>((item.nMessage >> 8) & 0x7F),
                          rest ? 0 : static_cast<int>((item.nMessage >> 16) & 0x7F)});
    }
    EXPECT_EQ(pieces, c.pieces);
}

// A rest that crosses the middle of the bar is cut there, and its first half bears the tied flag
// although rests have no ties: in the first case the release at 400 goes to 480, and the remaining
// silence becomes 480-960, flagged, and 960-1920.
INSTANTIATE_TEST_SUITE_P(
    Passes, PreparePassesTest,
    ::testing::Values(
        // The key went down before the recording: a note of velocity 100 from the start of the play, of which
        // only the piece inside the recorded bar stays.
        PassCase{"AReleaseWithoutItsPressKeepsItsPieceInTheRange", 5, 1, 1,
                 {{1, 400, 0x80, 60, 0}},
                 {{1, 0, 480, false, false, 60, 100}, {1, 480, 960, true, true, 0, 0}, {1, 960, 1920, false, true, 0, 0}}},
        PassCase{"AKeyHeldWhenTheRecordingStopsLastsToItsBarLine", 5, 0, 1,
                 {{0, 0, 0x90, 60, 90}},
                 {{0, 0, 1920, false, false, 60, 90}, {1, 0, 1920, false, true, 0, 0}}},
        PassCase{"ANoteReleasedAfterTheLastBarEndsAtItsBarLine", 5, 0, 1,
                 {{0, 1440, 0x90, 60, 90}, {2, 100, 0x80, 60, 0}},
                 {{0, 0, 1440, false, true, 0, 0}, {0, 1440, 1920, true, false, 60, 90}, {1, 0, 1920, false, false, 60, 90}}},
        // The shorter note of a chord stays; the longer one begins where it ends.
        PassCase{"TheLongerNoteOfAChordFollowsTheShorterOne", 5, 0, 0,
                 {{0, 0, 0x90, 60, 90}, {0, 0, 0x90, 64, 80}, {0, 400, 0x80, 60, 0}, {0, 900, 0x80, 64, 0}},
                 {{0, 0, 480, false, false, 60, 90}, {0, 480, 960, false, false, 64, 80}, {0, 960, 1920, false, true, 0, 0}}},
        // Two onsets in one beat: each half beat is rounded for itself, and the held note stops at the next.
        PassCase{"ANoteStopsWhereTheNextOnsetOfItsBeatBegins", 5, 0, 0,
                 {{0, 0, 0x90, 60, 90}, {0, 240, 0x90, 62, 90}, {0, 300, 0x80, 62, 0}, {0, 700, 0x80, 60, 0}},
                 {{0, 0, 240, false, false, 60, 90}, {0, 240, 480, false, false, 62, 90}, {0, 480, 960, true, true, 0, 0},
                  {0, 960, 1920, false, true, 0, 0}}},
        // A gap of one sixteenth after a note is the player letting go early: the note takes it.
        PassCase{"AOneStepRestIsAbsorbedOnTheSixteenthGrid", 5, 0, 0,
                 {{0, 600, 0x90, 60, 90}, {0, 650, 0x80, 60, 0}, {0, 960, 0x90, 62, 90}, {0, 1400, 0x80, 62, 0}},
                 {{0, 0, 600, false, true, 0, 0}, {0, 600, 960, false, false, 60, 90}, {0, 960, 1440, false, false, 62, 90},
                  {0, 1440, 1920, false, true, 0, 0}}},
        // On the eighth grid a rest of one step is a rest.
        PassCase{"AOneStepRestStaysOnTheEighthGrid", 4, 0, 0,
                 {{0, 720, 0x90, 60, 90}, {0, 750, 0x80, 60, 0}, {0, 1200, 0x90, 62, 90}, {0, 1250, 0x80, 62, 0}},
                 {{0, 0, 720, false, true, 0, 0}, {0, 720, 960, false, false, 60, 90}, {0, 960, 1200, false, true, 0, 0},
                  {0, 1200, 1440, false, false, 62, 90}, {0, 1440, 1920, false, true, 0, 0}}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// A duration in ticks and the note values it must be spelled with in the given meter.
struct ValueCase
{
    const char* name;
    int nNumerator;
    int nDenominator;
    int nRemaining;
    // Type and dots of each value taken, in order.
    std::vector<std::pair<int, int>> values;
};

class NoteValueTest : public RealTimeRecordTest, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(NoteValueTest, ARemainingDurationIsWrittenLongestValueFirst)
{
    const ValueCase& c = GetParam();
    MakeScore(c.nNumerator, c.nDenominator, 1);
    recording->SetRange(staff, 0, 0, 5);
    int remaining = c.nRemaining;
    std::vector<std::pair<int, int>> values;
    // The bound of eight ends the loop even if a call leaves the remainder as it was; the
    // comparison then fails instead of the test hanging.
    while (remaining > 0 && values.size() < 8) {
        unsigned char type = 0;
        unsigned char dots = 0;
        // The remainder goes in by address and comes back less the value taken, so repeated calls
        // spell out the whole duration.
        recording->TakeNoteValue(staff->GetBarAt(0), &remaining, false, &type, &dots);
        values.emplace_back(type, dots);
    }
    EXPECT_EQ(values, c.values);
}

// 600 ticks are a quarter of 480 and a sixteenth of 120, while 720 fit one dotted quarter. From
// 130 a sixteenth is taken and the 10 left over vanish, since no second value follows. In 12/8 the
// beat is the dotted quarter, so 960 is written as 720 + 240 and not as a plain half.
INSTANTIATE_TEST_SUITE_P(
    Values, NoteValueTest,
    ::testing::Values(ValueCase{"QuarterAndSixteenth", 4, 4, 600, {{3, 0}, {5, 0}}},
                      ValueCase{"DottedQuarter", 4, 4, 720, {{3, 1}}},
                      ValueCase{"DottedHalf", 4, 4, 1440, {{2, 1}}},
                      ValueCase{"TenTicksOverAreDropped", 4, 4, 130, {{5, 0}}},
                      ValueCase{"LessThanAStepIsAStep", 4, 4, 60, {{5, 0}}},
                      ValueCase{"AHalfInTwelveEight", 12, 8, 960, {{3, 1}, {4, 0}}},
                      ValueCase{"AHalfAndEighthInTwelveEight", 12, 8, 1200, {{3, 1}, {3, 0}}}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_F(RealTimeRecordTest, AKeyHeldAnEighthOnBeatOneIsAQuarterPlayedHalfItsLength)
{
    MakeScore(4, 4);
    // Half a beat held, then silence: the written value may be longer than the playing, and the
    // head keeps the difference as a ratio.
    Record({{0, 0, 0, 240, 64}});
    recording->Convert(staff, 0, 0, 5);
    const std::vector<CScBaseNote*> notes = Notes(0);
    ASSERT_EQ(notes.size(), 3u);
    auto* chord = qobject_cast<CScStem*>(notes[0]);
    // qobject_cast gives null when the object is a rest, so this also checks that the bar begins
    // with the chord.
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetTimePosition(), 0);
    EXPECT_EQ(chord->GetNoteType(), 3);
    EXPECT_EQ(chord->GetDotCount(), 0);
    ASSERT_EQ(chord->GetNoteHeadCount(), 1);
    EXPECT_EQ(chord->GetNoteHead(0)->GetMIDIKey(), 64);
    // Per cent of the written length: 240 ticks held of a quarter's 480.
    EXPECT_EQ(chord->GetNoteHead(0)->GetRealDurRatio(), 50);
    EXPECT_EQ(chord->GetNoteHead(0)->GetVelocity(), 90);
    // The rest of the bar rests, cut at the half bar: a quarter and a half.
    ASSERT_NE(qobject_cast<CScRest*>(notes[1]), nullptr);
    EXPECT_EQ(notes[1]->GetTimePosition(), 480);
    EXPECT_EQ(notes[1]->GetNoteType(), 3);
    ASSERT_NE(qobject_cast<CScRest*>(notes[2]), nullptr);
    EXPECT_EQ(notes[2]->GetTimePosition(), 960);
    EXPECT_EQ(notes[2]->GetNoteType(), 2);
}

TEST_F(RealTimeRecordTest, ASyncopeSplitAtTheHalfBarIsWrittenBackAsOneHalf)
{
    MakeScore(4, 4);
    // The release at 1300 rounds to 1440, so the key is first cut at the half bar into two tied
    // quarters, 480-960 and 960-1440. Merging has to turn them back into one half note. The same
    // key is given twice to check that the chord gets a single head.
    Record({{0, 480, 0, 1300, 60}, {0, 480, 0, 1300, 60}});
    recording->Convert(staff, 0, 0, 5);
    std::vector<Piece> written;
    for (CScBaseNote* note : Notes(0)) {
        auto* chord = qobject_cast<CScStem*>(note);
        // The second field is the value code here: 30 is an undotted quarter and 20 an undotted
        // half.
        written.push_back({note->GetTimePosition(), note->GetNoteType() * 10 + note->GetDotCount(),
                           chord && chord->GetNoteHead(0)->GetTieStartingHere(), chord == nullptr});
        if (chord) {
            EXPECT_EQ(chord->GetNoteHeadCount(), 1) << "one head for the key struck twice at once";
        }
    }
    // Quarter rest, half note on beat 2, quarter rest (type × 10 + dots).
    EXPECT_EQ(written, (std::vector<Piece>{{0, 30, false, true}, {480, 20, false, false}, {1440, 30, false, true}}));
}

TEST_F(RealTimeRecordTest, ATieOverTheBarLineStaysAndAnEmptyBarRestsForItsOwnLength)
{
    MakeScore(3, 4);
    // A 3/4 bar has 1440 ticks, so the key takes the last beat of the first bar and, its release
    // rounded from 400 to 480, the first beat of the second.
    Record({{0, 960, 1, 400, 67}});
    recording->Convert(staff, 0, 2, 5);
    const std::vector<CScBaseNote*> first = Notes(0);
    ASSERT_FALSE(first.empty());
    auto* last = qobject_cast<CScStem*>(first.back());
    ASSERT_NE(last, nullptr);
    CScTie* tie = last->GetNoteHead(0)->GetTieStartingHere();
    ASSERT_NE(tie, nullptr);
    const std::vector<CScBaseNote*> second = Notes(1);
    ASSERT_FALSE(second.empty());
    auto* next = qobject_cast<CScStem*>(second.front());
    ASSERT_NE(next, nullptr);
    // Both heads must hold the same tie object; two separate ties would look alike but leave the
    // notes unconnected.
    EXPECT_EQ(next->GetNoteHead(0)->GetTieEndingHere(), tie);
    // The empty third bar of 3/4 gets one dotted half rest, not a whole note's ticks.
    const std::vector<CScBaseNote*> third = Notes(2);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_NE(qobject_cast<CScRest*>(third[0]), nullptr);
    EXPECT_EQ(third[0]->GetNoteType(), 2);
    EXPECT_EQ(third[0]->GetDotCount(), 1);
    // The dotted half is 960 + 480 ticks, exactly the three quarters of this meter.
    EXPECT_EQ(staff->GetBarAt(2)->GetVoiceDuration(1, true), 1440);
}

TEST_F(RealTimeRecordTest, AControllerBecomesAMidiEventSymbolAtItsExactTick)
{
    MakeScore(4, 4);
    // Neither 333 nor 1000 is a multiple of the 120-tick grid, so a controller that went through
    // the quantising would show a different time.
    recording->AddEvent(1, 333, 0, 0xB0, 64, 127);
    recording->AddEvent(1, 1000, 0, 0xE0, 0, 80);
    recording->Convert(staff, 0, 1, 5);
    std::vector<std::pair<int, int>> symbols;
    for (CScObject* o = staff->GetBarAt(1)->GetFirstSubObject(); o; o = o->GetNextObject())
        if (auto* symbol = qobject_cast<CScMIDIEventMsg*>(o))
            symbols.emplace_back(symbol->GetTimePosition(), symbol->GetShortMsg());
    // The short message has the status in the lowest byte, then the two data bytes: 0xB0, 64 and
    // 127 pack to 0x7F40B0, and 0xE0, 0 and 80 to 0x5000E0.
    EXPECT_EQ(symbols, (std::vector<std::pair<int, int>>{{333, 0x7F40B0}, {1000, 0x5000E0}}));
    // Both bars had no notes: each rests for the whole bar.
    ASSERT_EQ(Notes(0).size(), 1u);
    ASSERT_EQ(Notes(1).size(), 1u);
    EXPECT_EQ(Notes(1)[0]->GetNoteType(), 1);
}

// The same key 62 is played in both cases; nStored is the key the note head must end with.
struct PitchCase
{
    const char* name;
    int nInputKind;
    int nStored;
};

class WrittenPitchTest : public RealTimeRecordTest, public ::testing::WithParamInterface<PitchCase>
{
};

TEST_P(WrittenPitchTest, ThePreferenceSaysWhetherThePlayedKeyIsWrittenOrSounding)
{
    MakeScore(4, 4);
    // With a part transposed by -2, a key taken as sounding is stored as it is, 62. Taken as
    // written it sounds two semitones lower and is stored as 60.
    score->GetPartList()->GetPartAt(0)->SetPartTranspose(-2);
    CDlgPreference_General::SetState_Edit_MIDIInputKind(GetParam().nInputKind);
    Record({{0, 0, 0, 400, 62}});
    recording->Convert(staff, 0, 0, 5);
    auto* chord = qobject_cast<CScStem*>(Notes(0).front());
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetNoteHead(0)->GetMIDIKey(), GetParam().nStored);
}

INSTANTIATE_TEST_SUITE_P(Transposed, WrittenPitchTest,
                         ::testing::Values(PitchCase{"Sounding", 0, 62}, PitchCase{"Written", 1, 60}),
                         [](const ::testing::TestParamInfo<PitchCase>& info) {
                             return std::string(info.param.name);
                         });

// The last three fields are expectations: how many chords remain, and the type and dots of the
// first of them.
struct MergeCase
{
    const char* name;
    // Type and dots of the two tied chords.
    int nFirstType;
    int nSecondType;
    int nSecondDots;
    int nChords;
    int nType;
    int nDots;
};

class MergeTest : public RealTimeRecordTest, public ::testing::WithParamInterface<MergeCase>
{
};

// Calls the merging pass alone on chords made by hand, with no recorded event, so a failure here
// does not come from quantising or cutting.
TEST_P(MergeTest, TiedChordsOfOneKeyMergeWhenOneValueHoldsBoth)
{
    const MergeCase& c = GetParam();
    MakeScore(4, 4, 1);
    CScBar* bar = staff->GetBarAt(0);
    // Puts a one-note chord into the bar and returns its head, because a tie starts from a head.
    // Both chords get the same key and staff position, as a tie needs.
    auto addChord = [bar](int time, int type, int dots) {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(static_cast<unsigned char>(type), static_cast<unsigned char>(dots));
        chord->SetVoice(0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(35);
        head->SetMIDIKey(60);
        chord->InsertNoteHead(head);
        return head;
    };
    CScNoteHead* first = addChord(0, c.nFirstType, 0);
    // The second chord begins where the first ends: 1920 shifted by type - 1 is 480 after a
    // quarter and 960 after a half. This holds because the first chord has no dots.
    addChord(1920 >> (c.nFirstType - 1), c.nSecondType, c.nSecondDots);
    // Works once the second chord is in the bar, since the tie looks for its other end there; null
    // would mean that nothing was tied.
    ASSERT_NE(first->ToggleTieToNext(false), nullptr);
    recording->MergeTiedChords(staff, 0, 0);
    const std::vector<CScBaseNote*> notes = Notes(0);
    ASSERT_EQ(static_cast<int>(notes.size()), c.nChords);
    EXPECT_EQ(notes[0]->GetNoteType(), c.nType);
    EXPECT_EQ(notes[0]->GetDotCount(), c.nDots);
    if (c.nChords == 1) {
        // The chord that the tie led to has been taken in, so a tie left on the head would point
        // to a note that is gone.
        EXPECT_EQ(static_cast<CScStem*>(notes[0])->GetNoteHead(0)->GetTieStartingHere(), nullptr);
    }
}

// Two quarters make 960 ticks, a half; 480 + 240 make 720, a dotted quarter. A half and an eighth
// make 1200, between the half's 960 and the dotted half's 1440, so that pair has to stay as it is.
INSTANTIATE_TEST_SUITE_P(Pairs, MergeTest,
                         ::testing::Values(MergeCase{"TwoQuartersAreAHalf", 3, 3, 0, 1, 2, 0},
                                           MergeCase{"QuarterAndEighthAreADottedQuarter", 3, 4, 0, 1, 3, 1},
                                           MergeCase{"HalfAndEighthStayTwo", 2, 4, 0, 2, 2, 0}),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
