#include "score/barsymbols/CScGuideMsg.h"

#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"

CScGuideMsg::CScGuideMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kGuideMsg);
}

CScObject* CScGuideMsg::FindAliasIn(CScObject* bar)
{
    auto* list = qobject_cast<CScObjectList*>(bar);
    if (!list)
        return nullptr;
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
        if (alias && alias->GetObjectKind() == CScGuideMsgAlias::kKind && alias->GetOriginalMsg() == this)
            return alias;
    }
    return nullptr;
}
