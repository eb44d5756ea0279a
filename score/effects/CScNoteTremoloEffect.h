#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of strokes through one chord's stem (kind 9): each note is repeated, by default in notes
// of the value the strokes show (one stroke on a quarter: two eighths), or in repetitions of a fixed length
// in milliseconds (65535 turns the effect off). Tags: 8 the stroke count (byte, when not 1), 9 the
// milliseconds (uint16, when not 0). The renderer converts the milliseconds into ticks at the chord's tempo.
class CScNoteTremoloEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 9;
    static constexpr unsigned char kTagTailCount = 8;
    static constexpr unsigned char kTagDivMS = 9;
    static constexpr unsigned short kDivMSOff = 65535;

    CScNoteTremoloEffect() : CScBaseEffect(kKind) {}

    unsigned char GetTailCount() const { return m_nTailCount; }
    void SetTailCount(unsigned char strokes) { m_nTailCount = strokes; }
    unsigned short GetDivMS() const { return m_nDivMS; }
    void SetDivMS(unsigned short ms) { m_nDivMS = ms; }
    unsigned short GetDivTick() const { return m_nDivTick; }
    void SetDivTick(unsigned short ticks) { m_nDivTick = ticks; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    void Apply(CScPlayEvents* events) override;

private:
    unsigned char m_nTailCount = 1;
    unsigned short m_nDivMS = 0;
    unsigned short m_nDivTick = 0;
};
