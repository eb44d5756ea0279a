/*
 * Turns a symbol image into a short byte vector and measures how far such a vector lies from a
 * stored one. The vector is a grid of ink densities followed by aspect and size bytes;
 * FeatureDistance sums table lookups over it. The calling thread must have its weight table
 * pointer set before any distance is taken.
 */
#include "recognition/engine/TemplateFeatures.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"

#include <cstring>

thread_local const uint8_t* gpWeightedDifferenceTable = nullptr;

void ImageFeatureGrid(uint8_t* pOut, const uint8_t* pImage, int nWidth, int nHeight)
{
    OcrAssert(nWidth > 0 && nHeight > 0 && nWidth < kFeatureImageLimit && nHeight < kFeatureImageLimit);
    // Each band of cell rows is read once into ink counts per column, which the band's cells then sum: a
    // cell is a few pixels wide, and counting it row by row left loops too short to go many bytes a step.
    // Every symbol candidate of a cluster is measured, so this runs thousands of times a page.
    uint16_t anColumnInk[kFeatureImageLimit];
    for (int i = 0; i < kFeatureGridRows; ++i) {
        int nTop, nBottom;
        FeatureGridCell(i, kFeatureGridRows, nHeight, &nTop, &nBottom);
        std::memset(anColumnInk, 0, static_cast<size_t>(nWidth) * sizeof anColumnInk[0]);
        for (int r = nTop; r < nBottom; ++r) {
            const uint8_t* pRow = pImage + r * nWidth;
            for (int c = 0; c < nWidth; ++c)
                anColumnInk[c] = static_cast<uint16_t>(anColumnInk[c] + (pRow[c] != 0));
        }
        for (int j = 0; j < kFeatureGridColumns; ++j) {
            int nLeft, nRight;
            FeatureGridCell(j, kFeatureGridColumns, nWidth, &nLeft, &nRight);
            int nBlack = 0;
            for (int c = nLeft; c < nRight; ++c)
                nBlack += anColumnInk[c];
            int nArea = (nBottom - nTop) * (nRight - nLeft);
            // Ink share scaled to 0..255 and rounded: 6 black pixels of 12 give (1530 + 6) / 12 =
            // 128. Each cell must cover at least one pixel, as nArea is the divisor.
            pOut[i * kFeatureGridColumns + j] = static_cast<uint8_t>((nBlack * 255 + nArea / 2) / nArea);
        }
    }
}

void ComputeHeadFeatures(uint8_t* pFeatures, const uint8_t* pImage, int nWidth, int nHeight)
{
    ImageFeatureGrid(pFeatures, pImage, nWidth, nHeight);
}

// Fills a white pixel only when all eight neighbours are black, leaving the image border alone.
// Working in place cannot cascade, since a filled pixel had no white neighbour. Height comes
// before width here, unlike in ImageFeatureGrid.
void FillPinholes(uint8_t* pImage, int nHeight, int nWidth)
{
    for (int r = 1; r + 1 < nHeight; ++r) {
        uint8_t* pAbove = pImage + (r - 1) * nWidth;
        uint8_t* pRow = pImage + r * nWidth;
        uint8_t* pBelow = pImage + (r + 1) * nWidth;
        for (int c = 1; c + 1 < nWidth; ++c) {
            if (pRow[c])
                continue;
            if (pAbove[c - 1] && pAbove[c] && pAbove[c + 1] && pRow[c - 1] && pRow[c + 1] && pBelow[c - 1] &&
                pBelow[c] && pBelow[c + 1]) {
                pRow[c] = 1;
                ++c; // the filled pixel's right neighbour was black already
            }
        }
    }
}

// pPairs interleaves value and weight, so it holds 2 * n bytes for n feature bytes. The weight
// picks a row of 256 entries and the absolute difference the column.
int FeatureDistance(const uint8_t* pBytes, const uint8_t* pPairs, int n)
{
    OcrAssert((n & 1) == 0 && gpWeightedDifferenceTable != nullptr);
    int nSum = 0;
    for (int i = 0; i < n; ++i) {
        int nValue = pPairs[2 * i];
        int nWeight = pPairs[2 * i + 1];
        int nDifference = pBytes[i] > nValue ? pBytes[i] - nValue : nValue - pBytes[i];
        nSum += gpWeightedDifferenceTable[nWeight * 256 + nDifference];
    }
    return nSum;
}

int AspectByte(int nWidth, int nHeight)
{
    return FixToInt(29 * Atan2Centideg(nWidth, nHeight));
}

int LogSizeByte(int nSize, int nSpacing)
{
    // With nSpacing in 22.10, the two arguments have the ratio size / space + 1/4, so a zero size
    // still has a logarithm. A 20 pixel size at spacing 20480 gives 26214400 / 20971520 = 1.25.
    int64_t nArgument = (static_cast<int64_t>(nSize) << 20) + 256LL * nSpacing;
    int64_t nBase = static_cast<int64_t>(nSpacing) << 10;
    if (nArgument <= 0 || nBase <= 0 || nArgument > 0x7FFFFFFF || nBase > 0x7FFFFFFF)
        return nArgument <= 0 ? 0 : 255;
    int nValue = (LogFix(static_cast<int>(nArgument)) - LogFix(static_cast<int>(nBase)) + 1453635) >> 14;
    return nValue < 0 ? 0 : nValue > 255 ? 255 : nValue;
}

void MakeSymbolFeatures(uint8_t* pOut, const uint8_t* pImage, int nWidth, int nHeight, int nSpacing)
{
    ImageFeatureGrid(pOut, pImage, nWidth, nHeight);
    pOut[90] = static_cast<uint8_t>(AspectByte(nWidth, nHeight));
    pOut[91] = static_cast<uint8_t>(LogSizeByte(nWidth, nSpacing));
    pOut[92] = static_cast<uint8_t>(LogSizeByte(nHeight, nSpacing));
    // Brings the vector to 94 bytes, an even length as FeatureDistance requires.
    pOut[93] = 0;
}

void PrepareSymbolFeatureTables()
{
    BuildMathTables();
}

void MakeMonotoneWeightTable(uint8_t* pTable)
{
    for (int w = 0; w < 256; ++w)
        for (int d = 0; d < 256; ++d) {
            // Weight 63 returns the difference itself and weight 255 four times it, capped at 255
            // from a difference of 64 on.
            int v = (w + 1) * d / 64;
            pTable[w * 256 + d] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
}
