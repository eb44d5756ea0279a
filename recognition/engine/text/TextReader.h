#pragma once

// The engine's own text reader. ReadTextBitmap takes a one-bit text bitmap and returns the words
// found with their boxes, baselines and texts. It works in four layers: the bitmap's vertical
// runs; elementary segments (TextSegmentation.h); letters, chosen by a best-path search over
// groups of up to 14 consecutive segments and classified against the letter models; words, chosen
// by the same search over groups of up to 31 letters and read letter string by letter string
// (WordReading.h). Between letters and words the line model (LineModel.h) rates every letter
// candidate by its size and position.
//
// Life cycle: InitTextReaderTables at stage 00 reads the letter tables of the recognition model;
// when they are missing or malformed the reader is unavailable (IsTextReaderAvailable false) and
// the text-area stage reads nothing. FreeTextReader frees every buffer; it is safe to repeat.

#include <cstdint>

struct EngineBitmap;
struct CellRecord;

// A best-path search result: up to nRoom paths of at most nMaxSpans spans each.
struct SegmentPath
{
    int nCost;
    int nSpans;
    int16_t* pnBoundaries; // nSpans + 1 element numbers
};
struct SegmentPaths
{
    int nMaxSpans = 0; // m
    int nRoom = 0;     // n
    int nFound = 0;
    SegmentPath* pPaths = nullptr;
    int16_t* pnBoundaryStore = nullptr;
};

// One span of consecutive elements (segments or letters) of a search.
struct SpanRecord
{
    int32_t nTop;
    int32_t nBottom;
    int32_t nLeft;
    int32_t nRight;
    int32_t nFirst;
    int32_t nEnd;
    int32_t nGapCost;
    int32_t nWidthCost;
    int32_t nExtraCost;
};
// Index of the span of length l (1-based) starting at element p among c elements.
inline int SpanIndex(int nLength, int p, int c)
{
    return (nLength - 1) * c + p;
}

struct TextReadingWord
{
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
    int32_t nBaseline;
    int16_t anStyle[12];
    int32_t nMeanLetterCost;
    char szText[32];
};

struct TextReading
{
    int nLetterHeight;
    int nWordCount;
    TextReadingWord* pWords; // owned by the reader until the next call
};

struct TextReaderState
{
    SegmentPaths letterPath;      // 300 spans, 1 path
    SegmentPaths scalePath;       // 300, 1
    SegmentPaths wordPath;        // 100, 1
    SegmentPaths wordLetters;     // 32, 400
    SpanRecord* pSpans = nullptr; // letter span table of the piece
    int nSpanElements = 0;
    int nSpanMax = 0;
    int nTextSize = 0; // S of the segmentation
    int nLetterDistanceScale = 0;
    int nLeadingFactor = 1024; // F1
    int nInnerFactor = 2560;   // F2
    TextReading reading{0, 0, nullptr};
    bool bAvailable = false;
};
extern thread_local TextReaderState gTextReader;

bool InitTextReaderTables();
bool IsTextReaderAvailable();
// Forgets that the missing letter tables were reported (the process reset).
void ResetTextReaderProcessState();
void FreeTextReader();
// Frees the letter model tables as well (the engine's release).
void FreeTextReaderTables();

// kind 0, 1 or 2: the language scoring of the word layer. The result stays valid until the next
// call or FreeTextReader.
const TextReading* ReadTextBitmap(const EngineBitmap* pBitmap, int nKind);

// Paths ------------------------------------------------------------------------------------------
bool InitSegmentPaths(SegmentPaths* pPaths, int nMaxSpans, int nRoom);
void FreeSegmentPaths(SegmentPaths* pPaths);
void FindBestSegmentation(SegmentPaths* pPaths, const SpanRecord* pTable, int c, int w, int k, int L);

// Words ------------------------------------------------------------------------------------------
// The cells of the word search over the letters of a path (n × 31 records, span l of letter p at
// SpanIndex(l, p, n)): a cell's cost is the split cost of the gap before its first letter, 10 for each
// stroke the letter cut there went through, and the join cost of each gap inside it; its shape cost
// rates its size against the letter width.
void FillCellLattice(SpanRecord* pTable, const SegmentPath& letters, int nLetterWidth);

// Letters ----------------------------------------------------------------------------------------
// The letter cache entry of letter k of the path: -1 when the cache is full, 0 when the letter was
// classified before, 1 when it was classified now (drawn from its segments and compared with the
// letter models).
int AddCellCacheEntry(const SegmentPath* pPath, int k);
CellRecord* FindCellEntry(const SegmentPath* pPath, int k);
// Box of the segments [first, end) of the segment table.
void GetSegmentsBox(int nFirst, int nEnd, int* pnTop, int* pnBottom, int* pnLeft, int* pnRight);
int CharWidthCost(int w, int S);
int CharWidthCostLoose(int w, int S);
int LeadingGapCost(int g);
int InnerGapCost(int g, int S);
