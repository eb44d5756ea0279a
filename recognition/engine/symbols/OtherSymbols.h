#pragma once

// The other symbols (clefs, accidentals, rests, dots, articulations, dynamics, digits ...): what
// ink is left once the staves, heads, stems, beams, bar lines and curves have been made white,
// cut into pieces and kept in one list together with the pieces cut away from uncertain found
// objects, and a table of piece pairs that belong together (a stem and its head cut as one
// candidate). The grouping and the cluster interpretation read them.
//
// A record begins with the fields of an image piece, so the piece accessors read it directly; the
// list owns the bitmaps. Index checks and a missing pair raise OCRException; a failed allocation
// raises EngineMemoryError.

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/segments/ImageComponents.h"

struct OtherSymbol
{
    IMAGEPIECE piece;
    int nCost;   // -1 for a page piece; 50000 for either half of a cut pair; else the object's cost
    int nOrigin; // 0 page piece, 1 cut from one found object, 2 one half of a cut pair
    int nOwnIndex;
};

struct SymbolPair
{
    int nFirst;
    int nSecond;
    int nValue;
};

struct OtherSymbolState
{
    OtherSymbol* pstOtherSymbol = nullptr;
    int nOtherSymbolNum = 0;
    int nOtherSymbolMax = 0;
    SymbolPair* pstSymbolPair = nullptr;
    int nSymbolPairNum = 0;
    int nSymbolPairMax = 0;
    bool bSymbolPairsSorted = true;
};
extern thread_local OtherSymbolState gOtherSymbols;

// Stages 89 and 90; 0, or -1 when a stop was requested.
int ExtractOtherSymbolRects();
// Dust: too thin, or too small and too light for a symbol (a staff-space-sized piece or larger is
// never dust).
int IsOtherSymbolSpeck(const IMAGEPIECE* pPiece);

int AddOtherSymbol(const IMAGEPIECE& piece, int nCost, int nOrigin);
// Moves every image piece into the list (cost -1, origin 0) and frees the image-piece table.
void CollectOtherSymbols();
int GetOtherSymbolCount();
// Inline: the grouping reads the pieces in its innermost loops.
inline const OtherSymbol& GetOtherSymbol(int i)
{
    OcrAssert(i >= 0 && i < gOtherSymbols.nOtherSymbolNum);
    return gOtherSymbols.pstOtherSymbol[i];
}
EngineRect GetOtherSymbolRect(int i);
bool IsOtherSymbolFromObject(int i);

void AddSymbolPair(int nFirst, int nSecond, int nValue);
bool HasSymbolPair(int nFirst, int nSecond);
int GetSymbolPairValue(int nFirst, int nSecond);

void FreeOtherSymbols();
