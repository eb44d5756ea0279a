// One A4 corpus page at 300 dpi (2480 x 3508 pixels) through the engine's door, every stage from 0
// to 100 and the reset after the page, on one core. The time between two stage announcements is
// charged to the earlier stage; the counters give the mean milliseconds per group of stages.
// The corpus folder is $CANTIVO_CORPUS, else the shared corpus beside the source tree.

#include "QuietLogging.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/RecognizePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One slot for each stage from 0 to 100, summed over all rounds of a run. An nLast of -1 means
// that no stage is open yet.
struct StageClock
{
    Clock::time_point last;
    int nLast = -1;
    double adMs[101] = {};
};
// Global because the progress callback receives nothing but the stage number and has no other way
// to reach its sums.
StageClock gStageClock;

// Closes the stage announced before and opens stage n. If 42 is announced at 10 ms and 52 at 35
// ms, 25 ms go to slot 42.
int TimeStage(int n)
{
    Clock::time_point now = Clock::now();
    // The range check keeps -1 and the closing mark 101 from being used as an index; neither has a
    // slot.
    if (gStageClock.nLast >= 0 && gStageClock.nLast <= 100)
        gStageClock.adMs[gStageClock.nLast] +=
            std::chrono::duration<double, std::milli>(now - gStageClock.last).count();
    gStageClock.nLast = n;
    gStageClock.last = now;
    return 0;
}

// Goes through the PNG files in name order, so an unchanged corpus gives the same page each time.
// Returns an empty string when no page has the exact size; a landscape page does not match.
QString FirstA4Page()
{
    QByteArray env = qgetenv("CANTIVO_CORPUS");
    QString folder = env.isEmpty() ? QStringLiteral(CANTIVO_DEFAULT_CORPUS) : QString::fromLocal8Bit(env);
    QDir pages(QDir(folder).filePath(QStringLiteral("pages")));
    for (const QString& name : pages.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        // Asking the reader for the size takes it from the PNG header, without decoding the pixels
        // of every candidate.
        if (QImageReader(pages.filePath(name)).size() == QSize(2480, 3508))
            return pages.filePath(name);
    }
    return QString();
}

// Black where the gray page is darker than the middle; palette 0 black, 1 white, bottom-up rows.
CxImage OneBitPage(const QImage& gray)
{
    CxImage image;
    image.Create(gray.width(), gray.height(), 1);
    image.SetPaletteColor(0, 0, 0, 0);
    image.SetPaletteColor(1, 255, 255, 255);
    for (int y = 0; y < gray.height(); ++y) {
        uint8_t* pRow = image.GetBits(gray.height() - 1 - y);
        // The whole row, padding included, starts as ones, which is white; the loop below then
        // only has to clear the ink bits.
        std::fill(pRow, pRow + image.GetEffWidth(), 0xFF);
        const uchar* pGray = gray.constScanLine(y);
        // Reads one byte per pixel, so the caller must pass an 8-bit gray image. The leftmost
        // pixel is the highest bit: x = 10 clears mask 0x20 in byte 1.
        for (int x = 0; x < gray.width(); ++x)
            if (pGray[x] < 128)
                pRow[x >> 3] = static_cast<uint8_t>(pRow[x >> 3] & ~(0x80u >> (x & 7)));
    }
    return image;
}

struct StageGroup
{
    const char* pszName;
    int nFirst;
    int nLast;
};
// The ranges include both ends and follow each other without gap or overlap from 0 to 100, so
// every slot is counted exactly once.
const StageGroup kGroups[] = {
    {"s00_24_staves_ms", 0, 24},         {"s25_31_ledgers_bars_ms", 25, 31}, {"s32_41_heads_ms", 32, 41},
    {"s42_54_texts_ms", 42, 54},         {"s55_69_stems_beams_ms", 55, 69},  {"s70_73_curves_ms", 70, 73},
    {"s74_79_linking_ms", 74, 79},       {"s80_93_whitening_ms", 80, 93},    {"s94_97_cleanup_ms", 94, 97},
    {"s98_100_bars_result_ms", 98, 100},
};

void BM_Engine_A4_300dpi_CorpusPage(benchmark::State& state)
{
    QString path = FirstA4Page();
    if (path.isEmpty()) {
        state.SkipWithError("no A4 300 dpi page in the corpus (CANTIVO_CORPUS)");
        return;
    }
    CxImage page = OneBitPage(QImage(path).convertToFormat(QImage::Format_Grayscale8));
    std::vector<uint8_t> model;
    ModelWriter().Build(&model);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
    // The library may call this function several times while it settles the number of rounds. Sums
    // left from an earlier call would inflate the means, which are divided by this call's rounds
    // only.
    gStageClock = StageClock();
    RecognizePageRequest request;
    request.pfnProgress = TimeStage;
    int bOk = 0;
    int nBars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // RecognizePage takes ownership of its page, so every round needs a new copy, made while
        // the timer is paused.
        auto pPage = std::make_unique<CxImage>(page);
        state.ResumeTiming();
        gStageClock.nLast = -1;
        RecognizePageResult result = RecognizePage(std::move(pPage), request);
        TimeStage(101); // the reset after stage 100 is charged to it
        bOk = result.status == RecognizeStatus::Ok;
        // Cleared each round, so the counter describes one page. Bars are added per staff: a
        // system of two staves with five bars each counts as 10.
        nBars = 0;
        if (result.resultTree && result.resultTree->m_nPageCount > 0) {
            const SEMPage& p = result.resultTree->pPages[0];
            for (int i = 0; i < p.nSystemCount; ++i)
                for (int j = 0; j < p.pSystems[i].nStaffCount; ++j)
                    nBars += p.pSystems[i].pStaves[j].nBarCount;
        }
        benchmark::DoNotOptimize(result);
    }
    for (const StageGroup& group : kGroups) {
        double d = 0;
        for (int n = group.nFirst; n <= group.nLast; ++n)
            d += gStageClock.adMs[n];
        state.counters[group.pszName] = d / static_cast<double>(state.iterations());
    }
    state.counters["ok"] = bOk;
    state.counters["bars"] = nBars;
    FreeOcrModel();
}

} // namespace

// Asks for at least five seconds of measuring, so that the means per stage rest on more rounds.
BENCHMARK(BM_Engine_A4_300dpi_CorpusPage)->Unit(benchmark::kMillisecond)->MinTime(5.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
