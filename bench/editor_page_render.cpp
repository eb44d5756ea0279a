// The score view showing one A4 page of a ten-staff score (ten parts of one staff, three systems of four bars,
// a chord on every beat) in the editor frame inside a scroll area, as the notation window shows it.
//   RenderPage_TenStaves_A4/zoom: rendering the whole view into its score image (what a resize or a zoom
//   step costs), at 100 % and 200 %.
//   PaintPage_TenStaves_A4/zoom: a paint with nothing pending (what every caret move or scroll costs): the
//   score image copied and the labels drawn.

#include "QuietLogging.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QScrollArea>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStaves = 10;
constexpr int kBars = 12;

std::unique_ptr<CScScore> MakeTenStaffPage()
{
    CScScore prepared;
    for (int i = 0; i < kStaves; ++i)
        prepared.GetPartList()->AddPart();
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), nullptr, &size, false, kBars);
    const int quarter = score->GetNoteTicks(3, 0);
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (int beat = 0; beat < 4; ++beat) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(beat * quarter);
                chord->SetNoteDuration(3, 0);
                bar->AddSubObject(chord);
                for (int step : {28 + (beat + b) % 5, 32 + (beat + b) % 5}) {
                    auto* head = new CScNoteHead(chord);
                    head->SetDiat(static_cast<unsigned char>(step));
                    head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
                    head->UpdatePosY(false, false, false);
                    chord->InsertNoteHead(head);
                }
            }
            bar->UpdateLayout(0, false);
        }
    }
    // One page: every system the new-score fitting made is shown on the first page.
    CScPage* page = score->GetPage(0);
    page->SetWidth(score->GetHeadSize()->GetPageWidth());
    page->SetHeight(score->GetHeadSize()->GetPageHeight());
    for (int k = 0; k < page->GetSystemCount(); ++k) {
        page->GetSystemAt(k)->AutoLayout(true, true, 0);
        page->GetSystemAt(k)->UpdateBarPositions();
    }
    return score;
}

class EditorPage
{
public:
    explicit EditorPage(int zoom)
    {
        VRObjectClassTable::InitTable();
        ApplicationMode::Set(ApplicationMode::kNotation);
        RegisterMusicFonts();
        CreateStringTableRegistry();
        CMDCUtils::CreateCMDCUtils();
        score = MakeTenStaffPage();
        area.resize(1400, 1000);
        frame = new CFrameView();
        area.setWidget(frame);
        area.show();
        frame->AttachDocument(score.get(), false);
        frame->GetScoreView()->SetPageViewMode(1, true);
        frame->GetScoreView()->OnCmd_ChangeZoom(zoom);
        QApplication::processEvents();
    }
    ~EditorPage()
    {
        frame->DeleteDocument();
        CMDCUtils::DeleteCMDCUtils();
        ApplicationMode::Reset();
    }
    CScoreView* View() const { return frame->GetScoreView(); }

    std::unique_ptr<CScScore> score;
    QScrollArea area;
    CFrameView* frame = nullptr;
};

void BM_RenderPage_TenStaves_A4(benchmark::State& state)
{
    EditorPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.View()->InvalidateScoreImage();
        page.View()->RenderScoreImages();
        benchmark::DoNotOptimize(page.View()->GetScoreImage().constBits());
    }
    state.counters["view_px"] = page.View()->width() * page.View()->height();
    state.counters["pages"] = page.score->GetPageCount();
}

void BM_PaintPage_TenStaves_A4(benchmark::State& state)
{
    EditorPage page(static_cast<int>(state.range(0)));
    page.View()->repaint();
    for (auto _ : state)
        page.View()->repaint();
    state.counters["view_px"] = page.View()->width() * page.View()->height();
}

} // namespace

BENCHMARK(BM_RenderPage_TenStaves_A4)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPage_TenStaves_A4)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
