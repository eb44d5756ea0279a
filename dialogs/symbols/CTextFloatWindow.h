#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

#include <QColor>
#include <QDialog>

class CMTextEdit;
class CScBar;
class CScObject;
class CScScore;
class QAbstractButton;
class QPushButton;
class QMetaObject;

// The text style the tool strip hands to the open in-place editor.
struct CTextFontSetting
{
    CMString fontName;
    int fontSize = 14;
    // The style bits of the editor's font record.
    int fontStyle = 0;
    int lineAdjust = 0;
    int hSpace = 0;
    double vSpaceValue = 0.0;
    bool vSpaceAutomatic = true;
};

class Ui_CTextFloatWindow
{
public:
    QPushButton* pushButton_GraphTool_Expression = nullptr;
    QPushButton* pushButton_GraphTool_TextEdit = nullptr;
    QPushButton* pushButton_GraphTool_LyricEdit = nullptr;
    QPushButton* pushButton_GraphTool_ChordSymbol = nullptr;
    QPushButton* pushButton_GraphTool_Dynamic = nullptr;

    void setupUi(QDialog* window);
    void retranslateUi(QDialog* window);
};

// A strip of five flat buttons that start a text, lyric, chord symbol, expression or dynamic in the working
// score, with slots for the further text kinds and for pushing a font value or a colour to the open in-place
// editor. Everything goes through the working score's edit controller; the strip holds no score object.
class CTextFloatWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CTextFloatWindow(QWidget* parent = nullptr);
    ~CTextFloatWindow() override;

    // The open text, lyric or expression editor of the score, in that order; null for none or no score.
    // The property window's common page asks it too, without a strip.
    static CMTextEdit* GetOpenTextEdit(CScScore* score);
    static CTextFloatWindow* GetInstance() { return s_pInstance; }

    const CTextFontSetting& GetTextFont() const { return m_textFont; }
    // The values the font and colour commands pass on; the strip has no control of its own to enter them.
    void SetTextFont(const CTextFontSetting& font) { m_textFont = font; }
    QColor GetColor() const { return m_color; }
    void SetColor(const QColor& color) { m_color = color; }

    QPushButton* GetTextButton() const { return m_pUi->pushButton_GraphTool_TextEdit; }
    QPushButton* GetLyricButton() const { return m_pUi->pushButton_GraphTool_LyricEdit; }
    QPushButton* GetChordSymbolButton() const { return m_pUi->pushButton_GraphTool_ChordSymbol; }
    QPushButton* GetExpressionButton() const { return m_pUi->pushButton_GraphTool_Expression; }
    QPushButton* GetDynamicButton() const { return m_pUi->pushButton_GraphTool_Dynamic; }

    // The colour to the object being edited, the open editor or the selection.
    void ApplyColor(const CMColorRef& color);

public slots:
    void OnCmd_Text();
    void OnCmd_HiliteText();
    void OnCmd_Expression();
    void OnCmd_Dynamic();
    void OnCmd_Title();
    void OnCmd_SubTitle();
    void OnCmd_Composer();
    void OnCmd_CoverTitle();
    void OnCmd_CoverSubTitle();
    void OnCmd_CoverComposer();
    void OnCmd_LyricText();
    void OnCmd_RotateText();
    void OnCmd_Lyric();
    void OnCmd_ChordSymbol();
    void OnCmd_FontName();
    void OnCmd_FontSizeInput();
    void OnCmd_FontStyle();
    void OnCmd_LineAdjust();
    void OnCmd_FontHSpace();
    void OnCmd_FontVSpace();
    void OnCmd_FontVSpaceMode();
    void OnCmd_Color();
    // The buttons' enabled and checked states, and the open editor's values, taken again.
    void UpdateState();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnUpdate_Text(QAbstractButton* button);
    void OnUpdate_Expression(QAbstractButton* button);
    void OnUpdate_Lyric(QWidget* button);
    void OnUpdate_ChordSymbol(QAbstractButton* button);
    void OnUpdate_Dynamic(QAbstractButton* button);
    // The open editor's font values into the stored setting; the strip has no font control to enable.
    void OnUpdate_FontName();
    void OnUpdate_FontSize();
    void OnUpdate_FontStyle();
    void OnUpdate_LineAdjust();
    void OnUpdate_FontHSpace();
    void OnUpdate_Color();

    static CMTextEdit* GetTextOrLyricEdit(CScScore* score);
    static CMTextEdit* GetOpenLyricEdit(CScScore* score);
    void UncheckToolButtons();
    CScObject* BeginCreateObject(const QMetaObject* meta);
    void StartTextKind(unsigned char kind);

    Ui_CTextFloatWindow* m_pUi = nullptr;
    CTextFontSetting m_textFont;
    QColor m_color;

    static CTextFloatWindow* s_pInstance;
};
