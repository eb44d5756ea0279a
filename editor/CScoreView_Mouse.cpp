// The pointer over the score view: the hand tool, the zoom tools, the eraser and the gestures the score
// itself performs on an overlay context, which is where its drag feedback and the previews of the symbol being
// placed are drawn.

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/services/EditorHost.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionRecorder.h"
#include "score/core/KindCode.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace {

bool gMouseDown = false;
QPoint gPressPoint;

constexpr int kOpenHand = 17;
constexpr int kClosedHand = 18;
// No Qt cursor shape: the arrow shows while the cursor counts as set.
constexpr int kBusyArrow = 50316;
// The interaction kind whose modifiers turn the pointer into the hand tool.
constexpr int kHandModifierKind = 1;
// The interaction kind with which a long-rest alias is erased itself, not the long rest it stands for.
constexpr int kAliasItselfKind = 15;
// The note head's accidental and the bar's layout handle as hit parts.
constexpr short kHeadAccidentalPart = 4;
constexpr short kBarLayoutPart = 2;

bool IsShowOnlyMode()
{
    // Before a layout is chosen, with editing switched off in the window, the view only shows the pages.
    return ApplicationMode::Get() == ApplicationMode::kNone && !EditorHost::Get()->IsEditingEnabled();
}

QCursor EraserCursor()
{
    // A small eraser block, slanted, its tip at the hot spot.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(3, 18);
    painter.rotate(-45);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(240, 120, 140));
    painter.drawRect(0, -4, 10, 8);
    painter.setBrush(Qt::white);
    painter.drawRect(10, -4, 8, 8);
    painter.end();
    return QCursor(pixmap, 3, 18);
}

QCursor ZoomSelectCursor()
{
    // A magnifier centred on the hot spot.
    QPixmap pixmap(31, 31);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(QPoint(15, 15), 8, 8);
    painter.drawLine(21, 21, 29, 29);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(QPoint(15, 15), 8, 8);
    painter.end();
    return QCursor(pixmap, 15, 15);
}

bool IsHandModifiers(int modifiers)
{
    return CShortKeyPress::CheckModifierKind(modifiers, kHandModifierKind);
}

// Where a head stands in the score: its bar's place on the pages, through the chord, to the head.
CMPoint HeadOrigin(CScNoteHead* head)
{
    CScStem* chord = head->GetSuperStem();
    CScBar* bar = head->GetSuperBar();
    if (!chord || !bar)
        return CMPoint();
    return bar->GetPositionOnPages() + chord->GetOffsetPoint() + head->GetOffsetPoint();
}

// Hands every chord of the current voice on a page, with its bar, to the visitor until it answers true.
template <typename Visit> void VisitChordsOfCurrentVoice(CScPage* page, Visit visit)
{
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int t = 0; system && t < system->GetSystemStaffCount(); ++t) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(t);
            for (int b = 0; systemStaff && b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(sub);
                    if (chord && !chord->IsDeleted() && chord->IsInCurrentVoice() && visit(bar, chord))
                        return;
                }
            }
        }
    }
}

// The note head of the current voice under a point of the score on a page, null when there is none.
CScNoteHead* FindHeadAt(CScPage* page, CMPoint point)
{
    CScNoteHead* found = nullptr;
    VisitChordsOfCurrentVoice(page, [&](CScBar*, CScStem* chord) {
        for (int h = 0; h < chord->GetNoteHeadCount() && !found; ++h) {
            CScNoteHead* head = chord->GetNoteHead(h);
            if (!head)
                continue;
            CMRect rect = head->GetBoundRect();
            rect.OffsetRect(HeadOrigin(head));
            // The accidental in front of the head belongs to it too.
            CMRect accidental = head->GetVarietyRect();
            accidental.OffsetRect(HeadOrigin(head));
            if (rect.PtInRect(point) || (!accidental.IsRectEmpty() && accidental.PtInRect(point)))
                found = head;
        }
        return found != nullptr;
    });
    return found;
}

// The tie of a note of the current voice drawn under a point of the score on a page, null when there is none.
// A tie's points lie in the absolute frame of its notes: the point is taken there from its chord's place.
CScTie* FindTieAt(CMDC* dc, CScPage* page, CMPoint point)
{
    CScTie* found = nullptr;
    VisitChordsOfCurrentVoice(page, [&](CScBar* bar, CScStem* chord) {
        const CMPoint absolute = point - bar->GetPositionOnPages() + bar->GetAbsolutePos();
        for (int h = 0; h < chord->GetNoteHeadCount() && !found; ++h) {
            CScNoteHead* head = chord->GetNoteHead(h);
            for (int i = 0; head && i < head->GetTieCount() && !found; ++i) {
                CScTie* tie = head->GetTie(static_cast<short>(i));
                QPoint inTie(absolute.x(), absolute.y());
                if (tie && !tie->IsDeleted() && tie->HitPart(dc, &inTie) >= 0)
                    found = tie;
            }
        }
        return found != nullptr;
    });
    return found;
}

// The slur of a chord of the current voice drawn under a point of the score on a page, null when there is none.
// Its points lie in the absolute frame of its notes, as a tie's do.
CScSlur* FindSlurAt(CMDC* dc, CScPage* page, CMPoint point)
{
    CScSlur* found = nullptr;
    VisitChordsOfCurrentVoice(page, [&](CScBar* bar, CScStem* chord) {
        const CMPoint absolute = point - bar->GetPositionOnPages() + bar->GetAbsolutePos();
        for (int i = 0; i < chord->GetSlurCount() && !found; ++i) {
            CScSlur* slur = chord->GetSlur(static_cast<short>(i));
            QPoint inSlur(absolute.x(), absolute.y());
            if (slur && !slur->IsDeleted() && slur->HitPart(dc, &inSlur) >= 0)
                found = slur;
        }
        return found != nullptr;
    });
    return found;
}

// What a bar shown on a page holds under a point of the score (its marks, texts, lyrics and notes), null when
// the point hits none of them. The page's own hit test ends at its system staves, which show the bars but do
// not hold them, so the bars are asked in their own frames.
CScObject* FindBarObjectAt(CMDC* dc, CScPage* page, CMPoint point)
{
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int t = 0; system && t < system->GetSystemStaffCount(); ++t) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(t);
            if (!systemStaff || !systemStaff->IsVisible())
                continue;
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                if (!bar)
                    continue;
                QPoint inBar = point - bar->GetPositionOnPages();
                CScObject* hit = bar->HitTest(dc, &inBar);
                if (hit && hit != bar && !hit->IsDeleted())
                    return hit;
            }
        }
    }
    return nullptr;
}

} // namespace

bool CScoreView::IsMouseDown()
{
    return gMouseDown;
}

void CScoreView::SetMouseDown(bool down)
{
    gMouseDown = down;
}

QPoint CScoreView::GetPressPoint()
{
    return gPressPoint;
}

bool CScoreView::IsEditBlocked() const
{
    CScScore* score = GetScore();
    return !m_editEnableState || (score && score->IsScoreLocked());
}

CMDC* CScoreView::BeginOverlayGesture()
{
    // The score's objects draw their feedback, and the symbol being placed its preview, into the overlay.
    CMDC* dc = GetOverlayDC();
    if (CScScore* score = GetScore()) {
        if (CScEdit* edit = score->GetEdit()) {
            edit->SetEditView(this);
            edit->SetEditViewDC(dc);
        }
    }
    return dc;
}

void CScoreView::EndOverlayGesture(CMDC* dc)
{
    if (CScScore* score = GetScore()) {
        if (CScEdit* edit = score->GetEdit()) {
            if (edit->GetEditViewDC() == dc)
                edit->SetEditViewDC(nullptr);
        }
    }
    ReleaseOverlayDC(dc);
}

bool CScoreView::OnLeftButtonDownBody(QPoint point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score)
        return true;
    // A press ends a lyric search in either application mode.
    if (!score->GetSearchLyricString().IsEmpty()) {
        score->ClearLyricSearchRects();
        score->SetSearchLyricString(CMString());
        score->Invalidate();
        RefreshScoreViews(true);
    }
    gMouseDown = true;
    gPressPoint = point;
    if (GetWorkingScoreView() != this) {
        ScEditorHost::Get()->RestoreCursor();
        return false;
    }
    // No caret while the press works; what it leaves decides whether the caret comes back.
    CCaretHideGuard caretGuard(this);
    if (m_mouseState == kMouseHand || EditorHost::Get()->IsDragMode())
        return true;
    if (IsShowOnlyMode())
        return true;
    setFocus();
    if (HandleZoomTool(point))
        return true;
    CScoreDoc* doc = GetScoreDoc();
    if ((doc && doc->IsPlayingDoc()) || IsEditBlocked())
        return true;
    QPoint notified = point;
    Notify(kNotifyMousePress, &notified);
    if (m_viewStatus == kStatusEraser) {
        ClickActionAt(point, modifiers);
        return true;
    }
    m_mouseState = kMouseScoreGesture;
    QPoint logical = m_dc.DPtoLP(CMPoint(point));
    CMDC* dc = BeginOverlayGesture();
    const bool changed = score->MouseDown(dc, &logical, modifiers);
    EndOverlayGesture(dc);
    if (changed) {
        RefreshScoreViews(true);
        UpdateRulers();
        m_mouseState = kMouseIdle;
        update();
    } else if (!IsRubberBandStart(score, m_dc.DPtoLP(CMPoint(point)))) {
        // Nothing took the press: the release comes at once, so no gesture is left half open.
        OnLeftButtonUpBody(point, modifiers);
    }
    // Otherwise the press was on empty space of a page and the selection waits for the moves of a rubber band;
    // the real release ends it (or clears the selection when the pointer did not move).
    return true;
}

bool CScoreView::OnMiddleButtonDownBody(QPoint point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || GetWorkingScoreView() != this || IsShowOnlyMode() || IsEditBlocked())
        return false;
    CScoreDoc* doc = GetScoreDoc();
    if (doc && doc->IsPlayingDoc())
        return false;
    setFocus();
    QPoint logical = m_dc.DPtoLP(CMPoint(point));
    CMDC* dc = BeginOverlayGesture();
    const bool changed = score->PasteAtMousePoint(dc, &logical, modifiers);
    EndOverlayGesture(dc);
    if (changed) {
        RefreshScoreViews(true);
        UpdateRulers();
    }
    update();
    return changed;
}

bool CScoreView::IsRubberBandStart(CScScore* score, QPoint logical)
{
    if (score->IsEditStatus() || !score->GetSelect() || score->GetSelect()->GetMouseState() != 1)
        return false;
    QPoint inPage;
    return score->GetPageAtPoint(&logical, &inPage) != nullptr;
}

bool CScoreView::OnLeftButtonUpBody(QPoint point, int modifiers)
{
    m_oldMousePos = QPoint(0, 0);
    if (GetWorkingScoreView() != this) {
        ScEditorHost::Get()->RestoreCursor();
        return false;
    }
    gMouseDown = false;
    if (EditorHost::Get()->IsDragMode())
        ScEditorHost::Get()->RestoreCursor();
    CScScore* score = GetScore();
    if (score && !IsEditBlocked()) {
        QPoint logical = m_dc.DPtoLP(CMPoint(point));
        // The gesture's feedback ends with it. A release that comes before the last move was painted would
        // otherwise show that move's band or outline, and leave it standing until the pointer moves again.
        if (!m_overlayImage.isNull())
            m_overlayImage.FillColor();
        CMDC* dc = BeginOverlayGesture();
        const bool changed = score->MouseUp(dc, &logical, modifiers);
        EndOverlayGesture(dc);
        if (changed)
            RefreshScoreViews(true);
    }
    if (m_mouseState == kMouseScoreGesture)
        m_mouseState = kMouseIdle;
    update();
    return true;
}

bool CScoreView::OnMouseMoveBody(QPoint point, int modifiers)
{
    if (GetWorkingScoreView() != this) {
        ScEditorHost::Get()->RestoreCursor();
        return false;
    }
    if ((m_mouseState == kMouseHand || gMouseDown) &&
        (EditorHost::Get()->IsDragMode() || (IsHandModifiers(modifiers) && m_viewStatus == kStatusEdit))) {
        HandMoveTo(point);
        return true;
    }
    CScScore* score = GetScore();
    if (!score)
        return false;
    QPoint notified = point;
    Notify(kNotifyMouseMove, &notified);
    if (m_mouseState != kMouseIdle && m_mouseState != kMouseScoreGesture)
        return false;
    if (IsEditBlocked() || CScoreDoc::GetPlayingDoc())
        return true;
    QPoint logical = m_dc.DPtoLP(CMPoint(point));
    CMDC* dc = BeginOverlayGesture();
    const bool changed = score->MouseMove(dc, &logical, modifiers);
    EndOverlayGesture(dc);
    update();
    if (changed)
        RefreshScoreViews(true);
    return true;
}

void CScoreView::HandMoveTo(QPoint point)
{
    if (!gMouseDown)
        return;
    if (m_oldMousePos == QPoint(0, 0)) {
        // The drag starts from where the view stands now.
        m_oldMousePos = point;
        QScrollBar* h = GetHorzScrollBar();
        QScrollBar* v = GetVertScrollBar();
        m_oldMouseDeltaX = h ? h->value() : 0;
        m_oldMouseDeltaY = v ? v->value() : 0;
        return;
    }
    m_oldMouseDeltaX = qMax(0, m_oldMouseDeltaX + m_oldMousePos.x() - point.x());
    m_oldMouseDeltaY = qMax(0, m_oldMouseDeltaY + m_oldMousePos.y() - point.y());
    ScrollView(m_oldMouseDeltaX, m_oldMouseDeltaY, true);
    // The scroll may have moved the view under the pointer; the next step measures from here.
    m_oldMousePos = point;
    ScEditorHost::Get()->SetBusyCursor(kClosedHand);
}

bool CScoreView::UpdateCursor(QPoint point, int modifiers)
{
    if (GetWorkingScoreView() != this) {
        ScEditorHost::Get()->RestoreCursor();
        return false;
    }
    if (m_mouseState != kMouseZoomIn && m_mouseState != kMouseZoomOut && m_mouseState != kMouseZoomLimit)
        m_mouseState = kMouseIdle;
    ScEditorHost* host = ScEditorHost::Get();
    CScScore* score = GetScore();
    CScoreDoc* doc = GetScoreDoc();
    if (IsHandModifiers(modifiers)) {
        host->SetBusyCursor(kOpenHand);
        m_mouseState = kMouseHand;
        return true;
    }
    if (IsShowOnlyMode()) {
        QScrollBar* h = GetHorzScrollBar();
        QScrollBar* v = GetVertScrollBar();
        const bool canScroll = (h && h->maximum() > 0) || (v && v->maximum() > 0);
        if (canScroll) {
            if (m_viewMode == 0 || m_viewMode == 2 || (m_viewMode == 1 && v && v->singleStep() == 1)) {
                host->RestoreCursor();
            } else {
                host->SetBusyCursor(kBusyArrow);
                m_mouseState = kMouseHand;
            }
        }
        return true;
    }
    if ((doc && doc->IsPlayingDoc()) || IsEditBlocked()) {
        host->SetBusyCursor(kBusyArrow);
        if (m_mouseState == kMouseIdle)
            m_mouseState = kMouseHand;
        return true;
    }
    if (m_viewStatus != kStatusEraser) {
        // The zoom tools keep their own cursor; the eraser's goes with its status.
        if (m_mouseState != kMouseZoomIn && m_mouseState != kMouseZoomOut && m_mouseState != kMouseZoomLimit)
            unsetCursor();
        bool set = false;
        if (score) {
            QPoint logical = m_dc.DPtoLP(CMPoint(point));
            CMDC* dc = BeginOverlayGesture();
            set = score->SetMouseCursor(dc, &logical, modifiers);
            EndOverlayGesture(dc);
        }
        if (!set && ((m_mouseState != kMouseHand && !gMouseDown) || host->IsSelectMode()))
            host->RestoreCursor();
        return true;
    }
    QPoint logical = m_dc.DPtoLP(CMPoint(point));
    QPoint onPage;
    if (score && score->GetPageAtPoint(&logical, &onPage))
        setCursor(EraserCursor());
    else
        unsetCursor();
    return true;
}

bool CScoreView::OnDoubleClickBody(QPoint point, int modifiers)
{
    if (GetWorkingScoreView() != this) {
        ScEditorHost::Get()->RestoreCursor();
        return false;
    }
    CCaretHideGuard caretGuard(this);
    CScScore* score = GetScore();
    m_doubleClickPickedRange = false;
    if (m_mouseState == kMouseHand || EditorHost::Get()->IsDragMode() || HandleZoomTool(point) ||
        m_viewStatus == kStatusEraser || CScoreDoc::GetPlayingDoc() || !score || IsEditBlocked())
        return true;
    QPoint logical = m_dc.DPtoLP(CMPoint(point));
    CMDC* dc = BeginOverlayGesture();
    const bool changed = score->MouseDoubleClick(dc, &logical, modifiers);
    EndOverlayGesture(dc);
    m_doubleClickPickedRange = changed && score->GetSelect() && score->GetSelect()->IsRangeSelectMode();
    if (changed)
        RefreshScoreViews(true);
    m_mouseState = kMouseIdle;
    return true;
}

bool CScoreView::HandleZoomTool(QPoint point)
{
    switch (m_mouseState) {
    case kMouseZoomLimit:
        return true;
    case kMouseZoomIn:
        ZoomToolClick(point);
        if (GetZoomPercent() >= kMaxZoom) {
            m_mouseState = kMouseZoomLimit;
            setCursor(ZoomSelectCursor());
        }
        return true;
    case kMouseZoomOut:
        ZoomStep(false, point);
        if (GetZoomPercent() <= kMinZoom) {
            m_mouseState = kMouseZoomLimit;
            setCursor(ZoomSelectCursor());
        }
        return true;
    default:
        return false;
    }
}

void CScoreView::ZoomToolClick(QPoint point)
{
    if (CScScore* score = GetScore()) {
        if (CScEdit* edit = score->GetEdit())
            edit->CloseEditWidgets();
    }
    // Taking and releasing the overlay context clears what the last gesture left there.
    ReleaseOverlayDC(GetOverlayDC());
    ZoomStep(true, point);
}

void CScoreView::ClickActionAt(QPoint point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    QPoint logical = m_dc.DPtoLP(CMPoint(point));
    QPoint onPage;
    CScPage* page = score->GetPageAtPoint(&logical, &onPage);
    // The pressed page becomes the score's current one, the caret at the point, as with any press.
    QPoint pressed = logical;
    score->SetCaretAtPoint(&pressed);
    CMDC* dc = GetOverlayDC();
    CScObject* object = score->HitTest(dc, &logical);
    if ((!object || object->IsKindOf(ScKind::kSystemStaff) || object->IsKindOf(ScKind::kBar)) && page) {
        // The page's own hit test stops at its system staves and bars; the notes lie in the staves' bars, and
        // a tie hangs in the head it starts from, a slur in the chords it joins, and marks, texts and lyrics hang
        // in the bars.
        if (CScNoteHead* head = FindHeadAt(page, CMPoint(logical)))
            object = head;
        else if (CScTie* tie = FindTieAt(dc, page, CMPoint(logical)))
            object = tie;
        else if (CScSlur* slur = FindSlurAt(dc, page, CMPoint(logical)))
            object = slur;
        else if (CScObject* inBar = FindBarObjectAt(dc, page, CMPoint(logical)))
            object = inBar;
    }
    short part = -1;
    if (object && (object->IsKindOf(ScKind::kNoteHead) || object->IsKindOf(ScKind::kBar))) {
        // Hit parts are asked in the object's own coordinates: from its bar's place on the pages, through the
        // chord, to the head.
        CMPoint origin;
        if (auto* bar = qobject_cast<CScBar*>(object)) {
            origin = bar->GetPositionOnPages();
        } else {
            origin = HeadOrigin(static_cast<CScNoteHead*>(object));
        }
        QPoint relative(logical.x() - origin.x(), logical.y() - origin.y());
        part = object->HitPart(dc, &relative);
    }
    ReleaseOverlayDC(dc);
    if (!object || object->IsKindOf(ScKind::kSystemStaff))
        return;
    if (object->IsKindOf(ScKind::kMultiBarMsgAlias) && !CShortKeyPress::CheckModifierKind(modifiers, kAliasItselfKind)) {
        // The alias in the spanner's own bar stands for the spanner: that is what the user means to erase. An
        // alias in a later bar is only a piece of the line, and erasing it there would tear the line apart.
        auto* alias = qobject_cast<CScMultiBarMsgAlias*>(object);
        CScMultiBarMsg* original = alias ? alias->GetOriginalMsg() : nullptr;
        if (!original || original->GetSuperObject() != alias->GetSuperObject())
            return;
        object = original;
    }
    // One undo step for whatever the eraser does, named after what it erased.
    CScActionRecorder recorder(score->GetActionManager(), object->GetKindName() + LoadTableString(7, 165), true);
    score->GetSelect()->ClearSelection(false);
    auto* head = qobject_cast<CScNoteHead*>(object);
    if (head && part == kHeadAccidentalPart) {
        score->GetActionManager()->SetActionName(LoadTableString(4, 321));
        // Back to what the key and the notes before ask for at this step.
        head->SetVarietyForcedShow(false);
        head->SetVarietyInfo(static_cast<unsigned char>(head->GetVarietyInfo() & 0xC0));
        head->UpdateVariety();
        CScStem* chord = head->GetSuperStem();
        if (chord)
            chord->ArrangeVarieties();
        if (CScBar* bar = head->GetSuperBar())
            bar->UpdateLayout(chord ? chord->GetVoice() : 0, false);
        RefreshScoreViews(true);
        return;
    }
    if (object->IsKindOf(ScKind::kBar)) {
        if (part == kBarLayoutPart) {
            auto* bar = qobject_cast<CScBar*>(object);
            if (auto* system = qobject_cast<CScSystem*>(object->GetSuperObjectOfKind(ScKind::kSystem)))
                system->Relayout(bar ? bar->GetBarNo() : system->GetFirstBarNo());
            RefreshScoreViews(true);
        }
        return;
    }
    score->GetSelect()->SelectObject(object, 0, false);
    if (score->GetSelect()->IsAnySelected()) {
        if (CFrameView* frame = GetFrameView())
            frame->OnCmd_Clear();
    }
}

// ---- Qt's events -----------------------------------------------------------------------------------------

void CScoreView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLeftButtonUpBody(event->pos(), static_cast<int>(event->modifiers()));
    QWidget::mouseReleaseEvent(event);
}

void CScoreView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnDoubleClickBody(event->pos(), static_cast<int>(event->modifiers()));
        // The base handling sends the double click on as a press, which would close an in-place entry the
        // double click has just opened.
        CScScore* score = GetScore();
        if (score && score->GetEdit() && score->GetEdit()->GetActiveEditWidget()) {
            event->accept();
            return;
        }
        // Nor may it undo the bars the double click has just picked: a press on their empty lines clears.
        if (m_doubleClickPickedRange) {
            m_doubleClickPickedRange = false;
            event->accept();
            return;
        }
        // A dialog the double click opened (a volta's) took the button's release: a press handed on now would
        // never end, and the next move would drag what the double click hit.
        if (event->spontaneous() && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            event->accept();
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}
