#include "recognition/engine/symbols/OtherSymbols.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/SeamSplit.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/CurveTouchedSigns.h"
#include "recognition/engine/symbols/TemplateReading.h"

#include <cstddef>
#include <vector>

thread_local OtherSymbolState gOtherSymbols;

namespace {

constexpr int kGrowth = 1000;

template <typename T> void Reserve(T** ppArray, int nCount, int* pnMax)
{
    if (nCount < *pnMax)
        return;
    if (!*ppArray)
        EngineAllocOrThrowRaw(reinterpret_cast<void**>(ppArray), kGrowth * static_cast<int>(sizeof(T)));
    else
        EngineResizeOrThrowRaw(reinterpret_cast<void**>(ppArray), *pnMax, *pnMax + kGrowth, sizeof(T));
    *pnMax += kGrowth;
}

int ComparePairs(const void* a, const void* b)
{
    const SymbolPair* p = static_cast<const SymbolPair*>(a);
    const SymbolPair* q = static_cast<const SymbolPair*>(b);
    if (p->nFirst != q->nFirst)
        return p->nFirst < q->nFirst ? -1 : 1;
    return p->nSecond < q->nSecond ? -1 : p->nSecond > q->nSecond ? 1 : 0;
}

int FindSymbolPair(int nFirst, int nSecond)
{
    OtherSymbolState& s = gOtherSymbols;
    if (!s.bSymbolPairsSorted) {
        MergeSort(s.pstSymbolPair, s.nSymbolPairNum, sizeof(SymbolPair), ComparePairs);
        s.bSymbolPairsSorted = true;
    }
    int lo = 0, hi = s.nSymbolPairNum - 1;
    SymbolPair key{nFirst, nSecond, 0};
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = ComparePairs(&s.pstSymbolPair[mid], &key);
        if (c == 0)
            return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

} // namespace

int IsOtherSymbolSpeck(const IMAGEPIECE* pPiece)
{
    int h = pPiece->nHeight;
    int w = pPiece->nWidth;
    if (h < ScaleByStaffSpace(8) || w < ScaleByStaffSpace(8))
        return 1;
    if (h > ScaleByStaffSpace(100) || w > ScaleByStaffSpace(100))
        return 0;
    int d = RoundDiv(ScaleByStaffSpace(173) * ScaleByStaffSpace(173), 100);
    int nInk = pPiece->pdwBits && h * w > 0 ? CountBits(pPiece->pdwBits, 0, h * w) : 0;
    // A clef change's dots, printed small, are as round and solid as no dirt is: without them the F clef's
    // body alone reads as an F only loosely and loses to the pieces around it.
    if (std::abs(w - h) <= 1 && MinInt(w, h) >= MaxInt(3, ScaleByStaffSpace(15)) && nInk * 100 >= h * w * 75)
        return 0;
    if (h * w < d)
        return 1;
    return nInk < d ? 1 : 0;
}

namespace {

bool ReadsAsSymbol(const IMAGEPIECE& piece, const uint8_t* pPixels)
{
    SymbolCandidates readings{};
    int nAnchorRow = 0;
    const SymbolImageRect rect{piece.nLeft, piece.nTop, piece.nLeft + piece.nWidth, piece.nTop + piece.nHeight};
    FindSymbolCandidates(&readings, pPixels, rect, &nAnchorRow);
    return readings.nCount > 0;
}

} // namespace

int ExtractOtherSymbolRects()
{
    ResetImagePieces();
    ExtractImagePieces(500, 900, 1600);
    // Signs of a key printed close together touch (a flat's bowl the next one's stem) and would be read
    // as one shape that is no symbol; a piece that reads as a symbol whole (a C, a digit) stays whole.
    SplitPiecesAtSeams(ReadsAsSymbol);
    if (CheckProgressStop(90))
        return -1;
    FilterImagePieces(IsOtherSymbolSpeck);
    return 0;
}

int AddOtherSymbol(const IMAGEPIECE& piece, int nCost, int nOrigin)
{
    OtherSymbolState& s = gOtherSymbols;
    Reserve(&s.pstOtherSymbol, s.nOtherSymbolNum, &s.nOtherSymbolMax);
    int i = s.nOtherSymbolNum++;
    s.pstOtherSymbol[i] = OtherSymbol{piece, nCost, nOrigin, i};
    return i;
}

namespace {

// A piece too wide for the symbol search (a long slur or tie) may carry a sign it touches: the sign, cut free,
// joins the search as a piece of its own; the curve stays as it is.
void AddSignsCutFromLongCurve(const IMAGEPIECE& piece)
{
    // The search's own bounds (FindOtherSymbols): a piece within them is read there as it is.
    if (piece.nWidth < ScaleByMaxStaffSpace(600) && piece.nHeight < ScaleByMaxStaffSpace(1000))
        return;
    std::vector<uint8_t> ink(static_cast<std::size_t>(piece.nWidth) * piece.nHeight);
    for (int y = 0; y < piece.nHeight; ++y)
        for (int x = 0; x < piece.nWidth; ++x)
            ink[static_cast<std::size_t>(y) * piece.nWidth + x] = GetPieceBit(&piece, y, x) ? 1 : 0;
    const SymbolImageRect rect{piece.nLeft, piece.nTop, piece.nLeft + piece.nWidth, piece.nTop + piece.nHeight};
    for (const CutFreeSign& sign : CutSignsFromLongCurve(ink.data(), rect)) {
        IMAGEPIECE cut{};
        cut.nLeft = sign.box.nLeft;
        cut.nTop = sign.box.nTop;
        cut.nWidth = sign.box.nRight - sign.box.nLeft;
        cut.nHeight = sign.box.nBottom - sign.box.nTop;
        cut.nKind = piece.nKind;
        cut.nSeq = piece.nSeq;
        if (!AllocPieceBits(&cut))
            ThrowEngineMemoryError();
        for (int k = 0; k < cut.nWidth * cut.nHeight; ++k) {
            if (sign.ink[static_cast<std::size_t>(k)])
                cut.pdwBits[k / 32] |= 1u << (k % 32);
        }
        AddOtherSymbol(cut, -1, 0);
    }
}

} // namespace

void CollectOtherSymbols()
{
    for (int i = 0; i < GetImagePieceCount(); ++i) {
        IMAGEPIECE piece;
        GetImagePiece(i, &piece);
        AddOtherSymbol(piece, -1, 0);
        gpImagePieces[i].pdwBits = nullptr; // the list owns the bits now
        AddSignsCutFromLongCurve(piece);
    }
    FreeImagePieces();
}

int GetOtherSymbolCount()
{
    return gOtherSymbols.nOtherSymbolNum;
}

EngineRect GetOtherSymbolRect(int i)
{
    const IMAGEPIECE& p = GetOtherSymbol(i).piece;
    return EngineRect{p.nLeft, p.nTop, p.nLeft + p.nWidth, p.nTop + p.nHeight};
}

bool IsOtherSymbolFromObject(int i)
{
    return GetOtherSymbol(i).nOrigin == 1;
}

void AddSymbolPair(int nFirst, int nSecond, int nValue)
{
    OtherSymbolState& s = gOtherSymbols;
    Reserve(&s.pstSymbolPair, s.nSymbolPairNum, &s.nSymbolPairMax);
    s.pstSymbolPair[s.nSymbolPairNum++] = SymbolPair{nFirst, nSecond, nValue};
    s.bSymbolPairsSorted = false;
}

bool HasSymbolPair(int nFirst, int nSecond)
{
    return FindSymbolPair(nFirst, nSecond) >= 0;
}

int GetSymbolPairValue(int nFirst, int nSecond)
{
    int k = FindSymbolPair(nFirst, nSecond);
    OcrAssert(k >= 0);
    return gOtherSymbols.pstSymbolPair[k].nValue;
}

void FreeOtherSymbols()
{
    OtherSymbolState& s = gOtherSymbols;
    for (int i = 0; i < s.nOtherSymbolNum && s.pstOtherSymbol; ++i)
        EngineFree(&s.pstOtherSymbol[i].piece.pdwBits);
    EngineFree(&s.pstOtherSymbol);
    EngineFree(&s.pstSymbolPair);
    s = OtherSymbolState();
}
