// One A4 page at 300 dpi (2480 x 3508 pixels, ten five-line staves with note-like blobs) through
// the engine's door, RecognizePage: every stage that exists, and the reset after the page.

#include "QuietLogging.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/RecognizePage.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 2480;
constexpr int kHeight = 3508;

// Black where the page has ink; palette entry 0 black, 1 white; y counts from the bottom row.
CxImage MakeScorePage()
{
    CxImage image;
    image.Create(kWidth, kHeight, 1);
    image.SetPaletteColor(0, 0, 0, 0);
    image.SetPaletteColor(1, 255, 255, 255);
    std::fill(image.GetBits(0), image.GetBits(0) + image.GetSize(), 0xFF);
    auto ink = [&image](int x, int yTop) { image.SetPixelIndex(x, kHeight - 1 - yTop, 0); };
    const int nSpace = 22; // staff space in pixels, lines 3 pixels thick
    for (int nStaff = 0; nStaff < 10; ++nStaff) {
        int nTop = 300 + nStaff * 310;
        for (int nLine = 0; nLine < 5; ++nLine)
            for (int t = 0; t < 3; ++t)
                for (int x = 200; x < 2280; ++x)
                    ink(x, nTop + nLine * nSpace + t);
        // Note heads with stems every 60 pixels.
        for (int x = 260; x < 2200; x += 60) {
            int nCentre = nTop + ((x / 60) % 9) * nSpace / 2;
            for (int dy = -9; dy <= 9; ++dy)
                for (int dx = -12; dx <= 12; ++dx)
                    if (dx * dx * 81 + dy * dy * 144 <= 81 * 144)
                        ink(x + dx, nCentre + dy);
            for (int y = nCentre - 3 * nSpace; y < nCentre; ++y)
                for (int t = 0; t < 3; ++t)
                    ink(x + 10 + t, y);
        }
    }
    return image;
}

void BM_EngineStages_A4_300dpi(benchmark::State& state)
{
    CxImage page = MakeScorePage();
    std::vector<uint8_t> model;
    ModelWriter().Build(&model);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
    int nStaves = 0;
    int bOk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pPage = std::make_unique<CxImage>(page);
        state.ResumeTiming();
        RecognizePageResult result = RecognizePage(std::move(pPage));
        nStaves = static_cast<int>(result.staffData.staves.size());
        bOk = result.status == RecognizeStatus::Ok;
        benchmark::DoNotOptimize(result);
    }
    state.counters["staves"] = nStaves;
    state.counters["ok"] = bOk; // 1 when the page went through every stage
    FreeOcrModel();
}

// Text drawn without antialiasing in Liberation Sans: 1 where the glyphs are.
std::vector<uint8_t> DrawText(const QString& text, int nPixelSize, int nWidth, int nHeight, int nBaseline)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(nPixelSize);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(0, nBaseline, text);
    }
    std::vector<uint8_t> ink(static_cast<size_t>(nWidth) * nHeight);
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c)
            ink[static_cast<size_t>(r) * nWidth + c] = qGray(image.pixel(c, r)) < 128 ? 1 : 0;
    return ink;
}

// One prototype per letter, each cropped to its ink.
std::vector<uint8_t> TinyLetterModel(const QString& alphabet, int nPixelSize)
{
    ModelWriter writer;
    for (QChar ch : alphabet) {
        int n = 2 * nPixelSize;
        std::vector<uint8_t> ink = DrawText(QString(ch), nPixelSize, n, n, nPixelSize * 3 / 2);
        int top = n, bottom = -1, left = n, right = -1;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (ink[static_cast<size_t>(r) * n + c]) {
                    top = std::min(top, r);
                    bottom = std::max(bottom, r);
                    left = std::min(left, c);
                    right = std::max(right, c);
                }
        std::vector<uint8_t> glyph;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                glyph.push_back(ink[static_cast<size_t>(r) * n + c]);
        writer.AddLetterPrototype(static_cast<uint8_t>(ch.toLatin1()), glyph.data(), right - left + 1,
                                  bottom - top + 1);
    }
    std::vector<uint8_t> model;
    writer.Build(&model);
    return model;
}

// Stage 42's share of the page: from its progress report to the next one (52).
std::chrono::steady_clock::time_point gStage42Start;
double gdStage42Ms = 0;

int TimeStage42(int nStage)
{
    if (nStage == 42)
        gStage42Start = std::chrono::steady_clock::now();
    else if (nStage == 52)
        gdStage42Ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStage42Start)
                .count();
    return 0;
}

// The same page with a tempo word and a chord name above every staff, read with a tiny letter
// model (eight letters of Liberation Sans at 32 px).
void BM_EngineStages_A4_300dpi_TextOn(benchmark::State& state)
{
    CxImage page = MakeScorePage();
    for (int nStaff = 0; nStaff < 10; ++nStaff) {
        int nTop = 300 + nStaff * 310;
        for (const auto& text :
             {std::make_pair(QStringLiteral("Allegro"), 300), std::make_pair(QStringLiteral("Am7"), 1400)}) {
            std::vector<uint8_t> ink = DrawText(text.first, 32, 300, 60, 44);
            for (int r = 0; r < 60; ++r)
                for (int c = 0; c < 300; ++c)
                    if (ink[static_cast<size_t>(r) * 300 + c])
                        page.SetPixelIndex(text.second + c, kHeight - 1 - (nTop - 110 + r), 0);
        }
    }
    std::vector<uint8_t> model = TinyLetterModel(QStringLiteral("Alegrom7"), 32);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
    RecognizePageRequest request;
    request.pfnProgress = TimeStage42;
    int nTexts = 0;
    double dStage42 = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pPage = std::make_unique<CxImage>(page);
        state.ResumeTiming();
        RecognizePageResult result = RecognizePage(std::move(pPage), request);
        dStage42 += gdStage42Ms;
        nTexts = 0;
        if (result.resultTree && result.resultTree->pPages)
            for (int s = 0; s < result.resultTree->pPages[0].nSystemCount; ++s)
                for (int j = 0; j < result.resultTree->pPages[0].pSystems[s].nStaffCount; ++j)
                    nTexts += result.resultTree->pPages[0].pSystems[s].pStaves[j].nTextCount;
        benchmark::DoNotOptimize(result);
    }
    state.counters["stage42_ms"] = dStage42 / static_cast<double>(state.iterations());
    state.counters["staff_texts"] = nTexts;
    FreeOcrModel();
}

} // namespace

BENCHMARK(BM_EngineStages_A4_300dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStages_A4_300dpi_TextOn)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
