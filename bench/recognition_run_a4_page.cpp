// Corpus pages of A4 at 300 dpi (2480 x 3508 pixels) through the whole recognition run, as the application
// runs it: page loading with the gamma and the one-bit reduction, the engine with the installed model, the
// builder with the symbol classifier and the text reader. Four sets: the clean pages and their noisy copies
// (rotated, blurred, salt and pepper), and of those the first pages of songs, clean and noisy: a title block
// and a line of lyrics under the voice give the text reader the most to do, and such a page is the slowest
// a user meets, so its figures stand apart from the median of all pages. Each iteration is one page of the
// set, each page once.
//
// One core: the program pins itself to the processor it starts on, and Tesseract's OpenMP threads are held
// to one (the OpenMP runtime reads its limit when it loads, so the program starts itself once more with it).
// Counters per set: median_ms and max_ms of the pages' processor time, median_wall_ms, peak_MB (the set's
// peak resident memory; the peak is reset before each set). The slowest page of each set is named on
// stderr. The corpus folder is $CANTIVO_CORPUS, else the shared corpus beside the source tree.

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

#include <sched.h>
#include <unistd.h>

namespace {

QString CorpusFolder()
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    return env.isEmpty() ? QStringLiteral(CANTIVO_DEFAULT_CORPUS) : QString::fromLocal8Bit(env);
}

// Whether the truth of a page lists lyrics.
bool TruthHasLyrics(const QString& truthPath)
{
    PageTruth truth;
    QVector<TruthSymbol> symbols;
    QString error;
    if (!CorpusCheck::ReadPageTruth(truthPath, &truth, &error) ||
        !CorpusCheck::ReadSymbolTruth(truthPath, truth, &symbols, &error))
        return false;
    return std::any_of(symbols.begin(), symbols.end(),
                       [](const TruthSymbol& symbol) { return symbol.cls == QLatin1String("lyrics"); });
}

// The A4 300 dpi pages whose names end as the set's do ("-2.png" for a clean page, "-2-rot-1.2-noise.png");
// with bFirstSongPages, only first pages ("-1") whose truth lists lyrics: a song's opening page, under its
// title block.
QStringList A4Pages(bool bNoisy, bool bFirstSongPages = false)
{
    const QString folder = CorpusFolder();
    QDir pages(QDir(folder).filePath(QStringLiteral("pages")));
    const QString number = bFirstSongPages ? QStringLiteral("1") : QStringLiteral("\\d+");
    const QRegularExpression clean(QStringLiteral("-%1\\.png$").arg(number));
    const QRegularExpression noisy(QStringLiteral("-%1-rot-1\\.2-noise\\.png$").arg(number));
    QStringList result;
    for (const QString& name : pages.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        if (!(bNoisy ? noisy : clean).match(name).hasMatch())
            continue;
        if (QImageReader(pages.filePath(name)).size() != QSize(2480, 3508))
            continue;
        if (bFirstSongPages && !TruthHasLyrics(CorpusCheck::TruthPathFor(folder, pages.filePath(name))))
            continue;
        result.append(pages.filePath(name));
    }
    return result;
}

void RecognitionRun(benchmark::State& state, const QStringList& pages, const char* pszSet)
{
    if (pages.isEmpty()) {
        state.SkipWithError("no A4 300 dpi pages of the set in the corpus (CANTIVO_CORPUS)");
        return;
    }
    ResetPeakMemory();
    std::vector<double> cpu;
    std::vector<double> wall;
    int nPage = 0;
    int nRecognised = 0;
    for (auto _ : state) {
        const QString& page = pages[nPage++ % pages.size()];
        const double dCpu = ThreadSeconds();
        const double dWall = WallSeconds();
        COCRMusic ocr;
        ocr.AddPage(CMString(page), CMString(QFileInfo(page).fileName()));
        g_nOcrStartPage = 0;
        nRecognised += ocr.RecognizeFiles(nullptr) ? 1 : 0;
        ocr.DeleteScore();
        cpu.push_back(ThreadSeconds() - dCpu);
        wall.push_back(WallSeconds() - dWall);
    }
    const auto slowest = std::max_element(cpu.begin(), cpu.end()) - cpu.begin();
    std::fprintf(stderr, "%s: slowest page %s, %.0f ms\n", pszSet,
                 qPrintable(QFileInfo(pages[static_cast<int>(slowest) % pages.size()]).completeBaseName()),
                 cpu[slowest] * 1000);
    state.counters["pages"] = pages.size();
    state.counters["recognised"] = nRecognised;
    state.counters["median_ms"] = Median(cpu) * 1000;
    state.counters["max_ms"] = cpu[slowest] * 1000;
    state.counters["median_wall_ms"] = Median(wall) * 1000;
    state.counters["peak_MB"] = PeakMegabytes();
}

void PinToOneProcessor()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof(set), &set);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT")) {
        qputenv("OMP_THREAD_LIMIT", "1");
        execv("/proc/self/exe", argv);
    }
    PinToOneProcessor();
    KeepLargeBlocksInHeap();
    // Texts of the built pages are measured with fonts, which a GUI application provides (offscreen).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    if (!CorpusCheck::EnsureEngineModel() || !CreateSymbolRecognizer())
        std::fprintf(stderr, "the installed model or the classifier's networks could not be read\n");
    static const QStringList clean = A4Pages(false);
    static const QStringList noisy = A4Pages(true);
    static const QStringList firstClean = A4Pages(false, true);
    static const QStringList firstNoisy = A4Pages(true, true);
    struct Set
    {
        const char* name;
        const char* label;
        const QStringList* pages;
    };
    static const Set sets[] = {
        {"BM_RecognitionRun_A4_300dpi/clean", "clean", &clean},
        {"BM_RecognitionRun_A4_300dpi/noisy", "noisy", &noisy},
        {"BM_RecognitionRun_A4_300dpi/song_first_pages_clean", "song first pages, clean", &firstClean},
        {"BM_RecognitionRun_A4_300dpi/song_first_pages_noisy", "song first pages, noisy", &firstNoisy},
    };
    for (const Set& set : sets) {
        benchmark::RegisterBenchmark(
            set.name, [&set](benchmark::State& state) { RecognitionRun(state, *set.pages, set.label); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(std::max(1, static_cast<int>(set.pages->size())));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeOcrModel();
    OcrTextReader::ReleaseKept();
    ReleaseSymbolRecognizer();
    return 0;
}
