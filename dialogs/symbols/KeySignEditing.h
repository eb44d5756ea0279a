#pragma once

class CScBar;
class CScKeySignMsg;

// What the two key signature dialogs share: where a working key signature's change runs, how its bar shows
// the naturals that cancel the old key, and the apply itself.
namespace keysignediting {

// The bar's own mode of cancelling naturals when it has one, else the score's show-natural setting (1 hides
// them: mode 2, 2 shows them: mode 3), else fallback.
int NaturalModeOfBar(CScBar* bar, int fallback);

// The bars a key change at the bar covers: the bar, then every following bar of its staff up to the first
// one beyond the range end (a bar number; 0 without a range) that shows a key other than the bar's present
// one. So a later key equal to the old key is carried along, and a range selection is changed throughout.
int CoveredBarCount(CScBar* bar, int rangeEnd);

struct KeyChange
{
    int nKeyIndex = -1; // 0..14 as the key chooser numbers the keys
    bool bAllStaves = false;
    bool bTransposeNotes = false;
    unsigned char nDirection = 0; // 0 none, 1 up, 2 down
    bool bTransposeChords = true;
    int nRangeEnd = 0;
    unsigned char nNaturalMode = 2;
};

// Writes the key into the working copy and applies it from the copy's bar through the covered bars as one
// undo step. Large scores (above 100 staff-bars) record the step even while recording is off and count as
// modified. False, with nothing changed, without a key index, a bar, a staff or a score.
bool ApplyKeyChange(CScKeySignMsg* working, const KeyChange& change);

} // namespace keysignediting
