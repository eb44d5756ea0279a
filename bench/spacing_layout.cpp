// The automatic layout of a whole score and the re-spacing after one edit, on the standing size of 400 bars
// of 20 staves. The staves hold sixteenths, eighths, quarters and half notes, so that every column has onsets
// on every sixteenth and rods of every span.
//   AutoLayoutWholeScore: every column's springs built anew, then every system filled and justified in turn
//   from bar 0, as the page re-flow does.
//   RespaceOneBarAfterAnEdit: one bar's layout, the spacing of its column alone and the justification of its
//   system, as entering a note ends.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kStaves = 20;
constexpr int kSystemWidth = 2000;

std::unique_ptr<CScScore> MakeScore(int barCount)
{
    auto score = std::make_unique<CScScore>();
    CScPartList* partList = score->GetPartList();
    partList->GetGuideStaff()->AddGuideBars(barCount);
    auto* part = new CScPart(partList);
    part->SetPartID(1);
    partList->AddSubObject(part);
    for (int s = 0; s < kStaves; ++s) {
        auto* staff = new CScStaff(part);
        part->AddSubObject(staff);
        staff->AddBars(barCount);
    }
    auto* page = new CScPage(score->GetPageList());
    score->GetPageList()->AddSubObject(page);
    // One system per bar to begin with: enough for any count the layout chooses.
    for (int first = 0; first < barCount; ++first) {
        auto* system = new CScSystem(page);
        page->AddSubObject(system);
        page->PlaceSystem(system);
        system->InitBars(1);
        system->SetWidth(kSystemWidth);
    }
    for (int s = 0; s < kStaves; ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        // Sixteenths, eighths, quarters or halves by staff.
        const unsigned char type = static_cast<unsigned char>(5 - s % 4);
        const int ticks = 1920 >> (type - 1);
        for (int b = 0; b < barCount; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            bar->SetClefType(1);
            for (int t = 0; t < 1920; t += ticks) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(t);
                chord->SetNoteDuration(type, 0);
                bar->AddSubObject(chord);
                const int step = 33 + (b + t / ticks + s) % 10;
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
    return score;
}

CScSystem* FirstSystem(CScScore* score)
{
    return qobject_cast<CScSystem*>(score->GetStaffAt(0)->GetBarAt(0)->GetSuperObjectOfKind(ScKind::kSystem));
}

// Returns the number of systems the bars took.
int LayOutWholeScore(CScScore* score, int barCount)
{
    CScGuideStaff* guide = score->GetPartList()->GetGuideStaff();
    for (int i = 0; i < barCount; ++i) {
        guide->GetGuideBarAt(i)->ClearSpringArray();
        guide->GetGuideBarAt(i)->SetResetSpaceState(true);
    }
    int start = 0;
    int systems = 0;
    for (CScSystem* system = FirstSystem(score); system && start < barCount;
         system = system->GetNextSystem()) {
        system->AutoLayout(true, true, start);
        start += system->GetBarCount();
        ++systems;
    }
    return systems;
}

void BM_AutoLayoutWholeScore(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    const int barCount = static_cast<int>(state.range(0));
    auto score = MakeScore(barCount);
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
    int systems = 0;
    for (auto _ : state)
        systems = LayOutWholeScore(score.get(), barCount);
    state.counters["systems"] = systems;
    state.counters["bars"] = barCount;
    state.SetComplexityN(barCount);
    ApplicationMode::Reset();
}
BENCHMARK(BM_AutoLayoutWholeScore)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RespaceOneBarAfterAnEdit(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    const int barCount = 400;
    auto score = MakeScore(barCount);
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
    LayOutWholeScore(score.get(), barCount);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(barCount / 2);
    for (auto _ : state)
        bar->UpdateLayoutAndSpacing(0);
    ApplicationMode::Reset();
}
BENCHMARK(BM_RespaceOneBarAfterAnEdit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
