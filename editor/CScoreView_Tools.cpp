// The score view's tools (select, eraser, note input, zoom), the keys the view takes itself, and the guard
// that keeps the edit caret out of the picture while a command changes the score under it.
#include "editor/CScoreView.h"

#include "editor/CFrameView.h"
#include "editor/CHRulerView.h"
#include "editor/CScoreDoc.h"
#include "editor/CVRulerView.h"
#include "editor/PitchNameKeys.h"
#include "editor/commands/CommandTable.h"
#include "foundation/services/CMAppServices.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>

namespace {

bool gCaretHidden = false;

void Uncheck(QAction* action)
{
    if (action)
        action->setChecked(false);
}

// The commands of the view that the command table gives keys: no menu carries them, so the view reads their
// keys from the table itself.
struct TableKeyCommand
{
    int nId;
    void (CScoreView::*run)(int);
};
const TableKeyCommand kTableKeyCommands[] = {
    {57059, &CScoreView::OnCmd_JumpMeasTo},
    {57060, &CScoreView::OnCmd_JumpMeasTo},
    {57061, &CScoreView::OnCmd_JumpMeasTo},
    {57062, &CScoreView::OnCmd_JumpMeasTo},
    {57063, &CScoreView::OnCmd_JumpMeasTo},
    {57064, &CScoreView::OnCmd_JumpMeasTo},
    {57070, &CScoreView::OnCmd_PageScroll},
    {57071, &CScoreView::OnCmd_PageScroll},
    {57097, &CScoreView::OnCmd_NoteInput},
    {57098, &CScoreView::OnCmd_RepeatInputNote},
    {57116, &CScoreView::OnCmd_InsertBarRepeatSymbol},
    {57117, &CScoreView::OnCmd_InsertBarRepeatSymbol},
};

bool IsTableKey(const CCommandInfo& info, const QKeyEvent* event)
{
    if (!info.HasKey())
        return false;
    int key = event->key();
    // The keypad's Home and End are the same commands; Shift+Tab arrives as its own key.
    unsigned int modifiers = static_cast<unsigned int>(
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    return key == info.nKey && modifiers == info.nModifiers;
}

} // namespace

bool CScoreView::IsViewTableKey(const QKeyEvent* event)
{
    for (const TableKeyCommand& command : kTableKeyCommands) {
        const CCommandInfo* info = CCommandInfo::GetCommandInfo(static_cast<unsigned int>(command.nId));
        if (info && IsTableKey(*info, event))
            return true;
    }
    return false;
}

bool CScoreView::RunNoteInputTableKey(const QKeyEvent* event)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return false;
    for (const TableKeyCommand& command : kTableKeyCommands) {
        const CCommandInfo* info = CCommandInfo::GetCommandInfo(static_cast<unsigned int>(command.nId));
        if (info && IsTableKey(*info, event)) {
            (this->*command.run)(command.nId);
            return true;
        }
    }
    return false;
}

// ---- caret guard

CScoreView::CCaretHideGuard::CCaretHideGuard(CScoreView* view) : m_view(view)
{
    if (m_view)
        m_origin = QPoint(m_view->m_lastScrollX, m_view->m_lastScrollY);
    if (m_view)
        m_view->SetEnableCaretShow(false);
    gCaretHidden = true;
}

CScoreView::CCaretHideGuard::~CCaretHideGuard()
{
    if (m_view) {
        m_view->SetEnableCaretShow(m_view->CanShowCaret());
        // A scroll already asked for a whole new picture; otherwise the labels come back with one paint.
        if (QPoint(m_view->m_lastScrollX, m_view->m_lastScrollY) == m_origin)
            m_view->update();
    }
    gCaretHidden = false;
}

bool CScoreView::CCaretHideGuard::IsCaretHidden()
{
    return gCaretHidden;
}

bool CScoreView::CanShowCaret() const
{
    CScoreDoc* doc = GetScoreDoc();
    CScScore* score = GetScore();
    if (!doc || !score || doc->IsPlayingDoc() || IsEditBlocked())
        return false;
    CScSelect* select = score->GetSelect();
    CScEdit* edit = score->GetEdit();
    return !(select && select->IsAnySelected()) && !(edit && edit->GetActiveEditWidget());
}

CScScore* CScoreView::GetWorkingScore()
{
    CScoreView* view = GetWorkingScoreView();
    return view ? view->GetScore() : nullptr;
}

void CScoreView::TellRulersMousePos(QPoint point, int modifiers)
{
    CFrameView* frame = GetFrameView();
    if (!frame)
        return;
    // Only the mark follows: a point outside the rulers' bands makes no margin line hot.
    if (CVRulerView* ruler = frame->GetVRulerView())
        ruler->TrackMouse(QPoint(-1, point.y() + geometry().top() - ruler->geometry().top()), modifiers);
    if (CHRulerView* ruler = frame->GetHRulerView())
        ruler->SetMousePos(QPoint(point.x() + geometry().left() - ruler->geometry().left(), -1));
}

void CScoreView::RestoreViewImage()
{
    if (m_overlayDirty && !m_overlayImage.isNull())
        m_overlayImage.FillColor();
    m_overlayDirty = false;
    update();
}

// ---- tools

void CScoreView::on_OnCmd_Arrow_triggered()
{
    ScEditorHost::Get()->RestoreCursor();
    SetSelectStatus();
}

// A tool other than note input ends the input the score was in and shows the score without its caret.
void CScoreView::LeaveNoteInput()
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        if (CScEdit* edit = score->GetEdit())
            edit->EndEdit(true);
        InvalidateScoreImage();
    }
    RefreshScoreViews(false);
}

void CScoreView::SetSelectStatus()
{
    m_viewStatus = kStatusSelect;
    m_mouseState = kMouseIdle;
    LeaveNoteInput();
}

void CScoreView::on_OnCmd_Eraser_triggered()
{
    m_viewStatus = kStatusEraser;
    LeaveNoteInput();
    // The pointer may rest over the page when the tool is chosen by key: it shows the eraser at once, not
    // only after the next move.
    UpdateCursor(mapFromGlobal(QCursor::pos()), 0);
}

void CScoreView::on_OnCmd_EditStatus_triggered()
{
    m_viewStatus = kStatusNoteInput;
    CScScore* score = GetScore();
    if (score && !score->IsEditStatus()) {
        if (CScEdit* edit = score->GetEdit())
            edit->ResumeEdit();
        InvalidateScoreImage();
    }
    RefreshScoreViews(false);
}

void CScoreView::on_OnCmd_Zoom_triggered(bool zoomIn)
{
    m_viewStatus = kStatusZoomTool;
    m_mouseState = zoomIn ? kMouseZoomIn : kMouseZoomOut;
    LeaveNoteInput();
}

// ---- keys

void CScoreView::keyPressEvent(QKeyEvent* event)
{
    CFrameView* frame = GetFrameView();
    // During note input the letters name pitches: C is then a C, not the copy.
    if (const int pitch = PitchNameCommandOf(this, event)) {
        OnCmd_NoteInput(pitch);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        OnCmd_ESC();
        // The window's tool buttons follow the view back to the arrow.
        for (const char* name : {"actionDrag", "actionZoomIn", "actionZoomOut", "actionEraser"})
            Uncheck(FormAction(name));
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (frame)
            frame->OnCmd_Delete();
        return;
    case Qt::Key_Return:
        OnCmd_Enter();
        return;
    case Qt::Key_Enter:
        return;
    case Qt::Key_Shift:
        return;
    case Qt::Key_C:
        // The window's actions take the C they claim before the view sees it (Control+C is the copy action,
        // plain C the hidden chord edit, Alt+C the text to chord symbol); any C that is left copies.
        if (frame)
            frame->Copy();
        return;
    case Qt::Key_V:
        if (frame)
            frame->Paste();
        return;
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier) {
            CScScore* score = GetScore();
            if (score && score->GetSelect()) {
                score->GetSelect()->SelectAll();
                on_OnCmd_Arrow_triggered();
            }
            return;
        }
        break;
    default:
        break;
    }
    for (const TableKeyCommand& command : kTableKeyCommands) {
        const CCommandInfo* info = CCommandInfo::GetCommandInfo(static_cast<unsigned int>(command.nId));
        if (info && IsTableKey(*info, event)) {
            (this->*command.run)(command.nId);
            return;
        }
    }
    // The arrow keys, as the window's command table would route them.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    int arrow = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        arrow = 0;
        break;
    case Qt::Key_Right:
        arrow = 1;
        break;
    case Qt::Key_Up:
        arrow = 2;
        break;
    case Qt::Key_Down:
        arrow = 3;
        break;
    default:
        break;
    }
    if (arrow >= 0) {
        if (mods == Qt::ShiftModifier)
            OnCmd_ShiftArrowKey(57110 + arrow);
        else if (mods == (Qt::ShiftModifier | Qt::ControlModifier))
            OnCmd_SmallArrowKey(57130 + arrow);
        else if (mods == Qt::NoModifier)
            OnCmd_ArrowKey(event->key());
        return;
    }
    QWidget::keyPressEvent(event);
}

void CScoreView::keyReleaseEvent(QKeyEvent*) {}

bool CScoreView::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab move the caret from bar to bar in the score, not the focus out of the view.
    return false;
}

void CScoreView::enterEvent(QEvent* event)
{
    setMouseTracking(true);
    QWidget::enterEvent(event);
}

void CScoreView::leaveEvent(QEvent* event)
{
    setMouseTracking(false);
    QWidget::leaveEvent(event);
}
