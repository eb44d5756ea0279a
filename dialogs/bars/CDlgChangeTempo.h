#pragma once

#include <QDialog>

class QAbstractButton;

class CScScore;
class QComboBox;
class QRadioButton;
class QSpinBox;

// "Tempo": one tempo, or an even change from a start to an end tempo, over a range of bars (from .. to,
// from a bar to the last, or all bars), as one undo step. Tempi lie in 20 .. 350 beats per minute; the
// dialog opens on the tempo in force at the current bar and the note value its tempo mark counts. A new
// note value converts the shown tempo and, on OK, becomes the note value of the mark at the range's start.
class CDlgChangeTempo : public QDialog
{
    Q_OBJECT

public:
    CDlgChangeTempo(QWidget* parent, CScScore* score);

    void accept() override;

private:
    // Each radio button enables the boxes that belong to it: the tempo choice the single value or the ramp,
    // the bar choice the range or the first bar. The button is the one pressed; the boxes follow the
    // checked one, so that a choice set from the code enables them as well.
    void OnCmd_TempoRadioButtonPressed(QAbstractButton* button);
    void OnCmd_BarRadioButtonPressed(QAbstractButton* button);
    // Another note value: the tempo is counted again in it.
    void OnCmd_KihoLeftHeadType(int index);
    // Opens "Measure Tempo".
    void OnCmd_MeasureTempo();

    CScScore* m_pScore;
    // Quarter notes until a tempo mark says otherwise: the default tempo counts them.
    int m_nNoteType = 2;
    int m_nOrgNoteType = 2;
    QComboBox* comboBox = nullptr;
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
