#include "score/spacing/CScGuideStaff.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/spacing/CScGuideBar.h"

#include <algorithm>

CScGuideStaff::CScGuideStaff(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kGuideStaff);
}

void CScGuideStaff::OnSubObjectChainChanged()
{
    CScObjectList::OnSubObjectChainChanged();
    m_bArrayValid = false;
}

void CScGuideStaff::RebuildGuideBarArray()
{
    m_arColumns.clear();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* column = qobject_cast<CScGuideBar*>(sub))
            m_arColumns.append(column);
    }
    m_bArrayValid = true;
}

void CScGuideStaff::EnsureArray()
{
    if (!m_bArrayValid || m_arColumns.contains(nullptr))
        RebuildGuideBarArray();
}

int CScGuideStaff::GetGuideBarCount()
{
    EnsureArray();
    return m_arColumns.size();
}

CScGuideBar* CScGuideStaff::GetGuideBarAt(int index)
{
    EnsureArray();
    return index >= 0 && index < m_arColumns.size() ? m_arColumns.at(index) : nullptr;
}

int CScGuideStaff::GetGuideBarIndex(CScGuideBar* column)
{
    EnsureArray();
    return m_arColumns.indexOf(column);
}

CScGuideBar* CScGuideStaff::CreateColumn(CScGuideBar* model)
{
    auto* column = qobject_cast<CScGuideBar*>(CreateScObject(&CScGuideBar::staticMetaObject, this));
    if (column && model)
        column->SetBarTime(model->GetBarTime(), false);
    return column;
}

void CScGuideStaff::AddGuideBars(int count)
{
    if (count <= 0)
        return;
    CScGuideBar* oldLast = GetGuideBarAt(GetGuideBarCount() - 1);
    CScGuideBar* newLast = nullptr;
    for (int i = 0; i < count; ++i) {
        CScGuideBar* column = CreateColumn(oldLast);
        if (!column)
            break;
        AddSubObject(column);
        newLast = column;
    }
    RebuildGuideBarArray();
    if (oldLast && newLast) {
        const unsigned char mark = oldLast->GetLayoutMarkKind();
        if (mark != 0) {
            oldLast->SetLayoutMarkKind(0);
            newLast->SetLayoutMarkKind(mark);
        }
    }
}

void CScGuideStaff::InsertGuideBars(int index, int count, bool afterPrevious)
{
    if (count <= 0)
        return;
    const int columns = GetGuideBarCount();
    index = std::clamp(index, 0, columns);
    CScGuideBar* before = GetGuideBarAt(index - 1);
    CScGuideBar* after = GetGuideBarAt(index);
    CScGuideBar* model = (afterPrevious || !after) ? before : after;
    if (!model)
        model = after;
    for (int i = 0; i < count; ++i) {
        CScGuideBar* column = CreateColumn(model);
        if (!column)
            break;
        InsertSubObjectAt(index + i, column);
    }
    RebuildGuideBarArray();
}

void CScGuideStaff::DeleteGuideBars(int index, int count)
{
    const int columns = GetGuideBarCount();
    if (count <= 0 || index < 0 || index >= columns)
        return;
    count = std::min(count, columns - index);
    CScGuideBar* lastDeleted = GetGuideBarAt(index + count - 1);
    CScGuideBar* before = GetGuideBarAt(index - 1);
    const unsigned char mark = lastDeleted ? lastDeleted->GetLayoutMarkKind() : 0;
    if (mark != 0 && before)
        before->SetLayoutMarkKind(mark);
    QVector<CScGuideBar*> doomed;
    for (int i = 0; i < count; ++i)
        doomed.append(GetGuideBarAt(index + i));
    for (CScGuideBar* column : doomed) {
        if (column)
            column->Delete(false);
    }
    RebuildGuideBarArray();
}
