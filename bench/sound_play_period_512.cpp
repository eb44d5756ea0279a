// One pass of the device's play period: 512 due messages collected from the 16 channel queues of a port and
// sent to a sink that drops them. The pass must stay far below one tick (1.04 ms at 120 beats a minute).

#include "sound/midi/CMidiDueList.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicDevice.h"
#include "sound/player/CMusicPort.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class NullPort : public CMusicPort
{
public:
    int Open(int) override { return 0; }
    void Close() override {}
    void SendShortMessage(unsigned char status, short data1, unsigned char data2, double) override
    {
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(data1);
        benchmark::DoNotOptimize(data2);
    }
};

class OnePortDevice : public CMusicDevice
{
public:
    ~OnePortDevice() override { StopThread(); }
    void OpenDefault() override {}
    void Reopen() override {}
    void OpenByName(const QString&) override {}
    int GetPortCount() override { return 1; }
    CMusicPort* GetPort(int index) override { return index == 0 ? &m_Port : nullptr; }
    CMusicPort* GetPortForChannel(int channel) override
    {
        return channel >= 0 && channel < 16 ? &m_Port : nullptr;
    }

    NullPort m_Port;
};

void BM_PlayPeriod_512DueFrom16Queues(benchmark::State& state)
{
    CMidiPlayer::CreateMusicPlayer();
    {
        OnePortDevice device;
        device.SetTranspose(2);
        CMidiTrack track;
        track.SetMusicPort(&device.m_Port);
        // 32 messages a channel, note-ons and note-offs over the first ticks, all due at tick 100.
        for (int i = 0; i < 512; ++i) {
            const short channel = static_cast<short>(i % 16);
            const unsigned time = static_cast<unsigned>(i / 16) * 3;
            track.AddChannelMsg(time, channel, (i / 16) % 2 ? 0x80 : 0x90, static_cast<short>(40 + i / 32),
                                80);
        }
        CMidiDueList due(&device);
        for (auto _ : state) {
            // Back to unplayed: the queues are collected afresh each pass without being rebuilt.
            for (unsigned char channel = 0; channel < 16; ++channel)
                device.m_Port.GetChannelTrack(channel)->SetPlayedMidiMsg(nullptr);
            device.PlayPeriod(due, 100);
            if (due.GetCount() != 512)
                state.SkipWithError("not every message was collected");
        }
        state.SetItemsProcessed(state.iterations() * 512);
    }
    CMidiPlayer::DestroyMusicPlayer();
}
BENCHMARK(BM_PlayPeriod_512DueFrom16Queues)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
