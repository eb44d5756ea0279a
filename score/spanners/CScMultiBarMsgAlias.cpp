#include "score/spanners/CScMultiBarMsgAlias.h"

#include "score/core/KindCode.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/structure/CScBar.h"

CScMultiBarMsgAlias::CScMultiBarMsgAlias(CScObject* superObject) : CScObjectAlias(superObject)
{
    SetObjectKind(ScKind::kMultiBarMsgAlias);
}

CScMultiBarMsg* CScMultiBarMsgAlias::GetOriginalMsg() const
{
    return qobject_cast<CScMultiBarMsg*>(GetOriginalObject());
}

bool CScMultiBarMsgAlias::IsEndAlias()
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    return spanner && spanner->GetInterBarNum() > 0 && spanner->GetEndBar() == GetSuperObject();
}

CScMultiBarMsgAlias* CScMultiBarMsgAlias::FindAliasIn(CScBar* bar, CScMultiBarMsg* spanner)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
        if (alias && alias->GetOriginalObject() == spanner)
            return alias;
    }
    return nullptr;
}
