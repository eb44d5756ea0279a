#pragma once

#include "foundation/core/CMColorRef.h"

#include <QDialog>
#include <QPointer>
#include <QVector>

class CScScore;
class CScStaff;
class QCheckBox;
class QComboBox;
class QSpinBox;

// "Staff Properties", modeless: per staff of the score its display rate (50 .. 100 %), colour and hidden
// clef, key and time signature. The user edits one staff after another; OK writes every changed staff back,
// each changed staff one undo step. Cancel changes nothing. Each row stays with its staff when staves are
// added or removed meanwhile, and the dialog closes when its score goes.
class CDlgStaffProperties : public QDialog
{
    Q_OBJECT

public:
    CDlgStaffProperties(QWidget* parent, CScScore* score);

public slots:
    // OK: each staff whose record differs takes it in an undo step of its own; the dialog closes.
    void OnCmd_OKClicked();

private:
    // Each control writes what it shows into the record of the staff shown, so a record always holds what
    // the user last saw for its staff.
    void OnCmd_RateChanged(int rate);
    void OnCmd_HideClefStateChanged(int state);
    void OnCmd_HideKeyStateChanged(int state);
    void OnCmd_HideTimeStateChanged(int state);
    void OnCmd_HideStaffStateChanged(int state);
    void OnCmd_DrawBarlineStateChanged(int state);

    // What the dialog shows of one staff, edited before anything is written.
    struct CStaffProperty
    {
        QPointer<CScStaff> pStaff;
        bool bHideClef = false;
        bool bHideKey = false;
        bool bHideTime = false;
        bool bDrawLeftBarline = false;
        bool bHideStaff = false;
        int nRate = 100;
        CMColorRef color;
    };

    void FillColorList();
    // Shows the record of a row of the staff list.
    void OnCmd_StaffChanged(int index);
    void SelectColor(const QColor& color);
    void OnCmd_Color(int index);
    // Whether OK would change the staff: a hidden clef, key or time signature, the rate or the colour.
    static bool IsStaffChanged(CScStaff* staff, const CStaffProperty& record);
    CStaffProperty* CurrentRecord();

    QPointer<CScScore> m_pScore;
    QVector<CStaffProperty> m_vecProperties;
    QComboBox* comboBox_Staff = nullptr;
    QSpinBox* spinBox_rate = nullptr;
    QComboBox* comboBoxColor = nullptr;
    QCheckBox* checkBox_Clef = nullptr;
    QCheckBox* checkBox_LeftBarline = nullptr;
    QCheckBox* checkBox_Key = nullptr;
    QCheckBox* checkBox_HideStaff = nullptr;
    QCheckBox* checkBox_Time = nullptr;
};
