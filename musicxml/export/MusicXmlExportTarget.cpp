#include "musicxml/export/MusicXmlExportTarget.h"

namespace {

int gnExportTarget = MusicXmlExportTarget::kNoPriority;

} // namespace

namespace MusicXmlExportTarget {

int GetPreference()
{
    return gnExportTarget;
}

void SetPreference(int nTarget)
{
    // The export dialog shows a target outside its list as "no priority" at once; the one preference takes
    // the same value, so a damaged setting is not kept, and stored back, when the dialog is cancelled.
    gnExportTarget = nTarget >= 0 && nTarget <= kNoPriority ? nTarget : kNoPriority;
}

bool WritesStaffDistances()
{
    return gnExportTarget != 0 && gnExportTarget != 2;
}

void Reset()
{
    gnExportTarget = kNoPriority;
}

} // namespace MusicXmlExportTarget
