#pragma once

#include "score/core/CScObjectList.h"

class CScStaffNameMsg;

// The staff names of one staff (kind "STNS"), embedded in the staff: index 0 the full name, index 1 the name
// of later systems. Reached through the staff.
class CScStaffNameList : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScStaffNameList(CScObject* superObject);

    CScStaffNameMsg* GetStaffNameAt(int index);
    int GetStaffNameCount();
    // Index of a name in the list, -1 when it is not one of them.
    int GetStaffNameIndex(CScObject* name);

    // Only staff names are read into the list; other kinds are skipped like unknown kinds.
    bool ReadSubObject(QIODevice* device, int kind, int length, void* context) override;
};
