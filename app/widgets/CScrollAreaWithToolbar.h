#pragma once

#include <QScrollArea>

// The scroll area of the score pane; its widget is the editor frame.
class CScrollAreaWithToolbar : public QScrollArea
{
    Q_OBJECT

public:
    explicit CScrollAreaWithToolbar(QWidget* pParent = nullptr);
};
