#pragma once

#include <QDialog>

class CScPage;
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

public slots:
    // OK: the change as one undo step, then the dialog closes; a refused count keeps it open.
    void OnOk();
    void OnCancel();

public:
    // The 0-based first and last page of the chosen range, from the current page (the page of the current
    // bar's system); both stay as they are when there is no current page or no range is chosen.
    void GetPageRange(int* first, int* last) const;

private:
    CScPage* GetCurrentPage() const;

    CScScore* m_pScore;
    QSpinBox* spinBox_NumberOfSystems = nullptr;
    QRadioButton* radioButton_ChangeOnlyCurrentPage = nullptr;
    QRadioButton* radioButton_ChangeAllPages = nullptr;
    QRadioButton* radioButton_FromCurrentToLast = nullptr;
};
