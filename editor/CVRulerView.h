#pragma once

#include <QWidget>

// The vertical ruler beside the score view: the shown page's extent from top to bottom, dark outside its
// top and bottom margins, with an inch or centimetre scale whose zero lies on the top margin.
class CVRulerView : public QWidget
{
    Q_OBJECT

public:
    explicit CVRulerView(QWidget* pParent = nullptr);
    // True when its play marker moved and it needs a repaint; it keeps no play marker yet.
    bool IsPlayMarkerMoved() const { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
