// The player: its position queue, clock, settings, devices and the services it gives the score model.

#include "sound/player/CMidiPlayer.h"
#include "../record/FakeMidiInputs.h"
#include "SoundTestDoubles.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/PrivateSettingsStore.h"
#include "platform/sound/AlsaSequencer.h"
#include "platform/sound/SynthEngine.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScSynthDevices.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/midi/SoundProgramMap.h"
#include "sound/player/CMidiOutputDevice.h"
#include "sound/player/CSoundFontSynth.h"
#include "sound/player/CSynthPort.h"
#include "sound/player/SynthDevicePatches.h"
#include "sound/record/MidiInputs.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CMidiPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock goes in before the player is created, so that the player cannot read any
        // other.
        PlaybackClock::Install(&m_Clock);
        // The built-in synthesizer needs no SoundFont to count messages: loading one takes a while.
        CSynthPort::SetSoundFontForNewEngines(QString());
        CMidiPlayer::CreateMusicPlayer();
        m_pPlayer = CMidiPlayer::GetMusicPlayer();
    }
    // The player goes before the clock it reads.
    void TearDown() override
    {
        // Some tests have already destroyed the player when this runs, so the call must also work
        // with none left.
        CMidiPlayer::DestroyMusicPlayer();
        PlaybackClock::Reset();
    }

    ManualClock m_Clock;
    kit::PrivateSettingsStore m_Store;
    CMidiPlayer* m_pPlayer = nullptr;
};

// Device definitions as the sound dictionaries give them: sound 7 is program 41 counted from 1.
class FakePatches : public SynthDevicePatches
{
public:
    bool IsSynthDevice(int device) const override { return device == 0; }
    const void* GetPatchBySoundIndex(int, int soundIndex, bool) const override
    {
        // The patch handed out is just the address of an int holding its program: sound 7 leads to
        // 41, sound 8 to a patch without a program (-1), and any other sound to no patch at all.
        return soundIndex == 7 ? &m_nProgram : soundIndex == 8 ? &m_nNone : nullptr;
    }
    const void* GetPreferredPatchBySoundIndex(int, int, bool) const override { return nullptr; }
    // Casts back the int address given out by GetPatchBySoundIndex; a pointer to anything else, or
    // null, must not come here.
    int GetPatchMidiProgram(const void* patch) const override { return *static_cast<const int*>(patch); }
    int GetProgramsRelativeTo(int) const override { return 1; }

private:
    int m_nProgram = 41;
    int m_nNone = -1;
};

} // namespace

TEST_F(CMidiPlayerTest, TheFiveHundredAndFirstPositionDropsTheOldest)
{
    // The loop includes its upper bound, so it posts one position more than the queue holds, and
    // bar 0 is the one pushed out.
    for (int i = 0; i <= CMidiPlayer::kMaxMessages; ++i)
        m_pPlayer->PostPlayPosition(i, 0, i * 10);
    EXPECT_EQ(m_pPlayer->GetMessageCount(), CMidiPlayer::kMaxMessages);
    int bar = -1;
    // Everything queued is due, so one call empties the queue and reports the newest bar. Outputs
    // the caller does not want may be null.
    ASSERT_TRUE(m_pPlayer->GetMessageQue(GetTickCount(), nullptr, &bar, nullptr, nullptr));
    EXPECT_EQ(bar, CMidiPlayer::kMaxMessages);
    EXPECT_EQ(m_pPlayer->GetMessageCount(), 0);
}

TEST_F(CMidiPlayerTest, APositionIsHandedOutUpToTenMillisecondsEarly)
{
    const unsigned due = GetTickCount();
    m_pPlayer->PostPlayPosition(4, 0, 0);
    EXPECT_FALSE(m_pPlayer->GetMessageQue(due - 11, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(m_pPlayer->GetMessageQue(due - 10, nullptr, nullptr, nullptr, nullptr));
    // The position was taken by the call before, so even at its exact due time there is nothing
    // left.
    EXPECT_FALSE(m_pPlayer->GetMessageQue(due, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(CMidiPlayerTest, DuePositionsAreTakenTogetherAndTheEndComesAlone)
{
    m_pPlayer->PostPlayPosition(1, 0, 480);
    m_pPlayer->PostPlayPosition(2, 0, 960);
    m_pPlayer->PostPlayPosition(2, 120, 1080);
    // Bar -1 marks the end of playback. It is due together with the three positions, yet must not
    // be merged with them, or the caller would lose either the last position or the end.
    m_pPlayer->PostPlayPosition(-1, 0, 0);
    int kind = -1, bar = -1, timeInBar = -1, barTick = -1;
    ASSERT_TRUE(m_pPlayer->GetMessageQue(GetTickCount(), &kind, &bar, &timeInBar, &barTick));
    EXPECT_EQ(kind, CMidiPlayer::kPosition);
    EXPECT_EQ(bar, 2);
    EXPECT_EQ(timeInBar, 120);
    // The tick of the bar's start, not of the position: 1080 - 120 = 960.
    EXPECT_EQ(barTick, 960);
    ASSERT_TRUE(m_pPlayer->GetMessageQue(GetTickCount(), &kind, &bar, nullptr, nullptr));
    EXPECT_EQ(kind, CMidiPlayer::kEndOfPlayback);
    EXPECT_EQ(m_pPlayer->GetCurrentBar(), -1);
    EXPECT_FALSE(m_pPlayer->GetMessageQue(GetTickCount(), &kind, nullptr, nullptr, nullptr));
}

TEST_F(CMidiPlayerTest, ATempoScaleChangeKeepsTheClockContinuous)
{
    m_pPlayer->SetTempo(120, 0.0);
    m_pPlayer->SetElapsedMs(1000.0);
    // 1000 ms at 120 quarters a minute are two quarters of 480 ticks, so clock and tick agree at
    // 960 before the scale changes.
    m_pPlayer->SetCurrentTick(960.0);
    const double perTick = m_pPlayer->GetMsPerTick();
    // 60000000 / 120 is 500000 microseconds a quarter; over 480 ticks and in milliseconds that is
    // about 1.0417 a tick.
    EXPECT_NEAR(perTick, 60000000.0 / 120 / 480 / 1000, 1e-12);
    m_pPlayer->SetTempoPercent(50);
    EXPECT_NEAR(m_pPlayer->GetMsPerTick(), perTick * 2, 1e-12);
    // The change must take effect from the current point only. Had the new scale been applied from
    // the start, 1000 ms would give 480 ticks and playback would jump back.
    EXPECT_NEAR(m_pPlayer->MsToTick(1000.0), 960.0, 1e-9);
    // At half speed a quarter lasts 1000 ms, so 2000 ms is one quarter past 960.
    EXPECT_NEAR(m_pPlayer->MsToTick(1000.0 + perTick * 2 * 480), 1440.0, 1e-9);
    m_pPlayer->SetTempoPercent(75);
    EXPECT_EQ(m_pPlayer->GetTempoPercent(), 75);
    // A tempo of 0 gives 0 ticks instead of a division by zero.
    EXPECT_EQ(m_pPlayer->MsToTicksAtTempo(0, 100), 0.0);
    // These two conversions use only the tempo they are given: at 60 a quarter is 1000 ms,
    // although the scale is still at 75 percent.
    EXPECT_NEAR(m_pPlayer->MsToTicksAtTempo(60, 1000), 480.0, 1e-9);
    EXPECT_NEAR(m_pPlayer->TicksToMsAtTempo(60, 480), 1000.0, 1e-9);
}

TEST_F(CMidiPlayerTest, SoundFontSettingsAreWrittenWhenAbsentAndAMissingFileSwitchesItOff)
{
    m_pPlayer->OpenDefaultMusicDevice();
    QSettings settings;
    // toInt gives 0 for a missing key too, so it is the volume of 100 below that shows the
    // defaults were really written.
    EXPECT_EQ(settings.value(QStringLiteral("UseSoundfont")).toInt(), 0);
    EXPECT_EQ(settings.value(QStringLiteral("SoundfontVolume")).toInt(), 100);
    CMusicPort* port = m_pPlayer->GetMusicDevice()->GetPort(0);
    EXPECT_FALSE(port->GetUseSoundFont());

    settings.setValue(QStringLiteral("UseSoundfont"), 1);
    // The setting asks for the SoundFont, but the path leads nowhere, so the port must stay
    // without it.
    settings.setValue(QStringLiteral("savedMusicFontPath"), QStringLiteral("/nonexistent/font.sf2"));
    m_pPlayer->ApplySoundfontSettings();
    EXPECT_FALSE(port->GetUseSoundFont());

    // A file that exists switches the SoundFont on; whether it loads is the synthesizer's business.
    QTemporaryDir dir;
    QFile font(dir.path() + QStringLiteral("/font.sf2"));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.close();
    settings.setValue(QStringLiteral("savedMusicFontPath"), font.fileName());
    m_pPlayer->ApplySoundfontSettings();
    EXPECT_TRUE(port->GetUseSoundFont());
    // The last port is checked as well, since the switch has to reach the ports beyond the first.
    EXPECT_TRUE(m_pPlayer->GetMusicDevice()->GetPort(7)->GetUseSoundFont());
}

TEST_F(CMidiPlayerTest, WithoutASequencerOnlyTheBuiltInSynthesizerIsListed)
{
    if (IsAlsaSequencerAvailable())
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    EXPECT_EQ(CMidiPlayer::GetOutputDeviceCount(), 1);
    EXPECT_EQ(CMidiPlayer::GetOutputDeviceName(0), QString());
    // Index 1 is past the end of the list and gives an empty name. The built-in synthesizer's own
    // name is empty too, so a name alone does not tell the two apart.
    EXPECT_EQ(CMidiPlayer::GetOutputDeviceName(1), QString());
    EXPECT_EQ(m_pPlayer->GetMusicDeviceName(), QString());
}

TEST_F(CMidiPlayerTest, AnUnknownStoredNameOpensTheBuiltInSynthesizerAndClearsTheName)
{
    CDlgPreference_General::SetState_MIDIDeviceName(CMString("Gone-Synth Port"));
    m_pPlayer->OpenMusicDevice(CDlgPreference_General::GetState_MIDIDeviceName());
    EXPECT_EQ(m_pPlayer->GetMusicDeviceID(), 0);
    // The stored name is cleared as well, so the next opening does not look for the missing device
    // again.
    EXPECT_TRUE(CDlgPreference_General::GetState_MIDIDeviceName().isEmpty());
    auto* device = dynamic_cast<CMidiOutputDevice*>(m_pPlayer->GetMusicDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetChoice(), 0);
    // Eight ports of sixteen channels: every channel a score uses has one.
    EXPECT_NE(device->GetPortForChannel(0), nullptr);
    // Channel 127 is 7 x 16 + 15, the last channel of the last port; 128 would need a ninth.
    EXPECT_EQ(device->GetPortForChannel(127), device->GetPort(7));
    EXPECT_EQ(device->GetPortForChannel(128), nullptr);
    EXPECT_EQ(device->GetPortForChannel(-1), nullptr);
}

// Inputs that note whether the player still had its recorder when they stopped listening.
class CountedInputs : public FakeMidiInputs
{
public:
    void DisposeInputPort() override
    {
        FakeMidiInputs::DisposeInputPort();
        // Looks at the player while it may be in the middle of being destroyed. The count rises
        // only if the player can still be reached and still has its recorder at that moment, which
        // is how the test below sees the order of the teardown.
        if (CMidiPlayer::GetMusicPlayer() && CMidiPlayer::GetMusicPlayer()->GetMidiRecorder())
            ++closesWhileRecorderLives;
    }
    int closesWhileRecorderLives = 0;
};

TEST_F(CMidiPlayerTest, ADeviceOpenedByNameConnectsTheKeyboardInTheNotationLayoutOnly)
{
    CountedInputs inputs;
    MidiInputs::Register(&inputs);
    ApplicationMode::Set(ApplicationMode::kScan);
    m_pPlayer->OpenMusicDevice(QString());
    EXPECT_EQ(inputs.clientsCreated, 0) << "recognition has no keyboard";
    ApplicationMode::Set(ApplicationMode::kNotation);
    m_pPlayer->OpenMusicDevice(QString());
    EXPECT_EQ(inputs.clientsCreated, 1);
    EXPECT_TRUE(inputs.IsListening());
    // The player lets go of the inputs before they are unregistered, because they are a local
    // object that ends with this test.
    m_pPlayer->DisconnectMidiInput();
    ApplicationMode::Reset();
    MidiInputs::Register(nullptr);
}

TEST_F(CMidiPlayerTest, TheKeyboardIsClosedBeforeThePlayerAndItsRecorderGo)
{
    CountedInputs inputs;
    MidiInputs::Register(&inputs);
    ApplicationMode::Set(ApplicationMode::kNotation);
    m_pPlayer->ConnectMidiInput(false);
    // The layout may have changed since: the player's end stops the keyboard whatever it is.
    ApplicationMode::Set(ApplicationMode::kScan);
    CMidiPlayer::DestroyMusicPlayer();
    // Exactly one close, and with the recorder still there: 0 would mean the recorder went first
    // or the keyboard was never closed.
    EXPECT_EQ(inputs.closesWhileRecorderLives, 1);
    EXPECT_EQ(inputs.clientsDisposed, 1);
    ApplicationMode::Reset();
    MidiInputs::Register(nullptr);
}

TEST_F(CMidiPlayerTest, ReplacingOrDestroyingAPlayingDeviceEndsItsLoopFirst)
{
    // The flags are declared before the devices that set them and outlive both, the second being
    // destroyed inside DestroyMusicPlayer.
    std::atomic<bool> firstEnded{false};
    std::atomic<bool> secondEnded{false};
    auto first = std::make_unique<EndlessDevice>(&firstEnded);
    first->StartAndWaitUntilLooping();
    m_pPlayer->InstallMusicDevice(0, std::move(first));
    auto second = std::make_unique<EndlessDevice>(&secondEnded);
    second->StartAndWaitUntilLooping();
    m_pPlayer->InstallMusicDevice(0, std::move(second));
    // Checked right after the install returns: the old device's loop has to be over by then, not
    // at some later time.
    EXPECT_TRUE(firstEnded.load());
    CMidiPlayer::DestroyMusicPlayer();
    EXPECT_TRUE(secondEnded.load());
}

TEST_F(CMidiPlayerTest, TheSynthModeBecomesZeroInTheNotationLayoutOnly)
{
    EXPECT_EQ(m_pPlayer->GetSynthMode(), -2);
    ApplicationMode::Set(ApplicationMode::kScan);
    // Outside the notation layout the call leaves the starting value of -2 alone, whatever mode it
    // is given.
    m_pPlayer->CheckSynthMode(5);
    EXPECT_EQ(m_pPlayer->GetSynthMode(), -2);
    ApplicationMode::Set(ApplicationMode::kNotation);
    ScNotePreview::Get()->CheckSynthMode();
    EXPECT_EQ(m_pPlayer->GetSynthMode(), 0);
}

TEST_F(CMidiPlayerTest, TheScoreModelReachesThePlayerThroughItsServices)
{
    // The two services answer differently: the synthesizer devices need only a player, the note
    // preview needs a player with a device.
    EXPECT_TRUE(ScSynthDevices::Get()->HasPlayer());
    EXPECT_FALSE(ScNotePreview::Get()->HasPlayer()); // no device yet
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice* recording = device.get();
    m_pPlayer->InstallMusicDevice(0, std::move(device));
    ASSERT_TRUE(ScNotePreview::Get()->HasPlayer());
    unsigned char keys[20];
    unsigned char velocities[20];
    // Twenty different keys, 50 to 69, so that the limit of 16 notes in a chord shows and no
    // repeated key blurs the count.
    for (int i = 0; i < 20; ++i) {
        keys[i] = static_cast<unsigned char>(50 + i);
        velocities[i] = 70;
    }
    QVector<void*> none;
    ScNotePreview::Play(202, keys, velocities, 20, 500, 0, &none);
    int noteOns = 0;
    // Only note-ons of channel 0 are counted, as the preview may send other messages too.
    for (const auto& sent : recording->Recorder()->TakeSent())
        noteOns += sent.bytes[0] == 0x90 ? 1 : 0;
    EXPECT_EQ(noteOns, 16);
    CMidiPlayer::DestroyMusicPlayer();
    EXPECT_FALSE(ScSynthDevices::Get()->HasPlayer());
    EXPECT_FALSE(ScNotePreview::Get()->HasPlayer());
}

TEST_F(CMidiPlayerTest, ProgramsComeFromTheGeneralMidiDeviceDefinitionWhileThePlayerExists)
{
    // The player reads them from the sound database's "GM.dev" (programs counted from 1 there).
    const int violin = CSoundDB::GetInstance()->GetSoundIDIndex(QStringLiteral("strings.violin"));
    const int piano = CSoundDB::GetInstance()->GetSoundIDIndex(QStringLiteral("keyboard.piano.grand"));
    ASSERT_GE(violin, 0);
    EXPECT_EQ(piano, 202);
    EXPECT_EQ(MapSoundToProgram(0, violin, true), 40);
    EXPECT_EQ(MapSoundToProgram(0, piano, true), 0);
    EXPECT_EQ(MapSoundToProgram(0, 30000, true), -1); // no such sound: no program, not the piano
    EXPECT_EQ(MapSoundToProgram(7, violin, true), -1);

    // Definitions registered before the player stay the ones it asks.
    CMidiPlayer::DestroyMusicPlayer();
    FakePatches patches;
    SynthDevicePatches::Register(&patches);
    CMidiPlayer::CreateMusicPlayer();
    // Program 41 counted from 1 becomes 40.
    EXPECT_EQ(MapSoundToProgram(0, 7, true), 40);
    // A patch with program -1 stays -1; taking off the base of 1 here would give -2.
    EXPECT_EQ(MapSoundToProgram(0, 8, true), -1);
    EXPECT_EQ(MapSoundToProgram(0, violin, true), -1);
    // The player goes first, as it asks the local definitions that the next line takes away.
    CMidiPlayer::DestroyMusicPlayer();
    SynthDevicePatches::Reset();

    // Without a player the built-in catalogue answers: the violin's sound there (500) is program 40, the drum
    // channel plays the standard kit, a sound no preset has has no program.
    EXPECT_EQ(MapSoundToProgram(0, 500, true), 40);
    EXPECT_EQ(MapSoundToProgram(0, 202, true), 0);
    EXPECT_EQ(MapSoundToProgram(0, 500, false), 0);
    EXPECT_EQ(MapSoundToProgram(0, 7, true), -1);
    EXPECT_EQ(MapSoundToProgram(1, 500, true), -1);
}

TEST_F(CMidiPlayerTest, AProgramChangeOfASoundWithoutProgramIsNotSent)
{
    m_pPlayer->OpenDefaultMusicDevice();
    // Port 1 carries channels 16 to 31, so status 0xC3, channel 3 on this port, is channel 19 in
    // the engine.
    auto* port = static_cast<CSynthPort*>(m_pPlayer->GetMusicDevice()->GetPort(1));
    SynthEngine* engine = port->GetEngine();
    ASSERT_NE(engine, nullptr);
    const short violin =
        static_cast<short>(CSoundDB::GetInstance()->GetSoundIDIndex(QStringLiteral("strings.violin")));
    // The data byte's place holds a sound index, not a program; the port turns it into program 40
    // on the way to the engine.
    port->SendShortMessage(0xC3, violin, 0, 0.0);
    EXPECT_EQ(engine->GetChannelProgram(19), 40);
    port->SendShortMessage(0xC3, 30000, 0, 0.0);
    // The channel keeps the violin: the message is dropped, not sent as program 0 or as a cut-down
    // 30000.
    EXPECT_EQ(engine->GetChannelProgram(19), 40);
}
