/*
 * Draws a modulation line as a closed, filled wave band and handles its dragging, stream and
 * undoable changes. GetWavePiece is the shared base: for one piece of the line it settles where
 * the straight stretch ends, where the wave begins and which handles show. DrawSegment,
 * AliasHitPart and MouseUp all go through it, so a handle is grabbed where it is drawn. The
 * sustain point is kept as a bar count from the start bar plus a time and an x offset, so each
 * move of the start has to rebase the count. Playing values live in the effect object and do not
 * influence the wave, except for the kind, which selects the straight stretch and the fading.
 */
#include "score/spanners/CScRongumMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/SelectionFeedback.h"
#include "score/effects/CScRongumEffect.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QBrush>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The wave's template in its own units: 490 along the line make one period (two cycles), 240 across one
// depth. Each half-wave adds a cubic segment to the forward edge and one to the backward edge of the band.
struct TemplatePoint
{
    int x;
    int y;
};
// Each row is two control points and the end point of one cubic segment, listed in rising order
// along the line. The backward rows are therefore stored in reverse when the path is put together.
const TemplatePoint kEvenBackward[3] = {{17, 240}, {173, 240}, {315, 0}};
const TemplatePoint kEvenForward[3] = {{35, 71}, {104, 69}, {145, 0}};
const TemplatePoint kOddBackward[3] = {{350, -59}, {373, -62}, {410, 0}};
const TemplatePoint kOddForward[3] = {{289, -240}, {393, -240}, {490, 0}};
// However long the line and small the cycle, a wave has no more half-waves than this.
constexpr int kMaxHalfWaves = 4096;
const CMColorRef kWaveHandleColor(132, 74, 0);

void TurnOf(CMPoint o, CMPoint q, double* ca, double* sa);

// The band of n half-waves from o towards q, relative to o; after each period both scales shrink by decay.
std::vector<CMPoint> WaveBand(CMPoint o, CMPoint q, int halfWaves, double sx, double sy, double decay)
{
    // The path takes one start point, three points for each of n forward segments and three for
    // each of n backward ones, hence 6n + 1. With n = 2 that is 13 points: 1 to 6 run forward, 6
    // to 11 run back and 12 closes. With n = 0 only the start point is left.
    double ca = 1.0;
    double sa = 0.0;
    TurnOf(o, q, &ca, &sa);
    const int n = std::clamp(halfWaves, 0, kMaxHalfWaves);
    std::vector<CMPoint> points(static_cast<size_t>(6 * n + 1));
    double u = 0;
    for (int i = 0; i < n; ++i) {
        const bool even = i % 2 == 0;
        const TemplatePoint* backward = even ? kEvenBackward : kOddBackward;
        const TemplatePoint* forward = even ? kEvenForward : kOddForward;
        // Scales a template point, moves it along by the periods already laid and then turns it to
        // the line's direction. Since u is added before the turn, it is measured along the line
        // and not along the page's x.
        auto turned = [&](const TemplatePoint& t) {
            const double along = t.x * sx + u;
            const double across = t.y * sy;
            return CMPoint(static_cast<int>(along * ca - across * sa), static_cast<int>(along * sa + across * ca));
        };
        // Fills from the tail of the array towards the middle, so that the path returns to the
        // start. With n = 2, half-wave 0 lands on 11, 10, 9 and half-wave 1 on 8, 7, 6.
        for (int k = 0; k < 3; ++k)
            points[static_cast<size_t>(6 * n - 3 * i - 1 - k)] = turned(backward[k]);
        // Must follow the backward loop: for the last half-wave both loops write index 3n, and the
        // forward end point has to win, as it is the tip where the two edges meet.
        for (int k = 0; k < 3; ++k)
            points[static_cast<size_t>(3 * i + 1 + k)] = turned(forward[k]);
        // A period ends with its odd half-wave. The advance uses the scale the period was drawn
        // with, so it has to come before the shrinking, or the next period would overlap this one.
        if (!even) {
            u += 490 * sx;
            sx *= decay;
            sy *= decay;
        }
    }
    // The loop never writes index 0, so it still holds the origin; repeating it at the end closes
    // the path.
    points[static_cast<size_t>(6 * n)] = points[0];
    return points;
}

double LengthOf(CMPoint o, CMPoint q)
{
    // The differences are held as double before they are squared, so long lines cannot overflow an
    // int.
    const double dx = q.x() - o.x();
    const double dy = q.y() - o.y();
    return std::sqrt(dx * dx + dy * dy);
}

// The turn of the line from o to q on the page (y down): its cosine and sine; level for a line of no length.
void TurnOf(CMPoint o, CMPoint q, double* ca, double* sa)
{
    const double length = LengthOf(o, q);
    *ca = length > 0 ? (q.x() - o.x()) / length : 1.0;
    *sa = length > 0 ? (q.y() - o.y()) / length : 0.0;
}

} // namespace

CScRongumMsg::CScRongumMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kRongum);
    // The cycle follows from the depth and is truncated: a line space of 24 gives depth 12 and
    // cycle 14 (14.4 cut), the same as the members' initial values.
    m_nDepth = static_cast<short>(GetLineSpace() / 2);
    m_nCycle = static_cast<short>(m_nDepth * 1.2);
    // Installing the effect and setting the flag are part of making the object, so they run with
    // undo switched off. The previous state is put back afterwards, because the object may be made
    // while undo is already off.
    const bool quiet = IsNoUndoable();
    SetNoUndoable(true);
    InstallEffect(0, 0, 0, 0);
    SetFlags(static_cast<int>(GetFlag() | kFlagHorizoned), false);
    SetNoUndoable(quiet);
}

void CScRongumMsg::SetDepth(short depth)
{
    ChangeMember<short>(this, kPropDepth, m_nDepth, depth);
}

void CScRongumMsg::SetCycle(short cycle)
{
    ChangeMember<short>(this, kPropCycle, m_nCycle, cycle);
}

void CScRongumMsg::SetSustainTimeSlice(short time)
{
    ChangeMember<short>(this, kPropSustainTimeSlice, m_nSustainTimeSlice, time);
}

void CScRongumMsg::SetSustainTimeSliceOffsetX(short offset)
{
    ChangeMember<short>(this, kPropSustainTimeSliceOffsetX, m_nSustainTimeSliceOffsetX, offset);
}

void CScRongumMsg::SetSustainInterBarNum(short bars)
{
    ChangeMember<short>(this, kPropSustainInterBarNum, m_nSustainInterBarNum, bars);
}

void CScRongumMsg::InstallEffect(unsigned char kind, short depth, short delay, short cycle)
{
    // The effect gets all four values before SetEffect hands it over, so the line is never given a
    // half-filled effect.
    auto* effect = new CScRongumEffect;
    effect->SetRongumKind(kind);
    effect->SetPlayDepth(depth);
    effect->SetDelay(delay);
    effect->SetPlayCycle(cycle);
    SetEffect(effect);
}

unsigned char CScRongumMsg::GetRongumKind() const
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    return effect ? effect->GetRongumKind() : 0;
}

short CScRongumMsg::GetPlayDepth() const
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    return effect ? effect->GetPlayDepth() : 0;
}

short CScRongumMsg::GetDelay() const
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    return effect ? effect->GetDelay() : 0;
}

short CScRongumMsg::GetPlayCycle() const
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    return effect ? effect->GetPlayCycle() : 0;
}

void CScRongumMsg::SetRongumKind(unsigned char kind)
{
    // Returns early only when an effect exists and already holds the kind. Without one, even
    // setting 0 installs an effect, although the getter answers 0 before and after; the three
    // setters below behave alike.
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (effect && effect->GetRongumKind() == kind)
        return;
    InstallEffect(kind, GetPlayDepth(), GetDelay(), GetPlayCycle());
}

void CScRongumMsg::SetPlayDepth(short depth)
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (effect && effect->GetPlayDepth() == depth)
        return;
    InstallEffect(GetRongumKind(), depth, GetDelay(), GetPlayCycle());
}

void CScRongumMsg::SetDelay(short delay)
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (effect && effect->GetDelay() == delay)
        return;
    InstallEffect(GetRongumKind(), GetPlayDepth(), delay, GetPlayCycle());
}

void CScRongumMsg::SetPlayCycle(short cycle)
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (effect && effect->GetPlayCycle() == cycle)
        return;
    InstallEffect(GetRongumKind(), GetPlayDepth(), GetDelay(), cycle);
}

std::vector<CMPoint> CScRongumMsg::EvenWavePoints(CMPoint o, CMPoint q, int depth, int cycle)
{
    // Keeps the division below defined for a cycle of 0 or less.
    cycle = std::max(1, cycle);
    // Two more half-waves than fit are asked for, so that dropping an odd one still leaves the
    // line covered. Length 100 with cycle 14 gives 9, made 8, which reach 112; DrawSegment clips
    // the rest. A length of 0 gives 2. Above kMaxHalfWaves half-waves the wave may end before the
    // line does.
    int n = static_cast<int>(std::min<double>(LengthOf(o, q) / cycle + 2, kMaxHalfWaves));
    if (n % 2 != 0)
        --n;
    // The template's period of 490 becomes two cycles, so one half-wave is 245 units. The negative
    // depth scale turns the template's positive y upwards on a page whose y grows downwards. A
    // decay of 1 keeps all periods alike.
    return WaveBand(o, q, n, cycle / 245.0, depth / -240.0, 1.0);
}

std::vector<CMPoint> CScRongumMsg::FadingWavePoints(CMPoint o, CMPoint q, int depth, int cycle)
{
    cycle = std::max(1, cycle);
    // The fade is worked out for one and a half times the line's length, so the clip in
    // DrawSegment cuts the wave while it still has some height.
    const double length = 1.5 * LengthOf(o, q);
    // The shrink factor of one half-wave. It nears 1 for a long line with a small cycle and falls
    // to 0 or below when the cycle is at least the length plus 1; the bounds keep the logarithm
    // and the division below usable.
    double r = 1.0 - cycle / (1.0 + length);
    if (r >= 1.0)
        r = 0.99999;
    else if (r <= 0.0)
        r = 0.00001;
    // The count of half-waves whose lengths, each r times the one before, add up to the length.
    const double n = std::log(1.0 - (length / cycle) * (1.0 - r)) / std::log(r);
    // A line of 200 with cycle 14 has length 300, r about 0.953 and n about 119.8, so 120
    // half-waves. A line of no length gives n = 0 and thus a single point, which draws nothing.
    // The count may be odd here, unlike in an even wave.
    const int halfWaves = std::isfinite(n) && n > 0 ? static_cast<int>(std::ceil(std::min<double>(n, kMaxHalfWaves))) : 0;
    // WaveBand shrinks once per period, that is once per two half-waves, so it is given r squared.
    return WaveBand(o, q, halfWaves, cycle / 245.0, depth / -240.0, r * r);
}

int CScRongumMsg::GetDrawnCycle()
{
    if (m_nCycle > 0)
        return m_nCycle;
    // The fallback for a cycle of 0 or less: a quarter line space, or 6 when the line space itself
    // is not positive. The result is at least 1, so callers can divide by it.
    const int space = GetLineSpace() > 0 ? GetLineSpace() : 24;
    return std::max(1, space / 4);
}

int CScRongumMsg::GetDrawnDepth() const
{
    // Returned as int because the magnitude of -32768 does not fit a short.
    return std::abs(static_cast<int>(m_nDepth));
}

CScBar* CScRongumMsg::GetSustainBar() const
{
    return GetOwnPointBar(0);
}

CMPoint CScRongumMsg::GetSustainPoint()
{
    return GetOwnPointInBar(0);
}

void CScRongumMsg::SetSustainPoint(CScBar* bar, CMPoint point)
{
    SetOwnPointX(0, bar, point.x());
}

bool CScRongumMsg::DragSustainHandle(CScBar* bar, CMPoint point)
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!bar || !start || !end || !HasAliasInBar(bar))
        return false;
    // The pointer's bar as a distance from the start bar. The two tests below pull it into the
    // line: a line over three further bars turns n = -1 into the start bar at the start's x, and n
    // = 4 into the end bar at the end's x. In the start or end bar itself, x decides.
    int n = bar->GetBarNo() - start->GetBarNo();
    int x = point.x();
    if (n < 0 || (n == 0 && x < GetPosX())) {
        n = 0;
        x = GetPosX();
        bar = start;
    }
    if (n > GetInterBarNum() || (n == GetInterBarNum() && x > GetEndX())) {
        n = GetInterBarNum();
        x = GetEndX();
        bar = end;
    }
    // SetSustainPoint leaves the bar count alone, so the count is set separately. Bar, count and x
    // were changed together above, since x is relative to the bar that the count names.
    SetSustainInterBarNum(static_cast<short>(n));
    SetSustainPoint(bar, CMPoint(x, 0));
    return true;
}

void CScRongumMsg::KeepSustainInside()
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!start || !end)
        return;
    // Only the bar is tested, not the position inside it; the two handle drags compare x
    // themselves for that. A count before the start takes over the start's time and offset; one
    // past the end, or whose bar is gone, takes the end's.
    if (m_nSustainInterBarNum < 0) {
        SetSustainInterBarNum(0);
        SetSustainTimeSlice(static_cast<short>(GetStoredTimePosition()));
        SetSustainTimeSliceOffsetX(GetTimeSliceOffsetX());
    } else if (m_nSustainInterBarNum > GetInterBarNum() || !GetSustainBar()) {
        SetSustainInterBarNum(static_cast<short>(GetInterBarNum()));
        SetSustainTimeSlice(static_cast<short>(GetEndTimeSlice()));
        SetSustainTimeSliceOffsetX(GetEndTimeSliceOffsetX());
    }
}

void CScRongumMsg::GetOwnPoint(int, int* count, int* ticks, int* offset) const
{
    *count = m_nSustainInterBarNum;
    *ticks = m_nSustainTimeSlice;
    *offset = m_nSustainTimeSliceOffsetX;
}

void CScRongumMsg::SetOwnPoint(int, int count, int ticks, int offset)
{
    SetSustainInterBarNum(static_cast<short>(count));
    SetSustainTimeSlice(static_cast<short>(ticks));
    SetSustainTimeSliceOffsetX(static_cast<short>(offset));
}

void CScRongumMsg::DragDepthTo(int heightBelowLine)
{
    const int space = GetLineSpace();
    // With a line space of 24 the depth stays between 6 and 48. A pointer above the line gives a
    // negative height and ends at the lower bound, so a drag cannot turn the depth negative.
    SetDepth(static_cast<short>(std::clamp(heightBelowLine, space / 4, 2 * space)));
}

void CScRongumMsg::DragCycleTo(int distanceFromOrigin)
{
    const int space = GetLineSpace();
    const int x = std::clamp(distanceFromOrigin, space / 2, 4 * space);
    // The handle stands two cycles from the origin, so the cycle is half the distance. With a line
    // space of 24 the distance is held between 12 and 96, which gives cycles from 6 to 48.
    SetCycle(static_cast<short>(x * 490 / 980));
}

int CScRongumMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("ChSS")) {
        // Scaled in a copy, so that SetDepth still finds the old value in the member and handles
        // the change as a normal edit. The base class receives the code as well.
        short depth = m_nDepth;
        if (ScaleBySizeChange(data ? *static_cast<const int*>(data) : value, &depth))
            SetDepth(depth);
    }
    return CScMultiBarMsg::SetAttribute(code, value, data);
}

void CScRongumMsg::CompleteAction(int code, void* data)
{
    if (code != MakeActionCode("ChME")) {
        CScMultiBarMsg::CompleteAction(code, data);
        return;
    }
    // The data must be a QObject pointer for this cast to hold. Null, the line itself and objects
    // without a modulation effect are passed over. Unlike other codes, this one does not reach the
    // base class.
    auto* other = qobject_cast<CScObject*>(static_cast<QObject*>(data));
    auto* source = other && other != this ? dynamic_cast<CScRongumEffect*>(other->GetEffect()) : nullptr;
    if (source) {
        SetPlayDepth(source->GetPlayDepth());
        SetDelay(source->GetDelay());
        SetPlayCycle(source->GetPlayCycle());
    }
    // The same line of another score of the book, whose handle the user let go: it takes the drawn wave and
    // the sustain point too.
    if (auto* line = other != this ? qobject_cast<CScRongumMsg*>(other) : nullptr) {
        // Invalidated before and after the change, because the old and the new wave may cover
        // different areas.
        Invalidate();
        SetDepth(line->GetDepth());
        SetCycle(line->GetCycle());
        SetSustainTimeSlice(line->GetSustainTimeSlice());
        SetSustainTimeSliceOffsetX(line->GetSustainTimeSliceOffsetX());
        SetSustainInterBarNum(line->GetSustainInterBarNum());
        Invalidate();
    }
}

CScRongumMsg::WavePiece CScRongumMsg::GetWavePiece(CScMultiBarMsgAlias* alias, int kind)
{
    // Starts with every flag off, so an early return means a piece with neither wave, stretch nor
    // handles.
    WavePiece piece;
    CScBar* bar = alias ? alias->GetSuperBar() : nullptr;
    if (!bar || kind >= SegmentNone)
        return piece;
    CMPoint p1;
    CMPoint p2;
    GetSegmentPoints(alias, &p1, &p2, kind);
    piece.origin = p1;
    piece.end = p2;
    const bool endPiece = kind == SegmentWhole || kind == SegmentLast;
    if (!HasStraightStretch()) {
        piece.wave = true;
        piece.endHandle = endPiece;
        piece.cycleHandle = true;
        return piece;
    }
    // A sustain bar lost with deleted bars counts as the start: the wave then runs from the start.
    CScBar* sustain = GetSustainBar();
    if (!sustain)
        sustain = GetStartBar();
    // With no start bar either, the piece's own bar number stands in, so the test for an earlier
    // system below comes out false.
    const int sustainNo = sustain ? sustain->GetBarNo() : bar->GetBarNo();
    // The wave begins in this piece's system. The sustain x is relative to its own bar and is
    // carried over to the piece's bar through their page positions: x 10 in a bar at 300, seen
    // from a bar at 100, becomes 210. The stretch keeps the height of p1.
    if (sustain && sustain->GetSuperSystemStaff() == bar->GetSuperSystemStaff()) {
        const int x = GetSustainBar() ? GetSustainPoint().x() : GetPosX();
        piece.straight = true;
        piece.straightEnd = CMPoint(x + sustain->GetPositionOnPages().x() - bar->GetPositionOnPages().x(), p1.y());
        piece.origin = piece.straightEnd;
        piece.wave = true;
        piece.endHandle = endPiece;
        piece.cycleHandle = true;
        piece.originHandle = true;
    } else if (sustainNo < bar->GetBarNo()) {
        // The sustain point stands in an earlier system: this piece is all wave.
        piece.wave = kind != SegmentFirst;
        // Once the wave has begun in an earlier system, only the depth handle can show here; the
        // cycle and sustain handles belong to the piece that holds the wave's origin.
        piece.endHandle = kind == SegmentLast;
    } else if (kind != SegmentLast) {
        // The wave begins in a later system: this piece is all straight.
        piece.straight = true;
        piece.straightEnd = p2;
    }
    return piece;
}

CMPoint CScRongumMsg::GetDepthHandle(const WavePiece& piece)
{
    const int depth = GetDrawnDepth();
    if (IsFading())
        return CMPoint(piece.end.x(), piece.origin.y() + depth);
    // The point at the wave's end, moved one depth at right angles to the line. For a level line
    // of 100 with depth 12 that is 100 right of and 12 below the origin, which matches the height
    // DragDepthTo is given.
    const double length = LengthOf(piece.origin, piece.end);
    double ca = 1.0;
    double sa = 0.0;
    TurnOf(piece.origin, piece.end, &ca, &sa);
    return piece.origin + CMPoint(static_cast<int>(length * ca - depth * sa), static_cast<int>(length * sa + depth * ca));
}

CMPoint CScRongumMsg::GetCycleHandle(const WavePiece& piece)
{
    // The end of the wave's first period.
    const std::vector<CMPoint> points = IsFading() ? FadingWavePoints(piece.origin, piece.end, GetDrawnDepth(), GetDrawnCycle())
                                                   : EvenWavePoints(piece.origin, piece.end, GetDrawnDepth(), GetDrawnCycle());
    // Index 6 is the sixth forward point, the end of the second half-wave; in an even wave it lies
    // two cycles along the line. A wave with too few points gets a place far off the page that no
    // pointer comes near. INT_MIN is halved so that the hit test can subtract it without overflow.
    return points.size() > 6 ? piece.origin + points[6] : CMPoint(INT_MIN / 2, INT_MIN / 2);
}

void CScRongumMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || kind >= SegmentNone)
        return;
    const WavePiece piece = GetWavePiece(alias, kind);
    CMPoint p1;
    CMPoint p2;
    GetSegmentPoints(alias, &p1, &p2, kind);
    const int depth = GetDrawnDepth();
    const int cycle = GetDrawnCycle();
    const CMColorRef color = GetSegmentColor(dc, alias);
    {
        CMDCState state(dc);
        // The outline grows with the wave: depth 12 gives a width of 4, and a depth below 6 still
        // gives 1.
        CMPen pen(0, std::max(1, depth / 3), color);
        dc->SelectPen(&pen);
        // Drawn before the clip is set, because the stretch lies outside the wave's rectangle.
        if (piece.straight) {
            const CMPoint line[] = {p1, piece.straightEnd};
            dc->Polyline(line, 2);
        }
        if (piece.wave) {
            std::vector<CMPoint> points = IsFading() ? FadingWavePoints(piece.origin, piece.end, depth, cycle)
                                                     : EvenWavePoints(piece.origin, piece.end, depth, cycle);
            for (CMPoint& point : points)
                point += piece.origin;
            // The wave is cut at the end's x.
            CMRect clip(piece.origin.x(), std::min(piece.origin.y(), piece.end.y()) - depth, piece.end.x(),
                        std::max(piece.origin.y(), piece.end.y()) + depth);
            // Puts the edges in order when the piece's end lies left of its origin.
            clip.NormalizeRect();
            state.SetClipRect(clip);
            QBrush brush(color);
            dc->SelectBrush(&brush);
            // A fading wave of no length has just one point and no segment to draw.
            if (points.size() > 1)
                dc->DrawCurve(points.data(), static_cast<int>(points.size()), 1);
        }
    }
    // Drawn after the inner block, whose CMDCState carries the wave's clip; the depth handle sits
    // on the edge of that rectangle and would be cut by it.
    if (piece.wave && score && IsShowHandles(dc, score, alias)) {
        if (piece.originHandle)
            DrawCtrlPoint(dc, piece.origin, kWaveHandleColor);
        if (piece.endHandle)
            DrawCtrlPoint(dc, GetDepthHandle(piece), kWaveHandleColor);
        if (piece.cycleHandle)
            DrawCtrlPoint(dc, GetCycleHandle(piece), kWaveHandleColor);
    }
    // Spans the whole piece, stretch included, from p1 to p2. It is normalized first so that
    // inflating grows it outwards, by a cycle at the sides and by the depth plus the handle margin
    // above and below.
    CMRect rect(p1.x(), p1.y(), p2.x(), p2.y());
    rect.NormalizeRect();
    rect.InflateRect(cycle, depth + GetHandleMargin());
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

short CScRongumMsg::AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias)
{
    if (!point || !alias || !IsDrawable() || !alias->IsDrawable())
        return -1;
    const int kind = GetSegmentKind(alias);
    const WavePiece piece = GetWavePiece(alias, kind);
    if (piece.wave) {
        // Three device pixels in logical units, at least 1, so the reach stays about the same on
        // screen at any zoom. Without a device context it is 3 logical units.
        const int tolerance = dc ? std::max(1, dc->DPtoLP(3)) : 3;
        auto near = [&](CMPoint p) {
            return std::abs(point->x() - p.x()) <= tolerance && std::abs(point->y() - p.y()) <= tolerance;
        };
        // The order decides when handles overlap: depth before cycle before sustain, and all three
        // before whatever the base class finds.
        if (piece.endHandle && near(GetDepthHandle(piece)))
            return kHitDepth;
        if (piece.cycleHandle && near(GetCycleHandle(piece)))
            return kHitCycle;
        if (piece.originHandle && near(piece.origin))
            return kHitSustain;
    }
    return CScMultiBarMsg::AliasHitPart(dc, point, alias);
}

bool CScRongumMsg::SetHandleCursor()
{
    const short part = GetHitPartID();
    if (part != kHitDepth && part != kHitCycle && part != kHitSustain)
        return false;
    ScEditorHost::Get()->SetBusyCursor(Qt::PointingHandCursor);
    return true;
}

bool CScRongumMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    const short part = GetHitPartID();
    if (!point || !score || score->IsEditStatus() || !IsEditStarted() ||
        (part != kHitDepth && part != kHitCycle && part != kHitSustain))
        return CScMultiBarMsg::MouseUp(dc, point, modifiers);
    // Cleared ahead of the early returns below, so the drag is over even when its bars or its
    // piece can no longer be found.
    SetEditStarted(false);
    CScBar* start = GetStartBar();
    CScMultiBarMsgAlias* alias = GetClickedAlias() ? GetClickedAlias() : GetStartAlias();
    CScBar* aliasBar = alias ? alias->GetSuperBar() : nullptr;
    if (!start || !aliasBar)
        return true;
    // The point is in the line's frame; the handles are measured in the frame of the piece that was pressed.
    const CMPoint absolute = OwnFrameToPages(CMPoint(point->x(), point->y()));
    const CMPoint inPiece = absolute - aliasBar->GetPositionOnPages() - alias->GetOffsetPoint();
    const WavePiece piece = GetWavePiece(alias, GetSegmentKind(alias));
    CScBar* bar = nullptr;
    CMPoint local;
    // The target bar is looked up before the undo step is opened, so a release outside the line's
    // bars changes nothing and still counts as handled.
    if (part == kHitSustain) {
        bar = FindOwnStaffBarAt(score, absolute, &local);
        if (!bar || !HasAliasInBar(bar))
            return true;
    }
    // Depth is measured from the wave's end and cycle from its origin, as the handles are placed.
    // The piece was taken before the change, so both refer to the wave the user saw.
    ChangeInOneStep(score, [&] {
        if (part == kHitDepth)
            DragDepthTo(inPiece.y() - piece.end.y());
        else if (part == kHitCycle)
            DragCycleTo(inPiece.x() - piece.origin.x());
        else
            DragSustainHandle(bar, local);
    });
    return true;
}

bool CScRongumMsg::ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers)
{
    const int space = GetLineSpace();
    if (!ExtendCreationForward(bar, point, modifiers, 2 * space, space))
        return false;
    // Done after the base class has settled the line, since it copies the start's final time and
    // offset. A kind with a straight stretch thus begins with one of no length. A refused drag
    // leaves the sustain point as it was.
    SetSustainTimeSlice(static_cast<short>(GetStoredTimePosition()));
    SetSustainTimeSliceOffsetX(GetTimeSliceOffsetX());
    SetSustainInterBarNum(0);
    return true;
}

CScMultiBarMsg* CScRongumMsg::DragStartHandle(CScBar* bar, CMPoint point, int modifiers)
{
    // Read before the base class moves the start: the stored count is relative to the start bar
    // and would name another bar afterwards.
    CScBar* sustain = GetSustainBar();
    const int sustainX = GetSustainPoint().x();
    // The line left standing after the drag may be another object or none, so all later changes go
    // to it and not to this one.
    auto* standing = qobject_cast<CScRongumMsg*>(CScMultiBarMsg::DragStartHandle(bar, point, modifiers));
    CScBar* start = standing ? standing->GetStartBar() : nullptr;
    if (!start)
        return standing;
    if (!sustain || sustain->GetBarNo() < start->GetBarNo() ||
        (sustain == start && sustainX < standing->GetPosX())) {
        // Pushed along by the start.
        standing->SetSustainInterBarNum(0);
        standing->SetSustainPoint(start, CMPoint(standing->GetPosX(), 0));
    } else {
        // The sustain point stays where it is on the page and only its count is rebased. With the
        // start moved from bar 3 to bar 5 and the sustain point in bar 6, the count goes from 3 to
        // 1; time and offset hold, as the bar is the same.
        standing->SetSustainInterBarNum(static_cast<short>(sustain->GetBarNo() - start->GetBarNo()));
    }
    standing->KeepSustainInside();
    return standing;
}

CScMultiBarMsg* CScRongumMsg::DragEndHandle(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* sustain = GetSustainBar();
    const int sustainX = GetSustainPoint().x();
    auto* standing = qobject_cast<CScRongumMsg*>(CScMultiBarMsg::DragEndHandle(bar, point, modifiers));
    CScBar* end = standing ? standing->GetEndBar() : nullptr;
    if (!end)
        return standing;
    // The count runs from the start, so moving the end leaves it valid, and it changes only when
    // the end has passed the sustain point. A lost sustain bar goes to the end here, but to the
    // start in DragStartHandle.
    if (!sustain || end->GetBarNo() < sustain->GetBarNo() || (end == sustain && standing->GetEndX() < sustainX)) {
        // Pulled back by the end.
        standing->SetSustainInterBarNum(static_cast<short>(standing->GetInterBarNum()));
        standing->SetSustainPoint(end, CMPoint(standing->GetEndX(), 0));
    }
    return standing;
}

bool CScRongumMsg::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScMultiBarMsg::ReadObject(device, length, context))
        return false;
    // A count outside the line's bars is read as its nearest bar; the bars' own checks follow when placed.
    m_nSustainInterBarNum = static_cast<short>(std::clamp<int>(m_nSustainInterBarNum, 0, std::max(0, GetInterBarNum())));
    return true;
}

void CScRongumMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    // An object of another class hands over only what the base class copies. The members are
    // assigned directly, without the recording setters.
    if (auto* source = qobject_cast<CScRongumMsg*>(other)) {
        m_nDepth = source->m_nDepth;
        m_nCycle = source->m_nCycle;
        m_nSustainTimeSlice = source->m_nSustainTimeSlice;
        m_nSustainTimeSliceOffsetX = source->m_nSustainTimeSliceOffsetX;
        m_nSustainInterBarNum = source->m_nSustainInterBarNum;
    }
}

void CScRongumMsg::SetProperty(int id, const void* value)
{
    // Takes the ids that the setters pass to ChangeMember and writes the member without going
    // through them again. A null value counts as 0.
    const short v = value ? *static_cast<const short*>(value) : 0;
    switch (id) {
    case kPropDepth:
        m_nDepth = v;
        break;
    case kPropCycle:
        m_nCycle = v;
        break;
    case kPropSustainTimeSlice:
        m_nSustainTimeSlice = v;
        break;
    case kPropSustainTimeSliceOffsetX:
        m_nSustainTimeSliceOffsetX = v;
        break;
    case kPropSustainInterBarNum:
        m_nSustainInterBarNum = v;
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScRongumMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The cast keeps tags of 128 and above from turning negative where char is signed, so they
    // reach the base class's reader through the default case unharmed.
    switch (static_cast<unsigned char>(tag)) {
    case kPropDepth:
        return ScStreamReadValue<qint16>(device, &m_nDepth);
    case kPropCycle:
        return ScStreamReadValue<qint16>(device, &m_nCycle);
    case kPropSustainTimeSlice:
        return ScStreamReadValue<qint16>(device, &m_nSustainTimeSlice);
    case kPropSustainTimeSliceOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nSustainTimeSliceOffsetX);
    case kPropSustainInterBarNum:
        return ScStreamReadValue<qint16>(device, &m_nSustainInterBarNum);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScRongumMsg::WriteProperties(QIODevice* device, void* context)
{
    // Stops at the first failed write. The qint16 here has to match the type ReadProperty reads
    // for the same tag.
    if (!ScTagged::Write<qint16>(device, kPropDepth, m_nDepth) || !ScTagged::Write<qint16>(device, kPropCycle, m_nCycle) ||
        !ScTagged::Write<qint16>(device, kPropSustainTimeSlice, m_nSustainTimeSlice) ||
        !ScTagged::Write<qint16>(device, kPropSustainTimeSliceOffsetX, m_nSustainTimeSliceOffsetX) ||
        !ScTagged::Write<qint16>(device, kPropSustainInterBarNum, m_nSustainInterBarNum))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
