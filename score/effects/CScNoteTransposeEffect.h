#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback transposition of a part (kind 11): semitones added to the key of every note-on event of the
// part, the result kept inside 0..127. Its tags: 8 with the 16-bit transposition (always written) and the
// base's spare byte.
class CScNoteTransposeEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 11;
    static constexpr unsigned char kTagTranspose = 8;

    CScNoteTransposeEffect() : CScBaseEffect(kKind) {}

    short GetTranspose() const { return m_nTranspose; }
    void SetTranspose(short semitones) { m_nTranspose = semitones; }
    // The key a note-on event sounds with.
    int ApplyToKey(int key) const;
    // Every note-on event sounds its key shifted.
    void Apply(CScPlayEvents* events) override;

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;

    // Two effects are equal when their spare byte and transposition are.
    bool operator==(const CScNoteTransposeEffect& other) const
    {
        return GetSpare() == other.GetSpare() && m_nTranspose == other.m_nTranspose;
    }
    bool operator!=(const CScNoteTransposeEffect& other) const { return !(*this == other); }

private:
    short m_nTranspose = 0;
};
