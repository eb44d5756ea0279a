#pragma once

#include <QHash>
#include <QVector>

class CScObject;

// The copy map of one copy or paste: each old object with the new object made for it, so that an object
// linked from several copied notes (a beam, a tuplet, a slur, a tie, a multi-note fermata) is copied once and
// the copies link to one another as the originals did.
//
// Pairs stay in the order they were added; a source may be added more than once, and the first pair added
// for it is the one every lookup answers. The map owns nothing: the objects belong to their trees, and
// RemoveAll leaves them where they are. A lookup is one hash probe, so a paste of thousands of linked notes
// does not walk the pairs for every link.
class CPtrConvertor
{
public:
    CPtrConvertor() = default;
    virtual ~CPtrConvertor() = default;

    void AddPair(CScObject* oldObject, CScObject* newObject);
    // A copy of the object under super (not yet in super's chain), its links mapped through this map: a
    // chord or rest copies its beam, tuplets and multi-note fermata once for all the notes that share them.
    // The pair is recorded. Null when the class cannot be created.
    CScObject* CloneInto(CScObject* source, CScObject* super);
    // The copy of the first pair added for the object; null when none was.
    CScObject* GetNewObject(const CScObject* oldObject) const;
    int GetCount() const { return m_pairs.size(); }
    // The copy of the pair at a position in adding order; null outside 0 .. count - 1.
    CScObject* GetNewObjectAt(short index) const;
    // Forgets every pair; the objects stay in their trees.
    void RemoveAll();
    // After a paste or a read, inside the caller's transaction: every new connecting object (beam, tremolo,
    // tie, slur, tuplet, multi-note fermata) that lacks its linked ends is deleted, and every beam that now
    // crosses a bar line is cut there. Answers how many objects were deleted.
    int DeleteUnlinkedObjects();

private:
    QVector<QPair<CScObject*, CScObject*>> m_pairs;
    // Source -> position of its first pair.
    QHash<const CScObject*, int> m_first;
};
