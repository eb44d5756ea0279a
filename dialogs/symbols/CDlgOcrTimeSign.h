#pragma once

#include "dialogs/symbols/CDlgMeterBase.h"
#include "dialogs/symbols/TimeSignKinds.h"

// "Time Signature" of the scan layout: the meter of a bar or of the selected bars, in every staff, as one
// undo step. Not modal: while it is open the user clicks other bars and the dialog follows the caret bar of
// the score that was current when it was built. It edits a private copy of a time signature (hung under the
// bar it came from, held by no container) and changes the score only on OK.
class CDlgOcrTimeSign : public CDlgMeterBase
{
    Q_OBJECT

public:
    // The kind buttons, in their order in the form.
    enum Kind
    {
        kKind2_2 = timesignkinds::kKind2_2,
        kKind2_4 = timesignkinds::kKind2_4,
        kKind3_4 = timesignkinds::kKind3_4,
        kKind4_4 = timesignkinds::kKind4_4,
        kKind6_8 = timesignkinds::kKind6_8,
        kKindCommon = timesignkinds::kKindCommon,
        kKindCut = timesignkinds::kKindCut,
        kKindOther = timesignkinds::kKindOther,
    };

    CDlgOcrTimeSign(QWidget* parent, CFrameView* frame);
    ~CDlgOcrTimeSign() override;

    // Once, by the opener, with the time signature of the starting bar (not null).
    void SetTimeSign(CScTimeSignMsg* timeSign);
    virtual void InitDialog();

    // The held bar range, 1-based.
    int GetFirstBar() const { return m_nFirstBar; }
    int GetLastBar() const { return m_nLastBar; }

    // Reached through the button box, not by name (the form has no such buttons).
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();

public slots:
    void on_pushButton_COMPOSITE_clicked();
    void OnCmd_CaretBarChanged(int) override;
    void Load();
    bool Save();
    bool CheckValues();

    void RetranslateUi() override;

private:
    int m_nBarTimeMode = 0;
    bool m_bMixedPreChange = false;
    bool m_bViewFlag8 = true;
    bool m_bAllStaves = true;
    int m_nFirstBar = 0;
    int m_nLastBar = 0;
};
