// Shift+Right on an object selection in the score view: 1,000 slurs selected in a 400-bar score (two parts
// of two staves, two chords a bar, 20 pages of five 4-bar systems) shown in the editor frame.
//   ShiftRight_1000Slurs_400Bars: one key step, the selection moved 40 units in one undo step (the move, the
//   step's records, the view's refresh); steps alternate right and left so the offsets stay in range.
//   Target: under 50 ms a step.
#include "LargeScoreFixture.h"
#include "QuietLogging.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/connectors/CScSlur.h"
#include "score/core/CScActionManager.h"
#include "score/core/VRObjectClassTable.h"
#include "score/selection/CScSelect.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QScrollArea>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBars = 400;
constexpr int kParts = 2;
constexpr int kSlurs = 1000;

void BM_ShiftRight_1000Slurs_400Bars(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    RegisterMusicFonts();
    CreateStringTableRegistry();
    CMDCUtils::CreateCMDCUtils();
    auto score = std::make_unique<CScScore>();
    bench::BuildParts(score.get(), kParts, kBars);
    bench::LayOut(score.get(), kBars / bench::kBarsPerSystem);
    // A slur over the two chords of a bar, bar by bar down the staves, until there are a thousand.
    CMPtrArray slurs;
    for (int b = 0; b < kBars && slurs.GetSize() < kSlurs; ++b) {
        for (CScStaff* staff = score->GetStaffAt(0); staff && slurs.GetSize() < kSlurs; staff = staff->GetNextStaff()) {
            CScBar* bar = staff->GetBarAt(b);
            if (CScSlur* slur = score->CreateSlurBetweenNotes(bar->GetSubObjectAt(0), bar->GetSubObjectAt(1)))
                slurs.Add(slur);
        }
    }
    if (slurs.GetSize() != kSlurs) {
        state.SkipWithError("the slurs were not made");
        return;
    }
    QScrollArea area;
    area.resize(1400, 1000);
    auto* frame = new CFrameView();
    area.setWidget(frame);
    area.show();
    frame->AttachDocument(score.get(), false);
    CScoreView* view = frame->GetScoreView();
    CScoreView::SetWorkingScoreView(view);
    view->SetPageViewMode(1, true);
    QApplication::processEvents();
    CScSelect* select = score->GetSelect();
    select->SelectObjects(1, &slurs, false);
    score->GetActionManager()->Reset();
    auto* first = static_cast<CScSlur*>(slurs.GetAt(0));
    bool right = true;
    for (auto _ : state) {
        const int before = first->GetStartOffset().x();
        view->OnCmd_ShiftArrowKey(right ? 57111 : 57110);
        state.PauseTiming();
        if (first->GetStartOffset().x() != before + (right ? 40 : -40) || select->GetSelectedCount() != kSlurs)
            state.SkipWithError("the selection did not move");
        score->GetActionManager()->Reset();
        right = !right;
        state.ResumeTiming();
    }
    frame->DeleteDocument();
    CScoreView::SetWorkingScoreView(nullptr);
}

} // namespace

BENCHMARK(BM_ShiftRight_1000Slurs_400Bars)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
