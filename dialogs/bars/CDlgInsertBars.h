#pragma once

#include <QDialog>

class CScScore;
class QButtonGroup;
class QRadioButton;
class QSpinBox;

// "Insert Bars": 1 to 200 empty bars into every staff of the score, before or after the caret's bar, before
// the first bar or after the last, as one undo step. OK closes the dialog only when bars went in.
class CDlgInsertBars : public QDialog
{
    Q_OBJECT

public:
    CDlgInsertBars(QWidget* parent, CScScore* score);

    // Inserts count bar columns at the 0-based position (appended at or past the end); nothing without a
    // score or a part list.
    void InsertBars(int position, int count);

public slots:
    void onCmdOK();
    void onCmdCancel();

private:
    void InitControls();

    CScScore* m_pScore;
    QSpinBox* spinBoxBars = nullptr;
    QRadioButton* radioButtonBefore = nullptr;
    QRadioButton* radioButtonAfter = nullptr;
    QRadioButton* radioButtonBeforeFirst = nullptr;
    QRadioButton* radioButtonAfterLast = nullptr;
    QButtonGroup* buttonGroupPosition = nullptr;
};
