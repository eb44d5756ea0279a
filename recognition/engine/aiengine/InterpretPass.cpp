/*
 * Calls the ten passes one after another without checking a result in between, so each pass works
 * on the tree as the earlier ones left it.
 */
#include "recognition/engine/aiengine/InterpretPass.h"

#include "recognition/engine/aiengine/BarSystemCleanup.h"
#include "recognition/engine/aiengine/ChordsFromNoteGroups.h"
#include "recognition/engine/aiengine/InterpretPasses.h"

void InterpretRecognizedSymbols()
{
    InterpretNumbers();
    InterpretTuplets();
    InterpretChordGroups();
    NormalizeBarsAndSystems();
    InterpretWedges();
    InterpretDynamicWords();
    InterpretChordTexts();
    InterpretArticulations();
    InterpretAccidentals();
    InterpretWords();
}
