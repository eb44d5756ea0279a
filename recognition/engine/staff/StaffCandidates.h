#pragma once

// Five-line staff candidates (stages 10 to 14). Column by column the search looks for five thin
// black runs at equal distances (a five-point sample), chains the samples of neighbouring columns
// into staff pieces, chains the pieces into whole staves across the gaps that symbols leave, and
// drops chains too short or too poorly supported. What is left in the black-line link pool is one
// chain of pieces per staff candidate, in column order.

#include <cstdint>

struct BLLINK;

// One column's five runs taken as the lines of a staff. A missing line (at most one) was placed from
// the other four, not found. Rows: top is the run's first row, end the first white row
// below it.
struct STAFFSAMPLE
{
    int bDeleted;
    int nColumn;
    int anLine[5][3]; // top, end, missing flag
};

// A chain of samples of neighbouring columns.
struct STAFFPIECE
{
    STAFFSAMPLE stFirst;
    STAFFSAMPLE stLast;
    int nSampleCount;
    int nMissingCount;
};

constexpr int kSpacingVoteCount = 50; // spacings 5 .. 49 pixels are tried
extern thread_local int gnSpacingVotes[kSpacingVoteCount];
extern thread_local STAFFSAMPLE* gpstStaffSample;
extern thread_local int NumOfStaff; // samples of the current column
extern thread_local STAFFPIECE* gpstStaffPiece;
extern thread_local int gnStaffPieceNum;

// Stages 10 to 14; 0, or -1 when a stop was requested.
int FindStaffCandidates();

void CollectFivePointSamples();  // stage 10
void LinkFivePointSamples();     // stage 11
void CollectStaffPieces();       // stage 12
void LinkStaffPieces();          // stage 13
int IsStaffChain(BLLINK* pLink); // stage 14 keeps the chains for which this is 1

// Twice the distance of lines 0 and 4 (about eight staff spaces).
int GetSampleHeight(const STAFFSAMPLE* pSample);
// Whether five doubled line centres (four when line nMissing is missing, else -1) lie
// on a straight line against their line numbers, for a doubled spacing D.
bool IsRegularFiveLines(const int* pnCentres, int nMissing, int D);
// Penalty of a column whose five lines are expected at the given rows (15 when all are inked,
// up to 300 when none is).
int ColumnLinePenalty(const int* pnRows, int x);
// Rows of a straight line from doubled row a at x1 towards doubled row b at x2, for x1 .. x2 - 1.
void TraceStraightLine(int* pnRows, int a, int x1, int b, int x2);

// Frees the staff search's work buffers (samples, pieces, traces, run lists).
void FreeStaffSearchBuffers();
// The counts, votes and run bounds back to their initial state (engine reset; buffers are freed
// by FreeStaffSearchBuffers).
void ResetStaffCandidates();
