// cantivo-make-samples OUTPUT [options]: writes labelled sample pages for the recognition's model data:
// OUTPUT/pages/NAME.png (8-bit gray) and OUTPUT/truth/NAME.json (the corpus truth format plus a label per
// symbol). Drawn by our own code with the application's music font and the installed text fonts.

#include "SampleLabels.h"
#include "SampleSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

#include <thread>

namespace {

// The defaults named here are plain text. Only the one for --jobs is set in main; the others come
// from SampleSetOptions as constructed, so a change there has to be repeated here by hand.
const char kUsage[] =
    "usage: cantivo-make-samples OUTPUT [--seed N] [--pages N] [--copies LIST] [--labels PREFIXES] [--jobs "
    "N] [--engraved | --music [--lines] [--quartets | --songs | --tuplets] [--clef-changes] [--brackets] [--heavy]] [--music-font "
    "FILE]\n"
    "       cantivo-make-samples --list-labels\n"
    "  OUTPUT          folder for pages/ and truth/ (created; must be named, the working folder is refused)\n"
    "  --seed N        seed of the whole set (default 1)\n"
    "  --pages N       compositions (default 60); each is written once per copy\n"
    "  --copies LIST   comma-separated copies: clean,rot,noise,dpi,ink (default all five), and tilt\n"
    "                  (turned 1.6 to 3 degrees), light (lit unevenly), 150dpi\n"
    "  --labels LIST   comma-separated label prefixes; only those symbols are drawn (default all)\n"
    "  --jobs N        pages rendered at once (default: all cores)\n"
    "  --engraved      music as scores print it: bar lines aligned on a system's staves, time signatures\n"
    "                  only at bar starts on all of them, clef changes only before notes\n"
    "  --music         metered music at 300 dpi, its notes in OUTPUT/scores-pages/NAME.musicxml, its pages\n"
    "                  named NAME-1 and NAME-1-COPY as the corpus names a score's pages\n"
    "  --lines         with --music: a piano's systems also carry a hairpin as long as the system between\n"
    "                  its staves and a pedal line under them; a quartet's notes carry staccato,\n"
    "                  staccatissimo, accent and tenuto marks and its staves a hairpin under each\n"
    "  --quartets      with --music: string quartets (treble, treble, alto, tenor or bass) in place of\n"
    "                  melodies and piano music\n"
    "  --songs         with --music: a voice over a piano in place of melodies and piano music\n"
    "  --tuplets       with --music: sevens and nines of 32nds under one beam, each in a quarter's time\n"
    "                  (the metres count quarters)\n"
    "  --clef-changes  with --music: staves change between the G and the F clef before a note within a\n"
    "                  system, a small clef printed there\n"
    "  --brackets      with --music: a quartet's staves stand in a bracket, the clefs close after it\n"
    "  --heavy         with --music: clefs and time digits heavier and the digits broader than the\n"
    "                  model data's, as another engraver's face prints them\n"
    "  --music-font FILE  music in this font file of NeumalisSc's code points and layout (default the\n"
    "                  embedded NeumalisSc), e.g. the build's share/cantivo/fonts/NeumalisAlt.ttf\n";

// Replaces the list with the named copies, in the order given. Names must match exactly, without
// spaces around them: "clean,rot" gives two copies, "clean, rot" fails on the second. Empty parts
// are skipped, but a list with nothing else in it fails, and a repeated name is added again. On an
// unknown name the list keeps what was read so far, so it must not be used after false.
bool ParseCopies(const QString& text, QVector<SampleCopy>* pCopies)
{
    pCopies->clear();
    for (const QString& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("clean"))
            *pCopies << SampleCopy::Clean;
        else if (name == QLatin1String("rot"))
            *pCopies << SampleCopy::Rotated;
        else if (name == QLatin1String("noise"))
            *pCopies << SampleCopy::Noisy;
        else if (name == QLatin1String("dpi"))
            *pCopies << SampleCopy::Resolution;
        else if (name == QLatin1String("ink"))
            *pCopies << SampleCopy::Ink;
        else if (name == QLatin1String("tilt"))
            *pCopies << SampleCopy::Tilted;
        else if (name == QLatin1String("light"))
            *pCopies << SampleCopy::Light;
        else if (name == QLatin1String("150dpi"))
            *pCopies << SampleCopy::Low;
        else
            return false;
    }
    return !pCopies->isEmpty();
}

} // namespace

// Reads the whole command line first, then loads the glyphs and hands them with the collected
// options to SampleSet::Write. Returns 2 for a command line it refuses, 1 when loading or writing
// fails, and 0 otherwise. Errors go to stderr, the label list and the closing summary to stdout.
int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the environment variable has to be set before
    // this line. It also removes the options Qt handles itself, such as -platform, from what
    // arguments() returns.
    QGuiApplication app(argc, argv);
    // Both streams buffer their text and write it out when they are destroyed at a return from
    // main; leaving through exit() would skip that.
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    // value(0) yields a null string when there are no arguments, where args[0] would be out of
    // range. The option is recognised only in first place, and needs no output folder.
    if (args.value(0) == QLatin1String("--list-labels")) {
        for (const SampleLabel& label : SampleLabels())
            out << label.pszLabel << '\t' << label.pszClass << '\t' << label.pszDescription << '\n';
        return 0;
    }
    // The folder has to come first; refusing a leading dash keeps a forgotten folder from turning
    // an option into a folder name.
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        err << kUsage;
        return 2;
    }
    QString folder = args.takeFirst();
    // Comparing absolute paths catches "." as well as the working folder written out in full.
    if (QDir(folder).absolutePath() == QDir::currentPath()) {
        err << "the output folder must not be the working folder\n" << kUsage;
        return 2;
    }
    SampleSetOptions options;
    QString musicFont;
    // hardware_concurrency() may return 0 when the number of cores is unknown, and the check below
    // refuses fewer than one job. A --jobs option overrides this value.
    options.nJobs = std::max(1u, std::thread::hardware_concurrency());
    while (!args.isEmpty()) {
        QString option = args.takeFirst();
        // The options without a value are handled first, each ending in continue, so that they
        // never take the next argument and may stand last. A new one belongs above the
        // missing-value check.
        if (option == QLatin1String("--engraved")) {
            options.bEngraved = true;
            continue;
        }
        if (option == QLatin1String("--music")) {
            options.bMusic = true;
            continue;
        }
        if (option == QLatin1String("--lines")) {
            options.bLines = true;
            continue;
        }
        // --quartets and --songs set the same field, so the later one on the command line wins.
        if (option == QLatin1String("--quartets")) {
            options.layout = SampleMusicLayout::Quartet;
            continue;
        }
        if (option == QLatin1String("--songs")) {
            options.layout = SampleMusicLayout::Song;
            continue;
        }
        if (option == QLatin1String("--tuplets")) {
            options.extras.bTuplets = true;
            continue;
        }
        if (option == QLatin1String("--clef-changes")) {
            options.extras.bClefChanges = true;
            continue;
        }
        if (option == QLatin1String("--brackets")) {
            options.extras.bBrackets = true;
            continue;
        }
        if (option == QLatin1String("--heavy")) {
            options.extras.bHeavy = true;
            continue;
        }
        // Whatever gets here is expected to have a value, so an unknown option standing last is
        // reported as missing one, and is called a bad option only when something follows it.
        if (args.isEmpty()) {
            err << "missing value after " << option << "\n" << kUsage;
            return 2;
        }
        QString value = args.takeFirst();
        // The number conversions set this to false on text they cannot read, so "--seed --pages"
        // is refused because "--pages" is no number.
        bool bOk = true;
        if (option == QLatin1String("--seed"))
            options.nSeed = value.toULongLong(&bOk);
        else if (option == QLatin1String("--pages"))
            options.nPages = value.toInt(&bOk);
        else if (option == QLatin1String("--jobs"))
            options.nJobs = value.toInt(&bOk);
        else if (option == QLatin1String("--copies"))
            bOk = ParseCopies(value, &options.copies);
        else if (option == QLatin1String("--labels"))
            options.labelPrefixes = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (option == QLatin1String("--music-font"))
            musicFont = value;
        else
            bOk = false;
        // Runs after each option with a value, so the message names the pair that caused the
        // failure. Zero pages and exactly 100000 pass, while --jobs 0 is refused.
        if (!bOk || options.nPages < 0 || options.nPages > 100000 || options.nJobs < 1) {
            err << "bad option " << option << " " << value << "\n" << kUsage;
            return 2;
        }
    }

    SampleGlyphs glyphs;
    QString error;
    // Loading waits until the options are read, both because --music-font may name the font and
    // because a mistyped command line then fails at once.
    if (!glyphs.Load(&error, musicFont)) {
        err << "cantivo-make-samples: " << error << "\n";
        return 1;
    }
    // Started after the glyphs are loaded, so the reported seconds cover only the writing of the
    // set.
    QElapsedTimer timer;
    timer.start();
    SampleSetResult result = SampleSet::Write(glyphs, options, folder);
    if (!result.bOk) {
        err << "cantivo-make-samples: " << result.message << "\n";
        return 1;
    }
    // Each arg() fills the lowest-numbered placeholder left, so the calls must keep the order of
    // the numbers. Dividing by floating-point constants keeps the fraction: 7864320 bytes print as
    // 7.5 MB and 12345 ms as 12.3 s.
    out << QStringLiteral("%1 pages, %2 labelled symbols, %3 MB, %4 s (%5 symbols too thin to keep)\n")
               .arg(result.nPages)
               .arg(result.nSymbols)
               .arg(result.nBytes / 1048576.0, 0, 'f', 1)
               .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
               .arg(result.nDropped);
    return 0;
}
