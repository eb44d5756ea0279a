// The mouse of the palette symbols that land on a bar: key and time signatures and the bar-line symbol.
#include "score/barattributes/CScBarLine.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barattributes/InsertionPlacement.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

namespace {

// Shift keeps a bar-line change to the clicked staff.
constexpr int kShiftModifier = 0x02000000;
// The bar-line kind of a start repeat, which a bar takes as its start kind.
constexpr int kStartRepeatKind = 2;

bool HangUnderBar(CScObject* symbol, QPoint* point)
{
    if (!point || !IsInsertionMode(symbol))
        return false;
    CMPoint inBar;
    if (CScBar* bar = FindBarUnderPagePoint(symbol, CMPoint(point->x(), point->y()), &inBar)) {
        symbol->SetSuperObject(bar);
        symbol->SetOffsetPoint(inBar);
    }
    return true;
}

} // namespace

bool CScKeySignMsg::MouseDown(CMDC*, QPoint* point, int)
{
    return HangUnderBar(this, point);
}

bool CScTimeSignMsg::MouseDown(CMDC*, QPoint* point, int)
{
    return HangUnderBar(this, point);
}

bool CScBarLine::MouseDown(CMDC*, QPoint* point, int modifiers)
{
    if (!point || !IsInsertionMode(this))
        return false;
    CScBar* bar = FindBarUnderPagePoint(this, CMPoint(point->x(), point->y()), nullptr);
    // A multi-bar rest shows its bars as one: its closing bar line is the last bar's, while a start repeat
    // opens it at its own first bar.
    if (CScGuideBar* column = bar && GetKind() != kStartRepeatKind ? bar->GetSuperGuideBar() : nullptr) {
        if (column->IsVisible() && column->IsLongRestBar()) {
            for (int i = 1; i < column->GetLongRestBarCount() && bar->GetNextBar(); ++i)
                bar = bar->GetNextBar();
        }
    }
    CScScore* score = GetScore();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!bar || !score || !staff)
        return true;
    CMString name = LoadTableString(4, 20) + LoadTableString(4, 2);
    CScActionProcess::StartProcess(MakeActionCode("BaLC"), score, &name, true);
    const bool thisStaffOnly = (modifiers & kShiftModifier) != 0;
    if (bar->GetFlag(CScBar::kFlagAuxiliaryBar)) {
        bar->SetBarLineKind(GetKind(), thisStaffOnly);
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        return true;
    }
    BarLineKindRecord record;
    record.staff = staff;
    record.barNo = bar->GetBarNo();
    record.kind = GetKind();
    record.thisStaffOnly = thisStaffOnly ? 1 : 0;
    score->CompleteAction(MakeActionCode("BaLC"), &record);
    CScActionProcess::EndProcess(true, score, &record, true);
    return true;
}

bool CScBarLine::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    if (!point || !IsInsertionMode(this))
        return true;
    CMPoint inBar;
    if (CScBar* bar = FindBarUnderPagePoint(this, CMPoint(point->x(), point->y()), &inBar)) {
        SetSuperObject(bar);
        SetOffsetPoint(point->x(), point->y() - inBar.y());
        CScObject::MouseMove(dc, point, modifiers);
    }
    return true;
}
