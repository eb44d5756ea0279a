#pragma once

#include "foundation/core/CMPoint.h"
#include "score/core/CScObjectList.h"

// The selection of a score: a list of selection items, each an alias standing for a selected object (the
// object carries the selected flag while it is selected). It keeps the plain list kind "ObjL". The share the
// score objects and the curves need: the modes in which a click or a rubber band selects single objects,
// selecting, adding and taking out objects, whether several are selected, and the last mouse point of a
// drag; the rest comes with the selection's own work.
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
        kModePage = 3,  // the selection starts with a page item
        kModeRange = 4, // a range of bars
    };

    Q_INVOKABLE explicit CScSelect(CScObject* superObject);

    int GetSelectMode() const { return m_nSelectMode; }
    void SetSelectMode(int mode) { m_nSelectMode = mode; }
    bool IsObjectSelectMode() const { return m_nSelectMode == kModeObject; }
    bool IsRectSelectMode() const { return m_nSelectMode == kModeRect; }
    bool IsPageSelectMode() const { return m_nSelectMode == kModePage; }
    bool IsRangeSelectMode() const { return m_nSelectMode == kModeRange; }

    // modifiers 0 replaces the selection; any other keeps it and adds the object.
    void SelectObject(CScObject* object, int modifiers, bool record);
    // Adds an item for the object unless one stands for it already; a hidden object only when forced.
    void AddSelectObject(CScObject* object, bool force = false);
    // Removes every item standing for the object; with deselect the object's own selected state is cleared.
    // True when an item was removed.
    bool RemoveSelectObject(CScObject* object, bool deselect);
    void ClearSelection(bool record);
    bool IsObjectSelected(CScObject* object) const;
    bool IsSelectedObject(CScObject* object) const { return IsObjectSelected(object); }
    bool IsMultiSelected() const { return GetSelectedCount() > 1; }
    int GetSelectedCount() const;
    CScObject* GetSelectedObject(int index) const;

    CMPoint GetCurMousePos() const { return m_ptCurMouse; }
    void SetCurMousePos(CMPoint point) { m_ptCurMouse = point; }
    // Where the current drag began (the view sets it at the press), in the score's logical coordinates.
    CMPoint GetDragStartPos() const { return m_ptDragStart; }
    void SetDragStartPos(CMPoint point) { m_ptDragStart = point; }

private:
    int m_nSelectMode = kModeNormal;
    CMPoint m_ptCurMouse;
    CMPoint m_ptDragStart;
};
