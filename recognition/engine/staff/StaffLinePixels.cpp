#include "recognition/engine/staff/StaffLinePixels.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

thread_local ByteGrid gstLinePixelMap = {};

namespace {

constexpr uint8_t kWhiteByte = 64;
constexpr uint8_t kBlackByte = 224;

inline uint8_t& MapByte(int r, int c)
{
    return gstLinePixelMap.ppRows[r][c];
}

// The highest value a byte of the map holds in its low six bits: a stroke score, or the 32 of black ink off
// the lines (white paper holds 0).
constexpr int kMostPixelScore = 32;
static_assert((kBlackByte & 63) == kMostPixelScore && (kWhiteByte & 63) == 0, "ink and paper in the low bits");

// The kernel's entries heaviest first, with the weight of all that follow each one: a pixel is a symbol's
// where its weighted score passes half of the most it could have, and on a noisy page, whose lines carry
// more scored pixels, most are decided by their nearest neighbours long before the whole kernel is summed.
struct OrderedKernel
{
    std::vector<LineKernelEntry> entries;
    std::vector<int64_t> rest; // rest[k]: the weight of entries k and after
    int64_t nHalf = 0;         // a pixel whose weighted score passes this is a symbol's
};

OrderedKernel OrderKernel(const LineKernel& kernel)
{
    OrderedKernel ordered;
    ordered.entries.assign(kernel.aEntries, kernel.aEntries + kernel.nCount);
    std::stable_sort(ordered.entries.begin(), ordered.entries.end(),
                     [](const LineKernelEntry& a, const LineKernelEntry& b) { return a.nWeight > b.nWeight; });
    ordered.rest.assign(ordered.entries.size() + 1, 0);
    for (size_t k = ordered.entries.size(); k-- > 0;)
        ordered.rest[k] = ordered.rest[k + 1] + ordered.entries[k].nWeight;
    ordered.nHalf = static_cast<int64_t>(kernel.nWeightSum) * kMostPixelScore / 2;
    return ordered;
}

void MarkSymbolPixel(int r, int c, const OrderedKernel& kernel)
{
    const int nRows = gstLinePixelMap.nRows;
    const int nColumns = gstLinePixelMap.nColumns;
    int64_t a = 0;
    const size_t n = kernel.entries.size();
    for (size_t k = 0; k < n; ++k) {
        const LineKernelEntry& e = kernel.entries[k];
        int rr = r + e.nRow;
        int cc = c + e.nColumn;
        if (rr >= 0 && rr < nRows && cc >= 0 && cc < nColumns)
            a += static_cast<int64_t>(e.nWeight) * (MapByte(rr, cc) & 63);
        // The sum only grows, and the entries left add at most their weight times the highest score.
        if (a > kernel.nHalf)
            break;
        if (a + kMostPixelScore * kernel.rest[k + 1] <= kernel.nHalf)
            return;
    }
    if (a > kernel.nHalf)
        MapByte(r, c) |= 0x80;
}

// Calls visit(row, column) for every byte of the map without 0x40: the scored line pixels. Most of the
// page is white paper or ink off the lines (0x40 set), so eight such bytes are passed over at once; a
// visit may set 0x80 of its own byte, never 0x40.
template <typename Visit> void ForEachScoredLinePixel(Visit visit)
{
    constexpr uint64_t kOffLine = 0x4040404040404040ULL;
    const int nRows = gstLinePixelMap.nRows;
    const int nColumns = gstLinePixelMap.nColumns;
    for (int r = 0; r < nRows; ++r) {
        const uint8_t* pRow = gstLinePixelMap.ppRows[r];
        int c = 0;
        while (c < nColumns) {
            if (c + 8 <= nColumns) {
                uint64_t nWord;
                std::memcpy(&nWord, pRow + c, sizeof nWord);
                if ((nWord & kOffLine) == kOffLine) {
                    c += 8;
                    continue;
                }
            }
            if (!(pRow[c] & 0x40))
                visit(r, c);
            ++c;
        }
    }
}

} // namespace

void MakeLinePixelMap()
{
    FreeLinePixelMap();
    gstLinePixelMap.nTop = 0;
    gstLinePixelMap.nLeft = 0;
    gstLinePixelMap.nRows = GetPageHeight();
    gstLinePixelMap.nColumns = GetPageWidth();
    MakeByteGrid(&gstLinePixelMap);
    const size_t n =
        static_cast<size_t>(gstLinePixelMap.nRows) * static_cast<size_t>(gstLinePixelMap.nColumns);
    uint8_t* p = gstLinePixelMap.pBytes;
    // The unpacked page holds 0 and 1 alone, so eight bytes go over in one multiply and add: a byte of 1 becomes
    // black, one of 0 white, and no byte carries into the next (the whole page, nine million pixels).
    static_assert(kBlackByte > kWhiteByte, "ink above paper in each byte");
    constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t nWord;
        std::memcpy(&nWord, p + i, sizeof nWord);
        nWord = nWord * (kBlackByte - kWhiteByte) + kEveryByte * kWhiteByte;
        std::memcpy(p + i, &nWord, sizeof nWord);
    }
    for (; i < n; ++i)
        p[i] = p[i] ? kBlackByte : kWhiteByte;
}

namespace {

// The black pixels in a row from (nRow, nColumn) a row at a time in the direction nStep (-1 up, +1 down), at
// most nMost; a pixel off the page is white. Every black pixel of every staff line measures three strokes
// through it, so the column is walked through its words.
int CountBlackSteps(int nRow, int nColumn, int nStep, int nMost)
{
    if (!gpPageBitmap || nColumn < 0 || nColumn >= gnPageWidth || nRow < 0 || nRow >= gnPageHeight)
        return 0;
    const int n = MinInt(nMost, nStep < 0 ? nRow + 1 : gnPageHeight - nRow);
    const uint32_t* pWord = gpdwPageRows + static_cast<long>(nRow) * gnPageRowWords + (nColumn >> 5);
    const uint32_t dwBit = 1u << (nColumn & 31);
    const long nWordStep = static_cast<long>(nStep) * gnPageRowWords;
    int k = 0;
    while (k < n && (*pWord & dwBit)) {
        ++k;
        pWord += nWordStep;
    }
    return k;
}

} // namespace

int MeasureStrokeThrough(int nRow, int nColumn, int d, int r)
{
    const int c0 = nColumn - d;
    const int k = CountBlackSteps(nRow - 1, c0, -1, r);
    int nUp = RoundDiv((2 * (k + 1) - 1) * 32, 2 * r + 2);
    const int c1 = nColumn - k * d + d;
    const int m = CountBlackSteps(nRow + 1, c1, +1, r);
    int nDown = RoundDiv((2 * (m + 1) - 1) * 32, 2 * r + 2);
    return MinInt(32, RoundDiv(nUp * nDown, 32));
}

namespace {

inline bool IsBlackAt(int nRow, int nColumn)
{
    if (nRow < 0 || nRow >= gnPageHeight || nColumn < 0 || nColumn >= gnPageWidth)
        return false;
    return (gpdwPageRows[static_cast<long>(nRow) * gnPageRowWords + (nColumn >> 5)] >> (nColumn & 31)) & 1u;
}

} // namespace

// Every pixel of a band scores as MeasureStrokeThrough's best direction, worked out column by column: the
// black runs above a pixel in its own and its two neighbouring columns, and the run below it in its own,
// each follow from the row before (one more, up to the radius, where the row between is black), and the
// score of each pair of run lengths is read from a table. Only the two slanted runs below are walked.
void ScoreLinePixels(int nStaff, int k)
{
    const STAFF& staff = gpstStaff[nStaff];
    const int a = 2 * staff.nThickDev;
    const int r = FixToInt(a + staff.nSpacing / 10);
    const int h = staff.nLineThick / 2;
    const int nLeft = MaxInt(staff.nLeft, 0);
    const int nRight = MinInt(staff.nRight, GetPageWidth());
    const int nHeight = GetPageHeight();
    if (!gpPageBitmap || nLeft >= nRight)
        return;
    // A run is never counted past the radius, nor at all where the radius is not positive.
    const int nMost = MaxInt(r, 0);
    const int nSide = nMost + 1;
    std::vector<int> score(static_cast<size_t>(nSide) * nSide);
    for (int up = 0; up <= nMost; ++up)
        for (int down = 0; down <= nMost; ++down) {
            const int nUp = RoundDiv((2 * (up + 1) - 1) * 32, 2 * r + 2);
            const int nDown = RoundDiv((2 * (down + 1) - 1) * 32, 2 * r + 2);
            score[static_cast<size_t>(up) * nSide + down] = MinInt(32, RoundDiv(nUp * nDown, 32));
        }
    std::vector<int> below;
    for (int x = nLeft; x < nRight; ++x) {
        const int y = staff.pnLineY[k][x];
        const int nFrom = MaxInt(FixToInt(y - h - a), 0);
        const int nTo = MinInt(FixToInt(y + h + a), nHeight);
        if (nFrom >= nTo)
            continue;
        // below[i]: the black run from row nFrom + i + 1 down in column x.
        below.resize(static_cast<size_t>(nTo - nFrom));
        int nRun = CountBlackSteps(nTo, x, +1, nMost);
        for (int row = nTo - 1; row >= nFrom; --row) {
            below[static_cast<size_t>(row - nFrom)] = nRun;
            nRun = IsBlackAt(row, x) ? MinInt(nMost, nRun + 1) : 0;
        }
        // The black runs from row - 1 up in columns x + 1, x and x - 1 (directions -1, 0, 1).
        int nAboveRight = CountBlackSteps(nFrom - 1, x + 1, -1, nMost);
        int nAbove = CountBlackSteps(nFrom - 1, x, -1, nMost);
        int nAboveLeft = CountBlackSteps(nFrom - 1, x - 1, -1, nMost);
        for (int row = nFrom; row < nTo; ++row) {
            if (row > nFrom) {
                nAboveRight = IsBlackAt(row - 1, x + 1) ? MinInt(nMost, nAboveRight + 1) : 0;
                nAbove = IsBlackAt(row - 1, x) ? MinInt(nMost, nAbove + 1) : 0;
                nAboveLeft = IsBlackAt(row - 1, x - 1) ? MinInt(nMost, nAboveLeft + 1) : 0;
            }
            if (!IsBlackAt(row, x))
                continue;
            int nScore = score[static_cast<size_t>(nAbove) * nSide + below[static_cast<size_t>(row - nFrom)]];
            const int nDownLeft = CountBlackSteps(row + 1, x + 1 - nAboveLeft, +1, nMost);
            nScore = MaxInt(nScore, score[static_cast<size_t>(nAboveLeft) * nSide + nDownLeft]);
            const int nDownRight = CountBlackSteps(row + 1, x - 1 + nAboveRight, +1, nMost);
            nScore = MaxInt(nScore, score[static_cast<size_t>(nAboveRight) * nSide + nDownRight]);
            OcrAssert(nScore >= 0 && nScore <= kMostPixelScore);
            MapByte(row, x) = static_cast<uint8_t>(nScore);
        }
    }
}

void ScoreStaffLinePixels()
{
    for (int s = 0; s < GetStaffCount(); ++s)
        for (int k = 0; k < 5; ++k)
            ScoreLinePixels(s, k);
}

double GaussWeight(int di, int dj, double s)
{
    return 1.0 / (std::sqrt(6.2831852) * s) * std::exp(-(di * di + dj * dj) / (2.0 * s * s));
}

void MakeGaussKernel(LineKernel* pKernel, double dSigma)
{
    pKernel->nCount = 0;
    pKernel->nWeightSum = 0;
    if (!(dSigma > 0))
        return;
    // A line so thick that the radius would pass the list's room keeps the largest radius that fits.
    int R = static_cast<int>(3.0 * dSigma);
    R = MinInt(R, kLineKernelMaxRadius);
    for (int i = -R; i <= R; ++i)
        for (int j = -R; j <= R; ++j) {
            int w = static_cast<int>(std::floor(GaussWeight(i, j, dSigma) * 1024.0 + 0.5));
            if (w <= 0)
                continue;
            OcrAssert(pKernel->nCount < kLineKernelCapacity);
            pKernel->aEntries[pKernel->nCount++] = {i, j, w};
            pKernel->nWeightSum += w;
        }
}

namespace {

// A stroke a pixel wide (a light face's sharp or natural) crosses a line with too little ink beside it for
// the smoothing to keep it, and its symbol would fall apart at every line. Ink running straight on for a
// quarter space beyond the line's edges on both sides is a symbol's, in every row of the line: the end of a
// sharp's upright stands little more than that below the bottom line or over the top line, and cut off
// there it is lost as a speck.
void MarkStrokesThroughLines()
{
    for (int s = 0; s < GetStaffCount(); ++s) {
        const STAFF& staff = gpstStaff[s];
        const int a = 2 * staff.nThickDev;
        const int h = staff.nLineThick / 2;
        const int nBeyond = FixToInt(staff.nSpacing / 4);
        const int nLeft = MaxInt(staff.nLeft, 0);
        const int nRight = MinInt(staff.nRight, GetPageWidth());
        for (int k = 0; k < 5; ++k)
            for (int x = nLeft; x < nRight; ++x) {
                const int y = staff.pnLineY[k][x];
                const int nLineTop = FixToInt(y - h);
                const int nLineBottom = FixToInt(y + h);
                const int nTo = MinInt(FixToInt(y + h + a), GetPageHeight());
                for (int row = MaxInt(FixToInt(y - h - a), 0); row < nTo; ++row) {
                    const int nUp = MaxInt(1, row - nLineTop + nBeyond);
                    const int nDown = MaxInt(1, nLineBottom - row + nBeyond);
                    if (IsBlackAt(row, x) && CountBlackSteps(row - 1, x, -1, nUp) >= nUp &&
                        CountBlackSteps(row + 1, x, +1, nDown) >= nDown)
                        MapByte(row, x) |= 0x80;
                }
            }
    }
}

} // namespace

void RemoveStaffLinePixels()
{
    if (gpPageBitmap)
        MarkStrokesThroughLines();
    auto pKernel = std::make_unique<LineKernel>();
    MakeGaussKernel(pKernel.get(), GetAverageLinkHeight() * 0.0004);
    const OrderedKernel ordered = OrderKernel(*pKernel);
    ForEachScoredLinePixel([&](int r, int c) { MarkSymbolPixel(r, c, ordered); });
    ForEachScoredLinePixel([](int r, int c) {
        if (!(MapByte(r, c) & 0xC0))
            SetPagePixel(r, c, 0);
    });
}

int WhitenSymbolPoints()
{
    MakeLinePixelMap();
    if (CheckProgressStop(81))
        return -1;
    ScoreStaffLinePixels();
    if (CheckProgressStop(82))
        return -1;
    RemoveStaffLinePixels();
    FreeLinePixelMap();
    return 0;
}

void FreeLinePixelMap()
{
    FreeByteGrid(&gstLinePixelMap);
    gstLinePixelMap = ByteGrid{};
}
