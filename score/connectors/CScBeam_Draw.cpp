// Drawing of a beam: each chord or rest of the beam asks for it, and the first drawn note of every system
// segment draws that segment's lines in its own frame. Lines are straight bands along the main line (from the
// first note's stem end to the last note's), cut to where each line exists; at a system break they run out
// (and in) by the break extension. Also the beam's rectangles and its share of the outlines.

#include "score/connectors/CScBeam.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/outline/CMRectsBound.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr CMColorRef kColorVoiceMember(128, 0, 128);
constexpr CMColorRef kColorHandle(132, 74, 0);

// A logical length that falls on whole device pixels.
int OnPixels(CMDC* dc, int value)
{
    // The round trip gives the length that the rounded pixel count stands for. Thickness, line
    // pitch and end heights all pass through it, so parallel lines keep equal thickness and gaps
    // on the device.
    return dc->DPtoLP(dc->LPtoDP(value));
}

// Turns a side into a vote that can be summed: below counts +1, above -1, no side 0.
int SideValue(const CScBeam* beam, CScBaseNote* note)
{
    const int side = beam->GetBeamSide(note);
    return side == 1 ? 1 : side == 2 ? -1 : 0;
}

} // namespace

// ---- line sides
// -----------------------------------------------------------------------------------------------

int CScBeam::GetLineSide(CScBaseNote* note, short n) const
{
    if (!note)
        return 1;
    const int line = n + 1;
    // No full line of this number touches the note on either side, so it can at most be a partial
    // line here. It then follows the note's own side, or goes above when the note has none.
    if (note->GetLeftBeamCount() < line && note->GetRightBeamCount() < line) {
        const int side = GetBeamSide(note);
        return side == 0 ? 2 : side;
    }
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    // Walks to both ends of the unbroken run of this line around the note. Each note of the run
    // finds the same two ends and so the same side, which keeps the line from jumping across the
    // main line halfway.
    CScBaseNote* leftEnd = note;
    while (leftEnd->GetLeftBeamCount() >= line) {
        CScBaseNote* prev = GetPrevNoteInBeam(leftEnd);
        // The count promises a line further left but no earlier note is linked; the run is then
        // taken to start at the beam's first note.
        if (!prev) {
            leftEnd = first ? first : leftEnd;
            break;
        }
        leftEnd = prev;
    }
    CScBaseNote* rightEnd = note;
    while (rightEnd->GetRightBeamCount() >= line) {
        CScBaseNote* next = GetNextNoteInBeam(rightEnd);
        if (!next) {
            rightEnd = last ? last : rightEnd;
            break;
        }
        rightEnd = next;
    }
    // The two ends of the run vote. With sides 1 and 2 the sum is 1 - 1 = 0, and the beam's own
    // end notes decide; if those also cancel out, a run starting at the first note takes that
    // note's side. A sum still at 0 puts the line above.
    int sum = SideValue(this, leftEnd) + SideValue(this, rightEnd);
    if (sum == 0)
        sum = SideValue(this, first) + SideValue(this, last);
    if (sum == 0 && leftEnd == first)
        sum = SideValue(this, first);
    return sum > 0 ? 1 : 2;
}

int CScBeam::GetLineLevel(CScBaseNote* note, short n) const
{
    if (n <= 0)
        return 0;
    const int side = GetLineSide(note, n);
    int count = 0;
    for (short i = 1; i < n; ++i) {
        if (GetLineSide(note, i) == side)
            ++count;
    }
    return side == 2 ? -(count + 1) : count + 1;
}

// ---- drawing
// --------------------------------------------------------------------------------------------------

void CScBeam::DrawBeam(CMDC* dc, CScScore* score, CScBaseNote* drawingNote)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (!dc || !first || !last || !drawingNote || drawingNote->GetBeam() != this)
        return;
    const bool locked = score && score->IsScoreLocked();
    const bool anyVisible = HasVisibleNote();
    // A beam whose notes are all hidden is drawn only when hidden objects are shown and the score
    // is not locked.
    if (!anyVisible && (!ScPreferenceStates::Get()->GetState_HidenObjectVisible() || locked))
        return;
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    const unsigned char current = voices ? voices->GetCurrentVoice() : 0;
    const unsigned char firstVoice = first->GetVoice();

    // The segment is drawn by its first note that draws at all.
    CScBaseNote* start = drawingNote;
    // Goes back to the start of the system segment and returns as soon as an earlier note
    // qualifies as the one that draws it. The voice flags are looked up with the first note's
    // voice, not with that of the note being tested. If no earlier note qualifies, start ends on
    // the segment's first note, so the whole segment is drawn even when the drawing note stands
    // further in.
    while (start != first && !IsSystemBreakBefore(start)) {
        CScBaseNote* prev = GetPrevNoteInBeam(start);
        if (!prev)
            break;
        start = prev;
        if (start->GetVoice() != 0) {
            const bool isChord = start->IsKindOf(ScKind::kStem);
            if (current != 0 || (isChord && voices && voices->IsVoiceFlag7(firstVoice)) ||
                (!isChord && voices && voices->IsVoiceFlag6(firstVoice)))
                return;
        }
    }

    const bool printing = dc->IsPrinting();
    CMColorRef color = GetColor();
    // A current voice other than 0 implies that voices exists, so the pointer is not tested again.
    // This branch comes before the selection colour: a selected beam of another voice keeps its
    // voice colour. The hidden colour below overrides both, except on a selected beam.
    if (current != 0 && firstVoice != current) {
        color = voices->GetVoiceColor(0);
        if (first->IsVoiceMember(current))
            color = kColorVoiceMember;
    } else if (IsSelected() && !printing) {
        color = gColorSelection;
    }
    if (!anyVisible && !IsSelected())
        color = gColorHidden;

    CScBaseNote* end = start;
    // The notes must be visited from left to right: the start of a line is stored in m_lineStartX
    // at one note and used at a later one. After the loop, end is the segment's last note, which
    // the handles need.
    for (CScBaseNote* note = start; note; note = GetNextNoteInBeam(note)) {
        end = note;
        if (first->IsOnNumberStaff())
            DrawNumberStaffLines(dc, score, note, drawingNote, color);
        else
            DrawBeamSegment(dc, score, note, drawingNote, color);
        if (note == last || IsSystemBreakAfter(note))
            break;
    }

    CScSelect* selection = score ? score->GetSelect() : nullptr;
    // Handles appear on screen only, for a beam that is selected by itself and not on a number
    // staff.
    if (!IsSelected() || printing || (selection && selection->IsMultiSelected()) || first->IsOnNumberStaff())
        return;
    const CMPoint origin = drawingNote->GetAbsolutePos();
    auto stemEnd = [&origin](CScBaseNote* note) {
        return note->GetAbsolutePos() - origin + CMPoint(note->GetStemPosX(), note->GetLinePosY());
    };
    const CMPoint a = stemEnd(start);
    const CMPoint b = stemEnd(end);
    const int B = GetBreakExtensionLenX();
    auto onLine = [&a, &b](int x) {
        return CMPoint(x, static_cast<int>(InterpolateY(a.x(), b.x() - a.x(), x, a.y(), b.y())));
    };
    // At a system break the handle sits at the tip of the run-in or run-out, on the extended beam
    // line, rather than at a stem end.
    DrawCtrlPoint(dc, IsSystemBreakBefore(start) ? onLine(a.x() + start->GetBeamBreakOffsetX() - B) : a,
                  kColorHandle);
    DrawCtrlPoint(dc, IsSystemBreakAfter(end) ? onLine(b.x() + end->GetBeamBreakOffsetX() + B) : b,
                  kColorHandle);
}

void CScBeam::DrawBeamSegment(CMDC* dc, CScScore*, CScBaseNote* at, CScBaseNote* drawingNote,
                              CMColorRef color)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (!dc || !first || !last || !at || !drawingNote)
        return;
    const int S = GetStaffSize();
    const int P = m_sizePercent;
    const int B = GetBreakExtensionLenX();
    // Length of a partial line: with a staff size of 100 and a beam size of 100 percent, 40000 /
    // 500 = 80.
    const int H = S * 4 * P / 500;
    int k = 0;
    auto* chord = qobject_cast<CScStem*>(at);
    const bool up = chord && chord->GetAutoStemType() == 1;
    if (chord) {
        const int c = chord->GetSizePercent();
        // Shift from the stem position to where lines start, scaled by the chord's size. For staff
        // size 100 and chord size 100 it is 5 to the right for an up stem and 10 to the left for a
        // down stem; a rest has none.
        k = up ? (S * c / 100 + 5) / 20 : -(S * 1674 * c / 100 + 7992) / 15984;
    }
    int x = GetStemDistanceX(first, at);
    const int W = GetStemDistanceX(first, last);
    // Horizontal positions are measured from the first note's stem, and dx moves them into the
    // drawing note's frame. If the drawing note is 100 from the first stem and has its own stem at
    // 20, dx is -80, and a note at 300 is drawn at 220.
    const int dx = drawingNote->GetStemPosX() - GetStemDistanceX(first, drawingNote);
    const int dy = -drawingNote->GetPosY();
    const int T = OnPixels(dc, GetBeamThickness());
    const int L = OnPixels(dc, GetBeamLinePitch());
    const int y1 = OnPixels(dc, static_cast<int>(GetFirstEndPosY())) + dy;
    const int y2 = OnPixels(dc, static_cast<int>(GetLastEndPosY())) + dy;

    const int fl = at->GetLeftBeamCount();
    const int pl = at->GetLeftPartialBeamCount();
    const int fr = at->GetRightBeamCount();
    const int pr = at->GetRightPartialBeamCount();
    // Extensions lengthen the beam outwards only at its two real ends, never at a system break.
    // This has to come before x is stored as a line start or used as a line end.
    if (at == first)
        x -= m_leftExtensionLenX;
    if (at == last)
        x += m_rightExtensionLenX;
    x += k;
    if (up)
        k = 0;

    auto band = [&](int line, int from, int to) {
        const int shift = GetLineLevel(at, static_cast<short>(line - 1)) * L - T / 2;
        dc->DrawClippedBand(dx, y1 + shift, W + dx, y2 + shift, from + dx, to + dx, T, color);
    };
    // Lines arriving from the previous system start at the run-in. This must be set before the
    // next loop, which may already end one of them at this note.
    if (IsSystemBreakBefore(at)) {
        for (int i = 1; i <= std::min(fl, kMaxBeamLines); ++i)
            m_lineStartX[i - 1] = x + at->GetBeamBreakOffsetX() - B;
    }
    for (int i = 1; i <= kMaxBeamLines; ++i) {
        if (fl >= i && fr < i) {
            band(i, m_lineStartX[i - 1], x - k / 2);
            m_lineStartX[i - 1] = 0;
        } else if (fl < i && fr >= i) {
            m_lineStartX[i - 1] = x;
        }
    }
    // Lines going on to the next system are finished here with the run-out. This follows the loop
    // above because a line may have started at this very note.
    if (IsSystemBreakAfter(at)) {
        for (int i = 1; i <= std::min(fr, kMaxBeamLines); ++i) {
            band(i, m_lineStartX[i - 1], x + at->GetBeamBreakOffsetX() + B);
            m_lineStartX[i - 1] = 0;
        }
    }
    const int hook = std::min(H, std::abs(W));
    for (int j = 1; j <= pl && fl + j <= kMaxBeamLines; ++j)
        band(fl + j, x - hook, x - k / 2);
    for (int j = 1; j <= pr && fr + j <= kMaxBeamLines; ++j)
        band(fr + j, x, x + hook);
}

void CScBeam::DrawNumberStaffLines(CMDC* dc, CScScore*, CScBaseNote* at, CScBaseNote* drawingNote,
                                   CMColorRef color)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    if (!dc || !first || !at || !drawingNote)
        return;
    const int S = GetStaffSize();
    // Lines on a number staff are horizontal, at a + step * i. With staff size 100 they lie at 0,
    // 50, 100 and so on; for a grace note at -367, -334 and so on.
    int a = -S / 2;
    int step = S / 2;
    if (first->IsGrace()) {
        a = -4 * S;
        step = S / 3;
    }
    const int thickness = std::max(1, S / 8);
    // A system break counts as no lines on that side, so each line closes at the note before the
    // break and starts afresh after it, without a run-out.
    const int fl = IsSystemBreakBefore(at) ? 0 : at->GetLeftBeamCount();
    const int fr = IsSystemBreakAfter(at) ? 0 : at->GetRightBeamCount();
    // The x of at in the drawing note's frame.
    const int xAt = at->GetAbsolutePos().x() - drawingNote->GetAbsolutePos().x();
    int width = 0;
    if (auto* chord = qobject_cast<CScStem*>(at)) {
        if (CScNoteHead* head = chord->GetFirstNoteHead())
            width = head->CalcHeadSize();
    } else if (auto* rest = qobject_cast<CScRest*>(at)) {
        width = rest->GetRestWidth();
    }
    // The note type sets how many lines are considered: type 4 gives one, type 5 two, and 3 or
    // less none. The cap keeps the index within m_lineStartX.
    const int lines = std::min<int>(at->GetNoteType() - 3, kMaxBeamLines);
    // Both tests can hold at the same note. The line then covers just that note's width, which is
    // how a line not shared with a neighbour is drawn here; partial counts are not consulted.
    for (int i = 1; i <= lines; ++i) {
        if (fl < i)
            m_lineStartX[i - 1] = xAt;
        if (fr < i) {
            const int y = a + step * i;
            dc->FillSolidRect(
                CMRect(m_lineStartX[i - 1], y - thickness / 2, xAt + width, y - thickness / 2 + thickness),
                color);
            m_lineStartX[i - 1] = 0;
        }
    }
}

// ---- rectangles
// -----------------------------------------------------------------------------------------------

void CScBeam::Invalidate()
{
    // The beam's rectangles lie in its notes' absolute frame; the pages may lay a page out elsewhere, and the
    // two ends of a beam over a system break may stand on different pages.
    AddRefreshRectThroughNotes(this, GetCachedRect(), {GetFirstNoteInBeam(), GetLastNoteInBeam()});
    CScObject::Invalidate();
}

CMRect CScBeam::GetBoundRect()
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    CMRect rect;
    if (!first || !last)
        return rect;
    const int S = GetStaffSize();
    CMPoint p1 = first->GetAbsolutePos();
    CMPoint p2 = last->GetAbsolutePos();
    if (first->IsOnNumberStaff()) {
        int width = 0;
        if (auto* chord = qobject_cast<CScStem*>(last))
            if (CScNoteHead* head = chord->GetFirstNoteHead())
                width = head->CalcHeadSize();
        p2 += CMPoint(width, last->GetLinePosY());
    } else {
        p1 += CMPoint(first->GetStemPosX(), first->GetLinePosY());
        p2 += CMPoint(last->GetStemPosX(), last->GetLinePosY());
    }
    // Room for stacked lines on either side, whatever the direction: four staff sizes at 100
    // percent, so 400 above and below for a staff size of 100.
    const int h = S * 4 * m_sizePercent / 100;
    rect.SetRect(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y()) - h, std::max(p1.x(), p2.x()),
                 std::max(p1.y(), p2.y()) + h);
    auto* firstSystem = qobject_cast<CScSystem*>(first->GetSuperObjectOfKind(ScKind::kSystem));
    auto* lastSystem = qobject_cast<CScSystem*>(last->GetSuperObjectOfKind(ScKind::kSystem));
    if (firstSystem && lastSystem && firstSystem != lastSystem) {
        // The run-out reaches the first system's page edge, the run-in starts at the second's.
        rect.SetRect(0, std::min(p1.y(), p2.y()) - h, 0, std::max(p1.y(), p2.y()) + h);
        CMRect a(p1.x(), p1.y() - h, firstSystem->GetAbsolutePos().x() + firstSystem->GetWidth(), p1.y() + h);
        CMRect b(lastSystem->GetAbsolutePos().x(), p2.y() - h, p2.x(), p2.y() + h);
        // Each end as seen from the other system.
        const int firstInLast =
            first->GetPosY() + first->GetLinePosY() + (last->GetAbsolutePos().y() - last->GetPosY());
        const int lastInFirst =
            last->GetPosY() + last->GetLinePosY() + (first->GetAbsolutePos().y() - first->GetPosY());
        // Each part of a broken beam slopes towards the far end's height. That height is carried
        // over into this system by swapping the staff origin, and each rectangle is stretched to
        // include it.
        a.IncludePoint(CMPoint(a.right(), lastInFirst));
        b.IncludePoint(CMPoint(b.left(), firstInLast));
        rect = a.united(b);
    }
    rect.NormalizeRect();
    return rect;
}

CMRect CScBeam::GetUpdateRect()
{
    CMRect rect = GetBoundRect();
    // An empty rectangle is returned as it is, since widening it would produce an area to refresh
    // around the origin for a beam without end notes.
    if (rect.IsRectNull())
        return rect;
    CScBaseNote* last = GetLastNoteInBeam();
    auto* chord = qobject_cast<CScStem*>(last);
    const int c = chord ? chord->GetSizePercent() : 100;
    // Widens the right edge by three staff sizes scaled by the last chord's size: 150 for a staff
    // size of 100 and a chord size of 50 percent.
    rect.setRight(rect.right() + c * GetStaffSize() * 3 / 100);
    rect.InflateRect(8, 0);
    return rect;
}

CMRect CScBeam::GetCachedRect()
{
    CMRect rect = GetBoundRect();
    if (rect.IsRectNull())
        return rect;
    for (CScBaseNote* note = GetFirstNoteInBeam(); note; note = GetNextNoteInBeam(note)) {
        CMRect own;
        if (auto* chord = qobject_cast<CScStem*>(note))
            own = chord->GetUpdateRect();
        else
            own = note->GetBoundRect();
        if (own.IsRectNull())
            continue;
        // A note's rectangle is relative to the note, while the beam's is absolute, so it is moved
        // before the two are joined.
        own.OffsetRect(note->GetAbsolutePos());
        rect = rect.united(own);
    }
    CScBaseNote* last = GetLastNoteInBeam();
    auto* chord = qobject_cast<CScStem*>(last);
    const int c = chord ? chord->GetSizePercent() : 100;
    rect.setRight(rect.right() + c * GetStaffSize() * 3 / 100);
    rect.InflateRect(40, 0);
    return rect;
}

int CScBeam::AddOutlineRects(CScBaseNote* note, CMRectsBound* outline, CMPoint offset, bool)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    // Rectangles are added once per system segment: a note that neither starts the beam nor
    // follows a system break adds none.
    if (!note || !outline || !first || (note != first && !IsSystemBreakBefore(note)))
        return 0;
    CScBaseNote* last = GetLastNoteInBeam();
    CScBaseNote* end = note;
    while (end != last && !IsSystemBreakAfter(end)) {
        CScBaseNote* next = GetNextNoteInBeam(end);
        if (!next)
            break;
        end = next;
    }
    // The staff size is also the step of the loop below, which would not advance with 0.
    const int S = std::max(1, GetStaffSize());
    const int B = GetBreakExtensionLenX();
    const CMPoint origin = note->GetAbsolutePos();
    const CMPoint a(note->GetStemPosX(), note->GetLinePosY());
    const CMPoint e = end->GetAbsolutePos() - origin + CMPoint(end->GetStemPosX(), end->GetLinePosY());
    auto onLine = [&a, &e](int x) {
        return CMPoint(x, static_cast<int>(InterpolateY(a.x(), e.x() - a.x(), x, a.y(), e.y())));
    };
    const CMPoint left = note == first ? a : onLine(a.x() + note->GetBeamBreakOffsetX() - B);
    const CMPoint right = end == last ? e : onLine(e.x() + end->GetBeamBreakOffsetX() + B);
    // Tiles the line with boxes two staff sizes wide and one high, each centred on the slope. With
    // S = 100 and a line from 0 to 500, the centres are 100 and 300; the second box is the last
    // and is stretched from 400 to 500. A segment shorter than 2 S gets no box.
    for (int x = left.x() + S; x <= right.x() - S; x += 2 * S) {
        const CMPoint centre = onLine(x);
        CMRect rect(x - S, centre.y() - S / 2, std::min(x + S, right.x()), centre.y() + S / 2);
        if (x + 2 * S > right.x() - S)
            rect.setRight(right.x());
        // The boxes are built in the frame of the segment's first note; the offset moves them into
        // the outline's.
        rect.OffsetRect(offset);
        outline->AddRect(rect);
    }
    return 0;
}
