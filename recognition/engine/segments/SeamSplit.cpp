/*
 * Splits image pieces near the start of a staff in two along the top-to-bottom path that crosses
 * the fewest ink pixels. SplitPiecesAtSeams repeats SplitOnce on a piece until it refuses;
 * SplitOnce filters by size and place, trims thin ends, searches the path and tests both parts
 * before it adds a piece to the table. The pixels are read from a byte-per-pixel copy in
 * SeamScratch, so a piece's own bits can be overwritten meanwhile. Trimming stays in effect even
 * when the split is refused afterwards.
 */
#include "recognition/engine/segments/SeamSplit.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstring>

namespace {

// Lengths are in hundredths of a staff space: Sp(250) is two and a half spaces in pixels.
int Sp(int n)
{
    return ScaleByStaffSpace(n);
}

// The box must lie wholly between 2.5 and 10.5 spaces right of the staff's left end, but
// vertically it need only touch the band reaching 1.5 spaces beyond the outer lines.
bool IsNearStaffStart(const IMAGEPIECE& piece)
{
    for (int k = 0; k < GetStaffCount(); ++k) {
        int L = GetStaffLeft(k);
        if (piece.nLeft >= L + Sp(250) && piece.nLeft + piece.nWidth <= L + Sp(1050) &&
            piece.nTop + piece.nHeight >= GetStaffLineY(k, 0, L) - Sp(150) &&
            piece.nTop <= GetStaffLineY(k, 4, L) + Sp(150))
            return true;
    }
    return false;
}

bool IsCandidate(const IMAGEPIECE& piece)
{
    return piece.pdwBits != nullptr && piece.nWidth >= Sp(130) && piece.nWidth <= Sp(500) &&
           piece.nHeight >= Sp(200) && piece.nHeight <= Sp(550) && IsNearStaffStart(piece);
}

// Scratch of one piece: its pixels one byte each, and the path search.
struct SeamScratch
{
    uint8_t* pPixels = nullptr;
    int* pnCost = nullptr;
    int8_t* pnMove = nullptr;
    int* pnSeam = nullptr;

    // Covers the early returns and throws of SplitOnce, where later buffers may still be null.
    ~SeamScratch()
    {
        EngineFree(&pPixels);
        EngineFree(&pnCost);
        EngineFree(&pnMove);
        EngineFree(&pnSeam);
    }
};

void Unpack(const IMAGEPIECE& piece, uint8_t* pPixels)
{
    for (int r = 0; r < piece.nHeight; ++r) {
        for (int c = 0; c < piece.nWidth; ++c)
            pPixels[r * piece.nWidth + c] = static_cast<uint8_t>(GetPieceBit(&piece, r, c));
    }
}

// Fills pdwBits (zeroed first, h x w bits) from the byte pixels of the box nTop.., nLeft.. of size
// h x w, leaving out the pixels on the other side of the seam when one is given.
void FillBits(uint32_t* pdwBits, const uint8_t* pPixels, int nOldWidth, int nTop, int nLeft, int h, int w,
              const int* pnSeam, bool bLeftPart)
{
    // Bits are only ever set below, so a piece rewritten in place would otherwise keep old ink.
    std::memset(pdwBits, 0, static_cast<size_t>((w * h + 31) / 32) * 4);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            int nRow = nTop + r, nColumn = nLeft + c;
            if (!pPixels[nRow * nOldWidth + nColumn])
                continue;
            // The seam is indexed by rows and columns of the old box, not the new one; the seam's
            // own column goes to the right part.
            if (pnSeam && (bLeftPart ? nColumn >= pnSeam[nRow] : nColumn < pnSeam[nRow]))
                continue;
            // Rows follow each other without padding: with w = 40, row 2, column 5 is bit 85,
            // which is bit 21 of word 2.
            int i = r * w + c;
            pdwBits[i >> 5] |= 1u << (i & 31);
        }
    }
}

// Rewrites the piece in place as the given box of its pixels; the new box is never larger.
void RewritePiece(IMAGEPIECE* pPiece, const uint8_t* pPixels, int nOldWidth, int nTop, int nLeft, int h,
                  int w, const int* pnSeam, bool bLeftPart)
{
    FillBits(pPiece->pdwBits, pPixels, nOldWidth, nTop, nLeft, h, w, pnSeam, bLeftPart);
    pPiece->nTop += nTop;
    pPiece->nLeft += nLeft;
    pPiece->nHeight = h;
    pPiece->nWidth = w;
}

// Drops thin end columns; false when the piece is then too narrow to be split.
bool TrimThinEnds(IMAGEPIECE* pPiece, SeamScratch& scratch)
{
    int w = pPiece->nWidth, h = pPiece->nHeight;
    Unpack(*pPiece, scratch.pPixels);
    auto ColumnCount = [&](int c) {
        int n = 0;
        for (int r = 0; r < h; ++r)
            n += scratch.pPixels[r * w + c];
        return n;
    };
    int nFirst = 0, nLast = w - 1;
    // Peels the end column with less ink, the left one on a tie, until both ends hold at least
    // 0.75 space of ink or the width is down to one space.
    while (nLast - nFirst + 1 > Sp(100)) {
        int nLeftCount = ColumnCount(nFirst), nRightCount = ColumnCount(nLast);
        bool bLeft = nLeftCount <= nRightCount;
        if ((bLeft ? nLeftCount : nRightCount) >= Sp(75))
            break;
        if (bLeft)
            ++nFirst;
        else
            --nLast;
    }
    // Losing columns can also empty the top or bottom rows, so the height is fitted again; if no
    // ink is left the piece stays unchanged.
    if (nFirst > 0 || nLast < w - 1) {
        int nTop = -1, nBottom = -1;
        for (int r = 0; r < h; ++r) {
            for (int c = nFirst; c <= nLast; ++c) {
                if (scratch.pPixels[r * w + c]) {
                    if (nTop < 0)
                        nTop = r;
                    nBottom = r;
                    break;
                }
            }
        }
        if (nTop >= 0)
            RewritePiece(pPiece, scratch.pPixels, w, nTop, nFirst, nBottom - nTop + 1, nLast - nFirst + 1,
                         nullptr, true);
    }
    return pPiece->nWidth >= Sp(130);
}

// Inclusive bounds of the ink on one side of the seam; Width and Height mean something only when
// Empty is false.
struct PartBox
{
    int nTop = -1, nBottom = -1, nLeft = 0x7FFFFFFF, nRight = -1;
    bool Empty() const { return nTop < 0; }
    int Width() const { return nRight - nLeft + 1; }
    int Height() const { return nBottom - nTop + 1; }
};

// One attempt on piece j: true when it was split.
bool SplitOnce(int j, SeamKeepWholeFn pfnKeepWhole)
{
    if (!IsCandidate(gpImagePieces[j]))
        return false;
    IMAGEPIECE* pPiece = &gpImagePieces[j];
    int nArea = pPiece->nWidth * pPiece->nHeight;
    SeamScratch scratch;
    EngineAllocOrThrow(&scratch.pPixels, nArea);
    // Asked before trimming, so a piece kept whole is not altered.
    if (pfnKeepWhole) {
        Unpack(*pPiece, scratch.pPixels);
        if (pfnKeepWhole(*pPiece, scratch.pPixels))
            return false;
    }
    if (pPiece->nWidth > Sp(125) && !TrimThinEnds(pPiece, scratch))
        return false;

    int w = pPiece->nWidth, h = pPiece->nHeight;
    // The piece may have shrunk, which changes the row stride of the copy; the buffer sized for
    // the old area still suffices.
    Unpack(*pPiece, scratch.pPixels);
    // Keeps the seam off both ends. With w = 150 and Sp(80) = 80 the margin is 50 and C is 51, so
    // the seam may use columns 50 to 100.
    int nMargin = MinInt(Sp(80), w / 3);
    int C = w - 2 * nMargin + 1;
    if (C <= 0)
        return false;
    EngineAllocOrThrow(&scratch.pnCost, EngineByteCount(h * C, static_cast<int>(sizeof(int))));
    EngineAllocOrThrow(&scratch.pnMove, h * C);
    EngineAllocOrThrow(&scratch.pnSeam, EngineByteCount(h, static_cast<int>(sizeof(int))));
    const uint8_t* pPixels = scratch.pPixels;
    int* pnCost = scratch.pnCost;
    int8_t* pnMove = scratch.pnMove;
    for (int c = 0; c < C; ++c)
        pnCost[c] = pPixels[nMargin + c];
    // Each cell holds the least ink on a path from the top row, coming from straight above or one
    // column aside. Above costs of 2, 1, 1 give column 0 the move +1 and a cost of 1 plus its own
    // pixel. Ties prefer straight up.
    for (int r = 1; r < h; ++r) {
        const int* pAbove = pnCost + (r - 1) * C;
        for (int c = 0; c < C; ++c) {
            int nBest = pAbove[c], nMove = 0;
            if (c > 0 && pAbove[c - 1] < nBest) {
                nBest = pAbove[c - 1];
                nMove = -1;
            }
            if (c + 1 < C && pAbove[c + 1] < nBest) {
                nBest = pAbove[c + 1];
                nMove = 1;
            }
            pnCost[r * C + c] = nBest + pPixels[r * w + nMargin + c];
            pnMove[r * C + c] = static_cast<int8_t>(nMove);
        }
    }
    const int* pLast = pnCost + (h - 1) * C;
    int nEnd = 0;
    for (int c = 1; c < C; ++c) {
        if (pLast[c] < pLast[nEnd])
            nEnd = c;
    }
    // A path through more than two spaces' worth of ink pixels would cut through a symbol rather
    // than between two.
    if (pLast[nEnd] > Sp(200))
        return false;
    int* pnSeam = scratch.pnSeam;
    int c = nEnd;
    // Follows the stored moves upwards from the cheapest end, turning search columns into piece
    // columns.
    for (int r = h - 1; r >= 0; --r) {
        pnSeam[r] = nMargin + c;
        c += pnMove[r * C + c];
    }

    PartBox left, right;
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            if (!pPixels[r * w + x])
                continue;
            PartBox& box = x < pnSeam[r] ? left : right;
            if (box.nTop < 0)
                box.nTop = r;
            box.nBottom = r;
            box.nLeft = MinInt(box.nLeft, x);
            box.nRight = MaxInt(box.nRight, x);
        }
    }
    if (left.Empty() || right.Empty())
        return false;
    // A thin tall part is a stem or a bar line, not a symbol of its own.
    for (const PartBox* pBox : {&left, &right}) {
        if (pBox->Width() < Sp(80) && pBox->Height() > Sp(100))
            return false;
    }

    // A copy, because adding a piece may move the table and leave pPiece dangling.
    IMAGEPIECE whole = *pPiece;
    uint32_t* pdwRight = AddImagePiece(whole.nTop + right.nTop, whole.nLeft + right.nLeft, right.Height(),
                                       right.Width(), whole.nKind, whole.nSeq);
    FillBits(pdwRight, pPixels, w, right.nTop, right.nLeft, right.Height(), right.Width(), pnSeam, false);
    // The table may have moved.
    pPiece = &gpImagePieces[j];
    RewritePiece(pPiece, pPixels, w, left.nTop, left.nLeft, left.Height(), left.Width(), pnSeam, true);
    return true;
}

} // namespace

void SplitPiecesAtSeams(SeamKeepWholeFn pfnKeepWhole)
{
    if (GetStaffCount() == 0)
        return;
    // The count is read anew each round, so appended right parts are examined too. With a margin
    // above zero both parts are narrower than the whole, which ends the repetition.
    for (int j = 0; j < gpImagePiecesCount; ++j) {
        while (SplitOnce(j, pfnKeepWhole)) {
        }
    }
}
