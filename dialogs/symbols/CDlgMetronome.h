#pragma once

#include <QDialog>

class CScTempoMsg;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The tempo dialog: the label and whether it shows, the play tempo (20 to 350 quarter notes a minute), the
// note of the metronome value, the value as shown and its brackets. It edits a working mark the caller made;
// on OK the controls are written into it.
class CDlgMetronome : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgMetronome(QWidget* parent = nullptr);

    void SetTempoMsg(CScTempoMsg* working);
    CScTempoMsg* GetResultTempoMsg() const { return m_pWorking; }

    QLineEdit* GetLabelEdit() const { return m_pLabel; }
    QSpinBox* GetTempoSpin() const { return m_pTempo; }

    void accept() override;

private:
    CScTempoMsg* m_pWorking = nullptr;
    int m_nShownTempo = 120;
    QLineEdit* m_pLabel;
    QCheckBox* m_pLabelShown;
    QSpinBox* m_pTempo;
    QComboBox* m_pNote;
    QLineEdit* m_pValue;
    QCheckBox* m_pBrackets;
};
