#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of a two-chord tremolo (kind 13): the tremolo kind, 0 eighths, 1 sixteenths,
// 2 thirty-seconds, 3 sixty-fourths (the tremolo draws kind + 1 strokes; 4 or more plays as written). Its tag:
// 8 with the kind byte, written when not 0. Whether a chord is the pair's second is set while playing and
// never stored. The setters have no undo of their own: an owner replaces its effect as a whole.
class CScTremoloEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 13;
    static constexpr unsigned char kTagTremoloKind = 8;

    CScTremoloEffect() : CScBaseEffect(kKind) {}

    unsigned char GetTremoloKind() const { return m_nTremoloKind; }
    void SetTremoloKind(unsigned char kind) { m_nTremoloKind = kind; }
    bool IsTremoloEnd() const { return m_bTremoloEnd; }
    void SetTremoloEnd(bool on) { m_bTremoloEnd = on; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    // Each chord of the pair repeats its notes in the strokes' value, two steps apart; the second chord starts
    // one step after the first, so that together they alternate over both chords' length.
    void Apply(CScPlayEvents* events) override;

private:
    unsigned char m_nTremoloKind = 0;
    bool m_bTremoloEnd = false;
};
