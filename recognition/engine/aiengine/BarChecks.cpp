/*
 * Feeds bar areas into the shared bar table and tests whether a supposed barline runs through note
 * heads. IsColumnCoveredByNoteHeads asks StaffColumnHasNoteHeads about the staves of a system in
 * turn and gives up at the first one without a head. The bar table is set up by
 * AllocPostProcessBuffer or by the first RecordBarArea, while the tall barline candidates sit in a
 * separate table for each thread.
 */
#include "recognition/engine/aiengine/BarChecks.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/aiengine/InterpretTables.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/staff/StaffTable.h"

thread_local VerticalBarCandidateTable gVerticalBarCandidates;

namespace {

int CompareHeads(const void* a, const void* b)
{
    return CompareObjectsByCentre(*static_cast<const int*>(a), *static_cast<const int*>(b), 2);
}

} // namespace

void AllocPostProcessBuffer()
{
    InitBarRectTable();
}

void RecordBarArea(int nSystem, int nStaff, const EngineRect& area)
{
    if (!gpstBarRect)
        InitBarRectTable();
    if (!AddBarRect(nSystem, nStaff, area.left, area.top, area.right, area.bottom))
        throw EngineMemoryError();
}

void CheckBarHeads()
{
    // The special-symbol passes judge the bar's heads here once they are built; until then the
    // bar keeps every head it collected.
}

bool StaffColumnHasNoteHeads(int nSystem, int k, int nColumnOffset, int nMargin)
{
    int p = GetSystemStaff(nSystem, k);
    int nLeft = GetStaffLeft(p);
    int x = nLeft + nColumnOffset;
    int nSample = (nLeft + x) / 2;
    // The search starts half a space below the previous staff's last line, or for the page's first
    // staff ten spaces above its top line, cut off at the page edge.
    int nTop = p == 0 ? MaxInt(0, GetStaffLineY(p, 0, nSample) - ScaleByStaffSpace(1000))
                      : GetStaffLineY(p - 1, 4, nSample) + ScaleByStaffSpace(50);
    int nBottom = p == GetStaffCount() - 1
                      ? MinInt(GetPageHeight(), GetStaffLineY(p, 0, nSample) + ScaleByStaffSpace(1000))
                      : GetStaffLineY(p + 1, 0, nSample) - ScaleByStaffSpace(50);
    int nBand = ScaleByStaffSpace(nMargin);
    tagRECT rect{x - nBand, nTop, x + nBand, nBottom};
    int* pnHeads = nullptr;
    int n = FindObjectsInRect(4, &rect, &pnHeads);
    MergeSort(pnHeads, n, sizeof(int), CompareHeads);
    bool bFound = false;
    for (int i = 0; i < n && i < 600 && !bFound; ++i) {
        NoteHeadInfo info;
        GetNoteInfo(&info, pnHeads[i]);
        // The band covers the gaps shared with the neighbouring staves, so a head found there may
        // belong to another staff and must not count.
        bFound = info.nStaff == p;
    }
    EngineFree(&pnHeads);
    return bFound;
}

bool IsColumnCoveredByNoteHeads(int nSystem, int nKind, int nColumnOffset)
{
    if (nKind != 0 && nKind != 5)
        return false;
    int n = GetSystemStaffCount(nSystem);
    for (int k = 0; k < n; ++k) {
        if (!StaffColumnHasNoteHeads(nSystem, k, nColumnOffset, 50))
            return false;
    }
    // A system without staves passes the loop untested and must not count as covered.
    return n > 0;
}

// Releases the vertical barline candidates; the bar table is not touched here.
void FreeBarRects()
{
    EngineFree(&gVerticalBarCandidates.pstCandidate);
    gVerticalBarCandidates.nCandidateNum = 0;
}
