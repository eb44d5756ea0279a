#pragma once

// Measures the recognition engine against a corpus of rendered pages with their ground truth:
// FOLDER/pages/NAME.png (8-bit gray) beside FOLDER/truth/NAME.json. Each page goes through the
// recognition run of the application (page loading with the gamma setting, reduction to one bit, the
// orientation attempts, the builder), and what the engine found is compared with the truth. One row per page,
// one summary line per corpus; the row is a list of cells so that later measures (symbols, whole scores) add
// columns without changing the ones here.
//
// Truth coordinates are continuous (pixel row r covers r .. r + 1). The engine's staff-line rows are
// too (a line lies at the centre of its runs, top row to first white row), so they are compared with
// the truth as they stand; its columns are pixel indices, so the line is read at column x - 0.5 and
// the truth at that column's centre.

#include "recognition/engine/RecognizePage.h"

#include <algorithm>

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class CLoadSem;
class CScPage;

struct TruthLine
{
    double x0;
    double y0;
    double x1;
    double y1;
    // y of the line at column x, continuous coordinates; the segment's y for a vertical segment.
    double YAt(double x) const;
};

struct TruthStaff
{
    int nSystem = 0;
    QVector<TruthLine> lines; // five, top line first, or one for a one-line staff
    double dSpace = 0.0;
    bool IsOneLine() const { return lines.size() == 1; }
    // The staff's middle line (line 2, or the only line).
    const TruthLine& MiddleLine() const { return lines.size() == 1 ? lines[0] : lines[2]; }
};

struct PageTruth
{
    int nDpi = 0;
    int nWidth = 0;
    int nHeight = 0;
    QVector<TruthStaff> staves;
    int nSystems = 0;
    // Length-weighted mean slope of the truth staff lines, 1/1024 pixel per column.
    double Slant() const;
};

// What the engine's staff table holds compared with the truth of one page.
struct StaffComparison
{
    int nFound = 0;           // staves in the engine's table
    int nExpected = 0;        // staves in the truth
    int nMatched = 0;         // truth staves met by a staff of the same kind, every line within 1 px
    int nPaired = 0;          // truth staves that found an engine staff near their middle line
    double dMaxLineError = 0; // largest line error of the paired staves, pixels (-1 when none paired)
    int nOneLineFound = 0;
    int nOneLineExpected = 0;
    int nSystemsFound = 0;
    int nSystemsExpected = 0;
    bool bSystemsAgree = false; // same count, same staves per system, every paired staff in its truth system
    int nSlant = 0;             // engine page slant, 1/1024 pixel per column
    double dTruthSlant = 0;
    bool Passed() const;
};

// Symbols of one page by class: the truth's boxes, what the score built from the page shows, and how many
// of those found lie in a box of their class. Classes: staff, head, head_step (a matched head on the truth's
// staff step), rest, clef, accidental, keysig, timesig, barline (each printed stroke of a bar line on each
// staff), beam (each printed beam line: a group's primary beam, each secondary beam and stub), flag (each
// printed flag line: a sixteenth's flag counts two), dot (each augmentation dot of a chord), tuplet (each
// tuplet's number), tie (each printed tie segment: a tie across a system break is two). Clefs are also
// counted by kind, as classes "clef:KIND" (found and matched with the same kind), and the matched clefs as
// "clef:TRUTH>FOUND" (matched: how often a clef of the truth's kind was read as the found kind).
struct SymbolClassCount
{
    int nExpected = 0;
    int nFound = 0;
    int nMatched = 0;
    // Finds of this page and class that match no box; a sum of pages adds these, so a wrong find on one
    // page is never offset by a box left over on another.
    int Extra() const { return std::max(0, nFound - nMatched); }
};
using SymbolComparison = QMap<QString, SymbolClassCount>;

// A box of the truth in page-image pixels (continuous coordinates).
struct TruthSymbol
{
    QString cls;  // one of the classes above
    QString kind; // a clef's kind ("G2", "F4", "C3", "G2-8": sign, line from the bottom, octave figure)
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

// A symbol of the built score mapped back into page-image pixels: its centre and, for a head, its staff step
// (half staff spaces below the top line) and the index of its staff on the page.
struct BuiltSymbol
{
    QString cls;
    double x = 0;
    double y = 0;
    int nStep = 0;
    // Texts: what was read (a lyric syllable, a text's lines joined with blanks, a part's scanned name).
    QString text;
    QString kind; // a clef's kind, named as a truth clef's
};

// The text figures of a corpus run, on its clean pages.
struct CorpusTextFigures
{
    int nLyricsExact = 0;      // truth syllables read exactly by a syllable inside their box
    int nLyricsPaired = 0;     // truth syllables paired with a lyric text of the score
    QStringList skippedScores; // scores whose box widths do not follow their lyric texts' lengths
    int nTitlesEqual = 0;      // first pages whose title equals the movement or work title
    int nTitlePages = 0;       // first pages of scores with such a title
    int nPartNamesFound = 0;   // printed part names found as scanned part names
    int nPartNames = 0;
};

// Bars whose voices each fill their meter: a bar of one staff counts where some voice of it holds a note or a
// rest, and fills where every such voice lasts exactly as long as the bar's time signature gives (hidden
// rests included). A pickup or a bar cut by a repeat fills none, in the truth as in a recognised score.
struct BarFillCount
{
    int nBars = 0;
    int nFilled = 0;
    BarFillCount& operator+=(const BarFillCount& other)
    {
        nBars += other.nBars;
        nFilled += other.nFilled;
        return *this;
    }
};

struct CorpusPageResult
{
    QString page;    // file name without folder and suffix
    QString problem; // why the page could not be measured (unreadable image, bad truth); empty when measured
    QString engineResult; // "ok", "error", "UserStop", "exception" or "busy"
    StaffComparison staves;
    double dSeconds = 0;
    bool bSymbolsMeasured = false; // the score was built and compared by symbol
    SymbolComparison symbols;
    QVector<BuiltSymbol> texts; // the texts the built page shows (lyrics, texts, titles, part names)
    BarFillCount barFill;       // the bars of the built page
    bool Passed() const;
};

class CorpusCheck
{
public:
    // Largest distance of a staff line from its truth that still counts as found, pixels.
    static constexpr double kLineTolerance = 1.0;

    // Reads a truth file; false with a message when it is missing, not JSON or not of the truth's
    // shape (staves with one or five lines of four numbers, system indices within the count).
    static bool ReadPageTruth(const QString& path, PageTruth* pTruth, QString* pError);

    // Compares the staff table the engine handed back (as the staff search left it) with the truth.
    static StaffComparison CompareStaves(const PageTruth& truth, const RecognizedStaffData& found);

    // Loads the application's recognition model when none is loaded; without one (a build tree lacking the
    // resource) installs an empty model, so that the engine still runs its stages. False when neither can be
    // had.
    static bool EnsureEngineModel();

    // Recognises one page image through the recognition run, which also builds its score, and compares the
    // staves the engine found with the truth; with pFound, the built score's symbols mapped back into
    // page-image pixels (none when no page was built). The model must be loaded (EnsureEngineModel).
    // With pBarFill, the built page's bars that fill their meter, counted once the builder is done.
    static CorpusPageResult CheckPage(const QString& imagePath, const QString& truthPath,
                                      QVector<BuiltSymbol>* pFound = nullptr,
                                      BarFillCount* pBarFill = nullptr);

    // The page images of a corpus folder (pages/*.png, sorted by name); with patterns, only the
    // names (without suffix) that match one of the wildcard patterns.
    static QStringList ListPages(const QString& folder, const QStringList& patterns = QStringList());
    static QString TruthPathFor(const QString& folder, const QString& imagePath);

    // Report lines: the header, one row per page (cells padded to the header's widths), and the
    // summary of a whole run.
    static QStringList RowHeaders();
    static QStringList RowCells(const CorpusPageResult& result);
    static QString FormatRow(const QStringList& cells);
    static QString SummaryLine(const QVector<CorpusPageResult>& results, double dSeconds);

    // The symbol classes in report order.
    static QStringList SymbolClasses();
    // The truth's symbols of the compared classes: note heads, rests, clefs, accidentals, beams, bar lines,
    // and key and time signatures with the boxes of one signature grouped into one. The truth boxes every
    // printed beam line on its own (a group's primary line, each secondary line and stub), so each beam box
    // is one line.
    // Bar lines are the truth's strokes per staff, except a system's opening line at the staves' left edge,
    // which separates no bars and which the score draws by itself.
    static bool ReadSymbolTruth(const QString& path, const PageTruth& truth, QVector<TruthSymbol>* pSymbols,
                                QString* pError);
    // Every found symbol matches the nearest unmatched truth box of its class that, grown by half a staff
    // space, holds its centre (keys and times, which the score's layout places, by four spaces along the
    // staff); a head on the step the truth's staff lines give its box also counts as a
    // head_step match. The staff class is taken from the staff comparison. A text found more than a staff
    // space below every truth box and staff line is a page footer, which the truth never boxes: not counted.
    static SymbolComparison CompareSymbols(const PageTruth& truth, const QVector<TruthSymbol>& expected,
                                           const QVector<BuiltSymbol>& found, const StaffComparison& staves);
    // The symbols of a built score page mapped back into page-image pixels through the builder's scale and
    // the engine page's deskewing: heads (with their steps), accidentals shown, rests, bar lines, beams, and
    // the clefs, keys and times a bar shows at its start.
    static QVector<BuiltSymbol> CollectScoreSymbols(const CLoadSem& builder, const SEMPage& enginePage,
                                                    CScPage* page);
    // CheckPage, with the score the run built from the page compared with the truth by symbols. The beam
    // lines are counted on the clean page (NAME-P of NAME-P-VARIANT, beside the image), whose truth lists
    // the same beams in the same order; a degraded copy's ink would miscount them.
    static CorpusPageResult CheckPageSymbols(const QString& imagePath, const QString& truthPath);
    // The kinds of a page's truth clefs and the lines of its flags, from the ink in their boxes on the page
    // image whose pixels the truth gives: each flag box is taken once per printed flag line. A clef's kind:
    // its sign by the body's shape (a G clef over 5.5 spaces tall; a C clef with a column of its left quarter
    // black over nine tenths of the body; else an F clef), its line by where the body stands (a G clef's
    // curl two thirds down, a C clef's middle, a space below an F clef's top), and an octave figure, a
    // separate blot 0.5 to 1.6 spaces tall above or below the body (wider than 1.1 spaces a 15, else an 8).
    static void MeasureTruthInk(const PageTruth& truth, const QImage& image, QVector<TruthSymbol>* pSymbols);
    // The kind of a score's clef type, named as a truth clef's kind; "other" for types no truth clef names.
    static QString ClefKindOfType(int clefType);
    // The page resolution a run estimates from the image size (A4 at 300 dpi, turned for a landscape image).
    static int EstimateResolution(int nWidth, int nHeight);
    // Symbol report: a line per class for a page, the corpus summary, and the JSON report.
    static QString SymbolLine(const CorpusPageResult& result);
    static QStringList SymbolSummaryLines(const QVector<CorpusPageResult>& results);
    static QByteArray SymbolJson(const QVector<CorpusPageResult>& results, double dSeconds);

    // Texts of a built page: lyric syllables, texts, tempo marks and staff names as symbols of their classes
    // (lyrics, text, tempo, instrument), and titles (kind 3) and parts' scanned names as "title" and
    // "part_name", which no class compares.
    static void CollectScoreTexts(const CLoadSem& builder, const SEMPage& enginePage, CScPage* page,
                                  QVector<BuiltSymbol>* pFound);
    // Lyrics, titles and part names of a run's clean pages against the scores (FOLDER/scores/NAME.musicxml):
    // truth lyric boxes paired in order with the score's lyric texts, titles (case and spacing aside) with
    // the movement or work title, printed part names reduced as instrument names are.
    static CorpusTextFigures MeasureTextFigures(const QString& folder,
                                                const QVector<CorpusPageResult>& results);
    static QStringList TextFigureLines(const CorpusTextFigures& figures);

    // The bars of a built score page whose voices fill their meter (the bar columns' durations).
    static BarFillCount CountBarFill(CScPage* page);
    // The same of a MusicXML score: each measure of each part's staff, its voices' notes, rests and forwards
    // summed (chord members and grace notes take no time) against the time signature in force. A voice is the
    // staff's that holds most of its time (a few notes of it may cross into the other staff); a forward
    // without a voice holds no voice's time, so a voice printed in part of the bar does not fill it. False
    // with a message when the file cannot be read or is no MusicXML score.
    static bool CountScoreBarFill(const QString& path, BarFillCount* pCount, QString* pError);
    // NAME-P is a clean page ("clean"), NAME-P-VARIANT its degraded copy (VARIANT).
    static QString VariantOfPage(const QString& page);
    // The score a page image belongs to: NAME of NAME-P and of NAME-P-VARIANT.
    static QString ScoreOfPage(const QString& page);
    // The share of bars filling their meter: the truth's (FOLDER/scores-pages/NAME.musicxml, the measures the
    // clean pages hold, of every score the run read a page of), then the recognised pages' by variant.
    static QStringList BarFillLines(const QString& folder, const QVector<CorpusPageResult>& results);
    // The same share of whole recognised scores (RECOGNISED/NAME.musicxml, every page of a score read in one
    // run, as the converter writes them) against the truth of the same scores, both counted from their
    // MusicXML. A page read alone takes no meter from the pages before it, so the pages' share above falls
    // short on pages that print no time signature; this one counts each bar in the meter the score carries.
    // Recognised files without a truth are left out; empty when no file has one.
    static QStringList ScoreBarFillLines(const QString& folder, const QString& recognisedFolder);
};
