// A page of 60 free texts (titles, composer lines, expression words of two lines) drawn at 400 %, as the
// view repaints a zoomed page: every text loads and lays out its stored block on each draw, so the cost is
// the drawing of the page's texts, not of one.

#include "QuietLogging.h"
#include "foundation/draw/CMDC.h"
#include "score/core/CScObjectList.h"
#include "score/texts/CScTextMsg.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTexts = 60;

void BM_DrawPageOf60Texts_At400Percent(benchmark::State& state)
{
    CScObjectList page;
    for (int i = 0; i < kTexts; ++i) {
        CMTE_FontInfo font;
        font.faceName = CMString(i % 2 ? "Liberation Serif" : "Liberation Sans");
        font.nSize = static_cast<short>(10 + i % 14);
        font.nStyle = static_cast<unsigned char>(i % 4);
        const QStringList lines = i % 3 ? QStringList{QStringLiteral("poco a poco crescendo")}
                                        : QStringList{QStringLiteral("Sonata"), QStringLiteral("for violin")};
        CScTextMsg* text = CScTextMsg::MakeTextMsg(&page, lines, font, static_cast<unsigned char>(i % 8));
        if (!text) {
            state.SkipWithError("no text was made");
            return;
        }
        text->SetPosX(200 + (i % 3) * 700);
        text->SetPosY(200 + (i / 3) * 160);
    }
    // The page's visible part at 400 %: 2,400 × 3,400 model units are 2,400 × 3,400 pixels.
    QImage image(2400, 3400, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetZoom(400);
        page.Draw(&dc, nullptr);
        dc.EndPaint();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["texts"] = kTexts;
}
BENCHMARK(BM_DrawPageOf60Texts_At400Percent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Measuring and drawing the texts needs the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
