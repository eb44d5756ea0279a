#pragma once

// Scoring of the note-head candidates (stages 34 to 38): each candidate's box is compared with the
// model's head templates of its kind, the lists are sorted and cut, validities are adjusted from
// the widths typical of the page for each kind, and the accepted candidates become note heads.

#include <cstdint>

struct HeadCandidate;
struct HeadCandidateList;

constexpr int kHeadGridPixels = 10000; // a larger candidate box is refused

// Copies a candidate's box (widened per kind around the columns, a share of the staff space
// around the 22.10 centre row) into pGrid with its pinholes filled. Returns false, leaving the grid
// alone, when the box is empty or larger than kHeadGridPixels.
bool CropHeadBox(uint8_t* pGrid, int* pnWidth, int* pnHeight, int nCentreY, int nLeft, int nRight, int nKind,
                 int nSpacing);
// The head features (ComputeHeadFeatures) of the box CropHeadBox would copy, read from the page directly;
// false when CropHeadBox refuses the box. A positive nLineThickness thins a line crossing the head that is
// heavier than that (a ledger) to it before measuring.
bool MeasureHeadBox(uint8_t* pFeatures, int nCentreY, int nLeft, int nRight, int nKind, int nSpacing,
                    int nLineThickness = 0);

// True when every kind whose list holds candidates has a usable head template; otherwise logs the
// kinds that have none and returns false.
bool HaveHeadModelsForCandidates();

// Stage 34: the smallest distance to a usable model of the kind; *pnAcceptedKind is the kind when
// that distance is within GetHeadKindLimit, else -1. A refused box gives kHeadRejected and -1. An open
// head on or beyond a ledger that its row refuses is measured a row above and below too, and the best
// row counts; the list's rating moves an accepted candidate's centre to that row.
int RateHeadCandidate(const HeadCandidate& candidate, int nKind, int* pnAcceptedKind);
void RateHeadCandidates(HeadCandidateList* pList, int nKind);
// Stage 35.
void SortHeadCandidateList(HeadCandidateList* pList);
void SortHeadCandidateLists();
// Stage 36.
void AdjustHeadValidities();
// Stage 37.
int CountValidHeadCandidates(const HeadCandidateList* pList);
// Stage 38.
void ExtractHeadCandidates(HeadCandidateList* pList, int nKind);

int GetHeadKindLimit(int nKind);
// Width in 1/32 of the candidate's staff space.
int GetHeadWidth32(const HeadCandidate& candidate);
void PenaliseHeadWidths(HeadCandidateList* pList, int nAmount, int nLow, int nMid, int nHigh);

void FreeHeadScoringBuffers();
