#pragma once

#include "foundation/core/CMString.h"

#include <QDialog>

#include <vector>

class CScObject;
class CScScore;
class CScTuplet;
class CDlgTuplet_Preview;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// "Tuplet": the numbers of a tuplet (a standard kind or any pair), how its bracket and number show, a user
// text in place of the number, and whether every tuplet of the score follows. OK always stores the choices as
// the program's tuplet defaults, then applies them, one undo step, to every tuplet, to the one tuplet the
// dialog was opened for, or to the selection (new tuplets over its runs, or the tuplets its notes carry).
// Cancel changes nothing, not even the defaults.
class CDlgTuplet : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgTuplet(QWidget* parent);
    ~CDlgTuplet() override;

    // The score, and the tuplet to edit (null: the dialog works on the selection). Fills the controls from
    // the tuplet, else from the defaults.
    void Init(CScObject* score, CScObject* tuplet);

    QRadioButton* StandardButton() const { return radioButton_TupletStandard; }
    QRadioButton* OtherButton() const { return radioButton_TupletNoneStandard; }
    QComboBox* StandardBox() const { return comboBox_StandardTupletType; }
    QSpinBox* FirstNumberBox() const { return spinBox_TupletValue1; }
    QSpinBox* SecondNumberBox() const { return spinBox_TupletValue2; }
    QCheckBox* VisibleBox() const { return checkBox_TupletVisible; }
    QComboBox* BracketBox() const { return comboBox_BraceDispType; }
    QComboBox* NumberStyleBox() const { return comboBox_NumDispType; }
    QCheckBox* SecondNumberVisibleBox() const { return checkBox_SecondNum_Visible; }
    QCheckBox* NoteHeadSideBox() const { return checkBox_ToNoteHead_Visible; }
    QCheckBox* UserTextBox() const { return checkBox_UserVisible; }
    QLineEdit* UserTextEdit() const { return lineEdit_TupletString; }
    QCheckBox* AllTupletsBox() const { return checkBox_Apply_to_all_tuplets; }
    CDlgTuplet_Preview* Preview() const { return widget_Preview; }

    // The numbers of the standard kinds, by index of the kind box; false outside 0..8.
    static bool StandardNumbers(int index, int* first, int* second);

public slots:
    void on_pushButton_OK_clicked();

private slots:
    // A click on "Default" or "Other": enables the kind box or the number boxes; back on "Default" the
    // kind's numbers return to the number boxes, on "Other" the first number box takes the focus.
    void OnCmd_TupletType(QWidget* pWidget);
    // A standard kind chosen: its numbers go to the number boxes.
    void OnCmd_StandardTupletType(int index);
    // A number box changed (0 the first, 1 the second): the number is kept, clamped.
    void OnCmd_NoneStandardTupletType(int index = 0);
    void OnCmd_TupletDisp(int = 0);
    void OnCmd_TupletVisible(int = 0);
    void on_checkBox_SecondNum_Visible_stateChanged(int);
    // "Other" text checked: the text field opens with its text selected, so typing replaces it.
    void on_checkBox_UserVisible_stateChanged(int = 0);
    void OnCmd_TupletString(QString str);
    void OnCmd_ApplyToAllTuplets(int);

private:
    // The controls from the tuplet, else from the defaults; the handlers stay quiet meanwhile.
    void LoadControls();
    void ReadValues();
    void UpdateEnabling();
    // Keeps both numbers within 1..99.
    bool ClampNumbers();
    // The scratch tuplet takes the choices shown, and the preview draws it again.
    void UpdatePreviewTuplet();
    void StoreDefaults();
    void ApplyChanges();
    // The numbers OK would give: the standard kind's or the two number boxes'.
    void ShownRatio(int* first, int* second) const;
    // The tuplets already in the score that OK would change: every tuplet, the one the dialog was opened
    // for, or those selected and those the selected notes carry. Empty when OK would make new tuplets over
    // the selection.
    std::vector<CScTuplet*> TupletsToChange() const;
    // The first of those that the ratio would make outgrow its bar; null when every one takes it.
    CScTuplet* TupletRefusingRatio(int first, int second) const;

    CScScore* m_pScore = nullptr;
    CScTuplet* m_pTuplet = nullptr;
    // The numbers of the number boxes, as the handlers last read them.
    int m_nTupletValue1 = 3;
    int m_nTupletValue2 = 2;
    bool m_bApplyToAllTuplets = false;
    // False while the controls are being loaded: the signals that loading fires change nothing.
    bool m_bInitialized = false;
    // The tuplet the preview draws: owned, in no score.
    CScTuplet* m_pPreviewTuplet = nullptr;
    QRadioButton* radioButton_TupletStandard = nullptr;
    QComboBox* comboBox_StandardTupletType = nullptr;
    QRadioButton* radioButton_TupletNoneStandard = nullptr;
    QSpinBox* spinBox_TupletValue1 = nullptr;
    QSpinBox* spinBox_TupletValue2 = nullptr;
    QCheckBox* checkBox_TupletVisible = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QComboBox* comboBox_BraceDispType = nullptr;
    QComboBox* comboBox_NumDispType = nullptr;
    QCheckBox* checkBox_SecondNum_Visible = nullptr;
    QCheckBox* checkBox_ToNoteHead_Visible = nullptr;
    QCheckBox* checkBox_UserVisible = nullptr;
    QLineEdit* lineEdit_TupletString = nullptr;
    QCheckBox* checkBox_Apply_to_all_tuplets = nullptr;
    CDlgTuplet_Preview* widget_Preview = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
