#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class CScKeySignMsg;
class CScScore;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// "Key Signature": a new key from a start bar over a run of bars (to a bar, to the last bar, or up to the next
// bar where the key in force changes), on the current staff, the staves of the range selection or all staves,
// as one undo step. The fifteen keys are rows 0 (seven sharps) to 14 (seven flats), named as major or minor
// keys; the mode of the list is the mode the new key gets. Optionally the notes (and chord symbols) move by
// the interval of the two tonics. Modeless: it follows the caret of its own score and closes when that score
// leaves the editor; OK closes it only when the key was changed.
class CDlgChangeKey : public QDialog
{
    Q_OBJECT

public:
    CDlgChangeKey(QWidget* parent, CScScore* score);
    ~CDlgChangeKey() override;

    // The key of the current row: -7 (seven flats) to 7 (seven sharps); 0 without a current row.
    int GetKeyValue() const;
    void SetKeyValue(int value);

    // Row of the key list for an accidental kind (0 none, 1 sharps, 2 flats) and count; an unknown kind is
    // the row without accidentals.
    static int RowOfKey(int kind, int count);
    static void KeyOfRow(int row, int* kind, int* count);
    // The resource of a row's picture of the key signature.
    static QString PictureOfRow(int row);

    void RetranslateUi();

public slots:
    void OnCmd_RadioBarRangeClicked(QAbstractButton* button);
    void OnCmd_RadioMinorMajorClicked(QAbstractButton* button);
    void OnCmd_NoteTransposing(bool on);
    void OnCmd_CaretBarChanged(int index);
    void OnCmd_ShowKeyChange(bool on);
    void OnCmd_ClickedOk();

protected:
    // A language switch renames the controls; the key names follow at the next rebuild of the list.
    void changeEvent(QEvent* event) override;

private:
    void FillMajorKeys();
    void FillMinorKeys();
    void FillKeys(bool minor);
    // A row of the list: the key's name beside its picture, the list's icons as large as the picture.
    void AddKeyItem(const QString& text, const QString& imagePath);
    void InitFromCurrentBar();
    // 0-based start, 1-based end.
    bool IsValidBarRange(int start, int last) const;
    void ShowRangeMessage();

    QPointer<CScScore> m_pScore;
    // The naturals mode in force at the bar the dialog read last, for a change without a warning.
    int m_nNaturalMode = 2;
    std::unique_ptr<CScKeySignMsg> m_pKeySign;
    bool m_bMinorList = false;

    QListWidget* listWidget = nullptr;
    QGroupBox* groupBox_Mode = nullptr;
    QRadioButton* radioButton = nullptr;
    QRadioButton* radioButton_16 = nullptr;
    QButtonGroup* buttonGroup_MinorMajor = nullptr;
    QCheckBox* checkBox_NoteTransposing = nullptr;
    QRadioButton* radioButton_Up = nullptr;
    QRadioButton* radioButton_Down = nullptr;
    QRadioButton* radioButton_Auto = nullptr;
    QButtonGroup* buttonGroup_NoteTransposing = nullptr;
    QCheckBox* checkBox_ChordSymb = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QRadioButton* radioButton_FromTo = nullptr;
    QLineEdit* lineEdit_FromBar = nullptr;
    QLabel* label = nullptr;
    QLineEdit* lineEdit_ToBar = nullptr;
    QRadioButton* radioButton_ToLast = nullptr;
    QLineEdit* lineEdit_FromToLastBar = nullptr;
    QLabel* label_17 = nullptr;
    QRadioButton* radioButton_NextKeyChange = nullptr;
    QLineEdit* lineEdit_FromToNextKeyChange = nullptr;
    QLabel* label_18 = nullptr;
    QButtonGroup* buttonGroup_BarRange = nullptr;
    QCheckBox* checkBox_ChangeAllStaves = nullptr;
    QCheckBox* checkBox_ShowWarning = nullptr;
    QLabel* label_19 = nullptr;
    QComboBox* comboBox = nullptr;
};
