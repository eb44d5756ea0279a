// A page of 400 lyric syllables (ten verse lines of forty, words carried on by hyphens) drawn at 100 %, as
// the view repaints a page of a song: every syllable measures and paints its runs on each draw.

#include "QuietLogging.h"
#include "foundation/draw/CMDC.h"
#include "score/core/CScObjectList.h"
#include "score/texts/CScLyricMsg.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 10;
constexpr int kPerLine = 40;

void BM_DrawPageOf400Syllables(benchmark::State& state)
{
    const QStringList words{QStringLiteral("Hal"), QStringLiteral("-"), QStringLiteral("le"),
                            QStringLiteral("-"),   QStringLiteral("lu"), QStringLiteral("jah!"),
                            QStringLiteral("glo"), QStringLiteral("-"),  QStringLiteral("ri"),
                            QStringLiteral("a,")};
    CScObjectList page;
    for (int line = 0; line < kLines; ++line) {
        for (int i = 0; i < kPerLine; ++i) {
            auto* lyric = new CScLyricMsg(&page);
            lyric->SetTextRun(i % 2 ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"),
                              static_cast<short>(10 + line % 4), static_cast<unsigned char>(line % 3),
                              CMColorRef(0, 0, 0), words.at(i % words.size()));
            lyric->SetVerse(static_cast<short>(line % 4));
            lyric->SetPosX(120 + i * 54);
            lyric->SetPosY(300 + line * 300);
            page.AddSubObject(lyric);
        }
    }
    // A page of 2,400 × 3,400 model units at 100 % is 600 × 850 pixels.
    QImage image(600, 850, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetZoom(100);
        page.Draw(&dc, nullptr);
        dc.EndPaint();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["syllables"] = kLines * kPerLine;
}
BENCHMARK(BM_DrawPageOf400Syllables)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Measuring and drawing the syllables needs the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
