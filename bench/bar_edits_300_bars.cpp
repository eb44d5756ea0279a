// What the bar and page edits of a long score cost the user: a score of 8 parts (one staff each) made as the
// new-score command makes it, on A4 pages, 300 bars of quarter notes, laid out onto its pages. Each edit is
// one undoable transaction as a command opens it: 4 bars inserted at bar 10 and the same 4 deleted again
// (each timed alone), the meter of every bar changed (4/4 and 2/2 on alternate rounds: the bars keep their
// notes), and the full re-layout of every bar, column and page.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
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
    CScScore prepared;
    for (int p = 0; p < kParts; ++p)
        prepared.GetPartList()->AddPart()->SetPartName(QStringLiteral("Part %1").arg(p + 1));
    CScScoreHeadInfo info(nullptr);
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), &info, &size, false, kBars);
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
    for (int s = 0; s < kParts; ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < kBars; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (int n = 0; n < 4; ++n) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(n * 480);
                chord->SetNoteDuration(3, 0);
                bar->AddSubObject(chord);
                const int step = 30 + (b + n + s) % 9;
                auto* head = new CScNoteHead(chord);
                head->SetDiat(static_cast<unsigned char>(step));
                head->SetMIDIKey(
                    static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
                head->UpdatePosY(false, false, false);
                chord->InsertNoteHead(head);
            }
            bar->UpdateLayout(0, false);
        }
    }
    for (int i = 0; i < kBars; ++i)
        score->GetPartList()->GetGuideBarAt(i)->RecalcSpacing();
    CScPage* page = score->GetPageList()->GetPageAt(0);
    ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);
    score->FitPagesFrom(nullptr, true, -1, true, true, true);
    return score;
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
