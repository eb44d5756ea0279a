/*
 * Keeps two word arrays in step, so that one index names both values of a pair.
 */
#include "sound/player/CChannelTable.h"

CChannelTable::~CChannelTable() = default;

void CChannelTable::Add(short a, short b)
{
    m_First.Add(a);
    m_Second.Add(b);
}

void CChannelTable::RemoveAll()
{
    m_First.RemoveAll();
    m_Second.RemoveAll();
}

short CChannelTable::GetAt(int index) const
{
    return index >= 0 && index < m_Second.GetSize() ? m_Second.GetAt(index) : -1;
}
