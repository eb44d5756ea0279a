// A stored rich-text block of 10,000 characters in 50 styles (200 characters each, in 40 paragraphs), as a
// long lyric-text or programme note would be: loaded into a view, laid out and saved again. The view keeps
// its nodes and paragraphs in arrays, so each of the three steps is linear in the text length.

#include "QuietLogging.h"
#include "score/texts/CTextEditView.h"

#include <QByteArray>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCharacters = 10000;
constexpr int kStyles = 50;

QByteArray MakeBlock()
{
    CTextEditView view;
    view.SetFixedDeviceSize(1000, 1000);
    view.InitText();
    const QString words = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit ");
    int written = 0;
    for (int s = 0; s < kStyles; ++s) {
        CTextStyle style;
        style.SetFontName(CMString(s % 2 ? "Liberation Serif" : "Liberation Sans"));
        style.SetFontSize(10 + s % 12);
        style.SetFontStyle(static_cast<short>(s % 8));
        style.SetColor(CMColorRef(s * 5, 0, 0));
        view.SetInsertStyle(style);
        QString run;
        while (run.size() < kCharacters / kStyles - 1)
            run += words;
        run.truncate(kCharacters / kStyles - 1);
        // Every fifth run closes its paragraph.
        run += s % 5 == 4 ? QLatin1Char('\n') : QLatin1Char(' ');
        view.InsertString(run);
        written += run.size();
    }
    QByteArray block;
    view.SaveRichText(&block);
    return block;
}

void BM_LoadLayOutSave_RichTextBlock_10000Chars_50Styles(benchmark::State& state)
{
    const QByteArray block = MakeBlock();
    CTextEditView view;
    view.SetFixedDeviceSize(1000, 1000);
    for (auto _ : state) {
        if (!view.LoadRichText(block))
            state.SkipWithError("the block could not be read");
        view.LayoutText();
        QByteArray saved;
        view.SaveRichText(&saved);
        benchmark::DoNotOptimize(saved.data());
    }
    state.counters["lines"] = view.GetLineCount();
    state.counters["bytes"] = block.size();
}
BENCHMARK(BM_LoadLayOutSave_RichTextBlock_10000Chars_50Styles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Measuring the characters of the block needs the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
