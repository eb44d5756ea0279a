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
    // Every change of the chain marks the array stale (undo and redo included); a search of the array for a
    // null entry on each query made every column lookup walk all columns.
    if (!m_bArrayValid)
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
    // Inserted after the neighbour on the left, the run takes over its break: the break keeps standing after
    // the same music.
    CScGuideBar* markOwner = afterPrevious ? GetGuideBarAt(std::max(index - 1, 0)) : nullptr;
    const unsigned char mark = markOwner ? markOwner->GetLayoutMarkKind() : 0;
    CScGuideBar* lastInserted = nullptr;
    for (int i = 0; i < count; ++i) {
        CScGuideBar* column = CreateColumn(model);
        if (!column)
            break;
        InsertSubObjectAt(index + i, column);
        lastInserted = column;
    }
    RebuildGuideBarArray();
    if (mark != 0 && lastInserted) {
        markOwner->SetLayoutMarkKind(0);
        lastInserted->SetLayoutMarkKind(mark);
    }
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
    // When two breaks meet, the page break wins.
    if (mark != 0 && before && before->GetLayoutMarkKind() < mark)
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

void CScGuideStaff::RenumberGuideBars()
{
    const int count = GetGuideBarCount();
    for (int i = 0; i < count; ++i)
        GetGuideBarAt(i)->SetObjectID(static_cast<short>(i + 1));
    SetMaxSubObjectID(static_cast<unsigned short>(count));
}

QString CScGuideStaff::GetRehearsalLabel(int number, bool letters)
{
    number = std::max(number, 1);
    if (!letters)
        return QString::number(number);
    QString label;
    while (number > 0) {
        label.prepend(QChar('A' + (number - 1) % 26));
        number = (number - 1) / 26;
    }
    return label;
}

bool CScGuideStaff::ParseRehearsalNumber(const QString& text, int* number)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (!ok || value <= 0)
        return false;
    if (number)
        *number = value;
    return true;
}
