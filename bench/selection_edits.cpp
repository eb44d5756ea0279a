// Edits of large selections.
//   DeleteRange_100Bars_8Staves: a range selection over 100 bars of 8 staves (four quarter chords a bar,
//   3 200 chords) deleted in one "DelO" step inside the deferred re-layout. Target: under 300 ms.
//   Tuplets_1000Eighths: 1 000 selected eighths (125 bars of eight) get a triplet over the run of each bar,
//   in one "CNTu" step. Target: under 200 ms.

#include "QuietLogging.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/ActionData.h"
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

// Two timed edits run on scores built from scratch: MakeScore makes a new one for every pass,
// because the edit changes it. Building, selecting, checking and destroying happen while the clock
// is paused; what is timed runs from StartProcess to EndProcess. StaffOf reaches the single staff
// of a part by zero-based index and gives null when the part is not there, which only the check
// after the deletion tests for. Both benchmarks set up the class table before the first score and
// free it after the last one is gone.
CScStaff* StaffOf(CScScore* score, int part)
{
    CScPart* found = score->GetPartList()->GetPartAt(part);
    return found ? found->GetStaffAt(0) : nullptr;
}

constexpr int kBarsPerSystem = 4;
constexpr int kSystemsPerPage = 5;

// staves one-staff parts of bars bars, each bar holding count chords of the note value code.
std::unique_ptr<CScScore> MakeScore(int staves, int bars, int count, unsigned char code, int ticks)
{
    auto score = std::make_unique<CScScore>();
    CScPartList* partList = score->GetPartList();
    partList->GetGuideStaff()->AddGuideBars(bars);
    for (int i = 0; i < bars; ++i)
        partList->GetGuideStaff()->GetGuideBarAt(i)->SetViewWidth(300);
    for (int p = 0; p < staves; ++p) {
        auto* part = new CScPart(partList);
        // IDs start at 1 while GetPartAt counts from 0, so the part at index 7 has ID 8.
        part->SetPartID(static_cast<short>(p + 1));
        partList->AddSubObject(part);
        auto* staff = new CScStaff(part);
        part->AddSubObject(staff);
        staff->AddBars(bars);
        for (int b = 0; b < bars; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            bar->SetClefType(1);
            for (int c = 0; c < count; ++c) {
                auto* chord = new CScStem(bar);
                // With ticks at 480, the four chords start at 0, 480, 960 and 1440.
                chord->SetTimePosition(ticks * c);
                chord->SetNoteDuration(code, 0);
                chord->SetVoice(1);
                bar->AddSubObject(chord);
                auto* head = new CScNoteHead(chord);
                head->SetDiat(30);
                chord->InsertNoteHead(head);
            }
        }
    }
    CScPage* page = nullptr;
    for (int i = 0; i < bars / kBarsPerSystem; ++i) {
        // True at i = 0, so page is set before the first system needs it. 120 bars give 30
        // systems, and a new page starts at systems 0, 5, 10, 15, 20 and 25: six pages.
        if (i % kSystemsPerPage == 0) {
            page = new CScPage(score->GetPageList());
            score->GetPageList()->AddSubObject(page);
        }
        auto* system = new CScSystem(page);
        page->AddSubObject(system);
        page->PlaceSystem(system);
        system->InitBars(kBarsPerSystem);
    }
    return score;
}

void SetUpProcess()
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
}

void BM_DeleteRange_100Bars_8Staves(benchmark::State& state)
{
    SetUpProcess();
    for (auto _ : state) {
        // The clock already runs when a pass begins, so it is stopped before the score is built.
        state.PauseTiming();
        std::unique_ptr<CScScore> score = MakeScore(8, 120, 4, 3, 480);
        for (int s = 0; s < 8; ++s)
            score->GetSelect()->AddRangeItem(StaffOf(score.get(), s), 10, 109, s + 1);
        CMString name("delete");
        state.ResumeTiming();
        CScActionProcess::StartProcess(MakeActionCode("DelO"), score.get(), &name, true);
        ScDeletionRecord record;
        score->DeleteSelectedObjects(&record, false);
        CScActionProcess::EndProcess(true, score.get(), nullptr, true);
        state.PauseTiming();
        // One bar stands for the whole range: bar 50 of the last staff. It must still exist but
        // hold nothing, so a missing bar and a leftover chord are reported apart.
        CScStaff* staff = StaffOf(score.get(), 7);
        CScBar* bar = staff ? staff->GetBarAt(50) : nullptr;
        if (!bar)
            state.SkipWithError("the bars went with their contents");
        else if (bar->GetFirstSubObject())
            state.SkipWithError("the range was not emptied");
        // The loop has to be left here, as the library does not allow ResumeTiming after
        // SkipWithError. The score is then destroyed on leaving the loop body, still ahead of
        // FreeTable.
        if (!bar || bar->GetFirstSubObject())
            break;
        score.reset();
        state.ResumeTiming();
    }
    VRObjectClassTable::FreeTable();
}

void BM_Tuplets_1000Eighths(benchmark::State& state)
{
    SetUpProcess();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CScScore> score = MakeScore(1, 125, 8, 4, 240);
        score->OnTupletCommand(3);
        CMPtrArray chords;
        for (int b = 0; b < 125; ++b) {
            // MakeScore put only chords into the bars, so taking each sub-object gives 125 * 8 =
            // 1000 entries in time order.
            for (CScObject* sub = StaffOf(score.get(), 0)->GetBarAt(b)->GetFirstSubObject(); sub;
                 sub = sub->GetNextObject())
                chords.Add(sub);
        }
        score->GetSelect()->SelectObjects(1, &chords, false);
        CMString name("tuplets");
        state.ResumeTiming();
        CScActionProcess::StartProcess(MakeActionCode("CNTu"), score.get(), &name, true);
        score->CreateTupletsOnSelection();
        CScActionProcess::EndProcess(true, score.get(), nullptr, true);
        state.PauseTiming();
        int tuplets = 0;
        CScObjectList* nodes = score->GetPartList()->GetPartAt(0)->GetMultiNodeList();
        // Other kinds of object may share this list, so only tuplets are counted. The test is on
        // the total of 125, not on which bar each one belongs to.
        for (CScObject* sub = nodes->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            tuplets += sub->IsKindOf(ScKind::kTuplet) ? 1 : 0;
        if (tuplets != 125) {
            state.SkipWithError("not one tuplet a bar");
            break;
        }
        score.reset();
        state.ResumeTiming();
    }
    VRObjectClassTable::FreeTable();
}

} // namespace

// The pass count is fixed, so the library does not repeat the costly untimed building while it
// looks for a count of its own.
BENCHMARK(BM_DeleteRange_100Bars_8Staves)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Tuplets_1000Eighths)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
