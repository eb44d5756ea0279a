// The mixer's channel changes during a play. The sound has to follow at once, not at the next rendering, so
// each change goes straight to the output port that serves the channel; nothing is kept in the score or in
// the rendered sequence (what a later play or export writes comes from the staves' own settings).
#include "sound/playback/CScScoreToMidi.h"

#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicDevice.h"

#include <algorithm>

namespace {

// The player's current device while it plays, else null.
CMusicDevice* PlayingDevice()
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (!player || !player->IsPlaying())
        return nullptr;
    return player->GetMusicDevice();
}

// A controller value outside 0 to 127 would reach the wire as a status byte; it is held at the limit.
unsigned char DataByte(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 127));
}

} // namespace

bool CScScoreToMidi::IsPlayerPlaying()
{
    return PlayingDevice() != nullptr;
}

void CScScoreToMidi::SetChannelVolume(int channel, int volume)
{
    if (CMusicDevice* device = PlayingDevice(); device && channel >= 0)
        device->SetChannelVolume(channel, DataByte(volume));
}

void CScScoreToMidi::SetChannelProgram(int channel, short program)
{
    if (CMusicDevice* device = PlayingDevice(); device && channel >= 0)
        device->SetChannelProgram(channel, static_cast<unsigned char>(program & 0xFF));
}

void CScScoreToMidi::SetChannelPan(int channel, int pan)
{
    if (CMusicDevice* device = PlayingDevice(); device && channel >= 0)
        device->SetChannelPan(channel, DataByte(pan));
}
