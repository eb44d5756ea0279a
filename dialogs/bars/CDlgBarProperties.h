#pragma once

#include <QDialog>

class CScScore;
class QCheckBox;
class QComboBox;
class QSpinBox;

// "Bar Properties": whether the bars of a range, on one staff or on all staves, show their key and time
// signatures as needed, always or never; one undo step.
class CDlgBarProperties : public QDialog
{
    Q_OBJECT

public:
    // The modes as the bars store them, in the order of the two mode boxes.
    enum SignMode
    {
        kAsNeeded = 1,
        kAlways = 2,
        kNever = 3,
    };
    CDlgBarProperties(QWidget* parent, CScScore* score);

    void accept() override;

private:
    CScScore* m_pScore;
    QComboBox* comboBox_Key = nullptr;
    QComboBox* comboBox_Time = nullptr;
    QComboBox* comboBox_Staves = nullptr;
    QSpinBox* spinBox_BarsFrom = nullptr;
    QSpinBox* spinBox_BarsTo = nullptr;
    QCheckBox* checkBox_ChangeAllStaves = nullptr;
};
