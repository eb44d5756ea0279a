#pragma once

// Tremolo strokes (stage 98): short thick slanted beam lines across one stem (a one-note tremolo)
// or between two notes (a two-note tremolo). The accepted strokes go into the tremolo buffer of the
// result system that holds their staff, with their anchors relative to the system, for the score
// builder to attach to its chords.

struct SEMSystem;
struct SEMTremol;

// Stage 98, after the result tree's page and systems exist.
void FindTremolos();
// Candidates from the beam lines: type 2 (two-note) or 1 (one-note).
void GetTremoloCandidates();
// The column bar crossing the stroke (kind 1) or nearest to one end (kind 2, bLeftEnd); -1 when
// none. Kind 2 writes the offsets of the bar from the end.
int GetNearStemFromTremolo(int nKind, int bLeftEnd, int nStaff, int y0, int x0, int y1, int x1,
                           int* pnOffsetX, int* pnOffsetY);
// A column bar long enough (3.2 spaces) to carry a note.
bool IsStemWithNote(int nColBar);
// The head at the top end of the column bar, else at its bottom end; -1 when none.
int GetNearNoteFromTremoloStem(int nColBar);
// The head of the staff whose facing edge is nearest to the stroke end; -1 when none.
int GetNearNoteFromTremolo(int nStaff, int y, int x, bool bLeftEnd);
struct TremoloRecord;
// A temporary record of candidate nCandidate: its type, stroke and thickness, the staff, anchors
// (page pixels) and side given, no extra strokes.
bool AddTremoloCandidateToTempTremolo(int nCandidate, int nStaff, int nAnchorY0, int nAnchorX0, int nAnchorY1,
                                      int nAnchorX1, int nSide);
// Moves the temporary records into their result systems and counts stacked strokes.
void FlushTempTremolos();
// One temporary record into the system of the current result page that holds its staff: the staff
// becomes its index within the system and the anchors relative to the system. False when the page
// or system is missing (nothing stored).
bool AddTremoloToSystem(const TremoloRecord& record);
// Removes doubles and crossings, merges stacked strokes into extra strokes and drops two-note
// records with a single stroke, in every system of the current page that holds several records.
void UpdateAllTremoloTypes();
void UpdateSystemTremoloTypes(SEMSystem* pSystem);

// The number of strokes a stored tremolo stands for: its first stroke and the stacked ones, at
// most 4. One count for both kinds: a one-note tremolo of n strokes is the note mark 19 + n, a
// two-note tremolo links its chords with n strokes.
int TremoloStrokeCount(const SEMTremol& tremolo);
int TremoloMarkKind(const SEMTremol& tremolo);
