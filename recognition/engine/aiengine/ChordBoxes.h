#pragma once

// Page boxes of the result's chords, rests and bar lines, derived from the few fields the result
// keeps (note steps, head shape, stem direction and the stem's end), with the margins that decide
// what counts as a collision; and two comparisons of chords: which of two colliding chords to keep,
// and whether two chords hold the same pitches.
//
// A box is an EngineRect in page pixels; the empty box is (0, 0, 0, 0). Where boxes meet, their
// right and bottom edges count as exclusive, and a box with right <= left or bottom <= top meets
// nothing. Note positions (nPitchPos) are staff steps: half spaces from the middle line, downwards
// positive; a note's nStaffOffset of -1 or +1 draws it on the staff above or below.

#include "recognition/engine/core/EngineNumeric.h"

struct SEMChord;
struct SEMBarline;

// Box around heads, stem and flag of a chord of staff k of system s.
EngineRect ChordPageRect(int nSystem, int k, const SEMChord& chord);
// Box around one head; empty for an index outside the chord's notes.
EngineRect GetChordNoteRect(int nSystem, int k, const SEMChord& chord, int nNote);
// Box around a bar line, twelve spaces tall, its width by the bar-line kind.
EngineRect GetBarlineRect(const SEMBarline& barline);
// True when the chord's box meets one of the non-empty boxes of the list.
bool ChordRectHitsAny(int nSystem, int k, const SEMChord& chord, const EngineRect* pBoxes, int nCount);
// 0 .. 8; of two colliding chords the higher rank is the likelier reading (eighths rank highest).
int GetChordRank(const SEMChord& chord);
// True when every pitch of the chord with fewer notes occurs among the other's.
bool ChordsShareNotes(const SEMChord& a, const SEMChord& b);

bool IsEmptyBox(const EngineRect& box);
// Both non-empty and overlapping, right and bottom edges exclusive.
bool BoxesMeet(const EngineRect& a, const EngineRect& b);
// Used notes of a chord, 0 .. 6 whatever its count field says.
int ChordNoteCount(const SEMChord& chord);
