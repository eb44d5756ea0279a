#include "score/notes/CScRest.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTuplet.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/NoteFonts.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QFont>

#include <algorithm>

namespace {

// Text alignment left and baseline.
constexpr int kAlignLeftBaseline = 65;
constexpr CMColorRef kColorVoiceMember(128, 0, 128);

bool IsDigitRest(CScRest* rest)
{
    return rest->IsOnNumberStaff() || rest->GetFlag(CScBaseNote::kFlag13);
}

} // namespace

int CScRest::GetLedgerLineCount()
{
    CScBar* bar = GetSuperBar();
    if (!bar || GetRestType() != 0 || GetNoteType() > 2)
        return 0;
    CScStaff* staff = bar->GetStaff();
    if (staff && (staff->GetStaffType() == 4 || staff->GetStaffType() == 5))
        return 0;
    const int s = GetStaffSize();
    if (s <= 0)
        return 0;
    const unsigned char kind = bar->GetStaffLineKindAt(GetPosX());
    int lo = 0;
    int hi = 0;
    bool always = false;
    if (kind == 0)
        always = true;
    else if (kind == 6) {
        lo = -4;
        hi = 0;
    } else if (kind <= 7) {
        lo = -2;
        hi = -2;
    } else {
        return 0;
    }
    const int y = GetPosY();
    const int q = y > 0 ? (y + 2) / s : (y - 2) / s;
    const int r = y - q * s;
    auto off = [&](int line) {
        return always || line < lo || line > hi || (line == lo && r < 0) || (line == hi && r > 0);
    };
    switch (GetNoteType()) {
    case 0:
        return (off(q - 2) || off(q - 3)) ? 2 : 0;
    case 1:
        return off(q - 3) ? 1 : 0;
    case 2:
        return off(q - 2) ? 1 : 0;
    default:
        return 0;
    }
}

void CScRest::DrawLedgerLines(CMDC* dc, int glyphWidth)
{
    const int count = GetLedgerLineCount();
    if (!dc || count == 0)
        return;
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    const int e = (s * p) / 300;
    const int y0 = GetNoteType() == 1 ? (-s * 5) / 2 : (-s * 4) / 2;
    QVector<int> ys;
    if (GetNoteType() == 0)
        ys = {y0, y0 - (s * p) / 100};
    else if (GetNoteType() == 1)
        ys = {y0 - (s * p) / 200};
    else
        ys = {y0};
    const CMColorRef color = dc->GetTextColor();
    for (int y : ys) {
        // A band two units thick whose upper edge is the line's y.
        dc->FillSolidRect(CMRect(-e - 2, y - 1, e + glyphWidth + 3, y + 1), color);
    }
}

int CScRest::DrawRestGlyph(CMDC* dc)
{
    int dy = 0;
    const QChar glyph = GetRestGlyph(&dy);
    int width = dc->GetCharWidth(glyph);
    if (GetRestType() == 1) {
        width *= 2;
        dc->DrawChar(width / 2, dy, glyph, false);
    } else {
        dc->DrawChar(0, dy, glyph, false);
    }
    if (GetRestType() == 0 && GetNoteType() <= 2)
        DrawLedgerLines(dc, width);
    return width;
}

void CScRest::DrawDots(CMDC* dc)
{
    const int n = GetDotCount();
    if (!dc || n < 1 || n > 3 || (IsDigitRest(this) && GetNoteType() <= 2))
        return;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const QFont font = NoteFontForDC(dc, table->GetMusicFontName(), GetFontSize());
    const QFont oldFont = *dc->SelectFont(&font);
    const QChar glyph = n == 2 ? table->GetDoubleDot() : table->GetDot();
    const int x0 = GetRestDotX();
    const int y = GetDotOffsetY();
    dc->DrawChar(x0, y, glyph, false);
    if (n == 3) {
        const int h = (GetStaffSize() + 1) / 2;
        dc->DrawChar(x0 + h, y, glyph, false);
        dc->DrawChar(x0 + 2 * h, y, glyph, false);
    }
    dc->SelectFont(&oldFont);
}

int CScRest::DrawDigits(CMDC* dc)
{
    const int s = GetStaffSize();
    const CMPoint p(0, -GetPosY());
    // The face of the notes' digits, so that a rest's "0" matches them.
    const QFont font = NoteFontForDC(dc, NumberNotationFontFamily(GetScore()), 4 * s);
    const QFont oldFont = *dc->SelectFont(&font);
    const int w = dc->GetTextWidth(CMString("0"));
    dc->TextOut(p.x(), p.y() - s / 2, CMString("0"));
    dc->SelectFont(&oldFont);
    if (GetDotCount() > 0) {
        const CMPoint saved = dc->GetWindowOrg();
        dc->OffsetWindowOrg(p.x(), p.y() - GetDotOffsetY() - s);
        DrawDots(dc);
        dc->SetWindowOrg(saved);
    }
    const CMColorRef color = dc->GetTextColor();
    const int thickness = std::max(1, s / 8);
    if (GetNoteType() >= 3) {
        for (int i = 0; i < GetNoteType() - 3; ++i) {
            const int y = p.y() + i * (s / 2);
            dc->FillSolidRect(CMRect(p.x(), y, p.x() + w, y + thickness), color);
        }
    } else {
        CScScore* score = GetScore();
        const int quarter = score ? score->GetNoteTicks(3, 0) : 0;
        const int k = quarter > 0 ? GetDuration(false) / quarter : 0;
        const int e = GetDashEndX(w);
        for (int i = 1; i < k; ++i) {
            const int x = p.x() + e * i / k;
            const int y = p.y() - 2 * s;
            dc->FillSolidRect(CMRect(x, y, x + w, y + thickness), color);
        }
    }
    return w;
}

int CScRest::GetDashEndX(int digitWidth)
{
    CScBar* bar = GetSuperBar();
    if (CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr)
        return column->GetPosXAtTime(GetTimePosition() + GetDuration(true), 0) - GetPosX();
    CScScore* score = GetScore();
    const int quarter = score ? score->GetNoteTicks(3, 0) : 0;
    return quarter > 0 ? 2 * (GetDuration(false) / quarter) * digitWidth : 0;
}

void CScRest::Draw(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    const unsigned char current = voices ? voices->GetCurrentVoice() : 0;
    const unsigned char voice = GetVoice();
    const bool printing = dc->IsPrinting();
    const bool hiddenShown = ScPreferenceStates::Get()->GetState_HidenObjectVisible();
    // Hidden objects are shown on the screen for editing, never on paper. A hidden rest's beam is drawn by
    // the beam's own drawing.
    if (!IsVisible() && (printing || (score && score->IsScoreLocked()) || !hiddenShown))
        return;
    const bool voiceShown = current == 0 || current == voice;
    CMColorRef color = GetColor();
    const bool placing = score && score->IsEditStatus();
    if (IsSelected() && !printing) {
        if (voiceShown)
            color = gColorSelection;
    } else if (placing && !printing) {
        // The rest the note input stands on shows as selected while the input runs.
        if (score->GetEditTarget() == this)
            color = gColorSelection;
    } else if (!IsVisible() && hiddenShown && voiceShown) {
        color = gColorHiddenNote;
    }
    // Outside its own voice a rest shows only when its voice is shown and so are the voice's rests; with no
    // voice current that holds for every voice, as it does for the heads.
    if (voice != 0 && current != voice && voices && (!voices->IsVoiceFlag7(voice) || !voices->IsVoiceFlag6(voice)))
        return;
    if (IsVisible() && voice != 0 && voices) {
        if (current != 0 && current != voice)
            color = voices->GetVoiceColor(0);
        if (current != 0 && IsVoiceMember(current)) {
            color = kColorVoiceMember;
            if (IsSelected() && !printing)
                color = gColorSelection;
        }
    }
    const int savedAlign = dc->SetTextAlign(kAlignLeftBaseline);
    const CMPoint savedOrigin = dc->GetWindowOrg();
    dc->OffsetWindowOrg(GetDrawOffset());
    const CMColorRef savedColor = dc->SetTextColor(color);
    int width = 0;
    if (IsDigitRest(this)) {
        width = DrawDigits(dc);
    } else {
        const CScScoreFontCode* table = CScKayFontCode::GetInstance();
        const QFont font = NoteFontForDC(dc, table->GetMusicFontName(), GetFontSize());
        const QFont oldFont = *dc->SelectFont(&font);
        width = DrawRestGlyph(dc);
        dc->SelectFont(&oldFont);
        DrawDots(dc);
    }
    // A beam is drawn by the first note of each of its system segments, a rest as well as a chord.
    if (CScBeam* beam = GetBeam()) {
        const CMPoint here = dc->GetWindowOrg();
        dc->SetWindowOrg(savedOrigin);
        beam->DrawBeam(dc, score, this);
        dc->SetWindowOrg(here);
    }
    CScSelect* selection = GetSelect();
    const bool selectionDraws =
        selection && (selection->IsObjectSelectMode() || selection->IsRectSelectMode());
    if (GetTupletCount() > 0 || GetMultiFermata()) {
        const CMPoint here = dc->GetWindowOrg();
        dc->SetWindowOrg(savedOrigin);
        // Both are drawn in the rest's frame, as a chord draws its own: their points are the page's, and
        // drawn there from a rest they would stand the rest's distance from the page's origin too far right.
        for (int i = 0; i < GetTupletCount(); ++i) {
            CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
            if (tuplet && !(tuplet->IsSelected() && !printing && selectionDraws)) {
                tuplet->SetAnchorObject(this);
                tuplet->DrawTuplet(dc, score);
                tuplet->SetAnchorObject(nullptr);
            }
        }
        if (CScMultiFermata* fermata = GetMultiFermata()) {
            if (!(fermata->IsSelected() && !printing && selectionDraws)) {
                fermata->SetAnchorObject(this);
                fermata->DrawAtAnchor(dc, score, fermata->GetStartNote() == this);
            }
        }
        dc->SetWindowOrg(here);
    }
    DrawBrackets(dc, score);
    SetRestWidth(width);
    dc->SetTextColor(savedColor);
    dc->SetTextAlign(savedAlign);
    CScObjectList::Draw(dc, score);
    SetCachedRect(GetTotalBoundRect());
    dc->SetWindowOrg(savedOrigin);
}
