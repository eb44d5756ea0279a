#pragma once

#include "dialogs/symbols/CDlgMeterBase.h"

#include <memory>

class CScAutoBeamData;
class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Change Time" of the notation layout: a new meter for a run of bars (from a bar to a bar, to the last bar,
// or to the next meter change), in one staff or in all, with its display options and its time type (regular,
// weak: the first bar an upbeat, free: bars of any length), as one undo step. Not modal: while it is open it
// follows the caret of its own score, and it closes when that score goes. It edits a private copy of a time
// signature, hung under the bar it came from and held by no container; only OK changes the score.
class CDlgChangeTime : public CDlgMeterBase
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

    // The range of the last OK, 0-based.
    int GetFromBar() const { return m_nFromBar; }
    int GetToBar() const { return m_nToBar; }
    int GetTimeUpTotal() const { return m_nTimeUpTotal; }
    QRadioButton* TimeTypeButton(int type) const;
    QRadioButton* RangeButton(int row) const;
    QLineEdit* FromBarEdit() const { return lineEdit_FromBar; }
    QLineEdit* ToBarEdit() const { return lineEdit_ToBar; }
    QLineEdit* FromToLastEdit() const { return lineEdit_FromToLastBar; }
    QLineEdit* FromToNextEdit() const { return lineEdit_FromToNext; }
    QCheckBox* ShowTimeBox() const { return checkBox_SHOW; }
    QCheckBox* BracketBox() const { return checkBox_PARENTH; }
    QCheckBox* ShowTimeChangeBox() const { return checkBox_ShowTimeChange; }
    QCheckBox* WarningBox() const { return checkBox_PRECHANGE; }
    QCheckBox* AllStaffsBox() const { return checkBox_AllStaffs; }
    QPushButton* BeamGroupsButton() const { return pushButton_BeamGroups; }

    // Reached through the button box, not by name (the form has no such buttons).
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();
    // "Beam Groups" on the working copy's meter; the rules go with OK once that dialog accepted them.
    void on_pushButton_BEAMINFO_clicked();
    CScAutoBeamData* GetAutoBeamData() const { return m_pAutoBeamData.get(); }

public slots:
    void on_pushButton_COMPOSITE_clicked();
    void OnCmd_Option() override;
    void OnCmd_RadioBarRangeClicked(QAbstractButton* pButton = nullptr);
    void OnCmd_CaretBarChanged(int) override;
    void OnCmd_BeamGroupsClicked();
    void Load();
    bool Save();
    bool CheckValues();

    void RetranslateUi() override;

private:
    void ReadBarRange();
    bool IsBarRangeInScore();
    void SetBarFields(int barNumber);

    int m_nTimeType = 0;
    bool m_bShowTimeChange = false;
    bool m_bAllStaffs = true;
    int m_nFromBar = 0;
    int m_nToBar = 0;
    int m_nStaffBarCount = 0;
    // The beaming rules the user set, for the meter they were made for; none set: the beaming stays.
    std::unique_ptr<CScAutoBeamData> m_pAutoBeamData;
    bool m_bBeamGroupsSet = false;
    int m_nBeamDataUp = 0;
    int m_nBeamDataDown = 0;

    QRadioButton* m_timeTypeButtons[3] = {};
    QRadioButton* m_rangeButtons[3] = {};
    QLineEdit* lineEdit_FromBar = nullptr;
    QLineEdit* lineEdit_ToBar = nullptr;
    QLineEdit* lineEdit_FromToLastBar = nullptr;
    QLineEdit* lineEdit_FromToNext = nullptr;
    QComboBox* comboBox_Bracket = nullptr;
    QCheckBox* checkBox_ShowTimeChange = nullptr;
    QCheckBox* checkBox_AllStaffs = nullptr;
    QPushButton* pushButton_BeamGroups = nullptr;
    QGroupBox* m_pTimeTypeGroup = nullptr;
    QGroupBox* m_pRangeGroup = nullptr;
    QLabel* m_pToBarLabel = nullptr;
    QLabel* m_pToLastLabel = nullptr;
    QLabel* m_pToNextLabel = nullptr;
};
