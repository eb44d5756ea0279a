/*
 * Lets the user lay down a polygon node by node, then resize it by its corners or move single
 * nodes. While it is the score's edit object, presses add nodes, moves carry the last one and a
 * double click places a copy. On a placed polygon a double click starts node editing, in which the
 * nodes replace the corners as handles. A corner drag runs through OnHandleDragStart,
 * DragEndHandle and OnHandleDragEnd, which share m_savedNodes. Nodes are relative to the object's
 * position, and RebaseNodes brings their top left back to (0, 0) after a drag.
 */
#include "score/graphics/CScPolygonMsg.h"

#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/graphics/CScLineMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"
#include "settings/strings/EditActionNames.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCursorPointingHand = 13;
// Shift alone or Ctrl alone, without Alt.
constexpr int kProportionalModifier = 13;
// Parts 1 to 4 are the corners of the nodes' rectangle, so node 0 is part 5, node 1 part 6 and so
// on.
constexpr int kFirstNodePart = 5;
// Each node takes four bytes in the stream.
constexpr int kNodeBytes = 4;

} // namespace

CScPolygonMsg::CScPolygonMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kPolygon);
}

// True for the object the score is inserting, as opposed to one already placed. The mouse methods
// behave quite differently for the two.
bool CScPolygonMsg::IsPrototype()
{
    CScScore* score = GetScore();
    return score && score->IsEditStatus() && score->GetEdit()->GetEditObject() == this;
}

// Each coordinate is recorded under its own id: node 3 uses kPropFirstNode + 6 for x and + 7 for
// y, which ApplyProperty takes apart again. An index out of range is ignored.
void CScPolygonMsg::SetNodePos(int index, CMPoint point)
{
    if (index < 0 || index >= m_nodes.size())
        return;
    // Nodes hold ints but are recorded and streamed as shorts, so copies are handed to
    // ChangeObject and the node itself is set below.
    short x = static_cast<short>(m_nodes[index].x());
    short y = static_cast<short>(m_nodes[index].y());
    ChangeObject<short>(this, kPropFirstNode + 2 * index, x, static_cast<short>(point.x()));
    ChangeObject<short>(this, kPropFirstNode + 2 * index + 1, y, static_cast<short>(point.y()));
    m_nodes[index] = CMPoint(static_cast<short>(point.x()), static_cast<short>(point.y()));
    ResetCachedRect();
}

// Not recorded, unlike SetNodePos; it serves the insertion, whose nodes are still provisional.
void CScPolygonMsg::AddNode(CMPoint point)
{
    m_nodes.append(point);
    ResetCachedRect();
}

void CScPolygonMsg::SetLineWidth(unsigned char width)
{
    if (width == m_nLineWidth)
        return;
    ChangeMember<unsigned char>(this, kPropLineWidth, m_nLineWidth, width);
    ResetCachedRect();
}

void CScPolygonMsg::SetLineStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

void CScPolygonMsg::SetFillColor(const CMColorRef& color)
{
    ChangeMember<CMColorRef>(this, kPropFillColor, m_fillColor, color);
}

void CScPolygonMsg::SetPatternIndex(short index)
{
    ChangeMember<short>(this, kPropPatternIndex, m_nPatternIndex, index);
}

// The edges are the outermost node coordinates themselves, so nodes at x 0 and 99 give a width of
// 99. Callers that want inclusive extents add 1. Without nodes the rectangle is empty.
CMRect CScPolygonMsg::GetNodeRect() const
{
    CMRect rect;
    rect.SetRectEmpty();
    if (m_nodes.isEmpty())
        return rect;
    int left = m_nodes[0].x();
    int right = left;
    int top = m_nodes[0].y();
    int bottom = top;
    for (const CMPoint& node : m_nodes) {
        left = std::min(left, node.x());
        right = std::max(right, node.x());
        top = std::min(top, node.y());
        bottom = std::max(bottom, node.y());
    }
    rect.SetRect(left, top, right, bottom);
    return rect;
}

// This is the right edge, not the width; the two agree only while the leftmost node is at x = 0,
// as RebaseNodes leaves it.
short CScPolygonMsg::GetExtentX() const
{
    return m_nodes.isEmpty() ? 0 : static_cast<short>(GetNodeRect().right());
}

short CScPolygonMsg::GetExtentY() const
{
    return m_nodes.isEmpty() ? 0 : static_cast<short>(GetNodeRect().bottom());
}

// Scales about the object's origin, whose position is unchanged. Fractions are dropped towards
// zero: (30, -7) at 50 percent becomes (15, -3).
void CScPolygonMsg::ScaleBy(int percent)
{
    for (int i = 0; i < m_nodes.size(); ++i)
        SetNodePos(i, CMPoint(m_nodes[i].x() * percent / 100, m_nodes[i].y() * percent / 100));
    SetLineWidth(static_cast<unsigned char>(m_nLineWidth * percent / 100));
}

// The corners serve as handles only when the polygon is selected alone, is not in node editing and
// the preference shows control points.
bool CScPolygonMsg::AreCornersShown()
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    return !IsReSelected() && IsSelected() && select && !select->IsMultiSelected() &&
           ScPreferenceStates::Get()->GetState_CtrlPointVisible();
}

// Returns the part hit, or -1 for none. Where nodes overlap, the one with the lowest index is
// taken.
short CScPolygonMsg::HitHandle(CMPoint point, int tolerance)
{
    // In node editing the nodes are the handles, else the corners of their rectangle.
    if (IsReSelected()) {
        for (int i = 0; i < m_nodes.size(); ++i) {
            if (std::abs(point.x() - m_nodes[i].x()) <= tolerance &&
                std::abs(point.y() - m_nodes[i].y()) <= tolerance)
                return static_cast<short>(kFirstNodePart + i);
        }
        return -1;
    }
    if (m_nodes.isEmpty() || !AreCornersShown())
        return -1;
    // Measured with the rectangle's inclusive extents, so the far corners are taken one unit beyond their
    // marks.
    const CMRect r = GetNodeRect();
    // Only the size is passed on, which suits a rectangle whose top left is the object's origin.
    return HitCorner(point, tolerance, r.right() - r.left() + 1, r.bottom() - r.top() + 1);
}

int CScPolygonMsg::CursorForPart(short part)
{
    return part >= kFirstNodePart ? kCursorPointingHand : CScBaseGraphicMsg::CursorForPart(part);
}

// The pointer comes in page-wide coordinates, so the object's own position is taken off. Parts
// below 5 give a negative index and do nothing. The origin is not rebased here, so the other nodes
// keep their coordinates until the drag ends.
void CScPolygonMsg::DragOtherHandle(short part, CMPoint, CMPoint absolute)
{
    const int index = part - kFirstNodePart;
    if (index >= 0 && index < m_nodes.size())
        SetNodePos(index, absolute - GetPositionOnPages(this));
}

// Moves the origin to the nodes' top left and the nodes back by the same amount, so nothing shifts
// on the page. With the position at (100, 50) and a top left of (-10, 5), the position becomes
// (90, 55) and a node at (-10, 5) becomes (0, 0).
void CScPolygonMsg::RebaseNodes()
{
    const CMRect r = GetNodeRect();
    if (m_nodes.isEmpty() || (r.left() == 0 && r.top() == 0))
        return;
    SetOffsetPoint(GetPosX() + r.left(), GetPosY() + r.top());
    // The rectangle was taken before the loop and must not be measured again inside it, as each
    // moved node would change it.
    for (int i = 0; i < m_nodes.size(); ++i)
        SetNodePos(i, m_nodes[i] - r.TopLeft());
}

void CScPolygonMsg::OnHandleDragEnd()
{
    // With the saved nodes gone, DragEndHandle does nothing until another corner drag starts.
    m_savedNodes.clear();
    RebaseNodes();
}

// Prepares a corner drag only; for a node or the body it leaves m_savedNodes empty.
void CScPolygonMsg::OnHandleDragStart()
{
    m_savedNodes.clear();
    const short part = GetHitPartID();
    if (part < 1 || part > 4 || m_nodes.isEmpty())
        return;
    const CMRect r = GetNodeRect();
    const int w = r.right() - r.left() + 1;
    const int h = r.bottom() - r.top() + 1;
    // The grabbed corner becomes the far one: the origin goes to the opposite corner and the nodes are
    // mirrored about it, so that corner stays where it is while the grabbed one follows the pointer.
    if (part != 2) {
        // Part 2 is the corner at the far right and bottom, 1 lies opposite it, 3 is at the left
        // bottom and 4 at the right top. For part 1 on a rectangle of inclusive width 100 the
        // origin moves 100 to the right and a node at x = 30 goes to 70; the negative width of the
        // drag then turns it back.
        const bool mirrorX = part == 1 || part == 3;
        const bool mirrorY = part == 1 || part == 4;
        SetOffsetPoint(GetPosX() + (mirrorX ? w : 0), GetPosY() + (mirrorY ? h : 0));
        for (int i = 0; i < m_nodes.size(); ++i) {
            const CMPoint node = m_nodes[i];
            SetNodePos(i, CMPoint(mirrorX ? w - node.x() : node.x(), mirrorY ? h - node.y() : node.y()));
        }
        SetHitPartID(2);
    }
    // The inclusive height is at least 1, so a flat polygon does not divide by zero.
    m_fDragAspect = static_cast<float>(w) / static_cast<float>(h);
    // Saved after the mirroring, since DragEndHandle works from the mirrored nodes.
    m_savedNodes = m_nodes;
}

// Each move is worked out from the saved nodes, not from the last result, so rounding does not
// build up during the drag and a polygon squeezed to nothing can be opened again.
void CScPolygonMsg::DragEndHandle(CMPoint origin, CMPoint p)
{
    if (m_savedNodes.isEmpty())
        return;
    int w = p.x() - origin.x();
    int h = p.y() - origin.y();
    if (IsProportionalDrag()) {
        // A drag with no width or no height has no usable direction for the proportion, so the
        // shape collapses to its origin.
        if (w == 0 || h == 0) {
            w = 0;
            h = 0;
        } else {
            // The width follows from the height, is clamped to the page, and the height is then
            // taken from the clamped width so that the proportion holds. With an aspect of 2 and a
            // height of -40 the width is 80; if the page cuts it to 60, the height becomes -30.
            w = static_cast<int>(m_fDragAspect * std::abs(h) * (w < 0 ? -1 : 1));
            CMPoint corner(origin.x() + w, p.y());
            ClampPointToPage(GetPage(), &corner, kPageMargin);
            const int sign = h < 0 ? -1 : 1;
            w = corner.x() - origin.x();
            h = static_cast<int>(std::abs(w) / m_fDragAspect * sign);
        }
    }
    // The saved nodes' rectangle, inclusive extents, onto the one from the origin to the dragged corner; a
    // negative extent mirrors them back.
    int left = m_savedNodes[0].x();
    int right = left;
    int top = m_savedNodes[0].y();
    int bottom = top;
    for (const CMPoint& node : m_savedNodes) {
        left = std::min(left, node.x());
        right = std::max(right, node.x());
        top = std::min(top, node.y());
        bottom = std::max(bottom, node.y());
    }
    // The inclusive extents are at least 1, so nodes on one vertical or horizontal line can be
    // divided by them too.
    const int sw = right - left + 1;
    const int sh = bottom - top + 1;
    for (int i = 0; i < m_savedNodes.size() && i < m_nodes.size(); ++i) {
        const CMPoint saved = m_savedNodes[i];
        // With nodes from 0 to 99 and a new width of 50, the node at 99 goes to 99 * 50 / 100 =
        // 49.
        SetNodePos(i, CMPoint((saved.x() - left) * w / sw, (saved.y() - top) * h / sh));
    }
}

// The position is chosen so that the outermost node, not the origin, meets the margin. On a page
// 1000 wide with a right margin of 100, a right edge of 240 gives 660, which puts that node at
// 900.
int CScPolygonMsg::AlignedPosX(int code, CScPage* page)
{
    const CMRect r = GetNodeRect();
    if (code == MakeActionCode("FixL"))
        return page->GetLeftMargin() - r.left();
    if (code == MakeActionCode("FixR"))
        return page->GetWidth() - page->GetRightMargin() - r.right();
    return CScBaseGraphicMsg::AlignedPosX(code, page);
}

CMString CScPolygonMsg::HandleDragActionName()
{
    return PolygonActionName(IsClosed(), GetHitPartID());
}

void CScPolygonMsg::ResetPrototype()
{
    m_nodes.clear();
    // A null start page tells MouseDoubleClick that no insertion is under way.
    m_pStartPage = nullptr;
    ResetCachedRect();
}

int CScPolygonMsg::SetAttribute(int code, int value, void* data)
{
    // Toggles between open and closed; value and data are not used.
    if (code == MakeActionCode("ChKn")) {
        Invalidate();
        SetClosed(!IsClosed());
        Invalidate();
        return 0;
    }
    return CScBaseGraphicMsg::SetAttribute(code, value, data);
}

// ---- mouse --------------------------------------------------------------------------------------------------

bool CScPolygonMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (IsPrototype()) {
        if (!point)
            return false;
        CScObject* page = GetSuperObjectOfKind(ScKind::kPage);
        const CMPoint p(point->x(), point->y());
        if (!IsEditStarted()) {
            // The first node, and the node that follows the pointer.
            SetEditStarted(true);
            // At offset (0, 0) the nodes are page coordinates, which FinishInsertion relies on
            // when it looks for the container.
            SetOffsetPoint(0, 0);
            m_nodes = {p, p};
            m_pStartPage = page;
        } else if (page == m_pStartPage.data()) {
            // The node that followed the pointer is fixed at the press and a new one takes its
            // place. The last node is therefore always provisional: three presses leave four
            // nodes.
            m_nodes.last() = p;
            AddNode(p);
        } else {
            // A polygon stays on the page it began on.
            SetSuperObject(m_pStartPage.data());
        }
        ResetCachedRect();
        // The base class is called directly; this class's MouseMove would move the last node
        // again.
        CScObject::MouseMove(dc, point, modifiers);
        return true;
    }
    // A press that misses the polygon ends node editing as well.
    if (!CScObject::MouseDown(dc, point, modifiers)) {
        SetReSelected(false);
        return false;
    }
    // A press on the body ends node editing.
    if (IsReSelected() && GetHitPartID() < kFirstNodePart) {
        SetReSelected(false);
        Invalidate();
    }
    return true;
}

bool CScPolygonMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    if (!IsPrototype())
        return CScBaseGraphicMsg::MouseMove(dc, point, modifiers);
    // The snap below needs the node before the last one, hence at least two nodes.
    if (!point || !IsEditStarted() || m_nodes.size() < 2)
        return false;
    auto* page = qobject_cast<CScPage*>(m_pStartPage.data());
    CMPoint p(point->x(), point->y());
    ClampPointToPage(page, &p, kPageMargin);
    const CMPoint origin = page ? page->GetAbsolutePos() : CMPoint();
    // The page's position and the object's offset are taken off the clamped pointer: on a page at
    // (1000, 0) with no offset, (1250, 80) becomes (250, 80).
    CMPoint last(p.x() - origin.x() - GetPosX(), p.y() - origin.y() - GetPosY());
    if (CShortKeyPress::CheckModifierKind(modifiers, kProportionalModifier)) {
        // The last segment snaps as a line does.
        const CMPoint from = m_nodes[m_nodes.size() - 2];
        int w = last.x() - from.x();
        int h = last.y() - from.y();
        CScLineMsg::SnapToAngle(&w, &h);
        last = CMPoint(from.x() + w, from.y() + h);
    }
    m_nodes.last() = last;
    ResetCachedRect();
    CScObject::MouseMove(dc, point, modifiers);
    return true;
}

bool CScPolygonMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    // A release does not end an insertion: the double click does.
    if (IsPrototype())
        return false;
    return CScBaseGraphicMsg::MouseUp(dc, point, modifiers);
}

// Runs to ResetPrototype whether or not a polygon was placed, so the tool is ready for the next
// one.
void CScPolygonMsg::FinishInsertion(CMDC* dc)
{
    SetEditStarted(false);
    auto* page = qobject_cast<CScPage*>(m_pStartPage.data());
    CScScore* score = GetScore();
    if (!m_nodes.isEmpty())
        m_nodes.removeLast();
    // Two nodes closer than 8 device pixels both ways are no shape.
    bool shape = m_nodes.size() >= 2;
    // The distance is tested for two nodes only; three or more are accepted however close they
    // lie. As it is measured in device pixels, the shortest line allowed depends on the zoom.
    if (m_nodes.size() == 2) {
        const CMPoint d = m_nodes[1] - m_nodes[0];
        shape = ToPixels(dc, std::abs(d.x())) >= kMinimumInsertPixels ||
                ToPixels(dc, std::abs(d.y())) >= kMinimumInsertPixels;
    }
    if (page && score && shape) {
        const CMRect r = GetNodeRect();
        // The nodes are made relative before the copy is created, because their old top left
        // becomes the copy's position in the container.
        for (CMPoint& node : m_nodes)
            node -= r.TopLeft();
        CMPoint local;
        if (CScObject* container = ContainerAt(page, r.TopLeft(), &local))
            CreatePlacedCopy(score, container, local);
    }
    ResetPrototype();
}

bool CScPolygonMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    if (IsPrototype()) {
        // No start page means that nothing has been laid down, yet the double click still counts
        // as handled.
        if (m_pStartPage.isNull())
            return true;
        if (IsEditStarted())
            FinishInsertion(dc);
        return true;
    }
    CScScore* score = GetScore();
    // The base class's MouseDown finds the part hit without ending node editing, as this class's
    // own would for a press on the body.
    if (!score || score->IsEditStatus() || !CScObject::MouseDown(dc, point, modifiers))
        return false;
    CScSelect* select = score->GetSelect();
    // Node editing applies to one polygon, so a multiple selection is cleared first and this
    // object selected alone.
    if (select && (select->IsMultiSelected() || !IsSelected())) {
        if (select->IsMultiSelected())
            select->ClearSelection(true);
        SetReSelected(false);
        select->SelectObject(this, modifiers, true);
    }
    const short part = GetHitPartID();
    // A double click on a corner, or on a polygon already in node editing, is left unhandled.
    if (!IsReSelected() && (part < 1 || part > 4)) {
        SetReSelected(true);
        Invalidate();
        return true;
    }
    return false;
}

// ---- drawing ------------------------------------------------------------------------------------------------

void CScPolygonMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const int count = m_nodes.size();
    if (count > 0) {
        CMDCState state(dc);
        // Two nodes enclose no area, so a polygon marked closed is drawn as a plain line until it
        // has a third.
        const bool closedShape = IsClosed() && count > 2;
        // Pattern index -1 means no fill. The fill is drawn first and without a pen, so that the
        // outline stays on top at its own width and colour.
        if (closedShape && m_nPatternIndex != -1) {
            const CMBrush fill(!IsVisible() && !IsSelected() ? gColorHidden : m_fillColor, false);
            dc->SelectBrush(&fill);
            dc->setPen(QPen(Qt::NoPen));
            dc->FillPolygon(m_nodes.constData(), count, 1);
        }
        CMPen pen(m_nLineStyle, m_nLineWidth, OutlineColor(dc, score));
        dc->SelectPen(&pen);
        if (closedShape)
            dc->FillPolygon(m_nodes.constData(), count, 0);
        else if (count >= 2)
            dc->Polyline(m_nodes.constData(), count);
    }
    if (!IsReSelected() && count > 0 && IsDrawnWithHandles(dc, score)) {
        // Selected alone: the frame of the nodes' rectangle and its corner marks, while control points are
        // shown.
        const CMRect r = GetNodeRect();
        DrawHandleFrame(dc, score, r);
        const CMPoint corners[] = {
            r.TopLeft(), {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
        DrawHandles(dc, score, corners, 4);
    }
    if (IsReSelected() && IsDrawnWithHandles(dc, score)) {
        // Node marks show whatever the preference for control points says.
        for (int i = 0; i < count; ++i)
            DrawNodeMark(dc, m_nodes[i].x(), m_nodes[i].y(), GetHitPartID() == kFirstNodePart + i);
    }
    SetCachedRect(GetBoundRect());
}

void CScPolygonMsg::DrawNodeMark(CMDC* dc, int x, int y, bool large)
{
    const CMPoint at(x, y);
    // The node being held gets the larger mark. White goes down first so that the coloured mark
    // drawn next stays visible on it.
    const int size = large ? 6 : 4;
    dc->Polygon(&at, size, gColorWhite, 1);
    dc->Polygon(&at, size, gColorControlPoint, 0);
}

CMRect CScPolygonMsg::GetBoundRect()
{
    CMRect rect = GetNodeRect();
    // Returned without a margin, so that a polygon without nodes claims no area.
    if (rect.IsRectNull())
        return rect;
    // Leaves room for the line and for the marks on the edge: with a handle margin of 3, lines up
    // to 6 wide get 6 units and thicker ones their full width.
    const int margin = std::max<int>(m_nLineWidth, 2 * GetHandleMargin());
    rect.InflateRect(margin, margin);
    return rect;
}

void CScPolygonMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScPolygonMsg*>(other)) {
        m_nLineStyle = source->m_nLineStyle;
        m_nLineWidth = source->m_nLineWidth;
        // The fill through its setters, so that a copy made inside an open step is undone with it.
        SetFillColor(source->m_fillColor);
        SetPatternIndex(source->m_nPatternIndex);
        // Set directly and not recorded, like the line style and width above.
        m_nodes = source->m_nodes;
    }
}

void CScPolygonMsg::ApplyProperty(int id, const void* value)
{
    switch (id) {
    case kPropLineWidth:
        m_nLineWidth = *static_cast<const unsigned char*>(value);
        return;
    case kPropLineStyle:
        m_nLineStyle = *static_cast<const unsigned char*>(value);
        return;
    case kPropFillColor:
        m_fillColor = *static_cast<const CMColorRef*>(value);
        return;
    case kPropPatternIndex:
        m_nPatternIndex = *static_cast<const short*>(value);
        return;
    default:
        break;
    }
    // Ids from kPropFirstNode on alternate between x and y: an offset of 7 is the y of node 3.
    // They never reach the base class, and one for a node that no longer exists is dropped.
    if (id >= kPropFirstNode) {
        const int j = id - kPropFirstNode;
        const int index = j / 2;
        if (index < m_nodes.size()) {
            const short v = *static_cast<const short*>(value);
            if (j % 2 == 0)
                m_nodes[index].setX(v);
            else
                m_nodes[index].setY(v);
        }
        return;
    }
    CScBaseGraphicMsg::ApplyProperty(id, value);
}

bool CScPolygonMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    // The count sizes the list that kPropFirstNode fills, so it has to come earlier in the stream.
    // It is checked against the bytes left before the list grows: 1000 nodes need 4000 bytes.
    case kPropNodeCount: {
        qint16 count = 0;
        if (!ScStreamReadValue<qint16>(device, &count))
            return false;
        // A count below zero, or of more nodes than the stream has bytes for, is damage.
        if (count < 0 || qint64(count) * kNodeBytes > ScStreamBytesLeft(device))
            return false;
        m_nodes.resize(count);
        return true;
    }
    case kPropLineWidth:
        return ScStreamReadValue<quint8>(device, &m_nLineWidth);
    case kPropLineStyle:
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    case kPropFillColor:
        return m_fillColor.ReadRaw(device);
    case kPropPatternIndex:
        return ScStreamReadValue<qint16>(device, &m_nPatternIndex);
    // One tag covers all the nodes, as x and y pairs without a count of their own; the ids above
    // it serve only for recorded changes.
    case kPropFirstNode:
        for (CMPoint& node : m_nodes) {
            qint16 x = 0;
            qint16 y = 0;
            if (!ScStreamReadValue<qint16>(device, &x) || !ScStreamReadValue<qint16>(device, &y))
                return false;
            node = CMPoint(x, y);
        }
        return true;
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// Line width 0 or a black fill is judged like any value: only what equals the default is left out,
// so the reader must start from a new object.
bool CScPolygonMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    const qint16 count = static_cast<qint16>(m_nodes.size());
    if (count != 0 && !Write<qint16>(device, kPropNodeCount, count))
        return false;
    if (m_nLineWidth != kDefaultLineWidth && !Write<quint8>(device, kPropLineWidth, m_nLineWidth))
        return false;
    if (m_nLineStyle != 0 && !Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    if (m_fillColor != CMColorRef(0, 0, 0) &&
        !(device->putChar(static_cast<char>(kPropFillColor)) && m_fillColor.WriteRaw(device)))
        return false;
    if (m_nPatternIndex != -1 && !Write<qint16>(device, kPropPatternIndex, m_nPatternIndex))
        return false;
    // Written even without nodes; the reader then takes no bytes after the tag, as its list is
    // empty.
    if (!device->putChar(static_cast<char>(kPropFirstNode)))
        return false;
    for (const CMPoint& node : m_nodes) {
        if (!ScStreamWriteValue<qint16>(device, static_cast<qint16>(node.x())) ||
            !ScStreamWriteValue<qint16>(device, static_cast<qint16>(node.y())))
            return false;
    }
    return CScObject::WriteProperties(device, context);
}
