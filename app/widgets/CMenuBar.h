#pragma once

#include <QMenuBar>

// The main window's menu bar. A widget in its top-right corner is fitted, before each paint, into the room
// between the last menu title that fits beside it and the right edge of the bar.
class CMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit CMenuBar(QWidget* pParent = nullptr);

    // Places the corner widget as a paint does (the paint calls it first).
    void FitCornerWidget();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
