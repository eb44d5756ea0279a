// The comparison of four part scores with their main score of 200 bars and 8 staves (four parts of two
// staves, two chords in every bar): every bar, chord and note head of the main score is compared with its
// copies. The part scores are made by the part-score builder, as the editor makes them; all of them agree,
// so the walk visits everything. Target: under 200 ms.

#include "LargeScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "settings/strings/StringTables.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kParts = 4;
constexpr int kBars = 200;

void BM_CheckPartScores_200Bars_8Staves_4PartScores(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto score = std::make_unique<CScScore>();
    bench::BuildParts(score.get(), kParts, kBars);
    bench::LayOut(score.get(), kBars / bench::kBarsPerSystem);
    for (int p = 0; p < kParts; ++p) {
        if (!score->CreatePartScore(p)) {
            state.SkipWithError("a part score could not be made");
            return;
        }
    }
    if (score->CollectPartScores(nullptr) != kParts) {
        state.SkipWithError("the part scores are missing");
        return;
    }
    for (auto _ : state) {
        const bool differs = score->CheckPartScores(false);
        if (differs) {
            state.SkipWithError("fresh part scores differ from their main score");
            break;
        }
        benchmark::DoNotOptimize(differs);
    }
    score.reset();
    VRObjectClassTable::FreeTable();
}
BENCHMARK(BM_CheckPartScores_200Bars_8Staves_4PartScores)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
