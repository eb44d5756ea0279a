// Placeholders for the symbol and word passes of the interpretation, which are built on their own
// branch; this file lets the interpretation driver link and run until they arrive, and is deleted
// when they are merged. Each does nothing, which is what the real passes do on a page whose
// recognised-symbol list is empty.

#include "recognition/engine/aiengine/InterpretPasses.h"

void InterpretNumbers() {}
void InterpretTuplets() {}
void InterpretWedges() {}
void InterpretDynamicWords() {}
void InterpretChordTexts() {}
void InterpretArticulations() {}
void InterpretAccidentals() {}
void InterpretWords() {}
