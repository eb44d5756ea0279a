/*
 * Loads three consecutive text lists and, for the first two, builds a table from text to position
 * along the way.
 */
#include "sound/dictionary/CSDIds.h"

bool CSDIds::ReadList(QIODevice* device, CMStringArray* list, QHash<QString, int>* index)
{
    quint32 count = 0;
    // Even an empty text takes its length byte, so a count above the bytes left fails before
    // reserve.
    if (!ReadCount(device, 1, &count))
        return false;
    list->reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        CMString text;
        if (!ReadString(device, &text))
            return false;
        // The size before Add is the position this text will get. For A, B, A the table holds A=0
        // and B=1.
        if (index && !index->contains(text))
            index->insert(text, list->GetSize());
        list->Add(text);
    }
    return true;
}

bool CSDIds::ReadBody(QIODevice* device)
{
    return ReadList(device, &m_instrumentIDs, &m_instrumentIndex) && ReadList(device, &m_soundIDs, &m_soundIndex) &&
           ReadList(device, &m_drumSets, nullptr);
}

void CSDIds::Clear()
{
    m_instrumentIDs.RemoveAll();
    m_soundIDs.RemoveAll();
    m_drumSets.RemoveAll();
    // The tables must go with the lists, or a lookup would return positions that no longer exist.
    m_soundIndex.clear();
    m_instrumentIndex.clear();
}
