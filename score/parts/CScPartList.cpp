#include "score/parts/CScPartList.h"

#include "score/core/KindCode.h"

CScPartList::CScPartList(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kPartList);
}

CScPartList::~CScPartList()
{
    delete m_pGuideStaff;
}

void CScPartList::SetGuideStaff(CScObjectList* guideStaff)
{
    if (guideStaff == m_pGuideStaff)
        return;
    delete m_pGuideStaff;
    m_pGuideStaff = guideStaff;
    if (m_pGuideStaff)
        m_pGuideStaff->SetSuperObject(this);
}
