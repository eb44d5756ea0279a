#pragma once

#include <QDialog>

class CScEndingMsg;
#include <QLabel>

class QCheckBox;
class QColor;
class QPainter;
class QRect;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The bracket as the chosen line type draws it, with its label in the chosen font: hooks down at its start
// and, unless the type leaves the end open, at its end; the types with a gap leave the middle third of the
// top line out; the dashed ones are dashed. The label is the widget's text and is drawn in its font.
class CDlgEnding_Preview : public QLabel
{
    Q_OBJECT

public:
    explicit CDlgEnding_Preview(QWidget* parent = nullptr) : QLabel(parent) {}

    // 0 closed and thin, 1 open, 2 closed and dashed, 3 open and dashed, 4 closed with a gap, 5 the same
    // dashed.
    void SetLineType(int type);
    int GetLineType() const { return m_nLineType; }
    // The bracket of a line type over the rectangle, hooks down its sides; also the pictures of the dialog's
    // line type list.
    static void DrawBracket(QPainter* painter, const QRect& bracket, int lineType, const QColor& ink);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The bracket of the line type and its label over the widget's white area, in the given ink.
    void DrawEnding(QPainter* painter, const QColor& ink);

    int m_nLineType = 0;
};

// The volta dialog: the bars a bracket covers ("From", "To", from 1), the passes of the repeat they are
// played in, the label, the line type and the label's font (summarised beside "Text Properties...", which
// opens the font style dialog for family, size, bold, italic and underline), with a preview of the bracket in
// that line type and its label in that font. Each change of the passes names them
// in the label ("1. 2. "), over what was typed; with no pass ticked the label, font, preview and OK are off.
// For an existing bracket the bars and the passes are shown but cannot be changed. OK wants both bar numbers
// inside the score and the first one in the bracket's staff, puts them in order and writes label, line type
// and, for a new bracket, the passes into the working bracket.
class CDlgEnding : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgEnding(QWidget* parent = nullptr, int barCount = 1);
    // Ends the tool that placed the mark, answered either way: one mark per pick of the tool.
    ~CDlgEnding() override;

    // The working bracket and its bars (from 0); called once before exec().
    void SetEndingMsg(CScEndingMsg* working, bool existing, int from, int to);
    CScEndingMsg* GetResultEndingMsg() const { return m_pEndingMsg; }
    // The chosen bars, from 0, in order (valid after OK).
    int GetFromBar() const { return m_nStartMeas; }
    int GetToBar() const { return m_nEndMeas; }
    int GetPassMask() const;
    // Whether the box of a pass (from 0) is ticked, and ticking it.
    bool IsBracketChecked(int pass) const;
    void SetBracketChecked(int pass, bool checked);

    QSpinBox* GetFromSpin() const { return m_pFrom; }
    QSpinBox* GetToSpin() const { return m_pTo; }
    QCheckBox* GetPassBox(int pass) const { return m_aPasses[pass]; }
    QLineEdit* GetLabelEdit() const { return m_pLabel; }
    QComboBox* GetLineTypeBox() const { return m_pLineType; }
    QLabel* GetTextStyleLabel() const { return m_pTextStyle; }
    QPushButton* GetTextStyleButton() const { return m_pTextStyleEdit; }
    CDlgEnding_Preview* GetPreview() const { return m_pPreview; }
    QDialogButtonBox* GetButtonBox() const { return m_pButtons; }
    // Why OK was refused, empty when it was not.
    QString GetRefusal() const { return m_refusal; }

public slots:
    // OK: the bars checked, the choice written into the working bracket, the dialog accepted; a refused
    // number is said and the dialog stays.
    void on_pushButton_SET_clicked();
    void on_pushButton_CANCEL_clicked();
    // Another line type: the preview draws it.
    void on_comboBox_EndingType_clicked(int index);
    // "Text Properties...": the label's font in the font style dialog, without a colour (the bracket is
    // drawn in black); an accepted choice is summarised and previewed, and reaches the bracket with OK.
    void on_pushButton_TextStyle_Edit_clicked();

private:
    // Fills the controls from the working bracket and sets which of them may change.
    void InitDialog();
    void LoadFromEndingMsg();
    // Both bars inside the score and the first in the bracket's staff; then in order and from 0.
    bool CheckInput();
    // The label, the line type, the font and, for a new bracket, the passes into the working bracket.
    void StoreToEndingMsg();
    // A pass was ticked or cleared: the label names the passes again.
    void OnCmd_CheckBracket();
    // Label, font, preview and OK only while some pass is ticked.
    void EnableTextControls();
    // The working bracket's staff has a bar of that index (from 0).
    bool StaffHasBar(int index) const;
    // The label as the chosen font shows it.
    void UpdatePreview();
    // The family the label is drawn in: the chosen one, or the bracket's default when it names none.
    QString DrawnFamily() const;
    void UpdateTextStyleLabel();

    CScEndingMsg* m_pEndingMsg = nullptr;
    bool m_bEditExisting = false;
    int m_nBarCount;
    int m_nStartMeas = 0;
    int m_nEndMeas = 0;
    // The family as the bracket stores it (empty: the bracket's default), kept unless the user picks
    // another; size in points; style bits 1 bold, 2 italic, 4 underline.
    QString m_strFontName;
    int m_nFontSize = 14;
    int m_nFontStyle = 0;
    QString m_refusal;
    QSpinBox* m_pFrom;
    QSpinBox* m_pTo;
    QCheckBox* m_aPasses[8];
    QLineEdit* m_pLabel;
    QComboBox* m_pLineType;
    QLabel* m_pTextStyle;
    QPushButton* m_pTextStyleEdit;
    CDlgEnding_Preview* m_pPreview;
    QDialogButtonBox* m_pButtons = nullptr;
};
