#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

// The editor frame: the widget of the main window's score scroll area, which holds the score views of the
// open document. The main window's form creates it without a parent and hands it to the scroll area.
class CFrameView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    // The parent may be null: the scroll area that takes the frame becomes its parent.
    explicit CFrameView(QWidget* pParent = nullptr);
};
