#pragma once

// Clean-up of the result's chords once the page's result tree is written: chords that lie on a
// clef, key, time signature or bar line, heads inside a stem's flag zone, overlapping and doubled
// chords, chords a beam runs through, beam groups split into two ids, and chords on a time
// signature of the system. Every pass walks all systems, staves and bars of the current page.
//
// A pass removes records by marking them 255 and compacting the bar afterwards, so the records it
// keeps stay in their order. Boxes are page pixels (ChordBoxes.h); thresholds scale with the page's
// staff space.

#include "recognition/engine/core/EngineNumeric.h"

struct SEMMsg;
struct SEMBar;

constexpr int kRemoveMark = 255;

// Removes every record whose mark is 255, keeps the others in order; *pnKept gets their number.
void CompactMarkedMsgs(SEMMsg* pMsgs, const int* pnMarks, int nCount, int* pnKept);
// Removes one record; the later ones move down.
void DeleteMsg(SEMBar* pBar, int nIndex);
// Union of the first clef, key and time signature of bar k on every staff of the system that has
// that bar, each taken only where it opens the bar: within two of its widths after the bar's start
// (in a system's first bar, after the room of the staff's clef) or after the sign before it. The
// null rectangle (all 0) when there is none.
EngineRect GetBarHeaderRect(int nSystem, int nBar);

void RemoveChordsOnBarSymbols();
void RemoveNotesInFlagZone();
void ResolveOverlappingChords();
void RemoveDuplicateChords();
void RemoveChordsCrossedByBeams();
void MergeSplitBeamGroups();
void RemoveChordsOnTimeSignature();
