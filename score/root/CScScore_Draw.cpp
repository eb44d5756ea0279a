#include "score/root/CScScore.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/PageShadows.h"

namespace {

// Staff highlights reach this far beyond the staff lines on every side (model units).
constexpr int kHighlightMargin = 65;
constexpr int kHighlightAlpha = 230;
const CMColorRef kHighlightWithoutPart(220, 220, 220);
// Staff numbers: the text font and its size in model units; the number stands this far right of the staff
// and a little below its middle line.
const QString kStaffIdFont = QStringLiteral("DejaVu Sans");
constexpr int kStaffIdSize = 70;
constexpr int kStaffIdGap = 100;
constexpr int kStaffIdDrop = 25;

// The pages a pass visits: every page of the list in order that is shown.
template <typename Visit> void ForEachShownPage(CScScore* score, Visit visit)
{
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (page && page->IsVisible())
            visit(page);
    }
}

// One drawing pass over the shown pages: the clip rectangles go into the page's frame, the pass draws with
// the origin at the page when the page meets them, and everything is put back, also for a skipped page.
template <typename Draw> void DrawPagePass(CScScore* score, CMDC* dc, Draw draw)
{
    ForEachShownPage(score, [&](CScPage* page) {
        const int x = page->GetBasePosX();
        const int y = page->GetBasePosY();
        score->OffsetClipRects(-x, -y);
        if (score->IsInRefreshRect(page)) {
            const CMPoint origin = dc->GetWindowOrg();
            dc->OffsetWindowOrg(x, y);
            draw(page);
            dc->SetWindowOrg(origin);
        }
        score->OffsetClipRects(x, y);
    });
}

// The staff lines of a system staff in its page's frame: from the system's left to its right, the top line
// to the bottom line.
CMRect StaffRectOnPage(CScSystem* system, CScSystemStaff* staff)
{
    const CMPoint origin = system->GetOffsetPoint() + staff->GetOffsetPoint();
    CMRect rect;
    rect.SetRect(origin.x(), origin.y() - staff->GetStaffHeight(), origin.x() + system->GetWidth(),
                 origin.y());
    return rect;
}

template <typename Visit> void ForEachShownStaff(CScPage* page, Visit visit)
{
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* staff = system->GetSystemStaffAt(k);
            if (staff && staff->IsVisible())
                visit(system, staff);
        }
    }
}

// Frames the system and the system staves the system manager has chosen, grown on every side so that the
// frame clears the staff lines and what stands on them.
void DrawChosenFrames(CMDC* dc, CScPage* page)
{
    static const CMColorRef kFrameColor(1, 152, 207);
    constexpr int kFrameGrowth = 60;
    constexpr int kFramePen = 4;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        if (!system)
            continue;
        if (system->IsHighlightVisible()) {
            const CMPoint origin = system->GetOffsetPoint();
            CMRect rect;
            rect.SetRect(origin.x(), origin.y(), origin.x() + system->GetWidth(), origin.y() + system->GetHeight());
            rect.InflateRect(kFrameGrowth, kFrameGrowth);
            dc->FrameRect(rect, kFramePen, kFrameColor);
        }
        for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* staff = system->GetSystemStaffAt(k);
            if (!staff || !staff->IsVisible() || !staff->IsHighlightVisible())
                continue;
            CMRect rect = StaffRectOnPage(system, staff);
            rect.InflateRect(kFrameGrowth, kFrameGrowth);
            dc->FrameRect(rect, kFramePen, kFrameColor);
        }
    }
}

// Underlays the staves of the caret's page with their parts' colours (origin at that page).
void DrawStaffHighlights(CScScore* score, CMDC* dc, CScPage* page)
{
    if (page != score->GetCurrentPage(true))
        return;
    ForEachShownStaff(page, [&](CScSystem* system, CScSystemStaff* staff) {
        CMRect rect = StaffRectOnPage(system, staff);
        rect.InflateRect(kHighlightMargin, kHighlightMargin);
        CScPart* part = staff->GetPart();
        CMColorRef color = part ? part->GetColor() : kHighlightWithoutPart;
        color.setAlpha(kHighlightAlpha);
        dc->FillSolidRect(rect, color);
    });
}

// "[n]" beside every staff of the current page, kept on the paper.
void DrawStaffIds(CScScore* score, CMDC* dc, CScPage* page)
{
    if (page != score->GetCurrentPage(false))
        return;
    CMFont font;
    font.SetFontForDC(CMString(kStaffIdFont), kStaffIdSize, dc, 0);
    const QFont oldFont = *dc->SelectFont(&font);
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignDefault);
    const int width = page->GetWidth();
    const int height = page->GetHeight();
    ForEachShownStaff(page, [&](CScSystem* system, CScSystemStaff* staff) {
        const CMRect rect = StaffRectOnPage(system, staff);
        const CMString text = QStringLiteral("[%1]").arg(static_cast<unsigned short>(staff->GetStaffNo()));
        const CMFontSize extent = dc->GetTextExtent(text);
        int x = rect.right() + kStaffIdGap;
        int y = rect.top() + rect.Height() / 2 + kStaffIdDrop;
        if (x + extent.GetWidth() > width)
            x = width - extent.GetWidth();
        if (y - extent.GetAscent() < 0)
            y = extent.GetAscent();
        if (y + extent.GetDescent() > height)
            y = height - extent.GetDescent();
        dc->TextOut(x, y, text);
    });
    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&oldFont);
}

// The music font every object of the score draws with unless it selects its own: the glyph table's family
// at four line spaces of the score's staff size.
CMFont ScoreFont(CScScore* score, CMDC* dc)
{
    const int staffHeight = score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt()
                                                 : CScScoreHeadSize::kDefaultStaffHeightPt;
    CMFont font;
    font.SetFontForDC(score->GetDrawingFontCode()->GetMusicFontName(), 4 * staffHeight, dc, 0);
    return font;
}

// While a chord or rest is being entered and nothing is selected, the note the input goes to shows the rests
// that would fill its bar. A head stands for its chord.
void DrawInputPreview(CScScore* score, CMDC* dc)
{
    if (!score->IsInputCursorActive())
        return;
    CScObject* target = score->GetEditTarget();
    if (target && target->IsKindOf(ScKind::kNoteHead))
        target = target->GetSuperObject();
    if (auto* note = qobject_cast<CScBaseNote*>(target))
        note->DrawFillRests(dc, score);
}

} // namespace

CMRect CScScore::AddRefreshRect(const QRect& rect)
{
    const CMRect added(rect);
    if (!added.IsRectEmpty()) {
        CMRect united;
        united.UnionRect(&m_rcRefresh, &added, false);
        m_rcRefresh = united;
    }
    return m_rcRefresh;
}

void CScScore::SetClipRects(const QRect* first, const CMRect* second)
{
    if (first)
        m_rcClip1 = CMRect(*first);
    else
        m_rcClip1.SetRectEmpty();
    if (second)
        m_rcClip2 = *second;
    else
        m_rcClip2.SetRectEmpty();
}

void CScScore::OffsetClipRects(int dx, int dy)
{
    if (!m_rcClip1.IsRectEmpty())
        m_rcClip1.OffsetRect(dx, dy);
    if (!m_rcClip2.IsRectEmpty())
        m_rcClip2.OffsetRect(dx, dy);
}

bool CScScore::IsInRefreshRect(CScObject* object)
{
    const bool noFirst = m_rcClip1.IsRectEmpty();
    const bool noSecond = m_rcClip2.IsRectEmpty();
    if (noFirst && noSecond)
        return true;
    if (!object)
        return false;
    const CMRect cached = object->GetCachedRect();
    if (cached.IsRectEmpty())
        return true;
    return (!noFirst && cached.IntersectRect(m_rcClip1)) || (!noSecond && cached.IntersectRect(m_rcClip2));
}

void CScScore::Invalidate()
{
    SetRefreshRect(nullptr);
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CScPage* page = GetPage(i))
            page->Invalidate();
    }
}

CMRect CScScore::GetBoundRect()
{
    CMRect empty;
    empty.SetRectEmpty();
    return empty;
}

void CScScore::IntersectsRect(CMRect rect)
{
    ForEachShownPage(this, [&](CScPage* page) {
        if (!page->GetPageRect().IntersectRect(rect))
            return;
        CMRect local = rect;
        local.OffsetRect(-page->GetBasePosX(), -page->GetBasePosY());
        page->IntersectsRect(local);
    });
}

void CScScore::DrawScore(CMDC* dc)
{
    if (!dc)
        return;
    dc->SetWindowOrg(0, 0);
    const bool printing = dc->IsPrinting();
    const CMFont font = ScoreFont(this, dc);
    const QFont oldFont = *dc->SelectFont(&font);
    DrawPageBackgrounds(dc);
    GetSelect()->DrawBackground(dc, this);
    DrawPages(dc);
    GetSelect()->Draw(dc, this);
    DrawPageOverlays(dc);
    dc->SelectFont(&oldFont);
    if (!printing)
        DrawInputPreview(this, dc);
}

void CScScore::DrawPageBackgrounds(CMDC* dc)
{
    if (dc->IsPrinting())
        return;
    DrawPagePass(this, dc, [&](CScPage* page) { page->DrawBackground(dc, this); });
}

void CScScore::DrawPages(CMDC* dc)
{
    const bool printing = dc->IsPrinting();
    const bool highlights =
        ScPreferenceStates::Get()->GetState_SystemStaffHighlightVisible() || m_bStaffHighlightVisible;
    ForEachShownPage(this, [&](CScPage* page) {
        const int x = page->GetBasePosX();
        const int y = page->GetBasePosY();
        OffsetClipRects(-x, -y);
        if (IsInRefreshRect(page)) {
            const CMPoint origin = dc->GetWindowOrg();
            dc->OffsetWindowOrg(x, y);
            if (highlights)
                DrawStaffHighlights(this, dc, page);
            if (m_bStaffIdVisible)
                DrawStaffIds(this, dc, page);
            if (!printing)
                DrawChosenFrames(dc, page);
            page->Draw(dc, this);
            dc->SetWindowOrg(origin);
        }
        OffsetClipRects(x, y);
    });
    // The holder bars of page symbols are drawn again only when something in them changed.
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (CScBar* holder = page ? page->GetAuxiSystemFirstBar() : nullptr)
            holder->SetFlagBit9(false);
    }
}

void CScScore::DrawPageOverlays(CMDC* dc)
{
    if (dc->IsPrinting())
        return;
    DrawPagePass(this, dc, [&](CScPage* page) { page->DrawFrame(dc, this); });
}

void CScScore::DrawPageShadows(CMDC* dc, int mode)
{
    if (!dc || dc->IsPrinting())
        return;
    const PageShadows& shadows = PageShadows::Get();
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (!page || !page->IsVisible())
            continue;
        // Pages count from 1 in list order, drawn or not. In mode 3 an even page is followed closely by the
        // next one, which would cover its right shadow.
        const int number = i + 1;
        const bool right = !(mode == 3 && number % 2 == 0 && page->GetNextPage());
        const int x = page->GetBasePosX();
        const int y = page->GetBasePosY();
        OffsetClipRects(-x, -y);
        if (IsInRefreshRect(page)) {
            CMRect paper = page->GetBoundRect();
            paper.OffsetRect(x, y);
            shadows.DrawShadow(dc, paper, right);
        }
        OffsetClipRects(x, y);
    }
}

void CScScore::CollectPageRects(QRect* rect, CMRectArray* rects)
{
    if (!rect || !rects)
        return;
    ForEachShownPage(this, [&](CScPage* page) {
        CMRect common;
        if (common.IntersectRect(page->GetPageRect(), CMRect(*rect)) && !common.IsRectEmpty())
            rects->Add(common);
    });
}

void CScScore::DrawAllPages(CMDC* dc)
{
    if (!dc)
        return;
    const CMFont font = ScoreFont(this, dc);
    const QFont oldFont = *dc->SelectFont(&font);
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (!page)
            continue;
        const CMPoint origin = dc->GetWindowOrg();
        dc->OffsetWindowOrg(page->GetBasePosX(), page->GetBasePosY());
        page->Draw(dc, this);
        dc->SetWindowOrg(origin);
    }
    dc->SelectFont(&oldFont);
}

void CScScore::DrawOffscreen()
{
    CMDC dc;
    CMRect none;
    none.SetRectEmpty();
    dc.BeginPaint(nullptr, none);
    SetRefreshRect(nullptr);
    const CMFont font = ScoreFont(this, &dc);
    const QFont oldFont = *dc.SelectFont(&font);
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CScPage* page = GetPage(i))
            page->Draw(&dc, this);
    }
    dc.SelectFont(&oldFont);
    dc.EndPaint();
}
