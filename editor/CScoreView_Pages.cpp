// Page arrangement, scrolling and zoom of the score view.
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/services/EditorHost.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Pixels kept in sight above and below the caret when the view scrolls to it.
constexpr int kCaretScrollMargin = 50;

// Pixels between a page and the view's edge: a smaller offset than this snaps to 2.
int AtLeastTwo(int value)
{
    return value < 3 ? 2 : value;
}

// The widest and the tallest page of the score in model units; answers its last page (null without pages).
CScPage* LargestPageSize(CScScore* score, int* maxWidth, int* maxHeight)
{
    CScPage* last = nullptr;
    for (int i = 0; i < score->GetPageCount(); ++i)
        if (CScPage* page = score->GetPage(i)) {
            *maxWidth = qMax(*maxWidth, page->GetWidth());
            *maxHeight = qMax(*maxHeight, page->GetHeight());
            last = page;
        }
    return last;
}

// An open in-place editor stands at the pixels of the old layout: after a zoom or a new arrangement of the
// pages it would cover another place than the one it edits.
void CloseEditors(CScScore* score)
{
    if (CScEdit* edit = score ? score->GetEdit() : nullptr)
        edit->CloseEditWidgets();
}
} // namespace

CMRect CScoreView::GetPageDeviceRect(CScPage* page) const
{
    if (!page)
        return CMRect();
    const CMRect logical(page->GetBasePosX(), page->GetBasePosY(), page->GetBasePosX() + page->GetWidth(),
                         page->GetBasePosY() + page->GetHeight());
    CMRect device = logical;
    m_dc.LPtoDP(&device);
    return device;
}

QScrollBar* CScoreView::GetHorzScrollBar() const
{
    CFrameView* frame = GetFrameView();
    QScrollArea* area = frame ? frame->GetScrollArea() : nullptr;
    return area ? area->horizontalScrollBar() : nullptr;
}

QScrollBar* CScoreView::GetVertScrollBar() const
{
    CFrameView* frame = GetFrameView();
    QScrollArea* area = frame ? frame->GetScrollArea() : nullptr;
    return area ? area->verticalScrollBar() : nullptr;
}

void CScoreView::SetZoomPercent(int percent)
{
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent != m_dc.GetZoom()) {
        m_dc.SetZoom(percent);
        m_scoreImageStale = true;
        Notify(kNotifyZoom, &percent);
    }
    if (m_viewMode == 3)
        m_rowZoom = percent;
    else if (m_viewMode == 4)
        m_columnZoom = percent;
}

void CScoreView::ArrangePages()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    const int viewWidth = width();
    const int viewHeight = height();
    const int centre = viewWidth / 2;
    bool moved = false;
    int rowX = 0;
    int columnY = 0;
    int index = 0;
    // A row narrower than the view stands in its middle: the frame is never narrower than the viewport, and
    // from the left edge a part score's page fitted to the height would leave the rest of the view empty.
    int rowStart = 20;
    if (m_viewMode == 3) {
        int rowWidth = -40;
        for (int i = 0; i < score->GetPageCount(); ++i) {
            if (CScPage* page = score->GetPage(i))
                rowWidth += page->GetWidth() + 40;
        }
        // Measured against what the scroll area shows whether or not its vertical bar is up, so that the pages
        // stay put when the bar comes or goes and the frame sized to the row afterwards stays within the viewport.
        const CFrameView* frame = GetFrameView();
        const QScrollArea* area = frame ? frame->GetScrollArea() : nullptr;
        const int shownWidth = area ? area->maximumViewportSize().width() -
                                          area->verticalScrollBar()->sizeHint().width() - x()
                                    : viewWidth;
        rowStart = qMax(rowStart, (shownWidth - m_dc.LPtoDP(rowWidth) - 4) / 2);
    }
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (!page)
            continue;
        const int pageWidth = m_dc.LPtoDP(page->GetWidth());
        const int pageHeight = m_dc.LPtoDP(page->GetHeight());
        int x = 0;
        int y = 0;
        switch (m_viewMode) {
        case 0:
        case 1:
            x = m_dc.DPtoLP(AtLeastTwo((viewWidth - pageWidth) / 2));
            y = m_dc.DPtoLP(AtLeastTwo((viewHeight - pageHeight) / 2));
            break;
        case 2:
            // Pages alternate left and right of the centre, 2 pixels either side of it; the pair shown is
            // the visible one.
            x = m_dc.DPtoLP(index % 2 == 0 ? AtLeastTwo(centre - pageWidth - 2) : centre + 2);
            y = m_dc.DPtoLP(AtLeastTwo((viewHeight - pageHeight) / 2));
            break;
        case 3:
            if (index == 0) {
                rowX = m_dc.DPtoLP(rowStart);
                columnY = m_dc.DPtoLP(AtLeastTwo((viewHeight - pageHeight) / 2));
            }
            x = rowX;
            y = columnY;
            rowX += page->GetWidth() + 40;
            break;
        default:
            if (index == 0) {
                rowX = m_dc.DPtoLP(AtLeastTwo((viewWidth - pageWidth) / 2));
                columnY = m_dc.DPtoLP(2);
            }
            x = rowX;
            y = columnY;
            columnY += page->GetHeight() + 40;
            break;
        }
        if (page->GetBasePosX() != x || page->GetBasePosY() != y) {
            page->SetBasePosX(x);
            page->SetBasePosY(y);
            moved = true;
        }
        ++index;
    }
    if (moved)
        m_scoreImageStale = true;
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        Notify(kNotifyPagesArranged, nullptr);
}

void CScoreView::UpdatePageVisibility()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    if (m_viewMode == 2 && m_currentPage % 2 != 0) {
        --m_currentPage;
        Notify(kNotifyPage, &m_currentPage);
    }
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (!page)
            continue;
        bool visible = true;
        if (m_viewMode == 0 || m_viewMode == 1)
            visible = i == m_currentPage;
        else if (m_viewMode == 2)
            visible = i == m_currentPage || i == m_currentPage + 1;
        if (page->IsVisible() != visible) {
            page->SetVisible(visible);
            m_scoreImageStale = true;
        }
    }
    ShowPageIndexOnScrollBar();
}

void CScoreView::ShowPageIndexOnScrollBar()
{
    // In the page-selecting modes the vertical bar counts pages (mode 2: pairs of pages), not pixels.
    QScrollBar* bar = GetVertScrollBar();
    CScScore* score = GetScore();
    if (!bar || !score || (m_viewMode != 0 && m_viewMode != 2))
        return;
    const int count = score->GetPageCount();
    const int steps = m_viewMode == 2 ? (count + 1) / 2 : count;
    const QSignalBlocker blocker(bar);
    bar->setRange(0, qMax(0, steps - 1));
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(m_viewMode == 2 ? m_currentPage / 2 : m_currentPage);
}

void CScoreView::ReArrangePages()
{
    UpdatePageVisibility();
    ArrangePages();
}

void CScoreView::GoToPage(int index, bool force, bool)
{
    CScScore* score = GetScore();
    if (!score || index < 0 || index >= score->GetPageCount())
        return;
    switch (m_viewMode) {
    case 0:
    case 2: {
        const bool shown = m_viewMode == 0 ? index == m_currentPage
                                           : index == m_currentPage || index == m_currentPage + 1;
        if (!shown) {
            m_currentPage = m_viewMode == 2 ? index - index % 2 : index;
            Notify(kNotifyPage, &m_currentPage);
            UpdatePageVisibility();
            RedrawView(CMRect(), true);
        }
        ShowPageIndexOnScrollBar();
        break;
    }
    case 1: {
        if (index == m_currentPage && !force)
            return;
        m_currentPage = index;
        Notify(kNotifyPage, &m_currentPage);
        UpdatePageVisibility();
        ArrangePages();
        RedrawView(CMRect(), true);
        EnsureVisible(0, 0, 50, 50);
        break;
    }
    default:
        break;
    }
}

void CScoreView::ShowPage(int index, bool keepScroll)
{
    CScScore* score = GetScore();
    if (!score || !score->GetPage(index))
        return;
    QScrollBar* h = GetHorzScrollBar();
    QScrollBar* v = GetVertScrollBar();
    const int oldH = h ? h->value() : 0;
    const int oldV = v ? v->value() : 0;
    // The page's corner part that the window holds is scrolled into sight: a page's width of margin around
    // the corner alone lands the corner at the window's far edge when the window is narrower than two pages,
    // showing the page before instead.
    const auto bringIntoSight = [this](const CMRect& page, bool onlyWhenHidden) {
        const QRect shown = visibleRegion().isEmpty() ? rect() : visibleRegion().boundingRect();
        const QRect seen = QRect(page).intersected(shown);
        const int wanted = qMin(page.Width(), shown.width());
        const int wantedHeight = qMin(page.Height(), shown.height());
        if (onlyWhenHidden && seen.width() >= wanted && seen.height() >= wantedHeight)
            return false;
        const int halfWidth = (wanted + 1) / 2;
        const int halfHeight = (wantedHeight + 1) / 2;
        EnsureVisible(page.left() + halfWidth, page.top() + halfHeight, halfWidth, halfHeight);
        return true;
    };
    if (index != m_currentPage) {
        m_currentPage = index;
        Notify(kNotifyPage, &m_currentPage);
        UpdatePageVisibility();
        ArrangePages();
        const CMRect page = GetPageDeviceRect(score->GetPage(m_currentPage));
        // Keeping the place reads the same spot of the new page where pages share one place; where they lie
        // side by side or one under another, the old place shows another page, or only an edge of the one
        // asked for, and that page is brought into view as without the flag (a page picked in the page list
        // showed a strip of it at the window's edge beside the page before).
        if (keepScroll)
            ScrollView(oldH, oldV, true);
        bringIntoSight(page, keepScroll);
        RedrawView(CMRect(), true);
    } else if (keepScroll && bringIntoSight(GetPageDeviceRect(score->GetPage(index)), true)) {
        // The page picked again in the page list after a zoom or a scroll left only its edge in sight.
        RedrawView(CMRect(), true);
    }
    RenderScoreImages();
    RefreshScoreViews(false);
}

void CScoreView::ShowCaretBar()
{
    CScScore* score = GetScore();
    if (score)
        ShowBar(score->GetCurrentBar(false), score->GetCurrentPage(false));
}

void CScoreView::ShowEntryCaretBar()
{
    // A bar hangs under its staff: its page is its system's.
    CScScore* score = GetScore();
    CScBar* bar = score ? score->GetCurrentBar(true) : nullptr;
    CScSystemStaff* line = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = line ? line->GetSystem() : nullptr;
    ShowBar(bar, system ? system->GetPage() : nullptr);
}

void CScoreView::ShowBar(CScBar* bar, CScPage* page)
{
    CScScore* score = GetScore();
    if (!score || !bar || !page)
        return;
    for (int i = 0; i < score->GetPageCount(); ++i)
        if (score->GetPage(i) == page)
            GoToPage(i, false, true);
    // Pages added since the layout was fitted (bars inserted at the end) may lie beyond the frame, where no
    // scrolling reaches: the frame grows to hold the caret's page.
    UpdatePageVisibility();
    ArrangePages();
    const CMRect pageOnView = GetPageDeviceRect(page);
    if (pageOnView.right() + 4 > width() || pageOnView.bottom() + 4 > height())
        SizeFrame(qMax(width(), pageOnView.right() + 4), qMax(height(), pageOnView.bottom() + 4));
    // Choosing the page does not scroll where the pages are laid out together (side by side, in a row, in a
    // column), nor within a page larger than the window: the caret's staff is scrolled into sight, a staff
    // height of room above and below, with the page's whole width when the window holds it and from the
    // bar's start on otherwise.
    const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
    CScSystemStaff* shown = bar->GetSuperSystemStaff();
    const int staffHeight = shown ? shown->GetStaffHeight() : 0;
    const int x = page->GetBasePosX() + origin.x();
    const int y = page->GetBasePosY() + origin.y();
    CMRect staffOnView(x, y - 2 * staffHeight, x + staffHeight, y + staffHeight);
    m_dc.LPtoDP(&staffOnView);
    CFrameView* frame = GetFrameView();
    QScrollArea* area = frame ? frame->GetScrollArea() : nullptr;
    const QSize seen = area ? area->viewport()->size() : size();
    int left = pageOnView.left();
    int right = pageOnView.right();
    if (right - left > seen.width()) {
        left = qMax(pageOnView.left(), staffOnView.left() - staffOnView.Width());
        right = left + seen.width();
    }
    const int top = staffOnView.top();
    const int bottom = qMin(staffOnView.bottom(), top + seen.height());
    EnsureVisible((left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2);
}

void CScoreView::ScrollToCurrentPage(bool useCaret, bool tellWindow)
{
    CScoreDoc* doc = GetScoreDoc();
    CScScore* score = GetScore();
    if (!doc || !score)
        return;
    const bool playing = doc->IsPlayingDoc();
    CScPage* page = playing ? doc->GetShownPage() : score->GetCurrentPage(false);
    if (useCaret) {
        if (CScBar* caretBar = score->GetSettedCaretBar()) {
            if (auto* caretPage = qobject_cast<CScPage*>(caretBar->GetSuperObjectOfKind(ScKind::kPage)))
                page = caretPage;
        }
    }
    if (!page)
        return;
    CMRect target = playing ? CMRect(doc->GetPlayCaretRect()) : CMRect();
    if (target.IsRectNull()) {
        target = score->GetCaretRect();
        if (target.IsRectNull())
            return;
        // The caret is drawn reaching above and below the staff: all of it comes into sight.
        target.NormalizeRect();
        target.setTop(target.top() - kEditCaretReach);
        target.setBottom(target.bottom() + kEditCaretReach);
    }
    target.NormalizeRect();
    const int pageNo = page->GetPageNo();
    if (m_viewMode == 0 || m_viewMode == 2) {
        GoToPage(pageNo, false, false);
        return;
    }
    if (m_viewMode == 1)
        GoToPage(pageNo, false, tellWindow);
    // Where the target is drawn once its page is the one shown.
    m_dc.LPtoDP(&target);
    CFrameView* frame = GetFrameView();
    QScrollArea* area = frame ? frame->GetScrollArea() : nullptr;
    if (!area || !area->horizontalScrollBar() || !area->verticalScrollBar())
        return;
    const QRect seen(QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()),
                     area->viewport()->size());
    if (seen.contains(QRect(target).translated(geometry().topLeft())))
        return;
    // Sideways the view turns a screen width at a time, so that the music that follows stays in sight for a
    // while; the whole target shows with a margin above and below.
    const int w = qMax(1, area->viewport()->width());
    const int blockLeft = qMax(0, target.left()) / w * w;
    EnsureVisible(blockLeft + w / 2, (target.top() + target.bottom()) / 2, w / 2,
                  target.Height() / 2 + kCaretScrollMargin);
}

void CScoreView::EnsureVisible(int x, int y, int xMargin, int yMargin)
{
    CFrameView* frame = GetFrameView();
    QScrollArea* area = frame ? frame->GetScrollArea() : nullptr;
    if (area)
        area->ensureVisible(x + geometry().left(), y + geometry().top(), xMargin, yMargin);
}

void CScoreView::ScrollView(int x, int y, bool keep, bool)
{
    QScrollBar* h = GetHorzScrollBar();
    QScrollBar* v = GetVertScrollBar();
    if (!h || !v)
        return;
    if (!keep && x == 0 && y == 0) {
        h->setValue(0);
        v->setValue(0);
    } else {
        int dx = x;
        int dy = qMin(y, v->maximum());
        if (m_viewMode >= 3) {
            dx = qMax(0, dx);
            dy = qMax(0, dy);
        }
        h->setValue(dx);
        v->setValue(dy);
    }
    RedrawView(CMRect(), true);
    QPoint position(h->value(), v->value());
    Notify(kNotifyScroll, &position);
    m_lastScrollX = h->value();
    m_lastScrollY = v->value();
}

void CScoreView::SizeFrame(int width, int height)
{
    if (CFrameView* frame = GetFrameView())
        frame->SetMinimumForContent(width, height);
    else
        resize(width, height);
}

void CScoreView::FitLayoutToViewMode()
{
    CScScore* score = GetScore();
    if (!score || score->GetPageCount() == 0)
        return;
    const int refIndex = m_savedPage < 0 || m_savedPage >= score->GetPageCount() ? 0 : m_savedPage;
    CScPage* reference = score->GetPage(refIndex);
    if (!reference)
        return;
    int maxWidth = 0;
    int maxHeight = 0;
    CScPage* last = LargestPageSize(score, &maxWidth, &maxHeight);
    const double logical = m_dc.GetResolution();
    const double device = m_dc.GetDeviceResolution();
    CFrameView* frame = GetFrameView();
    switch (m_viewMode) {
    case 0:
    case 2: {
        if (frame)
            frame->FitToViewport();
        QRect v(0, 0, width(), height());
        int refWidth = maxWidth;
        if (m_viewMode == 2) {
            refWidth += maxWidth;
            v.setRight(v.right() - 2);
        }
        v.adjust(2, 2, -2, -2);
        const double zoom = std::min(v.width() * logical * 100.0 / (refWidth * device),
                                     v.height() * logical * 100.0 / (maxHeight * device));
        // With the zoom held (the rulers came or went) the frame takes the pages' size instead.
        if (m_notChangeZoom)
            SizeFrame(m_dc.LPtoDP(refWidth) + 8, m_dc.LPtoDP(maxHeight) + 8);
        else
            SetZoomPercent(static_cast<int>(zoom));
        break;
    }
    case 1:
        if (m_notChangeZoom) {
            SizeFrame(m_dc.LPtoDP(maxWidth) + 8, m_dc.LPtoDP(maxHeight) + 8);
            break;
        }
        SizeFrame(maxWidth / 4 + 16, maxHeight / 4 + 16);
        SetZoomPercent(100);
        break;
    case 3: {
        const int zoom = m_rowZoom > 0 ? m_rowZoom : 100;
        SetZoomPercent(zoom);
        ArrangePages();
        const int w = (last->GetBasePosX() + last->GetWidth()) * zoom / 100;
        SizeFrame(w / 4 + 4 + 20, maxHeight * zoom / 100 / 4 + 4);
        ArrangePages();
        break;
    }
    default: {
        const int zoom = m_columnZoom > 0 ? m_columnZoom : 100;
        SetZoomPercent(zoom);
        ArrangePages();
        const int h = (last->GetBasePosY() + last->GetHeight()) * zoom / 100;
        SizeFrame(maxWidth * zoom / 100 / 4 + 4, h / 4 + 4);
        ArrangePages();
        break;
    }
    }
    if (m_fitMode == 1 || m_fitMode == 2) {
        if (frame)
            frame->FitToViewport();
        const bool byHeight = m_fitMode == 1;
        const double zoom = byHeight ? (height() - 4) * logical * 100.0 / (maxHeight * device)
                                     : (width() - 4) * logical * 100.0 / (maxWidth * device);
        SetZoomPercent(static_cast<int>(zoom));
        ArrangePages();
        if (byHeight)
            SizeFrame((last->GetBasePosX() + last->GetWidth()) * GetZoomPercent() / 100 / 4 + 4 + 20, height());
        else
            SizeFrame(width(), (last->GetBasePosY() + last->GetHeight()) * GetZoomPercent() / 100 / 4 + 4);
        ArrangePages();
    }
}

int CScoreView::NextZoom(int z, bool zoomIn)
{
    if (zoomIn) {
        if (z >= kMaxZoom)
            return kMaxZoom;
        const int step = z >= 200 ? 50 : z >= 100 ? 20 : 10;
        return std::clamp(z + step, kMinZoom, kMaxZoom);
    }
    const int step = z >= 200 ? 50 : z >= 120 ? 20 : 10;
    return std::clamp(z - step, kMinZoom, kMaxZoom);
}

void CScoreView::OnCmd_ChangeZoom(int percent)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    const int old = GetZoomPercent();
    const int wanted = percent >= kMinZoom && percent <= kMaxZoom ? percent : old;
    if (wanted == old)
        return;
    CloseEditors(score);
    if (score->GetPageCount() == 0)
        return;
    int maxWidth = 0;
    int maxHeight = 0;
    CScPage* last = LargestPageSize(score, &maxWidth, &maxHeight);
    // The content in model units at the new zoom; four units make a pixel at 100 %.
    const double s = wanted / 100.0;
    double contentWidth = 0;
    double contentHeight = 0;
    SetZoomPercent(wanted);
    UpdatePageVisibility();
    ArrangePages();
    switch (m_viewMode) {
    case 0:
    case 1:
    case 2:
        contentWidth = (maxWidth + 4 + (m_viewMode == 2 ? maxWidth : 0)) * s;
        contentHeight = (maxHeight + 4) * s;
        break;
    case 3:
        contentWidth = (last->GetBasePosX() + last->GetWidth()) * s + 80;
        contentHeight = (maxHeight + 4) * s;
        break;
    default:
        contentWidth = (last->GetWidth() + 4) * s;
        contentHeight = (last->GetBasePosY() + last->GetHeight()) * s;
        break;
    }
    SizeFrame(static_cast<int>(contentWidth) / 4 + 4, static_cast<int>(contentHeight) / 4 + 4);
    ArrangePages();
    RedrawView(CMRect(), true);
    RefreshScoreViews(false);
}

void CScoreView::StepZoom(bool zoomIn, bool atMouse)
{
    const QRect shown = visibleRegion().boundingRect();
    ZoomStep(zoomIn,
                   atMouse ? mapFromGlobal(QCursor::pos()) : (shown.isEmpty() ? rect().center() : shown.center()));
}

void CScoreView::ZoomStep(bool zoomIn, QPoint mouse, int step)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    const int z = GetZoomPercent();
    const int next = step == kAutoZoomStep ? NextZoom(z, zoomIn) : std::clamp(z + step, kMinZoom, kMaxZoom);
    if (next == z)
        return;
    // The anchor stays where it is: its page and its place on the page, before and after.
    QPoint before(m_dc.DPtoLP(CMPoint(mouse)));
    QPoint inPageBefore;
    CScPage* page = score->GetNearestPage(&before, &inPageBefore);
    if (m_viewMode == 0 || m_viewMode == 2) {
        m_viewMode = 1;
        UpdatePageVisibility();
    }
    m_fitMode = 0;
    OnCmd_ChangeZoom(next);
    if (page) {
        const CMPoint anchor =
            m_dc.LPtoDP(CMPoint(page->GetBasePosX() + inPageBefore.x(), page->GetBasePosY() + inPageBefore.y()));
        if (QScrollBar* h = GetHorzScrollBar(); h && GetVertScrollBar())
            ScrollView(h->value() + anchor.x() - mouse.x(), GetVertScrollBar()->value() + anchor.y() - mouse.y(),
                       true);
    }
    RedrawView(CMRect(), true);
}

void CScoreView::ZoomToRect(const QRect& rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // What the view shows: the scroll area's viewport where the view is larger than it.
    CFrameView* frame = GetFrameView();
    QScrollArea* area = frame ? frame->GetScrollArea() : nullptr;
    const QSize shown = area ? area->viewport()->size() : size();
    const qint64 z = GetZoomPercent();
    const qint64 wanted = qint64(rect.height()) * shown.width() < qint64(shown.height()) * rect.width()
                              ? shown.width() * z / rect.width()
                              : shown.height() * z / rect.height();
    const int next = static_cast<int>(std::clamp<qint64>(wanted, kMinZoom, kMaxZoom));
    if (next != z)
        ZoomStep(true, rect.center(), next - static_cast<int>(z));
}

void CScoreView::SetPageViewMode(int mode, bool force)
{
    if (mode < 0 || mode > 4)
        return;
    if (!force && mode == m_viewMode)
        return;
    CScScore* score = GetScore();
    m_viewMode = mode;
    if (!score)
        return;
    CloseEditors(score);
    m_fitMode = 0;
    UpdatePageVisibility();
    ArrangePages();
    FitLayoutToViewMode();
    if (mode <= 2)
        EnsureVisible(0, 0, 50, 50);
    UpdatePageVisibility();
    ArrangePages();
    m_scoreImageStale = true;
    RedrawView(CMRect(), true);
    RefreshScoreViews(false);
    const int app = ApplicationMode::Get();
    if (app == ApplicationMode::kNone || app == ApplicationMode::kNotation)
        EditorHost::Get()->SetState_PageViewMode(mode);
}

// Fitting the page height lays the pages out in a row, fitting the width in a column; the first page seen
// before stays in sight.
void CScoreView::FitPages(int fitMode, int viewMode)
{
    if (!GetScore())
        return;
    CloseEditors(GetScore());
    const int first = GetFirstVisiblePageIndex();
    m_fitMode = fitMode;
    m_viewMode = viewMode;
    UpdatePageVisibility();
    FitLayoutToViewMode();
    ArrangePages();
    ShowPage(qMax(0, first), false);
    RedrawView(CMRect(), true);
    RefreshScoreViews(false);
}

void CScoreView::on_OnCmd_FitPageHeight_triggered()
{
    FitPages(1, 3);
}

void CScoreView::on_OnCmd_FitPageWidth_triggered()
{
    FitPages(2, 4);
}

void CScoreView::SetModeZoom(int zoom)
{
    if (!GetScore())
        return;
    CloseEditors(GetScore());
    if (m_viewMode == 0 || m_viewMode == 2) {
        m_viewMode = 1;
        const int app = ApplicationMode::Get();
        if (app == ApplicationMode::kNone || app == ApplicationMode::kNotation)
            EditorHost::Get()->SetState_PageViewMode(1);
    }
    SetZoomPercent(zoom);
    UpdatePageVisibility();
    ArrangePages();
    FitLayoutToViewMode();
    RedrawView(CMRect(), true);
    RefreshScoreViews(false);
}

void CScoreView::ApplyPreferenceZoom()
{
    if (m_viewMode == 1 || m_viewMode == 3 || m_viewMode == 4) {
        if (m_viewMode == 1) {
            SetZoomPercent(EditorHost::Get()->GetState_Edit_ScreenZoom());
            RedrawView(CMRect(), true);
        } else {
            SetModeZoom(EditorHost::Get()->GetState_Edit_ScreenZoom());
        }
    }
}

void CScoreView::JumpToPage(int index)
{
    CScScore* score = GetScore();
    CScPage* page = score ? score->GetPage(index) : nullptr;
    if (!page)
        return;
    const CMRect rect = GetPageDeviceRect(page);
    switch (m_viewMode) {
    case 0:
    case 1:
    case 2:
        GoToPage(index, false, false);
        break;
    case 3:
        EnsureVisible(rect.left(), 0, 50, 50);
        break;
    default:
        EnsureVisible(0, rect.top(), 50, 50);
        break;
    }
}

int CScoreView::GetFirstVisiblePageIndex()
{
    CScScore* score = GetScore();
    if (!score)
        return -1;
    const QRect view = visibleRegion().isEmpty() ? rect() : visibleRegion().boundingRect();
    for (int i = 0; i < score->GetPageCount(); ++i)
        if (CScPage* page = score->GetPage(i); page && page->IsVisible() && QRect(GetPageDeviceRect(page)).intersects(view))
            return i;
    return -1;
}

int CScoreView::GetLastVisiblePageIndex()
{
    CScScore* score = GetScore();
    const int first = GetFirstVisiblePageIndex();
    if (!score || first < 0)
        return -1;
    const QRect view = visibleRegion().isEmpty() ? rect() : visibleRegion().boundingRect();
    int result = first;
    for (int i = first + 1; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (!page || !page->IsVisible())
            continue;
        if (!QRect(GetPageDeviceRect(page)).intersects(view))
            break;
        result = i;
    }
    return result;
}

void CScoreView::OnHorzScrollChanged(int)
{
    emit scoreViewChanged(this);
    QScrollBar* h = GetHorzScrollBar();
    QScrollBar* v = GetVertScrollBar();
    if (h && v) {
        QPoint position(h->value(), v->value());
        Notify(kNotifyScroll, &position);
    }
}

void CScoreView::OnVertScrollChanged(int value)
{
    OnHorzScrollChanged(value);
}

void CScoreView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();
        return;
    }
    // Fitted pages beside the scanned page keep the scroll area's own wheel.
    const bool fittedScan =
        ApplicationMode::Get() == ApplicationMode::kScan && (m_viewMode == 0 || m_viewMode == 2);
    if (!GetScore() || !m_startupDrawed || fittedScan) {
        event->ignore();
        return;
    }
    WheelScroll(event);
    // The view sits in the window's scroll area, which would scroll a second time for a turn left to it: the
    // view has done all the turn asks for, a page turn or a scroll.
    event->accept();
}

bool CScoreView::WheelScroll(QWheelEvent* event)
{
    CScScore* score = GetScore();
    QScrollBar* h = GetHorzScrollBar();
    QScrollBar* v = GetVertScrollBar();
    if (!score || !m_startupDrawed || !h || !v)
        return false;
    const bool scan = ApplicationMode::Get() == ApplicationMode::kScan;
    const QPoint angle = event->angleDelta();
    if (angle.y() == 0 && angle.x() != 0) {
        // Sideways only over the scanned layout, where the score lies beside its page image.
        if (!scan || qAbs(angle.x()) < 15)
            return false;
        const int x = std::clamp(h->value() + (angle.x() < 0 ? qAbs(angle.x()) : -qAbs(angle.x())),
                                 h->minimum(), h->maximum());
        ScrollView(x, v->value(), true);
        return true;
    }
    const int delta = angle.y();
    if (qAbs(delta) < 15)
        return false;
    const int pageCount = score->GetPageCount();
    if (m_viewMode == 0 || m_viewMode == 2) {
        // A fitted page (or pair) has nothing to scroll, so it stands at both of its ends at once and every
        // turn goes to the next or the previous one; the vertical bar counts pages here.
        const int step = m_viewMode == 2 ? 2 : 1;
        const int next = delta < 0 ? m_currentPage + step : m_currentPage - step;
        if (next >= 0 && next < pageCount)
            ShowPage(next, false);
        return true;
    }
    const int pos = v->value();
    const int min = v->minimum();
    const int max = v->maximum();
    bool turned = false;
    if (delta < 0) {
        m_wheelAccumulator = scan ? m_wheelAccumulator + qAbs(delta) : qAbs(delta);
        m_wheelAccumulator = qMin(qMax(m_wheelAccumulator, 120), max);
        if (pos == max && m_currentPage + 1 < pageCount) {
            if (scan) {
                m_wheelAccumulator = max;
            } else if (m_viewMode != 4) {
                ShowPage(m_currentPage + 1, false);
                // The next page is read from its top.
                ScrollView(h->value(), v->minimum(), true);
                m_wheelAccumulator = min;
                turned = true;
            }
        }
    } else {
        if (!scan)
            m_wheelAccumulator = -120;
        if (pos == min && m_currentPage == 0) {
            m_wheelAccumulator = 0;
            return true;
        }
        if (pos == min && m_viewMode != 4) {
            m_wheelAccumulator = max;
            if (!scan) {
                ShowPage(m_currentPage - 1, false);
                // The previous page is shown from its bottom, where the reader left it.
                ScrollBy(0, v->maximum());
                turned = true;
            }
        }
    }
    if (!turned) {
        if (scan)
            ScrollView(h->value(), delta < 0 ? pos + qAbs(delta) : pos - qAbs(delta), true);
        else
            ScrollBy(0, m_wheelAccumulator + 1);
    }
    return turned;
}

void CScoreView::ScrollBy(int dx, int dy)
{
    QScrollBar* h = GetHorzScrollBar();
    QScrollBar* v = GetVertScrollBar();
    if (!h || !v)
        return;
    if (dx == 0 && dy == 0) {
        v->setValue(0);
        return;
    }
    int value = qMin(v->value() + dy, v->maximum());
    if (m_viewMode >= 3)
        value = qMax(0, value);
    if (dy != 0)
        v->setValue(value);
    RedrawView(CMRect(), true);
    update();
    QPoint position(h->value(), v->value());
    Notify(kNotifyScroll, &position);
    m_lastScrollX = h->value();
    m_lastScrollY = v->value();
}

void CScoreView::OnCmd_PageScroll(int id)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    constexpr int kCmdPageUp = 57070;
    constexpr int kCmdPageDown = 57071;
    QScrollBar* h = GetHorzScrollBar();
    QScrollBar* v = GetVertScrollBar();
    if ((id == kCmdPageUp || id == kCmdPageDown) && h && v) {
        const bool down = id == kCmdPageDown;
        // No scroll area around the view takes the key before it, so the view turns it into the page step
        // the area would have made. A fitted page has nothing to scroll: the key goes to the next or the
        // previous page (pair), as the wheel does.
        if (m_viewMode == 0 || m_viewMode == 2) {
            const int step = m_viewMode == 2 ? 2 : 1;
            const int next = down ? m_currentPage + step : m_currentPage - step;
            if (next >= 0 && next < score->GetPageCount())
                ShowPage(next, false);
        } else {
            // A row of pages lower than the window scrolls sideways.
            QScrollBar* bar = m_viewMode == 3 && v->maximum() == 0 ? h : v;
            bar->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                    : QAbstractSlider::SliderPageStepSub);
        }
        if (m_viewMode == 3 && v->maximum() == 0)
            OnHorzScrollChanged(h->value());
        else
            OnVertScrollChanged(v->value());
    }
    RedrawView(CMRect(), true);
}

namespace {
int IndexOfPage(CScScore* score, CScPage* page)
{
    for (int i = 0; page && i < score->GetPageCount(); ++i) {
        if (score->GetPage(i) == page)
            return i;
    }
    return -1;
}
} // namespace

void CScoreView::SaveViewState()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    CScPage* first = score->GetPage(0);
    m_savedViewState.nPageCount = score->GetPageCount();
    m_savedViewState.nFirstPageWidth = first ? first->GetWidth() : 0;
    m_savedViewState.nFirstPageHeight = first ? first->GetHeight() : 0;
    m_savedViewState.nCurrentPage = IndexOfPage(score, score->GetCurrentPage(false));
}

void CScoreView::RestoreViewState()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    CScPage* first = score->GetPage(0);
    if (score->GetPageCount() != m_savedViewState.nPageCount ||
        (first ? first->GetWidth() : 0) != m_savedViewState.nFirstPageWidth ||
        (first ? first->GetHeight() : 0) != m_savedViewState.nFirstPageHeight)
        ReArrangePages();
    // The step took the caret back to where it happened: the view goes along, so that what was undone is in
    // sight.
    const int page = IndexOfPage(score, score->GetCurrentPage(false));
    if (m_savedViewState.nCurrentPage >= 0 && page >= 0 && page != m_savedViewState.nCurrentPage)
        ShowPage(page, false);
    // The scanned page beside the score shows what the step took back or brought again, even where the pages
    // kept their places.
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        Notify(kNotifyPagesArranged, nullptr);
}
