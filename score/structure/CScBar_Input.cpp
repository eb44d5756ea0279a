// What note input and the voice upkeep ask of a bar.
#include "score/structure/CScBar.h"

#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"

#include <QVector>

namespace {

unsigned char VoiceOfNote(CScBaseNote* note)
{
    const unsigned char voice = note->GetVoice();
    return voice == 0 ? 1 : voice;
}

QVector<CScBaseNote*> NotesOf(CScBar* bar)
{
    QVector<CScBaseNote*> notes;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* note = qobject_cast<CScBaseNote*>(sub))
            notes.append(note);
    }
    return notes;
}

} // namespace

void CScBar::ClearVoices(unsigned char voice, bool /*refill*/)
{
    const QVector<CScBaseNote*> notes = NotesOf(this);
    bool hasChord[kVoiceCount + 1] = {};
    for (CScBaseNote* note : notes) {
        if (qobject_cast<CScStem*>(note))
            hasChord[VoiceOfNote(note)] = true;
    }
    // Decided before anything goes: a deleted note may be freed at once.
    QVector<CScBaseNote*> doomed;
    for (CScBaseNote* note : notes) {
        const unsigned char v = VoiceOfNote(note);
        if ((voice == 0 || v == voice) && v <= kVoiceCount && !hasChord[v])
            doomed.append(note);
    }
    for (CScBaseNote* note : doomed)
        note->Delete(true);
}

void CScBar::UpdateVoiceInfo(bool)
{
    ClearVoiceInfo();
    const int nominal = GetNominalDuration();
    for (int v = 1; v <= kVoiceCount; ++v) {
        const int filled = GetVoiceDuration(static_cast<unsigned char>(v), true);
        if (filled > 0 && filled < nominal)
            SetVoiceInfo(static_cast<unsigned char>(v), 1);
    }
}

void CScBar::ConvertSelectedChordsToRests()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    for (CScBaseNote* note : NotesOf(this)) {
        auto* chord = qobject_cast<CScStem*>(note);
        if (!chord)
            continue;
        bool selected = chord->IsSelected();
        for (int h = 0; h < chord->GetNoteHeadCount() && !selected; ++h)
            selected = chord->GetNoteHead(h)->IsSelected();
        if (selected)
            score->ConvertChordToRest(chord, -1);
    }
}
