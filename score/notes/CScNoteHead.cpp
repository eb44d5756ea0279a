#include "score/notes/CScNoteHead.h"

#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"

CScNoteHead::CScNoteHead(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kNoteHead);
}

CScStem* CScNoteHead::GetSuperStem()
{
    CScObject* super = GetSuperObject();
    return super && super->IsKindOf(ScKind::kStem) ? qobject_cast<CScStem*>(super) : nullptr;
}

unsigned char CScNoteHead::GetVoice()
{
    CScStem* stem = GetSuperStem();
    return stem ? stem->GetVoice() : 0;
}

void CScNoteHead::SetStaffStepOffsetY(short)
{
    CScObjectList::SetStaffStepOffsetY(0);
}
