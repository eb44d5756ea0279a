// The mixer's channel changes. They act only on what is playing, which must follow at once: the renderer
// sends them straight to the channel's port. The project then counts as changed.
#include "editor/CFrameView.h"

#include "editor/CScoreDoc.h"
#include "editor/services/FrameCommandHost.h"
#include "sound/playback/CScScoreToMidi.h"

void CFrameView::OnMixerVolumeChange(int channel, int volume)
{
    if (!CScoreDoc::GetPlayingDoc())
        return;
    CScScoreToMidi::SetChannelVolume(channel, volume);
    FrameCommandHost::Get()->SetChanged();
}

void CFrameView::OnMixerInstrumentChange(int channel, int instrument)
{
    if (!CScoreDoc::GetPlayingDoc())
        return;
    CScScoreToMidi::SetChannelProgram(channel, static_cast<short>(instrument));
    FrameCommandHost::Get()->SetChanged();
}

void CFrameView::OnMixerPanChange(int channel, int pan)
{
    if (!CScoreDoc::GetPlayingDoc())
        return;
    // The mixer's pan runs from -64 (left) to 63 (right); the controller's from 0 to 127, centre 64.
    CScScoreToMidi::SetChannelPan(channel, pan + 64);
    FrameCommandHost::Get()->SetChanged();
}
