/*
 * Rebuilds the vertical-run table from the page bitmap, first restoring the saved copy when one
 * exists; that copy is taken only while none is held, and staff-line marking follows once runs are
 * found.
 */
#include "recognition/engine/RunRescan.h"

#include "recognition/engine/EngineMemory.h"
#include "recognition/engine/EngineTables.h"
#include "recognition/engine/PageBitmap.h"
#include "recognition/engine/StaffTable.h"
#include "recognition/engine/StaveLineFlags.h"
#include "recognition/engine/VerticalRuns.h"

void LinkShortVerticalRuns()
{
    if (gpSavedPageBitmap == nullptr)
        SavePageBitmap();
}

void RescanRunsOnStaves()
{
    if (gpSavedPageBitmap != nullptr)
        RestorePageBitmap();
    RescanVerticalRuns();
}

void RescanVerticalRuns()
{
    FreeVerticalRuns();
    if (ScanVerticalRuns() != nullptr)
        return; // a page without runs keeps an empty table
    if (gnStaffNum > 0)
        MarkRunsOnStaveLines();
}
