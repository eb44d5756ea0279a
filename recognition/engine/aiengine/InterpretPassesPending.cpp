// Placeholders for the symbol and word passes of the interpretation, which are built on their own
// branch; this file lets the interpretation driver link and run until they arrive, and is deleted
// when they are merged. Each does what the real pass does on a page whose recognised-symbol list is
// empty: nothing, except that the accidental pass still makes the keys of braced staves agree.

#include "recognition/engine/aiengine/InterpretPasses.h"

#include "recognition/engine/aiengine/KeyAgreement.h"

void InterpretNumbers() {}
void InterpretTuplets() {}
void InterpretWedges() {}
void InterpretDynamicWords() {}
void InterpretChordTexts() {}
void InterpretArticulations() {}
void InterpretAccidentals()
{
    UnifyGroupKeySignatures();
}
void InterpretWords() {}
