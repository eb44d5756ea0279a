// One pass of the main window's state refresh over a large document: a 400-bar score of 20 staves (ten parts
// of two staves, two chords a bar, 20 pages of five 4-bar systems) held by the scan project and shown in the
// editor frame, with 1,000 chords selected and the score's own format offered on the clipboard.
//   RefreshPass_400Bars_20Staves_1000Selected: the whole pass as the interface timer runs it.
//   Target: under 2 ms a pass.
#include "LargeScoreFixture.h"
#include "QuietLogging.h"
#include "app/window/VorlisWindow.h"
#include "editor/CFrameView.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBars = 400;
constexpr int kParts = 10;
constexpr int kSelected = 1000;

void BM_RefreshPass_400Bars_20Staves_1000Selected(benchmark::State& state)
{
    VorlisWindow window;
    auto owned = std::make_unique<CScScore>();
    CScScore* score = owned.get();
    bench::BuildParts(score, kParts, kBars);
    bench::LayOut(score, kBars / bench::kBarsPerSystem);
    window.GetScanProject().SetScore(owned.release(), true);
    CFrameView* frame = window.GetFrameView();
    frame->AttachDocument(score, false);
    QApplication::processEvents();

    // The first chord of every bar, staff by staff, until there are a thousand.
    CMPtrArray chords;
    for (CScStaff* staff = score->GetStaffAt(0); staff && chords.GetSize() < kSelected;
         staff = staff->GetNextStaff())
        for (int b = 0; b < kBars && chords.GetSize() < kSelected; ++b)
            chords.Add(staff->GetBarAt(b)->GetSubObjectAt(0));
    score->GetSelect()->SelectObjects(1, &chords, false);
    auto* data = new QMimeData;
    data->setData(QLatin1String(CScClipboard::kMimeFormat), QByteArray("CAll", 4));
    QGuiApplication::clipboard()->setMimeData(data);
    QApplication::processEvents();

    // The pass must have run in full: it gives back what is taken away here.
    auto& ui = window.GetUI();
    for (QAction* action : {ui.actionCopy_2, ui.actionPaste_2, ui.actionTo_Voice1})
        action->setEnabled(false);
    window.RefreshUiState();
    if (score->GetSelect()->GetSelectedCount() != kSelected || score->GetStaffAt(19) == nullptr ||
        !ui.actionCopy_2->isEnabled() || !ui.actionPaste_2->isEnabled() || !ui.actionTo_Voice1->isEnabled()) {
        state.SkipWithError("the document is not as described");
        return;
    }
    for (auto _ : state)
        window.RefreshUiState();
    frame->DeleteDocument();
    window.GetScanProject().DeleteScore();
}

} // namespace

BENCHMARK(BM_RefreshPass_400Bars_20Staves_1000Selected)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Stores of its own, so that the user's settings and data are neither read nor written.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
