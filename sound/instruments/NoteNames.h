#pragma once

#include "foundation/core/CMString.h"

// Note names of the instrument catalogue: a letter, an optional "#" or "b" and an octave number, with middle
// C (MIDI key 60) as "C5", one octave higher than scientific pitch notation. An accidental belongs to the
// letter's octave, so "B#4" is key 60 and "Cb5" key 59.

constexpr int kNoteNameCount = 21;

// The pitch name of a note index 0..20 ("C", "C#", "Db", ... "B#", "Cb"); empty outside.
CMString GetNoteIndexName(int noteIndex);
// Semitones above the letter's C: "B#" is 12 and "Cb" -1; 0 outside 0..20.
int GetNoteIndexSemitone(int noteIndex);

// Splits a note name into its note index and octave. False, writing nothing, when the text does not begin
// with one of the 21 pitch names (letter case matters). The octave is -1 when the text has no octave, and an
// octave outside 0..10 or not a number reads as 0; an octave part of more than two characters is ignored.
bool ParseNoteName(const CMString& text, int* pNoteIndex, int* pOctave);
// The key of a note name; 0 when the text is not one. An octave of 0 or none adds nothing.
int NoteNameToKey(const CMString& text);
// The first pitch name of the key's semitone (sharps, and E# for semitone 5) with its octave; the octave
// and semitone truncate toward zero, so -1 is "Cb0" and -2 has no name (empty).
CMString KeyToNoteName(int key);
