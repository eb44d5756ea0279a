#include "editor/texts/CTextEditWidget.h"

#include "editor/texts/CMTextEdit.h"
#include "foundation/draw/CMDC.h"
#include "score/texts/CMTextEditor.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The keys an open editor keeps from the window's shortcuts: what it types, edits or moves with.
bool IsEditorKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_A:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_Y:
        case Qt::Key_Z:
            return true;
        default:
            return false;
        }
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        break;
    }
    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    return plain && !event->text().isEmpty() && event->text().at(0).isPrint();
}

} // namespace

CTextEditWidget::CTextEditWidget(CTextEditView* view, QWidget* parent) : QTextEdit(parent), m_pView(view)
{
    setStyleSheet(QStringLiteral("QTextEdit {background-color: transparent; border: 2px solid gray;}"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::NoFrame);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    m_pView->SetHost(this);
    m_pView->SetWidgetRect(CMRect(geometry()));
}

CTextEditWidget::~CTextEditWidget()
{
    m_pView->SetHost(nullptr);
}

void CTextEditWidget::RequestRepaint()
{
    viewport()->update();
}

void CTextEditWidget::ResizeWidget(int width, int height)
{
    auto* frame = qobject_cast<CMTextEdit*>(parentWidget());
    const QSize floor = frame ? frame->GetTextFloor() : QSize(0, 0);
    resize(std::max(width, floor.width()), std::max(height, floor.height()));
    if (frame)
        frame->FitToView();
}

bool CTextEditWidget::HasParentWidget() const
{
    return parentWidget() != nullptr;
}

void CTextEditWidget::TakeFocus()
{
    setFocus(Qt::OtherFocusReason);
}

int CTextEditWidget::GetHWidth() const
{
    return fontMetrics().horizontalAdvance(QLatin1Char('H'));
}

bool CTextEditWidget::event(QEvent* event)
{
    auto* frame = qobject_cast<CMTextEdit*>(parentWidget());
    if (event->type() == QEvent::ShortcutOverride &&
        (IsEditorKey(static_cast<QKeyEvent*>(event)) ||
         (frame && frame->ClosesOnEscape() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape))) {
        // "T", "C", Space and digits are window shortcuts too; while the editor has the focus they are text.
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void CTextEditWidget::keyPressEvent(QKeyEvent* event)
{
    // The entry hosting the box decides first: a dynamic's entry refuses the letters no dynamic has.
    if (auto* frame = qobject_cast<CMTextEdit*>(parentWidget())) {
        if (frame->OnKeyDown(event->key(), static_cast<int>(event->modifiers()))) {
            event->accept();
            return;
        }
    }
    m_pView->KeyPressEvent(event);
    if (event->matches(QKeySequence::Paste)) {
        // The platform's paste key reaches insertFromMimeData through the base widget's paste.
        paste();
        event->accept();
    }
    // The base widget's own document is never shown, so its key handling is not run; an unused key goes on
    // to the parent. Home, End and the page keys are the base widget's own, though: it moves its unseen caret
    // with them, and the score view behind must not take them to move its caret and close the editor.
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!event->isAccepted()) {
            QTextEdit::keyPressEvent(event);
            event->accept();
        }
        break;
    default:
        break;
    }
}

void CTextEditWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Dead keys and compose deliver their committed text here, not as key presses.
    if (!event->commitString().isEmpty())
        m_pView->InputMethodCommit(event->commitString());
    event->accept();
}

void CTextEditWidget::paintEvent(QPaintEvent*)
{
    CMDC dc;
    if (!dc.BeginPaint(viewport(), CMRect(rect())))
        return;
    m_pView->Paint(&dc);
    dc.EndPaint();
}

void CTextEditWidget::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    m_pView->SetWidgetRect(CMRect(geometry()));
}

void CTextEditWidget::moveEvent(QMoveEvent* event)
{
    QTextEdit::moveEvent(event);
    m_pView->SetWidgetRect(CMRect(geometry()));
}

void CTextEditWidget::mousePressEvent(QMouseEvent* event)
{
    m_pView->MousePress(CMPoint(event->pos()), event->button() == Qt::LeftButton);
}

void CTextEditWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pView->MouseDoubleClick(CMPoint(event->pos()), event->button() == Qt::LeftButton);
}

void CTextEditWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_pView->MouseMove(CMPoint(event->pos()), (event->buttons() & Qt::LeftButton) != 0);
}

void CTextEditWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The host may show a menu of its own; the view shows none.
    if (auto* frame = qobject_cast<CMTextEdit*>(parentWidget()))
        frame->OnContextMenu(event->globalPos(), 0);
    event->accept();
}

void CTextEditWidget::insertFromMimeData(const QMimeData* source)
{
    m_pView->InsertFromMimeData(source);
}

bool CTextEditWidget::canInsertFromMimeData(const QMimeData* source) const
{
    return CTextEditView::CanInsertFromMimeData(source);
}
