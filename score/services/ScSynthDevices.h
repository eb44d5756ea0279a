#pragma once

class QString;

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
    static void Reset();

    // False while there is no player; the other answers then mean nothing.
    virtual bool HasPlayer() const { return false; }
    // Index of the device definition the player uses (0 the General MIDI definition).
    virtual int GetCurrentDeviceIndex() const { return 0; }
    // False when the device definition at the index is not a synthesizer device.
    virtual bool IsSynthDevice(int device) const { return false; }
    // The device's patch for a sound, looked up by sound index or by sound-ID text; with allCategories false
    // only the device's last category is searched. Null when the device has none.
    virtual const void* GetPatchBySoundIndex(int device, int soundIndex, bool allCategories) const
    {
        return nullptr;
    }
    virtual const void* GetPatchBySoundID(int device, const QString& soundId, bool allCategories) const
    {
        return nullptr;
    }
    // The MIDI program of a patch as the device counts it; -1 when it is no MIDI patch or has none.
    virtual int GetPatchMidiProgram(const void* patch) const { return -1; }
    // The first program number of the device (0 or 1).
    virtual int GetProgramsRelativeTo(int device) const { return 0; }
};
