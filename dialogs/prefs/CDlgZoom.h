#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks for a zoom rate in percent, 10 to 400, for the free entry of a zoom list. The caller puts its current
// rate in, runs the dialog and reads the rate when it was accepted. The input refuses what can never become a
// rate of the range (letters, a sign, a fourth digit), but lets a short number outside the range stand and
// OK accepts it: the caller tests the range.
class CDlgZoom : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CDlgZoom(QWidget* pParent = nullptr);

    void SetZoomText(const QString& text);
    QString GetZoomText() const;
    // The rate typed, truncated to a whole number; 0 when the input holds no number.
    int GetZoomValue() const;

    QLineEdit* GetInput() const { return lineEdit; }

private:
    QLabel* label = nullptr;
    QLineEdit* lineEdit = nullptr;
    QLabel* label_2 = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
