#pragma once

#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <functional>

class CMTextEdit;
class CScObject;
class CScScore;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace PropertyPage {
class CRefillLink;
}

// What the font controls show; the "differs" checks of the page compare with it.
struct CTextFontState
{
    CTextFontState();

    CMString fontName;
    int nFontSize = 14;
    unsigned char nFontStyle = 0; // bit 0 bold, bit 1 italic, bit 2 underline
    int nLineAdjust = 0;          // 0 left, 1 center, 2 right, 3 distributed, 4 justify
    int nHSpace = 0;
    double fVSpace = 0.0;
    bool bVSpaceMode = true; // automatic line spacing
};

// The controls of the Font page, built in code.
class Ui_CProperty_FontView
{
public:
    QGridLayout* gridLayout;
    QLabel* label;
    QFontComboBox* comboBox_FontName;
    QLabel* label_2;
    QSpinBox* spinBox_FontSize;
    QLabel* label_5;
    QComboBox* comboBox_LineAdjust;
    QGroupBox* groupBox_FontStyle;
    QCheckBox* checkBox_Bold;
    QCheckBox* checkBox_Italic;
    QCheckBox* checkBox_Underline;
    QLabel* label_3;
    QSpinBox* spinBox_HSpace;
    QLabel* label_4;
    QDoubleSpinBox* spinBox_VSpace;
    QCheckBox* checkBox_VSpaceMode;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// The typeface of the selected texts: family, size, style, alignment and spacing. A change is one undo step
// on the selection; with an in-place editor open it goes into the editor's text instead.
class CProperty_FontView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_FontView(QWidget* pParent = nullptr);
    ~CProperty_FontView() override;

    QSize sizeHint() const override;
    const Ui_CProperty_FontView& Form() const { return ui; }
    const CTextFontState& State() const { return m_state; }

public slots:
    void OnCmd_Update();
    void OnCmd_FontName(const QString& text);
    void OnCmd_FontBold();
    void OnCmd_FontItalic();
    void OnCmd_FontUnderline();
    void OnCmd_FontVSpaceMode();
    void OnCmd_LineAdjust();
    void OnCmd_FontSizeInput();
    void OnCmd_FontHSpace();
    void OnCmd_FontVSpace();
    void Retranslate();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    void InitControls();
    CScObject* GetSelectedSubject() const;
    CMTextEdit* GetTextEditor() const;
    // The open staff-name editor; the page sets only its alignment.
    CMTextEdit* GetStaffNameEditor() const;

    void SetFontName(const CMString& name);
    void SetFontSize(int nSize);
    void SetFontStyle(int nStyle);
    void SetLineAdjust(int nAdjust);
    void SetHSpace(int nSpace);
    void SetVSpace(bool bMode, double fValue);
    CMString GetFontName();
    int GetFontSize();
    unsigned char GetFontStyle();
    int GetLineAdjust();
    int GetHSpace();
    double GetVSpace();
    bool GetVSpaceMode();

    void EnableAll(bool bEnable);
    void ApplyFontToSelection();
    void ApplyStyle(bool* pFlag, QCheckBox* pBox);
    // The selection in one undo step when there is a subject, else the open in-place editor's text.
    void ApplyToTarget(const std::function<void(CMTextEdit*)>& toEditor);

    Ui_CProperty_FontView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bUpdating = false;
    CTextFontState m_state;
    // What the family box showed for m_state.fontName when it was last shown.
    QString m_strShownFamily;
};
