#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <memory>

class CDlgTimeSign_Preview;
class CScTimeSignMsg;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// "Compound Time": up to three numerator-denominator parts drawn side by side (3/8 + 2/8) with their display
// options, edited on a copy of a time signature and written back into it on OK. Modal; never touches the
// score. pre-change travels with it: whether the courtesy signature before a system shows the compound time.
class CDlgTimeSign_Composite : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CDlgTimeSign_Composite(QWidget* parent);
    ~CDlgTimeSign_Composite() override;

    // Once after construction, with a time signature that is not null; the dialog writes into it on OK.
    void SetTimeSign(CScTimeSignMsg* timeSign, bool preChange);
    void InitDialog();
    void DoDataExchange(bool bSaveAndValidate) override;

    CScTimeSignMsg* GetWorkingTimeSign() const { return m_pTimeSign.get(); }
    CDlgTimeSign_Preview* GetPreview() const { return widget_PREVIEW; }

    // Read back by the caller after OK.
    bool m_bPreChange = false;

    // Reached through the button box, not by name (the form has no such buttons).
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();

public slots:
    void on_lineEdit_UP1_textChanged(const QString&);
    void on_lineEdit_UP2_textChanged(const QString&);
    void on_lineEdit_UP3_textChanged(const QString&);
    void on_lineEdit_DOWN1_textChanged(const QString&);
    void on_lineEdit_DOWN2_textChanged(const QString&);
    void on_lineEdit_DOWN3_textChanged(const QString&);
    void on_checkBox_SHOW_clicked();
    void on_checkBox_SYMBOL_clicked();
    void on_checkBox_PLUSKIHO_clicked();
    void on_checkBox_PARENTH_clicked();
    void on_checkBox_PRECHANGE_clicked();
    void on_comboBox_PARENTHKIND_currentIndexChanged(int index);
    void OnCmd_Option();
    void OnCmd_EditChange();
    void DoPreview();
    void Load();
    bool Save();
    bool CheckValues();

private:
    QLineEdit* UpEdit(int part) const;
    QLineEdit* DownEdit(int part) const;

    std::unique_ptr<CScTimeSignMsg> m_pTimeSign;
    CScTimeSignMsg* m_pTarget = nullptr;
    int m_nUp[3] = {0, 0, 0};
    int m_nDown[3] = {0, 0, 0};
    bool m_bShowTime = true;
    bool m_bSymbol = true;
    bool m_bPlus = true;
    bool m_bBracket = true;
    int m_nBracketKind = 0;
    // Set while the exchange writes the six numbers, whose text changes must not write back.
    bool m_bFilling = true;

    QLineEdit* lineEdit_UP1 = nullptr;
    QLineEdit* lineEdit_UP2 = nullptr;
    QLineEdit* lineEdit_UP3 = nullptr;
    QLineEdit* lineEdit_DOWN1 = nullptr;
    QLineEdit* lineEdit_DOWN2 = nullptr;
    QLineEdit* lineEdit_DOWN3 = nullptr;
    QCheckBox* checkBox_SHOW = nullptr;
    QCheckBox* checkBox_SYMBOL = nullptr;
    QCheckBox* checkBox_PLUSKIHO = nullptr;
    QCheckBox* checkBox_PARENTH = nullptr;
    QCheckBox* checkBox_PRECHANGE = nullptr;
    QComboBox* comboBox_PARENTHKIND = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    CDlgTimeSign_Preview* widget_PREVIEW = nullptr;
};
