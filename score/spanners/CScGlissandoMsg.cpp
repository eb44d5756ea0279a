#include "score/spanners/CScGlissandoMsg.h"

#include "score/core/KindCode.h"

CScGlissandoMsg::CScGlissandoMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kGlissando);
}
