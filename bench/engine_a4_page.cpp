// One A4 page at 300 dpi (2480 x 3508 pixels, ten five-line staves with note-like blobs) through
// the engine's door, RecognizePage: every stage that exists, and the reset after the page.

#include "QuietLogging.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/RecognizePage.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(BM_EngineStages_A4_300dpi)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
