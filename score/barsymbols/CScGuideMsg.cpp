#include "score/barsymbols/CScGuideMsg.h"

#include <QVector>
#include "score/structure/CScBar.h"
#include "score/staves/CScStaff.h"
#include "score/spacing/CScGuideBar.h"
#include "score/parts/CScPartList.h"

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

namespace {

// The bars of the symbol's column, one per staff of its part list.
QVector<CScBar*> ColumnBars(CScObject* symbol)
{
    QVector<CScBar*> bars;
    auto* column = qobject_cast<CScGuideBar*>(symbol->GetSuperObject());
    auto* partList = column ? qobject_cast<CScPartList*>(column->GetSuperObjectOfKind(ScKind::kPartList)) : nullptr;
    const int index = column ? column->GetBarIndex() : -1;
    for (int s = 0; partList && index >= 0 && s < partList->GetStaffCount(); ++s) {
        if (CScBar* bar = partList->GetStaffAt(s)->GetBarAt(index))
            bars.append(bar);
    }
    return bars;
}

} // namespace

void CScGuideMsg::CreateAliases()
{
    for (CScBar* bar : ColumnBars(this)) {
        CScStaff* staff = bar->GetStaff();
        if (!staff || !staff->IsGuideMsgShow() || FindAliasIn(bar))
            continue;
        auto* alias = new CScGuideMsgAlias(bar);
        alias->SetOriginalMsg(this);
        bar->AddSubObject(alias);
    }
}

void CScGuideMsg::DeleteAliases()
{
    for (CScBar* bar : ColumnBars(this)) {
        if (CScObject* alias = FindAliasIn(bar))
            alias->Delete(true);
    }
}
