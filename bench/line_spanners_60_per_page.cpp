// Line spanners on a laid-out A4 page of the new-score command (four staves, 40 bars flowed onto pages):
//   DrawPage_60Spanners: drawing the first page with 60 hairpins, octave and trill lines of two to four bars,
//   many of them across a system break, at 100 %.
//   HitTest_SpannerBody: one body hit test of an alias (the rectangle test, then the pixel drawn off-screen).

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/CScTrillMsg.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// Each benchmark builds one of these before its timed loop. The destructor takes down the
// process-wide drawing utilities and mode that the constructor set up, so the lifetimes of two
// must not overlap.
struct SpannerPage
{
    SpannerPage()
    {
        VRObjectClassTable::InitTable();
        ApplicationMode::Set(ApplicationMode::kNotation);
        RegisterMusicFonts();
        CreateStringTableRegistry();
        CMDCUtils::CreateCMDCUtils();
        bench::NewScoreShape shape;
        shape.parts = 4;
        shape.bars = 40;
        score = bench::MakeNewScore(shape);
        page = score->GetPageList()->GetPageAt(0);
        // 60 spanners over the bars of the first page: 15 in each staff, every second one over a break.
        const int shown = page->GetBarCount() / shape.parts;
        for (int s = 0; s < shape.parts; ++s) {
            CScStaff* staff = score->GetStaffAt(s);
            for (int k = 0; k < 15; ++k) {
                // Keeps at least three bars of the page after the start. With 20 bars shown the
                // modulus is 17: k = 8 starts at bar 16 and k = 9 wraps to bar 1. The lower bound
                // of 1 keeps the modulus valid on a page of three bars or fewer.
                const int from = (k * 2) % std::max(1, shown - 3);
                CScBar* bar = staff->GetBarAt(from);
                CScMultiBarMsg* spanner = nullptr;
                switch (k % 3) {
                case 0:
                    spanner = new CScCrescendoMsg(bar);
                    break;
                case 1:
                    spanner = new CSc8VABMsg(bar);
                    break;
                default:
                    spanner = new CScTrillMsg(bar);
                    break;
                }
                bar->AddSubObject(spanner);
                spanner->SetTimePosition(480 * (k % 4));
                spanner->SetStaffStep(static_cast<short>(-12 - 2 * (k % 4)));
                spanner->SetInterBarNum(2 + k % 3);
                spanner->SetEndTimeSlice(960);
                spanner->SetEndStaffStep(spanner->GetStaffStep());
                // Comes last, once start, length and end are set, so that the aliases are made
                // from the final values.
                spanner->CreateAliases(false);
                spanners.push_back(spanner);
            }
        }
    }
    ~SpannerPage()
    {
        // Members are destroyed only after this body, so the score is released by hand while the
        // drawing utilities and the mode are still in place. The pointers in page and spanners
        // must not be used afterwards.
        score.reset();
        CMDCUtils::DeleteCMDCUtils();
        ApplicationMode::Reset();
    }

    std::unique_ptr<CScScore> score;
    CScPage* page = nullptr;
    std::vector<CScMultiBarMsg*> spanners;
};

void BM_DrawPage_60Spanners(benchmark::State& state)
{
    SpannerPage fixture;
    // Four model units make one pixel at 100 %, so a page 2,380 units wide needs 595 pixels.
    QImage image(fixture.page->GetWidth() / 4, fixture.page->GetHeight() / 4, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        fixture.page->Draw(&dc, fixture.score.get());
        dc.EndPaint();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["spanners"] = static_cast<double>(fixture.spanners.size());
}

void BM_HitTest_SpannerBody(benchmark::State& state)
{
    SpannerPage fixture;
    // The first spanner made is the k = 0 hairpin of the first staff, starting at time 0 of bar 0.
    CScMultiBarMsg* hairpin = fixture.spanners.front();
    CScMultiBarMsgAlias* alias = hairpin->GetStartAlias();
    QImage image(8, 8, QImage::Format_RGB32);
    CMDC dc;
    // Painting is opened once, outside the loop, so that the rounds time the hit test alone. The
    // image just gives the context a surface; its pixels are not read here.
    dc.BeginPaint(&image, CMRect(0, 0, 8, 8));
    const CMRect box = alias->GetBoundRect();
    QPoint point = box.CenterPoint();
    short hit = -1;
    for (auto _ : state) {
        hit = alias->HitPart(&dc, &point);
        benchmark::DoNotOptimize(hit);
    }
    dc.EndPaint();
    // Reports the last round's result, so that a run shows what the point hit.
    state.counters["part"] = hit;
}

} // namespace

BENCHMARK(BM_DrawPage_60Spanners)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest_SpannerBody)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
