/*
 * Builds a settings page for MIDI output and SoundFont playback and passes the user's choices on
 * to the player and the settings store. The constructor lays out and connects the controls, then
 * calls InitDialog, which fills the page from the player and the store. The slots run the other
 * way, from a control to the store and, save for the volume, to the player. m_bFilling and signal
 * blockers keep the two directions apart, so that a control set from the store is not taken for a
 * choice by the user.
 */
#include "dialogs/prefs/CDlgMidiDeviceSetup.h"

#include "dialogs/services/DialogsHost.h"
#include "foundation/util/SettingsValue.h"
#include "sound/player/CMidiPlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSplitter>

namespace {

// Each call builds a fresh QSettings. Objects of one organization and application share their
// values within the process, so what one call writes, the next one reads at once. Returning it by
// value relies on C++17 elision, as a QSettings cannot be copied.
QSettings Store()
{
    return QSettings(QLatin1String(gSettingsOrganization), QLatin1String(gSettingsApplication));
}

bool IsExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

const char* const CDlgMidiDeviceSetup::kDefaultOutput = "Default Output";

// Nothing is connected while this runs, so the values set here reach no slot. The widgets belong
// to the page through their parents; the struct only points to them.
void Ui_CDlgMidiDeviceSetup::setupUi(QDialog* pPage)
{
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setObjectName(QStringLiteral("CDlgMidiDeviceSetup"));
    pPage->resize(574, 210);
    pPage->setMinimumSize(420, 210);
    pPage->setMaximumSize(1000, 1000);
    pPage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pPage->setFont(font);
    gridLayout_3 = new QGridLayout(pPage);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));

    groupBox_Audio = new QGroupBox(pPage);
    groupBox_Audio->setObjectName(QStringLiteral("groupBox_Audio"));
    QSizePolicy audioPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    audioPolicy.setVerticalStretch(1);
    groupBox_Audio->setSizePolicy(audioPolicy);
    groupBox_Audio->setMaximumHeight(200);
    groupBox_Audio->setFont(font);
    gridLayout = new QGridLayout(groupBox_Audio);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    splitter = new QSplitter(Qt::Horizontal, groupBox_Audio);
    splitter->setObjectName(QStringLiteral("splitter"));
    label_MasterVolume = new QLabel(splitter);
    label_MasterVolume->setObjectName(QStringLiteral("label_MasterVolume"));
    label_MasterVolume->setFont(font);
    horizontalSlider_Volume = new QSlider(Qt::Horizontal, splitter);
    horizontalSlider_Volume->setObjectName(QStringLiteral("horizontalSlider_Volume"));
    horizontalSlider_Volume->setRange(0, 400);
    horizontalSlider_Volume->setValue(100);
    horizontalSlider_Volume->setTickPosition(QSlider::NoTicks);
    horizontalSlider_Volume->setMaximumHeight(25);
    // A child made with the splitter as parent is in it already, and adding it again moves it to
    // the end: label first and slider second keeps the label on the left.
    splitter->addWidget(label_MasterVolume);
    splitter->addWidget(horizontalSlider_Volume);
    gridLayout->addWidget(splitter, 0, 0);
    checkBox_UseSoundfont = new QCheckBox(groupBox_Audio);
    checkBox_UseSoundfont->setObjectName(QStringLiteral("checkBox_UseSoundfont"));
    checkBox_UseSoundfont->setSizeIncrement(0, 6);
    checkBox_UseSoundfont->setFont(font);
    gridLayout->addWidget(checkBox_UseSoundfont, 1, 0);
    splitter_2 = new QSplitter(Qt::Horizontal, groupBox_Audio);
    splitter_2->setObjectName(QStringLiteral("splitter_2"));
    lineEdit_SoundfontPath = new QLineEdit(splitter_2);
    lineEdit_SoundfontPath->setObjectName(QStringLiteral("lineEdit_SoundfontPath"));
    lineEdit_SoundfontPath->setReadOnly(true);
    lineEdit_SoundfontPath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    lineEdit_SoundfontPath->setFixedHeight(26);
    lineEdit_SoundfontPath->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pushButton_ChangeSoundfont = new QPushButton(splitter_2);
    pushButton_ChangeSoundfont->setObjectName(QStringLiteral("pushButton_ChangeSoundfont"));
    pushButton_ChangeSoundfont->setFixedHeight(26);
    pushButton_ChangeSoundfont->setMaximumWidth(80);
    pushButton_ChangeSoundfont->setFont(font);
    splitter_2->addWidget(lineEdit_SoundfontPath);
    splitter_2->addWidget(pushButton_ChangeSoundfont);
    gridLayout->addWidget(splitter_2, 2, 0);
    gridLayout_3->addWidget(groupBox_Audio, 0, 0);

    groupBox_Midi = new QGroupBox(pPage);
    groupBox_Midi->setObjectName(QStringLiteral("groupBox_Midi"));
    groupBox_Midi->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    groupBox_Midi->setMaximumHeight(100);
    groupBox_Midi->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    groupBox_Midi->setFont(font);
    gridLayout_2 = new QGridLayout(groupBox_Midi);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    comboBox_MidiDevice = new QComboBox(groupBox_Midi);
    comboBox_MidiDevice->setObjectName(QStringLiteral("comboBox_MidiDevice"));
    comboBox_MidiDevice->setEditable(false);
    comboBox_MidiDevice->setFixedSize(300, 25);
    comboBox_MidiDevice->setMaxVisibleItems(5);
    comboBox_MidiDevice->setMaxCount(100);
    comboBox_MidiDevice->setFont(font);
    gridLayout_2->addWidget(comboBox_MidiDevice, 0, 0);
    gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    gridLayout_3->addWidget(groupBox_Midi, 1, 0);

    retranslateUi(pPage);
    comboBox_MidiDevice->setCurrentIndex(-1);
}

// Clears data as well as setting texts: the path field ends empty and the list without a
// selection, so InitDialog has to follow, as it does in the constructor and in Retranslate.
void Ui_CDlgMidiDeviceSetup::retranslateUi(QDialog* pPage)
{
    pPage->setWindowTitle(CDlgMidiDeviceSetup::tr("MIDI Device Setup"));
    groupBox_Audio->setTitle(CDlgMidiDeviceSetup::tr("Audio"));
    // UpdateVolumeLabel replaces what follows the colon. A translation has to keep a colon:
    // without one the caption is dropped and only the number remains.
    label_MasterVolume->setText(CDlgMidiDeviceSetup::tr("Master Volume: #%"));
    checkBox_UseSoundfont->setText(CDlgMidiDeviceSetup::tr("Use Soundfont:"));
    lineEdit_SoundfontPath->clear();
    pushButton_ChangeSoundfont->setText(CDlgMidiDeviceSetup::tr("Change"));
    groupBox_Midi->setTitle(CDlgMidiDeviceSetup::tr("MIDI"));
    comboBox_MidiDevice->setCurrentIndex(-1);
}

// The connections come after setupUi, which creates the controls they name, and before InitDialog,
// which therefore has to guard itself against the slots.
CDlgMidiDeviceSetup::CDlgMidiDeviceSetup(QWidget* parent) : QDialog(parent), ui(new Ui_CDlgMidiDeviceSetup)
{
    ui->setupUi(this);
    if (QWidget* pWindow = DialogsHost::Get()->GetMainWindow())
        setStyleSheet(pWindow->styleSheet());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->pushButton_ChangeSoundfont, &QPushButton::clicked, this,
            &CDlgMidiDeviceSetup::on_pushButton_ChangeSoundfontPath);
    connect(ui->comboBox_MidiDevice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgMidiDeviceSetup::on_midiDeviceChanged);
    connect(ui->checkBox_UseSoundfont, &QCheckBox::stateChanged, this, &CDlgMidiDeviceSetup::on_useSoundfontClicked);
    connect(ui->horizontalSlider_Volume, &QSlider::valueChanged, this, &CDlgMidiDeviceSetup::on_masterVolumeChanged);
    // While the base is built the list comes from the player; a subclass with a list of its own fills the
    // page again.
    InitDialog();
}

CDlgMidiDeviceSetup::~CDlgMidiDeviceSetup()
{
    // Frees only the struct of pointers; the widgets are children of the page and go with the
    // QWidget base after this body.
    delete ui;
}

int CDlgMidiDeviceSetup::OutputDeviceCount() const
{
    return CMidiPlayer::GetOutputDeviceCount();
}

QString CDlgMidiDeviceSetup::OutputDeviceName(int index) const
{
    return CMidiPlayer::GetOutputDeviceName(index);
}

void CDlgMidiDeviceSetup::OpenOutputDevice(const QString& name)
{
    if (CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer())
        pPlayer->OpenMusicDevice(name);
}

void CDlgMidiDeviceSetup::Retranslate()
{
    if (!ui)
        return;
    {
        // retranslateUi leaves the list without a selection. Unblocked, that change would reach
        // on_midiDeviceChanged while m_bFilling is false and stop playback over a change of
        // language.
        const QSignalBlocker blocker(ui->comboBox_MidiDevice);
        ui->retranslateUi(this);
    }
    InitDialog();
}

void CDlgMidiDeviceSetup::InitDialog()
{
    // The former value is put back at the end, not plain false, so a call made during another
    // filling does not end that one early.
    const bool bWasFilling = m_bFilling;
    m_bFilling = true;
    CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    // Empty without a player. No row matches that, as rows with an empty name are renamed before
    // the comparison, and the list falls back to row 0.
    const QString current = pPlayer ? QString(pPlayer->GetMusicDeviceName()) : QString();
    QComboBox* pList = ui->comboBox_MidiDevice;
    {
        const QSignalBlocker blocker(pList);
        pList->clear();
        int nCurrent = -1;
        const int count = OutputDeviceCount();
        for (int i = 0; i < count && pList->count() < pList->maxCount(); ++i) {
            QString name = OutputDeviceName(i);
            if (name.isEmpty())
                name = QLatin1String(kDefaultOutput);
            pList->addItem(name);
            // Two destinations of one name: the player opens the later one, so the later one is shown.
            if (name == current)
                nCurrent = i;
        }
        // Row and device number agree, as each pass adds one row. With the names empty, A, B, A
        // and A in use, nCurrent becomes 1 and then 3, and row 3 is shown. A device that is no
        // longer listed leaves -1 and shows row 0.
        pList->setCurrentIndex(nCurrent >= 0 && nCurrent < pList->count() ? nCurrent : 0);
    }
    LoadSoundfontSettings();
    UpdateVolumeLabel();
    UpdateAudioControls();
    m_bFilling = bWasFilling;
}

// Reads the store into the box and the slider, and also tells the player whether to use the
// SoundFont, even when the page is only being filled. It blocks the signals itself and so does not
// depend on m_bFilling.
void CDlgMidiDeviceSetup::LoadSoundfontSettings()
{
    const QString path = DialogsHost::Get()->GetSoundFontPath();
    if (IsExistingFile(path))
        ui->lineEdit_SoundfontPath->setText(path);

    QSettings settings = Store();
    // -1 stands for a missing key, which is then written as 0. Only 1 means on: a stored 2 reads
    // as off and stays in the store.
    const int nUse = ReadSettingsInt(settings, QStringLiteral("UseSoundfont"), -1);
    if (nUse == -1)
        settings.setValue(QStringLiteral("UseSoundfont"), 0);
    const bool bOn = nUse == 1;
    {
        const QSignalBlocker blocker(ui->checkBox_UseSoundfont);
        ui->checkBox_UseSoundfont->setChecked(bOn);
    }
    if (CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer())
        pPlayer->SetUseSoundfont(bOn);

    int nVolume = ReadSettingsInt(settings, QStringLiteral("SoundfontVolume"), -1);
    if (nVolume == -1) {
        nVolume = 100;
        settings.setValue(QStringLiteral("SoundfontVolume"), nVolume);
    }
    // The slider keeps the value within its range; the stored value stays until the slider moves.
    const QSignalBlocker blocker(ui->horizontalSlider_Volume);
    // A stored 500 shows as 400. Unblocked and outside a filling, that change would run
    // on_masterVolumeChanged and write 400 over the 500.
    ui->horizontalSlider_Volume->setValue(nVolume);
}

// Cuts the caption after its first colon and appends the value, so it can run again on its own
// result: "Master Volume: #%" has the colon at index 13, the first 14 characters stay, and 100
// gives "Master Volume: 100%".
void CDlgMidiDeviceSetup::UpdateVolumeLabel()
{
    QString text = ui->label_MasterVolume->text();
    const int colon = text.indexOf(QLatin1Char(':'));
    text = colon >= 0 ? text.left(colon + 1) : QString();
    ui->label_MasterVolume->setText(text + QLatin1Char(' ') + QString::number(ui->horizontalSlider_Volume->value()) +
                                    QLatin1Char('%'));
}

// Disables all four controls first and then enables what applies. The slider needs two things: the
// built-in synthesizer as the stored device, and a ticked box.
void CDlgMidiDeviceSetup::UpdateAudioControls()
{
    ui->checkBox_UseSoundfont->setEnabled(false);
    ui->lineEdit_SoundfontPath->setEnabled(false);
    ui->horizontalSlider_Volume->setEnabled(false);
    ui->pushButton_ChangeSoundfont->setEnabled(false);
    // The SoundFont belongs to the built-in synthesizer: its controls follow the stored choice of device.
    const QString device = Store().value(QStringLiteral("SelectedMidiDevice")).toString();
    // With no device stored yet the name is empty, differs from kDefaultOutput and leaves all four
    // disabled.
    if (device != QLatin1String(kDefaultOutput))
        return;
    ui->checkBox_UseSoundfont->setEnabled(true);
    ui->lineEdit_SoundfontPath->setEnabled(true);
    ui->pushButton_ChangeSoundfont->setEnabled(true);
    ui->horizontalSlider_Volume->setEnabled(ui->checkBox_UseSoundfont->isChecked());
}

// The order is stop, open, store, refresh. UpdateAudioControls takes the device from the store, so
// storing after it would set the controls for the previous device.
void CDlgMidiDeviceSetup::on_midiDeviceChanged(int)
{
    if (m_bFilling)
        return;
    // The device goes away under what plays: playback and recording stop first.
    DialogsHost::Get()->StopPlayback();
    if (!CMidiPlayer::GetMusicPlayer())
        return;
    const QString name = ui->comboBox_MidiDevice->currentText();
    if (name.isEmpty())
        return;
    OpenOutputDevice(name);
    Store().setValue(QStringLiteral("SelectedMidiDevice"), name);
    const bool bWasFilling = m_bFilling;
    m_bFilling = true;
    // The controls follow the box as loaded, so the box is loaded first.
    LoadSoundfontSettings();
    UpdateAudioControls();
    m_bFilling = bWasFilling;
}

// A slider tracks by default, so this runs for the steps of a drag and not just at its end.
void CDlgMidiDeviceSetup::on_masterVolumeChanged(int value)
{
    if (m_bFilling)
        return;
    UpdateVolumeLabel();
    // The open device keeps its volume; the player takes the stored one when it next opens a device.
    Store().setValue(QStringLiteral("SoundfontVolume"), value);
}

// Ticking the box without a usable file opens the chooser, and the path field is tested again
// afterwards. If it still names no file, bOn falls to false: 0 is stored, the player gets false
// and the box is cleared.
void CDlgMidiDeviceSetup::on_useSoundfontClicked(int state)
{
    if (m_bFilling)
        return;
    bool bOn = state != Qt::Unchecked;
    if (bOn && !IsExistingFile(ui->lineEdit_SoundfontPath->text()))
        on_pushButton_ChangeSoundfontPath();
    if (!IsExistingFile(ui->lineEdit_SoundfontPath->text()))
        bOn = false;
    Store().setValue(QStringLiteral("UseSoundfont"), bOn ? 1 : 0);
    if (CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer())
        pPlayer->SetUseSoundfont(bOn);
    // The box shows what is stored: without a file the synthesizer stays off, and a ticked box would say
    // otherwise.
    if (ui->checkBox_UseSoundfont->isChecked() != bOn) {
        // Unblocked, changing the box would run this slot a second time from within itself.
        const QSignalBlocker blocker(ui->checkBox_UseSoundfont);
        ui->checkBox_UseSoundfont->setChecked(bOn);
    }
    UpdateAudioControls();
}

// Serves the button and on_useSoundfontClicked, which learns the outcome from the path field, as
// nothing is returned. If the path the host gives back names no file, field and player stay as
// they were.
void CDlgMidiDeviceSetup::on_pushButton_ChangeSoundfontPath()
{
    DialogsHost::Get()->SelectSoundFontFile();
    const QString path = DialogsHost::Get()->GetSoundFontPath();
    if (!IsExistingFile(path))
        return;
    ui->lineEdit_SoundfontPath->setText(path);
    if (CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer())
        pPlayer->SetSoundfontPath(path);
}
