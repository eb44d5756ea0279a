#pragma once

#include "score/core/CScObject.h"

// A symbol that belongs to a whole bar column (kind "GMsg"): stored once as a child of the column and shown
// in the bars through aliases ("GMAs"). The share the object core needs: finding the alias of the symbol in a
// bar. Alias upkeep, drawing and the leaf symbols are completed with the bar-level symbols.
class CScGuideMsg : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScGuideMsg(CScObject* superObject = nullptr);

    // The first "GMAs" sub-object of the bar that stands for this symbol; null when none or for a null bar.
    CScObject* FindAliasIn(CScObject* bar);
    // An alias in the column's bar of every staff that shows bar-level symbols (a bar that has one keeps
    // it); the aliases of every staff's bar are deleted (with invalidation). Nothing outside a column.
    void CreateAliases();
    void DeleteAliases();
    // The number its column gives it before writing, by which the per-staff aliases find it again.
    int GetGuideMsgID() const { return m_nGuideMsgID; }
    void SetGuideMsgID(int id) { m_nGuideMsgID = id; }
    // Object flag 8: the symbol acts but is not drawn (recorded).
    static constexpr unsigned int kFlagUnDrawed = 1u << 8;
    bool IsUnDrawed() const { return GetFlag(kFlagUnDrawed); }
    void SetUnDrawed(bool on) { SetFlag(kFlagUnDrawed, on, true); }

private:
    int m_nGuideMsgID = 0;
};
