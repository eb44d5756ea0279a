#pragma once

#include <QHash>

class CScObject;

// The copy map of one copy or paste: each old object with the new object made for it, so that an object
// linked from several copied notes (a beam, a tuplet, a slur, a tie) is copied once and the copies link to
// one another as the originals did.
class CPtrConvertor
{
public:
    void AddPair(CScObject* oldObject, CScObject* newObject);
    // Null when no copy was recorded.
    CScObject* GetNewObject(CScObject* oldObject) const;
    int GetCount() const { return m_pairs.size(); }
    // After a paste or a read, inside the caller's transaction: every new connecting object (beam, tremolo,
    // tie, slur, tuplet) that lacks its linked ends is deleted, and every beam that now crosses a bar line is
    // cut there. Answers how many objects were deleted.
    int DeleteUnlinkedObjects();

private:
    QHash<CScObject*, CScObject*> m_pairs;
};
