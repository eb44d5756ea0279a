#pragma once

#include "sound/player/SynthDevicePatches.h"

class CSoundDB;

// The device definitions of the sound database (0 "GM.dev") as the player asks for them. The player registers
// them when it is created, unless other definitions are registered already.
class SoundDBDevicePatches : public SynthDevicePatches
{
public:
    explicit SoundDBDevicePatches(const CSoundDB* db) : m_pDB(db) {}

    // Loads the database when it is not loaded yet (the GUI thread, at start-up) and registers its devices;
    // nothing when the database cannot be read.
    static void RegisterSoundDatabase();
    // Drops the registration made by RegisterSoundDatabase.
    static void UnregisterSoundDatabase();

    bool IsSynthDevice(int device) const override;
    const void* GetPatchBySoundIndex(int device, int soundIndex, bool allCategories) const override;
    const void* GetPreferredPatchBySoundIndex(int device, int soundIndex, bool allCategories) const override;
    int GetPatchMidiProgram(const void* patch) const override;
    int GetProgramsRelativeTo(int device) const override;

private:
    const CSoundDB* m_pDB;
};
