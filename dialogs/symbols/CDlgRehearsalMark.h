#pragma once

#include <QDialog>
#include <QPointer>

class CScRehearsalMark;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The non-modal rehearsal-mark dialog: the text or the automatic sequence, the frame's shape, line weight,
// rounding and padding. Apply changes the mark in one "ChGM" step. The dialog and the mark hold guarded
// pointers to each other: a mark deleted while the dialog is open leaves it with nothing to change, and a
// closed dialog is forgotten by its mark.
class CDlgRehearsalMark : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgRehearsalMark(QWidget* parent = nullptr);
    ~CDlgRehearsalMark() override;

    void SetRehearsalMark(CScRehearsalMark* mark);
    CScRehearsalMark* GetMark() const;
    void ForgetMark(CScRehearsalMark* mark);
    // Writes the controls into the mark; false without a mark. The dialog is not modal: nothing else
    // redraws the view after the change, so it says that it applied one.
    bool Apply();

    QLineEdit* GetTextEdit() const { return m_pText; }
    QCheckBox* GetAutoBox() const { return m_pAuto; }
    QComboBox* GetShapeBox() const { return m_pShape; }

signals:
    void applied();

private:
    QPointer<QObject> m_pMark;
    QLineEdit* m_pText;
    QCheckBox* m_pAuto;
    QComboBox* m_pShape;
    QSpinBox* m_pThickness;
    QSpinBox* m_pRadius;
    QSpinBox* m_pPadding;
};
