#pragma once

// Beam groups become chords of the result: each stem of a group placed on a staff and bar (its
// heads with their staff steps) becomes a chord of that bar, or joins a chord the engine already
// placed there. A group whose heads match more chords on the staff above or below moves there
// first, its notes keeping their staff through the note's staff offset.
//
// The note table is gBeamGroupNotes and the stem geometry gpstBeamGroup (BeamGroups.h): both are
// indexed by group, and within a group by stem, in the same order.

#include "recognition/engine/core/EngineNumeric.h"

struct SEMChord;
struct SEMSystem;

constexpr int kNoOverlappingChord = 65535;

// Stage 99: the groups are placed on their bars, then merged into the chords.
void InterpretChordGroups();
void MergeNoteGroupsIntoChords();
// Where the heads of stem nStem of group nGroup lie: beside the stem on its head side, 1.2 spaces
// wide, over the stem's length; zero width at x 0 when the direction is undetermined.
EngineRect ElementHeadBox(int nGroup, int nStem);
// The chord (head shapes below 4) of the bar overlapping the box by the largest share of the smaller
// of the two areas, more than a third of it (the first listed of equal shares), or kNoOverlappingChord.
int FindOverlappingChord(const EngineRect& box, int nSystem, int nStaff, int nBar);
// The chord of one stem of a group, its reference point converted for the page staff.
SEMChord BuildChordFromElement(int nGroup, int nStem, int nPageStaff);
// Largest beam id of the bar's chords, 0 when none.
int MaxBeamId(int nSystem, int nStaff, int nBar);
