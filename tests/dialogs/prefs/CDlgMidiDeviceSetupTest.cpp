// The audio and MIDI page over a private settings store, with the window's sound services and the machine's
// MIDI destinations answered by the test: filling the page acts on nothing, a device choice stops playback,
// opens and stores, the volume slider stores at once, and "Use Soundfont:" shows what is stored.
#include "dialogs/prefs/CDlgMidiDeviceSetup.h"

#include "dialogs/services/DialogsHost.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/SourceTree.h"
#include "sound/player/CMidiPlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Makes a new QSettings at each call over the store the page uses, so a value set here is seen by
// a page built later, and what the page stores is read back at once. QSettings cannot be copied;
// returning it by value works because the object is built straight in the caller.
QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// What the window does for the page: stopping, the SoundFont file and a chooser that answers the test's file.
class SoundHost : public HeadlessDialogsHost
{
public:
    void StopPlayback() override { ++stops; }
    QString GetSoundFontPath() const override { return path; }
    // An empty answer plays the cancelled chooser: the call is counted and the path stays as it
    // was.
    void SelectSoundFontFile() override
    {
        ++choosers;
        if (!chooserAnswer.isEmpty())
            path = chooserAnswer;
    }

    int stops = 0;
    int choosers = 0;
    QString path;
    QString chooserAnswer;
};

// The page with MIDI destinations this machine (without a sequencer) does not have; an opening is recorded.
class Page : public CDlgMidiDeviceSetup
{
public:
    // Fills the page from this body and not from the base constructor, because virtual calls reach
    // the overrides below only once the base is complete. m_destinations is already set by then.
    explicit Page(const QStringList& destinations = {}) : m_destinations(destinations) { InitDialog(); }

    QStringList opened;

protected:
    // One more than the test's destinations, as entry 0 is "Default Output".
    int OutputDeviceCount() const override { return m_destinations.size() + 1; }
    // Index 0 gives an empty string here, as does an index out of range; the page has its own text
    // for entry 0. With two destinations the count is 3, and index 2 gives m_destinations[1].
    QString OutputDeviceName(int index) const override
    {
        return index >= 1 && index <= m_destinations.size() ? m_destinations[index - 1] : QString();
    }
    void OpenOutputDevice(const QString& name) override { opened << name; }

private:
    QStringList m_destinations;
};

class CDlgMidiDeviceSetupTest : public ::testing::Test
{
protected:
    // The player and the host must be in place before a Page is built, since the page shows the
    // state of both. The pages are locals of the test bodies and are gone again when TearDown
    // removes the two.
    void SetUp() override
    {
        CMidiPlayer::CreateMusicPlayer();
        DialogsHost::Register(&m_host);
    }
    void TearDown() override
    {
        DialogsHost::Unregister(&m_host);
        CMidiPlayer::DestroyMusicPlayer();
    }
    // An empty file with the SoundFont's extension: the page only asks whether it exists.
    QString MakeSoundFontFile(const char* name)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    kit::PrivateSettingsStore m_store;
    // Deletes its files together with the fixture, so a SoundFont made by one test is not there
    // for the next.
    QTemporaryDir m_dir;
    SoundHost m_host;
};

TEST_F(CDlgMidiDeviceSetupTest, FillingThePageStopsNothingOpensNothingAndShowsNoChooser)
{
    // Ticking the box without a file brings up the chooser. Here the box is filled in ticked and
    // there is no file, which must not count as a click.
    Settings().setValue(QStringLiteral("UseSoundfont"), 1);
    Settings().setValue(QStringLiteral("SelectedMidiDevice"), QStringLiteral("Default Output"));
    Page page({QStringLiteral("Synth-Port 1")});
    // The count of 2 below also shows that a language switch adds no entry a second time.
    page.Retranslate();
    EXPECT_EQ(m_host.stops, 0);
    EXPECT_EQ(m_host.choosers, 0);
    EXPECT_TRUE(page.opened.isEmpty());
    const Ui_CDlgMidiDeviceSetup& form = page.Form();
    ASSERT_EQ(form.comboBox_MidiDevice->count(), 2);
    EXPECT_EQ(form.comboBox_MidiDevice->itemText(0), QStringLiteral("Default Output"));
    EXPECT_EQ(form.comboBox_MidiDevice->itemText(1), QStringLiteral("Synth-Port 1"));
    // The player plays through its built-in synthesizer.
    EXPECT_EQ(form.comboBox_MidiDevice->currentIndex(), 0);
    EXPECT_TRUE(form.checkBox_UseSoundfont->isChecked());
    EXPECT_EQ(form.label_MasterVolume->text(), QStringLiteral("Master Volume: 100%"));
    // Absent, the volume is written as 100.
    EXPECT_EQ(Settings().value(QStringLiteral("SoundfontVolume")).toInt(), 100);
}

TEST_F(CDlgMidiDeviceSetupTest, ChoosingADeviceStopsPlaybackOpensItAndStoresIt)
{
    // Stored before the page is built, so that it starts at entry 0. A combo box sends no change
    // signal when it is given the index it already has.
    Settings().setValue(QStringLiteral("SelectedMidiDevice"), QStringLiteral("Default Output"));
    Page page({QStringLiteral("Synth-Port 1"), QStringLiteral("Piano-Keys")});
    const Ui_CDlgMidiDeviceSetup& form = page.Form();
    EXPECT_TRUE(form.pushButton_ChangeSoundfont->isEnabled());
    form.comboBox_MidiDevice->setCurrentIndex(2);
    EXPECT_EQ(m_host.stops, 1);
    EXPECT_EQ(page.opened, QStringList{QStringLiteral("Piano-Keys")});
    EXPECT_EQ(Settings().value(QStringLiteral("SelectedMidiDevice")).toString(), QStringLiteral("Piano-Keys"));
    // The SoundFont belongs to the built-in synthesizer alone.
    for (QWidget* pControl : std::initializer_list<QWidget*>{form.checkBox_UseSoundfont, form.lineEdit_SoundfontPath,
                                                            form.horizontalSlider_Volume,
                                                            form.pushButton_ChangeSoundfont})
        EXPECT_FALSE(pControl->isEnabled()) << pControl->objectName().toStdString();

    // Going back is a device choice like the first one: playback stops again and the default is
    // opened by its name.
    form.comboBox_MidiDevice->setCurrentIndex(0);
    EXPECT_EQ(m_host.stops, 2);
    EXPECT_EQ(page.opened.last(), QStringLiteral("Default Output"));
    EXPECT_TRUE(form.checkBox_UseSoundfont->isEnabled());
    EXPECT_TRUE(form.pushButton_ChangeSoundfont->isEnabled());
    // The slider waits for the box.
    EXPECT_FALSE(form.horizontalSlider_Volume->isEnabled());
}

TEST_F(CDlgMidiDeviceSetupTest, TheSliderStoresEachValueAndRelabelsAtOnce)
{
    Page page;
    const Ui_CDlgMidiDeviceSetup& form = page.Form();
    // The value is a percentage that may pass 100; the next test shows the slider ending at 400.
    form.horizontalSlider_Volume->setValue(250);
    EXPECT_EQ(Settings().value(QStringLiteral("SoundfontVolume")).toInt(), 250);
    EXPECT_EQ(form.label_MasterVolume->text(), QStringLiteral("Master Volume: 250%"));
    // Not handed to the open device: the player takes it at the next opening.
    EXPECT_TRUE(page.opened.isEmpty());
}

TEST_F(CDlgMidiDeviceSetupTest, StoredValuesOutsideTheControlsAreShownAndKept)
{
    struct Case
    {
        int useSoundfont;
        int volume;
        bool checked;
        int slider;
    };
    // A stored 5 is not taken as on and leaves the box empty. A volume of 1000 is shown as 400 and
    // -20 as 0, the ends of the slider, while 80 passes unchanged.
    for (const Case& c : {Case{5, 1000, false, 400}, Case{1, -20, true, 0}, Case{0, 80, false, 80}}) {
        Settings().setValue(QStringLiteral("UseSoundfont"), c.useSoundfont);
        Settings().setValue(QStringLiteral("SoundfontVolume"), c.volume);
        Page page;
        const Ui_CDlgMidiDeviceSetup& form = page.Form();
        EXPECT_EQ(form.checkBox_UseSoundfont->isChecked(), c.checked) << c.useSoundfont;
        EXPECT_EQ(form.horizontalSlider_Volume->value(), c.slider) << c.volume;
        EXPECT_EQ(form.label_MasterVolume->text(), QStringLiteral("Master Volume: %1%").arg(c.slider));
        EXPECT_EQ(Settings().value(QStringLiteral("UseSoundfont")).toInt(), c.useSoundfont);
        // The clipped value must not be written back: the label reads 400% while the store keeps
        // 1000. Storing the slider's changes during filling would lose the user's number.
        EXPECT_EQ(Settings().value(QStringLiteral("SoundfontVolume")).toInt(), c.volume);
    }
}

TEST_F(CDlgMidiDeviceSetupTest, UseSoundfontWithoutAFileAsksForOneAndACancelStoresOff)
{
    Settings().setValue(QStringLiteral("SelectedMidiDevice"), QStringLiteral("Default Output"));
    Page page;
    const Ui_CDlgMidiDeviceSetup& form = page.Form();
    ASSERT_TRUE(form.checkBox_UseSoundfont->isEnabled());
    // click() sends the signals a user's click would. The chooser's empty answer leaves the path
    // empty, so 0 is stored and the box goes back to unticked.
    form.checkBox_UseSoundfont->click();
    EXPECT_EQ(m_host.choosers, 1);
    EXPECT_EQ(Settings().value(QStringLiteral("UseSoundfont")).toInt(), 0);
    EXPECT_FALSE(form.checkBox_UseSoundfont->isChecked()) << "the box shows what is stored";
    EXPECT_FALSE(form.horizontalSlider_Volume->isEnabled());

    // Chosen this time: the file is shown and the synthesizer is on.
    m_host.chooserAnswer = MakeSoundFontFile("General.sf2");
    form.checkBox_UseSoundfont->click();
    EXPECT_EQ(m_host.choosers, 2);
    EXPECT_EQ(form.lineEdit_SoundfontPath->text(), m_host.chooserAnswer);
    EXPECT_EQ(Settings().value(QStringLiteral("UseSoundfont")).toInt(), 1);
    EXPECT_TRUE(form.checkBox_UseSoundfont->isChecked());
    EXPECT_TRUE(form.horizontalSlider_Volume->isEnabled());

    // With a file at hand no chooser opens; unticking stores off.
    form.checkBox_UseSoundfont->click();
    EXPECT_EQ(m_host.choosers, 2);
    EXPECT_EQ(Settings().value(QStringLiteral("UseSoundfont")).toInt(), 0);
}

TEST_F(CDlgMidiDeviceSetupTest, ChangeShowsTheChosenFileAndACancelKeepsTheShownOne)
{
    Settings().setValue(QStringLiteral("SelectedMidiDevice"), QStringLiteral("Default Output"));
    m_host.path = MakeSoundFontFile("First.sf2");
    Page page;
    const Ui_CDlgMidiDeviceSetup& form = page.Form();
    EXPECT_EQ(form.lineEdit_SoundfontPath->text(), m_host.path);
    // chooserAnswer is still empty, so this press is the cancel.
    form.pushButton_ChangeSoundfont->click();
    EXPECT_EQ(m_host.choosers, 1);
    EXPECT_EQ(form.lineEdit_SoundfontPath->text(), m_host.path);
    m_host.chooserAnswer = MakeSoundFontFile("Second.sf2");
    form.pushButton_ChangeSoundfont->click();
    EXPECT_EQ(form.lineEdit_SoundfontPath->text(), m_host.chooserAnswer);
}

TEST_F(CDlgMidiDeviceSetupTest, ALanguageSwitchKeepsDevicePathAndVolume)
{
    Settings().setValue(QStringLiteral("SelectedMidiDevice"), QStringLiteral("Default Output"));
    m_host.path = MakeSoundFontFile("Kept.sf2");
    Page page({QStringLiteral("Synth-Port 1")});
    const Ui_CDlgMidiDeviceSetup& form = page.Form();
    // Differs from the default of 100, so a label put back to 100 by the new texts would be
    // noticed.
    form.horizontalSlider_Volume->setValue(180);
    page.Retranslate();
    EXPECT_EQ(form.comboBox_MidiDevice->currentText(), QStringLiteral("Default Output"));
    EXPECT_EQ(form.lineEdit_SoundfontPath->text(), m_host.path);
    EXPECT_EQ(form.label_MasterVolume->text(), QStringLiteral("Master Volume: 180%"));
    // Refilling the device list can move its current index; that must not pass for a choice and
    // stop playback.
    EXPECT_EQ(m_host.stops, 0);

    page.resize(574, 210);
    page.show();
    EXPECT_TRUE(page.grab().save(kit::OutputImagePath(QStringLiteral("CDlgPreferences_AudioMidi.png"))));
}

} // namespace
