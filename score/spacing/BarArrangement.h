#pragma once

class CScArpeggioMsg;
class CScBar;
class CScNoteHead;
class CScObject;
template <typename T> class QVector;

// The arrangement of the objects inside one bar after its layout: chords and rests start again from their
// time slices, grace notes move to the time of their main chord and stack to its left, a clef inside the bar
// gets a time between its neighbouring notes (or the bar's end), colliding chords of two voices at one time
// move sideways, and arpeggios move to the time of the chords they span, to their left. Offsets from the time
// slice (and the few time positions) change through the recorded setters, inside the caller's transaction.

void ArrangeBarObjects(CScBar* bar);
void PlaceGraceNotes(CScObject* chord);
void PlaceBarClef(CScObject* clef);
void ResolveVoiceCollisions(CScBar* bar);
// The chords and rests of one time of the bar.
void ResolveTimeGroup(CScBar* bar, QVector<CScObject*>* group);
// Moves one of an upper chord A and a lower chord B when their heads collide; true when it moved one.
bool ShiftCollidingChords(CScBar* bar, CScObject* upper, CScObject* lower);
// 2 moves A (the upper chord), 1 moves B, from the chords' beams and ties.
int ChooseShiftedChord(CScBar* bar, CScObject* upper, CScObject* lower);
// The largest horizontal overlap of a's rectangles over b's where their heights meet; with positions each
// object's rectangles stand at its time-slice offset and y. 0 unless both are visible.
int GetObjectsOverlap(CScObject* a, CScObject* b, bool withPositions);
CScNoteHead* GetTopNoteHeadInBar(CScBar* bar, CScObject* chord);
CScNoteHead* GetBottomNoteHeadInBar(CScBar* bar, CScObject* chord);
void PlaceArpeggio(CScArpeggioMsg* arpeggio);
