// Drawing of a system on its page: the brace joining staves, the system's start line, the staff lines, and
// every bar shown with its clef, key and time signature at its head, its notes and its closing bar line.
// The system draws in its own frame (x 0 at its left edge); a system staff's y is its bottom line, and a bar
// draws in a frame whose origin is its left edge on that line.

#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/structure/CScSystem.h"

#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "score/barattributes/CScBarLine.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScLayoutMarkMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/LongRestClosing.h"
#include "score/texts/CScTextMsg.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kConnectBarLine = 0;
constexpr int kConnectBracket = 1;
constexpr int kConnectBrace = 2;
// A brace or bracket that the Organize Staves dialog puts round one staff alone.
constexpr unsigned char kConnectAlone = 4;

// Staff lines are a twelfth of a line space thick, but never thinner than a device pixel.
int StaffLineThickness(CMDC* dc, int s)
{
    return std::max(s / 12, dc->DPtoLP(1));
}

// The y of a system staff's bottom line in the system's frame.
int BottomLineY(CScSystemStaff* systemStaff)
{
    return systemStaff->GetOffsetPoint().y();
}

// The lines of one staff line kind from x to right, y grows downward from the bottom line of five: one line
// (dashed for kind 1) at the middle, two, three two spaces apart, four, five, or six for tablature.
void DrawLinesOfKind(CMDC* dc, unsigned char kind, int left, int right, int y0, int s, int t,
                     const CMColorRef& color)
{
    if (right <= left)
        return;
    auto line = [&](int yOffsetHalfSpaces) {
        const int y = y0 + yOffsetHalfSpaces * s / 2 - t / 2;
        dc->FillSolidRect(CMRect(left, y, right, y + t), color);
    };
    switch (kind) {
    case 1:
        // Dashes a space long with a quarter space between them.
        for (int x = left; x < right; x += s + s / 4) {
            const int y = y0 - 2 * s - t / 2;
            dc->FillSolidRect(CMRect(x, y, std::min(right, x + s), y + t), color);
        }
        break;
    case 2:
        line(-4);
        break;
    case 3:
        line(-2);
        line(-6);
        break;
    case 4:
        line(0);
        line(-4);
        line(-8);
        break;
    case 5:
        for (int half : {-1, -3, -5, -7})
            line(half);
        break;
    case 6:
        for (int half = 0; half >= -8; half -= 2)
            line(half);
        break;
    case 7:
        for (int half : {1, -1, -3, -5, -7, -9})
            line(half);
        break;
    default:
        break;
    }
}

// A staff's lines follow the kind in force: each bar starts with its own, and every change of the lines or
// clef of another kind inside it starts a new segment at its x; the head of the system and what lies past
// the last bar take the kind next to them. A number staff, or one told to hide them, shows no lines.
void DrawStaffLines(CMDC* dc, CScSystem* system, CScSystemStaff* systemStaff, int width, const CMColorRef& color)
{
    CScStaff* staff = systemStaff->GetStaff();
    if (staff && (staff->GetStaffType() == CScStaff::kTypeNumber ||
                  staff->GetViewMode(CScStaff::kViewHideStaffLines)))
        return;
    const int s = systemStaff->GetStaffHeightPt();
    const int y0 = BottomLineY(systemStaff);
    const int t = StaffLineThickness(dc, s);
    int x = 0;
    unsigned char kind = 6;
    bool first = true;
    for (int i = 0; i < systemStaff->GetBarCount(); ++i) {
        CScBar* bar = systemStaff->GetBarAt(i);
        CScGuideBar* column = system->GetBarColumn(i);
        if (!bar || !column || column->GetViewWidth() <= 0)
            continue;
        const int left = bar->GetPosX();
        if (first) {
            // The clef and key at the head stand on the lines the first bar starts with.
            DrawLinesOfKind(dc, bar->GetStaffLineKind(), 0, left, y0, s, t, color);
            first = false;
        } else {
            DrawLinesOfKind(dc, kind, x, left, y0, s, t, color);
        }
        kind = bar->GetStaffLineKind();
        x = left;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            unsigned char next = kind;
            if (auto* clef = qobject_cast<CScClefMsg*>(sub))
                next = static_cast<unsigned char>(clef->GetStaffLineKind());
            else if (auto* change = qobject_cast<CScStaffLineKind*>(sub))
                next = change->GetStaffLineKind();
            else
                continue;
            if (next == kind)
                continue;
            const int at = std::clamp(left + sub->GetPosX(), x, left + column->GetViewWidth());
            DrawLinesOfKind(dc, kind, x, at, y0, s, t, color);
            x = at;
            kind = next;
        }
        DrawLinesOfKind(dc, kind, x, left + column->GetViewWidth(), y0, s, t, color);
        x = left + column->GetViewWidth();
    }
    if (first) {
        DrawLinesOfKind(dc, 6, 0, width, y0, s, t, color);
        return;
    }
    DrawLinesOfKind(dc, kind, x, width, y0, s, t, color);
}

// The music font the signs of a staff are drawn in, at the staff's height, set on the baseline from the left.
void SelectSignFont(CMDC* dc, CMFont* font, int staffHeight)
{
    font->SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), std::max(1, 4 * staffHeight), dc, 0);
    dc->SelectFont(font);
    dc->SetTextAlign(CMDC::kAlignLeft | CMDC::kAlignBaseline);
}

// The clef, key and time signature at a bar's head, from the bar's left edge; the widths follow the
// system's measure of the head.
void DrawBarHead(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, CScBar* bar, bool atSystemStart,
                 bool timeShown)
{
    CScStaff* staff = systemStaff->GetStaff();
    if (!staff)
        return;
    const int s = systemStaff->GetStaffHeightPt();
    CMDCState state(dc);
    CMFont font;
    SelectSignFont(dc, &font, s);
    const CMPoint origin = dc->GetWindowOrg();
    int x = s / 4;
    auto* key = bar->GetClefType() != 0 ? qobject_cast<CScKeySignMsg*>(bar->GetKeySign()) : nullptr;
    if (key && !bar->ShowsKeySignAtHead(atSystemStart))
        key = nullptr;
    if (atSystemStart && bar->ShowsOpeningClef()) {
        // Drawn while a drag may hold an edit open: a record of this clef would outlive it.
        CScClefMsg clef(bar);
        clef.SetNoUndoable(true);
        clef.SetClefType(bar->GetClefType());
        dc->SetWindowOrg(origin + CMPoint(x, 0));
        clef.DrawClef(dc, score, staff, staff->GetColor(), true);
        x = CScSystem::MeasureOpeningClefRoom(score, s);
    } else if (!atSystemStart) {
        // As the layout measured the head: a key that shows nothing (no accidentals, no naturals) leaves the
        // time the space before the time.
        const bool keyFirst =
            key && (bar->GetKeyAcciCount() > 0 || key->MeasureKeySignWidth(score, systemStaff) > 0);
        x = CScSystem::MeasureHeadSignLead(score, keyFirst, s);
    }
    if (key) {
        dc->SetWindowOrg(origin + CMPoint(x, 0));
        // Naturals before a changed key widen it beyond its own accidentals; a change to a key without any
        // may show nothing but them.
        const int drawn = key->DrawKeySign(dc, score, systemStaff, false, true);
        if (bar->GetKeyAcciCount() > 0 || drawn > 0)
            x += std::max(bar->GetKeyAcciCount() * s, drawn) + s / 2;
    }
    if (bar->ShowsTimeSignAtHead(timeShown)) {
        if (auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign())) {
            dc->SetWindowOrg(origin + CMPoint(x, 0));
            // A pick-up bar opening the staff holds the short time it fills; the staff opens with the time
            // of the first full bar after it.
            CScBar* regular = !bar->GetPrevBar() && bar->GetImplicitBarType() == 1 ? bar->GetNextRegularBar()
                                                                                    : nullptr;
            auto* shown = regular ? qobject_cast<CScTimeSignMsg*>(regular->GetTimeSign()) : nullptr;
            time->SetDummyTimeSignMsg(shown);
            time->DrawTimeSign(dc, score, systemStaff, true);
            time->SetDummyTimeSignMsg(nullptr);
        }
    }
    dc->SetWindowOrg(origin);
}

// The naturals that cancel the bar's key before the next bar changes it, right-aligned to the closing line at
// lineX (from the bar's left edge), in the room the layout keeps at the bar's end.
void DrawEndNaturals(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, CScBar* bar, int lineX)
{
    auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
    if (!key || !systemStaff->GetStaff())
        return;
    CMDCState state(dc);
    CMFont font;
    SelectSignFont(dc, &font, systemStaff->GetStaffHeightPt());
    const CMPoint origin = dc->GetWindowOrg();
    dc->SetWindowOrg(origin + CMPoint(lineX, 0));
    key->DrawEndNaturals(dc, score, systemStaff, true);
    dc->SetWindowOrg(origin);
}

// The next system's opening key and time where they change there, announced at this system's end after the
// bar line of its last bar where the staff runs on beyond it (a scanned page's system ends where its
// courtesy sign does), else in the room the layout keeps for them before the line: the key first, then the
// time. From the bar's left edge; answers where the signs begin (lineX when none is drawn), so that the
// naturals cancelling the old key can stand before them.
int DrawCourtesySigns(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, CScBar* bar, int lineX,
                      int staffEnd)
{
    CScBar* next = bar->GetNextBar();
    auto* key = CScSystem::AnnouncesKeyAtSystemEnd(score, bar, next)
                    ? qobject_cast<CScKeySignMsg*>(next->GetKeySign())
                    : nullptr;
    auto* time = CScSystem::AnnouncesTimeAtSystemEnd(score, bar, next)
                     ? qobject_cast<CScTimeSignMsg*>(next->GetTimeSign())
                     : nullptr;
    if (!key && !time)
        return lineX;
    const int s = systemStaff->GetStaffHeightPt();
    CMDCState state(dc);
    CMFont font;
    SelectSignFont(dc, &font, s);
    // The key is compared with the bar before it in the staff, this system's last bar.
    const int keyWidth = key ? key->DrawKeySign(dc, score, systemStaff, true, false) : 0;
    const int timeWidth = time ? time->DrawTimeSign(dc, score, systemStaff, false) : 0;
    if (keyWidth <= 0 && timeWidth <= 0)
        return lineX;
    const int width = keyWidth + (keyWidth > 0 && timeWidth > 0 ? s / 2 : 0) + timeWidth;
    const int x = lineX + s / 2 + width <= staffEnd ? lineX + s / 2 : lineX - width - s / 2;
    const CMPoint origin = dc->GetWindowOrg();
    if (keyWidth > 0) {
        dc->SetWindowOrg(origin + CMPoint(x, 0));
        key->DrawKeySign(dc, score, systemStaff, true, true);
    }
    if (timeWidth > 0) {
        dc->SetWindowOrg(origin + CMPoint(x + width - timeWidth, 0));
        time->DrawTimeSign(dc, score, systemStaff, true);
    }
    dc->SetWindowOrg(origin);
    return x < lineX ? x - s / 4 : lineX;
}

// Pen-free outline of a brace: the centre line runs from the tips at x to the point at the middle, its
// width swelling between them.
QVector<CMPoint> BraceOutline(int x, int top, int bottom, int s)
{
    const int height = bottom - top;
    const double depth = 1.4 * s;
    const double thick = 0.45 * s;
    const int steps = 40;
    QVector<CMPoint> left;
    QVector<CMPoint> right;
    for (int i = 0; i <= steps; ++i) {
        const double u = static_cast<double>(i) / steps; // 0 top, 1 bottom
        const double v = std::abs(2.0 * u - 1.0);        // 1 at the tips, 0 at the point
        double offset = 0.0;
        double width = 0.0;
        if (v >= 0.1) {
            // The body stands half the depth out and turns back to the tips ever faster.
            const double w = (v - 0.1) / 0.9;
            offset = depth * 0.5 * (1.0 - w * w * w);
            width = thick * std::max(0.15, std::sin(M_PI * std::min(w, 0.95)));
        } else {
            offset = depth * (1.0 - 0.5 * v / 0.1);
            width = thick * 0.15;
        }
        const double cx = x - offset;
        const int y = top + static_cast<int>(u * height);
        left.append(CMPoint(static_cast<int>(cx - width / 2), y));
        right.append(CMPoint(static_cast<int>(cx + width / 2), y));
    }
    QVector<CMPoint> outline = left;
    for (int i = right.size() - 1; i >= 0; --i)
        outline.append(right[i]);
    return outline;
}

} // namespace

void CScSystem::DrawBracket(CMDC* dc, int x, int top, int bottom, int lineSpace, const CMColorRef& color)
{
    if (!dc || bottom <= top || lineSpace <= 0)
        return;
    // A thick stroke half a space wide from a space over the top line to a space under the bottom line,
    // with a thin hook at each end turning right, towards the staves.
    const int thick = std::max(1, lineSpace / 2);
    const int hook = std::max(1, lineSpace / 6);
    const int reach = lineSpace / 2;
    dc->FillSolidRect(CMRect(x, top - reach, x + thick, bottom + reach), color);
    dc->FillSolidRect(CMRect(x, top - reach - hook, x + 2 * lineSpace, top - reach), color);
    dc->FillSolidRect(CMRect(x, bottom + reach, x + 2 * lineSpace, bottom + reach + hook), color);
}

void CScSystem::DrawBrace(CMDC* dc, int x, int top, int bottom, int lineSpace, const CMColorRef& color)
{
    if (!dc || bottom <= top)
        return;
    const QVector<CMPoint> outline = BraceOutline(x, top, bottom, lineSpace);
    CMDCState state(dc);
    const CMPen pen(0, 1, color);
    dc->SelectPen(&pen);
    const CMBrush brush(color, false);
    dc->SelectBrush(&brush);
    dc->FillPolygon(outline.constData(), outline.size(), 1);
}

void CScSystem::Draw(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    // The marks are placed against what the system shows now, whatever edit came before this drawing.
    MarkPlacement::PlaceSystem(this);
    const CMColorRef ink = gColorBlack;
    QVector<CScSystemStaff*> shown;
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff()) {
        if (systemStaff->IsVisible() && systemStaff->GetStaff())
            shown.append(systemStaff);
    }
    if (shown.isEmpty()) {
        CScObjectList::Draw(dc, score);
        return;
    }
    const int width = m_nWidth;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const CScScoreHeadView* view = score ? score->GetHeadView() : nullptr;

    // The staves joined from the first to the last shown one by a start line; braces where the staves ask.
    const int firstS = shown.first()->GetStaffHeightPt();
    const int systemTop = BottomLineY(shown.first()) - 4 * firstS;
    const int systemBottom = BottomLineY(shown.last());
    // A single staff takes the start line only where the score asks for it.
    if (shown.size() > 1 || (view && view->GetShowSystemBar() == 1))
        CScBarLine::DrawBarLine(dc, table, 1, ink, firstS, 0, systemTop, systemBottom, true);
    // A group runs from the staff marked as its start to the one marked as its stop; a staff marked alone
    // is a group of its own. Brackets stand outside the braces, which reach two spaces left of the staves.
    for (const int kind : {kConnectBrace, kConnectBracket}) {
        int groupTop = -1;
        for (CScSystemStaff* systemStaff : shown) {
            const unsigned char mark = systemStaff->GetStaff()->GetStaffConnection(kind);
            const int s = systemStaff->GetStaffHeightPt();
            const int top = BottomLineY(systemStaff) - 4 * s;
            if (mark == CScStaff::kConnectStart || mark == kConnectAlone)
                groupTop = top;
            if ((mark == CScStaff::kConnectStop || mark == kConnectAlone) && groupTop >= 0) {
                if (kind == kConnectBrace)
                    DrawBrace(dc, -s / 2, groupTop, BottomLineY(systemStaff), s, ink);
                else
                    DrawBracket(dc, -3 * s, groupTop, BottomLineY(systemStaff), s, ink);
                groupTop = -1;
            }
        }
    }

    for (int index = 0; index < shown.size(); ++index) {
        CScSystemStaff* systemStaff = shown[index];
        DrawStaffLines(dc, this, systemStaff, width, ink);
        const int s = systemStaff->GetStaffHeightPt();
        const int y0 = BottomLineY(systemStaff);
        // A bar line joined to the next staff runs down to its bottom line.
        int lineBottom = y0;
        const unsigned char joined = systemStaff->GetStaff()->GetStaffConnection(kConnectBarLine);
        if ((joined == CScStaff::kConnectStart || joined == CScStaff::kConnectPass) &&
            index + 1 < shown.size())
            lineBottom = BottomLineY(shown[index + 1]) - 4 * shown[index + 1]->GetStaffHeightPt();
        for (int i = 0; i < systemStaff->GetBarCount(); ++i) {
            CScBar* bar = systemStaff->GetBarAt(i);
            CScGuideBar* column = GetBarColumn(i);
            if (!bar || !column || column->GetViewWidth() <= 0)
                continue;
            const CMPoint saved = dc->GetWindowOrg();
            dc->OffsetWindowOrg(CMPoint(bar->GetPosX(), y0));
            DrawBarHead(dc, score, systemStaff, bar, i == 0, bar->IsTimeChangedFromPrevBar());
            // A start repeat, through the staves its bar lines join, as the layout gave it room.
            if (bar->GetStartBarLineKind() == 2) {
                const int repeatX = MeasureStartRepeatX(bar->GetBarNo(), i == 0);
                if (repeatX >= 0) {
                    // The repeat dots are glyphs of the music font, at the staff's size.
                    CMDCState state(dc);
                    CMFont font;
                    SelectSignFont(dc, &font, s);
                    CScBarLine::DrawBarLine(dc, table, 2, ink, s, repeatX, -4 * s, lineBottom - y0, true);
                }
            }
            if (bar->IsVisible())
                bar->Draw(dc, score);
            // A gradual tempo change shows over its column's first shown bar, from the top line.
            dc->OffsetWindowOrg(CMPoint(0, -4 * s));
            CScSerialTempoMsg::DrawColumnMarkers(dc, score, column, bar);
            dc->OffsetWindowOrg(CMPoint(0, 4 * s));
            const int right = bar->GetBarRealWidth();
            const int signsX = i == systemStaff->GetBarCount() - 1
                                   ? DrawCourtesySigns(dc, score, systemStaff, bar, right, width - bar->GetPosX())
                                   : right;
            DrawEndNaturals(dc, score, systemStaff, bar, signsX);
            {
                // An end repeat's dots are glyphs of the music font too: the bar's own drawing leaves another.
                CMDCState state(dc);
                CMFont font;
                SelectSignFont(dc, &font, s);
                CScBarLine::DrawBarLine(dc, table, GetClosingBarOf(bar)->GetEndBarLineKind(), ink, s, right,
                                        -4 * s, lineBottom - y0, true);
            }
            dc->SetWindowOrg(saved);
        }
    }
    for (int i = 0; i < GetBarCount(); ++i) {
        CScTextMsg::DrawColumnTexts(dc, score, this, GetBarColumn(i));
        CScLayoutMarkMsg::DrawColumnMark(dc, score, this, GetBarColumn(i));
    }
    CScObjectList::Draw(dc, score);
}
