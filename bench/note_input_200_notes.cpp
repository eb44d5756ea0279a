// Step-time entry into a full-size score: four parts of one staff, 100 bars on A4 pages as the new-score
// command lays them out, with the part score of the first part open beside it.
//   TypeNote_4Parts_100Bars_PartScore: one quarter chord of one key typed at the caret, as the keyboard
//   handler types it (one "StIN" step, repeated in the part score when the step ends); 200 notes in a row
//   fill the first 50 bars of the first staff. Time per note. Target: under 10 ms.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kParts = 4;
constexpr int kBars = 100;
constexpr int kNotes = 200;

std::unique_ptr<CScScore> MakeScore()
{
    CScScore prepared;
    for (int i = 0; i < kParts; ++i)
        prepared.GetPartList()->AddPart();
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), nullptr, &size, false, kBars);
    return score;
}

void BM_TypeNote_4Parts_100Bars_PartScore(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    std::unique_ptr<CScScore> score = MakeScore();
    CScPartScore* part = score->CreatePartScore(0);
    if (!part) {
        state.SkipWithError("no part score");
        return;
    }
    score->GetEdit()->ResumeEdit();
    score->SetCaretBarAndTime(score->GetStaffAt(0)->GetBarAt(0), 0);
    std::vector<char> keys(128, 0);
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(keys.begin(), keys.end(), 0);
        keys[60 + (typed * 5) % 19] = 1; // a walk over an octave and a half
        state.ResumeTiming();
        score->InsertNoteAtCaret(0, keys.data(), static_cast<int>(keys.size()), 0, false);
        ++typed;
    }
    int made = 0;
    for (int b = 0; b < kBars; ++b)
        made += score->GetStaffAt(0)->GetBarAt(b)->GetSubObjectCount();
    int mirrored = 0;
    for (int b = 0; b < part->GetStaffAt(0)->GetBarCount(); ++b)
        mirrored += part->GetStaffAt(0)->GetBarAt(b)->GetSubObjectCount();
    if (made != typed || mirrored != typed)
        state.SkipWithError("not every typed note reached both scores");
    state.counters["notes"] = made;
    score.reset();
    VRObjectClassTable::FreeTable();
}

} // namespace

BENCHMARK(BM_TypeNote_4Parts_100Bars_PartScore)->Unit(benchmark::kMillisecond)->Iterations(kNotes);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
