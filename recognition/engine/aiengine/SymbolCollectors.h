#pragma once

// The first step of three interpretation passes: entries of the recognised-symbol list
// (InterpretTables.h) copied into lists of their own. Music-symbol names become accidental and rest
// kinds (with a size check) placed on a bar; pedal, segno and coda names become pedal marks placed
// on a bar; numbers are read with their values. Each list is built once per page at stage 99 and
// released with the other page tables (FreeInterpretPassLists, run by FreePieceTables). Building a
// list again replaces it. Sizes are checked in hundredths of the page staff spacing, exclusive at
// both ends. Recognition worker thread only.

#include <cstdint>

struct RecogSymbol;

// Accidental kinds: 1 sharp, 2 flat, 3 natural, 4 double sharp; rests 8 ("s_r0") to 16
// ("s_r128"); 255 anything else (also a sharp, flat, natural or rest of the wrong size).
constexpr int kAccidentalUnknown = 255;
// Pitch of a record that is no accidental.
constexpr int kNoAccidentalPitch = 65535;

struct AccidentalRecord
{
    uint8_t byKind;
    int32_t nLeft, nTop, nRight, nBottom; // page pixels
    int32_t nPitch;                       // staff step for kinds 1 to 4, else 65535
    int32_t nSystem, nStaff, nBar;        // where the entry was located
};

struct AccidentalList
{
    AccidentalRecord* pstRecord = nullptr;
    int nRecordNum = 0;
};
extern thread_local AccidentalList gAccidentals;

// Pedal-mark kinds: 1 pedal down, 2 pedal release, 3 segno, 4 coda.
struct PedalMarkRecord
{
    uint8_t byKind;
    int32_t nLeft, nTop, nRight, nBottom;
    int32_t nSystem, nStaff, nBar;
};

struct PedalMarkList
{
    PedalMarkRecord* pstRecord = nullptr;
    int nRecordNum = 0;
};
extern thread_local PedalMarkList gPedalMarks;

struct NumberRecord
{
    int32_t nLeft, nTop, nRight, nBottom;
    int32_t nValue; // 0 when the text is no decimal number
};

struct NumberList
{
    NumberRecord* pstRecord = nullptr;
    int nRecordNum = 0;
};
extern thread_local NumberList gNumbers;

// Kind of a music-symbol name for a rectangle of w x h pixels (inclusive sizes).
int AccidentalKindOf(const char* pszName, int w, int h);
void CollectAccidentals();
// Staff step of the accidental record's symbol on the staff it was located on: at its middle row,
// for a flat three quarters of the way down (where its bowl sits).
int AccidentalStaffStep(const RecogSymbol& entry, const AccidentalRecord& record);
void CollectPedalMarks();
void CollectNumbers();

// Pass 1: the numbers of the recognised-symbol list.
// (Declared with the other passes in InterpretPasses.h.)

// Releases the accidental, pedal-mark and number lists, the word list and the tuplet list.
void FreeInterpretPassLists();
