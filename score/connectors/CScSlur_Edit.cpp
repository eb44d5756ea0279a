// The editing side of the slur: side flips, moving the end to a neighbouring chord, the selection filter,
// the free curves of the systems a long slur passes through, and the slur tool.

#include "score/connectors/CScSlur.h"

#include "foundation/strings/CMStringList.h"
#include "score/connectors/CurveContext.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <cstdlib>

namespace {

constexpr int kCursorCross = 2;
constexpr int kCursorPointingHand = 13;

} // namespace

// Puts both ends back at their defaults for the side, then shapes the curve with lift 0.
// AvoidCollisions is not called here, so a lift it found earlier is not carried over. Invalidate
// runs before and after because the curve covers a different area once it has changed sides.
void CScSlur::Reshape(unsigned char direction)
{
    Invalidate();
    SetDefaultPosition(static_cast<char>(direction));
    SetSlurShape(direction, 0);
    Invalidate();
}

int CScSlur::SetAttribute(int code, int value, void* data)
{
    // Flipping and moving the end need both chords. Without them these four codes are answered
    // with 0 here and never reach the base class, while other codes still go on to it.
    if (!GetStartStem() || !GetEndStem()) {
        if (code == MakeActionCode("BaPl") || code == MakeActionCode("SluD") ||
            code == MakeActionCode("EdFr") || code == MakeActionCode("EdBk"))
            return 0;
    }
    if (code == MakeActionCode("BaPl")) {
        // A missing record means flip, and a record with flag 0 leaves the curve as it is; both
        // are answered with 1. Side 1 becomes 2, and any other value becomes 1.
        const auto* record = static_cast<const CScCurveFlipRecord*>(data);
        if (!record || record->flag != 0)
            Reshape(GetCurveDirection() == 1 ? 2 : 1);
        return 1;
    }
    if (code == MakeActionCode("SluD")) {
        // The data is read as a single byte holding the wanted side. Null data gives 0, which
        // fails the range test, so nothing moves although the code still counts as handled.
        const unsigned char direction = data ? *static_cast<const unsigned char*>(data) : 0;
        if ((direction == 1 || direction == 2) && direction != GetCurveDirection())
            Reshape(direction);
        return 1;
    }
    if (code == MakeActionCode("EdFr")) {
        MoveEnd(1);
        return 1;
    }
    if (code == MakeActionCode("EdBk")) {
        MoveEnd(2);
        return 1;
    }
    return CScBaseTieSlur::SetAttribute(code, value, data);
}

void CScSlur::DoCommand(CScObject* select, int code, int kind)
{
    if (code == MakeActionCode("FSte")) {
        if (auto* selection = qobject_cast<CScSelect*>(select))
            selection->AddSelectObject(this, true);
        return;
    }
    CScBaseTieSlur::DoCommand(select, code, kind);
}

void CScSlur::MoveEnd(unsigned char step)
{
    CScStem* startChord = GetStartStem();
    CScStem* endChord = GetEndStem();
    if (!startChord || !endChord)
        return;
    // Across bars, in the same voice, grace chords skipped.
    CScBaseNote* candidate = nullptr;
    // Any step other than 1 or 2 leaves the candidate null, and the method then returns without a
    // change.
    if (step == 1)
        candidate = endChord->GetPrevNote(true, true, false);
    else if (step == 2)
        candidate = endChord->GetNextNote(true, true, false);
    auto* chord = qobject_cast<CScStem*>(candidate);
    // Start and end must remain two different chords, so stepping back onto the start chord is
    // refused.
    if (!chord || chord == startChord)
        return;
    CScBar* endBar = endChord->GetSuperBar();
    CScBar* newBar = chord->GetSuperBar();
    // The end may go no further than the neighbouring bar: from bar 5 to bar 6 is accepted, from
    // bar 5 to bar 7 is not. The test is skipped when either chord has no bar.
    if (endBar && newBar && std::abs(newBar->GetBarNo() - endBar->GetBarNo()) > 1)
        return;
    if (CurveContext::StaffOf(chord) != CurveContext::StaffOf(startChord) ||
        chord->GetVoice() != startChord->GetVoice())
        return;
    Invalidate();
    // Read before the end is relinked, so the slur keeps the side it had with the old end chord.
    const unsigned char direction = GetCurveDirection();
    // SetEndStem leaves the chords' slur lists alone, so both lists are updated by hand. Otherwise
    // the old chord would go on listing a slur that no longer ends on it.
    endChord->RemoveSlur(this);
    chord->AddSlur(this);
    SetEndStem(chord);
    SetDefaultPosition(static_cast<char>(direction));
    SetSlurShape(direction, 0);
    Invalidate();
}

void CScSlur::AddMiddleSystemCurves()
{
    CScStem* startChord = GetStartStem();
    CScStem* endChord = GetEndStem();
    if (!startChord || !endChord)
        return;
    CScBar* startBar = startChord->GetSuperBar();
    CScBar* endBar = endChord->GetSuperBar();
    if (!startBar || !endBar || endBar->GetBarNo() < startBar->GetBarNo())
        return;
    CScSystem* startSystem = CurveContext::SystemOf(startChord);
    CScSystem* endSystem = CurveContext::SystemOf(endChord);
    CScStaff* staff = CurveContext::StaffOf(startChord);
    CScScore* score = startChord->GetScore();
    if (!score || !startSystem || !endSystem || !staff || startSystem == endSystem)
        return;
    const int lineSpace = startBar->GetLineSpace();
    // Heights are kept relative to the bar so that they can be reused in other systems. With the
    // start bar at y 400 and the slur's start at 380, the height is -20, and a middle system whose
    // first bar is at 900 gets its curve's left end at 880.
    const int startHeight = GetStartPoint().y() - startBar->GetAbsolutePos().y();
    const int endHeight = GetEndPoint().y() - endBar->GetAbsolutePos().y();
    const unsigned char direction = GetCurveDirection();
    for (CScSystem* system = startSystem->GetNextSystem(); system && system != endSystem;
         system = system->GetNextSystem()) {
        CScBar* first = staff->GetBarAt(system->GetFirstBarNo());
        // The last bar of the system by number: a first bar 9 and a count of 4 give 9 + 4 - 1 =
        // 12. A system for which the staff lacks either bar gets no curve.
        CScBar* last = staff->GetBarAt(system->GetFirstBarNo() + system->GetBarCount() - 1);
        if (!first || !last)
            continue;
        CMPoint p = first->GetAbsolutePos();
        if (CScGuideBar* column = first->GetGuideBar())
            p.rx() += column->GetPosNoteStart();
        // Multiplied before the integer division to lose less: a space of 3 with a line space of
        // 10 gives 30 / 4 = 7, whereas dividing first would give 0.
        if (score->GetHeadSpacing())
            p.rx() -= score->GetHeadSpacing()->GetSpaceBeforeNoteInFirstBar() * lineSpace / 4;
        p.ry() += startHeight;
        CMPoint q = last->GetAbsolutePos();
        if (CScGuideBar* column = last->GetGuideBar())
            q.rx() += column->GetViewWidth() - column->GetWidthPreview();
        q.ry() += endHeight;
        CMPoint c1;
        CMPoint c2;
        CalcSlurVectors(p, q, direction, &c1, &c2, 0);
        auto* curve = qobject_cast<CScBezierMsg*>(CreateScObject(&CScBezierMsg::staticMetaObject, first));
        if (!curve)
            continue;
        // The four points are stored relative to the left end p. Since c2 is measured from q, q
        // has to be added before p is taken off: p = (100, 50), q = (500, 50) and c2 = (-80, -30)
        // give (320, -30) for the third point.
        curve->SetBezPos(0, CMPoint());
        curve->SetBezPos(1, p + c1 - p);
        curve->SetBezPos(2, q + c2 - p);
        curve->SetBezPos(3, q - p);
        // The curve hangs under the first bar of its system, so its offset is taken from that
        // bar's position and not from the page.
        const CMPoint at = p - first->GetAbsolutePos();
        curve->SetOffsetPoint(at.x(), at.y());
        curve->SetLineWidth(static_cast<unsigned char>(lineSpace * 4 / 10));
        first->AddSubObject(curve);
        curve->Invalidate();
    }
}

// ---- the slur tool
// ---------------------------------------------------------------------------------------------

bool CScSlur::IsToolSlur()
{
    CScScore* score = GetScore();
    return score && score->IsEditStatus() && score->GetEditStatusObject() == this &&
           GetSuperObjectOfKind(ScKind::kPage);
}

bool CScSlur::IsValidToolEnd(CScStem* chord)
{
    // The order in time is not tested, so the second click may land on an earlier chord of the
    // same staff and voice.
    CScStem* start = GetStartStem();
    return chord && start && chord != start && CurveContext::StaffOf(chord) == CurveContext::StaffOf(start) &&
           chord->GetVoice() == start->GetVoice();
}

bool CScSlur::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (!IsToolSlur())
        return CScBaseTieSlur::MouseDown(dc, point, modifiers);
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    CScNoteHead* head = point && page ? page->FindNoteHeadAt(CMPoint(*point)) : nullptr;
    CScStem* chord = head ? head->GetSuperStem() : nullptr;
    // A press that hits no chord is consumed and keeps a start chord picked before.
    if (!chord)
        return true;
    CScScore* score = GetScore();
    CScSelect* select = score->GetSelect();
    CScStem* start = GetStartStem();
    if (!start) {
        // Assigned directly and not through the recorded setter: the tool's slur merely remembers
        // the first click here, and nothing in the score has changed yet.
        m_pStartStem = chord;
        if (select)
            select->SelectObject(chord, 0, true);
        chord->Invalidate();
        return true;
    }
    if (IsValidToolEnd(chord)) {
        CMString name = LoadTableString(4, 120);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("CNSl"), score, &name, true);
        score->CreateSlurBetweenNotes(start, chord);
        // EndProcess runs only if StartProcess opened the process here; one that was already
        // running is left for its owner to close.
        CScStem* chords[2] = {start, chord};
        // Each score of the family makes the slur between its own copies of the chords.
        if (opened)
            CScActionProcess::EndProcess(true, score, chords, true);
    }
    // The second chord click ends the round whether or not a slur was made, so an unsuitable chord
    // cancels the pick and the next click chooses a new start.
    m_pStartStem = nullptr;
    start->Invalidate();
    if (select)
        select->ClearSelection(true);
    return true;
}

bool CScSlur::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    if (!IsToolSlur())
        return CScBaseTieSlur::MouseMove(dc, point, modifiers);
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    CScNoteHead* head = point && page ? page->FindNoteHeadAt(CMPoint(*point)) : nullptr;
    CScStem* chord = head ? head->GetSuperStem() : nullptr;
    // Before a start is chosen any chord fits; afterwards the same test as in MouseDown decides,
    // so the cursor agrees with what a click would do.
    const bool fits = chord && (!GetStartStem() || IsValidToolEnd(chord));
    ScEditorHost::Get()->SetBusyCursor(fits ? kCursorCross : kCursorPointingHand);
    return true;
}
