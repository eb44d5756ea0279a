#pragma once

// The chords and rests of one bar of one staff. The bar pass collects the bar's heads, makes the
// chords on found stems, then calls SetFlagCountsFromStems, MakeStemlessChords, MakeRests and
// TidyChordWork in this order and hands the records to the result tree (AddChordMsgs).
//
// A record is a NoteGroup (ResultTree.h): the stem's ends (for a stemless chord or a rest its top
// row and centre column, then its bottom row and centre column), the stem's index (-1 for none),
// the heads of its notes and the chord as the result tree stores it. The list holds at most
// kChordWorkMax records; what does not fit is left out.

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/ResultTree.h"

constexpr int kChordWorkMax = 100;
constexpr int kBarHeadMax = 600;

typedef NoteGroup CHORDWORK;

struct ChordWorkState
{
    CHORDWORK aChordWork[kChordWorkMax];
    int nChordWorkCount = 0;
    int nBeamGroupCount = 0;       // the next free beam-group number of the staff's bars
    int anBarHeads[kBarHeadMax];   // the heads the bar pass collected, in order
    int nBarHeadNum = 0;
};
extern thread_local ChordWorkState gChordWork;

// A new record: all zero, one beam node, no pitch on any note, the chord defaults.
void InitChordWork(CHORDWORK* pRecord);
// Appends the bar's head to the list the stemless chords are made from (silently full at 600).
void AddBarHead(int nHead);

// nStaff: the staff of the bar, whose lines the flag reader leaves out of a stem end's ink.
void SetFlagCountsFromStems(int nStaff);
void MakeStemlessChords(int nStaff);
// bar box in page pixels
void MakeRests(const EngineRect& box, int nStaff);
void TidyChordWork();
int IsStemUp(int nRecord);
// Orders two heads by the column of their centre, then by index.
int CompareHeadsByColumn(int nHeadA, int nHeadB);

// Steps of TidyChordWork, open for the tests.
int FindOddNote(const CHORDWORK& record);
void RemoveNote(CHORDWORK* pRecord, int k);
bool ResolveSharedHead();
// A stem-down chord's flag printed heavy (the bulge at its end, the stroke down to it) reads as a small head
// on a stem of its own: a stem-up chord of small heads whose stem stands right of the flagged stem, within
// 1.2 spaces, and within its rows (half a space of slack at each end) is that flag and is emptied. A small
// note printed there would stand on the flag.
void RemoveFlagsReadAsSmallNotes();

// Empties the lists.
void ResetChordWork();
