// A score of 400 bars on 20 staves (eighths in the upper ten, quarters in the lower ten, a repeat every
// 8 bars) rendered into a sequence as the MIDI file export renders it, and exported as a whole.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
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

namespace {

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
                head->SetMIDIKey(static_cast<unsigned char>(48 + (s + b + t / ticks) % 24));
                chord->InsertNoteHead(head);
            }
        }
    }
    for (int b = 0; b < kBars; b += 8) {
        partList->GetGuideBarAt(b)->SetRepeatBarLine(1);
        partList->GetGuideBarAt(b + 3)->SetRepeatBarLine(2);
    }
    return score;
}

void BM_RenderFile400BarsOf20Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto score = MakeScore();
    CScScoreToMidi renderer;
    for (auto _ : state) {
        score->GetPlayOrder()->Clear();
        benchmark::DoNotOptimize(renderer.RenderFile(score->GetPartList()));
        state.PauseTiming();
        renderer.ReleaseSequence();
        state.ResumeTiming();
    }
    state.counters["played_bars"] = score->GetPlayOrder()->GetCount();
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
        score->GetPlayOrder()->Clear();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        renderer.ExportMidiFile(&buffer, score->GetPartList());
        size = bytes.size();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    ApplicationMode::Reset();
}
BENCHMARK(BM_ExportMidiFile400BarsOf20Staves)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
