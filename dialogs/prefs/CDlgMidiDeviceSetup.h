#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSplitter;

// The controls of the audio and MIDI page, built in code.
class Ui_CDlgMidiDeviceSetup
{
public:
    QGridLayout* gridLayout_3 = nullptr;
    QGroupBox* groupBox_Audio = nullptr;
    QGridLayout* gridLayout = nullptr;
    QSplitter* splitter = nullptr;
    QLabel* label_MasterVolume = nullptr;
    QSlider* horizontalSlider_Volume = nullptr;
    QCheckBox* checkBox_UseSoundfont = nullptr;
    QSplitter* splitter_2 = nullptr;
    QLineEdit* lineEdit_SoundfontPath = nullptr;
    QPushButton* pushButton_ChangeSoundfont = nullptr;
    QGroupBox* groupBox_Midi = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QComboBox* comboBox_MidiDevice = nullptr;

    void setupUi(QDialog* pPage);
    void retranslateUi(QDialog* pPage);
};

// The "Audio / MIDI" page of the preferences: the output device of the player, and the built-in SoundFont
// synthesizer (whether it plays, its file, its master volume). Nothing waits for an apply: each change is
// stored at once and the device, the SoundFont use and the file reach the player at once; the volume counts
// from the next opening of a device. The page keeps nothing of its own between fillings.
//
// Filling the page runs none of its slots: opening the preferences never stops playback, opens a device or
// shows a chooser.
class CDlgMidiDeviceSetup : public QDialog
{
    Q_OBJECT

public:
    // The name of the built-in synthesizer in the list, also stored as the choice of it; not translated, as
    // it is a stored value too.
    static const char* const kDefaultOutput;

    explicit CDlgMidiDeviceSetup(QWidget* parent = nullptr);
    ~CDlgMidiDeviceSetup() override;

    const Ui_CDlgMidiDeviceSetup& Form() const { return *ui; }

    void Retranslate();
    void InitDialog();
    void LoadSoundfontSettings();
    void UpdateVolumeLabel();
    void UpdateAudioControls();

public slots:
    void on_pushButton_ChangeSoundfontPath();
    void on_midiDeviceChanged(int index);
    void on_masterVolumeChanged(int value);
    void on_useSoundfontClicked(int state);

protected:
    // The player's output devices: 0 the built-in synthesizer (empty name), then the MIDI destinations. A
    // test lists destinations a machine without a sequencer does not have.
    virtual int OutputDeviceCount() const;
    virtual QString OutputDeviceName(int index) const;
    // Opens the named device in the player, the built-in synthesizer for a name it does not know.
    virtual void OpenOutputDevice(const QString& name);

private:
    Ui_CDlgMidiDeviceSetup* ui = nullptr;
    // True while the page sets its own controls.
    bool m_bFilling = false;
};
