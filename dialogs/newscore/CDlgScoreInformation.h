#pragma once

#include <QDialog>

class CMString;
class CScScore;
class CScScoreHeadInfo;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// "Score Information": the credits of a score (title, lyricist, composer, arranger, date, copyright,
// description) beside a picture of its first page.
//
// Two uses. As the last page of the new-score wizard (HideButtons) every field writes into the wizard's
// preview score as soon as it is edited, without undo: that score has no history yet. As a dialog of its
// own over an open score nothing is written until OK, which writes every difference as one undo step;
// Cancel asks whether to keep the differences and otherwise changes nothing.
class CDlgScoreInformation : public QDialog
{
    Q_OBJECT

public:
    // Bound to pScore, or to the wizard's preview score when pScore is null.
    explicit CDlgScoreInformation(QWidget* pParent = nullptr, CScScore* pScore = nullptr);
    ~CDlgScoreInformation() override;

    // Makes the dialog a wizard page: no OK and Cancel, every field written at once.
    void HideButtons();
    // Binds the dialog to another score (null: none) and reads its credits into the fields.
    void SetScore(CScScore* pScore);
    CScScore* GetScore() const { return m_pScore; }

public slots:
    void On_ClickedOK();
    void On_ClickedCancel();
    void On_TitleEditingFinished();
    void On_LyricistEditingFinished();
    void On_ComposerEditingFinished();
    void On_ArrangerEditingFinished();
    void On_DateEditingFinished();
    void On_CopyrightEditingFinished();
    void On_DescriptionTextChanged();
    void setVisible(bool visible) override;

private:
    // True when any field differs from the head information.
    bool FieldsDiffer() const;
    // All seven fields into the head information as one undo step; the project counts as changed.
    void SaveInformation();
    // One field written at once (wizard page only), then the preview redrawn.
    void WriteField(const QString& text, CMString (CScScoreHeadInfo::*getter)() const,
                    void (CScScoreHeadInfo::*setter)(const CMString&));
    void ReadFields();
    void UpdatePreview();

    CScScore* m_pScore = nullptr;
    CScScoreHeadInfo* m_pHeadInfo = nullptr;
    bool m_bWriteAtOnce = false;
    bool m_bReading = false;

    QLineEdit* lineEdit_Title = nullptr;
    QLineEdit* lineEdit_Lyricist = nullptr;
    QLineEdit* lineEdit_Composer = nullptr;
    QLineEdit* lineEdit_Arranger = nullptr;
    QLineEdit* lineEdit_Copyright = nullptr;
    QLineEdit* lineEdit_Date = nullptr;
    QTextEdit* textEdit_Description = nullptr;
    QLabel* label_8 = nullptr;
    QPushButton* pushButto_OK = nullptr;
    QPushButton* pushButton_Cancel = nullptr;
};
