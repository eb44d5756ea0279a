/*
 * Runs playback for the whole process: it holds the output devices, the tempo clock and a queue of
 * position reports. Opening a device fills a slot of m_apDevices and makes m_nDeviceIndex point to
 * it, and volume, transposition, start and stop then go to that device. The clock is a base pair
 * of tick and millisecond with a rate between them, and a tempo change moves the base so that the
 * position does not jump. Position reports get a due time and wait under m_QueueLock until
 * GetMessageQue hands them out.
 */
#include "sound/player/CMidiPlayer.h"

#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/util/SettingsValue.h"
#include "platform/sound/AlsaSequencer.h"
#include "platform/sound/MidiObjectNames.h"
#include "sound/player/CMidiOutputDevice.h"
#include "sound/player/CMusicDevice.h"
#include "sound/player/CMusicPort.h"
#include "sound/player/CSoundFontSynth.h"
#include "sound/player/PlaybackClock.h"
#include "sound/player/PlayerServices.h"
#include "sound/player/SoundDBDevicePatches.h"
#include "sound/player/SynthDevicePatches.h"
#include "sound/record/CMidiRecorder.h"

#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace {

// The process-wide player and SoundFont synthesizer; created and destroyed on the GUI thread.
CMidiPlayer* gpMusicPlayer = nullptr;
// Null whenever no SoundFont synthesizer is open, since RecreateSoundFontSynth discards one that
// did not open; test it before use.
CSoundFontSynth* gpSoundFontSynth = nullptr;

// Here -1 stands for an absent key, so a stored -1 is also overwritten with the default.
int ReadIntWritingDefault(const QString& key, int absentDefault)
{
    QSettings settings;
    int value = ReadSettingsInt(settings, key, -1);
    if (value == -1) {
        value = absentDefault;
        settings.setValue(key, value);
    }
    return value;
}

} // namespace

CMidiPlayer::CMidiPlayer()
{
    // GetMusicPlayer answers with this object from here on, before the services below are built.
    gpMusicPlayer = this;
    RecomputeMsPerTick();
    m_pSynthDevices = std::make_unique<PlayerSynthDevices>(this);
    m_pNotePreview = std::make_unique<PlayerNotePreview>(this);
    m_pRecorder = std::make_unique<CMidiRecorder>();
    ScSynthDevices::Register(m_pSynthDevices.get());
    ScNotePreview::Register(m_pNotePreview.get());
}

CMidiPlayer::~CMidiPlayer()
{
    // The keyboard's thread stores what it receives in this player's recorder: it is stopped before the
    // recorder goes, not left writing into freed memory.
    if (gpMusicPlayer == this)
        ReleaseMidiInput();
    // Without a player parts have no device patch and editing is silent: those answers are given by name,
    // never left to a service nobody registered.
    static HeadlessScSynthDevices noPlayerDevices;
    static HeadlessScNotePreview silentPreview;
    if (ScSynthDevices::Unregister(m_pSynthDevices.get()))
        ScSynthDevices::Register(&noPlayerDevices);
    if (ScNotePreview::Unregister(m_pNotePreview.get()))
        ScNotePreview::Register(&silentPreview);
    // A player that is no longer the current one leaves the shared SoundFont synthesizer and the
    // global pointers alone.
    if (gpMusicPlayer == this) {
        // Each device ends its worker before it goes.
        m_apDevices.clear();
        m_nDeviceIndex = -1;
        // Deleted after the devices, so that none of their workers is still running when the
        // synthesizer goes.
        delete gpSoundFontSynth;
        gpSoundFontSynth = nullptr;
        gpMusicPlayer = nullptr;
    }
}

void CMidiPlayer::CreateMusicPlayer()
{
    DestroyMusicPlayer();
    // The constructor stores the object in gpMusicPlayer, which owns it until DestroyMusicPlayer.
    new CMidiPlayer;
    // Sounds become programs through the General MIDI device definition of the sound database.
    if (!SynthDevicePatches::Get())
        SoundDBDevicePatches::RegisterSoundDatabase();
    RecreateSoundFontSynth();
}

void CMidiPlayer::DestroyMusicPlayer()
{
    SoundDBDevicePatches::UnregisterSoundDatabase();
    delete gpMusicPlayer;
    gpMusicPlayer = nullptr;
    // The player's destructor has normally deleted and cleared this already; the delete does work
    // only when a synthesizer existed without a player.
    delete gpSoundFontSynth;
    gpSoundFontSynth = nullptr;
}

CMidiPlayer* CMidiPlayer::GetMusicPlayer()
{
    return gpMusicPlayer;
}

CSoundFontSynth* CMidiPlayer::GetSoundFontSynth()
{
    return gpSoundFontSynth;
}

void CMidiPlayer::RecreateSoundFontSynth()
{
    delete gpSoundFontSynth;
    gpSoundFontSynth = new CSoundFontSynth;
    if (!gpSoundFontSynth->IsOpen()) {
        delete gpSoundFontSynth;
        gpSoundFontSynth = nullptr;
    }
}

double CMidiPlayer::GetTimeMs()
{
    // Whole milliseconds, rounded down: 1234.9 reads as 1234.
    return std::floor(PlaybackClock::Get()->NowMs());
}

int CMidiPlayer::GetOutputDeviceCount()
{
    // The one added is the built-in synthesizer at index 0, so two destinations make three
    // devices.
    return static_cast<int>(ListAlsaDestinations().size()) + 1;
}

CMString CMidiPlayer::GetOutputDeviceName(int index)
{
    if (index <= 0)
        return CMString();
    // The name of the sequencer client that owns the destination joined with the port's: two ports of one
    // client differ by their own names.
    const QVector<AlsaDestination> destinations = ListAlsaDestinations();
    // The list is fetched anew on each call, so an index taken from an earlier count may lie past
    // its end by now.
    if (index - 1 >= destinations.size())
        return CMString();
    const AlsaDestination& destination = destinations[index - 1];
    return CMString(GetMidiObjectDisplayName(destination.nClient, destination.nPort));
}

bool CMidiPlayer::SupportsLegatoPedal()
{
    CMusicDevice* device = gpMusicPlayer ? gpMusicPlayer->GetMusicDevice() : nullptr;
    return device ? device->SupportsLegatoPedal() : true;
}

CMusicDevice* CMidiPlayer::GetDevice(int index) const
{
    return index >= 0 && index < static_cast<int>(m_apDevices.size())
               ? m_apDevices[static_cast<size_t>(index)].get()
               : nullptr;
}

// The vector only grows, and the slots added are null. Growing moves the pointers, not the
// devices, so a device pointer held elsewhere stays valid.
void CMidiPlayer::EnsureSlot(int index)
{
    if (index >= static_cast<int>(m_apDevices.size()))
        m_apDevices.resize(static_cast<size_t>(index) + 1);
}

void CMidiPlayer::DeleteDevice(int index)
{
    if (index < 0 || index >= static_cast<int>(m_apDevices.size()))
        return;
    // The device's destructor ends its worker before the ports go.
    m_apDevices[static_cast<size_t>(index)].reset();
}

void CMidiPlayer::OpenDefaultMusicDevice()
{
    if (m_nDeviceIndex == 0)
        return;
    // With no device chosen the index may be -1, which DeleteDevice ignores.
    DeleteDevice(m_nDeviceIndex);
    m_nDeviceIndex = 0;
    EnsureSlot(0);
    // A device left in slot 0 from earlier is used again and only gets the current volume; a new
    // one also gets the SoundFont settings.
    if (!m_apDevices[0]) {
        auto device = std::make_unique<CMidiOutputDevice>();
        device->OpenDefault();
        m_apDevices[0] = std::move(device);
        m_apDevices[0]->SetMasterVolume(static_cast<unsigned char>(m_nMasterVolume.load()));
        ApplySoundfontSettings();
        return;
    }
    m_apDevices[0]->SetMasterVolume(static_cast<unsigned char>(m_nMasterVolume.load()));
}

void CMidiPlayer::OpenMusicDevice(const QString& name)
{
    // Stays 0, the built-in synthesizer, when no destination bears the name. Empty device names
    // are passed over, so an empty name ends there too.
    int index = 0;
    const int count = GetOutputDeviceCount();
    for (int i = 0; i < count; ++i) {
        const CMString deviceName = GetOutputDeviceName(i);
        if (!deviceName.isEmpty() && deviceName == name)
            index = i;
    }
    m_nDeviceIndex = index;
    EnsureSlot(index);
    // The slot's old device goes before the new one opens, so its worker has ended and its port is
    // closed by then.
    DeleteDevice(index);
    auto device = std::make_unique<CMidiOutputDevice>();
    device->OpenByName(name);
    m_apDevices[static_cast<size_t>(index)] = std::move(device);
    if (!GetDevice(index))
        OpenDefaultMusicDevice();
    // A device chosen by name (the stored one at start-up, or the user's pick) comes with the keyboard
    // listening: in the notation layout the keys echo and record without a Record press first. Failures stay
    // quiet here; Record reports a missing keyboard itself.
    ConnectMidiInput(false);
    SetMasterVolume(m_nMasterVolume.load());
    ApplySoundfontSettings();
}

// Takes ownership of the device and switches playback to it. A negative index is refused, and the
// device passed with it is then destroyed.
void CMidiPlayer::InstallMusicDevice(int index, std::unique_ptr<CMusicDevice> device)
{
    if (index < 0)
        return;
    EnsureSlot(index);
    DeleteDevice(index);
    m_apDevices[static_cast<size_t>(index)] = std::move(device);
    m_nDeviceIndex = index;
}

CMusicDevice* CMidiPlayer::GetMusicDevice() const
{
    // Null when the index is outside the slots or the slot is empty, so callers test the result.
    return GetDevice(m_nDeviceIndex);
}

CMString CMidiPlayer::GetMusicDeviceName() const
{
    CMusicDevice* device = GetMusicDevice();
    return device ? device->GetDeviceName(m_nDeviceIndex) : CMString();
}

CMusicPort* CMidiPlayer::GetPortForChannel(int channel) const
{
    CMusicDevice* device = GetMusicDevice();
    return device ? device->GetPortForChannel(channel) : nullptr;
}

bool CMidiPlayer::IsPlaying() const
{
    CMusicDevice* device = GetMusicDevice();
    return device && device->IsPlaying();
}

CMString CMidiPlayer::GetSynthDeviceLabel(int deviceId) const
{
    return deviceId == 0 ? CMString("MIDI") : LoadTableString(7, 430);
}

// The argument has no effect. The mode goes back to 0 only in the notation layout and while
// nothing plays, so a running playback keeps its mode.
void CMidiPlayer::CheckSynthMode(int)
{
    if (ApplicationMode::Get() == ApplicationMode::kNotation && !IsPlaying())
        m_nSynthMode.store(0);
}

void CMidiPlayer::UpdatePreview()
{
    if (CMusicDevice* device = GetMusicDevice())
        device->UpdatePreview();
}

void CMidiPlayer::SetMasterVolume(int volume)
{
    // Kept here as well as in the device, so that a device opened later can be given the same
    // volume. The value is narrowed to a byte, so callers keep to 0 to 255.
    m_nMasterVolume.store(static_cast<unsigned char>(volume));
    if (CMusicDevice* device = GetMusicDevice())
        device->SetMasterVolume(static_cast<unsigned char>(volume));
}

void CMidiPlayer::SetTranspose(int semitones)
{
    m_nTranspose.store(static_cast<short>(semitones));
    if (CMusicDevice* device = GetMusicDevice())
        device->SetTranspose(static_cast<short>(semitones));
}

void CMidiPlayer::SetUseSoundfont(bool on)
{
    // Goes through the devices in every slot, not just the current one. A CMidiOutputDevice also
    // remembers the switch for ports it makes later, while for other devices it reaches only the
    // ports they have now.
    for (const auto& device : m_apDevices) {
        if (auto* output = dynamic_cast<CMidiOutputDevice*>(device.get()))
            output->SetUseSoundFont(on);
        else if (device) {
            for (int i = 0; i < device->GetPortCount(); ++i) {
                if (CMusicPort* port = device->GetPort(i))
                    port->SetUseSoundFont(on);
            }
        }
    }
}

void CMidiPlayer::SetSoundfontVolume(int volume)
{
    // A SoundFont volume runs from 0 to 400; the device holds it to the master volume's range.
    const unsigned char clamped = static_cast<unsigned char>(std::clamp(volume, 0, 255));
    for (const auto& device : m_apDevices) {
        if (device && device->GetPort(0))
            device->SetMasterVolume(clamped);
    }
}

void CMidiPlayer::SetSoundfontPath(const QString& path)
{
    if (gpSoundFontSynth)
        gpSoundFontSynth->LoadSoundFont(path);
}

void CMidiPlayer::ApplySoundfontSettings()
{
    bool on = ReadIntWritingDefault(QStringLiteral("UseSoundfont"), 0) == 1;
    const QString path = QSettings().value(QStringLiteral("savedMusicFontPath")).toString();
    // A path that is empty or whose file is gone turns the SoundFont off for now; the stored
    // switch is not changed.
    if (path.isEmpty() || !QFile::exists(path))
        on = false;
    else
        SetSoundfontPath(path);
    SetUseSoundfont(on);
    SetSoundfontVolume(ReadIntWritingDefault(QStringLiteral("SoundfontVolume"), 100));
}

void CMidiPlayer::RecomputeMsPerTick()
{
    const double beats = m_nTempo.load() * m_dTempoScale.load();
    // The tempo counts beats per minute. At 120 beats, scale 1 and a division of 480, a beat lasts
    // 500000 microseconds and a tick about 1.04 ms. A tempo of zero gives rate 0, which MsToTick
    // takes as a clock standing still.
    m_dMsPerTick.store(beats > 0 ? 60000000.0 / beats / m_nDivision / 1000.0 : 0.0);
}

void CMidiPlayer::ResetClock()
{
    m_dTickBase.store(0.0);
    m_dCurrentTick.store(0.0);
    m_dMsBase.store(0.0);
    m_dElapsedMs.store(0.0);
}

double CMidiPlayer::MsToTick(double ms) const
{
    const double perTick = m_dMsPerTick.load();
    // With base tick 960 at 1000 ms and 2 ms per tick, 1500 ms is tick 1210. Rate 0 answers the
    // base tick rather than dividing by zero.
    return perTick > 0 ? m_dTickBase.load() + (ms - m_dMsBase.load()) / perTick : m_dTickBase.load();
}

double CMidiPlayer::TickToMs(unsigned tick) const
{
    // The reverse of MsToTick: tick 1210 in the same example gives 1500 ms again. The subtraction
    // is done in double, so a tick before the base gives an earlier time and does not wrap around.
    return (tick - m_dTickBase.load()) * m_dMsPerTick.load() + m_dMsBase.load();
}

void CMidiPlayer::SetTempo(int tempo, double ms)
{
    // The tick reached at this moment has to be worked out while the old base and the old rate
    // still stand. Were the rate or m_dMsBase changed first, the time already played would be
    // counted at the wrong tempo and the position would jump.
    m_dTickBase.store(MsToTick(ms));
    m_dMsBase.store(ms);
    m_nTempo.store(tempo);
    RecomputeMsPerTick();
}

void CMidiPlayer::SetTempoPercent(int percent)
{
    m_dTempoScale.store(percent / 100.0);
    RecomputeMsPerTick();
    // The base moves to the last recorded time and tick, so the new rate applies only from there
    // on. These are stored values, not results of MsToTick, so the rate may change before them.
    m_dMsBase.store(m_dElapsedMs.load());
    m_dTickBase.store(m_dCurrentTick.load());
}

int CMidiPlayer::GetTempoPercent() const
{
    // Rounded to the nearest millionth first: 0.75 x 100 must read back as 75, not 74.
    return static_cast<int>(std::floor(m_dTempoScale.load() * 100.0 + 1e-6));
}

// Uses the given tempo alone, without the tempo scale or the clock's base: at tempo 120 and
// division 480, 500 ms are 480 ticks.
double CMidiPlayer::MsToTicksAtTempo(unsigned tempo, unsigned ms) const
{
    if (tempo == 0)
        return 0.0;
    return ms / (60000000.0 / tempo / m_nDivision / 1000.0);
}

double CMidiPlayer::TicksToMsAtTempo(unsigned tempo, unsigned ticks) const
{
    if (tempo == 0)
        return 0.0;
    return ticks * (60000000.0 / tempo / m_nDivision / 1000.0);
}

void CMidiPlayer::StartPlay()
{
    m_nTimeInBar.store(0);
    m_nBarStartTick.store(0);
    ClearMessageQue();
    ResetClock();
    // Setting the same percentage again recomputes the rate and puts the base on the clock just
    // cleared, so this comes after ResetClock.
    SetTempoPercent(GetTempoPercent());
    SetTranspose(m_nTranspose.load());
    SetMasterVolume(m_nMasterVolume.load());
    // Started last, so that the worker finds an empty queue, a clock at zero and the current
    // volume and transposition.
    if (CMusicDevice* device = GetMusicDevice())
        device->StartPlaying();
}

void CMidiPlayer::StopPlay()
{
    ClearMessageQue();
    if (CMusicDevice* device = GetMusicDevice())
        device->StopPlaying();
    // Bar -1 means that no bar is playing.
    m_nCurrentBar.store(-1);
    m_nTimeInBar.store(0);
    m_nBarStartTick.store(0);
}

void CMidiPlayer::ClearMessageQue()
{
    std::lock_guard<std::mutex> lock(m_QueueLock);
    m_nMessageCount = 0;
}

void CMidiPlayer::AddMessageQue(int kind, int bar, int timeInBar, int tick)
{
    // The device's time offset is added, so that a report falls due that much later than it is
    // posted.
    double due = PlaybackClock::Get()->NowMs();
    if (CMusicDevice* device = GetMusicDevice())
        due += device->GetTimeOffset();
    std::lock_guard<std::mutex> lock(m_QueueLock);
    if (m_nMessageCount == kMaxMessages) {
        // A full queue drops its oldest record to make room, so the newest position and the end of
        // playback still get in.
        std::move(m_aMessages + 1, m_aMessages + kMaxMessages, m_aMessages);
        m_nMessageCount = kMaxMessages - 1;
    }
    // The step through long long lets a time beyond the unsigned range wrap around; converting
    // such a double straight to unsigned is undefined.
    m_aMessages[m_nMessageCount++] = {kind, bar, timeInBar, tick,
                                      static_cast<unsigned>(static_cast<long long>(due))};
}

void CMidiPlayer::PostPlayPosition(int bar, int timeInBar, int tick)
{
    if (bar == -1)
        AddMessageQue(kEndOfPlayback, bar, 0, 0);
    else
        AddMessageQue(kPosition, bar, timeInBar, tick);
}

int CMidiPlayer::GetMessageCount()
{
    std::lock_guard<std::mutex> lock(m_QueueLock);
    return m_nMessageCount;
}

bool CMidiPlayer::GetMessageQue(unsigned now, int* kind, int* bar, int* timeInBar, int* barTick)
{
    std::lock_guard<std::mutex> lock(m_QueueLock);
    // A record counts as due from kEarlyReleaseMs before its time.
    auto isDue = [now](const MessageRecord& record) { return record.nDue <= now + kEarlyReleaseMs; };
    // Only the oldest record is tested: one that is not yet due holds back those behind it.
    if (m_nMessageCount == 0 || !isDue(m_aMessages[0]))
        return false;
    // Shifts the array down, so it may be called only with m_QueueLock held and at least one
    // record present.
    auto removeFirst = [this] {
        std::move(m_aMessages + 1, m_aMessages + m_nMessageCount, m_aMessages);
        --m_nMessageCount;
    };
    // Copied, since removing the record overwrites its place in the array.
    const MessageRecord first = m_aMessages[0];
    if (first.nKind == kEndOfPlayback) {
        m_nCurrentBar.store(-1);
        m_nTimeInBar.store(0);
        m_nBarStartTick.store(0);
        if (kind)
            *kind = first.nKind;
        if (bar)
            *bar = first.nBar;
        if (timeInBar)
            *timeInBar = first.nTimeInBar;
        if (barTick)
            *barTick = first.nTick;
        removeFirst();
        return true;
    }
    if (first.nKind != kPosition)
        return false;
    // Due positions are taken together and only the newest is reported, so a slow reader catches
    // up in one call. The run stops at an end of playback, which needs a call of its own: with
    // bars 3, 4 and 5 due and the end behind them, this call gives bar 5 and the next gives the
    // end.
    while (m_nMessageCount > 0 && m_aMessages[0].nKind == kPosition && isDue(m_aMessages[0])) {
        const MessageRecord& record = m_aMessages[0];
        m_nCurrentBar.store(record.nBar);
        m_nTimeInBar.store(static_cast<short>(record.nTimeInBar));
        // Only a report at the very start of a bar moves the bar's start tick. Reports within the
        // bar leave it, so barTick answers where the bar began, not where the report fell.
        if (record.nTimeInBar == 0)
            m_nBarStartTick.store(static_cast<unsigned>(record.nTick));
        removeFirst();
    }
    if (kind)
        *kind = kPosition;
    if (bar)
        *bar = m_nCurrentBar.load();
    if (timeInBar)
        *timeInBar = m_nTimeInBar.load();
    if (barTick)
        *barTick = static_cast<int>(m_nBarStartTick.load());
    return true;
}

// With the clock at tick 2500.7 and a bar that began at 1920, the answer is 580, the fraction
// being cut off.
int CMidiPlayer::GetTicksIntoBar() const
{
    // Before the first bar report the bar start is tick 0, where the clock began: the ticks so far are then
    // the ticks into the first bar played, not 0, so keys struck at once are recorded where they fell.
    return static_cast<int>(m_dCurrentTick.load() - m_nBarStartTick.load());
}
