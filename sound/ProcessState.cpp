#include "sound/ProcessState.h"

#include "score/ProcessState.h"
#include "sound/midi/VelocityVariation.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSynthPort.h"
#include "sound/player/PlaybackClock.h"
#include "sound/player/SynthDevicePatches.h"

void ResetSoundProcessState()
{
    CMidiPlayer::DestroyMusicPlayer();
    PlaybackClock::Reset();
    ResetVelocityVariation();
    CSynthPort::WaitForSoundFontLoads();
    CSynthPort::SetLoadSoundFontInBackground(false);
    CSynthPort::ResetSoundFontForNewEngines();
    SynthDevicePatches::Reset();
    ResetScoreProcessState();
}
