/*
 * Builds the note-on series that replaces a chord's own notes in a trill or tremolo, and swaps it
 * in. A caller copies source notes through RepeatOf into a separate list and calls ReplaceNotes
 * last, since that deletes the source notes. The other functions help to choose pitch, count and
 * fading from a note's channel, sound name, key or dots.
 */
#include "score/effects/RepeatedNotes.h"

#include "score/notes/CScNoteHead.h"
#include "score/services/ScSoundCatalogue.h"

#include <QString>

namespace RepeatedNotes {

CScPlayEvent* RepeatOf(const CScPlayEvent& note)
{
    auto* event = new CScPlayEvent;
    event->m_nChannel = note.m_nChannel;
    event->m_nStatus = note.m_nStatus;
    event->m_nData2 = note.m_nData2;
    event->m_bKeepDuration = note.m_bKeepDuration;
    event->m_nNoteValue = note.m_nNoteValue;
    event->m_pObject = note.m_pObject;
    event->m_nProgram = note.m_nProgram;
    return event;
}

void ReplaceNotes(CScPlayEvents* events, CScPlayEvents* replacement)
{
    // Runs from the back so that RemoveAt does not shift entries still to be visited.
    for (int i = events->GetSize() - 1; i >= 0; --i) {
        CScPlayEvent* event = events->GetAt(i);
        if (event && event->m_nStatus == 0x90) {
            events->RemoveAt(i);
            delete event;
        }
    }
    events->Append(*replacement);
    replacement->RemoveAll();
}

namespace {

bool SoundNameContains(const CScPlayEvent& note, const char* part)
{
    const QString name = ScSoundCatalogue::Get()->GetSoundID(note.m_nProgram);
    return name.contains(QLatin1String(part), Qt::CaseInsensitive);
}

} // namespace

bool CannotAlternate(const CScPlayEvent& note)
{
    // The remainder finds the drum channel in each block of 16: channel 25 counts as well as 9.
    return note.m_nChannel % 16 == 9 || SoundNameContains(note, "pitched percussion.native.");
}

bool FadesRepetitions(const CScPlayEvent& note)
{
    return SoundNameContains(note, "pitched percussion.native.drum.janggu");
}

int WithDots(int count, int dots)
{
    // Integer division drops fractions: 4 becomes 6 with one dot and 7 with two, while 1 stays 1.
    if (dots == 1)
        return count + count / 2;
    if (dots >= 2)
        return count + count / 2 + count / 4;
    return count;
}

int NeighbourKey(const CScPlayEvent& note, int direction)
{
    if (auto* head = static_cast<CScNoteHead*>(note.m_pObject))
        return head->GetDiatonicNeighbourKey(static_cast<short>(direction));
    // From a white key the scale moves a semitone between E-F and B-C, else a whole tone; a black key steps
    // to the white key beyond it.
    static const int kUp[12] = {2, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 1};
    static const int kDown[12] = {1, 1, 2, 1, 2, 1, 1, 2, 1, 2, 1, 2};
    // The second modulo keeps the index within 0 to 11 for negative keys. Key 64 gives 4, so up is
    // 65 and down is 62.
    const int pitchClass = ((note.m_nData1 % 12) + 12) % 12;
    return note.m_nData1 + (direction < 0 ? -kDown[pitchClass] : kUp[pitchClass]);
}

} // namespace RepeatedNotes
