#pragma once

#include <QDialog>

class CScScore;
class QRadioButton;
class QSpinBox;

// "Number of Bars per Systems": the current system, the systems from it to the last, or every system gets
// the number of bars; the systems after each are flowed on and the pages fitted again, as one undo step.
// Accepting it does the change; a count below 1 is refused and the dialog stays open.
class CDlgBarsPerSystem : public QDialog
{
    Q_OBJECT

public:
    CDlgBarsPerSystem(QWidget* parent, CScScore* score);

public slots:
    // OK: the change as one undo step, then the dialog closes; a refused count keeps it open.
    void OnOk();
    void OnCancel();

private:
    CScScore* m_pScore;
    QSpinBox* spinBox_NumberBarsPerSystem = nullptr;
    QRadioButton* radioButton_ChangeOnlyCurrentSystem = nullptr;
    QRadioButton* radioButton_ChangeAllSystems = nullptr;
    QRadioButton* radioButton_FromCurrentToLast = nullptr;
};
