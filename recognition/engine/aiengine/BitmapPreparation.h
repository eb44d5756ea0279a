#pragma once

// Touch-ups of the page bitmap for single stages. Broken staff lines are bridged before the staves
// are found; small white cracks in filled heads are closed before the note-head search; gaps
// between stacked beams are closed and merged beams cut apart before the beam-line search. Each
// touch-up keeps a copy of the page and puts it back when its stage is over, so later stages see
// the page as it was read, and the vertical-run table is scanned again after every change.
//
// Most scans keep off a margin of 30 pixels along the page edges. Taking a copy that already
// exists, or restoring one that does not, breaks an engine check (OCRException: the page ends as an
// error); copies a stopped page left behind are freed by the page reset.

// After the line linking of stage 3: keeps the page and fills tiny gaps (white runs of up to two
// pixels along rows and columns) for the staff search.
void LinkShortVerticalRuns();
// Right after the staves are finished: the kept page comes back and the runs are scanned again.
void RescanRunsOnStaves();
// Scans the runs again and, when there are staves, marks the runs on staff lines.
void RescanVerticalRuns();

// Before the note-head search: measures the cracks of the page (crack level 1, 2 or 3), keeps copy
// A and, from level 2 on, fills short white runs and enclosed gaps up to the level.
void FillCracksForNoteHeads();
// The page comes back from copy A.
void RestoreAfterNoteHeads();
// After the column bars: keeps copies B (to restore) and A (without staff lines and column bars),
// raises a crack level above 1 by one and fills gaps up to it, then cuts runs as tall as two or
// three stacked beams apart.
void PrepareBeamSearch();
// The page comes back from copy B; copy A is freed.
void RestoreAfterBeamSearch();

// The crack level measured for the page (0 before the measure).
int GetCrackLevel();
// Set when the page showed fewer than 10 cracks (a clean scan); cleared by the whole-note search,
// read by the per-object pass.
bool GetCrackFlag();
void SetCrackFlag(bool bSet);
// Counts (and with bFill closes) the white runs shorter than nLimit with black across them on both
// sides, along rows or columns, inside the margin.
int CloseEnclosedGaps(int nLimit, bool bAlongRows, bool bFill);
// Frees copies a stopped page left behind; part of the engine release.
void FreeGapClosingCopies();
