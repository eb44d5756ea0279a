// A placed clef under the mouse and the arrow keys: selected by a click, dragged or nudged sideways inside
// its bar, the heads behind it following the clef then in force.

#include "score/barattributes/CScClefMsg.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <algorithm>

namespace {

constexpr int kCursorMove = 9;
constexpr int kCursorPointingHand = 13;
constexpr int kActionNameTable = 4;
constexpr int kClefMoveName = 24;

// The pointer's x in the dragged clef's bar at the last step of the drag, as the drag held it; and whether
// the drag's transaction was opened by the drag (and so is closed by its release).
int gnClefDragPointerX = 0;
bool gbClefDragTransactionOpen = false;

CScBar* BarOf(CScObject* object)
{
    return qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar));
}

// Every head of the bar from x on is read again under the clef now in force there. The scan layout keeps
// what was recognised, the written step and accidental, and derives the sounding key from them; the
// notation layout keeps the key and spells it anew.
void ReplaceHeadsFrom(CScBar* bar, int x, bool scanLayout)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord)
            continue;
        for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
            CScNoteHead* head = chord->GetNoteHead(i);
            if (!head || chord->GetPosX() + head->GetPosX() < x)
                continue;
            if (scanLayout) {
                head->SetViewVarietyKind(head->CalcVarietyKind(true));
                head->UpdateMIDIKey();
                head->UpdatePosY(true, true, false);
                head->SetViewVarietyKind(-1);
            } else {
                head->UpdateVariety();
                head->UpdatePosY(true, true, false);
            }
        }
    }
}

} // namespace

void CScClefMsg::ResetDragState()
{
    gnClefDragPointerX = 0;
    gbClefDragTransactionOpen = false;
}

bool CScClefMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
        return true;
    }
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part != 0)
        return CScObject::SetMouseCursor(dc, point, modifiers);
    ScEditorHost::Get()->SetBusyCursor(kCursorMove);
    return true;
}

bool CScClefMsg::MouseDownOnPlacedClef(CMDC* dc, QPoint* point, int modifiers)
{
    if (!CScObject::MouseDown(dc, point, modifiers))
        return false;
    // The point is in the clef's own frame; the drag follows it in the bar's.
    gnClefDragPointerX = GetPosX() + (point ? point->x() : 0);
    if (CScSelect* select = GetSelect())
        select->SelectObject(this, modifiers, true);
    return true;
}

bool CScClefMsg::MouseMoveOnPlacedClef(QPoint* point)
{
    CScBar* bar = BarOf(this);
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column || !point)
        return false;
    CScScore* score = GetScore();
    if (!IsEditStarted()) {
        SetEditStarted(true);
        CMString name = LoadTableString(kActionNameTable, kClefMoveName);
        gbClefDragTransactionOpen =
            CScActionProcess::StartProcess(MakeActionCode("CleM"), score, &name, true);
    }
    // The pointer stays between the bar's note start (as far as the clef's left edge reaches before its
    // origin) and the start of the bar's end area.
    const int lowest = column->GetPosNoteStart() + GetBoundRect().left();
    const int highest = column->GetViewWidth() - column->GetWidthPreview();
    const int pointerX = std::clamp(GetPosX() + point->x(), lowest, std::max(lowest, highest));
    const int dx = pointerX - gnClefDragPointerX;
    if (dx != 0 && GetHitPartID() == 0) {
        const int oldX = GetPosX();
        Invalidate();
        SetPosX(oldX + dx);
        bar->Invalidate();
        ReplaceHeadsFrom(bar, std::min(oldX, GetPosX()), IsScanMode());
        Invalidate();
    }
    gnClefDragPointerX = pointerX;
    return true;
}

bool CScClefMsg::MouseUp(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    Invalidate();
    if (IsEditStarted()) {
        SetEditStarted(false);
        if (gbClefDragTransactionOpen) {
            gbClefDragTransactionOpen = false;
            CScActionProcess::EndProcess(true, this, nullptr, false);
        }
    }
    return true;
}

bool CScClefMsg::OffsetX(int dx)
{
    CScBar* bar = BarOf(this);
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return false;
    // A nudge stops one unit before the end area, where a drag stops at its edge.
    const int endArea = column->GetViewWidth() - column->GetWidthPreview();
    int x = std::max(GetPosX() + dx, column->GetPosNoteStart());
    if (x > endArea)
        x = endArea - 1;
    if (x == GetPosX())
        return false;
    CScScore* score = GetScore();
    if (!score)
        return false;
    CMString name = LoadTableString(kActionNameTable, kClefMoveName);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CleM"), score, &name, true);
    MoveToX(x);
    if (opened)
        CScActionProcess::EndProcess(true, this, nullptr, false);
    return true;
}
