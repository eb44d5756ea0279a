#pragma once

class CScArpeggioMsg;
class CScObject;

// How far the ink of an object that sits at a time slice reaches left and right of the slice's x, in quarter
// points and never negative: the rods of the spring model keep neighbouring slices that far apart, and the
// in-bar arrangement stacks grace notes and moves arpeggios and colliding voices by them.
//
// The arpeggio cache lists the upright arpeggios of one bar index with the chords each spans, so that a chord
// finds an arpeggio that stands in another staff. It is built while a column's springs are rebuilt and
// cleared afterwards; outside that span a chord looks for an arpeggio in its own bar. GUI-thread state,
// cleared by the score's process reset.

// A chord's left reach. Bare: the heads and accidentals alone (no own offset, arpeggio or grace notes, and no
// visibility test).
int GetStemLeftExtent(CScObject* chord, bool bare);
// A chord's right reach: its note rectangle and dots; 0 for a hidden chord unless evenHidden.
int GetStemRightExtent(CScObject* chord, bool evenHidden);
// The reaches of any object the spring model meets: chords, rests (0 for a whole-bar rest) and clefs; 0 for
// hidden objects and every other kind.
int GetObjectLeftExtent(CScObject* object);
int GetObjectRightExtent(CScObject* object);

// Rebuilds the cache for the column's bar index from the arpeggios of every staff's bar there (stopping at
// the first staff without that bar).
void BuildArpeggioCache(CScObject* column);
// Adds one upright arpeggio with the chords it spans; nothing for null or a slanted one.
void RecordArpeggio(CScArpeggioMsg* arpeggio);
// The cached arpeggio whose chords include the chord, or null.
CScArpeggioMsg* FindArpeggioOfStem(CScObject* chord);
void ClearArpeggioCache();
// -1 while the cache holds nothing.
int GetArpeggioCacheBarIndex();

// The ticks a whole-bar rest stands for in the spring model: the column's longest filled duration over its
// visible staves, else its nominal duration; a regular bar never less than its nominal duration.
int GetColumnRestDuration(CScObject* column);
