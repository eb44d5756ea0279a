#pragma once

#include "foundation/core/CMSize.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// Asks for a custom paper width and height, in millimetres or (after SetInchUnits) in inches; m_size holds
// the result in millimetres. It always starts at 210 x 297 mm.
class CDlgPaperSize : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgPaperSize(QWidget* parent = nullptr);

    // m_size from the two millimetre boxes.
    void ReadSize();
    // Exchanges the two boxes (and m_size) for a landscape sheet.
    void SetLandscape();
    // Shows the size in inches: two boxes with two decimals take the place of the millimetre boxes.
    void SetInchUnits();

    CMSize m_size;

public slots:
    void on_Btn_OK_clicked();
    void on_Btn_Cancel_clicked();

private:
    QDoubleSpinBox* ReplaceByInchBox(QSpinBox* box);

    QSpinBox* spinBoxWidth = nullptr;
    QSpinBox* spinBoxHeight = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QDoubleSpinBox* m_pHeightInch = nullptr;
    QDoubleSpinBox* m_pWidthInch = nullptr;
};
