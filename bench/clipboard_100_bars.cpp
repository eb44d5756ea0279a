// Copy and paste of a large range: 100 bars of 20 staves (ten parts of two, two chords a bar) copied through
// the clipboard payload and pasted over the next 100 bars, with the part score of the first part open (the
// paste is repeated there when its step ends).
//   CopyPaste_100Bars_20Staves: the copy (temporary score of 100 bars and 20 staves, its chunk written) and
//   the paste (the chunk read back, 2000 bars replaced in one "Past" step, 200 of them again in the part
//   score). Target: under 300 ms.

#include "LargeScoreFixture.h"
#include "QuietLogging.h"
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
#include "score/selection/CScClipboard.h"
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

constexpr int kBars = 200;
constexpr int kCopiedBars = 100;
constexpr int kParts = 10;

struct LargeScore
{
    LargeScore() { part = bench::BuildLargeScore(&score, kParts, kBars); }
    void SelectRange(int firstBar, int lastBar, bool allStaves)
    {
        CScSelect* select = score.GetSelect();
        select->ClearSelection(false);
        for (CScStaff* staff = score.GetStaffAt(0); staff;
             staff = allStaves ? staff->GetNextStaff() : nullptr)
            select->AddRangeItem(staff, firstBar, lastBar, -1);
    }

    CScScore score;
    CScPartScore* part = nullptr;
};

int CountChords(CScStaff* staff, int firstBar, int lastBar)
{
    int count = 0;
    for (int b = firstBar; b <= lastBar; ++b)
        for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += sub->IsKindOf(ScKind::kStem) ? 1 : 0;
    return count;
}

void BM_CopyPaste_100Bars_20Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto large = std::make_unique<LargeScore>();
    // The target bars start empty, so that a paste that did nothing shows.
    for (CScStaff* staff = large->score.GetStaffAt(0); staff; staff = staff->GetNextStaff())
        for (int b = kCopiedBars; b < kBars; ++b)
            staff->GetBarAt(b)->DeleteAllSubObjects();
    for (CScStaff* staff = large->part->GetStaffAt(0); staff; staff = staff->GetNextStaff())
        for (int b = kCopiedBars; b < kBars; ++b)
            staff->GetBarAt(b)->DeleteAllSubObjects();
    for (auto _ : state) {
        state.PauseTiming();
        large->SelectRange(0, kCopiedBars - 1, true);
        state.ResumeTiming();
        CScClipboard clipboard(&large->score);
        const QByteArray payload = clipboard.CopyToBytes();
        large->SelectRange(kCopiedBars, kCopiedBars, false);
        const bool pasted = clipboard.PasteBytes(payload, false);
        state.PauseTiming();
        CScStaff* last = large->score.GetStaffAt(kParts * bench::kStavesPerPart - 1);
        if (!pasted || CountChords(last, kCopiedBars, kBars - 1) != 2 * kCopiedBars ||
            CountChords(large->part->GetStaffAt(0), kCopiedBars, kBars - 1) != 2 * kCopiedBars)
            state.SkipWithError("the paste did not fill the bars");
        // Back to the empty target bars for the next round.
        while (large->score.GetActionManager()->CanUndo())
            large->score.GetActionManager()->Undo();
        large->score.GetActionManager()->Reset();
        state.ResumeTiming();
    }
    large.reset();
    VRObjectClassTable::FreeTable();
}

} // namespace

BENCHMARK(BM_CopyPaste_100Bars_20Staves)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
