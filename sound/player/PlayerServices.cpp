/*
 * Forwards the score model's questions about sounds, and its note previews, to the player's side.
 * Device and patch queries look up the registered SynthDevicePatches on each call and give a
 * neutral answer when there is none, while previews go to the music device the player has at that
 * moment. Neither class keeps anything but the player pointer, so the player must outlive both.
 */
#include "sound/player/PlayerServices.h"

#include "score/services/ScSoundCatalogue.h"
#include "score/effects/CScPlayEvent.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicDevice.h"
#include "sound/player/SynthDevicePatches.h"

int PlayerSynthDevices::GetCurrentDeviceIndex() const
{
    return m_pPlayer->GetSynthDeviceIndex();
}

bool PlayerSynthDevices::IsSynthDevice(int device) const
{
    // Looked up afresh in every query, since the registration can be set or dropped while this
    // object lives.
    const SynthDevicePatches* patches = SynthDevicePatches::Get();
    return patches && patches->IsSynthDevice(device);
}

const void* PlayerSynthDevices::GetPatchBySoundIndex(int device, int soundIndex, bool allCategories) const
{
    const SynthDevicePatches* patches = SynthDevicePatches::Get();
    return patches ? patches->GetPatchBySoundIndex(device, soundIndex, allCategories) : nullptr;
}

const void* PlayerSynthDevices::GetPreferredPatchBySoundIndex(int device, int soundIndex, bool allCategories) const
{
    const SynthDevicePatches* patches = SynthDevicePatches::Get();
    return patches ? patches->GetPreferredPatchBySoundIndex(device, soundIndex, allCategories) : nullptr;
}

int PlayerSynthDevices::GetPatchMidiProgram(const void* patch) const
{
    const SynthDevicePatches* patches = SynthDevicePatches::Get();
    // Without definitions the answer is -1, the same as for a patch that has no MIDI program, so a
    // caller needs one test.
    return patches ? patches->GetPatchMidiProgram(patch) : -1;
}

int PlayerSynthDevices::GetProgramsRelativeTo(int device) const
{
    const SynthDevicePatches* patches = SynthDevicePatches::Get();
    return patches ? patches->GetProgramsRelativeTo(device) : 0;
}

bool PlayerNotePreview::HasPlayer() const
{
    return m_pPlayer->GetMusicDevice() != nullptr;
}

void PlayerNotePreview::CheckSynthMode()
{
    m_pPlayer->CheckSynthMode(m_pPlayer->GetSynthMode());
}

void PlayerNotePreview::PlayNotes(short program, const unsigned char* keys, const unsigned char* velocities,
                                  int count, int durationMs, unsigned char channel,
                                  QVector<void*>* channelMessages)
{
    CMusicDevice* device = m_pPlayer->GetMusicDevice();
    if (!device)
        return;
    // A note outside a staff hands an empty list; the sound then comes from the program, as without a list.
    if (!channelMessages || channelMessages->isEmpty()) {
        device->PlayNotes(program, keys, velocities, count, durationMs, channel, nullptr);
        return;
    }
    // A list of void pointers cannot pass as a list of event pointers, so the pointers are copied
    // one by one; the events themselves are not. The cast holds only if the entries were stored as
    // CScPlayEvent pointers.
    QVector<const CScPlayEvent*> events;
    events.reserve(channelMessages->size());
    for (void* message : *channelMessages)
        events.append(static_cast<const CScPlayEvent*>(message));
    device->PlayNotes(program, keys, velocities, count, durationMs, channel, &events);
}

QString PlayerNotePreview::GetSoundID(int program) const
{
    return ScSoundCatalogue::Get()->GetSoundID(program);
}
