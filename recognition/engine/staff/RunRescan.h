#pragma once

// The run-table maintenance around the staff search: a copy of the page bitmap is kept before the
// line statistics, and after the staves are finished the page is restored from it and its runs are
// scanned again and marked against the staff lines.

// Keeps a copy of the page bitmap for RescanRunsOnStaves.
void LinkShortVerticalRuns();
// Restores the page bitmap from the copy (when one is held), scans the runs again and, when there
// are staves, marks the runs on staff lines.
void RescanRunsOnStaves();
// Scans the runs again and, when there are staves, marks the runs on staff lines.
void RescanVerticalRuns();
