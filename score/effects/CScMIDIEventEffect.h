#pragma once

#include "score/effects/CScBaseEffect.h"

// Kind 5: one channel message, packed status | data1 << 8 | data2 << 16 (bits 24 to 31 zero). Playback uses
// the status type only and sends on the staff's own channel. Tag 8 with the 32-bit message, written when not
// the default (controller 100, value 127).
class CScMIDIEventEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 5;
    static constexpr int kDefaultShortMsg = 0x7F64B0;

    CScMIDIEventEffect() : CScBaseEffect(kKind) {}

    int GetShortMsg() const { return m_nShortMsg; }
    void SetShortMsg(int message) { m_nShortMsg = message; }

    // The patch id of the instrument of a MIDI preset (0 to 127), -1 when the sound catalogue has no such
    // preset: old streams and recorded bytes may name any number, and a missing one must not pick a sound.
    static int GetPresetPatchID(int preset);
    // The preset a program change names: its first data byte, 0 when bit 15 is set (a byte above 127 is no
    // MIDI program).
    static int GetProgramOfMessage(int message) { return (message & 0x8000) ? 0 : (message >> 8) & 0xFF; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    // Fills the first event with the message; a program change also takes the sound of that preset, and
    // leaves the event's sound as it was when the catalogue lacks the preset.
    void Apply(CScPlayEvents* events) override;

private:
    int m_nShortMsg = kDefaultShortMsg;
};
