#include "score/selection/CScSelect.h"

#include "score/core/CScObjectAlias.h"

#include <QVector>

CScSelect::CScSelect(CScObject* superObject) : CScObjectList(superObject) {}

void CScSelect::SelectObject(CScObject* object, int modifiers, bool record)
{
    if (modifiers == 0)
        ClearSelection(record);
    AddSelectObject(object, false);
}

void CScSelect::AddSelectObject(CScObject* object, bool force)
{
    if (!object || IsObjectSelected(object))
        return;
    if (!object->IsVisible() && !force)
        return;
    auto* item = new CScObjectAlias(this);
    item->SetOriginalObject(object);
    AddSubObject(item);
    object->SetSelected(true);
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

void CScSelect::ClearSelection(bool)
{
    QVector<CScObject*> objects;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        if (alias && alias->GetOriginalObject())
            objects.append(alias->GetOriginalObject());
    }
    for (CScObject* object : objects)
        RemoveSelectObject(object, true);
}

bool CScSelect::IsObjectSelected(CScObject* object) const
{
    if (!object)
        return false;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        if (alias && alias->GetOriginalObject() == object)
            return true;
    }
    return false;
}

int CScSelect::GetSelectedCount() const
{
    int count = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        count += alias && alias->GetOriginalObject() ? 1 : 0;
    }
    return count;
}

CScObject* CScSelect::GetSelectedObject(int index) const
{
    int i = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        if (alias && alias->GetOriginalObject() && i++ == index)
            return alias->GetOriginalObject();
    }
    return nullptr;
}
