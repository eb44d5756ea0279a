#pragma once

#include "foundation/core/CMString.h"

#include <QVector>

// The registry of the process-wide string tables. Every fixed text of the program is read through
// LoadTableString(table, id); the table number is the table's place in the order of registration. The
// registry only points at the tables' entries: the tables themselves are static arrays that outlive it.
class CMStringList
{
public:
    // One table as the layer that owns the texts hands it over: its first entry and its entry count.
    struct TableRef
    {
        CMString* pEntries;
        int nCount;
    };

    // Registers the tables of the table source (see SetTableSource), in their order.
    CMStringList();
    virtual ~CMStringList();

    bool AddAllTables();
    void AddTable(CMString* table, int count);
    // A copy of the pointer vector of table t; empty for a table number that was never registered.
    QVector<CMString*> GetTable(int t) const;

    // The texts live in a higher layer; it names its tables here once at start-up, before CreateGlobal. The
    // array must stay valid for as long as registries are built from it.
    static void SetTableSource(const TableRef* tables, int nTables);

    static void CreateGlobal();
    static void DeleteGlobal();
    static CMStringList* GetGlobal();

private:
    QVector<QVector<CMString*>> m_tables;
};

// A copy of entry id of string table number table; the empty string when no registry exists, and for a table
// or id outside the registered tables, so that a wrong number never reads outside an array.
CMString LoadTableString(int table, int id);
