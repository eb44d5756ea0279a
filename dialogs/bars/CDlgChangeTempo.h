#pragma once

#include <QDialog>

class CScScore;
class QRadioButton;
class QSpinBox;

// "Tempo": one tempo, or an even change from a start to an end tempo, over a range of bars (from .. to,
// from a bar to the last, or all bars), as one undo step. Tempi lie in 20 .. 350 beats per minute; the
// dialog opens on the tempo in force at the current bar.
class CDlgChangeTempo : public QDialog
{
    Q_OBJECT

public:
    CDlgChangeTempo(QWidget* parent, CScScore* score);

    void accept() override;

private:
    // Each radio button enables the boxes that belong to it.
    void UpdateEnabled();

    CScScore* m_pScore;
    QRadioButton* radioButton_AllValues = nullptr;
    QSpinBox* spinBox_Tempo = nullptr;
    QRadioButton* radioButton_AllValuesFromTo = nullptr;
    QSpinBox* spinBox_TempoFrom = nullptr;
    QSpinBox* spinBox_TempoTo = nullptr;
    QRadioButton* radioButton_BarsFromTo = nullptr;
    QSpinBox* spinBox_BarFrom = nullptr;
    QSpinBox* spinBox_BarTo = nullptr;
    QRadioButton* radioButton_FromToLast = nullptr;
    QSpinBox* spinBox_FromBar = nullptr;
    QRadioButton* radioButton_AllBars = nullptr;
};
