#include "dialogs/common/PlayStopKey.h"

#include "foundation/services/CMAppServices.h"

#include <QAction>
#include <QWidget>

QAction* AddPlayStopKey(QWidget* pWindow)
{
    auto* pKey = new QAction(pWindow);
    pKey->setShortcut(QKeySequence(Qt::Key_Space));
    if (QWidget* pMainWindow = CMAppServices::Get()->GetMainWindow()) {
        if (QAction* pPlayStop =
                pMainWindow->findChild<QAction*>(QStringLiteral("actionPlay_Score_Stop_Score")))
            QObject::connect(pKey, &QAction::triggered, pPlayStop, &QAction::triggered);
    }
    pWindow->addAction(pKey);
    return pKey;
}
