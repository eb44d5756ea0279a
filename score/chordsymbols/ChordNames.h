#pragma once

// Reading recognised words as chord names: a root key name (C, C#, Db ... B, Cb), then an optional
// chord body (minor, major, extensions, alterations, suspensions, an added note) and an optional
// bass, or a capo chord name such as "G(A)" (the shape chord with the sounding chord in
// parentheses). Matching is case-sensitive, as printed chord names are.

#include <QString>

struct ChordNameParts
{
    char cRoot = 0;
    unsigned char nRootAccidental = 0; // 1 sharp, 2 flat
    char cBass = 0;                    // 0 = none
    unsigned char nBassAccidental = 0;
    QString suffix;
};

// True when the text reads as a chord name or a capo chord name.
bool IsChordName(const QString& text);
// Reads an ordinary chord name; the parts may be null.
bool ParseChordName(const char* pszText, ChordNameParts* pParts);
bool StartsWithKeyName(const QString& text);
// The longest match of the chord-name pattern (the first among equals); empty when none.
QString FindLongestChordName(const QString& text);
// True when the text holds a capo chord name (the loose capo pattern finds a match).
bool IsCapoChordName(const QString& text);
