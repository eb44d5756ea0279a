#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class QLabel;

// The floating property window beside the score editor, which shows the properties of the selected objects.
// So far it shows how many objects are selected; with nothing selected it is emptied and disabled. Its Space
// key plays and stops the score like the main window's Space.
class CPropertyFloatWindow : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // The parent is the main window.
    explicit CPropertyFloatWindow(QWidget* pParent);

    // Shows the selection's object count; 0 empties and disables the window.
    void ShowSelection(int nObjects);
    // The selection became empty.
    void Reset() { ShowSelection(0); }
    QString GetContentText() const;

private:
    QLabel* m_pContent = nullptr;
};
