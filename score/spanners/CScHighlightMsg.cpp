#include "score/spanners/CScHighlightMsg.h"

#include "score/core/KindCode.h"

CScHighlightMsg::CScHighlightMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kHighlight);
}
