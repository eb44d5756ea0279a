/*
 * Lays out, drags and flips an arc that spans two notes. The ends are stored as offsets from their
 * notes, and the point getters add the note positions back, so the arc follows its notes. The
 * shape is computed from those points, which is why the position has to be set before the shape.
 * When the notes lie in different systems the arc is drawn as two, and the virtual end and start
 * points close the first and open the second. Each end note also holds a link back to the arc, set
 * on connecting and cleared on deletion.
 */
#include "score/connectors/CScMultiFermata.h"

#include "score/connectors/CurveContext.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>
#include <cstdlib>

CScMultiFermata::CScMultiFermata(CScObject* superObject) : CScBaseTieSlur(superObject)
{
    SetObjectKind(ScKind::kMultiFermata);
}

// The link is a guarded pointer to the base object type, so this returns null once the note is
// destroyed as well as when none was set.
CScBaseNote* CScMultiFermata::GetStartNote() const
{
    return qobject_cast<CScBaseNote*>(m_pStartNote.data());
}

CScBaseNote* CScMultiFermata::GetEndNote() const
{
    return qobject_cast<CScBaseNote*>(m_pEndNote.data());
}

// The change action receives the old and the new value under the property id, so it has to run
// before the field is overwritten.
void CScMultiFermata::SetStartNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropStartNote, m_pStartNote.data(), note);
    m_pStartNote = note;
}

void CScMultiFermata::SetEndNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropEndNote, m_pEndNote.data(), note);
    m_pEndNote = note;
}

// ---- layout
// ----------------------------------------------------------------------------------------------------

bool CScMultiFermata::Connect(CScBaseNote* a, CScBaseNote* b)
{
    if (!a || !b || !a->GetSuperBar() || !b->GetSuperBar())
        return false;
    // The rest of the class relies on the start being the earlier note, so the pair is put in
    // order whichever way it was passed.
    if (!a->IsBefore(b))
        std::swap(a, b);
    SetStartNote(a);
    SetEndNote(b);
    // The links back let a note find its arc; OnDelete takes them away again.
    a->SetMultiFermata(this);
    b->SetMultiFermata(this);
    if (GetColor() != a->GetColor())
        SetColor(a->GetColor(), true);
    SetLineKind(4);
    UpdateFermataCurve(true);
    return true;
}

void CScMultiFermata::UpdateFermataCurve(bool reset)
{
    // Without a reset the arc keeps its side and its vectors, and just the ends are placed anew.
    if (!reset) {
        SetDefaultPosition(static_cast<char>(GetCurveDirection()));
        return;
    }
    SetLineKind(4);
    const unsigned char direction = CalcAutoDirection();
    // SetDefaultShape measures the span between the end points, so the offsets must be up to date
    // by then.
    SetDefaultPosition(static_cast<char>(direction));
    SetDefaultShape(static_cast<char>(direction));
}

CMPoint CScMultiFermata::SidePoint(CScBaseNote* note, unsigned char direction)
{
    // Direction 1 is the upper side; every other value takes the lower one.
    if (auto* chord = qobject_cast<CScStem*>(note))
        return direction == 1 ? chord->GetTopPoint() : chord->GetBottomPoint();
    // A rest: the middle of its rectangle's top or bottom edge.
    const CMRect r = note->GetBoundRect();
    return CMPoint((r.left() + r.right()) / 2, direction == 1 ? r.top() : r.bottom());
}

// Puts both ends at one height, half a staff size beyond the outermost of notes and staff. Y grows
// downwards, with the bottom line at 0 and the top line at minus the staff height. With size 100,
// a limit of -400 and note tops at -450 and -420, both ends go to -500.
void CScMultiFermata::SetDefaultPosition(char directionCode)
{
    CScBaseNote* first = GetStartNote();
    CScBaseNote* last = GetEndNote();
    if (!first || !last)
        return;
    const auto direction = static_cast<unsigned char>(directionCode);
    const int size = first->GetStaffSize();
    // Above the notes an end stays at or above the staff's top line, below at or below its bottom line.
    int limit = -4 * size;
    if (auto* systemStaff = qobject_cast<CScSystemStaff*>(first->GetSuperObjectOfKind(ScKind::kSystemStaff)))
        limit = -systemStaff->GetStaffHeight();
    else if (CScBar* bar = first->GetSuperBar(); bar && bar->GetSuperSystemStaff())
        limit = -bar->GetSuperSystemStaff()->GetStaffHeight();
    const int half = size / 2;
    CMPoint start = SidePoint(first, direction);
    CMPoint end = SidePoint(last, direction);
    // A rest can itself be shifted vertically, and its rectangle does not include that shift. It
    // is added so both ends compare in one frame, and taken off again below because offsets count
    // from the note: a height of -500 with a rest at -30 is stored as -470.
    const int firstShift = first->IsKindOf(ScKind::kRest) ? first->GetPosY() : 0;
    const int lastShift = last->IsKindOf(ScKind::kRest) ? last->GetPosY() : 0;
    start.ry() += firstShift;
    end.ry() += lastShift;
    int y = start.y();
    if (!IsCrossSystem()) {
        if (direction == 1)
            y = std::min(std::min(y, limit), end.y()) - half;
        else
            y = std::max(std::max(y, 0), end.y()) + half;
    } else {
        // Across systems the height comes from the start note and the staff edge alone.
        y = direction == 1 ? std::min(y, limit) - half : std::max(y, 0) + half;
    }
    start.setY(y - firstShift);
    end.setY(y - lastShift);
    SetStartOffset(static_cast<short>(start.x()), static_cast<short>(start.y()));
    SetEndOffset(static_cast<short>(end.x()), static_cast<short>(end.y()));
    // Zero offsets put the two break points back to their default places at the system edges.
    SetVirStartOffset(0, 0);
    SetVirEndOffset(0, 0);
}

// Builds vectors that mirror each other, so the arc is symmetric. The height is seven quarters of
// the staff size, negative for an arc above: size 100 gives -175.
void CScMultiFermata::SetDefaultShape(char directionCode)
{
    const int size = GetStaffSize();
    const int h = directionCode == 1 ? -(size * 7 / 4) : size * 7 / 4;
    const int most = size / 2;
    // The horizontal reach is a quarter of the span, at most half the staff size. With size 100, a
    // span of 120 gives 30 and a span of 800 gives 50.
    auto flat = [most](int span) { return std::min(std::abs(span) / 4, most); };
    if (!IsCrossSystem()) {
        const int x = flat(GetEndPoint().x() - GetStartPoint().x());
        SetStartVector(x, h);
        SetEndVector(-x, h);
        // The virtual vectors belong to the split form and are cleared, so none remain from a time
        // when the notes were in different systems.
        SetVirEndVector(0, 0);
        SetVirStartVector(0, 0);
        return;
    }
    // The split form has two arcs, start to virtual end and virtual start to end. Each takes its
    // reach from its own span.
    const int x1 = flat(GetVirEndPoint().x() - GetStartPoint().x());
    SetStartVector(x1, h);
    SetVirEndVector(-x1, h);
    const int x2 = flat(GetEndPoint().x() - GetVirStartPoint().x());
    SetVirStartVector(x2, h);
    SetEndVector(-x2, h);
}

bool CScMultiFermata::AddToRectsBound(CScBaseNote*, CMRectsBound*, CMPoint, bool flag)
{
    return flag;
}

CMPoint CScMultiFermata::GetNotePosition(CScBaseNote* note)
{
    return note ? note->GetAbsolutePos() : CMPoint();
}

// ---- the curve's leaf
// ------------------------------------------------------------------------------------------

int CScMultiFermata::GetStaffSize()
{
    CScBaseNote* note = GetStartNote();
    // Size 0 without a start note makes the default shape collapse to zero vectors.
    return note ? note->GetStaffSize() : 0;
}

CMPoint CScMultiFermata::GetStartPoint()
{
    return GetNotePosition(GetStartNote()) + GetStartOffset();
}

CMPoint CScMultiFermata::GetEndPoint()
{
    return GetNotePosition(GetEndNote()) + GetEndOffset();
}

// Gives the left end of the second arc, in the first bar of the end note's system. X begins at the
// column's note start less the head spacing, which counts in quarters of a line space: 6 at a line
// space of 100 moves the point 150 to the left.
CMPoint CScMultiFermata::GetVirStartPoint()
{
    CScBaseNote* note = GetEndNote();
    CScBar* bar = note ? CurveContext::FirstBarOfSystem(note) : nullptr;
    if (!bar)
        return CMPoint();
    CMPoint p = bar->GetAbsolutePos();
    if (CScGuideBar* column = bar->GetGuideBar())
        p.rx() += column->GetPosNoteStart();
    if (CScScore* score = bar->GetScore(); score && score->GetHeadSpacing())
        p.rx() -= score->GetHeadSpacing()->GetSpaceBeforeNoteInFirstBar() * bar->GetLineSpace() / 4;
    // The height is that of the end point, so just the horizontal part of the stored offset
    // counts.
    return CMPoint(p.x() + GetVirStartOffset().x(), GetEndPoint().y());
}

// Gives the right end of the first arc, at the end of the last bar in the start note's system. The
// height follows the start point, which keeps this arc level.
CMPoint CScMultiFermata::GetVirEndPoint()
{
    CScBaseNote* note = GetStartNote();
    CScBar* bar = note ? CurveContext::LastBarOfSystem(note) : nullptr;
    if (!bar)
        return CMPoint();
    CMPoint p = bar->GetAbsolutePos();
    if (CScGuideBar* column = bar->GetGuideBar())
        p.rx() += column->GetViewWidth() - column->GetWidthPreview();
    return CMPoint(p.x() + GetVirEndOffset().x(), GetStartPoint().y());
}

bool CScMultiFermata::IsInActiveVoice()
{
    CScBaseNote* note = GetStartNote();
    // An arc without a start note counts as active.
    if (!note)
        return true;
    if (auto* chord = qobject_cast<CScStem*>(note))
        return chord->IsInActiveVoice();
    return note->IsInCurrentVoice();
}

bool CScMultiFermata::IsCrossSystem()
{
    CScBaseNote* start = GetStartNote();
    CScBaseNote* end = GetEndNote();
    // With a missing note the arc is treated as one piece, so layout does not go looking for break
    // points.
    if (!start || !end)
        return false;
    return CurveContext::SystemOf(start) != CurveContext::SystemOf(end);
}

bool CScMultiFermata::IsStartPageVisible()
{
    return CurveContext::IsPageVisible(GetStartNote());
}

bool CScMultiFermata::IsEndPageVisible()
{
    return CurveContext::IsPageVisible(GetEndNote());
}

CScObject* CScMultiFermata::GetStartNoteObject()
{
    return GetStartNote();
}

CScObject* CScMultiFermata::GetEndNoteObject()
{
    return GetEndNote();
}

// ---- object
// ----------------------------------------------------------------------------------------------------

void CScMultiFermata::CopyMultiFermata(CScObject* other)
{
    // The base copy comes first, then the links are dropped. A copy must not hold on to the notes
    // of the arc it was made from, and HasValidLinks stays false until it is connected.
    CopyTieSlur(other);
    m_pStartNote = nullptr;
    m_pEndNote = nullptr;
}

void CScMultiFermata::CopyData(CScObject* other)
{
    CopyMultiFermata(other);
}

// Writes the links directly, without the change action that SetStartNote and SetEndNote call. The
// value points to an object pointer, not to the object itself.
void CScMultiFermata::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartNote:
        m_pStartNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropEndNote:
        m_pEndNote = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScBaseTieSlur::SetProperty(id, value);
    }
}

bool CScMultiFermata::HasValidLinks()
{
    return m_pStartNote && m_pEndNote;
}

bool CScMultiFermata::OnDelete(bool invalidate)
{
    for (CScBaseNote* note : {GetStartNote(), GetEndNote()}) {
        // A note may meanwhile belong to another arc, so its link is cleared just when it still
        // points here.
        if (note && note->GetMultiFermata() == this)
            note->SetMultiFermata(nullptr);
    }
    return CScBaseTieSlur::OnDelete(invalidate);
}

// Moves the hit part by the full distance from the press, applied to the value it had on the first
// move. Nothing adds up from step to step, so returning the mouse to the press point restores the
// part.
bool CScMultiFermata::MouseMove(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if ((score && score->IsEditStatus()) || !point)
        return false;
    BeginDragTransaction(334);
    const CMPoint p(*point);
    const CMPoint d = p - MouseDownPoint();
    Invalidate();
    // Stores the given value on the first move and returns that stored value from then on. There
    // is one origin per drag, so a case has to pass the same quantity each time.
    auto origin = [this](CMPoint current) {
        if (FirstMove()) {
            SetPosDragOrigin(current);
            FirstMove() = false;
        }
        return GetPosDragOrigin();
    };
    bool moved = true;
    switch (GetHitPartID()) {
    // The body moves vertically only. A start offset of (10, -500) dragged by (7, -20) becomes
    // (10, -520), and the end is levelled to it below.
    case kHitBody: {
        const CMPoint o = origin(GetStartOffset());
        SetStartOffset(static_cast<short>(o.x()), static_cast<short>(o.y() + d.y()));
        break;
    }
    case kHitStart: {
        const CMPoint o = origin(GetStartOffset());
        SetStartOffset(static_cast<short>(o.x() + d.x()), static_cast<short>(o.y() + d.y()));
        break;
    }
    // The end follows the mouse sideways only, since its height is taken from the start.
    case kHitEnd: {
        const CMPoint o = origin(GetEndOffset());
        SetEndOffset(static_cast<short>(o.x() + d.x()), static_cast<short>(o.y()));
        break;
    }
    case kHitStartCtrl: {
        const CMPoint o = origin(GetStartVector());
        SetStartVector(o.x() + d.x(), o.y() + d.y());
        break;
    }
    case kHitVirStart: {
        // The virtual start has no height of its own: its point borrows that of the end. The
        // origin therefore combines the x of one offset with the y of the other, and vertical
        // movement goes into the end offset.
        const CMPoint o = origin(CMPoint(GetVirStartOffset().x(), GetEndOffset().y()));
        SetVirStartOffset(static_cast<short>(o.x() + d.x()), static_cast<short>(GetVirStartOffset().y()));
        SetEndOffset(static_cast<short>(GetEndOffset().x()), static_cast<short>(o.y() + d.y()));
        break;
    }
    case kHitVirStartCtrl: {
        const CMPoint o = origin(GetVirStartVector());
        SetVirStartVector(o.x() + d.x(), o.y() + d.y());
        break;
    }
    default:
        // A part without a case changes nothing, though the selection still learns the mouse
        // position before the method returns false.
        moved = false;
        break;
    }
    if (CScSelect* select = score ? score->GetSelect() : nullptr)
        select->SetCurMousePos(p);
    if (!moved)
        return false;
    // The arc stays level and symmetric.
    if (IsCrossSystem()) {
        // Each arc's far vector mirrors its near one, so (30, -175) gives (-30, -175). In the
        // split form the pairs are start with virtual end and virtual start with end.
        const CMPoint v = GetStartVector();
        SetVirEndVector(-v.x(), v.y());
        const CMPoint w = GetVirStartVector();
        SetEndVector(-w.x(), w.y());
    } else {
        SetEndOffset(static_cast<short>(GetEndOffset().x()), static_cast<short>(GetStartOffset().y()));
        const CMPoint v = GetStartVector();
        SetEndVector(-v.x(), v.y());
    }
    // Runs after the mirroring, so that it sees the final vectors of both ends.
    KeepVectorsInRange(nullptr);
    Invalidate();
    return true;
}

int CScMultiFermata::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("BaPl")) {
        const auto* record = static_cast<const CScCurveFlipRecord*>(data);
        // A missing record flips the arc, and a record with flag 0 does not. The code counts as
        // handled in both cases.
        if (GetStartNote() && GetEndNote() && (!record || record->flag != 0)) {
            const unsigned char direction = GetCurveDirection() == 1 ? 2 : 1;
            Invalidate();
            // Position and shape are both rebuilt for the other side, which discards offsets and
            // vectors set by dragging.
            SetDefaultPosition(static_cast<char>(direction));
            SetDefaultShape(static_cast<char>(direction));
            Invalidate();
        }
        return 1;
    }
    return CScBaseTieSlur::SetAttribute(code, value, data);
}

void CScMultiFermata::DoCommand(CScObject* select, int code, int kind)
{
    if (code == MakeActionCode("FSte")) {
        // The arc is added only if the object passed is a selection, but the command ends here
        // either way.
        if (auto* selection = qobject_cast<CScSelect*>(select))
            selection->AddSelectObject(this, true);
        return;
    }
    CScBaseTieSlur::DoCommand(select, code, kind);
}
