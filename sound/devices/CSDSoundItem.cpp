#include "sound/devices/CSDSoundItem.h"

#include <algorithm>

CSDSoundItem::~CSDSoundItem()
{
    RemoveAll();
}

void CSDSoundItem::AddSoundItem(CSDSoundItem* item)
{
    if (m_children.Find(item) < 0)
        m_children.Add(item);
}

void CSDSoundItem::AddPatch(const CSDSynthName* sound)
{
    if (m_sounds.Find(sound) < 0)
        m_sounds.Add(sound);
}

void CSDSoundItem::AddInstrument(const CSDSynthName* instrument)
{
    if (m_instruments.Find(instrument) < 0)
        m_instruments.Add(instrument);
}

void CSDSoundItem::RemoveAll()
{
    m_sounds.RemoveAll();
    m_instruments.RemoveAll();
    DeleteRecords(m_children);
}

void CSDSoundItem::SortSoundItems()
{
    if (m_children.GetSize() < 2)
        return;
    std::vector<CSDSoundItem*> items;
    for (int i = 0; i < m_children.GetSize(); ++i)
        items.push_back(m_children.GetAt(i));
    std::sort(items.begin(), items.end(), [](const CSDSoundItem* a, const CSDSoundItem* b) {
        return a->GetName().compare(b->GetName(), Qt::CaseInsensitive) < 0;
    });
    for (int i = 0; i < int(items.size()); ++i)
        m_children.SetAt(i, items[i]);
}
