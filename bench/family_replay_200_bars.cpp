// What an edit costs when a score has part scores: a score of 8 parts (one staff each) made as the new-score
// command makes it, on A4 pages, 200 bars of quarter notes laid out onto its pages, and the part scores of
// its first four parts. Each edit is one transaction made in the main score and replayed, at its end, in the
// four part scores, so all five scores carry it: 2 bars inserted at bar 10 (deleted again untimed), and the
// meter of every bar changed (4/4 and 2/2 on alternate rounds).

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
#include "score/parts/CScPartScore.h"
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

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kParts = 8;
constexpr int kPartScores = 4;
constexpr int kBars = 200;

std::unique_ptr<CScScore> MakeScore()
{
    CScScore prepared;
    for (int p = 0; p < kParts; ++p) {
        CScPart* part = prepared.GetPartList()->AddPart();
        part->SetPartName(QStringLiteral("Part %1").arg(p + 1));
        part->SetAbbrevName(QStringLiteral("P%1.").arg(p + 1));
    }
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

BENCHMARK_MAIN();
