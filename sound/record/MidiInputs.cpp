#include "sound/record/MidiInputs.h"

#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicPort.h"
#include "sound/record/CMidiRecorder.h"

#include <QElapsedTimer>

#include <atomic>

namespace {

MidiInputs gNeutralInputs;
MidiInputs* gInputs = nullptr;

// Written by the GUI thread only, read by the input thread.
std::atomic<int> gEchoChannel{-1};
std::atomic<int> gEchoProgram{0};

unsigned MonotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<unsigned>(clock.elapsed());
}

} // namespace

MidiInputs::~MidiInputs() = default;

MidiInputs* MidiInputs::Get()
{
    return gInputs ? gInputs : &gNeutralInputs;
}

void MidiInputs::Register(MidiInputs* inputs)
{
    gInputs = inputs;
}

void MidiInputs::PublishEchoTarget(int channel, int program)
{
    // The program is a sound of the dictionary, which the port maps to its own program; one beyond 127 is
    // as valid as any.
    if (program < 0) {
        const CSoundDB* db = CSoundDB::GetInstance();
        const CSDInstrument* first = db ? db->GetPresetInstrument(0) : nullptr;
        program = first && first->GetPatchID() >= 0 ? first->GetPatchID() : 0;
    }
    gEchoProgram.store(program);
    gEchoChannel.store(channel < 0 ? 0 : channel);
}

void MidiInputs::ClearEchoTarget()
{
    gEchoChannel.store(-1);
}

int MidiInputs::GetEchoChannel()
{
    return gEchoChannel.load();
}

int MidiInputs::GetEchoProgram()
{
    return gEchoProgram.load();
}

void MidiInputs::Receive(const unsigned char* data, int length)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    const int channel = gEchoChannel.load();
    if (!data || length <= 0 || !player || channel < 0)
        return;
    const int program = gEchoProgram.load();
    CMusicPort* port = player->GetPortForChannel(channel);
    const auto echoChannel = static_cast<unsigned char>(channel % 16);
    bool programSent = false;
    int i = 0;
    while (i < length) {
        const unsigned char b = data[i];
        if (b >= 0xC0 && b <= 0xDF) {
            i += 2;
            continue;
        }
        if (b < 0x80 || b >= 0xF0 || i + 2 >= length) {
            // A data byte where a status belongs (running status), a system byte, or a message cut short.
            i += 1;
            continue;
        }
        const unsigned char d1 = data[i + 1];
        const unsigned char d2 = data[i + 2];
        const bool playing = player->IsPlaying();
        const unsigned time =
            playing ? static_cast<unsigned>(player->GetCurrentTick()) : MonotonicMs();
        if (port) {
            if (!programSent)
                port->SendShortMessage(static_cast<unsigned char>(0xC0 | echoChannel),
                                       static_cast<short>(program), 0, 0.0);
            programSent = true;
            port->SendShortMessage(static_cast<unsigned char>((b & 0xF0) | echoChannel), d1, d2, 0.0);
        }
        // Without a bar (nothing plays, or the count-in) the time in bar is the time itself; the editor
        // records only what carries a bar.
        const int bar = playing ? player->GetCurrentBar() : -1;
        const unsigned timeInBar =
            bar < 0 ? time : static_cast<unsigned>(player->GetTicksIntoBar());
        player->GetRecorder()->AddEvent(bar, timeInBar, time, b, d1, d2);
        i += 3;
    }
}
