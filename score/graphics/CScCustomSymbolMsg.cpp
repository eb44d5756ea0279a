#include "score/graphics/CScCustomSymbolMsg.h"

#include "score/core/KindCode.h"

CScCustomSymbolMsg::CScCustomSymbolMsg(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kCustomSymbol);
}

void CScCustomSymbolMsg::CopyData(CScObject* other)
{
    if (!other || other == this)
        return;
    CopyBaseData(other);
    CopySubObjects(other);
}
