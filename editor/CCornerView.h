#pragma once

#include <QWidget>

// The box where the two rulers meet, above the vertical ruler and left of the horizontal one.
class CCornerView : public QWidget
{
    Q_OBJECT

public:
    explicit CCornerView(QWidget* pParent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
