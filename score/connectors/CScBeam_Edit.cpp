// Editing a beam with the mouse: its body or either end stem is dragged up and down, the run-out and run-in
// at a system break sideways; one drag is one undo step. Also the beam's attribute codes, rubber-band
// selection and select command.

#include "score/connectors/CScBeam.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMOffscreenDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/OffscreenMDC.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kActionNameTable = 4;
constexpr int kCursorPointingHand = 13;
constexpr int kCursorHorizontalResize = 6;

// The attribute record of a flip: the object list and a byte telling whether to apply it.
struct FlipRecord
{
    // FlipBeamPlacement lays this struct over an untyped pointer, so field order and widths have
    // to match what callers pass: two four-byte integers put bApply at byte 8.
    qint32 nList;
    qint32 nReserved;
    bool bApply;
};

// The hit area is a square with its borders included. With a device context the tolerance is three
// device pixels turned into logical units, so a handle stays equally easy to grab at every zoom;
// without one it is three logical units.
bool WithinHandle(CMDC* dc, CMPoint point, CMPoint handle)
{
    const int tolerance = dc ? dc->DPtoLP(3) : 3;
    return std::abs(point.x() - handle.x()) <= tolerance && std::abs(point.y() - handle.y()) <= tolerance;
}

// The stem end is kept relative to the note, so adding the note's position gives the frame the
// mouse points use. The note must not be null.
CMPoint AbsoluteStemEnd(CScBaseNote* note)
{
    return note->GetAbsolutePos() + CMPoint(note->GetStemPosX(), note->GetLinePosY());
}

} // namespace

// Tests the handle at a system break beside this note: 3 for the run-in on its left, 4 for the
// run-out on its right, -1 for a miss or a note without a break.
short CScBeam::HitBreakHandle(CMDC* dc, CMPoint* point, CScBaseNote* note)
{
    if (!point || !note || !IsDrawable())
        return -1;
    const int B = GetBreakExtensionLenX();
    const CMPoint own = AbsoluteStemEnd(note);
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (IsSystemBreakBefore(note)) {
        // Walks to the last note of the beam on this system. The handle lies on the extended line
        // through both stem ends of this piece, so its height needs the far end too.
        CScBaseNote* end = note;
        while (end != last && !IsSystemBreakAfter(end)) {
            CScBaseNote* next = GetNextNoteInBeam(end);
            if (!next)
                break;
            end = next;
        }
        const CMPoint other = AbsoluteStemEnd(end);
        // The stored offset shifts the handle from its default place, B to the left of the stem.
        // With the stem at 500, B 40 and an offset of -10 the handle is at 450. MouseMove solves
        // the same equation for the offset, so the two must change together.
        const int x = own.x() + note->GetBeamBreakOffsetX() - B;
        const int y = static_cast<int>(InterpolateY(own.x(), other.x() - own.x(), x, own.y(), other.y()));
        return WithinHandle(dc, *point, CMPoint(x, y)) ? 3 : -1;
    }
    if (IsSystemBreakAfter(note)) {
        CScBaseNote* start = note;
        while (start != first && !IsSystemBreakBefore(start)) {
            CScBaseNote* prev = GetPrevNoteInBeam(start);
            if (!prev)
                break;
            start = prev;
        }
        const CMPoint other = AbsoluteStemEnd(start);
        // The run-out mirrors the run-in: a stem at 500, B 40 and an offset of 10 put the handle
        // at 550.
        const int x = own.x() + note->GetBeamBreakOffsetX() + B;
        const int y = static_cast<int>(InterpolateY(own.x(), other.x() - own.x(), x, own.y(), other.y()));
        return WithinHandle(dc, *point, CMPoint(x, y)) ? 4 : -1;
    }
    return -1;
}

// Takes a point relative to the note and returns 0 on ink, -1 otherwise. A bounding box test comes
// first, so the costly redraw happens just for points near the beam.
short CScBeam::HitBeamBody(CMDC* dc, CMPoint* point, CScBaseNote* note)
{
    if (!dc || !point || !note || !IsDrawable())
        return -1;
    CMRect bounds = GetBoundRect();
    // The bounds are moved into the note's frame because the point is already there.
    bounds.OffsetRect(-note->GetAbsolutePos());
    bounds.NormalizeRect();
    if (point->x() < bounds.left() || point->x() > bounds.right() || point->y() < bounds.top() ||
        point->y() > bounds.bottom())
        return -1;
    // The beam is drawn once more in black into a single pixel that the point falls on.
    CMOffscreenDC image;
    image.Create(1, 1);
    CMDC* context = CreateOffscreenMDC(&image, dc);
    if (!context)
        return -1;
    context->SetViewportOrg(0, 0);
    context->SetWindowOrg(-point->x(), -point->y());
    // DrawBeam uses the beam's own colour, so it is swapped for black during the test drawing and
    // put back right after. The beam must not leave this method with the test colour.
    const CMColorRef saved = GetColor();
    SetColor(CMColorRef(0, 0, 0), false);
    DrawBeam(context, GetScore(), note);
    SetColor(saved, false);
    const bool inked = context->IsPixelSet(0, 0);
    DeleteOffscreenMDC(&image, context);
    return inked ? 0 : -1;
}

// Returns 1 or 2 for the first or last stem end, 3 or 4 for a break handle, 0 for the body and -1
// for nothing. The small handles are tried before the body because they lie on it and could
// otherwise not be reached.
short CScBeam::HitPart(CMDC* dc, QPoint* point)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (!point || !IsDrawable() || !first || !last || !first->IsEditableInCurrentVoice() ||
        first->IsOnNumberStaff())
        return -1;
    CMPoint p(*point);
    if (WithinHandle(dc, p, AbsoluteStemEnd(first)))
        return 1;
    if (WithinHandle(dc, p, AbsoluteStemEnd(last)))
        return 2;
    for (CScBaseNote* note = first; note; note = GetNextNoteInBeam(note)) {
        const short part = HitBreakHandle(dc, &p, note);
        if (part != -1) {
            // The part code does not say which system break was hit, so the note is remembered
            // here for MouseMove. It has a meaning just for parts 3 and 4.
            m_handleNote = note;
            return part;
        }
    }
    for (CScBaseNote* note = first; note; note = GetNextNoteInBeam(note)) {
        // HitBeamBody expects the point in the frame of the note it draws for, so the point is
        // converted anew for each note.
        CMPoint local = p - note->GetAbsolutePos();
        if (HitBeamBody(dc, &local, note) == 0)
            return 0;
    }
    return -1;
}

bool CScBeam::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    const short part = HitPart(dc, point);
    // The part is stored even on a miss, so a part found at an earlier mouse position does not
    // linger.
    SetHitPartID(part);
    if (part == -1)
        return false;
    ScEditorHost::Get()->SetBusyCursor(part == 3 || part == 4 ? kCursorHorizontalResize
                                                              : kCursorPointingHand);
    return true;
}

bool CScBeam::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    if (!CScObject::MouseDown(dc, point, modifiers))
        return false;
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (select)
        select->SelectObject(this, modifiers, true);
    // The press comes through a note or through the selection, both in the frame of the notes, as the moves
    // do: the drag measures from it.
    m_lastMouse = CMPoint(*point);
    return true;
}

// Applies one step of a drag to the part stored as hit. Parts 0 to 2 work with the distance since
// the last step, while parts 3 and 4 compute the offset afresh from the mouse position.
bool CScBeam::MouseMove(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!point || (score && score->IsEditStatus()))
        return false;
    // The undo process opens on the first move, not on the press, so a plain click leaves no undo
    // step. MouseUp closes it.
    if (!IsEditStarted()) {
        SetEditStarted(true);
        CMString name = LoadTableString(kActionNameTable, 32);
        CScActionProcess::StartProcess(MakeActionCode("CBeI"), score, &name, true);
        if (score)
            score->SelectSingleObject(this);
    }
    const short part = GetHitPartID();
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if ((part == 0 || part == 1 || part == 2) && first && last) {
        // The distance counts from the last handled position, which is advanced below. A press at
        // y 100 followed by moves to 103 and 107 gives steps of 3 and 4.
        const int dy = point->y() - m_lastMouse.y();
        if (dy != 0) {
            // Invalidated before and after the change, so that both the old and the new area are
            // repainted.
            Invalidate();
            // The body moves both end stems by the same amount and keeps its slope; a single end
            // tilts the beam.
            if (part == 0 || part == 1)
                first->SetStemEndY(first->GetLinePosY() + dy);
            if (part == 0 || part == 2)
                last->SetStemEndY(last->GetLinePosY() + dy);
            // The inner stems depend on the two end stems, so this has to follow both changes.
            UpdateInnerStems(true);
            Invalidate();
            m_lastMouse = CMPoint(*point);
        }
    } else if ((part == 3 || part == 4) && m_handleNote) {
        auto* note = qobject_cast<CScBaseNote*>(m_handleNote.data());
        const int B = GetBreakExtensionLenX();
        const int s = AbsoluteStemEnd(note).x();
        const int m = point->x();
        // Inverts the handle formula of HitBreakHandle, and max and min stop the handle at the
        // stem. For part 3 with the stem at 500 and B 40, a mouse at 450 gives -10; a mouse at 520
        // gives 40, which puts the handle on the stem at 500.
        const int offset = part == 3 ? m + B - std::max(s, m) : m - std::min(s, m) - B;
        if (offset != note->GetBeamBreakOffsetX()) {
            note->SetBeamBreakOffsetX(static_cast<short>(offset));
            Invalidate();
        }
    }
    return true;
}

bool CScBeam::MouseUp(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    // Without a preceding move no process was started, so there is none to end.
    if (IsEditStarted()) {
        SetEditStarted(false);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }
    return true;
}

bool CScBeam::SelectInRect(CMRect rect)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (!first || !last)
        return false;
    // A rectangle dragged upwards or to the left has swapped edges, which would make the
    // containment tests fail.
    rect.NormalizeRect();
    // Both end stems have to lie inside; touching the beam with the rectangle is not enough.
    if (!rect.PtInRect(AbsoluteStemEnd(first)) || !rect.PtInRect(AbsoluteStemEnd(last)))
        return false;
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return false;
    select->AddSelectObject(this, false);
    return IsSelected();
}

int CScBeam::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("BaPl")) {
        FlipBeamPlacement(data);
        return 0;
    }
    // This code is consumed here without effect and does not reach the base class.
    if (code == MakeActionCode("SHOb"))
        return 0;
    if (code == MakeActionCode("SymZ")) {
        // A value behind data takes precedence over the plain argument. The result is held within
        // 1 to 400 percent: 0 becomes 1 and 650 becomes 400.
        const int requested = data ? *static_cast<const qint32*>(data) : value;
        Invalidate();
        SetSizePercent(static_cast<short>(std::clamp(requested, 1, 400)));
        Invalidate();
        return 0;
    }
    CScObject::SetAttribute(code, value, data);
    return 0;
}

void CScBeam::DoCommand(CScObject* select, int code, int kind)
{
    if (code == MakeActionCode("FSte")) {
        // The command counts as handled even when the object passed is not a selection.
        if (auto* selection = qobject_cast<CScSelect*>(select))
            selection->AddSelectObject(this, true);
        return;
    }
    CScObject::DoCommand(select, code, kind);
}

void CScBeam::FlipBeamPlacement(void* record)
{
    // A missing record means flip; a record with bApply unset means leave the beam alone.
    if (record && !static_cast<const FlipRecord*>(record)->bApply)
        return;
    CScBaseNote* first = GetFirstNoteInBeam();
    if (!first)
        return;
    CScStem* firstChord = nullptr;
    // The walk covers the whole beam before anything changes, because one selected chord anywhere
    // in it calls the flip off.
    for (CScBaseNote* note = first; note; note = GetNextNoteInBeam(note)) {
        auto* chord = qobject_cast<CScStem*>(note);
        if (!chord)
            continue;
        if (chord->IsSelected())
            return; // the selected chords flip the beam themselves
        if (!firstChord)
            firstChord = chord;
    }
    if (!firstChord)
        return;
    const unsigned char d = firstChord->GetAutoStemType();
    Invalidate();
    // Stem direction 1 becomes 2 and every other value becomes 1, judged by the first chord alone.
    CalcBeamLayout(d == 1 ? 2 : 1, false);
    Invalidate();
}
