#pragma once

#include "foundation/core/CMPoint.h"
#include "score/core/CScObjectList.h"

#include <QList>
#include <QPointer>

// The selection of a score: a list of selection items. It keeps the plain list kind "ObjL". The share the
// object core and the curves need: which objects are selected (each carries the selected flag while it is),
// whether several are, and the last mouse point of a drag; selecting is completed with the selection.
class CScSelect : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScSelect(CScObject* superObject);

    // modifiers 0 replaces the selection; any other keeps it and adds the object.
    void SelectObject(CScObject* object, int modifiers, bool record);
    // Adds an object once; a hidden one only when forced.
    void AddSelectObject(CScObject* object, bool force);
    void RemoveSelectObject(CScObject* object, bool record);
    void ClearSelection(bool record);
    bool IsMultiSelected() const { return GetSelectedCount() > 1; }
    int GetSelectedCount() const;
    CScObject* GetSelectedObject(int index) const;
    bool IsSelectedObject(CScObject* object) const;

    CMPoint GetCurMousePos() const { return m_ptCurMouse; }
    void SetCurMousePos(CMPoint point) { m_ptCurMouse = point; }

private:
    QList<QPointer<CScObject>> m_selected;
    CMPoint m_ptCurMouse;
};
