#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

// The floating property window beside the score editor, which shows the properties of the selected objects.
// So far it is the window and its Space key, which plays and stops the score like the main window's Space.
class CPropertyFloatWindow : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // The parent is the main window.
    explicit CPropertyFloatWindow(QWidget* pParent);
};
