#pragma once

#include <QDialog>

class CScCodaMsg;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The jump-mark dialog ("Text Repeat Sign"): what the mark means (each kind proposes a text and a sign), the
// printed text and its font, the sign and whether it stands before or after the text, and for "Jump To" the
// jump rule: on which pass of the bar, to which bar, counted from the bar itself or not. It edits the working
// mark the caller made; nothing is written into it until OK finds a text or a sign, a count of 1 to 99 and a
// target bar inside the score.
class CDlgCoda : public QDialog
{
    Q_OBJECT

public:
    enum Kind
    {
        kJumpTo = 10,
    };

    explicit CDlgCoda(QWidget* parent = nullptr, int barCount = 1);
    // Ends the tool that placed the mark, answered either way: one mark per pick of the tool.
    ~CDlgCoda() override;

    // A working mark that hangs in a column edits a placed mark; any other is a new one and starts with its
    // kind's text and sign.
    void SetCodaMsg(CScCodaMsg* working);
    CScCodaMsg* GetResultCodaMsg() const { return m_pCodaMsg; }
    bool IsNewMark() const { return m_bNewMark; }

    // The text a kind prints by default; for "Jump To" it spells the jump rule.
    QString MakeLabelText() const;
    // "Arial, 16, Bold": the family, the size and the style words of the bits set.
    static QString FormatFontDescription(const QString& family, int size, int style);

    QRadioButton* GetKindButton(int kind) const;
    QLineEdit* GetLabelEdit() const { return m_pRepeat; }
    QLabel* GetStyleLabel() const { return m_pStyle; }
    QPushButton* GetFontButton() const { return m_pFont; }
    QComboBox* GetSignBox() const { return m_pSign; }
    QRadioButton* GetBeforeTextButton() const { return m_pBefore; }
    QRadioButton* GetAfterTextButton() const { return m_pAfter; }
    QComboBox* GetJumpTypeBox() const { return m_pJumpType; }
    QWidget* GetJumpWidget() const { return m_pJumpWidget; }
    QLineEdit* GetCountEdit() const { return m_pCount; }
    QLineEdit* GetTargetEdit() const { return m_pTarget; }
    QCheckBox* GetRelativeBox() const { return m_pRelative; }
    QDialogButtonBox* GetButtonBox() const { return m_pButtons; }
    // The message of the last refused OK, empty when none was refused.
    QString GetRefusal() const { return m_refusal; }

public slots:
    void OnCmd_RepeatType();
    void on_comboBox_Sign_triggered(int index);
    void on_comboBox_JumpType_clicked(int index);
    void on_checkBox_Relative_clicked();
    void on_pushButton_Font_clicked();
    void on_pushButton_SET_clicked();
    void on_pushButton_CANCEL_clicked();

private:
    // true: controls into the members; false: members into the controls, with no handler running meanwhile.
    void UpdateData(bool fromControls);
    void InitDialog();
    void LoadFromCodaMsg();
    bool CheckInput();
    void StoreToCodaMsg();
    void UpdateStyleLabel();
    void EnableJumpControls(bool jumpActive);
    // A typed count or target bar shows in a "Jump To" text at once.
    void OnJumpNumberEdited();
    void Refuse(const QString& message);

    CScCodaMsg* m_pCodaMsg = nullptr;
    int m_nBarCount;
    bool m_bNewMark = true;
    bool m_bFilling = false;
    QString m_refusal;

    int m_nCodaKind = 0;
    QString m_strLabel;
    QString m_strFontName;
    int m_nFontSize = 11;
    unsigned char m_nFontStyle = 0;
    int m_nSymbolKind = 0;
    int m_nSignPosition = 1;
    int m_nJumpType = 0;
    int m_nCount = 1;
    int m_nTargetMeas = 0;
    bool m_bRelative = true;

    QButtonGroup* m_pKinds = nullptr;
    QButtonGroup* m_pPositions = nullptr;
    QLineEdit* m_pRepeat = nullptr;
    QLabel* m_pStyle = nullptr;
    QPushButton* m_pFont = nullptr;
    QComboBox* m_pSign = nullptr;
    QRadioButton* m_pBefore = nullptr;
    QRadioButton* m_pAfter = nullptr;
    QComboBox* m_pJumpType = nullptr;
    QWidget* m_pJumpWidget = nullptr;
    QLineEdit* m_pCount = nullptr;
    QLineEdit* m_pTarget = nullptr;
    QCheckBox* m_pRelative = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};
