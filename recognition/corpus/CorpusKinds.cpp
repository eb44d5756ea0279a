// Clef kinds and flag lines of a page's truth, read from the ink inside the truth's boxes: the truth names a
// glyph's outline by a key of its own, not by what it means.

#include "recognition/corpus/CorpusCheck.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsDark(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

const TruthStaff* NearestStaff(const PageTruth& truth, double x, double y)
{
    const TruthStaff* best = nullptr;
    double bestDistance = 0;
    for (const TruthStaff& staff : truth.staves) {
        const double d = std::fabs(staff.MiddleLine().YAt(x) - y);
        if (!best || d < bestDistance) {
            best = &staff;
            bestDistance = d;
        }
    }
    return best;
}

// Whether row y at column x lies on one of the staff's lines (within a pixel and a half of its middle): such
// a pixel is the line's, whatever crosses it.
bool OnStaffLine(const TruthStaff& staff, double x, int y)
{
    for (const TruthLine& line : staff.lines) {
        if (std::fabs(line.YAt(x) - (y + 0.5)) <= 1.5)
            return true;
    }
    return false;
}

struct Run
{
    int nFirst;
    int nLast; // inclusive
};

// The runs of rows of a box that hold ink, a row of no ink parting two runs.
QVector<Run> InkedRowRuns(const QImage& image, int x0, int x1, int y0, int y1)
{
    QVector<Run> runs;
    bool inRun = false;
    for (int y = y0; y <= y1; ++y) {
        bool ink = false;
        for (int x = x0; x <= x1 && !ink; ++x)
            ink = IsDark(image, x, y);
        if (ink && !inRun)
            runs.append(Run{y, y});
        if (ink)
            runs.last().nLast = y;
        inRun = ink;
    }
    return runs;
}

QString ClefKindOfBox(const PageTruth& truth, const TruthSymbol& box, const QImage& image)
{
    const double cx = (box.x0 + box.x1) / 2;
    const TruthStaff* staff = NearestStaff(truth, cx, (box.y0 + box.y1) / 2);
    if (!staff || staff->dSpace <= 0 || staff->IsOneLine())
        return QStringLiteral("other");
    const double space = staff->dSpace;
    const double top = staff->lines.first().YAt(cx);
    const int x0 = static_cast<int>(std::floor(box.x0)), x1 = static_cast<int>(std::ceil(box.x1)) - 1;
    const int y0 = static_cast<int>(std::floor(box.y0)), y1 = static_cast<int>(std::ceil(box.y1)) - 1;
    const QVector<Run> runs = InkedRowRuns(image, x0, x1, y0, y1);
    if (runs.isEmpty())
        return QStringLiteral("other");
    int body = 0;
    for (int i = 1; i < runs.size(); ++i) {
        if (runs[i].nLast - runs[i].nFirst > runs[body].nLast - runs[body].nFirst)
            body = i;
    }
    // An octave figure: a blot of its own beside the body.
    QString figure;
    auto figureOf = [&](const Run& run, const QString& side) {
        const double height = run.nLast - run.nFirst + 1;
        if (height < 0.5 * space || height > 1.6 * space)
            return;
        int left = x1, right = x0;
        for (int y = run.nFirst; y <= run.nLast; ++y)
            for (int x = x0; x <= x1; ++x)
                if (IsDark(image, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        figure = side + (right - left + 1 > 1.1 * space ? QStringLiteral("15") : QStringLiteral("8"));
    };
    if (body > 0)
        figureOf(runs[body - 1], QStringLiteral("+"));
    if (body + 1 < runs.size())
        figureOf(runs[body + 1], QStringLiteral("-"));
    const double bodyTop = (runs[body].nFirst - top) / space;
    const double bodyBottom = (runs[body].nLast + 1 - top) / space;
    const double height = bodyBottom - bodyTop;
    // Lines counted from the bottom, 1 to 5; a reference y (spaces below the top line) stands on line 5 - y.
    auto lineOf = [](double y) {
        return QString::number(std::clamp(5 - static_cast<int>(std::lround(y)), 1, 5));
    };
    if (height >= 5.5)
        return QStringLiteral("G") + lineOf(bodyTop + 0.65 * height) + figure;
    int tallest = 0;
    const int bodyRows = runs[body].nLast - runs[body].nFirst + 1;
    int rowsOffLines = 0;
    for (int y = runs[body].nFirst; y <= runs[body].nLast; ++y)
        rowsOffLines += OnStaffLine(*staff, x0, y) ? 0 : 1;
    for (int x = x0; x <= x0 + (x1 - x0) / 4; ++x) {
        int ink = 0;
        for (int y = runs[body].nFirst; y <= runs[body].nLast; ++y)
            ink += !OnStaffLine(*staff, x, y) && IsDark(image, x, y) ? 1 : 0;
        tallest = std::max(tallest, ink);
    }
    if (bodyRows > 0 && rowsOffLines > 0 && tallest >= 0.9 * rowsOffLines)
        return QStringLiteral("C") + lineOf((bodyTop + bodyBottom) / 2) + figure;
    return QStringLiteral("F") + lineOf(bodyTop + 1) + figure;
}

// The printed lines of a flag: the strokes a column through the flag crosses, a staff line's pixels taken
// as whatever lies on either side; the fewest of three columns, where an eighth's curled tail is not crossed
// twice.
int FlagLinesOfBox(const PageTruth& truth, const TruthSymbol& box, const QImage& image)
{
    const TruthStaff* staff = NearestStaff(truth, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
    const int y0 = static_cast<int>(std::floor(box.y0)), y1 = static_cast<int>(std::ceil(box.y1)) - 1;
    int fewest = 0;
    for (const double share : {0.3, 0.45, 0.6}) {
        const int x = static_cast<int>(box.x0 + share * (box.x1 - box.x0));
        int runs = 0, length = 0;
        bool inRun = false;
        for (int y = y0; y <= y1 + 1; ++y) {
            if (staff && y <= y1 && OnStaffLine(*staff, x, y))
                continue;
            const bool dark = y <= y1 && IsDark(image, x, y);
            if (dark) {
                ++length;
                inRun = true;
            } else if (inRun) {
                runs += length >= 2 ? 1 : 0;
                inRun = false;
                length = 0;
            }
        }
        fewest = fewest == 0 ? runs : std::min(fewest, runs);
    }
    return std::clamp(fewest, 1, 4);
}

} // namespace

void CorpusCheck::MeasureTruthInk(const PageTruth& truth, const QImage& image, QVector<TruthSymbol>* pSymbols)
{
    if (!pSymbols || image.isNull())
        return;
    QVector<TruthSymbol> measured;
    measured.reserve(pSymbols->size());
    for (TruthSymbol symbol : *pSymbols) {
        if (symbol.cls == QLatin1String("clef"))
            symbol.kind = ClefKindOfBox(truth, symbol, image);
        const int copies = symbol.cls == QLatin1String("flag") ? FlagLinesOfBox(truth, symbol, image) : 1;
        for (int i = 0; i < copies; ++i)
            measured.append(symbol);
    }
    *pSymbols = measured;
}

QString CorpusCheck::ClefKindOfType(int clefType)
{
    switch (clefType) {
    case 1:
        return QStringLiteral("G2");
    case 2:
        return QStringLiteral("F4");
    case 3:
    case 4:
    case 5:
    case 6:
        return QStringLiteral("C%1").arg(clefType - 2);
    case 9:
        return QStringLiteral("G2+8");
    case 10:
        return QStringLiteral("G2-8");
    case 11:
        return QStringLiteral("F4+8");
    case 12:
        return QStringLiteral("F4-8");
    default:
        return QStringLiteral("other");
    }
}
