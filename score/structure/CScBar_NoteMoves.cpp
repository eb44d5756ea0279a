// Bar-wide moves of the selected notes: to another voice, to the staff above or below, and the voices' stem
// directions after such edits.
#include "score/structure/CScBar.h"

#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"

namespace {

bool IsNoteObject(CScObject* object)
{
    return object && !object->IsDeleted() &&
           (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// The selected chords and rests of the bar in the score's current voice, in bar order; the walk is copied
// first because the moves change the bar.
QVector<CScBaseNote*> SelectedNotes(CScBar* bar)
{
    QVector<CScBaseNote*> notes;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (IsNoteObject(sub) && sub->IsSelected() && sub->IsInCurrentVoice())
            notes.append(static_cast<CScBaseNote*>(sub));
    }
    return notes;
}

} // namespace

bool CScBar::MoveSelectedToVoice(int voice, int target)
{
    if (target < 1 || target > kVoiceCount)
        return false;
    const auto newVoice = static_cast<unsigned char>(target);
    QVector<unsigned char> touched;
    for (CScBaseNote* note : SelectedNotes(this)) {
        if (!note->IsInVoice(static_cast<unsigned char>(voice)) || note->GetVoice() == newVoice)
            continue;
        // Beams and tuplets join notes of one voice: the note lets go of them before it changes voice.
        if (note->GetBeam())
            note->SetBeamMode(1, false, false);
        for (int i = note->GetTupletCount() - 1; i >= 0; --i) {
            CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i));
            if (tuplet && !tuplet->ReleaseNote(note)) {
                note->RemoveTuplet(tuplet);
                tuplet->Delete(true);
            }
        }
        if (!touched.contains(note->GetVoice()))
            touched.append(note->GetVoice());
        // The note now is the target voice; serving it through the map as well would be double.
        if (note->GetVoiceMap().contains(target)) {
            CScBaseNote::VoiceMap map = note->GetVoiceMap();
            map.remove(target);
            note->SetVoiceMap(map);
        }
        note->Invalidate();
        note->SetVoice(newVoice);
        note->Invalidate();
    }
    if (touched.isEmpty())
        return false;
    touched.append(newVoice);
    ClearVoiceInfo();
    SortNotesByTime();
    for (unsigned char v : touched)
        UpdateVoiceStemDirections(v);
    UpdateLayout(0, false);
    return true;
}

bool CScBar::MoveSelectedToStaff(int direction)
{
    if (direction != 1 && direction != 2)
        return false;
    bool moved = false;
    for (CScBaseNote* note : SelectedNotes(this)) {
        if (auto* rest = qobject_cast<CScRest*>(note)) {
            CScBar* before = rest->GetViewBarInStaffStep();
            rest->MoveToStaff(static_cast<unsigned char>(direction));
            moved = moved || rest->GetViewBarInStaffStep() != before;
            continue;
        }
        auto* chord = qobject_cast<CScStem*>(note);
        if (!chord)
            continue;
        QVector<CScNoteHead*> heads;
        for (CScObject* sub = chord->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* head = qobject_cast<CScNoteHead*>(sub))
                heads.append(head);
        }
        for (CScNoteHead* head : heads) {
            CScBar* before = head->GetViewBarInStaffStep();
            head->SetViewStaff(static_cast<unsigned char>(direction));
            moved = moved || head->GetViewBarInStaffStep() != before;
        }
    }
    if (moved)
        Invalidate();
    return moved;
}

void CScBar::UpdateVoiceStemDirections(unsigned char voice)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNoteObject(sub))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if ((voice == 0 || note->GetVoice() == voice) && !note->IsIndependentStemDir())
            note->ApplyAutoDirection();
    }
}
