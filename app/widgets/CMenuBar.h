#pragma once

#include <QMenuBar>

// The main window's menu bar.
class CMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit CMenuBar(QWidget* pParent = nullptr);
};
