#include "recognition/engine/text/ShapeFeatures.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/Smoothing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kDirectionSection = 1;
constexpr int kDistanceSection = 4;

struct ShapeFeatureTables
{
    uint8_t* pDirection = nullptr; // 256 x 256 x 2
    uint8_t* pDistance = nullptr;  // 40 x 256
    // Work areas of one computation.
    uint8_t aGrid[32 * 32];
    int32_t aSmoothed[32 * 32];
    // Per plane and zone the two sums (w0, w1) kept apart, so that a large sum cannot carry
    // into its neighbour.
    uint32_t aLow[4][64];
    uint32_t aHigh[4][64];
};
thread_local ShapeFeatureTables gShape;

struct CompressionTable
{
    uint8_t a[4096];
    CompressionTable()
    {
        for (int i = 0; i < 4096; ++i) {
            int64_t v = RoundToInt(0.5 * std::pow(static_cast<double>(i), 0.75));
            a[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
};

// A constant of the feature definition, the same for every model.
const uint8_t* Compression()
{
    static const CompressionTable table;
    return table.a;
}

const int kRowBands[9] = {0, 6, 10, 12, 15, 18, 20, 24, 30};
const int kColBands[9] = {0, 7, 10, 15, 15, 15, 20, 23, 30};

struct Group
{
    int nFirst;
    int nLast;
};

uint32_t Pool(const uint32_t* pZones, Group rows, Group cols)
{
    uint32_t v = 0;
    for (int r = rows.nFirst; r <= rows.nLast; ++r)
        for (int c = cols.nFirst; c <= cols.nLast; ++c)
            v += pZones[r * 8 + c];
    return v;
}

template <int R, int C>
void PoolBlock(uint32_t* pOut, const uint32_t* pZones, const Group (&rows)[R], const Group (&cols)[C])
{
    int k = 0;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            pOut[k++] = Pool(pZones, rows[r], cols[c]);
}

// Every letter the text reader weighs goes through the grid and the zones, so both are written for it: the
// sample columns inside the glyph are listed once per grid column, a sample row outside the glyph reads a
// row of white, and the zones are summed without a branch per cell.
const uint8_t* WhiteRow()
{
    static const uint8_t aWhite[kShapeFeatureMaxSide] = {};
    return aWhite;
}

void BuildGrid(const uint8_t* pGlyph, int nWidth, int nHeight, int nBorder)
{
    std::memset(gShape.aGrid, 0, sizeof gShape.aGrid);
    int n = 32 - 2 * nBorder;
    int64_t nRowStep = (static_cast<int64_t>(nHeight) << 22) / n;
    int64_t nColStep = (static_cast<int64_t>(nWidth) << 22) / n;
    int64_t nRowThird = nRowStep / 3;
    int64_t nColThird = nColStep / 3;
    // The sample columns of every grid column that lie inside the glyph; they are the same on every row.
    int anColumns[32][3];
    int anColumnCount[32];
    for (int j = nBorder; j <= 31 - nBorder; ++j) {
        int64_t nColCentre = nColStep / 2 + (j - nBorder) * nColStep;
        anColumnCount[j] = 0;
        for (int dc = -1; dc <= 1; ++dc) {
            int64_t x = (nColCentre + dc * nColThird) >> 22;
            if (x >= 0 && x < nWidth)
                anColumns[j][anColumnCount[j]++] = static_cast<int>(x);
        }
    }
    for (int i = nBorder; i <= 31 - nBorder; ++i) {
        int64_t nRowCentre = nRowStep / 2 + (i - nBorder) * nRowStep;
        if (((nRowCentre - nRowThird) >> 22) >= nHeight)
            break;
        const uint8_t* apRows[3];
        for (int dr = -1; dr <= 1; ++dr) {
            int64_t y = (nRowCentre + dr * nRowThird) >> 22;
            apRows[dr + 1] = y < 0 || y >= nHeight ? WhiteRow() : pGlyph + y * nWidth;
        }
        const uint8_t* p0 = apRows[0];
        const uint8_t* p1 = apRows[1];
        const uint8_t* p2 = apRows[2];
        // The three sample rows' ink counted for every column at once (many bytes a step), then read at
        // the sample columns.
        uint8_t anInk[kShapeFeatureMaxSide];
        for (int x = 0; x < nWidth; ++x)
            anInk[x] = static_cast<uint8_t>((p0[x] != 0) + (p1[x] != 0) + (p2[x] != 0));
        for (int j = nBorder; j <= 31 - nBorder; ++j) {
            int nSum = 0;
            for (int k = 0; k < anColumnCount[j]; ++k)
                nSum += anInk[anColumns[j][k]];
            gShape.aGrid[i * 32 + j] = static_cast<uint8_t>(nSum);
        }
    }
}

void AccumulateZones(const uint8_t* pDirection)
{
    // The planes a cell's two weights go to, by the signs of its two differences and which is larger:
    // index 4 (f < 0) + 2 (e < 0) + (v < h).
    static const uint8_t kLowPlane[8] = {0, 2, 0, 3, 1, 2, 1, 3};
    static const uint8_t kHighPlane[8] = {2, 2, 0, 0, 1, 1, 3, 3};
    uint8_t anColumnZone[30];
    for (int cb = 0; cb < 8; ++cb)
        for (int c = kColBands[cb]; c < kColBands[cb + 1]; ++c)
            anColumnZone[c] = static_cast<uint8_t>(cb);
    uint32_t aLow[4][64] = {};
    uint32_t aHigh[4][64] = {};
    const int32_t* M = gShape.aSmoothed;
    for (int rb = 0; rb < 8; ++rb) {
        for (int r = kRowBands[rb]; r < kRowBands[rb + 1]; ++r) {
            const int32_t* pAbove = M + r * 32;
            const int32_t* pBelow = M + (r + 2) * 32;
            // A row's differences, weight positions and planes first, in a loop without table reads that the
            // compiler does several cells at a time; then the weights are read and summed cell by cell.
            int32_t anAt[30];
            int32_t anPlanes[30];
            for (int c = 0; c < 30; ++c) {
                const int a = pAbove[c] - pBelow[c + 2];
                const int b = pAbove[c + 2] - pBelow[c];
                const int f = a + b; // above minus below
                const int e = a - b; // left minus right
                const int v = (f < 0 ? -f : f) >> 4;
                const int h = (e < 0 ? -e : e) >> 4;
                const int nRow = h > 255 ? 255 : h;
                const int nCol = v > 255 ? 255 : v;
                anAt[c] = (nRow * 256 + nCol) * 2;
                anPlanes[c] = (f < 0 ? 4 : 0) + (e < 0 ? 2 : 0) + (v < h ? 1 : 0);
            }
            for (int c = 0; c < 30; ++c) {
                const int z = rb * 8 + anColumnZone[c];
                const uint8_t* pW = pDirection + anAt[c];
                aLow[kLowPlane[anPlanes[c]]][z] += pW[0];
                aHigh[kHighPlane[anPlanes[c]]][z] += pW[1];
            }
        }
    }
    std::memcpy(gShape.aLow, aLow, sizeof aLow);
    std::memcpy(gShape.aHigh, aHigh, sizeof aHigh);
}

void WriteFeatures(uint8_t* p90, uint8_t* p40, uint8_t* p12)
{
    static const Group kR5[5] = {{0, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 7}};
    static const Group kR3[3] = {{0, 1}, {2, 5}, {6, 7}};
    static const Group kC3[3] = {{0, 1}, {2, 5}, {6, 7}};
    static const Group kC4[4] = {{0, 0}, {1, 2}, {5, 6}, {7, 7}};
    static const Group kR2[2] = {{0, 3}, {4, 7}};
    static const Group kC2[2] = {{0, 3}, {4, 7}};
    uint32_t a90[90];
    PoolBlock(a90 + 0, gShape.aLow[0], kR5, kC3);
    PoolBlock(a90 + 15, gShape.aLow[1], kR5, kC3);
    PoolBlock(a90 + 30, gShape.aLow[2], kR3, kC4);
    PoolBlock(a90 + 42, gShape.aLow[3], kR3, kC4);
    PoolBlock(a90 + 72, gShape.aHigh[0], kR3, kC3);
    PoolBlock(a90 + 81, gShape.aHigh[1], kR3, kC3);
    PoolBlock(a90 + 54, gShape.aHigh[2], kR3, kC3);
    PoolBlock(a90 + 63, gShape.aHigh[3], kR3, kC3);
    const uint8_t* pCompression = Compression();
    for (int i = 0; i < 90; ++i)
        p90[i] = a90[i] > 4095 ? 255 : pCompression[a90[i]];
    if (!p40)
        return;
    uint32_t a40[40];
    PoolBlock(a40 + 0, gShape.aLow[0], kR3, kC2);
    PoolBlock(a40 + 6, gShape.aLow[1], kR3, kC2);
    PoolBlock(a40 + 12, gShape.aLow[2], kR2, kC3);
    PoolBlock(a40 + 18, gShape.aLow[3], kR2, kC3);
    PoolBlock(a40 + 32, gShape.aHigh[0], kR2, kC2);
    PoolBlock(a40 + 36, gShape.aHigh[1], kR2, kC2);
    PoolBlock(a40 + 24, gShape.aHigh[2], kR2, kC2);
    PoolBlock(a40 + 28, gShape.aHigh[3], kR2, kC2);
    for (int i = 0; i < 40; ++i)
        p40[i] = a40[i] > 8159 ? 255 : static_cast<uint8_t>(a40[i] / 32);
    if (!p12)
        return;
    for (int k = 0; k < 6; ++k) {
        p12[k] = static_cast<uint8_t>((p40[k] + p40[k + 6]) / 2);
        p12[6 + k] = static_cast<uint8_t>((p40[12 + k] + p40[18 + k]) / 2);
    }
}

void ComputeWithBorder(uint8_t* p90, uint8_t* p40, uint8_t* p12, const uint8_t* pGlyph, int nWidth,
                       int nHeight, int nBorder, const uint8_t* pDirection)
{
    OcrAssert(pDirection != nullptr);
    OcrAssert(nWidth < kShapeFeatureMaxSide && nHeight < kShapeFeatureMaxSide && nWidth > 0 && nHeight > 0);
    BuildGrid(pGlyph, nWidth, nHeight, nBorder);
    std::memset(gShape.aSmoothed, 0, sizeof gShape.aSmoothed);
    SmoothGlyphGrid(gShape.aSmoothed, gShape.aGrid);
    AccumulateZones(pDirection);
    WriteFeatures(p90, p40, p12);
}

} // namespace

bool InitShapeFeatureTables()
{
    OcrAssert(gShape.pDirection == nullptr);
    if (!IsOcrModelLoaded())
        return false;
    if (GetModelSectionEnd(kDirectionSection) - kOcrModelSectionBase[kDirectionSection] <
            kModelDirectionTableBytes ||
        GetModelSectionEnd(kDistanceSection) - kOcrModelSectionBase[kDistanceSection] <
            kModelDistanceTableBytes)
        return false;
    EngineAllocOrThrow(&gShape.pDirection, kModelDirectionTableBytes);
    EngineAllocOrThrow(&gShape.pDistance, kModelDistanceTableBytes);
    int nPosition = 0;
    DescrambleModelSection(gShape.pDirection, kModelDirectionTableBytes, 1, kDirectionSection, &nPosition);
    nPosition = 0;
    DescrambleModelSection(gShape.pDistance, kModelDistanceTableBytes, 1, kDistanceSection, &nPosition);
    return true;
}

void FreeShapeFeatureTables()
{
    EngineFree(&gShape.pDirection);
    EngineFree(&gShape.pDistance);
}

bool HasShapeFeatureTables()
{
    return gShape.pDirection != nullptr;
}

void ComputeShapeFeatures(uint8_t* p90, uint8_t* p40, uint8_t* p12, const uint8_t* pGlyph, int nWidth,
                          int nHeight)
{
    ComputeWithBorder(p90, p40, p40 ? p12 : nullptr, pGlyph, nWidth, nHeight, 3, gShape.pDirection);
}

void ComputeShapeFeatures90(uint8_t* p90, const uint8_t* pGlyph, int nWidth, int nHeight)
{
    ComputeWithBorder(p90, nullptr, nullptr, pGlyph, nWidth, nHeight, 0, gShape.pDirection);
}

void ComputeShapeFeaturesWithTable(uint8_t* p90, const uint8_t* pGlyph, int nWidth, int nHeight,
                                   const uint8_t* pDirection)
{
    ComputeWithBorder(p90, nullptr, nullptr, pGlyph, nWidth, nHeight, 3, pDirection);
}

int ShapeFeatureDistance(const uint8_t* pFeatures, const int32_t* pPrototype, int n)
{
    return ShapeFeatureDistanceWithin(pFeatures, pPrototype, n, INT64_MAX);
}

int ShapeFeatureDistanceWithin(const uint8_t* pFeatures, const int32_t* pPrototype, int n, int64_t nLimit)
{
    OcrAssert(n % 2 == 0 && gShape.pDistance != nullptr);
    int nSum = 0;
    for (int p = 0; p < n / 2; ++p) {
        uint32_t d = static_cast<uint32_t>(pPrototype[p]);
        int nRef1 = d & 0xFF;
        int nRow1 = (d >> 8) & 0xFF;
        int nRef2 = (d >> 16) & 0xFF;
        int nRow2 = (d >> 24) & 0xFF;
        // A row byte beyond the table's 40 rows comes from a damaged model; it reads the last row.
        nRow1 = nRow1 < kDistanceTableRows ? nRow1 : kDistanceTableRows - 1;
        nRow2 = nRow2 < kDistanceTableRows ? nRow2 : kDistanceTableRows - 1;
        nSum += gShape.pDistance[nRow1 * 256 + std::abs(pFeatures[2 * p] - nRef1)];
        nSum += gShape.pDistance[nRow2 * 256 + std::abs(pFeatures[2 * p + 1] - nRef2)];
        if (nSum > nLimit)
            break;
    }
    return nSum;
}

void UnpackShapePrototype(const int32_t* pPrototype, int n, uint8_t* pReferences, uint16_t* pRowStarts)
{
    OcrAssert(n % 2 == 0);
    for (int p = 0; p < n / 2; ++p) {
        const uint32_t d = static_cast<uint32_t>(pPrototype[p]);
        for (int k = 0; k < 2; ++k) {
            const int nRow = static_cast<int>((d >> (16 * k + 8)) & 0xFF);
            pReferences[2 * p + k] = static_cast<uint8_t>((d >> (16 * k)) & 0xFF);
            pRowStarts[2 * p + k] =
                static_cast<uint16_t>(256 * (nRow < kDistanceTableRows ? nRow : kDistanceTableRows - 1));
        }
    }
}

int UnpackedShapeDistanceWithin(const uint8_t* pFeatures, const uint8_t* pReferences, const uint16_t* pRowStarts,
                                int n, int64_t nLimit)
{
    OcrAssert(gShape.pDistance != nullptr);
    const uint8_t* pTable = gShape.pDistance;
    int nSum = 0;
    int i = 0;
    // Every feature adds a non-negative amount, so the limit needs looking at only every few features: a
    // sum within it was within it all the way, and one that passed it stays past it.
#if defined(__SSE2__)
    // Eight differences and their table positions at a time; only the table reads are one by one.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i f = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pFeatures + i));
        const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pReferences + i));
        const __m128i d = _mm_or_si128(_mm_subs_epu8(f, r), _mm_subs_epu8(r, f));
        const __m128i at = _mm_add_epi16(_mm_unpacklo_epi8(d, zero),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(pRowStarts + i)));
        nSum += pTable[_mm_extract_epi16(at, 0)] + pTable[_mm_extract_epi16(at, 1)] +
                pTable[_mm_extract_epi16(at, 2)] + pTable[_mm_extract_epi16(at, 3)] +
                pTable[_mm_extract_epi16(at, 4)] + pTable[_mm_extract_epi16(at, 5)] +
                pTable[_mm_extract_epi16(at, 6)] + pTable[_mm_extract_epi16(at, 7)];
        if (nSum > nLimit)
            return nSum;
    }
#endif
    for (; i + 4 <= n; i += 4) {
        for (int k = i; k < i + 4; ++k)
            nSum += pTable[pRowStarts[k] + std::abs(pFeatures[k] - pReferences[k])];
        if (nSum > nLimit)
            return nSum;
    }
    for (; i < n; ++i)
        nSum += pTable[pRowStarts[i] + std::abs(pFeatures[i] - pReferences[i])];
    return nSum;
}

int CompressFeatureValue(int nValue)
{
    return nValue > 4095 ? 255 : nValue < 0 ? 0 : Compression()[nValue];
}
