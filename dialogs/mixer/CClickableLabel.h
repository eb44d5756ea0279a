#pragma once

#include <QLabel>

// A label that reports a press of any mouse button as a click; its own press handling is not run.
class CClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CClickableLabel(QWidget* parent = nullptr, const QString& text = QString());
    ~CClickableLabel() override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
