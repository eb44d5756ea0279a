// Handle editing of the curves: which handle lies under the mouse, the cursor, press, drag and release (one
// drag is one undo step), keeping the control points inside their piece and turning older apex curves into
// ordinary Bezier curves.

#include "score/connectors/CScBaseTieSlur.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMOffscreenDC.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/OffscreenMDC.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Maps a mouse position to a part of the curve and turns a drag into new offsets, vectors or
// ratios. SetMouseCursor runs HitPart and stores the result as the hit part id; MouseDown notes
// the press point, the first MouseMove opens the undo step through BeginDragTransaction, and
// MouseUp closes it. The press point, the first-move flag and the transaction flag are static and
// shared by all curves, so one drag can run at a time. KeepVectorsInRange pulls control points
// back into their piece. ConvertToBezier and CalcBezierCtrlPoints replace an apex by two control
// points.
constexpr int kActionNameTable = 4;
constexpr int kCursorCross = 2;
constexpr int kCursorPointingHand = 13;

// Whether the drag's transaction was opened by this drag (and so is closed by its release).
bool gDragTransactionOpen = false;

bool Near(CMPoint p, CMPoint q, int tolerance)
{
    return std::abs(p.x() - q.x()) <= tolerance && std::abs(p.y() - q.y()) <= tolerance;
}

// The same point that DrawThreePointCurve bends its curve to; the two have to agree, or the handle
// would lie off the curve.
CMPoint Apex(CMPoint a, CMPoint b, CMPoint offset)
{
    return CMPoint((a.x() + b.x()) / 2 + offset.x(), (a.y() + b.y()) / 2 + offset.y());
}

} // namespace

CMPoint& CScBaseTieSlur::MouseDownPoint()
{
    static CMPoint point;
    return point;
}

bool& CScBaseTieSlur::FirstMove()
{
    static bool first = false;
    return first;
}

// Clears the state shared by all curves. It ends no transaction: once gDragTransactionOpen is
// false, MouseUp no longer calls EndProcess.
void CScBaseTieSlur::ResetDragState()
{
    MouseDownPoint() = CMPoint();
    FirstMove() = false;
    gDragTransactionOpen = false;
}

// Lets the curve draw itself into a tiny picture around the mouse and looks for ink there, so the
// test follows the drawn shape without geometry of its own.
bool CScBaseTieSlur::PixelHit(CMDC* dc, CMPoint point)
{
    if (!dc)
        return false;
    CMOffscreenDC image;
    image.Create(7, 7);
    CMDC* context = CreateOffscreenMDC(&image, dc);
    if (!context)
        return false;
    // The point lands on the middle pixel of the little image.
    context->SetWindowOrg(context->DPtoLP(3) - point.x(), context->DPtoLP(3) - point.y());
    Draw(context, GetScore());
    DeleteOffscreenMDC(&image, context);
    // The middle 3 by 3 pixels count, one pixel each way around the mouse. Any colour but pure
    // white is a hit, so the test relies on a picture that starts out white.
    for (int y = 2; y <= 4; ++y) {
        for (int x = 2; x <= 4; ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

// Tests the small targets before the large one: the ends, the virtual ends, the control points of
// a single selected curve, and last the drawn body. Where handles overlap, the earlier test wins.
// A hidden curve that is not shown, one in an inactive voice and one without a start note are not
// hit at all.
short CScBaseTieSlur::HitPart(CMDC* dc, QPoint* point)
{
    if (!point)
        return kHitNone;
    const bool shown = IsVisible() || ScPreferenceStates::Get()->GetState_HidenObjectVisible();
    if (!shown || !GetStartNoteObject() || !IsInActiveVoice())
        return kHitNone;
    const CMPoint p(*point);
    // Three device pixels in logical units, so handles are equally easy to catch at any zoom;
    // without a device context it is 3 logical units.
    const int tolerance = dc ? dc->DPtoLP(3) : 3;
    const bool broken = IsCrossSystem();
    const CMPoint start = GetStartPoint();
    const CMPoint end = GetEndPoint();
    if (Near(p, start, tolerance))
        return kHitStart;
    if (Near(p, end, tolerance))
        return kHitEnd;
    if (broken) {
        if (Near(p, GetVirStartPoint(), tolerance))
            return kHitVirStart;
        if (Near(p, GetVirEndPoint(), tolerance))
            return kHitVirEnd;
    }
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (IsSelected() && !(select && select->IsMultiSelected())) {
        const bool controls = ScPreferenceStates::Get()->GetState_CtrlPointVisible();
        if (m_lineKind == 2 || m_lineKind == 3) {
            if (!broken) {
                if (Near(p, Apex(start, end, GetStartVector()), tolerance))
                    return kHitStartCtrl;
            } else {
                if (Near(p, Apex(start, GetVirEndPoint(), GetStartVector()), tolerance))
                    return kHitStartCtrl;
                if (Near(p, Apex(GetVirStartPoint(), end, GetVirStartVectorOrDefault()), tolerance))
                    return kHitVirStartCtrl;
            }
        } else if (m_lineKind == 4 && controls) {
            if (Near(p, start + GetStartVector(), tolerance))
                return kHitStartCtrl;
            if (broken && Near(p, GetVirStartPoint() + GetVirStartVectorOrDefault(), tolerance))
                return kHitVirStartCtrl;
        } else if (controls && m_lineKind <= 6) {
            if (Near(p, start + GetStartVector(), tolerance))
                return kHitStartCtrl;
            if (Near(p, end + GetEndVector(), tolerance))
                return kHitEndCtrl;
            if (broken) {
                if (Near(p, GetVirStartPoint() + GetVirStartVectorOrDefault(), tolerance))
                    return kHitVirStartCtrl;
                if (Near(p, GetVirEndPoint() + GetVirEndVectorOrDefault(), tolerance))
                    return kHitVirEndCtrl;
            }
        }
    }
    // Set just around the pixel test: left on, normal drawing would come out thicker and the
    // dashes of kinds 1, 5 and 6 solid.
    m_bHitTestDraw = true;
    short hit = PixelHit(dc, p) ? kHitBody : kHitNone;
    m_bHitTestDraw = false;
    // For a broken curve the half has to be named. The first half is the box around its ends and
    // control points; a hit outside that box belongs to the second.
    if (hit == kHitBody && broken) {
        const CMPoint virEnd = GetVirEndPoint();
        CMRect piece1;
        piece1.SetRect(std::min(start.x(), virEnd.x()), std::min(start.y(), virEnd.y()),
                       std::max(start.x(), virEnd.x()), std::max(start.y(), virEnd.y()));
        piece1.IncludePoint(start + GetStartVector());
        piece1.IncludePoint(virEnd + GetVirEndVectorOrDefault());
        hit = piece1.PtInRect(p) ? kHitBody1 : kHitBody2;
    }
    if ((m_lineKind == 5 || m_lineKind == 6) && hit >= 0) {
        CMPoint s, sv, e, ev;
        if (hit == kHitBody) {
            s = start, sv = GetStartVector(), e = end, ev = GetEndVector();
        } else if (hit == kHitBody1) {
            s = start, sv = GetStartVector(), e = GetVirEndPoint(), ev = GetVirEndVectorOrDefault();
        } else {
            s = GetVirStartPoint(), sv = GetVirStartVectorOrDefault(), e = end, ev = GetEndVector();
        }
        const int pieceOffset = hit == kHitBody ? 0 : hit == kHitBody1 ? 1 : 2;
        for (int i = 0; i < std::min<int>(m_centerCtrlCount, kMaxStoredCenterCtrl); ++i) {
            CMPoint q;
            GetCenterCtrlPoint(i, &s, &sv, &e, &ev, &q);
            // The id packs index and piece: with a first id of 11, point 2 on the second half of a
            // broken curve is 11 + 3 * 2 + 2 = 19. MouseMove unpacks it into index 2 and piece
            // kind 13.
            if (Near(p, q, tolerance))
                return static_cast<short>(kHitFirstCenterCtrl + 3 * i + pieceOffset);
        }
    }
    return hit;
}

// Besides setting the cursor it records the part under the mouse, which MouseDown and MouseMove
// read back as the hit part id. In edit status no test is made and the recorded part stays as it
// was.
bool CScBaseTieSlur::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
        return true;
    }
    const short hit = HitPart(dc, point);
    SetHitPartID(hit);
    if (hit == kHitNone)
        return false;
    const bool hand = hit <= kHitEndCtrl || (hit >= kHitVirStartCtrl && hit <= 13);
    ScEditorHost::Get()->SetBusyCursor(hand ? kCursorPointingHand : kCursorCross);
    return true;
}

// Prepares a drag without opening its transaction, which waits for the first MouseMove. What
// changes at once, the conversion of kind 2 and the turning over, gets an undo step of its own.
bool CScBaseTieSlur::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    if (!point)
        return false;
    MouseDownPoint() = CMPoint(*point);
    if (!CScObject::MouseDown(dc, point, modifiers))
        return false;
    if (m_lineKind == 2) {
        CMString name = LoadTableString(kActionNameTable, 29);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("ECTS"), score, &name, true);
        ConvertToBezier(0);
        if (opened)
            CScActionProcess::EndProcess(true, this, nullptr, false);
    }
    if (CScSelect* select = score ? score->GetSelect() : nullptr)
        select->SelectObject(this, modifiers, true);
    // Shift alone on the body of a one-piece curve turns it over; the view hands on Qt's modifier bits.
    const int held = modifiers & (CShortKeyPress::kShift | CShortKeyPress::kControl | CShortKeyPress::kAlt);
    // The comparison is exact, so Shift together with Ctrl or Alt does not turn the curve. Broken
    // curves report kHitBody1 or kHitBody2 and are left alone.
    if (held == CShortKeyPress::kShift && GetHitPartID() == kHitBody) {
        CMString name = LoadTableString(kActionNameTable, 30);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("CTSD"), score, &name, true);
        unsigned char direction = GetCurveDirection() == 1 ? 2 : 1;
        SetAttribute(MakeActionCode("SluD"), direction, &direction);
        if (opened)
            CScActionProcess::EndProcess(true, this, nullptr, false);
    }
    return true;
}

// Called on each mouse move but does its work on the first: IsEditStarted then holds until
// MouseUp, so further calls return false and the whole drag shares one undo step. The curve also
// becomes the single selection.
bool CScBaseTieSlur::BeginDragTransaction(int nameEntry)
{
    if (IsEditStarted())
        return false;
    SetEditStarted(true);
    CMString name = LoadTableString(kActionNameTable, nameEntry);
    gDragTransactionOpen = CScActionProcess::StartProcess(MakeActionCode("CTSI"), GetScore(), &name, true);
    if (CScScore* score = GetScore())
        score->SelectSingleObject(this);
    FirstMove() = true;
    return true;
}

// Sets the dragged value to its value at the start of the drag plus the whole distance from the
// press, not the distance since the last move. An offset of 10 with the mouse 3 and then 5 units
// away becomes 13 and then 15, so rounding on the way does not add up.
bool CScBaseTieSlur::MouseMove(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if ((score && score->IsEditStatus()) || !point)
        return false;
    BeginDragTransaction(31);
    const CMPoint p(*point);
    const CMPoint d = p - MouseDownPoint();
    // Marks the old outline for repainting before it changes; the call near the end marks the new
    // one.
    Invalidate();
    const short hit = GetHitPartID();
    auto origin = [this](CMPoint current) {
        if (FirstMove()) {
            SetPosDragOrigin(current);
            FirstMove() = false;
        }
        return GetPosDragOrigin();
    };
    bool changed = true;
    switch (hit) {
    case kHitStart: {
        const CMPoint o = origin(GetStartOffset());
        SetStartOffset(static_cast<short>(o.x() + d.x()), static_cast<short>(o.y() + d.y()));
        break;
    }
    case kHitEnd: {
        const CMPoint o = origin(GetEndOffset());
        SetEndOffset(static_cast<short>(o.x() + d.x()), static_cast<short>(o.y() + d.y()));
        break;
    }
    case kHitStartCtrl: {
        const CMPoint o = origin(GetStartVector());
        SetStartVector(o.x() + d.x(), o.y() + d.y());
        break;
    }
    case kHitEndCtrl: {
        const CMPoint o = origin(GetEndVector());
        SetEndVector(o.x() + d.x(), o.y() + d.y());
        break;
    }
    case kHitVirStart: {
        const CMPoint o = origin(GetVirStartOffset());
        SetVirStartOffset(static_cast<short>(o.x() + d.x()), static_cast<short>(o.y() + d.y()));
        break;
    }
    case kHitVirEnd: {
        const CMPoint o = origin(GetVirEndOffset());
        SetVirEndOffset(static_cast<short>(o.x() + d.x()), static_cast<short>(o.y() + d.y()));
        break;
    }
    case kHitVirStartCtrl: {
        const CMPoint o = origin(GetVirStartVectorOrDefault());
        SetVirStartVector(o.x() + d.x(), o.y() + d.y());
        break;
    }
    case kHitVirEndCtrl: {
        const CMPoint o = origin(GetVirEndVectorOrDefault());
        SetVirEndVector(o.x() + d.x(), o.y() + d.y());
        break;
    }
    case kHitBody:
    case kHitBody1:
    case kHitBody2: {
        // Both control points of the piece move together by what the drag has not applied yet.
        const CMPoint current = hit == kHitBody2 ? GetEndVector() : GetStartVector();
        const CMPoint o = origin(current);
        // k is what is still missing: with origin -20, current value -17 and a total distance of
        // 5, 3 units are already applied and k is 2.
        const CMPoint k = d - (current - o);
        if (k.y() != 0) {
            if (hit == kHitBody || hit == kHitBody1)
                ChangeMember<short>(this, kPropStartVectorY, m_startVectorY,
                                    static_cast<short>(m_startVectorY + k.y()));
            if (hit == kHitBody || hit == kHitBody2)
                ChangeMember<short>(this, kPropEndVectorY, m_endVectorY,
                                    static_cast<short>(m_endVectorY + k.y()));
            if (hit == kHitBody1)
                ChangeMember<short>(this, kPropVirEndVectorY, m_virEndVectorY,
                                    static_cast<short>(m_virEndVectorY + k.y()));
            if (hit == kHitBody2)
                ChangeMember<short>(this, kPropVirStartVectorY, m_virStartVectorY,
                                    static_cast<short>(m_virStartVectorY + k.y()));
        }
        if (k.x() != 0) {
            // Copied once, before x changes, so that a second moveBoth starts from the same values
            // and replaces the first shift instead of adding to it.
            const CMPoint startVector = GetStartVector();
            const CMPoint endVector = GetEndVector();
            const CMPoint virStartVector = GetVirStartVectorOrDefault();
            const CMPoint virEndVector = GetVirEndVectorOrDefault();
            auto moveBoth = [&](int shift) {
                if (hit == kHitBody || hit == kHitBody1)
                    SetStartVector(startVector.x() + shift, GetStartVector().y());
                if (hit == kHitBody || hit == kHitBody2)
                    SetEndVector(endVector.x() + shift, GetEndVector().y());
                if (hit == kHitBody1)
                    SetVirEndVector(virEndVector.x() + shift,
                                    shift == k.x() ? virEndVector.y() : static_cast<int>(m_virEndVectorY));
                if (hit == kHitBody2)
                    SetVirStartVector(virStartVector.x() + shift, shift == k.x()
                                                                      ? virStartVector.y()
                                                                      : static_cast<int>(m_virStartVectorY));
            };
            moveBoth(k.x());
            // Moving both points by the same amount keeps the arc's shape. If k.x is 10 and one
            // point would overshoot its piece by 4, correction is -4 and both are placed again
            // with a shift of 6.
            int correction = 0;
            if (!KeepVectorsInRange(&correction))
                moveBoth(k.x() + correction);
        }
        break;
    }
    default:
        if (hit >= kHitFirstCenterCtrl) {
            const int index = (hit - kHitFirstCenterCtrl) / 3;
            const int pieceKind = hit - 3 * index;
            SetCenterCtrlXRatio(index, GetCenterCtrlXRatioAt(pieceKind, point, index));
        }
        changed = false;
        break;
    }
    if (CScSelect* select = score ? score->GetSelect() : nullptr)
        select->SetCurMousePos(p);
    if (!changed)
        return false;
    // Gives the start of a one-piece tie the same vertical offset as the end being dragged, so the
    // two move up and down together.
    if (IsKindOf(ScKind::kTie) && hit == kHitEnd && !IsCrossSystem())
        SetStartOffset(m_startOffsetX, m_endOffsetY);
    // Moving an end also moves the limits for the control points, so the range is checked after
    // dragging an end as well as a control point.
    KeepVectorsInRange();
    Invalidate();
    return true;
}

bool CScBaseTieSlur::MouseUp(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    if (IsEditStarted()) {
        SetEditStarted(false);
        if (gDragTransactionOpen) {
            gDragTransactionOpen = false;
            CScActionProcess::EndProcess(true, this, nullptr, false);
        }
    }
    return true;
}

short CScBaseTieSlur::GetCenterCtrlXRatioAt(int pieceKind, QPoint* point, int index)
{
    int x0 = 0;
    int x1 = 0;
    switch (pieceKind) {
    case 11:
        x0 = GetStartPoint().x();
        x1 = GetEndPoint().x();
        break;
    case 12:
        x0 = GetStartPoint().x();
        x1 = GetVirEndPoint().x();
        break;
    case 13:
        x0 = GetVirStartPoint().x();
        x1 = GetEndPoint().x();
        break;
    default:
        break;
    }
    // With x0 = 100 and x1 = 300 the mouse at 150 gives 50 * 100 / 200 - 50 = -25. A null point or
    // a piece without width keeps -50, which the lower limit then raises.
    int ratio = -50;
    if (point && x1 != x0)
        ratio = (point->x() - x0) * 100 / (x1 - x0) - 50;
    const int count = std::min<int>(m_centerCtrlCount, kMaxStoredCenterCtrl);
    // Each point stays at least 1 away from its neighbours and from the ends, so the points keep
    // their order, which DrawDottedCurve relies on when it walks the sections from left to right.
    // Neighbours at -30 and 10 leave the range -29 to 9.
    const int lower = index > 0 ? GetCenterCtrlXRatio(index - 1) + 1 : -49;
    const int upper = index + 1 < count ? GetCenterCtrlXRatio(index + 1) - 1 : 49;
    return static_cast<short>(std::min(upper, std::max(lower, ratio)));
}

// Limits the x of each control point to the horizontal span of its piece and stores those that had
// to move; y is free. Returns false if one had to move, with the largest move, sign included, in
// *correction.
bool CScBaseTieSlur::KeepVectorsInRange(int* correction)
{
    const bool broken = IsCrossSystem();
    const CMPoint start = GetStartPoint();
    const CMPoint end = GetEndPoint();
    const CMPoint virEnd = broken ? GetVirEndPoint() : end;
    const CMPoint virStart = broken ? GetVirStartPoint() : start;
    int largest = 0;
    bool inRange = true;
    // The clamped x of a control point from its end point within a piece; the move it needed.
    auto clamp = [&](CMPoint from, CMPoint vector, int a, int b, int* clampedX) {
        // A start at 100, a vector of 130 and a piece ending at 200 put the point at 230; it is
        // cut back to 200, the move is -30 and the vector becomes 100.
        const int x = from.x() + vector.x();
        *clampedX = std::clamp(x, std::min(a, b), std::max(a, b));
        const int move = *clampedX - x;
        if (move != 0) {
            inRange = false;
            if (std::abs(move) > std::abs(largest))
                largest = move;
        }
        return move != 0;
    };
    int x = 0;
    CMPoint v = GetStartVector();
    if (clamp(start, v, start.x(), virEnd.x(), &x))
        SetStartVector(x - start.x(), v.y());
    // Ratio and y both 0 stand for a vector that is not set; it is left that way rather than being
    // replaced by a clamped one.
    if (broken && !(m_virEndXVectorRatio == 0 && m_virEndVectorY == 0)) {
        v = GetVirEndVector();
        if (clamp(virEnd, v, start.x(), virEnd.x(), &x))
            SetVirEndVector(x - virEnd.x(), v.y());
    }
    if (broken && !(m_virStartXVectorRatio == 0 && m_virStartVectorY == 0)) {
        v = GetVirStartVector();
        if (clamp(virStart, v, virStart.x(), end.x(), &x))
            SetVirStartVector(x - virStart.x(), v.y());
    }
    v = GetEndVector();
    if (clamp(end, v, virStart.x(), end.x(), &x))
        SetEndVector(x - end.x(), v.y());
    if (correction)
        *correction = largest;
    return inRange;
}

// Kinds 2 and 3 are refused as targets. Vectors are recomputed when an apex kind turns into 0 or
// 1; in other cases the kind alone changes.
void CScBaseTieSlur::ConvertToBezier(unsigned char kind)
{
    if (kind == 2 || kind == 3)
        return;
    const unsigned char old = m_lineKind;
    SetLineKind(kind);
    if (!((old == 2 || old == 3) && (kind == 0 || kind == 1)))
        return;
    CMPoint c1;
    CMPoint c2;
    const CMPoint start = GetStartPoint();
    const CMPoint end = GetEndPoint();
    if (!IsCrossSystem()) {
        CalcBezierCtrlPoints(start, Apex(start, end, GetStartVector()), end, &c1, &c2);
        SetStartVector(c1.x() - start.x(), c1.y() - start.y());
        SetEndVector(c2.x() - end.x(), c2.y() - end.y());
    } else {
        const CMPoint virEnd = GetVirEndPoint();
        const CMPoint virStart = GetVirStartPoint();
        // Worked out before the setters below run, because the virtual start vector it is read
        // from is overwritten by one of them.
        const CMPoint apex2 = Apex(virStart, end, GetVirStartVector());
        CalcBezierCtrlPoints(start, Apex(start, virEnd, GetStartVector()), virEnd, &c1, &c2);
        SetStartVector(c1.x() - start.x(), c1.y() - start.y());
        SetVirEndVector(c2.x() - virEnd.x(), c2.y() - virEnd.y());
        CalcBezierCtrlPoints(virStart, apex2, end, &c1, &c2);
        SetVirStartVector(c1.x() - virStart.x(), c1.y() - virStart.y());
        SetEndVector(c2.x() - end.x(), c2.y() - end.y());
    }
    KeepVectorsInRange();
}

// Finds control points for a cubic that reaches the apex's height at parameter 0.5. For start (0,
// 0), apex (50, -30) and end (100, 0) the helper points are (10, -30) and (90, -30); going a third
// further out from each end gives (13, -40) and (87, -40), and the cubic's middle is (50, -30).
void CalcBezierCtrlPoints(CMPoint start, CMPoint apex, CMPoint end, CMPoint* c1, CMPoint* c2)
{
    if (!c1 || !c2)
        return;
    CMPoint p1(0, apex.y());
    CMPoint p2(0, apex.y());
    const int d1 = std::abs(apex.x() - start.x());
    const int d2 = std::abs(apex.x() - end.x());
    // Single precision on purpose: the shape of stored curves was made with it.
    float f1 = 0.8f;
    float f2 = 0.8f;
    // The longer side gets the smaller factor, so both helper points lie equally far from the
    // apex, at 0.8 of the shorter distance: sides of 60 and 40 give 32 each. The test of d2 avoids
    // a division by zero when both distances are 0.
    if (d1 > d2)
        f1 = 0.8f * static_cast<float>(d2) / static_cast<float>(d1);
    else if (d2 != 0)
        f2 = 0.8f * static_cast<float>(d1) / static_cast<float>(d2);
    if (apex.x() != start.x()) {
        if (apex.y() == start.y()) {
            p1.setX(2 * apex.x() - start.x());
        } else {
            const float x = f1 * static_cast<float>(start.x() - apex.x()) + static_cast<float>(apex.x());
            p1.setX(static_cast<int>(x));
        }
    }
    if (apex.x() != end.x()) {
        if (apex.y() == end.y()) {
            p2.setX(2 * apex.x() - start.x());
        } else {
            const float x = f2 * static_cast<float>(end.x() - apex.x()) + static_cast<float>(apex.x());
            p2.setX(static_cast<int>(x));
        }
    }
    *c1 = CMPoint(p1.x() - (start.x() - p1.x()) / 3, p1.y() - (start.y() - p1.y()) / 3);
    *c2 = CMPoint(p2.x() - (end.x() - p2.x()) / 3, p2.y() - (end.y() - p2.y()) / 3);
}
