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
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSignalMapper;

// "Change Time" of the notation layout: a new meter for a run of bars (from a bar to a bar, to the last bar,
// or to the next meter change), in one staff or in all, with its display options and its time type (regular,
// weak: the first bar an upbeat, free: bars of any length), as one undo step. Not modal: while it is open it
// follows the caret of its own score, and it closes when that score goes. It edits a private copy of a time
// signature, hung under the bar it came from and held by no container; only OK changes the score.
class CDlgChangeTime : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // The bar range rows.
    enum Range
    {
        kRangeFromTo,
        kRangeToLast,
        kRangeToNext,
    };

    CDlgChangeTime(QWidget* parent, CFrameView* frame);
    ~CDlgChangeTime() override;

    // Once, by the opener, with the time signature of the bar to change (not null).
    void SetTimeSign(CScTimeSignMsg* timeSign);
    virtual void OnInitDialog();
    void DoDataExchange(bool bSaveAndValidate) override;

    CScTimeSignMsg* GetWorkingTimeSign() const { return m_pTimeSign.get(); }
    // The range of the last OK, 0-based.
    int GetFromBar() const { return m_nFromBar; }
    int GetToBar() const { return m_nToBar; }
    int GetTimeUpTotal() const { return m_nTimeUpTotal; }
    QRadioButton* KindButton(int kind) const;
    QRadioButton* TimeTypeButton(int type) const;
    QRadioButton* RangeButton(int row) const;
    QLineEdit* OtherUpEdit() const { return lineEdit_OTHER_UP; }
    QComboBox* OtherDownBox() const { return comboBox_OTHER_DOWN; }
    QLineEdit* FromBarEdit() const { return lineEdit_FromBar; }
    QLineEdit* ToBarEdit() const { return lineEdit_ToBar; }
    QLineEdit* FromToLastEdit() const { return lineEdit_FromToLastBar; }
    QLineEdit* FromToNextEdit() const { return lineEdit_FromToNext; }
    QCheckBox* ShowTimeBox() const { return checkBox_SHOW; }
    QCheckBox* BracketBox() const { return checkBox_PARENTH; }
    QCheckBox* ShowTimeChangeBox() const { return checkBox_ShowTimeChange; }
    QCheckBox* WarningBox() const { return checkBox_PRECHANGE; }
    QCheckBox* AllStaffsBox() const { return checkBox_AllStaffs; }
    QPushButton* CompoundButton() const { return pushButton_COMPOSITE; }
    QPushButton* BeamGroupsButton() const { return pushButton_BeamGroups; }

    static int GetComboIndex(int nPakDown);

    // Reached through the button box, not by name (the form has no such buttons).
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();

public slots:
    void on_pushButton_COMPOSITE_clicked();
    void OnCmd_TimeSignKind(int inCommandID);
    void OnCmd_Option();
    void DoPreview();
    void OnCmd_RadioBarRangeClicked(QAbstractButton* pButton = nullptr);
    void OnCmd_CaretBarChanged(int);
    void Load();
    bool Save();
    bool CheckValues();
    int IsBeatGroup();

private:
    void ReadBarRange();
    bool IsBarRangeInScore();
    void ApplyTimeUpText(const QString& text);
    void ApplyTimeDown(int down);
    void SetBarFields(int barNumber);
    void WatchScore(CScScore* score);

    QPointer<CFrameView> m_pFrame;
    QPointer<CScScore> m_pScore;
    std::unique_ptr<CScTimeSignMsg> m_pTimeSign;
    CMString m_strTimeUp;
    int m_nTimeUpTotal = 0;
    int m_nPakDown = 0;
    int m_nTimeType = 0;
    bool m_bShowTime = false;
    bool m_bSymbol = false;
    bool m_bShowBracket = false;
    bool m_bPreChange = false;
    bool m_bShowTimeChange = false;
    bool m_bAllStaffs = true;
    // Set while OK changes the score, whose caret moves as a consequence.
    bool m_bApplying = false;
    int m_nFromBar = 0;
    int m_nToBar = 0;
    int m_nStaffBarCount = 0;
    QSignalMapper* m_pKindMapper = nullptr;
    QSignalMapper* m_pOptionMapper = nullptr;

    QRadioButton* m_kindButtons[8] = {};
    QRadioButton* m_timeTypeButtons[3] = {};
    QRadioButton* m_rangeButtons[3] = {};
    QLineEdit* lineEdit_OTHER_UP = nullptr;
    QComboBox* comboBox_OTHER_DOWN = nullptr;
    QLineEdit* lineEdit_FromBar = nullptr;
    QLineEdit* lineEdit_ToBar = nullptr;
    QLineEdit* lineEdit_FromToLastBar = nullptr;
    QLineEdit* lineEdit_FromToNext = nullptr;
    QCheckBox* checkBox_SHOW = nullptr;
    QCheckBox* checkBox_PARENTH = nullptr;
    QComboBox* comboBox_Bracket = nullptr;
    QCheckBox* checkBox_ShowTimeChange = nullptr;
    QCheckBox* checkBox_PRECHANGE = nullptr;
    QCheckBox* checkBox_AllStaffs = nullptr;
    CDlgTimeSign_Preview* widget_PREVIEW = nullptr;
    QPushButton* pushButton_COMPOSITE = nullptr;
    QPushButton* pushButton_BeamGroups = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
