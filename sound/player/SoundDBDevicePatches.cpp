/*
 * Answers patch queries from the sound database through one object that is owned here and lent to
 * the SynthDevicePatches registry. Registering needs a loaded database; unregistering takes the
 * pointer out of the registry before the object goes. Patches travel as untyped pointers and come
 * back to GetPatchMidiProgram for their program.
 */
#include "sound/player/SoundDBDevicePatches.h"

#include "sound/devices/CSDSynthDev.h"
#include "sound/devices/CSDSynthPatch.h"
#include "sound/dictionary/CSoundDB.h"

#include <memory>

namespace {
// Created and dropped with the player, on the GUI thread.
std::unique_ptr<SoundDBDevicePatches> gpDatabasePatches;
} // namespace

void SoundDBDevicePatches::RegisterSoundDatabase()
{
    const CSoundDB* db = CSoundDB::GetInstance();
    if (!db)
        return;
    gpDatabasePatches = std::make_unique<SoundDBDevicePatches>(db);
    SynthDevicePatches::Register(gpDatabasePatches.get());
}

void SoundDBDevicePatches::UnregisterSoundDatabase()
{
    // A registration that someone else made since then stays in place; ours is withdrawn before
    // the reset below, so that Get cannot return a deleted object.
    if (gpDatabasePatches && SynthDevicePatches::Get() == gpDatabasePatches.get())
        SynthDevicePatches::Reset();
    gpDatabasePatches.reset();
}

bool SoundDBDevicePatches::IsSynthDevice(int device) const
{
    return m_pDB->GetDevice(device) != nullptr;
}

const void* SoundDBDevicePatches::GetPatchBySoundIndex(int device, int soundIndex, bool allCategories) const
{
    const CSDSynthDev* definition = m_pDB->GetDevice(device);
    const CSDSynthPatch* patch = nullptr;
    // Only a patch of the sound itself: the device's fallback piano would give an unknown sound a program.
    if (!definition || !definition->GetPatchBySoundIndex(&patch, soundIndex, allCategories, nullptr))
        return nullptr;
    return patch;
}

const void* SoundDBDevicePatches::GetPreferredPatchBySoundIndex(int device, int soundIndex, bool allCategories) const
{
    const CSDSynthDev* definition = m_pDB->GetDevice(device);
    const CSDSynthPatch* patch = nullptr;
    if (!definition || !definition->GetPreferredPatchBySoundIndex(&patch, soundIndex, allCategories, nullptr))
        return nullptr;
    return patch;
}

int SoundDBDevicePatches::GetPatchMidiProgram(const void* patch) const
{
    // The inner cast fits because both lookups hold their patch as a CSDSynthPatch pointer before
    // it turns into void. A null patch or one of another kind makes the dynamic cast null and
    // gives -1.
    const auto* midi = dynamic_cast<const CSDVoxariumMIDI*>(static_cast<const CSDSynthPatch*>(patch));
    return midi ? midi->GetProgram() : -1;
}

int SoundDBDevicePatches::GetProgramsRelativeTo(int device) const
{
    const CSDSynthDev* definition = m_pDB->GetDevice(device);
    return definition ? definition->GetProgramsRelativeTo() : 0;
}
