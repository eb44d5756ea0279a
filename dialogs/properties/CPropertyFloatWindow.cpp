#include "dialogs/properties/CPropertyFloatWindow.h"

#include "dialogs/common/PlayStopKey.h"

CPropertyFloatWindow::CPropertyFloatWindow(QWidget* pParent) : QDialog(pParent)
{
    SetOwner(this);
    AddPlayStopKey(this);
}
