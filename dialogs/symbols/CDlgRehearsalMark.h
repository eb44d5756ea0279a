#pragma once

#include <QDialog>
#include <QPointer>

class CScRehearsalMark;
class CScScore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

// The non-modal property window of one rehearsal mark: its text or the automatic sequence, and its frame
// (shape, line weight, corner rounding, padding), with a button that gives every mark of the score the same
// frame. There is no OK: each change goes into the mark at once as one "ChGM" undo step. While a slider is
// dragged or the padding stepped the mark follows live without undo, and the whole drag becomes one step when
// it ends; a drag that ends where it began records nothing. A value the user did not touch stays as the mark
// has it, although the controls show it only to their steps (a line weight of 135 shows as position 3, which
// stands for 130).
//
// The mark and the dialog hold guarded pointers to each other: either may go first. The window deletes
// itself when closed.
class CDlgRehearsalMark : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgRehearsalMark(QWidget* parent = nullptr);
    ~CDlgRehearsalMark() override;

    void SetRehearsalMark(CScRehearsalMark* mark);
    CScRehearsalMark* GetMark() const;
    // The mark goes: the dialog has nothing left to change.
    void DetachMark(CScRehearsalMark* mark);
    // An undo or redo changed the mark behind the dialog's back: the controls show the mark's values again
    // (a drag still open is dropped, the step has the last word), and a mark the step took away closes the
    // window.
    void ShowMarkValues();

    bool IsAutoSequence() const { return m_bAutoSequence; }
    QString GetText() const { return m_strText; }
    int GetFrameThickness() const { return m_nFrameThickness; }
    int GetCornerRadius() const { return m_nCornerRadius; }
    int GetFramePadding() const { return m_nFramePadding; }
    int GetFrameShape() const { return m_nFrameShape; }
    bool IsApplyToAll() const { return m_bApplyToAll; }

    // The controls and the frame values they stand for (integer steps, as the sliders move).
    static int ThicknessFromSlider(int position);
    static int SliderFromThickness(int value);
    static int RadiusFromSlider(int position);
    static int SliderFromRadius(int value);
    static int PaddingFromSpin(int number);
    static int SpinFromPadding(int value);

    QCheckBox* GetAutoSequenceBox() const { return m_pAutoSequence; }
    QLineEdit* GetTextEdit() const { return m_pText; }
    QComboBox* GetShapeBox() const { return m_pShape; }
    QSlider* GetThicknessSlider() const { return m_pThickness; }
    QSlider* GetRadiusSlider() const { return m_pRadius; }
    QLabel* GetRadiusLabel() const { return m_pRadiusLabel; }
    QSpinBox* GetPaddingSpin() const { return m_pPadding; }
    QPushButton* GetApplyToAllButton() const { return m_pApplyToAll; }

signals:
    // A change reached the score; nothing else redraws the views while this window stays open.
    void applied();

private slots:
    void on_checkBox_AutoSequence_clicked();
    void on_lineEdit_Text_editingFinished();
    void on_horizontalSlider_sliderPressed();
    void on_horizontalSlider_sliderReleased();
    // A frame value moved: the mark alone shows it at once, not recorded until the drag or the edit ends.
    void PreviewFrame();
    void on_spinBox_FramePadding_editingFinished();
    void on_comboBox_FrameShape_currentIndexChanged(int index);
    void on_pushButton_ApplyFrameToAll_clicked();

private:
    void InitControls();
    void ReadMarkValues(const CScRehearsalMark* mark);
    // true: the controls into the members; false: the members into the controls.
    void UpdateData(bool fromControls);
    void EnableControls();
    // Writes the members into the mark, or its frame into every mark; an undoable change records one step
    // and only when something differs. False when nothing was written.
    bool ApplyChanges(bool toAllMarks, bool undoable);
    bool IsChanged(bool toAllMarks) const;
    void SetFrameValues(CScRehearsalMark* mark, bool undoable) const;
    void BeginPreview();
    void EndPreview();
    // A mark deleted (kept for undo) is let go; closeWindow closes the dialog too.
    bool DropDeletedMark(bool closeWindow);

    QPointer<QObject> m_pMark;
    CScScore* m_pScore = nullptr;
    QString m_strText;
    int m_nFrameThickness = 135;
    int m_nCornerRadius = 100;
    int m_nFramePadding = 100;
    short m_nFrameShape = 0;
    int m_nOrgFrameThickness = 135;
    int m_nOrgCornerRadius = 100;
    int m_nOrgFramePadding = 100;
    short m_nOrgFrameShape = 0;
    bool m_bUpdating = false;
    bool m_bAutoSequence = true;
    bool m_bApplyToAll = false;
    bool m_bPreviewActive = false;

    QCheckBox* m_pAutoSequence = nullptr;
    QLineEdit* m_pText = nullptr;
    QComboBox* m_pShape = nullptr;
    QSlider* m_pThickness = nullptr;
    QLabel* m_pRadiusLabel = nullptr;
    QSlider* m_pRadius = nullptr;
    QSpinBox* m_pPadding = nullptr;
    QPushButton* m_pApplyToAll = nullptr;
};
