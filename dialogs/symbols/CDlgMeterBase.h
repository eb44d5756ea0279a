#pragma once

#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class CDlgTimeSign_Preview;
class CFrameView;
class CScBar;
class CScScore;
class CScTimeSignMsg;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSignalMapper;
struct ScTimeSignRecord;

// What the two time dialogs (the scan layout's "Time Signature" and the notation layout's "Change Time")
// share: the eight kind buttons with the "Other" numerator and denominator, the three display boxes, the
// preview of a private working copy of a time signature, the compound time, the numerator check, following
// the caret of their own score and closing with it, and the one transaction in which OK changes the bars.
// Each dialog places these controls in its own form and adds its own range and options.
class CDlgMeterBase : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    CDlgMeterBase(QWidget* parent, CFrameView* frame);
    ~CDlgMeterBase() override;

    void DoDataExchange(bool bSaveAndValidate) override;

    CScTimeSignMsg* GetWorkingTimeSign() const { return m_pTimeSign.get(); }
    QRadioButton* KindButton(int kind) const;
    QLineEdit* OtherUpEdit() const { return lineEdit_OTHER_UP; }
    QComboBox* OtherDownBox() const { return comboBox_OTHER_DOWN; }
    QPushButton* CompoundButton() const { return pushButton_COMPOSITE; }
    CDlgTimeSign_Preview* GetPreview() const { return widget_PREVIEW; }

    // Item index of the denominator list for a denominator; 0 (item "1") for any value not in it.
    static int GetComboIndex(int nPakDown);

    // Texts of the shared controls in the language now installed; each dialog adds its own. The main window
    // runs it on a language change while the dialog is open.
    virtual void RetranslateUi();

public slots:
    void OnCmd_TimeSignKind(int inCommandID);
    // The working copy takes the "Other" numerator and denominator as typed, for the preview.
    void OnOtherValuesEdited();
    virtual void OnCmd_Option();
    void DoPreview();
    virtual void OnCmd_CaretBarChanged(int) = 0;
    int IsBeatGroup();

protected:
    // The kind buttons in a group box of their own, the figures in the given font.
    QGroupBox* MakeKindGroup(const QFont& figures, const QFont& others);
    // The working copy becomes a copy of timeSign, under timeSign's bar.
    void CopyTimeSign(CScTimeSignMsg* timeSign);
    // The working copy's numerator text, shown in the "Other" numerator.
    void ApplyTimeUpText(const CMString& text);
    // The working copy's denominator, chosen in the "Other" denominator list (filled the first time).
    void ApplyTimeDown(int down);
    // The kind of the held text, denominator and symbol, checked and chosen.
    void ChooseKindOfValues();
    // The bar the caret was just put on, with the working copy moved there and shown; null (nothing changed)
    // while OK runs or without a bar with a time signature.
    CScBar* FollowCaret();
    // False, after the warning, when the numerator text or the denominator cannot be a bar's meter.
    bool CheckMeter();
    // Runs the compound time dialog on the working copy; the courtesy bit goes in and comes back.
    bool RunCompound(bool* courtesy);
    // The change of record as one transaction of the working copy's score, the caret put on its first bar.
    bool ApplyRecord(ScTimeSignRecord* record);

    QPointer<CFrameView> m_pFrame;
    QPointer<CScScore> m_pScore;
    std::unique_ptr<CScTimeSignMsg> m_pTimeSign;
    CMString m_strTimeUp;
    int m_nTimeUpTotal = 0;
    int m_nPakDown = 0;
    bool m_bShowTime = false;
    bool m_bSymbol = false;
    bool m_bShowBracket = false;
    bool m_bPreChange = false;

    QRadioButton* m_kindButtons[8] = {};
    QLineEdit* lineEdit_OTHER_UP = nullptr;
    QComboBox* comboBox_OTHER_DOWN = nullptr;
    QCheckBox* checkBox_SHOW = nullptr;
    QCheckBox* checkBox_PARENTH = nullptr;
    QCheckBox* checkBox_PRECHANGE = nullptr;
    CDlgTimeSign_Preview* widget_PREVIEW = nullptr;
    QPushButton* pushButton_COMPOSITE = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

private:
    void WatchScore(CScScore* score);

    // Set while OK changes the score, whose caret moves as a consequence.
    bool m_bApplying = false;
    QSignalMapper* m_pKindMapper = nullptr;
    QSignalMapper* m_pOptionMapper = nullptr;
};
