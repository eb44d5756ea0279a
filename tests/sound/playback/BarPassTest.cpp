// The bar pass and the chord notes as the exported file shows them: ties, unisons, graces on the beat, head
// offsets and lengths, percussion heads, the voice filter and the measure-repeat signs of one and two bars.

#include "ScoreToMidiFixture.h"

#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScPercInfoList.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

class BarPassTest : public ScoreToMidiTest
{
protected:
    void Tie(CScStem* from, CScStem* to, int fromHead = 0, int toHead = 0)
    {
        auto* tie = qobject_cast<CScTie*>(from->GetPart()->CreateMultiNodeObject(ScKind::kTie));
        ASSERT_NE(tie, nullptr);
        ASSERT_TRUE(tie->Connect(from->GetNoteHead(fromHead), to->GetNoteHead(toHead), false));
    }
    CScNoteHead* AddHead(CScStem* chord, int key)
    {
        auto* head = new CScNoteHead(chord);
        head->SetDiat(32);
        head->SetMIDIKey(static_cast<unsigned char>(key));
        head->SetVelocity(100);
        chord->InsertNoteHead(head);
        return head;
    }
    CScStem* AddGrace(CScBar* bar, int time, unsigned char type, int key)
    {
        CScStem* grace = AddNote(bar, time, type, key);
        grace->SetFlag(CScBaseNote::kFlagGrace, true, false);
        grace->SetFlag(CScStem::kFlagHideGraceSlash, true, false);
        return grace;
    }
    void AddSign(CScBar* bar, unsigned char kind)
    {
        auto* sign = new CScMeasReprizeMsg(bar);
        sign->SetKind(kind);
        bar->AddSubObject(sign);
    }
    // (tick, key) of every note-on and the tick its note ends, of the first staff.
    struct Sounded
    {
        unsigned tick;
        int key;
        unsigned end;
    };
    std::vector<Sounded> Sound()
    {
        const kit::SmfFile file = Export();
        std::vector<Sounded> notes;
        if (file.tracks.size() < 2)
            return notes;
        for (const kit::SmfEvent& e : file.tracks[1].events) {
            if (e.bytes.size() != 3)
                continue;
            const bool on = (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0;
            const bool off = (e.bytes[0] & 0xF0) == 0x80 || ((e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] == 0);
            if (on)
                notes.push_back({e.nTick, e.bytes[1], 0});
            else if (off)
                for (Sounded& n : notes)
                    if (n.key == e.bytes[1] && n.end == 0) {
                        n.end = e.nTick;
                        break;
                    }
        }
        return notes;
    }
    static std::vector<unsigned> Ticks(const std::vector<Sounded>& notes, int key)
    {
        std::vector<unsigned> ticks;
        for (const Sounded& n : notes)
            if (n.key == key)
                ticks.push_back(n.tick);
        return ticks;
    }
};

TEST_F(BarPassTest, AUnisonWithATiedHeadAddsNoNote)
{
    for (const bool tied : {true, false}) {
        MakeScore({1}, 1);
        CScStem* first = AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
        CScStem* chord = AddNote(staves[0]->GetBarAt(0), 480, 3, 60);
        AddHead(chord, 60);
        if (tied)
            Tie(first, chord);
        const std::vector<Sounded> notes = Sound();
        // Tied: the first note sounds on through the tie and the second head of the unison is silent too.
        EXPECT_EQ(Ticks(notes, 60), tied ? (std::vector<unsigned>{0}) : (std::vector<unsigned>{0, 480, 480}))
            << (tied ? "tied" : "not tied");
    }
}

TEST_F(BarPassTest, ATiedHeadIsStruckAgainOnlyInABarReachedByAJump)
{
    // Bars 1 and 2 repeat; the tie from bar 0 into bar 1 was heard the first time only.
    MakeScore({1}, 3);
    Column(1)->SetRepeatBarLine(1);
    Column(2)->SetRepeatBarLine(2);
    CScStem* from = AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    CScStem* to = AddNote(staves[0]->GetBarAt(1), 0, 3, 60);
    Tie(from, to);
    const std::vector<Sounded> notes = Sound();
    // Order 0 1 2 1 2: bar 1 follows bar 0 the first time, bar 2 the second. Columns last as long as what
    // they hold: bar 0 1920 ticks, bar 1 a quarter, the empty bar 2 a whole bar.
    ASSERT_EQ(Ticks(notes, 60), (std::vector<unsigned>{0, 1920 + 480 + 1920}));
    EXPECT_EQ(notes.front().end, 1920u + 480u);
    EXPECT_EQ(notes.back().end, 1920u + 480u + 1920u + 480u);
}

TEST_F(BarPassTest, ShortGracesSoundOnTheBeatAndTheirNoteEndsOnTime)
{
    MakeScore({1}, 1);
    CScBar* bar = staves[0]->GetBarAt(0);
    AddNote(bar, 0, 3, 50);
    AddGrace(bar, 480, 5, 70);
    AddGrace(bar, 480, 5, 71);
    AddNote(bar, 480, 3, 60);
    AddNote(bar, 960, 3, 62);
    const std::vector<Sounded> notes = Sound();
    // Two sixteenths of 60 ticks fit before a quarter less a 32nd: on the beat, the quarter 120 late.
    EXPECT_EQ(Ticks(notes, 70), (std::vector<unsigned>{480}));
    EXPECT_EQ(Ticks(notes, 71), (std::vector<unsigned>{540}));
    ASSERT_EQ(Ticks(notes, 60), (std::vector<unsigned>{600}));
    for (const Sounded& n : notes)
        if (n.key == 60) {
            EXPECT_EQ(n.end, 960u);
        }
    EXPECT_EQ(Ticks(notes, 62), (std::vector<unsigned>{960}));
}

TEST_F(BarPassTest, GracesAsLongAsTheirNoteDoNotDelayIt)
{
    MakeScore({1}, 1);
    CScBar* bar = staves[0]->GetBarAt(0);
    AddNote(bar, 0, 3, 50);
    for (int i = 0; i < 4; ++i)
        AddGrace(bar, 480, 4, 70 + i);
    AddNote(bar, 480, 3, 60);
    EXPECT_EQ(Ticks(Sound(), 60), (std::vector<unsigned>{480}));
}

TEST_F(BarPassTest, AHeadsOffsetMovesItLaterAndItsRatioSetsItsLength)
{
    MakeScore({1}, 1);
    CScStem* late = AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    late->GetNoteHead(0)->SetOffsetTimeRatio(25);
    CScStem* shortNote = AddNote(staves[0]->GetBarAt(0), 480, 3, 62);
    shortNote->GetNoteHead(0)->SetRealDurRatio(50);
    const std::vector<Sounded> notes = Sound();
    ASSERT_EQ(notes.size(), 2u);
    // A quarter of the chord's length later, for its whole length.
    EXPECT_EQ(notes[0].tick, 120u);
    EXPECT_EQ(notes[0].end, 600u);
    EXPECT_EQ(notes[1].tick, 480u);
    EXPECT_EQ(notes[1].end, 720u);
}

// A half note that is cut short sounds, is tied on and starts late by what it sounds, not by what is written.
TEST_F(BarPassTest, ACutChordTiesAndStartsLateByItsSoundingLength)
{
    const struct
    {
        const char* what;
        std::function<void()> build;
        unsigned tick;
        unsigned end;
    } cases[] = {
        {"tied over the bar's end",
         [this] {
             CScStem* half = AddNote(staves[0]->GetBarAt(0), 1440, 2, 60);
             Tie(half, AddNote(staves[0]->GetBarAt(1), 0, 3, 60));
         },
         1440, 2400},
        {"tied into the next chord of its voice",
         [this] {
             CScStem* half = AddNote(staves[0]->GetBarAt(0), 0, 2, 60);
             Tie(half, AddNote(staves[0]->GetBarAt(0), 480, 3, 60));
         },
         0, 960},
        {"late before the next chord of its voice",
         [this] {
             AddNote(staves[0]->GetBarAt(0), 0, 2, 60)->GetNoteHead(0)->SetOffsetTimeRatio(50);
             AddNote(staves[0]->GetBarAt(0), 480, 3, 62);
         },
         240, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScore({1}, 2);
        c.build();
        std::vector<Sounded> notes = Sound();
        notes.erase(std::remove_if(notes.begin(), notes.end(), [](const Sounded& n) { return n.key != 60; }),
                    notes.end());
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].tick, c.tick);
        EXPECT_EQ(notes[0].end, c.end);
    }
}

TEST_F(BarPassTest, APercussionHeadIsSilentOnAPitchedChannel)
{
    MakeScore({1}, 1);
    CScStem* chord = AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    AddHead(chord, 64)->SetHeadType(25);
    EXPECT_EQ(Ticks(Sound(), 64), std::vector<unsigned>{});
    EXPECT_EQ(Ticks(Sound(), 60), (std::vector<unsigned>{0}));
}

TEST_F(BarPassTest, ADrumHeadPlaysTheKeyItsStaffAndItsHiHatMarkGive)
{
    constexpr short kOpenHiHatMark = 24;
    constexpr short kClosedHiHatMark = 26;
    const struct
    {
        const char* what;
        unsigned char staffType;
        int key;
        short mark; // 0 none
        int played;
    } cases[] = {
        {"closed hi-hat marked open", CScStaff::kTypeDrum1, 46, kOpenHiHatMark, 42},
        {"open hi-hat marked closed", CScStaff::kTypeDrum2, 42, kClosedHiHatMark, 46},
        {"snare under a hi-hat mark", CScStaff::kTypeDrum1, 38, kOpenHiHatMark, 38},
        {"pitched staff keeps its key", CScStaff::kTypeNormal, 46, kOpenHiHatMark, 46},
        {"a key beyond the range", CScStaff::kTypeDrum1, 200, 0, 127},
    };
    for (const auto& c : cases) {
        MakeScore({1}, 1);
        staves[0]->SetStaffType(c.staffType, false);
        CScStem* chord = AddNote(staves[0]->GetBarAt(0), 0, 3, c.key);
        if (c.mark != 0) {
            ASSERT_NE(chord->ToggleNoteMark(c.mark, false), nullptr) << c.what;
        }
        const std::vector<Sounded> notes = Sound();
        ASSERT_EQ(notes.size(), 1u) << c.what;
        EXPECT_EQ(notes[0].key, c.played) << c.what;
    }

    // A drum-map staff plays the key of the percussion entry at the head's place and of its head type.
    MakeScore({1}, 1);
    staves[0]->SetStaffType(CScStaff::kTypeDrumMap, false);
    CScNoteHead* head = AddNote(staves[0]->GetBarAt(0), 0, 3, 60)->GetFirstNoteHead();
    staves[0]->GetPercInfoList()->AddPercInfo(56, head->GetHeadType(),
                                              static_cast<short>(37 - head->GetWrittenDiat()), false);
    const std::vector<Sounded> notes = Sound();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].key, 56);
}

TEST_F(BarPassTest, WhileTheUserWorksInOneVoiceOnlyThatVoiceSounds)
{
    MakeScore({1}, 1);
    CScStem* first = AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    first->SetVoice(1);
    CScStem* second = AddNote(staves[0]->GetBarAt(0), 0, 3, 67);
    second->SetVoice(2);
    CScStem* shared = AddNote(staves[0]->GetBarAt(0), 480, 3, 62);
    shared->SetVoice(1);
    shared->SetVoiceMapState(2, 1);
    score->GetHeadVoice()->SetCurrentVoice(2);
    const std::vector<Sounded> notes = Sound();
    EXPECT_TRUE(Ticks(notes, 60).empty());
    EXPECT_EQ(Ticks(notes, 67), (std::vector<unsigned>{0}));
    EXPECT_EQ(Ticks(notes, 62), (std::vector<unsigned>{480}));
    score->GetHeadVoice()->SetCurrentVoice(0);
    EXPECT_EQ(Ticks(Sound(), 60), (std::vector<unsigned>{0}));
}

TEST_F(BarPassTest, AReplayedBarsGraceLastsUntilTheNextNoteOfItsOwnBar)
{
    MakeScore({1}, 2);
    CScBar* bar = staves[0]->GetBarAt(0);
    AddNote(bar, 0, 4, 50);
    AddGrace(bar, 300, 5, 70);
    // A rest follows the grace: no chord takes it, and it sounds until the rest.
    auto* rest = new CScRest(bar);
    rest->SetNoteDuration(4, 0);
    rest->SetTimePosition(420);
    bar->AddSubObject(rest);
    AddSign(staves[0]->GetBarAt(1), 0);
    const std::vector<Sounded> notes = Sound();
    std::vector<std::pair<unsigned, unsigned>> graces;
    for (const Sounded& n : notes)
        if (n.key == 70)
            graces.emplace_back(n.tick, n.end - n.tick);
    // 120 ticks to the next note or rest of its voice, in the bar and in its replay.
    const unsigned column = static_cast<unsigned>(Column(0)->GetMaxDuration());
    EXPECT_EQ(graces, (std::vector<std::pair<unsigned, unsigned>>{{300, 120}, {column + 300, 120}}));
}

struct RepeatCase
{
    const char* name;
    // Per bar: -1 a whole note of key 60 + the bar's index, -2 nothing, else a sign of that kind.
    std::vector<int> bars;
    // The keys each bar sounds, in order.
    std::vector<std::vector<int>> expected;
};

class MeasureRepeatTest : public BarPassTest, public ::testing::WithParamInterface<RepeatCase>
{
};

TEST_P(MeasureRepeatTest, ASignSoundsTheBarsItStandsFor)
{
    const RepeatCase& c = GetParam();
    const int count = static_cast<int>(c.bars.size());
    MakeScore({1}, count);
    for (int b = 0; b < count; ++b) {
        if (c.bars[static_cast<size_t>(b)] == -1)
            AddNote(staves[0]->GetBarAt(b), 0, 1, 60 + b);
        else if (c.bars[static_cast<size_t>(b)] >= 0)
            AddSign(staves[0]->GetBarAt(b), static_cast<unsigned char>(c.bars[static_cast<size_t>(b)]));
    }
    std::vector<std::vector<int>> got(static_cast<size_t>(count));
    for (const Sounded& n : Sound()) {
        ASSERT_EQ(n.tick % 1920u, 0u);
        got[n.tick / 1920u].push_back(n.key);
        EXPECT_EQ(n.end, n.tick + 1920u) << "key " << n.key;
    }
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Signs, MeasureRepeatTest,
    ::testing::Values(RepeatCase{"OneBar", {-1, 0, -1}, {{60}, {60}, {62}}},
                      RepeatCase{"OneBarInTheFirstBarPlaysNothing", {0, -1}, {{}, {61}}},
                      RepeatCase{"OneBarSignsInTurn", {-1, 0, 0}, {{60}, {60}, {60}}},
                      RepeatCase{"TwoBars", {-1, -1, 1, -2, -1}, {{60}, {61}, {60}, {61}, {64}}},
                      RepeatCase{"TwoBarsInTheSecondBarPlaysNothing", {-1, 1, -2}, {{60}, {}, {60}}}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

} // namespace
