#pragma once

#include "score/effects/CScPlayEvent.h"

// What the trill and tremolo effects share: each turns a chord's note-ons into a series of new ones. They
// build the series apart, then drop the chord's own note-ons (controllers and the rest stay where they are,
// in front) and append the series.
namespace RepeatedNotes {

// A fresh note-on taking the channel, status, velocity, fixed length, note value, head and sound of the
// note it repeats (a drum staff's sound is the key it strikes); the caller sets time, length and key.
CScPlayEvent* RepeatOf(const CScPlayEvent& note);
// Deletes the note-ons of the list and appends the replacement events (which the list then owns).
void ReplaceNotes(CScPlayEvents* events, CScPlayEvents* replacement);
// Native pitched percussion and the drum channel cannot sound a second pitch: a trill repeats the key.
bool CannotAlternate(const CScPlayEvent& note);
// The janggu's repeated strokes die away: repetition i of n sounds at (n - i) / n of the velocity.
bool FadesRepetitions(const CScPlayEvent& note);
// Note type (3 a quarter, one more per halving) and dots of the note value code.
inline int NoteType(const CScPlayEvent& note) { return note.m_nNoteValue >> 4; }
inline int NoteDots(const CScPlayEvent& note) { return note.m_nNoteValue & 0x0F; }
// n repetitions widened by the dots: one dot half as many again, two dots three quarters.
int WithDots(int count, int dots);
// The key one diatonic step from the note, up (+1) or down (-1): the head's own spelling where the event
// has a head, else the C major scale.
int NeighbourKey(const CScPlayEvent& note, int direction);
// The alternation of a trill on one note, appended to the series: main note first, notes of the division
// length, stopping at the written end after an even count (so it ends on the main note). A division of 0
// plays nothing; the caller keeps the note then.
void AppendTrill(const CScPlayEvent& note, int division, int interval, CScPlayEvents* series);

} // namespace RepeatedNotes
