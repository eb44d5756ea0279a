/*
 * Draws a page's height, margins and scale in a narrow widget, and turns drags on its margin lines
 * into margin changes on the page. UpdateGeometry takes the page rectangle and margins from the
 * frame's view, RenderImage turns them into a cached image, and paintEvent runs both before it
 * draws the mark. Drawing and hit testing share that geometry, so a line is grabbed where it was
 * last computed. The hover zone ties the two sides together: while it is not 0 the geometry stays
 * frozen, and a drag has to clear it briefly to see its own change.
 */
#include "editor/CVRulerView.h"

#include "editor/CFrameView.h"
#include "editor/CLyricsCtrlView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/core/CMString.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditWidgets.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScPage.h"

#include <QLinearGradient>

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kBackground(232, 232, 232);
const QColor kFrameLight(206, 206, 206);
const QColor kFrameDark(108, 108, 108);
const QColor kMarginLine(127, 127, 127);
const QColor kMarker(228, 0, 75);
constexpr int kHitDistance = 2;

// The band's pieces, drawn here rather than read from pictures: a rounded cap above and below the page, a
// dark groove over the whole page and a lighter inlay between the margin lines, both shaded across the band
// so that the scale reads as engraved into it.
void DrawCap(QPainter* painter, const QRect& area, bool top)
{
    QLinearGradient shade(area.topLeft(), area.topRight());
    shade.setColorAt(0, QColor(70, 70, 70));
    shade.setColorAt(1, QColor(30, 30, 30));
    painter->setPen(Qt::NoPen);
    painter->setBrush(shade);
    // The shape is stretched by its own height towards the page, so that only the outer corners
    // look round. RenderImage paints the groove over the inner ones afterwards, so the caps have
    // to be drawn first.
    const int r = area.height();
    painter->drawRoundedRect(area.adjusted(0, top ? 0 : -r, 0, top ? r : 0), 3, 3);
    painter->setBrush(Qt::NoBrush);
}

void FillColumn(QPainter* painter, const QRect& area, const QColor& edge, const QColor& middle)
{
    // Nothing is left to fill when the two margin lines meet, as they do for a chord name.
    if (area.height() <= 0)
        return;
    QLinearGradient shade(area.topLeft(), area.topRight());
    shade.setColorAt(0, edge);
    shade.setColorAt(0.35, middle);
    shade.setColorAt(1, edge.darker(130));
    painter->fillRect(area, shade);
}

} // namespace

CVRulerView::CVRulerView(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("widget_VRulerView"));
    // Without tracking, moves would arrive only while a button is held, and neither the mark nor
    // the hover zone would follow the mouse.
    setMouseTracking(true);
    setMinimumSize(CFrameView::kRulerThickness, 0);
    setMaximumSize(CFrameView::kRulerThickness, QWIDGETSIZE_MAX);
}

CVRulerView::~CVRulerView()
{
    // A ruler destroyed in the middle of a drag still closes the transaction its press opened.
    EndDrag();
}

CFrameView* CVRulerView::GetFrame() const
{
    // The ruler has to be a direct child of the frame. Under any other parent this is null, and
    // the view, the page and the unit come out null or 0 with it.
    return qobject_cast<CFrameView*>(parentWidget());
}

CScoreView* CVRulerView::GetView() const
{
    CFrameView* frame = GetFrame();
    return frame ? frame->GetScoreView() : nullptr;
}

CScPage* CVRulerView::GetPage() const
{
    CFrameView* frame = GetFrame();
    CScoreView* view = GetView();
    CScoreDoc* doc = frame ? frame->GetScoreDoc() : nullptr;
    CScScore* score = frame ? frame->GetCurrentScore() : nullptr;
    if (!view || !doc || !score)
        return nullptr;
    // The scan layout shows the score beside the page image: the ruler follows the first page in sight.
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        return score->GetPage(view->GetFirstVisiblePageIndex());
    return doc->GetShownPage();
}

double CVRulerView::GetUnit(bool metric) const
{
    CFrameView* frame = GetFrame();
    CScoreView* view = GetView();
    CScScore* score = frame ? frame->GetCurrentScore() : nullptr;
    if (!view || !score)
        return 0;
    const double inch = view->GetMDC()->LPtoDPD(view->GetMDC()->GetResolution());
    // The view may draw staves at another size than the print; the ruler measures the paper.
    CScScoreHeadSize* size = score->GetHeadSize();
    const float print = size ? size->GetPrintStaffSize() : 0.0f;
    // With no head size or a print size of 0 the ratio is 1. For example, at 96 pixels per inch, a
    // staff shown at 7 mm but printed at 3.5 mm gives a ratio of 2, so a paper inch takes 192
    // pixels.
    const float ratio = size && print > 0 ? size->GetViewportStaffSizeMM() / print : 1.0f;
    const double u = inch * static_cast<double>(ratio);
    return metric ? u / 2.54 : u;
}

bool CVRulerView::UpdateGeometry()
{
    // A line under the mouse must not move away before it is grabbed, so the last geometry is kept
    // while a zone is hot.
    if (m_hoverZone != 0)
        return false;
    const CMRect oldRect = m_pageRect;
    const int oldTop = m_topMargin;
    const int oldBottom = m_bottomMargin;
    // Cleared first, so that without a view or a visible page the rectangle stays null: no band is
    // drawn, no mark is shown and no line can be hit.
    m_pageRect = CMRect();
    m_topMargin = 0;
    m_bottomMargin = 0;
    m_editorKind = 0;
    CScoreView* view = GetView();
    CScPage* page = GetPage();
    CFrameView* frame = GetFrame();
    CScScore* score = frame ? frame->GetCurrentScore() : nullptr;
    if (view && page && page->IsVisible()) {
        CMRect rect = view->GetPageDeviceRect(page);
        // The view may sit lower in the frame than the ruler.
        rect.OffsetRect(0, view->geometry().top() - geometry().top());
        m_pageRect = rect;
        CScEdit* edit = score ? score->GetEdit() : nullptr;
        ScInPlaceEditor* active = edit ? edit->GetActiveEditWidget() : nullptr;
        // The active editor is known by its interface; the cast finds the widget behind it and
        // gives null when there is none.
        auto* editor = dynamic_cast<QWidget*>(active);
        // Tested before the general case, which would otherwise take a chord box that is a widget.
        // With a page from 100 to 900 the bottom margin becomes 800, so GetBottomLine gives 900 -
        // 800 = 100, the same as the top line.
        if (active && active == edit->GetChordSymbolEdit()) {
            // A chord name's box has no height of the page to show: both lines go to the page's top edge, as
            // the horizontal ruler's boundaries go to its left edge.
            m_topMargin = 0;
            m_bottomMargin = m_pageRect.bottom() - m_pageRect.top();
            m_editorKind = 3;
        } else if (editor) {
            // An open editor's extent, in the ruler's pixels; while lyrics are typed, the strip's: the rows of
            // the staff's verses.
            QRect g(editor->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0)), editor->size());
            if (CLyricsCtrlView* strip = CLyricsCtrlView::GetShown();
                strip && active == edit->GetLyricEdit() && strip->isVisible()) {
                const QRect inView = strip->GetRectInView();
                g = QRect(view->mapTo(window(), inView.topLeft()) - mapTo(window(), QPoint(0, 0)), inView.size());
            }
            // The extent is stored as distances from the page's edges, like real margins, so
            // drawing and hit testing need no special case. With a page from 100 to 900 and an
            // editor on rows 300 to 339, the margins are 200 and 561 and the lines fall on 300 and
            // 339.
            m_topMargin = g.top() - m_pageRect.top();
            m_bottomMargin = m_pageRect.bottom() - g.bottom();
        } else {
            m_topMargin = view->GetMDC()->LPtoDP(page->GetTopMargin());
            m_bottomMargin = view->GetMDC()->LPtoDP(page->GetBottomMargin());
        }
    }
    // A change of the editor kind alone does not count as a change.
    return m_pageRect != oldRect || m_topMargin != oldTop || m_bottomMargin != oldBottom;
}

void CVRulerView::RenderImage()
{
    CFrameView* frame = GetFrame();
    const bool metric = frame && frame->GetRulerKind() != 0;
    const double u = GetUnit(metric);
    // The unit is compared in thousandths of a pixel, with the metric flag added: 96 pixels per
    // inch give 96000, the matching centimetre 37795 + 1 = 37796.
    const int key[4] = {m_pageRect.Height(), m_topMargin, m_bottomMargin, static_cast<int>(u * 1000) + metric};
    if (std::equal(key, key + 4, m_imageKey))
        return;
    // Stored before the early return below, so that an empty page also counts as rendered and is
    // not tried again at the next paint.
    std::copy(key, key + 4, m_imageKey);
    m_image = QImage();
    m_ticks.clear();
    if (m_pageRect.IsRectNull() || m_pageRect.Height() <= 0)
        return;
    m_image = QImage(kBandWidth, m_pageRect.Height() + 2 * kImageMargin, QImage::Format_RGB32);
    m_image.fill(kBackground);
    QPainter painter(&m_image);
    const QRect area(0, kImageMargin, kBandWidth, m_pageRect.Height());
    DrawCap(&painter, QRect(0, 0, kBandWidth, kImageMargin), true);
    DrawCap(&painter, QRect(0, area.bottom() + 1, kBandWidth, kImageMargin), false);
    FillColumn(&painter, area, QColor(45, 45, 45), QColor(25, 25, 25));
    const int topLine = area.top() + m_topMargin;
    // QRect's bottom is the last row inside, hence the + 1. For a page 800 high with margins of
    // 50, the area covers rows 6 to 805 and the lines fall on 56 and 756.
    const int bottomLine = area.bottom() + 1 - m_bottomMargin;
    FillColumn(&painter, QRect(0, topLine, kBandWidth, bottomLine - topLine).intersected(area),
               QColor(140, 140, 140), QColor(118, 118, 118));
    painter.setPen(kMarginLine);
    painter.drawLine(area.left(), topLine, area.right() - 2, topLine);
    painter.drawLine(area.left(), bottomLine, area.right() - 2, bottomLine);

    // The scale, zero on the top margin line, numbered both ways.
    const int right = area.right() + 1;
    painter.setClipRect(area.adjusted(0, 0, -2, 0));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const RulerTick& tick : MakeRulerTicks(u, topLine, area.top(), area.bottom() + 1, metric)) {
        const int length = tick.kind == RulerTick::kMajor ? 9 : tick.kind == RulerTick::kHalf ? 5 : 2;
        painter.drawLine(right - length, tick.nPos, right, tick.nPos);
        // The zero and the subdivisions carry -1 and get no text.
        if (tick.nNumber > 0) {
            const QString text = QString::number(tick.nNumber);
            const int gap = tick.nNumber < 10 ? 4 : 1;
            painter.drawText(right - gap - metrics.horizontalAdvance(text), tick.nPos - 1, text);
        }
        m_ticks.push_back(tick);
    }
}

void CVRulerView::paintEvent(QPaintEvent*)
{
    // Has to come first: the image and the mark are both placed by the rectangle computed here.
    UpdateGeometry();
    CMDC painter(this);
    DrawRuler(&painter);
    DrawMarker(&painter);
    // The mark stays only while the mouse keeps moving.
    m_markerY = -1;
}

void CVRulerView::DrawRuler(CMDC* dc)
{
    // The background is the drawing utilities' ruler tile; before they exist, its grey.
    if (CMDCUtils* utils = CMDCUtils::GetCMDCUtils())
        utils->FillRulerBackground(dc, CMRect(0, 0, width(), height()));
    else
        dc->fillRect(rect(), kBackground);
    dc->setPen(kFrameLight);
    dc->drawLine(width() - 2, 0, width() - 2, height() - 1);
    dc->setPen(kFrameDark);
    dc->drawLine(width() - 1, 0, width() - 1, height() - 1);
    RenderImage();
    if (!m_image.isNull()) {
        // The image starts kImageMargin above the page, so that its first page row lands on the
        // page's top edge.
        const QRect target(kBandLeft, m_pageRect.top() - kImageMargin, kBandWidth, m_image.height());
        if (target.intersects(rect()))
            dc->drawImage(target.topLeft(), m_image);
    }
}

void CVRulerView::DrawMarker(CMDC* dc)
{
    if (m_markerY >= 0 && !m_pageRect.IsRectNull() && m_markerY >= m_pageRect.top() &&
        m_markerY < m_pageRect.bottom())
        dc->fillRect(QRect(kBandLeft, m_markerY, kBandWidth, 1), kMarker);
}

bool CVRulerView::TrackMouse(QPoint point, int)
{
    // SetMarkerY leaves the old mark alone while the ruler is hidden, but the hover zone is still
    // updated.
    SetMarkerY(point.y());
    m_hoverZone = HitTestMargin(point);
    update();
    return true;
}

void CVRulerView::SetMarkerY(int y)
{
    if (!isVisible())
        return;
    if (m_pageRect.IsRectNull() || y < m_pageRect.top() || y >= m_pageRect.bottom())
        y = -1;
    m_markerY = y;
}

int CVRulerView::HitTestMargin(QPoint point) const
{
    if (m_pageRect.IsRectNull() || point.x() < kBandLeft || point.x() >= kBandLeft + kBandWidth)
        return 0;
    // The top line is tested first and wins where the two reaches overlap: with lines at 100 and
    // 103, y = 102 is within 2 of both and gives 1.
    if (qAbs(point.y() - GetTopLine()) <= kHitDistance)
        return 1;
    if (qAbs(point.y() - GetBottomLine()) <= kHitDistance)
        return 2;
    return 0;
}

void CVRulerView::mousePressEvent(QMouseEvent* event)
{
    CScoreView* view = GetView();
    CFrameView* frame = GetFrame();
    if (!view)
        return;
    // Does nothing while a line is hot, so the press is tested against the lines as they were when
    // the mouse came over them.
    UpdateGeometry();
    // Turns the ruler's y into the view's, the reverse of the offset in UpdateGeometry: with the
    // view 30 pixels lower than the ruler, y = 130 becomes 100. The guide is shown for a press off
    // the lines too.
    view->SetRulerGuidePoint(QPoint(0, event->pos().y() + geometry().top() - view->geometry().top()));
    view->SetVRulerDragging(true);
    view->update();
    m_dragging = true;
    const int zone = HitTestMargin(event->pos());
    m_dragTop = zone == 1;
    m_dragBottom = zone == 2;
    CScScore* score = frame ? frame->GetCurrentScore() : nullptr;
    if (IsDragging() && score && !view->IsEditBlocked()) {
        // The whole drag, however many moves it takes, is one step.
        CMString name = LoadTableString(4, 271);
        // The result is remembered so that EndDrag ends only a process that was started here.
        m_transactionOpen = CScActionProcess::StartProcess(MakeActionCode("CPMa"), score, &name, true);
    } else {
        // With the flags cleared, later moves only carry the guide along and leave the page's
        // margins alone.
        m_dragTop = m_dragBottom = false;
    }
}

void CVRulerView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return;
    TrackMouse(event->pos(), static_cast<int>(event->modifiers()));
    CScoreView* view = GetView();
    if (!view)
        return;
    if (view->IsVRulerDragging()) {
        view->SetRulerGuidePoint(QPoint(0, event->pos().y() + geometry().top() - view->geometry().top()));
        view->update();
    }
    // The drag counts as well as the zone, so the cursor keeps its shape when the mouse leaves the
    // line or the band.
    setCursor(m_hoverZone != 0 || IsDragging() ? Qt::SizeVerCursor : Qt::ArrowCursor);
    CScPage* page = GetPage();
    // The frame cannot be null here, since GetView found its view through it.
    CScScore* score = GetFrame()->GetCurrentScore();
    if (!IsDragging() || !page || !score)
        return;
    const int y = event->pos().y();
    // Counted before the change, so that pages added or removed by the new margin are noticed
    // below.
    const int pages = score->GetPageCount();
    // A margin has to stay above 0 pixels: with the page's top at 100, y = 148 asks for 48 pixels,
    // while y = 100 or less changes nothing and the last margin stands.
    if (m_dragTop && y > m_pageRect.top())
        page->ChangeTopMargin(view->GetMDC()->DPtoLP(y - m_pageRect.top()));
    else if (m_dragBottom && y < m_pageRect.bottom())
        page->ChangeBottomMargin(view->GetMDC()->DPtoLP(m_pageRect.bottom() - y));
    else
        return;
    page->Invalidate();
    // The line follows the mouse even though the mouse is over it.
    m_hoverZone = 0;
    UpdateGeometry();
    // The dragged line becomes the hot one again, whatever TrackMouse found under the mouse.
    m_hoverZone = m_dragTop ? 1 : 2;
    if (score->GetPageCount() != pages) {
        view->UpdatePageVisibility();
        view->ArrangePages();
    }
    view->RedrawView(CMRect(), true);
    update();
}

void CVRulerView::mouseReleaseEvent(QMouseEvent*)
{
    if (CScoreView* view = GetView()) {
        view->SetVRulerDragging(false);
        view->update();
    }
    // Outside the test for the view, so the transaction is closed even when the view is gone.
    EndDrag();
}

void CVRulerView::EndDrag()
{
    m_dragging = false;
    m_dragTop = false;
    m_dragBottom = false;
    if (m_transactionOpen) {
        // Cleared before the call, so that a second EndDrag, from the release or the destructor,
        // cannot end the process twice.
        m_transactionOpen = false;
        CScActionProcess::EndProcess(true, nullptr, nullptr, false);
    }
}
