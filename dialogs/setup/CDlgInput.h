#pragma once

#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// "Go to Bar" and "Go to Page": one number typed into a field, checked against a range when OK is pressed.
// The dialog never changes the score; its caller acts on the number once the dialog is accepted.
class CDlgInput : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // What OK checks: 0 nothing, 1 and 2 a whole-number range, 3 and 4 a decimal range, 5 a whole-number
    // range unless the check is switched off.
    enum InputType { kNoCheck = 0, kIntRange = 1, kIntRange2 = 2, kFloatRange = 3, kFloatRange2 = 4, kIntOptional = 5 };

    explicit CDlgInput(QWidget* parent);

    // Type, longest text the field takes, bar mode (false: page mode) and whether the check box shows.
    void Init(int nInputType, int nMaxLength, bool bBarMode, bool bShowCheckBox);
    void SetRange(int nMin, int nMax);
    void SetFloatRange(float fMin, float fMax);
    void SetUnitText(const CMString& text);
    void SetInt(int nValue);
    int GetInt() const;
    // One decimal ("2.0"), or up to two with trailing zeros cut ("2.5", "2", "2.25").
    void SetFloat(bool bOneDecimal, float fValue);
    float GetFloat() const;
    void SetValueText(const CMString& text);
    CMString GetValueText() const { return m_strValue; }
    void SetNoRangeCheck(bool bOff) { m_bNoRangeCheck = bOff; }
    bool IsNoRangeCheck() const { return m_bNoRangeCheck; }
    void SetOkText(const QString& text);

    void DoDataExchange(bool bSaveAndValidate) override;

    QLineEdit* ValueEdit() const { return lineEdit; }
    QLabel* UnitLabel() const { return label; }
    QLabel* NameLabel() const { return label_2; }
    QCheckBox* ExtraCheckBox() const { return checkBox; }
    QDialogButtonBox* Buttons() const { return buttonBox; }

public slots:
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void UpdateTexts();
    // The field emptied and focused, the dialog left open.
    void RefuseEntry();

    int m_nInputType = kNoCheck;
    int m_nMin = 0;
    int m_nMax = 100;
    float m_fMin = 0.0f;
    float m_fMax = 100.0f;
    int m_nMaxLength = 4;
    CMString m_strUnit;
    bool m_bNoRangeCheck = false;
    CMString m_strValue;
    bool m_bOneDecimal = false;
    bool m_bShowCheckBox = false;
    bool m_bBarMode = true;
    int m_nBaseHeight = 0;

    QLabel* label_2 = nullptr;
    QLineEdit* lineEdit = nullptr;
    QLabel* label = nullptr;
    QCheckBox* checkBox = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
