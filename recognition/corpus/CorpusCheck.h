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

#include <QString>
#include <QStringList>
#include <QVector>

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

struct CorpusPageResult
{
    QString page;    // file name without folder and suffix
    QString problem; // why the page could not be measured (unreadable image, bad truth); empty when measured
    QString engineResult; // "ok", "error", "UserStop", "exception" or "busy"
    StaffComparison staves;
    double dSeconds = 0;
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

    // Installs an empty recognition model when none is loaded, so that the engine runs its stages
    // before any model is trained. False when it cannot be built.
    static bool EnsureEngineModel();

    // Recognises one page image through the recognition run and compares what the engine found with its
    // truth. The model must be loaded (EnsureEngineModel).
    static CorpusPageResult CheckPage(const QString& imagePath, const QString& truthPath);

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
};
