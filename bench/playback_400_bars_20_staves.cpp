// A score of 400 bars on 20 staves (eighths in the upper ten, quarters in the lower ten, a repeat every
// 8 bars) rendered into a sequence as the MIDI file export renders it, and exported as a whole; then the same
// score with a dynamic and an articulation on every chord, a hairpin in every bar and a vibrato line over every
// bar of one staff.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "sound/playback/CScScoreToMidi.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Builds a score in memory, then times the MIDI renderer on it. MakeScore puts the staves, chords
// and repeats under the score's part list, and AddMarks adds performance signs on top for the last
// benchmark. The benchmarks build the score outside the timed loop and keep one renderer for all
// iterations. The play-order array belongs to the score and outlives an iteration, so each round
// clears it before rendering.
constexpr int kStaves = 20;
constexpr int kBars = 400;

std::unique_ptr<CScScore> MakeScore()
{
    auto score = std::make_unique<CScScore>();
    CScPartList* partList = score->GetPartList();
    partList->GetGuideStaff()->AddGuideBars(kBars);
    for (int s = 0; s < kStaves; ++s) {
        auto* part = new CScPart(partList);
        part->SetPartID(static_cast<short>(s + 1));
        partList->AddSubObject(part);
        auto* staff = new CScStaff(part);
        part->AddSubObject(staff);
        staff->AddBars(kBars);
        // Type 4 gives 1920 >> 3 = 240 ticks, so eight chords fill a bar; type 3 gives 1920 >> 2 =
        // 480 ticks and four chords. Over 400 bars that makes 32000 chords in the upper ten staves
        // and 16000 in the lower ten. Ticks and type must stay in step, as the chord loop below
        // advances by ticks while the chord is given the type.
        const unsigned char type = s < kStaves / 2 ? 4 : 3;
        const int ticks = 1920 >> (type - 1);
        for (int b = 0; b < kBars; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (int t = 0; t < 1920; t += ticks) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(t);
                chord->SetNoteDuration(type, 0);
                bar->AddSubObject(chord);
                auto* head = new CScNoteHead(chord);
                // The sum shifts the pitch by staff, bar and chord, and the modulo keeps it within
                // 48 to 71, so the cast cannot overflow. Staff 3, bar 10, fifth chord: 48 + (3 +
                // 10 + 4) % 24 = 65.
                head->SetMIDIKey(static_cast<unsigned char>(48 + (s + b + t / ticks) % 24));
                chord->InsertNoteHead(head);
            }
        }
    }
    // The last round starts at bar 392 and reaches bar 395. With a bar count such as 401, b would
    // reach 400 and b + 3 would index past the guide bars added above.
    for (int b = 0; b < kBars; b += 8) {
        partList->GetGuideBarAt(b)->SetRepeatBarLine(1);
        partList->GetGuideBarAt(b + 3)->SetRepeatBarLine(2);
    }
    return score;
}

// Expects a score from MakeScore, because it walks kStaves staves and kBars bars without checking
// that they exist.
void AddMarks(CScScore* score)
{
    CScPartList* partList = score->GetPartList();
    for (int s = 0; s < kStaves; ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; b < kBars; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            // The chords are gathered before anything is added, since the loop below puts dynamics
            // into the same bar and would otherwise change the list while it is being walked by
            // index.
            std::vector<CScStem*> chords;
            for (int i = 0; i < bar->GetSubObjectCount(); ++i)
                if (auto* chord = qobject_cast<CScStem*>(bar->GetSubObjectAt(i)))
                    chords.push_back(chord);
            for (CScStem* chord : chords) {
                auto* dynamic = new CScDynamicMsg(bar);
                bar->AddSubObject(dynamic);
                dynamic->SetTimePosition(chord->GetTimePosition());
                auto* velocity = new CScDynamicEffect;
                // Velocity climbs through the bar with the chord's time: 60 at tick 0, 76 at tick
                // 960 and 88 at tick 1680, the last eighth.
                velocity->SetVelocity(static_cast<unsigned char>(60 + chord->GetTimePosition() / 60));
                dynamic->SetEffect(velocity);
                auto* mark = new CScNoteMarkMsg(chord);
                chord->AddSubObject(mark);
                // Ticks 0 and 960 get the accent and the other chords get kind 8, so an upper bar
                // has two accents among eight marks and a lower bar two among four.
                mark->SetKind(static_cast<short>(chord->GetTimePosition() % 960 == 0 ? CScNoteMarkMsg::kAccent : 8));
            }
            auto* hairpin = new CScCrescendoMsg(bar);
            bar->AddSubObject(hairpin);
            hairpin->SetTimePosition(0);
            hairpin->SetEndTimeSlice(1440);
            if (s == 0) {
                auto* vibrato = new CScRongumMsg(bar);
                bar->AddSubObject(vibrato);
                vibrato->SetTimePosition(0);
                vibrato->SetEndTimeSlice(1920);
                vibrato->SetPlayDepth(50);
                vibrato->SetPlayCycle(60);
            }
        }
    }
}

void BM_RenderFile400BarsOf20Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto score = MakeScore();
    CScScoreToMidi renderer;
    for (auto _ : state) {
        // Without this, a round would start with the play order left by the one before it.
        score->GetPlayOrderArray()->Clear();
        benchmark::DoNotOptimize(renderer.RenderFile(score->GetPartList()));
        state.PauseTiming();
        // The rendered sequence is released with the clock stopped, so the figure covers rendering
        // and not the clean-up.
        renderer.ReleaseSequence();
        state.ResumeTiming();
    }
    // Read after the loop, so it shows the play order as the last render left it.
    state.counters["played_bars"] = score->GetPlayOrderArray()->GetCount();
    ApplicationMode::Reset();
}
BENCHMARK(BM_RenderFile400BarsOf20Staves)->Unit(benchmark::kMillisecond);

void BM_ExportMidiFile400BarsOf20Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto score = MakeScore();
    CScScoreToMidi renderer;
    qint64 size = 0;
    for (auto _ : state) {
        score->GetPlayOrderArray()->Clear();
        // A new array and buffer for each round make every export start from an empty device;
        // their setup falls inside the timed part.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        renderer.ExportMidiFile(&buffer, score->GetPartList());
        // The array dies with the iteration, so its size is carried out for the counter.
        size = bytes.size();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    ApplicationMode::Reset();
}
BENCHMARK(BM_ExportMidiFile400BarsOf20Staves)->Unit(benchmark::kMillisecond);

// Keeps the same loop as the plain render, so the gap between the two times is the cost of the
// marks.
void BM_RenderFile400BarsOf20StavesWithMarks(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto score = MakeScore();
    AddMarks(score.get());
    CScScoreToMidi renderer;
    for (auto _ : state) {
        score->GetPlayOrderArray()->Clear();
        benchmark::DoNotOptimize(renderer.RenderFile(score->GetPartList()));
        state.PauseTiming();
        renderer.ReleaseSequence();
        state.ResumeTiming();
    }
    ApplicationMode::Reset();
}
BENCHMARK(BM_RenderFile400BarsOf20StavesWithMarks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
