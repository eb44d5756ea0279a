#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QLabel;
class QPushButton;

// The text style of one kind of text of another dialog: family, size (7 to 127 points), bold, italic,
// underline and, when the caller asks for it, a colour. It edits no score object: the caller hands in its
// values with SetFontStyle, runs exec() and, after an accepted run, reads them back and shows
// GetFontDescription of them in its summary label.
class CDlgFontStyle : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    static constexpr int kMinSize = 7;
    static constexpr int kMaxSize = 127;

    explicit CDlgFontStyle(QWidget* parent = nullptr);

    // Style bits 1 bold, 2 italic, 4 underline. Without showColor the colour row is hidden and the dialog is
    // 40 pixels shorter; the colour read back is then black.
    void SetFontStyle(const CMString& family, int size, int style, bool showColor, const CMColorRef& color);

    CMString GetFontName() const { return m_fontName; }
    int GetFontSize() const { return m_fontSize; }
    int GetFontStyle() const { return m_fontStyle; }
    CMColorRef GetFontColor() const { return m_color; }

    // "Arial, 14, Bold,Italic,Underline": family, size and the style words joined without blanks; a plain
    // font ends after the size. nWidth (the caller's label width) does not shorten the text.
    static CMString GetFontDescription(const QString& family, int size, int style, int nWidth);

    void DoDataExchange(bool bSaveAndValidate) override;

    QFontComboBox* GetFontBox() const { return fontComboBox_Font; }
    QComboBox* GetSizeBox() const { return comboBox_FontSize; }
    QCheckBox* GetBoldBox() const { return checkBox_Bold; }
    QCheckBox* GetItalicBox() const { return checkBox_Italic; }
    QCheckBox* GetUnderlineBox() const { return checkBox_Underline; }
    QPushButton* GetColorButton() const { return pushButton_ColorFront; }

public slots:
    void on_pushButton_ColorBack_clicked();
    void on_pushButton_ColorFront_clicked();
    void Accept();
    void Reject();
    void OnHelp() {}

private:
    void ChooseColor();
    void ShowColor(const QColor& color);
    void Retranslate();

    QLabel* label_Font;
    QFontComboBox* fontComboBox_Font;
    QLabel* label_FontSize;
    QComboBox* comboBox_FontSize;
    QLabel* label_Range;
    QLabel* label_FontType;
    QCheckBox* checkBox_Bold;
    QCheckBox* checkBox_Italic;
    QCheckBox* checkBox_Underline;
    QLabel* label_Color;
    QPushButton* pushButton_ColorBack;
    QPushButton* pushButton_ColorFront;
    QDialogButtonBox* buttonBox;

    CMString m_fontName = CMString("Verdana");
    // What the family box showed for m_fontName when the values were handed in.
    QString m_strShownFamily;
    int m_fontSize = 14;
    unsigned char m_fontStyle = 0;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    CMColorRef m_color;
    bool m_bShowColor = true;
};
