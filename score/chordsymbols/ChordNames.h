#pragma once

// Reading recognised words as chord names: a root key name (C, C#, Db ... B, Cb), then an optional
// chord body (minor, major, extensions, alterations, suspensions, an added note) and an optional
// bass, or a capo chord name such as "G(A)" (the shape chord with the sounding chord in
// parentheses). Matching is case-sensitive, as printed chord names are.

#include "foundation/core/CMString.h"

#include <QString>

struct ChordNameParts
{
    char cRoot = 0;
    unsigned char nRootAccidental = 0; // 1 sharp, 2 flat
    char cBass = 0;                    // 0 = none
    unsigned char nBassAccidental = 0;
    QString suffix;
};

// The chord-name pattern that the recognised-text reader matches: a root, a chord body, an optional bass, then
// the end of the text or a space.
void BuildChordNamePattern(QString& pattern);
// The capo chord pattern: 0 the loose form (one or two misread characters after the sounding chord's letter),
// 1 the strict form; any other value gives the empty pattern.
void BuildCapoChordPattern(QString& pattern, int strictness);
// True when the text reads as a chord name or a capo chord name.
bool IsChordName(const QString& text);
// Reads an ordinary chord name; the parts may be null.
bool ParseChordName(const char* pszText, ChordNameParts* pParts);
bool StartsWithKeyName(const QString& text);
// The longest match of the chord-name pattern (the first among equals); empty when none.
QString FindLongestChordName(const QString& text);
// True when the text holds a capo chord name (the loose capo pattern finds a match).
bool IsCapoChordName(const QString& text);

// A typed chord name's parts (the in-place entry, the dialogs, the texts corrector): a root letter A to H
// (lower case is raised in the text) with one "#" or "b", the suffix up to a "/", and a bass after it.
// The root's length, 0 for a text that starts with no root letter.
int GetChordRootLength(CMString& text);
// The suffix's length in what follows the root: up to the first "/", else all of it.
int GetChordSuffixLength(const CMString& rest);
// The bass's length in what follows the suffix: 0 unless it is "/" and a letter (raised in the rest), then 1,
// or 2 with "#", "x" or "b", 3 with "bb".
int GetChordBassLength(CMString& rest);
// The letter and accidental code (1 sharp, 2 flat, 4 double sharp, 5 double flat) of a key name; 0 and 0
// when it starts with no letter A to H. The accidental may be null.
void ParseKeyName(const CMString& text, char* letter, char* accidental);
bool IsChordRootValid(CMString& text);

// A recognised capo chord name ("G(a)"): the loose pattern's first match, the letter after the bracket raised,
// and, when the strict pattern does not hold it, the capo chord name it misreads one character of ("G(Az)"
// gives "G(Ab)"). False, and the text untouched, when the loose pattern finds nothing.
bool ParseCapoChordName(const QString& text, QString* corrected);
// The first capo chord name that matches somewhere in the text with any one of its characters read as any.
bool MatchCapoChordName(const QString& text, QString& result);
