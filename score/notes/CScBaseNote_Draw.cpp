/*
 * Draws a note's brackets and its preview of the rests that would fill its voice, and passes hit
 * tests, mouse events, rubber bands and outline requests on to the objects linked to the note.
 * Tuplets, a beam and a multi-fermata lie outside the note's own child list, so points, rectangles
 * and origins have to be carried into their frame. For hit tests, cursor and mouse presses the
 * links are asked before the note's own children, and the first that answers ends the search.
 * Drawing changes the origin, font and alignment of the shared device context and puts them back
 * before returning.
 */
#include "score/notes/CScBaseNote.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/outline/CMRectsBound.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTuplet.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/notes/NoteFonts.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <QByteArray>
#include <QFont>
#include <QPen>

#include <algorithm>
#include <cmath>

// Draws one bracket on each vertical side of the selection rectangle, then widens the cached
// rectangle by the area both sides report. Nothing is drawn or cached for kind 0 or an empty
// rectangle.
void CScBaseNote::DrawBrackets(CMDC* dc, void* /*score*/)
{
    if (!dc || GetBracketKind() == 0)
        return;
    const CMRect r = GetSelectionRect();
    if (r.IsRectEmpty())
        return;
    int size = GetSizePercent();
    if (auto* chord = qobject_cast<CScStem*>(this)) {
        // A chord's own percentage is dropped in favour of its largest head: heads of 75 and 100
        // give brackets at 100.
        size = 0;
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
            size = std::max(size, head->GetSizePercent());
        // Reached by a chord without heads, or one whose heads all report 0, so the brackets never
        // get size 0.
        if (size == 0)
            size = 100;
    }
    QColor color = dc->GetTextColor();
    QPoint topLeft(r.left(), r.top());
    QPoint bottomLeft(r.left(), r.bottom());
    QPoint topRight(r.right(), r.top());
    QPoint bottomRight(r.right(), r.bottom());
    CMRect drawn = DrawBracketSide(dc, &topLeft, &bottomLeft, &color, true, static_cast<short>(size));
    const CMRect right =
        DrawBracketSide(dc, &topRight, &bottomRight, &color, false, static_cast<short>(size));
    drawn.UnionRect(&drawn, &right, false);
    // The union keeps what the cached rectangle already covered, so drawing brackets can enlarge
    // it but not shrink it.
    CMRect cached = GetCachedRect();
    CMRect united;
    united.UnionRect(&cached, &drawn, false);
    SetCachedRect(united);
}

void CScBaseNote::DrawFillRests(CMDC* dc, void* scoreData)
{
    auto* score = static_cast<CScScore*>(scoreData);
    CScBar* bar = GetSuperBar();
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    // A non-null column implies a non-null bar, so the voice query at the end of this test is
    // reached only with a valid bar.
    if (!dc || !score || !column || bar->GetVoiceInfo(GetVoice()) == 2)
        return;
    QByteArray values;
    if (GetFillRestValues(&values) <= 0 || values.isEmpty())
        return;
    const int start = GetTimePosition() + GetDuration(true);
    const int x0 = column->GetPosXAtTime(start, 0);
    const int end = column->GetViewWidth() - column->GetWidthPreview();
    const int s = GetStaffSize();
    QVector<int> xs;
    int time = start;
    // Each byte packs a note type in the high four bits and the dots in the low four: 0x21 is type
    // 2 with one dot. Every x is taken at the time where the values before it end.
    for (char value : values) {
        xs.append(column->GetPosXAtTime(time, 0));
        time += score->GetNoteTicks(static_cast<unsigned char>(value) >> 4, static_cast<char>(value & 0x0F));
    }
    // With room before the column's end the hints stand a line space off the note.
    if (end - x0 >= 2 * s) {
        // The whole row moves together, which keeps the gaps between hints: with s at 10, room of
        // 20 shifts each x by 10 and room of 19 shifts none.
        for (int& x : xs)
            x += s;
    }
    CScRest hint(bar);
    // One temporary rest serves all the values; it is marked before the other setters run and is
    // gone when the method returns.
    hint.SetNoUndoable(true);
    hint.SetVoice(GetVoice());
    const CMPoint savedOrigin = dc->GetWindowOrg();
    // Bars live in their staves: their place on the drawing plane is where their system shows them.
    dc->OffsetWindowOrg(bar->GetPositionOnPages() - score->GetAbsolutePos());
    const QFont font = NoteFontForDC(dc, CScKayFontCode::GetInstance()->GetMusicFontName(), 4 * s);
    // The previous font is copied out of the returned pointer, so it can be selected again at the
    // end.
    const QFont oldFont = *dc->SelectFont(&font);
    const int oldAlign = dc->SetTextAlign(65);
    time = start;
    for (int i = 0; i < values.size(); ++i) {
        const auto value = static_cast<unsigned char>(values[i]);
        hint.SetNoteDuration(value >> 4, value & 0x0F);
        if (hint.GetDotCount() > 0)
            hint.UpdateDotPosX();
        hint.SetTimePosition(time);
        hint.SetTimeSliceOffsetX(0);
        hint.SetColor(gColorCerulean, false);
        const CMPoint here = dc->GetWindowOrg();
        dc->OffsetWindowOrg(xs[i], hint.GetPosY());
        hint.Draw(dc, score);
        // Each x counts from the bar, not from the previous hint. Without this reset, hints at 40
        // and 70 would be drawn at 40 and 110.
        dc->SetWindowOrg(here);
        time += hint.GetDuration(true);
    }
    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&oldFont);
    dc->SetWindowOrg(savedOrigin);
}

// ---- hit tests and mouse routing
// ------------------------------------------------------------------------------------------------

bool CScBaseNote::RoutesToBeam()
{
    // Lets one note per system speak for the beam: its first note, or the one that continues it
    // after a system break. The other notes leave the beam alone.
    CScBeam* beam = GetBeam();
    if (!beam)
        return false;
    return beam->GetFirstNoteInBeam() == this || beam->IsSystemBreakBefore(this);
}

namespace {

// The point in the coordinates the linked objects live in.
QPoint LinkPoint(CScBaseNote* note, QPoint* point)
{
    // Returns a moved copy: (5, 3) in a note placed at (100, 40) becomes (105, 43). The caller's
    // point stays as it was, since the note's own children are still tested with it.
    return *point + note->GetAbsolutePos();
}

} // namespace

// Asks tuplets, then the fermata, then the beam, all with the moved point, and falls back to the
// child list with the original one. A null point hits nothing.
CScObject* CScBaseNote::HitTest(CMDC* dc, QPoint* point)
{
    if (!point)
        return nullptr;
    QPoint linked = LinkPoint(this, point);
    for (int i = 0; i < GetTupletCount(); ++i) {
        if (CScTuplet* tuplet = GetTuplet(static_cast<short>(i)))
            if (CScObject* hit = tuplet->HitTest(dc, &linked))
                return hit;
    }
    if (CScMultiFermata* fermata = GetMultiFermata())
        if (CScObject* hit = fermata->HitTest(dc, &linked))
            return hit;
    if (RoutesToBeam())
        if (CScObject* hit = GetBeam()->HitTest(dc, &linked))
            return hit;
    return CScObjectList::HitTest(dc, point);
}

namespace {

// Offers the moved point to tuplets, beam and fermata in that order and stops at the first for
// which the call returns true, so a single link handles the event.
template <typename Call> bool RouteToLinks(CScBaseNote* note, QPoint* point, Call call)
{
    QPoint linked = LinkPoint(note, point);
    for (int i = 0; i < note->GetTupletCount(); ++i) {
        if (CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i)))
            if (call(tuplet, &linked))
                return true;
    }
    if (note->RoutesToBeam() && call(note->GetBeam(), &linked))
        return true;
    if (CScMultiFermata* fermata = note->GetMultiFermata())
        if (call(fermata, &linked))
            return true;
    return false;
}

} // namespace

bool CScBaseNote::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    if (point && RouteToLinks(this, point,
                              [&](CScObject* o, QPoint* p) { return o->SetMouseCursor(dc, p, modifiers); }))
        return true;
    return CScObjectList::SetMouseCursor(dc, point, modifiers);
}

bool CScBaseNote::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (point &&
        RouteToLinks(this, point, [&](CScObject* o, QPoint* p) { return o->MouseDown(dc, p, modifiers); }))
        return true;
    return CScObjectList::MouseDown(dc, point, modifiers);
}

// Unlike a press, a release that no link takes is not handed to the child list; the result is
// simply false.
bool CScBaseNote::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    return point &&
           RouteToLinks(this, point, [&](CScObject* o, QPoint* p) { return o->MouseUp(dc, p, modifiers); });
}

short CScBaseNote::HitPart(CMDC*, QPoint*)
{
    return -1;
}

void CScBaseNote::IntersectsRect(CMRect rect)
{
    // A rubber band takes only what the user can edit in the current voice.
    if (!IsEditableInCurrentVoice())
        return;
    CScObjectList::IntersectsRect(rect);
    // The linked objects live outside the note: the band reaches them in the frame the note's own rectangle
    // was given in, moved by the note's place.
    CMRect linked = rect;
    linked.OffsetRect(GetAbsolutePos());
    for (int i = 0; i < GetTupletCount(); ++i) {
        CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
        // Every note of a tuplet may meet the same band, so only the first one passes it on.
        if (tuplet && tuplet->GetFirstNote() == this)
            tuplet->IntersectsRect(linked);
    }
    if (CScBeam* beam = GetBeam())
        beam->IntersectsRect(linked);
    if (CScMultiFermata* fermata = GetMultiFermata())
        fermata->IntersectsRect(linked);
}

void CScBaseNote::AddLinksToRectsBound(CMRectsBound* outline, CMPoint origin, bool flag)
{
    if (!outline)
        return;
    // The beam and a tuplet each add their shape once, through the note that begins them (on this system for
    // a beam), so asking every note of the run adds nothing twice.
    if (CScBeam* beam = GetBeam())
        beam->AddOutlineRects(this, outline, origin, flag);
    for (int i = 0; i < GetTupletCount(); ++i) {
        if (CScTuplet* tuplet = GetTuplet(static_cast<short>(i)))
            tuplet->AddOutlineRects(this, outline, origin, flag);
    }
    if (CScMultiFermata* fermata = GetMultiFermata())
        fermata->AddToRectsBound(this, outline, origin, flag);
}

void CScBaseNote::AddToOutline(CMRectsBound* outline, CMPoint origin, bool flag)
{
    // A hidden note returns before its links and children are asked, so none of them is added
    // through it.
    if (!outline || !IsVisible())
        return;
    AddLinksToRectsBound(outline, origin, flag);
    // Each child adds its own share: a head its accidental, a mark what it draws; hidden ones add nothing.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Deleted children can still be in the list and are skipped. Offsets add up on the way
        // down: origin (100, 50) and a child at (4, -6) give (104, 44).
        if (!sub->IsDeleted())
            sub->AddToOutline(outline, origin + sub->GetOffsetPoint(), flag);
    }
    CMRect own = GetBoundRect();
    if (!own.IsRectEmpty()) {
        own.OffsetRect(origin);
        outline->AddRect(own);
    }
}
