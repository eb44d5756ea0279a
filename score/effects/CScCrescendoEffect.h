#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of a hairpin (kind 12): how far the channel's expression moves over the hairpin, as a
// percentage of the value it starts from (110 raises it by a tenth, 90 lowers it). Only the scale is the
// score's: tag 8 with the 16-bit scale, written when not 110. Start, end, initial value and channel belong to
// one rendering and live in the renderer's run-time record (CScCrescendoRun), never in the score's effect.
class CScCrescendoEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 12;
    static constexpr unsigned char kTagScale = 8;
    static constexpr short kDefaultScale = 110;

    CScCrescendoEffect() : CScBaseEffect(kKind) {}

    short GetScale() const { return m_nScale; }
    void SetScale(short percent) { m_nScale = percent; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;

private:
    short m_nScale = kDefaultScale;
};

// What the renderer works out for one hairpin while it renders: the ticks it runs over, the expression value
// it starts from (-1 until known) and the channel it moves. The expression goes from the initial value to
// initial x scale / 100 (kept inside 1..127) in steps every kStepTicks.
struct CScCrescendoRun
{
    static constexpr int kStepTicks = 50;

    int nStartTime = 0;
    int nEndTime = 0;
    int nInitVelocity = -1;
    unsigned char nChannelNo = 0;
    short nScale = CScCrescendoEffect::kDefaultScale;

    // The expression value reached at the hairpin's end.
    int GetTargetValue() const;
    // The value at a tick inside the run (the start value before it, the target after it), moved linearly.
    int GetValueAt(int tick) const;
    // The ramp: one expression controller (11) every kStepTicks from the start while before the end, the
    // last one (the one whose next step would reach the end) at the target. Nothing while the initial value
    // is unknown or the run has no length.
    void Apply(CScPlayEvents* events) const;
};
