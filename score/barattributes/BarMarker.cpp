/*
 * Draws a marker's frame across its staff and answers the mouse for it: hit test, cursor, placing
 * by a click and dragging along the bar. While the score is in edit status the marker is still
 * being placed, and MouseDown hangs it into the bar under the pointer. Otherwise MouseDown selects
 * it, the first MouseMove opens one transaction and MouseUp closes it, so a whole drag is one undo
 * step.
 */
#include "score/barattributes/BarMarker.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QPoint>

#include <algorithm>

namespace {

constexpr int kCursorMove = 9;
constexpr int kActionNameTable = 4;
constexpr int kMarkerMoveName = 28;
constexpr int kMessageTable = 5;
constexpr int kNoBarMessage = 80;

// True only while a transaction opened by this drag is running, so that MouseUp does not end one
// that StartProcess refused.
bool gbDragTransactionOpen = false;

bool IsPlacing(CScObject* marker)
{
    CScScore* score = marker->GetScore();
    return score && score->IsEditStatus();
}

// The frame without its margin, in the marker's frame: v is the staff's line space.
CMRect Frame(int v)
{
    // For v = 8 the frame runs from x -8 to 8 and from y -36 to 4: the four staff spaces plus half
    // a space above and below.
    return CMRect(-v, -4 * v - v / 2, v, v / 2);
}

} // namespace

namespace BarMarker {

CMRect GetRect(CScObject* marker)
{
    auto* staff = qobject_cast<CScStaff*>(marker->GetSuperObjectOfKind(ScKind::kStaff));
    if (!staff)
        return CMRect();
    CMRect rect = Frame(staff->GetStaffHeightPt(-1));
    // The margin lets the marker be grabbed slightly outside its line; Draw adds the same 4 to the
    // cached rectangle, so both must change together.
    rect.InflateRect(4, 4);
    return rect;
}

void Draw(CScObject* marker, CMDC* dc)
{
    auto* staff = qobject_cast<CScStaff*>(marker->GetSuperObjectOfKind(ScKind::kStaff));
    // Only a selected marker on the screen is drawn, never one on paper.
    if (!dc || !staff || !marker->IsSelected() || dc->IsPrinting())
        return;
    const int v = staff->GetStaffHeightPt(-1);
    CMPen pen(1, 4, CMColorRef(28, 100, 224));
    // Kept as a copy and restored after drawing, so that later objects do not draw with the
    // marker's pen.
    const QPen oldPen = *dc->SelectPen(&pen);
    dc->MoveTo(-v, v / 2);
    dc->LineTo(v, v / 2);
    dc->LineTo(v, -4 * v - v / 2);
    dc->LineTo(-v, -4 * v - v / 2);
    dc->LineTo(-v, v / 2);
    dc->MoveTo(0, 0);
    dc->LineTo(0, -4 * v);
    dc->RestorePen(oldPen);
    CMRect cached = Frame(v);
    cached.InflateRect(4, 4);
    marker->SetCachedRect(cached);
}

short HitPart(CScObject* marker, QPoint* point)
{
    if (!point)
        return -1;
    const CMRect rect = GetRect(marker);
    const CMPoint p(*point);
    const bool inside =
        p.x() >= rect.left() && p.x() <= rect.right() && p.y() >= rect.top() && p.y() <= rect.bottom();
    return inside ? 0 : -1;
}

bool SetMouseCursor(CScObject* marker, CMDC* dc, QPoint* point, int modifiers, int insertCursor)
{
    if (IsPlacing(marker)) {
        ScEditorHost::Get()->SetBusyCursor(insertCursor);
        return true;
    }
    const short part = marker->HitPart(dc, point);
    marker->SetHitPartID(part);
    if (part == 0) {
        ScEditorHost::Get()->SetBusyCursor(kCursorMove);
        return true;
    }
    // Naming the base class makes the call non-virtual; a plain call could lead from an override
    // straight back here.
    return marker->CScObject::SetMouseCursor(dc, point, modifiers);
}

bool MouseDown(CScObject* marker, CMDC* dc, QPoint* point, int modifiers)
{
    if (IsPlacing(marker)) {
        auto* page = qobject_cast<CScPage*>(marker->GetSuperObjectOfKind(ScKind::kPage));
        CMPoint local;
        CMPoint at = point ? CMPoint(*point) : CMPoint();
        CScBar* bar = page && point ? page->FindBarAtPoint(&at, &local, false, false) : nullptr;
        if (!bar) {
            // A click outside a bar shows a message and still counts as handled; the marker stays
            // where it was.
            ScEditorHost::Get()->ShowInformation(LoadTableString(kMessageTable, kNoBarMessage));
            return true;
        }
        // The bar comes first, because the offset is measured in it. Only x is taken from the
        // click.
        marker->SetSuperObject(bar);
        marker->SetOffsetPoint(local.x(), 0);
        return true;
    }
    if (!marker->CScObject::MouseDown(dc, point, modifiers))
        return false;
    if (CScSelect* select = marker->GetSelect())
        select->SelectObject(marker, modifiers, true);
    return true;
}

bool MouseMove(CScObject* marker, QPoint* point)
{
    if (IsPlacing(marker) || !point)
        return true;
    // The transaction starts with the first move rather than the press, so a plain click leaves no
    // undo step.
    if (!marker->IsEditStarted()) {
        marker->SetEditStarted(true);
        CMString name = LoadTableString(kActionNameTable, kMarkerMoveName);
        gbDragTransactionOpen =
            CScActionProcess::StartProcess(MakeActionCode("Unde"), marker->GetScore(), &name, true);
    }
    // The point is in the marker's own frame: its x is how far the pointer stands from the marker.
    const int dx = point->x();
    if (dx == 0)
        return true;
    auto* bar = qobject_cast<CScBar*>(marker->GetSuperObjectOfKind(ScKind::kBar));
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    const int width = column ? column->GetViewWidth() : 0;
    // With x 290, dx 25 and width 300 the sum 315 stops at 300. Without a column the width is 0
    // and the marker goes to x 0. The max keeps the upper limit from falling below 0, which
    // std::clamp does not allow.
    marker->SetPosX(std::clamp(marker->GetPosX() + dx, 0, std::max(0, width)));
    if (bar)
        bar->Invalidate();
    return true;
}

bool MouseUp(CScObject* marker)
{
    if (IsPlacing(marker))
        return false;
    if (marker->IsEditStarted()) {
        marker->SetEditStarted(false);
        if (gbDragTransactionOpen) {
            gbDragTransactionOpen = false;
            CScActionProcess::EndProcess(true, marker, nullptr, false);
        }
    }
    return true;
}

void ResetDragState()
{
    // Clears the flag only; it does not end a transaction.
    gbDragTransactionOpen = false;
}

} // namespace BarMarker
