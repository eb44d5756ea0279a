// cantivo-label-pieces SAMPLES OUTPUT [--model FILE] [--test-every N] [--shard K/N] [--pages PATTERN...]
//
// Runs the recognition engine over the generated pages of SAMPLES (pages/, truth/) and writes each bitmap
// piece that a truth box labels as a training sample: OUTPUT/train/<class key>/ and OUTPUT/test/<class key>/
// (every N-th composition held out, default 5), with the index of all pieces in OUTPUT/pieces-K.csv.
// Several processes may share the pages (--shard K/N, K counted from 0); the engine reads one page at a time.

#include "BitmapLabeller.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// The engine reports its tuning and debug notes through qDebug; the tool keeps to its summary.
void QuietDebugMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int Usage()
{
    std::fprintf(stderr, "usage: cantivo-label-pieces SAMPLES OUTPUT [--model FILE] [--test-every N] "
                         "[--shard K/N] [--pages PATTERN...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(QuietDebugMessages);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2 || arguments[0].startsWith(QLatin1Char('-')) ||
        arguments[1].startsWith(QLatin1Char('-')))
        return Usage();
    const QString samples = arguments.takeFirst();
    const QString output = arguments.takeFirst();
    PieceLabelOptions options;
    while (!arguments.isEmpty()) {
        const QString option = arguments.takeFirst();
        if (option == QLatin1String("--pages")) {
            options.patterns = arguments;
            arguments.clear();
            break;
        }
        if (arguments.isEmpty())
            return Usage();
        const QString value = arguments.takeFirst();
        bool bOk = true;
        if (option == QLatin1String("--model")) {
            options.modelPath = value;
        } else if (option == QLatin1String("--test-every")) {
            options.nTestEvery = value.toInt(&bOk);
            bOk = bOk && options.nTestEvery >= 0;
        } else if (option == QLatin1String("--shard")) {
            const QStringList parts = value.split(QLatin1Char('/'));
            bool bK = false, bN = false;
            if (parts.size() == 2) {
                options.nShard = parts[0].toInt(&bK);
                options.nShards = parts[1].toInt(&bN);
            }
            bOk = bK && bN;
        } else {
            return Usage();
        }
        if (!bOk)
            return Usage();
    }
    const PieceLabelResult result = LabelPieces(samples, output, options);
    if (!result.bOk) {
        std::fprintf(stderr, "cantivo-label-pieces: %s\n", qPrintable(result.message));
        return 1;
    }
    std::printf("%d pages (%d with pieces), %d pieces, %d labelled\n", result.nPages, result.nPagesWithPieces,
                result.nPieces, result.nLabelled);
    return 0;
}
