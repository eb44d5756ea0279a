// Laying out 1,000 slurs of eight chords each: end placement, the lift over the inner chords of the voice
// (every slur has two chords poking through it) and the control vectors. The target is under 50
// microseconds per slur.

#include "QuietLogging.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/connectors/CScSlur.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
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
#include <vector>

namespace {

constexpr int kSlurs = 1000;
constexpr int kChordsPerSlur = 8;
constexpr int kBarsPerSystem = 4;

struct SlurScore
{
    std::unique_ptr<CScScore> score;
    std::vector<CScSlur*> slurs;
};

// One staff of kSlurs bars, each with eight eighth chords under one slur; the chords rise to the middle of
// the bar above the slur's ends.
SlurScore MakeScore()
{
    SlurScore made;
    made.score = std::make_unique<CScScore>();
    CScScore* score = made.score.get();
    CScPartList* partList = score->GetPartList();
    partList->GetGuideStaff()->AddGuideBars(kSlurs);
    for (int i = 0; i < kSlurs; ++i)
        partList->GetGuideStaff()->GetGuideBarAt(i)->SetViewWidth(1000);
    auto* part = new CScPart(partList);
    part->SetPartID(1);
    partList->AddSubObject(part);
    auto* staff = new CScStaff(part);
    part->AddSubObject(staff);
    staff->AddBars(kSlurs);
    auto* page = new CScPage(score->GetPageList());
    score->GetPageList()->AddSubObject(page);
    for (int first = 0; first < kSlurs; first += kBarsPerSystem) {
        auto* system = new CScSystem(page);
        page->AddSubObject(system);
        page->PlaceSystem(system);
        system->InitBars(kBarsPerSystem);
    }
    static const int kSteps[kChordsPerSlur] = {44, 46, 50, 53, 54, 49, 46, 44};
    for (int b = 0; b < kSlurs; ++b) {
        CScBar* bar = staff->GetBarAt(b);
        bar->SetClefType(1);
        std::vector<CScStem*> chords;
        for (int n = 0; n < kChordsPerSlur; ++n) {
            auto* chord = new CScStem(bar);
            chord->SetTimePosition(n * 240);
            chord->SetNoteDuration(4, 0);
            chord->SetBasePosX(40 + n * 110);
            bar->AddSubObject(chord);
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(kSteps[n]));
            head->SetMIDIKey(
                static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(kSteps[n]), 0)));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
            chord->UpdateStemLayout();
            chords.push_back(chord);
        }
        auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
        slur->Connect(chords.front(), chords.back());
        made.slurs.push_back(slur);
    }
    return made;
}

void BM_LayOutSlursWithObstacles(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kScan);
    SlurScore made = MakeScore();
    for (auto _ : state) {
        for (CScSlur* slur : made.slurs)
            slur->UpdateCurve(true);
    }
    // How many slurs meet chords poking through them at their default placement (all of them, by design).
    int obstructed = 0;
    for (CScSlur* slur : made.slurs) {
        slur->SetDefaultPosition(static_cast<char>(slur->GetCurveDirection()));
        slur->SetSlurDirection(slur->GetCurveDirection());
        CMPtrArray obstacles;
        obstructed += slur->CollectObstacles(&obstacles) > 0 ? 1 : 0;
    }
    state.counters["obstructed"] = obstructed;
    state.counters["slurs"] = kSlurs;
    state.counters["us_per_slur"] =
        benchmark::Counter(static_cast<double>(kSlurs) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ApplicationMode::Reset();
}
BENCHMARK(BM_LayOutSlursWithObstacles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
