// A document of 20 corpus pages of A4 at 300 dpi (2480 x 3508 pixels) through the whole recognition run, as
// the application runs it (page loading, the engine with the installed model, the builder with the symbol
// classifier and the text reader), in three ways: each page alone as a document of one page, the 20 pages
// one at a time, and the 20 pages with the run's page threads on every core. The pages are the first 20
// clean A4 pages of the corpus in name order.
//
// Counters: median_wall_ms of the iterations' wall time (for the single pages: of the pages), peak_MB (the
// set's peak resident memory), and for the two runs of the document, per_page_ms and times_one_page (the
// document's time over the single pages' median). Tesseract's OpenMP threads are held to one per reader (the
// OpenMP runtime reads its limit when it loads, so the program starts itself once more with it). The corpus
// folder is $CANTIVO_CORPUS, else the shared corpus beside the source tree.

#include "foundation/util/HeapSettings.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/COCRMusic.h"
#include "recognition/run/OcrModelSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QRegularExpression>

#include "RunMeasures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kDocumentPages = 20;

QString CorpusFolder()
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    return env.isEmpty() ? QStringLiteral(CANTIVO_DEFAULT_CORPUS) : QString::fromLocal8Bit(env);
}

QStringList DocumentPages()
{
    QDir pages(QDir(CorpusFolder()).filePath(QStringLiteral("pages")));
    const QRegularExpression clean(QStringLiteral("-\\d+\\.png$"));
    QStringList result;
    for (const QString& name : pages.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        if (result.size() == kDocumentPages)
            break;
        if (clean.match(name).hasMatch() && QImageReader(pages.filePath(name)).size() == QSize(2480, 3508))
            result.append(pages.filePath(name));
    }
    return result;
}

// The pages as one document through the run on nThreads page threads (0: one per core); wall seconds, or
// a negative value when the run failed.
double RunDocument(const QStringList& pages, int nThreads)
{
    const double dStart = WallSeconds();
    COCRMusic ocr;
    for (const QString& page : pages)
        ocr.AddPage(CMString(page), CMString(QFileInfo(page).fileName()));
    ocr.SetPageThreads(nThreads);
    g_nOcrStartPage = 0;
    const bool bRecognised = ocr.RecognizeFiles(nullptr);
    ocr.DeleteScore();
    const double dWall = WallSeconds() - dStart;
    return bRecognised ? dWall : -dWall;
}

// Median wall time of one page alone, measured by the first set for the others' ratio.
double gdOnePageSeconds = 0;

void SinglePages(benchmark::State& state, const QStringList& pages)
{
    ResetPeakMemory();
    std::vector<double> wall;
    int nPage = 0;
    for (auto _ : state) {
        const double dWall = RunDocument({pages[nPage++ % pages.size()]}, 1);
        if (dWall < 0) {
            state.SkipWithError("a page was not recognised");
            return;
        }
        wall.push_back(dWall);
    }
    gdOnePageSeconds = Median(wall);
    state.counters["median_wall_ms"] = gdOnePageSeconds * 1000;
    state.counters["peak_MB"] = PeakMegabytes();
}

void WholeDocument(benchmark::State& state, const QStringList& pages, int nThreads)
{
    ResetPeakMemory();
    std::vector<double> wall;
    for (auto _ : state) {
        const double dWall = RunDocument(pages, nThreads);
        if (dWall < 0) {
            state.SkipWithError("the document was not recognised");
            return;
        }
        wall.push_back(dWall);
    }
    const double dMedian = Median(wall);
    state.counters["median_wall_ms"] = dMedian * 1000;
    state.counters["per_page_ms"] = dMedian * 1000 / pages.size();
    if (gdOnePageSeconds > 0)
        state.counters["times_one_page"] = dMedian / gdOnePageSeconds;
    state.counters["peak_MB"] = PeakMegabytes();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT")) {
        qputenv("OMP_THREAD_LIMIT", "1");
        execv("/proc/self/exe", argv);
    }
    KeepLargeBlocksInHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    if (!CorpusCheck::EnsureEngineModel() || !CreateSymbolRecognizer())
        std::fprintf(stderr, "the installed model or the classifier's networks could not be read\n");
    static const QStringList pages = DocumentPages();
    if (pages.size() < kDocumentPages) {
        std::fprintf(stderr, "the corpus (CANTIVO_CORPUS) holds %d clean A4 pages, not %d\n",
                     static_cast<int>(pages.size()), kDocumentPages);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_RecognitionRun_20Pages/single_pages",
                                 [](benchmark::State& state) { SinglePages(state, pages); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kDocumentPages);
    benchmark::RegisterBenchmark("BM_RecognitionRun_20Pages/one_page_thread",
                                 [](benchmark::State& state) { WholeDocument(state, pages, 1); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_RecognitionRun_20Pages/all_cores",
                                 [](benchmark::State& state) { WholeDocument(state, pages, 0); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeOcrModel();
    OcrTextReader::ReleaseKept();
    ReleaseSymbolRecognizer();
    return 0;
}
