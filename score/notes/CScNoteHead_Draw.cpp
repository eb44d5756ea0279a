/*
 * Paints one note head with its accidental, brackets, ties and ledger lines, and works out the
 * head's width, stem offset and shape type. Draw settles the colour and whether the head shows,
 * then hands over to a painter for a number, for a head shown in another staff's bar, or for a
 * plain glyph; accidental, brackets and ties follow. Colour travels through the context's text
 * colour, and each painter puts back the origin, font, pen or alignment it changed. The cached
 * rectangle is shared state: Draw sets it first, and the number and bracket painters then widen
 * it. Ledger lines are drawn through a separate call, from positions that can also be asked for
 * without a context.
 */
#include "score/notes/CScNoteHead.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/connectors/CScTie.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScStem.h"
#include "score/notes/NoteFonts.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QFont>
#include <QPen>

#include <algorithm>

namespace {

constexpr CMColorRef kColorVoiceMember(128, 0, 128);

bool DrawsAsNumber(CScStem* chord)
{
    // A null chord gives false, so callers pass GetSuperStem() unchecked and may use the chord
    // freely once this returned true.
    return chord && (chord->IsOnNumberStaff() || chord->GetFlag(CScBaseNote::kFlag13));
}

// The chord's note type for the head glyph: a tremolo's strokes stand for one flag of the written value.
int HeadNoteType(CScStem* chord)
{
    if (!chord)
        return 3;
    int type = chord->GetNoteType();
    // The test against 0 keeps the type from turning negative; with a tremolo, type 5 is looked up
    // as 4.
    if (chord->GetTremolo() && type > 0)
        --type;
    return type;
}

QFont MusicFont(CMDC* dc, const CScScoreFontCode* table, int size)
{
    return NoteFontForDC(dc, table->GetMusicFontName(), size);
}

} // namespace

void CScNoteHead::Draw(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    CScStem* chord = GetSuperStem();
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    const unsigned char current = voices ? voices->GetCurrentVoice() : 0;
    // A head without a chord is treated as belonging to voice 1.
    const unsigned char voice = chord ? chord->GetVoice() : 1;
    const bool printing = dc->IsPrinting();
    ScPreferenceStates* prefs = ScPreferenceStates::Get();
    const bool editing = score && score->IsEditStatus();
    CMColorRef color = GetColor();
    // The error colour goes in first, so the selection, edit and voice colours below can still
    // replace it.
    if (prefs->GetState_ErrorVisible() && !printing && !CheckInstrumentRange())
        color = gColorError;
    // The first matching branch ends the chain: a selected head of a voice other than the current
    // one keeps its colour here and is not tried as the edit target.
    if (IsSelected() && !printing) {
        if (current == 0 || current == voice)
            color = gColorSelection;
    } else if (editing && !printing) {
        // The head the note input stands on shows as selected while the input runs.
        if (score->GetEditTarget() == this)
            color = gColorSelection;
    } else if (!IsVisible() && !IsSelected() && !editing && prefs->GetState_HidenObjectVisible() &&
               (current == 0 || current == voice)) {
        color = gColorHiddenNote;
    }
    if (voice != 0 && voices) {
        // Leaving here skips the ties as well and keeps the cached rectangle of the last drawing.
        // With no current voice (0), the voice's own flag decides whether the head appears.
        if ((current == 0 || current != voice) && !voices->IsVoiceFlag7(voice))
            return;
        // Later assignments win. With voice 1 current, a visible head of voice 2 takes voice
        // colour 0; if its chord is also a member of voice 1 it takes the member colour, and if it
        // is selected on screen the selection colour comes back on top.
        if (IsVisible()) {
            if (current != 0 && current != voice)
                color = voices->GetVoiceColor(0);
            if (current != 0 && chord && chord->IsVoiceMember(current)) {
                color = kColorVoiceMember;
                if (IsSelected() && !printing)
                    color = gColorSelection;
            }
        }
    }
    // The number, accidental and bracket painters read this colour back from the context, so it
    // must be set before them. It is restored before DrawTies, so ties do not inherit the head's
    // colour.
    const CMColorRef savedColor = dc->SetTextColor(color);
    // Must come before the painters: DrawNumbered and DrawBrackets enlarge this rectangle, and
    // setting it afterwards would throw their additions away.
    SetCachedRect(GetTotalBoundRect());
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const int s = GetStaffSize();
    // The number form wins over the view bar form when both apply.
    if (DrawsAsNumber(chord)) {
        DrawNumbered(dc, score);
    } else if (GetViewBarInStaffStep()) {
        DrawInViewBar(dc, score);
    } else {
        DrawHeadGlyph(dc, table, s, HeadNoteType(chord));
    }
    DrawVariety(dc, table, s);
    DrawBrackets(dc, score);
    dc->SetTextColor(savedColor);
    DrawTies(dc, score);
}

void CScNoteHead::DrawTies(CMDC* dc, CScScore* score)
{
    // A selected tie is drawn by the selection while it takes single objects or a rubber band.
    CScSelect* selection = score ? score->GetSelect() : nullptr;
    const bool selectionDraws =
        !dc->IsPrinting() && selection && (selection->IsObjectSelectMode() || selection->IsRectSelectMode());
    if (GetTieCount() == 0)
        return;
    // A tie's ends are measured from where the head is shown, which for a head shown in another staff's bar
    // is not the head's own place.
    const CMPoint saved = dc->GetWindowOrg();
    dc->OffsetWindowOrg(GetHeadPos() - GetOffsetPoint());
    for (int i = 0; i < GetTieCount(); ++i) {
        CScTie* tie = GetTie(static_cast<short>(i));
        if (!tie || (tie->IsSelected() && selectionDraws))
            continue;
        // The anchor is set only around the drawing call. A tie is drawn from the heads at both of
        // its ends, so it must not go on pointing at the head that drew it last.
        tie->SetAnchorObject(this);
        tie->DrawAtAnchor(dc, score, tie->GetStartNoteHead() == this);
        tie->SetAnchorObject(nullptr);
    }
    dc->SetWindowOrg(saved);
}

// Returns the width from CalcHeadSize, not the advance of the drawn character.
short CScNoteHead::DrawHeadGlyph(CMDC* dc, const CScScoreFontCode* table, int lineSpace, int noteType)
{
    const int glyphKind = GetHeadGlyphKind(static_cast<short>(noteType));
    const QChar glyph = table->GetNoteHead(glyphKind);
    // The font is four line spaces high before scaling: a line space of 10 at 80 percent gives 32.
    // Dividing last keeps the rounding loss small.
    const QFont font = MusicFont(dc, table, lineSpace * GetSizePercent() * 4 / 100);
    // The old font is copied out of the returned pointer, so restoring it does not depend on what
    // that pointer refers to later.
    const QFont oldFont = *dc->SelectFont(&font);
    const int width = CalcHeadSize();
    // The slashed head hangs half its width to the right and a line space lower.
    if (glyphKind == 5)
        dc->DrawChar(width / 2, lineSpace, glyph, false);
    else
        dc->DrawChar(0, 0, glyph, false);
    dc->SelectFont(&oldFont);
    return static_cast<short>(width);
}

void CScNoteHead::DrawInViewBar(CMDC* dc, void* /*score*/)
{
    CScBar* viewBar = GetViewBarInStaffStep();
    CScSystemStaff* systemStaff = viewBar ? viewBar->GetSuperSystemStaff() : nullptr;
    // The size comes from the staff the head is shown in; the head's own staff size serves only
    // when that system staff cannot be reached.
    const int lineSpace = systemStaff ? systemStaff->GetStaffHeightPt() : GetStaffSize();
    const CMPoint saved = dc->GetWindowOrg();
    dc->OffsetWindowOrg(GetHeadPos() - GetOffsetPoint());
    DrawHeadGlyph(dc, CScKayFontCode::GetInstance(), lineSpace, HeadNoteType(GetSuperStem()));
    dc->SetWindowOrg(saved);
}

void CScNoteHead::DrawNumbered(CMDC* dc, void* scoreData)
{
    CScStem* chord = GetSuperStem();
    // A chord shows a single number, that of its first head. The other heads stop here, though
    // Draw still gives them their accidental, brackets and ties.
    if (!chord || chord->GetFirstNoteHead() != this)
        return;
    auto* score = static_cast<CScScore*>(scoreData);
    const int s = GetStaffSize();
    const CMPoint saved = dc->GetWindowOrg();
    // The head's own position is taken out of the origin, so the coordinates below do not depend
    // on it. That is why GetPosY() is subtracted again when the cached rectangle is extended.
    dc->OffsetWindowOrg(-GetPosX(), -GetPosY());
    // Seven steps make an octave and the digit counts from 1: step 38 gives octave 5 and digit 4.
    // The clamp keeps the octave within 0 to 10.
    const int written = std::clamp(GetWrittenDiat(), 0, 74);
    const int octave = written / 7;
    const CMString text(QString::number(written % 7 + 1));
    int y = -s / 2;
    int pitch = s / 2;
    int percent = 100;
    int base = 0;
    if (chord->IsGrace()) {
        base = -4 * s;
        y = base;
        pitch = s / 3;
        percent = 75;
    }
    const int oldAlign = dc->SetTextAlign(65);
    const QFont font = NoteFontForDC(dc, NumberNotationFontFamily(score), s * percent * 4 / 100);
    const QFont oldFont = *dc->SelectFont(&font);
    const int textWidth = dc->GetTextWidth(text);
    dc->TextOut(0, y, text);
    dc->SelectFont(&oldFont);
    const CMColorRef color = dc->GetTextColor();
    const int thickness = std::max(1, s / 8);
    // Types above 3 get one underline per extra level, so type 5 gets two. Under a beam the lines
    // are not painted, but y still advances, because the dots for low octaves start below the last
    // one.
    if (chord->GetNoteType() > 3) {
        for (int i = 0; i < chord->GetNoteType() - 3; ++i) {
            y += pitch;
            if (!chord->GetBeam())
                dc->FillSolidRect(CMRect(0, y, textWidth, y + thickness), color);
        }
    }
    const int step = s * percent / 100;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const QFont dotFont = MusicFont(dc, table, 4 * step);
    const QFont oldDotFont = *dc->SelectFont(&dotFont);
    const QChar dot = table->GetDot();
    const int dotWidth = dc->GetCharWidth(dot);
    // Octave 5 has no dots; octave 3 gets two below the number and octave 7 two above. The upper
    // dots start again from base, since y has already moved down past the underlines.
    if (octave <= 5) {
        y += step;
        for (int i = 0; i < 5 - octave; ++i) {
            dc->DrawChar(textWidth / 2 - dotWidth / 2, y, dot, false);
            y += step;
        }
    } else {
        y = base - step * 7 / 2;
        for (int i = 0; i < octave - 5; ++i) {
            y -= step;
            dc->DrawChar(textWidth / 2 - dotWidth / 2, y, dot, false);
        }
    }
    dc->SelectFont(&oldDotFont);
    // The dots below the number may hang past what the head otherwise covers (a number over a staff with a
    // clef that puts the step above the bottom line): the cached rectangle, in the head's own frame, reaches
    // down to them so that they are redrawn with it.
    CMRect cached = GetCachedRect();
    cached.IncludePoint(CMPoint(cached.left(), y + step - GetPosY()));
    SetCachedRect(cached);
    dc->SetTextAlign(oldAlign);
    dc->SetWindowOrg(saved);
}

void CScNoteHead::DrawVariety(CMDC* dc, const CScScoreFontCode* table, int lineSpace)
{
    short kind = GetViewVarietyKind();
    // A view kind of -1 means none has been imposed, so the kind is calculated. A result outside 1
    // to 5 draws nothing.
    if (kind == -1)
        kind = CalcVarietyKind(true);
    if (kind < 1 || kind > 5)
        return;
    CScStem* chord = GetSuperStem();
    int percent = GetSizePercent();
    if (DrawsAsNumber(chord))
        percent = chord->IsGrace() ? 75 : 100;
    const QFont font = MusicFont(dc, table, lineSpace * percent * 4 / 100);
    const QFont oldFont = *dc->SelectFont(&font);
    const int x = GetVarietyPosX();
    int y = 0;
    if (GetViewBarInStaffStep())
        y += GetViewPos().y() - GetAbsolutePos().y();
    if (DrawsAsNumber(chord)) {
        // Taking off the head's position puts the accidental beside the number rather than at the
        // pitch's height, then lifts it by two and a half scaled line spaces: 60 for a line space
        // of 24 at 100 percent.
        y -= GetHeadPosY();
        y -= lineSpace * percent * 5 / 200;
        if (chord->IsGrace())
            y += GetGraceOffsetY();
    }
    const int headX = GetPosX();
    const unsigned char style = GetVarietyStyle();
    // Kind 5 in the plain set is the flat itself: a double flat is two of them side by side.
    const QChar plain =
        kind == 5 ? table->GetFlat() : GetVarietyGlyph(table, static_cast<unsigned char>(kind), false);
    const QChar styled = GetVarietyGlyph(table, static_cast<unsigned char>(kind), true);
    // Style 0 draws the plain glyph, 2 the styled one, and 3 the plain glyph between brackets
    // drawn by hand. The glyph or its room ends at x - headX, as the origin lies at the head.
    if (style == 0 || style == 2) {
        const QChar glyph = style == 0 ? plain : styled;
        const int w = dc->GetCharWidth(glyph);
        if (kind == 5 && style == 0) {
            // The pair of flats is given one and a half glyph widths, so with a width of 10 the
            // text starts 15 before the right edge.
            const int width = w * 3 / 2;
            dc->TextOut(x - width - headX, y, CMString(QString(glyph) + glyph));
        } else {
            dc->DrawChar(x - w - headX, y, glyph, false);
        }
    } else if (style == 3) {
        const int w0 = dc->GetCharWidth(plain);
        const int w1 = dc->GetCharWidth(styled);
        // The styled glyph's width reserves the room and the plain glyph is centred in it: widths
        // of 30 and 10 leave d = 10 on each side, and a double flat of the same width leaves 7.
        int d = (w1 - w0) / 2;
        const int v = (kind == 2 || kind == 5) ? -lineSpace * percent / 200 : 0;
        const int left = x - w1 - headX;
        if (kind == 5) {
            d = (w1 - w0 * 3 / 2) / 2;
            dc->TextOut(left + d, y, CMString(QString(plain) + plain));
        } else {
            dc->DrawChar(left + d, y, plain, false);
        }
        const int p = GetSizePercent();
        QPen pen(static_cast<QColor>(dc->GetTextColor()));
        pen.setWidth(std::max(1, p * 3 / 100));
        const QPen oldPen = *dc->SelectPen(&pen);
        // Upright brackets on whole pixels stay sharp beside the glyph.
        const bool antialiasing = dc->SetAntialiasing(false);
        const int h = lineSpace * 7 * p / 600;
        // Both offsets are shares of the side margin. With d = 16 the left bracket's upright
        // stands at left + 2 and its arms reach to left + 14; the right bracket mirrors this.
        const int e = d / 8;
        const int f = d / 4;
        const CMPoint leftSide[4] = {CMPoint(left + d - e, y - h + v), CMPoint(left + f - e, y - h + v),
                                     CMPoint(left + f - e, y + h + v), CMPoint(left + d - e, y + h + v)};
        const int right = x - headX;
        const CMPoint rightSide[4] = {CMPoint(right - d + e, y - h + v), CMPoint(right - f + e, y - h + v),
                                      CMPoint(right - f + e, y + h + v), CMPoint(right - d + e, y + h + v)};
        dc->Polyline(leftSide, 4);
        dc->Polyline(rightSide, 4);
        dc->SetAntialiasing(antialiasing);
        dc->RestorePen(oldPen);
    }
    dc->SelectFont(&oldFont);
}

void CScNoteHead::DrawBrackets(CMDC* dc, void* /*score*/)
{
    if (!dc || GetBracketKind() == 0)
        return;
    const CMRect r = GetBracketRect();
    if (r.IsRectEmpty())
        return;
    QColor color = dc->GetTextColor();
    QPoint topLeft(r.left(), r.top());
    QPoint bottomLeft(r.left(), r.bottom());
    QPoint topRight(r.right(), r.top());
    QPoint bottomRight(r.right(), r.bottom());
    const auto size = static_cast<short>(GetSizePercent());
    CMRect drawn = DrawBracketSide(dc, &topLeft, &bottomLeft, &color, true, size);
    const CMRect right = DrawBracketSide(dc, &topRight, &bottomRight, &color, false, size);
    drawn.UnionRect(&drawn, &right, false);
    drawn.NormalizeRect();
    // The rectangle grows by what the two sides report as painted, not by the bracket rectangle
    // they were built from.
    CMRect cached = GetCachedRect();
    CMRect united;
    united.UnionRect(&cached, &drawn, false);
    SetCachedRect(united);
}

QVector<int> CScNoteHead::GetLedgerLinePositions(unsigned char noteType)
{
    QVector<int> lines;
    if (GetHeadGlyphKind(noteType) == 0)
        return lines;
    CScStem* chord = GetSuperStem();
    CScBar* bar = GetViewBarInStaffStep();
    if (!bar && chord)
        bar = chord->GetSuperBar();
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    const int l = systemStaff ? systemStaff->GetStaffHeightPt() : GetStaffSize();
    // The loops below advance by l and the last branch divides by it, so zero or a negative value
    // would hang or fail.
    if (l <= 0)
        return lines;
    const int y = GetPosY();
    // The staff line kind is asked for at the head's place within the bar, chord and head offsets
    // added. Without a bar, kind 1 is assumed.
    const int kind = bar ? bar->GetStaffLineKindAt((chord ? chord->GetPosX() : 0) + GetPosX()) : 1;
    // Positions grow downwards from 0, and the default staff runs up to -4 * l. The cases move
    // these two limits to the outermost lines of the other kinds.
    int bottom = 0;
    int top = -4 * l;
    switch (kind) {
    case 1:
    case 2:
        bottom = top = -2 * l;
        break;
    case 3:
        bottom = -l;
        top = -3 * l;
        break;
    case 5:
        bottom = -l / 2;
        top = -7 * l / 2;
        break;
    case 7:
        bottom = l / 2;
        top = -9 * l / 2;
        break;
    default:
        break;
    }
    // Lines run from the staff up to and including the head's height: with l = 10 and bottom at 0,
    // a head at 25 gets lines at 10 and 20.
    if (y > bottom) {
        for (int a = bottom + l; a <= y; a += l)
            lines.append(a);
    } else if (y < top) {
        for (int a = top - l; a >= y; a -= l)
            lines.append(a);
    } else if (y % l == 0 && ((kind == 3 && (y / l) % 2 == 0) || (kind == 4 && (y / l) % 2 != 0))) {
        lines.append(y);
    }
    return lines;
}

void CScNoteHead::DrawLedgerLines(CMDC* dc, void* /*score*/, unsigned char noteType)
{
    const QVector<int> lines = GetLedgerLinePositions(noteType);
    if (!dc || lines.isEmpty())
        return;
    CScStem* chord = GetSuperStem();
    // Bar and line space must be found the same way as in GetLedgerLinePositions, or the lines
    // would not match the positions it returned.
    CScBar* bar = GetViewBarInStaffStep();
    if (!bar && chord)
        bar = chord->GetSuperBar();
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    const int l = systemStaff ? systemStaff->GetStaffHeightPt() : GetStaffSize();
    const CMPoint saved = dc->GetWindowOrg();
    dc->OffsetWindowOrg(GetHeadPos() - GetOffsetPoint());
    // A sixth of the line space, or a twelfth for a grace chord, but at least 1: a line space of
    // 24 gives 4 and 2.
    const int thickness =
        std::max(1, chord && chord->IsGrace() ? static_cast<int>(2.0 * l / 24) : l * 4 / 24);
    const int overhang = l * GetSizePercent() / 100 * 2 / 9;
    const int width = CalcHeadSize();
    // Ledger lines belong to the staff: they keep its colour, lightened as its own lines are for their
    // thickness, whatever colour the chord is drawn in (selected, hidden, another voice).
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    const CMColorRef lineColor = dc->GetBlendColor(thickness, staff ? staff->GetColor() : gColorBlack);
    QBrush brush(lineColor);
    // Pen style 0 is no pen: each line is its band alone.
    QPen pen(Qt::NoPen);
    pen.setWidth(thickness);
    const QBrush oldBrush = *dc->SelectBrush(&brush);
    const QPen oldPen = *dc->SelectPen(&pen);
    const int y = GetPosY();
    for (int a : lines) {
        // The positions share the frame of GetPosY(), while the origin now lies at the head, so y
        // comes off. Half the thickness more centres the band on the line.
        const int top = a - y - thickness / 2;
        dc->DrawThickLine(-overhang - thickness, top, overhang + width + 2 * thickness, top, thickness, 0);
    }
    dc->RestorePen(oldPen);
    dc->SelectBrush(&oldBrush);
    dc->SetWindowOrg(saved);
}

short CScNoteHead::GetStemAttachOffsetY()
{
    CScStem* chord = GetSuperStem();
    if (!chord)
        return 0;
    const bool up = chord->GetAutoStemType() == 1;
    // Counted in eighths of a line space, negative upwards. Kind 5 with the stem up gives -8,
    // which at staff size 24 and 100 percent is 24 * -8 * 100 / 800 = -24, one whole space. Kinds
    // not listed attach at the head's centre height.
    int e = 0;
    switch (GetHeadGlyphKind(chord->GetNoteType())) {
    case 3:
    case 4:
        e = up ? -1 : 1;
        break;
    case 5:
        e = up ? -8 : 7;
        break;
    case 6:
    case 7:
    case 8:
        e = up ? -4 : 4;
        break;
    case 9:
    case 10:
    case 15:
    case 16:
    case 23:
    case 24:
        e = up ? 0 : -1;
        break;
    case 11:
    case 12:
    case 19:
    case 20:
        e = up ? 4 : 2;
        break;
    case 14:
        e = up ? 0 : -4;
        break;
    case 17:
    case 18:
        e = up ? 4 : -4;
        break;
    case 25:
        e = up ? -8 : 8;
        break;
    default:
        break;
    }
    return static_cast<short>(GetStaffSize() * e * GetSizePercent() / 800);
}

short CScNoteHead::GetHeadGlyphWidth()
{
    CScStem* chord = GetSuperStem();
    CScScore* score = chord ? chord->GetScore() : nullptr;
    if (!chord || !score || !score->GetHeadSize())
        return 0;
    // Four line spaces are the base, scaled by staff and then by head. A line space of 24 at full
    // size gives f = 96, so kind 1 is 55 wide, kind 2 is 36 and an unlisted kind 24.
    int b = score->GetHeadSize()->GetStaffHeightPt() * 4;
    CScBar* bar = chord->GetSuperBar();
    // Shown in a system, the system's staff decides the size; a staff not laid out yet still has its own.
    if (CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr)
        b = b * systemStaff->GetStaffSizePercent() / 100;
    else if (CScStaff* staff = GetStaff())
        b = b * staff->GetSizePercent() / 100;
    const int f = b * GetSizePercent() / 100;
    if (chord->IsOnNumberStaff())
        return static_cast<short>(f / 2);
    switch (GetHeadGlyphKind(chord->GetNoteType())) {
    case 1:
        return static_cast<short>(55 * f / 96);
    case 2:
        return static_cast<short>(36 * f / 96);
    case 5:
        return static_cast<short>(f / 2);
    case 25:
        return static_cast<short>(3 * f / 4);
    default:
        return static_cast<short>(f / 4);
    }
}

unsigned char CScNoteHead::GetShapeHeadType()
{
    if (GetHeadType() >= 21 && GetHeadType() <= 35)
        return GetHeadType();
    CScStem* chord = GetSuperStem();
    const int n = chord ? chord->GetNoteType() : 3;
    // Types below 2 skip the search and take the same answer as a search without a match.
    if (n < 2)
        return 22;
    const int glyph = GetHeadGlyphKind(static_cast<short>(n));
    const short column = n == 2 ? 2 : 3;
    // The lowest type whose glyph equals the current one wins when several share it.
    for (int type = 21; type <= 35; ++type) {
        if (HeadGlyphKindOf(type, column) == glyph)
            return static_cast<unsigned char>(type);
    }
    return 22;
}
