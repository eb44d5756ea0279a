#pragma once

// Hairpins and dynamics words become dynamics records of the staves. A hairpin candidate found at
// stage 52 is placed on the staff whose bottom line it lies below; a dynamics word of the
// recognised-symbol list is placed by the bar that holds it and coded by its letters. Both refuse
// a dynamic that would double one already near it, or that overlaps a chord, on its own staff or
// on the staves just above and below it on the page.

#include "recognition/engine/aiengine/InterpretPassSupport.h"

// A dynamic while it is placed: page pixels.
struct DynamicCandidate
{
    int nType; // dynamics code: 0 closing hairpin, 1 opening, 2 "ppp" .. 18 "pppp"
    int nCentreY;
    int nCentreX;
    int nLeft;
    int nRight;
};

// Code of a word that is no known dynamic.
constexpr int kUnknownDynamicWord = 255;

// Dynamics code of a lower-case word: 2 "ppp" .. 18 "pppp", else kUnknownDynamicWord.
int DynamicCodeOfWord(const char* pszLowerCase);
// One of the staff's dynamics lies within a staff space of the candidate's centre in x and in y.
bool StaffHasNearDynamic(interpretpass::StaffRef ref, const SEMStaff& staff, const DynamicCandidate& candidate);
// A chord of the staff overlaps the candidate's x range and reaches within 0.6 space of its centre.
bool StaffHasChordAt(interpretpass::StaffRef ref, const SEMStaff& staff, const DynamicCandidate& candidate);
