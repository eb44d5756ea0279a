#pragma once

#include <QDialog>

class CScScore;
class QRadioButton;
class QSpinBox;

// "Delete Bars": a run of bar columns goes from every staff as one undo step, chosen as a range of positions
// (counted from 1, both included, either order), a number of bars from the caret's bar, or everything from the
// caret's bar to the end. Every bar of the score is refused with "You cannot delete all bars!"; OK closes the
// dialog only when bars went.
class CDlgDeleteBars : public QDialog
{
    Q_OBJECT

public:
    CDlgDeleteBars(QWidget* parent, CScScore* score);

    // Deletes count columns from the 0-based start, or tells that all bars would go.
    void DeleteBars(int start, int count);

public slots:
    void On_PushButtonOK();
    void On_PushButtonCancel();
    void On_ClickedRadioButtonFrom();
    void On_ClickedRadioButtonFromCurrentBar();
    void On_ClickedRadioButtonFromCurrentToLastBar();

private:
    void InitControls();
    void SetEnabledBoxes(bool range, bool count);

    CScScore* m_pScore;
    QRadioButton* radioButtonFrom = nullptr;
    QSpinBox* spinBoxFirstBar = nullptr;
    QSpinBox* spinBoxLastBar = nullptr;
    QRadioButton* radioButtonFromCurrentBar = nullptr;
    QSpinBox* spinBoxBarsCount = nullptr;
    QRadioButton* radioButtonFromCurrentToLastBar = nullptr;
};
