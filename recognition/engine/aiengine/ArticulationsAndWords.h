#pragma once

// Articulation shapes and words of the recognised-symbol list attached to the result: an
// articulation sets a flag on the chord it stands beside; a word that resembles a tempo or
// expression word becomes a text of its staff, unless it lies inside the staff or beside a dynamic.

#include "recognition/engine/aiengine/InterpretPassSupport.h"

struct RecogSymbol;
struct WordRecord;

// The first chord of the bar whose column lies within half a staff space of the entry's centre
// receives the entry's articulation flag (names such as "s_Staccato"); names without a flag of
// their own change nothing.
void ApplyArticulation(SEMBar* pBar, const RecogSymbol& entry, interpretpass::StaffRef ref);
// A dynamic of the word's staff or of the staves before and after it on the page overlaps the word.
bool WordNearDynamics(interpretpass::StaffRef ref, const WordRecord& word);
// Appends a cleared text (style 5) to the staff and fills it; the text keeps at most 100 characters.
void AddStaffTextEx(SEMStaff* pStaff, int nRow, int nLeftColumn, int nRightColumn, int nHeight, int nStyle,
                    int nMark, const char* pszText);
// Every word of the word list becomes a staff text, or lengthens the text it overlaps.
void AddWordTexts();
