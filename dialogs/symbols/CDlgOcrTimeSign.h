#pragma once

#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class CDlgTimeSign_Preview;
class CFrameView;
class CScScore;
class CScTimeSignMsg;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSignalMapper;

// "Time Signature" of the scan layout: the meter of a bar or of the selected bars, in every staff, as one
// undo step. Not modal: while it is open the user clicks other bars and the dialog follows the caret bar of
// the score that was current when it was built. It edits a private copy of a time signature (hung under the
// bar it came from, held by no container) and changes the score only on OK.
class CDlgOcrTimeSign : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // The kind buttons, in their order in the form.
    enum Kind
    {
        kKind2_2,
        kKind2_4,
        kKind3_4,
        kKind4_4,
        kKind6_8,
        kKindCommon,
        kKindCut,
        kKindOther,
    };

    CDlgOcrTimeSign(QWidget* parent, CFrameView* frame);
    ~CDlgOcrTimeSign() override;

    // Once, by the opener, with the time signature of the starting bar (not null).
    void SetTimeSign(CScTimeSignMsg* timeSign);
    virtual void InitDialog();
    void DoDataExchange(bool bSaveAndValidate) override;

    CScTimeSignMsg* GetWorkingTimeSign() const { return m_pTimeSign.get(); }
    // The held bar range, 1-based.
    int GetFirstBar() const { return m_nFirstBar; }
    int GetLastBar() const { return m_nLastBar; }
    QRadioButton* KindButton(int kind) const;
    QLineEdit* OtherUpEdit() const { return lineEdit_OTHER_UP; }
    QComboBox* OtherDownBox() const { return comboBox_OTHER_DOWN; }
    QPushButton* CompoundButton() const { return pushButton_COMPOSITE; }
    CDlgTimeSign_Preview* GetPreview() const { return widget_PREVIEW; }

    // Item index of the denominator list for a denominator; 0 (item "1") for any value not in it.
    static int GetComboIndex(int nPakDown);

    // Reached through the button box, not by name (the form has no such buttons).
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();

public slots:
    void on_pushButton_COMPOSITE_clicked();
    void OnCmd_TimeSignKind(int inCommandID);
    void OnCmd_Option();
    void OnCmd_CaretBarChanged(int);
    void DoPreview();
    void Load();
    bool Save();
    bool CheckValues();
    int IsBeatGroup();

private:
    CScScore* CurrentScore() const;
    // The kind that the numerator text, denominator and symbol member name.
    int KindOfValues() const;
    void ShowOtherValues();
    void ShowWarning();

    QPointer<CFrameView> m_pFrame;
    std::unique_ptr<CScTimeSignMsg> m_pTimeSign;
    CMString m_strTimeText;
    int m_nTimeUp = 0;
    int m_nTimeDn = 0;
    int m_nBarTimeMode = 0;
    bool m_bShowTime = false;
    bool m_bSymbol = false;
    bool m_bShowBracket = false;
    bool m_bPreChange = false;
    bool m_bMixedPreChange = false;
    bool m_bViewFlag8 = true;
    bool m_bAllStaves = true;
    // Set while OK changes the score, whose caret moves as a consequence.
    bool m_bApplying = false;
    int m_nFirstBar = 0;
    int m_nLastBar = 0;
    QSignalMapper* m_pKindMapper = nullptr;
    QSignalMapper* m_pOptionMapper = nullptr;

    QRadioButton* m_kindButtons[8] = {};
    QLineEdit* lineEdit_OTHER_UP = nullptr;
    QComboBox* comboBox_OTHER_DOWN = nullptr;
    QCheckBox* checkBox_SHOW = nullptr;
    QCheckBox* checkBox_PARENTH = nullptr;
    QCheckBox* checkBox_PRECHANGE = nullptr;
    CDlgTimeSign_Preview* widget_PREVIEW = nullptr;
    QPushButton* pushButton_COMPOSITE = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
