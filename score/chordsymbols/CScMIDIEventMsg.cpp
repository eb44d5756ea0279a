#include "score/chordsymbols/CScMIDIEventMsg.h"

#include "score/core/KindCode.h"
#include "score/effects/CScMarkEffects.h"

CScMIDIEventMsg::CScMIDIEventMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMIDIEvent);
}

int CScMIDIEventMsg::GetShortMsg() const
{
    CScBaseEffect* effect = GetEffect();
    if (effect && effect->GetKind() == CScMIDIEventEffect::kKind)
        return static_cast<CScMIDIEventEffect*>(effect)->GetShortMsg();
    return CScMIDIEventEffect::kDefaultShortMsg;
}

void CScMIDIEventMsg::SetShortMsg(int message)
{
    // Effects are replaced whole; the object takes the new one.
    auto* effect = new CScMIDIEventEffect;
    effect->SetShortMsg(message);
    SetEffect(effect);
}
