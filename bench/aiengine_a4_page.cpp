// One A4 page at 300 dpi (2480 x 3508 pixels) with twelve staves of beamed notes (groups of four
// eighths, some sixteenths) through the engine's door, with the special-symbol stages timed by their
// progress reports: the stage-25 tables (25 to 29, with the ledger lines), stage 52 (staff-line
// removal, tuplet numbers and the beam-group analysis, 52 to 53) and the head recovery of stage 70
// with the whole notes (73 to 74).

#include "QuietLogging.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/RecognizePage.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Draws a score page in memory and runs the recognition engine on a copy of it in each benchmark
// iteration. The engine reports its stages to a progress callback, which keeps start times and
// finished durations in file-level arrays. After a recognition returns, the loop adds those
// durations to running sums, and the averages become counters. The OCR model has to be built and
// set before the loop and is freed after the counters are written.
constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
constexpr int kSpace = 22; // staff space, lines 3 pixels thick

CxImage MakeBeamedPage()
{
    CxImage image;
    image.Create(kWidth, kHeight, 1);
    image.SetPaletteColor(0, 0, 0, 0);
    image.SetPaletteColor(1, 255, 255, 255);
    std::fill(image.GetBits(0), image.GetBits(0) + image.GetSize(), 0xFF);
    // Drawing counts y from the top, while the bitmap's rows are addressed from the bottom, so
    // yTop 0 lands in row 3507.
    auto ink = [&image](int x, int yTop) { image.SetPixelIndex(x, kHeight - 1 - yTop, 0); };
    auto fill = [&](int nTop, int nLeft, int nBottom, int nRight) {
        for (int y = nTop; y < nBottom; ++y)
            for (int x = nLeft; x < nRight; ++x)
                ink(x, y);
    };
    for (int nStaff = 0; nStaff < 12; ++nStaff) {
        // The last staff starts at 260 + 11 * 265 = 3175 and its lowest line ends at 3266, inside
        // the page height.
        const int nTop = 260 + nStaff * 265;
        for (int nLine = 0; nLine < 5; ++nLine)
            fill(nTop + nLine * kSpace, 200, nTop + nLine * kSpace + 3, 2280);
        int nGroup = 0;
        // A group needs 240 pixels and the next starts 280 further on, so x0 runs from 280 to
        // 1960: seven groups a staff.
        for (int x0 = 280; x0 + 4 * 60 < 2240; x0 += 4 * 60 + 40, ++nGroup) {
            const int nBeamTop = nTop - 2 * kSpace;
            for (int i = 0; i < 4; ++i) {
                const int x = x0 + 60 * i;
                // Multiplying before dividing gives steps of 11 pixels, half a staff space, so
                // heads sit 11 to 77 pixels below the top line.
                const int nCentre = nTop + ((nGroup + i) % 7 + 1) * kSpace / 2;
                // The ellipse test is dx²/13² + dy²/11² <= 1 multiplied out, which keeps it in
                // whole numbers.
                for (int dy = -11; dy <= 11; ++dy)
                    for (int dx = -13; dx <= 13; ++dx)
                        if (dx * dx * 121 + dy * dy * 169 <= 121 * 169)
                            ink(x + dx, nCentre + dy);
                fill(nBeamTop, x + 11, nCentre, x + 14);
            }
            // Groups 2 and 5 get a second beam. Beams are 14 pixels thick and start 21 apart,
            // which leaves a gap of 7.
            const int nBeams = nGroup % 3 == 2 ? 2 : 1;
            for (int b = 0; b < nBeams; ++b)
                fill(nBeamTop + b * 21, x0 + 11, nBeamTop + b * 21 + 14, x0 + 3 * 60 + 14);
        }
    }
    return image;
}

using Clock = std::chrono::steady_clock;
Clock::time_point gaStageStart[101];
double gadStageMs[101];

// Stamps the reported stage first, then closes an interval when stage 29, 53 or 74 arrives. The
// duration is filed under the stage that opened it (25, 52 or 73), where the benchmark loop picks
// it up.
int TimeStages(int nStage)
{
    const Clock::time_point now = Clock::now();
    if (nStage >= 0 && nStage <= 100)
        gaStageStart[nStage] = now;
    auto since = [&](int n) {
        return std::chrono::duration<double, std::milli>(now - gaStageStart[n]).count();
    };
    if (nStage == 29)
        gadStageMs[25] = since(25);
    else if (nStage == 53)
        gadStageMs[52] = since(52);
    else if (nStage == 74)
        gadStageMs[73] = since(73);
    return 0;
}

void BM_SpecialStages_A4_300dpi_12Staves(benchmark::State& state)
{
    CxImage page = MakeBeamedPage();
    std::vector<uint8_t> model;
    ModelWriter().Build(&model);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
    RecognizePageRequest request;
    request.pfnProgress = TimeStages;
    double dStage25 = 0, dStage52 = 0, dStage70 = 0;
    int nStaves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // RecognizePage takes ownership of its page, so the drawn original is copied while the
        // clock is paused.
        auto pPage = std::make_unique<CxImage>(page);
        state.ResumeTiming();
        RecognizePageResult result = RecognizePage(std::move(pPage), request);
        nStaves = static_cast<int>(result.staffData.staves.size());
        dStage25 += gadStageMs[25];
        dStage52 += gadStageMs[52];
        dStage70 += gadStageMs[73];
        benchmark::DoNotOptimize(result);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["staves"] = nStaves;
    state.counters["stage25_ms"] = dStage25 / n;
    state.counters["stage52_ms"] = dStage52 / n;
    state.counters["stage70_recovery_ms"] = dStage70 / n;
    FreeOcrModel();
}

} // namespace

BENCHMARK(BM_SpecialStages_A4_300dpi_12Staves)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
