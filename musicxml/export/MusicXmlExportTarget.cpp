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
    gnExportTarget = nTarget;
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
