#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of a hairpin (kind 12): how far the channel's expression moves over the hairpin, as a
// percentage of the value it starts from (110 raises it by a tenth, 90 lowers it). Only the scale is the
// score's: tag 8 with the 16-bit scale, written when not 110. Start, end, initial value and channel are
// transient: the renderer sets them on its own copy of the effect (never on the score's) before Apply.
class CScCrescendoEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 12;
    static constexpr unsigned char kTagScale = 8;
    static constexpr short kDefaultScale = 110;
    // The ramp sends one expression controller this often.
    static constexpr int kStepTicks = 50;
    // GetVelocityAt before the hairpin starts: above every controller value.
    static constexpr int kBeforeStart = 128;

    CScCrescendoEffect() : CScBaseEffect(kKind) {}

    short GetScale() const { return m_nScale; }
    void SetScale(short percent) { m_nScale = percent; }
    void SetStartTime(int ticks) { m_nStartTime = ticks; }
    void SetEndTime(int ticks) { m_nEndTime = ticks; }
    int GetInitVelocity() const { return m_nInitVelocity; }
    // -1: the value the hairpin starts from is not known, and it plays no ramp.
    void SetInitVelocity(int value) { m_nInitVelocity = value; }
    void SetChannelNo(unsigned char channel) { m_nChannelNo = channel; }
    // The expression value at a tick: -1 while the initial value is unknown, kBeforeStart before the start,
    // the initial value moved linearly towards initial x scale / 100 over the hairpin (truncated), that
    // target after it (and for a hairpin of no length).
    int GetVelocityAt(int tick) const;

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    // The ramp: one expression controller (11) every kStepTicks from the start while before the end, the
    // last one (the one whose next step would reach the end) at the target, each kept inside 1..127.
    // Nothing while the initial value is unknown or the hairpin has no length.
    void Apply(CScPlayEvents* events) override;

private:
    short m_nScale = kDefaultScale;
    int m_nStartTime = 0;
    int m_nEndTime = 0;
    int m_nInitVelocity = -1;
    unsigned char m_nChannelNo = 0;
};
