#pragma once

// Tremolos found by the engine become score objects: for each record of a result system, a tremolo
// between two chords or a tremolo-stroke mark on one chord of the matching score system.
//
// The builder calls this on its worker thread for every system of the page it is building. The edits
// go only to the builder's own score, which no view shows and nothing else holds until the run hands it
// over; a system of any other score is left alone, and nothing here repaints (the hand-over does that
// on the GUI thread).

#include <QPoint>

class CLoadSem;
class CScScore;
class CScStem;
class CScSystem;
struct SEMSystem;

// The anchors of the records are relative to the engine system; a record whose chords cannot be found
// (no staff, bar or chord, a chord that already has a tremolo or belongs to a beam) is skipped.
void AttachTremolosToSystem(CLoadSem& loader, CScScore* score, CScSystem* system, const SEMSystem* pSystem);

// The chord nearest an anchor of a two-note tremolo in the system staff nStaff (index among the visible
// ones): the insert position at the point in its bar. A given chord (the first end) restricts the search
// to that chord's staff. Null when none.
CScStem* GetNearestChordForTremolo(CLoadSem& loader, int nStaff, CScSystem* system, QPoint point,
                                   const SEMSystem* pSystem, CScStem* first);
// The chord nearest in x to an anchor of a one-note tremolo; null when none or when a rest is nearest.
CScStem* GetNearestChordForOneTremolo(CLoadSem& loader, int nStaff, CScSystem* system, QPoint point,
                                      const SEMSystem* pSystem);
