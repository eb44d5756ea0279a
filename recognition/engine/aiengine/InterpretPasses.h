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
