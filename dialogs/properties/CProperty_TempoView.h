#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class CScTempoMsg;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSignalMapper;
class QSpinBox;

// The page of tempo marks. It edits one mark, the one behind the first selected subject (a staff's alias of
// it), and writes every property of that mark at each change in one edit transaction: the playback tempo,
// entered in the note value of the general preference's play-set unit (which each change writes back), the
// beat note, the tempo word and whether it shows, and the metronome mark (second note or value text,
// brackets). Fonts and colours are written back as they were read. A shown tempo outside 20 to 350 is not
// stored. A change of another control keeps the stored playback tempo: only the tempo and unit boxes set it.
class CProperty_TempoView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_TempoView(QWidget* pParent);

    QSize sizeHint() const override { return geometry().size(); }
    void DoDataExchange(bool) override {}
    virtual void InitPage();

    // The mark behind the first selected subject, else null.
    static CScTempoMsg* GetSelectedTempoMsg();
    // The preference's unit 1 to 9 is the note value index 0 to 8; anything else counts as the quarter.
    static int NoteUnitToIndex(int nUnit);
    static int IndexToNoteUnit(int nIndex);

    QComboBox* GetEntryUnitBox() const { return comboBox_Play_HeadType; }
    QSpinBox* GetTempoSpin() const { return spinBox_PlayValue; }
    QCheckBox* GetWordShownBox() const { return checkBox_TempoExpressionVisible; }
    QComboBox* GetWordBox() const { return comboBox_TempoExpression; }
    QCheckBox* GetSymbolShownBox() const { return checkBox_Kiho_Visible; }
    QComboBox* GetBeatNoteBox() const { return comboBox_Left_HeadType; }
    QComboBox* GetSecondNoteBox() const { return comboBox_Kiho_HeadType; }
    QRadioButton* GetNoteModeButton() const { return radioButton_Kiho_DispMode0; }
    QRadioButton* GetTextModeButton() const { return radioButton_Kiho_DispMode1; }
    QLineEdit* GetValueTextEdit() const { return lineEdit_KihoText; }
    QCheckBox* GetBracketsBox() const { return checkBox_Brace_Visible; }

public slots:
    void OnCmd_Play_HeadType();
    void OnCmd_TempoExpression();
    void OnCmd_Kiho_HeadType();
    void OnCmd_Brace_Visible();
    void OnCmd_TempoValue();
    void OnCmd_TempoViewString();
    void OnCmd_ChangeKihoDispMode(QWidget* pWidget);
    void OnCmd_CheckTempoExpression();
    void OnCmd_KihoCheckGroup();
    void OnCmd_Kiho_LeftHeadType();
    void OnCmd_Update();
    void Retranslate();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent*) override {}

private:
    void BuildForm();
    void FillNoteValueCombos();
    void FillControls();
    void ReadShowCheckBoxes();
    bool ValidateTempo(int* pPlayValue) const;
    // The text typed after "=", once the typing is done: a number there is the playback tempo too.
    void TakeTypedValueText();
    void ApplyToTempoMsg();

    bool m_bApplying = false;
    bool m_bUpdating = false;
    // Set by the tempo and unit boxes: only then does an apply store the shown tempo.
    bool m_bTempoEdited = false;
    // The user typed after "=" since that text was last taken.
    bool m_bValueTextTyped = false;
    // The playback tempo a number typed after "=" gives, until the next apply stores it; 0 for none.
    int m_nTypedPlayValue = 0;
    int m_nEntryUnit = 2;
    int m_nTempo = 120;
    bool m_bWordShown = false;
    CMString m_word;
    CMString m_wordFontName;
    int m_nWordFontSize = 14;
    unsigned char m_nWordFontStyle = 0;
    CMColorRef m_wordColor;
    bool m_bSymbolShown = true;
    int m_nDisplayMode = 1;
    int m_nBeatNote = 2;
    int m_nSecondNote = 2;
    bool m_bBracketsShown = true;
    CMString m_valueText;
    CMString m_valueFontName;
    int m_nValueFontSize = 14;
    unsigned char m_nValueFontStyle = 0;
    CMColorRef m_symbolColor;

    QGridLayout* gridLayout;
    QLabel* label;
    QLabel* label_2;
    QWidget* widget;
    QComboBox* comboBox_Play_HeadType;
    QLabel* label_3;
    QSpinBox* spinBox_PlayValue;
    QWidget* widget_placrholder_Tempo;
    QCheckBox* checkBox_TempoExpressionVisible;
    QComboBox* comboBox_TempoExpression;
    QWidget* widget_placeholder_Kiho;
    QCheckBox* checkBox_Kiho_Visible;
    QWidget* widget_2;
    QComboBox* comboBox_Left_HeadType;
    QLabel* label_6;
    QRadioButton* radioButton_Kiho_DispMode0;
    QComboBox* comboBox_Kiho_HeadType;
    QRadioButton* radioButton_Kiho_DispMode1;
    QLineEdit* lineEdit_KihoText;
    QWidget* widget_placeholder_Brace_Visible;
    QCheckBox* checkBox_Brace_Visible;
    QSignalMapper* m_pMapper;
};
