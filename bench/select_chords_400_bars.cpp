// Selecting every chord of a large score as single objects: 400 bars of 20 staves (ten parts of two), two
// chords a bar (16 000 chords) on 20 pages of five 4-bar systems, with the part score of the first part open
// (its 800 chords are the main score's, paired by place and id).
//   SelectAllChords_400Bars_20Staves: one "OSel" step that replaces an empty selection by the 16 000 chords
//   (score order, one object item each, the selected marks, the undo records) and repeats it in the part
//   score when the step ends. Target: under 300 ms.

#include "LargeScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "settings/strings/StringTables.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBars = 400;
constexpr int kParts = 10;

struct LargeScore
{
    LargeScore()
    {
        part = bench::BuildLargeScore(&score, kParts, kBars);
        // In score order, as a walk over the time slices finds them: bar by bar, each time down the staves.
        for (int b = 0; b < kBars; ++b) {
            for (int c = 0; c < 2; ++c) {
                for (CScStaff* staff = score.GetStaffAt(0); staff; staff = staff->GetNextStaff())
                    chords.Add(staff->GetBarAt(b)->GetSubObjectAt(c));
            }
        }
    }

    CScScore score;
    CScPartScore* part = nullptr;
    CMPtrArray chords;
};

void BM_SelectAllChords_400Bars_20Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto large = std::make_unique<LargeScore>();
    CScSelect* select = large->score.GetSelect();
    for (auto _ : state) {
        select->SelectObjects(1, &large->chords, true);
        state.PauseTiming();
        if (select->GetSubObjectCount() != large->chords.GetSize() ||
            large->part->GetSelect()->GetSubObjectCount() != kBars * 2 * bench::kStavesPerPart)
            state.SkipWithError("not every chord was selected");
        select->ClearSelection(false);
        large->part->GetSelect()->ClearSelection(false);
        large->score.GetActionManager()->Reset();
        // The marks of the part score's chords, which its items no longer cover.
        for (CScStaff* staff = large->part->GetStaffAt(0); staff; staff = staff->GetNextStaff())
            for (int b = 0; b < kBars; ++b)
                staff->GetBarAt(b)->SetSelected(false);
        state.ResumeTiming();
    }
    state.counters["chords"] = large->chords.GetSize();
    large.reset();
    VRObjectClassTable::FreeTable();
}

} // namespace

BENCHMARK(BM_SelectAllChords_400Bars_20Staves)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
