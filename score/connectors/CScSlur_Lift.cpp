// The lift of a slur over the chords of its voice that poke through it: the curve is raised in steps of
// 15 units and its ends are moved outwards until every such chord clears it by 15 units.

#include "score/connectors/CScSlur.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CurveContext.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kClearance = 15;
// Enough rounds for any real obstacle (each round moves the ends by the depth plus the clearance); the bound
// keeps a degenerate geometry from looping.
constexpr int kMaxRaiseRounds = 64;

} // namespace

// Depends on the stored side, so SetSlurDirection must have run before this is called.
CMPoint CScSlur::ObstaclePoint(CScStem* chord)
{
    return chord->GetAbsolutePos() + chord->GetSlurSidePoint(GetSlurDirection());
}

short CScSlur::AvoidCollisions(unsigned char direction)
{
    // Stored first because ObstaclePoint, GetClearance and RaiseEnds read the side from the object
    // and not from this argument.
    SetSlurDirection(direction);
    // Across systems the two ends do not belong to one continuous curve, so there is no single
    // cubic to test. The offsets stay as they were.
    if (IsCrossSystem())
        return 0;
    CMPtrArray list;
    if (CollectObstacles(&list) == 0)
        return 0;
    const CMPoint a = GetNotePosition(GetStartStem());
    const CMPoint b = GetNotePosition(GetEndStem());
    CMPoint p1 = GetStartPoint();
    CMPoint p2 = GetEndPoint();
    const short lift = CalcLift(&list, &p1, &p2);
    // The raised ends are page positions, while the slur stores offsets from its chords, hence the
    // subtraction of the note positions.
    SetStartOffset(static_cast<short>(p1.x() - a.x()), static_cast<short>(p1.y() - a.y()));
    SetEndOffset(static_cast<short>(p2.x() - b.x()), static_cast<short>(p2.y() - b.y()));
    return lift;
}

int CScSlur::CollectObstacles(CMPtrArray* list)
{
    CScStem* startChord = GetStartStem();
    CScStem* endChord = GetEndStem();
    if (!list || !startChord || !endChord)
        return 0;
    CScBar* startBar = startChord->GetSuperBar();
    CScBar* endBar = endChord->GetSuperBar();
    CScStaff* staff = CurveContext::StaffOf(startChord);
    if (!startBar || !endBar || !staff)
        return 0;
    const CMPoint p1 = GetStartPoint();
    const CMPoint p2 = GetEndPoint();
    const int first = startBar->GetBarNo();
    const int last = endBar->GetBarNo();
    const int ts = startChord->GetTimePosition();
    const int te = endChord->GetTimePosition();
    const unsigned char voice = startChord->GetVoice();
    for (int i = first; i <= last; ++i) {
        CScBar* bar = staff->GetBarAt(i);
        if (!bar)
            continue;
        for (CScObject* object = bar->GetFirstSubObject(); object; object = object->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(object);
            if (!chord || chord == startChord || chord == endChord || chord->GetVoice() != voice)
                continue;
            const int t = chord->GetTimePosition();
            // Times are compared only in the bar that holds the start or the end; bars in between
            // count whole. For a slur from time 480 in bar 3 to time 240 in bar 5, a chord at time
            // 960 in bar 4 is still a candidate.
            bool inRange = true;
            if (first == last)
                inRange = ts <= t && t <= te;
            else if (i == first)
                inRange = t >= ts;
            else if (i == last)
                inRange = t <= te;
            // Tested against the curve without lift. The list borrows the chords and does not own
            // them.
            if (inRange && GetClearance(p1, p2, ObstaclePoint(chord), 0) > 0)
                list->Add(chord);
        }
    }
    return list->GetSize();
}

// Positive means too close or poking through, with the margin included. For side 1, a curve at y
// 100 over a point at 110 gives 100 - (110 - 15) = 5, so it lacks 5 units; a point at 120 gives -5
// and is clear. Side 2 is the mirror image, and any other side gives 0.
short CScSlur::GetClearance(CMPoint p1, CMPoint p2, CMPoint q, short lift)
{
    const unsigned char direction = GetSlurDirection();
    CMPoint c1;
    CMPoint c2;
    CalcSlurVectors(p1, p2, direction, &c1, &c2, lift);
    const CMPoint control1 = p1 + c1;
    const CMPoint control2 = p2 + c2;
    const double dx = p2.x() - p1.x();
    // The Bezier parameter is taken as the proportional x position.
    double t = 0.5;
    if (std::fabs(dx) > 0.000001)
        t = std::clamp((q.x() - p1.x()) / dx, 0.0, 1.0);
    const double u = 1 - t;
    const double y =
        u * u * u * p1.y() + 3 * t * u * u * control1.y() + 3 * t * t * u * control2.y() + t * t * t * p2.y();
    if (direction == 1)
        return static_cast<short>(y - (q.y() - kClearance));
    if (direction == 2)
        return static_cast<short>((q.y() + kClearance) - y);
    return 0;
}

// Takes the deepest obstacle first, since curing it often clears others. Lift and end positions
// carry over from one pass to the next, and a pass either removes one chord or empties the list,
// so the loop ends.
short CScSlur::CalcLift(CMPtrArray* list, CMPoint* p1, CMPoint* p2)
{
    if (!list || !p1 || !p2)
        return 0;
    CMPoint a = *p1;
    CMPoint b = *p2;
    short lift = 0;
    while (list->GetSize() > 0) {
        int chosen = -1;
        int deepest = 0;
        for (int j = 0; j < list->GetSize(); ++j) {
            auto* chord = static_cast<CScStem*>(list->GetAt(j));
            const int depth = GetClearance(a, b, ObstaclePoint(chord), lift);
            if (depth > deepest) {
                deepest = depth;
                chosen = j;
            }
        }
        // Nothing pokes through any more, so the chords still listed need no treatment.
        if (chosen < 0) {
            list->RemoveAll();
            break;
        }
        const CMPoint q = ObstaclePoint(static_cast<CScStem*>(list->GetAt(chosen)));
        const auto middle = static_cast<short>(a.x() + (b.x() - a.x()) / 2);
        const int half = (b.x() - a.x()) / 2;
        // How far from the middle (0) towards an end (1); a span without width lifts nothing.
        const double r = half != 0 ? std::abs(middle - q.x()) / double(std::abs(half)) : 1.0;
        // Limits the lift by how central the obstacle is. In the middle (r = 0) k stays 5; halfway
        // to an end (r = 0.5) it drops to 2; at an end (r = 1) it reaches -1, so no lift is added
        // and the ends do all the work.
        int k = 5;
        while (k >= 0 && (6 - k) / 6.0 <= r)
            --k;
        // Stops at the first step that clears the point. The lift is never lowered for a later
        // obstacle.
        while (lift < k) {
            ++lift;
            if (GetClearance(a, b, q, lift) < 0)
                break;
        }
        RaiseEnds(&a, &b, q, lift);
        list->RemoveAt(chosen, 1);
    }
    *p1 = a;
    *p2 = b;
    return lift;
}

void CScSlur::RaiseEnds(CMPoint* p1, CMPoint* p2, CMPoint q, short lift)
{
    if (!p1 || !p2)
        return;
    const double span = p2->x() - p1->x();
    // Both ends at one x: there is no share to give either end.
    if (span == 0)
        return;
    CMPoint a = *p1;
    CMPoint b = *p2;
    int depth = GetClearance(a, b, q, lift);
    // Cubed distances give the nearer end most of the movement. With the point a quarter of the
    // way along, the start's share is 0.75 cubed, about 0.42, and the end's is 0.25 cubed, about
    // 0.016.
    const double ws = std::pow((p2->x() - q.x()) / span, 3);
    const double we = std::pow((q.x() - p1->x()) / span, 3);
    // Page y grows downwards, so side 1 moves the ends towards smaller y.
    const int sign = GetSlurDirection() == 1 ? -1 : 1;
    for (int round = 0; depth > 0 && round < kMaxRaiseRounds; ++round) {
        a.setY(static_cast<int>(a.y() + sign * ws * (depth + kClearance)));
        b.setY(static_cast<int>(b.y() + sign * we * (depth + kClearance)));
        depth = GetClearance(a, b, q, lift);
    }
    *p1 = a;
    *p2 = b;
}
