#pragma once

// Accidental and rest symbols of the recognised-symbol list placed in the result: a rest becomes a
// chord of its own, an accidental beside a note becomes that note's accidental, accidentals at the
// start of a staff's first bar are counted into a key signature, and naturals at the end of a bar
// lower the key of the next bar. Then the keys of staves joined by a brace are made equal bar by
// bar. Windows given in staff spaces are compared in staff units (1/16 space), so the passes answer
// alike at every resolution.

#include "recognition/engine/aiengine/InterpretPassSupport.h"

struct AccidentalRecord;

// A chord of the bar has its reference point within half a staff space of the point (row and
// column, staff units).
bool ChordNearPoint(SEMPoint point, const SEMBar& bar);
// The chord's reference point lies inside the accidental's box (pushed out by 0.2 space); a
// one-note rest-like chord found there is first turned back into a plain chord.
bool PointInAccidentalBox(const AccidentalRecord& accidental, SEMChord* pChord, interpretpass::StaffRef ref);
// The key that bar 0 of the same staff index shows in the earliest system up to this one; 0 when
// none shows one.
int EarliestStaffKey(int nSystem, int nStaff);
// One key for staves that disagree: the flats or sharps found, and when both, the larger count.
int ChooseGroupKey(const int* pnKeys, int nCount);
void ApplyAccidentals();
void UnifyGroupKeySignatures();
