#pragma once

// The notation program that exported MusicXML is prepared for, as an index into the export dialog's list:
// 0 MuseScore, 1 Sibelius, 2 BRISA, 3 Finale, 4 Tessara, 5 Dorico, 6 Notion, 7 no priority (the default).
// The process keeps one preference, loaded from the "ExportXML" setting when the main window starts and
// stored back when it closes. GUI thread only.
namespace MusicXmlExportTarget {

constexpr int kNoPriority = 7;

int GetPreference();
void SetPreference(int nTarget);
// MuseScore and BRISA lay their staves out themselves: for them no staff distances are written.
bool WritesStaffDistances();
// Back to no priority, as before start-up (tests).
void Reset();

} // namespace MusicXmlExportTarget
