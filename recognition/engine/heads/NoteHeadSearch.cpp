/*
 * Finds note-head candidates by letting the ends of the page's horizontal black runs vote for the
 * columns where a head's left and right edges may lie. FindNoteHeads collects the runs once, then
 * goes over the staff steps and ledgers line by line: it sorts the run ends near the line, scores
 * them against edge templates and pairs peaks a head's width apart. The candidates are then rated,
 * sorted, adjusted and turned into note heads. The working state sits in the thread's gHeadSearch,
 * whose run ends and column arrays are overwritten from line to line.
 */
#include "recognition/engine/heads/NoteHeadSearch.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/HeadCandidates.h"
#include "recognition/engine/heads/NestedHeads.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/Smoothing.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

Q_LOGGING_CATEGORY(lcEngineHeads, "cantivo.engine.heads")

thread_local NoteHeadSearch gHeadSearch;

namespace {

constexpr int kProfileLength = 17;
constexpr long long kRunEndCapacityMax = 1 << 24;

// Row offsets of the profiles: half a staff space above the centre line to half below, 22.10.
const int kProfileGrid[kProfileLength] = {-512, -448, -384, -320, -256, -192, -128, -64, 0,
                                          64,   128,  192,  256,  320,  384,  448,  512};
// How far the boundary lies inward from the head's extreme column, per row, in 1/1024 staff space.
const int kTiltedLeftProfile[kProfileLength] = {570, 440, 320, 230, 170, 80, 50,  20, 10,
                                                0,   15,  30,  40,  50,  90, 170, 360};
const int kSymmetricLeftProfile[kProfileLength] = {570, 400, 250, 160, 80,  40,  20,  10, 0,
                                                   10,  20,  40,  80,  160, 250, 400, 570};
const int kSmallLeftProfile[kProfileLength] = {500, 500, 500, 300, 170, 100, 50,  25, 0,
                                               5,   15,  40,  80,  200, 500, 500, 500};
// A straight vertical edge: as the second profile it lets a run end vote for its own column too,
// beside the column the curved outline points to.
const int kFlatProfile[kProfileLength] = {};

// Offset comes first because AccumulateEdgeVotes walks the ends row by row and takes equal offsets
// as one group; the column order within a row leaves the spans nearly sorted for MergeSpans.
int CompareRunEnds(const void* pA, const void* pB)
{
    const RunEnd* a = static_cast<const RunEnd*>(pA);
    const RunEnd* b = static_cast<const RunEnd*>(pB);
    if (a->nOffset != b->nOffset)
        return a->nOffset < b->nOffset ? -1 : 1;
    return a->nColumn < b->nColumn ? -1 : a->nColumn > b->nColumn ? 1 : 0;
}

int* Column(HeadColumnArray k)
{
    return gHeadSearch.apnColumns[k];
}

void ClearColumns(int* pn, int nFrom, int nTo)
{
    if (nTo > nFrom)
        std::memset(pn + nFrom, 0, static_cast<size_t>(nTo - nFrom) * sizeof(int));
}

void FreeTemplate(HeadTemplate* pTemplate)
{
    EngineFree(&pTemplate->pstRows);
    EngineFree(&pTemplate->pnWeights);
    *pTemplate = HeadTemplate{};
    pTemplate->nStaff = -1;
}

// A row holds 2 * nHalfColumns weights, and column offset o lies at index o + nHalfColumns, so
// offsets from -nHalfColumns to nHalfColumns - 1 fit.
int* RowWeights(HeadTemplate* pTemplate, int nRowIndex)
{
    return pTemplate->pnWeights + static_cast<size_t>(nRowIndex) * 2 * pTemplate->nHalfColumns;
}

// Adds one outline to a template row. Votes are kept as column offsets from a run end to the
// head's extreme column; both profiles widen the vote range, while only the primary one widens the
// outline range that counts as support.
void AddProfileRow(HeadTemplate* pTemplate, int nRowIndex, const int* pnProfile, int u, int nSpace,
                   bool bPrimary)
{
    HeadTemplateRow& row = pTemplate->pstRows[nRowIndex];
    int v = Interpolate(kProfileGrid, pnProfile, kProfileLength, u);
    int t = ProfileTolerance(u, v, nSpace);
    // v is how far the outline lies inward, so the extreme column is v back from the run end. With
    // a space of 20 and v = 512, a left end at column 100 points to column 90; mirrored profiles
    // hold negative values and point right.
    int o = -FixToInt(v * nSpace);
    row.nVoteFirst = MinInt(row.nVoteFirst, o - t);
    row.nVoteEnd = MaxInt(row.nVoteEnd, o + t + 1);
    if (bPrimary) {
        row.nOutlineFirst = MinInt(row.nOutlineFirst, o - t);
        row.nOutlineEnd = MaxInt(row.nOutlineEnd, o + t + 1);
    }
    int nHalf = pTemplate->nHalfColumns;
    AddGaussianBump(RowWeights(pTemplate, nRowIndex), 2 * nHalf, 1, o + nHalf, t / 2.0);
}

void BuildHeadTemplate(HeadTemplate* pTemplate, int nHeight, int nStaff, const int* pnPrimary,
                       const int* pnSecondary)
{
    // A template stays valid for the staff it was built for, so successive lines of one staff
    // reuse it; FindNoteHeads sets nStaff to -1 to force a rebuild on a new page.
    if (pTemplate->nStaff == nStaff && pTemplate->pstRows)
        return;
    int nSpace = ScaleByStaffSpaceOf(nStaff, 100);
    int d = ScaleByStaffSpaceOf(nStaff, nHeight);
    OcrAssert(nSpace > 0 && d >= 0);
    int nRows = 2 * d + 1;
    // Column offsets reach at most about 0.9 staff spaces from a run end (outline plus tolerance);
    // the kernel's tail beyond the array is cut off by AddGaussianBump.
    int nHalf = MaxInt(101, nSpace + 66);
    // Memory is reused when the rows fit. A different half width needs new blocks, because
    // RowWeights derives the row stride from it.
    if (nRows > pTemplate->nRowRoom || nHalf != pTemplate->nHalfColumns) {
        EngineFree(&pTemplate->pstRows);
        EngineFree(&pTemplate->pnWeights);
        pTemplate->nRowRoom = 0;
        int nWeightBytes = EngineByteCount(nRows, 2 * nHalf * static_cast<int>(sizeof(int)));
        int nRowBytes = EngineByteCount(nRows, static_cast<int>(sizeof(HeadTemplateRow)));
        if (nWeightBytes < 0 || nRowBytes < 0)
            ThrowEngineMemoryError();
        EngineAllocOrThrow(&pTemplate->pstRows, nRowBytes);
        EngineAllocOrThrow(&pTemplate->pnWeights, nWeightBytes);
        pTemplate->nRowRoom = nRows;
        pTemplate->nHalfColumns = nHalf;
    }
    pTemplate->nFirstRow = -d;
    pTemplate->nEndRow = d + 1;
    for (int i = 0; i < nRows; ++i) {
        int r = i - d;
        std::memset(RowWeights(pTemplate, i), 0, static_cast<size_t>(2 * nHalf) * sizeof(int));
        HeadTemplateRow& row = pTemplate->pstRows[i];
        row.nVoteFirst = INT_MAX;
        row.nVoteEnd = INT_MIN;
        row.nOutlineFirst = INT_MAX;
        row.nOutlineEnd = INT_MIN;
        int u = RoundDiv(r * 1024, nSpace);
        AddProfileRow(pTemplate, i, pnPrimary, u, nSpace, true);
        AddProfileRow(pTemplate, i, pnSecondary, u, nSpace, false);
        // Keep the ranges inside the weight array.
        row.nVoteFirst = MaxInt(row.nVoteFirst, -nHalf);
        row.nVoteEnd = MinInt(row.nVoteEnd, nHalf);
        row.nOutlineFirst = MaxInt(row.nOutlineFirst, -nHalf);
        row.nOutlineEnd = MinInt(row.nOutlineEnd, nHalf);
    }
    pTemplate->nStaff = nStaff;
}

// The columns one run end touches on its row: its vote range, its outline range and, for a run
// longer than a staff space, the part of the run beyond one staff space (head interior).
void RunEndReach(const HeadTemplateRow& row, const RunEnd& end, int s, bool bLeft, int* pnFrom, int* pnTo)
{
    // These limits must cover the columns that the row's loops in AccumulateEdgeVotes write. A
    // column left out would lose its vote, as clearing and adding up go by these spans alone.
    int x = end.nColumn;
    int nFrom = x + MinInt(row.nVoteFirst, row.nOutlineFirst);
    int nTo = x + MaxInt(row.nVoteEnd, row.nOutlineEnd);
    if (end.nLength > s) {
        if (bLeft)
            nTo = MaxInt(nTo, x + end.nLength - s);
        else
            nFrom = MinInt(nFrom, x - (end.nLength - s));
    }
    *pnFrom = nFrom;
    *pnTo = nTo;
}

struct ColumnSpan
{
    int nFrom, nTo;
};

// Sorts the spans and joins those that overlap, leaving disjoint spans covering the same columns.
void MergeSpans(std::vector<ColumnSpan>* pSpans)
{
    std::vector<ColumnSpan>& v = *pSpans;
    if (v.size() < 2)
        return;
    // Run ends come in column order, so the spans are nearly sorted already.
    std::sort(v.begin(), v.end(), [](const ColumnSpan& a, const ColumnSpan& b) { return a.nFrom < b.nFrom; });
    // n is the last joined span. Spans that merely touch are joined as well: {10,20}, {20,30},
    // {35,40} become {10,30}, {35,40}. No column may stay in two spans, or its votes would be
    // added twice.
    size_t n = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i].nFrom <= v[n].nTo)
            v[n].nTo = MaxInt(v[n].nTo, v[i].nTo);
        else
            v[++n] = v[i];
    }
    v.resize(n + 1);
}

// Votes of one side (left or right run ends) into that side's summed score and support count.
void AccumulateEdgeVotes(const HeadPositionLine& line, HeadTemplate* pTemplate, const RunEnd* pEnds,
                         int nCount, int* pnRowVotes, int* pnRowSupport, int* pnScore, int* pnSupport,
                         bool bLeft)
{
    const int nLeft = line.nLeft;
    const int nRight = line.nRight;
    const int s = ScaleByStaffSpaceOf(line.nStaff, 100);
    ClearColumns(pnScore, nLeft, nRight);
    ClearColumns(pnSupport, nLeft, nRight);
    int e = 0;
    while (e < nCount && pEnds[e].nOffset < pTemplate->nFirstRow)
        ++e;
    const int nHalf = pTemplate->nHalfColumns;
    std::vector<ColumnSpan> spans; // one row's, reused from row to row
    spans.reserve(64);
    while (e < nCount && pEnds[e].nOffset < pTemplate->nEndRow) {
        // Rows without run ends add nothing; take the next row that has some.
        const int r = pEnds[e].nOffset;
        const int nRowIndex = r - pTemplate->nFirstRow;
        const HeadTemplateRow& row = pTemplate->pstRows[nRowIndex];
        const int* pnWeights = RowWeights(pTemplate, nRowIndex) + nHalf;
        // The row's votes are cleared, written and added up only over the columns some run end of the
        // row reaches: the reaches, merged where they meet, instead of the whole span from the row's
        // first end to its last (which is most of the line on every row).
        int nRowEnd = e;
        spans.clear();
        for (; nRowEnd < nCount && pEnds[nRowEnd].nOffset == r; ++nRowEnd) {
            int nFrom, nTo;
            RunEndReach(row, pEnds[nRowEnd], s, bLeft, &nFrom, &nTo);
            nFrom = MaxInt(nFrom, nLeft);
            nTo = MinInt(nTo, nRight);
            if (nFrom < nTo)
                spans.push_back({nFrom, nTo});
        }
        MergeSpans(&spans);
        for (const ColumnSpan& span : spans) {
            ClearColumns(pnRowVotes, span.nFrom, span.nTo);
            ClearColumns(pnRowSupport, span.nFrom, span.nTo);
        }
        for (; e < nRowEnd; ++e) {
            const int x = pEnds[e].nColumn;
            const int n = pEnds[e].nLength;
            // The best weight counts, not the sum, so several run ends close together on one row
            // cannot outvote a single well placed one.
            for (int c = MaxInt(x + row.nVoteFirst, nLeft); c < MinInt(x + row.nVoteEnd, nRight); ++c)
                pnRowVotes[c] = MaxInt(pnRowVotes[c], pnWeights[c - x]);
            for (int c = MaxInt(x + row.nOutlineFirst, nLeft); c < MinInt(x + row.nOutlineEnd, nRight); ++c)
                pnRowSupport[c] = 1;
            // A long run may hide the head's edge in ink that joins it, such as a staff line. Its
            // columns with more than a staff space of the run left towards the head's interior
            // count as support, without a vote: a left end at column 100 with length 50 and a
            // space of 20 supports columns 100 to 129.
            if (n > s) {
                int a = bLeft ? x : x - (n - s);
                int b = bLeft ? x + n - s : x;
                for (int c = MaxInt(a, nLeft); c < MinInt(b, nRight); ++c)
                    pnRowSupport[c] = 1;
            }
        }
        for (const ColumnSpan& span : spans)
            for (int c = span.nFrom; c < span.nTo; ++c) {
                pnScore[c] += pnRowVotes[c];
                pnSupport[c] += pnRowSupport[c];
            }
    }
    // Dividing by the template's full row count, not by the rows with run ends, makes gaps in the
    // outline lower the score. With a space of 20, a column supported on fewer than 6 rows scores
    // 0.
    const int nMinSupport = ScaleByStaffSpaceOf(line.nStaff, 30);
    const int nRows = pTemplate->nEndRow - pTemplate->nFirstRow;
    for (int c = nLeft; c < nRight; ++c)
        pnScore[c] = pnSupport[c] < nMinSupport ? 0 : RoundDiv(pnScore[c], nRows);
}

} // namespace

// Turns the outline by half a turn: the row order is reversed and the sign flipped, so a left
// profile whose top row is 570 gives a right one whose bottom row is -570.
void MirrorHeadProfile(int* pnRight, const int* pnLeft)
{
    for (int i = 0; i < kProfileLength; ++i)
        pnRight[i] = -pnLeft[kProfileLength - 1 - i];
}

// u is the row offset and v the inward distance, both in 1/1024 staff space. The added 1024 is one
// pixel, the least tolerance: a space of 20 gives 1 at u = v = 0, and 7044/1024, nearly 7, at u =
// -512, v = 570.
int ProfileTolerance(int u, int v, int nSpace)
{
    int nAbsU = u < 0 ? -u : u;
    int nAbsV = v < 0 ? -v : v;
    return FixToInt(nSpace * (nAbsV / 2 + nAbsU / 32) + 1024);
}

// The right profiles must have been mirrored before this runs. Tilted and small templates take the
// flat profile as a second vote; the symmetric ones pass their own curve twice, so no straight
// edge votes there.
void PrepareHeadTemplates(int nStaff)
{
    HeadTemplate* t = gHeadSearch.aTemplates;
    const int(*right)[kProfileLength] = gHeadSearch.aRightProfiles;
    BuildHeadTemplate(&t[kTiltedLeft], 45, nStaff, kTiltedLeftProfile, kFlatProfile);
    BuildHeadTemplate(&t[kTiltedRight], 45, nStaff, right[0], kFlatProfile);
    BuildHeadTemplate(&t[kSymmetricLeft], 45, nStaff, kSymmetricLeftProfile, kSymmetricLeftProfile);
    BuildHeadTemplate(&t[kSymmetricRight], 45, nStaff, right[1], right[1]);
    BuildHeadTemplate(&t[kSmallLeft], 30, nStaff, kSmallLeftProfile, kFlatProfile);
    BuildHeadTemplate(&t[kSmallRight], 30, nStaff, right[2], kFlatProfile);
}

// Keeps a column's score when it is a local peak that no stronger neighbour within nReach
// overshadows, and writes 0 elsewhere, which also removes the peaks of the scoring before.
void KeepEdgePeaks(const HeadPositionLine& line, int* pnPeaks, const int* pnScore, int nReach)
{
    const int nLeft = line.nLeft;
    const int nRight = line.nRight;
    for (int i = nLeft; i < nRight; ++i) {
        int b = pnScore[i];
        pnPeaks[i] = 0;
        if (b < 20)
            continue;
        // On equal scores the left neighbour wins and the right one does not, so a flat top yields
        // its first column alone.
        if (i - 1 >= nLeft && pnScore[i - 1] >= b)
            continue;
        if (i + 1 < nRight && pnScore[i + 1] > b)
            continue;
        // A neighbour outside the line does not compete.
        bool bKeep = true;
        // A neighbour's score fades in proportion to its distance. With nReach 12, a score of 100
        // three columns away counts as 75: it removes a peak of 70 and leaves one of 80.
        for (int j = 2; j < nReach && bKeep; ++j) {
            if (i - j >= nLeft && RoundDiv(pnScore[i - j] * (nReach - j), nReach) > b)
                bKeep = false;
            else if (i + j < nRight && RoundDiv(pnScore[i + j] * (nReach - j), nReach) > b)
                bKeep = false;
        }
        if (bKeep)
            pnPeaks[i] = b;
    }
}

// Both sides are scored over the same columns but into separate arrays. The peaks left behind are
// overwritten by the next call, so PairHeadEdges has to read them first.
void ScoreHeadEdges(const HeadPositionLine& line, HeadTemplate* pLeft, HeadTemplate* pRight)
{
    NoteHeadSearch& h = gHeadSearch;
    AccumulateEdgeVotes(line, pLeft, h.pstLeftEnds, h.nLeftEndNum, Column(kLeftRowVotes),
                        Column(kLeftRowSupport), Column(kLeftScore), Column(kLeftSupport), true);
    AccumulateEdgeVotes(line, pRight, h.pstRightEnds, h.nRightEndNum, Column(kRightRowVotes),
                        Column(kRightRowSupport), Column(kRightScore), Column(kRightSupport), false);
    int nReach = ScaleByStaffSpaceOf(line.nStaff, 60);
    KeepEdgePeaks(line, Column(kLeftPeaks), Column(kLeftScore), nReach);
    KeepEdgePeaks(line, Column(kRightPeaks), Column(kRightScore), nReach);
}

int GetHeadMinWidth(int nStaff, int nKind)
{
    switch (nKind) {
    case 0:
        return ScaleByStaffSpaceOf(nStaff, 90) - 1;
    case 1:
        return ScaleByStaffSpaceOf(nStaff, 100) - 1;
    case 2:
        return ScaleByStaffSpaceOf(nStaff, 130) - 1;
    case 4:
        return ScaleByStaffSpaceOf(nStaff, 60) - 1;
    default:
        ThrowProgError("progerror", __LINE__);
    }
}

// PairHeadEdges treats this as an exclusive limit: with a space of 20, kind 0 has the limits 17
// and 37 and takes widths from 17 to 36, kind 4 from 11 to 20.
int GetHeadMaxWidth(int nStaff, int nKind)
{
    switch (nKind) {
    case 0:
        return ScaleByStaffSpaceOf(nStaff, 180) + 1;
    case 1:
        return ScaleByStaffSpaceOf(nStaff, 220) + 1;
    case 2:
        return ScaleByStaffSpaceOf(nStaff, 250) + 1;
    case 4:
        return ScaleByStaffSpaceOf(nStaff, 110) - 1;
    default:
        ThrowProgError("progerror", __LINE__);
    }
}

// One left peak may pair with several right peaks, and each pair becomes a candidate of its own;
// no choice between overlapping ones is made here.
void PairHeadEdges(const HeadPositionLine& line, int nKind)
{
    const int nMin = GetHeadMinWidth(line.nStaff, nKind);
    const int nMax = GetHeadMaxWidth(line.nStaff, nKind);
    HeadCandidateList* pList = GetHeadCandidateList(nKind);
    const int* pnLeft = Column(kLeftPeaks);
    const int* pnRight = Column(kRightPeaks);
    for (int i = line.nLeft; i < line.nRight; ++i) {
        int L = pnLeft[i];
        if (L == 0)
            continue;
        for (int j = i + nMin; j < i + nMax && j < line.nRight; ++j) {
            int R = pnRight[j];
            // One edge must be strong and the pair strong together: 120 and 70 pass, 110 and 70
            // fail on the sum of 180, 95 and 95 fail for want of an edge above 100.
            if (R == 0 || MaxInt(L, R) <= 100 || L + R <= 180)
                continue;
            // Room is made before the reference is taken, since growing the list can move its
            // records.
            ReserveHeadCandidates(pList, 1);
            HeadCandidate& c = pList->pstRecords[pList->nCount++];
            c.nStaff = line.nStaff;
            c.nStep = line.nStep;
            c.nLeft = i;
            c.nRight = j;
            c.nCentreY = GetHeadLineYFixed(line, (i + j) / 2);
            c.nValidity = 0;
            c.nKind = 0;
        }
    }
}

HeadCandidateList* GetHeadCandidateList(int nKind)
{
    OcrAssert(nKind >= 0 && nKind <= 4);
    // Kinds 2 and 3 share a list, which is why FindNoteHeads runs its stages over kinds 0, 1, 2
    // and 4: naming 3 as well would process that list twice.
    static const int kListOfKind[5] = {0, 1, 2, 2, 3};
    return &gHeadSearch.aLists[kListOfKind[nKind]];
}

void InitHeadCandidateList(HeadCandidateList* pList)
{
    EngineFree(&pList->pstRecords);
    EngineAllocOrThrow(&pList->pstRecords, kHeadCandidateGrowth * static_cast<int>(sizeof(HeadCandidate)));
    pList->nCount = 0;
    pList->nCapacity = kHeadCandidateGrowth;
    pList->nAllowance = 0;
}

void ReserveHeadCandidates(HeadCandidateList* pList, int n)
{
    if (pList->nCount + n <= pList->nCapacity)
        return;
    // The list grows by a single step, so a request must be smaller than that step to be sure to
    // fit.
    OcrAssert(n < kHeadCandidateGrowth);
    EngineResizeOrThrow(&pList->pstRecords, pList->nCapacity, pList->nCapacity + kHeadCandidateGrowth,
                        static_cast<int>(sizeof(HeadCandidate)));
    pList->nCapacity += kHeadCandidateGrowth;
}

void FreeHeadCandidateList(HeadCandidateList* pList)
{
    EngineFree(&pList->pstRecords);
    *pList = HeadCandidateList{};
}

int GetHeadLineY(const HeadPositionLine& line, int x)
{
    if (line.bOnLedger)
        return line.nLedgerY;
    return FixToInt(GetStaffStepY(line.nStaff, line.nStep, x));
}

int GetHeadLineYFixed(const HeadPositionLine& line, int x)
{
    if (line.bOnLedger)
        return line.nLedgerY * 1024;
    return GetStaffStepY(line.nStaff, line.nStep, x);
}

// The next black run of the row from column nFrom on that ends before nLimit; false when there is none (a
// run that reaches the limit is not a run of the area).
bool NextHorizontalRun(int nFrom, int nLimit, int nRow, int* pnStart, int* pnEnd)
{
    // The end is the first column past the run, so end minus start is its length and the next
    // search can begin there. Both outputs stay untouched when false is returned.
    int nStart = FindNextBlackRight(nRow, nFrom, nLimit);
    if (nStart >= nLimit)
        return false;
    int nEnd = FindBlackRunRight(nRow, nStart, nLimit);
    if (nEnd >= nLimit)
        return false;
    *pnStart = nStart;
    *pnEnd = nEnd;
    return true;
}

// Called with null it only counts, and a second call fills an array of that size. The runs come
// out by row and then by column, an order that CollectRunEndsNearLine needs for its bisection.
int ScanHorizontalRuns(HorizontalRun* pRuns)
{
    EngineRect area = GetAllStavesRect();
    int n = 0;
    for (int r = area.top; r < area.bottom; ++r) {
        int c = area.left;
        while (c < area.right) {
            int nStart = 0;
            int nEnd = 0;
            if (!NextHorizontalRun(c, area.right, r, &nStart, &nEnd))
                break;
            if (pRuns)
                pRuns[n] = {r, nStart, nEnd};
            ++n;
            c = nEnd;
        }
    }
    return n;
}

void CollectHorizontalRuns()
{
    NoteHeadSearch& h = gHeadSearch;
    EngineFree(&h.pstRuns);
    h.nRunNum = 0;
    int n = ScanHorizontalRuns(nullptr);
    int nBytes = EngineByteCount(MaxInt(n, 1), static_cast<int>(sizeof(HorizontalRun)));
    if (nBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrow(&h.pstRuns, nBytes);
    h.nRunNum = ScanHorizontalRuns(h.pstRuns);
    OcrAssert(h.nRunNum == n);
}

namespace {

// The row heads on a ledger are measured around: the middle of the line's ink, taken over the columns
// where nothing crosses it. The ledger search keeps the row its edges lean to, which on a line two or three
// pixels thick (or with a sign touching an end) can lie a pixel or two off the middle, and at a coarse
// resolution that is a tenth of a space: enough to take an open head past its template.
int LedgerHeadRow(int nRow, int nLeft, int nRight, int nStaff)
{
    const int nReach = MaxInt(1, ScaleByStaffSpaceOf(nStaff, 25));
    const int nThickest = MaxInt(2, ScaleByStaffSpaceOf(nStaff, 30));
    std::vector<int> middles;
    for (int x = nLeft; x < nRight; ++x) {
        int y = -1;
        for (int d = 0; d <= nReach && y < 0; ++d) {
            if (GetPagePixel(nRow - d, x))
                y = nRow - d;
            else if (GetPagePixel(nRow + d, x))
                y = nRow + d;
        }
        if (y < 0)
            continue;
        // Both walks stop after nThickest pixels, so a stem or a head is not followed to its end.
        // With a space of 20 the limit is 6: ink 5 rows thick gives a middle, ink of 6 or more is
        // taken as something crossing.
        int nTop = y;
        while (nTop > y - nThickest && GetPagePixel(nTop - 1, x))
            --nTop;
        int nBottom = y;
        while (nBottom < y + nThickest && GetPagePixel(nBottom + 1, x))
            ++nBottom;
        if (nBottom - nTop + 1 < nThickest)
            middles.push_back(nTop + nBottom); // twice the middle
    }
    // The ledger's ends beside its heads are enough for the median: a ledger under a chord or a second is
    // crossed by heads over most of its length. With less than a quarter space of free columns, the row
    // found stands.
    if (static_cast<int>(middles.size()) < MaxInt(2, ScaleByStaffSpaceOf(nStaff, 25)))
        return nRow;
    std::nth_element(middles.begin(), middles.begin() + middles.size() / 2, middles.end());
    // The sums are halved here, with a half rounded down the page: ink on rows 100 and 101 gives
    // 201 and so row 101.
    return (middles[middles.size() / 2] + 1) / 2;
}

} // namespace

// Staff lines get steps -5 to 5, and each ledger adds two lines limited to its own columns: the
// ledger itself and the step beyond it, half a space further out.
void BuildHeadPositionLines()
{
    NoteHeadSearch& h = gHeadSearch;
    const int nStaves = GetStaffCount();
    const int nLedgers = GetLedgerCount();
    const int nLines = nStaves * 11 + nLedgers * 2;
    EngineFree(&h.pstLines);
    h.nLineNum = 0;
    EngineAllocOrThrow(&h.pstLines, MaxInt(nLines, 1) * static_cast<int>(sizeof(HeadPositionLine)));
    const int nPageWidth = GetPageWidth();
    int n = 0;
    for (int s = 0; s < nStaves; ++s) {
        for (int nStep = -5; nStep <= 5; ++nStep) {
            HeadPositionLine& line = h.pstLines[n++];
            // The line starts three staff spaces in from the staff's left end, and both limits
            // keep off the outermost page columns. A staff too short for this gives an empty
            // range, which the later steps skip.
            line.nLeft = MaxInt(GetStaffLeft(s) + ScaleByStaffSpace(300), 1);
            line.nRight = MinInt(GetStaffRight(s), nPageWidth - 1);
            line.nStaff = s;
            line.nStep = nStep;
            line.bOnLedger = 0;
            line.nLedgerY = INT_MIN;
        }
    }
    for (int i = 0; i < nLedgers; ++i) {
        LedgerInfo info = GetLedgerInfo(i);
        int nLeft = MaxInt(GetLedgerLeft(i), 1);
        int nRight = MinInt(GetLedgerRight(i), nPageWidth - 1);
        int nHalf = ScaleByStaffSpaceOf(info.nStaff, 50);
        const int nRow = LedgerHeadRow(info.nRow, nLeft, nRight, info.nStaff);
        HeadPositionLine& on = h.pstLines[n++];
        on = {nLeft, nRight, info.nStaff, info.nStep, 1, nRow};
        HeadPositionLine& beyond = h.pstLines[n++];
        // Negative steps lie above the staff's middle. For a ledger at step -6 on row 80 with a
        // space of 20, the second line is step -7 on row 70.
        bool bAbove = info.nStep < 0;
        beyond = {nLeft,       nRight,
                  info.nStaff, info.nStep + (bAbove ? -1 : 1),
                  1,           nRow + (bAbove ? -nHalf : nHalf)};
    }
    OcrAssert(n == nLines);
    h.nLineNum = n;
}

void CollectRunEndsNearLine(const HeadPositionLine& line)
{
    NoteHeadSearch& h = gHeadSearch;
    // Cleared before the early return, so an empty line does not go on with the run ends of the
    // line before.
    h.nLeftEndNum = 0;
    h.nRightEndNum = 0;
    if (line.nLeft >= line.nRight)
        return;
    const int nReach = ScaleByStaffSpace(60);
    const int yLeft = GetHeadLineY(line, line.nLeft);
    const int yRight = GetHeadLineY(line, line.nRight - 1);
    const int nFirstRow = MinInt(yLeft, yRight) - nReach;
    const int nLastRow = MaxInt(yLeft, yRight) + nReach;
    // The runs are in row order: find the first one of the band by bisection.
    int lo = 0;
    int hi = h.nRunNum;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (h.pstRuns[mid].nRow < nFirstRow)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int i = lo; i < h.nRunNum && h.pstRuns[i].nRow <= nLastRow; ++i) {
        if (h.nLeftEndNum >= h.nRunEndCapacity || h.nRightEndNum >= h.nRunEndCapacity)
            break;
        const HorizontalRun& run = h.pstRuns[i];
        const int nLength = run.nEnd - run.nStart;
        // The two ends are tested apart, as a long run may have one end in the line's columns and
        // the other outside. Each offset is taken from the line's row at that end's own column.
        if (run.nStart >= line.nLeft && run.nStart < line.nRight) {
            int nOffset = run.nRow - GetHeadLineY(line, run.nStart);
            if (nOffset > -nReach && nOffset < nReach)
                h.pstLeftEnds[h.nLeftEndNum++] = {run.nStart, nLength, nOffset};
        }
        if (run.nEnd >= line.nLeft && run.nEnd < line.nRight) {
            int nOffset = run.nRow - GetHeadLineY(line, run.nEnd);
            if (nOffset > -nReach && nOffset < nReach)
                h.pstRightEnds[h.nRightEndNum++] = {run.nEnd, nLength, nOffset};
        }
    }
}

// The run ends of the line's band, each side by offset from the line, then by column.
void SortRunEnds()
{
    NoteHeadSearch& h = gHeadSearch;
    MergeSort(h.pstLeftEnds, h.nLeftEndNum, static_cast<int>(sizeof(RunEnd)), CompareRunEnds);
    MergeSort(h.pstRightEnds, h.nRightEndNum, static_cast<int>(sizeof(RunEnd)), CompareRunEnds);
}

// Kinds 0 and 1 use the same tilted edges and differ in the widths they allow, so one scoring
// serves both.
void FindHeadCandidatesOnLine(const HeadPositionLine& line)
{
    if (line.nLeft >= line.nRight)
        return;
    PrepareHeadTemplates(line.nStaff);
    HeadTemplate* t = gHeadSearch.aTemplates;
    ScoreHeadEdges(line, &t[kTiltedLeft], &t[kTiltedRight]);
    PairHeadEdges(line, 0);
    PairHeadEdges(line, 1);
    ScoreHeadEdges(line, &t[kSymmetricLeft], &t[kSymmetricRight]);
    PairHeadEdges(line, 2);
    ScoreHeadEdges(line, &t[kSmallLeft], &t[kSmallRight]);
    PairHeadEdges(line, 4);
}

// Returns 0 when done, -1 when a progress check asks to stop, or kNoHeadModels. Early returns
// leave the buffers allocated; the next call or FreeNoteHeadBuffers releases them.
int FindNoteHeads()
{
    NoteHeadSearch& h = gHeadSearch;
    // Stage 32: set-up.
    MirrorHeadProfile(h.aRightProfiles[0], kTiltedLeftProfile);
    MirrorHeadProfile(h.aRightProfiles[1], kSymmetricLeftProfile);
    MirrorHeadProfile(h.aRightProfiles[2], kSmallLeftProfile);
    CollectHorizontalRuns();
    // Staff numbers start again on each page, so a template still marked with staff 0 would
    // otherwise be reused at the spacing of the page before.
    for (HeadTemplate& t : h.aTemplates)
        t.nStaff = -1;
    BuildHeadPositionLines();
    const int nPageWidth = GetPageWidth();
    // Page width times the band's reach; a band that holds more run ends stops collecting there.
    long long nWanted = static_cast<long long>(MaxInt(nPageWidth, 1)) * MaxInt(ScaleByStaffSpace(60), 1);
    // A page 2000 columns wide with a reach of 12 gets 24000 records a side. The product is formed
    // in 64 bits so that it is compared with the cap before it is narrowed to an int.
    int nCapacity = static_cast<int>(nWanted < kRunEndCapacityMax ? nWanted : kRunEndCapacityMax);
    EngineFree(&h.pstLeftEnds);
    EngineFree(&h.pstRightEnds);
    int nEndBytes = EngineByteCount(nCapacity, static_cast<int>(sizeof(RunEnd)));
    if (nEndBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrow(&h.pstLeftEnds, nEndBytes);
    EngineAllocOrThrow(&h.pstRightEnds, nEndBytes);
    h.nRunEndCapacity = nCapacity;
    for (int k = 0; k < kHeadColumnArrayCount; ++k) {
        EngineFree(&h.apnColumns[k]);
        EngineAllocOrThrow(&h.apnColumns[k], MaxInt(nPageWidth, 1) * static_cast<int>(sizeof(int)));
    }
    for (HeadCandidateList& list : h.aLists)
        InitHeadCandidateList(&list);
    if (CheckProgressStop(33))
        return -1;

    // Stage 33: candidates along every head-position line.
    for (int i = 0; i < h.nLineNum; ++i) {
        // Sorting has to come before the voting, which takes the ends in offset order; collection
        // delivers them in row order, which differs on a sloping line.
        CollectRunEndsNearLine(h.pstLines[i]);
        SortRunEnds();
        FindHeadCandidatesOnLine(h.pstLines[i]);
    }
    if (CheckProgressStop(34))
        return -1;

    // Stage 34: rating against the head models. A kind with candidates but without a usable
    // model cannot be rated: the page ends here, before any head is rated.
    if (!HaveHeadModelsForCandidates())
        return kNoHeadModels;
    static const int kKinds[4] = {0, 1, 2, 4};
    for (int k = 0; k < 4; ++k)
        RateHeadCandidates(GetHeadCandidateList(kKinds[k]), kKinds[k]);
    if (CheckProgressStop(35))
        return -1;

    SortHeadCandidateLists();
    if (CheckProgressStop(36))
        return -1;

    AdjustHeadValidities();
    if (CheckProgressStop(37))
        return -1;

    int nValid = 0;
    for (HeadCandidateList& list : h.aLists)
        nValid += CountValidHeadCandidates(&list);
    // The former note heads stay in place until here, so a stop in an earlier stage does not touch
    // them. The new table is sized by the valid candidates, with room for at least one.
    FreeNoteHeads();
    EngineAllocOrThrow(&gNoteHeads.pstNote, MaxInt(nValid, 1) * static_cast<int>(sizeof(NoteHead)));
    gNoteHeads.nNoteNum = 0;
    gNoteHeads.nNoteRoom = MaxInt(nValid, 1);
    if (CheckProgressStop(38))
        return -1;

    for (int k = 0; k < 4; ++k)
        ExtractHeadCandidates(GetHeadCandidateList(kKinds[k]), kKinds[k]);
    // Runs after all kinds are extracted, since it compares small heads with open heads from the
    // other lists.
    DropSmallHeadsInsideOpenHeads();
    return CheckProgressStop(39) ? -1 : 0;
}

void FreeNoteHeadBuffers()
{
    NoteHeadSearch& h = gHeadSearch;
    for (int k = 0; k < kHeadColumnArrayCount; ++k)
        EngineFree(&h.apnColumns[k]);
    EngineFree(&h.pstLeftEnds);
    EngineFree(&h.pstRightEnds);
    EngineFree(&h.pstLines);
    for (HeadTemplate& t : h.aTemplates)
        FreeTemplate(&t);
    for (HeadCandidateList& list : h.aLists)
        FreeHeadCandidateList(&list);
    EngineFree(&h.pstRuns);
    FreeHeadScoringBuffers();
    FreeNoteHeads();
    // With the pointers already released, this resets the counts, capacities and mirrored profiles
    // as well; FindNoteHeads sets them all up again.
    h = NoteHeadSearch{};
}
