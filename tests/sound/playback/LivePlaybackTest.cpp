// A play renders into the output port of a device that only keeps what it is given, so the test reads every
// message the renderer queued, at its tick, before anything is sent.

#include "ScoreToMidiFixture.h"

#include "../player/SoundTestDoubles.h"
#include "foundation/io/CMFile.h"
#include "kit/FrequencyAnalysis.h"
#include "kit/NoTemporaryFolder.h"
#include "kit/TempFolder.h"
#include "platform/sound/SynthEngine.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/playback/CScScoreLock.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/texts/CScTextMsg.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTempoMsg.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/midi/CMidiUserDataMsg.h"
#include "sound/playback/CScScoreToMidi.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicPortTrack.h"
#include "sound/player/CSynthPort.h"

#include <QFile>
#include <map>
#include <QThread>
#include <thread>
#include <cmath>

namespace {

class LivePlaybackTest : public ScoreToMidiTest
{
protected:
    void SetUp() override
    {
        ScoreToMidiTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        auto owned = std::make_unique<EndlessDevice>(&m_bEnded);
        device = owned.get();
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(owned));
    }
    void TearDown() override
    {
        renderer.StopPlay();
        CMidiPlayer::DestroyMusicPlayer();
        ScoreToMidiTest::TearDown();
    }
    void PlayFrom(int position, int recordStaff = -1)
    {
        score->GetPlayOrderArray()->Clear();
        renderer.StartPlay(score->GetPartList(), position, recordStaff, false);
        for (int waited = 0; waited < 10000 && renderer.GetRenderState() != CScScoreToMidi::kFinished;
             ++waited)
            QThread::msleep(1);
        ASSERT_EQ(renderer.GetRenderState(), CScScoreToMidi::kFinished);
        while (!renderer.IsStopped())
            QThread::msleep(1);
    }
    struct Queued
    {
        int staff; // -1 for the special tracks
        unsigned tick;
        unsigned char status;
        int data1;
        int data2;
    };
    // Every channel message queued on the device's port, in tick order per channel.
    std::vector<Queued> QueuedMessages()
    {
        std::vector<Queued> all;
        CMidiSequence* sequence = renderer.GetSequence();
        for (int c = 0; c < 16; ++c) {
            for (CMidiBaseMsg* msg =
                     device->GetPort(0)->GetChannelTrack(static_cast<unsigned char>(c))->GetFirstMidiMsg();
                 msg; msg = msg->m_pNext) {
                if (msg->GetKind() != CMidiBaseMsg::kChannel)
                    continue;
                auto* channel = static_cast<CMidiChannelMsg*>(msg);
                int staff = -1;
                for (int i = 0; sequence && i < sequence->GetTrackCount(); ++i)
                    if (sequence->GetTrack(i) == msg->GetParentTrack())
                        staff = i;
                all.push_back(
                    {staff, msg->GetTime(), channel->GetStatus(), channel->GetData1(), channel->GetData2()});
            }
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const Queued& a, const Queued& b) { return a.tick < b.tick; });
        return all;
    }
    std::vector<Queued> NoteOnsQueued()
    {
        std::vector<Queued> notes;
        for (const Queued& q : QueuedMessages())
            if ((q.status & 0xF0) == 0x90 && q.data2 > 0 && q.staff >= 0)
                notes.push_back(q);
        return notes;
    }
    std::vector<std::pair<unsigned, double>> Tempi()
    {
        std::vector<std::pair<unsigned, double>> tempi;
        for (CMidiBaseMsg* msg = device->GetPort(0)->GetChannelTrack(0)->GetFirstMidiMsg(); msg;
             msg = msg->m_pNext)
            if (msg->GetKind() == CMidiBaseMsg::kTempo)
                tempi.emplace_back(msg->GetTime(), static_cast<CMidiTempoMsg*>(msg)->GetTempo());
        return tempi;
    }

    std::atomic<bool> m_bEnded{false};
    EndlessDevice* device = nullptr;
};

TEST_F(LivePlaybackTest, AScaleOfEighthsStartsAtTickOne)
{
    MakeScore({1}, 1);
    const int keys[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (int i = 0; i < 8; ++i)
        AddNote(staves[0]->GetBarAt(0), i * 240, 4, keys[i], 60 + 5 * i);
    PlayFrom(0);
    const std::vector<Queued> notes = NoteOnsQueued();
    ASSERT_EQ(notes.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(notes[i].tick, 1u + 240u * i);
        EXPECT_EQ(notes[i].data1, keys[i]);
        EXPECT_NEAR(notes[i].data2, 60 + 5 * static_cast<int>(i), 4);
    }
    // Each note ends where the next begins.
    int offs = 0;
    for (const Queued& q : QueuedMessages())
        if ((q.status & 0xF0) == 0x80 && q.staff == 0) {
            EXPECT_EQ(q.tick, 241u + 240u * static_cast<unsigned>(offs));
            ++offs;
        }
    EXPECT_EQ(offs, 8);
}

TEST_F(LivePlaybackTest, StartedMidScoreKeepsTheEarlierTempoButNoneOfItsNotes)
{
    MakeScore({1}, 2);
    ASSERT_NE(Column(0)->AddTempoMsg(nullptr, 90, true), nullptr);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 50);
    AddNote(staves[0]->GetBarAt(1), 0, 1, 55);
    PlayFrom(1);
    const std::vector<Queued> notes = NoteOnsQueued();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].data1, 55);
    EXPECT_EQ(notes[0].tick, 1u);
    const auto tempi = Tempi();
    ASSERT_FALSE(tempi.empty());
    EXPECT_EQ(tempi.front().first, 0u);
    EXPECT_DOUBLE_EQ(tempi.front().second, 90.0);
}

// Started after a pizzicato text, the play begins with the pizzicato sound, though the text itself lies in
// a bar that only the pre-roll passed.
TEST_F(LivePlaybackTest, StartedAfterAPizzicatoTheStaffPlaysPizzicatoFromTheStart)
{
    MakeScore({1}, 2);
    const int violin = CSoundDB::GetInstance()->GetSoundIDIndex(QStringLiteral("strings.violin"));
    const int pizzicato = CScScoreToMidi::GetPresetPatchID(45);
    ASSERT_GE(violin, 0);
    ASSERT_GE(pizzicato, 0);
    score->GetPartList()->GetPartAt(0)->SetProgramNo(static_cast<short>(violin));
    CScBar* first = staves[0]->GetBarAt(0);
    AddNote(first, 0, 1, 50);
    AddNote(staves[0]->GetBarAt(1), 0, 1, 55);
    auto* text = new CScTextMsg(first);
    text->SetText(CMString("pizz."));
    first->AddSubObject(text);
    auto* effect = new CScSoundEffect;
    effect->SetSoundKind(0);
    text->SetEffect(effect);
    PlayFrom(1);
    std::vector<std::pair<unsigned, int>> programs;
    for (const Queued& q : QueuedMessages())
        if (q.staff == 0 && (q.status & 0xF0) == 0xC0)
            programs.push_back({q.tick, q.data1});
    ASSERT_FALSE(programs.empty());
    EXPECT_EQ(programs.back(), std::make_pair(1u, pizzicato));
    // The note of the start bar comes after the switch.
    const std::vector<Queued> notes = NoteOnsQueued();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].data1, 55);
}

// A sound with its own vibrato gives it up for a modulation line's curve, but only under a line that covers a
// note: a line over a bar without notes leaves the sound as it is.
TEST_F(LivePlaybackTest, AModulationLineOverNoNoteLeavesTheSoundsOwnVibrato)
{
    struct Case
    {
        const char* name;
        int bar;
        bool switched;
    };
    const Case cases[] = {{"over a note", 0, true}, {"over an empty bar", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeScore({1}, 3);
        const int sound =
            CSoundDB::GetInstance()->GetSoundIDIndex(QStringLiteral("strings.native.sohegm.vibrato"));
        ASSERT_GE(sound, 0);
        score->GetPartList()->GetPartAt(0)->SetProgramNo(static_cast<short>(sound));
        AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
        AddNote(staves[0]->GetBarAt(0), 480, 3, 62);
        AddNote(staves[0]->GetBarAt(2), 0, 3, 64);
        CScBar* bar = staves[0]->GetBarAt(c.bar);
        auto* line = new CScRongumMsg(bar);
        bar->AddSubObject(line);
        line->SetTimePosition(480);
        line->SetEndTimeSlice(960);
        line->SetPlayDepth(50);
        line->SetPlayCycle(60);
        PlayFrom(0);
        // The switch to the sound without vibrato is a program change after the start.
        bool switched = false;
        for (const Queued& q : QueuedMessages())
            switched = switched || (q.staff == 0 && q.tick > 0 && (q.status & 0xF0) == 0xC0);
        EXPECT_EQ(switched, c.switched);
        renderer.StopPlay();
    }
}

// Started after a pedal-down mark, the play begins with the pedal down; after a release, up.
TEST_F(LivePlaybackTest, StartedWhileThePedalIsDownThePlayBeginsWithItDown)
{
    for (const bool released : {false, true}) {
        MakeScore({1}, 2);
        CScBar* first = staves[0]->GetBarAt(0);
        AddNote(first, 0, 1, 50);
        AddNote(staves[0]->GetBarAt(1), 0, 1, 55);
        std::vector<std::pair<int, short>> marks = {{0, CScSingleMarkMsg::kPedalStart}};
        if (released)
            marks.push_back({960, CScSingleMarkMsg::kPedalRelease});
        for (const auto& [time, kind] : marks) {
            auto* mark = new CScSingleMarkMsg(first);
            first->AddSubObject(mark);
            mark->SetTimePosition(time);
            mark->SetKind(kind);
        }
        PlayFrom(1);
        int pedal = -1;
        for (const Queued& q : QueuedMessages())
            if (q.staff == 0 && (q.status & 0xF0) == 0xB0 && q.data1 == 64 && q.tick <= 1)
                pedal = q.data2;
        if (released)
            EXPECT_NE(pedal, 127);
        else
            EXPECT_EQ(pedal, 127);
        renderer.StopPlay();
    }
}

// Started after a dynamic and a hairpin, the play begins at the loudness the hairpin reached.
TEST_F(LivePlaybackTest, StartedAfterAHairpinKeepsTheLoudnessItReached)
{
    MakeScore({1}, 2);
    CScBar* first = staves[0]->GetBarAt(0);
    AddNote(first, 0, 1, 50);
    AddNote(staves[0]->GetBarAt(1), 0, 1, 55);
    auto* dynamic = new CScDynamicMsg(first);
    first->AddSubObject(dynamic);
    auto* level = new CScDynamicEffect;
    level->SetVelocity(80);
    dynamic->SetEffect(level);
    auto* hairpin = new CScCrescendoMsg(first);
    first->AddSubObject(hairpin);
    hairpin->SetTimePosition(0);
    hairpin->SetEndTimeSlice(1440);
    hairpin->SetScale(120);
    PlayFrom(1);
    int expression = -1;
    for (const Queued& q : QueuedMessages())
        if (q.staff == 0 && (q.status & 0xF0) == 0xB0 && q.data1 == 11 && q.tick <= 1)
            expression = q.data2;
    EXPECT_EQ(expression, 96);
}

// Started inside a hairpin, the play begins at the loudness the ramp has reached there and goes on with the
// rest of the ramp at its own pace from the first bar played (after a recording's count-in bar).
TEST_F(LivePlaybackTest, StartedInsideAHairpinGoesOnWithItsRamp)
{
    struct Case
    {
        const char* pName;
        int recordStaff;
        unsigned barStart; // tick of the first bar played
    };
    for (const Case& c : {Case{"play", -1, 1}, Case{"record another staff", 1, 1921}}) {
        MakeScore({1, 1}, 2);
        CScBar* first = staves[0]->GetBarAt(0);
        auto* dynamic = new CScDynamicMsg(first);
        first->AddSubObject(dynamic);
        auto* level = new CScDynamicEffect;
        level->SetVelocity(80);
        dynamic->SetEffect(level);
        // From 80 to 120 over both bars: 3840 ticks, a step every 50.
        auto* hairpin = new CScCrescendoMsg(first);
        hairpin->SetTimePosition(0);
        first->AddSubObject(hairpin);
        hairpin->SetInterBarNum(1);
        hairpin->SetEndTimeSlice(1920);
        hairpin->SetScale(150);
        AddNote(first, 0, 1, 50);
        AddNote(staves[0]->GetBarAt(1), 0, 1, 55);
        PlayFrom(1, c.recordStaff);
        std::vector<std::pair<unsigned, int>> expressions;
        for (const Queued& q : QueuedMessages())
            if (q.staff == 0 && (q.status & 0xF0) == 0xB0 && q.data1 == 11 && q.tick > 0)
                expressions.emplace_back(q.tick, q.data2);
        ASSERT_GE(expressions.size(), 3u) << c.pName;
        // 1900 ticks into the ramp when the second bar starts: 80 + 40 * 1900 / 3840.
        EXPECT_EQ(expressions.front(), (std::pair<unsigned, int>{1, 99})) << c.pName;
        EXPECT_EQ(expressions[1], (std::pair<unsigned, int>{c.barStart + 30, 100})) << c.pName;
        EXPECT_EQ(expressions.back(), (std::pair<unsigned, int>{c.barStart + 1880, 120})) << c.pName;
        for (size_t i = 2; i < expressions.size(); ++i) {
            EXPECT_EQ(expressions[i].first, expressions[i - 1].first + 50u) << c.pName;
            EXPECT_GE(expressions[i].second, expressions[i - 1].second) << c.pName;
        }
        renderer.StopPlay();
    }
}

// Before the start each channel's expression is carried along and only its last value is sent when the play
// begins; any other controller met there is sent at the start as it comes.
TEST_F(LivePlaybackTest, StartedAfterSeveralDynamicsEachChannelGetsOnlyItsLastExpression)
{
    MakeScore({1, 1}, 2);
    struct Mark
    {
        int staff;
        int time;
        int velocity;
    };
    for (const Mark& m : {Mark{0, 0, 80}, Mark{1, 0, 60}, Mark{0, 960, 100}}) {
        CScBar* bar = staves[static_cast<size_t>(m.staff)]->GetBarAt(0);
        auto* dynamic = new CScDynamicMsg(bar);
        dynamic->SetTimePosition(m.time);
        bar->AddSubObject(dynamic);
        auto* level = new CScDynamicEffect;
        level->SetVelocity(static_cast<unsigned char>(m.velocity));
        dynamic->SetEffect(level);
    }
    // A hairpin from 100 to 120 over the rest of the bar: its ramp is not sent step by step.
    CScBar* first = staves[0]->GetBarAt(0);
    auto* hairpin = new CScCrescendoMsg(first);
    hairpin->SetTimePosition(1000);
    first->AddSubObject(hairpin);
    hairpin->SetEndTimeSlice(1920);
    hairpin->SetScale(120);
    auto* modulation = new CScMIDIEventMsg(first);
    modulation->SetTimePosition(1440);
    first->AddSubObject(modulation);
    modulation->SetShortMsg(0xB0 | 1 << 8 | 33 << 16);
    AddNote(first, 0, 1, 50);
    AddNote(staves[0]->GetBarAt(1), 0, 1, 55);
    AddNote(staves[1]->GetBarAt(1), 0, 1, 57);
    PlayFrom(1);
    std::map<int, std::vector<int>> expressions; // per staff, the values sent at the start
    std::vector<int> modulations;
    for (const Queued& q : QueuedMessages()) {
        if (q.staff < 0 || (q.status & 0xF0) != 0xB0 || q.tick != 1)
            continue;
        if (q.data1 == 11)
            expressions[q.staff].push_back(q.data2);
        else if (q.data1 == 1)
            modulations.push_back(q.data2);
    }
    EXPECT_EQ(expressions[0], std::vector<int>{120});
    EXPECT_EQ(expressions[1], std::vector<int>{60});
    EXPECT_EQ(modulations, std::vector<int>{33});
}

TEST_F(LivePlaybackTest, ARangeSelectionSoundsOnlyItsStavesAndBars)
{
    // Two staves, six bars, bars 0 and 1 repeated: the play order is 0 1 0 1 2 3 4 5, so bar 3 is first
    // played at position 5 and the range's last bar, 4, at position 6.
    MakeScore({1, 1}, 6);
    Column(0)->SetRepeatBarLine(1);
    Column(1)->SetRepeatBarLine(2);
    for (int bar = 0; bar < 6; ++bar) {
        AddNote(staves[0]->GetBarAt(bar), 0, 1, 60 + bar);
        AddNote(staves[1]->GetBarAt(bar), 0, 1, 40 + bar);
    }
    CScSelect* select = score->GetSelect();
    select->AddRangeItem(staves[1], 3, 4, -1);
    ASSERT_TRUE(select->IsRangeSelectMode());
    PlayFrom(5);
    const std::vector<Queued> notes = NoteOnsQueued();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].data1, 43);
    EXPECT_EQ(notes[1].data1, 44);
    EXPECT_EQ(notes[1].tick, 1u + 1920u);
    CMidiSequence* sequence = renderer.GetSequence();
    ASSERT_NE(sequence, nullptr);
    EXPECT_FALSE(sequence->GetTrack(0)->GetStatePlay());
    EXPECT_TRUE(sequence->GetTrack(1)->GetStatePlay());

    // A metronome toggled from the window during the play switches the clicks alone: the selection the play
    // started with still decides which staves sound, though it is gone by now.
    select->ClearSelection(false);
    ASSERT_FALSE(select->IsRangeSelectMode());
    for (const bool clicks : {true, false}) {
        CDlgPreference_General::SetState_Play_PlayMetronome(clicks);
        renderer.UpdateTrackPlayStates();
        EXPECT_EQ(sequence->GetMetronomeTrack()->GetStatePlay(), clicks);
        EXPECT_FALSE(sequence->GetTrack(0)->GetStatePlay());
        EXPECT_TRUE(sequence->GetTrack(1)->GetStatePlay());
    }
}

TEST_F(LivePlaybackTest, ATempoRampStepsEveryThirtySecond)
{
    MakeScore({1}, 1);
    auto* ramp = new CScSerialTempoMsg(Column(0));
    ramp->SetStartTempo(60);
    ramp->SetEndTempo(92);
    Column(0)->AddSubObject(ramp);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    PlayFrom(0);
    auto tempi = Tempi();
    // The start tempo at tick 0 first, then the ramp from the bar's first tick.
    ASSERT_EQ(tempi.size(), 33u);
    tempi.erase(tempi.begin());
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(tempi[i].first, 1u + 60u * i);
        EXPECT_DOUBLE_EQ(tempi[i].second, 60.0 + static_cast<double>(i));
    }
}

// A gradual change and a tempo mark in one column: the change sets the column's tempo from its start, as the
// first tempo played too, whichever of the two the column lists first.
TEST_F(LivePlaybackTest, ATempoRampOutweighsATempoMarkBesideIt)
{
    for (const bool markFirst : {true, false}) {
        SCOPED_TRACE(markFirst ? "mark listed first" : "ramp listed first");
        MakeScore({1}, 1);
        auto* ramp = new CScSerialTempoMsg(Column(0));
        ramp->SetStartTempo(60);
        ramp->SetEndTempo(92);
        if (!markFirst)
            Column(0)->AddSubObject(ramp);
        ASSERT_NE(Column(0)->AddTempoMsg(nullptr, 100, true), nullptr);
        if (markFirst)
            Column(0)->AddSubObject(ramp);
        AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
        PlayFrom(0);
        const auto tempi = Tempi();
        ASSERT_EQ(tempi.size(), 33u);
        EXPECT_EQ(tempi.front().first, 0u);
        EXPECT_DOUBLE_EQ(tempi.front().second, 60.0);
        for (size_t i = 1; i < tempi.size(); ++i) {
            EXPECT_EQ(tempi[i].first, 1u + 60u * (i - 1));
            EXPECT_DOUBLE_EQ(tempi[i].second, 60.0 + static_cast<double>(i - 1));
        }
        renderer.StopPlay();
    }
}

TEST_F(LivePlaybackTest, AOneBarRepeatSignReplaysTheBarBefore)
{
    MakeScore({1}, 2);
    AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    AddNote(staves[0]->GetBarAt(0), 480, 3, 64);
    AddNote(staves[0]->GetBarAt(0), 960, 2, 67);
    auto* sign = new CScMeasReprizeMsg(staves[0]->GetBarAt(1));
    staves[0]->GetBarAt(1)->AddSubObject(sign);
    ASSERT_TRUE(Column(0)->CalcSpacing());
    ASSERT_TRUE(Column(1)->CalcSpacing());
    PlayFrom(0);
    const std::vector<Queued> notes = NoteOnsQueued();
    ASSERT_EQ(notes.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(notes[i + 3].data1, notes[i].data1);
        EXPECT_EQ(notes[i + 3].tick, notes[i].tick + 1920u);
    }
    // The caret follows the replayed notes through the bar of the sign, once per onset.
    std::vector<std::pair<int, int>> marks;
    for (CMidiBaseMsg* msg = device->GetPort(0)->GetChannelTrack(0)->GetFirstMidiMsg(); msg; msg = msg->m_pNext)
        if (msg->GetKind() == CMidiBaseMsg::kUserData) {
            const auto* mark = static_cast<CMidiUserDataMsg*>(msg);
            const std::pair<int, int> at(mark->GetBarNo(), mark->GetTimeInBar());
            // A bar's start is marked for the bar and for its clicks.
            if (marks.empty() || marks.back() != at)
                marks.push_back(at);
        }
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 480}, {0, 960}, {1, 0}, {1, 480}, {1, 960}, {-1, 0}};
    EXPECT_EQ(marks, expected);
}

// A replayed bar's rolled chord rolls in the replay too.
TEST_F(LivePlaybackTest, ARepeatSignReplaysARolledChordRolled)
{
    MakeScore({1}, 2);
    CScBar* bar = staves[0]->GetBarAt(0);
    CScStem* chord = AddNote(bar, 0, 2, 60);
    for (int key : {64, 67}) {
        auto* head = new CScNoteHead(chord);
        head->SetDiat(30);
        head->SetMIDIKey(static_cast<unsigned char>(key));
        head->SetVelocity(100);
        chord->InsertNoteHead(head);
    }
    auto* mark = new CScArpeggioMsg(bar);
    bar->AddSubObject(mark);
    mark->SetTimePosition(0);
    mark->SetPosY(chord->GetNoteHead(0)->GetPosY() - 1);
    mark->SetHeight(400);
    mark->SetDivPerBeat(48);
    auto* sign = new CScMeasReprizeMsg(staves[0]->GetBarAt(1));
    staves[0]->GetBarAt(1)->AddSubObject(sign);
    PlayFrom(0);
    std::vector<std::pair<int, unsigned>> starts; // key and tick after its bar's first note
    const std::vector<Queued> notes = NoteOnsQueued();
    ASSERT_EQ(notes.size(), 6u);
    for (size_t i = 0; i < notes.size(); ++i)
        starts.emplace_back(notes[i].data1, notes[i].tick - notes[i < 3 ? 0 : 3].tick);
    const std::vector<std::pair<int, unsigned>> expected = {{60, 0}, {64, 10}, {67, 20}, {60, 0}, {64, 10}, {67, 20}};
    EXPECT_EQ(starts, expected);
}

TEST_F(LivePlaybackTest, TheRecordingCountInPrecedesTheFirstRecordedBar)
{
    MakeScore({1, 1}, 1);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    AddNote(staves[1]->GetBarAt(0), 0, 1, 48);
    PlayFrom(0, 0);
    std::vector<unsigned> clicks;
    std::vector<Queued> notes;
    for (const Queued& q : QueuedMessages()) {
        if ((q.status & 0xF0) == 0x90 && q.data2 > 0 && q.staff < 0)
            clicks.push_back(q.tick);
        else if ((q.status & 0xF0) == 0x90 && q.data2 > 0)
            notes.push_back(q);
    }
    EXPECT_EQ(clicks, (std::vector<unsigned>{1, 481, 961, 1441, 1921, 2401, 2881, 3361}));
    // The recorded staff is not rendered; the other one plays after the count-in.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].data1, 48);
    EXPECT_EQ(notes[0].tick, 1921u);
}

// The player learns the place from the marks: a play marks every onset of a column, a column without
// onsets at its start only; a recording marks every click instead.
TEST_F(LivePlaybackTest, PositionMarksStandAtEveryOnsetOfAColumn)
{
    MakeScore({1, 1}, 2);
    AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    AddNote(staves[0]->GetBarAt(0), 480, 2, 62);
    AddNote(staves[1]->GetBarAt(0), 0, 2, 48);
    AddNote(staves[1]->GetBarAt(0), 960, 4, 50);
    AddNote(staves[1]->GetBarAt(0), 1200, 4, 52);
    ASSERT_TRUE(Column(0)->CalcSpacing());
    struct Case
    {
        const char* pName;
        int recordStaff;
        std::vector<std::pair<int, int>> marks; // play position and time in bar, in tick order
    };
    const Case cases[] = {
        {"play", -1, {{0, 0}, {0, 480}, {0, 960}, {0, 1200}, {1, 0}, {-1, 0}}},
        {"record", 1,
         {{-2, 0}, {0, 0}, {0, 480}, {0, 960}, {0, 1440}, {1, 0}, {1, 480}, {1, 960}, {1, 1440}, {-1, 0}}},
    };
    for (const Case& c : cases) {
        PlayFrom(0, c.recordStaff);
        std::vector<std::pair<int, int>> marks;
        unsigned lastTick = 0;
        for (CMidiBaseMsg* msg = device->GetPort(0)->GetChannelTrack(0)->GetFirstMidiMsg(); msg;
             msg = msg->m_pNext) {
            if (msg->GetKind() != CMidiBaseMsg::kUserData)
                continue;
            EXPECT_GE(msg->GetTime(), lastTick) << c.pName;
            lastTick = msg->GetTime();
            const auto* mark = static_cast<CMidiUserDataMsg*>(msg);
            const std::pair<int, int> at(mark->GetBarNo(), mark->GetTimeInBar());
            // A bar's start may be marked twice, once for the bar and once by its clicks.
            if (marks.empty() || marks.back() != at)
                marks.push_back(at);
        }
        EXPECT_EQ(marks, c.marks) << c.pName;
        renderer.StopPlay();
    }
}

// A gradual tempo change in the first recorded bar starts at its first tempo; the count-in before the bar
// clicks at that tempo, not at the default one.
TEST_F(LivePlaybackTest, TheCountInClicksAtTheStartTempoOfARampInTheFirstBar)
{
    MakeScore({1, 1}, 1);
    auto* ramp = new CScSerialTempoMsg(Column(0));
    ramp->SetStartTempo(60);
    ramp->SetEndTempo(92);
    Column(0)->AddSubObject(ramp);
    AddNote(staves[1]->GetBarAt(0), 0, 1, 48);
    PlayFrom(0, 0);
    const auto tempi = Tempi();
    ASSERT_FALSE(tempi.empty());
    EXPECT_EQ(tempi.front().first, 0u);
    EXPECT_DOUBLE_EQ(tempi.front().second, 60.0);
    // The ramp itself starts with the recorded bar, after the count-in.
    ASSERT_GE(tempi.size(), 2u);
    EXPECT_EQ(tempi[1].first, 1921u);
    EXPECT_DOUBLE_EQ(tempi[1].second, 60.0);
}

TEST_F(LivePlaybackTest, ANewPlayStopsTheOtherDocumentsPlay)
{
    MakeScore({1}, 1);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    PlayFrom(0);
    ASSERT_TRUE(renderer.IsPlaying());
    CScScoreToMidi other;
    other.StartPlay(score->GetPartList(), 0, -1, false);
    EXPECT_FALSE(renderer.IsPlaying());
    EXPECT_EQ(renderer.GetSequence(), nullptr);
    EXPECT_TRUE(other.IsPlaying());
    for (int waited = 0; waited < 10000 && other.GetRenderState() != CScScoreToMidi::kFinished; ++waited)
        QThread::msleep(1);
    ASSERT_TRUE(device->IsPlaying());
    // The first renderer, stopped again (its document closing), leaves the other's play alone.
    renderer.StopPlay();
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_TRUE(device->IsPlaying());
    other.StopPlay();
    EXPECT_EQ(CScScoreToMidi::GetPlayingRenderer(), nullptr);
    EXPECT_FALSE(device->IsPlaying());
}

TEST_F(LivePlaybackTest, TheRenderedScaleSoundsInOrderOnTheSynthesizer)
{
    if (FindDefaultSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed (fluid-soundfont-gm)";
    SynthEngine::Options options;
    options.output = SynthEngine::Output::kNone;
    std::shared_ptr<SynthEngine> engine = SynthEngine::Create(options);
    ASSERT_NE(engine, nullptr);
    ASSERT_GE(engine->LoadSoundFont(FindDefaultSoundFont()), 0);
    CSynthPort port(engine, 0);
    ASSERT_EQ(port.Open(0), 0);

    MakeScore({1}, 1);
    const int keys[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (int i = 0; i < 8; ++i)
        AddNote(staves[0]->GetBarAt(0), i * 240, 4, keys[i], 100);
    PlayFrom(0);
    // At 120 beats a minute a tick lasts 500/480 ms: the queued notes and their ends, sent at their times
    // while the synthesizer renders in between.
    const double rate = engine->GetSampleRate();
    std::vector<float> sound;
    auto renderUntil = [&](double ms) {
        const auto frames = static_cast<int>(ms * rate / 1000.0) - static_cast<int>(sound.size());
        if (frames <= 0)
            return;
        std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
        ASSERT_TRUE(engine->Render(left.data(), right.data(), frames));
        for (int i = 0; i < frames; ++i)
            sound.push_back(0.5f * (left[static_cast<size_t>(i)] + right[static_cast<size_t>(i)]));
    };
    for (const Queued& q : QueuedMessages()) {
        if (q.staff != 0 || ((q.status & 0xF0) != 0x90 && (q.status & 0xF0) != 0x80))
            continue;
        renderUntil(q.tick * 500.0 / 480.0);
        port.SendShortMessage(static_cast<unsigned char>(q.status & 0xF0), static_cast<short>(q.data1),
                              static_cast<unsigned char>(q.data2), 0.0);
    }
    renderUntil(2100.0);
    for (int i = 0; i < 8; ++i) {
        // The middle of each 250 ms window, clear of the attack and of the next note.
        const auto from =
            static_cast<size_t>((1.0 + 240.0 * i) * 500.0 / 480.0 * rate / 1000.0 + 0.03 * rate);
        const auto to = from + static_cast<size_t>(0.2 * rate);
        ASSERT_LE(to, sound.size());
        const std::vector<float> window(sound.begin() + static_cast<long>(from),
                                        sound.begin() + static_cast<long>(to));
        const double expected = 440.0 * std::pow(2.0, (keys[i] - 69) / 12.0);
        EXPECT_NEAR(kit::PeakFrequency(window, rate, 150.0, 700.0), expected, expected * 0.02)
            << "note " << i;
    }
}

} // namespace

namespace {

struct GraceCase
{
    const char* name;
    int bar;    // the bar of the graces
    int graces; // unslashed eighth grace notes before a quarter
    bool ahead; // played before the beat, the bar start moved by their length
};

class GraceNoteTest : public LivePlaybackTest, public ::testing::WithParamInterface<GraceCase>
{
};

TEST_P(GraceNoteTest, LeadingGracesGoAheadOfTheBeatOnlyWhenLongerThanHalfTheirNote)
{
    const GraceCase& c = GetParam();
    MakeScore({1}, 2);
    if (c.bar == 1)
        AddNote(staves[0]->GetBarAt(0), 0, 1, 40); // a full bar before the graces
    CScBar* bar = staves[0]->GetBarAt(c.bar);
    for (int i = 0; i < c.graces; ++i) {
        CScStem* grace = AddNote(bar, 0, 4, 70 + i);
        grace->SetFlag(CScBaseNote::kFlagGrace, true, false);
        grace->SetFlag(CScStem::kFlagHideGraceSlash, true, false);
    }
    AddNote(bar, 0, 3, 60);
    AddNote(bar, 480, 3, 62);
    PlayFrom(0);
    const unsigned barStart = 1u + (c.bar == 0 ? 0u : 1920u);
    std::vector<Queued> graces, mains;
    for (const Queued& q : NoteOnsQueued())
        (q.data1 >= 70 ? graces : mains).push_back(q);
    ASSERT_EQ(graces.size(), static_cast<size_t>(c.graces));
    for (int i = 0; i < c.graces; ++i) {
        EXPECT_EQ(graces[static_cast<size_t>(i)].data1, 70 + i);
        EXPECT_EQ(graces[static_cast<size_t>(i)].tick, barStart + 120u * static_cast<unsigned>(i))
            << "grace " << i;
    }
    // Either way the graces' note follows them. Ahead of the beat the whole bar moves by their length; on
    // the beat only that note starts late, and it and the next note keep their places in the bar.
    const unsigned gracesLength = 120u * static_cast<unsigned>(c.graces);
    const unsigned shift = c.ahead ? gracesLength : 0u;
    auto byKey = [&](int key) {
        return std::find_if(mains.begin(), mains.end(), [key](const Queued& q) { return q.data1 == key; });
    };
    ASSERT_NE(byKey(60), mains.end());
    ASSERT_NE(byKey(62), mains.end());
    EXPECT_EQ(byKey(60)->tick, barStart + gracesLength);
    EXPECT_EQ(byKey(62)->tick, barStart + shift + 480u);
    unsigned mainEnd = 0;
    for (const Queued& q : QueuedMessages())
        if ((q.status & 0xF0) == 0x80 && q.data1 == 60)
            mainEnd = q.tick;
    EXPECT_EQ(mainEnd, barStart + shift + 480u);
}

INSTANTIATE_TEST_SUITE_P(Graces, GraceNoteTest,
                         ::testing::Values(GraceCase{"TwoInALaterBar", 1, 2, false},
                                           GraceCase{"ThreeInALaterBar", 1, 3, true},
                                           GraceCase{"OneInTheFirstBar", 0, 1, true}),
                         [](const ::testing::TestParamInfo<GraceCase>& info) {
                             return std::string(info.param.name);
                         });


TEST_F(LivePlaybackTest, APlayStartedAtATiedNoteStrikesIt)
{
    MakeScore({1}, 2);
    CScStem* from = AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    CScStem* to = AddNote(staves[0]->GetBarAt(1), 0, 3, 60);
    auto* tie = qobject_cast<CScTie*>(from->GetPart()->CreateMultiNodeObject(ScKind::kTie));
    ASSERT_NE(tie, nullptr);
    ASSERT_TRUE(tie->Connect(from->GetNoteHead(0), to->GetNoteHead(0), false));
    // The tie's start was before the play: the tied-to head is the first the listener hears.
    PlayFrom(1);
    const std::vector<Queued> notes = NoteOnsQueued();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].tick, 1u);
    EXPECT_EQ(notes[0].data1, 60);
}

// The book's lock as a document shares it with its renderer.
class LockedPlaybackTest : public LivePlaybackTest
{
protected:
    void TearDown() override
    {
        if (CScActionProcess::GetActionProcessingFlag())
            CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        renderer.StopPlay();
        if (score)
            CScScoreLock::Detach(score.get(), &lock);
        LivePlaybackTest::TearDown();
    }
    void ShareLock()
    {
        CScScoreLock::Attach(score.get(), &lock);
        renderer.SetScoreLock(&lock);
    }
    bool OpenEdit()
    {
        CMString name("Edit");
        return CScActionProcess::StartProcess(MakeActionCode("SetC"), score.get(), &name, true);
    }
    bool WorkerWaits()
    {
        for (int i = 0; i < 10000 && lock.GetWaitingCount() != 1; ++i)
            QThread::msleep(1);
        return lock.GetWaitingCount() == 1;
    }

    CScScoreLock lock;
};

TEST_F(LockedPlaybackTest, APlayStartedDuringAnEditWaitsForItAndSoundsWhatItLeft)
{
    MakeScore({1}, 2);
    const std::vector<int> keys = {60, 62, 64, 65, 67, 69, 71, 72};
    AddQuarters(staves[0], keys);
    ShareLock();
    ASSERT_TRUE(OpenEdit());
    score->GetPlayOrderArray()->Clear();
    renderer.StartPlay(score->GetPartList(), 0, -1, false);
    ASSERT_TRUE(WorkerWaits());
    // Nothing of the score has been read while the edit is open.
    EXPECT_EQ(renderer.GetRenderState(), CScScoreToMidi::kPreparing);
    // The edit: every head an octave up.
    for (int b = 0; b < 2; ++b) {
        CScBar* bar = staves[0]->GetBarAt(b);
        for (int i = 0; i < bar->GetSubObjectCount(); ++i)
            if (auto* chord = qobject_cast<CScStem*>(bar->GetSubObjectAt(i)))
                for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
                    chord->GetNoteHead(h)->SetMIDIKey(
                        static_cast<unsigned char>(chord->GetNoteHead(h)->GetMIDIKey() + 12));
    }
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    for (int waited = 0; waited < 10000 && renderer.GetRenderState() != CScScoreToMidi::kFinished; ++waited)
        QThread::msleep(1);
    ASSERT_EQ(renderer.GetRenderState(), CScScoreToMidi::kFinished);
    while (!renderer.IsStopped())
        QThread::msleep(1);
    const std::vector<Queued> notes = NoteOnsQueued();
    ASSERT_EQ(notes.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(notes[i].data1, keys[i] + 12) << i;
}

// A device whose start (the renderer starts it after its fourth column, holding the lock) waits until the
// test lets it go on, so the test knows where the worker stands.
class GatedDevice : public EndlessDevice
{
public:
    using EndlessDevice::EndlessDevice;
    void StartPlaying() override
    {
        entered.store(true);
        for (int i = 0; i < 10000 && !open.load(); ++i)
            QThread::msleep(1);
        EndlessDevice::StartPlaying();
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> open{false};
};

TEST_F(LockedPlaybackTest, AnEditThatTakesAStaffAwayEndsTheRenderWithWhatItHas)
{
    MakeScore({1, 1}, 8);
    for (CScStaff* staff : staves)
        for (int b = 0; b < 8; ++b)
            AddNote(staff->GetBarAt(b), 0, 1, 60 + b);
    auto owned = std::make_unique<GatedDevice>(&m_bEnded);
    GatedDevice* gated = owned.get();
    CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(owned));
    device = gated;
    ShareLock();
    score->GetPlayOrderArray()->Clear();
    renderer.StartPlay(score->GetPartList(), 0, -1, false);
    for (int i = 0; i < 10000 && !gated->entered.load(); ++i)
        QThread::msleep(1);
    ASSERT_TRUE(gated->entered.load());
    // The worker holds the lock in its fourth column; the edit waits for it, and the device goes on once
    // the edit is seen waiting.
    std::thread opener([&] {
        for (int i = 0; i < 10000 && lock.GetWaitingCount() != 1; ++i)
            QThread::msleep(1);
        gated->open.store(true);
    });
    lock.Lock();
    opener.join();
    CScPart* second = staves[1]->GetPart();
    score->GetPartList()->RemoveSubObject(second, false);
    lock.Unlock();
    for (int waited = 0; waited < 10000 && renderer.GetRenderState() != CScScoreToMidi::kFinished; ++waited)
        QThread::msleep(1);
    ASSERT_EQ(renderer.GetRenderState(), CScScoreToMidi::kFinished);
    while (!renderer.IsStopped())
        QThread::msleep(1);
    // Only the four columns rendered before the edit sound; nothing is read of the staff that went.
    std::vector<int> keys;
    for (const Queued& q : NoteOnsQueued())
        if (q.staff == 0)
            keys.push_back(q.data1);
    EXPECT_EQ(keys, (std::vector<int>{60, 61, 62, 63}));
    renderer.StopPlay();
    score->GetPartList()->AddSubObject(second);
}

TEST_F(LockedPlaybackTest, AStopAskedWhileAnEditHoldsTheLockEndsTheWaitingPlay)
{
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 62, 64, 65});
    ShareLock();
    ASSERT_TRUE(OpenEdit());
    score->GetPlayOrderArray()->Clear();
    renderer.StartPlay(score->GetPartList(), 0, -1, false);
    ASSERT_TRUE(WorkerWaits());
    // Without the worker giving up on its stop this would wait for ever: the edit holds what the worker waits
    // for, and the stop waits for the worker.
    renderer.StopPlay();
    EXPECT_TRUE(renderer.IsStopped());
    EXPECT_FALSE(renderer.IsPlaying());
    EXPECT_EQ(lock.GetWaitingCount(), 0);
    EXPECT_TRUE(NoteOnsQueued().empty());
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    EXPECT_FALSE(lock.IsHeldByThisThread());
}

} // namespace

namespace {

class RhythmVolumeTest : public LivePlaybackTest
{
};

// The accompaniment's channels are the ones no staff plays on: a staff on channel 0 and a drum staff on
// channel 9 leave fourteen, which get the score's rhythm volume after a controller reset at the start.
TEST_F(RhythmVolumeTest, TheFreeChannelsGetTheRhythmVolumeBeforeThePlayerStarts)
{
    MakeScore({1, 1}, 1);
    staves[1]->SetStaffType(CScStaff::kTypeDrum1, true);
    staves[1]->GetPart()->SetProgramNo(-1); // a kit: the drum channel
    score->GetHeadPlay()->SetRhythmVolume(77);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    PlayFrom(0);
    std::vector<int> volumes;
    std::vector<int> resets;
    const CMidiTrack* rhythm = renderer.GetSequence()->GetRhythmTrack();
    for (int c = 0; c < 16; ++c) {
        for (CMidiBaseMsg* msg = device->GetPort(0)->GetChannelTrack(static_cast<unsigned char>(c))->GetFirstMidiMsg();
             msg; msg = msg->m_pNext) {
            if (msg->GetKind() != CMidiBaseMsg::kChannel || msg->GetTime() != 0 || msg->GetParentTrack() != rhythm)
                continue;
            auto* channel = static_cast<CMidiChannelMsg*>(msg);
            if ((channel->GetStatus() & 0xF0) != 0xB0)
                continue;
            if (channel->GetData1() == 7 && channel->GetData2() == 77)
                volumes.push_back(c);
            if (channel->GetData1() == 121)
                resets.push_back(c);
        }
    }
    std::sort(volumes.begin(), volumes.end());
    const std::vector<int> free = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(volumes, free);
    std::sort(resets.begin(), resets.end());
    EXPECT_EQ(resets, free);
}

TEST_F(RhythmVolumeTest, AFileKeepsTheChannelsOwnVolumes)
{
    MakeScore({1}, 1);
    score->GetHeadPlay()->SetRhythmVolume(77);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    const kit::SmfFile file = Export();
    for (const kit::SmfTrack& track : file.tracks)
        for (const kit::SmfEvent& e : track.events)
            EXPECT_FALSE(e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xB0 && e.bytes[1] == 7 && e.bytes[2] == 77);
}

// While the player plays, the change goes to the port at once, on the free channels only.
TEST_F(RhythmVolumeTest, WhilePlayingTheFreeChannelsHearItAtOnce)
{
    MakeScore({1}, 1);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    // A build that queues nothing on the port, so that only the change itself reaches it.
    ASSERT_TRUE(renderer.RenderFile(score->GetPartList()));
    renderer.ReleaseSequence();
    device->StartAndWaitUntilLooping();
    device->Recorder()->TakeSent();
    renderer.SetRhythmVolume(90);
    const std::vector<RecordingPort::Sent> sent = device->Recorder()->TakeSent();
    ASSERT_EQ(sent.size(), 15u);
    EXPECT_EQ(sent.front().bytes, (std::vector<unsigned char>{0xB1, 7, 90}));
    EXPECT_EQ(sent.back().bytes, (std::vector<unsigned char>{0xBF, 7, 90}));
}

} // namespace

namespace {

// The wave export renders the whole score as for a file and plays it through the SoundFont into a WAV file;
// the device only learns that it exported.
TEST_F(LivePlaybackTest, TheWaveExportWritesTheScoreAsAWavFile)
{
    if (FindDefaultSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed (fluid-soundfont-gm)";
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 64, 67, 72});
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("score.wav"));
    ASSERT_TRUE(renderer.ExportWave(CMString(path), score->GetPartList()));
    QFile wave(path);
    ASSERT_TRUE(wave.open(QIODevice::ReadOnly));
    const QByteArray head = wave.read(44);
    EXPECT_TRUE(head.startsWith("RIFF"));
    EXPECT_EQ(head.mid(8, 4), QByteArray("WAVE"));
    // Four quarters at 120 bpm and a second of decay, 16-bit stereo at 44.1 kHz: about three seconds.
    EXPECT_GT(wave.size(), 44100 * 4 * 2);
    EXPECT_EQ(device->GetPlayState(), CMusicDevice::kExportingWave);
    EXPECT_EQ(renderer.GetSequence(), nullptr);

    // Nothing to render: no file, and an existing one stays.
    CScScoreToMidi empty;
    EXPECT_FALSE(empty.ExportWave(CMString(path), nullptr));
    EXPECT_TRUE(QFile::exists(path));
}

// Without a temporary folder of our own the render has nowhere to put its working file: the export fails
// and the existing file stays, rather than working under the root.
TEST_F(LivePlaybackTest, TheWaveExportFailsWithoutATemporaryFolderAndKeepsTheFile)
{
    MakeScore({1}, 1);
    AddQuarters(staves[0], {60, 64, 67, 72});
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("score.wav"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    kit::NoTemporaryFolder noTemporary;
    ASSERT_TRUE(QString(CMFile::GetSystemFolder(CMFile::kFolderTemp)).isEmpty());
    EXPECT_FALSE(renderer.ExportWave(CMString(path), score->GetPartList()));
    EXPECT_EQ(renderer.GetSequence(), nullptr);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

} // namespace
