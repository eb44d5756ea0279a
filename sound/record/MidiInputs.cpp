#include "sound/record/MidiInputs.h"

#include "score/root/CScScore.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/CScRealTimeRecord.h"

namespace {

MidiInputs gNeutralInputs;
MidiInputs* gInputs = nullptr;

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

void MidiInputs::Receive(const unsigned char* data, int length)
{
    int bar = -1;
    int time = 0;
    if (CMidiPlayer* player = CMidiPlayer::GetMusicPlayer()) {
        bar = player->GetCurrentBar();
        time = player->GetTicksIntoBar();
    }
    CScRealTimeRecord::Deliver(data, length, bar, time);
}
