// What "Insert a bar" costs the user on a long score: a score of 8 parts (one staff each) made as the
// new-score command makes it, on A4 pages, 300 bars of quarter notes, shown in the editor frame. One round is
// the frame's command with the caret on bar 10 (the bar inserted in every staff, the system reflowed, the
// columns respaced, the pages fitted and the views refreshed) followed by the repaint of the view; the undo
// that takes the bar out again is not timed.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QScrollArea>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParts = 8;
constexpr int kBars = 300;

std::unique_ptr<CScScore> MakeScore()
{
    bench::NewScoreShape shape;
    shape.parts = kParts;
    shape.bars = kBars;
    return bench::MakeNewScore(shape);
}

void BM_InsertABarWithRefreshAndRepaint(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    RegisterMusicFonts();
    CreateStringTableRegistry();
    CMDCUtils::CreateCMDCUtils();
    std::unique_ptr<CScScore> score = MakeScore();
    {
        QScrollArea area;
        area.resize(1400, 1000);
        auto* frame = new CFrameView();
        area.setWidget(frame);
        area.show();
        frame->AttachDocument(score.get(), false);
        frame->GetScoreView()->SetPageViewMode(1, true);
        QApplication::processEvents();
        score->GetActionManager()->Reset();
        for (auto _ : state) {
            state.PauseTiming();
            score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(10));
            state.ResumeTiming();
            frame->InsertBarAfterCaret();
            frame->GetScoreView()->repaint();
            state.PauseTiming();
            score->GetActionManager()->Undo();
            state.ResumeTiming();
        }
        state.counters["bars"] = score->GetBarCount();
        state.counters["pages"] = score->GetPageCount();
        frame->DeleteDocument();
    }
    CMDCUtils::DeleteCMDCUtils();
    ApplicationMode::Reset();
}

} // namespace

BENCHMARK(BM_InsertABarWithRefreshAndRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
