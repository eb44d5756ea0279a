/*
 * Sorts mid-sized page components into index lists by size, discards note heads whose stroke or
 * shape does not fit, and appends heads rebuilt from the listed pieces. ClassifyComponentsBySize
 * must run first, because the three recovery passes read nothing but its lists in gGrouping and
 * the components those indices point to. Each pass measures its pieces against the head lines in
 * gHeadSearch to get a row, staff and step, then offers the head to KeepHeadIfNew. That function
 * compares it with gNoteHeads and appends it there, so a head found early blocks a later one at
 * the same place. Pixel tests read the page bitmap, except for edge trimming, which reads the
 * component's own pixels.
 */
#include "recognition/engine/aiengine/HeadRecovery.h"

#include "recognition/engine/core/EngineLog.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/aiengine/BeamGroups.h"
#include "recognition/engine/aiengine/ComponentTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/aiengine/TupletCandidates.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cstdlib>
#include <vector>

// The lists belong to the thread that built them, so classing, recovery and freeing have to happen
// on one thread.
thread_local GroupingLists gGrouping;

namespace {

// Sizes in this code are written in hundredths of a staff space and turned into pixels here:
// Sp(25) is a quarter space.
inline int Sp(int n)
{
    return ScaleByStaffSpace(n);
}

// Ascending upper limits in hundredths of a staff space. Nine widths make ten columns of
// kSizeCodes and seven heights make its eight rows, so a new limit needs a new column or row in
// that table.
constexpr int kWidthLimits[9] = {40, 80, 125, 170, 200, 210, 320, 350, 400};
constexpr int kHeightLimits[7] = {90, 130, 180, 250, 350, 500, 1000};
constexpr int kSizeCodes[8][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 6, 0, 0, 2, 0, 0, 0, 3, 0}, {0, 8, 0, 0, 2, 0, 0, 0, 3, 0},
    {0, 8, 0, 0, 2, 0, 0, 0, 3, 0}, {0, 0, 1, 1, 2, 0, 0, 0, 3, 0}, {0, 7, 0, 4, 2, 0, 5, 0, 3, 0},
    {0, 7, 0, 4, 2, 0, 5, 0, 3, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Positions off the page count as white, so callers may probe rows and columns that run over the
// edge.
inline bool IsPageInk(int x, int y)
{
    if (x < 0 || y < 0 || x >= GetPageWidth() || y >= GetPageHeight())
        return false;
    // The pixel is addressed by row first, then column, the reverse of this function's own
    // arguments.
    return GetPagePixel(y, x) != 0;
}

// Both ends are included. The result is -1 when the row holds no ink there or when a is greater
// than b.
int FirstInkInRow(int nRow, int a, int b)
{
    for (int x = a; x <= b; ++x)
        if (IsPageInk(x, nRow))
            return x;
    return -1;
}

int LastInkInRow(int nRow, int a, int b)
{
    for (int x = b; x >= a; --x)
        if (IsPageInk(x, nRow))
            return x;
    return -1;
}

int CountInk(int nLeft, int nTop, int nRight, int nBottom)
{
    // Rectangle with right and bottom exclusive, clipped to the page.
    nLeft = MaxInt(nLeft, 0), nTop = MaxInt(nTop, 0);
    nRight = MinInt(nRight, GetPageWidth()), nBottom = MinInt(nBottom, GetPageHeight());
    // A rectangle that is empty, or that clipping leaves empty, holds no ink.
    if (nRight <= nLeft || nBottom <= nTop)
        return 0;
    return CountBlackInRect(nTop, nLeft, nBottom, nRight);
}

int HeadLineY(const HeadPositionLine& line, int x)
{
    return FixToInt(GetHeadLineYFixed(line, x));
}

// Appends the head unless the table already has it. The duplicate check comes first and, with
// bUpdate, may lower the validity of the head already there, even though this call then returns
// false.
bool KeepHeadIfNew(NoteHead head, bool bUpdate, bool bRingTest)
{
    if (FindDuplicateHead(head, bUpdate) >= 0)
        return false;
    if (bRingTest && !HasHeadSizedInk(head))
        return false;
    AppendNoteHead(head);
    return true;
}

// Makes one head from two pieces that lie close together and near a head line. With bMixed the
// pieces come from two different lists; otherwise both arguments are the same list.
void JoinPairs(const int* pnFirst, int nFirst, const int* pnSecond, int nSecond, bool bMixed)
{
    const Component* pComps = gPieces.pSymbolComps;
    if (!pComps || !gHeadSearch.pstLines)
        return;
    // Pieces may stand up to 0.7 space apart sideways, but only 0.3 space apart in height.
    const int nGapX = Sp(70), nGapY = Sp(30);
    for (int i = 0; i < nFirst; ++i) {
        const Component& p = pComps[pnFirst[i]];
        // Within one list j starts after i, so a pair is met once and no piece is paired with
        // itself; two different lists need every combination.
        for (int j = bMixed ? 0 : i + 1; j < nSecond; ++j) {
            const Component& q = pComps[pnSecond[j]];
            const EngineRect rp{p.nLeft, p.nTop, p.nRight, p.nBottom};
            const EngineRect rq{q.nLeft, q.nTop, q.nRight, q.nBottom};
            const int gx = RectGapX(rp, rq), gy = RectGapY(rp, rq);
            // A mixed pair must also have some horizontal gap between its pieces.
            if (gx > nGapX || gy > nGapY || (bMixed && gx == 0))
                continue;
            const int nLeft = MinInt(p.nLeft, q.nLeft), nRight = MaxInt(p.nRight, q.nRight);
            const int m = (nLeft + nRight) / 2;
            const int nMid = (p.nTop + p.nBottom) / 2;
            int nBest = -1, nBestDistance = GetPageHeight();
            for (int k = 0; k < gHeadSearch.nLineNum; ++k) {
                const int d = std::abs(HeadLineY(gHeadSearch.pstLines[k], m) - nMid);
                if (d < nBestDistance) {
                    nBestDistance = d;
                    nBest = k;
                }
            }
            // A head's pieces lie about a head line: a pair half a space and more from the nearest one
            // (letters of a chord name above the staff) would be a head on a step it does not touch.
            if (nBest < 0 || nBestDistance > Sp(50))
                continue;
            const HeadPositionLine& line = gHeadSearch.pstLines[nBest];
            // The line has to run under the whole width of the pair. If the nearest line does not,
            // the pair is dropped and the next nearest is not tried.
            if (line.nLeft > nLeft || line.nRight < nRight)
                continue;
            NoteHead head{};
            head.nLeft = nLeft;
            head.nRight = nRight;
            head.nRow = HeadLineY(line, m);
            head.nStaff = line.nStaff;
            head.nStep = line.nStep;
            head.nValidity = 500;
            head.nKind = bMixed ? 1 : 2;
            // Only mixed pairs have to pass the ink test; two fragments are accepted on their
            // position alone.
            KeepHeadIfNew(head, true, bMixed);
        }
    }
}

} // namespace

bool AllocGroupingTables(int nCapacity)
{
    // Freeing first prevents a leak on a repeated call and sets the counts back to zero.
    FreeGroupingTables();
    // Each list has room for every component, and a component enters at most one list, so the
    // classing can append without a bounds check. At least one entry is requested even for a page
    // with no components.
    const int n = EngineByteCount(MaxInt(nCapacity, 1), 4);
    return EngineAlloc(&gGrouping.pnHeadFragments, n) && EngineAlloc(&gGrouping.pnStemmedPieces, n) &&
           EngineAlloc(&gGrouping.pnStemLikePieces, n);
}

void FreeGroupingTables()
{
    EngineFree(&gGrouping.pnHeadFragments);
    EngineFree(&gGrouping.pnStemmedPieces);
    EngineFree(&gGrouping.pnStemLikePieces);
    // Clears the counts along with the pointers, so a recovery pass that runs after this finds
    // empty lists.
    gGrouping = GroupingLists{};
}

// Counts how many limits each size exceeds. The comparison is strict, so a size equal to a limit
// stays in the lower class: a width of exactly Sp(80) is still class 1.
int SizeClassCode(int nWidth, int nHeight)
{
    int w = 0;
    while (w < 9 && Sp(kWidthLimits[w]) < nWidth)
        ++w;
    int h = 0;
    while (h < 7 && Sp(kHeightLimits[h]) < nHeight)
        ++h;
    return kSizeCodes[h][w];
}

bool IsDenseRect(int nLeft, int nTop, int nRight, int nBottom, int nPercent)
{
    // The area is that of the full rectangle while the ink is clipped to the page, so a box
    // reaching over the edge needs the same ink from fewer pixels. The threshold rounds down: 5 by
    // 5 pixels at 50 percent need 12. An area of zero passes.
    const long long nArea = static_cast<long long>(nRight - nLeft) * (nBottom - nTop);
    return CountInk(nLeft, nTop, nRight, nBottom) >= nArea * nPercent / 100;
}

bool IsDenseComponent(const Component& c, int nPercent)
{
    return IsDenseRect(c.nLeft, c.nTop, c.nRight, c.nBottom, nPercent);
}

// Looks along each side edge for a short dense patch with nearly empty rows above and below it,
// and cuts that edge off. Both sides are measured on the uncropped pixels, and the crop is done
// once at the end.
void TrimEdgeStubs(Component* pComponent)
{
    Component& c = *pComponent;
    const int n = Sp(25), g = Sp(15), b = Sp(30);
    // Within the 0.3 space wide edge strip, a window of n rows is a stub from 80 percent ink, and
    // its surroundings are empty up to 15 percent.
    const int nHigh = n * b * 80 / 100, nLow = n * b * 15 / 100;
    int anBox[4] = {0, 0, c.nWidth, c.nHeight};
    if (n <= 0 || b <= 0 || c.nWidth < b)
        return;
    for (int nSide = 0; nSide < 2; ++nSide) {
        std::vector<int> ink(static_cast<size_t>(c.nHeight), 0);
        for (int y = 0; y < c.nHeight; ++y)
            for (int k = 0; k < b; ++k) {
                const int x = nSide == 0 ? k : c.nWidth - 1 - k;
                // In a component's own pixels 0 is ink, unlike the page bitmap, where ink is
                // non-zero.
                ink[y] += c.pPixels[y * c.nWidth + x] == 0;
            }
        auto sum = [&](int a, int e) {
            int s = 0;
            for (int y = MaxInt(a, 0); y <= MinInt(e, c.nHeight - 1); ++y)
                s += ink[y];
            return s;
        };
        bool bStub = false;
        // Every row may start a window: one that runs past the bottom counts the rows there as empty, so a
        // stub in the last few rows is found as any other.
        for (int r = 0; r < c.nHeight && !bStub; ++r)
            bStub = sum(r, r + n - 1) >= nHigh && sum(r - g - n + 1, r - g) <= nLow &&
                    sum(r + n + g, r + 2 * n + g - 1) <= nLow;
        if (!bStub)
            continue;
        // The cut is normally the full strip, but it stops before the first column, counted from
        // the edge inwards, with an unbroken run longer than 2.5 spaces. A long upright stroke
        // near the edge is thus kept.
        int nCut = b;
        for (int k = 0; k < b; ++k) {
            const int x = nSide == 0 ? k : c.nWidth - 1 - k;
            int nLongest = 0, nRun = 0;
            for (int y = 0; y < c.nHeight; ++y) {
                nRun = c.pPixels[y * c.nWidth + x] == 0 ? nRun + 1 : 0;
                nLongest = MaxInt(nLongest, nRun);
            }
            if (nLongest > Sp(250)) {
                nCut = k;
                break;
            }
        }
        if (nSide == 0)
            anBox[0] += nCut;
        else
            anBox[2] -= nCut;
    }
    // On a narrow piece the two cuts can meet or cross; it is then left as it was.
    if (anBox[2] > anBox[0])
        CropComponent(&c, nullptr, anBox);
}

void ClassifyComponentsBySize()
{
    FreeGroupingTables();
    if (!AllocGroupingTables(gPieces.nSymbolCompNum))
        return;
    for (int i = 0; i < gPieces.nSymbolCompNum; ++i) {
        Component& c = gPieces.pSymbolComps[i];
        if (c.nRight < gnStaffAreaLeft || c.nLeft > gnStaffAreaRight)
            continue;
        if (c.nWidth < Sp(50) || c.nWidth > Sp(300) || c.nHeight < Sp(90) || c.nHeight > Sp(1000))
            continue;
        // Trimming must come before the size code. A piece 1.9 spaces wide and 4 high has code 2
        // and goes in no list; once cut to 1.6 wide it has code 4 and is listed as a stemmed
        // piece.
        if (c.nWidth >= Sp(130))
            TrimEdgeStubs(&c);
        const int nCode = SizeClassCode(c.nWidth, c.nHeight);
        if (nCode == 4) {
            gGrouping.pnStemmedPieces[gGrouping.nStemmedPieces++] = i;
        } else if (nCode == 6) {
            if (!IsDenseComponent(c, 50))
                continue;
            // Two opposite corners are probed, each two rows inside the box, and both must pass.
            const bool bOnStaff =
                IsOnStaffOrBeside(c.nTop + 2, c.nLeft) && IsOnStaffOrBeside(c.nBottom - 2, c.nRight);
            if (bOnStaff && ((c.nWidth < c.nHeight && !IsDenseComponent(c, 100)) || c.nHeight > Sp(130)))
                continue;
            gGrouping.pnHeadFragments[gGrouping.nHeadFragments++] = i;
        } else if (nCode == 7) {
            // A narrow tall piece whose box is filled to 80 percent or more is left out of the
            // list.
            if (!IsDenseComponent(c, 80))
                gGrouping.pnStemLikePieces[gGrouping.nStemLikePieces++] = i;
        }
    }
}

namespace {

bool IsRingKind(int nKind)
{
    return nKind == 1 || nKind == 2 || nKind == 3;
}

// Hollow and whole heads of a chord in thirds stand in one column and touch: their sides join into
// a short upright stroke through each of them, which is no stem. The rows such a column of rings
// covers, for every head (empty, top above bottom, for a head without a touching ring above or below).
std::vector<std::pair<int, int>> StackedRingSpans()
{
    const NoteHeadTable& t = gNoteHeads;
    std::vector<std::pair<int, int>> spans(static_cast<size_t>(t.nNoteNum), {1, 0});
    std::vector<int> chain;
    for (int i = 0; i < t.nNoteNum; ++i) {
        // A head that already has a span was reached through an earlier chain, so its stack is not
        // gathered again.
        if (!IsRingKind(t.pstNote[i].nKind) || spans[i].first <= spans[i].second)
            continue;
        chain.assign(1, i);
        // The chain grows while it is walked, so rings linked through other rings are reached too.
        // The loop uses an index because push_back may move the elements.
        for (size_t c = 0; c < chain.size(); ++c) {
            const NoteHead& a = t.pstNote[chain[c]];
            for (int j = 0; j < t.nNoteNum; ++j) {
                const NoteHead& b = t.pstNote[j];
                bool bInChain = false;
                for (int k : chain)
                    bInChain = bInChain || k == j;
                if (bInChain || !IsRingKind(b.nKind) || b.nStaff != a.nStaff || b.nStep == a.nStep)
                    continue;
                const int nOverlap = MinInt(a.nRight, b.nRight) - MaxInt(a.nLeft, b.nLeft);
                const int nNarrower = MinInt(a.nRight - a.nLeft, b.nRight - b.nLeft);
                // A ring read twice, at neighbouring steps, is not a stack.
                const int nRows = 4 * std::abs(a.nRow - b.nRow);
                // The heads must share at least half the narrower one's width and lie 0.75 to 1.25
                // spaces apart in height. Multiplying by four avoids fractions: with a space of 20
                // pixels, that is 15 to 25 rows.
                if (2 * nOverlap >= nNarrower && nRows >= 3 * Sp(100) && nRows <= 5 * Sp(100))
                    chain.push_back(j);
            }
        }
        if (chain.size() < 2)
            continue;
        int nTop = INT_MAX, nBottom = INT_MIN;
        for (int j : chain) {
            nTop = MinInt(nTop, t.pstNote[j].nRow - Sp(50));
            nBottom = MaxInt(nBottom, t.pstNote[j].nRow + Sp(50));
        }
        for (int j : chain)
            spans[j] = {nTop, nBottom};
    }
    return spans;
}

} // namespace

// Heads are first marked with kind -3 and removed at the end, because the stacked spans are
// indexed by each head's position in the table.
void FilterNoteHeadFromStemLinks()
{
    const int d = Sp(33) + 1;
    int m = Sp(200);
    NoteHeadTable& t = gNoteHeads;
    const std::vector<std::pair<int, int>> stacked = StackedRingSpans();
    for (int i = 0; i < t.nNoteNum; ++i) {
        NoteHead& h = t.pstNote[i];
        // Kind 0 heads are kept without any test.
        if (h.nKind == 0)
            continue;
        if (h.nKind == 4)
            m = Sp(100);
        int nLongest = 0;
        for (int k = 0; k < gColBars.nColBarNumTmp_2; ++k) {
            const ColBar& b = gColBars.pstColBar[k];
            const int xc = (b.nTopX + b.nBottomX) / 2;
            if (xc < h.nLeft - d || xc > h.nRight + d || b.nBottomY < h.nRow - d || b.nTopY > h.nRow + d)
                continue;
            if (b.nTopY >= stacked[i].first - d && b.nBottomY <= stacked[i].second + d)
                continue; // the joined sides of the rings stacked with this one
            // A stroke beside the head is its stem only where it reaches the head's middle row (within a
            // quarter space: the stroke may stop where the head's ink takes over), as a stem joins its
            // head; one that stops short of it beside the head is another note's (a grace note's stem set
            // close before its main note).
            const int nJoin = Sp(25);
            if ((xc < h.nLeft || xc >= h.nRight) && (b.nTopY > h.nRow + nJoin || b.nBottomY < h.nRow - nJoin))
                continue;
            nLongest = MaxInt(nLongest, b.nBottomY - b.nTopY);
        }
        // A head with no stroke near it has length 0 and is not removed for that; like a head with
        // a long enough stroke, it goes on to the shape test.
        if (nLongest > 0 && nLongest < m) {
            h.nKind = -3;
        } else if (!IsHeadShapeSolid(h)) {
            qCDebug(lcEngine) << "FilterNoteHeadFromStemLinks Note head:" << i
                              << "has incorrect ellise size and will be removed";
            h.nKind = -3;
        }
    }
    // Closes the gaps in place and keeps the order of the remaining heads; indices into the table
    // taken before this call no longer hold.
    int n = 0;
    for (int i = 0; i < t.nNoteNum; ++i)
        if (t.pstNote[i].nKind >= 0)
            t.pstNote[n++] = t.pstNote[i];
    t.nNoteNum = n;
}

// Returns the index of the first head on the same staff, at most one step away, whose centre is
// less than half a space off sideways, or -1. Table entries of kind 4 are never matched.
int FindDuplicateHead(const NoteHead& head, bool bUpdate)
{
    const int nCentre = (head.nLeft + head.nRight) / 2;
    for (int i = 0; i < gNoteHeads.nNoteNum; ++i) {
        NoteHead& o = gNoteHeads.pstNote[i];
        if (o.nKind == 4 || o.nStaff != head.nStaff || std::abs(o.nStep - head.nStep) > 1)
            continue;
        if (std::abs((o.nLeft + o.nRight) / 2 - nCentre) < Sp(50)) {
            // The lower of the two validity values is kept, and only between heads of the same
            // kind.
            if (bUpdate && o.nKind == head.nKind)
                o.nValidity = MinInt(o.nValidity, head.nValidity);
            return i;
        }
    }
    return -1;
}

// Checks that the outermost ink on both sides of the middle stays outside a circle of 0.4 space
// radius, over one space of rows. With a space of 20 pixels the radius is 8, so ink that begins
// only 5 pixels from the centre in the middle row fails.
bool HasHeadSizedInk(const NoteHead& head)
{
    const int r = Sp(40), c = Sp(100);
    const int nMid = (head.nLeft + head.nRight) / 2;
    int nMiss = 0;
    for (int i = head.nRow - c / 2; i < head.nRow - c / 2 + c; ++i) {
        const int a = FirstInkInRow(i, head.nLeft, nMid);
        const int b = LastInkInRow(i, nMid, head.nRight);
        const int dy = head.nRow - i;
        if (a < 0)
            ++nMiss;
        else if ((nMid - a) * (nMid - a) + dy * dy < r * r)
            return false;
        if (b < 0)
            ++nMiss;
        else if ((b - nMid) * (b - nMid) + dy * dy < r * r)
            return false;
    }
    // Each half row without ink is one miss, and 0.3 space of them is allowed: 6 of 40 half rows
    // at 20 pixels a space.
    return nMiss <= Sp(30);
}

// Sums a balance over the rows: a row with two ink runs adds the distance between them, a row with
// one run subtracts its length less one. The head fails when the balance exceeds 45 percent of its
// box, so a mostly white interior is refused.
bool IsHeadShapeSolid(const NoteHead& head)
{
    const int nRows = Sp(100);
    const int nColumns = head.nRight - head.nLeft;
    // A box with no extent cannot be measured and passes, so the filter does not remove a head for
    // it.
    if (nRows <= 0 || nColumns <= 0)
        return true;
    const int nTop = head.nRow - Sp(50);
    long long g = 0;
    for (int r = 0; r < nRows; ++r) {
        const int y = nTop + r;
        int nStart1 = -1, nEnd1 = -1, nStart2 = -1, nEnd2 = -1;
        for (int k = 0; k < nColumns; ++k) {
            const int x = head.nLeft + k;
            if (!IsPageInk(x, y))
                continue;
            // A run ends at the last column or where the next pixel is white. Runs after the
            // second are ignored.
            const bool bCloses = k == nColumns - 1 || !IsPageInk(x + 1, y);
            if (nStart1 < 0) {
                nStart1 = k;
                if (bCloses)
                    nEnd1 = k;
            } else if (nEnd1 < 0) {
                if (bCloses)
                    nEnd1 = k;
            } else if (nStart2 < 0) {
                nStart2 = k;
                if (bCloses)
                    nEnd2 = k;
            } else if (nEnd2 < 0) {
                if (bCloses)
                    nEnd2 = k;
            }
        }
        if (nEnd2 >= 0) {
            // Runs at columns 0 to 4 and 25 to 29 add 21. Twenty such rows in a box 30 wide give
            // 420, above the limit of 270, and the head is refused.
            if (nStart2 - nEnd1 > 0)
                g += nStart2 - nEnd1;
        } else if (nEnd1 >= 0) {
            g += nStart1 - nEnd1;
        }
    }
    const long long nArea = static_cast<long long>(nColumns) * nRows;
    if (g < 0 && -g > static_cast<long long>(nArea * 0.5))
        g = -1;
    return !(g >= 0 && g > static_cast<long long>(nArea * 0.45));
}

void RecoverHeadsOnStems()
{
    for (int i = 0; i < gGrouping.nStemmedPieces; ++i)
        FindHeadBesideStem(gPieces.pSymbolComps[gGrouping.pnStemmedPieces[i]]);
}

void FindHeadBesideStem(const Component& c)
{
    // The stem search is given sizes only and leaves its result in gCandidate.stems, so the copy
    // must be in gCandidate.work before it runs.
    if (!CopyComponent(&gCandidate.work, &c))
        return;
    FindStemColumns(Sp(350), Sp(85), Sp(45), Sp(125), Sp(100));
    // Picks the longest stem with a positive label; of equal lengths the first wins.
    int nBest = -1;
    for (size_t k = 0; k < gCandidate.stems.size(); ++k)
        if (gCandidate.stems[k].nLabel > 0 &&
            (nBest < 0 || gCandidate.stems[k].nLength > gCandidate.stems[static_cast<size_t>(nBest)].nLength))
            nBest = static_cast<int>(k);
    if (nBest >= 0 && gHeadSearch.pstLines) {
        const StemColumn stem = gCandidate.stems[static_cast<size_t>(nBest)];
        // Stem positions are relative to the component and are moved to page pixels here.
        const int x = c.nLeft + stem.x;
        const int nTop = c.nTop + stem.nTop, nBottom = c.nTop + stem.nBottom;
        // The head is sought on the side where the component reaches further from the stem. For a
        // piece from 100 to 130 with its stem at 126, 26 is more than 4, so the head is on the
        // left.
        const bool bLeft = std::abs(c.nLeft - x) > std::abs(c.nRight - x);
        const int v = Sp(125), w = Sp(45), t = Sp(25), nStrip = Sp(30);
        // Half the area of the band between 0.25 and 0.45 space from the head row, over a head
        // width of 1.25 spaces.
        const int H = v * (w - t) * 50 / 100;
        for (int k = 0; k < gHeadSearch.nLineNum; ++k) {
            const HeadPositionLine& line = gHeadSearch.pstLines[k];
            // A head row holds only over its staff's stretch: beside it the row's y is carried on past the
            // staff's ends, and a stem there (in the margin, or on a shorter staff's neighbour) would get a
            // head on a staff it does not stand on.
            if (x < line.nLeft || x >= line.nRight)
                continue;
            const int y = HeadLineY(line, x);
            // The head row must lie strictly between the stem's ends. The loop does not stop at
            // the first hit, so one stem can give several heads of a chord.
            if (y <= nTop || y >= nBottom)
                continue;
            const int nL = bLeft ? x - v : x, nR = bLeft ? x : x + v;
            // The whole head box must be about half ink; the next test asks the same of its upper
            // and lower bands, so ink on one side of the row is not enough.
            if (CountInk(nL, y - w, nR + 1, y + w + 1) < v * w)
                continue;
            if (CountInk(nL, y - w, nR + 1, y - t + 1) < H || CountInk(nL, y + t, nR + 1, y + w + 1) < H)
                continue;
            // The strip furthest from the stem must hold ink too, so a thick stem alone does not
            // pass for a head.
            const int nSL = bLeft ? nL : nR - nStrip + 1;
            if (CountInk(nSL, y - w, nSL + nStrip, y + w + 1) < H)
                continue;
            NoteHead head{};
            head.nLeft = nL;
            head.nRight = nR;
            head.nRow = y;
            head.nStaff = line.nStaff;
            head.nStep = line.nStep;
            head.nValidity = 2500;
            const int m = (nL + nR) / 2;
            const int nFull = t * t * 90 / 100;
            // Two small squares touching the centre, one below left and one above right, must each
            // be 90 percent ink for a filled head; white in either makes it hollow.
            const bool bHollow =
                CountInk(m - t, y, m + 1, y + t + 1) < nFull || CountInk(m, y - t, m + t + 1, y + 1) < nFull;
            head.nKind = bHollow ? 1 : 0;
            KeepHeadIfNew(head, false, true);
        }
    }
    // The work copy and the stems are shared between calls, so both are emptied for the next
    // piece, also when no stem was found.
    ReleaseComponent(&gCandidate.work);
    gCandidate.stems.clear();
}

void RecoverHeadsFromFragments()
{
    // The same list is passed twice, which goes with bMixed being false: each pair is then tried
    // once.
    JoinPairs(gGrouping.pnHeadFragments, gGrouping.nHeadFragments, gGrouping.pnHeadFragments,
              gGrouping.nHeadFragments, false);
}

void RecoverHeadsFromMixedPairs()
{
    // Pairs each fragment with each stem-like piece; heads made here get kind 1 and must pass the
    // ink test.
    JoinPairs(gGrouping.pnHeadFragments, gGrouping.nHeadFragments, gGrouping.pnStemLikePieces,
              gGrouping.nStemLikePieces, true);
}
