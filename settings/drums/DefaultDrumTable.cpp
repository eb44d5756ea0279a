#include "settings/drums/DefaultDrumTable.h"

#include <array>

namespace {

std::array<CDrumInfo, DefaultDrumTable::kKeyCount>& Entries()
{
    static std::array<CDrumInfo, DefaultDrumTable::kKeyCount> gEntries;
    return gEntries;
}

bool IsKey(int key)
{
    return key >= 0 && key < DefaultDrumTable::kKeyCount;
}

} // namespace

CDrumInfo DefaultDrumTable::GetEntry(int key)
{
    return IsKey(key) ? Entries()[key] : CDrumInfo();
}

void DefaultDrumTable::SetEntry(int key, const CDrumInfo& entry)
{
    if (IsKey(key))
        Entries()[key] = entry;
}

void DefaultDrumTable::Reset()
{
    Entries().fill(CDrumInfo());
}
