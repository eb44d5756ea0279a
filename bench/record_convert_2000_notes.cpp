// Writing a real-time recording into notation: 2,000 recorded notes (a note-on and a note-off each, slightly
// off the grid as a player's are, two notes a beat, now and then a two-key chord) over 100 bars of 4/4 in
// one staff of a new score, converted into chords, rests and ties on a sixteenth grid.
//   RecordConvert_2000Notes_100Bars: the conversion alone (the score and the recording are made outside the
//   timing). Target: under 200 ms.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/playback/CScPlayOrder.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideStaff.h"
#include "settings/strings/StringTables.h"
#include "sound/record/CScRealTimeRecord.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBars = 100;
constexpr int kNotesPerBar = 20;

std::unique_ptr<CScScore> MakeEmptyScore()
{
    bench::NewScoreShape shape;
    shape.parts = 1;
    shape.bars = kBars;
    shape.fitPages = false;
    auto score = bench::MakeNewScore(shape);
    for (int b = 0; b < kBars; ++b)
        score->GetStaffAt(0)->GetBarAt(b)->DeleteAllSubObjects();
    score->GetPlayOrderArray()->BuildPlayOrder(score->GetPartList()->GetGuideStaff(), false);
    return score;
}

int Record(CScRealTimeRecord* recording)
{
    // Eight eighths a bar, each struck up to 30 ticks late and released early, chords of three and two keys
    // by turns: 20 notes a bar.
    int notes = 0;
    for (int bar = 0; bar < kBars; ++bar) {
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int start = eighth * 240 + (bar * 7 + eighth * 13) % 30;
            const int end = start + 170 + (eighth * 11) % 40;
            const int keys = eighth % 2 == 0 ? 3 : 2;
            for (int k = 0; k < keys; ++k) {
                const auto key = static_cast<unsigned char>(60 + (bar + eighth + 4 * k) % 20);
                recording->AddEvent(bar, start, 0, 0x90, key, 80);
                recording->AddEvent(bar, std::min(end, 1919), 0, 0x80, key, 0);
                ++notes;
            }
        }
    }
    return notes;
}

void BM_RecordConvert_2000Notes_100Bars(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    // No window: the preferences the score asks for are the neutral ones.
    HeadlessScPreferenceStates preferences;
    ScPreferenceStates::Register(&preferences);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CScScore> score = MakeEmptyScore();
        auto recording = std::make_unique<CScRealTimeRecord>(score.get());
        const int notes = Record(recording.get());
        state.ResumeTiming();
        recording->Convert(score->GetStaffAt(0), 0, kBars - 1, 5);
        state.PauseTiming();
        int chords = 0;
        for (int b = 0; b < kBars; ++b)
            for (CScObject* o = score->GetStaffAt(0)->GetBarAt(b)->GetFirstSubObject(); o; o = o->GetNextObject())
                chords += o->IsKindOf(ScKind::kStem) ? 1 : 0;
        if (notes != kBars * kNotesPerBar || chords < kBars * 8 / 2)
            state.SkipWithError("the recording was not written");
        state.counters["chords"] = chords;
        recording.reset();
        score.reset();
        state.ResumeTiming();
    }
    ScPreferenceStates::Register(nullptr);
    VRObjectClassTable::FreeTable();
}

} // namespace

BENCHMARK(BM_RecordConvert_2000Notes_100Bars)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
