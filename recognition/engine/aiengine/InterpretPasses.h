#pragma once

// Stage 99: the interpretation passes that read musical meaning into the page the engine has just
// written into the result tree (gOcrMusicData), before the result-to-score builder reads it. Every
// pass works in place on the current page; none fails as a whole (what cannot be placed is skipped).
// Passes that read the recognised-symbol list (InterpretTables.h) change nothing while it is empty.
// Recognition worker thread only.

#include "recognition/engine/core/EngineNumeric.h"

#include <cstdint>

struct SEMChord;

// The whole stage, in this order: numbers, tuplets, chords from note groups, bar and system
// clean-up, hairpins, dynamics words, chord texts, articulations, accidentals and keys, words.
void InterpretRecognizedSymbols();

void InterpretNumbers();
void InterpretTuplets();
void InterpretChordGroups();
void NormalizeBarsAndSystems();
void InterpretWedges();
void InterpretDynamicWords();
void InterpretChordTexts();
void InterpretArticulations();
void InterpretAccidentals();
void InterpretWords();

// Shared between the two halves of the stage ---------------------------------------------------

// A hairpin candidate of the page (found at stage 52 from the pieces cut after staff-line removal),
// page pixels, inclusive. byKind: 0 wider on the left (closing), 1 wider on the right (opening),
// 99 not a hairpin. The list is a page table released with the others.
struct HairpinCandidate
{
    int32_t nLeft, nTop, nRight, nBottom;
    uint8_t byKind;
};
extern HairpinCandidate* gpstHairpinCandidate;
extern int gnHairpinCandidateNum;

// The page box (pixels) around a chord's heads, stem and flag; the empty box (0, 0, 0, 0) when it
// has none. nSystem and k name the chord's staff.
EngineRect ChordPageRect(int nSystem, int k, const SEMChord& chord);
