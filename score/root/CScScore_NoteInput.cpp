// Step-time note input: chords and rests put at the caret, and chords and rests turned into each other.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"

namespace {

constexpr int kChangeDurationCode = MakeActionCode("CLDu");
// Where the dots of a new chord start, in model units right of its heads.
constexpr short kNewChordDotX = 44;

// What a converted note takes over from the one it replaces: flags (recorded), colour, place in time and on
// the staff, voice; the selection stays with neither.
void CopyNotePlace(CScBaseNote* from, CScBaseNote* to, bool restStaffPlace)
{
    to->SetFlags(static_cast<int>(from->GetFlag()), true);
    to->SetSelected(false);
    to->SetColor(from->GetColor(), true);
    to->SetTimePosition(from->GetStoredTimePosition());
    to->SetTimeSliceOffsetX(from->GetTimeSliceOffsetX());
    if (restStaffPlace) {
        to->SetStaffStep(0);
        to->SetStaffStepOffsetY(0);
    } else {
        to->SetStaffStep(from->GetStaffStep());
        to->SetStaffStepOffsetY(from->GetStaffStepOffsetY());
    }
    to->SetLinePosYStep(from->GetLinePosYStep());
    to->SetLinePosYOffset(from->GetLinePosYOffset());
    to->SetVoice(from->GetVoice());
}

// The tuplets of the old note become the new note's, with their ends moved over.
void MoveTuplets(CScBaseNote* from, CScBaseNote* to)
{
    while (from->GetTupletCount() > 0) {
        CScTuplet* tuplet = from->GetTuplet(0);
        if (!tuplet)
            break;
        to->AddTuplet(tuplet);
        if (tuplet->GetFirstNote() == from)
            tuplet->SetFirstNote(to);
        if (tuplet->GetLastNote() == from)
            tuplet->SetLastNote(to);
        from->RemoveTuplet(tuplet);
    }
}

// The old note goes (with invalidation) and the new one stands where it stood.
void ReplaceNote(CScBar* bar, CScBaseNote* old, CScBaseNote* replacement)
{
    CScObject* before = old->GetPrevObject();
    old->Delete(true);
    if (before && before->GetSuperObject() == bar)
        bar->InsertSubObjectAfter(before, replacement);
    else
        bar->InsertSubObjectAt(0, replacement);
}

void FinishConvertedNote(CScBaseNote* note)
{
    for (int t = 0; t < note->GetTupletCount(); ++t) {
        if (CScTuplet* tuplet = note->GetTuplet(static_cast<short>(t)))
            tuplet->UpdateLayout();
    }
    if (note->GetBeam())
        note->SetBeamMode(1, false, false);
    if (auto* chord = qobject_cast<CScStem*>(note)) {
        if (chord->GetDotCount() > 0)
            chord->ArrangeDots();
        chord->UpdateStemLayout();
    }
    note->ResetCachedRect();
    note->Invalidate();
}

// The subject of a selection item: a note head stands for its chord.
CScBaseNote* SubjectNote(CScSelectItem* item)
{
    auto* objectItem = qobject_cast<CScSelectObjectItem*>(item);
    CScObject* object = objectItem ? objectItem->GetSelectObject() : item->GetFirstSelectedSubject();
    if (auto* head = qobject_cast<CScNoteHead*>(object))
        return head->GetSuperStem();
    return qobject_cast<CScBaseNote*>(object);
}

void ChangeDuration(CScBaseNote* note, int code, unsigned char voice)
{
    // The record of the duration change: byte 1, the code, then two zero words.
    unsigned char record[10] = {1, static_cast<unsigned char>(code), 0, 0, 0, 0, 0, 0, 0, 0};
    note->SetAttribute(kChangeDurationCode, voice, record);
}

} // namespace

CScBaseNote* CScScore::ConvertRestToChord(CScBaseNote* rest, int code)
{
    CScBar* bar = rest ? rest->GetSuperBar() : nullptr;
    if (!bar || !qobject_cast<CScRest*>(rest))
        return nullptr;
    rest->SetBeamMode(1, false, false);
    auto* chord = qobject_cast<CScStem*>(CreateScObject(&CScStem::staticMetaObject, bar));
    if (!chord)
        return nullptr;
    auto* head = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
    if (head)
        chord->InsertNoteHead(head);
    CopyNotePlace(rest, chord, false);
    if (code < 0) {
        chord->SetNoteDuration(rest->GetNoteType(), rest->GetDotCount());
    } else {
        chord->SetDotPosX(kNewChordDotX);
        chord->SetStemDirection(1, false);
        chord->SetNoteDuration(static_cast<unsigned char>(code), 0);
        chord->SetPosX(rest->GetPosX());
        chord->SetPosY(0);
    }
    MoveTuplets(rest, chord);
    ReplaceNote(bar, rest, chord);
    FinishConvertedNote(chord);
    Invalidate();
    return chord;
}

CScBaseNote* CScScore::ConvertChordToRest(CScBaseNote* chord, int code)
{
    CScBar* bar = chord ? chord->GetSuperBar() : nullptr;
    if (!bar || !qobject_cast<CScStem*>(chord))
        return nullptr;
    chord->SetBeamMode(1, false, false);
    auto* rest = qobject_cast<CScRest*>(CreateScObject(&CScRest::staticMetaObject, bar));
    if (!rest)
        return nullptr;
    CopyNotePlace(chord, rest, true);
    if (code < 0) {
        rest->SetNoteDuration(chord->GetNoteType(), chord->GetDotCount());
    } else {
        rest->SetNoteDuration(static_cast<unsigned char>(code), 0);
        rest->SetPosX(chord->GetPosX());
        rest->SetPosY(0);
    }
    MoveTuplets(chord, rest);
    ReplaceNote(bar, chord, rest);
    FinishConvertedNote(rest);
    bar->Invalidate();
    Invalidate();
    return rest;
}

void CScScore::SetSelectionToRests(int code)
{
    const unsigned char voice = GetHeadVoice()->GetCurrentVoice();
    for (CScSelectItem* item : GetSelect()->GetItems()) {
        CScBaseNote* note = SubjectNote(item);
        if (!note)
            continue;
        if (qobject_cast<CScStem*>(note))
            ConvertChordToRest(note, code);
        else if (note->GetNoteType() != code)
            ChangeDuration(note, code, voice);
    }
}

void CScScore::SetSelectionToChords(int code)
{
    const unsigned char voice = GetHeadVoice()->GetCurrentVoice();
    for (CScSelectItem* item : GetSelect()->GetItems()) {
        CScBaseNote* note = SubjectNote(item);
        if (!note)
            continue;
        if (qobject_cast<CScRest*>(note))
            ConvertRestToChord(note, code);
        else if (note->GetNoteType() != code)
            ChangeDuration(note, code, voice);
    }
}
