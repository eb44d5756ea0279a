// cantivo-make-engine-model SAMPLES MODEL [--letters FONT.ttf] [--face-groups N] [--pages PATTERN...]
//
// Measures the generated pages of SAMPLES (pages/, truth/) with the engine's feature functions and writes the
// recognition model file MODEL: head and symbol templates, the weighted-difference table, letter prototypes
// drawn from FONT; with --face-groups, N templates per dynamic letter p and f. Prints the head table (true heads accepted, other shapes accepted) and the symbol codes.

#include "EngineModelMaker.h"

#include <QGuiApplication>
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
        stderr, "usage: cantivo-make-engine-model SAMPLES MODEL [--letters FONT.ttf] [--face-groups N] "
                "[--pages PATTERN...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(QuietDebugMessages);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2 || arguments[0].startsWith(QLatin1Char('-')) ||
        arguments[1].startsWith(QLatin1Char('-')))
        return Usage();
    const QString samples = arguments.takeFirst();
    const QString model = arguments.takeFirst();
    EngineModelOptions options;
    while (!arguments.isEmpty()) {
        const QString option = arguments.takeFirst();
        if (option == QLatin1String("--pages")) {
            options.patterns = arguments;
            break;
        }
        if (arguments.isEmpty())
            return Usage();
        if (option == QLatin1String("--face-groups")) {
            bool bOk = false;
            options.nFaceGroups = arguments.takeFirst().toInt(&bOk);
            if (!bOk || options.nFaceGroups < 1 || options.nFaceGroups > 16)
                return Usage();
            continue;
        }
        if (option != QLatin1String("--letters"))
            return Usage();
        options.letterFont = arguments.takeFirst();
    }
    const EngineModelResult result = MakeEngineModel(samples, model, options);
    if (!result.bOk) {
        std::fprintf(stderr, "cantivo-make-engine-model: %s\n", qPrintable(result.message));
        return 1;
    }
    for (const QString& line : result.Report())
        std::printf("%s\n", qPrintable(line));
    return 0;
}
