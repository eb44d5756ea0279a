// What the bar and page edits of a long score cost the user: a score of 8 parts (one staff each) made as the
// new-score command makes it, on A4 pages, 300 bars of quarter notes, laid out onto its pages. Each edit is
// one undoable transaction as a command opens it: 4 bars inserted at bar 10 and the same 4 deleted again
// (each timed alone), the meter of every bar changed (4/4 and 2/2 on alternate rounds: the bars keep their
// notes), and the full re-layout of every bar, column and page.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kParts = 8;
constexpr int kBars = 300;

std::unique_ptr<CScScore> MakeScore()
{
    bench::NewScoreShape shape;
    shape.parts = kParts;
    shape.bars = kBars;
    return bench::MakeNewScore(shape);
}

struct Session
{
    Session()
    {
        VRObjectClassTable::InitTable();
        ApplicationMode::Set(ApplicationMode::kNotation);
        score = MakeScore();
    }
    ~Session()
    {
        score.reset();
        ApplicationMode::Reset();
    }
    void Begin(const char (&code)[5])
    {
        CMString name(QString::fromLatin1(code));
        CScActionProcess::StartProcess(MakeActionCode(code), score.get(), &name, true);
    }
    void End() { CScActionProcess::EndProcess(false, score.get(), nullptr, false); }
    std::unique_ptr<CScScore> score;
};

void BM_InsertFourBarsAtBarTen(benchmark::State& state)
{
    Session session;
    CScScore* score = session.score.get();
    for (auto _ : state) {
        session.Begin("ABar");
        score->InsertBars(score->GetPartList(), 10, 4, false);
        session.End();
        state.PauseTiming();
        session.Begin("DBar");
        score->DeleteBars(score->GetPartList(), 10, 4, false, true);
        session.End();
        state.ResumeTiming();
    }
    state.counters["bars"] = score->GetBarCount();
    state.counters["pages"] = score->GetPageCount();
}
BENCHMARK(BM_InsertFourBarsAtBarTen)->Unit(benchmark::kMillisecond);

void BM_DeleteFourBarsAtBarTen(benchmark::State& state)
{
    Session session;
    CScScore* score = session.score.get();
    for (auto _ : state) {
        state.PauseTiming();
        session.Begin("ABar");
        score->InsertBars(score->GetPartList(), 10, 4, false);
        session.End();
        state.ResumeTiming();
        session.Begin("DBar");
        score->DeleteBars(score->GetPartList(), 10, 4, false, true);
        session.End();
    }
    state.counters["bars"] = score->GetBarCount();
    state.counters["pages"] = score->GetPageCount();
}
BENCHMARK(BM_DeleteFourBarsAtBarTen)->Unit(benchmark::kMillisecond);

void BM_MeterOfEveryBar(benchmark::State& state)
{
    Session session;
    CScScore* score = session.score.get();
    CScTimeSignMsg common(nullptr);
    common.SetTimeUp(4);
    common.SetTimeDn(4);
    CScTimeSignMsg cut(nullptr);
    cut.SetTimeUp(2);
    cut.SetTimeDn(2);
    CScTimeSignMsg* meters[2] = {&cut, &common};
    int round = 0;
    for (auto _ : state) {
        ScTimeSignRecord record;
        record.pTimeSign = meters[round++ % 2];
        record.nStartBar = 0;
        record.nBarCount = kBars;
        record.bWholeScore = true;
        session.Begin("TimS");
        score->ApplyTimeSignChange(&record);
        session.End();
    }
    state.counters["bars"] = score->GetBarCount();
}
BENCHMARK(BM_MeterOfEveryBar)->Unit(benchmark::kMillisecond);

void BM_FullRelayout(benchmark::State& state)
{
    Session session;
    CScScore* score = session.score.get();
    for (auto _ : state) {
        session.Begin("RelA");
        score->RelayoutAllBars(true);
        session.End();
    }
    state.counters["pages"] = score->GetPageCount();
}
BENCHMARK(BM_FullRelayout)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
