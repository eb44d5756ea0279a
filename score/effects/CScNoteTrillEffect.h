#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of a trill, mordent or turn mark (kind 10). Trans kind 0 trills in notes of the length
// the renderer sets (the division duration); 1 and 2 play three notes up or down (a mordent), 3 and 4 five.
// The second note is the diatonic neighbour plus the delta transpose, or with a press mode the note plus
// the step in semitones. Tags: 8 delta transpose (int16), 9 trans kind (byte), 10 press mode (byte), 11 step
// (int16), each written when it is not its default.
class CScNoteTrillEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 10;
    static constexpr unsigned char kTagDeltaTranspose = 8;
    static constexpr unsigned char kTagTransKind = 9;
    static constexpr unsigned char kTagPressMode = 10;
    static constexpr unsigned char kTagStep = 11;

    CScNoteTrillEffect() : CScBaseEffect(kKind) {}

    unsigned char GetTransKind() const { return m_nTransKind; }
    void SetTransKind(unsigned char kind) { m_nTransKind = kind; }
    unsigned char GetPressMode() const { return m_nPressMode; }
    void SetPressMode(unsigned char mode) { m_nPressMode = mode; }
    short GetDeltaTranspose() const { return m_nDeltaTranspose; }
    void SetDeltaTranspose(short semitones) { m_nDeltaTranspose = semitones; }
    short GetStep() const { return m_nStep; }
    void SetStep(short semitones) { m_nStep = semitones; }
    int GetDivDuration() const { return m_nDivDuration; }
    void SetDivDuration(int ticks) { m_nDivDuration = ticks; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    void Apply(CScPlayEvents* events) override;

private:
    unsigned char m_nTransKind = 0;
    unsigned char m_nPressMode = 0;
    short m_nDeltaTranspose = 0;
    short m_nStep = 1;
    int m_nDivDuration = 0;
};
