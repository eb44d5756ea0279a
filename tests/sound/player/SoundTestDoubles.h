#pragma once

#include "sound/playback/CScScoreToMidi.h"
#include "sound/player/CMusicDevice.h"
#include "sound/player/CMusicPort.h"
#include "sound/player/PlaybackClock.h"

#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// Made-up time: a sleep moves the clock on by its length at once, so the play period runs as fast as the
// machine allows and every time it sees is exact.
class ManualClock : public PlaybackClock
{
public:
    double NowMs() const override { return m_dNow.load(); }
    void SleepMs(unsigned long milliseconds) const override
    {
        m_dNow.store(m_dNow.load() + static_cast<double>(milliseconds));
        QThread::yieldCurrentThread();
    }
    void Advance(double ms) { m_dNow.store(m_dNow.load() + ms); }

private:
    mutable std::atomic<double> m_dNow{1000.0};
};

// A port that keeps what it is asked to send, with the playback clock's time of each send.
class RecordingPort : public CMusicPort
{
public:
    struct Sent
    {
        std::vector<unsigned char> bytes;
        double atMs;
    };

    int Open(int) override { return 0; }
    void Close() override {}
    void SendShortMessage(unsigned char status, short data1, unsigned char data2, double) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Sent.push_back({{status, static_cast<unsigned char>(data1), data2}, PlaybackClock::Get()->NowMs()});
    }
    void SendSysEx(const unsigned char* data, int length, double) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Sent.push_back({std::vector<unsigned char>(data, data + length), PlaybackClock::Get()->NowMs()});
    }
    std::vector<Sent> TakeSent()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        std::vector<Sent> sent;
        sent.swap(m_Sent);
        return sent;
    }

private:
    std::mutex m_Lock;
    std::vector<Sent> m_Sent;
};

// A device with recording ports that runs the real play period.
class RecordingDevice : public CMusicDevice
{
public:
    explicit RecordingDevice(int ports = 1)
    {
        for (int i = 0; i < ports; ++i) {
            m_apPorts.push_back(std::make_unique<RecordingPort>());
            m_apPorts.back()->SetPortIndex(i);
        }
    }
    ~RecordingDevice() override { StopThread(); }

    void ThreadProc() override { RunPlayPeriods(); }
    void OpenDefault() override {}
    void Reopen() override {}
    void OpenByName(const QString&) override {}
    int GetPortCount() override { return static_cast<int>(m_apPorts.size()); }
    CMusicPort* GetPort(int index) override
    {
        return index >= 0 && index < GetPortCount() ? m_apPorts[static_cast<size_t>(index)].get() : nullptr;
    }
    CMusicPort* GetPortForChannel(int channel) override
    {
        return channel >= 0 ? GetPort(channel / 16) : nullptr;
    }
    RecordingPort* Recorder(int index = 0) { return m_apPorts[static_cast<size_t>(index)].get(); }

    // Waits until the play period has ended by itself (a made-up clock lets it run ahead at once).
    bool WaitUntilStopped(int timeoutMs = 10000)
    {
        for (int waited = 0; waited < timeoutMs; ++waited) {
            if (!IsPlaying() && IsStopped())
                return true;
            QThread::msleep(1);
        }
        return false;
    }

private:
    std::vector<std::unique_ptr<RecordingPort>> m_apPorts;
};

// A device whose worker only waits for a stop: it plays for as long as a test needs.
class EndlessDevice : public RecordingDevice
{
public:
    explicit EndlessDevice(std::atomic<bool>* ended) : m_pEnded(ended) {}
    // The worker reads this class's members: it ends before they go.
    ~EndlessDevice() override { StopThread(); }
    void ThreadProc() override
    {
        m_bLooping.store(true);
        while (!IsStopRequested())
            CMThread::Sleep(1);
        m_pEnded->store(true);
    }

    void StartAndWaitUntilLooping()
    {
        StartPlaying();
        while (!m_bLooping.load())
            QThread::msleep(1);
    }

private:
    std::atomic<bool>* m_pEnded;
    std::atomic<bool> m_bLooping{false};
};

// A live play's renderer starts the player once its first bars are rendered, and the start empties the
// player's queue of play marks: the device thread posts its marks only after that, and so must a test that
// posts them itself. False if the renderer neither started the player nor finished within five seconds.
inline bool WaitUntilTheRendererStartedThePlayer(const CScScoreToMidi* renderer)
{
    auto started = [renderer] {
        const unsigned char state = renderer->GetRenderState();
        return state == CScScoreToMidi::kRenderingPlaying || state == CScScoreToMidi::kFinished;
    };
    for (int i = 0; i < 500 && !started(); ++i)
        QThread::msleep(10);
    return started();
}
