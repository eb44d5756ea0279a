#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of a modulation line or mark (kind 14): a vibrato of a depth (hundredths of a
// semitone), a delay (ms) and a rate (tenths of a cycle a second); kinds 2 and 3 settle to the instrument's
// own rate and depth. Tags, all always written: 8 kind (byte), 9 depth, 10 delay, 11 rate (int16 each).
// Tempo, the instrument kind (-1 none: no curve) and the expression it starts from are the renderer's and
// never stored.
class CScRongumEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 14;

    CScRongumEffect() : CScBaseEffect(kKind) {}

    unsigned char GetRongumKind() const { return m_nRongumKind; }
    void SetRongumKind(unsigned char kind) { m_nRongumKind = kind; }
    short GetPlayDepth() const { return m_nPlayDepth; }
    void SetPlayDepth(short depth) { m_nPlayDepth = depth; }
    short GetDelay() const { return m_nDelay; }
    void SetDelay(short ms) { m_nDelay = ms; }
    short GetPlayCycle() const { return m_nPlayCycle; }
    void SetPlayCycle(short tenths) { m_nPlayCycle = tenths; }
    void SetTempo(int tempo) { m_nTempo = tempo; }
    void SetSoundType(int kind) { m_nSoundType = kind; }
    void SetExpValue(unsigned char value) { m_nExpValue = value; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    // Adds a vibrato to every note (steady, or settling for kinds 2 and 3); nothing without a depth or an
    // instrument kind.
    void Apply(CScPlayEvents* events) override;

private:
    int m_nTempo = 120;
    int m_nSoundType = -1;
    unsigned char m_nExpValue = 90;
    unsigned char m_nRongumKind = 0;
    short m_nPlayDepth = 0;
    short m_nDelay = 0;
    short m_nPlayCycle = 0;
};

// The playback effect of a bend mark (kind 15): the bend's shape (effect kind), what follows it (rongum
// kind), its depth, delay and length (ms). Tags, all always written: 8 effect kind, 9 rongum kind (bytes),
// 10 depth, 11 delay, 12 length (int16).
class CScNoteRongumEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 15;

    CScNoteRongumEffect() : CScBaseEffect(kKind) {}

    unsigned char GetEffectKind() const { return m_nEffectKind; }
    void SetEffectKind(unsigned char kind) { m_nEffectKind = kind; }
    unsigned char GetRongumKind() const { return m_nRongumKind; }
    void SetRongumKind(unsigned char kind) { m_nRongumKind = kind; }
    short GetPlayDepth() const { return m_nPlayDepth; }
    void SetPlayDepth(short depth) { m_nPlayDepth = depth; }
    short GetDelay() const { return m_nDelay; }
    void SetDelay(short ms) { m_nDelay = ms; }
    short GetPlayLength() const { return m_nPlayLength; }
    void SetPlayLength(short ms) { m_nPlayLength = ms; }
    void SetTempo(int tempo) { m_nTempo = tempo; }
    void SetSoundType(int kind) { m_nSoundType = kind; }
    void SetExpValue(unsigned char value) { m_nExpValue = value; }
    // The curve of the bend kind and what follows it.
    int GetCurveMode() const;

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    // Adds the bend curve to every note; nothing without a depth or an instrument kind.
    void Apply(CScPlayEvents* events) override;

private:
    int m_nTempo = 120;
    int m_nSoundType = -1;
    unsigned char m_nExpValue = 90;
    unsigned char m_nEffectKind = 0;
    unsigned char m_nRongumKind = 0;
    short m_nPlayDepth = 0;
    short m_nDelay = 0;
    short m_nPlayLength = 0;
};
