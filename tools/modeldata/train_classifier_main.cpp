// cantivo-train-classifier PIECES RESOURCE [--per-label N] [--per-class N] [--passes N] [--seed N]
// cantivo-train-classifier --answers FOLDER RESOURCE
//
// Trains the symbol classifier's files from the labelled pieces of PIECES (train/, test/ as
// cantivo-label-pieces writes them) into RESOURCE: MLFiles/ with the 97 networks and the pre-classifier,
// cantivo-ml/data/csv/dataset.csv. Prints the classifier's accuracy per class on the held-out pieces. With
// --per-class N, at most N pieces of each class (taken evenly) train the networks.
// With --answers, prints what the classifier of RESOURCE answers for the pieces of each sub-folder of FOLDER.

#include "ClassifierData.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

void QuietDebugMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int Usage()
{
    std::fprintf(
        stderr, "usage: cantivo-train-classifier PIECES RESOURCE [--per-label N] [--per-class N] [--passes N]"
                " [--seed N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(QuietDebugMessages);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("--answers")) {
        for (const QString& line : PieceAnswerTable(arguments[2], arguments[1]))
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    if (arguments.size() < 2 || arguments[0].startsWith(QLatin1Char('-')) ||
        arguments[1].startsWith(QLatin1Char('-')))
        return Usage();
    const QString pieces = arguments.takeFirst();
    const QString resource = arguments.takeFirst();
    ClassifierDataOptions options;
    while (arguments.size() >= 2) {
        const QString option = arguments.takeFirst();
        bool bOk = false;
        const int value = arguments.takeFirst().toInt(&bOk);
        if (!bOk || value < 1)
            return Usage();
        if (option == QLatin1String("--per-label"))
            options.nPerLabel = value;
        else if (option == QLatin1String("--per-class"))
            options.nTrainPerClass = value;
        else if (option == QLatin1String("--passes"))
            options.nPreClassifierPasses = value;
        else if (option == QLatin1String("--seed"))
            options.nSeed = static_cast<unsigned int>(value);
        else
            return Usage();
    }
    if (!arguments.isEmpty())
        return Usage();
    const ClassifierDataResult result = MakeClassifierData(pieces, resource, options);
    if (!result.bOk) {
        std::fprintf(stderr, "cantivo-train-classifier: %s\n", qPrintable(result.message));
        return 1;
    }
    for (const QString& line : result.Report())
        std::printf("%s\n", qPrintable(line));
    return result.bInitialized ? 0 : 1;
}
