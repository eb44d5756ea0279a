// The mixer's channel changes during a play. The sound has to follow at once, not at the next rendering, so
// each change goes straight to the output port that serves the channel; nothing is kept in the score or in
// the rendered sequence (what a later play or export writes comes from the staves' own settings).
#include "sound/playback/CScScoreToMidi.h"

#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTrack.h"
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

void CScScoreToMidi::SetRhythmVolume(unsigned char volume)
{
    CMidiPlayer* player = m_pPlayer ? m_pPlayer : CMidiPlayer::GetMusicPlayer();
    CMusicDevice* device = player ? player->GetMusicDevice() : nullptr;
    if (m_nMode != kModeLive || !device)
        return;
    bool played[128] = {};
    for (int channel : m_staffChannels) {
        if (channel >= 0 && channel < 128)
            played[channel] = true;
    }
    const bool playing = IsPlayerPlaying();
    CMidiTrack* rhythm = m_pSequence ? m_pSequence->GetRhythmTrack() : nullptr;
    const unsigned char value = DataByte(volume);
    for (int channel = 0; channel < 16; ++channel) {
        if (played[channel])
            continue;
        if (playing) {
            device->SetChannelVolume(channel, value);
        } else if (rhythm) {
            rhythm->AddChannelMsg(0, static_cast<short>(channel), 0xB0, 121, 0);
            rhythm->AddChannelMsg(0, static_cast<short>(channel), 0xB0, 7, value);
        }
    }
}
