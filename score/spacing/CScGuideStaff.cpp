#include "score/spacing/CScGuideStaff.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScLayoutMarkMsg.h"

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

void CScGuideStaff::RebuildColumnArray()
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
        RebuildColumnArray();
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

namespace {

// The column's layout mark taken out of its chain (recorded), to be given to the column that ends the same
// music once the bars have changed.
CScLayoutMarkMsg* UnlinkLayoutMark(CScGuideBar* column)
{
    auto* mark = column ? qobject_cast<CScLayoutMarkMsg*>(column->GetLayoutMark()) : nullptr;
    if (mark)
        column->RemoveSubObject(mark, false);
    return mark;
}

} // namespace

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
    // A break that stood after the old last bar stands after the new last bar.
    CScLayoutMarkMsg* mark = UnlinkLayoutMark(oldLast);
    CScGuideBar* newLast = nullptr;
    for (int i = 0; i < count; ++i) {
        CScGuideBar* column = CreateColumn(oldLast);
        if (!column)
            break;
        AddSubObject(column);
        newLast = column;
    }
    RebuildColumnArray();
    if (CScGuideBar* owner = newLast ? newLast : oldLast)
        owner->TakeLayoutMark(mark);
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
    CScLayoutMarkMsg* mark = UnlinkLayoutMark(markOwner);
    CScGuideBar* lastInserted = nullptr;
    for (int i = 0; i < count; ++i) {
        CScGuideBar* column = CreateColumn(model);
        if (!column)
            break;
        InsertSubObjectAt(index + i, column);
        lastInserted = column;
    }
    RebuildColumnArray();
    if (CScGuideBar* owner = lastInserted ? lastInserted : markOwner)
        owner->TakeLayoutMark(mark);
}

void CScGuideStaff::RemoveGuideBars(int index, int count)
{
    const int columns = GetGuideBarCount();
    if (count <= 0 || index < 0 || index >= columns)
        return;
    count = std::min(count, columns - index);
    CScGuideBar* before = GetGuideBarAt(index - 1);
    // The break after the last deleted bar goes to the bar before the run; when two breaks meet there, the
    // page break wins. Without a bar before, it goes with the bars.
    CScLayoutMarkMsg* mark = before ? UnlinkLayoutMark(GetGuideBarAt(index + count - 1)) : nullptr;
    QVector<CScGuideBar*> doomed;
    for (int i = 0; i < count; ++i)
        doomed.append(GetGuideBarAt(index + i));
    for (CScGuideBar* column : doomed) {
        if (column)
            column->Delete(false);
    }
    RebuildColumnArray();
    if (before)
        before->TakeLayoutMark(mark);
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
