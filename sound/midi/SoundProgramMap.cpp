#include "sound/midi/SoundProgramMap.h"

#include "score/services/ScSoundCatalogue.h"
#include "score/services/ScSynthDevices.h"

int MapSoundToProgram(unsigned char device, int soundIndex, bool melodic)
{
    const ScSynthDevices* devices = ScSynthDevices::Get();
    if (devices->IsSynthDevice(device)) {
        // The flag asks for all categories of the device, or only its last one (the drum kits).
        const void* patch = devices->GetPatchBySoundIndex(device, soundIndex, melodic);
        if (!patch)
            return -1;
        const int program = devices->GetPatchMidiProgram(patch);
        if (program == -1)
            return -1;
        return program - devices->GetProgramsRelativeTo(device);
    }
    if (device != 0)
        return -1;
    if (!melodic)
        return 0;
    return ScSoundCatalogue::FindPresetInstrumentByPatchID(soundIndex);
}
