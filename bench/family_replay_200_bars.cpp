// What an edit costs when a score has part scores: a score of 8 parts (one staff each) made as the new-score
// command makes it, on A4 pages, 200 bars of quarter notes laid out onto its pages, and the part scores of
// its first four parts. Each edit is one transaction made in the main score and replayed, at its end, in the
// four part scores, so all five scores carry it: 2 bars inserted at bar 10 (deleted again untimed), and the
// meter of every bar changed (4/4 and 2/2 on alternate rounds).

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kParts = 8;
constexpr int kPartScores = 4;
constexpr int kBars = 200;

std::unique_ptr<CScScore> MakeScore()
{
    bench::NewScoreShape shape;
    shape.parts = kParts;
    shape.bars = kBars;
    shape.abbreviatedNames = true;
    return bench::MakeNewScore(shape);
}

struct Family
{
    Family()
    {
        VRObjectClassTable::InitTable();
        ApplicationMode::Set(ApplicationMode::kNotation);
        score = MakeScore();
        for (int p = 0; p < kPartScores; ++p)
            partScores.push_back(score->CreatePartScore(p));
    }
    ~Family()
    {
        score.reset();
        ApplicationMode::Reset();
    }
    void Begin(const char (&code)[5])
    {
        CMString name(QString::fromLatin1(code));
        CScActionProcess::StartProcess(MakeActionCode(code), score.get(), &name, true);
    }
    // The end of the transaction replays the edit in every part score.
    void End(void* data) { CScActionProcess::EndProcess(true, score.get(), data, true); }
    // The bar count of the smallest score of the family: every score must carry the edit.
    int SmallestBarCount() const
    {
        int count = score->GetBarCount();
        for (CScPartScore* part : partScores)
            count = part ? qMin(count, part->GetBarCount()) : 0;
        return count;
    }
    std::unique_ptr<CScScore> score;
    std::vector<CScPartScore*> partScores;
};

void BM_InsertTwoBarsInEveryScore(benchmark::State& state)
{
    Family family;
    CScScore* score = family.score.get();
    int smallest = 0;
    for (auto _ : state) {
        qint32 insert[3] = {1, 10, 2};
        family.Begin("ABar");
        score->InsertBars(score->GetPartList(), 10, 2, false);
        family.End(insert);
        state.PauseTiming();
        smallest = family.SmallestBarCount();
        qint32 remove[2] = {10, 2};
        family.Begin("DBar");
        score->DeleteBars(score->GetPartList(), 10, 2, false, true);
        family.End(remove);
        state.ResumeTiming();
    }
    state.counters["bars_in_every_score"] = smallest;
    state.counters["scores"] = 1 + static_cast<int>(family.partScores.size());
}
BENCHMARK(BM_InsertTwoBarsInEveryScore)->Unit(benchmark::kMillisecond);

void BM_MeterChangeInEveryScore(benchmark::State& state)
{
    Family family;
    CScScore* score = family.score.get();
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
        family.Begin("TimS");
        score->ApplyTimeSignChange(&record);
        family.End(&record);
    }
    // The meter the last part score ended with (2 for 2/2, 4 for 4/4): the replay reached it.
    CScPartScore* last = family.partScores.back();
    auto* meter = last
                      ? qobject_cast<CScTimeSignMsg*>(last->GetStaffAt(0)->GetBarAt(kBars / 2)->GetTimeSign())
                      : nullptr;
    state.counters["last_part_meter_top"] = meter ? meter->GetTimeUp() : 0;
    state.counters["rounds"] = round;
    state.counters["scores"] = 1 + static_cast<int>(family.partScores.size());
}
BENCHMARK(BM_MeterChangeInEveryScore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Building a part score draws it offscreen, and its glyphs need the fonts of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
