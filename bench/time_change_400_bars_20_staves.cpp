// What a meter correction over a whole orchestral scan costs: a score of 20 parts (one staff each) made as the
// new-score command makes it, on A4 pages, its bars full of eighth notes (400 bars hold 64,000 notes); every
// bar of every staff takes a new meter as one recorded edit, as the time signature dialog's OK makes it: the
// transaction opened, the change applied over the range, the caret put back on the first bar, the
// transaction closed with its completion. The meter goes from 4/4 to 2/2 and back on alternate rounds, the
// misread that a scan most often needs mended. A round that does not leave exactly one more undo step fails
// the benchmark; the history is emptied between rounds, outside the timing, so that rounds stay alike.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPageList.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kParts = 20;
constexpr int kTimeSignAction = MakeActionCode("TimS");

std::unique_ptr<CScScore> MakeScore(int barCount)
{
    bench::NewScoreShape shape;
    shape.parts = kParts;
    shape.bars = barCount;
    shape.notesPerBar = 8;
    shape.trebleLowestStep = 33;
    shape.lowerHalfInBass = true;
    shape.fitPages = false;
    return bench::MakeNewScore(shape);
}

void BM_TimeChangeOverEveryBarOfEveryStaff(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kScan);
    const int barCount = static_cast<int>(state.range(0));
    auto score = MakeScore(barCount);
    CScBar* first = score->GetStaffAt(0)->GetBarAt(0);
    CScTimeSignMsg cut(first);
    cut.CopyFrom(first->GetTimeSign());
    cut.SetTimeText(CMString(QStringLiteral("2")));
    cut.SetTimeUp(2);
    cut.SetTimeDn(2);
    cut.SetStyleFlag1(true);
    CScTimeSignMsg common(first);
    common.CopyFrom(first->GetTimeSign());
    CScTimeSignMsg* meters[2] = {&cut, &common};
    CScActionManager* history = score->GetActionManager();
    int round = 0;
    for (auto _ : state) {
        ScTimeSignRecord record;
        record.pBar = first;
        record.pTimeSign = meters[round++ % 2];
        record.nStartBar = 0;
        record.nBarCount = static_cast<short>(barCount);
        record.bWholeScore = true;
        const int before = history->GetPosition();
        CMString name(QStringLiteral("Time Signature"));
        CScActionProcess::StartProcess(kTimeSignAction, score.get(), &name, true);
        score->SetEditTarget(nullptr, true);
        score->ApplyTimeSignChange(&record);
        score->MoveCaretToBar(0, 1, false);
        CScActionProcess::EndProcess(true, score.get(), &record, true);
        state.PauseTiming();
        if (history->GetPosition() != before + 1 || !history->CanUndo()) {
            state.SkipWithError("the change is not one undo step");
            break;
        }
        history->Reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = score->GetPageList()->GetPageCount();
    state.counters["staff_bars"] = static_cast<double>(barCount) * kParts;
    ApplicationMode::Reset();
}
BENCHMARK(BM_TimeChangeOverEveryBarOfEveryStaff)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
