#pragma once

#include <QDialog>
#include <memory>

class CScBar;
class CScScore;
class CScTimeSignMsg;
class QComboBox;
class QSpinBox;

// "Change Time Signature": a meter from a bar on over a number of bars, in every staff, as one undo step. The
// dialog edits a copy of the meter in force at the bar (the bar's own, else the last one before it); the score
// keeps its own until OK. Not modal; the main window keeps one.
class CDlgChangeTime : public QDialog
{
    Q_OBJECT

public:
    CDlgChangeTime(QWidget* parent, CScScore* score, CScBar* bar);
    ~CDlgChangeTime() override;

    QSpinBox* UpperBox() const { return spinBox_Up; }
    QComboBox* LowerBox() const { return comboBox_Down; }
    QSpinBox* BarsBox() const { return spinBox_Bars; }
    CScBar* GetBar() const { return m_pBar; }

    // Applies the meter and accepts; nothing without a score or a bar.
    void accept() override;

protected:
    // How many bars the meter covers; the recognised meter always runs to the end of the score.
    virtual int BarCount() const;

    CScScore* m_pScore;
    CScBar* m_pBar;
    std::unique_ptr<CScTimeSignMsg> m_pTimeSign;
    QSpinBox* spinBox_Up = nullptr;
    QComboBox* comboBox_Down = nullptr;
    QSpinBox* spinBox_Bars = nullptr;
};
