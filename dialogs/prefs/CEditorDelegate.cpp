/*
 * Lets the user edit the shortcut column of an item view by pressing the keys instead of typing
 * their names. createEditor opens a CLineEdit, eventFilter turns each key press into a sequence
 * and shows its text, and the end of editing runs commitAndCloseEditor, which checks for a clash
 * before it commits. Between these steps the state sits in the delegate, not in the editor: the
 * captured sequence, the edited index and two flags, one for a new key and one for a cleared
 * field. Other columns get the standard painting and editors.
 */
#include "dialogs/prefs/CEditorDelegate.h"

#include "dialogs/prefs/ShortcutText.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int kShortcutColumn = 1;

// The digits of the main row by their X11 key codes (keycodes 10..19 for 1..9, 0), so that Shift+1 is
// Shift+1 on every layout; keypad digits have other codes and are left alone.
int MainRowDigit(quint32 nativeScanCode)
{
    if (nativeScanCode >= 10 && nativeScanCode <= 18)
        return Qt::Key_1 + static_cast<int>(nativeScanCode - 10);
    if (nativeScanCode == 19)
        return Qt::Key_0;
    // Zero can mean "no digit" because Qt::Key_0 itself is not zero.
    return 0;
}
} // namespace

CLineEdit::CLineEdit(QWidget* parent) : QLineEdit(parent)
{
    m_pClearButton = new QToolButton(this);
    m_pClearButton->setObjectName(QStringLiteral("clearButton"));
    m_pClearButton->setCursor(Qt::ArrowCursor);
    m_pClearButton->setText(QStringLiteral("X"));
    m_pClearButton->setStyleSheet(QStringLiteral(
        "QToolButton{ border:1px solid #292929; background-color: rgb(79, 79, 79); color: rgb(204,204,204); }"));
    connect(m_pClearButton, &QToolButton::clicked, this, &CLineEdit::clear);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int side = m_pClearButton->sizeHint().height() + 2 * frame + 2;
    setMinimumSize(qMax(minimumSizeHint().width(), side), qMax(minimumSizeHint().height(), side));
}

// Empties the field and also reports it, since the delegate must tell a deliberate clear from a
// field that was left alone.
void CLineEdit::clear()
{
    setText(QString());
    emit clearAll();
}

// QLineEdit::setText is not virtual, so the key names are localized only when the call goes
// through a CLineEdit; the delegate casts to that type before it sets text.
void CLineEdit::setText(const QString& str)
{
    QLineEdit::setText(LocalizeKeyNames(str));
}

void CLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize hint = m_pClearButton->sizeHint();
    // Keeps the button at the right edge and centred vertically: at width 200 with a frame of 2
    // and a button 20 wide, x is 177.
    m_pClearButton->move(width() - 1 - frame - hint.width(), (height() - hint.height()) / 2);
}

// The list is kept by pointer, so it must outlive the delegate, and actions added to it later take
// part in the clash test. A null list turns that test off.
CEditorDelegate::CEditorDelegate(QList<QAction*>* actions, QObject* parent)
    : QItemDelegate(parent), m_keySequence(Qt::Key_unknown), m_pActionList(actions)
{
}

// Packs the key and its modifier bits into one int, the form QKeySequence takes; 0 means the event
// holds no usable combination, such as a modifier pressed alone.
int CEditorDelegate::CombinationOf(const QKeyEvent* event)
{
    int key = event->key();
    if (key == Qt::Key_unknown || key == 0)
        return 0;
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // With Shift held, the key code is the shifted character: on a US layout Shift+1 arrives as an
    // exclamation mark, and scan code 10 turns it back into Key_1.
    if (modifiers & Qt::ShiftModifier) {
        if (const int digit = MainRowDigit(event->nativeScanCode()))
            key = digit;
    }
    int combination = key;
    // A brace keeps its own key code and drops the Shift bit, so Ctrl+Shift+[ on a US layout
    // becomes Ctrl+{ and not Ctrl+Shift+{.
    if ((modifiers & Qt::ShiftModifier) && key != Qt::Key_BraceLeft && key != Qt::Key_BraceRight)
        combination |= Qt::SHIFT;
    if (modifiers & Qt::ControlModifier)
        combination |= Qt::CTRL;
    if (modifiers & Qt::AltModifier)
        combination |= Qt::ALT;
    if (modifiers & Qt::MetaModifier)
        combination |= Qt::META;
    return combination;
}

bool CEditorDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // ShortcutOverride comes before an application shortcut can take the key, so a combination
    // already bound to an action is still captured. A key that then arrives as KeyPress too just
    // sets the same sequence again.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    if (key == Qt::Key_unknown) {
        qDebug() << "Unknown key from a macro probably";
        return false;
    }
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta) {
        qDebug() << "Single click of special key: Ctrl, Shift, Alt or Meta";
        qDebug() << "New KeySequence:" << QKeySequence(key).toString(QKeySequence::NativeText);
        return false;
    }
    const int combination = CombinationOf(keyEvent);
    if (!combination)
        return false;
    qDebug() << "Pressed Key:"
             << QKeySequence(combination & ~static_cast<int>(Qt::KeyboardModifierMask)).toString(QKeySequence::NativeText);
    auto* edit = qobject_cast<CLineEdit*>(watched);
    if (!edit)
        return false;
    const QKeySequence sequence(combination);
    qDebug() << "New KeySequence:" << sequence.toString(QKeySequence::NativeText);
    edit->setText(sequence.toString(QKeySequence::NativeText));
    // The commit tests and announces this sequence, not the text in the field. Dropping the
    // cleared flag lets a key pressed after a clear win over it.
    m_keySequence = sequence;
    m_bNewSequence = true;
    m_bCleared = false;
    // Consumes the event, so the field does not insert the character. Return, Tab and Escape are
    // captured as shortcuts in the same way.
    return true;
}

void CEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != kShortcutColumn) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = index.model()->data(index, Qt::DisplayRole).toString();
    QStyleOptionViewItem shown = option;
    shown.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    drawDisplay(painter, shown, shown.rect, LocalizeKeyNames(text));
    drawFocus(painter, shown, shown.rect);
}

QWidget* CEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    if (index.column() != kShortcutColumn)
        return QItemDelegate::createEditor(parent, option, index);
    auto* edit = new CLineEdit(parent);
    edit->setObjectName(QStringLiteral("shortcutCapture"));
    connect(edit, &QLineEdit::editingFinished, this, &CEditorDelegate::commitAndCloseEditor);
    connect(edit, &CLineEdit::clearAll, this, &CEditorDelegate::clearText);
    // Remembered because commitAndCloseEditor learns only the editor, from sender(), and needs the
    // index to find the edited action.
    m_editIndex = index;
    return edit;
}

void CEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() != kShortcutColumn) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    // Loading the current text leaves the new-key flag alone, so an editor left without a key
    // press commits nothing.
    if (auto* edit = qobject_cast<CLineEdit*>(editor))
        edit->setText(index.model()->data(index, Qt::DisplayRole).toString());
}

// Looks through all shortcuts of each action, not just the primary one, and fills actionText only
// when it returns true.
bool CEditorDelegate::IsSequenceUsed(const QKeySequence& sequence, QString& actionText, const QAction* edited) const
{
    if (!m_pActionList || sequence.isEmpty())
        return false;
    for (QAction* action : *m_pActionList) {
        // The edited action may take any of its own keys again.
        if (!action || action == edited)
            continue;
        for (const QKeySequence& shortcut : action->shortcuts()) {
            // Only the first combination counts, so a captured Ctrl+K clashes with an action on
            // Ctrl+K, Ctrl+C.
            if (!shortcut.isEmpty() && shortcut[0] == sequence[0]) {
                actionText = action->text();
                return true;
            }
        }
    }
    return false;
}

QString CEditorDelegate::UsedMessage(const QString& actionText)
{
    return QStringLiteral("%1  \"%2\"  %3")
        .arg(QStringLiteral("The"), actionText, QStringLiteral("command is already using this."));
}

void CEditorDelegate::commitAndCloseEditor()
{
    auto* editor = qobject_cast<QLineEdit*>(sender());
    if (!editor)
        return;
    // A clear skips the clash test, as an empty sequence can belong to any number of actions.
    if (m_bCleared) {
        m_keySequence = QKeySequence();
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        emit newKeySequence(QKeySequence());
        m_bCleared = false;
        m_bNewSequence = false;
        return;
    }
    if (!m_bNewSequence) {
        m_keySequence = QKeySequence();
        return;
    }
    // Reset before any signal goes out, so a second editingFinished for this edit does not commit
    // the key again.
    m_bNewSequence = false;
    const QModelIndex edited = m_editIndex;
    // The model hands out the row's action as a QObject pointer under Qt::UserRole. Without one,
    // no action is exempt from the clash test.
    const QAction* editedAction =
        edited.isValid() ? qobject_cast<QAction*>(edited.data(Qt::UserRole).value<QObject*>()) : nullptr;
    QString actionText;
    if (IsSequenceUsed(m_keySequence, actionText, editedAction)) {
        // Closed without commitData, so the model keeps the old shortcut; this comes before the
        // message box, whose exec runs its own event loop.
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), UsedMessage(actionText),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    // The commit must come before the close, because the view reads the text from the editor while
    // it is still open.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    emit newKeySequence(QKeySequence(m_keySequence));
}

// Only marks the clear; the model changes when editing finishes. A key captured earlier in the
// same edit is dropped.
void CEditorDelegate::clearText()
{
    m_bCleared = true;
    m_bNewSequence = false;
}
