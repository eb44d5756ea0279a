// Placing one volta bracket in a 200-bar, 20-staff score laid out four bars to a system, as the volta tool's
// release does once the dialog is answered: the "AdEd" step makes the bracket and its aliases, makes every
// other staff's brackets agree with it (cutting, splitting and stretching the ones it meets) and writes the
// columns' play passes. Every staff already holds a "1." bracket over two bars after every repeat, eight bars
// apart; the new "2." bracket covers two bars that cut into one of them in every staff. Undo, outside the
// timing, takes each placement back.

#include "LargeScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/spanners/CScEndingMsg.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kBars = 200;
constexpr int kParts = 10; // two staves each

// The dialog answered at once: the bars and passes the benchmark asks for.
class AnsweredEndingDialog : public HeadlessSymbolDialogs
{
public:
    bool EditEnding(CScEndingMsg* working, bool existing, int barCount, int* from, int* to) override
    {
        if (!existing) {
            *from = std::clamp(first, 0, barCount - 1);
            *to = std::clamp(last, 0, barCount - 1);
            working->SetVerses(passes);
        }
        working->SetLabel(CScEndingMsg::MakeDefaultLabel(passes));
        return true;
    }
    int first = 0;
    int last = 0;
    int passes = 1;
};

struct VoltaScore
{
    VoltaScore()
    {
        VRObjectClassTable::InitTable();
        ApplicationMode::Set(ApplicationMode::kNotation);
        CreateStringTableRegistry();
        ScSymbolDialogs::Register(&dialogs);
        bench::BuildParts(&score, kParts, kBars);
        bench::LayOut(&score, kBars / bench::kBarsPerSystem);
        CScPartList* partList = score.GetPartList();
        auto* page = score.GetPageList()->GetPageAt(0);
        tool = std::make_unique<CScEndingMsg>(page);
        // A repeat after every eighth bar with its first ending over the two bars before it.
        for (int bar = 7; bar < kBars; bar += 8) {
            partList->GetGuideStaff()->GetGuideBarAt(bar)->SetRepeatBarLine(2);
            dialogs.first = bar - 1;
            dialogs.last = bar;
            dialogs.passes = 1;
            tool->PlaceOverBars(score.GetStaffAt(0), bar - 1, bar - 1);
        }
    }
    ~VoltaScore() { ScSymbolDialogs::Reset(); }

    AnsweredEndingDialog dialogs;
    CScScore score;
    std::unique_ptr<CScEndingMsg> tool;
};

void BM_PlaceVolta_200Bars_20Staves(benchmark::State& state)
{
    static VoltaScore fixture;
    // "2." over bars 103-104 of the third staff: it cuts the "1." over 102-103 in every staff.
    fixture.dialogs.first = 103;
    fixture.dialogs.last = 104;
    fixture.dialogs.passes = 2;
    CScStaff* staff = fixture.score.GetStaffAt(2);
    int aliases = 0;
    for (auto _ : state) {
        CScEndingMsg* placed = fixture.tool->PlaceOverBars(staff, 103, 103);
        if (!placed) {
            state.SkipWithError("nothing placed");
            break;
        }
        aliases = placed->GetAliasCount();
        state.PauseTiming();
        fixture.score.Undo();
        state.ResumeTiming();
    }
    state.counters["aliases"] = aliases;
    state.counters["staves"] = fixture.score.GetStaffCount();
    state.counters["bars"] = fixture.score.GetBarCount();
}

} // namespace

BENCHMARK(BM_PlaceVolta_200Bars_20Staves)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
