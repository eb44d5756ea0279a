#pragma once

#include "score/core/CScObjectList.h"

// The selection of a score: a list of selection items, each an alias standing for a selected object. It keeps
// the plain list kind "ObjL". The share the score objects need: the modes in which a click or a rubber band
// selects single objects, and taking an object out of the selection; selecting itself comes with the
// selection's own work.
class CScSelect : public CScObjectList
{
    Q_OBJECT

public:
    // 0 ordinary, 1 object select (a click takes the object alone, not what is linked to it), 2 rubber band.
    enum SelectMode
    {
        kModeNormal = 0,
        kModeObject = 1,
        kModeRect = 2,
    };

    Q_INVOKABLE explicit CScSelect(CScObject* superObject);

    int GetSelectMode() const { return m_nSelectMode; }
    void SetSelectMode(int mode) { m_nSelectMode = mode; }
    bool IsObjectSelectMode() const { return m_nSelectMode == kModeObject; }
    bool IsRectSelectMode() const { return m_nSelectMode == kModeRect; }

    // Adds an item for the object unless one stands for it already.
    void AddSelectObject(CScObject* object);
    // Removes every item standing for the object; with deselect the object's own selected state is cleared.
    // True when an item was removed.
    bool RemoveSelectObject(CScObject* object, bool deselect);
    bool IsObjectSelected(CScObject* object);

private:
    int m_nSelectMode = kModeNormal;
};
