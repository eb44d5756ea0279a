#pragma once

#include "foundation/core/CMColorRef.h"

#include <QDialog>
#include <QFont>
#include <QString>

class CScHeaderFooter;
class CScScore;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The modal dialog that edits the four running texts of a score (header 1 and 2, footer 1 and 2), one at a
// time, chosen by the switch buttons at the top: the text with its field codes ("#P" page number, "#D" date,
// "#T" time), font family, size, styles, colour, alignment, the pages before the first one that shows it, the
// number of that page, and the left/right swap on every second page. Nothing is written while the user works;
// OK, or Yes to the save question when switching or closing, writes what differs from the text as one undo
// step and emits saved(), after which the opener redraws the score and marks the project changed.
class CDlgEditHeaderFooter : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgEditHeaderFooter(QWidget* parent);

    // Loads the text the identity names (1 header 1, 2 header 2, 3 footer 1, 4 footer 2) and checks its switch
    // button. A null score does nothing; another identity selects no text, and the dialog then writes nothing.
    void SetHeaderFooter(CScScore* score, int identity);

    // The colour entry of the colour list for a colour: the last equal one of the twelve, else "Other...".
    static int ColorIndex(const CMColorRef& color);

    // Whether the controls hold anything the loaded text does not.
    bool IsModified() const;

    int Identity() const { return m_nIdentity; }

public slots:
    void reject() override;

signals:
    // After each write, so that the opener can redraw the score and mark the project changed.
    void saved();

private slots:
    void OnCmd_Color(int index);
    void OnCmd_OK();
    void OnCmd_FontFamilyChanged(const QFont& font);
    void OnCmd_TextChanged();
    void OnCmd_RadioButtonClicked(QAbstractButton* button);
    void OnCmd_HeaderFooterButtonClicked(QAbstractButton* button);
    void OnCmd_CheckButtonClicked(QAbstractButton* button, bool checked);
    void OnCmd_InsertPageNumber();
    void OnCmd_InsertTime();
    void OnCmd_InsertDate();
    void OnCmd_FontSizeChanged(int value);
    void OnCmd_CoverPageChanged(int value);
    void OnCmd_StartPageChanged(int value);
    void OnCmd_FlipChanged(int state);

private:
    void BuildForm();
    void InitColorComboBox();
    void LoadHeaderFooter();
    void SaveHeaderFooter();
    void SelectColor(const CMColorRef& color);
    void CheckCurrentButton();
    void AppendField(const char* code);
    void SetTextAlignment(int align);
    // Asks "Do you want to save?" with Yes, No and Cancel (a QMessageBox button); Yes writes before it returns.
    int AskToSave();

    QFont m_font;
    unsigned char m_align = 0;
    bool m_bFlipOddEven = false;
    unsigned short m_titlePageCount = 0;
    unsigned short m_startPageNo = 1;
    QString m_text;
    CScHeaderFooter* m_pHeaderFooter = nullptr;
    CScScore* m_pScore = nullptr;
    int m_nIdentity = 1;
    bool m_bItalic = false;
    bool m_bBold = false;
    bool m_bUnderline = false;
    int m_fontSize = 12;
    QString m_fontName;
    CMColorRef m_color = CMColorRef(0, 0, 0);

    QToolButton* m_pSwitch[4] = {};
    QButtonGroup* m_pSwitchGroup = nullptr;
    QLineEdit* m_pText = nullptr;
    QPushButton* m_pInsertPageNumber = nullptr;
    QPushButton* m_pInsertDate = nullptr;
    QPushButton* m_pInsertTime = nullptr;
    QFontComboBox* m_pFontFamily = nullptr;
    QSpinBox* m_pFontSize = nullptr;
    QCheckBox* m_pBold = nullptr;
    QCheckBox* m_pItalic = nullptr;
    QCheckBox* m_pUnderline = nullptr;
    QButtonGroup* m_pCheckGroup = nullptr;
    QComboBox* m_pColor = nullptr;
    QRadioButton* m_pAlign[3] = {};
    QButtonGroup* m_pAlignGroup = nullptr;
    QSpinBox* m_pCoverPages = nullptr;
    QCheckBox* m_pEvenOdd = nullptr;
    QSpinBox* m_pStartPage = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};
