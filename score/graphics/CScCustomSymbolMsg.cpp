#include "score/graphics/CScCustomSymbolMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditorHost.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCursorSizeAll = 9;
constexpr int kCursorDiagonalDown = 8;
constexpr int kHandleTolerancePixels = 3;
constexpr int kDragActionName = 294;

int Tolerance(CMDC* dc)
{
    return dc ? dc->DPtoLP(kHandleTolerancePixels) : 4 * kHandleTolerancePixels;
}

} // namespace

CScCustomSymbolMsg::CScCustomSymbolMsg(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kCustomSymbol);
}

void CScCustomSymbolMsg::CopyData(CScObject* other)
{
    if (!other || other == this)
        return;
    CopyBaseData(other);
    CopySubObjects(other);
}

CMRect CScCustomSymbolMsg::GetBoundRect()
{
    CMRect total;
    total.SetRectEmpty();
    bool any = false;
    for (CScObject* member = GetFirstSubObject(); member; member = member->GetNextObject()) {
        CMRect rect = member->GetBoundRect();
        if (rect.IsRectNull())
            continue;
        rect.NormalizeRect();
        rect.OffsetRect(member->GetOffsetPoint());
        if (!any)
            total = rect;
        else
            total.UnionRect(&total, &rect, false);
        any = true;
    }
    return total;
}

short CScCustomSymbolMsg::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable())
        return -1;
    const CMRect box = GetBoundRect();
    if (box.IsRectNull())
        return -1;
    const int t = Tolerance(dc);
    if (std::abs(point->x() - box.right()) <= t && std::abs(point->y() - box.bottom()) <= t)
        return kScaleHandle;
    // Any member under the point takes the press for the whole symbol.
    for (CScObject* member = GetFirstSubObject(); member; member = member->GetNextObject()) {
        const CMPoint offset = member->GetOffsetPoint();
        QPoint local(point->x() - offset.x(), point->y() - offset.y());
        if (member->HitPart(dc, &local) >= 0)
            return 0;
    }
    return -1;
}

bool CScCustomSymbolMsg::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part < 0)
        return false;
    ScEditorHost::Get()->SetBusyCursor(part == kScaleHandle ? kCursorDiagonalDown : kCursorSizeAll);
    return true;
}

bool CScCustomSymbolMsg::MouseDown(CMDC* dc, QPoint* point, int)
{
    m_bScaling = false;
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part < 0)
        return false;
    SetCurrentEditObject(this);
    return true;
}

int CScCustomSymbolMsg::PercentAt(CMPoint corner)
{
    const CMRect box = GetBoundRect();
    const int width = std::max(1, box.right() - box.left());
    const int height = std::max(1, box.bottom() - box.top());
    // The longer side leads, so that the symbol keeps its proportions.
    const int percent = width >= height ? (corner.x() - box.left()) * 100 / width
                                        : (corner.y() - box.top()) * 100 / height;
    return std::max(1, percent);
}

bool CScCustomSymbolMsg::MouseMove(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!point || !score || score->IsEditStatus() || GetHitPartID() != kScaleHandle ||
        GetCurrentEditObject() != this)
        return false;
    // The frame of the scaled box follows the pointer; the members change once, on the release.
    Invalidate();
    m_bScaling = true;
    m_ptCorner = CMPoint(point->x(), point->y());
    SetCachedRect(CMRect());
    Invalidate();
    return true;
}

bool CScCustomSymbolMsg::MouseUp(CMDC*, QPoint*, int)
{
    if (!m_bScaling)
        return false;
    m_bScaling = false;
    CScScore* score = GetScore();
    const int percent = PercentAt(m_ptCorner);
    if (score && percent != 100) {
        CMString name = LoadTableString(4, kDragActionName);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgMv"), score, &name, true);
        Invalidate();
        ScaleBy(percent);
        Invalidate();
        if (opened)
            CScActionProcess::EndProcess(true, score, nullptr, true);
    }
    Invalidate();
    return true;
}

void CScCustomSymbolMsg::Draw(CMDC* dc, CScScore* score)
{
    CScObjectList::Draw(dc, score);
    if (!dc || !m_bScaling)
        return;
    // The box the release will scale to.
    const CMRect box = GetBoundRect();
    const int percent = PercentAt(m_ptCorner);
    CMRect target;
    target.SetRect(box.left(), box.top(), box.left() + (box.right() - box.left()) * percent / 100,
                   box.top() + (box.bottom() - box.top()) * percent / 100);
    dc->FrameRect(target, 1, gColorSelection);
}

int CScCustomSymbolMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("ZomC")) {
        const int percent = data ? *static_cast<const int*>(data) : value;
        Invalidate();
        ScaleBy(percent);
        Invalidate();
        return 0;
    }
    return CScObjectList::SetAttribute(code, value, data);
}

void CScCustomSymbolMsg::ScaleBy(int percent)
{
    qint32 value = percent;
    for (CScObject* member = GetFirstSubObject(); member; member = member->GetNextObject()) {
        const CMPoint offset = member->GetOffsetPoint();
        member->SetAttribute(MakeActionCode("ZomC"), 0, &value);
        member->SetOffsetPoint(offset.x() * percent / 100, offset.y() * percent / 100);
        member->ResetCachedRect();
    }
    ResetCachedRect();
}
