#include "editor/CScoreView.h"

#include "sound/record/MidiInputs.h"

#include "editor/CFrameView.h"
#include "editor/CHRulerView.h"
#include "editor/CScoreDoc.h"
#include "editor/CVRulerView.h"
#include "editor/services/EditorHost.h"
#include "editor/services/ScorePlayerLink.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMQuickDrawImage.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QApplication>
#include <QScrollArea>
#include <QPainter>
#include <QPaintEvent>
#include <QTimerEvent>

namespace {
CScoreView* gWorkingScoreView = nullptr;
CScoreView::ViewNotifyProc gViewNotify = nullptr;
// Drag feedback is drawn once: the paint after a mouse release drops it.
int gOverlayShown = 1;
const QColor kWorkspace(120, 120, 120);
const QColor kLabel(112, 112, 224);
// The interaction kind of the hand keys and the open hand's cursor shape, as the mouse handling uses them.
constexpr int kHandModifierKind = 1;
constexpr int kOpenHandCursor = 17;

// A bar's rectangle in the drawing plane: its own rectangle at its origin on the page, the page where the view
// placed it.
CMRect BarRectOnPage(CScPage* page, CScBar* bar)
{
    CMRect rect = bar->GetBoundRect();
    rect.OffsetRect(CScPage::GetBarOriginOnPage(bar));
    rect.OffsetRect(page->GetBasePosX(), page->GetBasePosY());
    return rect;
}
} // namespace

CScoreView::CScoreView(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("ScoreView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_dc.SetZoom(100);
    m_viewMode = EditorHost::Get()->GetState_PageViewMode();
    if (m_viewMode < 0 || m_viewMode > 4)
        m_viewMode = 0;
    SetWorkingScoreView(this);
    m_timer.start(kTimerMs, this);
}

CScoreView::~CScoreView()
{
    if (gWorkingScoreView == this) {
        SetWorkingScoreView(nullptr);
        MidiInputs::ClearEchoTarget();
    }
}

CScoreView* CScoreView::GetWorkingScoreView()
{
    return gWorkingScoreView;
}

void CScoreView::SetWorkingScoreView(CScoreView* view)
{
    if (gWorkingScoreView && gWorkingScoreView != view && ApplicationMode::Get() == ApplicationMode::kNotation)
        gWorkingScoreView->ClearPlayCaret();
    gWorkingScoreView = view;
    if (view && view->m_startupDrawed && view->m_scoreImage.isNull())
        view->RenderScoreImages();
}

void CScoreView::SetViewNotifyCallback(ViewNotifyProc proc)
{
    gViewNotify = proc;
}

void CScoreView::Notify(unsigned kind, void* data)
{
    if (gViewNotify)
        gViewNotify(kind, data);
}

CFrameView* CScoreView::GetFrameView() const
{
    return qobject_cast<CFrameView*>(parentWidget());
}

CScoreDoc* CScoreView::GetScoreDoc() const
{
    CFrameView* frame = GetFrameView();
    return frame ? frame->GetScoreDoc() : nullptr;
}

CScScore* CScoreView::GetScore() const
{
    CScoreDoc* doc = GetScoreDoc();
    return doc ? doc->GetCurrentScore() : nullptr;
}

void CScoreView::BindScoreEdit(CScoreDoc* doc)
{
    if (doc)
        doc->SetScoreView(this);
    m_scoreImageStale = true;
}

// ---- painting ------------------------------------------------------------------------------------------------

void CScoreView::RedrawView(const CMRect&, bool relayout)
{
    if (relayout)
        m_scoreImageStale = true;
    update();
    UpdateRulers();
    emit scoreViewChanged(this);
}

void CScoreView::UpdateRulers()
{
    CFrameView* frame = GetFrameView();
    if (!frame)
        return;
    if (QWidget* ruler = frame->GetVRulerView(); ruler && ruler->isVisible())
        ruler->update();
    if (QWidget* ruler = frame->GetHRulerView(); ruler && ruler->isVisible())
        ruler->update();
}

void CScoreView::Refresh(bool)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    if (score->GetPagesReset()) {
        const int count = score->GetPageCount();
        const int clamped = qBound(0, m_currentPage, qMax(0, count - 1));
        if (clamped != m_currentPage) {
            m_currentPage = clamped;
            Notify(kNotifyPage, &m_currentPage);
        }
        UpdatePageVisibility();
        ArrangePages();
        m_scoreImageStale = true;
        // The main window's page buttons count the pages of the score shown: a part score has its own.
        if (CFrameView* frame = GetFrameView()) {
            QScrollArea* area = frame->GetScrollArea();
            if (area && area->metaObject()->indexOfSlot("setPagesCount(int)") >= 0)
                QMetaObject::invokeMethod(area, "setPagesCount", Q_ARG(int, count));
        }
        score->SetPagesReset(false);
    }
    if (!score->GetRefreshRect().IsRectEmpty())
        RedrawView(score->GetRefreshRect(), false);
}

void CScoreView::RefreshScoreViews(bool flag)
{
    Refresh(flag);
    if (m_friendScoreView)
        m_friendScoreView->Refresh(flag);
}

void CScoreView::RenderScoreImages()
{
    CScoreDoc* doc = GetScoreDoc();
    CScScore* score = GetScore();
    if (!doc || !score || width() <= 0 || height() <= 0)
        return;
    for (CMOffscreenDC* image : {&m_scoreImage, &m_overlayImage}) {
        if (!image->isNull() && image->size() != size()) {
            image->Release();
            m_scoreImageStale = true;
        }
        if (image->isNull()) {
            image->Create(width(), height());
            if (image == &m_scoreImage)
                m_scoreImageStale = true;
        }
    }
    const CMRect viewRect(0, 0, width() - 1, height() - 1);
    const CMRect refresh = score->GetRefreshRect();
    CMRect area = viewRect;
    if (!m_scoreImageStale) {
        if (refresh.IsRectEmpty()) {
            score->SetRefreshRect(nullptr);
            return;
        }
        CMRect device = refresh;
        m_dc.LPtoDP(&device);
        device.InflateRect(2, 2);
        if (!area.IntersectRect(device, viewRect)) {
            score->SetRefreshRect(nullptr);
            return;
        }
    }
    // Drawing places the marks anew; one whose place changed marks where it stood and where it stands now,
    // which may lie outside the area drawn: that is drawn once more, so no old pixels stay behind.
    for (int pass = 0; pass < 2; ++pass) {
        score->SetRefreshRect(nullptr);
        CMDC dc;
        dc.CopyMapping(m_dc);
        if (dc.BeginPaint(&m_scoreImage, viewRect)) {
            dc.setCompositionMode(QPainter::CompositionMode_Source);
            dc.setClipRect(area);
            // The workspace around the pages (the theme's desktop); the document paints the paper and the
            // ink.
            CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
            if (theme->GetDesktopImageName().isEmpty()) {
                dc.fillRect(area, QColor(theme->GetDesktopColor()));
            } else {
                CMRect desktop = area;
                dc.DPtoLP(&desktop);
                theme->DrawDesktop(&dc, desktop);
            }
            dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
            dc.SetAntialiasing(true);
            // A partial render hands the score the area as its clip, so only what meets it is drawn again.
            CMRect clip = area;
            dc.DPtoLP(&clip);
            doc->DrawScore(&dc, m_viewMode, area == viewRect ? nullptr : &clip);
            dc.EndPaint();
        }
        const CMRect moved = score->GetRefreshRect();
        if (moved.IsRectEmpty())
            break;
        CMRect device = moved;
        m_dc.LPtoDP(&device);
        device.InflateRect(2, 2);
        CMRect again;
        if (!again.IntersectRect(device, viewRect))
            break;
        CMRect covered;
        covered.UnionRect(&area, &again, false);
        if (covered == area)
            break;
        area = again;
        // The paint under way copies only its own area to the screen; the rest is copied by the next.
        update(again);
    }
    m_scoreImageStale = false;
    score->SetRefreshRect(nullptr);
}

void CScoreView::paintEvent(QPaintEvent* event)
{
    CScoreDoc* doc = GetScoreDoc();
    CScScore* score = GetScore();
    if (!doc || !score) {
        QPainter painter(this);
        painter.fillRect(rect(), kWorkspace);
        return;
    }
    const bool emptyWorkspace = EditorHost::Get()->IsEmptyWorkspace();
    if (!emptyWorkspace) {
        // Texts move before the render, so the image shows them where they end: clear of the labels as this
        // paint places them (a zoom or a scroll moved them since the last one).
        PlaceBarNumbers();
        KeepTextsClearOfBarNumbers();
        RenderScoreImages();
    }
    {
        QPainter painter(this);
        // Only what is in sight is copied: in the row and column modes the view is as large as all pages.
        QRect area = event->rect();
        if (!visibleRegion().isEmpty())
            area &= visibleRegion().boundingRect();
        painter.setClipRect(area);
        if (emptyWorkspace) {
            painter.fillRect(area, kWorkspace);
        } else {
            // The score image is opaque (workspace and paper), so it is copied, not blended.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(area.topLeft(), m_scoreImage, area);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (gOverlayShown != 1)
                gOverlayShown = 1;
            else if (m_overlayDirty)
                painter.drawImage(area.topLeft(), m_overlayImage, area);
            DrawPageNumbers(&painter);
            DrawBarNumbers(&painter);
            DrawStaffNames(&painter);
            m_editCaretRect.SetRectEmpty();
            DrawEditCaret(&painter);
            if (!m_playCaretRect.IsRectEmpty()) {
                CMRect band = m_playCaretRect;
                band.DeflateRect(1, 1);
                painter.fillRect(QRect(band), PlayCaretColour());
            }
        }
        if (m_showVerticalGuide || m_showHorizontalGuide) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            if (m_showVerticalGuide)
                painter.drawLine(m_guidePoint.x(), 0, m_guidePoint.x(), height() - 1);
            if (m_showHorizontalGuide)
                painter.drawLine(0, m_guidePoint.y(), width() - 1, m_guidePoint.y());
        }
    }
    if (m_overlayDirty && !m_overlayImage.isNull())
        m_overlayImage.FillColor();
    m_overlayDirty = false;
    m_startupDrawed = true;
}

bool CScoreView::CanDrawLabels() const
{
    CScScore* score = GetScore();
    const int mode = ApplicationMode::Get();
    return score && !IsEditBlocked() &&
           (mode == ApplicationMode::kNotation || mode == ApplicationMode::kNotationAlternate);
}

void CScoreView::DrawBarNumbers(QPainter* painter)
{
    if (m_barNumberLabels.isEmpty())
        return;
    const int zoom = GetZoomPercent();
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(qMax(1, zoom * (zoom < 100 ? 7 : 10) / 100));
    painter->setFont(font);
    painter->setPen(kLabel);
    for (const auto& label : m_barNumberLabels)
        painter->drawText(label.first.bottomLeft(), label.second);
}

void CScoreView::PlaceBarNumbers()
{
    m_drawnBarNumbers.clear();
    m_barNumberLabels.clear();
    CScScore* score = GetScore();
    if (!CanDrawLabels() || !EditorHost::Get()->GetState_MeasNumVisible())
        return;
    const QRect view = visibleRegion().isEmpty() ? rect() : visibleRegion().boundingRect();
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (!page || !page->IsVisible())
            continue;
        const QRect shownPage = QRect(GetPageDeviceRect(page)).intersected(view);
        if (shownPage.width() <= 19 || shownPage.height() <= 19)
            continue;
        for (int k = 0; k < page->GetSystemCount(); ++k) {
            CScSystem* system = page->GetSystemAt(k);
            // The numbers stand above the first visible staff of the system whose label band is on the page.
            for (int n = 0; system && n < system->GetSystemStaffCount(); ++n) {
                CScSystemStaff* staff = system->GetSystemStaffAt(n);
                CScBar* first = staff && staff->IsVisible() ? staff->GetBarAt(0) : nullptr;
                if (!first)
                    continue;
                CMRect firstRect = BarRectOnPage(page, first);
                m_dc.LPtoDP(&firstRect);
                const QRect band(firstRect.left(), firstRect.top() - 15, firstRect.Width(), 10);
                if (!shownPage.contains(band))
                    continue;
                for (int b = 0; b < staff->GetBarCount(); ++b) {
                    CScBar* bar = staff->GetBarAt(b);
                    const QString text = GetBarLabel(bar);
                    if (text.isEmpty())
                        continue;
                    CMRect rect = BarRectOnPage(page, bar);
                    m_dc.LPtoDP(&rect);
                    if (rect.Width() <= 19 || !QRect(rect).intersects(shownPage))
                        continue;
                    const int left = rect.left() - (bar->GetClefType() == 6 ? 7 : 5);
                    // The clef a system opens with reaches above the staff (a treble clef's curl two line
                    // spaces): the number of its bar stands over the clef, not on it.
                    const int overClef = b == 0 && bar->GetClefType() != 0 ? m_dc.LPtoDP(2 * bar->GetLineSpace()) : 0;
                    const QRect label(left, rect.top() - 13 - overClef, 20, 10);
                    if (shownPage.contains(label)) {
                        m_barNumberLabels.append({label, text});
                        m_drawnBarNumbers.insert(bar, label);
                    }
                }
                break;
            }
        }
    }
}

void CScoreView::DrawStaffNames(QPainter* painter)
{
    m_drawnStaffNames.clear();
    CScScore* score = GetScore();
    if (!CanDrawLabels() || !CDlgPreference_General::GetState_StaffNameVisible())
        return;
    const int zoom = GetZoomPercent();
    CMFont font;
    font.SetDeviceFont(CMString("Verdana"), (zoom < 100 ? 7 : 10) + zoom / 100, nullptr, 0);
    painter->setFont(font.GetFont());
    painter->setPen(kLabel);
    const QRect view = visibleRegion().isEmpty() ? rect() : visibleRegion().boundingRect();
    const int above = zoom < 100 ? 27 * zoom / 100 : 27;
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (!page || !page->IsVisible())
            continue;
        const QRect shownPage = QRect(GetPageDeviceRect(page)).intersected(view);
        if (shownPage.width() <= 19 || shownPage.height() <= 19)
            continue;
        for (int k = 0; k < page->GetSystemCount(); ++k) {
            CScSystem* system = page->GetSystemAt(k);
            for (int n = 0; system && n < system->GetSystemStaffCount(); ++n) {
                CScSystemStaff* staff = system->GetSystemStaffAt(n);
                CScBar* first = staff && staff->IsVisible() ? staff->GetBarAt(0) : nullptr;
                if (!first)
                    continue;
                CMRect start = BarRectOnPage(page, first);
                m_dc.LPtoDP(&start);
                // Only a staff whose beginning, and the name printed there, lies left of what is in sight.
                if (start.left() >= view.left() + 1)
                    continue;
                const QRect band(view.left() + 5, start.top() - above, 100, 10);
                if (!band.intersects(shownPage))
                    continue;
                const QString name = staff->GetDisplayStaffName();
                if (name.isEmpty())
                    continue;
                painter->drawText(band.bottomLeft(), name);
                m_drawnStaffNames.insert(staff, band);
            }
        }
    }
}

QString CScoreView::GetBarLabel(CScBar* bar) const
{
    CScScore* score = GetScore();
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!score || !bar || (column && !column->IsVisible()))
        return QString();
    // A pickup is bar 0 and goes unnumbered: the first whole bar is bar 1, as the go-to-bar command counts.
    if (!score->IsFirstBarPickup())
        return QString::number(bar->GetBarNo() + 1);
    return bar->GetBarNo() == 0 ? QString() : QString::number(bar->GetBarNo());
}

void CScoreView::DrawPageNumbers(QPainter* painter)
{
    CScScore* score = GetScore();
    if (!CanDrawLabels() || !EditorHost::Get()->GetState_PageNumVisible())
        return;
    const int zoom = GetZoomPercent();
    // The number is an overlay of the view, sized in screen pixels whatever the page's mapping.
    CMFont font;
    font.SetDeviceFont(CMString("Verdana"), (zoom < 100 ? 9 : 12) + zoom / 100, nullptr, 0);
    painter->setFont(font.GetFont());
    painter->setPen(kLabel);
    const QRect view = visibleRegion().isEmpty() ? rect() : visibleRegion().boundingRect();
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (!page || !page->IsVisible())
            continue;
        const CMRect device = GetPageDeviceRect(page);
        const QRect shown = QRect(device).intersected(view);
        if (shown.width() <= 19 || shown.height() <= 19)
            continue;
        // The number sits in the page's lower left corner, just inside the paper.
        painter->drawText(QPoint(device.left() + 3, device.bottom() - 5), QString::number(i + 1));
    }
}

void CScoreView::DrawEditCaret(QPainter* painter)
{
    // The caret shows where the keyboard's notes go: only in the working view of the active window, and only
    // while nothing is selected and no in-place editor is open (those take the keys instead).
    CScScore* score = GetScore();
    if (!score || !isActiveWindow() || !m_editEnableState || !m_enableCaretShow ||
        GetWorkingScoreView() != this || !CanShowCaret())
        return;
    CMRect caret = score->GetCaretRect();
    if (caret.IsRectNull())
        return;
    CScBar* bar = score->GetCurrentBar(false);
    auto* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page || !page->IsVisible())
        return;
    caret.NormalizeRect();
    caret.setRight(caret.left() + kEditCaretWidth);
    caret.setTop(caret.top() - kEditCaretReach);
    caret.setBottom(caret.bottom() + kEditCaretReach);
    CMRect device = caret;
    m_dc.LPtoDP(&device);
    if (!QRect(device).intersects(GetPageDeviceRect(page)) || device == m_editCaretRect)
        return;
    m_editCaretRect = device;
    // A band of the caret's thickness down the caret's left edge, in the colour the preferences chose.
    CMRect band(caret.left(), caret.top(), caret.left() + kEditCaretThickness, caret.bottom());
    m_dc.LPtoDP(&band);
    painter->fillRect(QRect(band), QColor(CDlgPreference_General::GetState_EditCaretBrush().GetColor()));
}

CMDC* CScoreView::GetOverlayDC()
{
    if (m_overlayImage.isNull() || m_overlayImage.size() != size()) {
        m_overlayImage.Release();
        m_overlayImage.Create(width(), height());
    }
    auto* dc = new CMDC();
    dc->CopyMapping(m_dc);
    if (!m_overlayImage.isNull() && dc->BeginPaint(&m_overlayImage, CMRect(0, 0, width() - 1, height() - 1))) {
        dc->SetAntialiasing(true);
        m_overlayDirty = true;
    }
    return dc;
}

void CScoreView::ReleaseOverlayDC(CMDC* dc)
{
    if (!dc)
        return;
    if (dc->isActive())
        dc->EndPaint();
    delete dc;
}

// ---- play caret and timer ------------------------------------------------------------------------------------

void CScoreView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        TimerTick();
    event->accept();
}

void CScoreView::TimerTick()
{
    ScorePlayerLink* player = ScorePlayerLink::Get();
    if (player)
        player->ServiceOutput();
    // A left press in a score or image view owns the view until its release: the caret, the scrolling and
    // the end of playback wait for it. A press whose release went elsewhere (a dialog it opened) holds
    // nothing once the button is up.
    if (IsMouseDown() && (QApplication::mouseButtons() & Qt::LeftButton))
        return;
    UpdateHandFromModifiers();
    CScoreDoc* doc = GetScoreDoc();
    // Without a document there is nothing to follow; the application goes on.
    if (!doc)
        return;
    PublishEchoTarget();
    if (player && doc->IsRecording())
        TakeRecordedEvents();
    if (player && doc->IsPlayingDoc()) {
        int kind = -1;
        bool ended = false;
        while (player->TakeStatus(&kind))
            ended = ended || kind == ScorePlayerLink::kStatusEnd;
        if (ended) {
            if (EditorHost::Get()->GetState_RepeatPlay() && !doc->IsRecording())
                doc->RestartPlay();
            else
                doc->StopPlay();
        } else {
            int bar = -1;
            int time = 0;
            player->GetPosition(&bar, &time);
            doc->SetPlayBar(bar);
            doc->SetPlayTime(time);
        }
    }
    if (isVisible())
        RepaintRulersIfNeeded();
    if (doc->IsPlayingDoc() && doc->GetPlayBarIndex() != -1) {
        if (QApplication::mouseButtons() == Qt::LeftButton) {
            ClearPlayCaret();
            m_playCaretShown = false;
        } else {
            PlayCaretTick();
            m_playCaretShown = true;
            FollowPlayPosition();
        }
        update();
    } else if (!m_playCaretRect.IsRectNull()) {
        ClearPlayCaret();
        update();
    }
}

void CScoreView::UpdateHandFromModifiers()
{
    // The hand shows as soon as its keys are held, before the mouse moves; a press then drags the view.
    if (CShortKeyPress::CheckModifierKind(static_cast<int>(QApplication::keyboardModifiers()), kHandModifierKind) ||
        EditorHost::Get()->IsDragMode()) {
        ScEditorHost::Get()->SetBusyCursor(kOpenHandCursor);
        m_mouseState = kMouseHand;
        return;
    }
    // Once the keys are let go the hand goes, unless the view gives it for its own reasons (a play, a locked
    // score or a view that only shows pages), which the next mouse move sets again.
    const CScoreDoc* doc = GetScoreDoc();
    if (m_mouseState == kMouseHand && !(doc && doc->IsPlayingDoc()) && !IsEditBlocked() &&
        (ApplicationMode::Get() != ApplicationMode::kNone || EditorHost::Get()->IsEditingEnabled()))
        m_mouseState = kMouseIdle;
}

void CScoreView::RepaintRulersIfNeeded()
{
    CFrameView* frame = GetFrameView();
    if (!frame)
        return;
    if (CVRulerView* ruler = frame->GetVRulerView(); ruler && ruler->isVisible() && ruler->IsPlayMarkerMoved())
        ruler->update();
    if (CHRulerView* ruler = frame->GetHRulerView(); ruler && ruler->isVisible() && ruler->UpdateMargins())
        ruler->update();
}

void CScoreView::ClearPlayCaret()
{
    m_playCaretRect.SetRectEmpty();
}

void CScoreView::PlayCaretTick()
{
    CScoreDoc* doc = GetScoreDoc();
    if (!EditorHost::Get()->GetState_TracePlayPosition() || !doc || !doc->IsPlayingDoc() || !GetScore())
        return;
    CScPage* page = doc->GetShownPage();
    const QRect position = doc->GetPlayCaretRect();
    if (!page || !page->IsVisible() || position.isNull()) {
        ClearPlayCaret();
        return;
    }
    CMRect caret(position.left(), position.top() - 40, position.left() + kPlayCaretWidth,
                 position.top() + position.height() + 40);
    CMRect device = caret;
    m_dc.LPtoDP(&device);
    const CMRect pageRect = GetPageDeviceRect(page);
    if (!QRect(device).intersects(pageRect)) {
        ClearPlayCaret();
        return;
    }
    device.InflateRect(1, 1);
    if (device == m_playCaretRect)
        return;
    // The caret is painted from its rectangle on every paint (the overlay is cleared by each paint, and a
    // caret that stands still must stay in sight).
    m_playCaretRect = device;
}

void CScoreView::FollowPlayPosition()
{
    CScoreDoc* doc = GetScoreDoc();
    if (!EditorHost::Get()->GetState_TracePlayPosition() || !doc || !doc->IsPlayingDoc() || !GetScore())
        return;
    CScPage* page = doc->GetShownPage();
    if (!page)
        return;
    if (m_viewMode == 0 || m_viewMode == 2) {
        GoToPage(page->GetPageNo(), false, false);
        return;
    }
    if (m_viewMode == 1)
        GoToPage(page->GetPageNo(), false, false);
    PlayCaretTick();
    CFrameView* frame = GetFrameView();
    QScrollArea* area = frame ? frame->GetScrollArea() : nullptr;
    if (!area || m_playCaretRect.IsRectEmpty())
        return;
    // The view turns a screen width at a time, so the music read next stays in sight for a while.
    const int w = qMax(1, area->width());
    const QPoint target = mapTo(frame, QPoint(m_playCaretRect.left(), m_playCaretRect.bottom()));
    area->ensureVisible(target.x() / w * (2 * w), target.y() + 50, 50, 50);
}
