#include "recognition/engine/lines/Hairpins.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/BitStrings.h"
#include "recognition/engine/image/ImageComponents.h"
#include "recognition/engine/staff/StaffTable.h"

HairpinTables gHairpins;

namespace {

struct ColumnRuns
{
    int nCount;
    int anStart[4];
    int anEnd[4];
};

void Append(HairpinRecord** ppList, int* pnNum, int* pnRoom, const HairpinRecord& record)
{
    if (!*ppList) {
        EngineAllocOrThrow(ppList, kHairpinGrowth * static_cast<int>(sizeof(HairpinRecord)));
        *pnRoom = kHairpinGrowth;
    } else if (*pnNum >= *pnRoom) {
        EngineResizeOrThrow(ppList, *pnRoom, *pnRoom + kHairpinGrowth, sizeof(HairpinRecord));
        *pnRoom += kHairpinGrowth;
    }
    (*ppList)[(*pnNum)++] = record;
}

bool CheckHairpinShape(const ColumnRuns* pCols, int w, int h)
{
    long long nSum = 0;
    int nRuns = 0;
    for (int i = 0; i <= w / 8 && i < w; ++i)
        for (int k = 0; k < pCols[i].nCount; ++k) {
            nSum += pCols[i].anStart[k] + pCols[i].anEnd[k];
            ++nRuns;
        }
    if (nRuns == 0)
        return false;
    int c = RoundDiv(static_cast<int>(nSum), 2 * nRuns);
    long long U = 1, D = h - 1;
    int NU = 1, ND = 1;
    for (int i = 7 * w / 8; i < w; ++i) {
        if (pCols[i].nCount != 2)
            continue;
        U += (pCols[i].anStart[0] - c) + (pCols[i].anEnd[0] - c);
        NU += 2;
        D += (pCols[i].anStart[1] - c) + (pCols[i].anEnd[1] - c);
        ND += 2;
    }
    int F = c + RoundDiv(static_cast<int>(16 * U), 15 * NU);
    int L = c + RoundDiv(static_cast<int>(16 * D), 15 * ND);
    if (L - F < 3 * h / 4)
        return false;
    long long nHits = 0;
    for (int i = 0; i < w; ++i) {
        int u = c + RoundDiv((F - c) * i, w);
        int l = c + RoundDiv((L - c) * i, w);
        for (int k = 0; k < pCols[i].nCount; ++k) {
            if (pCols[i].anStart[k] - 1 <= u && u <= pCols[i].anEnd[k] + 1)
                ++nHits;
            if (pCols[i].anStart[k] - 1 <= l && l <= pCols[i].anEnd[k] + 1)
                ++nHits;
        }
    }
    return nHits * 5 > 9LL * w;
}

} // namespace

int MeasureHairpin(const IMAGEPIECE* pPiece)
{
    int h = pPiece->nHeight;
    int w = pPiece->nWidth;
    if (h < ScaleByStaffSpace(100) || h > ScaleByStaffSpace(300) || w < ScaleByStaffSpace(500) || w <= 0)
        return 0;
    ColumnRuns* pCols = nullptr;
    EngineAllocOrThrow(&pCols, EngineByteCount(w, sizeof(ColumnRuns)));
    long long nTotal = 0;
    for (int x = 0; x < w; ++x) {
        int y = 0;
        while (y < h) {
            while (y < h && !GetPieceBit(pPiece, y, x))
                ++y;
            if (y >= h)
                break;
            int nStart = y;
            while (y < h && GetPieceBit(pPiece, y, x))
                ++y;
            if (pCols[x].nCount < 4) {
                pCols[x].anStart[pCols[x].nCount] = nStart;
                pCols[x].anEnd[pCols[x].nCount] = y;
                pCols[x].nCount += 1;
            }
            ++nTotal;
        }
    }
    int nResult = 0;
    if (nTotal <= 3LL * w) {
        long long nWeighted = 0;
        long long nExtents = 0;
        for (int x = 0; x < w; ++x) {
            int e = pCols[x].nCount ? pCols[x].anEnd[pCols[x].nCount - 1] - pCols[x].anStart[0] : 0;
            nWeighted += static_cast<long long>(x) * e;
            nExtents += e;
        }
        int m = nExtents > 0 ? static_cast<int>((nWeighted + nExtents / 2) / nExtents) : 0;
        int bRight = m >= w / 2 ? 1 : 0;
        if (!bRight)
            for (int x = 0; x < w / 2; ++x) {
                ColumnRuns t = pCols[x];
                pCols[x] = pCols[w - 1 - x];
                pCols[w - 1 - x] = t;
            }
        if (CheckHairpinShape(pCols, w, h))
            nResult = bRight ? 1 : -1;
    }
    EngineFree(&pCols);
    return nResult;
}

void AddHairpin(const IMAGEPIECE* pPiece, int bOpensRight)
{
    Append(&gHairpins.pHairpins, &gHairpins.nHairpinNum, &gHairpins.nHairpinRoom,
           HairpinRecord{bOpensRight ? 1 : 0, pPiece->nTop + pPiece->nHeight / 2, pPiece->nLeft,
                         pPiece->nLeft + pPiece->nWidth});
}

void FindHairpins()
{
    for (int i = 0; i < GetImagePieceCount(); ++i) {
        IMAGEPIECE piece;
        GetImagePiece(i, &piece);
        int a = MeasureHairpin(&piece);
        if (a != 0)
            AddHairpin(&piece, a > 0);
    }
}

int GetHairpinCount()
{
    return gHairpins.nHairpinNum;
}

#define HAIRPIN_FIELD(name, field)                                                                           \
    int name(int i)                                                                                          \
    {                                                                                                        \
        OcrAssert(i >= 0 && i < gHairpins.nHairpinNum);                                                      \
        return gHairpins.pHairpins[i].field;                                                                 \
    }
HAIRPIN_FIELD(GetHairpinOpensRight, bOpensRight)
HAIRPIN_FIELD(GetHairpinRow, nRow)
HAIRPIN_FIELD(GetHairpinLeft, nLeft)
HAIRPIN_FIELD(GetHairpinRight, nRight)
#undef HAIRPIN_FIELD

void AddEndingFromRect(int nRow, int nLeft, int, int nWidth, int bFlag)
{
    Append(&gHairpins.pEndings, &gHairpins.nEndingNum, &gHairpins.nEndingRoom,
           HairpinRecord{bFlag, nRow, nLeft, nLeft + nWidth});
}

int GetEndingCount()
{
    return gHairpins.nEndingNum;
}

#define ENDING_FIELD(name, field)                                                                            \
    int name(int i)                                                                                          \
    {                                                                                                        \
        OcrAssert(i >= 0 && i < gHairpins.nEndingNum);                                                       \
        return gHairpins.pEndings[i].field;                                                                  \
    }
ENDING_FIELD(GetEndingFlag, bOpensRight)
ENDING_FIELD(GetEndingRow, nRow)
ENDING_FIELD(GetEndingLeft, nLeft)
ENDING_FIELD(GetEndingRight, nRight)
#undef ENDING_FIELD

void FreeHairpins()
{
    EngineFree(&gHairpins.pHairpins);
    gHairpins.nHairpinNum = 0;
    gHairpins.nHairpinRoom = 0;
}

void FreeEndings()
{
    EngineFree(&gHairpins.pEndings);
    gHairpins.nEndingNum = 0;
    gHairpins.nEndingRoom = 0;
}
