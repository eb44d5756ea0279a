#pragma once

#include <QDialog>

class CScScore;
class QSpinBox;

// "Delete Bars": the bars from one number to another (both counted from 1, both included) go from every
// staff as one undo step. Every bar of the score is refused with "You cannot delete all bars!" and the dialog
// stays open.
class CDlgDeleteBars : public QDialog
{
    Q_OBJECT

public:
    CDlgDeleteBars(QWidget* parent, CScScore* score);

    void accept() override;

private:
    CScScore* m_pScore;
    QSpinBox* spinBox_From = nullptr;
    QSpinBox* spinBox_To = nullptr;
};
