#pragma once

#include <QDialog>

class CScScore;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

// "Show Bar Number": switches the bar numbers on and sets how they stand (every n-th bar or once per
// system, the first bar left out or uncounted, counting from 0, the border), as one undo step.
class CDlgShowBarNumber : public QDialog
{
    Q_OBJECT

public:
    CDlgShowBarNumber(QWidget* parent, CScScore* score);

public slots:
    // "Once per system" leaves the bar interval out; "Every … bars" takes it.
    void OnCmd_EverySystemClicked();
    void OnCmd_OneForEveryClicked();
    // OK: the numbers shown as chosen, one undo step, and the dialog closes.
    void OnCmd_OkClicked();
    // The border's shape counts only with a border.
    void OnCmd_BorderClicked(bool checked);

private:
    CScScore* m_pScore;
    QRadioButton* radioButton_OneForEvery = nullptr;
    QSpinBox* spinBox_Bars = nullptr;
    QRadioButton* radioButton_EverySystem = nullptr;
    QCheckBox* checkBox_FirstBar = nullptr;
    QCheckBox* checkBox_HideFirstBar = nullptr;
    QCheckBox* checkBox_from0 = nullptr;
    QCheckBox* checkBox_Frame = nullptr;
    QComboBox* comboBox = nullptr;
};
