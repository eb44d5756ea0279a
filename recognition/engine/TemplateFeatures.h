#pragma once

// The feature bytes through which images are compared with the recognition model's templates.
// The engine computes them for every head candidate and symbol image; the tool that makes the model
// computes them over rendered heads and symbols. Both go through these functions, so a template
// and the image it is meant to match are measured the same way.
//
// Images are byte grids, one byte per pixel (1 black, 0 white), row after row.

#include <cstdint>

constexpr int kFeatureGridBytes = 90; // density grid: 9 rows of 10 cells
constexpr int kFeatureGridRows = 9;
constexpr int kFeatureGridColumns = 10;
constexpr int kSymbolFeatureBytes = 94; // grid, aspect, log width, log height, 0
constexpr int kFeatureImageLimit = 500; // width and height of a measured image stay below this

// The weighted-difference table: entry [weight * 256 + difference] is what a feature byte that is
// `difference` away from a template value of that weight adds to the distance. The engine takes it
// from the model at stage 00; a tool may install its own.
constexpr int kWeightedDifferenceTableBytes = 256 * 256;
extern thread_local const uint8_t* gpWeightedDifferenceTable; // null when none is installed

// Cell k of n over a length: [k * length / n, (k + 1) * length / n), at least one pixel so that
// images smaller than the grid still fill every cell. Whoever measures a box on the grid divides it so.
inline void FeatureGridCell(int k, int n, int nLength, int* pnFrom, int* pnTo)
{
    int nFrom = k * nLength / n;
    int nTo = (k + 1) * nLength / n;
    if (nTo <= nFrom)
        nTo = nFrom + 1;
    if (nTo > nLength) {
        nTo = nLength;
        nFrom = nTo - 1;
    }
    *pnFrom = nFrom;
    *pnTo = nTo;
}

// Fills the 90-byte density grid of an image: per cell the share of black pixels, 0 .. 255.
// OcrAssert: 0 < width, height < 500.
void ImageFeatureGrid(uint8_t* pOut, const uint8_t* pImage, int nWidth, int nHeight);
// The feature record of a head image (its density grid), compared with the head templates.
void ComputeHeadFeatures(uint8_t* pFeatures, const uint8_t* pImage, int nWidth, int nHeight);
// Blackens every white pixel (border excluded) whose eight neighbours are black; after a change the
// next column is skipped.
void FillPinholes(uint8_t* pImage, int nHeight, int nWidth);
// Sum over n feature bytes of the table entry for (the pair's weight, |byte - the pair's value|);
// pPairs holds n (value, weight) byte pairs. OcrAssert: n even, a table installed.
int FeatureDistance(const uint8_t* pBytes, const uint8_t* pPairs, int n);

// The 94 symbol feature bytes: the grid, then AspectByte, the log width and log height relative to
// the staff space (22.10), and 0. Needs the engine's math tables (BuildMathTables).
void MakeSymbolFeatures(uint8_t* pOut, const uint8_t* pImage, int nWidth, int nHeight, int nSpacing);
// Builds the engine's math tables that MakeSymbolFeatures and LogSizeByte read, for a tool that measures
// images outside a page run (the engine builds them itself at stage 00).
void PrepareSymbolFeatureTables();
// 0 for a thin vertical shape, 127 for a square, 255 for a flat one.
int AspectByte(int nWidth, int nHeight);
// 64 * ln(1 + 4 a / s), rounded down and limited to 0 .. 255, for a size a (pixels) and a staff
// space s (22.10).
int LogSizeByte(int nSize, int nSpacing);

// A weighted-difference table that grows with the weight and the difference:
// min(255, (weight + 1) * difference / 64). Used by the model writer until a trained one exists.
void MakeMonotoneWeightTable(uint8_t* pTable);
