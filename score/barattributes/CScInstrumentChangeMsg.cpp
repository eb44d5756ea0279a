#include "score/barattributes/CScInstrumentChangeMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <algorithm>

namespace {

constexpr int kCursorCross = 2;
constexpr int kCursorMove = 9;
constexpr int kActionNameTable = 4;
constexpr int kMessageTable = 5;

bool gbDragTransactionOpen = false;

} // namespace

void CScInstrumentChangeMsg::ResetDragState()
{
    gbDragTransactionOpen = false;
}

CScInstrumentChangeMsg::CScInstrumentChangeMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kInstrumentChange);
}

void CScInstrumentChangeMsg::CopyInstrumentChange(CScInstrumentChangeMsg* other)
{
    if (other && other != this)
        CopyBaseData(other);
}

void CScInstrumentChangeMsg::CopyData(CScObject* other)
{
    CopyInstrumentChange(qobject_cast<CScInstrumentChangeMsg*>(other));
}

void CScInstrumentChangeMsg::CopyFrom(CScObject* other)
{
    CopyData(other);
}

bool CScInstrumentChangeMsg::OnDelete(bool)
{
    return true;
}

CMRect CScInstrumentChangeMsg::GetBoundRect()
{
    auto* staff = qobject_cast<CScStaff*>(GetSuperObjectOfKind(ScKind::kStaff));
    if (!staff)
        return CMRect();
    const int v = staff->GetStaffHeightPt(-1);
    CMRect rect(-v, -4 * v - v / 2, v, v / 2);
    rect.InflateRect(4, 4);
    return rect;
}

void CScInstrumentChangeMsg::Draw(CMDC* dc, CScScore*)
{
    auto* staff = qobject_cast<CScStaff*>(GetSuperObjectOfKind(ScKind::kStaff));
    if (!dc || !staff || !IsSelected() || dc->IsPrinting())
        return;
    const int v = staff->GetStaffHeightPt(-1);
    CMPen pen(1, 4, CMColorRef(28, 100, 224));
    const QPen oldPen = *dc->SelectPen(&pen);
    dc->MoveTo(-v, v / 2);
    dc->LineTo(v, v / 2);
    dc->LineTo(v, -4 * v - v / 2);
    dc->LineTo(-v, -4 * v - v / 2);
    dc->LineTo(-v, v / 2);
    dc->MoveTo(0, 0);
    dc->LineTo(0, -4 * v);
    dc->RestorePen(oldPen);
    CMRect cached(-v, -4 * v - v / 2, v, v / 2);
    cached.InflateRect(4, 4);
    SetCachedRect(cached);
}

short CScInstrumentChangeMsg::HitPart(CMDC*, QPoint* point)
{
    if (!point)
        return -1;
    const CMRect rect = GetBoundRect();
    const CMPoint p(*point);
    const bool inside =
        p.x() >= rect.left() && p.x() <= rect.right() && p.y() >= rect.top() && p.y() <= rect.bottom();
    return inside ? 0 : -1;
}

bool CScInstrumentChangeMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(kCursorCross);
        return true;
    }
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part == 0) {
        ScEditorHost::Get()->SetBusyCursor(kCursorMove);
        return true;
    }
    return CScObject::SetMouseCursor(dc, point, modifiers);
}

bool CScInstrumentChangeMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
        CMPoint local;
        CMPoint at = point ? CMPoint(*point) : CMPoint();
        CScBar* bar = page && point ? page->FindBarAtPoint(&at, &local, false, false) : nullptr;
        if (!bar) {
            ScEditorHost::Get()->ShowWarning(LoadTableString(kMessageTable, 80));
            return true;
        }
        SetSuperObject(bar);
        SetOffsetPoint(local.x(), 0);
        return true;
    }
    if (!CScObject::MouseDown(dc, point, modifiers))
        return false;
    if (CScSelect* select = GetSelect())
        select->SelectObject(this, modifiers, true);
    return true;
}

bool CScInstrumentChangeMsg::MouseMove(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if ((score && score->IsEditStatus()) || !point)
        return true;
    if (!IsEditStarted()) {
        SetEditStarted(true);
        CMString name = LoadTableString(kActionNameTable, 28);
        gbDragTransactionOpen = CScActionProcess::StartProcess(MakeActionCode("Unde"), score, &name, true);
    }
    const int dx = point->x() - GetAbsolutePos().x();
    if (dx == 0)
        return true;
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    const int width = column ? column->GetViewWidth() : 0;
    SetPosX(std::clamp(GetPosX() + dx, 0, std::max(0, width)));
    if (bar)
        bar->Invalidate();
    if (CScSelect* select = GetSelect())
        select->SetCurMousePos(CMPoint(*point));
    return true;
}

bool CScInstrumentChangeMsg::MouseUp(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    if (IsEditStarted()) {
        SetEditStarted(false);
        if (gbDragTransactionOpen) {
            gbDragTransactionOpen = false;
            CScActionProcess::EndProcess(true, this, nullptr, false);
        }
    }
    return true;
}
