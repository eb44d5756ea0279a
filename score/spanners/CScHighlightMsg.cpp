/*
 * Shows a rectangular frame over a stretch of bars while it is being edited, with pieces left open
 * where the stretch crosses a system break. Drawing and hit testing pass their x positions through
 * ClampStartPoint and ClampEndPoint, so the edges that can be grabbed are the edges on screen.
 * Creation depends on order: MouseDown stores the bar and x of the press, and ExtendCreationTo
 * rebuilds the whole range from that anchor on each drag step, in either direction.
 */
#include "score/spanners/CScHighlightMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <algorithm>
#include <cstdlib>

CScHighlightMsg::CScHighlightMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kHighlight);
}

// Keeps the start edge within its bar's column: at a width of 200, -15 becomes 0 and 230 becomes
// 200. An alias that is not the start alias leaves the point unchanged.
void CScHighlightMsg::ClampStartPoint(CScObject* aliasObject, CMPoint* point)
{
    auto* alias = qobject_cast<CScMultiBarMsgAlias*>(aliasObject);
    CScBar* bar = alias ? alias->GetSuperBar() : nullptr;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!point || !column || !alias->IsStartAlias())
        return;
    point->setX(std::min(std::max(point->x(), 0), column->GetViewWidth()));
}

// The end's x is measured from a different bar depending on the piece: from the end bar in the
// last piece, from the start bar in an unbroken one. First and middle pieces are left alone, as
// the end is not in them.
void CScHighlightMsg::ClampEndPoint(CScObject* aliasObject, CMPoint* p1, CMPoint* p2)
{
    auto* alias = qobject_cast<CScMultiBarMsgAlias*>(aliasObject);
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    CScGuideBar* column = end ? end->GetSuperGuideBar() : nullptr;
    if (!alias || !p1 || !p2 || !start || !column || !end->GetSuperSystemStaff())
        return;
    const int kind = GetSegmentKind(alias);
    const int space = GetLineSpace();
    const int width = column->GetViewWidth();
    const bool opensSystem = end->GetBarIndexInSystem() == 0;
    if (kind == SegmentLast) {
        // An end at the very left of a system's first bar would leave a piece without width, so it
        // gets one line space. In other bars 0 is fine, because the frame already covers the bars
        // before.
        if (p2->x() < 1)
            p2->setX(opensSystem ? space : 0);
        p2->setX(std::min(p2->x(), width));
    } else if (kind == SegmentWhole) {
        // Distance between the two bars. With the start bar at 100, the end bar at 300 and a width
        // of 150, the end is held between 200 and 350.
        const int dx = end->GetPosX() - start->GetPosX();
        p2->setX(std::max(p2->x(), dx));
        if (opensSystem && p2->x() < 1)
            p2->setX(space);
        // An end left of the start is put one line space after it. The column limit below still
        // applies last.
        if (p2->x() < p1->x())
            p2->setX(p1->x() + space);
        p2->setX(std::min(p2->x(), dx + width));
    }
}

void CScHighlightMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    // Only on the editor's screen, only while it is edited, and always for a hit test: never on paper nor in a
    // picture made without the editor's layout.
    const int mode = ApplicationMode::Get();
    if (!dc || !alias || !score || kind >= SegmentNone || dc->IsPrinting() || score->IsScoreLocked() ||
        !dc->GetHighSpeedDrawMode() || mode < ApplicationMode::kNotation || mode > ApplicationMode::kNotationAlternate)
        return;
    if (!IsEditStarted() && !dc->GetHitDraw())
        return;
    CMPoint p1;
    CMPoint p2;
    GetSegmentPoints(alias, &p1, &p2, kind);
    ClampStartPoint(alias, &p1);
    ClampEndPoint(alias, &p1, &p2);
    const int space = alias->GetLineSpace();
    // The height is fixed whatever the points say: with a line space of 10 the frame runs from -60
    // to 20. AliasHitPart uses the same factors, so a change here must be made there too.
    p1.setY(-6 * space);
    p2.setY(2 * space);
    // The call returns the former setting, which is restored after drawing.
    const bool antialiasing = dc->SetAntialiasing(false);
    CMPen pen(0, 4, gColorSelection);
    QPen* old = dc->SelectPen(&pen);
    const CMPoint topLeft(p1.x(), p1.y());
    const CMPoint topRight(p2.x(), p1.y());
    const CMPoint bottomLeft(p1.x(), p2.y());
    const CMPoint bottomRight(p2.x(), p2.y());
    switch (kind) {
    case SegmentWhole: {
        const CMPoint frame[5] = {topLeft, topRight, bottomRight, bottomLeft, topLeft};
        dc->Polyline(frame, 5);
        break;
    }
    // The points begin and end on the right, so the polyline leaves that side open towards the
    // next system. The last piece does the reverse, and a middle piece has no vertical sides.
    case SegmentFirst: {
        const CMPoint open[4] = {topRight, topLeft, bottomLeft, bottomRight};
        dc->Polyline(open, 4);
        break;
    }
    case SegmentMiddle: {
        const CMPoint top[2] = {topLeft, topRight};
        const CMPoint bottom[2] = {bottomLeft, bottomRight};
        dc->Polyline(top, 2);
        dc->Polyline(bottom, 2);
        break;
    }
    case SegmentLast: {
        const CMPoint open[4] = {topLeft, topRight, bottomRight, bottomLeft};
        dc->Polyline(open, 4);
        break;
    }
    default:
        break;
    }
    dc->SelectPen(old);
    dc->SetAntialiasing(antialiasing);
    CMRect rect(p1.x(), p1.y(), p2.x(), p2.y());
    rect.NormalizeRect();
    // The pen is 4 wide, so the outline spills over the bare coordinates; the margin keeps it
    // inside the cached rectangle.
    rect.InflateRect(4, 4);
    alias->SetCachedRect(rect);
    SetCachedRect(rect);
}

short CScHighlightMsg::AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias)
{
    if (!point || !alias || !IsDrawable() || !alias->IsDrawable())
        return -1;
    const int kind = GetSegmentKind(alias);
    const int space = alias->GetLineSpace();
    const int tolerance = dc ? dc->DPtoLP(3) : 3;
    const int top = -6 * space;
    const int bottom = 2 * space;
    // An edge can be caught along its full height, not just at a handle.
    auto onEdge = [&](int x) {
        return std::abs(point->x() - x) <= tolerance && point->y() >= top && point->y() <= bottom;
    };
    // Returns 1 for the start edge and 2 for the end edge. The start is tested first, so it wins
    // when a narrow frame brings both within the tolerance. Pieces without the edge in question
    // skip its test.
    if (kind == SegmentWhole || kind == SegmentFirst) {
        CMPoint start(GetPosX(), 0);
        ClampStartPoint(alias, &start);
        if (onEdge(start.x()))
            return 1;
    }
    if (kind == SegmentWhole || kind == SegmentLast) {
        CMPoint s;
        CMPoint e;
        GetSegmentPoints(alias, &s, &e, kind);
        ClampEndPoint(alias, &s, &e);
        if (onEdge(e.x()))
            return 2;
    }
    return CScMultiBarMsg::AliasHitPart(dc, point, alias);
}

bool CScHighlightMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    // A highlight marks bars of a staff: a press beside every bar places nothing, where other lines fall back
    // to the page's own bar.
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    CScScore* tool = GetScore();
    if (page && point && tool && tool->IsEditStatus()) {
        CMPoint onPage(point->x(), point->y());
        CMPoint local;
        // Only whether a bar was found matters here; the local point is not used further.
        if (!page->FindBarAtPoint(&onPage, &local, false, false))
            return false;
    }
    // The base comes first because it sets the start bar and position that the anchor is taken
    // from.
    if (!CScMultiBarMsg::MouseDown(dc, point, modifiers))
        return false;
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return true;
    // The frame's height is its own; the press only says where it starts.
    m_pAnchorBar = GetStartBar();
    AttachToBar(GetPosX(), 0);
    // The x is read again after attaching, so the anchor holds the position the highlight really
    // got, with y 0.
    m_ptAnchor = CMPoint(GetPosX(), 0);
    return true;
}

bool CScHighlightMsg::ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* anchor = m_pAnchorBar.data();
    if (!bar)
        return false;
    // The guarded pointer turns null if the anchor bar is destroyed. Without an anchor the range
    // stays as it is and the step still counts as handled.
    if (!anchor)
        return true;
    // The pieces belong to the former range and are removed before the line changes its bar;
    // CreateAliases below builds the new ones.
    DeleteAliases();
    // With the press in bar 5 and the pointer in bar 3 this is -2: the highlight then starts in
    // bar 3, spans a count of 2 and ends in bar 5. Within one bar the x decides the direction.
    const int count = bar->GetBarNo() - anchor->GetBarNo();
    if (count < 0 || (count == 0 && point.x() < m_ptAnchor.x())) {
        // Dragged back from the press: the highlight starts under the pointer and ends at the press.
        SetSuperObject(bar);
        // The x is relative to the bar just set as super object, so the bar must be set first.
        AttachStartAt(point.x(), 0);
        SetInterBarNum(-count);
        SetEndPoint(anchor, m_ptAnchor);
    } else {
        SetSuperObject(anchor);
        AttachStartAt(m_ptAnchor.x(), 0);
        SetInterBarNum(count);
        SetEndPoint(bar, point);
        // Here the end carries the pointer's y, so it is levelled with the start on request. The
        // backward case needs no such step, as both its ends are given y 0.
        if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || IsHorizoned()) {
            SetEndStaffStep(GetStaffStep());
            SetEndStaffStepOffsetY(GetStaffStepOffsetY());
        }
    }
    CreateAliases(false);
    return true;
}
