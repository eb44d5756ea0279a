#include "EngineModelMaker.h"

#include "BitmapLabeller.h"

#include "platform/imaging/CxImage.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/run/COCRMusic.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

struct LabelCode
{
    const char* pszLabel;
    int nCode;
};

// The symbol codes the engine's later stages act on: accidentals, flags, the dot, clefs (treble, C, bass by
// their reference line), rests by duration, note marks, the dynamic letters p and f, and the digits and
// signs of time signatures.
const LabelCode kLabelCodes[] = {
    {"acc.flat", 45},       {"acc.sharp", 46},     {"acc.natural", 47},    {"acc.dflat", 73},
    {"acc.dsharp", 74},     {"flag.8th.up", 41},   {"flag.16th.up", 42},   {"flag.32nd.up", 68},
    {"flag.64th.up", 69},   {"flag.8th.down", 43}, {"flag.16th.down", 44}, {"flag.32nd.down", 70},
    {"flag.64th.down", 71}, {"dot", 48},           {"clef.treble", 58},    {"clef.alto", 59},
    {"clef.tenor", 59},     {"clef.bass", 60},     {"rest.breve", 109},    {"rest.whole", 57},
    {"rest.half", 56},      {"rest.quarter", 55},  {"rest.8th", 54},       {"rest.16th", 53},
    {"rest.32nd", 82},      {"rest.64th", 106},    {"art.staccato", 49},   {"art.tenuto", 50},
    {"art.accent", 51},     {"fermata.up", 52},    {"fermata.down", 81},   {"dyn.p", 302},
    {"dyn.f", 305},         {"time.0", 400},       {"time.1", 401},        {"time.2", 402},
    {"time.3", 403},        {"time.4", 404},       {"time.5", 405},        {"time.6", 406},
    {"time.7", 407},        {"time.8", 408},       {"time.9", 409},        {"time.common", 490},
    {"time.cut", 491},
};

// The dynamic letters p and f, whose templates are made per group of like shapes: a mean over the many faces
// the pages draw them in weighs every cell lightly and takes other ink for "p" and "f" (on held-out pages of
// our own, three groups made a seventh fewer false finds for the same true ones). Digits, rests and
// accidentals keep one mean template each: per group they found fewer on those pages (rests 0.72 of the
// truth against 0.77).
const int kGroupedCodes[] = {302, 305};

// Hand-copied drawings of a symbol make a template of their own beside the engraved ones: a brush sharp or
// rest averaged into the engraved template would blur both. Their sets are keyed by the code plus this.
constexpr int kHandSet = 1 << 20;

// The box the head scoring crops around a candidate, per kind: widening of the head's width on each side
// and half height in staff spaces.
struct HeadBox
{
    double dWiden;
    double dHalfHeight;
};
HeadBox HeadBoxOf(int nKind)
{
    switch (nKind) {
    case 2:
        return {0.105, 0.66};
    case 4:
        return {0.07, 0.41};
    default:
        return {0.105, 0.62};
    }
}

int FixToInt(long long v)
{
    return static_cast<int>((v + 512) >> 10);
}

// The page as bytes (1 = black), top row first.
struct PageBytes
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> bytes;
    uint8_t At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= nWidth || y >= nHeight ? 0 : bytes[static_cast<size_t>(y) * nWidth + x];
    }
};

PageBytes PageBytesOf(const CxImage& page, bool bStoredTopFirst)
{
    PageBytes out;
    out.nWidth = page.GetWidth();
    out.nHeight = page.GetHeight();
    out.bytes.assign(static_cast<size_t>(out.nWidth) * out.nHeight, 0);
    for (int y = 0; y < out.nHeight; ++y) {
        const int nStored = bStoredTopFirst ? y : out.nHeight - 1 - y;
        for (int x = 0; x < out.nWidth; ++x)
            out.bytes[static_cast<size_t>(y) * out.nWidth + x] = page.GetPixelIndex(x, nStored) == 0 ? 1 : 0;
    }
    return out;
}

double InkShare(const PageBytes& page, const QVector<LabelledBox>& boxes)
{
    long long nInk = 0, nAll = 0;
    for (const LabelledBox& box : boxes) {
        for (int y = int(box.box.top()); y < int(std::ceil(box.box.bottom())); ++y)
            for (int x = int(box.box.left()); x < int(std::ceil(box.box.right())); ++x) {
                nInk += page.At(x, y);
                ++nAll;
            }
    }
    return nAll ? double(nInk) / nAll : 0;
}

const TruthStaff* NearestStaff(const PageTruth& truth, double x, double y)
{
    const TruthStaff* pBest = nullptr;
    double dBest = 0;
    for (const TruthStaff& staff : truth.staves) {
        const double d = std::fabs(staff.MiddleLine().YAt(x) - y);
        if (!pBest || d < dBest) {
            pBest = &staff;
            dBest = d;
        }
    }
    return pBest;
}

// The crop the head scoring takes around a head whose columns are nLeft .. nRight and whose centre row is
// dCentreY, with pinholes filled, measured into its feature grid. False when it does not fit.
bool HeadFeatures(const PageBytes& page, double dCentreY, int nLeft, int nRight, int nKind, double dSpace,
                  std::vector<uint8_t>* pFeatures)
{
    const HeadBox box = HeadBoxOf(nKind);
    const long long nSpacing = std::llround(dSpace * 1024);
    const long long nCentre = std::llround(dCentreY * 1024);
    const long long g = std::llround(nSpacing * box.dHalfHeight);
    const int nTop = FixToInt(nCentre - g);
    const int nHeight = FixToInt(nCentre + g) - nTop;
    const int nBoxLeft = static_cast<int>(std::lround(nLeft - box.dWiden * (nRight - nLeft)));
    const int nWidth = static_cast<int>(std::lround(nRight + box.dWiden * (nRight - nLeft))) - nBoxLeft;
    if (nWidth <= 0 || nHeight <= 0 || nWidth >= kFeatureImageLimit || nHeight >= kFeatureImageLimit)
        return false;
    std::vector<uint8_t> grid(static_cast<size_t>(nWidth) * nHeight);
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c)
            grid[static_cast<size_t>(r) * nWidth + c] = page.At(nBoxLeft + c, nTop + r);
    FillPinholes(grid.data(), nHeight, nWidth);
    pFeatures->assign(kFeatureGridBytes, 0);
    ComputeHeadFeatures(pFeatures->data(), grid.data(), nWidth, nHeight);
    return true;
}

// The symbol in its box as the symbol stages see it: the staff lines taken out where they only cross (the
// black run through a line row is no longer than the line), then measured into its 94 feature bytes.
bool SymbolFeatures(const PageBytes& page, const QRectF& box, const TruthStaff* pStaff, double dSpace,
                    std::vector<uint8_t>* pFeatures, int* pnWidth, int* pnHeight)
{
    const int x0 = static_cast<int>(std::floor(box.left())), y0 = static_cast<int>(std::floor(box.top()));
    const int x1 = static_cast<int>(std::ceil(box.right())), y1 = static_cast<int>(std::ceil(box.bottom()));
    const int nWidth = x1 - x0, nHeight = y1 - y0;
    if (nWidth <= 0 || nHeight <= 0 || nWidth >= kFeatureImageLimit || nHeight >= kFeatureImageLimit)
        return false;
    std::vector<uint8_t> grid(static_cast<size_t>(nWidth) * nHeight);
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c)
            grid[static_cast<size_t>(r) * nWidth + c] = page.At(x0 + c, y0 + r);
    if (pStaff) {
        const int nLineRun = std::max(2, static_cast<int>(std::lround(dSpace * 0.2)));
        for (int c = 0; c < nWidth; ++c) {
            const double x = x0 + c + 0.5;
            for (const TruthLine& line : pStaff->lines) {
                const int nRow = static_cast<int>(std::floor(line.YAt(x))) - y0;
                if (nRow < 0 || nRow >= nHeight || !grid[static_cast<size_t>(nRow) * nWidth + c])
                    continue;
                int a = nRow, b = nRow;
                while (a > 0 && page.At(x0 + c, y0 + a - 1))
                    --a;
                while (b < nHeight - 1 && page.At(x0 + c, y0 + b + 1))
                    ++b;
                if (b - a + 1 <= nLineRun)
                    for (int r = a; r <= b; ++r)
                        grid[static_cast<size_t>(r) * nWidth + c] = 0;
            }
        }
    }
    pFeatures->assign(kSymbolFeatureBytes, 0);
    MakeSymbolFeatures(pFeatures->data(), grid.data(), nWidth, nHeight,
                       static_cast<int>(std::lround(dSpace * 1024)));
    *pnWidth = nWidth;
    *pnHeight = nHeight;
    return true;
}

int BestHeadDistance(const std::vector<uint8_t>& features, const std::vector<std::vector<uint8_t>>& templates)
{
    int nBest = -1;
    for (const std::vector<uint8_t>& t : templates) {
        const int d = FeatureDistance(features.data(), t.data(), kFeatureGridBytes);
        if (nBest < 0 || d < nBest)
            nBest = d;
    }
    return nBest;
}

// Where a head stands decides which lines cross its box: a head on a line has that line through its middle; a
// head in a space between two lines has one along its top and one along its bottom; a head in a space
// beyond the staff has a line on one side only, the staff's outer line or a ledger. A template of all spaces
// blurs the two edges, and a head above its ledger (common in every part that goes high) in a face of other
// proportions is then judged far from it; the heads beyond the staff have templates of their own besides.
enum HeadPlace
{
    kOnLine,
    kBetweenLines,
    kLineBelow,
    kLineAbove,
    kHeadPlaces
};

// nStep counts half spaces down from the staff's top line; the bottom line is at nLastLineStep.
HeadPlace HeadPlaceOf(long nStep, long nLastLineStep)
{
    if (nStep % 2 == 0)
        return kOnLine;
    return nStep < 0 ? kLineBelow : nStep > nLastLineStep ? kLineAbove : kBetweenLines;
}

struct HeadSet
{
    std::vector<std::vector<uint8_t>> samples[kHeadPlaces];
    std::vector<std::vector<uint8_t>> negatives;
};

// Installs a weighted-difference table for the distances the tool measures and puts the previous one back.
class WeightTableScope
{
public:
    explicit WeightTableScope(const std::vector<uint8_t>& table) : m_pPrevious(gpWeightedDifferenceTable)
    {
        gpWeightedDifferenceTable = table.data();
    }
    ~WeightTableScope() { gpWeightedDifferenceTable = m_pPrevious; }

private:
    const uint8_t* m_pPrevious;
};

int Percentile(std::vector<int> values, double dShare)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(dShare * (values.size() - 1) + 0.5));
    return values[i];
}

// Letter prototypes of a..z, A..Z and 0..9 drawn from a TrueType font at 40 pixels.
int AddLetters(ModelWriter* pWriter, const QString& fontPath)
{
    QRawFont font(fontPath, 40);
    if (!font.isValid())
        return 0;
    QString letters;
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = '0'; c <= '9'; ++c)
        letters += QLatin1Char(c);
    int nAdded = 0;
    for (const QChar letter : letters) {
        const QVector<quint32> glyphs = font.glyphIndexesForString(QString(letter));
        if (glyphs.size() != 1)
            continue;
        const QImage image = font.alphaMapForGlyph(glyphs[0], QRawFont::PixelAntialiasing);
        if (image.isNull())
            continue;
        // The glyph's tight box at half coverage, as a binarised page would keep it.
        int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) >= 128 || qAlpha(image.pixel(x, y)) >= 128 ||
                    (image.format() == QImage::Format_Indexed8 && image.pixelIndex(x, y) >= 128)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < x0 || y1 < y0)
            continue;
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint8_t> glyph(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int v = image.format() == QImage::Format_Indexed8 ? image.pixelIndex(x0 + x, y0 + y)
                                                                        : qAlpha(image.pixel(x0 + x, y0 + y));
                glyph[static_cast<size_t>(y) * w + x] = v >= 128 ? 1 : 0;
            }
        if (pWriter->AddLetterPrototype(static_cast<uint8_t>(letter.toLatin1()), glyph.data(), w, h))
            ++nAdded;
    }
    return nAdded;
}

} // namespace

int EngineSymbolCode(const QString& label)
{
    for (const LabelCode& entry : kLabelCodes)
        if (label == QLatin1String(entry.pszLabel))
            return entry.nCode;
    return 0;
}

int EngineHeadKind(const QString& label)
{
    if (label == QLatin1String("head.filled"))
        return 0;
    if (label == QLatin1String("head.open"))
        return 1;
    if (label == QLatin1String("head.whole"))
        return 2;
    if (label == QLatin1String("head.small"))
        return 4;
    return -1;
}

int HeadAcceptanceLimit(int nKind)
{
    return nKind == 0 ? 3400 : nKind == 1 ? 3200 : 3000;
}

std::vector<uint8_t> TemplatePairs(const std::vector<std::vector<uint8_t>>& features, int nBytes)
{
    std::vector<uint8_t> pairs(static_cast<size_t>(2 * nBytes), 0);
    if (features.empty())
        return pairs;
    for (int i = 0; i < nBytes; ++i) {
        double dSum = 0, dSquares = 0;
        for (const std::vector<uint8_t>& f : features) {
            dSum += f[static_cast<size_t>(i)];
            dSquares += double(f[static_cast<size_t>(i)]) * f[static_cast<size_t>(i)];
        }
        const double n = static_cast<double>(features.size());
        const double dMean = dSum / n;
        const double dSpread = std::sqrt(std::max(0.0, dSquares / n - dMean * dMean));
        pairs[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(std::lround(std::clamp(dMean, 0.0, 255.0)));
        pairs[static_cast<size_t>(2 * i + 1)] =
            static_cast<uint8_t>(std::lround(std::clamp(255.0 * 8.0 / (8.0 + dSpread), 8.0, 255.0)));
    }
    return pairs;
}

std::vector<int> FeatureGroups(const std::vector<std::vector<uint8_t>>& features, int nGroups, int nLeast)
{
    const size_t n = features.size();
    std::vector<int> groups(n, 0);
    if (nGroups <= 1 || n < static_cast<size_t>(2 * nLeast))
        return groups;
    // The engine's own weighting of the bytes: the grid once, aspect and sizes eight times.
    auto distance = [](const std::vector<uint8_t>& f, const std::vector<double>& centre) {
        double d = 0;
        for (size_t i = 0; i < f.size(); ++i)
            d += (i < static_cast<size_t>(kFeatureGridBytes) ? 1.0 : 8.0) * std::fabs(f[i] - centre[i]);
        return d;
    };
    auto asCentre = [](const std::vector<uint8_t>& f) { return std::vector<double>(f.begin(), f.end()); };
    // Farthest-point seeds from the first sample: the same samples give the same groups.
    std::vector<std::vector<double>> centres{asCentre(features[0])};
    std::vector<double> nearest(n, 1e300);
    while (static_cast<int>(centres.size()) < nGroups) {
        size_t farthest = 0;
        for (size_t k = 0; k < n; ++k) {
            nearest[k] = std::min(nearest[k], distance(features[k], centres.back()));
            if (nearest[k] > nearest[farthest])
                farthest = k;
        }
        centres.push_back(asCentre(features[farthest]));
    }
    for (int nPass = 0; nPass < 10; ++nPass) {
        bool bMoved = false;
        for (size_t k = 0; k < n; ++k) {
            int nBest = 0;
            double dBest = 1e300;
            for (size_t g = 0; g < centres.size(); ++g) {
                const double d = distance(features[k], centres[g]);
                if (d < dBest) {
                    dBest = d;
                    nBest = static_cast<int>(g);
                }
            }
            bMoved = bMoved || groups[k] != nBest;
            groups[k] = nBest;
        }
        std::vector<std::vector<double>> sums(centres.size(), std::vector<double>(features[0].size(), 0.0));
        std::vector<int> counts(centres.size(), 0);
        for (size_t k = 0; k < n; ++k) {
            ++counts[static_cast<size_t>(groups[k])];
            for (size_t i = 0; i < features[k].size(); ++i)
                sums[static_cast<size_t>(groups[k])][i] += features[k][i];
        }
        for (size_t g = 0; g < centres.size(); ++g)
            if (counts[g] > 0)
                for (size_t i = 0; i < sums[g].size(); ++i)
                    centres[g][i] = sums[g][i] / counts[g];
        if (!bMoved && nPass > 0)
            break;
    }
    // A group too small for a template of its own joins the nearest large one.
    std::vector<int> counts(centres.size(), 0);
    for (int g : groups)
        ++counts[static_cast<size_t>(g)];
    for (size_t k = 0; k < n; ++k) {
        if (counts[static_cast<size_t>(groups[k])] >= nLeast)
            continue;
        double dBest = 1e300;
        for (size_t g = 0; g < centres.size(); ++g) {
            if (counts[g] < nLeast)
                continue;
            const double d = distance(features[k], centres[g]);
            if (d < dBest) {
                dBest = d;
                groups[k] = static_cast<int>(g);
            }
        }
    }
    // Numbered 0, 1, ... in the order of their first sample.
    std::map<int, int> renumber;
    for (int& g : groups) {
        auto it = renumber.emplace(g, static_cast<int>(renumber.size())).first;
        g = it->second;
    }
    return groups;
}

std::vector<uint8_t> ScaledWeightTable(double dScale)
{
    std::vector<uint8_t> table(static_cast<size_t>(kWeightedDifferenceTableBytes));
    for (int w = 0; w < 256; ++w)
        for (int d = 0; d < 256; ++d) {
            const double v = std::floor(dScale * (w + 1) * d / 64.0);
            table[static_cast<size_t>(w) * 256 + d] = static_cast<uint8_t>(std::min(255.0, v));
        }
    return table;
}

QStringList EngineModelResult::Report() const
{
    QStringList lines;
    lines << QStringLiteral("pages %1, weighted-difference scale %2, letters %3")
                 .arg(nPages)
                 .arg(dScale, 0, 'f', 4)
                 .arg(nLetters);
    lines << QStringLiteral(
                 "head kind | samples | templates | accepted | median | 99.5%% | limit | others accepted")
                 .replace(QStringLiteral("%%"), QStringLiteral("%"));
    for (const HeadKindFigures& h : heads)
        lines << QStringLiteral("%1 | %2 | %3 | %4 (%5 %) | %6 | %7 | %8 | %9 of %10")
                     .arg(h.nKind)
                     .arg(h.nSamples)
                     .arg(h.nTemplates)
                     .arg(h.nAccepted)
                     .arg(h.nSamples ? 100.0 * h.nAccepted / h.nSamples : 0.0, 0, 'f', 2)
                     .arg(h.nMedian)
                     .arg(h.nHigh)
                     .arg(HeadAcceptanceLimit(h.nKind))
                     .arg(h.nNegativesAccepted)
                     .arg(h.nNegatives);
    QStringList codes;
    for (const auto& s : symbols)
        codes << QStringLiteral("%1:%2").arg(s.first).arg(s.second);
    lines << QStringLiteral("symbol templates (code:samples): ") + codes.join(QLatin1Char(' '));
    return lines;
}

EngineModelResult MakeEngineModel(const QString& samples, const QString& modelPath,
                                  const EngineModelOptions& options)
{
    EngineModelResult result;
    const QStringList pages = CorpusCheck::ListPages(samples, options.patterns);
    if (pages.isEmpty()) {
        result.message = QStringLiteral("no pages in %1/pages").arg(samples);
        return result;
    }
    PrepareSymbolFeatureTables();
    std::map<int, HeadSet> heads;
    for (int nKind : {0, 1, 2, 4})
        heads[nKind];
    struct SymbolSet
    {
        std::vector<std::vector<uint8_t>> features;
        std::vector<QPointF> sizes; // width and height, staff spaces
    };
    std::map<int, SymbolSet> symbols;

    COCRMusic loader;
    for (const QString& imagePath : pages) {
        const QString truthPath = CorpusCheck::TruthPathFor(samples, imagePath);
        PageTruth truth;
        QVector<LabelledBox> boxes;
        QString error;
        if (!CorpusCheck::ReadPageTruth(truthPath, &truth, &error) ||
            !ReadLabelledBoxes(truthPath, &boxes, &error)) {
            result.message = error;
            return result;
        }
        std::unique_ptr<CxImage> image = loader.LoadPageImage(CMString(imagePath));
        if (!image || truth.staves.isEmpty()) {
            result.message = QStringLiteral("cannot load %1").arg(imagePath);
            return result;
        }
        ++result.nPages;
        // The loaded page's rows may be stored either way; the truth's boxes hold the ink.
        PageBytes page = PageBytesOf(*image, true);
        if (InkShare(page, boxes) < InkShare(PageBytesOf(*image, false), boxes))
            page = PageBytesOf(*image, false);

        for (const LabelledBox& box : boxes) {
            const QPointF centre = box.box.center();
            const TruthStaff* pStaff = NearestStaff(truth, centre.x(), centre.y());
            if (!pStaff || pStaff->dSpace <= 0)
                continue;
            const double dSpace = pStaff->dSpace;
            const int nLeft = static_cast<int>(std::floor(box.box.left()));
            const int nRight = static_cast<int>(std::ceil(box.box.right()));
            const int nKind = EngineHeadKind(box.label);
            std::vector<uint8_t> features;
            if (nKind >= 0) {
                const double dTop = pStaff->lines.first().YAt(centre.x());
                const long nStep = std::lround((centre.y() - dTop) / (dSpace / 2));
                const long nLastLineStep = 2 * (static_cast<long>(pStaff->lines.size()) - 1);
                if (HeadFeatures(page, centre.y(), nLeft, nRight, nKind, dSpace, &features))
                    heads[nKind].samples[HeadPlaceOf(nStep, nLastLineStep)].push_back(features);
                continue;
            }
            const int nCode = EngineSymbolCode(box.label);
            if (nCode == 0)
                continue;
            // Other symbols cut as if they were heads: what the head templates must not accept.
            if (box.label.startsWith(QLatin1String("acc.")) || box.label.startsWith(QLatin1String("rest.")) ||
                box.label.startsWith(QLatin1String("clef."))) {
                for (auto& entry : heads)
                    if (HeadFeatures(page, centre.y(), nLeft, nRight, entry.first, dSpace, &features))
                        entry.second.negatives.push_back(features);
            }
            int w = 0, h = 0;
            if (SymbolFeatures(page, box.box, pStaff, dSpace, &features, &w, &h)) {
                SymbolSet& set = symbols[box.bHand ? nCode + kHandSet : nCode];
                set.features.push_back(features);
                set.sizes.push_back(QPointF(w / dSpace, h / dSpace));
            }
        }
    }

    ModelWriter writer;
    // Head templates: per kind, one for heads on a line, one for heads in any space, and one for each side
    // a head beyond the staff has its line on.
    std::map<int, std::vector<std::vector<uint8_t>>> templates;
    for (auto& entry : heads) {
        const auto& samples = entry.second.samples;
        std::vector<std::vector<uint8_t>> spaces = samples[kBetweenLines];
        spaces.insert(spaces.end(), samples[kLineBelow].begin(), samples[kLineBelow].end());
        spaces.insert(spaces.end(), samples[kLineAbove].begin(), samples[kLineAbove].end());
        const std::vector<std::vector<uint8_t>>* places[] = {&samples[kOnLine], &spaces, &samples[kLineBelow],
                                                             &samples[kLineAbove]};
        for (const std::vector<std::vector<uint8_t>>* pPlace : places) {
            if (pPlace->empty())
                continue;
            templates[entry.first].push_back(TemplatePairs(*pPlace, kFeatureGridBytes));
        }
        if (templates[entry.first].empty()) {
            result.message = QStringLiteral("the pages hold no head of kind %1").arg(entry.first);
            return result;
        }
    }
    // The largest scale under which 99.5 % of the true heads of every kind stay below 90 % of their limit:
    // the distances grow with the scale, so the largest keeps other shapes furthest away.
    auto headsFit = [&](double dScale) {
        const std::vector<uint8_t> table = ScaledWeightTable(dScale);
        WeightTableScope scope(table);
        for (auto& entry : heads) {
            std::vector<int> distances;
            for (const auto& samplesOfPlace : entry.second.samples)
                for (const auto& f : samplesOfPlace)
                    distances.push_back(BestHeadDistance(f, templates[entry.first]));
            if (Percentile(distances, 0.995) > 0.9 * HeadAcceptanceLimit(entry.first))
                return false;
        }
        return true;
    };
    double dLow = 1.0 / 64, dHigh = 64;
    if (!headsFit(dLow)) {
        result.message = QStringLiteral("the true heads do not fit under the limits at any scale");
        return result;
    }
    for (int i = 0; i < 40; ++i) {
        const double dMiddle = std::sqrt(dLow * dHigh);
        (headsFit(dMiddle) ? dLow : dHigh) = dMiddle;
    }
    result.dScale = dLow;
    const std::vector<uint8_t> table = ScaledWeightTable(result.dScale);
    writer.SetWeightedDifferenceTable(table.data());
    {
        WeightTableScope scope(table);
        for (auto& entry : heads) {
            HeadKindFigures figures;
            figures.nKind = entry.first;
            figures.nTemplates = static_cast<int>(templates[entry.first].size());
            std::vector<int> distances;
            for (const auto& samplesOfPlace : entry.second.samples)
                for (const auto& f : samplesOfPlace)
                    distances.push_back(BestHeadDistance(f, templates[entry.first]));
            figures.nSamples = static_cast<int>(distances.size());
            for (int d : distances)
                figures.nAccepted += d <= HeadAcceptanceLimit(entry.first);
            figures.nMedian = Percentile(distances, 0.5);
            figures.nHigh = Percentile(distances, 0.995);
            figures.nNegatives = static_cast<int>(entry.second.negatives.size());
            for (const auto& f : entry.second.negatives)
                figures.nNegativesAccepted +=
                    BestHeadDistance(f, templates[entry.first]) <= HeadAcceptanceLimit(entry.first);
            result.heads.append(figures);
        }
    }
    for (auto& entry : templates) {
        for (const std::vector<uint8_t>& pairs : entry.second) {
            std::vector<uint8_t> record(204, 0);
            const int32_t nKind = entry.first;
            std::memcpy(record.data(), &nKind, 4);
            std::copy(pairs.begin(), pairs.end(), record.begin() + 24);
            writer.AddHeadTemplate(record.data());
        }
    }
    // Symbol templates: one per code, or for the dynamic letters one per group of like shapes; size limits the
    // sizes seen widened by a fifth.
    int nId = 0;
    for (auto& entry : symbols) {
        const SymbolSet& set = entry.second;
        const int nSetCode = entry.first % kHandSet;
        const bool bFaces =
            std::find(std::begin(kGroupedCodes), std::end(kGroupedCodes), nSetCode) != std::end(kGroupedCodes);
        const std::vector<int> groups =
            FeatureGroups(set.features, bFaces ? options.nFaceGroups : 1, std::max<int>(50, set.features.size() / 20));
        const int nGroups = groups.empty() ? 0 : *std::max_element(groups.begin(), groups.end()) + 1;
        for (int g = 0; g < nGroups; ++g) {
            std::vector<std::vector<uint8_t>> members;
            double dMinWidth = 1e9, dMaxWidth = 0, dMinHeight = 1e9, dMaxHeight = 0;
            for (size_t k = 0; k < groups.size(); ++k) {
                if (groups[k] != g)
                    continue;
                members.push_back(set.features[k]);
                dMinWidth = std::min(dMinWidth, set.sizes[k].x());
                dMaxWidth = std::max(dMaxWidth, set.sizes[k].x());
                dMinHeight = std::min(dMinHeight, set.sizes[k].y());
                dMaxHeight = std::max(dMaxHeight, set.sizes[k].y());
            }
            std::vector<uint8_t> record(260, 0);
            const int32_t nCode = nSetCode;
            const int32_t nTemplateId = ++nId;
            std::memcpy(record.data(), &nTemplateId, 4);
            std::memcpy(record.data() + 40, &nCode, 4);
            const std::vector<uint8_t> pairs = TemplatePairs(members, kSymbolFeatureBytes);
            std::copy(pairs.begin(), pairs.begin() + 2 * kFeatureGridBytes, record.begin() + 56);
            std::copy(pairs.begin() + 2 * kFeatureGridBytes, pairs.end(), record.begin() + 236);
            const int32_t limits[4] = {static_cast<int32_t>(std::floor(dMinWidth * 80)),
                                       static_cast<int32_t>(std::ceil(dMaxWidth * 120)),
                                       static_cast<int32_t>(std::floor(dMinHeight * 80)),
                                       static_cast<int32_t>(std::ceil(dMaxHeight * 120))};
            std::memcpy(record.data() + 244, limits, sizeof limits);
            writer.AddSymbolTemplate(record.data());
            result.symbols.append(qMakePair(nSetCode, static_cast<int>(members.size())));
        }
    }
    if (!options.letterFont.isEmpty())
        result.nLetters = AddLetters(&writer, options.letterFont);
    if (!writer.Write(QFile::encodeName(modelPath).constData())) {
        result.message = QStringLiteral("cannot write the model to %1").arg(modelPath);
        return result;
    }
    result.bOk = true;
    return result;
}
