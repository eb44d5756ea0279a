#include "recognition/engine/aiengine/TupletCandidates.h"

#include "recognition/engine/core/EngineLog.h"
#include "recognition/engine/image/ImageComponents.h"
#include "recognition/engine/image/SegmentListOps.h"
#include "recognition/engine/image/Segmentation.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/TextLines.h"

#include <cstdlib>
#include <new>

namespace {

constexpr int kMinSize = 60; // hundredths of the nearest staff's space
constexpr int kMaxSize = 150;
constexpr int kStaveMargin = 150;      // hundredths of the page's staff space
constexpr int kDuplicateDistance = 10; // pixels

struct TripletTables
{
    TripletCandidate* pCandidates = nullptr;
    int nCount = 0;
};
TripletTables gTriplets;

int16_t Cut16(int n)
{
    return static_cast<int16_t>(n);
}

bool AddCandidate(int nNumber, int nTop, int nLeft, int nBottom, int nRight)
{
    if (!gTriplets.pCandidates || gTriplets.nCount >= kTripletCandidateRoom)
        return false;
    TripletCandidate& c = gTriplets.pCandidates[gTriplets.nCount++];
    c = TripletCandidate{};
    c.nNumber = nNumber;
    c.rect = TupletRect{Cut16(nTop), Cut16(nLeft), Cut16(nBottom), Cut16(nRight)};
    return true;
}

bool IsAtCandidate(int nLeft, int nTop)
{
    for (int k = 0; k < gTriplets.nCount; ++k) {
        const TupletRect& r = gTriplets.pCandidates[k].rect;
        if (std::abs(r.nLeft - nLeft) < kDuplicateDistance && std::abs(r.nTop - nTop) < kDuplicateDistance)
            return true;
    }
    return false;
}

} // namespace

bool IsNearStaveWithMargin(int y, int x, int nMargin)
{
    if (gnStaffNum <= 0)
        return false;
    const int s = GetNearestStaff(y, x);
    if (s < 0)
        return false;
    const int nPad = ScaleByStaffSpace(nMargin);
    return y >= GetStaffLineY(s, 0, x) - nPad && y <= GetStaffLineY(s, 4, x) + nPad && x >= GetStaffLeft(s) &&
           x <= GetStaffRight(s);
}

bool IsOnStaffOrBeside(int y, int x)
{
    if (gnStaffNum <= 0)
        return false;
    const int s = GetNearestStaff(y, x);
    if (s < 0)
        return false;
    if (y >= GetStaffLineY(s, 0, x) && y <= GetStaffLineY(s, 4, x))
        return true;
    const int nRight = GetStaffRight(s);
    const int nHeight = GetStaffLineY(s, 4, nRight) - GetStaffLineY(s, 0, nRight);
    return x <= GetStaffLeft(s) || x >= nRight + nHeight;
}

void FindTripletCandidatesFromTexts()
{
    FreeTripletCandidates();
    gTriplets.pCandidates = new (std::nothrow) TripletCandidate[kTripletCandidateRoom]();
    gTriplets.nCount = 0;
    if (!gTriplets.pCandidates || gnStaffNum <= 0)
        return;
    const int nMinWidth = ScaleByStaffSpaceOf(0, 80);
    const int nMaxWidth = ScaleByStaffSpaceOf(0, 120);
    for (int a = 0; a < gIndividuals.nLineNum && gIndividuals.pstLines; ++a) {
        const TextLine& line = gIndividuals.pstLines[a];
        if (line.nWordNum <= 0 || !line.pstWord)
            continue;
        const TextWord& area = line.pstWord[0];
        const char c = area.szText[0];
        if (c < '2' || c > '9')
            continue;
        const int nWidth = area.nRight - area.nLeft;
        if (nWidth <= nMinWidth || nWidth >= nMaxWidth)
            continue;
        for (int p = 0; p < gpImagePiecesCount; ++p) {
            const IMAGEPIECE& piece = gpImagePieces[p];
            if (piece.nLeft != area.nLeft || piece.nLeft + piece.nWidth != area.nRight ||
                area.nTop < piece.nTop || area.nTop > piece.nTop + piece.nHeight)
                continue;
            AddCandidate(c - '0', piece.nTop, piece.nLeft, piece.nTop + piece.nHeight,
                         piece.nLeft + piece.nWidth);
            break;
        }
    }
}

void FindTripletCandidatesFromInsideStavePieces()
{
    if (!gTriplets.pCandidates || gnStaffNum <= 0)
        return;
    for (int p = 0; p < gpImagePiecesCount; ++p) {
        const IMAGEPIECE& piece = gpImagePieces[p];
        const int l = piece.nLeft, t = piece.nTop;
        const int r = l + piece.nWidth, b = t + piece.nHeight;
        if (!IsNearStaveWithMargin(t, l, kStaveMargin) && !IsNearStaveWithMargin(t, r, kStaveMargin) &&
            !IsNearStaveWithMargin(b, l, kStaveMargin) && !IsNearStaveWithMargin(b, r, kStaveMargin))
            continue;
        const int s = GetNearestStaff(t, l);
        const int nMin = ScaleByStaffSpaceOf(s, kMinSize);
        const int nMax = ScaleByStaffSpaceOf(s, kMaxSize);
        if (piece.nWidth < nMin || piece.nWidth > nMax || piece.nHeight < nMin || piece.nHeight > nMax)
            continue;
        if (piece.nHeight >= 1) {
            const double dAspect = static_cast<double>(piece.nWidth) / piece.nHeight;
            if (dAspect < 0.5 || dAspect > 2.0)
                continue;
        }
        if (IsAtCandidate(l, t))
            continue;
        AddCandidate(3, t, l, b, r);
    }
    qCDebug(lcEngine) << "[FindTripletCandidatesFromInsideStavePieces] pieces" << gpImagePiecesCount
                      << "staves" << gnStaffNum << "margin" << kStaveMargin << "candidates"
                      << gTriplets.nCount;
}

void RemoveNonTripletPiecesFromStaves()
{
    if (!gpSemPageSymbols || !gpSemPageSymbols->pPieces)
        return;
    const int nBefore = gpSemPageSymbols->nPieceCount;
    int nRemoved = 0, nKept = 0, nOutside = 0;
    for (int i = gpSemPageSymbols->nPieceCount - 1; i >= 0; --i) {
        const SEMBitmapPiece& piece = gpSemPageSymbols->pPieces[i];
        const int x = piece.x, y = piece.y;
        const int w = piece.image.GetWidth(), h = piece.image.GetHeight();
        const bool bOnStaff = IsOnStaffOrBeside(y, x) || IsOnStaffOrBeside(y, x + w) ||
                              IsOnStaffOrBeside(y + h, x) || IsOnStaffOrBeside(y + h, x + w);
        if (!bOnStaff) {
            ++nOutside;
            continue;
        }
        if (gTriplets.pCandidates && IsAtCandidate(x, y)) {
            ++nKept;
            continue;
        }
        RemoveBitmapPiece(i);
        ++nRemoved;
    }
    qCDebug(lcEngine) << "[RemoveNonTripletPiecesFromStaves] before" << nBefore << "candidates"
                      << gTriplets.nCount << "removed" << nRemoved << "kept" << nKept << "outside" << nOutside
                      << "after" << gpSemPageSymbols->nPieceCount;
}

const TripletCandidate* GetTripletCandidates()
{
    return gTriplets.pCandidates;
}

int GetTripletCandidatesCount()
{
    // A freed table has no candidates to read, whatever count it had.
    return gTriplets.pCandidates ? gTriplets.nCount : 0;
}

void FreeTripletCandidates()
{
    delete[] gTriplets.pCandidates;
    gTriplets.pCandidates = nullptr;
}
