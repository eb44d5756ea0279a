#include "recognition/engine/aiengine/WholeNotes.h"

#include "recognition/engine/core/EngineLog.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstdlib>
#include <vector>

namespace {

struct WholeNoteScan
{
    int* pnCount = nullptr; // ink per column within half a space of the line
    int* pnDiff = nullptr;  // change of that count from the previous column
};
thread_local WholeNoteScan gWhole;

// Rows outside the page read white; columns are the caller's to keep inside.
inline int TestPagePixel(int x, int y)
{
    if (y < 0 || y >= gnPageHeight)
        return 0;
    return static_cast<int>((gpdwPageRows[static_cast<long>(y) * gnPageRowWords + (x >> 5)] >> (x & 31)) &
                            1u);
}

struct PixelRun
{
    int nStart;
    int nLength;
    int nRow;
};

// Splits the rows into black and white runs over the whole window. A run of one pixel reopens the
// last run of the other colour (from whichever row it was), so one-pixel interruptions vanish.
void SplitWindowRuns(int nTop, int nBottom, int nLeft, int nWidth, std::vector<PixelRun>* pBlack,
                     std::vector<PixelRun>* pWhite)
{
    pBlack->clear();
    pWhite->clear();
    for (int r = nTop; r <= nBottom; ++r) {
        int nColour = TestPagePixel(nLeft, r);
        int t = nLeft;
        for (int l = nLeft + 1; l <= nLeft + nWidth - 1; ++l) {
            if (TestPagePixel(l, r) == nColour)
                continue;
            std::vector<PixelRun>* pOther = nColour ? pWhite : pBlack;
            if (l == t + 1 && !pOther->empty()) {
                t = pOther->back().nStart;
                pOther->pop_back();
            } else {
                (nColour ? pBlack : pWhite)->push_back(PixelRun{t, l - t, r});
                t = l;
            }
            nColour = !nColour;
        }
        (nColour ? pBlack : pWhite)->push_back(PixelRun{t, nLeft + nWidth - t, r});
    }
}

// A stack of beams between two close stems (grace notes, thirty-seconds) passes the ring test: the beams
// are its black bands and the thin white slits between them, cut into short runs by the beams' slant, its
// hollow. A whole note's ring is never part of a beam, and a found beam line that runs across the window's
// columns, on beyond them, through its rows makes the window a piece of that beam. A whole note the beam
// search read as a short beam of its own is no longer than its ring, and stays.
bool IsOnBeamLine(int nTop, int nBottom, int nLeft, int nWidth)
{
    const int nRight = nLeft + nWidth;
    const int nMiddle = nLeft + nWidth / 2;
    for (int i = 0; i < gBeamLines.nBeamlineNum; ++i) {
        const BeamLine& beam = gBeamLines.pstBeamLine[i];
        if (beam.nPartial == 2 || beam.x1 > nLeft + nWidth / 4 || beam.x2 < nRight - nWidth / 4)
            continue;
        if (beam.x2 - beam.x1 < nWidth + nWidth / 2)
            continue;
        const int nRun = beam.x2 - (beam.x1 - 1);
        const int y = beam.y1 + RoundDiv((beam.y2 - beam.y1) * (nMiddle - (beam.x1 - 1)), MaxInt(nRun, 1));
        if (y >= nTop && y <= nBottom)
            return true;
    }
    return false;
}

} // namespace

bool IsRingWindow(int nTop, int nBottom, int nLeft, int nWidth, bool bOddStep)
{
    std::vector<PixelRun> black, white;
    SplitWindowRuns(nTop, nBottom, nLeft, nWidth, &black, &white);
    const int h = nWidth / 2;
    int k = 0;
    for (const PixelRun& run : white) {
        if (run.nLength >= h)
            return false; // an open area, not a ring
        if (run.nStart > nLeft + 3 && run.nStart + run.nLength != nLeft + nWidth)
            ++k;
    }
    if (bOddStep ? k < nWidth / 4 : k <= 1)
        return false;
    bool bTop = false, bBottom = false;
    for (const PixelRun& run : black) {
        if (run.nLength <= h)
            continue;
        // The ring's tips may fall a row inside the window; its thick band follows at once.
        bTop = bTop || run.nRow <= nTop + 1;
        bBottom = bBottom || run.nRow >= nBottom - 1;
    }
    return bTop && bBottom;
}

int AddWholeNoteHead(const HeadPositionLine& line, int nLeft, int nWidth, int nKind)
{
    for (int i = 0; i < gNoteHeads.nNoteNum; ++i) {
        const NoteHead& other = gNoteHeads.pstNote[i];
        if (std::abs(other.nLeft - nLeft) >= nWidth)
            continue;
        if (other.nKind == 0 || std::abs(other.nStep - line.nStep) <= 1)
            return -1;
    }
    NoteHead head{};
    head.nLeft = nLeft;
    head.nRight = nLeft + nWidth;
    head.nRow = FixToInt(GetHeadLineYFixed(line, nLeft + (nWidth - 1) / 2));
    head.nStaff = line.nStaff;
    head.nStep = line.nStep;
    head.nKind = nKind;
    return AppendNoteHead(head);
}

void FindWholeNotes()
{
    SetCrackFlag(false);
    const int nWidth = GetPageWidth();
    if (nWidth <= 0 || !gHeadSearch.pstLines)
        return;
    EngineAllocOrThrow(&gWhole.pnCount, EngineByteCount(nWidth, 4));
    EngineAllocOrThrow(&gWhole.pnDiff, EngineByteCount(nWidth, 4));
    for (int n = 0; n < gHeadSearch.nLineNum; ++n) {
        const HeadPositionLine& line = gHeadSearch.pstLines[n];
        const int x0 = MaxInt(line.nLeft, 1);
        const int x1 = MinInt(line.nRight - 1, nWidth - 1);
        if (x1 <= x0)
            continue;
        const int S = ScaleByStaffSpaceOf(line.nStaff, 100);
        const int nHalf = S / 2;
        for (int x = x0; x <= x1; ++x) {
            const int y = GetHeadLineYFixed(line, x) >> 10;
            int c = 0;
            for (int k = -nHalf; k <= nHalf - 1; ++k)
                c += TestPagePixel(x, y + k);
            gWhole.pnCount[x] = c;
        }
        for (int x = x0; x < x1; ++x)
            gWhole.pnDiff[x] = gWhole.pnCount[x] - gWhole.pnCount[x - 1];
        int e = ScaleByStaffSpaceOf(line.nStaff, 155);
        if (line.bOnLedger)
            e = MinInt(e, x1 - x0);
        const bool bOdd = (line.nStep & 1) != 0;
        for (int i = x0; e > 0 && i <= x1 - e;) {
            if (gWhole.pnDiff[i] == 0) {
                ++i;
                continue;
            }
            long long nSum = 0;
            for (int x = i; x < i + e; ++x)
                nSum += gWhole.pnCount[x];
            const long long nFill = nSum * 140 / (static_cast<long long>(e) * e);
            const int y = GetHeadLineYFixed(line, i) >> 10;
            // A whole note is about one space tall: the rows half a space away hold its tips at
            // best (and often a white row), so the ring is tested one row inside them.
            if (nFill >= (bOdd ? 45 : 60) && IsRingWindow(y - nHalf + 1, y + nHalf - 1, i, e, bOdd) &&
                !IsOnBeamLine(y - nHalf + 1, y + nHalf - 1, i, e)) {
                // Stemless whole-note heads: an open kind would be dropped for lacking a stem.
                AddWholeNoteHead(line, i, e, 2);
                i += e + 1;
                continue;
            }
            ++i;
        }
        for (int x = x0 - 1; x <= x1; ++x)
            gWhole.pnCount[x] = gWhole.pnDiff[x] = 0;
    }
    FreeWholeNoteScanArrays();
}

void FreeWholeNoteScanArrays()
{
    EngineFree(&gWhole.pnCount);
    EngineFree(&gWhole.pnDiff);
}

void PruneNoteHeadGroups(int* pnHeads, int* pnCount)
{
    const int n = pnCount ? *pnCount : 0;
    if (!pnHeads || n <= 0)
        return;
    std::vector<NoteHead> heads(static_cast<size_t>(n));
    std::vector<int> order(pnHeads, pnHeads + n);
    for (int i = 0; i < n; ++i)
        heads[i] = gNoteHeads.pstNote[pnHeads[i]];
    const int a = ScaleByStaffSpaceOf(heads[0].nStaff, 155);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (heads[j].nLeft < heads[i].nLeft) {
                std::swap(heads[i], heads[j]);
                std::swap(order[i], order[j]);
            }
    std::vector<int> g(static_cast<size_t>(n) + 1, 0);
    int nGroups = 0, nSingles = 0;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && heads[j].nLeft - heads[i].nLeft <= a)
            ++j;
        g[i] = j - i;
        ++nGroups;
        nSingles += j - i == 1;
        i = j;
    }
    const bool bMostlySingle = nGroups > 0 && nSingles * 100 / nGroups > 75;
    std::vector<char> marked(static_cast<size_t>(n), 0);
    for (int i = 1; i < n - 2;) {
        const int m = g[i];
        if (m == 2) {
            const int j = i + 1;
            const NoteHead& hi = heads[i];
            const NoteHead& hj = heads[j];
            if (hi.nKind == hj.nKind) {
                if (hi.nKind == 0 && bMostlySingle && std::abs(hi.nStep - hj.nStep) > 4 && g[i - 1] == 1 &&
                    g[j + 1] == 1) {
                    const int f = (heads[i - 1].nStep + heads[j + 1].nStep) / 2;
                    marked[std::abs(hi.nStep - f) < std::abs(hj.nStep - f) ? j : i] = 1;
                }
            } else {
                const int d = std::abs(hi.nStep - hj.nStep);
                // The shadow is the ring the whole-note search found on a head of another kind: it
                // gives its rings kind 2. An open head beside a black one at the same column is a
                // half note of a second voice, and stays.
                if ((d == 2 || d == 4) && std::abs(hi.nLeft - hj.nLeft) <= 5) {
                    if (hi.nKind == 2)
                        marked[i] = 1;
                    else if (hj.nKind == 2)
                        marked[j] = 1;
                }
            }
            i = j + 1;
            continue;
        }
        if (m > 2 && bMostlySingle && g[i - 1] == 1 && i + m < n && g[i + m] == 1) {
            const int f = (heads[i - 1].nStep + heads[i + m].nStep) / 2;
            int nBest = i;
            for (int k = i + 1; k < i + m; ++k)
                if (std::abs(heads[k].nStep - f) < std::abs(heads[nBest].nStep - f))
                    nBest = k;
            for (int k = i; k < i + m; ++k)
                marked[k] = k != nBest;
            i += m;
            continue;
        }
        ++i;
    }
    // The list keeps its own order; only the marked heads leave it.
    int nOut = 0;
    for (int i = 0; i < n; ++i) {
        bool bDrop = false;
        for (int k = 0; k < n && !bDrop; ++k)
            bDrop = marked[k] && order[k] == pnHeads[i];
        if (!bDrop)
            pnHeads[nOut++] = pnHeads[i];
    }
    *pnCount = nOut;
}

void FilterWholeNoteHeads()
{
    int i = 0;
    while (i < gNoteHeads.nNoteNum) {
        const NoteHead& head = gNoteHeads.pstNote[i];
        const int n = ScaleByStaffSpaceOf(head.nStaff, 155);
        const int nWidth = head.nRight - head.nLeft;
        bool bRemove = false;
        if (head.nKind == 2) {
            if (nWidth > n) {
                qCDebug(lcEngine) << "[WHOLE NOTE FILTER] Removing hollow note head: width=" << nWidth
                                  << " > nNormalWidth=" << n << " at (" << head.nLeft << "," << head.nRow << ")"
                                  << " staff=" << head.nStaff;
                bRemove = true;
            } else if (nWidth > 0) {
                // Across a ring's middle the long white runs are its hole and little beside it; a shape
                // open over several rows is no ring.
                std::vector<PixelRun> black, white;
                SplitWindowRuns(head.nRow - n / 3, head.nRow + n / 3, head.nLeft, nWidth + 1, &black, &white);
                int nLong = 0;
                for (const PixelRun& run : white)
                    nLong += run.nLength >= n / 2 ? 1 : 0;
                bRemove = nLong > 2;
            }
        } else if (head.nKind == 0) {
            bRemove = nWidth <= n / 2;
        }
        if (bRemove)
            RemoveNoteHeadAt(i);
        else
            ++i;
    }
    int nWhole = 0;
    for (int k = 0; k < gNoteHeads.nNoteNum; ++k)
        nWhole += gNoteHeads.pstNote[k].nKind == 2 ? 1 : 0;
    qCDebug(lcEngine) << "[WHOLE NOTE DEBUG] After PreProcess filter:" << nWhole
                      << "hollow note heads survived out of" << gNoteHeads.nNoteNum << "total";
}
