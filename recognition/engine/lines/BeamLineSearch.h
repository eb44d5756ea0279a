#pragma once

// The beam-line search (stages 63 to 69): vertical black runs about as tall as a beam is thick are
// chained, column by column, into pieces; pieces that continue one another along a straight line
// are clustered; each long enough cluster is fitted with a line, extended to its true ends, rated
// and stored as a beam line (BeamLineRecords.h), once as a partial and once as a full beam when it
// qualifies as both.

#include <climits>

struct BLLINK;

struct BeamPieceRun
{
    int nColumn;
    int nTop;
    int nBottom;
};

struct BeamPiece
{
    int nLength;    // runs; sums of lengths once pieces are joined
    int nHeightSum; // summed run heights
    int nRunCount;  // runs in this piece's own list
    BeamPieceRun* pstRuns;
};

struct BeamLineFit
{
    double dSlope; // rows per column
    double dIntercept;
    double dVariance; // of the residuals, pixels squared
    double dCount;
};

// The whole search with its checks 63 to 69; 0, or -1 on a stop.
int RunBeamLineSearch();

int GetBeamRunMaxHeight();
int GetBeamRunMinHeight();
int BeamLineFitError(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
// The cost of the gap from p's last run to q's first. Once the cost reaches nStopAt the white pixels are
// no longer counted, and the cost so far (not below nStopAt) is returned.
int BeamGapCost(const BeamPiece& p, const BeamPiece& q, int nStopAt = INT_MAX);
// The most edge columns, top and bottom, over every pair of end rows within r of a beam's edges: for
// rows i, j in -r .. r, the columns x1 .. x2 - 1 where the line from y1 - half + i to y2 - half + j
// has white a twentieth of a staff space above it and black below (the top edge), and the line from
// y1 + half + i to y2 + half + j the reverse (the bottom edge). False, with nothing counted, where a
// line may leave the page or the rows cannot be shared between the lines of one slope.
bool CountEdgeColumnsBySlope(int x1, int y1, int x2, int y2, int half, int r, int* pnTop, int* pnBottom);
// Rates a line from (x1 - 1, y1) to (x2, y2) of the given thickness (22.10); lower is better.
int RateBeamLine(const BeamLineFit& fit, int x1, int y1, int x2, int y2, int nThickness);
