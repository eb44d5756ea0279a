/*
 * Places a curve between two chords: chooses its side, anchors its ends at note heads or stem
 * ends, and computes its control vectors. UpdateCurve runs the layout in a fixed order, with
 * direction first, then end offsets, then the lift that avoids collisions, and finally the shape,
 * which reads the end points just set. Chords and slur refer to each other, and a chord's slur
 * list decides both the side and the stacking of slurs that share chords. A slur whose chords lie
 * in different systems becomes two arcs, joined through virtual points at the system edges.
 */
#include "score/connectors/CScSlur.h"

#include "score/connectors/CurveContext.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/defaults/CScTieSlurDefPos.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <cmath>
#include <cstdlib>

CScSlur::CScSlur(CScObject* superObject) : CScBaseTieSlur(superObject)
{
    SetObjectKind(ScKind::kSlur);
}

CScSlur::~CScSlur() = default;

// The link is a guarded pointer, so a destroyed chord reads as null here and the layout methods
// have to test for it.
CScStem* CScSlur::GetStartStem() const
{
    return qobject_cast<CScStem*>(m_pStartStem.data());
}

CScStem* CScSlur::GetEndStem() const
{
    return qobject_cast<CScStem*>(m_pEndStem.data());
}

// The old value goes to the change action together with the new one, so the field may be
// overwritten only afterwards.
void CScSlur::SetStartStem(CScStem* stem)
{
    ChangeObject<CScObject*>(this, kPropStartStem, m_pStartStem.data(), stem);
    m_pStartStem = stem;
}

void CScSlur::SetEndStem(CScStem* stem)
{
    ChangeObject<CScObject*>(this, kPropEndStem, m_pEndStem.data(), stem);
    m_pEndStem = stem;
}

// ---- layout
// ----------------------------------------------------------------------------------------------------

bool CScSlur::Connect(CScBaseNote* a, CScBaseNote* b)
{
    if (!a || !b || !a->GetSuperBar() || !b->GetSuperBar())
        return false;
    if (!a->IsBefore(b))
        std::swap(a, b);
    // A slur needs chords at both ends, so any other note type is refused. Both casts come before
    // the first change, and a refused pair leaves the slur as it was.
    auto* first = qobject_cast<CScStem*>(a);
    auto* second = qobject_cast<CScStem*>(b);
    if (!first || !second)
        return false;
    SetStartStem(first);
    SetEndStem(second);
    // Both chords must list the slur before UpdateCurve runs, because the direction and stacking
    // rules walk the start chord's list until they meet this slur.
    first->AddSlur(this);
    second->AddSlur(this);
    if (GetColor() != first->GetColor())
        SetColor(first->GetColor(), true);
    UpdateCurve(true);
    return true;
}

// A reset returns to line kind 0 and chooses the side anew; otherwise the current side stays. Ends
// and vectors are recomputed in both cases.
void CScSlur::UpdateCurve(bool reset)
{
    unsigned char direction = 0;
    if (reset) {
        SetLineKind(0);
        direction = CalcAutoDirection();
    } else {
        direction = GetCurveDirection();
    }
    SetDefaultPosition(static_cast<char>(direction));
    // The collision check needs the ends in place, and its result goes into the height of the
    // shape.
    const short lift = AvoidCollisions(direction);
    SetSlurShape(direction, lift);
}

// Works in absolute coordinates until both ends are final, then turns them into offsets from their
// chords. Direction 1 is above, where y is smaller.
void CScSlur::SetDefaultPosition(char directionCode)
{
    CScStem* startChord = GetStartStem();
    CScStem* endChord = GetEndStem();
    if (!startChord || !endChord)
        return;
    const auto direction = static_cast<unsigned char>(directionCode);
    const int startSize = startChord->GetStaffSize();
    CMPoint start;
    CMPoint end;
    // On a number staff both ends simply sit one staff size beyond their anchors, without the
    // table of default places.
    if (startChord->IsOnNumberStaff()) {
        start = end = CMPoint(0, direction == 1 ? -startSize : startSize);
    } else {
        auto endPlace = [direction](CScStem* chord, unsigned char which, bool* headSide) {
            const unsigned char type = chord->GetNoteType();
            // Picks the table row: note types up to 2 use 1, type 3 uses 0, and types from 4 up
            // use 2. A beamed chord uses 3 whatever its type.
            unsigned char kind = type <= 2 ? 1 : type >= 4 ? 2 : 0;
            // The slur attaches to the heads if the type is 0 or 1 or the stem points away from
            // the slur's side; otherwise it attaches to the stem end.
            if (chord->GetBeam())
                kind = 3;
            *headSide = type <= 1 || chord->GetAutoStemType() != direction;
            const CMPoint d = CScTieSlurDefPos::GetSlurDefPos(kind, which, direction, *headSide ? 1 : 2);
            const int size = chord->GetStaffSize();
            // Table values are tenths of the staff size, so 5 at size 100 gives 50.
            return CMPoint(d.x() * size / 10, d.y() * size / 10);
        };
        bool headStart = false;
        bool headEnd = false;
        start = endPlace(startChord, 1, &headStart);
        end = endPlace(endChord, 2, &headEnd);
        SetHeadStartSlur(headStart);
        SetHeadEndSlur(headEnd);
    }
    // The anchor depends on the head flags, which is why they are stored above before this call.
    start += GetAnchorPoint(startChord, IsHeadStartSlur(), direction);
    end += GetAnchorPoint(endChord, IsHeadEndSlur(), direction);
    if (!IsCrossSystem()) {
        // Between a grace chord and a normal one, the normal chord's end takes the height of the
        // grace chord's end, so the slur begins and ends level.
        if (startChord->IsGrace() && !endChord->IsGrace())
            end.setY(start.y());
        else if (!startChord->IsGrace() && endChord->IsGrace())
            start.setY(end.y());
        // Ends too close for a visible arc are spread around their middle.
        if (std::abs(end.x() - start.x()) < startSize * 3 / 2) {
            // The shortest span is one and a half staff sizes. At size 100, ends at 200 and 260
            // have their middle at 230 and move to 155 and 305.
            const int middle = (end.x() + start.x()) / 2;
            start.setX(middle - startSize * 3 / 4);
            end.setX(middle + startSize * 3 / 4);
        }
    }
    start -= GetNotePosition(startChord);
    end -= GetNotePosition(endChord);
    // Slurs over the same two chords on the same side stack outwards.
    int k = 0;
    // Only slurs listed before this one count, so each gets a level of its own. The third slur
    // above the same two chords is raised by two staff sizes. The slur itself is in the list,
    // hence the test for more than one.
    if (startChord->GetSlurCount() > 1) {
        for (int i = 0; i < startChord->GetSlurCount(); ++i) {
            CScSlur* other = startChord->GetSlur(static_cast<short>(i));
            if (other == this)
                break;
            if (other && other->GetEndStem() == endChord && other->GetCurveDirection() == direction)
                k += direction == 1 ? -GetStaffSize() : GetStaffSize();
        }
    }
    SetStartOffset(static_cast<short>(start.x()), static_cast<short>(start.y() + k));
    SetEndOffset(static_cast<short>(end.x()), static_cast<short>(end.y() + k));
    SetVirStartOffset(0, 0);
    SetVirEndOffset(0, 0);
}

// Returns 1 for above and 2 for below. The rules run from strongest to weakest: staff type,
// several voices, a fixed stem direction for the voice, then the side away from the stem, which
// neighbouring slurs can still change.
unsigned char CScSlur::CalcAutoDirection()
{
    CScStem* startChord = GetStartStem();
    CScStem* endChord = GetEndStem();
    if (!startChord || !endChord)
        return 2;
    if (CScStaff* staff = CurveContext::StaffOf(startChord); staff && staff->GetStaffType() == 4)
        return 1;
    // With several voices the slur goes to the stem's side, unlike the single-voice rule below.
    if (CurveContext::HasSeveralVoices(startChord, endChord))
        return startChord->GetAutoStemType();
    CScScore* score = GetScore();
    if (!score)
        score = startChord->GetScore();
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    if (voices && !voices->IsAutoStemDirection()) {
        // Values other than 1 and 2 fix no direction, and the choice falls through to the stem
        // rule.
        const unsigned char fixed = voices->GetStemDirection(startChord->GetVoice());
        if (fixed == 1 || fixed == 2)
            return fixed;
    }
    unsigned char result = startChord->GetAutoStemType() == 1 ? 2 : 1;
    if (startChord->GetSlurCount() > 1) {
        // A slur that starts where another ends keeps its side.
        for (int i = 0; i < startChord->GetSlurCount(); ++i) {
            // There is no early exit, so if several slurs end at this chord the last one listed
            // decides.
            CScSlur* other = startChord->GetSlur(static_cast<short>(i));
            if (other && other->GetEndStem() == startChord)
                result = other->GetCurveDirection();
        }
        // A second slur over the same two chords goes to the other side.
        for (int i = 0; i < startChord->GetSlurCount(); ++i) {
            CScSlur* other = startChord->GetSlur(static_cast<short>(i));
            if (other == this)
                break;
            // This loop runs second and overrides the one above. Each earlier slur over the pair
            // sets the opposite of its own side, so the nearest one before this slur wins and the
            // sides alternate.
            if (other && other->GetEndStem() == endChord)
                result = other->GetCurveDirection() == 1 ? 2 : 1;
        }
    }
    return result;
}

// Returns an absolute point, before the table offset is added. A note that is not a chord gives
// the origin.
CMPoint CScSlur::GetAnchorPoint(CScBaseNote* note, bool headSide, unsigned char direction)
{
    auto* chord = qobject_cast<CScStem*>(note);
    if (!chord)
        return CMPoint();
    CMPoint p = chord->GetAbsolutePos();
    const int size = chord->GetStaffSize();
    if (chord->IsOnNumberStaff()) {
        const CMRect r = chord->GetBoundRect();
        p.rx() += r.right() / 2;
        p.ry() += direction == 1 ? r.top() : r.bottom();
    } else if (headSide) {
        // A slur above takes the first head and one below the last, so it starts from the outer
        // head on its side. The point is the middle of the head's width, half a staff size
        // outwards. Without a head the chord's own position remains.
        CScNoteHead* head = direction == 1 ? chord->GetFirstNoteHead() : chord->GetLastNoteHead();
        if (head) {
            p = head->GetViewPos();
            p.rx() += head->CalcHeadSize() / 2;
            p.ry() += direction == 1 ? -size / 2 : size / 2;
        }
    } else {
        p.rx() += chord->GetStemPosX();
        p.ry() += chord->GetLinePosY();
    }
    return p;
}

// Builds the curve along the line from p1 to p2 and turns it into place. Vector a runs along the
// line and h across it; c1 counts from p1 and c2 from p2. For a level line of 400 with a 100 and h
// 60 below, c1 is (100, 60) and c2 is (-100, 60).
void CalcSlurVectors(CMPoint p1, CMPoint p2, unsigned char direction, CMPoint* c1, CMPoint* c2, short lift)
{
    if (!c1 || !c2)
        return;
    const int dx = p2.x() - p1.x();
    const int dy = p2.y() - p1.y();
    const int length = static_cast<int>(std::floor(std::sqrt(double(dx) * dx + double(dy) * dy)));
    const auto length16 = static_cast<short>(length);
    const int a = static_cast<int>(CScTieSlurDefPos::GetCurveVectorRatio(length16) * length / 100.0);
    // Each step of lift raises the curve by 15 units before the sign is chosen.
    int h = CScTieSlurDefPos::GetSlurHeight(length16) + 15 * lift;
    if (direction == 1)
        h = -h;
    // When the line runs leftwards, the rotation turns its normal over. Negating h keeps the curve
    // on the requested side.
    if (dx < 0)
        h = -h;
    // Coinciding points would divide by zero, so the caller's vectors are kept and only the limits
    // below apply.
    if (length != 0) {
        const double sin = double(dy) / length;
        const double cos = double(dx) / length;
        *c1 = CMPoint(static_cast<int>(a * cos - h * sin), static_cast<int>(a * sin + h * cos));
        const double vx = length - a;
        const double vy = h;
        const CMPoint q(static_cast<int>(vx * cos - vy * sin), static_cast<int>(vx * sin + vy * cos));
        *c2 = p1 + q - p2;
    }
    // On a steep line the rotation can turn a vector outwards past its end point. The first may
    // not point left and the second may not point right.
    if (c1->x() < 0)
        c1->setX(0);
    if (c2->x() > 0)
        c2->setX(0);
    // The rotation can also tip the first vector to the wrong side; its sign is then reversed, so
    // 30 becomes -30 for a slur above.
    if (direction == 1 && c1->y() >= 0)
        c1->setY(-std::abs(c1->y()));
    else if (direction == 2 && c1->y() <= 0)
        c1->setY(std::abs(c1->y()));
}

// Computes the vectors from the current end points, so the offsets have to be set first. The same
// lift applies to both arcs of a split slur.
void CScSlur::SetSlurShape(unsigned char direction, short lift)
{
    // The apex forms keep no horizontal vector part.
    const int f = GetLineKind() == 2 || GetLineKind() == 3 ? 0 : 1;
    CMPoint c1;
    CMPoint c2;
    if (!IsCrossSystem()) {
        CalcSlurVectors(GetStartPoint(), GetEndPoint(), direction, &c1, &c2, lift);
        SetStartVector(c1.x() * f, c1.y());
        SetEndVector(c2.x() * f, c2.y());
        SetVirEndVector(0, 0);
        SetVirStartVector(0, 0);
        return;
    }
    CalcSlurVectors(GetStartPoint(), GetVirEndPoint(), direction, &c1, &c2, lift);
    SetStartVector(c1.x() * f, c1.y());
    SetVirEndVector(c2.x() * f, c2.y());
    // CalcSlurVectors leaves its outputs alone for a zero length, so without clearing them the
    // second arc could inherit the vectors of the first.
    c1 = CMPoint();
    c2 = CMPoint();
    CalcSlurVectors(GetVirStartPoint(), GetEndPoint(), direction, &c1, &c2, lift);
    SetVirStartVector(c1.x() * f, c1.y());
    SetEndVector(c2.x() * f, c2.y());
}

// ---- the curve's leaf
// ------------------------------------------------------------------------------------------

CMPoint CScSlur::GetNotePosition(CScBaseNote* note)
{
    return note ? note->GetAbsolutePos() : CMPoint();
}

int CScSlur::GetStaffSize()
{
    CScStem* chord = GetStartStem();
    return chord ? chord->GetStaffSize() : 0;
}

CMPoint CScSlur::GetStartPoint()
{
    CScStem* chord = GetStartStem();
    // Offsets are stored relative to the chord, so the slur moves along with it without a new
    // layout.
    return (chord ? GetNotePosition(chord) : CMPoint()) + GetStartOffset();
}

CMPoint CScSlur::GetEndPoint()
{
    return GetNotePosition(GetEndStem()) + GetEndOffset();
}

// Gives the left end of the second arc, at the start of the end chord's system. The head spacing
// is in quarters of a line space, so 4 at a line space of 100 moves the point 100 to the left.
CMPoint CScSlur::GetVirStartPoint()
{
    CScStem* chord = GetEndStem();
    CScBar* bar = chord ? CurveContext::FirstBarOfSystem(chord) : nullptr;
    if (!bar)
        return CMPoint();
    CMPoint p = bar->GetAbsolutePos();
    if (CScGuideBar* column = bar->GetGuideBar())
        p.rx() += column->GetPosNoteStart();
    if (CScScore* score = bar->GetScore(); score && score->GetHeadSpacing())
        p.rx() -= score->GetHeadSpacing()->GetSpaceBeforeNoteInFirstBar() * bar->GetLineSpace() / 4;
    // The height starts from the end point and the whole virtual offset is added, so this point
    // can also be moved vertically.
    p.setY(GetEndPoint().y());
    return p + GetVirStartOffset();
}

// Gives the right end of the first arc, at the end of the last bar in the start chord's system,
// level with the start point until an offset is stored.
CMPoint CScSlur::GetVirEndPoint()
{
    CScStem* chord = GetStartStem();
    CScBar* bar = chord ? CurveContext::LastBarOfSystem(chord) : nullptr;
    if (!bar)
        return CMPoint();
    CMPoint p = bar->GetAbsolutePos();
    if (CScGuideBar* column = bar->GetGuideBar())
        p.rx() += column->GetViewWidth() - column->GetWidthPreview();
    p.setY(GetStartPoint().y());
    return p + GetVirEndOffset();
}

bool CScSlur::IsInActiveVoice()
{
    CScStem* chord = GetStartStem();
    // A slur without a start chord counts as being in the active voice.
    return chord ? chord->IsInActiveVoice() : true;
}

bool CScSlur::IsCrossSystem()
{
    CScStem* start = GetStartStem();
    CScStem* end = GetEndStem();
    // With a missing chord the slur is handled as one arc.
    if (!start || !end)
        return false;
    return CurveContext::SystemOf(start) != CurveContext::SystemOf(end);
}

bool CScSlur::IsStartPageVisible()
{
    return CurveContext::IsPageVisible(GetStartStem());
}

bool CScSlur::IsEndPageVisible()
{
    return CurveContext::IsPageVisible(GetEndStem());
}

CScObject* CScSlur::GetStartNoteObject()
{
    return GetStartStem();
}

CScObject* CScSlur::GetEndNoteObject()
{
    return GetEndStem();
}

// ---- object
// ----------------------------------------------------------------------------------------------------

void CScSlur::CopySlur(CScObject* other)
{
    CopyTieSlur(other);
    // A copy is never attached to the copied slur's chords; paste re-links it through the chords.
    m_pStartStem = nullptr;
    m_pEndStem = nullptr;
}

void CScSlur::CopyData(CScObject* other)
{
    CopySlur(other);
}

void CScSlur::CopyFrom(CScObject* other)
{
    CScBaseTieSlur::CopyFrom(other);
}

// Sets a link without going through ChangeObject, unlike the two setters. The value is the address
// of an object pointer.
void CScSlur::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartStem:
        m_pStartStem = *static_cast<CScObject* const*>(value);
        return;
    case kPropEndStem:
        m_pEndStem = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScBaseTieSlur::SetProperty(id, value);
    }
}

bool CScSlur::HasValidLinks()
{
    return m_pStartStem && m_pEndStem;
}

bool CScSlur::OnDelete(bool invalidate)
{
    CScStem* start = GetStartStem();
    CScStem* end = GetEndStem();
    if (start)
        start->RemoveSlur(this);
    // A chord that serves as both ends is asked to drop the slur just once. The chords let go
    // before the base class deletes, so their lists do not keep a deleted slur.
    if (end && end != start)
        end->RemoveSlur(this);
    return CScBaseTieSlur::OnDelete(invalidate);
}
