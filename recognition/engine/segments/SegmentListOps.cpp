#include "recognition/engine/segments/SegmentListOps.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/segments/StemReachIndex.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstring>
#include <vector>

namespace {

SEMPageSymbols& Page()
{
    OcrAssert(gpSemPageSymbols != nullptr);
    return *gpSemPageSymbols;
}

SEMBitmapPiece& Piece(int nIndex)
{
    SEMPageSymbols& page = Page();
    OcrAssert(nIndex >= 0 && nIndex < page.nPieceCount);
    return page.pPieces[nIndex];
}

struct PieceBox
{
    int x, y, w, h;
};

PieceBox BoxOf(int nIndex)
{
    const SEMBitmapPiece& piece = Piece(nIndex);
    return {piece.x, piece.y, piece.image.GetWidth(), piece.image.GetHeight()};
}

bool Within(int v, int lo, int hi)
{
    return lo <= v && v <= hi;
}

bool IsDark(const CxImage& image, int x, int y)
{
    RGBQUAD colour = image.GetPixelColor(x, y);
    return colour.rgbRed + colour.rgbGreen + colour.rgbBlue < 384;
}

// The column index of the innermost live StemPieceIndexScope, or null.
thread_local StemReachIndex* gpStemPieceIndex = nullptr;

} // namespace

StemPieceIndexScope::StemPieceIndexScope()
{
    if (!gpStemPieceIndex) {
        gpStemPieceIndex = new StemReachIndex;
        m_bOwner = true;
    }
}

StemPieceIndexScope::~StemPieceIndexScope()
{
    if (m_bOwner) {
        delete gpStemPieceIndex;
        gpStemPieceIndex = nullptr;
    }
}

void RemoveBitmapPiece(int nIndex)
{
    SEMPageSymbols& page = Page();
    OcrAssert(nIndex >= 0 && nIndex < page.nPieceCount);
    if (gpStemPieceIndex)
        gpStemPieceIndex->OnRemove(page, nIndex);
    int nLast = page.nPieceCount - 1;
    if (nIndex != nLast) {
        page.pPieces[nIndex].x = page.pPieces[nLast].x;
        page.pPieces[nIndex].y = page.pPieces[nLast].y;
        page.pPieces[nIndex].image = page.pPieces[nLast].image;
    }
    page.pPieces[nLast].image.Destroy();
    page.nPieceCount = nLast;
}

void RemoveBitmapPieceKeepIndex(int16_t* pnList, int nListCount, int nIndex)
{
    int nLast = Page().nPieceCount - 1;
    RemoveBitmapPiece(nIndex);
    for (int k = 0; k < nListCount && pnList; ++k) {
        if (pnList[k] == nLast)
            pnList[k] = static_cast<int16_t>(nIndex);
    }
}

bool BitmapPieceContains(int nIndex, int x, int y)
{
    PieceBox b = BoxOf(nIndex);
    return b.x <= x && x < b.x + b.w && b.y <= y && y < b.y + b.h;
}

bool IsSmallBitmapPiece(int nIndex)
{
    PieceBox b = BoxOf(nIndex);
    int nLimit = ScaleByStaffSpace(40);
    return b.w < nLimit && b.h < nLimit;
}

bool IsBoxedImage(const CxImage& image)
{
    // The test is symmetric top to bottom, so the image's stored row order does not matter.
    int w = image.GetWidth();
    int h = image.GetHeight();
    if (w < 40 || h < 40)
        return false;
    double dRatio = static_cast<double>(w) / h;
    if (dRatio < 0.45 || dRatio > 4.5)
        return false;
    int n = MinInt(w, h) / 8;
    n = MaxInt(1, MinInt(n, 3));
    int nTopColumns = 0, nBottomColumns = 0;
    for (int x = 0; x < w; ++x) {
        bool bTop = false, bBottom = false;
        for (int k = 0; k < n; ++k) {
            bTop = bTop || IsDark(image, x, k);
            bBottom = bBottom || IsDark(image, x, h - 1 - k);
        }
        nTopColumns += bTop;
        nBottomColumns += bBottom;
    }
    int nLeftRows = 0, nRightRows = 0;
    for (int y = 0; y < h; ++y) {
        bool bLeft = false, bRight = false;
        for (int k = 0; k < n; ++k) {
            bLeft = bLeft || IsDark(image, k, y);
            bRight = bRight || IsDark(image, w - 1 - k, y);
        }
        nLeftRows += bLeft;
        nRightRows += bRight;
    }
    int nColumnsNeeded = w * 35 / 100;
    int nRowsNeeded = h * 35 / 100;
    return nTopColumns >= nColumnsNeeded && nBottomColumns >= nColumnsNeeded && nLeftRows >= nRowsNeeded &&
           nRightRows >= nRowsNeeded;
}

bool IsInsideBoxedPiece(int nIndex)
{
    PieceBox a = BoxOf(nIndex);
    for (int k = 0; k < Page().nPieceCount; ++k) {
        if (k == nIndex)
            continue;
        PieceBox b = BoxOf(k);
        if (b.x <= a.x && b.y <= a.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h &&
            IsBoxedImage(Piece(k).image))
            return true;
    }
    return false;
}

void RemoveEnclosingPieces(int x1, int y1, int x2, int y2)
{
    for (int i = 0; i < Page().nPieceCount; ++i) {
        if (!BitmapPieceContains(i, x1, y1) || !BitmapPieceContains(i, x2, y2))
            continue;
        if (IsBoxedImage(Piece(i).image) || IsInsideBoxedPiece(i))
            continue;
        RemoveBitmapPiece(i);
        --i;
    }
}

void RemovePiecesEnclosingTextAreas(const EngineRect* pAreas, int nAreaCount)
{
    for (int k = 0; k < nAreaCount; ++k) {
        const EngineRect& area = pAreas[k];
        RemoveEnclosingPieces(area.left + 2, area.top + 2, area.right - 2, area.bottom - 2);
    }
}

void RemovePiecesCrossingRow(int x1, int x2, int y)
{
    for (int i = 0; i < Page().nPieceCount; ++i) {
        PieceBox b = BoxOf(i);
        if (b.x >= x1 && b.x + b.w <= x2 && b.y <= y && y <= b.y + b.h) {
            RemoveBitmapPiece(i);
            --i;
        }
    }
}

namespace {

// Whether b stands as the next letter after a on the side (-1 left, +1 right): about a's height, no wider
// than two of it, level with a's middle row, its near edge within nGap columns of a's. Dots, accents and
// the long ink of slurs and lines are none. Italic letters lean into each other: a neighbour may reach
// over the edge, not across it.
bool IsNextLetter(const PieceBox& a, const PieceBox& b, int nSide, int nGap)
{
    const int nRow = a.y + a.h / 2;
    if (2 * b.h < a.h || b.h > 2 * a.h || b.w > 2 * a.h || b.y > nRow || b.y + b.h - 1 < nRow)
        return false;
    const int nCentre = b.x + b.w / 2;
    if (nSide < 0)
        return nCentre < a.x && b.x + b.w - 1 >= a.x - nGap && b.x + b.w - 1 <= a.x + nGap;
    return nCentre > a.x + a.w - 1 && b.x <= a.x + a.w - 1 + nGap && b.x >= a.x + a.w - 1 - nGap;
}

bool IsInAny(const PieceBox& b, const EngineRect* pSkip, int nSkip)
{
    const int cx = b.x + b.w / 2;
    const int cy = b.y + b.h / 2;
    for (int k = 0; pSkip && k < nSkip; ++k) {
        if (pSkip[k].left <= cx && cx <= pSkip[k].right && pSkip[k].top <= cy && cy <= pSkip[k].bottom)
            return true;
    }
    return false;
}

// A dynamic mark set beside a stem's free end, clear of the staff's lines (an "f" between the staves by a
// stem that rises to it, an "mf" under a stem that hangs down to it): its bold letters rise a space and a
// third to three, the one to four of them are wider than an accidental, a flag or a tuplet's figure, and
// their strokes fill a fifth of the box or more, where the arc of a slur or a tie and the line of a bracket
// fill a tenth or so. A head outside the staff, with its ledger line, is lower.
bool IsMarkClearOfStaff(int nIndex, int nTop, int nBottom, int sp)
{
    const PieceBox b = BoxOf(nIndex);
    if ((b.y + b.h - 1 >= nTop && b.y <= nBottom) || 3 * b.h < 4 * sp || b.h > 3 * sp || 2 * b.w < 3 * sp ||
        b.w > 6 * sp)
        return false;
    const CxImage& image = Piece(nIndex).image;
    long long nInk = 0;
    for (int y = 0; y < b.h; ++y) {
        for (int x = 0; x < b.w; ++x)
            nInk += IsDark(image, x, y);
    }
    return 5 * nInk >= static_cast<long long>(b.w) * b.h;
}

struct StemReach
{
    int x, y1, y2;
    int nTop, nBottom; // the staff's top and bottom lines at the stem
    int sp;
};

// Whether the piece belongs to the stem's chord; it depends on the piece's box alone, never on the
// other pieces, so the pieces may be judged in any order.
bool StemOwnsPiece(const StemAttachmentFlags& flags, const StemReach& s, int i)
{
    int x = s.x, y1 = s.y1, y2 = s.y2, nTop = s.nTop, nBottom = s.nBottom, sp = s.sp;
    PieceBox b = BoxOf(i);
    int cx = b.x + b.w / 2;
    int cy = b.y + b.h / 2;
    bool bHasColumn = b.x <= x && x <= b.x + b.w - 1;
    // Every test below wants the stem's column in the piece or the piece's centre within three staff
    // spaces of it; a noisy page holds thousands of specks that are neither, for every stem.
    if (!bHasColumn && sp >= 0 && !Within(cx, x - 3 * sp, x + 3 * sp))
        return false;
    bool bRemove = BitmapPieceContains(i, x, y1 + 2) && BitmapPieceContains(i, x, y2 - 2);
    if (!bRemove && y2 < nTop)
        bRemove = bHasColumn && b.y >= y2 && b.y + b.h - 1 <= nTop;
    if (!bRemove && y1 > nBottom)
        bRemove = bHasColumn && b.y >= nBottom && b.y + b.h - 1 <= y1;
    if (!bRemove)
        bRemove = Within(cx, x - 3 * sp, x + 3 * sp) && Within(cy, y1 - sp / 2, y2 + sp / 2) &&
                  !IsMarkClearOfStaff(i, nTop, nBottom, sp);
    if (!bRemove && flags.bSmallMark && IsSmallBitmapPiece(i)) {
        bool bBeside = flags.bLeftSide ? Within(cx, x - sp, x) : Within(cx, x, x + sp);
        bRemove = bBeside && Within(cy, y1 - 2 * sp, y2 + 2 * sp);
    }
    if (!bRemove && flags.bEndMark) {
        if (flags.bLeftSide) {
            int nFrom = MaxInt(nBottom, y2);
            bRemove = Within(cx, x - sp, x) && Within(cy, nFrom, nFrom + 3 * sp);
        } else {
            int nTo = MinInt(nTop, y1);
            bRemove = Within(cx, x, x + sp) && Within(cy, nTo - 3 * sp, nTo);
        }
    }
    if (!bRemove && flags.bWide) {
        bRemove =
            Within(cx, x - sp, x + sp) && Within(cy, MinInt(y1, nTop) - 3 * sp, MaxInt(y2, nBottom) + 3 * sp);
    }
    return bRemove;
}

// Removes the pieces at the ascending positions in the order the plain walk does: the walk removes
// at the first owned position, moves the last piece there and judges it at once, so an owned last
// piece is removed at that same position next and the list ends in the same order.
void RemoveOwnedPositions(std::vector<int>* pOwned)
{
    size_t nFront = 0;
    while (nFront < pOwned->size()) {
        int p = (*pOwned)[nFront];
        int nLast = Page().nPieceCount - 1;
        RemoveBitmapPiece(p);
        if (pOwned->back() == nLast && nLast != p)
            pOwned->pop_back();
        else
            ++nFront;
    }
}

} // namespace

bool HasWordBeside(const EngineRect& mark, const EngineRect* pSkip, int nSkip, int nGap)
{
    if (!gpSemPageSymbols || mark.bottom < mark.top || mark.right < mark.left)
        return false;
    const PieceBox a{mark.left, mark.top, mark.right - mark.left + 1, mark.bottom - mark.top + 1};
    const int n = Page().nPieceCount;
    for (int nSide : {-1, 1}) {
        for (int i = 0; i < n; ++i) {
            const PieceBox b = BoxOf(i);
            if (!IsNextLetter(a, b, nSide, nGap) || IsInAny(b, pSkip, nSkip))
                continue;
            // One letter beside the mark may be the rest of the dynamic ("fz", "sf"); two in a row are a word.
            for (int j = 0; j < n; ++j) {
                if (j != i && IsNextLetter(b, BoxOf(j), nSide, nGap) && !IsInAny(BoxOf(j), pSkip, nSkip))
                    return true;
            }
        }
    }
    return false;
}

void RemovePiecesAroundStem(const StemAttachmentFlags& flags, int x, int y1, int y2, int nStaff)
{
    StemReach s{x, y1, y2, GetStaffLineY(nStaff, 0, x), GetStaffLineY(nStaff, 4, x), ScaleByStaffSpace(100)};
    if (gpStemPieceIndex && s.sp >= 0) {
        SEMPageSymbols& page = Page();
        if (!gpStemPieceIndex->Matches(page, 3 * s.sp))
            gpStemPieceIndex->Build(page, 3 * s.sp);
        static thread_local std::vector<int> near;
        gpStemPieceIndex->PositionsNear(x, &near);
        std::vector<int> owned;
        for (int p : near)
            if (StemOwnsPiece(flags, s, p))
                owned.push_back(p);
        RemoveOwnedPositions(&owned);
        return;
    }
    for (int i = 0; i < Page().nPieceCount; ++i) {
        if (StemOwnsPiece(flags, s, i)) {
            RemoveBitmapPiece(i);
            --i;
        }
    }
}

bool ArePiecesClose(int i, int j)
{
    PieceBox a = BoxOf(i);
    PieceBox b = BoxOf(j);
    int nX = ScaleByStaffSpace(60);
    int nY = ScaleByStaffSpace(40);
    return a.x + a.w + nX >= b.x && b.x + b.w + nX >= a.x && a.y + a.h + nY >= b.y && b.y + b.h + nY >= a.y;
}

int CopyImageRows(const CxImage& image, int nBufferSize, uint8_t* pBuffer, int nRowLength)
{
    int nHeight = image.GetHeight();
    long long nSize = static_cast<long long>(nRowLength) * nHeight;
    if (!pBuffer || nRowLength < 0 || nBufferSize < nSize)
        return 0;
    int nStored = image.GetEffWidth();
    int nCopy = MinInt(nStored, nRowLength);
    for (int r = 0; r < nHeight; ++r) {
        uint8_t* pRow = pBuffer + static_cast<size_t>(r) * nRowLength;
        const uint8_t* pSource = image.GetBits(r);
        if (pSource && nCopy > 0)
            std::memcpy(pRow, pSource, static_cast<size_t>(nCopy));
        if (nRowLength > nCopy)
            std::memset(pRow + MaxInt(nCopy, 0), 0, static_cast<size_t>(nRowLength - MaxInt(nCopy, 0)));
    }
    return static_cast<int>(nSize);
}

void MergeBitmapPieces(int i, int j)
{
    // Piece i changes its box, which the stem index cannot follow.
    if (gpStemPieceIndex)
        gpStemPieceIndex->Clear();
    PieceBox a = BoxOf(i);
    PieceBox b = BoxOf(j);
    int nLeft = MinInt(a.x, b.x), nTop = MinInt(a.y, b.y);
    int nWidth = MaxInt(a.x + a.w, b.x + b.w) - nLeft;
    int nHeight = MaxInt(a.y + a.h, b.y + b.h) - nTop;
    int nRowBytes = PackedPieceRowBytes(nWidth);
    uint8_t* pUnion = nullptr;
    EngineAllocOrThrow(&pUnion, EngineByteCount(nRowBytes, nHeight));
    std::memset(pUnion, 0xFF, static_cast<size_t>(nRowBytes) * nHeight);

    // Black is palette index 0, a clear bit; both images are one bit per pixel.
    for (int nPiece : {i, j}) {
        const SEMBitmapPiece& piece = Piece(nPiece);
        const CxImage& image = piece.image;
        int w = image.GetWidth(), h = image.GetHeight();
        if (w <= 0 || h <= 0)
            continue;
        OcrAssert(image.GetBpp() == 1);
        int nSourceRow = (w + 7) / 8;
        uint8_t* pRows = nullptr;
        if (!EngineAlloc(&pRows, EngineByteCount(nSourceRow, h))) {
            EngineFree(&pUnion);
            ThrowEngineMemoryError();
        }
        CopyImageRows(image, nSourceRow * h, pRows, nSourceRow);
        int dx = piece.x - nLeft, dy = piece.y - nTop;
        for (int r = 0; r < h; ++r) {
            const uint8_t* pRow = pRows + static_cast<size_t>(r) * nSourceRow;
            uint8_t* pTarget = pUnion + static_cast<size_t>(r + dy) * nRowBytes;
            for (int c = 0; c < w; ++c) {
                if (!(pRow[c >> 3] & (0x80u >> (c & 7))))
                    pTarget[(c + dx) >> 3] &= static_cast<uint8_t>(~(0x80u >> ((c + dx) & 7)));
            }
        }
        EngineFree(&pRows);
    }
    SEMBitmapPiece& target = Piece(i);
    bool bMade = target.image.CreateFromArray(pUnion, nWidth, nHeight, 1, nRowBytes, false);
    EngineFree(&pUnion);
    if (!bMade)
        ThrowEngineMemoryError();
    target.x = nLeft;
    target.y = nTop;
    RemoveBitmapPiece(j);
}

void MergeClosePieces()
{
    int i = 0;
    while (i < Page().nPieceCount - 1) {
        bool bMerged = false;
        for (int j = i + 1; j < Page().nPieceCount; ++j) {
            if (ArePiecesClose(i, j)) {
                MergeBitmapPieces(i, j);
                bMerged = true;
                j = i; // examine i again from the start
            }
        }
        if (!bMerged && IsSmallBitmapPiece(i)) {
            RemoveBitmapPiece(i);
            continue;
        }
        ++i;
    }
}

void FindArpeggioCandidates()
{
    SEMPageSymbols& page = Page();
    EngineFree(&page.pArpeggios);
    page.nArpeggioCount = 0;
    if (gpImagePiecesCount == 0)
        return;
    EngineAllocOrThrow(&page.pArpeggios,
                       EngineByteCount(gpImagePiecesCount, static_cast<int>(sizeof(SEMArpeggio))));
    int nMinWidth = ScaleByStaffSpace(40), nMaxWidth = ScaleByStaffSpace(80);
    int nMinHeight = ScaleByStaffSpace(350);
    for (int i = 0; i < gpImagePiecesCount; ++i) {
        const IMAGEPIECE& piece = gpImagePieces[i];
        if (Within(piece.nWidth, nMinWidth, nMaxWidth) && piece.nHeight >= nMinHeight)
            page.pArpeggios[page.nArpeggioCount++] = {piece.nLeft, piece.nTop, piece.nHeight};
    }
}
