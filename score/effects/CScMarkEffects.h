#pragma once

#include "score/effects/CScBaseEffect.h"
#include "score/effects/CScMIDIEventEffect.h"

class QString;

// The small effects of single symbols: a technique text's sound (16), the renderer's legato marker of a slur
// (18) and a percussion stroke (19); the raw MIDI message (kind 5) has its own header.

// Kind 16: the playing technique a text switches to (0 pizzicato, 1 mute, 2 vibrato, 3 saltando, 4 gulim,
// anything else back to the plain sound). Tag 8 with the 16-bit kind, written when not 100.
class CScSoundEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 16;
    static constexpr short kDefaultSoundKind = 100;

    CScSoundEffect() : CScBaseEffect(kKind) {}

    short GetSoundKind() const { return m_nSoundKind; }
    void SetSoundKind(short kind) { m_nSoundKind = kind; }
    QString GetSoundName() const;

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;

private:
    short m_nSoundKind = kDefaultSoundKind;
};

// Kind 18: one slur's part in the legato pedal. The renderer makes one for every slur that starts at a chord
// and drops one at each slur's last chord; while any stands in a channel's list the pedal (controller 68) is
// down. It shapes no event and stores no value.
class CScLegatoEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 18;

    CScLegatoEffect() : CScBaseEffect(kKind, false) {}
};

// Kind 19: the drum stroke a percussion text plays; every note-on takes the stroke's key. Tag 8 with the
// byte, written when not 0.
class CScNativeTrapEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 19;

    CScNativeTrapEffect() : CScBaseEffect(kKind) {}

    short GetPlayKind() const { return m_nPlayKind; }
    void SetPlayKind(short kind) { m_nPlayKind = static_cast<unsigned char>(kind); }
    // The key of the stroke; 0 for a kind that has none.
    int GetTrapKey() const;

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    void Apply(CScPlayEvents* events) override;

private:
    unsigned char m_nPlayKind = 0;
};
