/*
 * Picks arpeggio signs and hairpin candidates out of the page's connected pieces by size and ink
 * distribution. For arpeggios, each image piece is unpacked to bytes, reduced to ink counts per
 * row and tested for waviness; accepted ones go into the page's symbol record. Hairpins are chosen
 * by bounding box and given a direction by comparing their left and right halves. FindArpeggios
 * must size its list before TestArpeggioPiece can add to it.
 */
#include "recognition/engine/aiengine/ShapeTests.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstdlib>

thread_local HairpinCandidate* gpstHairpinCandidate = nullptr;
thread_local int gnHairpinCandidateNum = 0;

namespace {

// Room of the arpeggio list, set when FindArpeggios sizes it.
thread_local int gnArpeggioRoom = 0;

// Longest run of consecutive rows 0 .. height - 2 whose ink count satisfies the test.
template <typename Test> int LongestRowRun(const std::vector<int>& profile, Test test)
{
    int nLongest = 0, nRun = 0;
    // Writing the bound as r + 1 < size leaves out the last row and also copes with an empty
    // profile, where size - 1 would wrap around.
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        nRun = test(profile[r]) ? nRun + 1 : 0;
        nLongest = MaxInt(nLongest, nRun);
    }
    return nLongest;
}

} // namespace

BytePiece MakeBytePiece(int nIndex)
{
    BytePiece piece;
    if (nIndex < 0 || nIndex >= gpImagePiecesCount || !gpImagePieces)
        return piece;
    const IMAGEPIECE& source = gpImagePieces[nIndex];
    if (!source.pdwBits || source.nWidth <= 0 || source.nHeight <= 0)
        return piece;
    piece.nWidth = source.nWidth;
    piece.nHeight = source.nHeight;
    piece.nLeft = source.nLeft;
    piece.nTop = source.nTop;
    piece.nRight = source.nLeft + source.nWidth - 1;
    piece.nBottom = source.nTop + source.nHeight - 1;
    // Bytes start as 1 for background, and set bits become 0 for ink, the value GetRowProfile
    // counts.
    piece.pixels.assign(static_cast<size_t>(source.nWidth) * static_cast<size_t>(source.nHeight), 1);
    for (int r = 0; r < source.nHeight; ++r)
        for (int c = 0; c < source.nWidth; ++c)
            if (GetPieceBit(&source, r, c))
                piece.pixels[static_cast<size_t>(r) * static_cast<size_t>(source.nWidth) +
                             static_cast<size_t>(c)] = 0;
    return piece;
}

std::vector<int> GetRowProfile(const BytePiece& piece)
{
    std::vector<int> profile(static_cast<size_t>(MaxInt(piece.nHeight, 0)), 0);
    for (int r = 0; r < piece.nHeight; ++r)
        for (int c = 0; c < piece.nWidth; ++c)
            if (piece.pixels[static_cast<size_t>(r) * static_cast<size_t>(piece.nWidth) +
                             static_cast<size_t>(c)] == 0)
                ++profile[static_cast<size_t>(r)];
    return profile;
}

void TestArpeggioPiece(const BytePiece& piece)
{
    // Sizes are in hundredths of a staff space: at 25 pixels a space the piece must be 12 to 24
    // pixels wide and at least 100 high.
    if (piece.nWidth < ScaleByStaffSpace(48) || piece.nWidth > ScaleByStaffSpace(96) ||
        piece.nHeight < ScaleByStaffSpace(400))
        return;
    const std::vector<int> profile = GetRowProfile(piece);
    // A row without ink means the shape is broken vertically, which rules it out.
    for (int n : profile)
        if (n == 0)
            return;
    // A straight stroke keeps one width for many rows; a wavy line does not.
    static const int kLongestAllowed[13] = {0, 0, 32, 32, 48, 56, 72, 72, 56, 56, 32, 32, 16};
    // At 25 pixels a space, j = 4 looks for rows with exactly 8 ink pixels and allows 12 of them
    // in succession; a 13th rejects the piece.
    for (int j = 2; j <= 12; ++j) {
        const int d = ScaleByStaffSpace(8 * j);
        if (LongestRowRun(profile, [d](int n) { return n == d; }) > ScaleByStaffSpace(kLongestAllowed[j]))
            return;
    }
    const int nThinLow = ScaleByStaffSpace(24), nThinHigh = ScaleByStaffSpace(40);
    // Catches strokes whose width wavers slightly and so slips past the exact counts: at 25 pixels
    // a space, 28 successive rows of 6 to 10 ink pixels are enough to reject.
    if (LongestRowRun(profile, [=](int n) { return n >= nThinLow && n <= nThinHigh; }) >=
        ScaleByStaffSpace(112))
        return;
    SEMPageSymbols* pPage = gpSemPageSymbols;
    // Without a list, or with a full one, the piece is dropped silently.
    if (!pPage || !pPage->pArpeggios || pPage->nArpeggioCount >= gnArpeggioRoom)
        return;
    pPage->pArpeggios[pPage->nArpeggioCount++] = SEMArpeggio{piece.nLeft, piece.nTop, piece.nHeight};
}

void FindArpeggios()
{
    SEMPageSymbols* pPage = gpSemPageSymbols;
    if (!pPage)
        return;
    EngineFree(&pPage->pArpeggios);
    pPage->nArpeggioCount = 0;
    gnArpeggioRoom = 0;
    // The loop below fills at most one slot per image piece, so nPieceCount slots stay free for
    // further TestArpeggioPiece calls.
    const int nRoom = MaxInt(gpImagePiecesCount, 0) + MaxInt(pPage->nPieceCount, 0);
    if (nRoom == 0)
        return;
    EngineAllocOrThrow(&pPage->pArpeggios, EngineByteCount(nRoom, static_cast<int>(sizeof(SEMArpeggio))));
    gnArpeggioRoom = nRoom;
    for (int i = 0; i < gpImagePiecesCount; ++i)
        TestArpeggioPiece(MakeBytePiece(i));
}

void RemoveDuplicateArpeggios()
{
    SEMPageSymbols* pPage = gpSemPageSymbols;
    if (!pPage || !pPage->pArpeggios)
        return;
    const int n = pPage->nArpeggioCount;
    int nKept = 0;
    for (int j = 0; j < n; ++j) {
        // Taken by value because the list is compacted in place. nKept never exceeds j, so the
        // entries still to be compared are not overwritten.
        const SEMArpeggio a = pPage->pArpeggios[j];
        bool bLaterTwin = false;
        for (int k = j + 1; k < n && !bLaterTwin; ++k) {
            const SEMArpeggio& b = pPage->pArpeggios[k];
            // Twins lie within one pixel horizontally and share at least one row. The last of them
            // survives, and chains collapse too: with overlapping rows, left edges 100, 101 and
            // 102 leave only 102.
            bLaterTwin =
                std::abs(b.nLeft - a.nLeft) <= 1 && ((a.nTop >= b.nTop && a.nTop <= b.nTop + b.nHeight - 1) ||
                                                     (b.nTop >= a.nTop && b.nTop <= a.nTop + a.nHeight - 1));
        }
        if (!bLaterTwin)
            pPage->pArpeggios[nKept++] = a;
    }
    pPage->nArpeggioCount = nKept;
}

uint8_t HairpinDirection(const CxImage& image)
{
    // Adds up, for each half, the distance from first to last ink pixel of every column, so the
    // empty space between the two arms counts as well. The middle column of an odd width belongs
    // to the right half.
    const int nWidth = image.GetWidth(), nHeight = image.GetHeight();
    long long nLeftCount = 0, nRightCount = 0;
    for (int x = 0; x < nWidth; ++x) {
        int nFirst = -1, nLast = -1;
        for (int y = 0; y < nHeight; ++y)
            if (image.GetPixelIndex(x, y) == 0) {
                if (nFirst < 0)
                    nFirst = y;
                nLast = y;
            }
        if (nFirst < 0)
            continue;
        (x < nWidth / 2 ? nLeftCount : nRightCount) += nLast - nFirst + 1;
    }
    const long long nDifference =
        nLeftCount > nRightCount ? nLeftCount - nRightCount : nRightCount - nLeftCount;
    // The halves must differ by a tenth of the box area. A 200 by 40 box needs 800; a wedge
    // opening evenly to the right has about 1000 on the left and 3000 on the right, so it passes.
    // The test for 0 matters for tiny boxes, whose tenth rounds down to 0.
    if (nDifference == 0 || nDifference < (static_cast<long long>(nWidth) * nHeight) / 10)
        return kHairpinUndecided;
    return nRightCount < nLeftCount ? kHairpinWiderLeft : kHairpinWiderRight;
}

void AnalyseHairpinPieces()
{
    FreeHairpinCandidates();
    const SEMPageSymbols* pPage = gpSemPageSymbols;
    if (!pPage || !pPage->pPieces || pPage->nPieceCount <= 0)
        return;
    const int nMinWidth = ScaleByStaffSpace(500);
    const int nLowHeight = ScaleByStaffSpace(80), nHighHeight = ScaleByStaffSpace(500);
    std::vector<int> selected;
    for (int i = 0; i < pPage->nPieceCount; ++i) {
        const CxImage& image = pPage->pPieces[i].image;
        // The limits are exclusive: wider than 5 staff spaces, and between 0.8 and 5 spaces high.
        if (image.IsValid() && image.GetWidth() > nMinWidth && image.GetHeight() > nLowHeight &&
            image.GetHeight() < nHighHeight)
            selected.push_back(i);
    }
    if (selected.empty())
        return;
    // Selecting first gives the exact count, so the table is allocated once and the loop below
    // cannot overrun it.
    const int nCount = static_cast<int>(selected.size());
    EngineAllocOrThrow(&gpstHairpinCandidate,
                       EngineByteCount(nCount, static_cast<int>(sizeof(HairpinCandidate))));
    for (int i : selected) {
        const SEMBitmapPiece& piece = pPage->pPieces[i];
        const int w = piece.image.GetWidth(), h = piece.image.GetHeight();
        gpstHairpinCandidate[gnHairpinCandidateNum++] = HairpinCandidate{
            piece.x, piece.y, piece.x + w - 1, piece.y + h - 1, HairpinDirection(piece.image)};
    }
}

void FreeHairpinCandidates()
{
    // The count is cleared together with the table, so a repeated analysis starts from index 0.
    EngineFree(&gpstHairpinCandidate);
    gnHairpinCandidateNum = 0;
}
