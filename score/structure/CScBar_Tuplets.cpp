// Tuplets made over runs of a bar's notes, and what a bar does with the commands of a range selection.
#include "score/structure/CScBar.h"

#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPart.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QVector>

// Both ends must be in this bar and in one voice, in time order. All checks come before the tuplet
// is created, so a null result leaves the bar as it was.
CScTuplet* CScBar::CreateTupletOverNotes(CScBaseNote* first, CScBaseNote* last)
{
    if (!first || !last || first->GetSuperBar() != this || last->GetSuperBar() != this ||
        first->GetVoice() != last->GetVoice() || last->GetTimePosition() < first->GetTimePosition())
        return nullptr;
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    const int count = defaults ? defaults->GetNoneStandardTupletValue1() : 0;
    const int inTimeOf = defaults ? defaults->GetNoneStandardTupletValue2() : 0;
    if (count <= 0 || inTimeOf <= 0)
        return nullptr;
    int written = 0;
    // Follows the voice from first to last, adding up written lengths. Running out of notes before
    // last is reached, or meeting a note already in a tuplet, refuses the whole run, so tuplets do
    // not nest here.
    for (CScBaseNote* note = first;; note = note->GetNextSameVoiceNote(false)) {
        if (!note || note->GetTupletCount() > 0)
            return nullptr;
        written += note->GetDuration(false);
        if (note == last)
            break;
    }
    // The run sounds for inTimeOf/count of its written length; it has to end inside the column.
    CScGuideBar* column = GetSuperGuideBar();
    const int length = column ? column->GetBarDuration() : GetGuideBarMaxDuration();
    // For three notes in the time of two, three eighths of 240 are written as 720 and sound for
    // 720 * 2 / 3 = 480. Starting at 1440 in a column of 1920 they just fit; at 1560 they would
    // end at 2040 and are refused. Multiplying first keeps the integer division from losing the
    // ratio.
    if (written <= 0 || first->GetTimePosition() + written * inTimeOf / count > length)
        return nullptr;
    CScPart* part = first->GetPart();
    auto* tuplet = part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
    if (!tuplet)
        return nullptr;
    tuplet->SetNotes(first, last);
    // Runs at once, after the notes have been attached, so that the layout already sees them as a
    // tuplet.
    UpdateLayout(first->GetVoice(), false);
    return tuplet;
}

int CScBar::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("DSPl")) {
        // The score's new dynamic and articulation values reach the marks that play with them: the bar's
        // dynamics and the marks of its chords and rests.
        for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsDeleted())
                continue;
            if (auto* note = qobject_cast<CScBaseNote*>(sub)) {
                for (CScNoteMarkMsg* mark : note->GetNoteMarks())
                    mark->SetAttribute(code, value, data);
            } else {
                sub->SetAttribute(code, value, data);
            }
        }
        return 0;
    }
    // Other codes go to the base list unchanged. For this one, value carries the voice, with 0
    // standing for all voices.
    if (code != MakeActionCode("DelO"))
        return CScObjectList::SetAttribute(code, value, data);
    const unsigned char voice = static_cast<unsigned char>(value);
    // The objects are gathered first and deleted afterwards, because deleting during the walk
    // would disturb the links it follows.
    QVector<CScObject*> doomed;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        const bool note = sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest);
        // Lyrics go whatever voice was asked for; the voice filter applies only to chords and
        // rests.
        if ((note && (voice == 0 || sub->GetVoice() == voice)) || sub->IsKindOf(ScKind::kLyric))
            doomed.append(sub);
    }
    if (doomed.isEmpty())
        return 0;
    Invalidate();
    for (CScObject* object : doomed) {
        // Deleting one object may take another of the list with it, so each is checked again just
        // before its turn.
        if (!object->IsDeleted())
            object->Delete(true);
    }
    // Reports to the caller that something was removed, by setting the byte at index 16. A
    // non-null data must therefore point to at least 17 bytes; when nothing was found the byte
    // stays untouched.
    if (data)
        static_cast<unsigned char*>(data)[16] = 1;
    // This layout may be deferred, so a range command over several bars inside a multi-bar edit
    // lays each bar out once at the end.
    UpdateLayout(voice, true);
    return 0;
}
