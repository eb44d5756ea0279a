#pragma once

// What the player asks of the sound dictionaries about their synthesizer device definitions (0 the General
// MIDI definition): the device patch of a sound and its MIDI program. The dictionaries register their answer
// once the database is loaded; until then none is registered and the player answers from the built-in
// catalogue. Process-wide, set on the GUI thread at start-up.
class SynthDevicePatches
{
public:
    virtual ~SynthDevicePatches();

    static SynthDevicePatches* Get();
    // Not owned; null drops it.
    static void Register(SynthDevicePatches* patches);
    static void Reset();

    virtual bool IsSynthDevice(int device) const = 0;
    // With allCategories false only the device's last category (its drum kits) is searched. Null when none.
    virtual const void* GetPatchBySoundIndex(int device, int soundIndex, bool allCategories) const = 0;
    // As GetPatchBySoundIndex, but a substitute patch gives way to the patch of the same sound that is none.
    virtual const void* GetPreferredPatchBySoundIndex(int device, int soundIndex, bool allCategories) const = 0;
    // -1 when the patch is no MIDI patch or has no program.
    virtual int GetPatchMidiProgram(const void* patch) const = 0;
    // The first program number of the device (0 or 1).
    virtual int GetProgramsRelativeTo(int device) const = 0;
};
