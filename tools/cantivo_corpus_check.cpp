// cantivo-corpus-check FOLDER [PATTERN...]: recognises every page image of a corpus folder through the
// application's recognition run (FOLDER/pages/*.png with FOLDER/truth/*.json) and prints one row per page and
// a summary line. PATTERNs (wildcards on the page name) restrict the run to some pages. Exit status: 0 when
// every page passed, 1 when some did not, 2 when the folder holds no pages.

#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

#include <sys/resource.h>

namespace {

// The engine reports its tuning and debug notes through qDebug; the report keeps to its rows.
void QuietDebugMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: cantivo-corpus-check FOLDER [PATTERN...]\n"
               "  FOLDER holds pages/NAME.png and truth/NAME.json\n";
        return 2;
    }
    QString folder = args.takeFirst();
    QStringList pages = CorpusCheck::ListPages(folder, args);
    if (pages.isEmpty()) {
        err << "no page images in " << QDir(folder).filePath(QStringLiteral("pages")) << "\n";
        return 2;
    }
    if (!CorpusCheck::EnsureEngineModel()) {
        err << "cannot build the recognition model\n";
        return 2;
    }
    qInstallMessageHandler(QuietDebugMessages);

    QElapsedTimer timer;
    timer.start();
    out << CorpusCheck::FormatRow(CorpusCheck::RowHeaders()) << "\n";
    out.flush();
    QVector<CorpusPageResult> results;
    for (const QString& page : pages) {
        CorpusPageResult result = CorpusCheck::CheckPage(page, CorpusCheck::TruthPathFor(folder, page));
        out << CorpusCheck::FormatRow(CorpusCheck::RowCells(result)) << "\n";
        out.flush();
        results.append(result);
    }
    // Peak resident memory of the whole check, which recognises one page at a time.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    out << CorpusCheck::SummaryLine(results, timer.nsecsElapsed() / 1e9)
        << QStringLiteral("; peak memory %1 MB").arg(usage.ru_maxrss / 1024) << "\n";
    FreeOcrModel();

    for (const CorpusPageResult& result : results)
        if (!result.Passed())
            return 1;
    return 0;
}
