#pragma once

// Thin white gaps inside symbols (cracks of the scan) split heads and beams into pieces that no
// template matches. Around the note-head search and the beam-line search the page is copied, its
// enclosed gaps are closed, and the copy is put back afterwards.
//
// A crack is a white run of a row (or column) whose pixels, one beyond each end included, have
// black on both sides across it. The page keeps a 30-pixel margin that is never changed.

// Before the head search: measures how often cracks of 1 to 3 pixels occur (the crack level 1, 2
// or 3), keeps a copy of the page and, from level 2 on, closes cracks up to that length.
void CloseThinWhiteGaps();
// Puts the copy kept by CloseThinWhiteGaps back and frees it.
void RestoreBitmapAfterHeads();
// Before the beam-line search: keeps a copy and, when the level is above 1, raises it by one and
// closes cracks up to that length (columns first, then rows).
void CloseGapsBeforeBeams();
// Puts the copy kept by CloseGapsBeforeBeams back and frees it.
void RestoreBitmapAfterStems();
// The crack level measured for the page (0 before the measure).
int GetCrackLevel();
// Set when the page showed fewer than 10 cracks (a clean scan); cleared by the whole-note search,
// read by the per-object pass.
bool GetCrackFlag();
void SetCrackFlag(bool bSet);
// Counts (and with bFill closes) the cracks shorter than nLimit along rows or columns.
int CloseEnclosedGaps(int nLimit, bool bAlongRows, bool bFill);
// Frees copies a stopped page left behind; part of the engine release.
void FreeGapClosingCopies();
