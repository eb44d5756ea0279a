#pragma once

#include <QDialog>

class CScScore;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Delete Page": a number of pages from the current page on, from the first page on, or every page from the
// current one to the last, with the bars they show, as one undo step. One page always stays: a score is
// never left without pages.
class CDlgDeletePage : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgDeletePage(QWidget* parent);

    // Stores the score, sets the count's range for the choice from the current page and enables the
    // "to the last page" choice unless the first page is current.
    void SetScore(CScScore* score);

    QSpinBox* PagesBox() const { return spinBox_Pages; }
    QRadioButton* FromCurrentButton() const { return radioButton_FromCurrent; }
    QRadioButton* FromFirstButton() const { return radioButton_FromFirst; }
    QRadioButton* ToLastButton() const { return radioButton_FromCurrToLast; }

public slots:
    void OnCmd_FromCurrentClicked();
    void OnCmd_FromCurrtToLastClicked();
    void OnCmd_FromFirst();
    void OnCmd_OkClicked();

private:
    int FromCurrentMaximum() const;
    void DeletePages(int first, int count);
    void ResetCaret(int pageIndex);

    CScScore* m_pScore = nullptr;
    int m_nCurrentPage = -1;
    QSpinBox* spinBox_Pages = nullptr;
    QRadioButton* radioButton_FromCurrent = nullptr;
    QRadioButton* radioButton_FromFirst = nullptr;
    QRadioButton* radioButton_FromCurrToLast = nullptr;
    QPushButton* pushButton_Ok = nullptr;
    QPushButton* pushButton_Cancel = nullptr;
};
