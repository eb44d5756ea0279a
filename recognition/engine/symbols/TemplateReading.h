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
// How much further than a lone symbol a clef may lie from its template where it opens a staff: the first
// symbol inside the staff's left end is its clef, and another face's clefs lie some 600 to 1,500 from the
// templates of ours.
constexpr int kOpeningClefSlack = 1600;
// The same for a clef changing the clef inside a staff, printed smaller and so further from the templates.
constexpr int kClefChangeSlack = 2200;
// nDigitSlack widens the limit of the digit templates only (a time signature's halves, already held to
// the digits a signature shows there, pass a slack); nCommonTimeSlack that of the common and cut C;
// nClefSlack that of the clefs; with a clef slack a clef is also held to its templates' limits at five
// fourths of its size, as a clef change is printed.
SymbolCandidates MatchTemplates(const uint8_t* pImage, int nWidth, int nHeight, int nStaff,
                                int nDigitSlack = 0, int nCommonTimeSlack = 0, int nClefSlack = 0);
// A symbol where a staff's clef stands: from a third of a space to two and a half spaces inside the staff's
// left end, a clef's width (2.2 to 3.8 spaces) and at least 2.3 spaces tall.
bool StandsAsOpeningClef(const SymbolImageRect& rect, int nStaff);
// A symbol standing as a clef changing the clef inside a staff (printed smaller, some four fifths of the
// opening clef's size): 1.4 to 2.8 spaces wide, and either rising 0.3 to 2.2 spaces over the staff and
// hanging 0.4 to 2.2 below it (a G clef), or starting within 0.7 spaces of the top line, 2 to 4.5 spaces
// tall (an F or C clef).
bool StandsAsClefChange(const SymbolImageRect& rect, int nStaff);
// The clef kind (58 G, 59 C, 60 F) an opening clef's shape shows whatever its face, 0 for none: a G clef
// rises and hangs 0.8 spaces beyond the staff at least; a C clef, 3.4 to 5 spaces tall, has a column in its
// left quarter black over nine tenths of its height; an F clef's body, no column of its left quarter
// black over seven tenths of its height, starts within 0.6 spaces of the top line and reaches 2.5 spaces
// below it.
int OpeningClefByShape(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff);
// Whether a clef change's piece shows an F clef whatever its face: its right end holds two dots, one in the
// staff's top space and one in the space under it, and nothing else; left of them a body, no column of its
// left quarter black over seven tenths of its height, starts within 0.6 spaces of the top line and reaches
// into the second space.
bool ClefChangeShowsF(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff);
// A filled disc 0.3 to 0.75 spaces across, as wide as tall within a quarter: every row and column of it
// one run of ink, each row's centred on the box, the ink filling three fifths of the box at least. The shape
// of a dot in any face.
bool ShapedAsDot(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff);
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
