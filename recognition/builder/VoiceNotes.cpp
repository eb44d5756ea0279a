#include "recognition/builder/VoiceNotes.h"

#include "recognition/builder/CLoadSem.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

namespace VoiceNotes {

CScBaseNote* NextInVoice(CScBaseNote* note)
{
    return note ? note->GetNextNote(false, true, false) : nullptr;
}

CScBaseNote* PrevInVoice(CScBaseNote* note)
{
    return note ? note->GetPrevNote(false, true, false) : nullptr;
}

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
    int part = type == 0 ? 2 * whole : whole >> (type - 1);
    int ticks = part;
    for (int dot = 0; dot < note->GetDotCount(); ++dot) {
        part /= 2;
        ticks += part;
    }
    return ticks;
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
