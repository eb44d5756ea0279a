#pragma once

// The player's synthesizer devices as a part needs them: the device in use and the device patch of a sound.
// The player belongs to the playback library, a higher layer, which registers its devices here once the
// player exists; until then there is no player, and parts have no patch and MIDI program 0. The form is that
// of every library's upward services (see CMAppServices).
class ScSynthDevices
{
public:
    virtual ~ScSynthDevices();

    static ScSynthDevices* Get();
    static void Register(ScSynthDevices* devices);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScSynthDevices* p);
    static void Reset();

    // False while there is no player; the other answers then mean nothing.
    virtual bool HasPlayer() const = 0;
    // Index of the device definition the player uses (0 the General MIDI definition).
    virtual int GetCurrentDeviceIndex() const = 0;
    // False when the device definition at the index is not a synthesizer device.
    virtual bool IsSynthDevice(int device) const = 0;
    // The device's patch for a sound index; with allCategories false only the device's last category is
    // searched. The preferred lookup passes over a substitute patch to the patch of the same sound that is none.
    // Null when the device has none.
    virtual const void* GetPatchBySoundIndex(int device, int soundIndex, bool allCategories) const = 0;
    virtual const void* GetPreferredPatchBySoundIndex(int device, int soundIndex, bool allCategories) const = 0;
    // The MIDI program of a patch as the device counts it; -1 when it is no MIDI patch or has none.
    virtual int GetPatchMidiProgram(const void* patch) const = 0;
    // The first program number of the device (0 or 1).
    virtual int GetProgramsRelativeTo(int device) const = 0;
};

// No player: parts have no device patch and MIDI program 0.
class HeadlessScSynthDevices : public ScSynthDevices
{
public:
    bool HasPlayer() const override { return false; }
    int GetCurrentDeviceIndex() const override { return 0; }
    bool IsSynthDevice(int device) const override { return false; }
    const void* GetPatchBySoundIndex(int device, int soundIndex, bool allCategories) const override { return nullptr; }
    const void* GetPreferredPatchBySoundIndex(int device, int soundIndex, bool allCategories) const override
    {
        return nullptr;
    }
    int GetPatchMidiProgram(const void* patch) const override { return -1; }
    int GetProgramsRelativeTo(int device) const override { return 0; }
};
