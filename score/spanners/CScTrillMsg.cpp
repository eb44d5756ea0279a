#include "score/spanners/CScTrillMsg.h"

#include "score/core/KindCode.h"

CScTrillMsg::CScTrillMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kTrill);
}
