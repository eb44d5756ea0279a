/*
 * Scores the recogniser against a corpus of page images whose staves are known from JSON truth
 * files. CheckPage reads the truth first, then runs the normal one-page recognition with hooks
 * that keep the staff table of each attempt and, on request, the built symbols and bar counts.
 * CompareStaves pairs truth staves with engine staves and derives the numbers that the Passed
 * methods judge. RowCells, FormatRow and SummaryLine turn the results into a text report.
 * Recognition relies on process-wide state (application mode, start page), which CheckPage changes
 * and puts back, and EnsureEngineModel supplies the model it reads with.
 */
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/run/OcrModelSetup.h"

#include "foundation/services/ApplicationMode.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/VRObjectClassTable.h"
#include "settings/strings/StringTables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Truth columns are continuous, the engine's are pixel indices (see the header).
constexpr double kColumnShift = 0.5;

// One column of the text report. RowCells must deliver its cells in the order of kColumns, since
// FormatRow finds a cell's width by its index alone.
struct ReportColumn
{
    const char* pszHeader;
    // A minimum width in characters: a longer cell is not cut and pushes the rest of its row to
    // the right.
    int nWidth;
};

// The report's columns in order; later measures append theirs.
const ReportColumn kColumns[] = {
    {"page", 58},  {"engine", 9},  {"staves", 7}, {"matched", 8}, {"line err", 9},
    {"1-line", 7}, {"systems", 8}, {"slant", 12}, {"time", 7},    {"verdict", 7},
};

// Accepts JSON numbers only, so a missing key (an undefined value) or a number in quotes fails.
// The target is written before the finite check, so callers must go by the return value.
bool ReadNumber(const QJsonValue& value, double* pNumber)
{
    if (!value.isDouble())
        return false;
    *pNumber = value.toDouble();
    return std::isfinite(*pNumber);
}

// JSON has no integer type, so the value arrives as a double: 3.0 is taken, 3.5 is refused. The
// limit of 1e9 keeps the cast inside the range of int. On failure *pValue keeps its old value.
bool ReadInt(const QJsonObject& object, const char* pszKey, int* pValue)
{
    double d = 0;
    if (!ReadNumber(object.value(QLatin1String(pszKey)), &d) || d != std::floor(d) || std::fabs(d) > 1e9)
        return false;
    *pValue = static_cast<int>(d);
    return true;
}

// A line is [x0, y0, x1, y1]. The size is tested before the elements are read, and the chain stops
// at the first element that is not a number, so a failed line may be partly filled.
bool ReadTruthLine(const QJsonValue& value, TruthLine* pLine)
{
    QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() != 4)
        return false;
    return ReadNumber(a[0], &pLine->x0) && ReadNumber(a[1], &pLine->y0) && ReadNumber(a[2], &pLine->x1) &&
           ReadNumber(a[3], &pLine->y1);
}

// Lines are appended to pStaff, so it has to come in empty. On failure *pWhy holds the rest of a
// sentence that ReadPageTruth begins, as in "page.json: staff 2 has neither five lines nor one".
bool ReadTruthStaff(const QJsonValue& value, int nSystems, TruthStaff* pStaff, QString* pWhy)
{
    QJsonObject object = value.toObject();
    if (!value.isObject()) {
        *pWhy = QStringLiteral("is not an object");
        return false;
    }
    // System indices count from 0: with three systems, 0 to 2 are valid. CompareStaves loops over
    // that same range when it counts the staves of each system.
    if (!ReadInt(object, "system", &pStaff->nSystem) || pStaff->nSystem < 0 || pStaff->nSystem >= nSystems) {
        *pWhy = QStringLiteral("has no system index below the system count");
        return false;
    }
    QJsonArray lines = object.value(QStringLiteral("lines")).toArray();
    if (lines.size() != 5 && lines.size() != 1) {
        *pWhy = QStringLiteral("has neither five lines nor one");
        return false;
    }
    for (const QJsonValue& lineValue : lines) {
        TruthLine line;
        if (!ReadTruthLine(lineValue, &line)) {
            *pWhy = QStringLiteral("has a line that is not four numbers");
            return false;
        }
        pStaff->lines.append(line);
    }
    // The space is optional. Left at 0, it makes CompareStaves fall back to its smallest reach of
    // 2 pixels.
    double dSpace = 0;
    if (object.contains(QStringLiteral("space")) &&
        !ReadNumber(object.value(QStringLiteral("space")), &dSpace)) {
        *pWhy = QStringLiteral("has a space that is not a number");
        return false;
    }
    pStaff->dSpace = dSpace;
    return true;
}

double EngineLineY(const RecognizedStaff& staff, int nLine, int x)
{
    return staff.LineYFix(nLine, x) / 1024.0;
}

// Maps a continuous truth x to the pixel column that contains it: 100.0 gives 99.5 and rounds to
// 100, 100.9 gives 100.4 and also rounds to 100. Adding kColumnShift to the result leads back to
// the centre of that column.
int EngineColumn(double x)
{
    return static_cast<int>(std::lround(x - kColumnShift));
}

// Middle-line distance in pixels between a truth staff and an engine staff at the truth's centre.
double MiddleLineDistance(const TruthStaff& truth, const RecognizedStaff& staff)
{
    const TruthLine& middle = truth.MiddleLine();
    int x = EngineColumn((middle.x0 + middle.x1) / 2);
    // The truth is evaluated at the centre of the rounded column, not at the original x. Both
    // heights then belong to the same place, and rounding adds no error on a slanted line.
    double dTruth = middle.YAt(x + kColumnShift);
    return std::fabs(EngineLineY(staff, 2, x) - dTruth);
}

// Largest line distance of a pair at both ends of every truth line. Staves of different kinds are
// compared on their middle lines only.
double PairLineError(const TruthStaff& truth, const RecognizedStaff& staff, bool bSameKind)
{
    double dMax = 0;
    int nLines = truth.lines.size();
    for (int k = 0; k < nLines; ++k) {
        int nEngineLine = nLines == 1 ? 2 : k;
        // With a five-line truth against a one-line engine staff, only k = 2 gets past this test.
        if (!bSameKind && nEngineLine != 2)
            continue;
        const TruthLine& line = truth.lines[k];
        for (double xEnd : {line.x0, line.x1}) {
            int x = EngineColumn(xEnd);
            double dTruth = line.YAt(x + kColumnShift);
            dMax = std::max(dMax, std::fabs(EngineLineY(staff, nEngineLine, x) - dTruth));
        }
    }
    return dMax;
}

// The staff table of a page read enlarged by nFactor, in the pixels of the page as printed: every
// nFactor-th column of each line, at its height divided by the factor.
RecognizedStaffData ShrinkStaffData(const RecognizedStaffData& data, int nFactor)
{
    // The copy carries over what needs no scaling, such as the global slant: a slope is the same
    // at any size.
    RecognizedStaffData shrunk = data;
    shrunk.nPageStaffSpacing = data.nPageStaffSpacing / nFactor;
    for (RecognizedStaff& staff : shrunk.staves) {
        const int nLeft = staff.nLeft;
        // Both edges are rounded up, and nRight is exclusive. With factor 2, a staff from 101 to
        // 200 becomes 51 to 100. Rounding the left edge down to 50 would ask for column 100, which
        // lies before the first entry of the line.
        staff.nLeft = (nLeft + nFactor - 1) / nFactor;
        staff.nRight = std::max(staff.nLeft, (staff.nRight + nFactor - 1) / nFactor);
        staff.nSpacing /= nFactor;
        for (std::vector<int>& line : staff.lineY) {
            if (line.empty())
                continue;
            std::vector<int> columns;
            // Lines are indexed from the old left edge: in the example, column 51 reads entry 51 *
            // 2 - 101 = 1. The cap at the last entry covers a line that holds fewer columns than
            // the staff's width.
            const int nLast = static_cast<int>(line.size()) - 1;
            for (int x = staff.nLeft; x < staff.nRight; ++x)
                columns.push_back(line[static_cast<size_t>(std::min(x * nFactor - nLeft, nLast))] / nFactor);
            line = std::move(columns);
        }
    }
    return shrunk;
}

QString Ratio(int a, int b)
{
    return QStringLiteral("%1/%2").arg(a).arg(b);
}

} // namespace

double TruthLine::YAt(double x) const
{
    // A line without width has no slope; its middle height is returned instead of dividing by
    // zero. Otherwise the line is extended beyond its ends when x lies outside them.
    if (x1 == x0)
        return (y0 + y1) / 2;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

double PageTruth::Slant() const
{
    double dWeighted = 0;
    double dLength = 0;
    for (const TruthStaff& staff : staves) {
        for (const TruthLine& line : staff.lines) {
            double dx = line.x1 - line.x0;
            // Lines of zero or negative width have no usable slope and are left out; a page with
            // no other lines has a slant of 0.
            if (dx <= 0)
                continue;
            dWeighted += (line.y1 - line.y0) / dx * 1024.0 * dx;
            dLength += dx;
        }
    }
    return dLength > 0 ? dWeighted / dLength : 0;
}

bool StaffComparison::Passed() const
{
    // An engine staff is paired at most once, so equal found, expected and matched counts mean a
    // one-to-one match with nothing left over. A surplus staff fails the page even if every truth
    // staff was matched.
    return nFound == nExpected && nMatched == nExpected && nOneLineFound == nOneLineExpected && bSystemsAgree;
}

bool CorpusPageResult::Passed() const
{
    return problem.isEmpty() && staves.Passed();
}

// Returns false with a message in *pError for an unreadable file, invalid JSON, missing fields or
// a bad staff. One bad staff rejects the whole page, because comparing against part of the truth
// would give false counts.
bool CorpusCheck::ReadPageTruth(const QString& path, PageTruth* pTruth, QString* pError)
{
    *pTruth = PageTruth();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *pError = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *pError = QStringLiteral("%1 is not a JSON object").arg(path);
        return false;
    }
    QJsonObject root = document.object();
    if (!ReadInt(root, "dpi", &pTruth->nDpi) || !ReadInt(root, "width", &pTruth->nWidth) ||
        !ReadInt(root, "height", &pTruth->nHeight) || !ReadInt(root, "systems", &pTruth->nSystems) ||
        pTruth->nSystems < 0 || !root.value(QStringLiteral("staves")).isArray()) {
        *pError = QStringLiteral("%1 lacks dpi, width, height, systems or staves").arg(path);
        return false;
    }
    const QJsonArray staves = root.value(QStringLiteral("staves")).toArray();
    for (int i = 0; i < staves.size(); ++i) {
        TruthStaff staff;
        QString why;
        if (!ReadTruthStaff(staves[i], pTruth->nSystems, &staff, &why)) {
            *pError = QStringLiteral("%1: staff %2 %3").arg(path).arg(i).arg(why);
            *pTruth = PageTruth();
            return false;
        }
        pTruth->staves.append(staff);
    }
    return true;
}

// Pairs greedily in truth order: each truth staff takes the nearest engine staff still free.
// nPaired counts the pairs; nMatched counts those of the same kind whose line error is within
// kLineTolerance.
StaffComparison CorpusCheck::CompareStaves(const PageTruth& truth, const RecognizedStaffData& found)
{
    const std::vector<RecognizedStaff>& staves = found.staves;
    StaffComparison c;
    c.nFound = static_cast<int>(staves.size());
    c.nExpected = truth.staves.size();
    c.nSystemsExpected = truth.nSystems;
    c.nSystemsFound = found.SystemCount();
    c.nSlant = found.nGlobalSlant;
    c.dTruthSlant = truth.Slant();
    // Stays at -1 when nothing is paired, which the report shows as "-"; 0 would read as a perfect
    // fit.
    c.dMaxLineError = -1;
    for (int s = 0; s < c.nFound; ++s)
        c.nOneLineFound += staves[static_cast<size_t>(s)].bOneLine ? 1 : 0;

    std::vector<bool> used(static_cast<size_t>(c.nFound), false);
    bool bSystemsOfPairsAgree = true;
    for (const TruthStaff& staff : truth.staves) {
        c.nOneLineExpected += staff.IsOneLine() ? 1 : 0;
        // The nearest unused engine staff within half a staff space of the truth's middle line.
        double dReach = std::max(staff.dSpace / 2, 2.0);
        int nBest = -1;
        // Starting from the reach makes it the limit as well: with a space of 20, a staff 9.9
        // pixels away can pair and one exactly 10 away cannot. On a tie the earlier engine staff
        // is kept.
        double dBest = dReach;
        for (int s = 0; s < c.nFound; ++s) {
            if (used[static_cast<size_t>(s)])
                continue;
            double d = MiddleLineDistance(staff, staves[static_cast<size_t>(s)]);
            if (d < dBest) {
                dBest = d;
                nBest = s;
            }
        }
        if (nBest < 0)
            continue;
        used[static_cast<size_t>(nBest)] = true;
        c.nPaired += 1;
        bool bSameKind = (staves[static_cast<size_t>(nBest)].bOneLine != 0) == staff.IsOneLine();
        double dError = PairLineError(staff, staves[static_cast<size_t>(nBest)], bSameKind);
        c.dMaxLineError = std::max(c.dMaxLineError, dError);
        if (bSameKind && dError <= kLineTolerance)
            c.nMatched += 1;
        // Unpaired staves never reach this test. The count per system below catches them, for
        // example when a system lacks one staff but the number of systems is still right.
        if (staves[static_cast<size_t>(nBest)].nSystem != staff.nSystem)
            bSystemsOfPairsAgree = false;
    }
    // Every system must also hold as many staves as its truth.
    bool bSameSizes = true;
    for (int nSystem = 0; nSystem < truth.nSystems; ++nSystem) {
        int nTruth = 0;
        int nEngine = 0;
        for (const TruthStaff& staff : truth.staves)
            nTruth += staff.nSystem == nSystem ? 1 : 0;
        for (int s = 0; s < c.nFound; ++s)
            nEngine += staves[static_cast<size_t>(s)].nSystem == nSystem ? 1 : 0;
        bSameSizes = bSameSizes && nTruth == nEngine;
    }
    c.bSystemsAgree = c.nSystemsFound == c.nSystemsExpected && bSystemsOfPairsAgree && bSameSizes;
    return c;
}

// Tries the cheapest source first: a model already loaded, then the resource, and only if both
// fail one built by ModelWriter. False means that none of them gave a usable model.
bool CorpusCheck::EnsureEngineModel()
{
    if (IsOcrModelLoaded() || LoadOcrModelResource())
        return true;
    ModelWriter writer;
    std::vector<uint8_t> model;
    return writer.Build(&model) && SetOcrModelData(model.data(), static_cast<int>(model.size()));
}

// pFound and pBarFill are optional and are reset before anything can fail, so an early return
// leaves no values from a previous page. A failure that prevents measuring is reported in
// result.problem.
CorpusPageResult CorpusCheck::CheckPage(const QString& imagePath, const QString& truthPath,
                                        QVector<BuiltSymbol>* pFound, BarFillCount* pBarFill)
{
    CorpusPageResult result;
    result.page = QFileInfo(imagePath).completeBaseName();
    QElapsedTimer timer;
    timer.start();
    if (pFound)
        pFound->clear();
    if (pBarFill)
        *pBarFill = BarFillCount();

    PageTruth truth;
    QString error;
    // The truth is checked before the costly recognition, which would be wasted without it.
    if (!ReadPageTruth(truthPath, &truth, &error)) {
        result.problem = error;
        return result;
    }

    // The page goes the way every page of the application goes: a one-page scan project recognised by the
    // run (loading with the gamma setting, reduction to one bit, the orientation attempts, the builder). The
    // engine's answer for the attempt that recognised the page (else the first) is what is measured, and
    // the score the run built from it.
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    // Recognition runs in the scan layout, where a built score keeps the positions the page printed; any
    // other mode would place the notes by the notation layout's rules (time columns, voice shifts) and
    // measure those instead. The caller's mode comes back afterwards.
    struct ScanModeScope
    {
        // The initialiser runs before the constructor's body, so the caller's mode is saved before
        // scan mode is set. The destructor restores it on each way out of CheckPage.
        int nPrevious = ApplicationMode::Get();
        ScanModeScope() { ApplicationMode::Set(ApplicationMode::kScan); }
        ~ScanModeScope() { ApplicationMode::Set(nPrevious); }
    } scanMode;
    COCRMusic ocr;
    ocr.AddPage(CMString(imagePath), CMString(QFileInfo(imagePath).fileName()));
    std::vector<RecognizePageResult> attempts;
    // Wraps the recogniser without changing its answer: the run gets the complete page, while only
    // the status and staff table are copied for measuring. Each call adds one entry, so the
    // attempts stay in the order they were made.
    ocr.SetPageRecognizer([&attempts](std::unique_ptr<CxImage> pImage, const RecognizePageRequest& request) {
        RecognizePageResult page = RecognizePage(std::move(pImage), request);
        RecognizePageResult kept;
        kept.status = page.status;
        kept.staffData = page.staffData;
        attempts.push_back(std::move(kept));
        return page;
    });
    ocr.SetPageBuilder([pFound, pBarFill](CScScore* pScore, const OcrPageBuildInput& input,
                                          std::vector<int>* pWidths, std::vector<int>* pHeights) {
        // The input is const, so the hook goes into a copy. Without a request for symbols or bars,
        // or without a page result, the builder gets the input as it came.
        OcrPageBuildInput observed = input;
        if ((pFound || pBarFill) && input.pResult && input.pResult->pPages) {
            // The score is read back through the page's builder, which alone knows the page's scale.
            const SEMPage& enginePage = *input.pResult->pPages;
            observed.onBuilt = [pFound, pBarFill, &enginePage, &input](const CLoadSem& builder) {
                // The copy's callback replaces the run's own, so that one has to be called from
                // here or it would be lost.
                if (input.onBuilt)
                    input.onBuilt(builder);
                // Assigned rather than appended: if a page is built more than once, the last build
                // counts.
                if (pFound)
                    *pFound = CollectScoreSymbols(builder, enginePage, builder.GetPage());
                if (pBarFill)
                    *pBarFill = CountBarFill(builder.GetPage());
            };
        }
        return BuildOcrPage(pScore, observed, pWidths, pHeights);
    });
    // The project holds a single page, so the run has to begin at index 0 whatever start page is
    // set globally. The exchange saves the old value in the same step, and it is put back after
    // the run.
    const int nStartPage = g_nOcrStartPage.exchange(0);
    ocr.RecognizeFiles(nullptr);
    g_nOcrStartPage = nStartPage;
    // A page read enlarged reports the enlarged page's pixels; the truth holds the file's.
    const int nEnlargement = ocr.GetPageEnlargement();
    if (nEnlargement > 1) {
        // Symbols and staff tables are in pixels and need scaling back. The bar counts are plain
        // numbers and stay as they are.
        if (pFound) {
            for (BuiltSymbol& symbol : *pFound) {
                symbol.x /= nEnlargement;
                symbol.y /= nEnlargement;
            }
        }
        for (RecognizePageResult& attempt : attempts)
            attempt.staffData = ShrinkStaffData(attempt.staffData, nEnlargement);
    }
    // The score is dropped only after the builder's hook has read the symbols and bars from it.
    ocr.DeleteScore();
    // No attempt means that the recogniser was never called, so there is nothing to measure.
    if (attempts.empty()) {
        result.problem = QStringLiteral("cannot read %1").arg(imagePath);
        return result;
    }
    // Takes the first successful attempt, or the first of all if none succeeded: for failed, ok,
    // ok it is the second.
    const RecognizePageResult* pPage = &attempts.front();
    for (const RecognizePageResult& attempt : attempts) {
        if (attempt.IsOk()) {
            pPage = &attempt;
            break;
        }
    }
    result.engineResult = QString::fromLatin1(pPage->StatusText());
    // After an exception the staff table is not compared. The expected counts are still filled in,
    // so the page's staves count as missed in the summary. Other failures are compared with
    // whatever staves they report.
    if (pPage->status == RecognizeStatus::Exception) {
        result.staves = StaffComparison();
        result.staves.nExpected = truth.staves.size();
        result.staves.nSystemsExpected = truth.nSystems;
        result.staves.dMaxLineError = -1;
    } else {
        result.staves = CompareStaves(truth, pPage->staffData);
    }
    result.dSeconds = timer.nsecsElapsed() / 1e9;
    return result;
}

// Pages come back sorted by name. Patterns are wildcards that must fit the whole name without
// ".png", so "*-noise" finds the noise variants; one fitting pattern is enough, and an empty list
// selects every page.
QStringList CorpusCheck::ListPages(const QString& folder, const QStringList& patterns)
{
    QDir pages(QDir(folder).filePath(QStringLiteral("pages")));
    QStringList names = pages.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QVector<QRegularExpression> filters;
    for (const QString& pattern : patterns)
        filters.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)));
    QStringList paths;
    for (const QString& name : names) {
        // Only the last suffix is removed, so a variant's name with a dot survives:
        // "a-1-rot-1.2.png" gives "a-1-rot-1.2". TruthPathFor cuts the name the same way.
        QString base = QFileInfo(name).completeBaseName();
        bool bWanted = filters.isEmpty();
        for (const QRegularExpression& filter : filters)
            bWanted = bWanted || filter.match(base).hasMatch();
        if (bWanted)
            paths.append(pages.filePath(name));
    }
    return paths;
}

// The truth shares the image's base name: "a-1-rot-1.2.png" belongs to "truth/a-1-rot-1.2.json"
// under the corpus folder.
QString CorpusCheck::TruthPathFor(const QString& folder, const QString& imagePath)
{
    return QDir(folder).filePath(
        QStringLiteral("truth/%1.json").arg(QFileInfo(imagePath).completeBaseName()));
}

QStringList CorpusCheck::RowHeaders()
{
    QStringList headers;
    for (const ReportColumn& column : kColumns)
        headers.append(QString::fromLatin1(column.pszHeader));
    return headers;
}

// Both branches give ten cells, one for each entry of kColumns. A new column needs a cell in both,
// or the cells after it land under the wrong header.
QStringList CorpusCheck::RowCells(const CorpusPageResult& result)
{
    const StaffComparison& c = result.staves;
    QStringList cells;
    cells << result.page;
    if (!result.problem.isEmpty()) {
        cells << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-")
              << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-")
              << QString::number(result.dSeconds, 'f', 2) << QStringLiteral("FAIL: ") + result.problem;
        return cells;
    }
    // A "!" after the systems ratio marks a wrong grouping that the numbers alone may hide: "3/3!"
    // has the right number of systems but staves in the wrong ones. The slant is the engine's
    // value, then the truth's.
    cells << result.engineResult << Ratio(c.nFound, c.nExpected) << Ratio(c.nMatched, c.nExpected)
          << (c.dMaxLineError < 0 ? QStringLiteral("-") : QString::number(c.dMaxLineError, 'f', 2))
          << Ratio(c.nOneLineFound, c.nOneLineExpected)
          << Ratio(c.nSystemsFound, c.nSystemsExpected) + (c.bSystemsAgree ? QString() : QStringLiteral("!"))
          << QStringLiteral("%1/%2").arg(c.nSlant).arg(std::lround(c.dTruthSlant))
          << QString::number(result.dSeconds, 'f', 2)
          << (result.Passed() ? QStringLiteral("ok") : QStringLiteral("FAIL"));
    return cells;
}

QString CorpusCheck::FormatRow(const QStringList& cells)
{
    QString row;
    int nColumns = static_cast<int>(sizeof kColumns / sizeof kColumns[0]);
    for (int i = 0; i < cells.size(); ++i) {
        // Cells beyond the known columns get width 0 and are added unpadded after a space.
        int nWidth = i < nColumns ? kColumns[i].nWidth : 0;
        if (i == 0)
            row += cells[i].leftJustified(nWidth);
        else
            row += QLatin1Char(' ') + cells[i].rightJustified(nWidth);
    }
    return row;
}

QString CorpusCheck::SummaryLine(const QVector<CorpusPageResult>& results, double dSeconds)
{
    int nPassed = 0;
    int nFound = 0;
    int nExpected = 0;
    int nMatched = 0;
    int nSystemsRight = 0;
    int nProblems = 0;
    double dMaxError = -1;
    for (const CorpusPageResult& result : results) {
        nPassed += result.Passed() ? 1 : 0;
        if (!result.problem.isEmpty()) {
            // Pages that could not be measured stay in the page total but add nothing to the sums.
            // They are also taken off the systems ratio: with 10 pages, 2 of them unmeasured and 7
            // right, it reads "7/8".
            nProblems += 1;
            continue;
        }
        nFound += result.staves.nFound;
        nExpected += result.staves.nExpected;
        nMatched += result.staves.nMatched;
        nSystemsRight += result.staves.bSystemsAgree ? 1 : 0;
        dMaxError = std::max(dMaxError, result.staves.dMaxLineError);
    }
    QString line =
        QStringLiteral("pages %1, passed %2; staves matched %3 (found %4); largest line error %5 px; "
                       "systems right on %6 pages")
            .arg(results.size())
            .arg(nPassed)
            .arg(Ratio(nMatched, nExpected))
            .arg(nFound)
            .arg(dMaxError < 0 ? QStringLiteral("-") : QString::number(dMaxError, 'f', 2))
            .arg(Ratio(nSystemsRight, results.size() - nProblems));
    if (nProblems > 0)
        line += QStringLiteral("; %1 not measured").arg(nProblems);
    return line + QStringLiteral("; %1 s").arg(dSeconds, 0, 'f', 1);
}
