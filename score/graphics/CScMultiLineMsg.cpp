#include "score/graphics/CScMultiLineMsg.h"

#include "score/core/KindCode.h"

CScMultiLineMsg::CScMultiLineMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMultiLine);
}
