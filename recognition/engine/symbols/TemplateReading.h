#pragma once

// Up to five readings of a symbol image against the model's symbol templates, each a symbol kind
// with a match cost (22.10, 0 best), best first. A symbol spanning the staff is first tried as a
// time signature of two digits; a flag reading gets its hook count from slanted profiles of the
// image; a flat, sharp or natural gets the row that gives its pitch measured in the image.
//
// Images are one byte per pixel (nonzero ink), row-major. An image of 500 pixels or more in
// either direction cannot be measured and gets no reading; profiles longer than their 452 bins
// count only the bins they have.

#include <cstdint>

constexpr int kMaxSymbolReadings = 5;
constexpr int kHookProfileBins = 452;

struct SymbolCandidates
{
    int nCount;
    int anKind[kMaxSymbolReadings];
    int anCost[kMaxSymbolReadings];
};

struct SymbolImageRect
{
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};

// The staff nearest a symbol's middle; -1 for an empty rectangle or where no staff is near.
int NearestStaffOfRect(const SymbolImageRect& rect);
void FindSymbolCandidates(SymbolCandidates* pOut, const uint8_t* pImage, const SymbolImageRect& rect,
                          int* pnAnchorRow);
bool LooksLikeTimeSig(const SymbolImageRect& rect, int nStaff);
// How much further than a lone symbol a time signature's digit, or its common or cut C, may lie from its
// template where the shape stands as a signature does.
constexpr int kTimeSigDigitSlack = 800;
// nDigitSlack widens the limit of the digit templates only (a time signature's halves, already held to
// the digits a signature shows there, pass a slack); nCommonTimeSlack that of the common and cut C.
SymbolCandidates MatchTemplates(const uint8_t* pImage, int nWidth, int nHeight, int nStaff, int nDigitSlack = 0,
                                int nCommonTimeSlack = 0);
// A shape of a common or cut C's height standing centred on the staff's middle line.
bool LooksLikeCommonTime(const SymbolImageRect& rect, int nStaff);
SymbolCandidates TimeSigCandidates(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff);
int CountFlagHooks(const uint8_t* pImage, int nWidth, int nHeight, int nStaff, bool bUp);
int SymbolAnchorRow(const SymbolCandidates& readings, const uint8_t* pImage, const SymbolImageRect& rect);

int TemplateBase(int nKind);
int TemplateThreshold(int nKind);
int TemplateCost(int nKind, int nDistance);
// Hook count from a profile (v[0] its length, v[1 ..] its bins).
int ProfileContrast(const int* pProfile);
int CountProfileHooks(const int* pProfile, int nStaff);
