// What the property window costs while everything is selected: a score of 10 parts (one staff each) made as
// the new-score command makes it, 200 bars of quarter notes on A4 pages, shown in the editor frame, with the
// every chord of the score selected (8000). One round is the window's selection poll (the pages the selection's kinds ask for)
// followed by the refill every page makes when the working view reports a change. Target: under 10 ms.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/VRObjectClassTable.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QScrollArea>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParts = 10;
constexpr int kBars = 200;

void BM_PollAndRefillAllPages_200Bars_10Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    RegisterMusicFonts();
    CreateStringTableRegistry();
    CMDCUtils::CreateCMDCUtils();
    bench::NewScoreShape shape;
    shape.parts = kParts;
    shape.bars = kBars;
    std::unique_ptr<CScScore> score = bench::MakeNewScore(shape);
    {
        QScrollArea area;
        area.resize(1400, 1000);
        auto* frame = new CFrameView();
        area.setWidget(frame);
        area.show();
        frame->AttachDocument(score.get(), false);
        CScoreView* view = frame->GetScoreView();
        view->SetPageViewMode(1, true);
        CScoreView::SetWorkingScoreView(view);
        QApplication::processEvents();
        // Every chord as an object of its own, as a rubber band over the whole score selects them.
        CMPtrArray chords;
        for (CScStaff* staff = score->GetStaffAt(0); staff; staff = staff->GetNextStaff())
            for (int b = 0; b < staff->GetBarCount(); ++b)
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
                    if (sub->IsKindOf(ScKind::kStem))
                        chords.Add(sub);
        score->GetSelect()->SelectObjects(1, &chords, true);
        score->GetActionManager()->Reset();
        CPropertyFloatWindow window(nullptr);
        window.show();
        window.PollSelection();
        QApplication::processEvents();
        for (auto _ : state) {
            window.PollSelection();
            emit view->scoreViewChanged(view);
        }
        state.counters["selected"] = score->GetSelect()->GetSelectedCount();
        state.counters["pages"] = window.GetShownPageIds().size();
        if (score->GetActionManager()->GetActionCount() != 0)
            state.SkipWithError("a poll or refill wrote to the score");
        CScoreView::SetWorkingScoreView(nullptr);
        frame->DeleteDocument();
    }
    CMDCUtils::DeleteCMDCUtils();
    ApplicationMode::Reset();
}

} // namespace

BENCHMARK(BM_PollAndRefillAllPages_200Bars_10Staves)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
