#pragma once

// The stage-99 passes that read recognised symbols and words into the result tree, in the order the
// interpretation runs them (InterpretPass.h). Each works in place on the current page of the result
// and on the page's interpretation tables; with an empty recognised-symbol list the symbol and word
// parts change nothing.

void InterpretNumbers();
void InterpretTuplets();
void InterpretWedges();
void InterpretDynamicWords();
void InterpretChordTexts();
void InterpretArticulations();
void InterpretAccidentals();
void InterpretWords();

// What the two halves of the stage share: the hairpin candidates found at stage 52 and the chords'
// page boxes.
#include "recognition/engine/aiengine/ChordBoxes.h"
#include "recognition/engine/aiengine/ShapeTests.h"
