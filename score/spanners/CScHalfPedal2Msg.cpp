/*
 * Draws a horizontal half-pedal line with a movable peak and keeps that peak between the line's
 * ends while either end, or the peak itself, is dragged. The peak is stored as three numbers, a
 * bar count from the start bar, a time and an x offset, so a moved start bar changes what the
 * count means. Editing paths go through the recorded setters and KeepAcuteInside, while copying,
 * SetProperty and stream reading write the members directly. Drawing and hit testing both find the
 * peak through AcuteXInBar, so the handle is caught where it is painted.
 */
#include "score/spanners/CScHalfPedal2Msg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The result serves as the peak's height, as half its width and as the least distance from either
// end. The fallback is returned when there is no bar, no system staff, or a staff height of 0 or
// less.
int PeakHeightIn(CScBar* bar, int fallback)
{
    CScSystemStaff* staff = bar ? bar->GetSuperSystemStaff() : nullptr;
    const int h = staff ? staff->GetStaffHeightPt() : 0;
    return h > 0 ? h : fallback;
}

} // namespace

CScHalfPedal2Msg::CScHalfPedal2Msg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kHalfPedal2);
    // The last argument keeps the flag out of the recorded changes.
    SetFlag(kFlagHorizoned, true, false);
}

void CScHalfPedal2Msg::SetLineStyle(unsigned char style)
{
    // The id and the type pair with SetProperty, which reads the value through an untyped pointer.
    // A changed member type must be changed in both places, and in the stream methods too.
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

void CScHalfPedal2Msg::SetAcuteTimeSlice(short ticks)
{
    ChangeMember<short>(this, kPropAcuteTimeSlice, m_nAcuteTimeSlice, ticks);
}

void CScHalfPedal2Msg::SetAcuteTimeSliceOffsetX(short offset)
{
    ChangeMember<short>(this, kPropAcuteTimeSliceOffsetX, m_nAcuteTimeSliceOffsetX, offset);
}

void CScHalfPedal2Msg::SetAcuteInterBarNum(short count)
{
    ChangeMember<short>(this, kPropAcuteInterBarNum, m_nAcuteInterBarNum, count);
}

CScBar* CScHalfPedal2Msg::GetAcuteBar() const
{
    // Index 0 is the peak, the single own point that GetOwnPoint and SetOwnPoint hand to the base.
    return GetOwnPointBar(0);
}

CMPoint CScHalfPedal2Msg::GetAcutePoint()
{
    return GetOwnPointInBar(0);
}

// The point's y is dropped. Because the bar count stays as it is, a caller that moves the peak to
// another bar must set the count too, as DragAcuteHandle does.
void CScHalfPedal2Msg::SetAcutePoint(CScBar* bar, CMPoint point)
{
    SetOwnPointX(0, bar, point.x());
}

void CScHalfPedal2Msg::PlaceAcuteAfterStart()
{
    SetAcuteTimeSlice(static_cast<short>(GetStoredTimePosition()));
    // With a start offset of 5 and a line space of 10 the peak gets offset 15 at the start's own
    // time.
    SetAcuteTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + GetLineSpace()));
    SetAcuteInterBarNum(0);
}

// Works in two stages: first the bar count is brought into the line's range, so that a peak bar
// can be found, then the x is checked against the end that shares the peak's bar. A peak in a bar
// strictly between the ends needs no x check.
void CScHalfPedal2Msg::KeepAcuteInside()
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!start || !end)
        return;
    if (m_nAcuteInterBarNum > GetInterBarNum() || !GetAcuteBar()) {
        // Past the end (or outside the staff): a line space before the end, in the end bar.
        SetAcuteInterBarNum(static_cast<short>(GetInterBarNum()));
        SetAcuteTimeSlice(GetEndTimeSlice());
        SetAcuteTimeSliceOffsetX(static_cast<short>(GetEndTimeSliceOffsetX() - PeakHeightIn(end, GetLineSpace())));
    }
    // Reached with a negative count when a bar before the start does exist in the staff; a peak
    // without a bar has already been given the end's count above.
    if (m_nAcuteInterBarNum < 0)
        PlaceAcuteAfterStart();
    CScBar* bar = GetAcuteBar();
    const int h = PeakHeightIn(bar, GetLineSpace());
    const int x = GetAcutePoint().x();
    // With the start at 100, the end at 140 and h 10, a peak at 95 moves to 110 and one at 138
    // moves to 130. Ends at least 2h apart leave room for both limits.
    if (m_nAcuteInterBarNum == 0 && x < GetPosX() + h)
        SetAcutePoint(start, CMPoint(GetPosX() + h, 0));
    else if (m_nAcuteInterBarNum == GetInterBarNum() && x > GetEndX() - h)
        SetAcutePoint(end, CMPoint(GetEndX() - h, 0));
}

void CScHalfPedal2Msg::GetOwnPoint(int, int* count, int* ticks, int* offset) const
{
    *count = m_nAcuteInterBarNum;
    *ticks = m_nAcuteTimeSlice;
    *offset = m_nAcuteTimeSliceOffsetX;
}

// The index is ignored because there is just one own point.
void CScHalfPedal2Msg::SetOwnPoint(int, int count, int ticks, int offset)
{
    SetAcuteInterBarNum(static_cast<short>(count));
    SetAcuteTimeSlice(static_cast<short>(ticks));
    SetAcuteTimeSliceOffsetX(static_cast<short>(offset));
}

bool CScHalfPedal2Msg::DragAcuteHandle(CScBar* bar, CMPoint point)
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!bar || !start || !end || !HasAliasInBar(bar))
        return false;
    // Bars are compared by number: with the start in bar 4, a drop in bar 6 gives 2, and a drop in
    // bar 3 gives -1, which the next test turns into the start limit.
    int n = bar->GetBarNo() - start->GetBarNo();
    const int h = PeakHeightIn(bar, GetLineSpace());
    int x = point.x();
    if (n < 0 || (n == 0 && x < GetPosX() + h)) {
        n = 0;
        x = GetPosX() + h;
        bar = start;
    }
    // Not an else: this sees the values the start limit may just have changed, so on a very short
    // line the end limit wins. With the start at 0, the end at 15 and h 10, a drop at 3 becomes 10
    // and then 5.
    if (n > GetInterBarNum() || (n == GetInterBarNum() && x > GetEndX() - h)) {
        n = GetInterBarNum();
        x = GetEndX() - h;
        bar = end;
    }
    // The count names the bar and the point then supplies time and offset within it; both must
    // speak of the same bar, which is why the limits above replace bar together with n and x.
    SetAcuteInterBarNum(static_cast<short>(n));
    SetAcutePoint(bar, CMPoint(x, 0));
    return true;
}

int CScHalfPedal2Msg::SetAttribute(int code, int value, void* data)
{
    // A value passed through data takes precedence over the plain argument.
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    switch (code) {
    case MakeActionCode("LSty"):
        // Only the low byte is kept, so 258 becomes style 2.
        SetLineStyle(static_cast<unsigned char>(intOf() & 0xff));
        return 0;
    case MakeActionCode("CgSu"):
        return 0;
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

// Bars of one system staff are converted through their page positions. A peak at x 30 in a bar at
// page x 400 is 180 for a bar at 250 and -70 for one at 500, so the result may lie outside the bar
// asked about. A peak in another system staff gives false, which keeps it out of that system's
// piece.
bool CScHalfPedal2Msg::AcuteXInBar(CScBar* bar, int* x)
{
    CScBar* peakBar = GetAcuteBar();
    if (!peakBar || !bar || peakBar->GetSuperSystemStaff() != bar->GetSuperSystemStaff())
        return false;
    *x = GetAcutePoint().x() + peakBar->GetPositionOnPages().x() - bar->GetPositionOnPages().x();
    return true;
}

// Collects the outline from left to right as one polyline: start hook, left corner, peak, right
// corner, end hook. Which points go in depends on the piece's kind and on how near the peak is to
// a system break.
void CScHalfPedal2Msg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || kind >= SegmentNone)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    const int left = s.x();
    const int right = e.x();
    // Only the start point's y is used, so the piece is level whatever y the end point has.
    const int y = s.y();
    const int h = PeakHeightIn(GetAcuteBar(), GetLineSpace());
    int peakX = 0;
    const bool peak = AcuteXInBar(alias->GetSuperBar(), &peakX);
    CMRect rect(left, y, right, y);
    std::vector<CMPoint> line;
    if (kind == SegmentWhole || kind == SegmentFirst)
        line.emplace_back(left, y - h);
    bool leftFoot = true;
    bool rightFoot = true;
    // A peak close to a break reaches beyond the piece. With left 0, peakX 6 and h 10 its foot is
    // at -4, so the corner at 0 is left out; otherwise the line would run to 0 and double back.
    // The rectangle is widened to cover the overhang.
    if (peak && (kind == SegmentMiddle || kind == SegmentLast) && peakX - h < left) {
        leftFoot = false;
        rect.setLeft(peakX - h);
    } else if (peak && (kind == SegmentFirst || kind == SegmentMiddle) && peakX + h >= right) {
        rightFoot = false;
        rect.setRight(peakX + h);
    }
    if (leftFoot)
        line.emplace_back(left, y);
    if (peak) {
        line.emplace_back(peakX - h, y);
        line.emplace_back(peakX, y - h);
        line.emplace_back(peakX + h, y);
    }
    if (rightFoot)
        line.emplace_back(right, y);
    if (kind == SegmentWhole || kind == SegmentLast)
        line.emplace_back(right, y - h);
    const bool antialias = dc->IsAntialiasing();
    // Switched off for the line and the handle, and put back from the saved value below.
    dc->SetAntialiasing(false);
    const int width = GetLineWidth(dc);
    CMPen pen(m_nLineStyle, width, GetSegmentColor(dc, alias));
    QPen* old = dc->SelectPen(&pen);
    dc->Polyline(line.data(), static_cast<int>(line.size()));
    dc->SelectPen(old);
    // The handle sits on the base line under the tip, at the same y that AliasHitPart compares
    // with.
    if (peak && score && IsShowHandles(dc, score, alias))
        DrawCtrlPoint(dc, CMPoint(peakX, y), CMColorRef(34, 40, 159));
    dc->SetAntialiasing(antialias);
    rect.NormalizeRect();
    // The rectangle had no height so far; hooks and peak rise h above the line. The margin then
    // covers half the pen width or the handle, whichever is larger: a width of 5 needs 3.
    rect.setTop(rect.top() - h);
    const int margin = std::max(static_cast<int>(width / 2.0 + 0.5), GetHandleMargin());
    rect.InflateRect(margin, margin);
    rect.setTop(rect.top() - GetLineSpace());
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

short CScHalfPedal2Msg::AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias)
{
    if (!point || !alias || !IsDrawable() || !alias->IsDrawable())
        return -1;
    int peakX = 0;
    const int kind = GetSegmentKind(alias);
    // The peak is tested before the base's parts, so it wins where they overlap. The test needs an
    // end alias and a piece in the peak's own system staff.
    if (GetEndAlias() && kind < SegmentNone && AcuteXInBar(alias->GetSuperBar(), &peakX)) {
        CMPoint s;
        CMPoint e;
        GetSegmentPoints(alias, &s, &e, kind);
        // Three device units, but at least one logical unit so that zooming cannot reduce the
        // tolerance to nothing. Without a device context it is three logical units.
        const int tolerance = dc ? std::max(1, dc->DPtoLP(3)) : 3;
        if (std::abs(point->x() - peakX) <= tolerance && std::abs(point->y() - s.y()) <= tolerance)
            return kHitPeak;
    }
    return CScMultiBarMsg::AliasHitPart(dc, point, alias);
}

bool CScHalfPedal2Msg::SetHandleCursor()
{
    if (GetHitPartID() != kHitPeak)
        return false;
    ScEditorHost::Get()->SetBusyCursor(Qt::PointingHandCursor);
    return true;
}

bool CScHalfPedal2Msg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!point || !score || score->IsEditStatus() || !IsEditStarted() || GetHitPartID() != kHitPeak)
        return CScMultiBarMsg::MouseUp(dc, point, modifiers);
    // Cleared before the bar lookup, so a release beside the line's bars still ends the drag and
    // counts as handled.
    SetEditStarted(false);
    CMPoint local;
    CScBar* bar = GetStartBar() ? FindOwnStaffBarAt(score, OwnFrameToPages(CMPoint(point->x(), point->y())), &local) : nullptr;
    if (!bar || !HasAliasInBar(bar))
        return true;
    // The drag calls several recorded setters; the wrapper makes them one step.
    ChangeInOneStep(score, [&] { DragAcuteHandle(bar, local); });
    return true;
}

void CScHalfPedal2Msg::CompleteAction(int code, void* data)
{
    // The cast is made only for "ChME", since the type behind data depends on the code.
    auto* line = code == MakeActionCode("ChME") ? qobject_cast<CScHalfPedal2Msg*>(static_cast<QObject*>(data))
                                                : nullptr;
    if (!line || line == this) {
        CScMultiBarMsg::CompleteAction(code, data);
        return;
    }
    // Invalidated before and after the change, so both the old and the new place of the peak are
    // repainted.
    Invalidate();
    SetAcuteTimeSlice(line->GetAcuteTimeSlice());
    SetAcuteTimeSliceOffsetX(line->GetAcuteTimeSliceOffsetX());
    SetAcuteInterBarNum(line->GetAcuteInterBarNum());
    Invalidate();
}

bool CScHalfPedal2Msg::ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers)
{
    const int space = GetLineSpace();
    if (!ExtendCreationForward(bar, point, modifiers, 2 * space, 2 * space))
        return false;
    // Runs on each successful extension, after the start is settled. With a line space of 10 the
    // end stays at least 20 from the start, and the peak stands at 10.
    PlaceAcuteAfterStart();
    return true;
}

CScMultiBarMsg* CScHalfPedal2Msg::DragStartHandle(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    if (!bar || !start)
        return this;
    // The peak's bar number is taken before the base moves the start, because the stored count is
    // relative to the start bar. For a start in bar 4 and count 2 it is 6; if the start moves to
    // bar 5, the count becomes 1.
    const int peakNo = start->GetBarNo() + m_nAcuteInterBarNum;
    CScMultiBarMsg* standing = CScMultiBarMsg::DragStartHandle(bar, point, modifiers);
    // The base may hand back a different object from this one, so the corrections below are made
    // on the returned line.
    auto* line = qobject_cast<CScHalfPedal2Msg*>(standing);
    CScBar* newStart = line ? line->GetStartBar() : nullptr;
    if (!newStart)
        return standing;
    // The ends keep two line spaces apart: a start pushed onto the end pushes it on.
    const int h = PeakHeightIn(bar, GetLineSpace());
    // With the start at 100, the end at 110 and h 10, the end moves to 120. The aliases are
    // rebuilt because the range has changed after the base's work.
    if (line->GetInterBarNum() == 0 && line->GetEndX() < line->GetPosX() + 2 * h) {
        line->SetEndAtPosX(line->GetPosX() + 2 * h);
        line->CreateAliases(false);
    }
    line->SetAcuteInterBarNum(static_cast<short>(peakNo - newStart->GetBarNo()));
    // The new count is negative when the start was dragged past the peak's bar; this brings it
    // back inside.
    line->KeepAcuteInside();
    return standing;
}

CScMultiBarMsg* CScHalfPedal2Msg::DragEndHandle(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    if (!bar || !start)
        return this;
    const int h = PeakHeightIn(bar, GetLineSpace());
    // The pointer is limited before the base sees it: with the start at 50 and h 10, a pointer at
    // 60 is treated as 70.
    if (bar->GetBarNo() < start->GetBarNo() || (bar == start && point.x() < GetPosX() + 2 * h)) {
        bar = start;
        point.setX(GetPosX() + 2 * h);
    }
    CScMultiBarMsg* standing = CScMultiBarMsg::DragEndHandle(bar, point, modifiers);
    if (auto* line = qobject_cast<CScHalfPedal2Msg*>(standing)) {
        // The end takes over the start's height, so a vertical movement of the pointer cannot tilt
        // the line.
        line->SetEndStaffStep(line->GetStaffStep());
        line->SetEndStaffStepOffsetY(line->GetStaffStepOffsetY());
        line->KeepAcuteInside();
    }
    return standing;
}

void CScHalfPedal2Msg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScHalfPedal2Msg*>(other)) {
        m_nLineStyle = static_cast<unsigned char>(source->GetLineStyle());
        m_nAcuteTimeSlice = source->m_nAcuteTimeSlice;
        m_nAcuteTimeSliceOffsetX = source->m_nAcuteTimeSliceOffsetX;
        m_nAcuteInterBarNum = source->m_nAcuteInterBarNum;
    }
}

// Writes the members directly, without the recording the setters do. The value must point to the
// type that belongs to the id: a byte for the style, a short for the peak values.
void CScHalfPedal2Msg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropLineStyle:
        m_nLineStyle = *static_cast<const unsigned char*>(value);
        break;
    case kPropAcuteTimeSlice:
        m_nAcuteTimeSlice = *static_cast<const short*>(value);
        break;
    case kPropAcuteTimeSliceOffsetX:
        m_nAcuteTimeSliceOffsetX = *static_cast<const short*>(value);
        break;
    case kPropAcuteInterBarNum:
        m_nAcuteInterBarNum = *static_cast<const short*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScHalfPedal2Msg::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScMultiBarMsg::ReadObject(device, length, context))
        return false;
    // Done after the base has read the object, since the line's own bar count must be known. In a
    // line with count 2, a peak count of 5 becomes 2 and -3 becomes 0. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    m_nAcuteInterBarNum = static_cast<short>(std::clamp<int>(m_nAcuteInterBarNum, 0, std::max(0, GetInterBarNum())));
    return true;
}

bool CScHalfPedal2Msg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropLineStyle:
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    case kPropAcuteTimeSlice:
        return ScStreamReadValue<qint16>(device, &m_nAcuteTimeSlice);
    case kPropAcuteTimeSliceOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nAcuteTimeSliceOffsetX);
    case kPropAcuteInterBarNum:
        return ScStreamReadValue<qint16>(device, &m_nAcuteInterBarNum);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScHalfPedal2Msg::WriteProperties(QIODevice* device, void* context)
{
    // A value of 0 can be left out because the members start at 0, so a new object reads back the
    // same. The first failed write ends the method.
    if (m_nLineStyle != 0 && !ScTagged::Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    if (m_nAcuteTimeSlice != 0 && !ScTagged::Write<qint16>(device, kPropAcuteTimeSlice, m_nAcuteTimeSlice))
        return false;
    if (m_nAcuteTimeSliceOffsetX != 0 &&
        !ScTagged::Write<qint16>(device, kPropAcuteTimeSliceOffsetX, m_nAcuteTimeSliceOffsetX))
        return false;
    if (m_nAcuteInterBarNum != 0 && !ScTagged::Write<qint16>(device, kPropAcuteInterBarNum, m_nAcuteInterBarNum))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
