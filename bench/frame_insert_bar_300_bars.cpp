// What "Insert a bar" costs the user on a long score: a score of 8 parts (one staff each) made as the
// new-score command makes it, on A4 pages, 300 bars of quarter notes, shown in the editor frame. One round is
// the frame's command with the caret on bar 10 (the bar inserted in every staff, the system reflowed, the
// columns respaced, the pages fitted and the views refreshed) followed by the repaint of the view; the undo
// that takes the bar out again is not timed.

#include "QuietLogging.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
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
    CScScore prepared;
    for (int p = 0; p < kParts; ++p)
        prepared.GetPartList()->AddPart()->SetPartName(QStringLiteral("Part %1").arg(p + 1));
    CScScoreHeadInfo info(nullptr);
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), &info, &size, false, kBars);
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
    for (int s = 0; s < kParts; ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < kBars; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (int n = 0; n < 4; ++n) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(n * 480);
                chord->SetNoteDuration(3, 0);
                bar->AddSubObject(chord);
                const int step = 30 + (b + n + s) % 9;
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
        score->GetPartList()->GetGuideBarAt(i)->RecalcSpacing();
    CScPage* page = score->GetPageList()->GetPageAt(0);
    ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);
    score->FitPagesFrom(nullptr, true, -1, true, true, true);
    return score;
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
