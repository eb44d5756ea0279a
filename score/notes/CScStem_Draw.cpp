// Drawing of a chord: its ledger lines, heads and marks, stem, flag, grace slash, dots and the duration
// dashes of a number staff, and the connectors it anchors (tremolo, beam, slurs, tuplets, fermata). Colour,
// voice filtering and visibility are decided once at the start; the cached rectangle (chord frame) grows
// with everything drawn.

#include "score/notes/CScStem.h"

#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/NoteFonts.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <QFont>

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace {

// Used in Draw for a chord that IsVoiceMember reports as belonging to the current voice; it
// replaces the voice colour chosen just before.
constexpr CMColorRef kColorVoiceMember(128, 0, 128);

// The music font at a size in model units, made for the context's mapping.
CMFont MusicFont(CMDC* dc, int size)
{
    CMFont font;
    font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), std::max(1, size), dc, 0);
    return font;
}

// The rectangle must already be in the chord's own frame, which is why callers move it by the
// negated absolute position first. Null and empty rectangles are dropped, so a connector without
// extent leaves the frame as it was.
void Unite(CScObject* object, CMRect rect)
{
    if (rect.IsRectNull() || rect.IsRectEmpty())
        return;
    CMRect own = object->GetCachedRect();
    CMRect united;
    united.UnionRect(&own, &rect, false);
    object->SetCachedRect(united);
}

// The connectors that tremolos and tuplets draw through are reached by their own drawing operations where
// those exist; a class that has none yet is drawn through its generic draw slot.
template <typename T, typename = void> struct HasDrawStrokes : std::false_type
{
};
// Chosen when both DrawStrokes and SetAnchorStem compile for T with these arguments. If either is
// absent or takes other arguments, the substitution fails quietly and the false version above
// applies, so a class must offer both to leave the generic path.
template <typename T>
struct HasDrawStrokes<T, std::void_t<decltype(std::declval<T&>().DrawStrokes(nullptr, nullptr)),
                                     decltype(std::declval<T&>().SetAnchorStem(nullptr))>> : std::true_type
{
};
template <typename T, typename = void> struct HasDrawTuplet : std::false_type
{
};
// Works like HasDrawStrokes: DrawTuplet and SetAnchorObject have to be callable together before
// the anchored branch is taken.
template <typename T>
struct HasDrawTuplet<T, std::void_t<decltype(std::declval<T&>().DrawTuplet(nullptr, nullptr)),
                                    decltype(std::declval<T&>().SetAnchorObject(nullptr))>> : std::true_type
{
};

// Does nothing for a type without the anchored operations. It has to stay a template, since if
// constexpr drops the untaken branch uncompiled only when the condition depends on T.
template <typename T> void SetTremoloAnchor(T* tremolo, CScStem* stem)
{
    if constexpr (HasDrawStrokes<T>::value)
        tremolo->SetAnchorStem(stem);
}

template <typename T> void DrawTremoloStrokes(T* tremolo, CMDC* dc, CScScore* score)
{
    if constexpr (HasDrawStrokes<T>::value)
        tremolo->DrawStrokes(dc, score);
    else
        tremolo->Draw(dc, score);
}

// The tuplet draws in the frame of the linked objects (as the rest hands it over) until it has its own
// anchored drawing.
template <typename T> void DrawTupletAt(T* tuplet, CScStem* chord, CMDC* dc, CScScore* score)
{
    if constexpr (HasDrawTuplet<T>::value) {
        // The anchor is set for this one call and cleared afterwards, so the tuplet keeps no
        // pointer to the chord.
        tuplet->SetAnchorObject(chord);
        tuplet->DrawTuplet(dc, score);
        tuplet->SetAnchorObject(nullptr);
    } else {
        // The whole origin is saved and put back, rather than shifted back, so the caller's frame
        // returns even if the tuplet's Draw leaves the origin moved.
        const CMPoint saved = dc->GetWindowOrg();
        dc->OffsetWindowOrg(-chord->GetAbsolutePos());
        tuplet->Draw(dc, score);
        dc->SetWindowOrg(saved);
    }
}

} // namespace

// ---- stem extent
// ----------------------------------------------------------------------------------------------

int CScStem::GetHeadStemY(CScNoteHead* head)
{
    // The height where the stem meets this head. A stretched head meets it two staff sizes away,
    // on the side of the line position: with s = 16, a head at 0 and the line position at -56 the
    // result is -32. The band in DrawStem ends at the same distance, so the two must change
    // together.
    const int s = GetStaffSize();
    const int y = GetHeadY(head);
    if (head->IsStretch())
        return y < GetLinePosY() ? y + 2 * s : y - 2 * s;
    return y + head->GetStemAttachOffsetY();
}

// Smallest attachment height, as y grows downward. The flag marks the first head because 0 is a
// valid height: heads at 12 and 20 must give 12, not the initial 0. A chord without heads yields
// 0.
int CScStem::GetStemTopY()
{
    int top = 0;
    bool any = false;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        const int value = GetHeadStemY(head);
        top = any ? std::min(top, value) : value;
        any = true;
    }
    return top;
}

// Mirror of GetStemTopY: heads at -20 and -12 give -12, where a maximum started from 0 would give
// 0.
int CScStem::GetStemBottomY()
{
    int bottom = 0;
    bool any = false;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        const int value = GetHeadStemY(head);
        bottom = any ? std::max(bottom, value) : value;
        any = true;
    }
    return bottom;
}

// Under a beam the tip follows the beam line at this chord, and the chord's own line position is
// ignored.
int CScStem::GetStemTipY()
{
    if (CScBeam* beam = GetBeam())
        return beam->GetBeamPosYAt(this);
    return GetLinePosY();
}

// ---- the chord
// ------------------------------------------------------------------------------------------------

void CScStem::Draw(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    const CMColorRef savedText = dc->GetTextColor();
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    const unsigned char v = GetVoice();
    const unsigned char c = voices ? voices->GetCurrentVoice() : 0;
    const bool printing = dc->IsPrinting();
    const bool hiddenShown = ScPreferenceStates::Get()->GetState_HidenObjectVisible();
    const bool hidden = !IsVisible();
    bool beamOnly = false;
    // A hidden chord is skipped in a locked score. Otherwise, when hidden objects are not shown, a
    // chord under a beam still goes on, solely to have the beam drawn for it.
    if (hidden) {
        if (score && score->IsScoreLocked())
            return;
        if (!hiddenShown) {
            if (!GetBeam())
                return;
            beamOnly = true;
        }
    }
    // Voice 0 passes this filter. Any other voice passes if it is the current one or its flag 7 is
    // set; with no current voice (c == 0) the flag alone decides. So v = 2 with c = 1 is drawn
    // only when IsVoiceFlag7(2) holds.
    if (v != 0 && (c == 0 || c != v) && voices && !voices->IsVoiceFlag7(v))
        return;
    const bool voiceShown = c == 0 || c == v;
    CMColorRef color = GetColor();
    if (IsSelected() && !printing && voiceShown)
        color = gColorSelection;
    else if (hidden && !IsSelected() && !(score && score->IsEditStatus()) && hiddenShown && voiceShown)
        color = gColorHiddenNote;
    // Later assignments win here. On screen, a selected chord with v = 2 that is a member of
    // current voice c = 1 misses the selection colour above, because voiceShown is false; it then
    // takes the colour of voice 0, next the member colour, and finally the selection colour.
    if (!hidden && v != 0 && voices) {
        if (c != 0 && c != v)
            color = voices->GetVoiceColor(0);
        if (c != 0 && IsVoiceMember(c)) {
            color = kColorVoiceMember;
            if (IsSelected() && !printing)
                color = gColorSelection;
        }
    }
    // Leaves before the cached rectangle, text colour or alignment is touched, so there is nothing
    // to restore.
    if (beamOnly) {
        GetBeam()->DrawBeam(dc, score, this);
        return;
    }

    // Starting again from the bounding rectangle on each draw keeps the later Unite calls from
    // piling up on the frame of the previous draw.
    SetCachedRect(GetBoundRect());
    const CMPoint o = GetAbsolutePos();
    CScObject* parent = GetSuperObject();
    // DrawOnPage saves and restores alignment and colour itself, so this return comes before the
    // alignment is changed here.
    if (parent && parent->IsKindOf(ScKind::kPage)) {
        DrawOnPage(dc, score);
        return;
    }
    const int savedAlign = dc->SetTextAlign(CMDC::kAlignLeft | CMDC::kAlignBaseline);

    CScTremolo* tremolo = GetTremolo();
    if (!IsOnNumberStaff()) {
        // Ledger lines come before the list's own objects, so that heads paint over them. Both run
        // before the chord's colour is set.
        DrawLedgerLines(dc, score);
        CScObjectList::Draw(dc, score);
        dc->SetTextColor(color);
        int t = GetNoteType();
        bool drawFlag = true;
        // A tremolo lowers the type by one for the stem and flag decisions: 5 counts as 4 and may
        // still have a flag if the tremolo allows it, 4 counts as 3 and has none, and 2 counts as
        // 1 and has no stem.
        if (tremolo) {
            if (t > 0)
                --t;
            drawFlag = tremolo->IsDrawStemTail();
        }
        // Beamed chords get no flag, and types up to 3 have none to draw.
        if (GetBeam() || IsTailHidden() || t <= 3)
            drawFlag = false;
        if (t >= 2)
            DrawStem(dc, score);
        if (drawFlag)
            DrawFlag(dc, score, m_StemType != 0);
        // Takes effect only for the first grace chord of a beam. DrawFlag draws the slash of an
        // unbeamed one, so a chord never gets both.
        DrawGraceSlashOnBeam(dc, score);
        dc->SetTextColor(savedText);
    } else {
        dc->SetTextColor(color);
        DrawNumberNotation(dc, score);
        dc->SetTextColor(savedText);
    }
    if (GetDotCount() != 0) {
        dc->SetTextColor(color);
        DrawDots(dc, score);
        dc->SetTextColor(savedText);
    }

    // An attached object that is selected is drawn by the selection while it takes single objects or a
    // rubber band, not by its chord.
    CScSelect* selection = score ? score->GetSelect() : nullptr;
    const bool selectionDraws =
        !printing && selection && (selection->IsObjectSelectMode() || selection->IsRectSelectMode());
    // Skipping the drawing does not skip the frame: the rectangles below are united whether or not
    // the object was drawn here.
    auto drawnHere = [selectionDraws](CScObject* object) {
        return !(object->IsSelected() && selectionDraws);
    };

    if (tremolo) {
        SetTremoloAnchor(tremolo, this);
        // Of the chords sharing a tremolo, only the start chord draws it, so the strokes appear
        // once; the anchor is set around the test and the drawing and cleared again.
        if (tremolo->GetStartStem() == this && drawnHere(tremolo))
            DrawTremoloStrokes(tremolo, dc, score);
        SetTremoloAnchor(tremolo, static_cast<CScStem*>(nullptr));
        CMRect rect = tremolo->GetBoundRect();
        // Moves the rectangle into the chord's frame: with the chord at x = 300, a left edge of
        // 340 becomes 40.
        rect.OffsetRect(-o);
        Unite(this, rect);
    }
    if (CScBeam* beam = GetBeam()) {
        // Called for each chord of the beam and, unlike the other connectors, without the
        // drawnHere test.
        beam->DrawBeam(dc, score, this);
        CMRect rect = beam->GetUpdateRect();
        rect.OffsetRect(-o);
        Unite(this, rect);
    }
    // Baseline alignment ends here, so slurs, tuplets and the fermata draw under the caller's
    // alignment.
    dc->SetTextAlign(savedAlign);

    for (int i = 0; i < GetSlurCount(); ++i) {
        CScSlur* slur = GetSlur(static_cast<short>(i));
        if (!slur)
            continue;
        // Set before anything else, so that both the drawing and the bounding rectangle are asked
        // for with this chord as anchor. The last argument tells the slur whether this is its
        // starting chord.
        slur->SetAnchorObject(this);
        if (drawnHere(slur))
            slur->DrawAtAnchor(dc, score, slur->GetStartStem() == this);
        CMRect rect = slur->GetBoundRect();
        rect.OffsetRect(-o);
        Unite(this, rect);
    }
    for (int i = 0; i < GetTupletCount(); ++i) {
        CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
        if (!tuplet)
            continue;
        if (drawnHere(tuplet))
            DrawTupletAt(tuplet, this, dc, score);
        CMRect rect = tuplet->GetBoundRect();
        rect.OffsetRect(-o);
        Unite(this, rect);
    }
    if (CScMultiFermata* fermata = GetMultiFermata()) {
        // Same order as for slurs: anchor, drawing, then rectangle.
        fermata->SetAnchorObject(this);
        if (drawnHere(fermata))
            fermata->DrawAtAnchor(dc, score, fermata->GetStartNote() == this);
        CMRect rect = fermata->GetBoundRect();
        rect.OffsetRect(-o);
        Unite(this, rect);
    }
    dc->SetTextColor(color);
    DrawBrackets(dc, score);
    dc->SetTextColor(savedText);
}

// The reduced form for a chord placed directly on a page: black whatever the chord's colour, with
// no ledger lines and no connector calls. kFlag13 selects number notation here, in place of the
// staff test that Draw uses.
void CScStem::DrawOnPage(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    const int savedAlign = dc->SetTextAlign(CMDC::kAlignLeft | CMDC::kAlignBaseline);
    const CMColorRef savedText = dc->SetTextColor(gColorBlack);
    if (GetFlag(kFlag13)) {
        DrawNumberNotation(dc, score);
        if (GetDotCount() != 0)
            DrawDots(dc, score);
    } else {
        CScObjectList::Draw(dc, score);
        if (GetNoteType() > 1)
            DrawStem(dc, score);
        if (GetNoteType() > 3)
            DrawFlag(dc, score, false);
    }
    dc->SetTextColor(savedText);
    dc->SetTextAlign(savedAlign);
}

void CScStem::DrawLedgerLines(CMDC* dc, CScScore* score)
{
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        const CMPoint saved = dc->GetWindowOrg();
        // Each head draws in its own frame. Restoring the origin inside the loop keeps one head's
        // offset from adding to the next.
        dc->OffsetWindowOrg(head->GetOffsetPoint());
        head->DrawLedgerLines(dc, score, GetNoteType());
        dc->SetWindowOrg(saved);
    }
}

// ---- stem
// -----------------------------------------------------------------------------------------------------

void CScStem::DrawStem(CMDC* dc, CScScore* score)
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!dc || !first)
        return;
    const int top = GetStemTopY();
    const int bottom = GetStemBottomY();
    int tip = GetStemTipY();
    const int x = GetStemPosX();
    bool stretched = false;
    for (CScNoteHead* head = first; head; head = head->GetNextNoteHead())
        stretched = stretched || head->IsStretch();
    // The beam adds its own end correction to the tip, on top of the height from GetStemTipY.
    if (CScBeam* beam = GetBeam())
        tip += beam->GetStemEndOffsetY(this);
    int from = top;
    int to = bottom;
    // Chooses the span and its direction. With top = 10 and bottom = 30, a tip at -40 gives 30 to
    // -40, a tip at 80 gives 10 to 80, and a tip at 20 lies among the heads, so the stem just
    // joins them from 10 to 30. The helpers read the direction from the order: to < from means up.
    if (!(top <= tip && tip <= bottom)) {
        if (tip < top) {
            from = bottom;
            to = tip;
        } else {
            from = top;
            to = tip;
        }
    }
    if (from != to) {
        // The helpers take short, so these coordinates must fit in 16 bits.
        const auto sx = static_cast<short>(x);
        const auto sf = static_cast<short>(from);
        const auto st = static_cast<short>(to);
        // A non-zero m_StemType wins over the choice between printer and screen.
        if (m_StemType != 0)
            DrawStemDashed(dc, score, sx, sf, st);
        else if (dc->IsPrinting())
            DrawStemPrint(dc, score, sx, sf, st);
        else
            DrawStemScreen(dc, score, sx, sf, st, stretched);
    }
    if (!stretched)
        return;
    // Stretched heads hang on the stem by a band of the stem's width.
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    // A tenth of the scaled staff size, rounded: s = 80 at 100 percent gives (320 + 20) / 40 = 8.
    // On screen s = 24 would give 2 and is raised to 4, so the band stays visible.
    int w = (s * p * 4 / 100 + 20) / 40;
    if (!dc->IsPrinting())
        w = std::max(w, 4);
    const bool up = GetAutoStemType() == 1;
    const int xs = up ? x : x - w;
    CMDCState state(dc);
    const CMPen pen(0, w, dc->GetTextColor());
    dc->SelectPen(&pen);
    const CMBrush brush(dc->GetTextColor(), false);
    dc->SelectBrush(&brush);
    for (CScNoteHead* head = first; head; head = head->GetNextNoteHead()) {
        if (!head->IsStretch())
            continue;
        int hx = head->GetPosX();
        int hy = GetHeadY(head);
        int y2 = 0;
        // An upward band runs from the stem, two staff sizes above the head, to the head's right
        // edge. A downward one ends at the head's left position, lowered by half a staff size when
        // the stem stands to the right of it.
        if (up) {
            y2 = hy - 2 * s;
            hy -= s / 4;
            hx += head->CalcHeadSize();
        } else {
            y2 = hy + 2 * s;
            if (xs > hx)
                hy += s / 2;
        }
        dc->DrawParallelogram(xs, y2, hx, hy, w, 1);
    }
}

void CScStem::DrawStemScreen(CMDC* dc, CScScore*, short x, short from, short to, bool stretched)
{
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    // The stem length that counts as stretch factor 1: three and a half staff sizes, scaled. With
    // s = 16 at 100 percent it is 56, so a stem of 84 is drawn with factor 1.5.
    const int m = (4 * s - s / 2) * p / 100;
    const int f = s * p * 4 / 100;
    const bool up = to < from;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    CMDCState state(dc);
    const CMFont font = MusicFont(dc, f);
    dc->SelectFont(&font);
    int a = from;
    int b = to;
    // Long stems and stems of stretched heads are drawn 2 * s too long at both ends and clipped to
    // the exact span, so the glyph's stretched ends fall outside. With s = 16, a stem from 0 to
    // -120 exceeds 112 and is drawn from 32 to -152.
    if (std::abs(from - to) > 2 * m || stretched) {
        CMRect clip(x - f, from, x + f, to);
        // For an upward stem the rectangle is built upside down, as to lies above from.
        clip.NormalizeRect();
        state.IntersectClipRect(clip);
        if (up) {
            b -= 2 * s;
            a += 2 * s;
        } else {
            b += 2 * s;
            a -= 2 * s;
        }
    }
    // A zero staff size or percentage would otherwise divide by zero below.
    if (m <= 0)
        return;
    const float factor = static_cast<float>(std::abs(a - b)) / static_cast<float>(m);
    const QChar glyph = up ? table->GetStemUp() : table->GetStemDown();
    // The up form grows upward from its origin, the down form downward: both start at the head's end.
    dc->DrawStretchedGlyph(x, a, glyph, factor);
}

// Builds the stem from overlapping unstretched glyphs. With s = 16 at 100 percent, an upward stem
// from 0 to -120 uses pieces of 56 moved by 48: they go at 0 and -48, and a last one at -64 ends
// exactly at -120.
void CScStem::DrawStemPrint(CMDC* dc, CScScore*, short x, short from, short to)
{
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    const int m = (4 * s - s / 2) * p / 100;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const bool up = to < from;
    int y = from;
    int end = to;
    int step = 0;
    int advance = 0;
    QChar glyph;
    // Stems shorter than one piece use the small tip glyph. The downward tip is placed by its
    // lower end, unlike the long piece, so start and end both shift by one step.
    if (std::abs(from - to) < m) {
        step = std::max(8, (s / 2) * p / 100);
        advance = step;
        glyph = up ? table->GetStemTipUp() : table->GetStemTipDown();
        if (!up) {
            y += step;
            end += step;
        }
    } else {
        step = std::max(8, m);
        advance = std::max(8, m - 4);
        glyph = up ? table->GetStemPieceUp() : table->GetStemPieceDown();
    }
    CMDCState state(dc);
    const CMFont font = MusicFont(dc, s * p * 4 / 100);
    dc->SelectFont(&font);
    // The 4 units taken off make neighbouring pieces overlap without a gap. As advance is at least
    // 8, the loop moves on by at least 4 even at tiny sizes.
    const int move = std::max(1, advance - 4);
    if (up) {
        for (; y > end + step; y -= move)
            dc->DrawChar(x, y, glyph, false);
        // The closing piece is set from the end, not from the loop's rhythm, so the stem stops at
        // the tip whatever the remainder.
        dc->DrawChar(x, end + step, glyph, false);
    } else {
        for (; y < end - step; y += move)
            dc->DrawChar(x, y, glyph, false);
        dc->DrawChar(x, end - step, glyph, false);
    }
}

void CScStem::DrawStemDashed(CMDC* dc, CScScore*, short x, short from, short to)
{
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    const int step = std::max(8, (s / 2) * p / 100);
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const bool up = to < from;
    const QChar glyph = up ? table->GetStemTipUp() : table->GetStemTipDown();
    int y = from;
    int end = to;
    if (!up) {
        y += step;
        end += step;
    }
    CMDCState state(dc);
    const CMFont font = MusicFont(dc, s * p * 4 / 100);
    dc->SelectFont(&font);
    // The extra half staff size opens the gaps: with s = 16 at 100 percent, tips 8 high follow
    // each other every 12, leaving 4 between them. The closing piece again sits at the tip, so the
    // last gap may be smaller.
    const int move = std::max(1, step - 4 + s / 2);
    if (up) {
        for (; y > end + step; y -= move)
            dc->DrawChar(x, y, glyph, false);
        dc->DrawChar(x, end + step, glyph, false);
    } else {
        for (; y < end - step; y += move)
            dc->DrawChar(x, y, glyph, false);
        dc->DrawChar(x, end - step, glyph, false);
    }
}

// ---- flag, slash, dots
// ----------------------------------------------------------------------------------------

void CScStem::DrawFlag(CMDC* dc, CScScore*, bool currentFont)
{
    CScNoteHead* first = GetFirstNoteHead();
    // A stem of length 0 carries no flag.
    if (!dc || !first || GetStemLengthNow() == 0)
        return;
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const bool up = GetLinePosY() < GetHeadY(first);
    unsigned short code = 0;
    // GetFlagPos returns the position and fills in the glyph code; a code left at 0 means there is
    // nothing to draw.
    const CMPoint at = GetFlagPos(&code);
    if (code == 0)
        return;
    const QChar glyph(code);
    const int x = at.x();
    const int y = at.y();
    CMDCState state(dc);
    // With currentFont set, flag and grace slash use whatever font the context has selected.
    // Otherwise the size is s * p / 25, the four staff sizes also used for the stem glyphs.
    if (!currentFont) {
        const CMFont font = MusicFont(dc, s * p / 25);
        dc->SelectFont(&font);
    }
    dc->DrawChar(x, y, glyph, false);
    if (IsGrace() && !IsHideSlantLineOfGrace()) {
        if (up)
            dc->DrawChar(x, y, table->GetGraceSlashUp(), false);
        else
            dc->DrawChar(x - first->CalcHeadSize() / 4, y, table->GetGraceSlashDown(), false);
    }
}

// Beamed grace chords have no flag to carry the slash, so the first chord of the beam draws it as
// a slanted bar across its stem, and the others return at once.
void CScStem::DrawGraceSlashOnBeam(CMDC* dc, CScScore*)
{
    CScBeam* beam = GetBeam();
    if (!dc || !IsGrace() || IsHideSlantLineOfGrace() || !beam || beam->GetFirstNoteInBeam() != this)
        return;
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    const int k = s * p / 100;
    const int x = GetStemPosX();
    const int y = GetLinePosY();
    CMPoint p1(x - k / 2, y);
    CMPoint p2(x + k, y);
    // The bar rises to the right on an upward stem and falls on a downward one. With s = 16 at 75
    // percent, k is 12, so upward it runs from (x - 6, y + 9) to (x + 12, y - 6).
    if (GetAutoStemType() == 1) {
        p1.ry() += k * 3 / 4;
        p2.ry() -= k * 2 / 4;
    } else {
        p1.ry() -= k * 3 / 4;
        p2.ry() += k * 2 / 4;
    }
    int thickness = (s * p * 4 / 100 + 10) / 20;
    if (!dc->IsPrinting())
        thickness = std::max(thickness, 4);
    CMDCState state(dc);
    const CMPen pen(0, 1, dc->GetTextColor());
    dc->SelectPen(&pen);
    const CMBrush brush(dc->GetTextColor(), false);
    dc->SelectBrush(&brush);
    dc->DrawParallelogram(p1.x(), p1.y(), p2.x(), p2.y(), thickness, 0);
}

void CScStem::DrawNumberNotation(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    CScObjectList::Draw(dc, score);
    const int type = GetNoteType();
    // Types above 2 have no dashes, and without a score neither the font family nor the tick
    // length can be asked for.
    if (type > 2 || !score)
        return;
    const int s = GetStaffSize();
    CMDCState state(dc);
    // The dashes are as wide as the digits beside them.
    const QFont font = NoteFontForDC(dc, NumberNotationFontFamily(score), 4 * s);
    dc->SelectFont(&font);
    // Measured after the digit font is selected, since the width depends on it.
    const int w = dc->GetTextWidth(CMString(QStringLiteral("0")));
    const int quarter = score->GetNoteTicks(3, 0);
    // Length in quarters; a quarter of 0 ticks gives 0 instead of a division by zero. The digit
    // stands for the first quarter, so n = 4 leaves three dashes.
    const int n = quarter > 0 ? GetDuration(false) / quarter : 0;
    if (n <= 1)
        return;
    // Without a guide bar each quarter takes two digit widths. With one, the space up to the
    // chord's end time is shared evenly: n = 4 and end = 200 put dashes at 50, 100 and 150.
    int end = 2 * w * n;
    CScBar* bar = GetSuperBar();
    if (CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr)
        end = column->GetPosXAtTime(GetTimePosition() + GetDuration(true), 0) - GetPosX();
    const int thickness = std::max(1, s / 8);
    for (int i = 1; i < n; ++i) {
        const int xi = end * i / n;
        dc->FillSolidRect(CMRect(xi, -2 * s - thickness / 2, xi + w, -2 * s - thickness / 2 + thickness),
                          dc->GetTextColor());
    }
}

void CScStem::DrawDots(CMDC* dc, CScScore*)
{
    const int count = GetDotCount();
    CScNoteHead* first = GetFirstNoteHead();
    if (!dc || count == 0 || !first)
        return;
    const int s = GetStaffSize();
    const bool plain = IsOnNumberStaff() || GetFlag(kFlag13);
    // Number notation ignores the chord's size percentage and knows two sizes, 75 for grace notes
    // and 100 for the rest.
    int p = GetSizePercent();
    if (plain)
        p = IsGrace() ? 75 : 100;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    // Two dots are a single glyph, while three are built from single dots placed gap apart.
    const QChar glyph = count == 2 ? table->GetDoubleDot() : table->GetDot();
    const int gap = (s + 1) / 2;
    const int x = GetDotPosX();
    CMDCState state(dc);
    const CMFont font = MusicFont(dc, s * p / 25);
    dc->SelectFont(&font);
    auto drawGroup = [&](int y) {
        dc->DrawChar(x, y, glyph, false);
        if (count == 3) {
            dc->DrawChar(x + gap, y, glyph, false);
            dc->DrawChar(x + 2 * gap, y, glyph, false);
        }
        // Wide enough for the last dot: with s = 16 the third one starts at 16 and the rectangle
        // reaches 24.
        CMRect rect(-s / 2, -s / 2, count == 3 ? 3 * s / 2 : s, s / 2);
        rect.OffsetRect(x, y);
        Unite(this, rect);
    };
    if (plain) {
        // Longer values show their length by dashes instead. One group serves the whole chord, at
        // the height of the first head.
        if (GetNoteType() > 2)
            drawGroup(-s * p / 100 + first->GetGraceOffsetY());
        return;
    }
    bool firstHead = true;
    int previous = 0;
    for (CScNoteHead* head = first; head; head = head->GetNextNoteHead()) {
        const int a = std::abs(head->GetPosY());
        // Counts half staff steps from the staff's reference line; an even count puts the head on
        // a line, and its dot moves up half a step into the space. With s = 16, position 0 gives 0
        // and 8 gives 1. The added 1 absorbs the truncated half of an odd size: s = 17 and
        // position 8 still give 1.
        const int q = (2 * a + 1) / std::max(1, s);
        int y = GetHeadY(head);
        if (q % 2 == 0)
            y -= s / 2;
        // Neighbouring heads can want the same space. With s = 16, heads at 0 and then -8 both ask
        // for -8, so the second group moves to 8. The comparison is with the previous group alone,
        // so the result depends on the order of the heads.
        if (!firstHead && std::abs(y - previous) <= s / 4)
            y += s;
        drawGroup(y);
        previous = y;
        firstHead = false;
    }
}
