/*
 * Saves the page bitmap, later restores it, and rebuilds the run table from it.
 * LinkShortVerticalRuns only saves the copy and links nothing.
 */
#include "recognition/engine/staff/RunRescan.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/staff/StaveLineFlags.h"

void LinkShortVerticalRuns()
{
    // A copy already held is kept, so a second call cannot overwrite the earlier page.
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
