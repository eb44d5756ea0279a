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

#include <cstring>
#include <numeric>
#include <vector>

PageComponentTables gPieces;
int gnStaffAreaLeft = 0;
int gnStaffAreaRight = 0;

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
    }
    return view;
}

inline int ViewPixel(const WorkImageView& view, int nRow, int nColumn)
{
    if (!view.pImage)
        return GetPagePixel(nRow, nColumn);
    const uint8_t* pRow = view.pImage->GetBits(view.nHeight - 1 - nRow);
    const int bSet = (pRow[nColumn >> 3] >> (7 - (nColumn & 7))) & 1;
    return bSet == (view.bInkIsSetBit ? 1 : 0);
}

void MergeComponentInto(Component* pInto, Component* pFrom)
{
    const int nLeft = MinInt(pInto->nLeft, pFrom->nLeft);
    const int nTop = MinInt(pInto->nTop, pFrom->nTop);
    const int nRight = MaxInt(pInto->nRight, pFrom->nRight);
    const int nBottom = MaxInt(pInto->nBottom, pFrom->nBottom);
    const int w = nRight - nLeft + 1, h = nBottom - nTop + 1;
    uint8_t* pPixels = nullptr;
    EngineAllocOrThrow(&pPixels, EngineByteCount(w, h));
    std::memset(pPixels, 1, static_cast<size_t>(w) * h);
    for (const Component* c : {static_cast<const Component*>(pInto), static_cast<const Component*>(pFrom)})
        for (int r = 0; r < c->nHeight; ++r)
            for (int x = 0; x < c->nWidth; ++x)
                if (c->pPixels[r * c->nWidth + x] == 0)
                    pPixels[(r + c->nTop - nTop) * w + x + c->nLeft - nLeft] = 0;
    ReleaseComponent(pInto);
    ReleaseComponent(pFrom);
    pInto->pPixels = pPixels;
    pInto->nLeft = nLeft;
    pInto->nTop = nTop;
    pInto->nRight = nRight;
    pInto->nBottom = nBottom;
    pInto->nWidth = w;
    pInto->nHeight = h;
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

void ScanVerticalBlackRuns(VerticalRun** ppRuns, int* pnCount)
{
    *ppRuns = nullptr;
    *pnCount = 0;
    const EngineRect area = GetAllStavesRect();
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    const WorkImageView view = MakeView();
    std::vector<VerticalRun> runs;
    runs.reserve(kRunBufferStart);
    const int nLast = area.bottom - 1;
    for (int x = area.left; x < area.right; ++x) {
        int r = area.top;
        while (r <= nLast) {
            if (!ViewPixel(view, r, x)) {
                ++r;
                continue;
            }
            const int nFirst = r;
            while (r <= nLast && ViewPixel(view, r, x))
                ++r;
            // A run still black at the area's last row ends at that row.
            runs.push_back(VerticalRun{x, nFirst, r > nLast ? nLast : r, 0});
        }
    }
    if (runs.empty())
        return;
    const int n = static_cast<int>(runs.size());
    EngineAllocOrThrow(ppRuns, EngineByteCount(n, static_cast<int>(sizeof(VerticalRun))));
    std::memcpy(*ppRuns, runs.data(), runs.size() * sizeof(VerticalRun));
    *pnCount = n;
}

bool IsRunOnStaffLine(const VerticalRun& run)
{
    for (int i = 0; i < gnStaffLineSegNum; ++i) {
        const StaffLineSeg& seg = gpstStaffLineSeg[i];
        if (run.x < seg.nLeftX || run.x > seg.nRightX)
            continue;
        // Shifted by at most 3 at either end, the line stays within its ends' rows +- 3.
        if (MaxInt(seg.nLeftY, seg.nRightY) + 3 < run.nFirst ||
            MinInt(seg.nLeftY, seg.nRightY) - 3 >= run.nEnd)
            continue;
        for (int dl : {-3, 0, 3})
            for (int dr : {-3, 0, 3}) {
                const double yl = seg.nLeftY + dl;
                const double yr = seg.nRightY + dr;
                const double y = seg.nRightX == seg.nLeftX
                                     ? yl
                                     : yl + (yr - yl) * (run.x - seg.nLeftX) / (seg.nRightX - seg.nLeftX);
                if (y >= run.nFirst && y < run.nEnd)
                    return true;
            }
    }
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
    for (int i = 0; i < nCount; ++i) {
        const VerticalRun& run = pRuns[i];
        const int nLength = run.nEnd - run.nFirst;
        const bool bKeep = bStaffLineTest ? !(nLength <= nLimit && IsRunOnStaffLine(run)) : nLength > nLimit;
        if (bKeep)
            (*ppKept)[n++] = run;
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
    int nFirstColumn = -1;
    int nWindowStart = 0; // first run of the previous column
    int nColumnStart = 0; // first run of the current column
    for (int i = 0; i < nCount; ++i) {
        const VerticalRun& b = pRuns[i];
        if (b.x == 0 && b.nFirst == 0 && b.nEnd == 0)
            continue;
        used[i] = 1;
        if (nFirstColumn < 0)
            nFirstColumn = b.x;
        if (i == 0 || b.x != pRuns[nColumnStart].x) {
            nWindowStart = pRuns[nColumnStart].x == b.x - 1 ? nColumnStart : i;
            nColumnStart = i;
        }
        if (b.x == nFirstColumn)
            continue; // every run of the leftmost column starts a component of its own
        for (int k = nWindowStart; k < i; ++k) {
            if (!used[k])
                continue;
            const VerticalRun& a = pRuns[k];
            if (a.x < b.x - 1)
                continue;
            const bool bConnected = (b.nFirst >= a.nFirst && b.nFirst <= a.nEnd + 1) ||
                                    (b.nEnd >= a.nFirst - 1 && b.nEnd <= a.nEnd) ||
                                    (b.nFirst <= a.nFirst && b.nEnd >= a.nEnd);
            if (bConnected) {
                const int ra = find(k), rb = find(i);
                if (ra != rb)
                    parent[ra] = rb;
            }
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
        EngineAllocOrThrow(&c.pPixels, EngineByteCount(c.nWidth, c.nHeight));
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

int MergeComponents(Component** ppComponents, int nCount, Component** ppMerged, int nSmall, int nGap,
                    int nVerticalGap, bool bCentreMode)
{
    Component* p = *ppComponents;
    const int nSmallPixels = ScaleByStaffSpace(nSmall);
    const int nGapPixels = ScaleByStaffSpace(nGap);
    const int nVerticalPixels = ScaleByStaffSpace(nVerticalGap);
    auto isSmall = [&](const Component& c) { return c.nWidth < nSmallPixels && c.nHeight < nSmallPixels; };
    bool bMerged = true;
    while (bMerged) {
        bMerged = false;
        for (int i = 0; i < nCount; ++i)
            if (IsLive(p[i]) && p[i].nHeight > GetPageHeight() / 2)
                ReleaseComponent(&p[i]);
        for (int i = 0; i < nCount; ++i) {
            for (int j = 0; j < nCount; ++j) {
                if (i == j || !IsLive(p[i]) || !IsLive(p[j]))
                    continue;
                if (!isSmall(p[i]) && !isSmall(p[j]))
                    continue;
                const Component& a = p[i];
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
                    MergeComponentInto(&p[i], &p[j]);
                    bMerged = true;
                }
            }
        }
    }
    int n = 0;
    for (int i = 0; i < nCount; ++i) {
        if (IsLive(p[i]) && isSmall(p[i]))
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
    gPieces = PageComponentTables{};
    gnStaffAreaLeft = 0;
    gnStaffAreaRight = 0;
}
