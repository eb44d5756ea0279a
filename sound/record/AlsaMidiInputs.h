#pragma once

#include "platform/sound/AlsaMidiInput.h"
#include "sound/record/MidiInputs.h"

// The MIDI inputs of the ALSA sequencer: opening them makes the input port "Cantivo:Record" and connects
// every source; each source counts as a device. Where the sequencer is missing they count none.
class AlsaMidiInputs : public MidiInputs
{
public:
    ~AlsaMidiInputs() override;

    void Open() override;
    void Close() override;
    int GetDeviceCount() const override;

private:
    AlsaMidiInput m_input;
};
