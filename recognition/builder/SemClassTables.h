#pragma once

// The classifier's classes as the builder reads them: which symbol a class stands for and what it makes.
// Each table is plain data, looked up by class id.

// A chord-symbol class: root letter ('A' to 'G'; 0 for a class printed without a root), accidental (0 none,
// 1 sharp, 2 flat) and the quality text after the root.
struct SemChordClass
{
    int nClass;
    char cRoot;
    char nAccidental;
    const char* pszSuffix;
};
const SemChordClass* FindChordClass(int nClass);

enum class SemSymbolAction
{
    None,
    Arpeggio,
    Clef,      // value: clef type
    KeySign,   // value: accidental kind
    Rest,      // value: note type, dots
    NoteMarks, // kinds in order
    Hairpin,   // value: 1 for the diminuendo direction
    Chord,
    OctaveLine, // value: octave-line kind
    Volta,
    Pedal, // value: extra y rule
    JumpMark,
    PedalStar,
    Bowing, // kinds in order; no kinds: nothing added, the piece used
};

// What a class of the symbol ranges (186 to 456) makes.
struct SemSymbolClass
{
    int nFirst;
    int nLast;
    SemSymbolAction action;
    int nValue;
    int nDots;
    short kinds[4];
    int nKindCount;
    bool bStaffBelow; // the note search may move to the staff below
};
const SemSymbolClass* FindSymbolClass(int nClass);
