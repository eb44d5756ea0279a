#pragma once

// The column-bar search (stages 55 to 61): short horizontal black runs are stacked into exactly
// vertical slices, slices that continue each other are joined into pieces, pieces that lie on one
// straight stroke are joined statistically, and every joined stroke is checked row by row against
// a stem model before it is stored as a column bar (ColumnBars.h).
//
// A de-skewed centre is the 22.10 value column * 1024 + slant * row: the column a vertical line
// through the point has at row 0 of the unskewed page.

struct BLLINK;

// The stroke slices of the first join (link-pool records).
struct ColBarSlice
{
    int nCentre; // de-skewed, 22.10
    int nWidth;  // 22.10
    int nTop;
    int nBottom; // exclusive
    int nHeight;
};

// The pieces of the second join.
struct ColBarPiece
{
    int nCentre;
    int nWidth;
    int nTop;
    int nBottom;
    int nHeight;
    int nWeight; // rows of the pieces joined into this one
};

constexpr int kColBarMaxBadness = 1379;

// The construction with its progress checks 56 to 61; 0, or -1 on a stop.
int RunColumnBarSearch();

// Short runs of the staves' rectangle: counts them and, with a capacity, writes (row, start, end).
int CollectShortRowRuns(int nCapacity, int nMinLength, int nMaxLength, int* pnOut);

int ColSliceDistance(BLLINK* pA, BLLINK* pB);
int ColPieceDistance(BLLINK* pA, BLLINK* pB);
double ColBarGapCost(int a, int b, int nGap, int nWhite);
// Share (0 .. 1) to which row r of the current path looks like a stem.
double StemRowProbability(int r, int nWide, int nNarrow, int nSlant);
// Whether a bar of this badness is kept.
bool IsColBarBadnessAccepted(int nBadness);
// The rows nFrom to nTo - 1 whose pixels at columns c - 1, c and c + 1 are all white (a row off the page is
// white), counted until there are nStop of them. The piece join reads them from a column-major copy of
// the page, which the search makes for the join and frees after it; without it they are read row by row.
int CountWhiteRowsOnColumn(int c, int nFrom, int nTo, int nStop);
void MakeColumnPageCopy();
void FreeColumnPageCopy();

// Frees the work buffers of the construction (the release of the column bars calls it).
void FreeColBarSearch();
