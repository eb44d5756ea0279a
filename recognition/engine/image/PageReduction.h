#pragma once

// Pages whose staff space is larger than the staff search and the symbol templates cover (a score
// scanned at a high resolution, a large print) are reduced by a whole factor before the analysis,
// so that every later stage sees staff spaces it handles. Positions the engine reports are then in
// the pixels of the reduced page; GetPageReduction tells by how much to multiply them.

// Largest staff space (pixels) the analysis takes as it is.
constexpr int kLargestStaffSpace = 40;

// The staff space the page's thin, regularly spaced runs suggest, in pixels; 0 when none.
int EstimatePageStaffSpace();
// Reduces the page bitmap by a whole factor when its staff space exceeds kLargestStaffSpace; a
// reduced pixel is black when at least half of the pixels it stands for are black. Returns the
// factor (1 when nothing changed).
int ReducePageForStaffSpace();
// Factor of the last reduction of the current page (1 when none).
int GetPageReduction();
void ResetPageReduction();
