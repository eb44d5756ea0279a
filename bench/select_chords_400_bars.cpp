// Selecting every chord of a large score as single objects: 400 bars of 20 staves (ten parts of two), two
// chords a bar (16 000 chords) on 20 pages of five 4-bar systems, with the part score of the first part open
// (its 800 chords are the main score's, paired by place and id).
//   SelectAllChords_400Bars_20Staves: one "OSel" step that replaces an empty selection by the 16 000 chords
//   (score order, one object item each, the selected marks, the undo records) and repeats it in the part
//   score when the step ends. Target: under 300 ms.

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
constexpr int kStavesPerPart = 2;
constexpr int kBarsPerSystem = 4;
constexpr int kSystemsPerPage = 5;

void BuildParts(CScScore* score, int parts)
{
    CScPartList* partList = score->GetPartList();
    partList->GetGuideStaff()->AddGuideBars(kBars);
    for (int i = 0; i < kBars; ++i)
        partList->GetGuideStaff()->GetGuideBarAt(i)->SetViewWidth(300);
    for (int p = 0; p < parts; ++p) {
        auto* part = new CScPart(partList);
        part->SetPartID(static_cast<short>(p + 1));
        partList->AddSubObject(part);
        part->SetObjectID(static_cast<short>(p + 1));
        for (int s = 0; s < kStavesPerPart; ++s) {
            auto* staff = new CScStaff(part);
            part->AddSubObject(staff);
            staff->SetObjectID(static_cast<short>(s + 1));
            staff->AddBars(kBars);
            for (int b = 0; b < kBars; ++b) {
                CScBar* bar = staff->GetBarAt(b);
                bar->SetObjectID(static_cast<short>(b + 1));
                for (int c = 0; c < 2; ++c) {
                    auto* chord = new CScStem(bar);
                    chord->SetTimePosition(960 * c);
                    chord->SetNoteDuration(2, 0);
                    bar->AddSubObject(chord);
                    chord->SetObjectID(static_cast<short>(c + 1));
                    auto* head = new CScNoteHead(chord);
                    head->SetDiat(30);
                    chord->InsertNoteHead(head);
                }
            }
        }
    }
}

void LayOut(CScScore* score, int systems)
{
    CScPage* page = nullptr;
    for (int i = 0; i < systems; ++i) {
        if (i % kSystemsPerPage == 0) {
            page = new CScPage(score->GetPageList());
            score->GetPageList()->AddSubObject(page);
        }
        auto* system = new CScSystem(page);
        page->AddSubObject(system);
        page->PlaceSystem(system);
        system->InitBars(kBarsPerSystem);
    }
}

struct LargeScore
{
    LargeScore()
    {
        BuildParts(&score, kParts);
        LayOut(&score, kBars / kBarsPerSystem);
        part = new CScPartScore(score.GetDefPartScoreList());
        score.GetDefPartScoreList()->AddSubObject(part);
        BuildParts(part, 1);
        auto* page = new CScPage(part->GetPageList());
        part->GetPageList()->AddSubObject(page);
        for (int i = 0; i < kBars / kBarsPerSystem; ++i) {
            auto* system = new CScSystem(page);
            page->AddSubObject(system);
            system->InitBars(kBarsPerSystem);
        }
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
            large->part->GetSelect()->GetSubObjectCount() != kBars * 2 * kStavesPerPart)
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
