// Awaiting the other half of stage 99 (the chord boxes and the hairpin piece analysis): these minimal
// definitions only let this half link and run on its own. They find no hairpin and give every chord
// the empty box, so nothing is refused for overlapping a chord until the real ones replace them.

#include "recognition/engine/aiengine/InterpretPasses.h"

#include "recognition/engine/ResultTree.h"

HairpinCandidate* gpstHairpinCandidate = nullptr;
int gnHairpinCandidateNum = 0;

EngineRect ChordPageRect(int, int, const SEMChord&)
{
    return EngineRect{0, 0, 0, 0};
}
