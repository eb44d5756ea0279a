#pragma once

// The found-symbol table: every symbol the other-symbol search classifies (clefs, accidentals,
// dots, articulations, flags, rests, key and time signatures ...) is one record. A record's number
// is the index of its engine object id, whose type is the symbol's kind (32 to 1999). Records are
// never moved or removed while the table lives; deleting one only sets its flag, so numbers stay
// valid object indices.
//
// Accessors check the number (and, except where said, that the record is live) with OcrAssert;
// kinds outside the conversion tables raise the program error.

#include <cstdint>

struct FoundSymbol
{
    uint32_t nLeft;
    uint32_t nTop;
    uint32_t nRight;
    uint32_t nBottom;
    uint32_t nAnchorRow; // the row the symbol refers to (its vertical centre, or an accidental's own row)
    int32_t nKind;
    uint32_t nCost;    // match cost of the reading, lower is better
    uint32_t bDeleted; // 0 live, 1 deleted
};

struct FoundSymbolTable
{
    FoundSymbol* pstFoundSymbol = nullptr;
    int nFoundSymbolNum = 0; // records in use, deleted ones included
    int nFoundSymbolMax = 0; // records allocated
};
extern thread_local FoundSymbolTable gFoundSymbols;

constexpr int kFoundSymbolGrowth = 1000;

struct FoundSymbolRect
{
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};

typedef int (*FoundSymbolPredicate)(int nSymbol);

int AddFoundSymbol(int nLeft, int nTop, int nRight, int nBottom, int nKind, int nCost, int nAnchorRow);
int GetFoundSymbolCount();
// Allocates *ppnOut for every record and writes, in ascending order, the numbers of the live
// records the predicate accepts; returns how many. The caller frees *ppnOut with EngineFree (it is
// null for an empty table).
int CollectFoundSymbols(FoundSymbolPredicate pfnPredicate, int** ppnOut);
int IsFoundSymbolDeleted(int nSymbol); // no checks
int GetFoundSymbolKind(int nSymbol);
FoundSymbolRect GetFoundSymbolRect(int nSymbol);
int GetFoundSymbolCost(int nSymbol);
int GetFoundSymbolAnchorRow(int nSymbol);
void DeleteFoundSymbol(int nSymbol); // range check only
// A rest kind that met a dot moves one numbering stage on (53 -> 705 -> 715); stage 2 stays.
void AdvanceFoundSymbolKind(int nSymbol);
// 0 for the seven staged base kinds, 1 for 700..706, 2 for 710..716, 3 for 720..726.
int GetFoundSymbolKindStage(int nSymbol);
// Sharps positive (500..507), flats negative (510..517).
int KeySigCount(int nKind);
// 490 common time and 491 cut time are shown as signs; 1000 + 10 n + k is n over 2^k.
void DecodeTimeSigKind(int nKind, int* pnNumerator, int* pnDenominator, int* pbSign);
void FreeFoundSymbols();

// Predicates for CollectFoundSymbols (each asserts the record is live).
int FoundIsNoteMark(int nSymbol);
int FoundIsRepeatDots(int nSymbol);
int FoundIsShortStemMark(int nSymbol);
int FoundIsStagedKind(int nSymbol);
int FoundIsLineBound(int nSymbol);
int FoundIsDot(int nSymbol);
int FoundIsAccidental(int nSymbol);
int FoundIsKeySig(int nSymbol);
int FoundIsClef(int nSymbol);
int FoundIsDynamicLetter(int nSymbol);
int FoundIsAttachable(int nSymbol);
int FoundIsSignature(int nSymbol);
