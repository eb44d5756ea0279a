// What one repaint of the editor view costs: the score draws itself as the view asks it to (page shadows,
// then backgrounds, staff highlights and numbers, the pages, the selection and the frames) into an image of
// the page at 100 % (595 x 842 pixels, the screen). The score is made as the new-score command makes it: four
// parts of one staff each on A4 pages, 40 bars full of eighth notes (1,280 notes), laid out and flowed onto
// the pages once before.
//   DrawScore_4Staves40Bars/0: the first page alone, with the view's clip rectangle over it (the other pages
//   are skipped by the clip), highlights and staff numbers on;
//   DrawScore_4Staves40Bars/1: every page of the score without a clip, each page at its place in a column.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/PaletteColor.h"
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

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParts = 4;
constexpr int kBars = 40;
constexpr int kZoom = 100;
constexpr int kPageGap = 200;

std::unique_ptr<CScScore> MakeScore()
{
    bench::NewScoreShape shape;
    shape.parts = kParts;
    shape.bars = kBars;
    shape.notesPerBar = 8;
    shape.trebleLowestStep = 33;
    shape.lowerHalfInBass = true;
    shape.fitPages = false;
    auto score = bench::MakeNewScore(shape);
    // The parts' colours of the palette, as a loaded score has them: the staff highlights show them.
    for (int s = 0; s < kParts; ++s)
        score->GetStaffAt(s)->GetPart()->SetColor(GetPaletteColor(static_cast<short>(s + 1)), false);
    // The pages in a column on the drawing plane, as the view arranges them.
    int y = 0;
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        page->SetBasePosY(y);
        y += page->GetHeight() + kPageGap;
    }
    score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(0));
    score->SetStaffHighlightVisible(true);
    score->SetStaffIdVisible(true);
    return score;
}

void BM_DrawScore_4Staves40Bars(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    RegisterMusicFonts();
    CreateStringTableRegistry();
    CMDCUtils::CreateCMDCUtils();
    auto score = MakeScore();
    const bool allPages = state.range(0) == 1;
    CScPage* first = score->GetPage(0);
    const CScPage* last = score->GetPage(score->GetPageCount() - 1);
    const int height = allPages ? last->GetBasePosY() + last->GetHeight() : first->GetHeight();
    QImage image(first->GetWidth() * kZoom / 400 + 20, height * kZoom / 400 + 20, QImage::Format_RGB32);
    const CMRect clip = first->GetPageRect();
    auto draw = [&] {
        image.fill(Qt::gray);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetZoom(kZoom);
        dc.SetAntialiasing(true);
        score->SetClipRects(allPages ? nullptr : &clip, nullptr);
        score->DrawPageShadows(&dc, 4);
        score->DrawScore(&dc);
        score->SetClipRects(nullptr, nullptr);
        dc.EndPaint();
    };
    // One untimed drawing first: the objects measure themselves as they draw, as after the view's first
    // paint.
    draw();
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pages"] = score->GetPageCount();
    state.counters["bars_on_page_1"] = first->GetBarCount();
    state.counters["notes"] = static_cast<double>(kBars) * kParts * 8;
    score.reset();
    CMDCUtils::DeleteCMDCUtils();
    ApplicationMode::Reset();
}

} // namespace

BENCHMARK(BM_DrawScore_4Staves40Bars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Glyphs are drawn with the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
