#pragma once

#include "score/services/ScNotePreview.h"
#include "score/services/ScSynthDevices.h"

class CMidiPlayer;

// The player's answers to the score model: its synthesizer devices (the device definition in use, and the
// patches of the sound dictionaries when they have registered), registered while the player exists.
class PlayerSynthDevices : public ScSynthDevices
{
public:
    explicit PlayerSynthDevices(CMidiPlayer* player) : m_pPlayer(player) {}

    bool HasPlayer() const override { return true; }
    int GetCurrentDeviceIndex() const override;
    bool IsSynthDevice(int device) const override;
    const void* GetPatchBySoundIndex(int device, int soundIndex, bool allCategories) const override;
    const void* GetPreferredPatchBySoundIndex(int device, int soundIndex, bool allCategories) const override;
    int GetPatchMidiProgram(const void* patch) const override;
    int GetProgramsRelativeTo(int device) const override;

private:
    CMidiPlayer* m_pPlayer;
};

// The note preview of editing on the player's current device: it checks the synth mode first, and sounds at
// most 16 keys, releasing a preview that still sounds.
class PlayerNotePreview : public ScNotePreview
{
public:
    explicit PlayerNotePreview(CMidiPlayer* player) : m_pPlayer(player) {}

    bool HasPlayer() const override;
    void CheckSynthMode() override;
    // The channel messages, when given, are the renderer's play events (CScPlayEvent).
    void PlayNotes(short program, const unsigned char* keys, const unsigned char* velocities, int count,
                   int durationMs, unsigned char channel, QVector<void*>* channelMessages) override;
    QString GetSoundID(int program) const override;
    // The player itself stops nothing for a preview: a running playback goes on under it.
    void PlaybackNotify() override {}

private:
    CMidiPlayer* m_pPlayer;
};
