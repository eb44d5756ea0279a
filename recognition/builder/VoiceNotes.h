#pragma once

// Small steps over the notes of a recognised voice that several builder passes take.

#include "foundation/core/CMPoint.h"

#include <QList>

class CScBar;
class CScBaseNote;

namespace VoiceNotes {

// The neighbours in the note's voice within its bar, grace notes passed over; null at either end or for no
// note.
CScBaseNote* NextInVoice(CScBaseNote* note);
CScBaseNote* PrevInVoice(CScBaseNote* note);

// The note's place on the page, in model units.
CMPoint NotePagePos(CScBaseNote* note);

// The written length in ticks, no tuplet applied (a breve is two wholes; each dot adds half the last part);
// 0 for no note or a value shorter than a 128th.
int WrittenTicks(CScBaseNote* note);

// The voice's chords and rests in the bar in time order, grace notes left out.
QList<CScBaseNote*> VoiceChords(CScBar* bar, unsigned char voice);

// Whether a beam group of notes, none dotted, may have been read in several values because a staff line
// across it hid its innermost beams over a stretch of nMinStems stems or more: the notes longer than the
// shortest stand together, at most two beams off. The value of the group's shortest notes goes to
// pShortestType.
bool IsSplitByALine(const QList<CScBaseNote*>& notes, int nMinStems, unsigned char* pShortestType);

// Gives every note of a beam group the value given and joins it to its neighbours by all the lines the
// group shows where nothing hid them.
void JoinAtOneValue(const QList<CScBaseNote*>& notes, unsigned char type);

} // namespace VoiceNotes
