#include "score/spacing/CScGuideBar.h"

#include "score/barsymbols/CScLongRest.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spacing/CScLayoutMarkMsg.h"

namespace {
} // namespace

int CScGuideBar::GetBarIndex()
{
    auto* staff = qobject_cast<CScGuideStaff*>(GetSuperObject());
    return staff ? staff->GetGuideBarIndex(this) : -1;
}

CScGuideBar* CScGuideBar::GetNextBar() const
{
    return qobject_cast<CScGuideBar*>(GetNextObject());
}

CScGuideBar* CScGuideBar::GetPrevBar() const
{
    return qobject_cast<CScGuideBar*>(GetPrevObject());
}

CScPartList* CScGuideBar::GetPartList()
{
    CScObject* staff = GetSuperObject();
    return staff ? qobject_cast<CScPartList*>(staff->GetSuperObject()) : nullptr;
}

CScObject* CScGuideBar::GetLayoutMark()
{
    return FindSubObject(ScKind::kLayoutMark);
}

unsigned char CScGuideBar::GetLayoutMarkKind()
{
    auto* mark = qobject_cast<CScLayoutMarkMsg*>(GetLayoutMark());
    return mark ? mark->GetKind() : 0;
}

void CScGuideBar::SetLayoutMarkKind(unsigned char kind)
{
    auto* mark = qobject_cast<CScLayoutMarkMsg*>(GetLayoutMark());
    if (!mark) {
        if (kind == 0)
            return;
        mark = qobject_cast<CScLayoutMarkMsg*>(CreateScObject(&CScLayoutMarkMsg::staticMetaObject, this));
        if (!mark)
            return;
        AddSubObject(mark);
    }
    mark->SetKind(kind);
}

unsigned char CScGuideBar::GetPrevLayoutMarkKind()
{
    CScGuideBar* prev = GetPrevBar();
    return prev ? prev->GetLayoutMarkKind() : 0;
}

CScLongRest* CScGuideBar::GetLongRest()
{
    return qobject_cast<CScLongRest*>(FindSubObject(ScKind::kLongRest));
}

int CScGuideBar::GetLongRestBarCount()
{
    CScLongRest* rest = IsLongRestBar() ? GetLongRest() : nullptr;
    return rest ? rest->GetBarCount() : 0;
}

void CScGuideBar::SetLongRest(int count, bool flag)
{
    Q_UNUSED(flag);
    if (count <= 0)
        return;
    CScLongRest* rest = GetLongRest();
    if (rest) {
        rest->SetBarCount(static_cast<short>(count));
    } else {
        SetFlag(kFlagLongRest, true, true);
        rest = qobject_cast<CScLongRest*>(CreateScObject(&CScLongRest::staticMetaObject, this));
        if (!rest)
            return;
        rest->SetBarCount(static_cast<short>(count));
        AddSubObject(rest);
        rest->Invalidate();
    }
    CScGuideBar* covered = GetNextBar();
    for (int i = 1; i < count && covered; ++i, covered = covered->GetNextBar()) {
        covered->SetFlag(kFlagLongRest, true, true);
        covered->SetVisible(false);
    }
}

bool CScGuideBar::RemoveLongRest()
{
    CScLongRest* rest = GetLongRest();
    if (!rest)
        return false;
    const int count = rest->GetBarCount();
    SetFlag(kFlagLongRest, false, true);
    rest->Delete(true);
    CScGuideBar* covered = GetNextBar();
    for (int i = 1; i < count && covered; ++i, covered = covered->GetNextBar()) {
        covered->SetFlag(kFlagLongRest, false, true);
        covered->SetVisible(true);
    }
    return true;
}
