#pragma once

#include <QDialog>

class CScCodaMsg;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The jump-mark dialog: what the mark means (its kind proposes a label and a sign), the label, the sign,
// and for a "Jump To" its jump type, pass count and target bar. OK wants a label or a sign, a count of 1 to 99
// and a target of 1 to the score's bar count, and writes the controls into the working mark.
class CDlgCoda : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgCoda(QWidget* parent = nullptr, int barCount = 1);

    void SetCodaMsg(CScCodaMsg* working);
    CScCodaMsg* GetResultCodaMsg() const { return m_pWorking; }
    QComboBox* GetKindBox() const { return m_pKind; }
    QLineEdit* GetLabelEdit() const { return m_pLabel; }
    QSpinBox* GetCountSpin() const { return m_pCount; }
    QSpinBox* GetTargetSpin() const { return m_pTarget; }
    // Why OK was refused, empty when it was not.
    QString GetRefusal() const { return m_refusal; }

    void accept() override;

private:
    void OnKindChosen(int kind);

    CScCodaMsg* m_pWorking = nullptr;
    int m_nBarCount;
    QString m_refusal;
    QComboBox* m_pKind;
    QLineEdit* m_pLabel;
    QSpinBox* m_pSymbol;
    QComboBox* m_pJumpType;
    QSpinBox* m_pCount;
    QSpinBox* m_pTarget;
};
