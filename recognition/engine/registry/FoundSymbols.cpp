/*
 * Stores classified symbols in one growing array per thread and answers questions about them by
 * number. AddFoundSymbol hands out the next number, and most accessors go through Live, which
 * checks the range and the deleted flag before giving access to the record. CollectFoundSymbols
 * runs one of the FoundIs predicates over the live records and returns their numbers. A deleted
 * record keeps its place, so later numbers do not shift until FreeFoundSymbols empties the table.
 */
#include "recognition/engine/registry/FoundSymbols.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/registry/EngineObjectIds.h"

#include <climits>

thread_local FoundSymbolTable gFoundSymbols;

namespace {

// The seven kinds that a dot advances, with their stage-1 and stage-2 numbers.
struct KindStages
{
    int nBase;
    int nStage1;
    int nStage2;
};
// Each row is one kind's path through the stages. AdvanceFoundSymbolKind walks along a row, and
// IsStageZeroKind accepts the first column.
constexpr KindStages kKindStages[] = {{109, 700, 710}, {57, 701, 711}, {56, 702, 712}, {55, 703, 713},
                                      {54, 704, 714},  {53, 705, 715}, {82, 706, 716}};

// The reference points into the array, which AddFoundSymbol may replace when it grows, so it must
// not be held across an add.
FoundSymbol& Live(int nSymbol)
{
    OcrAssert(nSymbol >= 0 && nSymbol < gFoundSymbols.nFoundSymbolNum);
    FoundSymbol& symbol = gFoundSymbols.pstFoundSymbol[nSymbol];
    OcrAssert(symbol.bDeleted == 0);
    return symbol;
}

bool IsStageZeroKind(int k)
{
    for (const KindStages& s : kKindStages)
        if (s.nBase == k)
            return true;
    return false;
}

bool IsTimeSigKind(int k)
{
    return k == 490 || k == 491 || (k >= 1001 && k <= 1999);
}

bool IsKeySigKind(int k)
{
    return (k >= 500 && k <= 507) || (k >= 510 && k <= 517);
}

bool IsAccidentalKind(int k)
{
    return k == 45 || k == 46 || k == 47 || k == 73 || k == 74 || k == 101 || k == 102;
}

bool IsNoteMarkKind(int k)
{
    return (k >= 49 && k <= 52) || k == 81;
}

// Narrower than IsRestKind: 106, 707, 717 and 727 are not accepted here.
bool IsStagedKind(int k)
{
    return (k >= 53 && k <= 57) || k == 82 || k == 109 || (k >= 700 && k <= 706) || (k >= 710 && k <= 716) ||
           (k >= 720 && k <= 726);
}

bool IsDynamicLetterKind(int k)
{
    return k >= 300 && k <= 307;
}

} // namespace

int AddFoundSymbol(int nLeft, int nTop, int nRight, int nBottom, int nKind, int nCost, int nAnchorRow)
{
    FoundSymbolTable& t = gFoundSymbols;
    if (t.nFoundSymbolNum == t.nFoundSymbolMax) {
        // The table grows by a fixed step, from 0 to 1000 to 2000 records, and this check keeps
        // the sum within int. The new capacity is stored after the allocation has succeeded, so a
        // memory error leaves the old count in force.
        OcrAssert(t.nFoundSymbolMax <= INT_MAX - kFoundSymbolGrowth);
        int nNew = t.nFoundSymbolMax + kFoundSymbolGrowth;
        if (!t.pstFoundSymbol)
            EngineAllocOrThrow(&t.pstFoundSymbol, EngineByteCount(nNew, static_cast<int>(sizeof(FoundSymbol))));
        else
            EngineResizeOrThrow(&t.pstFoundSymbol, t.nFoundSymbolMax, nNew, static_cast<int>(sizeof(FoundSymbol)));
        t.nFoundSymbolMax = nNew;
    }
    FoundSymbol& symbol = t.pstFoundSymbol[t.nFoundSymbolNum];
    symbol.nLeft = static_cast<uint32_t>(nLeft);
    symbol.nTop = static_cast<uint32_t>(nTop);
    symbol.nRight = static_cast<uint32_t>(nRight);
    symbol.nBottom = static_cast<uint32_t>(nBottom);
    symbol.nAnchorRow = static_cast<uint32_t>(nAnchorRow);
    symbol.nKind = nKind;
    symbol.nCost = static_cast<uint32_t>(nCost);
    symbol.bDeleted = 0;
    // The number returned is the one just filled; the count moves on afterwards.
    return t.nFoundSymbolNum++;
}

int GetFoundSymbolCount()
{
    return gFoundSymbols.nFoundSymbolNum;
}

int CollectFoundSymbols(FoundSymbolPredicate pfnPredicate, int** ppnOut)
{
    *ppnOut = nullptr;
    int n = gFoundSymbols.nFoundSymbolNum;
    if (n == 0)
        return 0;
    // Sized for every record because the number of matches is not known until the predicate has
    // run.
    EngineAllocOrThrow(ppnOut, EngineByteCount(n, static_cast<int>(sizeof(int))));
    int nCount = 0;
    for (int i = 0; i < n; ++i) {
        // Must come before the predicate, since the predicates read through Live, which asserts on
        // a deleted record.
        if (gFoundSymbols.pstFoundSymbol[i].bDeleted)
            continue;
        if (pfnPredicate(i))
            (*ppnOut)[nCount++] = i;
    }
    return nCount;
}

int IsFoundSymbolDeleted(int nSymbol)
{
    return static_cast<int>(gFoundSymbols.pstFoundSymbol[nSymbol].bDeleted);
}

int GetFoundSymbolKind(int nSymbol)
{
    return Live(nSymbol).nKind;
}

FoundSymbolRect GetFoundSymbolRect(int nSymbol)
{
    const FoundSymbol& s = Live(nSymbol);
    return {static_cast<int>(s.nLeft), static_cast<int>(s.nTop), static_cast<int>(s.nRight),
            static_cast<int>(s.nBottom)};
}

int GetFoundSymbolCost(int nSymbol)
{
    return static_cast<int>(Live(nSymbol).nCost);
}

int GetFoundSymbolAnchorRow(int nSymbol)
{
    return static_cast<int>(Live(nSymbol).nAnchorRow);
}

// Does not go through Live, so deleting a record twice is harmless.
void DeleteFoundSymbol(int nSymbol)
{
    OcrAssert(nSymbol >= 0 && nSymbol < gFoundSymbols.nFoundSymbolNum);
    gFoundSymbols.pstFoundSymbol[nSymbol].bDeleted = 1;
}

// Changes the kind in the record alone. A link graph node holds its own copy of the type, so a
// node added before this call is still found under the old kind. Kinds outside the table, 720 to
// 726 included, raise the program error.
void AdvanceFoundSymbolKind(int nSymbol)
{
    FoundSymbol& symbol = Live(nSymbol);
    for (const KindStages& s : kKindStages) {
        if (symbol.nKind == s.nBase) {
            symbol.nKind = s.nStage1;
            // Without this return the stage 1 number just written would match the next test, and
            // one dot would advance the symbol twice.
            return;
        }
        if (symbol.nKind == s.nStage1) {
            symbol.nKind = s.nStage2;
            return;
        }
        if (symbol.nKind == s.nStage2)
            return;
    }
    ThrowProgError("AdvanceFoundSymbolKind", __LINE__);
}

int GetFoundSymbolKindStage(int nSymbol)
{
    int k = Live(nSymbol).nKind;
    if (k < 700) {
        OcrAssert(IsStageZeroKind(k));
        return 0;
    }
    if (k <= 706)
        return 1;
    if (k >= 710 && k <= 716)
        return 2;
    if (k >= 720 && k <= 726)
        return 3;
    // Reached by the gaps between the stages, such as 707 to 709, and by anything above 726.
    ThrowProgError("GetFoundSymbolKindStage", __LINE__);
}

// The sign carries the family: 503 gives 3 and 513 gives 510 - 513 = -3. Both 500 and 510 give 0.
int KeySigCount(int nKind)
{
    if (nKind >= 500 && nKind <= 507)
        return nKind - 500;
    if (nKind >= 510 && nKind <= 517)
        return 510 - nKind;
    ThrowProgError("KeySigCount", __LINE__);
}

void DecodeTimeSigKind(int nKind, int* pnNumerator, int* pnDenominator, int* pbSign)
{
    if (nKind == 490) {
        *pnNumerator = 4;
        *pnDenominator = 4;
        *pbSign = 1;
        return;
    }
    if (nKind == 491) {
        *pnNumerator = 2;
        *pnDenominator = 2;
        *pbSign = 1;
        return;
    }
    // The last digit is the power of two and the digits before it the numerator: 1063 gives 63, so
    // 6 over 1 << 3, which is 6/8, and 1123 gives 12/8.
    OcrAssert(nKind >= 1001 && nKind <= 1999);
    *pnNumerator = (nKind - 1000) / 10;
    *pnDenominator = 1 << ((nKind - 1000) % 10);
    *pbSign = 0;
}

// Resets the counts with the pointer, so the next add allocates afresh and numbering starts again
// at 0.
void FreeFoundSymbols()
{
    EngineFree(&gFoundSymbols.pstFoundSymbol);
    gFoundSymbols = FoundSymbolTable{};
}

int FoundIsNoteMark(int nSymbol)
{
    return IsNoteMarkKind(Live(nSymbol).nKind);
}

int FoundIsRepeatDots(int nSymbol)
{
    return Live(nSymbol).nKind == 118;
}

int FoundIsShortStemMark(int nSymbol)
{
    int k = Live(nSymbol).nKind;
    // Every flag kind, the four-hook flags 69 and 71 too: left out, a sixty-fourth note's flag never
    // reaches its stem and the note is read from the ink at the stem's end alone.
    return IsFlagKind(k);
}

int FoundIsStagedKind(int nSymbol)
{
    return IsStagedKind(Live(nSymbol).nKind);
}

// Tests base kinds, so a symbol that has advanced to 700, 701 or 702 no longer passes.
int FoundIsLineBound(int nSymbol)
{
    int k = Live(nSymbol).nKind;
    return k == 56 || k == 57 || k == 109;
}

int FoundIsDot(int nSymbol)
{
    return Live(nSymbol).nKind == 48;
}

int FoundIsAccidental(int nSymbol)
{
    return IsAccidentalKind(Live(nSymbol).nKind);
}

int FoundIsKeySig(int nSymbol)
{
    return IsKeySigKind(Live(nSymbol).nKind);
}

int FoundIsClef(int nSymbol)
{
    int k = Live(nSymbol).nKind;
    return k >= 58 && k <= 60;
}

int FoundIsDynamicLetter(int nSymbol)
{
    return IsDynamicLetterKind(Live(nSymbol).nKind);
}

// A union of the families above plus two single kinds. Flags and the dot kind 48 are not part of
// it.
int FoundIsAttachable(int nSymbol)
{
    int k = Live(nSymbol).nKind;
    return IsDynamicLetterKind(k) || IsStagedKind(k) || IsAccidentalKind(k) || IsNoteMarkKind(k) || k == 64 ||
           k == 34;
}

int FoundIsSignature(int nSymbol)
{
    int k = Live(nSymbol).nKind;
    return IsTimeSigKind(k) || IsKeySigKind(k) || (k >= 58 && k <= 60);
}
