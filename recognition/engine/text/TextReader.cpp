/*
 * Reads a bitmap of text into words. The ink becomes vertical runs, the runs become segments, and
 * a cheapest-path search groups segments into letters, which are classified and cached; the line
 * model built from them then allows the same search to group letters into words. Every step works
 * on thread-local state, so the order in ReadTextLines matters and one reading must be copied
 * before the next starts. InitTextReaderTables must have succeeded first. Work buffers grow on
 * demand and last until FreeTextReader, while the model tables last until FreeTextReaderTables.
 */
#include "recognition/engine/text/TextReader.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/text/CellCache.h"
#include "recognition/engine/text/LetterClassifier.h"
#include "recognition/engine/text/LineModel.h"
#include "recognition/engine/text/ShapeFeatures.h"
#include "recognition/engine/text/TextSegmentation.h"
#include "recognition/engine/text/WordReading.h"
#include "recognition/engine/text/WordScoring.h"

#include <QLoggingCategory>

#include <climits>
#include <cstring>

Q_LOGGING_CATEGORY(lcEngineText, "cantivo.engine.text")

thread_local TextReaderState gTextReader;

namespace {
// The missing letter tables are reported once per process, not on every page.
thread_local bool gbReportedNoLetterTables = false;
} // namespace

namespace {

// Cost that marks "no cut here". It is 2^30 - 1, so two costs below it can be added in an int
// without overflow.
constexpr int kEndMark = 1073741823;
constexpr int kMaxLetterSpan = 14;
constexpr int kMaxWordSpan = 31;
constexpr int kLetterImageRows = 80;
constexpr int kLetterImageColumns = 100;

// Cells of one search.
struct SearchCell
{
    int16_t nPrevRank;
    int16_t nCount;
    uint8_t nLength;
    int nCost;
};
// Buffers of FindBestSegmentation, kept between searches and replaced only when a larger input
// comes. anLengths limits a traced path to 400 spans, above the 300 and 100 asked for in this
// code.
struct SearchWork
{
    SearchCell* pCells = nullptr;
    int nCellRoom = 0;
    int* pnRank = nullptr; // per start position: current rank
    int* pnCost = nullptr; // per start position: current cost
    int nStartRoom = 0;
    int anLengths[400];
};
thread_local SearchWork gSearch;

thread_local uint8_t gaLetterImage[kLetterImageRows * kLetterImageColumns];
// Holds the words handed out through gTextReader.reading, so they are overwritten by the next
// reading that finds words.
thread_local TextReadingWord* gpWordStore = nullptr;
thread_local int gnWordStoreRoom = 0;
thread_local WordReading* gpReadings = nullptr; // 100 words per piece

int ComparePieceRuns(const void* a, const void* b)
{
    const PieceRun* x = static_cast<const PieceRun*>(a);
    const PieceRun* y = static_cast<const PieceRun*>(b);
    if (x->nColumn != y->nColumn)
        return x->nColumn < y->nColumn ? -1 : 1;
    return x->nTop < y->nTop ? -1 : x->nTop > y->nTop ? 1 : 0;
}

void FreePieceRuns()
{
    EngineFree(&gPieceRuns.pRuns);
    gPieceRuns.nRunCount = 0;
    gPieceRuns.nWidth = 0;
    gPieceRuns.nHeight = 0;
}

void FreeSpanTable()
{
    EngineFree(&gTextReader.pSpans);
    gTextReader.nSpanElements = 0;
    gTextReader.nSpanMax = 0;
}

// The vertical runs of the bitmap, sorted by column, then top row.
void CollectPieceRuns(const EngineBitmap* pBitmap)
{
    // Two passes over the bitmap, handling 32 columns at a time: the first counts the runs so that
    // the array can be allocated exactly, the second fills it.
    FreePieceRuns();
    int W = GetBitmapWidth(pBitmap);
    int H = GetBitmapHeight(pBitmap);
    int nWords = GetBitmapRowWords(pBitmap);
    gPieceRuns.nWidth = W;
    gPieceRuns.nHeight = H;
    long long nStarts = 0;
    for (int w = 0; w < nWords; ++w) {
        uint32_t dwAbove = 0;
        for (int r = 0; r < H; ++r) {
            uint32_t d = GetBitmapRow(pBitmap, r)[w];
            // A run starts at a set bit whose upper neighbour is clear, so the number of such bits
            // is the number of runs.
            nStarts += __builtin_popcount(d & ~dwAbove);
            dwAbove = d;
        }
    }
    // A blank bitmap leaves a run count of 0, on which ReadTextLines skips the whole analysis.
    if (nStarts == 0)
        return;
    OcrAssert(nStarts < INT_MAX / static_cast<long long>(sizeof(PieceRun)));
    EngineAllocOrThrow(&gPieceRuns.pRuns, static_cast<int>(nStarts) * static_cast<int>(sizeof(PieceRun)));
    // Start row of the open run for each of the 32 columns of the current word; a column can have
    // just one run open at a time.
    int anStart[32];
    int n = 0;
    for (int w = 0; w < nWords; ++w) {
        uint32_t dwAbove = 0;
        for (int r = 0; r < H; ++r) {
            uint32_t d = GetBitmapRow(pBitmap, r)[w];
            // The row under the last one counts as blank, which closes runs that touch the bottom
            // edge.
            uint32_t dwBelow = r + 1 < H ? GetBitmapRow(pBitmap, r + 1)[w] : 0;
            uint32_t dwStarts = d & ~dwAbove;
            // Starts are noted before ends are handled, because a run one pixel high does both in
            // the same row.
            while (dwStarts) {
                int b = __builtin_ctz(dwStarts);
                anStart[b] = r;
                dwStarts &= dwStarts - 1;
            }
            uint32_t dwEnds = d & ~dwBelow;
            while (dwEnds) {
                int b = __builtin_ctz(dwEnds);
                PieceRun& run = gPieceRuns.pRuns[n++];
                // Bit 3 of word 1 is column 35. nEnd is the row after the last ink row.
                run.nColumn = 32 * w + b;
                run.nTop = anStart[b];
                run.nEnd = r + 1;
                run.nSegment = 0;
                run.bCut = 0;
                dwEnds &= dwEnds - 1;
            }
            dwAbove = d;
        }
    }
    gPieceRuns.nRunCount = n;
    // Runs were gathered in the order in which they end within each strip of 32 columns, so they
    // still have to be sorted.
    MergeSort(gPieceRuns.pRuns, n, sizeof(PieceRun), ComparePieceRuns);
}

// Sums in 64 bits and stops one below kEndMark, so a very expensive span stays possible and is not
// mistaken for a missing one.
int SpanTableCost(const SpanRecord& s)
{
    long long v = static_cast<long long>(s.nGapCost) + s.nWidthCost + s.nExtraCost;
    return static_cast<int>(v > kEndMark - 1 ? kEndMark - 1 : v);
}

// Boxes of every span of up to nMax segments.
void BuildSegmentSpanBoxes(int nMax)
{
    FreeSpanTable();
    int c = gSegments.nCount;
    int nCells = EngineByteCount(c, nMax);
    OcrAssert(nCells >= 0);
    EngineAllocOrThrow(&gTextReader.pSpans, EngineByteCount(nCells, sizeof(SpanRecord)));
    gTextReader.nSpanElements = c;
    gTextReader.nSpanMax = nMax;
    // Shorter spans come first, since a span takes over the box of the one a segment shorter and
    // widens it. The span of 3 from segment 4 is the span of 2 from segment 4 widened by segment
    // 6.
    for (int l = 1; l <= nMax; ++l) {
        for (int p = 0; p + l <= c; ++p) {
            SpanRecord& s = gTextReader.pSpans[SpanIndex(l, p, c)];
            const TextSegment& seg = gSegments.pSegments[p + l - 1];
            if (l == 1) {
                s.nTop = seg.nTop;
                s.nBottom = seg.nBottom;
                s.nLeft = seg.nLeft;
                s.nRight = seg.nRight;
            } else {
                s = gTextReader.pSpans[SpanIndex(l - 1, p, c)];
                s.nTop = MinInt(s.nTop, seg.nTop);
                s.nBottom = MaxInt(s.nBottom, seg.nBottom);
                s.nLeft = MinInt(s.nLeft, seg.nLeft);
                s.nRight = MaxInt(s.nRight, seg.nRight);
            }
            // Set after the copy, which brought along the shorter span's end.
            s.nFirst = p;
            s.nEnd = p + l;
            s.nExtraCost = 0;
        }
    }
}

// Fills the gap and width costs of boxes that BuildSegmentSpanBoxes made. It runs twice on the
// same table: loosely for the width estimate, then strictly once the gap factors are known.
void SetSegmentSpanCosts(bool bLoose)
{
    int c = gTextReader.nSpanElements;
    int S = gTextReader.nTextSize;
    int anWidthCost[100];
    // Widths below 100 are looked up; anything wider is charged like a width of 200, however wide
    // it is.
    for (int w = 0; w < 100; ++w)
        anWidthCost[w] = bLoose ? CharWidthCostLoose(w, S) : CharWidthCost(w, S);
    int nWide = bLoose ? CharWidthCostLoose(200, S) : CharWidthCost(200, S);
    for (int l = 1; l <= gTextReader.nSpanMax; ++l) {
        for (int p = 0; p + l <= c; ++p) {
            SpanRecord& s = gTextReader.pSpans[SpanIndex(l, p, c)];
            // A span pays for the crossing at its first segment, which is where a letter cut would
            // fall, and for each gap it bridges inside.
            int nGap = LeadingGapCost(gSegments.pSegments[p].nCrossing);
            for (int q = p + 1; q < p + l; ++q)
                nGap += InnerGapCost(gSegments.pSegments[q].nGap, S);
            s.nGapCost = nGap;
            int w = s.nRight - s.nLeft;
            s.nWidthCost = w >= 0 && w < 100 ? anWidthCost[w] : nWide;
        }
    }
}

// Makes a first cut with loose width costs and adapts the two gap factors to the mean letter width
// found. Without a path or a usable letter the defaults set by SegmentAndClassifyText stay.
void EstimateCharWidthScale()
{
    int c = gTextReader.nSpanElements;
    int S = gTextReader.nTextSize;
    SetSegmentSpanCosts(true);
    FindBestSegmentation(&gTextReader.scalePath, gTextReader.pSpans, c, kMaxLetterSpan, 1, 300);
    if (gTextReader.scalePath.nFound == 0)
        return;
    const SegmentPath& path = gTextReader.scalePath.pPaths[0];
    long long nSum = 0;
    int nCount = 0;
    for (int k = 0; k < path.nSpans; ++k) {
        int nTop, nBottom, nLeft, nRight;
        GetSegmentsBox(path.pnBoundaries[k], path.pnBoundaries[k + 1], &nTop, &nBottom, &nLeft, &nRight);
        // Pieces no higher than a quarter of the text size are ignored, so that low marks do not
        // distort the mean width.
        if (nBottom - nTop > S / 4) {
            nSum += nRight - nLeft;
            ++nCount;
        }
    }
    if (nCount == 0)
        return;
    // The mean width in 1024ths of the text size: a mean of 20 at size 40 gives 512.
    int m = static_cast<int>(nSum * 1024 / (static_cast<long long>(S) * nCount));
    // Narrow pieces suggest letters cut too finely, so bridging a gap becomes cheaper: m = 225
    // halves the inner factor to 1280. Wide ones make starting a new letter cheaper: m = 512
    // lowers the leading factor to 882, and it does not fall below 256. At exactly 450 both keep
    // their defaults.
    if (m < 450)
        gTextReader.nInnerFactor = 2560 * m / 450;
    else if (m > 450)
        gTextReader.nLeadingFactor = MaxInt(256, 1024 * (900 - m) / 450);
}

// Groups the letters of the best letter path into words, with the letters as the elements of the
// search. It needs the line model for the letter width. Clearing nFound first lets the callers see
// that there are no words after any early return.
void BuildCellLattice()
{
    gTextReader.wordPath.nFound = 0;
    if (!IsLineModelReady() || gTextReader.letterPath.nFound == 0)
        return;
    const SegmentPath& letters = gTextReader.letterPath.pPaths[0];
    int n = letters.nSpans;
    if (n <= 0)
        return;
    SpanRecord* pTable = nullptr;
    EngineAllocOrThrow(&pTable, EngineByteCount(EngineByteCount(n, kMaxWordSpan), sizeof(SpanRecord)));
    FillCellLattice(pTable, letters, GetLetterWidth());
    FindBestSegmentation(&gTextReader.wordPath, pTable, n, kMaxWordSpan, 1, 100);
    EngineFree(&pTable);
}

// Takes the collected runs to a letter path, a line model and a word path. The width estimate must
// lie between the span boxes and the strict costs, and the letters must be in the cache before the
// line model is built from them.
void SegmentAndClassifyText()
{
    ResetCellCache();
    SetCellCostScale(9);
    gTextReader.letterPath.nFound = 0;
    gTextReader.scalePath.nFound = 0;
    gTextReader.wordPath.nFound = 0;
    // The factors start afresh for each piece, since EstimateCharWidthScale may leave them as they
    // are.
    gTextReader.nLeadingFactor = 1024;
    gTextReader.nInnerFactor = 2560;
    SegmentationResult seg = SegmentTextPiece(kTextReaderMaxSegments);
    gTextReader.nTextSize = seg.nTextSize;
    if (seg.nSegmentCount <= 0)
        return;
    BuildSegmentSpanBoxes(kMaxLetterSpan);
    EstimateCharWidthScale();
    SetSegmentSpanCosts(false);
    FindBestSegmentation(&gTextReader.letterPath, gTextReader.pSpans, seg.nSegmentCount, kMaxLetterSpan, 1,
                         300);
    if (gTextReader.letterPath.nFound == 0)
        return;
    const SegmentPath& path = gTextReader.letterPath.pPaths[0];
    // The sum starts with one imaginary letter of difference 300 (100000 / 300 = 333), so the mean
    // is defined even when no letter was classified; the scale is then 300.
    long long nAcc = 333;
    long long n = 1;
    for (int k = 0; k < path.nSpans; ++k) {
        if (AddCellCacheEntry(&path, k) < 0)
            continue;
        const CellRecord* pRecord = FindCellEntry(&path, k);
        if (!pRecord || pRecord->nCount == 0)
            continue;
        // A best distance at or below the reference distance is the surest letter there is: it
        // weighs as a difference of one instead of dividing by zero.
        int nDiff = pRecord->anDistance[0] - pRecord->anReference[0];
        // Averages reciprocals, so clear letters with small differences weigh most. Differences of
        // 100 and 400 give (333 + 1000 + 250) / 3 = 527, and the scale becomes 100000 / 527 = 189.
        nAcc += 100000 / (nDiff > 1 ? nDiff : 1);
        n += 1;
    }
    long long nMean = nAcc / n;
    gTextReader.nLetterDistanceScale = static_cast<int>(100000 / (nMean > 0 ? nMean : 1));
    // Must come before the word lattice, which does nothing until the line model is ready.
    BuildLineModel(&path, seg.nTextSize);
    BuildCellLattice();
}

// Converts a finished reading into the word handed to the caller. The letter boundaries are
// segment numbers, the last one exclusive, so nEnd - 1 is the word's last segment.
void MakeTextWord(TextReadingWord* pWord, const WordReading& reading)
{
    int nFirst = reading.anBoundaries[0];
    int nEnd = reading.anBoundaries[reading.nLetterCount];
    GetSegmentsBox(nFirst, nEnd, &pWord->nTop, &pWord->nBottom, &pWord->nLeft, &pWord->nRight);
    int nLeft = gSegments.pSegments[nFirst].nLeft;
    int nRight = gSegments.pSegments[nEnd - 1].nRight;
    // The baseline is taken at the word's middle column, so it can differ between words where it
    // is not level.
    pWord->nBaseline = GetBaselineAt((nLeft + nRight) / 2);
    int nLetters = reading.nLetterCount > 0 ? reading.nLetterCount : 1;
    // Letter and language costs together, per letter and divided by 10: 900 + 300 over 4 letters
    // gives 30.
    long long nMean =
        (static_cast<long long>(reading.nLetterCost) + reading.nLanguageCost) / (10LL * nLetters);
    pWord->nMeanLetterCost = static_cast<int>(nMean);
    // The word keeps at most 31 letters, so that a NUL always ends it.
    std::memset(pWord->szText, 0, sizeof pWord->szText);
    std::memcpy(pWord->szText, reading.szText, strnlen(reading.szText, sizeof pWord->szText - 1));
    GetLetterStyleScores(&reading, pWord->anStyle);
}

// Paints the letter of segments nFirst .. nEnd - 1, whose box is given, into gaLetterImage: one byte per
// pixel, 1 where a run of one of its segments lies, rows of the box's width. False, and nothing painted,
// for a box beyond the letter models' 80 rows by 100 columns or without area.
bool DrawLetterImage(int nFirst, int nEnd, int nTop, int nBottom, int nLeft, int nRight)
{
    int h = nBottom - nTop;
    int w = nRight - nLeft;
    if (h > kLetterImageRows || w > kLetterImageColumns || h <= 0 || w <= 0)
        return false;
    // Only the h * w bytes in use are cleared. Rows are packed to the box's width, not to 100
    // columns, which is how the classifier receives them.
    std::memset(gaLetterImage, 0, static_cast<size_t>(h) * w);
    for (int s = nFirst; s < nEnd; ++s) {
        const TextSegment& seg = gSegments.pSegments[s];
        for (int r = seg.nFirstRun; r < seg.nEndRun; ++r) {
            const PieceRun& run = gPieceRuns.pRuns[r];
            // A segment's range of runs can include runs that belong to other segments, so the
            // number decides which are painted.
            if (run.nSegment != seg.nNumber)
                continue;
            for (int y = run.nTop; y < run.nEnd; ++y)
                gaLetterImage[(y - nTop) * w + (run.nColumn - nLeft)] = 1;
        }
    }
    return true;
}

// Reads every word of the word path into its work record; false when there is nothing to read (no line
// model yet, or no word path).
bool ReadWords(int nKind)
{
    if (!IsLineModelReady() || gTextReader.wordPath.nFound == 0)
        return false;
    gTextReader.reading.nLetterHeight = GetLetterHeight();
    const SegmentPath& letters = gTextReader.letterPath.pPaths[0];
    const SegmentPath& words = gTextReader.wordPath.pPaths[0];
    int nWords = words.nSpans;
    // Both work arrays, the readings and the word store, hold 100 entries.
    OcrAssert(nWords <= 100);
    if (!gpReadings)
        EngineAllocOrThrow(&gpReadings, 100 * static_cast<int>(sizeof(WordReading)));
    for (int j = 0; j < nWords; ++j) {
        int nFirst = words.pnBoundaries[j];
        int nEnd = words.pnBoundaries[j + 1];
        WordReading& reading = gpReadings[j];
        ReadWord(&letters, nFirst, nEnd, 100, &reading, nKind);
        // A reading with a badness above 300 is handed to RereadWord, along with room for
        // alternative letter cuts and the costs meant for a single word.
        if (reading.nBadness > 300)
            RereadWord(&gTextReader.wordLetters, &reading, WordCharWidthCost, WordLeadingGapCost,
                       WordInnerGapCost, 9 * gTextReader.nLetterDistanceScale, nKind);
    }
    return true;
}

// The words ReadWords read become the result of the piece.
void WriteTextWords()
{
    int nWords = gTextReader.wordPath.pPaths[0].nSpans;
    // Allocated for 100 words at once. ReadWords has already asserted that limit, so the array
    // does not have to grow afterwards.
    if (gnWordStoreRoom < nWords) {
        EngineFree(&gpWordStore);
        gnWordStoreRoom = 0;
        EngineAllocOrThrow(&gpWordStore, 100 * static_cast<int>(sizeof(TextReadingWord)));
        gnWordStoreRoom = 100;
    }
    for (int j = 0; j < nWords; ++j)
        MakeTextWord(&gpWordStore[j], gpReadings[j]);
    gTextReader.reading.nWordCount = nWords;
    gTextReader.reading.pWords = gpWordStore;
}

// Letters, line model and words of the collected runs; the line model and the letters' cache do not
// outlive the piece.
void ReadTextLines(int nKind)
{
    if (gPieceRuns.nRunCount > 0) {
        SegmentAndClassifyText();
        if (gTextReader.wordPath.nFound > 0) {
            // The paths carry their own boundaries, so the span table can be released before the
            // words are read.
            FreeSpanTable();
            EstimateWordScale();
            if (ReadWords(nKind))
                WriteTextWords();
        }
        // Also covers pieces for which no word path was found; after the release above it has
        // nothing left to free.
        FreeSpanTable();
    }
    FreeLineModel();
    ClearCellCache();
}

} // namespace

// Words ------------------------------------------------------------------------------------------

void FillCellLattice(SpanRecord* pTable, const SegmentPath& letters, int nLetterWidth)
{
    // Element p of the table is letter p of the path, and a span of l elements is a candidate word
    // of l letters.
    int n = letters.nSpans;
    GapCostTable gaps;
    SetupGapCosts(&gaps, nLetterWidth);
    int nScale = RoundDiv(1024, 2 * gaps.nL);
    // Single letters are filled first, because longer spans read their boxes and gaps as well as
    // the span one letter shorter.
    for (int l = 1; l <= kMaxWordSpan; ++l) {
        for (int p = 0; p + l <= n; ++p) {
            SpanRecord& s = pTable[SpanIndex(l, p, n)];
            int q = p + l - 1;
            int nTop, nBottom, nLeft, nRight;
            GetSegmentsBox(letters.pnBoundaries[q], letters.pnBoundaries[q + 1], &nTop, &nBottom, &nLeft,
                           &nRight);
            if (l == 1) {
                s.nTop = nTop;
                s.nBottom = nBottom;
                s.nLeft = nLeft;
                s.nRight = nRight;
                // The first letter of the line has no neighbour before it: nothing keeps it.
                int nGap = p == 0 ? gaps.anWidth[5] + 1 : nLeft - pTable[SpanIndex(1, p - 1, n)].nRight;
                // A word that begins where the letter cut went through ink pays for each stroke cut.
                int nSevered = gSegments.pSegments[letters.pnBoundaries[p]].nCrossingLinks;
                // Three severed strokes add 30 to the price of starting a word here.
                s.nGapCost = SplitCost(&gaps, nGap) + 10 * nSevered;
            } else {
                const SpanRecord& prev = pTable[SpanIndex(l - 1, p, n)];
                const SpanRecord& last = pTable[SpanIndex(1, q, n)];
                s.nTop = MinInt(prev.nTop, last.nTop);
                s.nBottom = MaxInt(prev.nBottom, last.nBottom);
                s.nLeft = MinInt(prev.nLeft, last.nLeft);
                s.nRight = MaxInt(prev.nRight, last.nRight);
                int nGap = last.nLeft - pTable[SpanIndex(1, q - 1, n)].nRight;
                // Join costs add up along the word: a word of 3 letters pays one split cost before
                // it and two join costs inside.
                s.nGapCost = prev.nGapCost + JoinCost(&gaps, nGap);
            }
            s.nFirst = p;
            s.nEnd = p + l;
            // The shape cost is worked out anew from the whole box and is not carried over from
            // the shorter span.
            s.nWidthCost = CellShapeCost(s.nRight - s.nLeft, s.nBottom - s.nTop, nScale);
            s.nExtraCost = 0;
        }
    }
}

// Paths ------------------------------------------------------------------------------------------

bool InitSegmentPaths(SegmentPaths* pPaths, int nMaxSpans, int nRoom)
{
    // Releases earlier arrays first, so a set of paths can be initialised again.
    FreeSegmentPaths(pPaths);
    if (!EngineAlloc(&pPaths->pPaths, nRoom * static_cast<int>(sizeof(SegmentPath))) ||
        !EngineAlloc(&pPaths->pnBoundaryStore, nRoom * (nMaxSpans + 1) * static_cast<int>(sizeof(int16_t)))) {
        // Either allocation may have succeeded, so both are released before failure is reported.
        FreeSegmentPaths(pPaths);
        return false;
    }
    // Paths share one boundary array, each with a slice one longer than its spans: with 32 spans a
    // slice has 33 entries and path 2 starts at entry 66.
    for (int i = 0; i < nRoom; ++i)
        pPaths->pPaths[i].pnBoundaries = pPaths->pnBoundaryStore + i * (nMaxSpans + 1);
    pPaths->nMaxSpans = nMaxSpans;
    pPaths->nRoom = nRoom;
    pPaths->nFound = 0;
    return true;
}

// The paths' pnBoundaries point into the common store, so these two frees release everything.
void FreeSegmentPaths(SegmentPaths* pPaths)
{
    EngineFree(&pPaths->pPaths);
    EngineFree(&pPaths->pnBoundaryStore);
    pPaths->nMaxSpans = 0;
    pPaths->nRoom = 0;
    pPaths->nFound = 0;
}

// Finds the k cheapest ways to divide c elements into spans of at most w, by extending the best
// cuts of shorter beginnings. If elements 0 and 1 cost 5 and 6 alone and 9 together, the best cut
// is the joint span at 9 and the second the two singles at 11. nFound stays 0 when no cut is
// possible. The paths must have been initialised for k paths of L spans.
void FindBestSegmentation(SegmentPaths* pPaths, const SpanRecord* pTable, int c, int w, int k, int L)
{
    pPaths->nFound = 0;
    if (c <= 0)
        return;
    OcrAssert(pPaths != nullptr && pTable != nullptr && w > 1 && k > 0 && L > 0);
    OcrAssert(pPaths->nMaxSpans >= L && pPaths->nRoom >= k && pPaths->pPaths != nullptr);
    // One rank more than k for each position, so that an end mark fits behind a full list.
    int nCells = EngineByteCount(c + 1, k + 1);
    OcrAssert(nCells >= 0);
    if (gSearch.nCellRoom < nCells) {
        EngineFree(&gSearch.pCells);
        gSearch.nCellRoom = 0;
        EngineAllocOrThrow(&gSearch.pCells, EngineByteCount(nCells, sizeof(SearchCell)));
        gSearch.nCellRoom = nCells;
    }
    if (gSearch.nStartRoom < c + 1) {
        EngineFree(&gSearch.pnRank);
        EngineFree(&gSearch.pnCost);
        gSearch.nStartRoom = 0;
        EngineAllocOrThrow(&gSearch.pnRank, (c + 1) * static_cast<int>(sizeof(int)));
        EngineAllocOrThrow(&gSearch.pnCost, (c + 1) * static_cast<int>(sizeof(int)));
        gSearch.nStartRoom = c + 1;
    }
    auto cell = [k](int nPosition, int nRank) -> SearchCell& {
        return gSearch.pCells[static_cast<size_t>(nPosition) * (k + 1) + nRank];
    };
    // The empty beginning has exactly one cut, at cost 0, followed by the end mark.
    cell(0, 0) = SearchCell{0, 0, 0, 0};
    cell(0, 1) = SearchCell{0, 0, 0, kEndMark};
    auto spanCost = [pTable, c](int s, int i) { return SpanTableCost(pTable[SpanIndex(i - s, s, c)]); };
    for (int i = 1; i <= c; ++i) {
        int s0 = MaxInt(0, i - w);
        for (int s = s0; s < i; ++s) {
            gSearch.pnRank[s] = 0;
            // Each possible start of the last span first offers its cheapest cut; a start that
            // cannot be reached offers none.
            gSearch.pnCost[s] = cell(s, 0).nCost >= kEndMark ? kEndMark : cell(s, 0).nCost + spanCost(s, i);
        }
        int t = 0;
        for (; t < k; ++t) {
            int nBest = -1;
            // The strict comparison keeps the earliest start on a tie, and so the longer last
            // span.
            for (int s = s0; s < i; ++s)
                if (nBest < 0 || gSearch.pnCost[s] < gSearch.pnCost[nBest])
                    nBest = s;
            if (nBest < 0 || gSearch.pnCost[nBest] >= kEndMark)
                break;
            int r = gSearch.pnRank[nBest];
            int nCount = cell(nBest, r).nCount + 1;
            // Keeps cuts below L spans, so a limit of 300 gives at most 299 letters and the
            // boundaries fit the path.
            if (nCount >= L)
                break;
            cell(i, t) = SearchCell{static_cast<int16_t>(r), static_cast<int16_t>(nCount),
                                    static_cast<uint8_t>(i - nBest), gSearch.pnCost[nBest]};
            // The start just used moves on to its next cheapest cut and competes again for the
            // next rank.
            r += 1;
            gSearch.pnRank[nBest] = r;
            gSearch.pnCost[nBest] = r > k || cell(nBest, r).nCost >= kEndMark
                                        ? kEndMark
                                        : cell(nBest, r).nCost + spanCost(nBest, i);
        }
        // Closes the list of this position; later positions and the trace below stop at this mark.
        cell(i, t) = SearchCell{0, 0, 0, kEndMark};
    }
    for (int t = 0; t < k && cell(c, t).nCost < kEndMark; ++t) {
        int nPosition = c;
        int nRank = t;
        int nSpans = 0;
        // Walks back from the end by span lengths, following the rank each cell continued. The
        // lengths therefore come out last span first.
        while (nPosition > 0) {
            const SearchCell& x = cell(nPosition, nRank);
            OcrAssert(nSpans < 400 && x.nLength > 0);
            gSearch.anLengths[nSpans++] = x.nLength;
            nPosition -= x.nLength;
            nRank = x.nPrevRank;
        }
        OcrAssert(nSpans == cell(c, t).nCount && nPosition == 0);
        SegmentPath& path = pPaths->pPaths[pPaths->nFound++];
        path.nCost = cell(c, t).nCost;
        path.nSpans = nSpans;
        int nStart = 0;
        // Boundaries come from the table's own nFirst and nEnd, so the elements need not be
        // numbered from 0. Collected lengths 2, 3, 1 are read backwards and, for elements counted
        // from 0, give the boundaries 0, 1, 4, 6.
        path.pnBoundaries[0] =
            static_cast<int16_t>(pTable[SpanIndex(gSearch.anLengths[nSpans - 1], 0, c)].nFirst);
        for (int j = 0; j < nSpans; ++j) {
            int nLength = gSearch.anLengths[nSpans - 1 - j];
            path.pnBoundaries[j + 1] = static_cast<int16_t>(pTable[SpanIndex(nLength, nStart, c)].nEnd);
            nStart += nLength;
        }
    }
}

// Letters ----------------------------------------------------------------------------------------

void GetSegmentsBox(int nFirst, int nEnd, int* pnTop, int* pnBottom, int* pnLeft, int* pnRight)
{
    // An empty range is refused, as it would return the extreme start values as a box.
    OcrAssert(nFirst >= 0 && nFirst < nEnd && nEnd <= gSegments.nCount);
    *pnTop = INT_MAX;
    *pnBottom = INT_MIN;
    *pnLeft = INT_MAX;
    *pnRight = INT_MIN;
    for (int s = nFirst; s < nEnd; ++s) {
        const TextSegment& seg = gSegments.pSegments[s];
        *pnTop = MinInt(*pnTop, seg.nTop);
        *pnBottom = MaxInt(*pnBottom, seg.nBottom);
        *pnLeft = MinInt(*pnLeft, seg.nLeft);
        *pnRight = MaxInt(*pnRight, seg.nRight);
    }
}

// Makes sure the letter at span k is in the cache. When ReserveCellCacheEntry gives no record to
// fill, its result of 0 or less is passed on, and SegmentAndClassifyText skips a letter with a
// negative one. A new record is measured and classified, and 1 is returned.
int AddCellCacheEntry(const SegmentPath* pPath, int k)
{
    OcrAssert(k >= 0 && k < pPath->nSpans);
    int nFirst = pPath->pnBoundaries[k];
    int nEnd = pPath->pnBoundaries[k + 1];
    CellRecord* pRecord = nullptr;
    int nResult = ReserveCellCacheEntry(nFirst, nEnd, &pRecord);
    if (nResult <= 0)
        return nResult;
    GetSegmentsBox(nFirst, nEnd, &pRecord->nTop, &pRecord->nBottom, &pRecord->nLeft, &pRecord->nRight);
    // A letter whose box exceeds the letter image is not classified.
    if (DrawLetterImage(nFirst, nEnd, pRecord->nTop, pRecord->nBottom, pRecord->nLeft, pRecord->nRight))
        ClassifyCharacter(pRecord, gaLetterImage, pRecord->nRight - pRecord->nLeft,
                          pRecord->nBottom - pRecord->nTop);
    // Letters added while the line model does not exist yet are left without rescoring; those met
    // during word reading get it at once.
    if (IsLineModelReady())
        RescoreLetter(pRecord);
    return 1;
}

// k may equal the number of spans, so that asking for the letter after the last one gives null
// instead of an assertion.
CellRecord* FindCellEntry(const SegmentPath* pPath, int k)
{
    OcrAssert(k >= 0 && k <= pPath->nSpans);
    if (k == pPath->nSpans)
        return nullptr;
    return FindCellCacheEntry(pPath->pnBoundaries[k], pPath->pnBoundaries[k + 1]);
}

// Cost of a letter w wide at text size S, zero at 600 / 1024 of the size and rising on both sides:
// w = 30 at S = 32 is 960 and costs 500. A size of zero or less is taken as 1 to avoid the
// division by zero.
int CharWidthCost(int w, int S)
{
    static const int kXs[6] = {0, 100, 600, 960, 1200, 3000};
    static const int kYs[6] = {4000, 500, 0, 500, 4000, 40000};
    return Interpolate(kXs, kYs, 6, w * 1024 / (S > 0 ? S : 1));
}

// The same curve at a tenth of the height, so that gaps weigh more than widths in the first cut:
// the width that costs 500 above costs 50 here.
int CharWidthCostLoose(int w, int S)
{
    static const int kXs[6] = {0, 100, 600, 960, 1200, 3000};
    static const int kYs[6] = {400, 50, 0, 50, 400, 4000};
    return Interpolate(kXs, kYs, 6, w * 1024 / (S > 0 ? S : 1));
}

// At the default factor of 1024 the cost is g itself; at the lower limit of 256 it is a quarter of
// it.
int LeadingGapCost(int g)
{
    return g < 0 ? 0 : static_cast<int>(static_cast<long long>(g) * gTextReader.nLeadingFactor / 1024);
}

// Segments that touch or overlap join for nothing. Any real gap pays a fixed part besides its
// share of the text size: 5 columns at size 40 and factor 2560 cost 320 + 256 = 576.
int InnerGapCost(int g, int S)
{
    if (g <= 0)
        return 0;
    int F2 = gTextReader.nInnerFactor;
    return static_cast<int>(static_cast<long long>(g) * F2 / (S > 0 ? S : 1)) + F2 / 10;
}

// Life cycle ---------------------------------------------------------------------------------------

bool InitTextReaderTables()
{
    BuildVoteKernel();
    // Stays false until the last step has succeeded, because ReadTextBitmap relies on it.
    gTextReader.bAvailable = false;
    bool bShapes = InitShapeFeatureTables();
    // Each table is loaded only if the one before it was; a failure anywhere releases whatever was
    // loaded.
    bool bLetters = bShapes && LoadCharPrototypes();
    bool bNgrams = bLetters && LoadLetterNgrams();
    if (!bNgrams) {
        if (!gbReportedNoLetterTables)
            qCWarning(lcEngineText)
                << "The recognition model has no usable letter tables; the engine's own text reading is off";
        gbReportedNoLetterTables = true;
        FreeTextReaderTables();
        return false;
    }
    // These sizes must cover the limits passed to FindBestSegmentation: 300 for letters and 100
    // for words. wordLetters has room for 400 alternative cuts of up to 32 letters.
    if (!InitSegmentPaths(&gTextReader.letterPath, 300, 1) ||
        !InitSegmentPaths(&gTextReader.scalePath, 300, 1) ||
        !InitSegmentPaths(&gTextReader.wordPath, 100, 1) ||
        !InitSegmentPaths(&gTextReader.wordLetters, 32, 400)) {
        FreeTextReaderTables();
        // Lack of memory is thrown, unlike missing tables, which only switch the reading off and
        // return false.
        ThrowEngineMemoryError();
    }
    gTextReader.bAvailable = true;
    return true;
}

void ResetTextReaderProcessState()
{
    gbReportedNoLetterTables = false;
}

bool IsTextReaderAvailable()
{
    return gTextReader.bAvailable;
}

// The result points to shared state: it holds until the next call or FreeTextReader, so the caller
// must copy what it keeps. A blank bitmap gives a reading without words.
const TextReading* ReadTextBitmap(const EngineBitmap* pBitmap, int nKind)
{
    OcrAssert(gTextReader.bAvailable);
    gTextReader.reading = TextReading{0, 0, nullptr};
    CollectPieceRuns(pBitmap);
    ReadTextLines(nKind);
    FreePieceRuns();
    return &gTextReader.reading;
}

// Releases the work buffers but neither the model tables nor the availability flag, so reading can
// go on afterwards and allocates what it needs again.
void FreeTextReader()
{
    gTextReader.reading = TextReading{0, 0, nullptr};
    EngineFree(&gpWordStore);
    gnWordStoreRoom = 0;
    EngineFree(&gpReadings);
    FreeWordReadingBuffers();
    FreePieceRuns();
    FreeSpanTable();
    FreeCellCache();
    FreeSegmentTable();
    FreeLineModel();
    EngineFree(&gSearch.pCells);
    EngineFree(&gSearch.pnRank);
    EngineFree(&gSearch.pnCost);
    // The rooms must go back to 0 with the buffers, or the next search would take the freed arrays
    // as large enough.
    gSearch.nCellRoom = 0;
    gSearch.nStartRoom = 0;
}

// Releases everything, including partly loaded tables after a failed start, and marks the reader
// as unavailable.
void FreeTextReaderTables()
{
    FreeTextReader();
    FreeSegmentPaths(&gTextReader.letterPath);
    FreeSegmentPaths(&gTextReader.scalePath);
    FreeSegmentPaths(&gTextReader.wordPath);
    FreeSegmentPaths(&gTextReader.wordLetters);
    FreeCharPrototypes();
    FreeLetterNgrams();
    FreeShapeFeatureTables();
    gTextReader.bAvailable = false;
}
