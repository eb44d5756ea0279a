// Laying out the chords and accidentals of a whole score: every chord's stem, heads, accidentals and dots,
// and every bar's accidental walk in the notation layout. The standing size is 400 bars of 20 staves (32,000
// chords); the case runs at several bar counts and reports its complexity, so a walk that turns quadratic in
// the bars or the notes of a bar shows as such.

#include "QuietLogging.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "foundation/services/ApplicationMode.h"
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
constexpr int kBarsPerSystem = 4;

// A score of kStaves staves and barCount bars in systems of four, every bar in two sharps with four quarter
// chords of two heads (a third apart, some a second apart).
std::unique_ptr<CScScore> MakeScore(int barCount)
{
    auto score = std::make_unique<CScScore>();
    CScPartList* partList = score->GetPartList();
    partList->GetGuideStaff()->AddGuideBars(barCount);
    for (int i = 0; i < barCount; ++i)
        partList->GetGuideStaff()->GetGuideBarAt(i)->SetViewWidth(300);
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
    for (int first = 0; first < barCount; first += kBarsPerSystem) {
        auto* system = new CScSystem(page);
        page->AddSubObject(system);
        page->PlaceSystem(system);
        system->InitBars(kBarsPerSystem);
    }
    for (int s = 0; s < kStaves; ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        for (int b = 0; b < barCount; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            bar->SetClefType(1);
            bar->SetKeySign(1, 2);
            for (int n = 0; n < 4; ++n) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(n * 480);
                chord->SetNoteDuration(3, n == 3 ? 1 : 0);
                bar->AddSubObject(chord);
                const int low = 33 + (b + n + s) % 10;
                for (int step : {low, low + (n == 1 ? 1 : 2)}) {
                    auto* head = new CScNoteHead(chord);
                    head->SetDiat(static_cast<unsigned char>(step));
                    head->SetMIDIKey(
                        static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
                    head->UpdatePosY(false, false, false);
                    chord->InsertNoteHead(head);
                }
            }
        }
    }
    return score;
}

void LayOut(CScScore* score, int barCount)
{
    CScPart* part = score->GetPartList()->GetPartAt(0);
    for (int s = 0; s < kStaves; ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        for (int b = 0; b < barCount; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            bar->RefreshInVrcMode();
            bar->UpdateAccidentalVisibility();
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* chord = qobject_cast<CScStem*>(sub)) {
                    chord->UpdateStemLayout();
                    chord->ArrangeVarieties();
                }
            }
        }
    }
}

void BM_LayOutChordsAndAccidentals(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    const int barCount = static_cast<int>(state.range(0));
    auto score = MakeScore(barCount);
    for (auto _ : state)
        LayOut(score.get(), barCount);
    state.counters["chords"] = static_cast<double>(barCount * kStaves * 4);
    state.SetComplexityN(state.range(0));
    ApplicationMode::Reset();
}
BENCHMARK(BM_LayOutChordsAndAccidentals)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
