// cantivo-make-brush-marks OUTPUT.inc [--times] [--per-word N] [--seed N]
//
// Draws joined brush dynamics with our own hand letters and writes the templates the builder reads lone
// unread ink with (recognition/builder/BrushMarkTemplates.inc), with the distance limit chosen on hands the
// templates never saw. Prints how those check hands fared. With --times it draws brush common-time and
// cut-time signs instead (recognition/builder/BrushTimeTemplates.inc).

#include "BrushMarks.h"
#include "BrushTimes.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    int nPerWord = 24;
    qulonglong nSeed = 1;
    QString output;
    bool bTimes = false;
    for (int i = 0; i < arguments.size(); ++i) {
        bool bOk = true;
        if (arguments[i] == QLatin1String("--per-word") && i + 1 < arguments.size())
            nPerWord = arguments[++i].toInt(&bOk);
        else if (arguments[i] == QLatin1String("--times"))
            bTimes = true;
        else if (arguments[i] == QLatin1String("--seed") && i + 1 < arguments.size())
            nSeed = arguments[++i].toULongLong(&bOk);
        else if (output.isEmpty() && !arguments[i].startsWith(QLatin1Char('-')))
            output = arguments[i];
        else
            bOk = false;
        if (!bOk || nPerWord <= 0) {
            std::fprintf(stderr, "usage: cantivo-make-brush-marks OUTPUT.inc [--times] [--per-word N] [--seed N]\n");
            return 2;
        }
    }
    if (output.isEmpty()) {
        std::fprintf(stderr, "usage: cantivo-make-brush-marks OUTPUT.inc [--times] [--per-word N] [--seed N]\n");
        return 2;
    }
    const BrushTimes::TemplateSet times = bTimes ? BrushTimes::Make(nPerWord, nSeed) : BrushTimes::TemplateSet();
    const BrushMarks::TemplateSet set =
        bTimes ? static_cast<const BrushMarks::TemplateSet&>(times) : BrushMarks::Make(nPerWord, nSeed);
    if (set.templates.isEmpty()) {
        std::fprintf(stderr, "cantivo-make-brush-marks: no drawing made a template\n");
        return 1;
    }
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write((bTimes ? BrushTimes::Source(times, nPerWord, nSeed) : BrushMarks::Source(set, nPerWord, nSeed))
                       .toUtf8()) < 0) {
        std::fprintf(stderr, "cantivo-make-brush-marks: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf(
        "templates %d, limit %.5f; check hands: own %.1f %%, other mark %.1f %%, signs and rests taken "
        "%.1f %%\n",
        static_cast<int>(set.templates.size()), set.dLimit, 100 * set.dRecall, 100 * set.dWrong,
        100 * set.dOtherAccepted);
    return 0;
}
