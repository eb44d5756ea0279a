// What "Insert Bars" with its largest count costs on a large score: 20 parts of one staff each, made as the
// new-score command makes it, 400 bars of quarter notes on A4 pages. One round is the dialog's insertion of
// 200 bars before bar 1 (the columns in every staff, the systems and pages laid out again, the bar numbers
// rebuilt) as one undo step; the undo that takes them out again is not timed.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "dialogs/bars/CDlgInsertBars.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParts = 20;
constexpr int kBars = 400;
constexpr int kInserted = 200;

void BM_InsertBarsBeforeTheFirstBar(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    RegisterMusicFonts();
    CreateStringTableRegistry();
    CMDCUtils::CreateCMDCUtils();
    bench::NewScoreShape shape;
    shape.parts = kParts;
    shape.bars = kBars;
    std::unique_ptr<CScScore> score = bench::MakeNewScore(shape);
    score->GetActionManager()->Reset();
    score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(0));
    CDlgInsertBars dialog(nullptr, score.get());
    int steps = 0;
    for (auto _ : state) {
        const int before = score->GetActionManager()->GetPosition();
        dialog.InsertBars(0, kInserted);
        state.PauseTiming();
        steps = score->GetActionManager()->GetPosition() - before;
        if (score->GetBarCount() != kBars + kInserted || steps != 1)
            state.SkipWithError("the bars did not go in as one undo step");
        score->GetActionManager()->Undo();
        state.ResumeTiming();
    }
    state.counters["bars"] = kBars + kInserted;
    state.counters["undo_steps"] = steps;
    state.counters["pages"] = score->GetPageCount();
    score.reset();
    CMDCUtils::DeleteCMDCUtils();
    ApplicationMode::Reset();
}

} // namespace

BENCHMARK(BM_InsertBarsBeforeTheFirstBar)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
