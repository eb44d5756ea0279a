// What hiding one staff of a large orchestral score costs the user: 30 parts of one staff each, bars of four
// quarters laid out on A4 pages until there are 40 of them; the Show or Hide Staff dialog on the first system
// hides its second staff and OK fits the pages again. Each round shows the staff again outside the timing.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "dialogs/bars/CDlgShowHideStaffs.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kParts = 30;
constexpr int kPages = 40;

std::unique_ptr<CScScore> MakeScore()
{
    bench::NewScoreShape shape;
    shape.parts = kParts;
    // A system of 30 staves fills a page: about as many bars as systems give the 40 pages.
    for (shape.bars = 4 * kPages;; shape.bars += 4 * 8) {
        auto score = bench::MakeNewScore(shape);
        if (score->GetPageCount() >= kPages)
            return score;
    }
}

void BM_ShowHideStaff_HideOne_30Staves_40Pages(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto score = MakeScore();
    CScSystem* system = score->GetPage(0)->GetSystemAt(0);
    score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(0));
    for (auto _ : state) {
        CDlgShowHideStaffs dialog;
        dialog.SetScore(score.get());
        dialog.SetViewRefresh([] {});
        QListWidget* list = dialog.GetList();
        list->itemWidget(list->item(1))->findChild<QCheckBox*>()->setChecked(false);
        dialog.OnCmd_OK();
        state.PauseTiming();
        if (system->GetSystemStaffAt(1)->IsVisible())
            state.SkipWithError("the staff was not hidden");
        system->GetSystemStaffAt(1)->SetVisible(true);
        state.ResumeTiming();
    }
    state.counters["pages"] = score->GetPageCount();
    score.reset();
    ApplicationMode::Reset();
}

} // namespace

BENCHMARK(BM_ShowHideStaff_HideOne_30Staves_40Pages)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
