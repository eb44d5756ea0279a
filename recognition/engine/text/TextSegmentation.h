#pragma once

// The cut of a text piece into elementary segments: pieces of ink that belong to at most one
// letter. The piece's vertical runs are measured column by column, thin joints become cut
// candidates, the cheapest cuts are kept, the remaining ink is labelled into segments linked
// across the cuts, and the segments are put into reading order with a gap value at every boundary
// that no link crosses. The letter search of the text reader joins consecutive segments.
//
// The run list belongs to the text reader (TextReader.h) and is filled before SegmentTextPiece;
// the segment table and the runs' segment numbers are the output. Every other buffer lives only
// during one call.

#include <cstdint>

struct PieceRun
{
    int32_t nColumn;
    int32_t nTop;
    int32_t nEnd;     // one past the last black row
    int32_t nSegment; // 0 = none; labels start at 1
    int32_t bCut;     // a chosen cut separates this run from the previous column
};

struct TextSegment
{
    int32_t nNumber; // the label its runs carry
    int32_t nFirstRun;
    int32_t nEndRun; // one past the largest run index
    int32_t nTop;
    int32_t nBottom; // exclusive
    int32_t nLeft;
    int32_t nRight;     // exclusive
    int32_t nLinkCount; // -1 once merged into another
    int32_t nLinkOffset;
    int32_t nCrossing;      // link weight crossing the boundary in front of it
    int32_t nCrossingLinks; // how many links cross it: the strokes a cut there severs
    int32_t nGap;           // gap value of the boundary in front of it
};

struct CutCandidate
{
    int32_t nColumn;
    int32_t nTop;
    int32_t nEnd;
    int32_t nCost;
    int32_t nFlags; // 1 in a chain, 2 dropped, 4 may not extend a chain
    int32_t nRun;
};

struct SegmentLink
{
    int32_t nSegment;
    int32_t nWeight;
};

constexpr int kSegmentLinks = 20;
constexpr int kTextReaderMaxSegments = 1600;

// The piece being read (filled by the text reader).
struct PieceRunList
{
    PieceRun* pRuns = nullptr;
    int nRunCount = 0;
    int nWidth = 0;
    int nHeight = 0;
};
extern thread_local PieceRunList gPieceRuns;

// The segment table of the last segmentation.
struct SegmentTable
{
    TextSegment* pSegments = nullptr; // room for nRoom
    int nRoom = 0;
    int nCount = 0;
};
extern thread_local SegmentTable gSegments;

struct SegmentationResult
{
    int nSegmentCount;
    int nBlack;       // B
    int nInkColumns2; // N2
    int nTextSize;    // S
};

// Segments the runs of gPieceRuns; the piece must hold ink (OcrAssert).
SegmentationResult SegmentTextPiece(int nMaxSegments);
// Frees the per-call buffers (also done at the end of SegmentTextPiece).
void FreeSegmentationBuffers();
// Frees the segment table too.
void FreeSegmentTable();

// Steps, exposed for tests.
int GetCutThreshold(int nBlack, int nInkColumns2, int nTextSize);
void MergeSegmentInto(int p, int q);
int GetSegmentCloseness(int i, int j);
void MergeAdjacentSegments(int i, int j);
