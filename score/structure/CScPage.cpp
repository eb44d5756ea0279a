#include "score/structure/CScPage.h"

#include "score/core/KindCode.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

CScPage::CScPage(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kPage);
}

CScPage::~CScPage()
{
    delete m_pAuxiSystem.data();
}

void CScPage::SetAuxiSystem(CScSystem* system)
{
    if (m_pAuxiSystem.data() == system)
        return;
    delete m_pAuxiSystem.data();
    m_pAuxiSystem = system;
}

CScBar* CScPage::GetAuxiSystemFirstBar()
{
    CScSystem* system = m_pAuxiSystem.data();
    if (!system)
        return nullptr;
    auto* systemStaff = qobject_cast<CScSystemStaff*>(system->FindSubObject(ScKind::kSystemStaff));
    return systemStaff ? systemStaff->GetFirstBar() : nullptr;
}
