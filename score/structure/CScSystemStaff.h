#pragma once

#include "score/core/CScObjectList.h"

class CScBar;
class CScSystem;

// One staff in one system (kind "BLST"). It shows bars that stay owned by their staff's bar list. The share
// the object core needs; names, lyrics and layout are completed with pages and systems.
class CScSystemStaff : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScSystemStaff(CScObject* superObject);

    // The system that holds this system staff (normal or ossia), or null.
    CScSystem* GetSystem();
    // The distance of two staff lines in logical units: 0 outside a system, 24 in a page's auxiliary system,
    // otherwise the score's line space (staves with their own size arrive with the staff).
    int GetStaffHeightPt();
    // The first bar shown. Until staves exist the system staff keeps a guarded link to it.
    CScBar* GetFirstBar();
    void SetFirstBar(CScBar* bar);

private:
    QPointer<CScObject> m_pFirstBar;
};
