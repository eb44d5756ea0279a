#pragma once

// One chord diagram: frets shown and strings, the finger position of every string and two arc positions per
// fret row shown (as the file's characters, each field at most 31 characters and zero-filled), and the
// base-fret character.
struct CFretDiagramInfo
{
    static constexpr int kTextSize = 32;

    signed char m_nFretsShown = 0;
    signed char m_nStrings = 0;
    char m_szFingers[kTextSize] = {};
    char m_szArcs[kTextSize] = {};
    char m_cBase = 0;
};
