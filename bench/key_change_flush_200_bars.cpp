// A key change over 200 bars of 4 staves, laid out as a multi-bar edit does it: inside one deferred
// re-layout bracket every bar takes the new key (its heads move by the interval) and asks for its layout;
// the flush then lays out each bar once, re-spaces each column once and re-flows the pages the bars lie on.
// The counter "time_per_bar" is the flush's cost per bar (all four staves of a column counted as one bar).

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/BarAttributeChanges.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/DeferredRelayout.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kStaves = 4;
constexpr int kBars = 200;
constexpr int kSystemWidth = 2000;
constexpr int kBarsPerSystem = 4;

class BarWidthsChange : public HeadlessScPreferenceStates
{
public:
    bool GetState_ChangeMeasWidth() const override { return true; }
};

// Eighth notes in the upper staves, quarters in the lower, a scale running through the bars.
std::unique_ptr<CScScore> MakeScore()
{
    auto score = std::make_unique<CScScore>();
    CScPartList* partList = score->GetPartList();
    partList->GetGuideStaff()->AddGuideBars(kBars);
    auto* part = new CScPart(partList);
    part->SetPartID(1);
    partList->AddSubObject(part);
    for (int s = 0; s < kStaves; ++s) {
        auto* staff = new CScStaff(part);
        part->AddSubObject(staff);
        staff->AddBars(kBars);
    }
    auto* page = new CScPage(score->GetPageList());
    score->GetPageList()->AddSubObject(page);
    for (int first = 0; first < kBars; first += kBarsPerSystem) {
        auto* system = new CScSystem(page);
        page->AddSubObject(system);
        page->PlaceSystem(system);
        system->InitBars(kBarsPerSystem);
        system->SetWidth(kSystemWidth);
    }
    for (int s = 0; s < kStaves; ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        const unsigned char type = s < 2 ? 4 : 3;
        const int ticks = 1920 >> (type - 1);
        for (int b = 0; b < kBars; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            bar->SetClefType(s < 2 ? 1 : 2);
            for (int t = 0; t < 1920; t += ticks) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(t);
                chord->SetNoteDuration(type, 0);
                bar->AddSubObject(chord);
                const int step = (s < 2 ? 33 : 21) + (b + t / ticks) % 8;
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
        partList->GetGuideBarAt(i)->RecalcSpacing();
    return score;
}

void BM_FlushKeyChange200BarsOf4Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    BarWidthsChange widths;
    ScPreferenceStates::Register(&widths);
    auto score = MakeScore();
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
    CScKeySignMsg dMajor(nullptr);
    dMajor.SetKey(1, 2);
    CScKeySignMsg cMajor(nullptr);
    cMajor.SetKey(0, 0);
    CScKeySignMsg* keys[2] = {&dMajor, &cMajor};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CScKeySignMsg* key = keys[round++ % 2];
        BeginDeferredRelayout();
        for (int s = 0; s < kStaves; ++s) {
            CScStaff* staff = score->GetStaffAt(s);
            for (int b = 0; b < kBars; ++b) {
                CScBar* bar = staff->GetBarAt(b);
                ChangeKeySign(bar, key, true, 0, false, false);
                bar->UpdateLayout(0, true);
            }
        }
        state.ResumeTiming();
        FlushDeferredRelayout();
    }
    state.counters["bars"] = kBars;
    state.counters["time_per_bar"] = benchmark::Counter(kBars, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
    ScPreferenceStates::Reset();
    ApplicationMode::Reset();
}
BENCHMARK(BM_FlushKeyChange200BarsOf4Staves)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
