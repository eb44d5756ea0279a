#include "score/graphics/CScCustomSymbolMsg.h"

#include "score/core/KindCode.h"

CScCustomSymbolMsg::CScCustomSymbolMsg(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kCustomSymbol);
}
