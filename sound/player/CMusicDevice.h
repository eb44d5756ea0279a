#pragma once

#include "foundation/core/CMString.h"
#include "foundation/thread/CMThread.h"

#include <QString>
#include <QVector>
#include <atomic>

class CMidiDueList;
class CMusicPort;
struct CScPlayEvent;

// The output device of the MIDI player: a worker thread that owns one or more output ports and, while
// playing, hands the messages that fell due to them once per tick of the player's clock. It also carries the
// device-wide playback state: the play state, the transposition with the table of transpositions in force for
// sounding notes, the note preview, and the all-notes-off latch.
//
// A channel number is port index x 16 + MIDI channel: channel / 16 chooses the port.
//
// The base opens nothing: the concrete device supplies the ports and the worker body (usually
// RunPlayPeriods). A concrete device's destructor must end the worker (StopThread) before its ports go.
class CMusicDevice : public CMThread
{
public:
    enum PlayState : int
    {
        kStopped = 0,
        kPlaying = 1,
        kExportingWave = 2,
    };
    static constexpr int kPreviewKeys = 16;

    CMusicDevice();
    ~CMusicDevice() override;

    // The worker body: the base only marks the device stopped.
    void ThreadProc() override;
    virtual void Hook1() {}
    virtual void Hook2() {}
    // Resets the ports, starts the worker and marks the device playing.
    virtual void StartPlaying();
    // Asks the worker to stop and waits for it, then deletes what the ports still hold, ends the preview and
    // sends all notes off.
    virtual void StopPlaying();
    virtual void ExportWave(const QString& target);
    // Whether the device takes the legato controller (68).
    virtual bool SupportsLegatoPedal() { return true; }
    // Clears the transpositions in force and runs every port's reset hook.
    virtual void Reset();
    // Master volume 1 to 100 (values outside are held to that range) as the universal system-exclusive
    // message F0 7F 7F 04 01 v v F7, v from 0 to 127, to every port.
    virtual void SetMasterVolume(unsigned char volume);
    virtual void SetChannelVolume(int channel, unsigned char value);
    virtual void SetChannelProgram(int channel, unsigned char program);
    virtual void SetChannelPan(int channel, unsigned char value);
    virtual void ParamHook1(unsigned char) {}
    virtual void ParamHook2(unsigned char) {}
    virtual void ParamHook3(int, unsigned char) {}
    virtual void ParamHook4(unsigned char) {}
    virtual void ParamHook5(int, unsigned char) {}
    virtual void AllNotesOff();
    virtual void ClearPorts();
    virtual void OpenDefault() = 0;
    virtual void Reopen() = 0;
    virtual void OpenByName(const QString& name) = 0;
    virtual int GetPortCount() { return 0; }
    virtual CMusicPort* GetPort(int index) { return nullptr; }
    virtual CMusicPort* GetPortForChannel(int channel) { return nullptr; }
    virtual int GetDeviceCount() { return 0; }
    virtual CMString GetDeviceName(int index) { return CMString(); }
    // Whether what the device is sent reaches something a person can hear: false for the built-in synthesizer
    // on a machine without an audio output, where a score plays in silence.
    virtual bool IsHeard() { return true; }
    // Output latency in milliseconds.
    virtual float GetTimeOffset() { return 0.0f; }
    virtual void Hook3() {}

    bool IsPlaying() const { return m_nPlayState.load() == kPlaying; }
    bool IsExportingWave() const { return m_nPlayState.load() == kExportingWave; }
    int GetPlayState() const { return m_nPlayState.load(); }
    void SetTranspose(short semitones) { m_nTranspose.store(semitones); }
    short GetTranspose() const { return m_nTranspose.load(); }
    // The transposition the sounding note-on of a channel (0 to 127) and key carries; read and written by the
    // due-message list on the device thread.
    signed char GetTransposeInForce(int channel, int key) const
    {
        return m_aTransposeInForce[channel * 128 + key];
    }
    void SetTransposeInForce(int channel, int key, signed char semitones)
    {
        m_aTransposeInForce[channel * 128 + key] = semitones;
    }
    void SetAllNotesOff(bool on) { m_bAllNotesOff.store(on); }
    bool GetAllNotesOff() const { return m_bAllNotesOff.load(); }

    // Sounds a short preview: at most 16 keys, on a channel, after the controllers of a fresh channel and the
    // sound (a program change, or the play events when given); a preview still sounding is released first.
    // Clears the transpositions in force unless the device plays.
    void PlayNotes(short program, const unsigned char* keys, const unsigned char* velocities, int count,
                   int durationMs, unsigned char channel, const QVector<const CScPlayEvent*>* events);
    // Releases the preview keys once their time is up.
    void UpdatePreview();
    void ReleasePreviewNotes();
    int GetPreviewKeyCount() const { return m_nPreviewCount; }
    CMusicPort* GetFirstPort();

    // One pass of the play period at a tick: every port hands what fell due to the list (sending its
    // all-notes-off first while the latch is set), then each listed message goes out through the port of its
    // track (nothing while the latch is set). False when no port has anything left to play.
    bool PlayPeriod(CMidiDueList& due, unsigned tick);

protected:
    // The play period, for a concrete device's worker body: once per tick of the player's clock, collect what
    // fell due from every port and send it through the port of its track; ends when no port has anything
    // left or a stop is requested. Marks the device stopped at the end.
    void RunPlayPeriods();
    // For a concrete device's destructor: ends the worker before the ports go.
    void StopThread();

    std::atomic<int> m_nPlayState{kStopped};

private:
    std::atomic<short> m_nTranspose{0};
    signed char m_aTransposeInForce[128 * 128];
    unsigned char m_nPreviewChannel = 0;
    unsigned char m_aPreviewKeys[kPreviewKeys] = {};
    int m_nPreviewCount = 0;
    unsigned m_nPreviewRelease = 0;
    std::atomic<bool> m_bAllNotesOff{false};
};
