#pragma once

// Whole notes found by their ring shape alone, after the slur stage: every head line of the
// note-head search is scanned for hollow blobs about one and a half staff spaces wide, which join
// the note-head table as stemless whole-note heads (kind 2), so that the linking stages do not
// drop them for lacking a stem. And the pruning of crowded head groups of the per-object pass.

struct HeadPositionLine;

// Scans every head line; clears the crack flag first.
void FindWholeNotes();
// Appends a head of the kind at column nLeft, nWidth wide on the line, unless an existing head
// within nWidth columns is a black head (any step) or lies within one step of the line.
// Returns the new head's index, or -1.
int AddWholeNoteHead(const HeadPositionLine& line, int nLeft, int nWidth, int nKind);
// The ring test over rows nTop..nBottom and columns nLeft..nLeft + nWidth - 1 on the page: no
// white run of half the width, enough short white runs inside, and a black run over half the width
// in the first two and in the last two rows.
bool IsRingWindow(int nTop, int nBottom, int nLeft, int nWidth, bool bOddStep);
// On a list of head indices: where most groups of close heads are single heads, keeps one head of
// each close pair or group (the one whose step fits its single neighbours), and drops an open head
// that nearly coincides with a head of another kind two or four steps away. Removes the dropped
// entries from the list (the rest keep their order) and updates *pnCount.
void PruneNoteHeadGroups(int* pnHeads, int* pnCount);
// A check of the whole notes and black heads with the same measures, which no stage runs: whole-note
// heads wider than 1.55 spaces, or with more than two white runs of half that width across their middle
// two thirds, are removed, and so are black heads at most 0.775 spaces wide.
void FilterWholeNoteHeads();
// Frees the column arrays of the scan (after a stopped page).
void FreeWholeNoteScanArrays();
