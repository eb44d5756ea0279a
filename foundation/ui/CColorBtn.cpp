/*
 * Carries a colour in the button's palette and lets a click replace it. The click runs a modal
 * dialog whose result goes through ApplyColor, the same path the first show uses.
 */
#include "foundation/ui/CColorBtn.h"

#include <QColorDialog>
#include <QPalette>

CColorBtn::CColorBtn(QWidget* pParent) : QPushButton(pParent)
{
    connect(this, &QPushButton::clicked, this, &CColorBtn::setColor);
    setFlat(true);
    setStyleSheet(QStringLiteral(
        "border-style: outset; border-width: 1px; border-color: black; min-width: 1px; min-height: 1px;"));
    setPalette(QPalette(QColor(0, 0, 0)));
    setAutoFillBackground(true);
}

void CColorBtn::setColor()
{
    setFlat(true);
    // The dialog starts on green, whatever colour the button holds.
    ApplyColor(QColorDialog::getColor(QColor(0, 255, 0), nullptr, QStringLiteral("Select Color"),
                                      QColorDialog::DontUseNativeDialog));
}

void CColorBtn::ApplyColor(const QColor& color)
{
    m_color = color;
    if (!m_color.isValid())
        return;
    setPalette(QPalette(m_color));
    setAutoFillBackground(true);
}

void CColorBtn::showEvent(QShowEvent* pEvent)
{
    // Only the first show applies the stored colour; an invalid one keeps the palette set earlier.
    if (!m_bShown) {
        ApplyColor(m_color);
        m_bShown = true;
    }
    QPushButton::showEvent(pEvent);
}
