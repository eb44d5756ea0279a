#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of a trill line (kind 20): each note under the line alternates with a second note in
// notes of the division duration. Press mode 0 takes the upper diatonic neighbour plus the delta transpose
// (+1 sharp, -1 flat), press mode 1 the note plus the step in semitones. Tags: 8 delta transpose (int16,
// when not 0), 9 press mode (byte, when not 0), 10 step (int16, when not 1). The division duration is the
// renderer's and never stored.
class CScTrillEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 20;
    static constexpr unsigned char kTagDeltaTranspose = 8;
    static constexpr unsigned char kTagPressMode = 9;
    static constexpr unsigned char kTagStep = 10;

    CScTrillEffect() : CScBaseEffect(kKind) {}

    short GetDeltaTranspose() const { return m_nDeltaTranspose; }
    void SetDeltaTranspose(short semitones) { m_nDeltaTranspose = semitones; }
    unsigned char GetPressMode() const { return m_nPressMode; }
    void SetPressMode(unsigned char mode) { m_nPressMode = mode; }
    short GetStep() const { return m_nStep; }
    void SetStep(short semitones) { m_nStep = semitones; }
    int GetDivDuration() const { return m_nDivDuration; }
    void SetDivDuration(int ticks) { m_nDivDuration = ticks; }

    // The key the note alternates with: press mode 1 the key plus the step; otherwise the next key of the
    // C major scale above it plus the delta transpose. Kept inside 0..127.
    int GetSecondKey(int key) const;

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    // Every note alternates with its second key in notes of the division duration; off while that is 0.
    void Apply(CScPlayEvents* events) override;

private:
    short m_nDeltaTranspose = 0;
    unsigned char m_nPressMode = 0;
    short m_nStep = 1;
    int m_nDivDuration = 0;
};
