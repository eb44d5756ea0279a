#pragma once

#include <QDialog>

class CScEndingMsg;
#include <QLabel>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QLineEdit;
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nLineType = 0;
};

// The volta dialog: the bars a bracket covers ("From", "To", from 1), the passes of the repeat they are
// played in, the label, the line type and the label's font (family, size in points, bold, italic), with a
// preview of the bracket in that line type and its label in that font. Each change of the passes names them
// in the label ("1. 2. "), over what was typed; with no pass ticked the label, font, preview and OK are off.
// For an existing bracket the bars and the passes are shown but cannot be changed. OK wants both bar numbers
// inside the score and the first one in the bracket's staff, puts them in order and writes label, line type
// and, for a new bracket, the passes into the working bracket.
class CDlgEnding : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgEnding(QWidget* parent = nullptr, int barCount = 1);

    // The working bracket and its bars (from 0).
    void Init(CScEndingMsg* working, bool existing, int from, int to);
    CScEndingMsg* GetResultEndingMsg() const { return m_pWorking; }
    // The chosen bars, from 0, in order (valid after OK).
    int GetFromBar() const { return m_nFrom; }
    int GetToBar() const { return m_nTo; }
    int GetPassMask() const;

    QSpinBox* GetFromSpin() const { return m_pFrom; }
    QSpinBox* GetToSpin() const { return m_pTo; }
    QCheckBox* GetPassBox(int pass) const { return m_aPasses[pass]; }
    QLineEdit* GetLabelEdit() const { return m_pLabel; }
    QComboBox* GetLineTypeBox() const { return m_pLineType; }
    QFontComboBox* GetFontBox() const { return m_pFontFamily; }
    QSpinBox* GetFontSizeSpin() const { return m_pFontSize; }
    QCheckBox* GetBoldBox() const { return m_pBold; }
    QCheckBox* GetItalicBox() const { return m_pItalic; }
    CDlgEnding_Preview* GetPreview() const { return m_pPreview; }
    QDialogButtonBox* GetButtonBox() const { return m_pButtons; }
    // Why OK was refused, empty when it was not.
    QString GetRefusal() const { return m_refusal; }

    void accept() override;

private:
    // A pass was ticked or cleared: the label names the passes again.
    void OnCmd_CheckBracket();
    // Label, font, preview and OK only while some pass is ticked.
    void EnableTextControls();
    // The working bracket's staff has a bar of that index (from 0).
    bool StaffHasBar(int index) const;
    // The label as the chosen font shows it.
    void UpdatePreview();

    CScEndingMsg* m_pWorking = nullptr;
    bool m_bExisting = false;
    int m_nBarCount;
    int m_nFrom = 0;
    int m_nTo = 0;
    // Kept as the bracket has it: the dialog offers no control for it.
    bool m_bUnderline = false;
    // The bracket's family and the one the family box shows for it: a family the system maps to another
    // font (Arial to Liberation Sans) is kept unless the user picks another.
    QString m_strFontName;
    QString m_strShownFamily;
    QString m_refusal;
    QSpinBox* m_pFrom;
    QSpinBox* m_pTo;
    QCheckBox* m_aPasses[8];
    QLineEdit* m_pLabel;
    QComboBox* m_pLineType;
    QFontComboBox* m_pFontFamily;
    QSpinBox* m_pFontSize;
    QCheckBox* m_pBold;
    QCheckBox* m_pItalic;
    CDlgEnding_Preview* m_pPreview;
    QDialogButtonBox* m_pButtons = nullptr;
};
