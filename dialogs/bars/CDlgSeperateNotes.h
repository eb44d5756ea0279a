#pragma once

#include <QDialog>

class CScScore;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// "Separate Note": the notes of one staff split onto a new staff right below it, either the notes at or below
// a pitch (tone and octave, key = 12 x octave + semitone, middle C being C5) or the chords of chosen voices, as
// one undo step; "Copy and separate" leaves the source staff whole, "Create piano staff" makes the pair a
// piano staff.
class CDlgSeperateNotes : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgSeperateNotes(QWidget* parent);

    // Lists the staves of the first system and selects the caret bar's staff.
    void Init(CScScore* score);

    QComboBox* StaffBox() const { return comboBox_Staff; }
    QComboBox* ToneBox() const { return comboBox_MenuTone; }
    QComboBox* OctaveBox() const { return comboBox_MenuOctave; }
    QRadioButton* ToVoiceButton() const { return radioButton_ToVoice; }
    QCheckBox* VoiceBox(int nVoice) const;
    QCheckBox* CopyBox() const { return checkBox_CopyNSeperate; }

public slots:
    void OnCmd_BelowClicked();
    void OnCmd_ToVoiceClicked();
    void OnCmd_SeparateClicked();

protected:
    // The warning when voice mode has no voice chosen; tests answer it without a user.
    virtual void ShowNoVoiceWarning();

private:
    CScScore* m_pScore = nullptr;
    QComboBox* comboBox_Staff = nullptr;
    QRadioButton* radioButton_Below = nullptr;
    QComboBox* comboBox_MenuTone = nullptr;
    QComboBox* comboBox_MenuOctave = nullptr;
    QRadioButton* radioButton_ToVoice = nullptr;
    QButtonGroup* buttonGroup_Voice = nullptr;
    QCheckBox* checkBox_CreatePianoStff = nullptr;
    QCheckBox* checkBox_CopyNSeperate = nullptr;
};
