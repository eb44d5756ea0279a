#include "score/structure/CScBar.h"

#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScSystemStaff.h"

CScBar::CScBar(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kBar);
}

CScObject* CScBar::GetSuperObjectOfKind(int kind)
{
    if (kind == GetObjectKind())
        return this;
    if (kind == ScKind::kGuideBar)
        return m_pGuideBar.data();
    if (kind == ScKind::kSystemStaff)
        return m_pSystemStaff.data();
    if (kind == ScKind::kSystem || kind == ScKind::kPage) {
        CScSystemStaff* systemStaff = m_pSystemStaff.data();
        return systemStaff ? systemStaff->GetSuperObjectOfKind(kind) : nullptr;
    }
    return CScObjectList::GetSuperObjectOfKind(kind);
}
