// cantivo-corpus-check FOLDER [PATTERN...] [--json FILE]: recognises every page image of a corpus folder
// through the application's recognition run and the score builder (FOLDER/pages/*.png with
// FOLDER/truth/*.json) and prints one row per page with its staves, a line per page with its symbols by class
// (matched / expected + extra), a summary line with the peak memory and the symbol table of the whole run
// with its clefs by kind and their confusion table, also by page variant, the share of bars whose voices fill
// their meter against the truth's, then the text figures (lyrics read
// exactly, titles, part names) of the clean pages.
// PATTERNs (wildcards on the page name) restrict the run to some pages; --json writes
// the symbol counts per page and in sum to FILE. cantivo-corpus-check FOLDER --scores DIR recognises nothing:
// it counts the bars filling their meter in the whole recognised scores of DIR (NAME.musicxml, as the
// converter writes them) against the truth of the same scores, and exits with 2 when DIR holds none. Exit status (the staves alone decide): 0 when every page
// passed, 1 when some did not, 2 when the folder holds no pages or the report cannot be written.
// The check makes the symbol classifier as the application does at its start, so pieces are classified and
// texts read as in a real run; without the classifier's files it says so and runs without.

#include "foundation/util/HeapSettings.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/OcrModelSetup.h"
#include "recognition/services/HeadlessServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The engine reports its tuning and debug notes through qDebug; the report keeps to its rows, unless
// QT_LOGGING_RULES asks for some categories' notes (the rules have then chosen which reach the handler).
void QuietDebugMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    static const bool bAsked = !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES");
    if ((type == QtDebugMsg || type == QtInfoMsg) && !bAsked)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    // Tesseract reads on OpenMP threads that spin while they wait; the check runs one page at a time, often
    // pinned to one processor, where the spinning threads starve the reading one. The OpenMP runtime reads
    // its thread limit when it is loaded, before main, so the check starts itself once more with the limit.
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT")) {
        qputenv("OMP_THREAD_LIMIT", "1");
        execv("/proc/self/exe", argv);
        // Not restarted: the check runs on, only more slowly where processors are few.
    }
    KeepLargeBlocksInHeap();
    // Texts of the built pages are measured with fonts, which a GUI application provides (offscreen).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A tool has no window: every question takes its default answer.
    const HeadlessServices headless;
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: cantivo-corpus-check FOLDER [PATTERN...] [--json FILE]\n"
               "       cantivo-corpus-check FOLDER --scores DIR\n"
               "  FOLDER holds pages/NAME.png and truth/NAME.json\n";
        return 2;
    }
    QString folder = args.takeFirst();
    if (args.size() == 2 && args.first() == QLatin1String("--scores")) {
        const QStringList lines = CorpusCheck::ScoreBarFillLines(folder, args.at(1));
        for (const QString& line : lines)
            out << line << "\n";
        return lines.isEmpty() ? 2 : 0;
    }
    QString jsonPath;
    const int jsonAt = args.indexOf(QStringLiteral("--json"));
    if (jsonAt >= 0) {
        if (jsonAt + 1 >= args.size()) {
            err << "--json needs a file name\n";
            return 2;
        }
        jsonPath = args.at(jsonAt + 1);
        args.removeAt(jsonAt + 1);
        args.removeAt(jsonAt);
    }
    QStringList pages = CorpusCheck::ListPages(folder, args);
    if (pages.isEmpty()) {
        err << "no page images in " << QDir(folder).filePath(QStringLiteral("pages")) << "\n";
        return 2;
    }
    if (!CorpusCheck::EnsureEngineModel()) {
        err << "cannot build the recognition model\n";
        return 2;
    }
    // The classifier the builder names the pieces with, made as the application makes it at its start.
    if (!CreateSymbolRecognizer())
        err << "the symbol classifier's networks could not be read: no piece is classified\n";
    qInstallMessageHandler(QuietDebugMessages);

    QElapsedTimer timer;
    timer.start();
    out << CorpusCheck::FormatRow(CorpusCheck::RowHeaders()) << "\n";
    out.flush();
    QVector<CorpusPageResult> results;
    for (const QString& page : pages) {
        CorpusPageResult result =
            CorpusCheck::CheckPageSymbols(page, CorpusCheck::TruthPathFor(folder, page));
        out << CorpusCheck::FormatRow(CorpusCheck::RowCells(result)) << "\n";
        if (result.bSymbolsMeasured)
            out << CorpusCheck::SymbolLine(result) << "\n";
        out.flush();
        results.append(result);
    }
    const double dSeconds = timer.nsecsElapsed() / 1e9;
    // Peak resident memory of the whole check, which recognises one page at a time.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    out << CorpusCheck::SummaryLine(results, dSeconds)
        << QStringLiteral("; peak memory %1 MB").arg(usage.ru_maxrss / 1024) << "\n";
    for (const QString& line : CorpusCheck::SymbolSummaryLines(results))
        out << line << "\n";
    for (const QString& line : CorpusCheck::BarFillLines(folder, results))
        out << line << "\n";
    for (const QString& line : CorpusCheck::TextFigureLines(CorpusCheck::MeasureTextFigures(folder, results)))
        out << line << "\n";
    out.flush();
    FreeOcrModel();
    ReleaseSymbolRecognizer();
    if (!jsonPath.isEmpty()) {
        QFile json(jsonPath);
        const QByteArray report = CorpusCheck::SymbolJson(results, dSeconds);
        if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate) || json.write(report) != report.size()) {
            err << "cannot write " << jsonPath << "\n";
            return 2;
        }
    }

    for (const CorpusPageResult& result : results)
        if (!result.Passed())
            return 1;
    return 0;
}
