#pragma once

// The note names and the capo chord names the chord-symbol reading looks for. Both tables are constant
// arrays, filled before any code runs and never changed.

constexpr int kNoteNameCount = 18;
constexpr int kChordNameCount = 158;

// "C", "C#", "Db" ... "B", then "Cb": each black key under its sharp name, then its flat name.
extern const char* const NoteNameTable[kNoteNameCount];
// Capo chord names "shape(sounding)", "A(A#)" to "Em(Em)", without blanks.
extern const char* const ChordNameTable[kChordNameCount];
