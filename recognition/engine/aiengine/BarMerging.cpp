/*
 * Joins bars of the result tree's first page that a false bar line has split. MergeFalseBars
 * measures the bars of a system through the bar table and lists the narrow ones by index;
 * MergeBars then joins each listed bar with its successor on the staves that have both. Measuring
 * a system ends before its merging starts, because the bar table is not renumbered here.
 * RemoveBarFromStaff replaces the staff's bar array, so pointers to its bars taken earlier are no
 * longer valid after a merge.
 */
#include "recognition/engine/aiengine/BarMerging.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/ChordCleanup.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

SEMPage* CurrentPage()
{
    return gOcrMusicData.pPages && gOcrMusicData.m_nPageCount > 0 ? &gOcrMusicData.pPages[0] : nullptr;
}

SEMStaff* ResultStaff(int nSystem, int nStaff)
{
    SEMPage* pPage = CurrentPage();
    if (!pPage || nSystem < 0 || nSystem >= pPage->nSystemCount)
        return nullptr;
    SEMSystem& system = pPage->pSystems[nSystem];
    return nStaff >= 0 && nStaff < system.nStaffCount ? &system.pStaves[nStaff] : nullptr;
}

// A bar line against another record is decided without looking at columns, so it goes last even
// when its column is smaller. Two bar lines compare equal.
int CompareRecords(const void* a, const void* b)
{
    const SEMMsg& msgA = *static_cast<const SEMMsg*>(a);
    const SEMMsg& msgB = *static_cast<const SEMMsg*>(b);
    const bool bBarlineA = msgA.nType == kMsgBarline;
    const bool bBarlineB = msgB.nType == kMsgBarline;
    if (bBarlineA || bBarlineB)
        return static_cast<int>(bBarlineA) - static_cast<int>(bBarlineB);
    return BarMsgColumn(msgA) - BarMsgColumn(msgB);
}

int FirstRecordOf(const SEMBar& bar, int nKind)
{
    for (int m = 0; m < bar.nMsgCount; ++m)
        if (bar.pMsgs[m].nType == nKind)
            return m;
    return -1;
}

int LastRecordOf(const SEMBar& bar, int nKind)
{
    for (int m = bar.nMsgCount - 1; m >= 0; --m)
        if (bar.pMsgs[m].nType == nKind)
            return m;
    return -1;
}

SEMBarline* AppendBarline(SEMBar* pBar, const SEMBarline& barline)
{
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgBarline;
    msg.payload.barline = barline;
    AppendMsgCopy(pBar, msg);
    // The pointer is taken after the append and points into the bar's own record array, so it
    // holds only until that array is reallocated or its records are moved.
    return &pBar->pMsgs[pBar->nMsgCount - 1].payload.barline;
}

// The bar's rectangle from the bar table, its left edge moved past the system's bar header (clef,
// key and time signature take room that is not the bar's music).
bool MusicArea(int nSystem, int nStaff, int nBar, int* pnLeft, int* pnRight)
{
    const int e = FindBarEntry(nSystem, nStaff, nBar);
    if (e == 65535)
        return false;
    *pnLeft = gpstBarRect[e].nX1;
    *pnRight = gpstBarRect[e].nX2;
    // An empty header rectangle leaves the left edge as the bar table gives it.
    const EngineRect header = GetBarHeaderRect(nSystem, nBar);
    if (header.right > header.left && header.bottom > header.top)
        *pnLeft = header.right;
    return true;
}

} // namespace

void SortBarRecords(SEMBar* pBar)
{
    if (pBar && pBar->nMsgCount > 1)
        MergeSort(pBar->pMsgs, pBar->nMsgCount, static_cast<int>(sizeof(SEMMsg)), CompareRecords);
}

SEMBarline* FindOrMakeBarline(int nSystem, int nStaff, int nBar)
{
    SEMStaff* pStaff = ResultStaff(nSystem, nStaff);
    if (!pStaff || nBar < 0 || nBar >= pStaff->nBarCount)
        return nullptr;
    SEMBar* pBar = &pStaff->pBars[nBar];
    const int nOwn = FirstRecordOf(*pBar, kMsgBarline);
    if (nOwn >= 0)
        return &pBar->pMsgs[nOwn].payload.barline;
    const int p = PageStaffIndex(nSystem, nStaff);
    const SEMSystem& system = CurrentPage()->pSystems[nSystem];
    // Staves are tried from index 0, so the first one with a bar line at this bar index supplies
    // the copy.
    for (int j = 0; j < system.nStaffCount; ++j) {
        const SEMStaff& other = system.pStaves[j];
        if (j == nStaff || other.nBarCount < nBar + 1)
            continue;
        const int m = FirstRecordOf(other.pBars[nBar], kMsgBarline);
        if (m < 0)
            continue;
        SEMBarline copy = other.pBars[nBar].pMsgs[m].payload.barline;
        // The copy still carries the row of the staff it came from; it is set to this staff's
        // middle line at the same column.
        copy.posOrigCentre.y = GetStaffMiddleLineY(p, copy.posOrigCentre.x);
        return AppendBarline(pBar, copy);
    }
    const int e = FindBarEntry(nSystem, nStaff, nBar);
    if (e == 65535)
        return nullptr;
    // An invented line stands one pixel inside the bar's right edge: an edge at 480 puts it at
    // 479.
    const int nColumn = gpstBarRect[e].nX2 - 1;
    SEMBarline invented{};
    invented.nType = kBarlineSingle;
    invented.posOrigCentre.y = GetStaffMiddleLineY(p, nColumn);
    invented.posOrigCentre.x = nColumn;
    invented.nLeftPos = nColumn;
    invented.nRightPos = nColumn;
    invented.nReserved = 0;
    invented.bInvented = 1;
    return AppendBarline(pBar, invented);
}

bool RemoveBarFromStaff(SEMStaff* pStaff, const SEMBar* pBar)
{
    if (!pStaff || !pBar || pStaff->nBarCount < 2)
        return false;
    int nIndex = -1;
    for (int k = 0; k < pStaff->nBarCount; ++k)
        if (&pStaff->pBars[k] == pBar)
            nIndex = k;
    if (nIndex < 0)
        return false;
    const int nNewCount = pStaff->nBarCount - 1;
    SEMBar* pNew = nullptr;
    // The new array is obtained before anything is freed, which is what leaves the staff intact on
    // failure.
    if (!EngineAlloc(&pNew, EngineByteCount(nNewCount, static_cast<int>(sizeof(SEMBar)))))
        return false;
    int n = 0;
    for (int k = 0; k < pStaff->nBarCount; ++k) {
        if (k == nIndex)
            continue;
        // This copies the bar structure only, so the record arrays pass to the new bar array. That
        // is why just the removed bar's records are freed below, and before the old array through
        // which they are reached.
        pNew[n] = pStaff->pBars[k];
        SortBarRecords(&pNew[n]);
        ++n;
    }
    EngineFree(&pStaff->pBars[nIndex].pMsgs);
    EngineFree(&pStaff->pBars);
    pStaff->pBars = pNew;
    pStaff->nBarCount = nNewCount;
    pStaff->nBarArraySize = static_cast<uint32_t>(nNewCount);
    return true;
}

void MergeBars(SEMStaff* pStaff, int a, int b, bool bKeepNextKind)
{
    if (!pStaff || a < 0 || b < 0 || a >= pStaff->nBarCount || b >= pStaff->nBarCount || a == b)
        return;
    SEMBar* pA = &pStaff->pBars[a];
    SEMBar* pB = &pStaff->pBars[b];
    int t = kBarlineSingle;
    const int nLastB = LastRecordOf(*pB, kMsgBarline);
    if (nLastB >= 0)
        t = pB->pMsgs[nLastB].payload.barline.nType;
    const int nLastA = LastRecordOf(*pA, kMsgBarline);
    if (nLastA >= 0 && !(bKeepNextKind && nLastB >= 0))
        t = pA->pMsgs[nLastA].payload.barline.nType;
    // Bar a's own lines are dropped because the merged bar ends where b ends; their kind was saved
    // in t beforehand.
    std::vector<int> marks(static_cast<size_t>(pA->nMsgCount), 0);
    for (int m = 0; m < pA->nMsgCount; ++m)
        if (pA->pMsgs[m].nType == kMsgBarline)
            marks[static_cast<size_t>(m)] = kRemoveMark;
    int nKept = 0;
    CompactMarkedMsgs(pA->pMsgs, marks.data(), pA->nMsgCount, &nKept);
    pA->nMsgCount = nKept;
    for (int m = 0; m < pB->nMsgCount; ++m) {
        SEMMsg msg = pB->pMsgs[m];
        if (msg.nType == kMsgBarline)
            msg.payload.barline.nType = t;
        AppendMsgCopy(pA, msg);
    }
    SortBarRecords(pA);
    // With b emptied, the moved records are no longer reachable through two bars. If
    // RemoveBarFromStaff cannot allocate, b stays on the staff as an empty bar.
    std::memset(pB->pMsgs, 0, sizeof(SEMMsg) * static_cast<size_t>(MaxInt(pB->nMsgCount, 0)));
    pB->nMsgCount = 0;
    RemoveBarFromStaff(pStaff, pB);
}

void MergeFalseBars()
{
    SEMPage* pPage = CurrentPage();
    if (!pPage)
        return;
    for (int i = 0; i < pPage->nSystemCount; ++i) {
        SEMSystem& system = pPage->pSystems[i];
        std::vector<int> listed;
        // A double line right after the clef and key of a system's first bar (a section starting with the
        // system, its repeat dots perhaps not read) opens that bar and closes none: the bar keeps the kind of
        // its own end line.
        bool bOpeningDouble = false;
        for (int j = 0; j < system.nStaffCount; ++j) {
            SEMStaff& staff = system.pStaves[j];
            // The staff's last bar is left out because a bar is judged by the width of the one
            // after it. FindOrMakeBarline may add a line to the bar here even if it is not merged
            // later.
            for (int k = 0; k + 1 < staff.nBarCount; ++k) {
                const bool bHasChord = FirstRecordOf(staff.pBars[k], kMsgChord) >= 0;
                const int nLast = LastRecordOf(staff.pBars[k], kMsgBarline);
                const SEMBarline* pBarline =
                    nLast >= 0 ? &staff.pBars[k].pMsgs[nLast].payload.barline : FindOrMakeBarline(i, j, k);
                const bool bDouble = pBarline && k == 0 && pBarline->nType == kBarlineDouble;
                if (!pBarline ||
                    (pBarline->nType != kBarlineSingle && pBarline->nType != kBarlineRightRepeat && !bDouble))
                    continue;
                int nLeft = 0, nRight = 0, nNextLeft = 0, nNextRight = 0;
                if (!MusicArea(i, j, k, &nLeft, &nRight) || !MusicArea(i, j, k + 1, &nNextLeft, &nNextRight))
                    continue;
                // If the next bar is 600 wide the limit is 100: a chordless bar of 99 is listed,
                // one of 100 is not. One staff meeting the test is enough to list the bar for the
                // whole system.
                if (!bHasChord && nRight - nLeft + 1 < (nNextRight - nNextLeft + 1) / 6) {
                    listed.push_back(k);
                    if (bDouble)
                        bOpeningDouble = true;
                    else
                        staff.pBars[k].unkMember_0 = 1;
                }
            }
        }
        // Several staves can list the same bar; merging it twice would swallow the following bar
        // as well.
        std::sort(listed.begin(), listed.end());
        listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
        // Going from the highest index down keeps the remaining indexes valid. With 2 and 5
        // listed, 5 takes in 6 first and bar 2 has not moved; the other way round, bar 5 would
        // have become bar 4.
        for (auto it = listed.rbegin(); it != listed.rend(); ++it)
            for (int j = 0; j < system.nStaffCount; ++j)
                if (system.pStaves[j].nBarCount > *it + 1)
                    MergeBars(&system.pStaves[j], *it, *it + 1, bOpeningDouble && *it == 0);
    }
}
