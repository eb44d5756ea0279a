#include "score/spanners/CScOtherLineMsg.h"

#include "score/core/KindCode.h"

CScOtherLineMsg::CScOtherLineMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kOtherLine);
}
