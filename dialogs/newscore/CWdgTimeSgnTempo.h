#pragma once

#include "foundation/core/CMString.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CScScore;
class CScTempoMsg;
class CScTimeSignMsg;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The new-score wizard's meter page: the time signature of the whole preview score and its opening
// metronome mark. Reading the score into the page writes nothing; every change the user makes is written
// at once: the time signature over every bar of the score (one undo step), the tempo mark of the first bar
// column (one undo step per change, the mark made on the first change when the column has none).
class CWdgTimeSgnTempo : public QWidget
{
    Q_OBJECT

public:
    explicit CWdgTimeSgnTempo(QWidget* pParent = nullptr);
    ~CWdgTimeSgnTempo() override;

    // Works on a copy of the time signature (under its bar, not in its list) and on the preview score; the
    // same signature again keeps what the page shows. Null lets go of the score.
    void SetTimeSign(CScTimeSignMsg* pTimeSign);
    CScTempoMsg* GetTempoMark() const;
    // The note unit preference of a note-value index (0 the whole note .. 8): 1 .. 9; the quarter note's 3
    // for any other index.
    static int GetNoteUnitCode(int index);

public slots:
    void OnCmd_TimeSignKind(int nKind);
    void OnCmd_LineComboChanged();
    void OnCmd_RadioButtonCommon();
    void OnCmd_TempoChanged();
    void OnCmd_TempoExpressionStyleEdit();
    void setVisible(bool visible) override;

private:
    void BuildForm();
    void UpdateControls();
    void UpdateTempoControls();
    // Writes text over down (symbol: the common-time or alla-breve sign) into every bar; false, with nothing
    // written, for a numerator or denominator a bar cannot hold.
    bool ApplyTimeSign(const QString& text, int nDown, bool bSymbol);
    void ApplyTempo();
    void UpdateTextStyleLabel();
    void UpdatePreview();

    std::unique_ptr<CScTimeSignMsg> m_pTimeSign;
    CScTimeSignMsg* m_pEdited = nullptr;
    QPointer<CScScore> m_pScore;
    // Set while the page fills its controls, whose change signals are no edits.
    bool m_bUpdating = false;
    int m_nBarTimeMode = 0;

    CMString m_strFontName;
    int m_nFontSize = 14;
    int m_nFontStyle = 0;
    QColor m_color = Qt::black;

    QRadioButton* m_kindButtons[8] = {};
    QLineEdit* lineEdit_OTHER_UP = nullptr;
    QComboBox* comboBox_OTHER_DOWN = nullptr;
    QRadioButton* radioButton_Common = nullptr;
    QRadioButton* radioButton_Weak = nullptr;
    QCheckBox* checkBox_TempoExpressionVisible = nullptr;
    QComboBox* comboBox_TempoExpression = nullptr;
    QCheckBox* checkBox_Kiho_Visible = nullptr;
    QComboBox* comboBox_Left_HeadType = nullptr;
    QSpinBox* spinBox_PlayValue = nullptr;
    QCheckBox* checkBox_Brace_Visible = nullptr;
    QLabel* label_TempoExpressionStyle = nullptr;
    QPushButton* pushButton_TempoExpressionStyle_Edit = nullptr;
    QLabel* label = nullptr;
};
