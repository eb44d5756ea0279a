// What a user's key change over a whole orchestral score costs: a score of 20 parts (one staff each) made as
// the new-score command makes it, on A4 pages, its bars full of eighth notes (400 bars hold 64,000 notes);
// the key changes from the first bar on in every staff as one edit. Inside the deferred re-layout bracket
// every bar takes the new key (its heads move by the interval) and asks for its layout; the flush lays out
// each bar once, re-spaces each column once and re-flows the systems of every page. The whole edit is timed,
// the changes of the bars and the flush, as the user waits for both. The key goes from C major to D major
// and back on alternate rounds.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/BarAttributeChanges.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/DeferredRelayout.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kParts = 20;

// Bar widths follow the notes, so the flush re-flows the pages.
class BarWidthsChange : public HeadlessScPreferenceStates
{
public:
    bool GetState_ChangeMeasWidth() const override { return true; }
};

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

void BM_KeyChangeOverTheWholeScore(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    BarWidthsChange widths;
    ScPreferenceStates::Register(&widths);
    const int barCount = static_cast<int>(state.range(0));
    auto score = MakeScore(barCount);
    CScKeySignMsg dMajor(nullptr);
    dMajor.SetKey(1, 2);
    CScKeySignMsg cMajor(nullptr);
    cMajor.SetKey(0, 0);
    CScKeySignMsg* keys[2] = {&dMajor, &cMajor};
    int round = 0;
    for (auto _ : state) {
        CScKeySignMsg* key = keys[round++ % 2];
        BeginDeferredRelayout();
        for (int s = 0; s < kParts; ++s) {
            CScStaff* staff = score->GetStaffAt(s);
            for (int b = 0; b < barCount; ++b) {
                CScBar* bar = staff->GetBarAt(b);
                ChangeKeySign(bar, key, true, 0, false, false);
                bar->UpdateLayout(0, true);
            }
        }
        FlushDeferredRelayout();
    }
    state.counters["pages"] = score->GetPageList()->GetPageCount();
    state.counters["notes"] = static_cast<double>(barCount) * kParts * 8;
    state.SetComplexityN(barCount);
    ScPreferenceStates::Reset();
    ApplicationMode::Reset();
}
BENCHMARK(BM_KeyChangeOverTheWholeScore)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
