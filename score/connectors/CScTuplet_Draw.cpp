// The tuplet's layout against its notes and its drawing: the side, the bracket ends, the hooks, the number
// in music-font digits with its optional arc, the bracket whole or broken for the number, the handles, and
// the rectangles the editor and the spacing use.
#include "score/connectors/CScTuplet.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "foundation/outline/CMRectsBound.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"

#include <algorithm>

namespace {

// The y on the line from a to b at x (a's y for a vertical line).
int YOnLine(CMPoint a, CMPoint b, int x)
{
    // This guard keeps the division below from dividing by zero.
    if (b.x() == a.x())
        return a.y();
    // The product comes before the integer division so that a shallow slope is not lost: from (0,
    // 0) to (100, 10) at x 50 this gives 10 * 50 / 100 = 5, while dividing first would give 0.
    return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
}

bool IsOnNumberStaff(CScBaseNote* note)
{
    // A null note, or one with no staff above it, counts as not being on a number staff.
    auto* staff = note ? qobject_cast<CScStaff*>(note->GetSuperObjectOfKind(ScKind::kStaff)) : nullptr;
    return staff && staff->GetStaffType() == CScStaff::kTypeNumber;
}

// The number's distance from the bracket line: 1.4 staff spaces at the size percent.
int NumberMargin(int lineSpace, int percent)
{
    // The cast drops the fraction: a space of 50 at 75 percent gives 52.5, so 52.
    return static_cast<int>(lineSpace * 1.4 * percent / 100);
}

} // namespace

// ---- layout
// ---------------------------------------------------------------------------------------------------

void CScTuplet::UpdateLayout()
{
    // The side is worked out once and handed to both steps, so the bracket and the number agree on
    // it. Both steps overwrite stored offsets, so positions set by dragging are lost here.
    const unsigned char side = GetPlacement();
    PlaceBracket(side);
    PlaceText(side);
}

// Returns 1 for the top of the notes and 2 for the bottom. The first note alone decides: a stem of
// auto type 2 gives 2, anything else gives 1, and joining to the note heads swaps the result. A
// number staff returns before that swap, so it stays at 1.
unsigned char CScTuplet::GetPlacement()
{
    CScBaseNote* first = GetFirstNote();
    if (IsOnNumberStaff(first))
        return 1;
    unsigned char side = 1;
    if (auto* chord = qobject_cast<CScStem*>(first))
        side = chord->GetAutoStemType() == 2 ? 2 : 1;
    if (IsJoinToNoteHead())
        side = side == 1 ? 2 : 1;
    return side;
}

// The result is relative to the note, without its absolute position, which GetStartPoint and
// GetEndPoint add later.
CMPoint CScTuplet::GetNoteAnchor(CScBaseNote* note, unsigned char side)
{
    if (!note)
        return CMPoint(0, 0);
    // A rest's box holds its drawing offset (a whole-bar rest centred, a rest shown on another staff); the
    // start and end points add that offset themselves, so the anchor is taken without it.
    CMRect rect = note->GetBoundRect();
    auto* rest = qobject_cast<CScRest*>(note);
    if (rest)
        rect.OffsetRect(-rest->GetDrawOffset());
    // This test comes before the stem test, so a stem on a number staff is anchored by its box and
    // not by its top or bottom point.
    if (IsOnNumberStaff(note))
        return CMPoint(rect.right() / 2, side == 1 ? rect.top() : rect.bottom());
    if (!rest) {
        if (auto* chord = qobject_cast<CScStem*>(note))
            return side == 1 ? chord->GetTopPoint() : chord->GetBottomPoint();
    }
    // A rest: the middle of its glyph's box, at its top or bottom.
    return CMPoint((rect.left() + rect.right()) / 2, side == 1 ? rect.top() : rect.bottom());
}

// Stores the bracket ends as offsets from the first and last notes, moved away from them by the
// number margin plus half a staff size. With size 50 at 100 percent, a is 70 and b is 25, so side
// 1 shifts by -95 and side 2 by 95.
void CScTuplet::PlaceBracket(unsigned char side)
{
    CScBaseNote* first = GetFirstNote();
    if (!first)
        return;
    const int s = first->GetStaffSize();
    const int pct = GetSizePercent();
    const short a = static_cast<short>(NumberMargin(s, pct));
    short b = static_cast<short>(s * pct / 200);
    // Shape 2 draws no bracket, so only the number margin remains and the number sits closer to
    // the notes.
    if (GetBraceShape() == 2)
        b = 0;
    CMPoint p1 = GetNoteAnchor(first, side);
    CMPoint p2 = GetNoteAnchor(GetLastNote(), side);
    const int shift = side == 1 ? -(a + b) : a + b;
    SetStartOffset(p1.x(), p1.y() + shift);
    SetEndOffset(p2.x(), p2.y() + shift);
}

void CScTuplet::PlaceText(unsigned char side)
{
    CScBaseNote* first = GetFirstNote();
    if (!first)
        return;
    const int s = first->GetStaffSize();
    const int pct = GetSizePercent();
    // The hooks run from the line back toward the notes: a positive height goes down from a
    // bracket above, a negative one goes up from a bracket below.
    SetHeight(static_cast<short>(side == 1 ? s * pct / 100 : -(s * pct) / 100));
    SetTextPosX(0);
    // An unbroken line leaves no gap, so the number moves off it on the side away from the notes,
    // told by the sign of the height set above. With s 50 at 100 percent, x is 70 and the offset
    // is -60 or 60; DrawNumber adds 35, so a number 70 high spans -95 to -25 or 25 to 95 around
    // the line, 25 clear of it either way.
    if (IsLinkLine()) {
        const int x = NumberMargin(s, pct);
        SetTextPosY(static_cast<short>(m_height >= 0 ? -s / 2 - x / 2 : s / 2 + x / 2));
    } else {
        SetTextPosY(0);
    }
}

// The stored offset is relative to the first note, so the bracket follows when the note moves. The
// rest's drawing offset, taken out by GetNoteAnchor, is put back here and so counts once. With no
// first note the bare offset is returned.
CMPoint CScTuplet::GetStartPoint()
{
    CMPoint p = GetStartOffset();
    if (CScBaseNote* first = GetFirstNote()) {
        p += first->GetAbsolutePos();
        if (auto* rest = qobject_cast<CScRest*>(first))
            p += rest->GetDrawOffset();
    }
    return p;
}

CMPoint CScTuplet::GetEndPoint()
{
    CMPoint p = GetEndOffset();
    if (CScBaseNote* last = GetLastNote()) {
        p += last->GetAbsolutePos();
        if (auto* rest = qobject_cast<CScRest*>(last))
            p += rest->GetDrawOffset();
    }
    return p;
}

// The anchor serves a single DrawTuplet call, which clears it at each of its exits, so it has to
// be set again before the next one.
void CScTuplet::SetAnchorObject(CScObject* anchor)
{
    m_anchorObject = anchor;
}

// Turns an absolute point into the frame of the object being drawn; with no anchor, drawing stays
// in absolute coordinates.
CMPoint CScTuplet::ToAnchorPoint(CMPoint point)
{
    if (CScObject* anchor = m_anchorObject.data())
        return point - anchor->GetAbsolutePos();
    return point;
}

int CScTuplet::GetSystemLineSpace()
{
    CScBaseNote* first = GetFirstNote();
    return first ? first->GetStaffSize() : 0;
}

// ---- the number
// -----------------------------------------------------------------------------------------------

CMString CScTuplet::GetNumberText()
{
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    // Every decimal digit of the number: the font has digits 0 to 9 only, and a glyph asked for 10 or more is
    // the colon.
    auto digits = [table](long long n) {
        CMString text;
        const QString decimal = QString::number(std::max(0LL, n));
        for (QChar c : decimal)
            text += table->GetTupletDigit(c.digitValue());
        return text;
    };
    // The user's text replaces the whole ratio, so no colon or second number is added to it.
    if (!m_userText.isEmpty())
        return digits(m_userText.ToLong()); // not a number, or below 0: the digit 0
    CMString text = digits(m_kindA);
    if (IsViewTwoNumber()) {
        text += table->GetTupletColon();
        text += digits(m_kindB);
    }
    return text;
}

// Counts characters without a font, taking any number above 9 as two digits. The second number's
// count includes the colon: 3:2 gives 1 + 2 = 3 and 12:8 gives 2 + 2 = 4.
int CScTuplet::GetNumberCharCount()
{
    if (!m_userText.isEmpty())
        return m_userText.length();
    int count = m_kindA <= 9 ? 1 : 2;
    if (IsViewTwoNumber())
        count += m_kindB <= 9 ? 2 : 3;
    return count;
}

// The factor counts in half staff spaces per character: three characters at space 50, factor 2 and
// 100 percent give 3 * 50 * 2 * 100 / 200 = 150. No device context is needed, so the rectangles
// can be found outside drawing.
int CScTuplet::EstimateNumberWidth(int lineSpace, int factor)
{
    return GetNumberCharCount() * lineSpace * factor * GetSizePercent() / 200;
}

// Returns the measured width, from which DrawTuplet sizes the bracket's gap; 0 means that nothing
// was drawn.
int CScTuplet::DrawNumber(CMDC* dc, CScScore*)
{
    CScBaseNote* first = GetFirstNote();
    if (!dc || !first)
        return 0;
    const int pct = GetSizePercent();
    const CMString text = GetNumberText();
    CMDCState state(dc);
    CMFont font;
    font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), GetLineSpace() * pct * 4 / 100, dc, 0);
    dc->SelectFont(&font);
    // The extent depends on the selected font, so it is measured after SelectFont.
    const int width = dc->GetTextExtent(text).GetWidth();
    const int s = GetSystemLineSpace();
    const int m = NumberMargin(s, pct);
    const CMPoint a = ToAnchorPoint(GetStartPoint());
    const CMPoint b = ToAnchorPoint(GetEndPoint());
    const int x = (a.x() + b.x()) / 2 + m_textPosX - width / 2;
    // Half the margin below the line's middle lets a number as high as the margin straddle the
    // line when the text offset is 0.
    const int y = (a.y() + b.y()) / 2 + m / 2 + m_textPosY;
    dc->TextOut(x, y, text);
    if (GetNumDispType() != 0) {
        const int left = x - s / 2;
        const int right = x + width + s / 2;
        int top = y - s / 2;
        int bottom = y + s / 2;
        const int middleX = (left + right) / 2;
        if (GetNumDispType() == 1) {
            // Type 1 lifts the arc's box over the number. With s 50 it moves from y - 25 .. y + 25
            // to y - 95 .. y - 45, and the arc peaks at y - 95. The other nonzero types leave the
            // box in place and dip to y + 25.
            top -= static_cast<int>(s * 1.4);
            bottom -= static_cast<int>(s * 1.4);
            const int middleY = (top + bottom) / 2;
            DrawLeftArc(dc, CMPoint(left, middleY), CMPoint(middleX, top));
            DrawRightArc(dc, CMPoint(middleX, top), CMPoint(right, middleY));
        } else {
            const int middleY = (top + bottom) / 2;
            DrawLeftArc(dc, CMPoint(left, middleY), CMPoint(middleX, bottom));
            DrawRightArc(dc, CMPoint(middleX, bottom), CMPoint(right, middleY));
        }
    }
    return width;
}

// ---- the bracket
// ----------------------------------------------------------------------------------------------

namespace {

// The bracket between two line ends with a gap for the number; hooks run from each end by height.
void DrawBracketBetween(CScTuplet* tuplet, CMDC* dc, CMPoint a, CMPoint b, int gap)
{
    if (b.x() == a.x())
        return; // the gap ends would need a division by the ends' distance
    const CMPoint leftHook(a.x(), a.y() + tuplet->GetHeight());
    const CMPoint rightHook(b.x(), b.y() + tuplet->GetHeight());
    const int middle = (a.x() + b.x()) / 2;
    CMPoint l(middle - gap / 2, 0);
    CMPoint r(middle + gap / 2, 0);
    // The gap ends are put on the sloping line itself. From (0, 0) to (200, 20) with gap 60, the
    // middle is 100 and the ends are (70, 7) and (130, 13).
    l.setY(YOnLine(a, b, l.x()));
    r.setY(YOnLine(a, b, r.x()));
    switch (tuplet->GetBraceShape()) {
    case 0:
        if (tuplet->IsLinkLine()) {
            const CMPoint line[4] = {leftHook, a, b, rightHook};
            dc->Polyline(line, 4);
        } else {
            const CMPoint left[3] = {leftHook, a, l};
            const CMPoint right[3] = {r, b, rightHook};
            dc->Polyline(left, 3);
            dc->Polyline(right, 3);
        }
        break;
    case 1:
        // With no gap both arcs take the same inner point, so they meet in the middle of the line.
        if (tuplet->IsLinkLine())
            l = r = CMPoint(middle, (a.y() + b.y()) / 2);
        // The arcs start at the hook tips; the line ends a and b only serve to place the inner
        // points.
        tuplet->DrawLeftArc(dc, leftHook, l);
        tuplet->DrawRightArc(dc, r, rightHook);
        break;
    default:
        break;
    }
}

} // namespace

void CScTuplet::DrawBracket(CMDC* dc, int gap)
{
    const CMPoint a = ToAnchorPoint(GetStartPoint());
    const CMPoint b = ToAnchorPoint(GetEndPoint());
    if (b.x() == a.x())
        return;
    // The difference is signed, so an end point left of the start also stops a broken bracket
    // here.
    if (!IsLinkLine() && b.x() - a.x() < gap)
        return; // no room for a bracket broken around the number
    DrawBracketBetween(this, dc, a, b, gap);
}

// Draws a quarter of an ellipse from outer to inner. The rectangle bounds the whole ellipse,
// centred at inner's x and outer's y, so it is twice the arc's width and height. Outer (0, 10) and
// inner (20, 0) give the box 0, 0, 40, 20 once normalized, with quadrant 1; an outer point above
// the inner one takes quadrant 4.
void CScTuplet::DrawLeftArc(CMDC* dc, CMPoint outer, CMPoint inner)
{
    const int top = inner.y() + 2 * (outer.y() - inner.y());
    const int bottom = inner.y();
    CMRect rect(outer.x(), top, outer.x() + 2 * (inner.x() - outer.x()), bottom);
    const int quadrant = top <= bottom ? 4 : 1;
    rect.NormalizeRect();
    dc->DrawQuarterArc(rect, quadrant);
}

// The mirror of DrawLeftArc, with the points in left-to-right order: inner (20, 0) and outer (40,
// 10) give the same box 0, 0, 40, 20, here with quadrant 2.
void CScTuplet::DrawRightArc(CMDC* dc, CMPoint inner, CMPoint outer)
{
    const int top = inner.y();
    const int bottom = inner.y() + 2 * (outer.y() - inner.y());
    CMRect rect(outer.x() + 2 * (inner.x() - outer.x()), top, outer.x(), bottom);
    // The quadrant comes from the edges as computed, since normalizing the rectangle loses which
    // of them was the upper one.
    const int quadrant = top <= bottom ? 2 : 3;
    rect.NormalizeRect();
    dc->DrawQuarterArc(rect, quadrant);
}

// ---- drawing
// --------------------------------------------------------------------------------------------------

bool CScTuplet::IsFirstNoteShown()
{
    CScBaseNote* first = GetFirstNote();
    // With no first note there is nothing to hide the tuplet, so it counts as shown.
    if (!first)
        return true;
    if (auto* chord = qobject_cast<CScStem*>(first))
        return chord->IsInActiveVoice();
    return first->IsEditableInCurrentVoice();
}

void CScTuplet::Draw(CMDC* dc, CScScore* score)
{
    // Drawing from here uses absolute coordinates, so an anchor left from elsewhere must not shift
    // it.
    SetAnchorObject(nullptr);
    CScBaseNote* first = GetFirstNote();
    if (!first || !dc)
        return;
    if (IsSelected()) {
        CScObject* page = first->GetSuperObjectOfKind(ScKind::kPage);
        if (page && !page->IsVisible())
            return;
    }
    DrawTuplet(dc, score);
}

void CScTuplet::DrawTuplet(CMDC* dc, CScScore* score)
{
    CScBaseNote* first = GetFirstNote();
    if (!dc || !first) {
        SetAnchorObject(nullptr);
        return;
    }
    const bool printing = dc->IsPrinting();
    // A hidden tuplet is drawn only on screen, with the preference for hidden objects on and the
    // score not locked.
    if (!IsVisible() && (!ScPreferenceStates::Get()->GetState_HidenObjectVisible() ||
                         (score && score->IsScoreLocked()) || printing)) {
        SetAnchorObject(nullptr);
        return;
    }
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    const unsigned char current = voices ? voices->GetCurrentVoice() : 0;
    // A note after the first draws the tuplet only when every note back to the first is shown.
    auto* anchor = qobject_cast<CScBaseNote*>(m_anchorObject.data());
    if (anchor && anchor != first) {
        const unsigned char v = first->GetVoice();
        // Walks back from the anchor note to the first. Running out of notes before reaching it
        // counts as hidden, and the first note is tested too, because the loop ends only after the
        // check. A note of voice 0 passes; one of another voice stops the drawing whenever a
        // current voice is chosen.
        for (CScBaseNote* p = anchor;; p = p->GetPrevSameVoiceNote(true)) {
            const bool hiddenHere =
                !p || (p->GetVoice() != 0 &&
                       (current != 0 || (voices && p->IsKindOf(ScKind::kStem) && voices->IsVoiceFlag7(v)) ||
                        (voices && p->IsKindOf(ScKind::kRest) && voices->IsVoiceFlag6(v))));
            if (hiddenHere) {
                SetAnchorObject(nullptr);
                return;
            }
            if (p == first)
                break;
        }
    }
    CMColorRef color = GetColor();
    bool handles = false;
    // Printing keeps the tuplet's own color and shows no handles. On screen, selection takes
    // precedence over the hidden color, and handles are left out when several objects are
    // selected.
    if (!printing) {
        if (IsSelected()) {
            color = gColorSelection;
            if (current != 0 && first->GetVoice() != current && voices)
                color = voices->GetVoiceColor(0);
            CScSelect* select = score ? score->GetSelect() : nullptr;
            handles = !(select && select->IsMultiSelected());
        } else if (!IsVisible() || !IsFirstNoteShown()) {
            color = gColorHidden;
        }
    }
    CMDCState state(dc);
    const CMColorRef savedText = dc->SetTextColor(color);
    const int s = GetSystemLineSpace();
    // The pen is a fifth of the staff size on screen and half of that in print: 10 and 5 for a
    // size of 50.
    int penWidth = s / 5;
    if (printing)
        penWidth /= 2;
    const CMPen pen(0, penWidth, color);
    dc->SelectPen(&pen);
    // The number goes first because the bracket's gap needs its width. A width of 60 with s 50
    // makes a gap of 110, which leaves 25 free on each side.
    const int width = DrawNumber(dc, score);
    DrawBracket(dc, static_cast<short>(width + s));
    // Handles disappear while the tuplet is dragged as a whole (part 0). The three points are the
    // ones HitPart tests, so a change to either must be made in both.
    if (handles && GetBraceShape() != 2 && !(GetHitPartID() == 0 && IsEditStarted())) {
        const CMPoint a = ToAnchorPoint(GetStartPoint());
        const CMPoint b = ToAnchorPoint(GetEndPoint());
        DrawCtrlPoint(dc, a, gColorBrown);
        DrawCtrlPoint(dc, CMPoint(a.x(), a.y() + m_height), gColorBlue);
        DrawCtrlPoint(dc, CMPoint(b.x(), b.y() + m_height), gColorBlue);
    }
    // The cached rectangle grows to hold earlier drawings as well as this one; Invalidate
    // refreshes that area and then resets it.
    CMRect cached = GetCachedRect();
    const CMRect bound = GetBoundRect();
    cached.UnionRect(&cached, &bound, false);
    SetCachedRect(cached);
    dc->SetTextColor(savedText);
    SetAnchorObject(nullptr);
}

// Draws between the caller's points instead of the notes and ignores the size percent. No font is
// selected here, so the text is measured and drawn with the one already in the device context.
void CScTuplet::DrawPreview(CMDC* dc, CScScore* score, CMPoint start, CMPoint end, int lineSpace)
{
    if (!dc || !IsVisible())
        return;
    CMDCState state(dc);
    const CMPen pen(0, lineSpace / 10, gColorBlack);
    dc->SelectPen(&pen);
    const CMString text = GetNumberText();
    const int width = dc->GetTextExtent(text).GetWidth();
    const int m = static_cast<int>(lineSpace * 1.4);
    const int x = (start.x() + end.x()) / 2 + m_textPosX - width / 2;
    const int y = (start.y() + end.y()) / 2 + m / 2 + m_textPosY;
    dc->TextOut(x, y, text);
    if (GetNumDispType() != 0) {
        const int s = lineSpace;
        const int left = x - s / 2;
        const int right = x + width + s / 2;
        int top = y - s / 2;
        int bottom = y + s / 2;
        if (GetNumDispType() == 1) {
            top -= static_cast<int>(s * 1.4);
            bottom -= static_cast<int>(s * 1.4);
        }
        const int middleX = (left + right) / 2;
        const int middleY = (top + bottom) / 2;
        const int tip = GetNumDispType() == 1 ? top : bottom;
        DrawLeftArc(dc, CMPoint(left, middleY), CMPoint(middleX, tip));
        DrawRightArc(dc, CMPoint(middleX, tip), CMPoint(right, middleY));
    }
    Q_UNUSED(score);
    DrawBracketBetween(this, dc, start, end, lineSpace + width);
}

// ---- rectangles
// -----------------------------------------------------------------------------------------------

CMRect CScTuplet::GetBoundRect()
{
    // Both end notes are needed, as the points would otherwise be bare offsets; without them the
    // rectangle is empty.
    CScBaseNote* first = GetFirstNote();
    if (!first || !GetLastNote())
        return CMRect();
    const CMPoint start = GetStartPoint();
    const CMPoint end = GetEndPoint();
    CMRect rect(start.x(), start.y(), start.x(), start.y());
    rect.IncludePoint(end);
    rect.IncludePoint(CMPoint(start.x(), start.y() + m_height));
    rect.IncludePoint(CMPoint(end.x(), end.y() + m_height));
    const int s = first->GetLineSpace();
    const int pct = GetSizePercent();
    // The number is allowed 1.5 staff spaces of height at the size percent, or two spaces when it
    // has an arc: 75 or 100 for a space of 50.
    int th = s * 3 * pct / 200;
    const int tw = EstimateNumberWidth(s, 2);
    if (GetNumDispType() == 1 || GetNumDispType() == 2)
        th = s * 4 / 2;
    const int x = (start.x() + end.x()) / 2 - tw / 2 + m_textPosX;
    const int y = (start.y() + end.y()) / 2 + th / 2 + m_textPosY;
    rect.IncludePoint(CMPoint(x - s, y));
    rect.IncludePoint(CMPoint(x + tw + s, y - th));
    rect.InflateRect(10, 10);
    rect.NormalizeRect();
    return rect;
}

void CScTuplet::AddOutlineRects(CScBaseNote* note, CMRectsBound* outline, CMPoint offset, bool)
{
    // Only the first note adds the tuplet, so it is counted once even if other notes ask too.
    if (!note || note != GetFirstNote() || !outline || !note->GetSuperBar())
        return;
    const int s = note->GetStaffSize();
    // The points are made relative to the note; the caller's offset then moves each rectangle into
    // its own frame.
    const CMPoint origin = note->GetAbsolutePos();
    const CMPoint p1 = GetStartPoint() - origin;
    const CMPoint p2 = GetEndPoint() - origin;
    const int pct = GetSizePercent();
    int th = s * 3 * pct / 200;
    if (GetNumDispType() == 1 || GetNumDispType() == 2)
        th = s * 4 / 2;
    const int tw = EstimateNumberWidth(s, 2);
    const int x = (p1.x() + p2.x()) / 2 + m_textPosX - tw / 2;
    const int y = (p1.y() + p2.y()) / 2 + th / 2 + m_textPosY;
    CMRect number(x, y - th, x + tw, y);
    number.NormalizeRect();
    number.OffsetRect(offset);
    outline->AddRect(number);
    // The loop below steps by 2 * s, so a size of 0 would never end it.
    if (GetBraceShape() == 2 || s <= 0)
        return;
    // Covers the line with a chain of thin boxes, so a slanted bracket does not claim the whole
    // area under it. From x 0 to 230 with s 50, the pieces are 0 to 100 and 100 to 200; the second
    // has less than 100 left after it and is stretched to 230. A line shorter than 2 * s adds no
    // piece.
    for (int lx = p1.x() + s; p2.x() - s >= lx; lx += 2 * s) {
        const int ly = YOnLine(p1, p2, lx);
        CMRect piece(lx - s, ly - s / 4, lx + s, ly + s / 4);
        if (p2.x() < piece.right() + 2 * s)
            piece.setRight(p2.x());
        piece.OffsetRect(offset);
        outline->AddRect(piece);
    }
}
