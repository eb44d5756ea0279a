#include "settings/drums/InstrumentCatalogueEntry.h"

#include "settings/drums/DefaultDrumTable.h"

namespace {

bool IsKey(int key)
{
    return key >= 0 && key < InstrumentCatalogueEntry::kKeyCount;
}

} // namespace

InstrumentCatalogueEntry::InstrumentCatalogueEntry() = default;

InstrumentCatalogueEntry::InstrumentCatalogueEntry(const CMString& name) : m_strName(name) {}

InstrumentCatalogueEntry::~InstrumentCatalogueEntry() = default;

void InstrumentCatalogueEntry::CreateDrumTable()
{
    m_pDrumTable = std::make_unique<std::array<CDrumInfo, kKeyCount>>();
    for (int key = 0; key < kKeyCount; ++key)
        (*m_pDrumTable)[key] = DefaultDrumTable::GetEntry(key);
}

CDrumInfo InstrumentCatalogueEntry::GetDrumInfo(int key) const
{
    return m_pDrumTable && IsKey(key) ? (*m_pDrumTable)[key] : CDrumInfo();
}

void InstrumentCatalogueEntry::SetDrumInfo(int key, const CDrumInfo& entry)
{
    if (m_pDrumTable && IsKey(key))
        (*m_pDrumTable)[key] = entry;
}
