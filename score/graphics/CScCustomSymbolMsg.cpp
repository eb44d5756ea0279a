/*
 * Measures, draws, hits and scales a group of member objects as one. The members keep their own
 * sizes and places, and each measurement unites them first and applies the size percent
 * afterwards. MouseDown notes the grabbed corner, the first MouseMove fixes the opposite one, and
 * each move lets TrackCorner work out a preview percent and origin that Draw shows beside the
 * unchanged symbol. MouseUp alone writes the two preview values into the symbol, inside one
 * undoable step. Rectangles and mouse points are in the symbol's own frame, offsets in its
 * owner's, and the fixed corner is on the pages.
 */
#include "score/graphics/CScCustomSymbolMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KeyMoveStep.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/graphics/CScBaseGraphicMsg.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kEditActionNames = 4;
constexpr int kNameMove = 166;
constexpr int kNameScale = 307;
constexpr int kCursorIBeam = 4;
constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;
constexpr int kCursorSizeAll = 9;
constexpr int kPageMargin = CScBaseGraphicMsg::kPageMargin;

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Multiplies each edge by itself, so the rectangle grows or shrinks about the frame's origin, not
// about its own corner. Integer division cuts towards zero: at 50 percent an edge at 15 goes to 7
// and one at -15 to -7.
CMRect Scaled(const CMRect& rect, int percent)
{
    CMRect scaled;
    scaled.SetRect(rect.left() * percent / 100, rect.top() * percent / 100, rect.right() * percent / 100,
                   rect.bottom() * percent / 100);
    return scaled;
}

// The first rectangle replaces the total instead of joining it. Otherwise the empty start value at
// the origin would count as a member, and a lone shape far from the origin would get a box
// reaching back to it.
void Unite(CMRect* total, bool* any, const CMRect& rect)
{
    if (!*any)
        *total = rect;
    else
        total->UnionRect(total, &rect, true);
    *any = true;
}

} // namespace

CScCustomSymbolMsg::CScCustomSymbolMsg(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kCustomSymbol);
}

void CScCustomSymbolMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    // The id recorded here is the one SetProperty receives when the step is undone or redone, so
    // the two must agree on the field and on its type, short.
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    // The cached rectangle was measured at the old percent.
    ResetCachedRect();
}

void CScCustomSymbolMsg::CopyData(CScObject* other)
{
    if (!other || other == this)
        return;
    // The base fields and the members are copied from whatever object is given; the percent
    // follows only when the source is a custom symbol too, and otherwise stays as it was.
    CopyBaseData(other);
    CopySubObjects(other);
    if (auto* source = qobject_cast<CScCustomSymbolMsg*>(other))
        m_nSizePercent = source->m_nSizePercent;
}

void CScCustomSymbolMsg::SetProperty(int id, const void* value)
{
    if (id != kPropSizePercent) {
        CScObjectList::SetProperty(id, value);
        return;
    }
    // Undo and redo write the value back with no drawing of their own: the area before and after is repainted.
    Invalidate();
    // Written straight into the field: going through SetSizePercent would record the undo itself
    // as a new change.
    m_nSizePercent = *static_cast<const short*>(value);
    ResetCachedRect();
    Invalidate();
}

bool CScCustomSymbolMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropSizePercent)
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    return CScObjectList::ReadProperty(device, tag, context);
}

bool CScCustomSymbolMsg::WriteProperties(QIODevice* device, void* context)
{
    // A percent of 100 is left out, and a reader that meets no such tag keeps the field's initial
    // 100.
    if (m_nSizePercent != 100 && !ScTagged::Write<qint16>(device, kPropSizePercent, m_nSizePercent))
        return false;
    return CScObjectList::WriteProperties(device, context);
}

// ---- geometry -----------------------------------------------------------------------------------------------

CMRect CScCustomSymbolMsg::MemberRect(CScObject* member, bool withLines)
{
    CMRect rect;
    auto* graphic = qobject_cast<CScBaseGraphicMsg*>(member);
    // One nonzero extent is enough, so a purely horizontal or vertical line is measured by its
    // extent too. Extents may be negative: a width of -40 at offset 100 covers x from 60 to 100
    // once normalized and moved.
    if (graphic && (graphic->GetExtentX() != 0 || graphic->GetExtentY() != 0)) {
        // A drawn shape spans its extent; its bound rectangle also holds room for its handles.
        rect = CMRect(0, 0, graphic->GetExtentX(), graphic->GetExtentY());
        rect.NormalizeRect();
        if (withLines) {
            // Half the line, rounded up: a width of 3 widens the shape by 2, a width of 2 by 1,
            // and a width of 0 leaves it alone.
            const int half = (graphic->GetLineWidth() + 1) / 2;
            rect.InflateRect(half, half);
        }
    } else {
        // Members that are no graphic, or whose extent is zero both ways, have only their bound
        // rectangle to go by.
        rect = member->GetBoundRect();
        rect.NormalizeRect();
    }
    // Both branches measured in the member's own frame; this brings the result into the symbol's.
    rect.OffsetRect(member->GetOffsetPoint());
    return rect;
}

CMRect CScCustomSymbolMsg::GetChildrenRect()
{
    CMRect total;
    bool any = false;
    // Lines are left out here, so the corner handles and the proportions of a drag follow the
    // shapes and not the thickness of their strokes.
    for (CScObject* member = GetFirstSubObject(); member; member = member->GetNextObject())
        Unite(&total, &any, MemberRect(member, false));
    if (!any)
        total = CMRect();
    total.NormalizeRect();
    return total;
}

CMRect CScCustomSymbolMsg::GetRect()
{
    if (!GetFirstSubObject())
        return CMRect();
    return Scaled(GetChildrenRect(), m_nSizePercent);
}

void CScCustomSymbolMsg::IntersectsRect(CMRect rect)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    const CMRect shape = GetRect();
    if (!select || shape.IsRectNull())
        return;
    // Two opposite corners inside the band mean the whole shape is inside. The band must come in
    // the symbol's own frame, as GetRect does.
    if (rect.PtInRect(shape.TopLeft()) && rect.PtInRect(shape.BottomRight()))
        select->AddSelectObject(this, false);
}

CMRect CScCustomSymbolMsg::GetBoundRect()
{
    CMRect total;
    bool any = false;
    for (CScObject* member = GetFirstSubObject(); member; member = member->GetNextObject()) {
        CMRect rect = member->GetBoundRect();
        // A member that draws nothing is passed over before it is moved; its null rectangle would
        // otherwise stretch the total to that member's offset.
        if (rect.IsRectNull())
            continue;
        rect.NormalizeRect();
        rect.OffsetRect(member->GetOffsetPoint());
        Unite(&total, &any, rect);
    }
    if (!any)
        return CMRect();
    total.NormalizeRect();
    // Scaling comes before the margin is added, because the symbol's handles do not shrink with
    // its members. At 25 percent the room inside the members' own rectangles drops to a quarter,
    // while the margin added below stays whole.
    CMRect bound = Scaled(total, m_nSizePercent);
    const int margin = GetHandleMargin();
    bound.InflateRect(margin, margin);
    return bound;
}

short CScCustomSymbolMsg::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable() || !GetFirstSubObject())
        return -1;
    const CMRect r = GetRect();
    const int t = CScBaseGraphicMsg::HandleTolerance(dc);
    const int x = point->x();
    const int y = point->y();
    // Corners are tried before the body, and the first match wins. On a symbol smaller than the
    // tolerance a point can match all four, and then part 4, the top-right corner, is taken.
    if (std::abs(x - r.right()) <= t && std::abs(y - r.top()) <= t)
        return 4;
    if (std::abs(x - r.left()) <= t && std::abs(y - r.bottom()) <= t)
        return 3;
    if (std::abs(x - r.right()) <= t && std::abs(y - r.bottom()) <= t)
        return 2;
    if (std::abs(x - r.left()) <= t && std::abs(y - r.top()) <= t)
        return 1;
    CMRect hit;
    bool any = false;
    // The body is one united rectangle, so a press in a gap between two members still grabs the
    // symbol.
    for (CScObject* member = GetFirstSubObject(); member; member = member->GetNextObject())
        Unite(&hit, &any, MemberRect(member, true));
    hit.NormalizeRect();
    // The line widths were added before scaling, so the grabbed border shrinks and grows with the
    // percent.
    hit = Scaled(hit, m_nSizePercent);
    return hit.PtInRect(CMPoint(x, y)) ? 0 : -1;
}

bool CScCustomSymbolMsg::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    CScScore* score = GetScore();
    // While an editing tool is active the symbol shows the tool's cursor and leaves the hit part
    // alone.
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(kCursorIBeam);
        return true;
    }
    // A corner being dragged keeps its part wherever the pointer is.
    const short part = m_bScaling ? GetHitPartID() : HitPart(dc, point);
    // Stored even when the pointer is outside, where it becomes -1, so that a part from an earlier
    // hover does not linger.
    SetHitPartID(part);
    if (part < 0)
        return false;
    // Parts 1 and 2 lie on the diagonal falling to the right, parts 3 and 4 on the rising one,
    // hence the split after 2.
    ScEditorHost::Get()->SetBusyCursor(part == 0 ? kCursorSizeAll
                                                 : (part <= 2 ? kCursorDiagonalDown : kCursorDiagonalUp));
    return true;
}

// ---- mouse --------------------------------------------------------------------------------------------------

bool CScCustomSymbolMsg::MouseDown(CMDC* dc, QPoint* point, int)
{
    // Drops a corner drag whose release never arrived, so the next move measures a new fixed
    // corner.
    m_bScaling = false;
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part < 0)
        return false;
    // MouseMove and MouseUp act on a press only while this symbol is the current edit object.
    SetCurrentEditObject(this);
    return true;
}

// Turns a pointer position into the preview percent and origin. With members 200 by 100 the aspect
// is 2; a pointer 300 right of and 50 below the fixed corner gives a box 100 by 50, thus 50
// percent. The horizontal distance only chooses the side; the vertical one chooses the size.
void CScCustomSymbolMsg::TrackCorner(CMPoint onPages)
{
    const CMRect c = GetChildrenRect();
    // Extents as the rectangle reports them (both edges counted), like the box from the fixed corner.
    const int cw = c.Width();
    const int ch = c.Height();
    // Stays 0 when the members have no height or no width, which sends the drag to the branch
    // below that asks for the smallest percent instead of dividing by zero.
    const float aspect = ch == 0 ? 0.0f : static_cast<float>(std::abs(cw)) / static_cast<float>(std::abs(ch));
    CScObject* page = GetSuperObjectOfKind(ScKind::kPage);
    CMPoint p = onPages;
    ClampPointToPage(page, &p, kPageMargin);
    const CMPoint o = m_ptFixedCorner;
    int w = p.x() - o.x();
    int h = p.y() - o.y();
    if (w != 0 && h != 0 && aspect != 0.0f) {
        // The box keeps the members' proportions; its height chooses the percent.
        w = static_cast<int>(aspect * std::abs(h) * Sign(w));
        // The width derived from the height may run past the page, so the corner is clamped a
        // second time and the height worked back from what is left. With an aspect of 2, a height
        // of 150 asks for a width of 300; if only 200 fits, the height becomes 100.
        CMPoint corner(o.x() + w, p.y());
        ClampPointToPage(page, &corner, kPageMargin);
        w = corner.x() - o.x();
        h = static_cast<int>(std::abs(w) / aspect * Sign(h));
    } else {
        w = 0;
        h = 0;
    }
    // Measured against the unscaled members, so the result replaces the present percent and is not
    // multiplied by it.
    const int percent = ch == 0 ? 0 : std::abs(h * 100 / ch);
    // Clamped while still an int, so that a far pointer cannot overflow the short.
    m_nPreviewPercent = static_cast<short>(std::clamp<int>(percent, kMinimumPercent, kMaximumPercent));
    // The scaled members stand in the box: its corner at the fixed one, opening towards the pointer.
    const CMRect scaled = Scaled(c, m_nPreviewPercent);
    // The box is laid out anew from the clamped percent, so it may differ from w and h. A pointer
    // beyond the fixed corner puts the box on the other side without mirroring the members. When w
    // is 0 there is no side to read, and the grabbed corner decides: parts 1 and 3 are on the
    // left, so the box stays left.
    const int boxLeft = w < 0 || (w == 0 && (GetHitPartID() == 1 || GetHitPartID() == 3))
                            ? o.x() - scaled.Width()
                            : o.x();
    // The same choice for the vertical: parts 1 and 4 are the top corners, so without a height the
    // box lies above the fixed corner.
    const int boxTop = h < 0 || (h == 0 && (GetHitPartID() == 1 || GetHitPartID() == 4))
                           ? o.y() - scaled.Height()
                           : o.y();
    const CMPoint owner = GetSuperObject() ? GetPositionOnPages(GetSuperObject()) : CMPoint();
    // The origin need not be at the box's corner. If the scaled members start at x = -20, a box
    // beginning at 1000 has its origin at 1020; with the owner at 300 the offset is 720.
    m_ptPreviewOrigin = CMPoint(boxLeft - scaled.left() - owner.x(), boxTop - scaled.top() - owner.y());
}

bool CScCustomSymbolMsg::MouseMove(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    const short part = GetHitPartID();
    // Part 0 is refused as well: the body is moved by the selection, and only corners are dragged
    // here.
    if (!point || !score || score->IsEditStatus() || part <= 0 || GetCurrentEditObject() != this ||
        !GetFirstSubObject())
        return false;
    // The point is relative to the symbol's origin, which stays where it is until the release.
    const CMPoint origin = GetPositionOnPages(this);
    // Done on the first move only, so a press and release without movement leaves m_bScaling false
    // and MouseUp does not touch the percent.
    if (!m_bScaling) {
        const CMRect r = GetRect();
        // The corner opposite the grabbed one, just outside the box as the drag measures it.
        const int x = part == 2 || part == 4 ? r.left() : r.right() + 1;
        const int y = part == 2 || part == 3 ? r.top() : r.bottom() + 1;
        m_ptFixedCorner = CMPoint(origin.x() + x, origin.y() + y);
        m_bScaling = true;
    }
    // Repaints the area of the previous move before the preview changes; the second call below
    // repaints the new one.
    Invalidate();
    TrackCorner(CMPoint(origin.x() + point->x(), origin.y() + point->y()));
    // The area to repaint holds the symbol and the box it would become.
    SetCachedRect(DragArea());
    Invalidate();
    return true;
}

bool CScCustomSymbolMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || score->IsEditStatus())
        return false;
    if (!m_bScaling) {
        // The selection moved the body in its "MgMv" step; where it ends decides the new owner.
        const bool moved = GetHitPartID() == 0 && GetCurrentEditObject() == this &&
                           CScActionProcess::GetActionProcessingFlag() &&
                           CScActionProcess::GetActionCode() == MakeActionCode("MgMv");
        if (moved && CScBaseGraphicMsg::PlaceAfterMove(this, score))
            return true;
        return CScObjectList::MouseUp(dc, point, modifiers);
    }
    m_bScaling = false;
    Invalidate();
    CMString name = LoadTableString(kEditActionNames, GetHitPartID() == 0 ? kNameMove : kNameScale);
    // The answer tells whether this call opened the step, and only then is it closed below; within
    // a step already open, the changes join that one.
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgMv"), score, &name, true);
    // Percent and offset must be set before PlaceAfterMove. The preview origin is in the present
    // owner's frame and would mean another place once the symbol hangs elsewhere.
    SetSizePercent(m_nPreviewPercent);
    SetOffsetPoint(m_ptPreviewOrigin);
    CScBaseGraphicMsg::PlaceAfterMove(this, score);
    ResetCachedRect();
    Invalidate();
    ScEditorHost::Get()->SetProjectChanged();
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, true);
    return true;
}

// ---- drawing ------------------------------------------------------------------------------------------------

void CScCustomSymbolMsg::DrawMembers(CMDC* dc, CScScore* score, int percent)
{
    // Window, viewport and zoom are put back from these copies at the end, not by reversing the
    // arithmetic, which would lose the rounding of the scaled zoom.
    const CMPoint window = dc->GetWindowOrg();
    const CMPoint viewport = dc->GetViewportOrg();
    const int zoom = dc->GetZoom();
    // Everything below scales about the symbol's origin.
    dc->SetViewportOrg(dc->LPtoDP(CMPoint(0, 0)));
    dc->SetWindowOrg(0, 0);
    // A zoom of 150 at 50 percent draws the members at 75. A nested symbol multiplies again from
    // there.
    dc->SetZoom(zoom * percent / 100);
    for (CScObject* member = GetFirstSubObject(); member; member = member->GetNextObject()) {
        const CMColorRef saved = member->GetColor();
        // A hidden member shows grey in its symbol, whatever the view shows of hidden objects elsewhere.
        if (!member->IsVisible() && !dc->IsPrinting())
            member->SetColor(gColorHidden, false);
        // A member draws from its own zero point, so the window origin is set to its place for
        // this one call.
        dc->SetWindowOrg(member->GetOffsetPoint());
        member->Draw(dc, score);
        dc->SetWindowOrg(0, 0);
        // The grey is only for this drawing; the member must leave the loop with the colour it
        // came with.
        member->SetColor(saved, false);
    }
    dc->SetZoom(zoom);
    dc->SetViewportOrg(viewport);
    dc->SetWindowOrg(window);
}

void CScCustomSymbolMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    DrawMembers(dc, score, m_nSizePercent);
    CMRect cached = GetBoundRect();
    // Selection marks belong to the screen alone, so printing and hit drawing leave them out.
    const bool marked = score && IsSelected() && !dc->IsPrinting() && !dc->GetHitDraw();
    if (marked) {
        CMDCState state(dc);
        const bool antialiased = dc->SetAntialiasing(false);
        CMPen pen(0, 0, gColorSelection);
        dc->SelectPen(&pen);
        dc->FrameRect(GetRect());
        dc->SetAntialiasing(antialiased);
        CScSelect* select = score->GetSelect();
        if (select && !select->IsMultiSelected()) {
            const CMRect r = GetRect();
            const CMPoint corners[] = {CMPoint(r.left(), r.top()), CMPoint(r.left(), r.bottom()),
                                       CMPoint(r.right(), r.top()), CMPoint(r.right(), r.bottom())};
            for (const CMPoint& corner : corners)
                DrawCtrlPoint(dc, corner, gColorControlPoint);
        }
    }
    if (m_bScaling) {
        // What the release will make: the members at the new percent where the box puts them.
        const CMPoint shift = m_ptPreviewOrigin - GetOffsetPoint();
        const CMPoint window = dc->GetWindowOrg();
        dc->OffsetWindowOrg(shift);
        DrawMembers(dc, score, m_nPreviewPercent);
        {
            CMDCState state(dc);
            CMPen pen(0, 0, gColorSelection);
            dc->SelectPen(&pen);
            dc->FrameRect(Scaled(GetChildrenRect(), m_nPreviewPercent));
        }
        dc->SetWindowOrg(window);
        CMRect area = DragArea();
        if (score && !dc->IsPrinting() && !dc->GetHitDraw()) {
            // Where the release would hang it: the time under its new origin in the bar there. The arrow is
            // drawn on the drawing plane and its area joins the repainted one, so that the next move wipes it.
            const CMPoint at = GetPositionOnPages(this);
            // The arrow is asked for at a point on the pages, so the window origin is moved back
            // by the symbol's own place to make the two frames agree.
            dc->OffsetWindowOrg(CMPoint(-at.x(), -at.y()));
            CMRect arrow = DrawAnchorArrowAtPoint(dc, score, at + shift);
            dc->SetWindowOrg(window);
            if (!arrow.IsRectEmpty()) {
                arrow.OffsetRect(shift);
                area.UnionRect(&area, &arrow, false);
            }
        }
        SetCachedRect(area);
        return;
    }
    // GetBoundRect already holds one handle margin; this adds a second around it, as DragArea
    // does.
    const int margin = GetHandleMargin();
    cached.InflateRect(margin, margin);
    // A marked symbol implies a score, so the pointer is used here without another test.
    if (marked && !IsEditStarted() && score->GetSelect() && !score->GetSelect()->IsMultiSelected()) {
        // Where it belongs: its time in its bar; a repaint wipes the line with the symbol.
        const CMRect arrow = CScBaseGraphicMsg::DrawAnchorLineOf(this, dc);
        if (!arrow.IsRectEmpty())
            cached.UnionRect(&cached, &arrow, false);
    }
    SetCachedRect(cached);
}

CMRect CScCustomSymbolMsg::DragArea()
{
    const int margin = GetHandleMargin();
    CMRect area = GetBoundRect();
    area.InflateRect(margin, margin);
    CMRect box = Scaled(GetChildrenRect(), m_nPreviewPercent);
    // This box comes from the bare shapes, without the margin GetBoundRect includes, so it takes
    // two margins to get the room the symbol's area has.
    box.InflateRect(2 * margin, 2 * margin);
    box.OffsetRect(m_ptPreviewOrigin - GetOffsetPoint());
    if (area.IsRectNull())
        return box;
    area.UnionRect(&area, &box, true);
    return area;
}

// ---- attributes ---------------------------------------------------------------------------------------------

int CScCustomSymbolMsg::SetAttribute(int code, int value, void* data)
{
    // A value passed by pointer wins over the plain one and is read as an int.
    const int number = data ? *static_cast<const int*>(data) : value;
    switch (code) {
    case MakeActionCode("SymZ"):
        Invalidate();
        SetSizePercent(static_cast<short>(number));
        Invalidate();
        return 0;
    case MakeActionCode("ZomC"):
        Invalidate();
        // Multiplies the present percent and cuts the fraction: 75 percent by 50 gives 37.
        SetSizePercent(static_cast<short>(m_nSizePercent * number / 100));
        Invalidate();
        return 0;
    case MakeActionCode("CgSu"):
        Invalidate();
        SetPageAnchored(number != 0);
        Invalidate();
        return 0;
    case MakeActionCode("FixL"):
    case MakeActionCode("FixC"):
    case MakeActionCode("FixR"): {
        auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
        // Off a page, or not anchored to one, the request counts as handled and is not passed on
        // to the members.
        if (!page || !IsPageAnchored())
            return 0;
        const CMRect r = GetRect();
        // Centres the shape, not the origin, between the margins. On a page 2000 wide with margins
        // 200 and 100 the middle is 1050; a shape from -20 to 180 has its middle at 80, so the
        // offset becomes 970.
        int x = page->GetLeftMargin() + (page->GetWidth() - page->GetLeftMargin() - page->GetRightMargin()) / 2 -
                (r.left() + r.right()) / 2;
        if (code == MakeActionCode("FixL"))
            x = page->GetLeftMargin() - r.left();
        else if (code == MakeActionCode("FixR"))
            x = page->GetWidth() - page->GetRightMargin() - r.right();
        Invalidate();
        SetOffsetPoint(x, GetPosY());
        Invalidate();
        return 0;
    }
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"):
        // Takes the untouched data pointer, not the number read from it above.
        MoveByKeyStep(this, code, data);
        return 0;
    default:
        break;
    }
    // A colour, a line width or style reaches every member that understands it.
    CScObject::SetAttribute(code, value, data);
    for (CScObject* member = GetFirstSubObject(); member; member = member->GetNextObject()) {
        if (const int answer = member->SetAttribute(code, value, data))
            return answer;
    }
    Invalidate();
    return 0;
}
