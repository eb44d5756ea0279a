/*
 * Clears the export-target preference first, then resets the score layer beneath it.
 */
#include "musicxml/ProcessState.h"

#include "musicxml/export/MusicXmlExportTarget.h"
#include "score/ProcessState.h"

void ResetMusicXmlProcessState()
{
    MusicXmlExportTarget::Reset();
    ResetScoreProcessState();
}
