#pragma once

#include "foundation/core/CMString.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CMidiRecorder;
class MIDIPacketList;
struct MIDIPacket;
class CMusicDevice;
class CMusicPort;
class CSoundFontSynth;
class ScNotePreview;
class ScSynthDevices;

// The process-wide hub of sound output. It owns the output devices (slot 0 the built-in synthesizer, slot i
// the MIDI destination i - 1) and makes one of them current; keeps the playback clock that turns elapsed
// milliseconds into ticks under the tempo and the tempo scale; passes master volume and transposition to the
// current device; applies the SoundFont settings; and carries the queue of play positions through which the
// device thread tells the editor which bar sounds.
//
// Threads: the GUI thread opens devices and changes settings, the renderer starts and stops playback and
// posts positions, the device thread writes the clock and posts positions. The position queue is guarded by a
// mutex; the clock and position fields are atomic. Devices are replaced only after their worker has ended.
class CMidiPlayer
{
public:
    static constexpr int kMaxMessages = 500;
    // A queued position is handed out up to this many milliseconds before it is due.
    static constexpr unsigned kEarlyReleaseMs = 10;
    enum MessageKind : int
    {
        kEndOfPlayback = 0,
        kPosition = 2,
    };

    CMidiPlayer();
    virtual ~CMidiPlayer();
    CMidiPlayer(const CMidiPlayer&) = delete;
    CMidiPlayer& operator=(const CMidiPlayer&) = delete;

    // Lifecycle of the process-wide player and SoundFont synthesizer.
    static void CreateMusicPlayer();
    static void DestroyMusicPlayer();
    static CMidiPlayer* GetMusicPlayer();
    // The names the main window and the editor call the player by: a new global player with its SoundFont
    // synthesizer; device 0 (the built-in synthesizer) made current; the preview notes whose time is up ended.
    static void CreateGlobal() { CreateMusicPlayer(); }
    void ResetToDefaultDevice() { OpenDefaultMusicDevice(); }
    void PollDevice() { UpdatePreview(); }
    static CSoundFontSynth* GetSoundFontSynth();
    // A fresh SoundFont synthesizer in place of the current one (after an export has used the audio output).
    static void RecreateSoundFontSynth();
    // Milliseconds of the playback clock.
    static double GetTimeMs();
    // The built-in synthesizer and every MIDI destination.
    static int GetOutputDeviceCount();
    // The empty text for the built-in synthesizer; "client-port" for a destination; empty out of range.
    static CMString GetOutputDeviceName(int index);
    static bool SupportsLegatoPedal();

    // Output devices.
    void OpenDefaultMusicDevice();
    void OpenMusicDevice(const QString& name);
    // Puts a device of the caller's into a slot and makes it current (the one there before is stopped and
    // deleted); the player owns it from now on.
    void InstallMusicDevice(int index, std::unique_ptr<CMusicDevice> device);
    CMusicDevice* GetMusicDevice() const;
    int GetMusicDeviceID() const { return m_nDeviceIndex; }
    void SetMusicDeviceID(int index) { m_nDeviceIndex = index; }
    CMString GetMusicDeviceName() const;
    CMusicPort* GetPortForChannel(int channel) const;
    bool IsPlaying() const;
    int GetSynthDeviceIndex() const { return 0; }
    CMString GetSynthDeviceLabel(int deviceId) const;
    int GetSynthMode() const { return m_nSynthMode.load(); }
    // In the notation layout, while nothing plays, the synth mode becomes 0; the requested value is not used.
    void CheckSynthMode(int requested);
    void UpdatePreview();

    // Sound settings.
    void SetMasterVolume(int volume);
    int GetMasterVolume() const { return m_nMasterVolume.load(); }
    void SetTranspose(int semitones);
    int GetTranspose() const { return m_nTranspose.load(); }
    void SetUseSoundfont(bool on);
    void SetSoundfontVolume(int volume);
    void SetSoundfontPath(const QString& path);
    // "UseSoundfont" (absent: 0 written, off), "savedMusicFontPath", "SoundfontVolume" (absent: 100 written).
    void ApplySoundfontSettings();

    // Clock. Milliseconds per tick = 60,000,000 / (tempo x tempo scale) / division / 1000.
    void ResetClock();
    double MsToTick(double ms) const;
    double TickToMs(unsigned tick) const;
    void SetTempo(int tempo, double ms);
    void SetTempoPercent(int percent);
    int GetTempoPercent() const;
    int GetTempo() const { return m_nTempo.load(); }
    double MsToTicksAtTempo(unsigned tempo, unsigned ms) const;
    double TicksToMsAtTempo(unsigned tempo, unsigned ticks) const;
    double GetMsPerTick() const { return m_dMsPerTick.load(); }
    double GetElapsedMs() const { return m_dElapsedMs.load(); }
    void SetElapsedMs(double ms) { m_dElapsedMs.store(ms); }
    double GetCurrentTick() const { return m_dCurrentTick.load(); }
    void SetCurrentTick(double tick) { m_dCurrentTick.store(tick); }

    // Playing and position.
    void StartPlay();
    void StopPlay();
    void ClearMessageQue();
    void AddMessageQue(int kind, int bar, int timeInBar, int tick);
    void PostPlayPosition(int bar, int timeInBar, int tick);
    // Takes the records due at now (up to 10 ms early): an end of playback alone, or every due position at
    // once, reporting the last. Outputs may be null. False when nothing is due.
    bool GetMessageQue(unsigned now, int* kind, int* bar, int* timeInBar, int* barTick);
    int GetMessageCount();
    int GetCurrentBar() const { return m_nCurrentBar.load(); }
    void SetCurrentBar(int bar) { m_nCurrentBar.store(bar); }
    int GetTimeInBar() const { return m_nTimeInBar.load(); }
    int GetTicksIntoBar() const;
    // What the MIDI inputs received, for the editor to take; lives as long as the player.
    CMidiRecorder* GetMidiRecorder() const { return m_pRecorder.get(); }

    // MIDI input, in the notation layout only (elsewhere both do nothing), through the registered inputs.
    // Connecting makes the client and the input port and connects every source, once: while connected a
    // second call does nothing. Each failed step, and the absence of sources, is collected and, when asked,
    // shown in one box; the connection counts as made all the same. GUI thread.
    void ConnectMidiInput(bool showErrors);
    // Disconnects the sources, then releases the port (its thread ends) and the client.
    void DisconnectMidiInput();
    // The sources connected; 0 while not connected. Recording asks it: a connection made without any source
    // records nothing.
    int GetCountMidiInputDevices() const;
    // The input port's read procedure, on the input's thread: hands the packets to the global player.
    static void MidiReadProc(const MIDIPacketList* packets, void* readContext, void* sourceContext);
    // Handles each packet of the list in turn; the number handled.
    int ReadMidiInput(const MIDIPacketList* packets);
    // Every three-byte channel message of the packet (note-off, note-on, key pressure, controller, pitch
    // bend) is echoed on the published staff's channel, after one program change to its sound, through the
    // current output device when there is one, and stored in the recorder with the play position; program
    // changes, channel pressure, system bytes and running-status data are skipped. Without a working view or
    // a sound dictionary the packet is dropped.
    void HandleInputPacket(const MIDIPacket* packet);

private:
    struct MessageRecord
    {
        int nKind;
        int nBar;
        int nTimeInBar;
        int nTick;
        unsigned nDue;
    };

    void RecomputeMsPerTick();
    void DeleteDevice(int index);
    CMusicDevice* GetDevice(int index) const;
    void EnsureSlot(int index);
    // Disconnects in any layout: the player's end must stop the input's thread whatever the layout is.
    void ReleaseMidiInput();

    std::mutex m_QueueLock;
    int m_nMessageCount = 0;
    MessageRecord m_aMessages[kMaxMessages];
    std::atomic<int> m_nCurrentBar{0};
    std::atomic<int> m_nTimeInBar{0};
    std::atomic<unsigned> m_nBarStartTick{0};
    std::atomic<int> m_nMasterVolume{100};
    std::atomic<int> m_nTranspose{0};
    std::atomic<double> m_dTempoScale{1.0};
    std::atomic<double> m_dTickBase{0.0};
    std::atomic<double> m_dCurrentTick{0.0};
    std::atomic<double> m_dMsBase{0.0};
    std::atomic<double> m_dElapsedMs{0.0};
    std::atomic<int> m_nTempo{120};
    std::atomic<double> m_dMsPerTick{0.0};
    unsigned m_nDivision = 480;
    // One slot per device choice, grown as the choices are: every listed destination has a slot.
    std::vector<std::unique_ptr<CMusicDevice>> m_apDevices;
    int m_nDeviceIndex = -2;
    std::atomic<int> m_nSynthMode{-2};
    std::unique_ptr<ScSynthDevices> m_pSynthDevices;
    std::unique_ptr<ScNotePreview> m_pNotePreview;
    std::unique_ptr<CMidiRecorder> m_pRecorder;
    // Input (GUI thread): connected (0 or 1), whether the client and the port were made, the sources
    // connected.
    int m_nInputConnected = 0;
    bool m_bMidiClient = false;
    bool m_bMidiInPort = false;
    std::vector<unsigned> m_aConnectedSources;
};
