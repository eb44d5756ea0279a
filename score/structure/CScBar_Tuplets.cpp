// Tuplets made over runs of a bar's notes.
#include "score/structure/CScBar.h"

#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPart.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "settings/prefs/CScTupletDefInfo.h"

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
    if (written <= 0 || first->GetTimePosition() + written * inTimeOf / count > length)
        return nullptr;
    CScPart* part = first->GetPart();
    auto* tuplet = part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
    if (!tuplet)
        return nullptr;
    tuplet->SetNotes(first, last);
    UpdateLayout(first->GetVoice(), false);
    return tuplet;
}
