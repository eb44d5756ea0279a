#include "recognition/engine/lines/BeamLineSearch.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/PairMemo.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The link record of the first clustering: one selected vertical run.
struct BeamRun
{
    int nColumn;
    int nTop;
    int nBottom;
    int nRunCount; // of the cluster, in its first record
    int nHeightSum;
};

inline int Never()
{
    return INT_MAX;
}

BeamRun* Run(BLLINK* p)
{
    return static_cast<BeamRun*>(p->pRecord);
}

BeamPiece* PieceOf(BLLINK* p)
{
    return static_cast<BeamPiece*>(p->pRecord);
}

inline int MeanHeight16(int nHeightSum, int nLength)
{
    return nLength > 0 ? nHeightSum * 16 / nLength : 0;
}

int GetBeamRunTolerance()
{
    return ScaleByStaffSpace(5) + 1;
}

// The first clustering joins runs while their squared distance stays below this.
int GetBeamRunLimit()
{
    return 4 * GetBeamRunTolerance() * GetBeamRunTolerance();
}

// The second clustering joins pieces while their distance stays below this.
int GetBeamPieceLimit()
{
    return ScaleByStaffSpace(1500);
}

int GetBeamHeightTolerance()
{
    return ScaleByStaffSpace(20) + 1;
}

int BeamRunDistance(BLLINK* pA, BLLINK* pB)
{
    const BeamRun* a = Run(pA->pTail);
    const BeamRun* b = Run(pB);
    if (b->nColumn != a->nColumn + 1 || std::abs((b->nTop + b->nBottom) - (a->nTop + a->nBottom)) > 2)
        return Never();
    int h = std::abs(MeanHeight16(Run(pA)->nHeightSum, Run(pA)->nRunCount) -
                     MeanHeight16(b->nHeightSum, b->nRunCount));
    return RoundDiv(h * 4 * h, 256);
}

int BeamRunMerge(BLLINK* pA, BLLINK* pB)
{
    Run(pA)->nRunCount += Run(pB)->nRunCount;
    Run(pA)->nHeightSum += Run(pB)->nHeightSum;
    return 0;
}

CMPoint BeamRunCentre(BLLINK* pNode)
{
    const BeamRun* r = Run(pNode);
    return CMPoint((r->nTop + r->nBottom) / 2, r->nColumn);
}

void BeamRunSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    const BeamRun* r = Run(pNode->pTail);
    int c = (r->nTop + r->nBottom) / 2;
    // A run only ever links to a run of the next column (its own column is never), so the search looks there.
    pRect->left = r->nColumn + 1;
    pRect->right = r->nColumn + 2;
    pRect->top = MaxInt(0, c - 4);
    pRect->bottom = c + 4;
}

// What the pieces' join reads of a piece at every pair it weighs, side by side: its first and last runs' columns
// and centre rows, and, while it heads a cluster, the cluster's mean run height (16ths). Read through the
// pieces' own run lists, a pair cost four scattered reads and two divisions before most pairs were turned away.
struct BeamPieceEnds
{
    int nFirstColumn;
    int nFirstRow;
    int nLastColumn;
    int nLastRow;
    int nMeanHeight16;
};

struct BeamSearchState
{
    BeamPiece* pstPieces = nullptr;
    BeamPieceEnds* pstEnds = nullptr; // one a piece, while the pieces are joined
    int nPieceNum = 0;
    int nPieceRoom = 0;
    int* pnFitColumns = nullptr;
    int* pnFitRows = nullptr; // twice the run centres
    int nFitRoom = 0;
    int nReach = 0;
    int nMargin = 0;
    int nCapacity = 0;
    // The pieces' join weighs hundreds of thousands of pairs with the page's scale fixed meanwhile: its
    // height limit and divisor are worked out once.
    int nHeightLimit16 = 0;   // GetBeamHeightTolerance() * 16
    int nHeightDivisor16 = 1; // MaxInt(ScaleByStaffSpace(100) * 16, 1)
    // The height cost of every height difference up to the limit, while the pieces are joined: most pairs
    // weighed get that far, and a rounded division was most of what they cost.
    int* pnHeightCosts = nullptr;
    int nFitNever = 0;        // BeamLineFitError's value for a pair that never fits
    int nFitDivisor = 1;      // and its divisor
};

// BeamLineFitError with the page's scale worked out by the caller.
int ScaledBeamLineFitError(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int nNever,
                           int nDivisor)
{
    int dx = x4 - x1;
    if (dx <= 0)
        return nNever;
    int e2 = std::abs(y1 + RoundDiv((x2 - x1) * (y4 - y1), dx) - y2);
    int e3 = std::abs(y1 + RoundDiv((x3 - x1) * (y4 - y1), dx) - y3);
    if (e2 > 100 || e3 > 100)
        return nNever;
    return RoundDiv((e2 * e2 + e3 * e3) * 100, nDivisor);
}
thread_local BeamSearchState gBeamSearch;

// The gap cost of two pieces depends on their end runs and the page alone, and neither changes while the
// pieces are joined into lines; the join asks the same pairs again each time a neighbour looks anew. While
// the pieces' join runs, each pair's cost is worked out once.
thread_local bool gbCacheGapCosts = false;
thread_local PairMemo gGapCosts;

// BeamGapCost from the end of piece p to the start of q without its white pixels, which only add to it.
int BeamGapLeastCost(const BeamPieceEnds& p, const BeamPieceEnds& q)
{
    const int dx = q.nFirstColumn - p.nLastColumn;
    const int dy = q.nFirstRow - p.nLastRow;
    if (dx <= 0)
        return gBeamSearch.nFitNever; // BeamGapCost's cost of a gap that goes back
    const int nSteep = std::abs(dy) > dx ? (std::abs(dy) - dx) * 48 : 0;
    return nSteep + dx + std::abs(dy);
}

// The gap cost, or, where it reaches nStopAt, any value not below nStopAt. Most pairs lose once a gap's
// white is counted part way, so the count stops at the bound the pair has left. The memo holds an exact
// cost as it is and a cost cut short at c as ~c (below zero), which answers a later ask only while c
// reaches its bound.
int CachedGapCost(const BeamPiece& p, const BeamPiece& q, int nStopAt)
{
    if (!gbCacheGapCosts)
        return BeamGapCost(p, q, nStopAt);
    const auto nFirst = static_cast<uint32_t>(&p - gBeamSearch.pstPieces);
    const auto nSecond = static_cast<uint32_t>(&q - gBeamSearch.pstPieces);
    const int nHeld = gGapCosts.GetUsable(
        nFirst, nSecond, [&](int nValue) { return nValue >= 0 || ~nValue >= nStopAt; },
        [&] {
            const int nCost = BeamGapCost(p, q, nStopAt);
            return nCost >= nStopAt ? ~nCost : nCost;
        });
    return nHeld >= 0 ? nHeld : ~nHeld;
}

void CollectBeamPiece(BLLINK* pNode)
{
    BeamSearchState& st = gBeamSearch;
    OcrAssert(st.nPieceNum < st.nPieceRoom);
    BeamPiece& piece = st.pstPieces[st.nPieceNum++];
    const BeamRun* first = Run(pNode);
    piece.nLength = first->nRunCount;
    piece.nRunCount = first->nRunCount;
    piece.nHeightSum = first->nHeightSum;
    EngineAllocOrThrow(&piece.pstRuns, MaxInt(piece.nRunCount, 1) * static_cast<int>(sizeof(BeamPieceRun)));
    int n = 0;
    for (BLLINK* p = pNode; p; p = p->pNext) {
        OcrAssert(n < piece.nRunCount);
        piece.pstRuns[n++] = {Run(p)->nColumn, Run(p)->nTop, Run(p)->nBottom};
    }
    OcrAssert(n == piece.nRunCount);
}

inline int CentreRow(const BeamPieceRun& r)
{
    return (r.nTop + r.nBottom) / 2;
}

const BeamPieceRun& FirstRun(const BeamPiece& p)
{
    return p.pstRuns[0];
}

const BeamPieceRun& LastRun(const BeamPiece& p)
{
    return p.pstRuns[p.nRunCount - 1];
}

int CompareBeamPieces(void* pA, void* pB)
{
    return FirstRun(*static_cast<BeamPiece*>(pA)).nColumn - FirstRun(*static_cast<BeamPiece*>(pB)).nColumn;
}

const BeamPieceEnds& EndsOf(BLLINK* p)
{
    return gBeamSearch.pstEnds[PieceOf(p) - gBeamSearch.pstPieces];
}

int BeamPieceDistance(BLLINK* pA, BLLINK* pB)
{
    const BeamPieceEnds& a1 = EndsOf(pA);
    const BeamPieceEnds& b1 = EndsOf(pB);
    if (a1.nFirstColumn >= b1.nFirstColumn)
        return Never();
    // The heights first: a pair they part is never joined, whatever its line fit.
    int d = std::abs(a1.nMeanHeight16 - b1.nMeanHeight16);
    if (d > gBeamSearch.nHeightLimit16)
        return Never();
    // Every part of the distance is at least zero, so once a part reaches the closest candidate the search
    // has, this pair cannot win and the rest is not needed: any value not below the bound will do. Most
    // candidates in a beam's search rectangle fail on their heights or the line fit alone.
    const int64_t nBound = gnBLLinkDistanceBound;
    auto Capped = [](int64_t n) { return n >= INT_MAX ? INT_MAX - 1 : static_cast<int>(n); };
    int64_t nHeightCost = gBeamSearch.pnHeightCosts[d];
    if (nHeightCost >= nBound)
        return Capped(nHeightCost);
    const BeamPieceEnds& a2 = EndsOf(pA->pTail);
    const BeamPieceEnds& b2 = EndsOf(pB->pTail);
    int64_t nFit = ScaledBeamLineFitError(a1.nFirstColumn, a1.nFirstRow, a2.nLastColumn, a2.nLastRow,
                                          b1.nFirstColumn, b1.nFirstRow, b2.nLastColumn, b2.nLastRow,
                                          gBeamSearch.nFitNever, gBeamSearch.nFitDivisor);
    if (nFit + nHeightCost >= nBound)
        return Capped(nFit + nHeightCost);
    // The gaps where the two chains hand over to each other in column order.
    int64_t nGapCost = 0;
    if (a2.nFirstColumn <= b1.nFirstColumn) {
        // A's chain ends before B's begins (a tie goes to A): the one hand-over is from A's last piece to
        // B's first, as the walk below would find after stepping through both chains.
        const int nLeast = BeamGapLeastCost(a2, b1);
        if (nFit + nHeightCost + nLeast >= nBound)
            return Capped(nFit + nHeightCost + nLeast);
        const int64_t nLeft = nBound - (nFit + nHeightCost);
        nGapCost = CachedGapCost(*PieceOf(pA->pTail), *PieceOf(pB),
                                 nLeft < INT_MAX ? static_cast<int>(nLeft) : INT_MAX);
        return Capped(nFit + nHeightCost + nGapCost);
    }
    BLLINK* p = pA;
    BLLINK* q = pB;
    BLLINK* pPrevious = nullptr;
    BLLINK* pPreviousChain = nullptr;
    while (p || q) {
        BLLINK* pTake;
        BLLINK* pChain;
        if (!q || (p && EndsOf(p).nFirstColumn <= EndsOf(q).nFirstColumn)) {
            pTake = p;
            pChain = pA;
            p = p->pNext;
        } else {
            pTake = q;
            pChain = pB;
            q = q->pNext;
        }
        if (pPrevious && pPreviousChain != pChain) {
            // A gap costs at least its length and rise; where that alone reaches the bound, the gap's pixels
            // need not be counted.
            const int nLeast = BeamGapLeastCost(EndsOf(pPrevious), EndsOf(pTake));
            if (nFit + nHeightCost + nGapCost + nLeast >= nBound) {
                nGapCost += nLeast;
                break;
            }
            const int64_t nLeft = nBound - (nFit + nHeightCost + nGapCost);
            nGapCost += CachedGapCost(*PieceOf(pPrevious), *PieceOf(pTake),
                                      nLeft < INT_MAX ? static_cast<int>(nLeft) : INT_MAX);
            if (nFit + nHeightCost + nGapCost >= nBound)
                break;
        }
        pPrevious = pTake;
        pPreviousChain = pChain;
    }
    return Capped(nFit + nHeightCost + nGapCost);
}

int BeamPieceMerge(BLLINK* pA, BLLINK* pB)
{
    BeamPiece& a = *PieceOf(pA);
    a.nLength += PieceOf(pB)->nLength;
    a.nHeightSum += PieceOf(pB)->nHeightSum;
    gBeamSearch.pstEnds[&a - gBeamSearch.pstPieces].nMeanHeight16 = MeanHeight16(a.nHeightSum, a.nLength);
    return 0;
}

CMPoint BeamPieceCentre(BLLINK* pNode)
{
    const BeamPieceRun& r = FirstRun(*PieceOf(pNode));
    return CMPoint(CentreRow(r), r.nColumn);
}

void BeamPieceSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    const BeamPieceRun& f = FirstRun(*PieceOf(pNode));
    const BeamPieceRun& l = LastRun(*PieceOf(pNode->pTail));
    pRect->left = f.nColumn;
    pRect->right = l.nColumn + gBeamSearch.nReach;
    pRect->top = MaxInt(0, MinInt(f.nTop, l.nTop) - gBeamSearch.nMargin);
    pRect->bottom = MaxInt(f.nBottom, l.nBottom) + gBeamSearch.nMargin;
}

bool IsLongBeamPiece(const BeamPiece& p)
{
    return p.nLength > ScaleByStaffSpace(50);
}

void CountBeamLineSlots(BLLINK* pNode)
{
    if (IsLongBeamPiece(*PieceOf(pNode)))
        gBeamSearch.nCapacity += 2;
}

// False when the cluster holds more runs than the fit arrays (one page width) have room for.
bool FitBeamLine(BLLINK* pNode, BeamLineFit* pFit)
{
    BeamSearchState& st = gBeamSearch;
    int n = 0;
    for (BLLINK* p = pNode; p; p = p->pNext) {
        const BeamPiece& piece = *PieceOf(p);
        if (n + piece.nRunCount > st.nFitRoom)
            return false;
        for (int i = 0; i < piece.nRunCount; ++i) {
            st.pnFitColumns[n] = piece.pstRuns[i].nColumn;
            st.pnFitRows[n] = piece.pstRuns[i].nTop + piece.pstRuns[i].nBottom;
            ++n;
        }
    }
    if (n == 0)
        return false;
    LineFitResult result;
    LineFit(&result, st.pnFitColumns, st.pnFitRows, n);
    pFit->dSlope = result.dSlope / 2;
    pFit->dIntercept = result.dIntercept / 2;
    pFit->dVariance = result.dResidual / 4;
    pFit->dCount = result.dCount;
    return true;
}

int GetBeamThickness(BLLINK* pNode)
{
    int64_t nSum = 0;
    int nRuns = 0;
    for (BLLINK* p = pNode; p; p = p->pNext) {
        const BeamPiece& piece = *PieceOf(p);
        for (int i = 0; i < piece.nRunCount; ++i)
            nSum += piece.pstRuns[i].nBottom - piece.pstRuns[i].nTop;
        nRuns += piece.nRunCount;
    }
    return nRuns > 0 ? static_cast<int>((nSum * 1024 + nRuns / 2) / nRuns) : 0;
}

int CountBandBlack(int x, int y, int t6, int t3)
{
    return GetPagePixel(y, x) + GetPagePixel(y + t6, x) + GetPagePixel(y + t3, x) + GetPagePixel(y - t6, x) +
           GetPagePixel(y - t3, x);
}

void StoreBeamLine(int x1, int y1, int x2, int y2, int nThickness, int nScore, int nPartial)
{
    BeamLineTable& t = gBeamLines;
    OcrAssert(t.nBeamlineNum < gBeamSearch.nCapacity);
    t.pstBeamLine[t.nBeamlineNum++] = {x1, x2, y1, y2, nThickness, nScore, nPartial};
}

void MakeBeamLines(BLLINK* pNode)
{
    const BeamPiece& first = *PieceOf(pNode);
    if (!IsLongBeamPiece(first))
        return;
    int f = FirstRun(first).nColumn;
    int l = LastRun(*PieceOf(pNode->pTail)).nColumn;
    if (first.nLength < (l - f) / 2)
        return;
    BeamLineFit fit;
    if (!FitBeamLine(pNode, &fit))
        return; // too many runs for the fit arrays
    int t = GetBeamThickness(pNode);
    int t6 = FixToInt(t / 6);
    int t3 = FixToInt(t / 3);
    auto RowAt = [&fit](int x) { return static_cast<int>(RoundToInt(fit.dSlope * x + fit.dIntercept)); };
    int x = f - 1;
    while (x >= 0 && CountBandBlack(x, RowAt(x), t6, t3) > 3)
        --x;
    int x1 = x + 1;
    x = l + 1;
    const int nWidth = GetPageWidth();
    while (x < nWidth && CountBandBlack(x, RowAt(x), t6, t3) > 3)
        ++x;
    int x2 = x;
    int y1 = static_cast<int>(fit.dSlope * (x1 - 1) + fit.dIntercept);
    int y2 = static_cast<int>(fit.dSlope * x2 + fit.dIntercept);
    int nScore = RateBeamLine(fit, x1, y1, x2, y2, t);
    int w = x2 - (x1 - 1);
    if (w <= ScaleByStaffSpace(300) && nScore < 1200)
        StoreBeamLine(x1, y1, x2, y2, t, nScore, 1);
    if (w >= ScaleByStaffSpace(100) && nScore < 1400)
        StoreBeamLine(x1, y1, x2, y2, t, nScore, 0);
}

int BeamSlopeCost(const BeamLineFit& fit)
{
    double w = std::exp(-0.05 * fit.dCount);
    double e = StaffSpaceToPixels(5);
    double dSpread = fit.dCount > 0 && e > 0 ? fit.dVariance / (fit.dCount * e * e) : 0.0;
    return static_cast<int>(RoundToInt(std::fabs(fit.dSlope) * 250) +
                            RoundToInt(75 * (w + (1 - w) * dSpread)));
}

int CountEdgeColumns(int nRow1, int x1, int nRow2, int x2, bool bTop)
{
    const double e = StaffSpaceToPixels(5);
    const double dSlope = static_cast<double>(nRow2 - nRow1) / (x2 - x1);
    // The edge cost asks this for every pair of end rows around a candidate line, so it reads most of the
    // page's beam pixels many times over. Where every row the line and its outer row can reach lies inside
    // the page, the reads go straight to the column's word; the rows are worked out as before either way.
    const int nLow = std::min(nRow1, nRow2) - static_cast<int>(e) - 2;
    const int nHigh = std::max(nRow1, nRow2) + 2;
    const bool bInside = gpPageBitmap && x1 >= 0 && x2 <= gnPageWidth && nLow >= 0 && nHigh < gnPageHeight;
    int n = 0;
    for (int x = x1; x < x2; ++x) {
        double f = dSlope * (x - x1) + nRow1;
        int g = static_cast<int>(RoundToInt(f - e));
        int h = static_cast<int>(RoundToInt(f));
        int nOuter, nInner;
        if (bInside) {
            const uint32_t* pWord = gpdwPageRows + (x >> 5);
            const int nBit = x & 31;
            nOuter = static_cast<int>((pWord[static_cast<long>(g) * gnPageRowWords] >> nBit) & 1u);
            nInner = static_cast<int>((pWord[static_cast<long>(h + 1) * gnPageRowWords] >> nBit) & 1u);
        } else {
            nOuter = GetPagePixel(g, x);
            nInner = GetPagePixel(h + 1, x);
        }
        if (bTop ? (!nOuter && nInner) : (nOuter && !nInner))
            ++n;
    }
    return n;
}


} // namespace

// The edge counts of BeamEdgeCost for every pair of end rows, as CountEdgeColumns gives them. Two lines whose
// end rows differ by the same amount have the same slope, and their rows at a column, worked out in doubles
// as CountEdgeColumns does, differ by the whole number their first rows differ by, as long as every value
// stays between the same two powers of two (then each rounding is the same step on the same grid). So the
// rows are worked out once per slope and shifted for each line of it. False, with nothing counted, when
// some line may leave the page or the values may cross a power of two.
bool CountEdgeColumnsBySlope(int x1, int y1, int x2, int y2, int half, int r, int* pnTop, int* pnBottom)
{
    const double e = StaffSpaceToPixels(5);
    const int nMinRow = std::min(y1, y2) - half - r;
    const int nMaxRow = std::max(y1, y2) + half + r;
    if (r < 0 || !gpPageBitmap || x1 < 0 || x2 > gnPageWidth || nMinRow - static_cast<int>(e) - 2 < 0 ||
        nMaxRow + 2 >= gnPageHeight)
        return false;
    // Below every outer row's value, and above every inner row's value plus its half.
    const double dLow = nMinRow - e - 1.0;
    const double dHigh = nMaxRow + 1.0;
    int nLowExponent = 0, nHighExponent = 0;
    if (!(dLow >= 1.0))
        return false;
    std::frexp(dLow, &nLowExponent);
    std::frexp(dHigh, &nHighExponent);
    if (nLowExponent != nHighExponent)
        return false;
    const int w = x2 - x1;
    // A beam line is nearly level, so its rows stay the same over long runs of columns. Per slope the
    // columns fall into spans of one page word with the same outer and inner rows, and each span is counted
    // for every line of the slope with one word operation instead of column by column.
    struct Span
    {
        long nOuter, nInner; // word offsets of the first line's outer and inner rows
        uint32_t nMask;      // the span's columns within the word
    };
    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(w));
    const long nRowWords = gnPageRowWords;
    int nTop = 0, nBottom = 0;
    for (int d = -2 * r; d <= 2 * r; ++d) {
        // The pairs (i, i + d): the first line of the slope starts at row y1 - half + iLo.
        const int iLo = std::max(-r, -r - d);
        const int iHi = std::min(r, r - d);
        const int nRow1 = y1 - half + iLo;
        const int nRow2 = y2 - half + iLo + d;
        const double dSlope = static_cast<double>(nRow2 - nRow1) / (x2 - x1);
        spans.clear();
        long nLastOuter = -1, nLastInner = -1;
        for (int x = x1; x < x2; ++x) {
            double f = dSlope * (x - x1) + nRow1;
            const long g = static_cast<long>(RoundToInt(f - e));
            const long h = static_cast<long>(RoundToInt(f));
            const long nOuter = g * nRowWords + (x >> 5);
            const long nInner = (h + 1) * nRowWords + (x >> 5);
            const uint32_t nBit = 1u << (x & 31);
            if (nOuter == nLastOuter && nInner == nLastInner) {
                spans.back().nMask |= nBit;
            } else {
                spans.push_back({nOuter, nInner, nBit});
                nLastOuter = nOuter;
                nLastInner = nInner;
            }
        }
        for (int i = iLo; i <= iHi; ++i) {
            const long nTopShift = static_cast<long>(i - iLo) * nRowWords;
            const long nBottomShift = static_cast<long>(i - iLo + 2 * half) * nRowWords;
            // The top edge's bits in the low half of a 64-bit word and the bottom's in the high half are counted
            // together into bytes, and the bytes are summed only every kBatch spans (8 bits a byte a span keep
            // a byte below 256): the count per span was most of this loop's work.
            constexpr int kBatch = 31;
            int nTopCount = 0, nBottomCount = 0;
            uint64_t qBytes = 0;
            int nInBatch = 0;
            auto SumBytes = [&] {
                uint64_t q = (qBytes & 0x00FF00FF00FF00FFull) + ((qBytes >> 8) & 0x00FF00FF00FF00FFull);
                q += q >> 16;
                nTopCount += static_cast<int>(q & 0xFFFFu);
                nBottomCount += static_cast<int>((q >> 32) & 0xFFFFu);
                qBytes = 0;
                nInBatch = 0;
            };
            for (const Span& span : spans) {
                const uint32_t nTopOuter = gpdwPageRows[span.nOuter + nTopShift];
                const uint32_t nTopInner = gpdwPageRows[span.nInner + nTopShift];
                const uint32_t nBottomOuter = gpdwPageRows[span.nOuter + nBottomShift];
                const uint32_t nBottomInner = gpdwPageRows[span.nInner + nBottomShift];
                uint64_t q = static_cast<uint64_t>(~nTopOuter & nTopInner & span.nMask) |
                             (static_cast<uint64_t>(nBottomOuter & ~nBottomInner & span.nMask) << 32);
                q = q - ((q >> 1) & 0x5555555555555555ull);
                q = (q & 0x3333333333333333ull) + ((q >> 2) & 0x3333333333333333ull);
                qBytes += (q + (q >> 4)) & 0x0F0F0F0F0F0F0F0Full;
                if (++nInBatch == kBatch)
                    SumBytes();
            }
            SumBytes();
            nTop = MaxInt(nTop, nTopCount);
            nBottom = MaxInt(nBottom, nBottomCount);
        }
    }
    *pnTop = nTop;
    *pnBottom = nBottom;
    return true;
}

namespace {

int BeamEdgeCost(int x1, int y1, int x2, int y2, int nThickness)
{
    if (x2 <= x1)
        return 0;
    int half = FixToInt(nThickness / 2);
    int r = FixToInt(GetAverageLinkHeight() + ScaleFixedByStaffSpace(10) + 1500);
    int nTop = 0, nBottom = 0;
    if (!CountEdgeColumnsBySlope(x1, y1, x2, y2, half, r, &nTop, &nBottom)) {
        for (int i = -r; i <= r; ++i)
            for (int j = -r; j <= r; ++j) {
                nTop = MaxInt(nTop, CountEdgeColumns(y1 - half + i, x1, y2 - half + j, x2, true));
                nBottom = MaxInt(nBottom, CountEdgeColumns(y1 + half + i, x1, y2 + half + j, x2, false));
            }
    }
    int o = 2 * (x2 - x1);
    if (o > ScaleByStaffSpace(300))
        o = (o + ScaleByStaffSpace(300)) / 2;
    if (nTop + nBottom >= o)
        return 0;
    int q = ((o - nTop - nBottom) * 1024) / o;
    return (q * q / 1024) * 2;
}

int BeamEndCost(int x1, int y1, int x2, int y2, int nThickness)
{
    int half = FixToInt(nThickness / 2);
    int v = half + ScaleByStaffSpace(30);
    // The step may lie a stem's width off the line's end: where the beam lies on a staff line, the line's
    // removal cuts the stem there and the line stops at its inner side. A stem is as thick as a staff line,
    // or thicker on a blurred print. A line no longer than a head and a half is a head's, or a hook's at
    // one stem, and is not given that room.
    const bool bBetweenStems = x2 - x1 > ScaleByStaffSpace(150);
    int s = ScaleByStaffSpace(15) + (bBetweenStems ? FixToInt(GetAverageLinkHeight()) : 0);
    int k = ScaleByStaffSpace(8);
    int nLeft = INT_MIN, nRight = INT_MIN;
    for (int c = x1 - s; c < x1 + s; ++c)
        nLeft =
            MaxInt(nLeft, CountBlackInColumn(c, y1 - v, y1 + v) - CountBlackInColumn(c - k, y1 - v, y1 + v));
    for (int c = x2 - s; c < x2 + s; ++c)
        nRight =
            MaxInt(nRight, CountBlackInColumn(c, y2 - v, y2 + v) - CountBlackInColumn(c + k, y2 - v, y2 + v));
    int T = FixToInt(nThickness);
    int nCost = 0;
    for (int D : {nLeft, nRight}) {
        if (T > 0 && D < T) {
            int u = ((T - D) * 1024) / T;
            nCost += (u * u) / 1024;
        }
    }
    return nCost;
}

int BeamBreakCost(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1)
        return 0;
    double g = CountLineGaps(y1, x1, y2, x2);
    double r = g / (x2 - x1);
    return static_cast<int>(10000 * r * r);
}

} // namespace

int GetBeamRunMaxHeight()
{
    return ScaleByStaffSpace(80) + 2;
}

int GetBeamRunMinHeight()
{
    return FixToInt(GetAverageLinkHeight());
}

int BeamLineFitError(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ScaledBeamLineFitError(x1, y1, x2, y2, x3, y3, x4, y4, ScaleByStaffSpace(1500) + 1,
                                  MaxInt(ScaleByStaffSpace(100), 1));
}

int BeamGapCost(const BeamPiece& p, const BeamPiece& q, int nStopAt)
{
    const BeamPieceRun& a = LastRun(p);
    const BeamPieceRun& b = FirstRun(q);
    int Px = a.nColumn, Py = CentreRow(a);
    int dx = b.nColumn - Px;
    int dy = CentreRow(b) - Py;
    if (dx <= 0)
        return ScaleByStaffSpace(1500) + 1;
    int nSteep = std::abs(dy) > dx ? (std::abs(dy) - dx) * 48 : 0;
    int m = GetBeamRunMinHeight();
    const int offsets[5] = {0, -m / 2, m / 2, -m / 4, m / 4};
    // The line's row at column x is Py + RoundDiv(dy * (x - Px), dx). With dx > 0 that rounding (halves away
    // from zero) is dy's sign times floor((|dy| k + dx / 2) / dx) for k = x - Px, stepped here as a quotient and
    // remainder: this runs for every hand-over of every pair the beam-line search weighs, and a division per
    // column was most of its cost.
    const int nSign = dy < 0 ? -1 : 1;
    const int nWhole = std::abs(dy) / dx;
    const int nPart = std::abs(dy) % dx;
    int nQuotient = 0;
    int nRemainder = dx / 2;
    // Where every pixel read lies inside the page, the reads go straight to the column's word.
    const int nReach = std::abs(m / 2);
    const bool bInside = gpPageBitmap && Px + 1 >= 0 && b.nColumn - 1 < gnPageWidth &&
                         std::min(Py, Py + dy) - nReach >= 0 && std::max(Py, Py + dy) + nReach < gnPageHeight;
    const int nBase = nSteep + dx + std::abs(dy);
    if (nBase >= nStopAt)
        return nBase;
    // The cost reaches nStopAt with this much white.
    const int nWhiteStop = static_cast<int>((static_cast<int64_t>(nStopAt) - nBase + 15) / 16);
    int nWhite = 0;
    // The five rows' word offsets from the line's row, worked out once.
    long anOffsetWords[5];
    for (int k = 0; k < 5; ++k)
        anOffsetWords[k] = static_cast<long>(offsets[k]) * gnPageRowWords;
    for (int x = Px + 1; x < b.nColumn; ++x) {
        nQuotient += nWhole;
        nRemainder += nPart;
        if (nRemainder >= dx) {
            nRemainder -= dx;
            ++nQuotient;
        }
        const int y = Py + nSign * nQuotient;
        if (bInside) {
            const uint32_t* pWord = gpdwPageRows + static_cast<long>(y) * gnPageRowWords + (x >> 5);
            const int nBit = x & 31;
            for (long nOffset : anOffsetWords)
                nWhite += !((pWord[nOffset] >> nBit) & 1u);
        } else {
            for (int o : offsets)
                nWhite += !GetPagePixel(y + o, x);
        }
        if (nWhite >= nWhiteStop)
            break;
    }
    return nBase + 16 * nWhite;
}

int RateBeamLine(const BeamLineFit& fit, int x1, int y1, int x2, int y2, int nThickness)
{
    int64_t nSum = BeamSlopeCost(fit) + BeamEdgeCost(x1, y1, x2, y2, nThickness) +
                   BeamEndCost(x1, y1, x2, y2, nThickness) + BeamBreakCost(x1, y1, x2, y2);
    int nWide = ScaleByStaffSpace(400);
    if (x2 - x1 > nWide)
        nSum = nSum * nWide / (x2 - x1);
    return nSum > INT_MAX ? INT_MAX : static_cast<int>(nSum);
}

int RunBeamLineSearch()
{
    BeamSearchState& st = gBeamSearch;
    FreeBeamLineBuffers();
    // 1.
    EngineRect area = GetAllStavesRect();
    const int nWidth = MaxInt(GetPageWidth(), 1);
    EngineAllocOrThrow(&st.pnFitColumns, nWidth * static_cast<int>(sizeof(int)));
    EngineAllocOrThrow(&st.pnFitRows, nWidth * static_cast<int>(sizeof(int)));
    st.nFitRoom = nWidth;
    const int nMin = GetBeamRunMinHeight();
    const int nMax = GetBeamRunMaxHeight();
    st.nReach = ScaleByStaffSpace(400);
    st.nMargin = ScaleByStaffSpace(200);
    InitBLLinks();
    // 2. The runs a beam cut by a column would give.
    const int nRuns = GetVerticalRunCount();
    for (int i = 0; i < nRuns; ++i) {
        const VertRun* r = GetVerticalRun(i);
        if (r->X < area.left || r->X > area.right)
            continue;
        if (r->YTop < area.top && r->YBottom < area.top)
            continue;
        if (r->YTop > area.bottom || r->YBottom > area.bottom || IsRunPartOfStaveLine(i))
            continue;
        int h = r->YBottom - r->YTop;
        if (h < nMin || h > nMax)
            continue;
        auto* pRun = static_cast<BeamRun*>(NewBLLink(static_cast<int>(sizeof(BeamRun))));
        *pRun = {r->X, r->YTop, r->YBottom, 1, h};
    }
    if (CheckProgressStop(63))
        return -1;
    // 3.
    // Each run searches the next column alone and keeps its first run's centre, and the runs come column by
    // column: a column index answers those searches as the grid would.
    MergeBLLinksByColumn(BeamRunDistance, BeamRunMerge, BeamRunCentre, BeamRunSearchRect, 8, 8, GetBeamRunLimit());
    st.nPieceRoom = MaxInt(CountBLLinks(), 1);
    EngineAllocOrThrow(&st.pstPieces, st.nPieceRoom * static_cast<int>(sizeof(BeamPiece)));
    st.nPieceNum = 0;
    if (CheckProgressStop(64))
        return -1;
    // 4.
    ForEachBLLink(CollectBeamPiece);
    FreeBLLinks();
    InitBLLinks();
    if (CheckProgressStop(65))
        return -1;
    for (int i = 0; i < st.nPieceNum; ++i)
        AddBLLink(&st.pstPieces[i]);
    // 5.
    st.nHeightLimit16 = GetBeamHeightTolerance() * 16;
    st.nHeightDivisor16 = MaxInt(ScaleByStaffSpace(100) * 16, 1);
    st.nFitNever = ScaleByStaffSpace(1500) + 1;
    st.nFitDivisor = MaxInt(ScaleByStaffSpace(100), 1);
    EngineAllocOrThrow(&st.pnHeightCosts, (st.nHeightLimit16 + 1) * static_cast<int>(sizeof(int)));
    for (int d = 0; d <= st.nHeightLimit16; ++d)
        st.pnHeightCosts[d] = RoundDiv(d * 4 * d, st.nHeightDivisor16);
    EngineAllocOrThrow(&st.pstEnds, MaxInt(st.nPieceNum, 1) * static_cast<int>(sizeof(BeamPieceEnds)));
    for (int i = 0; i < st.nPieceNum; ++i) {
        const BeamPiece& piece = st.pstPieces[i];
        const BeamPieceRun& f = FirstRun(piece);
        const BeamPieceRun& l = LastRun(piece);
        st.pstEnds[i] = {f.nColumn, CentreRow(f), l.nColumn, CentreRow(l),
                         MeanHeight16(piece.nHeightSum, piece.nLength)};
    }
    gGapCosts.Release();
    gbCacheGapCosts = true;
    try {
        MergeBLLinks(BeamPieceDistance, BeamPieceMerge, BeamPieceCentre, BeamPieceSearchRect, CompareBeamPieces,
                     8, 8, GetBeamPieceLimit());
    } catch (...) {
        gbCacheGapCosts = false;
        gGapCosts.Release();
        throw;
    }
    gbCacheGapCosts = false;
    gGapCosts.Release();
    st.nCapacity = 0;
    if (CheckProgressStop(66))
        return -1;
    // 6.
    ForEachBLLink(CountBeamLineSlots);
    if (CheckProgressStop(67))
        return -1;
    // 7.
    EngineAllocOrThrow(&gBeamLines.pstBeamLine, MaxInt(st.nCapacity, 1) * static_cast<int>(sizeof(BeamLine)));
    gBeamLines.nBeamlineNum = 0;
    if (CheckProgressStop(68))
        return -1;
    // 8.
    ForEachBLLink(MakeBeamLines);
    if (CheckProgressStop(69))
        return -1;
    // 9.
    RegisterBeamLines();
    FreeBLLinks();
    FreeBeamPieces();
    return 0;
}

void FreeBeamPieces()
{
    BeamSearchState& st = gBeamSearch;
    if (st.pstPieces)
        for (int i = 0; i < st.nPieceNum; ++i)
            EngineFree(&st.pstPieces[i].pstRuns);
    EngineFree(&st.pstPieces);
    EngineFree(&st.pstEnds);
    EngineFree(&st.pnHeightCosts);
    st.nPieceNum = 0;
    st.nPieceRoom = 0;
}

void FreeBeamFitArrays()
{
    EngineFree(&gBeamSearch.pnFitColumns);
    EngineFree(&gBeamSearch.pnFitRows);
    gBeamSearch = BeamSearchState{};
}
