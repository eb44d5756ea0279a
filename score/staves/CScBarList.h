#pragma once

#include "score/core/CScObjectList.h"

class CScBar;
class CScStaff;

// The bars of one staff (kind "BARS"), embedded in the staff: its i-th sub-object is the bar of column i. Its
// object id is always 0. Any change of its chain (edits, undo, redo) marks its staff's bar array stale.
class CScBarList : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScBarList(CScObject* superObject);

    CScStaff* GetStaff() const;
    CScBar* GetBarAt(int index);

    // Only bars are read into a bar list; other kinds are skipped like unknown kinds.
    bool ReadSubObject(QIODevice* device, int kind, int length, void* context) override;
    void AddSubObject(CScObject* object) override;

protected:
    void OnSubObjectChainChanged() override;
};
