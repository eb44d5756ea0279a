/*
 * Joins two note heads with a tie and keeps its ends, side and shape. Connect orders the heads,
 * lists the tie with both and, when asked for layout, starts UpdateTieDirection, which chooses
 * sides and calls SetDefaultShape; that places the ends first and then derives the curve's vectors
 * from the distance between them. Ends are stored as offsets from GetHeadPosition and added back
 * by the point getters, so the tie follows its heads. A tie between two systems is handled as two
 * pieces, which meet the system edges at the virtual points. In edit status the tie acts as a tool
 * that toggles ties on clicked heads.
 */
#include "score/connectors/CScTie.h"

#include "foundation/strings/CMStringList.h"
#include "score/connectors/CurveContext.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/defaults/CScTieSlurDefPos.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <cstdlib>

namespace {

constexpr int kCursorCross = 2;
constexpr int kCursorPointingHand = 13;

} // namespace

CScTie::CScTie(CScObject* superObject) : CScBaseTieSlur(superObject)
{
    SetObjectKind(ScKind::kTie);
}

CScNoteHead* CScTie::GetStartNoteHead() const
{
    return qobject_cast<CScNoteHead*>(m_pStartNoteHead.data());
}

CScNoteHead* CScTie::GetEndNoteHead() const
{
    return qobject_cast<CScNoteHead*>(m_pEndNoteHead.data());
}

CScStem* CScTie::StartChord() const
{
    CScNoteHead* head = GetStartNoteHead();
    return head ? head->GetSuperStem() : nullptr;
}

CScStem* CScTie::EndChord() const
{
    CScNoteHead* head = GetEndNoteHead();
    return head ? head->GetSuperStem() : nullptr;
}

void CScTie::SetStartNoteHead(CScObject* head)
{
    // The change is reported with the old and the new head before the field is overwritten;
    // afterwards the old value would be lost.
    ChangeObject<CScObject*>(this, kPropStartNoteHead, m_pStartNoteHead.data(), head);
    m_pStartNoteHead = head;
}

void CScTie::SetEndNoteHead(CScObject* head)
{
    ChangeObject<CScObject*>(this, kPropEndNoteHead, m_pEndNoteHead.data(), head);
    m_pEndNoteHead = head;
}

// ---- layout
// ----------------------------------------------------------------------------------------------------

bool CScTie::Connect(CScNoteHead* a, CScNoteHead* b, bool layout)
{
    // Checked before anything is touched, so a refused call leaves the tie and both heads
    // unchanged.
    if (!a || !b || !a->GetSuperBar() || !b->GetSuperBar())
        return false;
    CScNoteHead* first = a;
    CScNoteHead* second = b;
    const int barA = a->GetSuperBar()->GetBarNo();
    const int barB = b->GetSuperBar()->GetBarNo();
    if (barA == barB) {
        CScStem* chordA = a->GetSuperStem();
        CScStem* chordB = b->GetSuperStem();
        const auto timeA = static_cast<short>(chordA ? chordA->GetTimePosition() : 0);
        const auto timeB = static_cast<short>(chordB ? chordB->GetTimePosition() : 0);
        // Within one bar the earlier time is the start. At equal times the chord further left in
        // the time slice wins: offsets 12 for a and 4 for b make b the start. A head without a
        // chord counts as time 0, and a full draw keeps the order of the arguments.
        const bool bFirst = timeA == timeB ? (chordA && chordB &&
                                              chordB->GetTimeSliceOffsetX() < chordA->GetTimeSliceOffsetX())
                                           : timeB < timeA;
        if (bFirst)
            std::swap(first, second);
    } else if (barB < barA) {
        std::swap(first, second);
    }
    SetStartNoteHead(first);
    SetEndNoteHead(second);
    // Both heads must list the tie, since UpdateTieDirection and OnDelete work through those
    // lists.
    a->AddTie(this);
    b->AddTie(this);
    if (layout) {
        UpdateTieDirection(true);
        // The colour comes from the first argument, which is not necessarily the start head after
        // the swap.
        if (GetColor() != a->GetColor())
            SetColor(a->GetColor(), true);
        if (CScBar* bar = b->GetSuperBar())
            bar->UpdateAccidentalVisibility();
    }
    return true;
}

// The first rule that applies wins: no start chord gives 2, a number staff gives 1, several voices
// give the stem type itself, then a side fixed for the voice in the score's settings. Otherwise
// the tie goes opposite to the stem type, so type 1 gives side 2.
unsigned char CScTie::CalcAutoDirection(bool* severalVoices)
{
    if (severalVoices)
        *severalVoices = false;
    CScStem* start = StartChord();
    if (!start)
        return 2;
    if (start->IsOnNumberStaff())
        return 1;
    if (CurveContext::HasSeveralVoices(start, EndChord() ? EndChord() : start)) {
        // Tells UpdateTieDirection to keep the chord's ties on one side instead of splitting them
        // above and below.
        if (severalVoices)
            *severalVoices = true;
        return start->GetAutoStemType();
    }
    CScScore* score = start->GetScore();
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    if (voices && !voices->IsAutoStemDirection()) {
        const unsigned char fixed = voices->GetStemDirection(start->GetVoice());
        if (fixed == 1 || fixed == 2)
            return fixed;
    }
    return start->GetAutoStemType() == 1 ? 2 : 1;
}

void CScTie::UpdateTieDirection(bool reset)
{
    // Without reset the present side and shape are kept.
    if (!reset)
        return;
    // SetDefaultShape flattens line kinds 2 and 3, so they go back to 0 and 1 to give the tie its
    // ordinary arc again.
    if (GetLineKind() == 2)
        SetLineKind(0);
    else if (GetLineKind() == 3)
        SetLineKind(1);
    bool severalVoices = false;
    const unsigned char direction = CalcAutoDirection(&severalVoices);
    CScStem* chord = StartChord();
    if (!chord || chord->GetNoteHeadCount() <= 1) {
        SetDefaultShape(static_cast<char>(direction));
        return;
    }
    // The sides depend on how many ties leave the chord, so laying out one tie reshapes its
    // siblings too.
    QVector<CScTie*> starting;
    for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
        CScNoteHead* head = chord->GetNoteHead(i);
        if (CScTie* tie = head ? head->GetTieStartingHere() : nullptr)
            starting.append(tie);
    }
    const int n = starting.size();
    if (n <= 1) {
        SetDefaultShape(static_cast<char>(direction));
        return;
    }
    // The upper ties arc above, the lower below; an odd middle tie follows the automatic side.
    int half = n / 2;
    // With three ties and side 1, half becomes 2 and the sides are above, above, below; with side
    // 2 it stays 1 and they are above, below, below. Two ties always split one and one here.
    if (n % 2 == 1 && direction == 1)
        ++half;
    for (int j = 0; j < n; ++j) {
        unsigned char side = j < half ? 1 : 2;
        if (severalVoices)
            side = direction;
        starting[j]->SetDefaultShape(static_cast<char>(side));
    }
}

// The reference point for the stored offsets. SetDefaultPosition subtracts it and the point
// getters add it again, so both must use this method or the ends would shift.
CMPoint CScTie::GetHeadPosition(CScNoteHead* head)
{
    if (!head)
        return CMPoint();
    CScStem* chord = head->GetSuperStem();
    if (chord && chord->IsOnNumberStaff())
        return chord->GetAbsolutePos();
    return head->GetViewPos();
}

CMPoint CScTie::GetAnchorPoint(CScNoteHead* head, unsigned char direction)
{
    if (!head)
        return CMPoint();
    CScStem* chord = head->GetSuperStem();
    if (chord && chord->IsOnNumberStaff()) {
        // On a number staff the tie starts from the top or bottom edge of the chord's box.
        CMPoint p = chord->GetAbsolutePos();
        const CMRect r = chord->GetBoundRect();
        p.rx() += r.right() / 2;
        p.ry() += direction == 1 ? r.top() : r.bottom();
        return p;
    }
    const int size = chord ? chord->GetStaffSize() : 0;
    // Elsewhere it starts at the middle of the head, half a staff size above or below: with size
    // 20 and side 1 that is 10 units higher.
    CMPoint p = head->GetViewPos();
    p.rx() += head->CalcHeadSize() / 2;
    p.ry() += direction == 1 ? -size / 2 : size / 2;
    return p;
}

void CScTie::SetDefaultPosition(char directionCode)
{
    CScNoteHead* startHead = GetStartNoteHead();
    CScNoteHead* endHead = GetEndNoteHead();
    CScStem* a = StartChord();
    CScStem* b = EndChord();
    if (!startHead || !endHead || !a || !b)
        return;
    const auto direction = static_cast<unsigned char>(directionCode);
    const int size = a->GetStaffSize();
    CMPoint start;
    CMPoint end;
    if (a->IsOnNumberStaff()) {
        start = end = CMPoint(0, direction == 1 ? -size : size);
    } else {
        // Selects the row of the default table: a beamed chord takes 1 whatever its note type.
        auto kindOf = [](CScStem* chord) -> unsigned char {
            if (chord->GetBeam())
                return 1;
            return chord->GetNoteType() <= 3 ? 1 : 2;
        };
        const CMPoint d1 = CScTieSlurDefPos::GetTieDefPos(kindOf(a), 1, direction, a->GetAutoStemType());
        const CMPoint d2 = CScTieSlurDefPos::GetTieDefPos(kindOf(b), 2, direction, b->GetAutoStemType());
        // Table entries are tenths of the staff size, so an entry of 6 at size 20 becomes 12
        // units.
        start = CMPoint(d1.x() * size / 10, d1.y() * size / 10);
        end = CMPoint(d2.x() * size / 10, d2.y() * size / 10);
        // The end takes over the start's height offset, so a tie between heads at the same height
        // stays level.
        end.setY(start.y());
    }
    start += GetAnchorPoint(startHead, direction);
    end += GetAnchorPoint(endHead, direction);
    // Keeps a tie inside one system at least one and a half staff sizes wide by spreading it about
    // its middle. At size 20 the ends 100 and 110 are only 10 apart, less than 30, so they become
    // 90 and 120.
    if (!IsCrossSystem() && std::abs(end.x() - start.x()) < size * 3 / 2) {
        const int middle = (start.x() + end.x()) / 2;
        start.setX(middle - size * 3 / 4);
        end.setX(middle + size * 3 / 4);
    }
    // The positions so far are absolute; from here on they are offsets from the heads. This has to
    // follow the width correction, which compares the two ends on the page.
    start -= GetHeadPosition(startHead);
    end -= GetHeadPosition(endHead);
    SetStartOffset(static_cast<short>(start.x()), static_cast<short>(start.y()));
    SetEndOffset(static_cast<short>(end.x()), static_cast<short>(end.y()));
    SetVirStartOffset(0, 0);
    SetVirEndOffset(0, 0);
}

void CScTie::SetDefaultShape(char directionCode)
{
    // Must come first: the spans below are read through the point getters, which depend on the
    // offsets set here.
    SetDefaultPosition(directionCode);
    const auto direction = static_cast<unsigned char>(directionCode);
    // For line kinds 2 and 3 the horizontal part of the vectors is dropped, while the height
    // stays.
    const int f = GetLineKind() == 2 || GetLineKind() == 3 ? 0 : 1;
    // The table gives the horizontal part as a percentage of the length: a ratio of 20 on a length
    // of 150 gives x = 30. The height is negated for side 1 because y grows downwards.
    auto shape = [direction](int span, int* x, int* h) {
        const auto length = static_cast<short>(span);
        *x = CScTieSlurDefPos::GetCurveVectorRatio(length) * length / 100;
        *h = CScTieSlurDefPos::GetTieHeight(length);
        if (direction == 1)
            *h = -*h;
    };
    int x = 0;
    int h = 0;
    if (!IsCrossSystem()) {
        // One piece: the vectors point inwards from the two ends with equal height, which makes
        // the arc symmetrical. The virtual vectors are cleared because there is no second piece.
        shape(GetEndPoint().x() - GetStartPoint().x(), &x, &h);
        SetStartVector(x * f, h);
        SetEndVector(-x * f, h);
        SetVirEndVector(0, 0);
        SetVirStartVector(0, 0);
        return;
    }
    // Two pieces, from the start to the edge of its system and from the next edge to the end. Each
    // is shaped from its own length, so a short remainder need not be as high as a long one.
    shape(std::abs(GetVirEndPoint().x() - GetStartPoint().x()), &x, &h);
    SetStartVector(x * f, h);
    SetVirEndVector(-x * f, h);
    shape(std::abs(GetEndPoint().x() - GetVirStartPoint().x()), &x, &h);
    SetVirStartVector(x * f, h);
    SetEndVector(-x * f, h);
}

// ---- the curve's leaf
// ------------------------------------------------------------------------------------------

int CScTie::GetStaffSize()
{
    CScStem* chord = StartChord();
    return chord ? chord->GetStaffSize() : 0;
}

CMPoint CScTie::GetStartPoint()
{
    if (!GetStartNoteHead())
        return CMPoint();
    return GetHeadPosition(GetStartNoteHead()) + GetStartOffset();
}

CMPoint CScTie::GetEndPoint()
{
    if (!GetEndNoteHead())
        return CMPoint();
    // Inside one system the end is held at the start's height, so the end offset's y matters only
    // when the tie crosses systems.
    CMPoint p = GetHeadPosition(GetEndNoteHead()) + GetEndOffset();
    if (!IsCrossSystem())
        p.setY(GetStartPoint().y());
    return p;
}

CMPoint CScTie::GetVirStartPoint()
{
    CScNoteHead* head = GetEndNoteHead();
    CScBar* bar = head ? head->GetSuperBar() : nullptr;
    if (!bar)
        return CMPoint();
    // The left end of the second piece, measured from the end head's own bar at the point where
    // its notes start, less the leading space. A space of 6 at staff size 8 moves it 12 units to
    // the left.
    CMPoint p = bar->GetAbsolutePos();
    if (CScGuideBar* column = bar->GetGuideBar())
        p.rx() += column->GetPosNoteStart();
    if (CScScore* score = bar->GetScore(); score && score->GetHeadSpacing())
        p.rx() -= score->GetHeadSpacing()->GetSpaceBeforeNoteInFirstBar() * GetStaffSize() / 4;
    // The virtual start offset's y has no effect: the piece starts at the end's height.
    return CMPoint(p.x() + GetVirStartOffset().x(), GetEndPoint().y());
}

CMPoint CScTie::GetVirEndPoint()
{
    CScNoteHead* head = GetStartNoteHead();
    CScBar* bar = head ? head->GetSuperBar() : nullptr;
    if (!bar)
        return CMPoint();
    // The right end of the first piece, measured from the start head's own bar. It takes the
    // height of the start point, so the y of the virtual end offset is ignored.
    CMPoint p = bar->GetAbsolutePos();
    if (CScGuideBar* column = bar->GetGuideBar())
        p.rx() += column->GetViewWidth() - column->GetWidthPreview();
    return CMPoint(p.x() + GetVirEndOffset().x(), GetStartPoint().y());
}

bool CScTie::IsInActiveVoice()
{
    CScStem* chord = StartChord();
    // A tie without a start chord counts as being in the active voice.
    return chord ? chord->IsInActiveVoice() : true;
}

bool CScTie::IsCrossSystem()
{
    CScNoteHead* start = GetStartNoteHead();
    CScNoteHead* end = GetEndNoteHead();
    // With a head missing the tie is treated as a single piece.
    if (!start || !end)
        return false;
    return CurveContext::SystemOf(start) != CurveContext::SystemOf(end);
}

bool CScTie::IsStartPageVisible()
{
    return CurveContext::IsPageVisible(GetStartNoteHead());
}

bool CScTie::IsEndPageVisible()
{
    return CurveContext::IsPageVisible(GetEndNoteHead());
}

CScObject* CScTie::GetStartNoteObject()
{
    return StartChord();
}

CScObject* CScTie::GetEndNoteObject()
{
    return EndChord();
}

// ---- object
// ----------------------------------------------------------------------------------------------------

void CScTie::CopyTie(CScObject* other)
{
    CopyTieSlur(other);
    // The heads belong to the tie copied from. The copy drops both links and has no valid links
    // until it is connected to heads of its own.
    m_pStartNoteHead = nullptr;
    m_pEndNoteHead = nullptr;
}

void CScTie::CopyData(CScObject* other)
{
    CopyTie(other);
}

void CScTie::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartNoteHead:
        // Writes the field directly, because going through SetStartNoteHead would report another
        // change. The value must point to an object pointer, which may itself be null.
        m_pStartNoteHead = *static_cast<CScObject* const*>(value);
        return;
    case kPropEndNoteHead:
        m_pEndNoteHead = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScBaseTieSlur::SetProperty(id, value);
    }
}

bool CScTie::HasValidLinks()
{
    return m_pStartNoteHead && m_pEndNoteHead;
}

bool CScTie::OnDelete(bool invalidate)
{
    CScNoteHead* start = GetStartNoteHead();
    CScNoteHead* end = GetEndNoteHead();
    // Both heads let go of the tie before the base class handles the deletion. If both links name
    // the same head, it is asked only once.
    if (start)
        start->RemoveTie(this);
    if (end && end != start)
        end->RemoveTie(this);
    // A tied-over accidental was hidden; without the tie the end note may need it again.
    if (end && !end->IsShowVariety() && end->GetSuperStem()) {
        // Runs after the tie has left the end head, so that the bar works out its accidentals
        // without it.
        if (CScBar* bar = end->GetSuperBar())
            bar->UpdateAccidentalVisibility();
    }
    return CScBaseTieSlur::OnDelete(invalidate);
}

// The line kind is left alone, so a flattened tie remains flat on its new side; UpdateTieDirection
// is the one that restores the arc.
void CScTie::Reshape(unsigned char direction)
{
    Invalidate();
    SetDefaultPosition(static_cast<char>(direction));
    SetDefaultShape(static_cast<char>(direction));
    Invalidate();
}

int CScTie::SetAttribute(int code, int value, void* data)
{
    // A tie that lacks a head ignores both side codes but still answers 1, unlike a slur, which
    // answers 0.
    const bool linked = GetStartNoteHead() && GetEndNoteHead();
    if (code == MakeActionCode("BaPl")) {
        const auto* record = static_cast<const CScCurveFlipRecord*>(data);
        if (linked && (!record || record->flag != 0))
            Reshape(GetCurveDirection() == 1 ? 2 : 1);
        return 1;
    }
    if (code == MakeActionCode("SluD")) {
        // Null data reads as side 0 and changes nothing, and asking for the side the tie already
        // has does not reset its ends.
        const unsigned char direction = data ? *static_cast<const unsigned char*>(data) : 0;
        if (linked && (direction == 1 || direction == 2) && direction != GetCurveDirection())
            Reshape(direction);
        return 1;
    }
    return CScBaseTieSlur::SetAttribute(code, value, data);
}

void CScTie::DoCommand(CScObject* select, int code, int kind)
{
    if (code == MakeActionCode("FSte")) {
        if (auto* selection = qobject_cast<CScSelect*>(select))
            selection->AddSelectObject(this, true);
        return;
    }
    CScBaseTieSlur::DoCommand(select, code, kind);
}

// ---- the tie tool
// ----------------------------------------------------------------------------------------------

bool CScTie::IsToolTie()
{
    CScScore* score = GetScore();
    return score && score->IsEditStatus() && score->GetEditStatusObject() == this &&
           GetSuperObjectOfKind(ScKind::kPage);
}

bool CScTie::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (!IsToolTie())
        return CScBaseTieSlur::MouseDown(dc, point, modifiers);
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    CScNoteHead* head = point && page ? page->FindNoteHeadAt(CMPoint(*point)) : nullptr;
    // A press beside the note heads is consumed without opening a process.
    if (!head)
        return true;
    CScScore* score = GetScore();
    CMString name = LoadTableString(4, 134);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CNTi"), score, &name, true);
    // The toggle may add or remove a tie. The count before it shows which: if it falls from 1 to
    // 0, a tie was removed and the action takes the other name.
    const int before = head->GetTieCount();
    head->ToggleTieToNext(true);
    if (head->GetTieCount() < before)
        CScActionProcess::SetActionName(LoadTableString(4, 40));
    // A process that was already running is left for its owner to end.
    if (opened)
        CScActionProcess::EndProcess(true, head, nullptr, false);
    return true;
}

bool CScTie::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    if (!IsToolTie())
        return CScBaseTieSlur::MouseMove(dc, point, modifiers);
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    CScNoteHead* head = point && page ? page->FindNoteHeadAt(CMPoint(*point)) : nullptr;
    // The cross appears only over a head that can be tied to the next chord; empty space and other
    // heads show the hand.
    ScEditorHost::Get()->SetBusyCursor(head && head->CanTieToNextChord() ? kCursorCross
                                                                         : kCursorPointingHand);
    return true;
}
