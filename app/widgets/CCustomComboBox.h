#pragma once

#include <QComboBox>

// The combo box of the score area's tool bar and of the tempo tool bar: a fixed padding and a popup list at
// least as wide as the entries' texts, moved a little to the right so that it lines up with the box's text.
class CCustomComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CCustomComboBox(QWidget* pParent = nullptr);

    void showPopup() override;
};
