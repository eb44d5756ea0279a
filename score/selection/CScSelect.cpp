#include "score/selection/CScSelect.h"

#include "score/core/CScObjectAlias.h"

#include <QVector>

CScSelect::CScSelect(CScObject* superObject) : CScObjectList(superObject) {}

void CScSelect::AddSelectObject(CScObject* object)
{
    if (!object || IsObjectSelected(object))
        return;
    auto* item = new CScObjectAlias(this);
    item->SetOriginalObject(object);
    AddSubObject(item);
}

bool CScSelect::RemoveSelectObject(CScObject* object, bool deselect)
{
    if (!object)
        return false;
    // Collected first: removing unlinks the items the walk would follow.
    QVector<CScObject*> items;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        if (alias && alias->GetOriginalObject() == object)
            items.append(sub);
    }
    for (CScObject* item : items) {
        RemoveSubObject(item, false);
        item->DestroyObject();
    }
    if (deselect)
        object->SetFlag(kFlagSelected, false, false);
    return !items.isEmpty();
}

bool CScSelect::IsObjectSelected(CScObject* object)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        if (alias && alias->GetOriginalObject() == object)
            return true;
    }
    return false;
}
