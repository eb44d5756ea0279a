/*
 * Draws the horizontal ruler and turns drags on its two margin boundaries into page margin
 * changes. Painting first recomputes the page rectangle and indents from the score view, then
 * redraws the cached band if its key changed, and copies it to the widget. Mouse moves feed the
 * mark and the boundary under the pointer, and that boundary freezes the recomputation until it is
 * cleared. A press on a boundary opens an edit transaction, moves change the page, and release or
 * destruction closes it. The ruler and the view are siblings in the frame, so x values are
 * converted between their left edges.
 */
#include "editor/CHRulerView.h"

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/RulerScale.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditWidgets.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScPage.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kGround(232, 232, 232);
const QColor kOutside(25, 25, 25);
const QColor kInside(127, 127, 127);
const QColor kMouseMark(228, 0, 75);
} // namespace

CHRulerView::CHRulerView(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("widget_HRulerView"));
    // Without tracking, moves with no button held would not arrive, and neither the mouse mark nor
    // the resize cursor would follow the pointer.
    setMouseTracking(true);
    // Equal minimum and maximum heights fix the thickness; the width stays free.
    setMinimumSize(0, CFrameView::kRulerThickness);
    setMaximumSize(QWIDGETSIZE_MAX, CFrameView::kRulerThickness);
}

CHRulerView::~CHRulerView()
{
    // A ruler destroyed in the middle of a drag must not leave its transaction open.
    EndDrag();
}

CFrameView* CHRulerView::GetFrame() const
{
    return qobject_cast<CFrameView*>(parentWidget());
}

CScPage* CHRulerView::GetShownPage() const
{
    CFrameView* frame = GetFrame();
    CScoreDoc* doc = frame ? frame->GetScoreDoc() : nullptr;
    CScScore* score = doc ? doc->GetCurrentScore() : nullptr;
    if (!score)
        return nullptr;
    // In scan mode the first visible page counts; in other modes the document names the page. A
    // hidden page gives null either way, and the ruler then shows no band.
    if (ApplicationMode::Get() == ApplicationMode::kScan) {
        for (int i = 0; i < score->GetPageCount(); ++i)
            if (CScPage* page = score->GetPage(i); page && page->IsVisible())
                return page;
        return nullptr;
    }
    CScPage* page = doc->GetShownPage();
    return page && page->IsVisible() ? page : nullptr;
}

bool CHRulerView::UpdateMargins()
{
    // While a boundary is under the mouse, the page rectangle and indents keep their values. The
    // drag code clears the marker for a moment to get past this.
    if (m_nHotMarker != 0)
        return false;
    const CMRect oldRect = m_pageRect;
    const int oldLeft = m_nLeftIndent;
    const int oldRight = m_nRightIndent;
    m_pageRect = CMRect();
    m_nLeftIndent = 0;
    m_nRightIndent = 0;
    CFrameView* frame = GetFrame();
    CScoreView* view = frame ? frame->GetScoreView() : nullptr;
    CScPage* page = view ? GetShownPage() : nullptr;
    if (page) {
        // The view lies right of the vertical ruler: its x plus its left edge is the ruler's x.
        m_pageRect = view->GetPageDeviceRect(page);
        m_pageRect.OffsetRect(view->geometry().left() - geometry().left(), 0);
        m_nLeftIndent = view->GetMDC()->LPtoDP(page->GetLeftMargin());
        m_nRightIndent = view->GetMDC()->LPtoDP(page->GetRightMargin());
        CScScore* score = frame->GetCurrentScore();
        CScEdit* edit = score ? score->GetEdit() : nullptr;
        if (edit && edit->GetActiveEditWidget()) {
            if (ScInPlaceEditor* text = edit->GetTextEdit()) {
                // The grey zone is the open text editor's text area: what is typed wraps there, not at the
                // page margins.
                const QRect area = text->GetTextRect().translated(view->geometry().left() - geometry().left(), 0);
                // Indents are distances inwards from the page's edges: with a page from 100 to 700
                // and text from 160 to 640, both are 60.
                m_nLeftIndent = area.left() - m_pageRect.left();
                m_nRightIndent = m_pageRect.right() - area.right();
            }
            if (edit->GetLyricCtrl() || edit->GetChordSymbolEdit()) {
                // Lyrics and chord symbols have no text area of their own: both boundaries stand on the
                // page's left edge.
                m_nLeftIndent = 0;
                // The right indent takes up the whole page width, so GetRightBoundary comes out at
                // the page's left edge.
                m_nRightIndent = m_pageRect.right() - m_pageRect.left();
            }
        }
    }
    return m_pageRect != oldRect || m_nLeftIndent != oldLeft || m_nRightIndent != oldRight;
}

double CHRulerView::GetPixelsPerUnit(bool metric) const
{
    CFrameView* frame = GetFrame();
    CScoreView* view = frame ? frame->GetScoreView() : nullptr;
    CScScore* score = frame ? frame->GetCurrentScore() : nullptr;
    if (!view || !score)
        return 0;
    // The resolution is the number of logical units in an inch; converted to device units, it
    // gives pixels per inch at the current zoom.
    const double inch = view->GetMDC()->LPtoDPD(view->GetMDC()->GetResolution());
    // The view may draw staves at another size than the print; the ruler shows the paper.
    CScScoreHeadSize* size = score->GetHeadSize();
    const float print = size ? size->GetPrintStaffSize() : 0.0f;
    // A missing or zero print size falls back to 1, which also avoids a division by zero. With 96
    // pixels per inch, a viewport size of 7 and a print size of 3.5, the ratio is 2: 192 pixels
    // per inch, or about 75.6 per centimetre.
    const float ratio = size && print > 0 ? size->GetViewportStaffSizeMM() / print : 1.0f;
    const double u = inch * static_cast<double>(ratio);
    return metric ? u / 2.54 : u;
}

int CHRulerView::HitBoundary(QPoint point) const
{
    // With a band top of 5 and a height of 16, rows 5 to 20 count.
    if (m_pageRect.IsRectNull() || point.y() < kBandTop || point.y() > kBandTop + kBandHeight - 1)
        return 0;
    // Two pixels to either side still hit. The left boundary is tested first, so it wins where
    // both stand on the same spot.
    if (qAbs(point.x() - GetLeftBoundary()) <= 2)
        return 1;
    if (qAbs(point.x() - GetRightBoundary()) <= 2)
        return 2;
    return 0;
}

void CHRulerView::SetMousePos(QPoint point)
{
    if (isVisible()) {
        int mark = point.x();
        // Outside the page the mark is -1, which paints nothing.
        if (m_pageRect.IsRectNull() || mark < m_pageRect.left() || mark > m_pageRect.right())
            mark = -1;
        m_nMouseMark = mark;
    }
    // The boundary is updated even when the ruler is hidden, unlike the mark.
    m_nHotMarker = HitBoundary(point);
    update();
}

void CHRulerView::RenderBand()
{
    const int kind = GetFrame() ? GetFrame()->GetRulerKind() : 0;
    const int key[4] = {m_pageRect.Width(), m_nLeftIndent, m_nRightIndent, kind};
    // The band is redrawn only when the width, an indent or the unit changes. A missing image is
    // accepted just for an empty page; the key starts at -1 values, so the first call gets past
    // this test.
    if (std::equal(key, key + 4, m_bandKey) && (!m_band.isNull() || m_pageRect.IsRectEmpty()))
        return;
    std::copy(key, key + 4, m_bandKey);
    m_band = QImage();
    if (m_pageRect.IsRectEmpty())
        return;
    // The band is 6 pixels wider on each side, so that the boundary lines and numbers at the edges show.
    m_band = QImage(m_pageRect.Width() + 12, kBandHeight, QImage::Format_RGB32);
    m_band.fill(kGround);
    QPainter painter(&m_band);
    const int pageLeft = 6;
    const int pageRight = m_band.width() - 6;
    // Band coordinates start 6 pixels left of the page. A 600 pixel page with indents of 60 makes
    // a 612 pixel band, with the page from 6 to 606 and the margins at 66 and 546.
    const int left = pageLeft + m_nLeftIndent;
    const int right = pageRight - m_nRightIndent;
    painter.fillRect(QRect(pageLeft, 0, pageRight - pageLeft, kBandHeight), kOutside);
    // Margins that meet or cross leave no grey zone.
    if (right > left)
        painter.fillRect(QRect(left, 0, right - left, kBandHeight), kInside);
    painter.setPen(kInside);
    painter.drawLine(left, 0, left, 14);
    painter.drawLine(right, 0, right, 14);

    const bool metric = kind != 0;
    const int bottom = 14;
    // The clip is set after the boundary lines are drawn, so those may reach into the extra pixels
    // while ticks and numbers stay on the page.
    painter.setClipRect(QRect(pageLeft, 0, pageRight - pageLeft, bottom + 1));
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font);
    // The scale starts at the left margin, so its zero moves with that margin.
    for (const RulerTick& tick : MakeRulerTicks(GetPixelsPerUnit(metric), left, pageLeft, pageRight, metric)) {
        const int top = tick.kind == RulerTick::kMajor ? bottom - 9 : tick.kind == RulerTick::kHalf ? bottom - 5 : bottom - 3;
        painter.drawLine(tick.nPos, top, tick.nPos, bottom);
        // Zero gets no number. The others stand to the left of their tick, one pixel clear of it.
        if (tick.nNumber > 0) {
            const QString text = QString::number(tick.nNumber);
            painter.drawText(tick.nPos - metrics.horizontalAdvance(text) - 1, bottom - 3, text);
        }
    }
}

void CHRulerView::paintEvent(QPaintEvent*)
{
    // Recomputing at each paint picks up zoom, scrolling and page changes without a separate
    // notice to the ruler.
    UpdateMargins();
    CMDC painter(this);
    // The background is the drawing utilities' ruler tile; before they exist, its grey.
    if (CMDCUtils* utils = CMDCUtils::GetCMDCUtils())
        utils->FillRulerBackground(&painter, CMRect(0, 0, width(), height()));
    else
        painter.fillRect(rect(), kGround);
    painter.setPen(QColor(206, 206, 206));
    painter.drawLine(0, height() - 2, width() - 1, height() - 2);
    painter.setPen(QColor(108, 108, 108));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    RenderBand();
    // The shift of 6 matches the band's extra pixels, so that its page area lands on the page.
    if (!m_band.isNull())
        painter.drawImage(m_pageRect.left() - 6, kBandTop, m_band);
    if (m_nMouseMark != -1 && m_nMouseMark >= m_pageRect.left() && m_nMouseMark <= m_pageRect.right()) {
        painter.setPen(kMouseMark);
        painter.drawRect(m_nMouseMark, kBandTop, 0, 14);
    }
    // The mark lasts for one paint: a repaint without a new mouse position wipes it.
    m_nMouseMark = -1;
}

void CHRulerView::mousePressEvent(QMouseEvent* event)
{
    CFrameView* frame = GetFrame();
    CScoreView* view = frame ? frame->GetScoreView() : nullptr;
    CScoreDoc* doc = frame ? frame->GetScoreDoc() : nullptr;
    // Playback or a press beside the boundaries leaves the in-place editing as it is.
    if (view && doc && !doc->IsPlayingDoc() && HitBoundary(event->pos()) != 0) {
        // Taking a margin closes what is left of the in-place editing (the lyrics strip, a symbol being
        // placed); an open text editor stays, its area is the grey zone.
        CScScore* score = frame->GetCurrentScore();
        CScEdit* edit = score ? score->GetEdit() : nullptr;
        if (edit && !edit->GetActiveEditWidget()) {
            const CScoreView::CCaretHideGuard guard(view);
            edit->EndEdit(true);
        }
    }
    if (view) {
        // Ruler x becomes view x by adding the ruler's left edge and taking off the view's.
        view->SetGuidePoint(QPoint(event->pos().x() + geometry().left() - view->geometry().left(), 0));
        view->SetVerticalGuide(true);
        view->update();
    }
    const int hit = HitBoundary(event->pos());
    m_bLeftPressed = hit == 1;
    m_bRightPressed = hit == 2;
    if (hit != 0 && frame && frame->GetCurrentScore()) {
        CMString name = LoadTableString(4, 271);
        // The flag holds whether the transaction really opened, so that EndDrag closes nothing
        // that was refused.
        m_bTransactionOpen =
            CScActionProcess::StartProcess(MakeActionCode("CPMa"), frame->GetCurrentScore(), &name, true);
    }
}

void CHRulerView::mouseMoveEvent(QMouseEvent* event)
{
    SetMousePos(event->pos());
    CFrameView* frame = GetFrame();
    CScoreView* view = frame ? frame->GetScoreView() : nullptr;
    if (view && view->IsVerticalGuide()) {
        view->SetGuidePoint(QPoint(event->pos().x() + geometry().left() - view->geometry().left(), 0));
        view->update();
    }
    // During a drag the resize cursor stays even when the pointer leaves the band.
    setCursor(HitBoundary(event->pos()) != 0 || IsDragging() ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (!IsDragging() || !view)
        return;
    CScScore* score = frame->GetCurrentScore();
    CScPage* page = score ? score->GetCurrentPage(false) : nullptr;
    if (!page)
        page = GetShownPage();
    if (!page)
        return;
    const int x = event->pos().x();
    // A boundary stops at the page's edge.
    if (m_bLeftPressed && x > m_pageRect.left()) {
        page->ChangeLeftMargin(view->GetMDC()->DPtoLP(x - m_pageRect.left()));
    } else if (m_bRightPressed && x < m_pageRect.right()) {
        page->ChangeRightMargin(view->GetMDC()->DPtoLP(m_pageRect.right() - x));
    } else {
        return;
    }
    page->Invalidate();
    // The marker is cleared because UpdateMargins would otherwise return at once and the boundary
    // would not follow the pointer. It is then set to the dragged side, even if the pointer has
    // run ahead of the boundary.
    m_nHotMarker = 0;
    UpdateMargins();
    m_nHotMarker = m_bLeftPressed ? 1 : 2;
    view->RedrawView(CMRect(), true);
}

void CHRulerView::mouseReleaseEvent(QMouseEvent*)
{
    CFrameView* frame = GetFrame();
    if (CScoreView* view = frame ? frame->GetScoreView() : nullptr) {
        view->SetVerticalGuide(false);
        view->update();
    }
    EndDrag();
}

// Called on release and from the destructor, also when no drag is under way. The flag is cleared
// before the transaction ends, so a second call cannot end it twice.
void CHRulerView::EndDrag()
{
    m_bLeftPressed = false;
    m_bRightPressed = false;
    if (m_bTransactionOpen) {
        m_bTransactionOpen = false;
        CScActionProcess::EndProcess(true, nullptr, nullptr, false);
    }
}
