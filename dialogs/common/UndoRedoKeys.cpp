#include "dialogs/common/UndoRedoKeys.h"

#include "foundation/services/CMAppServices.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

// The main window's action whose keys the event is, or null.
QAction* ActionOfKey(const QKeyEvent* pKey)
{
    QWidget* pMainWindow = CMAppServices::Get()->GetMainWindow();
    if (!pMainWindow)
        return nullptr;
    const QKeySequence sequence(pKey->key() | int(pKey->modifiers() & ~Qt::KeypadModifier));
    struct Command
    {
        const char* pszAction;
        QKeySequence::StandardKey standard;
        QKeySequence extra;
    };
    const Command commands[] = {
        {"actionUndo", QKeySequence::Undo, QKeySequence()},
        {"actionRedo", QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)},
    };
    for (const Command& command : commands) {
        auto* pAction = pMainWindow->findChild<QAction*>(QLatin1String(command.pszAction));
        if (!pAction)
            continue;
        if (pKey->matches(command.standard) || sequence == command.extra ||
            pAction->shortcuts().contains(sequence))
            return pAction;
    }
    return nullptr;
}

class CUndoRedoKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(pWatched, pEvent);
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        QAction* pAction = ActionOfKey(pKey);
        if (!pAction)
            return QObject::eventFilter(pWatched, pEvent);
        // Claimed at the override stage so that the key comes here rather than to some shortcut, and the box
        // never sees it.
        pKey->accept();
        if (type == QEvent::KeyPress && pAction->isEnabled())
            pAction->trigger();
        return true;
    }
};

} // namespace

void PassUndoRedoKeysToMainWindow(QWidget* pWindow)
{
    if (!pWindow)
        return;
    auto* pFilter = new CUndoRedoKeyFilter(pWindow);
    // A slider, a check box or a button leaves the keys unused, and they travel up to the window itself; a
    // plain dialog in front of the main window never lets them reach its shortcuts.
    pWindow->installEventFilter(pFilter);
    for (QLineEdit* pEdit : pWindow->findChildren<QLineEdit*>())
        pEdit->installEventFilter(pFilter);
    for (QAbstractSpinBox* pBox : pWindow->findChildren<QAbstractSpinBox*>())
        pBox->installEventFilter(pFilter);
}
