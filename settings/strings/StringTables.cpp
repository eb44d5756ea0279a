#include "settings/strings/StringTables.h"

#include "foundation/strings/CMStringList.h"

namespace {

constexpr int kTableCount = 12;
constexpr int kEntryCounts[kTableCount] = {1, 44, 5, 91, 366, 133, 57, 534, 411, 87, 25, 134};

struct TableEntry
{
    int nTable;
    int nId;
    const char* pszText;
};

constexpr TableEntry kEntries[] = {
#define CM_STRING_ENTRY(table, id, text) {table, id, text},
#include "settings/strings/StringTableData.inc"
#undef CM_STRING_ENTRY
};

// The data file must hold every id of every table exactly once, in order: a missing or doubled line would
// shift the texts of all later ids, which readers name by constant.
constexpr bool EntriesAreComplete()
{
    int nTable = 0;
    int nNextId = 0;
    for (const TableEntry& entry : kEntries) {
        if (nNextId == kEntryCounts[nTable]) {
            ++nTable;
            nNextId = 0;
        }
        if (nTable >= kTableCount || entry.nTable != nTable || entry.nId != nNextId)
            return false;
        ++nNextId;
    }
    return nTable == kTableCount - 1 && nNextId == kEntryCounts[nTable];
}
static_assert(EntriesAreComplete(), "StringTableData.inc must list every id of every table once, in order");

CMString gStringTable0[1];
CMString gStringTable1[44];
CMString gStringTable2[5];
CMString gStringTable3[91];
CMString gStringTable4[366];
CMString gStringTable5[133];
CMString gStringTable6[57];
CMString gStringTable7[534];
CMString gStringTable8[411];
CMString gStringTable9[87];
CMString gStringTable10[25];
CMString gStringTable11[134];

const CMStringList::TableRef kTables[kTableCount] = {
    {gStringTable0, 1},   {gStringTable1, 44},  {gStringTable2, 5},   {gStringTable3, 91},
    {gStringTable4, 366}, {gStringTable5, 133}, {gStringTable6, 57},  {gStringTable7, 534},
    {gStringTable8, 411}, {gStringTable9, 87},  {gStringTable10, 25}, {gStringTable11, 134},
};

// Fills the tables during static initialisation, table by table in id order, so that they are complete
// before main runs and never change afterwards.
struct StringTableBuilder
{
    StringTableBuilder()
    {
        for (const TableEntry& entry : kEntries)
            kTables[entry.nTable].pEntries[entry.nId] = CMString(QString::fromUtf8(entry.pszText));
    }
} gStringTableBuilder;

} // namespace

void CreateStringTableRegistry()
{
    CMStringList::SetTableSource(kTables, kTableCount);
    CMStringList::CreateGlobal();
}
