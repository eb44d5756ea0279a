#pragma once

// The line model of one text piece: from all its letters together it estimates the letter
// height, the letter width, the baseline and two upper reference lines (in zones 256 columns
// wide), then gives every letter candidate a position cost that says how well a character of
// its class sits there, and drops far-off candidates. Votes are weighted by how much each
// candidate is believed, so one clear letter outweighs many doubtful ones.

#include <cstdint>

struct SegmentPath;
struct CellRecord;

// Stage 00: the 1024-byte vote kernel.
void BuildVoteKernel();
bool IsVoteKernelBuilt();

void BuildLineModel(const SegmentPath* pLetterPath, int nTextSize);
bool IsLineModelReady();
void FreeLineModel();
int GetLetterHeight();
int GetLetterWidth();
int GetBaselineAt(int nColumn);
// Position costs of a letter classified after the model was built, then SortAndPruneCandidates.
void RescoreLetter(CellRecord* pRecord);
void SortAndPruneCandidates(CellRecord* pRecord);

void AddKernelVotes(int* pnHistogram, int nCentre, int nSpread, int nWeight, int nBins);
void AddUniformVotes(int* pnHistogram, int nWeight, int nBins);
int ArgMaxInt(const int* pnValues, int nFrom, int nEnd, int nLimit);
int PeakConfidence(const int* pnValues, int nFrom, int nEnd, int nPeak);
