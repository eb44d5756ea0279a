// A page of 200 graphic symbols of every kind the tools place (rectangles, rounded rectangles, ellipses,
// lines with and without heads, double lines, polygons, rotated texts, music symbols, arpeggios, pictures),
// drawn as the view repaints the page at 100 %.

#include "QuietLogging.h"
#include "foundation/draw/CMDC.h"
#include "score/core/CScObjectList.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScEllipseMsg.h"
#include "score/graphics/CScImageMsg.h"
#include "score/graphics/CScLineMsg.h"
#include "score/graphics/CScMultiLineMsg.h"
#include "score/graphics/CScMusicSymbolMsg.h"
#include "score/graphics/CScPolygonMsg.h"
#include "score/graphics/CScRectMsg.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/graphics/CScRoundRectMsg.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSymbols = 200;
// Must match the remainders MakeSymbol tells apart. With 200 symbols, remainders 0 and 1 come up
// 19 times and the others 18 times; lines own two remainders, 3 and 4, so 36 of them are drawn.
constexpr int kKinds = 11;

// Encodes one plain picture in memory, so that the image symbols all load the same bytes and no
// file is read.
QByteArray PicturePng()
{
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

CScObject* MakeSymbol(CScObjectList* page, int i, const QByteArray& png)
{
    // The periods 5, 4 and 11 share no factor, so no mix of width, height and remainder repeats
    // before i = 220. Symbol 7 gets w = 180 and h = 120.
    const int w = 120 + (i % 5) * 30;
    const int h = 60 + (i % 4) * 20;
    switch (i % kKinds) {
    case 0: {
        auto* rect = new CScRectMsg(page);
        rect->SetWidth(static_cast<short>(w));
        rect->SetHeight(static_cast<short>(h));
        // Two rectangles are 11 apart, an odd step, so i changes parity between them: symbols 0,
        // 11 and 22 take 0, -1 and 0.
        rect->SetPatternIndex(i % 2 ? -1 : 0);
        return rect;
    }
    case 1: {
        auto* round = new CScRoundRectMsg(page);
        round->SetWidth(static_cast<short>(w));
        round->SetHeight(static_cast<short>(h));
        round->SetOvalX(20);
        return round;
    }
    case 2: {
        auto* ellipse = new CScEllipseMsg(page);
        ellipse->SetWidth(static_cast<short>(w));
        ellipse->SetHeight(static_cast<short>(h));
        ellipse->SetPatternIndex(i % 2 ? -1 : 0);
        return ellipse;
    }
    case 3:
    case 4: {
        auto* line = new CScLineMsg(page);
        line->SetWidth(static_cast<short>(w));
        // Odd lines get a negative height. Height and arrow kind both follow i % 4, so each kind
        // keeps one height: 0 with 60, 1 with -80, 2 with 100, 3 with -120.
        line->SetHeight(static_cast<short>(i % 2 ? -h : h));
        line->SetLineWidth(8);
        line->SetArrowKind(static_cast<unsigned char>(i % 4));
        return line;
    }
    case 7: {
        auto* lines = new CScMultiLineMsg(page);
        lines->SetWidth(static_cast<short>(w));
        lines->SetHeight(static_cast<short>(h / 3));
        lines->SetTriped(i % 2 == 0);
        return lines;
    }
    case 8: {
        auto* polygon = new CScPolygonMsg(page);
        // A polygon is given no width or height; its nodes carry the size. Symbol 8 has w = 210
        // and h = 60, which gives (0, 0), (210, 10), (105, 60) and (10, 30).
        for (CMPoint node : {CMPoint(0, 0), CMPoint(w, 10), CMPoint(w / 2, h), CMPoint(10, h / 2)})
            polygon->AddNode(node);
        polygon->SetClosed(true);
        polygon->SetPatternIndex(static_cast<short>(i % 2 ? -1 : 0));
        return polygon;
    }
    case 9: {
        auto* text = new CScRotatedTextMsg(page);
        text->SetWidth(static_cast<short>(w));
        text->SetHeight(static_cast<short>(-h / 2));
        text->SetLineTexts({QStringLiteral("dolce"), QStringLiteral("con moto")});
        return text;
    }
    case 10: {
        auto* symbol = new CScMusicSymbolMsg(page);
        symbol->SetText(CMString(QString(QChar(0xF026))));
        symbol->SetFontSize(96);
        return symbol;
    }
    case 5: {
        auto* arpeggio = new CScArpeggioMsg(page);
        arpeggio->SetHeight(static_cast<short>(h + 100));
        return arpeggio;
    }
    // Only remainder 6 gets here. Raising kKinds without a new case would add more pictures to the
    // mix.
    default: {
        auto* image = new CScImageMsg(page);
        image->LoadImageBytes(png);
        return image;
    }
    }
}

void BM_DrawPageOf200GraphicSymbols(benchmark::State& state)
{
    CScObjectList page;
    const QByteArray png = PicturePng();
    for (int i = 0; i < kSymbols; ++i) {
        CScObject* symbol = MakeSymbol(&page, i, png);
        // Ten columns by twenty rows: symbol 199 stands at x = 2170, y = 3140, so every origin
        // lies inside the A4 page.
        symbol->SetPosX(100 + (i % 10) * 230);
        symbol->SetPosY(100 + (i / 10) * 160);
        page.AddSubObject(symbol);
    }
    // An A4 page at 100 %: 2,380 × 3,368 model units are 595 × 842 pixels.
    QImage image(595, 842, QImage::Format_RGB32);
    for (auto _ : state) {
        // Timed along with the drawing. Without it each round would paint over the pixels of the
        // last.
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        page.Draw(&dc, nullptr);
        dc.EndPaint();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["symbols"] = kSymbols;
}
BENCHMARK(BM_DrawPageOf200GraphicSymbols)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The arpeggio's glyphs and the arrowheads need the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is built, so the variable has to be set
    // first.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
