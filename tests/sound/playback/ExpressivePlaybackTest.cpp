#include "ScoreToMidiFixture.h"
#include "../player/SoundTestDoubles.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSynthPort.h"

#include "score/midievents/CScMIDIEventMsg.h"
#include "score/connectors/CScSlur.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/effects/CScFeelEffect.h"
#include "score/effects/CScFermataEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/effects/CScMarkEffects.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/texts/CScTextMsg.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

using Bytes = std::vector<unsigned char>;

class ExpressivePlaybackTest : public ScoreToMidiTest
{
protected:
    CScNoteMarkMsg* Mark(CScStem* chord, short kind)
    {
        auto* mark = new CScNoteMarkMsg(chord);
        chord->AddSubObject(mark);
        mark->SetKind(kind);
        return mark;
    }
    CScDynamicMsg* Dynamic(CScBar* bar, int time, int velocity)
    {
        auto* dynamic = new CScDynamicMsg(bar);
        bar->AddSubObject(dynamic);
        dynamic->SetTimePosition(time);
        auto* effect = new CScDynamicEffect;
        effect->SetVelocity(static_cast<unsigned char>(velocity));
        dynamic->SetEffect(effect);
        return dynamic;
    }
    // A modulation line over four quarters of the first staff, from its second quarter to the end time given,
    // with a depth and a cycle that play.
    CScRongumMsg* ModulationLine(int endTimeSlice)
    {
        MakeScore({1}, 1);
        AddQuarters(staves[0], {60, 62, 64, 65});
        CScBar* bar = staves[0]->GetBarAt(0);
        auto* line = new CScRongumMsg(bar);
        bar->AddSubObject(line);
        line->SetTimePosition(480);
        line->SetEndTimeSlice(endTimeSlice);
        line->SetPlayDepth(50);
        line->SetPlayCycle(60);
        return line;
    }
    // Controller messages of one number on a track: tick and value.
    static std::vector<std::pair<unsigned, int>> Controllers(const kit::SmfTrack& track, int number)
    {
        std::vector<std::pair<unsigned, int>> found;
        for (const kit::SmfEvent& e : track.events)
            if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xB0 && e.bytes[1] == number)
                found.push_back({e.nTick, e.bytes[2]});
        return found;
    }
    // Note lengths by start tick and key, from note-on to the matching note-off.
    static std::map<std::pair<unsigned, int>, unsigned> Lengths(const kit::SmfTrack& track)
    {
        std::map<int, unsigned> open;
        std::map<std::pair<unsigned, int>, unsigned> lengths;
        for (const kit::SmfEvent& e : track.events) {
            if (e.bytes.size() != 3)
                continue;
            const int status = e.bytes[0] & 0xF0;
            if (status == 0x90 && e.bytes[2] > 0) {
                open[e.bytes[1]] = e.nTick;
            } else if ((status == 0x80 || status == 0x90) && open.count(e.bytes[1])) {
                lengths[{open[e.bytes[1]], e.bytes[1]}] = e.nTick - open[e.bytes[1]];
                open.erase(e.bytes[1]);
            }
        }
        return lengths;
    }
};

TEST_F(ExpressivePlaybackTest, DynamicSetsTheExpressionAndAHairpinRampsFromIt)
{
    MakeScore({1}, 2);
    AddQuarters(staves[0], {60, 62, 64, 65, 67, 69, 71, 72});
    CScBar* bar = staves[0]->GetBarAt(0);
    Dynamic(bar, 0, 80);
    auto* hairpin = new CScCrescendoMsg(bar);
    bar->AddSubObject(hairpin);
    hairpin->SetTimePosition(480);
    hairpin->SetInterBarNum(0);
    hairpin->SetEndTimeSlice(960);
    hairpin->SetScale(110);

    const kit::SmfFile file = Export();
    ASSERT_EQ(file.tracks.size(), 2u);
    const auto expression = Controllers(file.tracks[1], 11);
    // The track's opening value, the dynamic, then one step every 50 ticks over the hairpin's 480 ticks.
    const std::vector<std::pair<unsigned, int>> expected = {
        {0, 90},   {0, 80},   {480, 80}, {530, 80}, {580, 81}, {630, 82}, {680, 83},
        {730, 84}, {780, 85}, {830, 85}, {880, 86}, {930, 88}};
    EXPECT_EQ(expression, expected);
}

TEST_F(ExpressivePlaybackTest, ABarPlayedAgainByARepeatSignSaysItsDynamicsAgainWhereTheyStand)
{
    MakeScore({1}, 3);
    AddQuarters(staves[0], {60, 62, 64, 65});
    CScBar* first = staves[0]->GetBarAt(0);
    Dynamic(first, 0, 80);
    Dynamic(first, 960, 60);
    auto* sign = new CScMeasReprizeMsg(staves[0]->GetBarAt(1));
    sign->SetKind(0);
    staves[0]->GetBarAt(1)->AddSubObject(sign);

    const unsigned bar = 1920;
    const auto expression = Controllers(Export().tracks[1], 11);
    const std::vector<std::pair<unsigned, int>> expected = {
        {0, 90}, {0, 80}, {960, 60}, {bar, 80}, {bar + 960, 60}};
    EXPECT_EQ(expression, expected);
}

TEST_F(ExpressivePlaybackTest, DynamicsOffOrWithoutValueSendNothing)
{
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 62});
    CScBar* bar = staves[0]->GetBarAt(0);
    Dynamic(bar, 0, 128);
    auto* free = new CScDynamicMsg(bar); // an accent dynamic has no level of its own
    bar->AddSubObject(free);
    free->SetDynamicKind(9);
    EXPECT_EQ(Controllers(Export().tracks[1], 11), (std::vector<std::pair<unsigned, int>>{{0, 90}}));

    Dynamic(bar, 480, 70);
    score->GetHeadPlay()->SetPlayDynamicMsg(false);
    EXPECT_EQ(Controllers(Export().tracks[1], 11), (std::vector<std::pair<unsigned, int>>{{0, 90}}));
    score->GetHeadPlay()->SetPlayDynamicMsg(true);
    EXPECT_EQ(Controllers(Export().tracks[1], 11), (std::vector<std::pair<unsigned, int>>{{0, 90}, {480, 70}}));
}

TEST_F(ExpressivePlaybackTest, ArticulationsShortenAndOrnamentsDivide)
{
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 64, 67, 72});
    CScBar* bar = staves[0]->GetBarAt(0);
    std::vector<CScStem*> chords;
    for (int i = 0; i < bar->GetSubObjectCount(); ++i)
        if (auto* chord = qobject_cast<CScStem*>(bar->GetSubObjectAt(i)))
            chords.push_back(chord);
    ASSERT_EQ(chords.size(), 4u);
    Mark(chords[0], 8);                        // staccato, a mark of its kind without an effect of its own
    Mark(chords[1], CScNoteMarkMsg::kTenuto);  // as written
    Mark(chords[2], CScNoteMarkMsg::kMordentMark); // three notes up, to the next note of the scale
    chords[2]->GetNoteHead(0)->SetDiat(39);          // G4 spelt as G (diatonic step 30 is E3)
    auto* staccatissimo = Mark(chords[3], CScNoteMarkMsg::kStaccatissimo);
    (void)staccatissimo;

    const kit::SmfFile file = Export();
    const auto lengths = Lengths(file.tracks[1]);
    EXPECT_EQ(lengths.at({0, 60}), 240u);
    EXPECT_EQ(lengths.at({480, 64}), 480u);
    EXPECT_EQ(lengths.at({960, 67}), 160u);
    EXPECT_EQ(lengths.at({1120, 69}), 160u);
    EXPECT_EQ(lengths.at({1280, 67}), 160u);
    EXPECT_EQ(lengths.at({1440, 72}), 144u); // 30 %

    score->GetHeadPlay()->SetPlayArticMsg(false);
    const auto plain = Lengths(Export().tracks[1]);
    EXPECT_EQ(plain.at({0, 60}), 480u);
    EXPECT_EQ(plain.at({960, 67}), 160u); // ornaments still play
}

// An articulation scales the chord's sounding length: a head's own played share (a recorded note's) gives way
// to it; without an articulation the share holds.
TEST_F(ExpressivePlaybackTest, AnArticulationScalesTheSoundingLengthNotTheHeadsPlayedShare)
{
    const struct
    {
        const char* pName;
        short mark; // 0 for none
        unsigned length;
    } cases[] = {
        {"PlayedShareAlone", 0, 240},
        {"Tenuto", CScNoteMarkMsg::kTenuto, 480},
        {"Staccato", 8, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        MakeScore({1}, 1);
        CScStem* chord = AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
        chord->GetNoteHead(0)->SetRealDurRatio(50);
        if (c.mark)
            Mark(chord, c.mark);
        EXPECT_EQ(Lengths(Export().tracks[1]).at({0, 60}), c.length);
    }
}

TEST_F(ExpressivePlaybackTest, FermataHalvesTheTempoForItsChord)
{
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 62});
    CScStem* second = nullptr;
    for (int i = 0; i < staves[0]->GetBarAt(0)->GetSubObjectCount(); ++i)
        if (auto* chord = qobject_cast<CScStem*>(staves[0]->GetBarAt(0)->GetSubObjectAt(i)); chord && chord->GetTimePosition() == 480)
            second = chord;
    ASSERT_NE(second, nullptr);
    Mark(second, CScNoteMarkMsg::kFermata);
    const kit::SmfFile file = Export();
    std::vector<std::pair<unsigned, int>> tempos;
    for (const Bytes& meta : MetaAt(file.tracks[0], 0x51))
        tempos.push_back({meta[0] | 0u, 60000000 / ((meta[1] << 16) | (meta[2] << 8) | meta[3])});
    // MetaAt keeps only the low byte of the tick: 480 is 0xE0, 960 is 0xC0.
    EXPECT_EQ(tempos, (std::vector<std::pair<unsigned, int>>{{0, 120}, {0xE0, 60}, {0xC0, 120}}));
}

// The tempo comes back where the held chord stops sounding: at the next chord of its voice, or at the bar's
// end, where either comes before the chord's written end.
TEST_F(ExpressivePlaybackTest, FermataTempoComesBackWhereTheChordStopsSounding)
{
    const struct
    {
        const char* pName;
        int heldAt;                  // time of the held half note in the first bar
        std::vector<int> quartersAt; // further quarters of its voice in the bar
        unsigned restoredAt;
    } cases[] = {
        {"HalfNoteAsWritten", 0, {960, 1440}, 960},
        {"NextChordOfTheVoiceComesFirst", 0, {480, 960, 1440}, 480},
        {"BarEndsFirst", 1440, {0, 480, 960}, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        MakeScore({1}, 2);
        CScBar* bar = staves[0]->GetBarAt(0);
        // In time order, as the bar keeps its chords.
        std::vector<int> times = c.quartersAt;
        times.push_back(c.heldAt);
        std::sort(times.begin(), times.end());
        for (int at : times) {
            if (at == c.heldAt)
                Mark(AddNote(bar, at, 2, 60), CScNoteMarkMsg::kFermata);
            else
                AddNote(bar, at, 3, 64);
        }
        const kit::SmfFile file = Export();
        std::vector<std::pair<unsigned, int>> tempos;
        for (const kit::SmfEvent& e : file.tracks[0].events)
            if (e.bytes.size() == 5 && e.bytes[0] == 0xFF && e.bytes[1] == 0x51)
                tempos.push_back({e.nTick, 60000000 / ((e.bytes[2] << 16) | (e.bytes[3] << 8) | e.bytes[4])});
        EXPECT_EQ(tempos, (std::vector<std::pair<unsigned, int>>{
                              {0, 120}, {static_cast<unsigned>(c.heldAt), 60}, {c.restoredAt, 120}}));
    }
}

// Stem strokes repeat the note at the value they draw over the chord they stand on; a tie does not slow them
// down. A tied-to note with strokes of its own repeats on; one without them holds the note.
TEST_F(ExpressivePlaybackTest, StemStrokesOnATiedNoteRepeatAtTheirOwnValue)
{
    struct Case
    {
        const char* pName;
        bool endStrokes;
        std::vector<std::pair<unsigned, unsigned>> notes; // start and length of key 60
    };
    std::vector<std::pair<unsigned, unsigned>> both, first;
    for (unsigned t = 0; t < 1920; t += 120)
        both.push_back({t, 120});
    for (unsigned t = 0; t < 960; t += 120)
        first.push_back({t, 120});
    first.push_back({960, 960});
    const Case cases[] = {{"StrokesOnBoth", true, both}, {"StrokesOnTheFirst", false, first}};
    for (const Case& c : cases) {
        MakeScore({1}, 1);
        CScStem* from = AddNote(staves[0]->GetBarAt(0), 0, 2, 60);
        CScStem* to = AddNote(staves[0]->GetBarAt(0), 960, 2, 60);
        Mark(from, 21); // two strokes: sixteenths
        if (c.endStrokes)
            Mark(to, 21);
        auto* tie = qobject_cast<CScTie*>(from->GetPart()->CreateMultiNodeObject(ScKind::kTie));
        ASSERT_NE(tie, nullptr);
        ASSERT_TRUE(tie->Connect(from->GetNoteHead(0), to->GetNoteHead(0), false));
        std::vector<std::pair<unsigned, unsigned>> notes;
        for (const auto& [at, length] : Lengths(Export().tracks[1]))
            if (at.second == 60)
                notes.push_back({at.first, length});
        EXPECT_EQ(notes, c.notes) << c.pName;
    }
}

// Strokes repeat only while the chord sounds: a half note on the bar's last beat keeps its eight repetitions
// but plays them up to the bar's end, not into the next bar.
TEST_F(ExpressivePlaybackTest, StemStrokesStopAtTheBarsEnd)
{
    MakeScore({1}, 2);
    AddQuarters(staves[0], {64, 64, 64});
    Mark(AddNote(staves[0]->GetBarAt(0), 1440, 2, 60), 21); // two strokes: sixteenths
    AddNote(staves[0]->GetBarAt(1), 0, 1, 67);
    std::vector<std::pair<unsigned, unsigned>> notes;
    for (const auto& [at, length] : Lengths(Export().tracks[1]))
        if (at.second == 60)
            notes.push_back({at.first, length});
    EXPECT_EQ(notes, (std::vector<std::pair<unsigned, unsigned>>{{1440, 60}, {1500, 60}, {1560, 60}, {1620, 60},
                                                          {1680, 60}, {1740, 60}, {1800, 60}, {1860, 60}}));
}

// Strokes with a period in milliseconds repeat at that period at the chord's tempo, at least one tick apart,
// whatever their value draws; the last repetition ends where the chord does.
TEST_F(ExpressivePlaybackTest, StemStrokesWithAPeriodRepeatAtItsTicksAtTheTempo)
{
    const struct
    {
        unsigned short ms;
        unsigned step; // ticks at 120 quarters a minute, 480 ticks a quarter
    } cases[] = {{100, 96}, {250, 239}, {125, 119}, {1, 1}}; // the conversion truncates 239.99… and 119.99…
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        MakeScore({1}, 1);
        CScStem* chord = AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
        auto* strokes = dynamic_cast<CScNoteTremoloEffect*>(Mark(chord, 21)->GetEffect());
        ASSERT_NE(strokes, nullptr);
        strokes->SetDivMS(c.ms);
        std::vector<std::pair<unsigned, unsigned>> notes;
        for (const auto& [at, length] : Lengths(Export().tracks[1]))
            if (at.second == 60)
                notes.push_back({at.first, length});
        ASSERT_EQ(notes.size(), 480u / c.step);
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(notes[i], std::make_pair(static_cast<unsigned>(i) * c.step,
                                               i + 1 < notes.size() ? c.step : 480 - static_cast<unsigned>(i) * c.step));
    }
}

TEST_F(ExpressivePlaybackTest, TwoSlursFromOneChordPressTheLegatoPedalOnce)
{
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 62, 64, 65});
    std::vector<CScStem*> chords;
    for (int i = 0; i < staves[0]->GetBarAt(0)->GetSubObjectCount(); ++i)
        if (auto* chord = qobject_cast<CScStem*>(staves[0]->GetBarAt(0)->GetSubObjectAt(i)))
            chords.push_back(chord);
    ASSERT_EQ(chords.size(), 4u);
    auto* shortSlur = new CScSlur(nullptr);
    ASSERT_TRUE(score->AttachSymbolToNotes(shortSlur, chords[0], chords[1]));
    auto* longSlur = new CScSlur(nullptr);
    ASSERT_TRUE(score->AttachSymbolToNotes(longSlur, chords[0], chords[2]));
    const auto legato = Controllers(Export().tracks[1], 68);
    std::vector<std::pair<unsigned, int>> changes;
    for (const auto& c : legato)
        if (c.first > 0 || c.second > 0)
            changes.push_back(c);
    // On where both begin, off only where the longer one ends.
    EXPECT_EQ(changes, (std::vector<std::pair<unsigned, int>>{{0, 127}, {1440, 0}}));
}

// The legato controller goes only to a device that takes it: with one that does not, a slur sends none, not
// even the set-up's release.
TEST_F(ExpressivePlaybackTest, ADeviceWithoutTheLegatoPedalGetsNoLegatoController)
{
    class NoLegatoDevice : public RecordingDevice
    {
    public:
        bool SupportsLegatoPedal() override { return false; }
    };
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 62, 64, 65});
    std::vector<CScStem*> chords;
    for (int i = 0; i < staves[0]->GetBarAt(0)->GetSubObjectCount(); ++i)
        if (auto* chord = qobject_cast<CScStem*>(staves[0]->GetBarAt(0)->GetSubObjectAt(i)))
            chords.push_back(chord);
    ASSERT_EQ(chords.size(), 4u);
    ASSERT_TRUE(score->AttachSymbolToNotes(new CScSlur(nullptr), chords[0], chords[2]));
    ManualClock clock;
    PlaybackClock::Install(&clock);
    CSynthPort::SetSoundFontForNewEngines(QString());
    CMidiPlayer::CreateMusicPlayer();
    CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(1, std::make_unique<RecordingDevice>());
    const auto accepted = Controllers(Export().tracks[1], 68);
    CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(1, std::make_unique<NoLegatoDevice>());
    const auto refused = Controllers(Export().tracks[1], 68);
    CMidiPlayer::DestroyMusicPlayer();
    PlaybackClock::Reset();
    EXPECT_EQ(accepted, (std::vector<std::pair<unsigned, int>>{{0, 0}, {0, 127}, {1440, 0}}));
    EXPECT_TRUE(refused.empty());
}

// Setting up a staff's track hands the device a device-wide pair and the staff's two further channel bytes.
TEST_F(ExpressivePlaybackTest, TrackSetUpHandsTheDeviceTheStaffsChannelBytes)
{
    class HookDevice : public RecordingDevice
    {
    public:
        void ParamHook2(unsigned char value) override { calls << QStringLiteral("2:%1").arg(value); }
        void ParamHook3(int channel, unsigned char value) override { calls << QStringLiteral("3:%1:%2").arg(channel).arg(value); }
        void ParamHook4(unsigned char value) override { calls << QStringLiteral("4:%1").arg(value); }
        void ParamHook5(int channel, unsigned char value) override { calls << QStringLiteral("5:%1:%2").arg(channel).arg(value); }
        QStringList calls;
    };
    MakeScore({1, 1}, 1);
    AddQuarters(staves[0], {60});
    AddQuarters(staves[1], {48});
    staves[0]->SetChannelByte2(7);
    staves[0]->SetChannelByte3(9);
    staves[1]->SetChannelByte2(20);
    ManualClock clock;
    PlaybackClock::Install(&clock);
    CSynthPort::SetSoundFontForNewEngines(QString());
    CMidiPlayer::CreateMusicPlayer();
    auto owned = std::make_unique<HookDevice>();
    HookDevice* device = owned.get();
    CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(1, std::move(owned));
    Export();
    const QStringList calls = device->calls;
    CMidiPlayer::DestroyMusicPlayer();
    PlaybackClock::Reset();
    const int a = staves[0]->GetPlayChannelNo(false);
    const int b = staves[1]->GetPlayChannelNo(false);
    EXPECT_EQ(calls, (QStringList{"2:127", "4:127", QStringLiteral("3:%1:7").arg(a), QStringLiteral("5:%1:9").arg(a),
                                  "2:127", "4:127", QStringLiteral("3:%1:20").arg(b), QStringLiteral("5:%1:0").arg(b)}));
}

// The legato pedal is the channel's: both hands of a piano play on one channel, so the pedal stays down while
// a slur of either hand lasts, however the staves are rendered; a slur of another channel has a pedal of its
// own.
TEST_F(ExpressivePlaybackTest, TheLegatoPedalHoldsWhileASlurOfAnyStaffOfItsChannelLasts)
{
    MakeScore({2, 1}, 2);
    for (CScStaff* staff : staves)
        AddQuarters(staff, {60, 62, 64, 65, 67, 69, 71, 72});
    staves[0]->SetStaffChannelNo(0, false);
    staves[1]->SetStaffChannelNo(0, false);
    staves[2]->SetStaffChannelNo(1, false);
    auto chordsOf = [](CScStaff* staff) {
        std::vector<CScStem*> chords;
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < staff->GetBarAt(b)->GetSubObjectCount(); ++i)
                if (auto* chord = qobject_cast<CScStem*>(staff->GetBarAt(b)->GetSubObjectAt(i)))
                    chords.push_back(chord);
        return chords;
    };
    const std::vector<CScStem*> upper = chordsOf(staves[0]);
    const std::vector<CScStem*> lower = chordsOf(staves[1]);
    const std::vector<CScStem*> other = chordsOf(staves[2]);
    ASSERT_EQ(upper.size(), 8u);
    // Upper hand: beats 1 to 3 of the first bar; lower hand: beat 2 to the second bar's first beat; the other
    // part: its first two beats.
    for (const auto& [from, to] :
         {std::pair{upper[0], upper[2]}, std::pair{lower[1], lower[4]}, std::pair{other[0], other[1]}}) {
        auto* slur = new CScSlur(nullptr);
        ASSERT_TRUE(score->AttachSymbolToNotes(slur, from, to));
    }
    const kit::SmfFile file = Export();
    // The pedal's changes on each channel, over all tracks, in time order.
    std::map<int, std::vector<std::pair<unsigned, int>>> byChannel;
    for (const auto& track : file.tracks)
        for (const auto& event : track.events)
            if (event.bytes.size() == 3 && (event.bytes[0] & 0xF0) == 0xB0 && event.bytes[1] == 68 &&
                (event.nTick > 0 || event.bytes[2] > 0))
                byChannel[event.bytes[0] & 0x0F].push_back({event.nTick, event.bytes[2]});
    for (auto& [channel, changes] : byChannel)
        std::stable_sort(changes.begin(), changes.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(byChannel[0], (std::vector<std::pair<unsigned, int>>{{0, 127}, {2400, 0}}));
    EXPECT_EQ(byChannel[1], (std::vector<std::pair<unsigned, int>>{{0, 127}, {960, 0}}));
}

TEST_F(ExpressivePlaybackTest, LightSwingDelaysTheOffbeatEighth)
{
    MakeScore({1}, 1);
    CScBar* bar = staves[0]->GetBarAt(0);
    for (int i = 0; i < 8; ++i)
        AddNote(bar, i * 240, 4, 60 + i);
    auto* text = new CScTextMsg(bar);
    text->SetText(CMString("Light Swing"));
    bar->AddSubObject(text);
    auto* feel = new CScFeelEffect;
    feel->SetFeelKind(CScFeelEffect::GetFeelKindByName(QStringLiteral("Light Swing")));
    text->SetEffect(feel);

    const kit::SmfFile file = Export();
    const auto notes = NoteOns(file.tracks[1]);
    ASSERT_EQ(notes.size(), 8u);
    EXPECT_EQ(notes[0].tick, 0u);
    EXPECT_EQ(notes[1].tick, 271u);
    EXPECT_EQ(notes[2].tick, 480u);
    EXPECT_EQ(notes[3].tick, 751u);
    const auto lengths = Lengths(file.tracks[1]);
    // Moved notes keep their lengths.
    EXPECT_EQ(lengths.at({0, 60}), 240u);
    EXPECT_EQ(lengths.at({271, 61}), 240u);
}

TEST_F(ExpressivePlaybackTest, APercussionTextsStrokeGivesTheChordItsKey)
{
    MakeScore({1}, 1);
    staves[0]->SetStaffType(CScStaff::kTypeDrumMap, false);
    CScBar* bar = staves[0]->GetBarAt(0);
    AddNote(bar, 0, 3, 38);
    CScStem* struck = AddNote(bar, 480, 3, 38);
    auto* text = new CScTextMsg(bar);
    text->SetTimePosition(480);
    bar->AddSubObject(text);
    auto* stroke = new CScNativeTrapEffect;
    stroke->SetPlayKind(3);
    text->SetEffect(stroke);
    ASSERT_EQ(struck->GetNativeTrapEffect(), stroke);

    const kit::SmfFile file = Export();
    const auto notes = NoteOns(file.tracks[1]);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].key, 38) << "no stroke at its time";
    EXPECT_EQ(notes[1].key, stroke->GetTrapKey());
    EXPECT_EQ(stroke->GetPlayKind(), 3) << "the renderer plays a copy and leaves the score's effect alone";
}

TEST_F(ExpressivePlaybackTest, GlissandiPlayRunsOfTheirMode)
{
    struct Case
    {
        const char* what;
        unsigned char mode;
        int startPitch; // 128: from the first note
        int endPitch;   // 128: to the second note
        std::vector<int> keys; // every key sounded in the bar, in order
        std::vector<unsigned> starts;
        int firstNote = 60;
        int secondNote = 0; // 0: 60 when the bar sounds 60 last, else 67
    };
    const std::vector<Case> cases = {
        {"chromatic to a note", 1, 128, 128, {60, 61, 62, 63, 64, 65, 66, 67},
         {0, 137, 274, 411, 548, 685, 822, 960}},
        {"white keys without an end note", 2, 128, 72, {60, 62, 64, 65, 67, 69, 71, 72, 67},
         {0, 120, 240, 360, 480, 600, 720, 840, 960}},
        {"whole tones to a note", 0, 128, 128, {60, 62, 64, 66, 67}, {0, 240, 480, 720, 960}},
        {"to the same key", 1, 128, 128, {60, 60}, {0, 960}},
        {"no such mode", 3, 128, 128, {60, 67}, {0, 960}},
        // A key stored above the keyboard plays as 127, in the run as for the note itself.
        {"to a note stored above the keyboard", 1, 128, 128, {124, 125, 126, 127}, {0, 320, 640, 960}, 124, 130},
    };
    for (const Case& c : cases) {
        MakeScore({1}, 1);
        CScBar* bar = staves[0]->GetBarAt(0);
        AddNote(bar, 0, 2, c.firstNote);
        AddNote(bar, 960, 2, c.secondNote ? c.secondNote : (c.keys.back() == 60 ? 60 : 67));
        auto* glissando = new CScGlissandoMsg(bar);
        bar->AddSubObject(glissando);
        glissando->SetTimePosition(0);
        glissando->SetEndTimeSlice(960);
        glissando->SetPlayMode(c.mode);
        glissando->SetStartPitch(static_cast<unsigned char>(c.startPitch));
        glissando->SetEndPitch(static_cast<unsigned char>(c.endPitch));
        std::vector<int> keys;
        std::vector<unsigned> starts;
        for (const Note& n : NoteOns(Export().tracks[1])) {
            keys.push_back(n.key);
            starts.push_back(n.tick);
        }
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(starts, c.starts) << c.what;
    }
}

TEST_F(ExpressivePlaybackTest, AGlissandoToANoteTheBarsAheadNeverReachIsNotPlayedAndItsNoteSoundsAsWritten)
{
    MakeScore({1}, 2);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 67);
    CScBar* bar = staves[0]->GetBarAt(1);
    AddNote(bar, 0, 1, 60);
    auto* glissando = new CScGlissandoMsg(bar);
    bar->AddSubObject(glissando);
    glissando->SetTimePosition(0);
    glissando->SetInterBarNum(-1); // ends on the note of the bar before
    glissando->SetEndTimeSlice(0);
    glissando->SetPlayMode(1);
    glissando->SetStartPitch(CScGlissandoMsg::kAtNote);
    glissando->SetEndPitch(CScGlissandoMsg::kAtNote);
    std::vector<std::pair<unsigned, int>> struck;
    for (const Note& n : NoteOns(Export().tracks[1]))
        struck.push_back({n.tick, n.key});
    EXPECT_EQ(struck, (std::vector<std::pair<unsigned, int>>{{0, 67}, {1920, 60}}));
}

// Between two chords each glissando joins heads of its own: three lines placed alike play three runs, one
// from each head, and no run twice.
TEST_F(ExpressivePlaybackTest, GlissandiBetweenTwoChordsJoinADifferentHeadEach)
{
    MakeScore({1}, 1);
    CScBar* bar = staves[0]->GetBarAt(0);
    for (const auto& [time, keys] : {std::pair<int, std::array<int, 3>>{0, {60, 64, 67}}, {960, {72, 76, 79}}}) {
        CScStem* chord = AddNote(bar, time, 2, keys[0]);
        for (size_t k = 1; k < keys.size(); ++k) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(30);
            head->SetMIDIKey(static_cast<unsigned char>(keys[k]));
            head->SetVelocity(100);
            chord->InsertNoteHead(head);
        }
    }
    for (int line = 0; line < 3; ++line) {
        auto* glissando = new CScGlissandoMsg(bar);
        bar->AddSubObject(glissando);
        glissando->SetTimePosition(0);
        glissando->SetEndTimeSlice(960);
        glissando->SetPlayMode(1);
        glissando->SetStartPitch(CScGlissandoMsg::kAtNote);
        glissando->SetEndPitch(CScGlissandoMsg::kAtNote);
    }
    std::map<std::pair<unsigned, int>, int> struck; // (tick, key) → how often
    std::vector<int> atStart;
    for (const Note& n : NoteOns(Export().tracks[1])) {
        ++struck[{n.tick, n.key}];
        if (n.tick == 0)
            atStart.push_back(n.key);
    }
    std::sort(atStart.begin(), atStart.end());
    EXPECT_EQ(atStart, (std::vector<int>{60, 64, 67}));
    for (const auto& [at, count] : struck)
        EXPECT_EQ(count, 1) << "key " << at.second << " at " << at.first;
    // Three chromatic runs of twelve keys each, then the three end notes.
    EXPECT_EQ(struck.size(), 39u);
}

// The chords a glissando joins are those of its part nearest to its ends: in a piano part it slides from a
// chord of the upper staff to one of the lower staff when its end stands there, whatever the lower staff
// numbers its voice, and to the upper staff's chord of its own voice when its end stands at that staff.
TEST_F(ExpressivePlaybackTest, AGlissandoSlidesToTheChordOfThePartsStaffItsEndStandsAt)
{
    struct Case
    {
        const char* what;
        bool endAtLowerStaff;
        int endKey;
    };
    for (const Case& c : {Case{"to the lower staff", true, 60}, Case{"within the upper staff", false, 76}}) {
        SCOPED_TRACE(c.what);
        MakeScore({2}, 1);
        CScBar* upper = staves[0]->GetBarAt(0);
        CScBar* lower = staves[1]->GetBarAt(0);
        ASSERT_GT(lower->GetPositionOnPages().y(), upper->GetPositionOnPages().y());
        AddNote(upper, 0, 2, 72)->SetVoice(1);
        // A chord of another voice at the end's time, first in the bar.
        AddNote(upper, 960, 2, 79)->SetVoice(2);
        AddNote(upper, 960, 2, 76)->SetVoice(1);
        CScStem* target = AddNote(lower, 960, 2, 60);
        target->SetVoice(5);
        auto* glissando = new CScGlissandoMsg(upper);
        upper->AddSubObject(glissando);
        glissando->SetTimePosition(0);
        glissando->SetEndTimeSlice(960);
        glissando->SetPlayMode(1);
        glissando->SetStartPitch(CScGlissandoMsg::kAtNote);
        glissando->SetEndPitch(CScGlissandoMsg::kAtNote);
        // The end's height is kept in the start bar's frame: the lower staff's head lies that far below it.
        const int down = lower->GetPositionOnPages().y() - upper->GetPositionOnPages().y() +
                         target->GetNoteHead(0)->GetPosY();
        glissando->SetEndStaffStepOffsetY(static_cast<short>(c.endAtLowerStaff ? down : 0));

        std::vector<int> keys;
        for (const Note& n : NoteOns(Export().tracks[1]))
            if (n.tick < 960)
                keys.push_back(n.key);
        // A chromatic run from the start key, one key short of the end chord's, which sounds by itself.
        std::vector<int> run;
        const int step = c.endKey > 72 ? 1 : -1;
        for (int key = 72; key != c.endKey; key += step)
            run.push_back(key);
        EXPECT_EQ(keys, run);
    }
}

TEST_F(ExpressivePlaybackTest, PedalMarksPressAndReleaseTheSustainPedal)
{
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 62, 64, 65});
    CScBar* bar = staves[0]->GetBarAt(0);
    for (auto [time, kind] : {std::pair<int, short>{0, CScSingleMarkMsg::kPedalStart}, {480, CScSingleMarkMsg::kPedalStart},
                              {1440, CScSingleMarkMsg::kPedalRelease}}) {
        auto* mark = new CScSingleMarkMsg(bar);
        bar->AddSubObject(mark);
        mark->SetTimePosition(time);
        mark->SetKind(kind);
    }
    EXPECT_EQ(Controllers(Export().tracks[1], 64),
              (std::vector<std::pair<unsigned, int>>{{0, 0}, {0, 127}, {480, 0}, {480, 127}, {1440, 0}}));
}

// The staff's own transposition stays in force beside an octave line: a B flat clarinet sounds a tone below
// what is written before, under (an octave up) and after the line.
TEST_F(ExpressivePlaybackTest, OctaveLineAddsToTheStaffsTransposition)
{
    MakeScore({1}, 3);
    score->GetPartList()->GetPartAt(0)->SetPartTranspose(-2);
    AddQuarters(staves[0], {62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 62});
    auto* octave = new CSc8VABMsg(staves[0]->GetBarAt(1));
    staves[0]->GetBarAt(1)->AddSubObject(octave);
    octave->SetTimePosition(0);
    octave->SetEndTimeSlice(1440);
    std::vector<int> keys;
    for (const Note& n : NoteOns(Export().tracks[1]))
        keys.push_back(n.key);
    EXPECT_EQ(keys, (std::vector<int>{60, 60, 60, 60, 72, 72, 72, 72, 60, 60, 60, 60}));
}

TEST_F(ExpressivePlaybackTest, ArpeggioRollsTheChordItReaches)
{
    struct Case
    {
        const char* what;
        bool down;
        short divisions;
        short height;
        std::vector<unsigned> starts; // of C, E, G
    };
    const std::vector<Case> cases = {
        {"upwards", false, 48, 400, {0, 10, 20}},
        {"downwards", true, 48, 400, {20, 10, 0}},
        {"no divisions", false, 0, 400, {0, 0, 0}},
        {"a line that reaches no head", false, 48, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        MakeScore({1}, 1);
        CScBar* bar = staves[0]->GetBarAt(0);
        CScStem* chord = AddNote(bar, 0, 3, 60);
        for (int key : {64, 67}) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(30);
            head->SetMIDIKey(static_cast<unsigned char>(key));
            head->SetVelocity(100);
            chord->InsertNoteHead(head);
        }
        AddNote(bar, 480, 3, 72);
        auto* mark = new CScArpeggioMsg(bar);
        bar->AddSubObject(mark);
        mark->SetTimePosition(0);
        // The heads of the fixture all stand on one step; the line starts just above it.
        mark->SetPosY(chord->GetNoteHead(0)->GetPosY() - 1);
        mark->SetHeight(c.height);
        mark->SetPlayToDown(c.down);
        mark->SetDivPerBeat(c.divisions);
        const auto notes = NoteOns(Export().tracks[1]);
        std::map<int, unsigned> startOf;
        for (const Note& n : notes)
            startOf.emplace(n.key, n.tick);
        EXPECT_EQ((std::vector<unsigned>{startOf[60], startOf[64], startOf[67]}), c.starts) << c.what;
        EXPECT_EQ(startOf[72], 480u) << c.what;
        const auto lengths = Lengths(Export().tracks[1]);
        EXPECT_EQ(lengths.at({c.starts[2], 67}) + c.starts[2], 480u) << c.what; // the roll keeps the chord's end
    }
}

// One mark over both staves of a part, placed before the chords: it rolls the first chords after it as one,
// and a key held on both staves is one step of the roll, its two heads starting together.
TEST_F(ExpressivePlaybackTest, ArpeggioOverTwoStavesRollsBothChordsAsOne)
{
    MakeScore({2}, 1);
    CScBar* upper = staves[0]->GetBarAt(0);
    CScBar* lower = staves[1]->GetBarAt(0);
    CScStem* high = AddNote(upper, 480, 3, 72);
    auto* shared = new CScNoteHead(high);
    shared->SetDiat(30);
    shared->SetMIDIKey(67);
    shared->SetVelocity(100);
    high->InsertNoteHead(shared);
    CScStem* low = AddNote(lower, 480, 3, 48);
    auto* sharedBelow = new CScNoteHead(low);
    sharedBelow->SetDiat(30);
    sharedBelow->SetMIDIKey(67);
    sharedBelow->SetVelocity(100);
    low->InsertNoteHead(sharedBelow);
    auto* mark = new CScArpeggioMsg(upper);
    upper->AddSubObject(mark);
    mark->SetTimePosition(0);
    const int top = std::min(high->GetNoteHead(0)->GetPosY(), low->GetNoteHead(0)->GetPosY());
    const int bottom = std::max(high->GetNoteHead(0)->GetPosY(), low->GetNoteHead(0)->GetPosY());
    mark->SetPosY(top - 1);
    mark->SetHeight(static_cast<short>(bottom - top + 2));
    mark->SetDivPerBeat(48);

    std::multimap<int, unsigned> startsOf;
    // Each staff plays on a track of its own.
    const kit::SmfFile file = Export();
    ASSERT_GE(file.tracks.size(), 3u);
    for (size_t track : {1u, 2u})
        for (const Note& n : NoteOns(file.tracks[track]))
            startsOf.emplace(n.key, n.tick);
    // Steps of 10 ticks from the lowest key up: 48, then 67 on both staves, then 72.
    EXPECT_EQ(startsOf.count(67), 2u);
    for (auto [at, end] = startsOf.equal_range(67); at != end; ++at)
        EXPECT_EQ(at->second, 490u);
    EXPECT_EQ(startsOf.find(48)->second, 480u);
    EXPECT_EQ(startsOf.find(72)->second, 500u);
}

// A modulation line bends every note it covers and no other: the bend range goes to one semitone at the
// note's start, a bend every tick follows, and the range returns to two at the note's last tick.
TEST_F(ExpressivePlaybackTest, ModulationLineBendsTheNotesItCovers)
{
    CScRongumMsg* line = ModulationLine(480);

    const kit::SmfFile file = Export();
    std::vector<unsigned> bends;
    for (const kit::SmfEvent& e : file.tracks[1].events)
        if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xE0)
            bends.push_back(e.nTick);
    // 479 ticks of curve from the note's start, then the centre at its last tick.
    ASSERT_EQ(bends.size(), 480u);
    EXPECT_EQ(bends.front(), 480u);
    EXPECT_EQ(bends.back(), 959u);
    EXPECT_EQ(Controllers(file.tracks[1], 6), (std::vector<std::pair<unsigned, int>>{{480, 1}, {959, 2}}));
    EXPECT_EQ(Controllers(file.tracks[1], 101), (std::vector<std::pair<unsigned, int>>{{480, 0}, {959, 0}}));
    // The part's sound has no built-in vibrato to switch off: no program change.
    for (const kit::SmfEvent& e : file.tracks[1].events)
        EXPECT_FALSE(e.nTick > 0 && !e.bytes.empty() && (e.bytes[0] & 0xF0) == 0xC0) << e.nTick;

    // Without a depth the line plays nothing of its own.
    line->SetPlayDepth(0);
    const kit::SmfFile plain = Export();
    for (const kit::SmfEvent& e : plain.tracks[1].events)
        EXPECT_FALSE(e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xE0) << e.nTick;
}

// A line over two notes goes on bending the second: the first note's end does not end the line.
TEST_F(ExpressivePlaybackTest, AModulationLineOverTwoNotesBendsBoth)
{
    ModulationLine(960);

    const kit::SmfFile file = Export();
    unsigned first = 0;
    unsigned second = 0;
    unsigned outside = 0;
    for (const kit::SmfEvent& e : file.tracks[1].events) {
        if (e.bytes.size() != 3 || (e.bytes[0] & 0xF0) != 0xE0)
            continue;
        if (e.nTick >= 480 && e.nTick < 960)
            ++first;
        else if (e.nTick >= 960 && e.nTick < 1440)
            ++second;
        else
            ++outside;
    }
    EXPECT_EQ(first, 480u);
    EXPECT_EQ(second, 480u);
    EXPECT_EQ(outside, 0u);
}

TEST_F(ExpressivePlaybackTest, MidiEventSymbolsSendTheirMessageOnTheStaffsChannel)
{
    MakeScore({1, 1}, 1);
    AddQuarters(staves[1], {60, 62});
    CScBar* bar = staves[1]->GetBarAt(0);
    auto* volume = new CScMIDIEventMsg(bar);
    bar->AddSubObject(volume);
    volume->SetTimePosition(480);
    volume->SetShortMsg(0xB5 | 7 << 8 | 100 << 16); // the channel of the message itself is not used
    auto* bend = new CScMIDIEventMsg(bar);
    bar->AddSubObject(bend);
    bend->SetTimePosition(960);
    bend->SetShortMsg(0xE0 | 0 << 8 | 96 << 16);

    const kit::SmfFile file = Export();
    ASSERT_EQ(file.tracks.size(), 3u);
    const auto volumes = Controllers(file.tracks[2], 7);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back(), (std::pair<unsigned, int>{480, 100}));
    std::vector<std::vector<unsigned char>> bends;
    int channel = -1;
    for (const kit::SmfEvent& e : file.tracks[2].events) {
        if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0x90)
            channel = e.bytes[0] & 0x0F;
        if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xE0 && e.nTick == 960)
            bends.push_back(e.bytes);
    }
    ASSERT_EQ(bends.size(), 1u);
    EXPECT_EQ(bends[0], (std::vector<unsigned char>{static_cast<unsigned char>(0xE0 | channel), 0, 96}));
    EXPECT_EQ(Controllers(file.tracks[1], 7).size(), Controllers(file.tracks[2], 7).size() - 1); // the other staff has none
}

// A stroke text on a drum-map staff makes the chord at its time play the stroke's key; other staves ignore it.
TEST_F(ExpressivePlaybackTest, PercussionStrokesPlayTheirKeyOnADrumMapStaff)
{
    for (const bool drumMap : {true, false}) {
        MakeScore({1}, 1);
        if (drumMap)
            staves[0]->SetStaffType(CScStaff::kTypeDrumMap, false);
        CScBar* bar = staves[0]->GetBarAt(0);
        AddNote(bar, 0, 3, 38);
        AddNote(bar, 480, 3, 38);
        auto* text = new CScTextMsg(bar);
        bar->AddSubObject(text);
        text->SetTimePosition(0);
        auto* stroke = new CScNativeTrapEffect;
        stroke->SetPlayKind(5);
        text->SetEffect(stroke);
        std::vector<int> keys;
        for (const Note& n : NoteOns(Export().tracks[1]))
            keys.push_back(n.key);
        EXPECT_EQ(keys, (drumMap ? std::vector<int>{50, 38} : std::vector<int>{38, 38})) << drumMap;
    }
}

} // namespace
