#include "score/selection/CScSelect.h"

CScSelect::CScSelect(CScObject* superObject) : CScObjectList(superObject) {}

void CScSelect::SelectObject(CScObject* object, int modifiers, bool record)
{
    if (modifiers == 0)
        ClearSelection(record);
    AddSelectObject(object, false);
}

void CScSelect::AddSelectObject(CScObject* object, bool force)
{
    if (!object || IsSelectedObject(object))
        return;
    if (!object->IsVisible() && !force)
        return;
    m_selected.append(object);
    object->SetSelected(true);
}

void CScSelect::RemoveSelectObject(CScObject* object, bool)
{
    for (int i = m_selected.size() - 1; i >= 0; --i) {
        if (m_selected[i] == object)
            m_selected.removeAt(i);
    }
    if (object)
        object->SetSelected(false);
}

void CScSelect::ClearSelection(bool)
{
    const QList<QPointer<CScObject>> selected = m_selected;
    m_selected.clear();
    for (const QPointer<CScObject>& object : selected) {
        if (object)
            object->SetSelected(false);
    }
}

int CScSelect::GetSelectedCount() const
{
    int count = 0;
    for (const QPointer<CScObject>& object : m_selected)
        count += object ? 1 : 0;
    return count;
}

CScObject* CScSelect::GetSelectedObject(int index) const
{
    int i = 0;
    for (const QPointer<CScObject>& object : m_selected) {
        if (object && i++ == index)
            return object.data();
    }
    return nullptr;
}

bool CScSelect::IsSelectedObject(CScObject* object) const
{
    for (const QPointer<CScObject>& selected : m_selected) {
        if (object && selected == object)
            return true;
    }
    return false;
}
