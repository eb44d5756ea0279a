#pragma once

#include <QDialog>

class CScScore;
class QRadioButton;
class QSpinBox;

// "Number of Systems per Page": the current page, the pages from it to the last, or every page holds the
// number of systems; surplus systems go to the next page (a new one when needed), missing ones are pulled
// up as far as they fit, pages left empty go; one undo step. A count below 1 is refused, the dialog stays.
class CDlgSystemsPerPage : public QDialog
{
    Q_OBJECT

public:
    CDlgSystemsPerPage(QWidget* parent, CScScore* score);

    void accept() override;

private:
    CScScore* m_pScore;
    QSpinBox* spinBox_NumberOfSystems = nullptr;
    QRadioButton* radioButton_ChangeOnlyCurrentPage = nullptr;
    QRadioButton* radioButton_ChangeAllPages = nullptr;
    QRadioButton* radioButton_FromCurrentToLast = nullptr;
};
