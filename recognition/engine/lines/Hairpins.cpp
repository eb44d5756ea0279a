/*
 * Recognises wedge-shaped image pieces and keeps them, next to ending lines, in two growing lists
 * of one record form. FindHairpins walks the image pieces, MeasureHairpin reduces each to vertical
 * runs per column and decides which end is wide, CheckHairpinShape tests those runs against two
 * straight legs, and accepted pieces reach the list through AddHairpin. Both lists are
 * thread-local, so finding, reading and freeing have to happen on the same thread.
 */
#include "recognition/engine/lines/Hairpins.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/staff/StaffTable.h"

#include <vector>

namespace {

// Owns its block: the first nCount records are filled, nRoom is how many fit.
struct HairpinList
{
    HairpinRecord* pstRecords = nullptr;
    int nCount = 0;
    int nRoom = 0;
};
thread_local HairpinList gHairpins;
thread_local HairpinList gEndings;

// Grows the block by kHairpinGrowth records when it is full. Growing may move the block, so a
// reference obtained from At must not be held across a call.
void Append(HairpinList* pList, const HairpinRecord& record)
{
    if (!pList->pstRecords || pList->nCount >= pList->nRoom) {
        int nRoom = pList->nRoom + kHairpinGrowth;
        if (pList->pstRecords)
            EngineResizeOrThrow(&pList->pstRecords, pList->nRoom, nRoom,
                                static_cast<int>(sizeof(HairpinRecord)));
        else
            EngineAllocOrThrow(&pList->pstRecords, nRoom * static_cast<int>(sizeof(HairpinRecord)));
        // Raised only once the allocation has returned, so a throw leaves the old room on record.
        pList->nRoom = nRoom;
    }
    pList->pstRecords[pList->nCount++] = record;
}

const HairpinRecord& At(const HairpinList& list, int i)
{
    OcrAssert(i >= 0 && i < list.nCount && list.pstRecords != nullptr);
    return list.pstRecords[i];
}

// Resets count and room with the pointer, so the next Append allocates afresh.
void FreeList(HairpinList* pList)
{
    EngineFree(&pList->pstRecords);
    *pList = HairpinList{};
}

// Up to four vertical runs of one piece column: count, then (start, end) pairs.
struct PieceColumn
{
    // Runs are stored top to bottom and their ends are exclusive, so end minus start is the
    // height.
    int nRuns;
    int aStart[4];
    int aEnd[4];
};

// Expects the apex at column 0 and the wide end at the last column; MeasureHairpin mirrors the
// columns beforehand where needed.
bool CheckHairpinShape(const std::vector<PieceColumn>& columns, int nWidth, int nHeight)
{
    // The apex row: the mean run centre over the first eighth.
    int nSum = 0, nCount = 0;
    for (int i = 0; i <= nWidth / 8; ++i)
        for (int k = 0; k < columns[i].nRuns; ++k) {
            nSum += columns[i].aStart[k] + columns[i].aEnd[k];
            ++nCount;
        }
    if (nCount == 0)
        return false;
    // Each run added start plus end, twice its centre, hence the doubled divisor: runs 18 to 21
    // and 19 to 22 give 80 / 4 = 20.
    int c = RoundDiv(nSum, 2 * nCount);
    // The legs over the last eighth, carried on to the wide end.
    int U = 1, NU = 1, D = nHeight - 1, ND = 1;
    // Only columns with exactly two runs tell the upper leg from the lower. The starting values
    // above keep both divisors nonzero when no column qualifies.
    for (int i = 7 * nWidth / 8; i < nWidth; ++i) {
        if (columns[i].nRuns != 2)
            continue;
        U += (columns[i].aStart[0] - c) + (columns[i].aEnd[0] - c);
        NU += 2;
        D += (columns[i].aStart[1] - c) + (columns[i].aEnd[1] - c);
        ND += 2;
    }
    // The last eighth is centred at 15/16 of the width, so 16/15 carries the mean offset to the
    // full width: with the apex at row 40, an offset of -30 becomes -32 and the leg ends at row 8.
    int F = c + RoundDiv(16 * U, 15 * NU);
    int L = c + RoundDiv(16 * D, 15 * ND);
    if (L - F < 3 * nHeight / 4)
        return false;
    // The runs must follow the two straight legs from the apex.
    int nHits = 0;
    // Both legs are straight lines from the apex row: from row 40 to row 8 over 160 columns, the
    // upper one is at row 24 in column 80. A run that holds both lines, as near the apex, counts
    // twice.
    for (int i = 0; i < nWidth; ++i) {
        int u = c + RoundDiv((F - c) * i, nWidth);
        int l = c + RoundDiv((L - c) * i, nWidth);
        for (int k = 0; k < columns[i].nRuns; ++k) {
            if (columns[i].aStart[k] - 1 <= u && u <= columns[i].aEnd[k] + 1)
                ++nHits;
            if (columns[i].aStart[k] - 1 <= l && l <= columns[i].aEnd[k] + 1)
                ++nHits;
        }
    }
    // Two hits per column would be a perfect wedge; more than nine tenths of that is required, so
    // a width of 100 needs at least 181.
    return nHits > 9 * nWidth / 5;
}

} // namespace

// The size limits scale with the staff space, and they also guarantee that a piece without bits is
// turned away before any pixel is read.
int MeasureHairpin(const IMAGEPIECE& piece)
{
    const int nWidth = piece.nWidth;
    const int nHeight = piece.nHeight;
    if (nHeight < ScaleByStaffSpace(100) || nHeight > ScaleByStaffSpace(300) ||
        nWidth < ScaleByStaffSpace(500) || !piece.pdwBits)
        return 0;
    std::vector<PieceColumn> columns(static_cast<size_t>(nWidth));
    int nTotal = 0;
    for (int x = 0; x < nWidth; ++x) {
        PieceColumn& column = columns[static_cast<size_t>(x)];
        column.nRuns = 0;
        for (int y = 0; y < nHeight;) {
            if (!GetPieceBit(&piece, y, x)) {
                ++y;
                continue;
            }
            int nStart = y;
            while (y < nHeight && GetPieceBit(&piece, y, x))
                ++y;
            // Runs past the fourth are not stored but still count in nTotal, so a busy piece is
            // rejected on its real number of runs.
            if (column.nRuns < 4) {
                column.aStart[column.nRuns] = nStart;
                column.aEnd[column.nRuns] = y;
                ++column.nRuns;
            }
            ++nTotal;
        }
    }
    if (nTotal > 3 * nWidth)
        return 0; // too busy for two legs
    // Which end is wide: the extent-weighted mean column.
    int64_t nWeighted = 0, nExtents = 0;
    for (int x = 0; x < nWidth; ++x) {
        const PieceColumn& column = columns[static_cast<size_t>(x)];
        int nExtent = column.nRuns > 0 ? column.aEnd[column.nRuns - 1] - column.aStart[0] : 0;
        // Summed in 64 bits, since column times extent over a wide piece can outgrow an int.
        nWeighted += static_cast<int64_t>(x) * nExtent;
        nExtents += nExtent;
    }
    if (nExtents == 0)
        return 0;
    // Extent grows towards the wide end and pulls the mean there: a wedge 90 columns wide that
    // opens right has its mean near column 60, past the middle at 45.
    int m = static_cast<int>((nWeighted + nExtents / 2) / nExtents);
    bool bOpensRight = m >= nWidth / 2;
    if (!bOpensRight)
        for (int i = 0, j = nWidth - 1; i < j; ++i, --j)
            std::swap(columns[static_cast<size_t>(i)], columns[static_cast<size_t>(j)]);
    if (!CheckHairpinShape(columns, nWidth, nHeight))
        return 0;
    return bOpensRight ? 1 : -1;
}

// Stores the middle row of the box and an exclusive right column: left 40 and width 100 give right
// 140.
void AddHairpin(const IMAGEPIECE& piece, int bOpensRight)
{
    Append(&gHairpins,
           {bOpensRight, piece.nTop + piece.nHeight / 2, piece.nLeft, piece.nLeft + piece.nWidth});
}

void FindHairpins()
{
    // The re-segmentation after staff-line removal appends its own copy of every piece to the list, so one
    // printed hairpin can be met twice: a piece of a found hairpin's box and opening is that same ink.
    auto alreadyFound = [](const IMAGEPIECE& piece, int bOpensRight) {
        const HairpinRecord wanted{bOpensRight, piece.nTop + piece.nHeight / 2, piece.nLeft,
                                   piece.nLeft + piece.nWidth};
        for (int h = 0; h < gHairpins.nCount; ++h) {
            const HairpinRecord& found = gHairpins.pstRecords[h];
            // Equality is exact, so a copy shifted by a single column would be added as a second
            // hairpin.
            if (found.bOpensRight == wanted.bOpensRight && found.nRow == wanted.nRow &&
                found.nLeft == wanted.nLeft && found.nRight == wanted.nRight)
                return true;
        }
        return false;
    };
    const int n = GetImagePieceCount();
    for (int i = 0; i < n; ++i) {
        IMAGEPIECE piece;
        GetImagePiece(i, &piece);
        const int a = MeasureHairpin(piece);
        if (a != 0 && !alreadyFound(piece, a > 0 ? 1 : 0))
            AddHairpin(piece, a > 0 ? 1 : 0);
    }
}

int GetHairpinCount()
{
    return gHairpins.nCount;
}

int GetHairpinOpensRight(int i)
{
    return At(gHairpins, i).bOpensRight;
}

int GetHairpinRow(int i)
{
    return At(gHairpins, i).nRow;
}

int GetHairpinLeft(int i)
{
    return At(gHairpins, i).nLeft;
}

int GetHairpinRight(int i)
{
    return At(gHairpins, i).nRight;
}

int GetEndingCount()
{
    return gEndings.nCount;
}

int GetEndingFlag(int i)
{
    return At(gEndings, i).bOpensRight;
}

int GetEndingRow(int i)
{
    return At(gEndings, i).nRow;
}

int GetEndingLeft(int i)
{
    return At(gEndings, i).nLeft;
}

int GetEndingRight(int i)
{
    return At(gEndings, i).nRight;
}

// The height is ignored; nFlag goes into the field that holds the opening side for hairpins.
void AddEndingFromRect(int nRow, int nLeft, int, int nWidth, int nFlag)
{
    Append(&gEndings, {nFlag, nRow, nLeft, nLeft + nWidth});
}

// nLastColumn is inclusive, unlike the stored right edge: columns 10 to 19 are kept as 10 and 20.
void AddEndingFromPoint(int nRow, int nColumn, int nLastColumn, int nFlag)
{
    Append(&gEndings, {nFlag, nRow, nColumn, nLastColumn + 1});
}

void FreeHairpins()
{
    FreeList(&gHairpins);
}

void FreeEndings()
{
    FreeList(&gEndings);
}
