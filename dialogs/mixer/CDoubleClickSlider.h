#pragma once

#include <QSlider>

// A slider that reports a double click on its handle (edges included); a double click elsewhere does nothing,
// and the slider's own double-click handling is not run.
class CDoubleClickSlider : public QSlider
{
    Q_OBJECT

public:
    explicit CDoubleClickSlider(QWidget* parent = nullptr);
    ~CDoubleClickSlider() override;

signals:
    void sliderHandleDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
