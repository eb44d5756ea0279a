#include "app/widgets/CCustomComboBox.h"

#include <QFrame>

CCustomComboBox::CCustomComboBox(QWidget* pParent) : QComboBox(pParent)
{
    setStyleSheet(QStringLiteral("QComboBox { padding-top: 0px; padding-left: 6px; combobox-popup: 0; } "));
    // The popup is widened to the size hint: measured once, at the first show, it would keep the width of
    // the entries the box held then, and cut the part names filled in later.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void CCustomComboBox::showPopup()
{
    QComboBox::showPopup();
    // The popup's frame is a child of the box; without the widening a long entry would be cut at the box's width.
    if (QFrame* pPopup = findChild<QFrame*>()) {
        pPopup->setFixedWidth(qMax(width(), sizeHint().width() - 4));
        pPopup->move(pPopup->x() + 7, pPopup->y());
    }
}
