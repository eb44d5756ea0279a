#pragma once

#include "score/core/CScObject.h"

#include <atomic>

// The playback settings of a score (kind "SHDP"): ticks per quarter note, the rhythm-track volume, the reverb
// preset, the music device the score was set up for, the MIDI velocity of each dynamic level, the
// percentages that articulations and fermatas apply, and five switches (in the flag word) that say which
// notation the renderer obeys.
//
// The playback renderer's worker reads the switches, the rhythm volume and the quarter ticks while the GUI
// thread may change them; those three are kept in atomics (the switches mirrored from the flag word by every
// path of this class that changes it), so a reader sees either the old or the new value, never a torn one.
class CScScoreHeadPlay : public CScObject
{
    Q_OBJECT

public:
    static constexpr int kDynamicCount = 8;
    static constexpr int kArticCount = 6;

    // Property ids; each is also the tag of its record in the stream (the dynamic values travel under 52 and
    // the articulation values under 102 as one counted record each).
    enum Property
    {
        kPropQuarterTicks = 50,
        kPropRhythmVolume = 51,
        kPropFirstDynamicValue = 52,
        kPropFirstArticValue = 102,
        kPropReverbMode = 112,
        kPropDeviceID = 113,
    };

    // The play switches in the flag word; bits 0-4 keep their base meaning.
    enum PlayFlag : unsigned int
    {
        kFlagPlayAutoAccompaniment = 1u << 8,
        kFlagPlayDynamicMsg = 1u << 9,
        kFlagPlayFermataMsg = 1u << 10,
        kFlagPlayTempoMsg = 1u << 11,
        kFlagPlayArticMsg = 1u << 12,
        // An old switch that files before version 1024 may carry; cleared when they are read.
        kFlagOldSwitch = 1u << 13,
    };

    static constexpr unsigned int kDefaultQuarterTicks = 480;
    // The resolutions a score may have: a thirty-second note must be at least one tick (the tempo steps of a
    // gradual change divide by it), and the longest note value must fit the 16-bit lengths the stored notes
    // use.
    static constexpr unsigned int kMinQuarterTicks = 8;
    static constexpr unsigned int kMaxQuarterTicks = 32767;
    static constexpr unsigned char kDefaultRhythmVolume = 100;
    static constexpr unsigned char kDefaultReverbMode = 1;
    static constexpr unsigned char kDefaultDeviceID = 0;

    Q_INVOKABLE explicit CScScoreHeadPlay(CScObject* superObject);

    unsigned int GetQuarterDeltaTime() const { return m_nQuarterTicks.load(std::memory_order_relaxed); }
    // Recorded. A value outside the allowed resolutions is refused (nothing changes).
    void SetQuarterDeltaTime(unsigned int ticks);
    static bool IsValidQuarterTicks(unsigned int ticks);

    unsigned char GetRhythmVolume() const { return m_nRhythmVolume.load(std::memory_order_relaxed); }
    void SetRhythmVolume(unsigned char volume);
    unsigned char GetReverbMode() const { return m_nReverbMode; }
    void SetReverbMode(unsigned char mode);
    unsigned char GetDeviceID() const { return m_nDeviceID; }
    void SetDeviceID(unsigned char id);

    // Velocity of the dynamic marks of kind index + 1; 0 for an index outside 0..7.
    unsigned char GetDynamicValue(int index) const;
    // Recorded; an index outside 0..7 changes nothing.
    void SetDynamicValue(int index, unsigned char value);
    // Percentages of the note marks and fermatas; 0 for an index outside 0..5.
    unsigned short GetArticValue(int index) const;
    // Recorded; an index outside 0..5 changes nothing.
    void SetArticValue(int index, unsigned short value);
    // The built-in defaults; 0 outside their ranges.
    static unsigned char GetDefaultDynamicValue(int index);
    static unsigned short GetDefaultArticValue(int index);

    // The switches. The setters change the flag word recorded, so undo restores the whole flag word.
    bool IsPlayAutoAccompaniment() const { return IsSwitchOn(kFlagPlayAutoAccompaniment); }
    void SetPlayAutoAccompaniment(bool on) { SetSwitch(kFlagPlayAutoAccompaniment, on); }
    bool IsPlayDynamicMsg() const { return IsSwitchOn(kFlagPlayDynamicMsg); }
    void SetPlayDynamicMsg(bool on) { SetSwitch(kFlagPlayDynamicMsg, on); }
    bool IsPlayFermataMsg() const { return IsSwitchOn(kFlagPlayFermataMsg); }
    void SetPlayFermataMsg(bool on) { SetSwitch(kFlagPlayFermataMsg, on); }
    bool IsPlayTempoMsg() const { return IsSwitchOn(kFlagPlayTempoMsg); }
    void SetPlayTempoMsg(bool on) { SetSwitch(kFlagPlayTempoMsg, on); }
    bool IsPlayArticMsg() const { return IsSwitchOn(kFlagPlayArticMsg); }
    void SetPlayArticMsg(bool on) { SetSwitch(kFlagPlayArticMsg, on); }

    // Read by the completion of the action that applies a carried settings object; neither stored nor copied.
    bool GetScoreApply() const { return m_bScoreApply; }

    // Every stored setting of another object through the recorded setters (the old switch excepted).
    void CopySettings(CScScoreHeadPlay* other);

    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void Invalidate() override;

private:
    bool IsSwitchOn(unsigned int bit) const
    {
        return (m_nPlaySwitches.load(std::memory_order_relaxed) & bit) != 0;
    }
    void SetSwitch(unsigned int bit, bool on);
    // Copies the switches of the flag word into their atomic mirror.
    void SyncPlaySwitches();

    std::atomic<unsigned int> m_nQuarterTicks{kDefaultQuarterTicks};
    std::atomic<unsigned char> m_nRhythmVolume{kDefaultRhythmVolume};
    unsigned char m_nDynamicValues[kDynamicCount] = {};
    unsigned short m_nArticValues[kArticCount] = {};
    unsigned char m_nReverbMode = kDefaultReverbMode;
    unsigned char m_nDeviceID = kDefaultDeviceID;
    std::atomic<unsigned int> m_nPlaySwitches{0};
    bool m_bScoreApply = false;
};
