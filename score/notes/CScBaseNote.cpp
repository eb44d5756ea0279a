#include "score/notes/CScBaseNote.h"

#include "score/core/KindCode.h"

CScBaseNote::CScBaseNote(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kBaseNote);
}

bool CScBaseNote::IsVoiceMember(int voice) const
{
    if (voice < 1 || voice > 8)
        return false;
    return voice == m_nVoice || (m_nVoiceMap & (1u << (voice - 1))) != 0;
}
