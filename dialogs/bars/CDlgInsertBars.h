#pragma once

#include <QDialog>

class CScScore;
class QComboBox;
class QSpinBox;

// "Insert Bars": a number of empty bars into every staff of the score, before or after the caret's bar, at
// the start or at the end, as one undo step. Accepting it does the insertion.
class CDlgInsertBars : public QDialog
{
    Q_OBJECT

public:
    // Where the bars go, in the order of the place box.
    enum Place
    {
        kBeforeCaretBar = 0,
        kAfterCaretBar = 1,
        kAtStart = 2,
        kAtEnd = 3,
    };
    CDlgInsertBars(QWidget* parent, CScScore* score);

    void accept() override;

private:
    CScScore* m_pScore;
    QSpinBox* spinBox_Count = nullptr;
    QComboBox* comboBox_Place = nullptr;
};
