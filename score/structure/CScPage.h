#pragma once

#include "score/core/CScObjectList.h"
#include "score/structure/CScSystem.h"

class CScBar;

// One page of a score (kind "PAGE"): its systems and the objects anchored to the page. The share the object
// core needs; page layout and drawing are completed with pages and systems.
class CScPage : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScPage(CScObject* superObject);
    ~CScPage() override;

    // The auxiliary system holds the page-anchored objects in the first bar of its first system staff. The
    // page owns it; it is not one of the page's sub-objects.
    CScSystem* GetAuxiSystem() const { return m_pAuxiSystem.data(); }
    void SetAuxiSystem(CScSystem* system);
    CScBar* GetAuxiSystemFirstBar();

private:
    QPointer<CScSystem> m_pAuxiSystem;
};
