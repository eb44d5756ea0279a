#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of a fermata (kind 8): the chord under it plays at tempo x 100 / tempo scale, so the
// default 200 holds it twice as long. Tag 8 with the 16-bit scale, written when not 200. The renderer writes
// the tempo change; the effect changes no event itself.
class CScFermataEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 8;
    static constexpr unsigned char kTagTempoScale = 8;
    static constexpr short kDefaultTempoScale = 200;

    CScFermataEffect() : CScBaseEffect(kKind) {}

    short GetTempoScale() const { return m_nTempoScale; }
    void SetTempoScale(short percent) { m_nTempoScale = percent; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;

private:
    short m_nTempoScale = kDefaultTempoScale;
};
