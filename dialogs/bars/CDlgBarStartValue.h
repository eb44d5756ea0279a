#pragma once

#include <QDialog>

class CScScore;
class QLineEdit;

// "Set Bar Number Start Value": from a bar on, the bar numbers count on from the number given (stored as an
// offset in the bar-number objects), as one undo step. Without bar numbers shown it closes unchanged; a bar
// beyond the last is refused and the dialog stays open.
class CDlgBarStartValue : public QDialog
{
    Q_OBJECT

public:
    CDlgBarStartValue(QWidget* parent, CScScore* score);

private slots:
    void OnCmd_OkClicked();

private:
    CScScore* m_pScore;
    QLineEdit* lineEdit_FromBar = nullptr;
    QLineEdit* lineEdit_ToBar = nullptr;
};
