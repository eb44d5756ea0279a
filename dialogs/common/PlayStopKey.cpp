#include "dialogs/common/PlayStopKey.h"

#include "foundation/services/CMAppServices.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace {

// Qt keeps the window shortcuts of a tool window's parent window live while the tool window is active. A
// tool window of the main window therefore already hears the main window's Space, and a Space of its own
// beside it makes the key ambiguous, so that neither fires. The window's own key is armed only where the
// main window's cannot reach: a window of its own, or a tool window of another parent.
bool MainWindowKeyReachesWindow(QWidget* pWindow)
{
    QWidget* pMainWindow = CMAppServices::Get()->GetMainWindow();
    QWidget* pParent = pWindow->parentWidget();
    return pMainWindow && pParent && pWindow->windowType() == Qt::Tool && pParent->window() == pMainWindow;
}

// See ArmOnWindowChange.
class WindowChangeArming : public QObject
{
public:
    WindowChangeArming(QWidget* pWindow, QObject* pOwner, std::function<void()> arm)
        : QObject(pOwner), m_pWindow(pWindow), m_arm(std::move(arm))
    {
        pWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == m_pWindow) {
            switch (pEvent->type()) {
            case QEvent::Show:
            case QEvent::WindowActivate:
            case QEvent::ParentChange:
                m_arm();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QWidget* m_pWindow;
    std::function<void()> m_arm;
};

} // namespace

QAction* AddPlayStopKey(QWidget* pWindow)
{
    auto* pKey = new QAction(pWindow);
    // Marked, not named: the main window's named actions are its commands, and this key is none of them.
    pKey->setProperty("playStopKey", true);
    pKey->setShortcut(QKeySequence(Qt::Key_Space));
    if (QWidget* pMainWindow = CMAppServices::Get()->GetMainWindow()) {
        if (QAction* pPlayStop =
                pMainWindow->findChild<QAction*>(QStringLiteral("actionPlay_Score_Stop_Score")))
            QObject::connect(pKey, &QAction::triggered, pPlayStop, &QAction::triggered);
    }
    pWindow->addAction(pKey);
    ArmOnWindowChange(pWindow, pKey, [pWindow, pKey] {
        const QKeySequence wanted =
            MainWindowKeyReachesWindow(pWindow) ? QKeySequence() : QKeySequence(Qt::Key_Space);
        if (pKey->shortcut() != wanted)
            pKey->setShortcut(wanted);
    });
    return pKey;
}

bool MainWindowSpaceReaches(QWidget* pWindow)
{
    return pWindow && MainWindowKeyReachesWindow(pWindow);
}

void ArmOnWindowChange(QWidget* pWindow, QObject* pOwner, std::function<void()> arm)
{
    arm();
    new WindowChangeArming(pWindow, pOwner, std::move(arm));
}
