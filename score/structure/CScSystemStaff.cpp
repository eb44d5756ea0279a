#include "score/structure/CScSystemStaff.h"

#include "score/core/KindCode.h"
#include "score/parts/CScScoreHeadSize.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {
constexpr int kAuxiliarySystemLineSpace = 24;
} // namespace

CScSystemStaff::CScSystemStaff(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kSystemStaff);
}

CScSystem* CScSystemStaff::GetSystem()
{
    CScObject* super = GetSuperObject();
    if (super && (super->IsKindOf(ScKind::kSystem) || super->IsKindOf(ScKind::kOssiaSystem)))
        return qobject_cast<CScSystem*>(super);
    return nullptr;
}

int CScSystemStaff::GetStaffHeightPt()
{
    CScSystem* system = GetSystem();
    if (!system)
        return 0;
    if (auto* page = qobject_cast<CScPage*>(system->GetSuperObject())) {
        if (page->GetAuxiSystem() == system)
            return kAuxiliarySystemLineSpace;
    }
    CScScore* score = GetScore();
    if (score && score->GetHeadSize())
        return score->GetHeadSize()->GetStaffHeightPt();
    return CScScoreHeadSize::kDefaultStaffHeightPt;
}

CScBar* CScSystemStaff::GetFirstBar()
{
    return qobject_cast<CScBar*>(m_pFirstBar.data());
}

void CScSystemStaff::SetFirstBar(CScBar* bar)
{
    m_pFirstBar = bar;
}
