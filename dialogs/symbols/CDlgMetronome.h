#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

#include <memory>

class CDlgMetronome_Preview;
class CScObject;
class CScTempoMsg;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The "Metronome Mark" dialog: a tempo mark as a whole, its tempo word with its font and colour, its metronome
// mark (beat note "=" second note, or beat note "=" value text, in brackets or not) with its font and colour,
// and the playback tempo, entered as beats per minute of a chosen note value. It works on a copy of the mark
// of its own, which the preview shows after every change; the caller's mark stays as it was. After OK
// GetResultTempoMsg is the finished copy (still the dialog's), playing in quarter notes per minute.
class CDlgMetronome : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CDlgMetronome(QWidget* parent = nullptr);
    ~CDlgMetronome() override;

    // A tempo for the field; the mark given next replaces it by its own.
    void SetTempo(int nTempo) { m_nTempo = nTempo; }
    // Makes the working copy of the mark (none for null) and fills the dialog from it.
    void SetTempoMsg(CScObject* pMark);
    CScTempoMsg* GetResultTempoMsg() const { return m_pWorking.get(); }

    void DoDataExchange(bool bSaveAndValidate) override;

    // The form's controls, by their object names' meaning.
    QComboBox* GetEntryUnitBox() const { return comboBox_Play_HeadType; }
    QSpinBox* GetTempoSpin() const { return spinBox_PlayValue; }
    QComboBox* GetWordBox() const { return comboBox_TempoExpression; }
    QCheckBox* GetWordShownBox() const { return checkBox_TempoExpressionVisible; }
    QCheckBox* GetSymbolShownBox() const { return checkBox_Kiho_Visible; }
    QComboBox* GetBeatNoteBox() const { return comboBox_Left_HeadType; }
    QComboBox* GetSecondNoteBox() const { return comboBox_Kiho_HeadType; }
    QCheckBox* GetBracketsBox() const { return checkBox_Brace_Visible; }
    QLineEdit* GetValueTextEdit() const { return lineEdit_KihoText; }
    QLabel* GetWordStyleLabel() const { return label_TempoExpressionStyle; }
    QLabel* GetValueStyleLabel() const { return label_TempoValueStyle; }
    QPushButton* GetWordStyleButton() const { return pushButton_TempoExpressionStyle_Edit; }
    QPushButton* GetValueStyleButton() const { return pushButton_KihoTextStyle_Edit; }
    QPushButton* GetOkButton() const;
    CDlgMetronome_Preview* GetPreview() const { return widget_PREVIEW; }

public slots:
    void Accept();
    void Reject();
    void on_pushButton_Help_clicked() {}
    void on_comboBox_Play_HeadType_clicked(int);
    void on_comboBox_TempoExpression_clicked(int);
    void on_comboBox_TempoExpression_textChanged(const QString& str);
    void on_comboBox_Kiho_HeadType_clicked(int);
    void on_checkBox_Brace_Visible_clicked();
    void on_lineEdit_KihoText_clicked();
    void on_pushButton_TempoExpressionStyle_Edit_clicked();
    void on_pushButton_KihoTextStyle_Edit_clicked();
    void OnCmd_ChangeKihoDispMode(QWidget* inCommandID);
    void on_checkBox_TempoExpressionVisible_clicked();
    void on_checkBox_Kiho_Visible_clicked();
    void on_comboBox_Left_HeadType_clicked(int);
    void on_radioButton_Kiho_DispMode0_clicked();
    void on_radioButton_Kiho_DispMode1_clicked();
    void on_spinBox_valueChanged(int);
    void on_lineEdit_KihoText_textChanged(QString text);

private:
    void BuildForm();
    void Retranslate();
    void InitDialog();
    void LoadFromTempoMsg();
    void WriteToTempoMsg();
    // Members into the controls without the controls' handlers reading half-written controls back.
    void ShowMembers();
    void UpdatePreview();
    void UpdateStyleLabels();
    // Takes both show boxes; OK only while at least one of them is ticked.
    void TakeShowBoxes();
    bool ValidateTempo();
    // The number after "=" is typed where it is shown, while the symbol shows a number there.
    void EnableValueText();
    void TakeTypedTempo();

    std::unique_ptr<CScTempoMsg> m_pWorking;
    int m_nEntryUnit = 2;
    int m_nTempo = 120;
    bool m_bWordShown = false;
    CMString m_word;
    CMString m_wordFontName;
    int m_nWordFontSize = 14;
    unsigned char m_nWordFontStyle = 0;
    CMColorRef m_wordColor = CMColorRef(0, 0, 0);
    bool m_bSymbolShown = true;
    int m_nDisplayMode = 1;
    int m_nBeatNote = 2;
    int m_nSecondNote = 2;
    bool m_bBracketsShown = true;
    CMString m_valueText = CMString("120");
    CMString m_valueFontName;
    int m_nValueFontSize = 14;
    unsigned char m_nValueFontStyle = 0;
    CMColorRef m_symbolColor = CMColorRef(0, 0, 0);
    bool m_bReady = false;
    bool m_bShowingMembers = false;
    // The user typed into the field after "=" since its number was last taken as the tempo.
    bool m_bValueTextTyped = false;

    QGroupBox* groupBox;
    QCheckBox* checkBox_TempoExpressionVisible;
    QLabel* label;
    QComboBox* comboBox_TempoExpression;
    QLabel* label_TempoExpressionStyle;
    QPushButton* pushButton_TempoExpressionStyle_Edit;
    QGroupBox* groupBox_3;
    QCheckBox* checkBox_Kiho_Visible;
    QComboBox* comboBox_Left_HeadType;
    QLabel* label_3;
    QLabel* label_4;
    QCheckBox* checkBox_Brace_Visible;
    QRadioButton* radioButton_Kiho_DispMode0;
    QComboBox* comboBox_Kiho_HeadType;
    QRadioButton* radioButton_Kiho_DispMode1;
    QLineEdit* lineEdit_KihoText;
    QLabel* label_TempoValueStyle;
    QPushButton* pushButton_KihoTextStyle_Edit;
    QGroupBox* groupBox_6;
    QComboBox* comboBox_Play_HeadType;
    QLabel* label_6;
    QSpinBox* spinBox_PlayValue;
    QFrame* frame;
    CDlgMetronome_Preview* widget_PREVIEW;
    QDialogButtonBox* buttonBox;
};
