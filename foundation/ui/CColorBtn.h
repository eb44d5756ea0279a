#pragma once

#include <QColor>
#include <QPushButton>

// A push button whose face shows a colour; a click lets the user pick another one in the platform's colour
// dialog. The colour is invalid until one is picked or applied; a cancelled dialog stores the invalid
// colour and leaves the face as it was.
class CColorBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit CColorBtn(QWidget* pParent = nullptr);

    // Stores the colour; a valid one becomes the button's face.
    void ApplyColor(const QColor& color);

public slots:
    void setColor();

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QColor m_color;
    bool m_bShown = false;
};
