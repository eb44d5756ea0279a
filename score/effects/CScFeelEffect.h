#pragma once

#include "score/effects/CScBaseEffect.h"

class QString;

// The swing feel a text gives the playback from its bar on (kind 17): the feel kind is the index of the style
// in the feel list ("Straight", "Light Swing", ...). Its tags: 8 with the 16-bit feel kind (written when not
// 0) and 9 with a 16-bit value that is kept as read and means nothing to this program (always written).
class CScFeelEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 17;
    static constexpr unsigned char kTagFeelKind = 8;
    static constexpr unsigned char kTagReserved = 9;
    static constexpr short kDefaultReserved = 100;

    // The feels a text can give, in feel-kind order; kind 0 ("Straight") plays the notes as written.
    static constexpr int kFeelCount = 16;

    CScFeelEffect() : CScBaseEffect(kKind) {}

    // The feel's name as the feel box lists it; empty outside 0..kFeelCount-1.
    static QString GetFeelName(int kind);
    // The kind of a feel name (exact spelling), 0 for a name that is none.
    static short GetFeelKindByName(const QString& name);

    short GetFeelKind() const { return m_nFeelKind; }
    void SetFeelKind(short kind) { m_nFeelKind = kind; }
    short GetReserved() const { return m_nReserved; }

    // The feel tables are in 256ths of a quarter, scaled to this many ticks a quarter whatever the score's.
    static constexpr int GetDivision() { return 480; }
    // The length of one step of the feel's pattern; 0 for Straight and unknown kinds.
    int GetGridTicks() const;
    // How far a note at the grid step (counted from the bar's start) moves, in ticks.
    int GetTimeShift(int step) const;
    // How much the length of a note whose last tick falls in the step changes, in ticks.
    int GetLengthShift(int step) const;
    // The velocity percentage at the step; 0 leaves the velocity alone.
    int GetVelocityPercent(int step) const;

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;

private:
    short m_nFeelKind = 0;
    short m_nReserved = kDefaultReserved;
};
