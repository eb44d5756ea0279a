#pragma once

#include <QDialog>

class CScHeaderFooter;
class CScScore;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;

// The modal dialog that edits one running text of a score (header 1 or 2, footer 1 or 2): its text with the
// field codes, font family and size, alignment, the odd/even flip, the number of title pages without it and
// the first page number. Accepting it writes the fields through the text's recorded setters as one edit, so
// one undo takes the whole change back.
class CDlgEditHeaderFooter : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgEditHeaderFooter(QWidget* parent);

    // Selects the edited text (1 header 1, 2 header 2, 3 footer 1, 4 footer 2) and shows its values. An
    // identity the score does not have leaves the dialog empty; accepting it then changes nothing.
    void SetHeaderFooter(CScScore* score, int identity);

    void accept() override;

private:
    void ApplyTo(CScHeaderFooter* text);

    CScScore* m_pScore = nullptr;
    int m_nIdentity = 0;
    int m_nShownAlignIndex = 0;
    QLineEdit* m_pText = nullptr;
    QFontComboBox* m_pFontFamily = nullptr;
    QSpinBox* m_pFontSize = nullptr;
    QComboBox* m_pAlign = nullptr;
    QCheckBox* m_pFlipOddEven = nullptr;
    QSpinBox* m_pTitlePageCount = nullptr;
    QSpinBox* m_pStartPageNo = nullptr;
};
