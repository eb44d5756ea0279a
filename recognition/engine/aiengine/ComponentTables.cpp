#include "recognition/engine/aiengine/ComponentTables.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"

#include "platform/imaging/CxImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

thread_local PageComponentTables gPieces;
thread_local int gnStaffAreaLeft = 0;
thread_local int gnStaffAreaRight = 0;

namespace {

constexpr int kRunBufferStart = 20000;
constexpr int kRunBufferStep = 1000;

// The working image read top-down. A page that was reduced for the analysis no longer matches its
// image; its packed bitmap holds the same pixels at the analysis' scale then.
struct WorkImageView
{
    const CxImage* pImage = nullptr;
    int nHeight = 0;
    bool bInkIsSetBit = false;
    // The image's rows, bottom row first, read through pointers: the scans read every pixel of the
    // staves' area.
    const uint8_t* pBits = nullptr;
    int nRowBytes = 0;
};

WorkImageView MakeView()
{
    WorkImageView view;
    const CxImage* p = gPageWorkImage;
    if (p && p->IsValid() && p->GetBpp() == 1 && p->GetWidth() == GetPageWidth() &&
        p->GetHeight() == GetPageHeight()) {
        view.pImage = p;
        view.nHeight = p->GetHeight();
        // Ink is the darker palette entry, whichever order the palette has.
        view.bInkIsSetBit = p->GetPaletteColor(1).rgbGreen < p->GetPaletteColor(0).rgbGreen;
        view.pBits = p->GetBits(0);
        view.nRowBytes = p->GetEffWidth();
    }
    return view;
}

inline int ViewPixel(const WorkImageView& view, int nRow, int nColumn)
{
    if (!view.pImage)
        return GetPagePixel(nRow, nColumn);
    OcrAssert(nRow >= 0 && nRow < view.nHeight);
    const uint8_t* pRow = view.pBits + static_cast<size_t>(view.nHeight - 1 - nRow) * view.nRowBytes;
    const int bSet = (pRow[nColumn >> 3] >> (7 - (nColumn & 7))) & 1;
    return bSet == (view.bInkIsSetBit ? 1 : 0);
}

bool IsLive(const Component& c)
{
    return c.nWidth != 0 || c.nHeight != 0;
}

} // namespace

int WorkImagePixel(int nRow, int nColumn)
{
    if (nRow < 0 || nRow >= GetPageHeight() || nColumn < 0 || nColumn >= GetPageWidth())
        return 0;
    return ViewPixel(MakeView(), nRow, nColumn);
}

namespace {

// Vertical black runs of the columns [nLeft, nRight) between rows nTop and nBottom (excluded) of an
// image; a run still black at the last row ends at that row. The runs come column by column, each column's
// from the top, but the image is read a row at a time, 64 columns to a word: fillRow(row, pnWords) sets bit
// x % 64 of pnWords[x / 64 - nLeft / 64] for each ink column x of the row in [nLeft, nRight) and clears every
// other bit. Only where a row differs from the one above does a column need a look, and a page has few
// such places against its pixels.
template <typename RowFill>
void ScanRunsOf(const RowFill& fillRow, int nLeft, int nTop, int nRight, int nBottom, VerticalRun** ppRuns,
                int* pnCount)
{
    *ppRuns = nullptr;
    *pnCount = 0;
    if (nRight <= nLeft || nBottom <= nTop)
        return;
    const int nWidth = nRight - nLeft;
    const int nLast = nBottom - 1;
    const int nFirstWord = nLeft >> 6;
    const int nWords = ((nRight - 1) >> 6) - nFirstWord + 1;
    std::vector<uint64_t> now(static_cast<size_t>(nWords)), above(static_cast<size_t>(nWords), 0);
    std::vector<int> first(static_cast<size_t>(nWidth), 0), columnRuns(static_cast<size_t>(nWidth), 0);
    // In the order the runs end: row by row, so within a column from the top.
    std::vector<VerticalRun> ended;
    ended.reserve(kRunBufferStart);
    for (int r = nTop; r < nBottom; ++r) {
        fillRow(r, now.data());
        for (int w = 0; w < nWords; ++w) {
            for (uint64_t nChanged = now[w] ^ above[w]; nChanged != 0; nChanged &= nChanged - 1) {
                const int nBit = __builtin_ctzll(nChanged);
                const int k = ((nFirstWord + w) << 6) + nBit - nLeft;
                if ((now[w] >> nBit) & 1) {
                    first[k] = r;
                } else {
                    ended.push_back(VerticalRun{nLeft + k, first[k], r, 0});
                    ++columnRuns[k];
                }
            }
        }
        now.swap(above);
    }
    for (int w = 0; w < nWords; ++w)
        for (uint64_t nOpen = above[w]; nOpen != 0; nOpen &= nOpen - 1) {
            const int k = ((nFirstWord + w) << 6) + __builtin_ctzll(nOpen) - nLeft;
            ended.push_back(VerticalRun{nLeft + k, first[k], nLast, 0});
            ++columnRuns[k];
        }
    if (ended.empty())
        return;
    std::vector<int> next(static_cast<size_t>(nWidth), 0);
    for (int k = 1; k < nWidth; ++k)
        next[k] = next[k - 1] + columnRuns[k - 1];
    const int n = static_cast<int>(ended.size());
    EngineAllocOrThrow(ppRuns, EngineByteCount(n, static_cast<int>(sizeof(VerticalRun))));
    for (const VerticalRun& run : ended)
        (*ppRuns)[next[run.x - nLeft]++] = run;
    *pnCount = n;
}

// Clears the bits of a row's words outside the columns [nLeft, nRight).
void MaskRowWords(uint64_t* pnWords, int nLeft, int nRight)
{
    const int nWords = ((nRight - 1) >> 6) - (nLeft >> 6) + 1;
    pnWords[0] &= ~uint64_t{0} << (nLeft & 63);
    pnWords[nWords - 1] &= ~uint64_t{0} >> (63 - ((nRight - 1) & 63));
}

// The bits of a byte in the opposite order: a one-bit image holds its leftmost pixel in a byte's top bit.
struct ReversedBytes
{
    uint8_t an[256];
    ReversedBytes() : an()
    {
        for (int v = 0; v < 256; ++v)
            for (int b = 0; b < 8; ++b)
                if (v & (1 << b))
                    an[v] = static_cast<uint8_t>(an[v] | (1 << (7 - b)));
    }
};

} // namespace

void ScanVerticalBlackRuns(VerticalRun** ppRuns, int* pnCount)
{
    const EngineRect area = GetAllStavesRect();
    const WorkImageView view = MakeView();
    const int nLeft = area.left;
    const int nRight = area.right;
    static const ReversedBytes kReversed;
    ScanRunsOf(
        [&view, nLeft, nRight](int r, uint64_t* pnWords) {
            const int nFirstWord = nLeft >> 6;
            const int nWords = ((nRight - 1) >> 6) - nFirstWord + 1;
            if (!view.pImage) {
                std::fill(pnWords, pnWords + nWords, uint64_t{0});
                for (int x = nLeft; x < nRight; ++x)
                    if (ViewPixel(view, r, x))
                        pnWords[(x >> 6) - nFirstWord] |= uint64_t{1} << (x & 63);
                return;
            }
            OcrAssert(r >= 0 && r < view.nHeight);
            const uint8_t* pRow = view.pBits + static_cast<size_t>(view.nHeight - 1 - r) * view.nRowBytes;
            const uint8_t nFlip = view.bInkIsSetBit ? 0 : 0xFF;
            for (int w = 0; w < nWords; ++w) {
                uint64_t nWord = 0;
                const int nByte = (nFirstWord + w) * 8;
                for (int j = 0; j < 8 && nByte + j < view.nRowBytes; ++j)
                    nWord |= static_cast<uint64_t>(kReversed.an[static_cast<uint8_t>(pRow[nByte + j] ^ nFlip)])
                             << (8 * j);
                pnWords[w] = nWord;
            }
            MaskRowWords(pnWords, nLeft, nRight);
        },
        area.left, area.top, area.right, area.bottom, ppRuns, pnCount);
}

namespace {

// Shifted by at most 3 at either end, a staff line stays within its ends' rows +- 3.
constexpr int kStaffLineShift = 3;

bool RunMeetsStaffLineSeg(const VerticalRun& run, const StaffLineSeg& seg)
{
    if (run.x < seg.nLeftX || run.x > seg.nRightX)
        return false;
    if (MaxInt(seg.nLeftY, seg.nRightY) + kStaffLineShift < run.nFirst ||
        MinInt(seg.nLeftY, seg.nRightY) - kStaffLineShift >= run.nEnd)
        return false;
    for (int dl : {-kStaffLineShift, 0, kStaffLineShift})
        for (int dr : {-kStaffLineShift, 0, kStaffLineShift}) {
            const double yl = seg.nLeftY + dl;
            const double yr = seg.nRightY + dr;
            const double y = seg.nRightX == seg.nLeftX
                                 ? yl
                                 : yl + (yr - yl) * (run.x - seg.nLeftX) / (seg.nRightX - seg.nLeftX);
            if (y >= run.nFirst && y < run.nEnd)
                return true;
        }
    return false;
}

// The staff line segments by bands of page rows, each listed in every band its rows +- the shift reach. A
// run can only meet a segment whose rows reach its own, so it asks the bands of its rows instead of every
// segment of the page: a noisy page filters a hundred thousand short runs against hundreds of segments.
// Rows beyond the first or last band count as in it, for the segments and the runs alike.
class StaffLineRowIndex
{
public:
    StaffLineRowIndex()
    {
        int nMaxRow = 0;
        for (int i = 0; i < gnStaffLineSegNum; ++i)
            nMaxRow = MaxInt(nMaxRow, MaxInt(gpstStaffLineSeg[i].nLeftY, gpstStaffLineSeg[i].nRightY));
        m_nBands = nMaxRow / kBandRows + 2;
        m_start.assign(static_cast<size_t>(m_nBands) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> next(m_start.begin(), m_start.end() - 1);
            for (int i = 0; i < gnStaffLineSegNum; ++i) {
                const StaffLineSeg& seg = gpstStaffLineSeg[i];
                const int nFirst = Band(MinInt(seg.nLeftY, seg.nRightY) - kStaffLineShift);
                const int nLast = Band(MaxInt(seg.nLeftY, seg.nRightY) + kStaffLineShift);
                for (int b = nFirst; b <= nLast; ++b) {
                    if (pass == 0)
                        ++m_start[static_cast<size_t>(b) + 1];
                    else
                        m_segments[static_cast<size_t>(next[static_cast<size_t>(b)]++)] = i;
                }
            }
            if (pass == 0) {
                for (int b = 0; b < m_nBands; ++b)
                    m_start[static_cast<size_t>(b) + 1] += m_start[static_cast<size_t>(b)];
                m_segments.resize(static_cast<size_t>(m_start.back()));
            }
        }
    }

    bool IsRunOnStaffLine(const VerticalRun& run) const
    {
        if (run.nEnd <= run.nFirst)
            return false;
        const int nLast = Band(run.nEnd - 1);
        for (int b = Band(run.nFirst); b <= nLast; ++b)
            for (int k = m_start[static_cast<size_t>(b)]; k < m_start[static_cast<size_t>(b) + 1]; ++k)
                if (RunMeetsStaffLineSeg(run, gpstStaffLineSeg[m_segments[static_cast<size_t>(k)]]))
                    return true;
        return false;
    }

private:
    static constexpr int kBandRows = 32;
    int Band(int nRow) const { return MinInt(MaxInt(nRow, 0) / kBandRows, m_nBands - 1); }

    int m_nBands = 1;
    std::vector<int> m_start; // m_nBands + 1 offsets into m_segments
    std::vector<int> m_segments;
};

} // namespace

bool IsRunOnStaffLine(const VerticalRun& run)
{
    for (int i = 0; i < gnStaffLineSegNum; ++i)
        if (RunMeetsStaffLineSeg(run, gpstStaffLineSeg[i]))
            return true;
    return false;
}

int FilterRuns(const VerticalRun* pRuns, int nCount, VerticalRun** ppKept, int nThreshold,
               bool bStaffLineTest)
{
    if (!gpstStaffLineSeg)
        BuildStaffLineSegments();
    *ppKept = nullptr;
    if (nCount <= 0)
        return 0;
    const int nLimit = ScaleByStaffSpace(nThreshold);
    EngineAllocOrThrow(ppKept, EngineByteCount(nCount, static_cast<int>(sizeof(VerticalRun))));
    int n = 0;
    if (bStaffLineTest) {
        const StaffLineRowIndex lines;
        for (int i = 0; i < nCount; ++i)
            if (pRuns[i].nEnd - pRuns[i].nFirst > nLimit || !lines.IsRunOnStaffLine(pRuns[i]))
                (*ppKept)[n++] = pRuns[i];
    } else {
        for (int i = 0; i < nCount; ++i)
            if (pRuns[i].nEnd - pRuns[i].nFirst > nLimit)
                (*ppKept)[n++] = pRuns[i];
    }
    return n;
}

int BuildComponents(const VerticalRun* pRuns, int nCount, Component** ppComponents)
{
    *ppComponents = nullptr;
    if (nCount <= 0)
        return 0;
    std::vector<int> parent(static_cast<size_t>(nCount));
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int a) {
        while (parent[a] != a)
            a = parent[a] = parent[parent[a]];
        return a;
    };
    std::vector<char> used(static_cast<size_t>(nCount), 0);
    auto join = [&](int k, int i) {
        const VerticalRun& a = pRuns[k];
        const VerticalRun& b = pRuns[i];
        const bool bConnected = (b.nFirst >= a.nFirst && b.nFirst <= a.nEnd + 1) ||
                                (b.nEnd >= a.nFirst - 1 && b.nEnd <= a.nEnd) ||
                                (b.nFirst <= a.nFirst && b.nEnd >= a.nEnd);
        if (bConnected) {
            const int ra = find(k), rb = find(i);
            if (ra != rb)
                parent[ra] = rb;
        }
    };
    int nFirstColumn = -1;
    int nWindowStart = 0; // first run of the previous column
    int nColumnStart = 0; // first run of the current column
    // A run touches only runs of the previous column and of its own whose rows reach within one of its own.
    // Where both columns hold their runs from the top down (as a scan gives them), those are one stretch of
    // each column, found by a pointer that only moves on; a noisy page has a hundred runs in a column, and
    // trying each against each cost more than all the rest of the pieces' building. Any other order is
    // walked whole.
    bool bPreviousInOrder = true;
    bool bCurrentInOrder = true;
    int nLow = 0; // the first run of the previous column that this column's next run may touch
    for (int i = 0; i < nCount; ++i) {
        const VerticalRun& b = pRuns[i];
        if (b.x == 0 && b.nFirst == 0 && b.nEnd == 0) {
            bCurrentInOrder = false;
            continue;
        }
        used[i] = 1;
        if (nFirstColumn < 0)
            nFirstColumn = b.x;
        if (i == 0 || b.x != pRuns[nColumnStart].x) {
            nWindowStart = pRuns[nColumnStart].x == b.x - 1 ? nColumnStart : i;
            bPreviousInOrder = nWindowStart == i || (i > 0 && bCurrentInOrder);
            nColumnStart = i;
            bCurrentInOrder = true;
            nLow = nWindowStart;
        } else {
            const VerticalRun& p = pRuns[i - 1];
            if (!used[i - 1] || p.x != b.x || p.nFirst > b.nFirst || p.nEnd > b.nEnd)
                bCurrentInOrder = false;
        }
        if (b.nFirst > b.nEnd)
            bCurrentInOrder = false;
        if (b.x == nFirstColumn)
            continue; // every run of the leftmost column starts a component of its own
        if (bPreviousInOrder && bCurrentInOrder) {
            while (nLow < nColumnStart && pRuns[nLow].nEnd + 1 < b.nFirst)
                ++nLow;
            for (int k = nLow; k < nColumnStart && pRuns[k].nFirst <= b.nEnd + 1; ++k)
                join(k, i);
            for (int k = i - 1; k >= nColumnStart && pRuns[k].nEnd + 1 >= b.nFirst; --k)
                join(k, i);
            continue;
        }
        for (int k = nWindowStart; k < i; ++k) {
            if (!used[k])
                continue;
            const VerticalRun& a = pRuns[k];
            if (a.x < b.x - 1)
                continue;
            join(k, i);
        }
    }
    // One component per root, in the order of its first run.
    std::vector<int> index(static_cast<size_t>(nCount), -1);
    std::vector<Component> comps;
    for (int i = 0; i < nCount; ++i) {
        if (!used[i])
            continue;
        const int r = find(i);
        const VerticalRun& run = pRuns[i];
        if (index[r] < 0) {
            index[r] = static_cast<int>(comps.size());
            Component c{};
            c.nLeft = c.nRight = run.x;
            c.nTop = run.nFirst;
            c.nBottom = run.nEnd;
            comps.push_back(c);
        }
        Component& c = comps[index[r]];
        c.nLeft = MinInt(c.nLeft, run.x);
        c.nRight = MaxInt(c.nRight, run.x);
        c.nTop = MinInt(c.nTop, run.nFirst);
        c.nBottom = MaxInt(c.nBottom, run.nEnd);
    }
    const int n = static_cast<int>(comps.size());
    EngineAllocOrThrow(ppComponents, EngineByteCount(n, static_cast<int>(sizeof(Component))));
    for (int k = 0; k < n; ++k) {
        Component& c = comps[k];
        c.nWidth = c.nRight - c.nLeft + 1;
        c.nHeight = c.nBottom - c.nTop + 1;
        if (!EngineAlloc(&c.pPixels, EngineByteCount(c.nWidth, c.nHeight))) {
            // The caller learns the count only from the return, so the blocks made so far go back here.
            for (int j = 0; j < k; ++j)
                EngineFree(&(*ppComponents)[j].pPixels);
            EngineFree(ppComponents);
            ThrowEngineMemoryError();
        }
        std::memset(c.pPixels, 1, static_cast<size_t>(c.nWidth) * c.nHeight);
        (*ppComponents)[k] = c;
    }
    for (int i = 0; i < nCount; ++i) {
        if (!used[i])
            continue;
        Component& c = (*ppComponents)[index[find(i)]];
        const VerticalRun& run = pRuns[i];
        for (int y = run.nFirst; y <= run.nEnd; ++y)
            c.pPixels[(y - c.nTop) * c.nWidth + run.x - c.nLeft] = 0;
    }
    return n;
}

namespace {

// The live components listed by the cells of a grid over their boxes, so that a component meets only the
// ones near it instead of every other one (a noisy page has thousands of specks). Cells list a component
// wherever its box reaches; a component that grows is listed in its new cells too, one merged away stays
// listed and is skipped as dead.
class ComponentGrid
{
public:
    ComponentGrid(const Component* pComponents, int nCount)
        : m_p(pComponents), m_seen(static_cast<size_t>(nCount), -1), m_cells(static_cast<size_t>(nCount))
    {
        bool bAny = false;
        int nRight = 0, nBottom = 0;
        for (int i = 0; i < nCount; ++i) {
            if (!IsLive(pComponents[i]))
                continue;
            const Component& c = pComponents[i];
            m_nLeft = bAny ? MinInt(m_nLeft, c.nLeft) : c.nLeft;
            m_nTop = bAny ? MinInt(m_nTop, c.nTop) : c.nTop;
            nRight = bAny ? MaxInt(nRight, c.nRight) : c.nRight;
            nBottom = bAny ? MaxInt(nBottom, c.nBottom) : c.nBottom;
            bAny = true;
        }
        if (!bAny)
            return;
        m_nColumns = (nRight - m_nLeft) / kCell + 1;
        m_nRows = (nBottom - m_nTop) / kCell + 1;
        m_lists.resize(static_cast<size_t>(m_nColumns) * m_nRows);
        for (int i = 0; i < nCount; ++i)
            if (IsLive(pComponents[i]))
                List(i);
    }

    // Lists component i in the cells of its box it is not listed in yet (boxes only grow).
    void List(int i)
    {
        const Component& c = m_p[i];
        CellRect now{Column(c.nLeft), Row(c.nTop), Column(c.nRight), Row(c.nBottom)};
        CellRect& was = m_cells[static_cast<size_t>(i)];
        for (int r = now.nTop; r <= now.nBottom; ++r)
            for (int k = now.nLeft; k <= now.nRight; ++k)
                if (!was.Holds(k, r))
                    m_lists[static_cast<size_t>(r) * m_nColumns + k].push_back(i);
        was = now;
    }

    // The live components other than i, above index nAfter, listed in the cells the rectangle reaches; in
    // ascending order.
    void Near(int i, int nAfter, int nLeft, int nTop, int nRight, int nBottom, std::vector<int>* pOut)
    {
        pOut->clear();
        ++m_nStamp;
        const int k0 = Column(nLeft), k1 = Column(nRight), r0 = Row(nTop), r1 = Row(nBottom);
        for (int r = r0; r <= r1; ++r)
            for (int k = k0; k <= k1; ++k)
                for (int j : m_lists[static_cast<size_t>(r) * m_nColumns + k]) {
                    if (j <= nAfter || j == i || m_seen[static_cast<size_t>(j)] == m_nStamp || !IsLive(m_p[j]))
                        continue;
                    m_seen[static_cast<size_t>(j)] = m_nStamp;
                    pOut->push_back(j);
                }
        std::sort(pOut->begin(), pOut->end());
    }

private:
    static constexpr int kCell = 64;
    struct CellRect
    {
        int nLeft = 0, nTop = 0, nRight = -1, nBottom = -1;
        bool Holds(int k, int r) const { return k >= nLeft && k <= nRight && r >= nTop && r <= nBottom; }
    };
    int Column(int x) const { return MinInt(MaxInt((x - m_nLeft) / kCell, 0), m_nColumns - 1); }
    int Row(int y) const { return MinInt(MaxInt((y - m_nTop) / kCell, 0), m_nRows - 1); }

    const Component* m_p;
    int m_nLeft = 0, m_nTop = 0;
    int m_nColumns = 1, m_nRows = 1;
    int m_nStamp = 0;
    std::vector<int> m_seen;
    std::vector<CellRect> m_cells;
    std::vector<std::vector<int>> m_lists;
};

int MergeOwnedComponents(Component** ppComponents, int nCount, Component** ppMerged, int nSmall, int nGap,
                         int nVerticalGap, bool bCentreMode)
{
    Component* p = *ppComponents;
    const int nSmallPixels = ScaleByStaffSpace(nSmall);
    const int nGapPixels = ScaleByStaffSpace(nGap);
    const int nVerticalPixels = ScaleByStaffSpace(nVerticalGap);
    auto isSmall = [&](const Component& c) { return c.nWidth < nSmallPixels && c.nHeight < nSmallPixels; };
    // The walk decides by boxes alone, so a merge only joins boxes and member lists; each merged component's
    // pixels are painted once at the end from its members' own (a piece that takes in a hundred specks one by
    // one would otherwise be copied a hundred times). A component that is dropped or taken in keeps its
    // pixels until then.
    struct Box
    {
        int nLeft, nTop, nRight, nBottom;
    };
    std::vector<Box> source(static_cast<size_t>(nCount));
    std::vector<int> nextMember(static_cast<size_t>(nCount), -1);
    std::vector<int> lastMember(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        source[i] = {p[i].nLeft, p[i].nTop, p[i].nRight, p[i].nBottom};
        lastMember[i] = i;
    }
    auto drop = [](Component* c) { c->nWidth = c->nHeight = 0; };
    auto take = [&](int i, int j) {
        Component& a = p[i];
        const Component& b = p[j];
        a.nLeft = MinInt(a.nLeft, b.nLeft);
        a.nTop = MinInt(a.nTop, b.nTop);
        a.nRight = MaxInt(a.nRight, b.nRight);
        a.nBottom = MaxInt(a.nBottom, b.nBottom);
        a.nWidth = a.nRight - a.nLeft + 1;
        a.nHeight = a.nBottom - a.nTop + 1;
        nextMember[lastMember[i]] = j;
        lastMember[i] = lastMember[j];
        drop(&p[j]);
    };

    // Each pass walks the pairs (i, j) in order, i growing as it takes in its neighbours, until a pass merges
    // nothing. The grid hands over only the j that can touch i's box of the moment; after i grows, the walk
    // goes on past the last j it looked at, now with i's larger box, as a walk over every j would.
    std::vector<int> near;
    bool bMerged = true;
    while (bMerged) {
        bMerged = false;
        for (int i = 0; i < nCount; ++i)
            if (IsLive(p[i]) && p[i].nHeight > GetPageHeight() / 2)
                drop(&p[i]);
        ComponentGrid grid(p, nCount);
        for (int i = 0; i < nCount; ++i) {
            int nLast = -1;
            bool bGrew = true;
            while (bGrew && IsLive(p[i])) {
                bGrew = false;
                const Component& a = p[i];
                // Wider than both tests need: apart by more than the gap in x, or beyond the vertical gap.
                grid.Near(i, nLast, a.nLeft - nGapPixels - 1, a.nTop - nVerticalPixels - 1,
                          a.nRight + nGapPixels + 1, a.nBottom + nVerticalPixels + 1, &near);
                for (int j : near) {
                    nLast = j;
                    if (!IsLive(p[j]))
                        continue;
                    if (!isSmall(p[i]) && !isSmall(p[j]))
                        continue;
                    const Component& b = p[j];
                    const bool bApart =
                        a.nRight + nGapPixels + 1 < b.nLeft || b.nRight + nGapPixels + 1 < a.nLeft;
                    if (bApart)
                        continue;
                    bool bMerge;
                    if (!bCentreMode) {
                        bMerge = a.nBottom + nVerticalPixels + 1 >= b.nTop &&
                                 b.nBottom + nVerticalPixels + 1 >= a.nTop;
                    } else {
                        const int ca = (a.nTop + a.nBottom) / 2, cb = (b.nTop + b.nBottom) / 2;
                        bMerge = ca > b.nTop && ca < b.nBottom && cb > a.nTop && cb < a.nBottom;
                    }
                    if (bMerge) {
                        take(i, j);
                        grid.List(i);
                        bMerged = true;
                        bGrew = true;
                        break;
                    }
                }
            }
        }
    }
    for (int i = 0; i < nCount; ++i)
        if (IsLive(p[i]) && isSmall(p[i]))
            drop(&p[i]);

    // The pixels of every merged component, from its members; a merged component keeps no runs.
    for (int i = 0; i < nCount; ++i) {
        if (!IsLive(p[i]) || nextMember[i] < 0)
            continue;
        Component& c = p[i];
        uint8_t* pPixels = nullptr;
        EngineAllocOrThrow(&pPixels, EngineByteCount(c.nWidth, c.nHeight));
        std::memset(pPixels, 1, static_cast<size_t>(c.nWidth) * c.nHeight);
        for (int m = i; m >= 0; m = nextMember[m]) {
            const Box& box = source[m];
            const int w = box.nRight - box.nLeft + 1, h = box.nBottom - box.nTop + 1;
            const uint8_t* pFrom = p[m].pPixels;
            for (int r = 0; pFrom && r < h; ++r) {
                uint8_t* pTo = pPixels + static_cast<size_t>(r + box.nTop - c.nTop) * c.nWidth + box.nLeft - c.nLeft;
                // Ink is 0: a member's ink clears the pixel, its background leaves it (a mask, not a branch,
                // so the row goes through in vector steps; a noisy page merges thousands of specks in).
                const uint8_t* pFromRow = pFrom + static_cast<size_t>(r) * w;
                for (int x = 0; x < w; ++x)
                    pTo[x] = static_cast<uint8_t>(pTo[x] & (pFromRow[x] == 0 ? 0 : 0xFF));
            }
            if (m != i)
                ReleaseComponent(&p[m]);
        }
        const Component merged = c;
        ReleaseComponent(&c);
        c = merged;
        c.pPixels = pPixels;
        c.pVRuns = nullptr;
        c.nVRunCount = 0;
        c.pHRuns = nullptr;
        c.nHRunCount = 0;
    }
    int n = 0;
    for (int i = 0; i < nCount; ++i) {
        if (!IsLive(p[i]))
            ReleaseComponent(&p[i]);
        n += IsLive(p[i]);
    }
    *ppMerged = nullptr;
    if (n > 0) {
        EngineAllocOrThrow(ppMerged, EngineByteCount(n, static_cast<int>(sizeof(Component))));
        int k = 0;
        for (int i = 0; i < nCount; ++i)
            if (IsLive(p[i])) {
                (*ppMerged)[k++] = p[i];
                p[i] = Component{}; // ownership moved
            }
    }
    FreeComponentArray(ppComponents, &nCount);
    return n;
}

} // namespace

int MergeComponents(Component** ppComponents, int nCount, Component** ppMerged, int nSmall, int nGap,
                    int nVerticalGap, bool bCentreMode)
{
    // The input is ours from the call on: when the page ends for want of memory, its components (merged,
    // taken in or untouched) go back here, as the caller holds only the array it handed over.
    try {
        return MergeOwnedComponents(ppComponents, nCount, ppMerged, nSmall, nGap, nVerticalGap, bCentreMode);
    } catch (...) {
        FreeComponentArray(ppComponents, &nCount);
        throw;
    }
}

void BuildPieceTables()
{
    FreePageComponentTables();
    BuildStaffLineSegments();
    ScanVerticalBlackRuns(&gPieces.pPageRuns, &gPieces.nPageRunNum);
    gPieces.nSymbolRunNum =
        FilterRuns(gPieces.pPageRuns, gPieces.nPageRunNum, &gPieces.pSymbolRuns, 40, true);
    Component* pRaw = nullptr;
    const int nRaw = BuildComponents(gPieces.pSymbolRuns, gPieces.nSymbolRunNum, &pRaw);
    gPieces.nSymbolCompNum = MergeComponents(&pRaw, nRaw, &gPieces.pSymbolComps, 60, 0, 0, false);
    if (gPieces.nSymbolCompNum > 0) {
        EngineAllocOrThrow(&gPieces.pCompBackup,
                           EngineByteCount(gPieces.nSymbolCompNum, static_cast<int>(sizeof(Component))));
        gPieces.nCompBackupNum = gPieces.nSymbolCompNum;
        for (int i = 0; i < gPieces.nSymbolCompNum; ++i)
            if (!CopyComponent(&gPieces.pCompBackup[i], &gPieces.pSymbolComps[i]))
                throw EngineMemoryError();
    }
    ComputeStaffAreaExtent();
    BuildSystemStrokes();
}

// The second pass ----------------------------------------------------------------------------------

namespace {

// The longest stretch of consecutive rows whose width (black pixels) satisfies the test, over rows 0 to
// height - 2.
template <typename WidthTest>
int LongestRowStretch(const std::vector<int>& widths, const WidthTest& test)
{
    int nBest = 0, nRun = 0;
    for (size_t r = 0; r + 1 < widths.size(); ++r) {
        nRun = test(widths[r]) ? nRun + 1 : 0;
        nBest = MaxInt(nBest, nRun);
    }
    return nBest;
}

// The working image of the all-staves rectangle as component pixels (0 ink, 1 background).
struct AreaCopy
{
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    std::vector<uint8_t> pixels;
    uint8_t& At(int nRow, int nColumn)
    {
        return pixels[static_cast<size_t>(nRow - nTop) * nWidth + (nColumn - nLeft)];
    }
};

} // namespace

bool IsBraceShape(const Component& c)
{
    if (c.nWidth < ScaleByStaffSpace(48) || c.nWidth > ScaleByStaffSpace(96) ||
        c.nHeight < ScaleByStaffSpace(400) || !c.pPixels)
        return false;
    std::vector<int> widths(static_cast<size_t>(c.nHeight), 0);
    for (int r = 0; r < c.nHeight; ++r) {
        for (int x = 0; x < c.nWidth; ++x)
            widths[r] += c.pPixels[r * c.nWidth + x] == 0 ? 1 : 0;
        if (widths[r] == 0)
            return false;
    }
    // A brace's width changes all along it: a long stretch at one width is a straight stroke.
    static const int kLimits[11] = {32, 32, 48, 56, 72, 72, 56, 56, 32, 32, 16};
    for (int j = 2; j <= 12; ++j) {
        const int w = ScaleByStaffSpace(8 * j);
        if (LongestRowStretch(widths, [w](int v) { return v == w; }) > ScaleByStaffSpace(kLimits[j - 2]))
            return false;
    }
    const int nLow = ScaleByStaffSpace(24), nHigh = ScaleByStaffSpace(40);
    return LongestRowStretch(widths, [nLow, nHigh](int v) { return v >= nLow && v <= nHigh; }) <
           ScaleByStaffSpace(112);
}

void FillShortVerticalGaps(uint8_t* pPixels, int nWidth, int nHeight)
{
    const int nLimit = ScaleByStaffSpace(50);
    for (int x = 0; x < nWidth; ++x) {
        int r = 0;
        while (r < nHeight) {
            if (pPixels[r * nWidth + x] == 0) {
                ++r;
                continue;
            }
            const int nFirst = r;
            while (r < nHeight && pPixels[r * nWidth + x] != 0)
                ++r;
            // A gap closed by ink counts that ink pixel; one reaching the bottom only itself.
            const int nLength = r < nHeight ? r - nFirst + 1 : r - nFirst;
            if (nLength <= nLimit)
                for (int y = nFirst; y < r; ++y)
                    pPixels[y * nWidth + x] = 0;
        }
    }
}

void FindSystemSpanningStrokes(const Component* pComps, int nCount, SystemStroke** ppStrokes, int* pnCount)
{
    *ppStrokes = nullptr;
    *pnCount = 0;
    const int s100 = ScaleByStaffSpace(100), s30 = ScaleByStaffSpace(30), s40 = ScaleByStaffSpace(40);
    const int s200 = ScaleByStaffSpace(200);
    std::vector<SystemStroke> all;
    int k = 0; // the walk through the components never goes back
    for (int nSystem = 0; nSystem < GetSystemCount(); ++nSystem) {
        const int nStaves = GetSystemStaffCount(nSystem);
        if (nStaves <= 0)
            continue;
        const int nFirstStaff = GetSystemStaff(nSystem, 0), nLastStaff = GetSystemStaff(nSystem, nStaves - 1);
        int64_t corners[4];
        GetSystemCorners(nSystem, corners);
        auto cx = [](int64_t v) { return static_cast<int>(v >> 32); };
        auto cy = [](int64_t v) { return static_cast<int>(static_cast<int32_t>(v & 0xFFFFFFFF)); };
        const int nBoxTop = MinInt(cy(corners[0]), cy(corners[2])) - s100;
        const int nBoxBottom = MaxInt(cy(corners[1]), cy(corners[3])) + s100;
        const int nBoxLeft = MinInt(cx(corners[0]), cx(corners[1])) - s100;
        const int nBoxRight = MaxInt(cx(corners[2]), cx(corners[3])) + s100;
        int nStaffHeights = 0;
        for (int i = 0; i < nStaves; ++i) {
            const int p = GetSystemStaff(nSystem, i);
            const int l = GetStaffLeft(p), r = GetStaffRight(p);
            nStaffHeights += ((GetStaffLineY(p, 4, l) - GetStaffLineY(p, 0, l)) +
                              (GetStaffLineY(p, 4, r) - GetStaffLineY(p, 0, r))) /
                             2;
        }
        while (k < nCount && pComps[k].nTop < nBoxTop)
            ++k;
        const int nWalkStart = k;
        std::vector<int> candidates; // component indices
        for (; k < nCount && pComps[k].nTop < nBoxBottom; ++k) {
            const Component& c = pComps[k];
            if (c.nLeft < nBoxLeft || c.nRight > nBoxRight || c.nBottom > nBoxBottom)
                continue;
            const int x = (c.nLeft + c.nRight) / 2;
            const int nLastLine4 = GetStaffLineY(nLastStaff, 4, x);
            for (int i = 0; i < nStaves; ++i) {
                const int p = GetSystemStaff(nSystem, i);
                const int nLine0 = GetStaffLineY(p, 0, x), nLine4 = GetStaffLineY(p, 4, x);
                const bool bTopAtStaff = c.nTop > nLine0 - s100 && c.nTop < nLine0 + s30;
                if ((bTopAtStaff && c.nBottom < nLastLine4 + s100) ||
                    (!bTopAtStaff && c.nBottom > nLine4 - s30 && c.nBottom < nLine4 + s100)) {
                    candidates.push_back(k);
                    break;
                }
            }
        }
        const int nWalkEnd = k;
        std::vector<int> marks(candidates.size(), 0);
        int nLastSum = 0;
        bool bLastMarked = false;
        for (int ci = static_cast<int>(candidates.size()) - 1; ci >= 0; --ci) {
            const Component& c = pComps[candidates[ci]];
            const int x = (c.nLeft + c.nRight) / 2;
            if (c.nBottom < GetStaffLineY(nLastStaff, 4, x) - s30)
                continue;
            const int nFirstLine0 = GetStaffLineY(nFirstStaff, 0, x);
            bool bPartner = false;
            for (int pi : candidates) {
                const Component& o = pComps[pi];
                if (o.nLeft > x - s40 && o.nRight < x + s40 && o.nTop > nFirstLine0 - s100 &&
                    o.nTop < nFirstLine0 + s30) {
                    bPartner = true;
                    break;
                }
            }
            if (!bPartner)
                continue;
            // The stroke and what stands in line with it above and below: together they must reach
            // through the system's staves.
            int nSum = c.nHeight;
            for (int j = nWalkEnd - 1; j >= nWalkStart; --j) {
                const Component& o = pComps[j];
                if (j == candidates[ci] || o.nRight < c.nLeft || o.nLeft > c.nRight)
                    continue;
                if (o.nBottom <= c.nTop || o.nTop >= c.nBottom)
                    nSum += o.nHeight;
            }
            if (nSum > nStaffHeights)
                marks[ci] = 1;
            else
                nSum = 0;
            nLastSum = nSum;
            bLastMarked = marks[ci] == 1;
        }
        for (size_t ci = 0; ci < candidates.size(); ++ci) {
            const Component& c = pComps[candidates[ci]];
            if (bLastMarked && marks[ci] == 1 && c.nHeight + 1 < nLastSum - s200)
                marks[ci] = 0;
            all.push_back(SystemStroke{nSystem, 0, c.nLeft, c.nRight, c.nTop, c.nBottom, marks[ci]});
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size() && all[i].nMark != 0; ++j) {
            SystemStroke& a = all[i];
            SystemStroke& b = all[j];
            if (b.nMark == 0)
                continue;
            const int d = std::abs((a.nLeft + a.nRight) / 2 - (b.nLeft + b.nRight) / 2);
            if (d < s100 && a.nTop <= b.nBottom && b.nTop <= a.nBottom) {
                a.nLeft = MinInt(a.nLeft, b.nLeft), a.nRight = MaxInt(a.nRight, b.nRight);
                a.nTop = MinInt(a.nTop, b.nTop), a.nBottom = MaxInt(a.nBottom, b.nBottom);
                a.nMark = 2;
                b.nMark = 0;
            }
        }
    }
    std::vector<SystemStroke> marked;
    for (const SystemStroke& stroke : all)
        if (stroke.nMark != 0)
            marked.push_back(stroke);
    if (marked.empty())
        return;
    const int n = static_cast<int>(marked.size());
    EngineAllocOrThrow(ppStrokes, EngineByteCount(n, static_cast<int>(sizeof(SystemStroke))));
    std::memcpy(*ppStrokes, marked.data(), marked.size() * sizeof(SystemStroke));
    *pnCount = n;
}

namespace {

// For each byte of ink bits (the leftmost pixel in the top bit), the staves' copy's eight bytes: 0 for ink,
// 1 for paper.
const uint8_t (*PaperBytesOfInk())[8]
{
    static const struct Table
    {
        uint8_t a[256][8];
        Table()
        {
            for (int v = 0; v < 256; ++v)
                for (int k = 0; k < 8; ++k)
                    a[v][k] = static_cast<uint8_t>(((v >> (7 - k)) & 1) ? 0 : 1);
        }
    } table;
    return table.a;
}

} // namespace

namespace {

// The staves' area of the working image, with every brace painted white: braces reach through whole
// systems as the strokes looked for do.
AreaCopy CopyWithoutBraces(const Component* pComps, int nComps, const EngineRect& area)
{
    AreaCopy copy;
    copy.nLeft = area.left, copy.nTop = area.top;
    copy.nWidth = area.right - area.left, copy.nHeight = area.bottom - area.top;
    copy.pixels.assign(static_cast<size_t>(copy.nWidth) * copy.nHeight, 1);
    const WorkImageView view = MakeView();
    for (int r = area.top; r < area.bottom; ++r) {
        uint8_t* pTo = &copy.At(r, area.left);
        if (!view.pImage) {
            for (int x = area.left; x < area.right; ++x)
                if (ViewPixel(view, r, x))
                    pTo[x - area.left] = 0;
            continue;
        }
        // The image's row read directly: the copy takes every pixel of the staves' area.
        OcrAssert(r >= 0 && r < view.nHeight);
        const uint8_t* pRow = view.pBits + static_cast<size_t>(view.nHeight - 1 - r) * view.nRowBytes;
        const int nInk = view.bInkIsSetBit ? 1 : 0;
        int x = area.left;
        for (; x < area.right && (x & 7) != 0; ++x)
            if (((pRow[x >> 3] >> (7 - (x & 7))) & 1) == nInk)
                pTo[x - area.left] = 0;
        // A byte of the image (eight pixels, the leftmost in its top bit) at a time from a table.
        const uint8_t bFlip = view.bInkIsSetBit ? 0 : 0xFF;
        for (; x + 8 <= area.right; x += 8)
            std::memcpy(pTo + (x - area.left), PaperBytesOfInk()[pRow[x >> 3] ^ bFlip], 8);
        for (; x < area.right; ++x)
            if (((pRow[x >> 3] >> (7 - (x & 7))) & 1) == nInk)
                pTo[x - area.left] = 0;
    }

    for (int i = 0; i < nComps; ++i) {
        const Component& c = pComps[i];
        if (!IsBraceShape(c))
            continue;
        for (int r = 0; r < c.nHeight; ++r)
            for (int x = 0; x < c.nWidth; ++x)
                if (c.pPixels[r * c.nWidth + x] == 0 && c.nTop + r < area.bottom && c.nLeft + x < area.right &&
                    c.nTop + r >= area.top && c.nLeft + x >= area.left)
                    copy.At(c.nTop + r, c.nLeft + x) = 1;
    }
    return copy;
}

// Frees a component array when the scope ends, also when an engine check ends the page.
struct ComponentArrayScope
{
    Component** ppComponents;
    int* pnCount;
    ~ComponentArrayScope() { FreeComponentArray(ppComponents, pnCount); }
};

} // namespace

void BuildSystemStrokes()
{
    EngineFree(&gPieces.pSystemStrokes);
    gPieces.nSystemStrokeNum = 0;
    const EngineRect area = GetAllStavesRect();
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    VerticalRun* pRuns = nullptr;
    EngineBlockGuard<VerticalRun> runsGuard(&pRuns);
    int nRuns = FilterRuns(gPieces.pSymbolRuns, gPieces.nSymbolRunNum, &pRuns, 40, false);
    Component* pComps = nullptr;
    int nComps = BuildComponents(pRuns, nRuns, &pComps);
    EngineFree(&pRuns);
    AreaCopy copy;
    {
        const ComponentArrayScope compsScope{&pComps, &nComps};
        copy = CopyWithoutBraces(pComps, nComps, area);
    }

    FillShortVerticalGaps(copy.pixels.data(), copy.nWidth, copy.nHeight);
    VerticalRun* pCopyRuns = nullptr;
    EngineBlockGuard<VerticalRun> copyRunsGuard(&pCopyRuns);
    int nCopyRuns = 0;
    ScanRunsOf(
        [&copy](int r, uint64_t* pnWords) {
            const int nFirstWord = copy.nLeft >> 6;
            std::fill(pnWords, pnWords + (((copy.nLeft + copy.nWidth - 1) >> 6) - nFirstWord + 1), uint64_t{0});
            const uint8_t* pRow = &copy.At(r, copy.nLeft);
            int k = 0;
            auto PackOne = [&](int nAt) {
                const int x = copy.nLeft + nAt;
                pnWords[(x >> 6) - nFirstWord] |= static_cast<uint64_t>(pRow[nAt] == 0) << (x & 63);
            };
            for (; k < copy.nWidth && ((copy.nLeft + k) & 7) != 0; ++k)
                PackOne(k);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            // Eight bytes at once: each zero byte gives its high bit, and one product gathers the eight bits
            // in order. The columns start on a multiple of eight, so they stay within one word.
            for (; k + 8 <= copy.nWidth; k += 8) {
                uint64_t q;
                std::memcpy(&q, pRow + k, 8);
                const uint64_t qNonZero = ((q & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | q;
                const uint64_t qZero = ~qNonZero & 0x8080808080808080ull;
                const int x = copy.nLeft + k;
                pnWords[(x >> 6) - nFirstWord] |= (((qZero >> 7) * 0x0102040810204080ull) >> 56) << (x & 63);
            }
#endif
            for (; k < copy.nWidth; ++k)
                PackOne(k);
        },
        area.left, area.top, area.right, area.bottom, &pCopyRuns, &nCopyRuns);
    nRuns = FilterRuns(pCopyRuns, nCopyRuns, &pRuns, 100, false);
    EngineFree(&pCopyRuns);
    nComps = BuildComponents(pRuns, nRuns, &pComps);
    EngineFree(&pRuns);
    if (nComps > 1)
        std::stable_sort(pComps, pComps + nComps, [](const Component& a, const Component& b) {
            return a.nTop != b.nTop ? a.nTop < b.nTop : a.nLeft < b.nLeft;
        });
    try {
        FindSystemSpanningStrokes(pComps, nComps, &gPieces.pSystemStrokes, &gPieces.nSystemStrokeNum);
    } catch (...) {
        FreeComponentArray(&pComps, &nComps);
        throw;
    }
    FreeComponentArray(&pComps, &nComps);
}

void ComputeStaffAreaExtent()
{
    for (int i = 0; i < gnStaffLineSegNum; ++i) {
        const StaffLineSeg& seg = gpstStaffLineSeg[i];
        if (i == 0) {
            gnStaffAreaLeft = seg.nLeftX;
            gnStaffAreaRight = seg.nRightX;
            continue;
        }
        gnStaffAreaLeft = MinInt(gnStaffAreaLeft, seg.nLeftX);
        gnStaffAreaRight = MaxInt(gnStaffAreaRight, seg.nRightX);
    }
}

bool AllocComponentBuffers(Component* pRecord, int nPixels, int nVRuns, int nHRuns)
{
    if (nPixels > 0 && !EngineAlloc(&pRecord->pPixels, nPixels))
        return false;
    if (nVRuns > 0) {
        if (!EngineAlloc(&pRecord->pVRuns, EngineByteCount(nVRuns, static_cast<int>(sizeof(VerticalRun)))))
            return false;
        pRecord->nVRunCount = nVRuns;
    }
    if (nHRuns > 0) {
        if (!EngineAlloc(&pRecord->pHRuns,
                         EngineByteCount(nHRuns, static_cast<int>(sizeof(HorizontalRunRec)))))
            return false;
        pRecord->nHRunCount = nHRuns;
    }
    return true;
}

void ReleaseComponent(Component* pRecord)
{
    EngineFree(&pRecord->pPixels);
    EngineFree(&pRecord->pVRuns);
    EngineFree(&pRecord->pHRuns);
    pRecord->nWidth = pRecord->nHeight = 0;
    pRecord->nVRunCount = pRecord->nHRunCount = 0;
}

bool CopyComponent(Component* pDestination, const Component* pSource)
{
    if (!pSource || !pDestination)
        return false;
    ReleaseComponent(pDestination);
    const int nPixels = EngineByteCount(pSource->nWidth, pSource->nHeight);
    if (nPixels < 0 || !AllocComponentBuffers(pDestination, nPixels, 0, 0))
        return false;
    if (nPixels > 0)
        std::memcpy(pDestination->pPixels, pSource->pPixels, static_cast<size_t>(nPixels));
    pDestination->nWidth = pSource->nWidth;
    pDestination->nHeight = pSource->nHeight;
    pDestination->nLeft = pSource->nLeft;
    pDestination->nTop = pSource->nTop;
    pDestination->nRight = pSource->nRight;
    pDestination->nBottom = pSource->nBottom;
    return true;
}

bool CropComponent(Component* pRecord, Component* pTarget, const int* pnBox)
{
    if (!pRecord || !pnBox)
        return false;
    const int l = MaxInt(pnBox[0], 0), t = MaxInt(pnBox[1], 0);
    const int r = MinInt(pnBox[2], pRecord->nWidth), b = MinInt(pnBox[3], pRecord->nHeight);
    const int w = MaxInt(r - l, 0), h = MaxInt(b - t, 0);
    uint8_t* pPixels = nullptr;
    if (w * h > 0) {
        if (!EngineAlloc(&pPixels, EngineByteCount(w, h)))
            return false;
        for (int y = 0; y < h; ++y)
            std::memcpy(pPixels + y * w, pRecord->pPixels + (y + t) * pRecord->nWidth + l,
                        static_cast<size_t>(w));
    }
    Component* pOut = pTarget ? pTarget : pRecord;
    const int nLeft = pRecord->nLeft + l, nTop = pRecord->nTop + t;
    ReleaseComponent(pOut);
    pOut->pPixels = pPixels;
    pOut->nWidth = w;
    pOut->nHeight = h;
    pOut->nLeft = nLeft;
    pOut->nTop = nTop;
    pOut->nRight = nLeft + w;
    pOut->nBottom = nTop + h;
    return true;
}

void FreeComponentArray(Component** ppComponents, int* pnCount)
{
    for (int i = 0; *ppComponents && i < *pnCount; ++i)
        ReleaseComponent(&(*ppComponents)[i]);
    EngineFree(ppComponents);
    *pnCount = 0;
}

void FreePageComponentTables()
{
    EngineFree(&gPieces.pPageRuns);
    EngineFree(&gPieces.pSymbolRuns);
    FreeComponentArray(&gPieces.pSymbolComps, &gPieces.nSymbolCompNum);
    FreeComponentArray(&gPieces.pCompBackup, &gPieces.nCompBackupNum);
    EngineFree(&gPieces.pSystemStrokes);
    gPieces = PageComponentTables{};
    gnStaffAreaLeft = 0;
    gnStaffAreaRight = 0;
}
