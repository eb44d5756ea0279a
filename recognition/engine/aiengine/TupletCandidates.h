#pragma once

// Tuplet-number candidates (stage 52, right after the staff lines are removed and the page is cut
// into pieces again): digits the text pass read, and digit-sized pieces near the staves. Every
// classifier piece on a staff that is not at a candidate is noise and is removed. The candidate
// table stays for the score builder until it frees it after classification (or the page reset).

#include <cstdint>

struct TupletRect
{
    int16_t nTop, nLeft, nBottom, nRight; // page pixels
};

struct TripletCandidate
{
    int32_t nNumber; // the digit read, or 3 for a piece found by its size
    uint8_t bMatched;
    uint8_t bRead; // 1: nNumber is the digit the text pass read; 0: a piece taken for a 3 by its size
    TupletRect rect;
    TupletRect rectBracketAbove;
    TupletRect rectBracketBelow;
};

constexpr int kTripletCandidateRoom = 500;

// Allocates the candidate table (zero-filled, count 0) and adds candidates from the individually
// read pieces whose text starts with a digit 2 to 9.
void FindTripletCandidatesFromTexts();
// Adds digit-sized pieces (0.6 to 1.5 spaces, aspect 0.5 to 2) near a staff as number 3.
void FindTripletCandidatesFromInsideStavePieces();
// Removes every classifier piece that touches a staff and lies at no candidate.
void RemoveNonTripletPiecesFromStaves();

const TripletCandidate* GetTripletCandidates();
int GetTripletCandidatesCount();
// Frees the table (the count stays until the next allocation).
void FreeTripletCandidates();

// The bracket matching, which no stage runs: thin short beam lines (thinner than 0.4 of their staff's
// space, 1 to 4 spaces long, at most the first 1500) become bracket boxes, widened by half their
// thickness above and below, at most 1000; returns their number.
int CollectTupletBrackets();
// Gives every candidate the nearest bracket box above and the nearest below it whose facing edge lies
// within two spaces of the candidate's and whose centre lies within two spaces across; an empty box
// where there is none.
void MatchTupletBrackets();
// The ratio a tuplet number stands for, as (in the time of, played): 3 plays three in the time of two.
// False for a number without one (below 2 or above 11).
bool GetTupletRatio(int nNumber, int* pnInTimeOf, int* pnPlayed);

// Whether (y, x) lies within nMargin hundredths of a space of its nearest staff's outer lines and
// between its ends.
bool IsNearStaveWithMargin(int y, int x, int nMargin);
// Whether (y, x) lies between its nearest staff's outer lines, or left of its start, or beyond its
// end by at least the staff's height.
bool IsOnStaffOrBeside(int y, int x);
