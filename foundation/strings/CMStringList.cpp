#include "foundation/strings/CMStringList.h"

#include <atomic>

namespace {

const CMStringList::TableRef* gpTableSource = nullptr;
int gnTableSourceCount = 0;

// Created and destroyed on the GUI thread; read on any thread (the recognition worker takes font names).
std::atomic<CMStringList*> gpStringList{nullptr};

} // namespace

CMStringList::CMStringList()
{
    AddAllTables();
}

CMStringList::~CMStringList() = default;

bool CMStringList::AddAllTables()
{
    for (int t = 0; t < gnTableSourceCount; ++t)
        AddTable(gpTableSource[t].pEntries, gpTableSource[t].nCount);
    return true;
}

void CMStringList::AddTable(CMString* table, int count)
{
    QVector<CMString*> entries;
    entries.reserve(qMax(count, 0));
    for (int id = 0; id < count; ++id)
        entries.append(table + id);
    m_tables.append(entries);
}

QVector<CMString*> CMStringList::GetTable(int t) const
{
    if (t < 0 || t >= m_tables.size())
        return QVector<CMString*>();
    return m_tables.at(t);
}

void CMStringList::SetTableSource(const TableRef* tables, int nTables)
{
    gpTableSource = tables;
    gnTableSourceCount = tables ? qMax(nTables, 0) : 0;
}

void CMStringList::CreateGlobal()
{
    if (gpStringList.load() == nullptr)
        gpStringList.store(new CMStringList);
}

void CMStringList::DeleteGlobal()
{
    delete gpStringList.exchange(nullptr);
}

CMStringList* CMStringList::GetGlobal()
{
    return gpStringList.load();
}

CMString LoadTableString(int table, int id)
{
    const CMStringList* registry = CMStringList::GetGlobal();
    if (registry == nullptr)
        return CMString();
    // The vector copy shares its data; the entry is copied out, so callers never hold a reference into a
    // table.
    const QVector<CMString*> entries = registry->GetTable(table);
    if (id < 0 || id >= entries.size())
        return CMString();
    return *entries.at(id);
}
