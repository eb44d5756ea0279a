/*
 * Walks the notes of one voice, measures them in ticks and evens out beam groups that were read in
 * mixed values. IsSplitByALine judges a group by its WrittenTicks and reports the shortest note
 * type, which is a type JoinAtOneValue can then give to the whole group. The functions keep no
 * state of their own; JoinAtOneValue is the one that changes notes.
 */
#include "recognition/builder/VoiceNotes.h"

#include "recognition/builder/CLoadSem.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <algorithm>

namespace VoiceNotes {

CScBaseNote* NextInVoice(CScBaseNote* note)
{
    return note ? note->GetNextNote(false, true, false) : nullptr;
}

CScBaseNote* PrevInVoice(CScBaseNote* note)
{
    return note ? note->GetPrevNote(false, true, false) : nullptr;
}

// The note must not be null, unlike in the neighbouring functions. Its position is relative to its
// bar, hence the added bar origin.
CMPoint NotePagePos(CScBaseNote* note)
{
    CScBar* bar = note->GetSuperBar();
    const CMPoint origin = bar ? CLoadSem::GetBarOrigin(bar) : CMPoint();
    return CMPoint(origin.x() + note->GetPosX(), origin.y() + note->GetPosY());
}

int WrittenTicks(CScBaseNote* note)
{
    if (!note)
        return 0;
    CScScore* score = note->GetScore();
    const int whole = score ? score->GetWholeNoteTicks() : 1920;
    const int type = note->GetNoteType();
    if (type > 8)
        return 0;
    // Type 1 is a whole and each further type halves it: with 1920 ticks, type 3 gives 1920 >> 2 =
    // 480. One dot makes that 720, two make it 840.
    int part = type == 0 ? 2 * whole : whole >> (type - 1);
    int ticks = part;
    for (int dot = 0; dot < note->GetDotCount(); ++dot) {
        part /= 2;
        ticks += part;
    }
    return ticks;
}

// The shortest type is written while the notes are scanned, so it may have changed even when the
// answer is false; an empty list leaves it untouched.
bool IsSplitByALine(const QList<CScBaseNote*>& notes, int nMinStems, unsigned char* pShortestType)
{
    int nShortest = 0;
    int nLongest = 0;
    for (CScBaseNote* note : notes) {
        const int ticks = WrittenTicks(note);
        if (ticks <= 0 || note->GetDotCount() > 0)
            return false;
        if (nShortest == 0 || ticks < nShortest) {
            nShortest = ticks;
            *pShortestType = note->GetNoteType();
        }
        nLongest = std::max(nLongest, ticks);
    }
    // Each beam halves the value, so two beams are a factor of four.
    if (nShortest == 0 || nLongest == nShortest || nLongest > 4 * nShortest)
        return false;
    int nRuns = 0;
    int nLonger = 0;
    for (int i = 0; i < notes.size(); ++i) {
        const bool bLonger = WrittenTicks(notes.at(i)) > nShortest;
        // A run starts at a longer note that is first or follows a shortest one. Ticks 120, 240,
        // 240, 120 make one run of two longer notes.
        nRuns += bLonger && (i == 0 || WrittenTicks(notes.at(i - 1)) == nShortest) ? 1 : 0;
        nLonger += bLonger ? 1 : 0;
    }
    return nRuns == 1 && nLonger >= nMinStems;
}

void JoinAtOneValue(const QList<CScBaseNote*>& notes, unsigned char type)
{
    unsigned char nLines = 0;
    // The largest count must be taken before the second loop overwrites the counts it is read
    // from.
    for (CScBaseNote* note : notes)
        nLines = std::max({nLines, note->GetLeftBeamCount(), note->GetRightBeamCount()});
    for (CScBaseNote* note : notes) {
        if (note->GetNoteType() != type)
            note->SetNoteDuration(type, 0);
        note->SetLeftBeamCount(note == notes.first() ? 0 : nLines, 0);
        note->SetRightBeamCount(note == notes.last() ? 0 : nLines, 0);
    }
}

QList<CScBaseNote*> VoiceChords(CScBar* bar, unsigned char voice)
{
    QList<CScObject*> objects;
    bar->GetVoiceNotes(voice, &objects, true);
    QList<CScBaseNote*> chords;
    for (CScObject* object : objects) {
        auto* note = static_cast<CScBaseNote*>(object);
        if (!note->IsGrace())
            chords.append(note);
    }
    return chords;
}

} // namespace VoiceNotes
