#pragma once

#include "score/effects/CScBaseEffect.h"

// The effect of a dynamic mark (kind 1): the velocity its notes are played with.
class CScDynamicEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 1;
    static constexpr unsigned char kDefaultVelocity = 62;
    static constexpr unsigned char kTagVelocity = 8;

    CScDynamicEffect() : CScBaseEffect(kKind) {}

    unsigned char GetVelocity() const { return m_nVelocity; }
    void SetVelocity(unsigned char velocity) { m_nVelocity = velocity; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;

private:
    unsigned char m_nVelocity = kDefaultVelocity;
};
