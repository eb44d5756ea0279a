#include "recognition/engine/lines/ColumnBarSearch.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/Smoothing.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct ColBarSearchState
{
    int* pnRuns = nullptr; // (row, start, end) triples
    ColBarPiece* pstPieces = nullptr;
    int nPieceNum = 0;
    int nPieceRoom = 0;
    int* pnPath = nullptr; // per page row, 22.10 de-skewed centres
    int nSearchReach = 0;  // half-width of the first join's search
    int nSlant = 0;
    int nSpacing = 0; // page staff space, 22.10
    int nStored = 0;
    int nBarRoom = 0;
};
thread_local ColBarSearchState gColSearch;

// The page column by column, 32 rows a word (bit r & 31 of word r >> 5 of a column is row r), for the
// white-row counts of the piece join: a gap is read a word of rows at a time instead of row by row, on a
// noisy page over hundreds of thousands of gaps.
struct ColumnPage
{
    std::vector<uint32_t> anWords;
    int nColumnWords = 0;
    int nWidth = 0;
    int nHeight = 0;
    const uint32_t* pRows = nullptr; // the page it was made of
};
thread_local ColumnPage gColumnPage;

// Bit i of a[j] becomes bit j of a[i].
void TransposeBits32(uint32_t* a)
{
    uint32_t m = 0x0000FFFFu;
    for (int j = 16; j != 0; j >>= 1, m ^= m << j) {
        for (int k = 0; k < 32; k = ((k | j) + 1) & ~j) {
            const uint32_t t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
    }
}

const int kStemCosts[5] = {20, 301, 693, 1347, 3912};

// Nearest integer of a / b (b > 0), halves away from zero, in 64 bits.
int64_t RoundDiv64(int64_t a, int64_t b)
{
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

ColBarSlice* Slice(BLLINK* p)
{
    return static_cast<ColBarSlice*>(p->pRecord);
}

ColBarPiece* Piece(BLLINK* p)
{
    return static_cast<ColBarPiece*>(p->pRecord);
}

int CompareRowRuns(const void* pA, const void* pB)
{
    const int* a = static_cast<const int*>(pA);
    const int* b = static_cast<const int*>(pB);
    if (a[1] != b[1])
        return a[1] < b[1] ? -1 : 1;
    if (a[2] != b[2])
        return a[2] < b[2] ? -1 : 1;
    return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0;
}

int MergeColSlices(BLLINK* pA, BLLINK* pB)
{
    ColBarSlice* a = Slice(pA);
    const ColBarSlice* b = Slice(pB);
    int nSum = a->nHeight + b->nHeight;
    // Weighted means in 64 bits: centres reach millions and heights thousands.
    int64_t nCentre = static_cast<int64_t>(b->nCentre - a->nCentre) * b->nHeight;
    int64_t nWidth = static_cast<int64_t>(b->nWidth - a->nWidth) * b->nHeight;
    a->nCentre += static_cast<int>(RoundDiv64(nCentre, nSum));
    a->nWidth += static_cast<int>(RoundDiv64(nWidth, nSum));
    a->nHeight = nSum;
    return 0;
}

CMPoint ColSliceCentre(BLLINK* pNode)
{
    const ColBarSlice* s = Slice(pNode);
    return CMPoint(s->nTop, MaxInt(0, FixToInt(s->nCentre)));
}

void ColSliceSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    const ColBarSlice* t = Slice(pNode->pTail);
    int c = FixToInt(t->nCentre);
    pRect->left = MaxInt(0, c - gColSearch.nSearchReach);
    pRect->right = c + gColSearch.nSearchReach;
    pRect->top = t->nBottom;
    pRect->bottom = t->nBottom + 1;
}

double BaseVariance()
{
    double d = gColSearch.nSpacing * 0.005 + 500.0;
    return d * d;
}

double PairVariance(int a, int b)
{
    double d = gColSearch.nSpacing * 0.01 + 250.0;
    return BaseVariance() + d * d * (1.0 / a + 1.0 / b);
}

int CompareColPieceTops(void* pA, void* pB)
{
    return static_cast<ColBarPiece*>(pA)->nTop - static_cast<ColBarPiece*>(pB)->nTop;
}

bool IsColumnPageCurrent()
{
    const ColumnPage& cp = gColumnPage;
    return gpPageBitmap && !cp.anWords.empty() && cp.pRows == gpdwPageRows && cp.nWidth == gnPageWidth &&
           cp.nHeight == gnPageHeight;
}

// The white rows of the gap, counted until there are nStop of them.
int CountWhiteRowsBetween(const ColBarPiece& s, const ColBarPiece& t, int nStop)
{
    int c = FixToInt(s.nCentre - gColSearch.nSlant * s.nBottom);
    int n = 0;
    if (!gpPageBitmap || c - 1 < 0 || c + 1 >= gnPageWidth) {
        for (int r = s.nBottom; r < t.nTop && n < nStop; ++r)
            if (!GetPagePixel(r, c - 1) && !GetPagePixel(r, c) && !GetPagePixel(r, c + 1))
                ++n;
        return n;
    }
    if (IsColumnPageCurrent())
        return CountWhiteRowsOnColumn(c, s.nBottom, t.nTop, nStop);
    // The three columns lie on the page: each row inside it is read from its words directly (the join
    // weighs hundreds of thousands of gaps), a row outside it is white.
    const int nLeftWord = (c - 1) >> 5, nLeftBit = (c - 1) & 31;
    const int nWord = c >> 5, nBit = c & 31;
    const int nRightWord = (c + 1) >> 5, nRightBit = (c + 1) & 31;
    for (int r = s.nBottom; r < t.nTop && n < nStop; ++r) {
        if (r < 0 || r >= gnPageHeight) {
            ++n;
            continue;
        }
        const uint32_t* pRow = gpdwPageRows + static_cast<long>(r) * gnPageRowWords;
        const uint32_t nInk = ((pRow[nLeftWord] >> nLeftBit) | (pRow[nWord] >> nBit) | (pRow[nRightWord] >> nRightBit)) & 1u;
        n += nInk ? 0 : 1;
    }
    return n;
}

int MergeColPieces(BLLINK* pA, BLLINK* pB)
{
    ColBarPiece* a = Piece(pA);
    const ColBarPiece* b = Piece(pB);
    int nSum = a->nWeight + b->nWeight;
    a->nWidth = static_cast<int>(RoundDiv64(
        static_cast<int64_t>(a->nWidth) * a->nWeight + static_cast<int64_t>(b->nWidth) * b->nWeight, nSum));
    a->nWeight = nSum;
    return 0;
}

CMPoint ColPieceCentre(BLLINK* pNode)
{
    const ColBarPiece* p = Piece(pNode);
    return CMPoint(p->nTop, MaxInt(0, FixToInt(p->nCentre)));
}

void ColPieceSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    const ColBarPiece* h = Piece(pNode);
    const ColBarPiece* t = Piece(pNode->pTail);
    int a = FixToInt((h->nCentre + t->nCentre) / 2);
    pRect->left = MaxInt(0, a - ScaleByStaffSpace(100));
    pRect->right = a + ScaleByStaffSpace(100);
    pRect->top = h->nTop;
    pRect->bottom = t->nBottom + ScaleByStaffSpace(400);
}

void StoreColBarPiece(BLLINK* pNode)
{
    ColBarSearchState& st = gColSearch;
    OcrAssert(st.nPieceNum < st.nPieceRoom);
    const ColBarSlice* h = Slice(pNode);
    const ColBarSlice* t = Slice(pNode->pTail);
    ColBarPiece& p = st.pstPieces[st.nPieceNum++];
    p.nCentre = h->nCentre;
    p.nWidth = h->nWidth;
    p.nTop = h->nTop;
    p.nBottom = t->nBottom;
    p.nHeight = h->nHeight;
    p.nWeight = h->nHeight;
}

inline int PathColumn(int r)
{
    return FixToInt(gColSearch.pnPath[r] - gColSearch.nSlant * r);
}

bool IsAnyOfThreeBlack(int r, int c)
{
    return GetPagePixel(r, c - 1) || GetPagePixel(r, c) || GetPagePixel(r, c + 1);
}

void BuildColBarPath(BLLINK* pNode, int nLo, int nHi)
{
    int* pnPath = gColSearch.pnPath;
    std::memset(pnPath + nLo, 0, static_cast<size_t>(nHi - nLo) * sizeof(int));
    int64_t nSum = 0;
    for (BLLINK* p = pNode; p; p = p->pNext)
        nSum += static_cast<int64_t>(Piece(p)->nCentre) * Piece(p)->nHeight;
    int m = static_cast<int>(RoundDiv64(nSum, MaxInt(Piece(pNode)->nWeight, 1)));
    for (BLLINK* p = pNode; p; p = p->pNext) {
        const ColBarPiece* piece = Piece(p);
        for (int r = MaxInt(piece->nTop, nLo); r < MinInt(piece->nBottom, nHi); ++r)
            pnPath[r] = piece->nCentre - m;
    }
    double dWidth = ScaleByStaffSpace(50);
    if (dWidth > 0 && dWidth < 256)
        SmoothProfileZeroEdges(pnPath + nLo, nHi - nLo, dWidth);
    for (int r = nLo; r < nHi; ++r)
        pnPath[r] += m;
}

// Row r of the path is white where the path's column at r and its two neighbours are.
bool IsPathRowWhite(int r)
{
    int c = FixToInt(gColSearch.pnPath[r] - r * gColSearch.nSlant - 512);
    return !GetPagePixel(r, c - 1) && !GetPagePixel(r, c) && !GetPagePixel(r, c + 1);
}

int LongestWhiteRunOnPath(int nTop, int nEnd)
{
    int nLongest = 0;
    int nRun = 0;
    for (int r = nTop; r < nEnd; ++r) {
        nRun = IsPathRowWhite(r) ? nRun + 1 : 0;
        nLongest = MaxInt(nLongest, nRun);
    }
    return nLongest;
}

void VerifyAndStoreColBar(BLLINK* pNode)
{
    ColBarSearchState& st = gColSearch;
    const ColBarPiece* h = Piece(pNode);
    const ColBarPiece* t = Piece(pNode->pTail);
    if (h->nWeight < 5)
        return;
    int nTop = h->nTop;
    int nEnd = t->nBottom;
    const int nHeight = GetPageHeight();
    const int nWidth = GetPageWidth();
    const int nLo = MaxInt(0, nTop - ScaleByStaffSpace(500));
    const int nHi = MinInt(nEnd + ScaleByStaffSpace(500), nHeight);
    if (nEnd <= nTop || nHi <= nLo)
        return;
    BuildColBarPath(pNode, nLo, nHi);
    const int w = h->nWidth;
    double P = 0;
    for (int r = nTop; r < nEnd; ++r)
        P += StemRowProbability(r, (st.nSpacing / 3 + w) / 2, w / 2, st.nSlant);
    int g = ScaleByNearestStaffSpace((nEnd + nTop) / 2, PathColumn(nTop), 100);
    if (g <= 0)
        return;
    double f = P / (nEnd - nTop);
    int nPenalty1 = static_cast<int>(739.0 * std::log(1.0 + std::exp(-4.0 * (P / g - 0.75))) +
                                     1024.0 * (1.0 - f) * (1.0 - f));
    if (!IsColBarBadnessAccepted(nPenalty1))
        return;
    // Follow the stroke beyond the pieces, up to five staff spaces each way.
    // Row nLo itself is never taken; below, the row right after the pieces' exclusive bottom is
    // not tested, so a stroke that ends there keeps that bottom.
    while (nTop - 1 > nLo && IsAnyOfThreeBlack(nTop - 1, PathColumn(nTop - 1)))
        --nTop;
    int e = nEnd + 1;
    while (e + 1 < nHi && IsAnyOfThreeBlack(e, PathColumn(e)))
        ++e;
    nEnd = e - 1;
    ClampTo(0, &nTop, nHeight - 1);
    ClampTo(0, &nEnd, MinInt(nHeight, nHi) - 1);
    int nTopX = PathColumn(nTop);
    int nBottomX = PathColumn(nEnd);
    ClampTo(0, &nTopX, nWidth - 1);
    ClampTo(0, &nBottomX, nWidth - 1);
    int nPenalty2 = static_cast<int>(
        1477.0 * std::log(1.0 + std::exp(-2.0 * (static_cast<double>(nEnd - nTop) / g - 1.5))));
    int nBadness = MaxInt(nPenalty1, nPenalty2);
    if (!IsColBarBadnessAccepted(nBadness))
        return;
    OcrAssert(st.nStored < st.nBarRoom);
    int i = st.nStored++;
    ColBar& bar = gColBars.pstColBar[i];
    bar.nWidth = w;
    bar.nTopY = nTop;
    bar.nTopX = nTopX;
    bar.nBottomY = nEnd;
    bar.nBottomX = nBottomX;
    bar.nBadness = nBadness;
    bar.nMaxGap = RoundDiv(LongestWhiteRunOnPath(nTop, nEnd) * 100, g);
    RegisterObjectPoint(6, i, nTop, nTopX);
    RegisterObjectPoint(7, i, nEnd, nBottomX);
}

} // namespace

bool IsColBarBadnessAccepted(int nBadness)
{
    return nBadness <= kColBarMaxBadness;
}

void MakeColumnPageCopy()
{
    ColumnPage& cp = gColumnPage;
    FreeColumnPageCopy();
    if (!gpPageBitmap || gnPageWidth <= 0 || gnPageHeight <= 0)
        return;
    cp.nWidth = gnPageWidth;
    cp.nHeight = gnPageHeight;
    cp.nColumnWords = (gnPageHeight + 31) / 32;
    cp.pRows = gpdwPageRows;
    cp.anWords.assign(static_cast<size_t>(gnPageWidth) * cp.nColumnWords, 0u);
    uint32_t a[32];
    for (int nRowWord = 0; nRowWord < cp.nColumnWords; ++nRowWord) {
        const int r0 = nRowWord * 32;
        const int nRows = MinInt(32, gnPageHeight - r0);
        for (int w = 0; w < gnPageRowWords && w * 32 < gnPageWidth; ++w) {
            const uint32_t* pWord = gpdwPageRows + static_cast<long>(r0) * gnPageRowWords + w;
            uint32_t nAny = 0;
            for (int i = 0; i < nRows; ++i, pWord += gnPageRowWords) {
                a[i] = *pWord;
                nAny |= a[i];
            }
            // A block without ink stays clear (the copy starts white), as most of a page does.
            if (nAny == 0)
                continue;
            for (int i = nRows; i < 32; ++i)
                a[i] = 0u;
            TransposeBits32(a);
            for (int b = 0; b < 32 && w * 32 + b < gnPageWidth; ++b)
                cp.anWords[static_cast<size_t>(w * 32 + b) * cp.nColumnWords + nRowWord] = a[b];
        }
    }
}

void FreeColumnPageCopy()
{
    std::vector<uint32_t>().swap(gColumnPage.anWords);
    gColumnPage = ColumnPage{};
}

int CountWhiteRowsOnColumn(int c, int nFrom, int nTo, int nStop)
{
    if (!IsColumnPageCurrent() || c - 1 < 0 || c + 1 >= gnPageWidth) {
        int n = 0;
        for (int r = nFrom; r < nTo && n < nStop; ++r)
            if (!GetPagePixel(r, c - 1) && !GetPagePixel(r, c) && !GetPagePixel(r, c + 1))
                ++n;
        return n;
    }
    // Counted until there are nStop: the count is the lesser of the gap's white rows and nStop, whatever
    // order its rows are read in. A row off the page is white.
    if (nStop <= 0 || nTo <= nFrom)
        return 0;
    const int nLow = MaxInt(nFrom, 0), nHigh = MinInt(nTo, gnPageHeight);
    int n = MaxInt(0, MinInt(nTo, 0) - nFrom) + MaxInt(0, nTo - MaxInt(nFrom, gnPageHeight));
    if (n >= nStop)
        return nStop;
    if (nLow >= nHigh)
        return n;
    const ColumnPage& cp = gColumnPage;
    const uint32_t* pLeft = cp.anWords.data() + static_cast<size_t>(c - 1) * cp.nColumnWords;
    const uint32_t* pMiddle = pLeft + cp.nColumnWords;
    const uint32_t* pRight = pMiddle + cp.nColumnWords;
    const int nFirst = nLow >> 5, nLast = (nHigh - 1) >> 5;
    for (int w = nFirst; w <= nLast; ++w) {
        uint32_t nWhite = ~(pLeft[w] | pMiddle[w] | pRight[w]);
        if (w == nFirst)
            nWhite &= ~0u << (nLow & 31);
        if (w == nLast && (nHigh & 31) != 0)
            nWhite &= ~0u >> (32 - (nHigh & 31));
        n += CountBits32(nWhite);
        if (n >= nStop)
            return nStop;
    }
    return n;
}

int CollectShortRowRuns(int nCapacity, int nMinLength, int nMaxLength, int* pnOut)
{
    EngineRect area = GetAllStavesRect();
    int n = 0;
    for (int r = area.top; r < area.bottom; ++r) {
        int c = area.left;
        while (c < area.right) {
            int nStart = FindNextBlackRight(r, c, area.right);
            if (nStart >= area.right)
                break;
            int nEnd = FindBlackRunRight(r, nStart, area.right);
            int nLength = nEnd - nStart;
            if (nLength >= nMinLength && nLength <= nMaxLength && nEnd < area.right) {
                if (nCapacity > 0) {
                    OcrAssert(n < nCapacity);
                    pnOut[3 * n] = r;
                    pnOut[3 * n + 1] = nStart;
                    pnOut[3 * n + 2] = nEnd;
                }
                ++n;
            }
            c = nEnd;
        }
    }
    return n;
}

namespace {

// std::fmax and std::fmin as they answer (a NaN loses to a number), inline: the pieces' join weighs hundreds
// of thousands of pairs, and each library call cost more than the comparison it makes.
inline double MaxOf(double a, double b)
{
    return (a >= b || b != b) ? a : b;
}
inline double MinOf(double a, double b)
{
    return (a <= b || b != b) ? a : b;
}

} // namespace

int ColSliceDistance(BLLINK* pA, BLLINK* pB)
{
    const ColBarSlice* a = Slice(pA);
    const ColBarSlice* b = Slice(pB);
    if (b->nTop != Slice(pA->pTail)->nBottom)
        return INT_MAX;
    int64_t d = 2LL * std::llabs(static_cast<int64_t>(a->nCentre) - b->nCentre) +
                std::llabs(static_cast<int64_t>(a->nWidth) - b->nWidth);
    return d >= INT_MAX ? INT_MAX - 1 : static_cast<int>(d);
}

double ColBarGapCost(int a, int b, int nGap, int nWhite)
{
    double sp = gColSearch.nSpacing;
    double dGap = 3.0 * nGap / MinOf(MaxInt(a, b) * 2.5, sp * 0.004);
    double dWhite = 3.0 * nWhite / MinOf(MinInt(a, b) * 1.0, sp * 0.0005);
    return dGap + dWhite;
}

namespace {

// The length part of ColBarGapCost: no more than the whole, whatever the white rows, where the white part's
// divisor is positive; minus infinity (no bound) otherwise.
double ColBarGapLeastCost(int a, int b, int nGap)
{
    double sp = gColSearch.nSpacing;
    const double dGapDivisor = MinOf(MaxInt(a, b) * 2.5, sp * 0.004);
    const double dWhiteDivisor = MinOf(MinInt(a, b) * 1.0, sp * 0.0005);
    if (!(dGapDivisor > 0.0) || !(dWhiteDivisor > 0.0) || nGap < 0)
        return -HUGE_VAL;
    return 3.0 * nGap / dGapDivisor;
}

// The fewest white rows with which a gap's cost alone reaches nBound (in 1024ths), INT_MAX where the gap's
// rows cannot. The estimate is checked against ColBarGapCost itself, so the count is exact whatever its
// rounding. Called only where the white part's divisor is positive and the gap alone stays below nBound.
int WhiteRowsToReach(int a, int b, int nGap, int nBound)
{
    auto Reaches = [&](int n) { return 1024.0 * ColBarGapCost(a, b, nGap, n) >= nBound; };
    const double sp = gColSearch.nSpacing;
    const double dWhiteDivisor = MinOf(MinInt(a, b) * 1.0, sp * 0.0005);
    const double dGapPart = 3.0 * nGap / MinOf(MaxInt(a, b) * 2.5, sp * 0.004);
    const double dRows = std::ceil((nBound / 1024.0 - dGapPart) * dWhiteDivisor / 3.0);
    int n = dRows < 1.0 ? 1 : dRows > nGap + 1.0 ? nGap + 1 : static_cast<int>(dRows);
    while (n > 1 && Reaches(n - 1))
        --n;
    while (n <= nGap && !Reaches(n))
        ++n;
    return n <= nGap ? n : INT_MAX;
}

} // namespace

int ColPieceDistance(BLLINK* pA, BLLINK* pB)
{
    ColBarPiece* ha = Piece(pA);
    ColBarPiece* hb = Piece(pB);
    if (CompareColPieceTops(ha, hb) > 0)
        return INT_MAX;
    const double V0 = BaseVariance();
    // The width term and each hand-over's centre term cost a square root and a logarithm, and most
    // candidates lose on a gap's length alone: those terms are worked out only once the gap has not lost.
    bool bHaveBase = false;
    double dBase = 0.0;
    double dMaxCx = -1e300;
    double dMaxCg = -1e300;
    BLLINK* s = pA;
    BLLINK* t = pB;
    while (t) {
        while (s->pNext && Piece(s->pNext)->nTop < Piece(t)->nTop)
            s = s->pNext;
        const ColBarPiece& S = *Piece(s);
        const ColBarPiece& T = *Piece(t);
        if (T.nTop < S.nBottom)
            return INT_MAX; // the pieces overlap vertically
        // Both maxima only grow along the chains, every term is at least zero, and the gap's cost is at
        // least its length's share (its white rows only add to it). Once that reaches the closest candidate
        // the search has, this pair cannot win, and neither the centre terms nor the gap's rows are needed
        // (any value not below the bound will do).
        double dLeast = -HUGE_VAL;
        if (gnBLLinkDistanceBound < INT_MAX) {
            dLeast = ColBarGapLeastCost(ha->nWeight, hb->nWeight, T.nTop - S.nBottom);
            const double dFloor = 1024.0 * MaxOf(dMaxCg, dLeast);
            if (dFloor >= gnBLLinkDistanceBound)
                return dFloor < INT_MAX - 1.0 ? static_cast<int>(dFloor) : INT_MAX - 1;
        }
        if (!bHaveBase) {
            const double V = PairVariance(ha->nWeight, hb->nWeight);
            dBase = (std::abs(ha->nWidth - hb->nWidth) / 2) / std::sqrt(V) + 0.5 * std::log(V / V0);
            bHaveBase = true;
        }
        double dc = (T.nTop + T.nBottom) / 2 - (S.nTop + S.nBottom) / 2;
        double Vj = PairVariance(S.nHeight, T.nHeight) + (10 * dc) * (10 * dc);
        double cx = std::abs(S.nCentre - T.nCentre) / std::sqrt(Vj) + 0.5 * std::log(Vj / V0);
        dMaxCx = MaxOf(dMaxCx, cx);
        if (gnBLLinkDistanceBound < INT_MAX) {
            const double dSoFar = 1024.0 * MaxOf(dMaxCx + dBase, MaxOf(dMaxCg, dLeast));
            if (dSoFar >= gnBLLinkDistanceBound)
                return dSoFar < INT_MAX - 1.0 ? static_cast<int>(dSoFar) : INT_MAX - 1;
        }
        // Where the bound is known, the white rows are counted only until the gap alone reaches it.
        const int nGap = T.nTop - S.nBottom;
        const int nStop = dLeast > -HUGE_VAL
                              ? WhiteRowsToReach(ha->nWeight, hb->nWeight, nGap, gnBLLinkDistanceBound)
                              : INT_MAX;
        double cg = ColBarGapCost(ha->nWeight, hb->nWeight, nGap, CountWhiteRowsBetween(S, T, nStop));
        dMaxCg = MaxOf(dMaxCg, cg);
        BLLINK* pNext = s->pNext;
        s = t;
        t = pNext;
    }
    double d = 1024.0 * MaxOf(dMaxCx + dBase, dMaxCg);
    if (!(d < INT_MAX - 1.0))
        return INT_MAX - 1;
    return static_cast<int>(d);
}

double StemRowProbability(int r, int nWide, int nNarrow, int nSlant)
{
    static const int kStem[11] = {0, 0, 1, 3, 4, 4, 4, 3, 1, 0, 0};
    static const int kLeftEdge[11] = {4, 4, 4, 4, 4, 4, 4, 3, 1, 0, 0};
    static const int kRightEdge[11] = {0, 0, 1, 3, 4, 4, 4, 4, 4, 4, 4};
    const int x = gColSearch.pnPath[r] - r * nSlant;
    int aSamples[11];
    for (int i = 0; i < 11; ++i) {
        int nPosition;
        if (i < 3)
            nPosition = x - nNarrow - (nWide - nNarrow) * (5 - 2 * i) / 6;
        else if (i < 8)
            nPosition = x + nNarrow * (2 * i - 5) / 5 - nNarrow;
        else
            nPosition = x + nNarrow + (nWide - nNarrow) * (2 * i - 15) / 6;
        aSamples[i] = GetPagePixel(r, nPosition >> 10) ? 4 : 0;
    }
    int nStem = 357, nLeft = 2302, nRight = 2302, nSolid = 2302;
    for (int i = 0; i < 11; ++i) {
        nStem += kStemCosts[std::abs(aSamples[i] - kStem[i])];
        nLeft += kStemCosts[std::abs(aSamples[i] - kLeftEdge[i])];
        nRight += kStemCosts[std::abs(aSamples[i] - kRightEdge[i])];
        nSolid += kStemCosts[std::abs(aSamples[i] - 4)];
    }
    const int C0 = kStemCosts[0], C1 = kStemCosts[1];
    int t = nStem - (7 * C0 + 4 * C1);
    t = MinInt(t, nLeft - (9 * C0 + 2 * C1));
    t = MinInt(t, nRight - (9 * C0 + 2 * C1));
    t = MinInt(t, nSolid - 11 * C0);
    return 1.0 / (1.167 * std::exp(-(2302.0 - t) / 1000.0) + 0.833);
}

int RunColumnBarSearch()
{
    ColBarSearchState& st = gColSearch;
    FreeColBarSearch();
    FreeColBars();
    st.nSlant = GetGlobalSlant();
    st.nSpacing = GetPageStaffSpacing();
    const int nMaxRun = ScaleByStaffSpace(33) + 1;

    // 1. The short row runs of the staves' rectangle.
    int n = CollectShortRowRuns(0, 1, nMaxRun, nullptr);
    int nBytes = EngineByteCount(MaxInt(n, 1), 3 * static_cast<int>(sizeof(int)));
    if (nBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrow(&st.pnRuns, nBytes);
    CollectShortRowRuns(n, 1, nMaxRun, st.pnRuns);
    if (CheckProgressStop(56))
        return -1;

    // 2. Sorted by start, end, row: equal runs of consecutive rows lie together.
    MergeSort(st.pnRuns, n, 3 * static_cast<int>(sizeof(int)), CompareRowRuns);
    InitBLLinks();
    if (CheckProgressStop(57))
        return -1;

    // 3. Slices.
    for (int i = 0; i < n;) {
        int j = i + 1;
        const int* a = st.pnRuns + 3 * i;
        while (j < n && st.pnRuns[3 * j + 1] == a[1] && st.pnRuns[3 * j + 2] == a[2] &&
               st.pnRuns[3 * j] == st.pnRuns[3 * (j - 1)] + 1)
            ++j;
        auto* pSlice = static_cast<ColBarSlice*>(NewBLLink(static_cast<int>(sizeof(ColBarSlice))));
        int nTop = a[0];
        int nBottom = st.pnRuns[3 * (j - 1)] + 1;
        pSlice->nTop = nTop;
        pSlice->nBottom = nBottom;
        pSlice->nHeight = nBottom - nTop;
        pSlice->nWidth = (a[2] - a[1]) * 1024;
        pSlice->nCentre = static_cast<int>(((static_cast<int64_t>(a[1]) + a[2]) * 1024 +
                                            static_cast<int64_t>(st.nSlant) * (nTop + nBottom)) /
                                           2);
        i = j;
    }
    EngineFree(&st.pnRuns);

    // 4. Exact vertical continuation.
    st.nSearchReach = MaxInt(FixToInt(GetAverageLinkHeight() * 3 / 2) + 1, ScaleByStaffSpace(33));
    MergeBLLinks(ColSliceDistance, MergeColSlices, ColSliceCentre, ColSliceSearchRect, nullptr, 8, 8,
                 ScaleByStaffSpace(5000) + 1600);
    if (CheckProgressStop(58))
        return -1;

    // 5. Pieces on one stroke.
    st.nPieceRoom = MaxInt(CountBLLinks(), 1);
    EngineAllocOrThrow(&st.pstPieces, st.nPieceRoom * static_cast<int>(sizeof(ColBarPiece)));
    st.nPieceNum = 0;
    ForEachBLLink(StoreColBarPiece);
    FreeBLLinks();
    InitBLLinks();
    for (int i = 0; i < st.nPieceNum; ++i)
        AddBLLink(&st.pstPieces[i]);
    MakeColumnPageCopy();
    MergeBLLinks(ColPieceDistance, MergeColPieces, ColPieceCentre, ColPieceSearchRect, CompareColPieceTops, 8,
                 8, 3072);
    FreeColumnPageCopy();
    if (CheckProgressStop(59))
        return -1;

    // 6.
    int nClusters = CountBLLinks();
    if (CheckProgressStop(60))
        return -1;

    // 7. Verification.
    st.nBarRoom = MaxInt(nClusters, 1);
    EngineAllocOrThrow(&gColBars.pstColBar, st.nBarRoom * static_cast<int>(sizeof(ColBar)));
    EngineAllocOrThrow(&st.pnPath, MaxInt(GetPageHeight(), 1) * static_cast<int>(sizeof(int)));
    st.nStored = 0;
    ForEachBLLink(VerifyAndStoreColBar);
    if (CheckProgressStop(61))
        return -1;

    // 8.
    FreeBLLinks();
    EngineFree(&st.pstPieces);
    if (st.nStored > 0 && st.nStored < st.nBarRoom)
        EngineResizeOrThrow(&gColBars.pstColBar, st.nBarRoom, st.nStored, static_cast<int>(sizeof(ColBar)));
    gColBars.nColBarNumTmp_2 = st.nStored;
    gColBars.nColBarRoom = st.nStored > 0 ? st.nStored : st.nBarRoom;
    if (st.nStored == 0)
        EngineFree(&gColBars.pstColBar), gColBars.nColBarRoom = 0;
    EngineFree(&st.pnPath);
    return 0;
}

void FreeColBarSearch()
{
    ColBarSearchState& st = gColSearch;
    EngineFree(&st.pnRuns);
    EngineFree(&st.pstPieces);
    EngineFree(&st.pnPath);
    st = ColBarSearchState{};
    FreeColumnPageCopy();
}
