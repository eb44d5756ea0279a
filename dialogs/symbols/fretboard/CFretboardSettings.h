#pragma once

#include "foundation/io/CMMemBuffer.h"

class CScChordSymbolMsg;

// One fret diagram the user stored for a chord: strings, frets shown, base fret line (0 the nut, n > 0 the
// diagram labelled with fret n + 1) and one finger byte per string. Barres are not kept: a diagram taken
// from a record has none.
class CFretboardSettings
{
public:
    CFretboardSettings() = default;
    CFretboardSettings(const CFretboardSettings& other);
    CFretboardSettings(CFretboardSettings&& other);
    CFretboardSettings& operator=(const CFretboardSettings& other);
    CFretboardSettings& operator=(CFretboardSettings&& other);

    // The record of a chord symbol's diagram: its counts, base fret and first (string count) finger bytes.
    static CFretboardSettings FromChordSymbol(const CScChordSymbolMsg& symbol);

    // Equal base fret, frets and strings, and equal finger bytes up to the string count; bytes beyond it, as
    // a shorter buffer would have them, do not count.
    bool operator==(const CFretboardSettings& other) const;
    bool operator!=(const CFretboardSettings& other) const { return !(*this == other); }

    int m_nStringOfFrets = 0;
    int m_nNumOfFrets = 0;
    int m_nFretBaseLineNo = 0;
    CMMemBuffer m_FingerPos;
};
