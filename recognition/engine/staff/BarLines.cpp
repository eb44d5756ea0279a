#include "recognition/engine/staff/BarLines.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

thread_local BarInfo* gpBarInfos = nullptr;
thread_local int gnBarInfosCount = 0;

namespace {

constexpr int kTableStep = 1000;
constexpr int kProfileFields = 6; // four space counts, fill F, change D
constexpr int kFill = 4;
constexpr int kChange = 5;

thread_local int gnBarInfosCapacity = 0;
thread_local int32_t* gpnProfile = nullptr;
thread_local int gnProfileColumns = 0;
thread_local int gnSpaceHeight = 0; // M: mean height of the four spaces over the staff's region

inline int32_t* Column(int x)
{
    return gpnProfile + static_cast<long long>(x) * kProfileFields;
}

inline int D(int x)
{
    return Column(x)[kChange];
}

inline int F(int x)
{
    return Column(x)[kFill];
}

// Rounded a / b in 64 bits (halves away from zero), limited to the int range.
int RoundDiv64(long long a, long long b)
{
    if (b == 0)
        return 0;
    bool bNegative = (a < 0) != (b < 0);
    long long ua = a < 0 ? -a : a, ub = b < 0 ? -b : b;
    long long q = (2 * ua + ub) / (2 * ub);
    if (q > INT_MAX)
        q = INT_MAX;
    return static_cast<int>(bNegative ? -q : q);
}

bool IsOneLine(int nStaff)
{
    return nStaff >= 0 && nStaff < GetStaffCount() && gpstStaff[nStaff].bOneLine;
}

// A bar line runs from line BarTopLine to line BarBottomLine down through the spaces between: a five-line
// staff's four. A one-line staff's bar line reaches a staff space above and below its line (line 2); there
// the table's other lines lie close around the line, so BarEndRow places lines 1 and 3 a space from it.
// The stroke ends a space from the line's middle or from its edges, and the staff's space is read halfway
// between: BarLineRow, the rows its ink is measured over, lies a quarter of a line's thickness further in,
// so that they stay inside the stroke either way.
int BarTopLine(int nStaff)
{
    return IsOneLine(nStaff) ? 1 : 0;
}

int BarBottomLine(int nStaff)
{
    return IsOneLine(nStaff) ? 3 : 4;
}

int BarEndRow(int nStaff, int k, int x)
{
    if (!IsOneLine(nStaff))
        return GetStaffLineY(nStaff, k, x);
    return GetStaffLineY(nStaff, 2, x) + FixToInt((k - 2) * GetStaffLineSpacing(nStaff));
}

int BarLineRow(int nStaff, int k, int x)
{
    if (!IsOneLine(nStaff))
        return GetStaffLineY(nStaff, k, x);
    return GetStaffLineY(nStaff, 2, x) +
           FixToInt((k - 2) * (GetStaffLineSpacing(nStaff) - GetStaffLineThickness(nStaff) / 4));
}

const BarInfo& Bar(int nIndex)
{
    OcrAssert(nIndex >= 0 && nIndex < gnBarInfosCount);
    return gpBarInfos[nIndex];
}

void EnsureProfile()
{
    int nWidth = GetPageWidth();
    if (gpnProfile && gnProfileColumns == nWidth)
        return;
    EngineFree(&gpnProfile);
    EngineAllocOrThrow(&gpnProfile,
                       EngineByteCount(nWidth, kProfileFields * static_cast<int>(sizeof(int32_t))));
    gnProfileColumns = nWidth;
}

void MeasureStaff(int s, int nRegionLeft, int nRegionRight)
{
    int nWidth = gnProfileColumns;
    std::memset(gpnProfile, 0, sizeof(int32_t) * kProfileFields * static_cast<size_t>(nWidth));
    long long nHeightSum = 0;
    const int kFirst = BarTopLine(s);
    const int kLast = BarBottomLine(s) - 1;
    for (int x = nRegionLeft; x < nRegionRight; ++x) {
        for (int k = kFirst; k <= kLast; ++k) {
            int nColumn, nTop, nBottom;
            GetSpaceSpan(s, k, x, &nColumn, &nTop, &nBottom);
            Column(x)[k] = CountBlackInColumn(nColumn, nTop, nBottom);
            nHeightSum += nBottom - nTop;
        }
    }
    gnSpaceHeight = RoundDiv64(nHeightSum, nRegionRight - nRegionLeft);
    int M = gnSpaceHeight;
    for (int x = 1; x < nWidth; ++x) {
        int32_t* p = Column(x - 1);
        int32_t* q = Column(x);
        q[kChange] = (p[0] - q[0]) + (p[1] - q[1]) + (p[2] - q[2]) + (p[3] - q[3]);
    }
    // Every space the bar line crosses must hold a quarter of a space's height of ink.
    int t = RoundDiv(25 * M, 100 * (kLast - kFirst + 1));
    for (int x = 0; x < nWidth; ++x) {
        int32_t* q = Column(x);
        bool bAll = true;
        for (int k = kFirst; k <= kLast; ++k)
            bAll = bAll && q[k] >= t;
        q[kFill] = bAll ? RoundDiv(100 * (q[0] + q[1] + q[2] + q[3]), M) : 0;
    }
}

// How far a vertical stroke moves right (negative: left) over the given rows on a page turned by the
// page slant: perpendicular to the staff lines, so opposite to their rise per column.
int StrokeDrift(int nRows)
{
    return FixToInt(GetGlobalSlant() * nRows);
}

// How many rows, up to nLimit, the stroke l..r runs on unbroken past the bar line's top end (nStep -1) or
// bottom end (+1).
int RunOnPastEnd(int nStaff, int l, int r, int nStep, int nLimit)
{
    int t = MaxInt(1, (r - l) / 2 - 1);
    int xm = (l + r) / 2;
    int y0 = BarLineRow(nStaff, BarTopLine(nStaff), xm);
    int y4 = BarLineRow(nStaff, BarBottomLine(nStaff), xm);
    auto covered = [&](int y) {
        int d = StrokeDrift(y - y0);
        return y >= 0 && y < GetPageHeight() && CountBlackInRow(y, l - d, r - d) >= t;
    };
    int y = nStep < 0 ? y0 : y4;
    int n = 0;
    while (n < nLimit && covered(y + nStep * (n + 1)))
        ++n;
    return n;
}

int HalfSpace(int nStaff)
{
    return MaxInt(1, FixToInt(GetStaffLineSpacing(nStaff) / 2));
}

// A one-line staff's bar line ends a space from the line; a stroke that runs on half a space past either
// end is a stem or a sign's stroke standing on the line (a natural's, a sharp's, a flat's).
bool RunsOnPastItsEnds(int nStaff, int l, int r)
{
    if (!IsOneLine(nStaff))
        return false;
    int nHalf = HalfSpace(nStaff);
    return RunOnPastEnd(nStaff, l, r, -1, nHalf) >= nHalf || RunOnPastEnd(nStaff, l, r, 1, nHalf) >= nHalf;
}

// A five-line staff's bar line ends at the outer lines, or goes on to the staff above or below it. A thin
// stroke across the whole staff that runs on past an outer line and stops short of the next staff is the
// stem of a note whose head lies outside the staff and whose beam lies at or past the other line. Such a
// stroke is read as a stem too, and the stem, linked with its head and beam, wins; but where noise costs the
// head, the stem is dropped and nothing else takes the stroke, which would then split the bar. A thick
// line's stroke running on is a repeat sign's hooks, and at the system's start a bracket's; those strokes
// are left as they are.
bool IsStemAcrossTheStaff(int nStaff, int l, int r)
{
    if (IsOneLine(nStaff) || r - l >= ScaleByStaffSpaceOf(nStaff, 33))
        return false;
    int nSpace = ScaleByStaffSpaceOf(nStaff, 100);
    int xm = (l + r) / 2;
    if (xm < GetStaffLeft(nStaff) + 2 * nSpace)
        return false;
    int nHalf = HalfSpace(nStaff);
    // A stroke that reaches to within a space of the next staff's outer line joins the two staves.
    auto stopsShort = [&](int nStep) {
        int nLimit = GetPageHeight();
        int nNext = nStaff + nStep;
        if (nNext >= 0 && nNext < GetStaffCount()) {
            int yEnd = BarLineRow(nStaff, nStep < 0 ? BarTopLine(nStaff) : BarBottomLine(nStaff), xm);
            int yNext = BarLineRow(nNext, nStep < 0 ? BarBottomLine(nNext) : BarTopLine(nNext), xm);
            nLimit = MaxInt(nHalf, std::abs(yNext - yEnd) - nSpace);
        }
        int n = RunOnPastEnd(nStaff, l, r, nStep, nLimit);
        return n >= nHalf && n < nLimit;
    };
    return stopsShort(-1) || stopsShort(1);
}

int CompareBarInfos(const void* pA, const void* pB)
{
    const BarInfo* a = static_cast<const BarInfo*>(pA);
    const BarInfo* b = static_cast<const BarInfo*>(pB);
    if (a->nStaff != b->nStaff)
        return a->nStaff < b->nStaff ? -1 : 1;
    if (a->nLeft != b->nLeft)
        return a->nLeft < b->nLeft ? -1 : 1;
    if (a->nRight != b->nRight)
        return a->nRight < b->nRight ? -1 : 1;
    return 0;
}

int IsBarRejected(const void* pRecord)
{
    return static_cast<const BarInfo*>(pRecord)->bRejected != 0;
}

} // namespace

int FindBarlines()
{
    FindBarlineCandidates();
    if (CheckProgressStop(30))
        return -1;
    PruneBarlines();
    if (CheckProgressStop(31))
        return -1;
    // Stage 31 registers the two ends of every bar line in the object position registry; that
    // registry belongs to a later stage of the engine and is called from there.
    return 0;
}

namespace {

// The median width of the line a bar line runs on in between its staff and the one it links to, from row y0
// to y1 (y0 the staff's bar end row at the bar's column): each row's run of ink over the bar's columns,
// moved by the page slant. 0 where fewer than four rows show one.
int JoinWidth(const BarInfo& bar, int y0, int yFrom, int yTo)
{
    std::vector<int> widths;
    for (int y = yFrom; y < yTo; ++y) {
        const int d = StrokeDrift(y - y0);
        const int l = bar.nLeft - d, r = bar.nRight - d;
        int nBest = 0;
        for (int x = MaxInt(0, l - 2); x < MinInt(GetPageWidth(), r + 2); ++x) {
            if (!GetPagePixel(y, x))
                continue;
            const int nStart = x;
            while (x < GetPageWidth() && GetPagePixel(y, x))
                ++x;
            nBest = MaxInt(nBest, x - nStart);
        }
        if (nBest > 0)
            widths.push_back(nBest);
    }
    if (widths.size() < 4)
        return 0;
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    return widths[widths.size() / 2];
}

// The opening line of a system, linked to the staff above or below, whose stroke across the staff is wider by
// a quarter space than the line between the staves keeps the width it has there.
void TrimOpeningLines()
{
    for (int i = 0; i < gnBarInfosCount; ++i) {
        BarInfo& bar = gpBarInfos[i];
        const int s = bar.nStaff;
        if (!bar.bLinkedAbove && !bar.bLinkedBelow)
            continue;
        if (bar.nLeft > GetStaffLeft(s) + ScaleByStaffSpaceOf(s, 100))
            continue;
        const int xm = (bar.nLeft + bar.nRight) / 2;
        const int y0 = BarLineRow(s, BarTopLine(s), xm);
        const int nClear = ScaleByStaffSpaceOf(s, 40);
        int nJoin = 0;
        if (bar.bLinkedBelow && bar.nLinkBelow >= 0) {
            const BarInfo& below = gpBarInfos[bar.nLinkBelow];
            nJoin = JoinWidth(bar, y0, BarLineRow(s, BarBottomLine(s), xm) + nClear,
                              BarLineRow(below.nStaff, BarTopLine(below.nStaff), xm) - nClear);
        }
        for (int j = 0; j < gnBarInfosCount && nJoin == 0; ++j)
            if (gpBarInfos[j].bLinkedBelow && gpBarInfos[j].nLinkBelow == i) {
                const BarInfo& above = gpBarInfos[j];
                nJoin = JoinWidth(bar, y0, BarLineRow(above.nStaff, BarBottomLine(above.nStaff), xm) + nClear,
                                  y0 - nClear);
            }
        // Set as close as a tenth of a space after the line, a clef's thick stroke runs into the line on a
        // blurred scan: across the staff the line then reads as wide as both. Between the staves the line
        // stands alone; what the bar reaches past its width there is the clef's, and stays on the page. The
        // bar is taken out upright over the staff's height: on a turned page it keeps the columns the line
        // leans over as well, or a sliver of the line would stay joined to the clef.
        const int nLean = std::abs(StrokeDrift(BarLineRow(s, BarBottomLine(s), xm) - y0));
        if (nJoin > 0 && bar.nRight - bar.nLeft > nJoin + nLean + ScaleByStaffSpaceOf(s, 25))
            bar.nRight = bar.nLeft + nJoin + nLean;
    }
}

} // namespace

void PruneBarlines()
{
    bool bAnyRejected;
    do {
        LinkBarlines();
        HalveLinkedBarCosts();
        bAnyRejected = MarkCostlyBars();
        CompactBarInfos();
    } while (bAnyRejected);
    TrimOpeningLines();
}

void FindBarlineCandidates()
{
    // The table starts empty on every page, also when the previous page's was not released.
    gnBarInfosCount = 0;
    int nWidth = GetPageWidth();
    if (GetStaffCount() == 0 || nWidth <= 0)
        return;
    EnsureProfile();
    for (int s = 0; s < GetStaffCount(); ++s) {
        int nOne = ScaleByStaffSpaceOf(s, 100);
        int nLeft = MaxInt(0, MinInt(GetStaffLeft(s) - nOne, nWidth));
        int nRight = MaxInt(0, MinInt(GetStaffRight(s) + nOne, nWidth));
        if (nRight <= nLeft)
            continue;
        MeasureStaff(s, nLeft, nRight);
        for (int x = nLeft; x < nRight; ++x) {
            if (F(x) < 75)
                continue;
            if (!(x == nLeft || F(x - 1) < F(x)) || !(x == nRight - 1 || F(x) >= F(x + 1)))
                continue;
            int l, r;
            FindBarlineEdges(s, x, &l, &r);
            int nCost = GetBarlineEdgeCost(l, r) + GetBarlineGapCost(s, l, r);
            int nRoughness = GetBarlineRoughness(s, l, r);
            if (nCost < 1536 && nRoughness < 400 && !RunsOnPastItsEnds(s, l, r) &&
                !IsStemAcrossTheStaff(s, l, r))
                AddBarInfo(s, l, r, nCost);
        }
    }
    // The profile serves this stage only.
    EngineFree(&gpnProfile);
    gnProfileColumns = 0;
}

void GetSpaceSpan(int nStaff, int k, int x, int* pnColumn, int* pnTop, int* pnBottom)
{
    OcrAssert(k >= 0 && k < 4);
    int e = FixToInt(GetStaffLineSpacing(nStaff) / 16 + GetStaffLineThickness(nStaff) / 2);
    // The column drifts with the page slant over the height from line 0 to the middle of space k.
    int nColumn = x - FixToInt(GetGlobalSlant() * ScaleByStaffSpaceOf(nStaff, 50) * (2 * k + 1));
    *pnColumn = nColumn;
    *pnTop = BarLineRow(nStaff, k, nColumn) + e;
    *pnBottom = BarLineRow(nStaff, k + 1, nColumn) - e;
}

bool IsRiseEdge(int h)
{
    int n = gnProfileColumns;
    if (h < 0 || h >= n)
        return false;
    if (h > 0 && D(h) > D(h - 1))
        return false;
    return !(h + 1 < n && D(h) >= D(h + 1));
}

bool IsFallEdge(int m)
{
    int n = gnProfileColumns;
    if (m < 0 || m >= n)
        return false;
    if (m > 0 && D(m) < D(m - 1))
        return false;
    return !(m + 1 < n && D(m) <= D(m + 1));
}

void FindBarlineEdges(int nStaff, int x, int* pnLeft, int* pnRight)
{
    int n = gnProfileColumns;
    int d = ScaleByStaffSpaceOf(nStaff, 20);
    int i = x;
    while (i >= 0 && F(i) > 0)
        --i;
    // A band that reaches the page's left border has no white column left of it; its edge is then
    // the border itself rather than a column outside the page.
    if (i < 0)
        i = 0;
    int nBest = 0, l = -1;
    for (int j = 0; j < d; ++j) {
        for (int h : {i - j, i + j}) {
            if (IsRiseEdge(h) && d - j - D(h) > nBest) {
                nBest = d - j - D(h);
                l = h;
            }
        }
    }
    if (l < 0)
        l = i;
    int r0 = x;
    while (r0 < n && F(r0) > 0)
        ++r0;
    nBest = 0;
    int r = -1;
    for (int j = 0; j < d; ++j) {
        for (int m : {r0 - j, r0 + j}) {
            if (IsFallEdge(m) && d - j + D(m) > nBest) {
                nBest = d - j + D(m);
                r = m;
            }
        }
    }
    if (r < 0)
        r = r0;
    if (r <= l) {
        l = i;
        r = r0 + 1;
    }
    OcrAssert(l >= 0);
    OcrAssert(r >= 0);
    *pnLeft = l;
    *pnRight = r;
}

int GetBarlineEdgeCost(int l, int r)
{
    int n = gnProfileColumns;
    int M = gnSpaceHeight;
    int rho = MinInt((r - l + ScaleByStaffSpace(24) + 6) / 6, ScaleByStaffSpace(8) + 1);
    long long nRise = 0, nFall = 0;
    for (int c = MaxInt(l - rho, 0); c <= l + rho && c < n; ++c)
        nRise += D(c) < 0 ? -D(c) : 0;
    for (int c = MaxInt(r - rho, 0); c <= r + rho && c < n; ++c)
        nFall += D(c) > 0 ? D(c) : 0;
    int a = RoundDiv64((M - nRise) * 2048, M);
    int b = RoundDiv64((M - nFall) * 2048, M);
    int c = RoundDiv64((2LL * M - nRise - nFall) * 3072, 2LL * M);
    return MaxInt(MaxInt(MaxInt(a, b), c), 0);
}

int GetBarlineGapCost(int nStaff, int l, int r)
{
    long long S = ScaleByStaffSpaceOf(nStaff, 100);
    int t = MaxInt(0, (r - l) / 2 - 1);
    int xm = (l + r) / 2;
    int y0 = BarLineRow(nStaff, BarTopLine(nStaff), xm);
    int y4 = BarLineRow(nStaff, BarBottomLine(nStaff), xm);
    // The columns l..r are the stroke's at the top line; on a turned page it leans by the page slant.
    auto covered = [&](int y) {
        int d = StrokeDrift(y - y0);
        return CountBlackInRow(y, l - d, r - d) >= t;
    };
    long long nCost = 0;
    int y = y0;
    while (y < y4) {
        while (y < y4 && covered(y))
            ++y;
        long long g = 0;
        while (y < y4 && !covered(y)) {
            ++g;
            ++y;
        }
        if (g > 0)
            nCost += RoundDiv64(1000 * g, S) + RoundDiv64(10000 * g * g, S * S);
    }
    return nCost > INT_MAX ? INT_MAX : static_cast<int>(nCost);
}

int GetBarlineRoughness(int nStaff, int l, int r)
{
    // Read from the page bitmap: the same pixels as the run's page image, rows counted from the top.
    int xm = (l + r) >> 1;
    int y0 = BarLineRow(nStaff, BarTopLine(nStaff), xm);
    int y4 = BarLineRow(nStaff, BarBottomLine(nStaff), xm);
    if (y4 < y0)
        return 0;
    // White inside the band at each row's two ends, measured along the stroke, which leans by the page
    // slant from the top line down.
    std::vector<int> whiteLeft, whiteRight;
    auto measure = [&](int nLeft, int nRight) {
        whiteLeft.clear();
        whiteRight.clear();
        for (int y = y0; y <= y4; ++y) {
            int d = StrokeDrift(y - y0);
            int wl = 0, wr = 0;
            for (int c = nLeft - d; c <= nRight - d && !GetPagePixel(y, c); ++c)
                ++wl;
            for (int c = nRight - d; c >= nLeft - d && !GetPagePixel(y, c); --c)
                ++wr;
            whiteLeft.push_back(wl);
            whiteRight.push_back(wr);
        }
    };
    auto median = [](std::vector<int> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    // The band is where the fill profile rose and fell. The profile is read one column per space, and
    // within a space a stroke on a turned page leans by the page slant, so the profile spreads and the band
    // can run past the ink at every row by up to that lean. Such a band edge is straight, not rough: it is
    // moved in to where the stroke's edge lies in most rows, by no more than the lean over a space, so that
    // only ink that comes and goes along the stroke counts. A wider margin is the stroke's own shape (a
    // digit's serifs beside its stem) and stays in the measure; on an upright page nothing moves.
    const int nSpread = std::abs(StrokeDrift(ScaleByStaffSpaceOf(nStaff, 100)));
    measure(l, r);
    int nLeft = l + MinInt(median(whiteLeft), nSpread);
    int nRight = r - MinInt(median(whiteRight), nSpread);
    if ((nLeft != l || nRight != r) && nLeft <= nRight)
        measure(nLeft, nRight);
    // The rows y0 and y4 are the estimated middles of the outer lines. Where a line is a pixel or two
    // thick (a low resolution) that estimate can fall a row past the line's ink, and where no staff
    // follows, the stroke ends there too: such a row is wholly white, and counted as two edges it would
    // cost the band's width cubed twice, which rejects a thick stroke (a final or repeat bar line's) for
    // the rounding of a line. White rows at either end, within half a line's thickness, are the line's
    // and not the stroke's; a stroke that truly stops short of the line still pays in the gap cost.
    const size_t nBandWidth = static_cast<size_t>(MaxInt(0, nRight - nLeft + 1));
    const size_t nEndRows = static_cast<size_t>(MaxInt(1, FixToInt(GetStaffLineThickness(nStaff) / 2)));
    auto wholeWhite = [&](size_t i) { return static_cast<size_t>(whiteLeft[i]) >= nBandWidth; };
    size_t nFirst = 0, nEnd = whiteLeft.size();
    while (nFirst < nEnd && nFirst < nEndRows && wholeWhite(nFirst))
        ++nFirst;
    while (nEnd > nFirst && whiteLeft.size() - nEnd < nEndRows && wholeWhite(nEnd - 1))
        --nEnd;
    long long nSum = 0;
    for (size_t i = nFirst; i < nEnd; ++i) {
        long long wl = whiteLeft[i], wr = whiteRight[i];
        nSum += wl * wl * wl + wr * wr * wr;
        if (nSum > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(nSum);
}

void AddBarInfo(int nStaff, int nLeft, int nRight, int nCost)
{
    if (gnBarInfosCount > 0) {
        const BarInfo& last = gpBarInfos[gnBarInfosCount - 1];
        if (last.nStaff == nStaff && last.nLeft == nLeft && last.nRight == nRight)
            return;
    }
    if (!gpBarInfos) {
        EngineAllocOrThrow(&gpBarInfos, kTableStep * static_cast<int>(sizeof(BarInfo)));
        gnBarInfosCapacity = kTableStep;
    } else if (gnBarInfosCount >= gnBarInfosCapacity) {
        EngineResizeOrThrow(&gpBarInfos, gnBarInfosCapacity, gnBarInfosCapacity + kTableStep,
                            static_cast<int>(sizeof(BarInfo)));
        gnBarInfosCapacity += kTableStep;
    }
    gpBarInfos[gnBarInfosCount++] = {nStaff, nLeft, nRight, 0, 0, -1, nCost, 0};
}

bool GetBarlineLinkCost(int i, int j, int* pnCost)
{
    OcrAssert(i < j);
    *pnCost = INT_MAX;
    const BarInfo& a = Bar(i);
    const BarInfo& b = Bar(j);
    if (a.bRejected || b.bRejected || b.nStaff != a.nStaff + 1 ||
        GetStaffSystem(a.nStaff) != GetStaffSystem(b.nStaff))
        return false;
    int xi = (a.nLeft + a.nRight) / 2;
    int y0 = BarLineRow(a.nStaff, BarBottomLine(a.nStaff), xi);
    int xj = (b.nLeft + b.nRight) / 2;
    int y1 = BarLineRow(a.nStaff + 1, BarTopLine(a.nStaff + 1), xj);
    int nGap = y1 - y0;
    // Without rows between the staves there is nothing to show a link.
    if (nGap <= 0)
        return false;
    int nShift = FixToInt(nGap * GetGlobalSlant());
    int pl = a.nLeft - nShift;
    int pr = a.nRight - nShift;
    int nOverlap = MinInt(pr - b.nLeft, b.nRight - pl);
    *pnCost = std::abs(pl + pr - b.nLeft - b.nRight) / 2;
    if (nOverlap < 0 && -nOverlap * 100 > nGap + ScaleByStaffSpace(1000) + 100)
        return false;
    int nCount = 0;
    for (int y = y0; y < y1; ++y) {
        int x = xi + RoundDiv((y - y0) * (xj - xi), nGap);
        if (CountBlackInRow(y, x - 2, x + 2) > 0)
            ++nCount;
    }
    return nCount >= nGap * 3 / 4;
}

void LinkBarlines()
{
    for (int i = 0; i < gnBarInfosCount; ++i) {
        gpBarInfos[i].bLinkedAbove = 0;
        gpBarInfos[i].bLinkedBelow = 0;
        gpBarInfos[i].nLinkBelow = -1;
    }
    for (int i = 0; i < gnBarInfosCount; ++i) {
        int nBest = -1, nBestCost = INT_MAX;
        for (int j = i + 1; j < gnBarInfosCount && gpBarInfos[j].nStaff <= gpBarInfos[i].nStaff + 1; ++j) {
            int nCost;
            if (GetBarlineLinkCost(i, j, &nCost) && (nBest < 0 || nCost < nBestCost)) {
                nBest = j;
                nBestCost = nCost;
            }
        }
        if (nBest >= 0) {
            gpBarInfos[i].bLinkedBelow = 1;
            gpBarInfos[i].nLinkBelow = nBest;
            gpBarInfos[nBest].bLinkedAbove = 1;
        }
    }
}

void HalveLinkedBarCosts()
{
    for (int i = 0; i < gnBarInfosCount; ++i) {
        if (gpBarInfos[i].bLinkedAbove || gpBarInfos[i].bLinkedBelow)
            gpBarInfos[i].nCost /= 2;
    }
}

bool CheckBarInfo(int nIndex)
{
    OcrAssert(nIndex >= 0 && nIndex < gnBarInfosCount);
    if (gpBarInfos[nIndex].nCost <= 1024)
        return false;
    gpBarInfos[nIndex].bRejected = 1;
    return true;
}

bool MarkCostlyBars()
{
    bool bAny = false;
    for (int i = 0; i < gnBarInfosCount; ++i)
        bAny = CheckBarInfo(i) || bAny;
    return bAny;
}

void CompactBarInfos()
{
    if (gnBarInfosCount == 0)
        return;
    gnBarInfosCount =
        CompactArray(gpBarInfos, gnBarInfosCount, static_cast<int>(sizeof(BarInfo)), IsBarRejected);
    MergeSort(gpBarInfos, gnBarInfosCount, static_cast<int>(sizeof(BarInfo)), CompareBarInfos);
}

EnginePoint GetBarlineTop(int nIndex)
{
    const BarInfo& bar = Bar(nIndex);
    int x = (bar.nLeft + bar.nRight) / 2;
    return {x, BarEndRow(bar.nStaff, BarTopLine(bar.nStaff), x)};
}

EnginePoint GetBarlineBottom(int nIndex)
{
    const BarInfo& bar = Bar(nIndex);
    int x = (bar.nLeft + bar.nRight) / 2;
    return {x, BarEndRow(bar.nStaff, BarBottomLine(bar.nStaff), x)};
}

int GetBarlineWidth(int nIndex)
{
    const BarInfo& bar = Bar(nIndex);
    return (bar.nRight - bar.nLeft) << 10;
}

bool IsBarlineLinked(int nIndex)
{
    const BarInfo& bar = Bar(nIndex);
    return bar.bLinkedAbove || bar.bLinkedBelow;
}

bool IsBarlineThin(int nIndex)
{
    const BarInfo& bar = Bar(nIndex);
    return bar.nRight - bar.nLeft < ScaleByStaffSpace(33);
}

int GetBarlineCost(int nIndex)
{
    return Bar(nIndex).nCost;
}

void FreeBarInfos()
{
    EngineFree(&gpnProfile);
    gnProfileColumns = 0;
    EngineFree(&gpBarInfos);
    gnBarInfosCount = 0;
    gnBarInfosCapacity = 0;
    gnSpaceHeight = 0;
}
