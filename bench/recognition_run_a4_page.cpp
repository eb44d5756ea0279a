// Corpus pages of A4 at 300 dpi (2480 x 3508 pixels) through the whole recognition run, one page per
// iteration: page loading with the gamma and the one-bit reduction, the engine, the builder, the run's
// bookkeeping. One core (the run is single-threaded). The counter peak_MB is the peak resident memory of
// the process so far. The corpus folder is $CANTIVO_CORPUS, else the shared corpus beside the source tree.

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/run/COCRMusic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

namespace {

QStringList A4Pages()
{
    QByteArray env = qgetenv("CANTIVO_CORPUS");
    QString folder = env.isEmpty() ? QStringLiteral(CANTIVO_DEFAULT_CORPUS) : QString::fromLocal8Bit(env);
    QDir pages(QDir(folder).filePath(QStringLiteral("pages")));
    QStringList result;
    for (const QString& name : pages.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QSize size = QImageReader(pages.filePath(name)).size();
        if (size == QSize(2480, 3508))
            result.append(pages.filePath(name));
    }
    return result;
}

double PeakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_RecognitionRun_A4_300dpi_CorpusPage(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    static const QStringList pages = A4Pages();
    if (pages.isEmpty()) {
        state.SkipWithError("no A4 300 dpi pages in the corpus (CANTIVO_CORPUS)");
        return;
    }
    std::vector<uint8_t> model;
    ModelWriter().Build(&model);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
    int nPage = 0;
    int nRecognised = 0;
    for (auto _ : state) {
        const QString& page = pages[nPage++ % pages.size()];
        COCRMusic ocr;
        ocr.AddPage(CMString(page), CMString(QFileInfo(page).fileName()));
        g_nOcrStartPage = 0;
        nRecognised += ocr.RecognizeFiles(nullptr) ? 1 : 0;
        ocr.DeleteScore();
    }
    state.counters["pages"] = pages.size();
    state.counters["recognised"] = nRecognised;
    state.counters["peak_MB"] = PeakMegabytes();
    FreeOcrModel();
}

} // namespace

// Every A4 page of the corpus once per repetition at least.
BENCHMARK(BM_RecognitionRun_A4_300dpi_CorpusPage)->Unit(benchmark::kMillisecond)->MinTime(30.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
