#pragma once

#include <QDialog>

class CScScore;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// "Insert Page": one or more pages before or after the current page, blank (the current page's size and
// margins, a page break before each) or filled with new empty bars laid out like the page before them, as one
// undo step. A score takes at most 950 pages this way.
class CDlgInsertPage : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxPages = 950;

    explicit CDlgInsertPage(QWidget* parent);

    // Stores the score, sets the count's range and checks "Insert blank page" on a page without systems.
    void Init(CScScore* score);

    QSpinBox* PagesBox() const { return spinBox_Pages; }
    QCheckBox* BlankBox() const { return checkBox_Blank; }
    QRadioButton* BeforeButton() const { return radioButton_Before; }
    QRadioButton* AfterButton() const { return radioButton_After; }

public slots:
    void OnCmd_InsertClicked();

private:
    CScScore* m_pScore = nullptr;
    QSpinBox* spinBox_Pages = nullptr;
    QLabel* label_2 = nullptr;
    QCheckBox* checkBox_Blank = nullptr;
    QRadioButton* radioButton_Before = nullptr;
    QRadioButton* radioButton_After = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
