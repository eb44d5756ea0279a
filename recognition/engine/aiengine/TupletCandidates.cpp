/*
 * Builds the table of page boxes that may be tuplet numbers and uses it to clear other pieces off
 * the staves. The text step has to run first, because it frees the old table and allocates the new
 * one; the size step then adds pieces that are not yet in it, and the removal step spares the
 * classifier pieces that lie at a candidate. Brackets take a separate path: thin beam lines become
 * boxes, which are then matched to the candidates. These steps share one per-thread state, where a
 * null table pointer means there are no candidates.
 */
#include "recognition/engine/aiengine/TupletCandidates.h"

#include "recognition/engine/core/EngineLog.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/SegmentListOps.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/TextLines.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr int kMinSize = 60; // hundredths of the nearest staff's space
constexpr int kMaxSize = 150;
constexpr int kStaveMargin = 150;      // hundredths of the page's staff space
constexpr int kDuplicateDistance = 10; // pixels

constexpr int kBracketRoom = 1000;
constexpr int kBracketBeamLines = 1500;

// The table pointer is owned here and released through FreeTripletCandidates. The count can
// outlive the table, so code has to test the pointer before it trusts nCount.
struct TripletTables
{
    TripletCandidate* pCandidates = nullptr;
    int nCount = 0;
    std::vector<TupletRect> brackets;
};
thread_local TripletTables gTriplets;

// Keeps the low 16 bits, so a page coordinate above 32767 does not survive: 40000 would come back
// as -25536.
int16_t Cut16(int n)
{
    return static_cast<int16_t>(n);
}

// Returns false and drops the candidate when there is no table or its 500 places are taken. The
// record is cleared first, so the match flag and both bracket boxes start out empty.
bool AddCandidate(int nNumber, bool bRead, int nTop, int nLeft, int nBottom, int nRight)
{
    if (!gTriplets.pCandidates || gTriplets.nCount >= kTripletCandidateRoom)
        return false;
    TripletCandidate& c = gTriplets.pCandidates[gTriplets.nCount++];
    c = TripletCandidate{};
    c.nNumber = nNumber;
    c.bRead = bRead ? 1 : 0;
    c.rect = TupletRect{Cut16(nTop), Cut16(nLeft), Cut16(nBottom), Cut16(nRight)};
    return true;
}

// Compares top left corners only, and both offsets must be under ten pixels: 9 across and 9 down
// is a hit, 10 across is not. It reads the table without testing the pointer, so callers check
// that first.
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
    // The staff module's own nearness test, once a staff is there to be near.
    return GetNearestStaff(y, x) >= 0 && IsPointNearStaff(y, x, nMargin);
}

bool IsOnStaffOrBeside(int y, int x)
{
    if (gnStaffNum <= 0)
        return false;
    const int s = GetNearestStaff(y, x);
    if (s < 0)
        return false;
    // The line heights are taken at this x, so a slanted staff is followed along its length.
    if (y >= GetStaffLineY(s, 0, x) && y <= GetStaffLineY(s, 4, x))
        return true;
    const int nRight = GetStaffRight(s);
    const int nHeight = GetStaffLineY(s, 4, nRight) - GetStaffLineY(s, 0, nRight);
    // Here y plays no part: a point far above the staff still counts when it is left of the start.
    // With ends at 100 and 2000 and a height of 80, x up to 100 or from 2080 on passes, while 2001
    // to 2079 does not.
    return x <= GetStaffLeft(s) || x >= nRight + nHeight;
}

void FindTripletCandidatesFromTexts()
{
    // Freeing first lets the step run again for another page without leaking the old table. It
    // leaves the count as it was, which is why the count is reset below.
    FreeTripletCandidates();
    gTriplets.pCandidates = new (std::nothrow) TripletCandidate[kTripletCandidateRoom]();
    gTriplets.nCount = 0;
    gTriplets.brackets.clear();
    if (!gTriplets.pCandidates || gnStaffNum <= 0)
        return;
    // Both limits come from staff 0, whichever staff the word is near, and both are exclusive:
    // with a space of 20 pixels a word must be 17 to 23 wide.
    const int nMinWidth = ScaleByStaffSpaceOf(0, 80);
    const int nMaxWidth = ScaleByStaffSpaceOf(0, 120);
    for (int a = 0; a < gIndividuals.nLineNum && gIndividuals.pstLines; ++a) {
        const TextLine& line = gIndividuals.pstLines[a];
        if (line.nWordNum <= 0 || !line.pstWord)
            continue;
        // Only the first character of the line's first word is looked at; what follows it is held
        // back only by the width limit.
        const TextWord& area = line.pstWord[0];
        const char c = area.szText[0];
        if (c < '2' || c > '9')
            continue;
        const int nWidth = area.nRight - area.nLeft;
        if (nWidth <= nMinWidth || nWidth >= nMaxWidth)
            continue;
        for (int p = 0; p < gpImagePiecesCount; ++p) {
            const IMAGEPIECE& piece = gpImagePieces[p];
            // The word must share its left and right edges exactly with an image piece and start
            // within that piece's height. The piece's box is stored rather than the word's, so the
            // size step later finds the same corner and does not add the piece twice. A word
            // without such a piece adds nothing.
            if (piece.nLeft != area.nLeft || piece.nLeft + piece.nWidth != area.nRight ||
                area.nTop < piece.nTop || area.nTop > piece.nTop + piece.nHeight)
                continue;
            AddCandidate(c - '0', true, piece.nTop, piece.nLeft, piece.nTop + piece.nHeight,
                         piece.nLeft + piece.nWidth);
            break;
        }
    }
}

void FindTripletCandidatesFromInsideStavePieces()
{
    if (!gTriplets.pCandidates || gnStaffNum <= 0)
        return;
    // The sizes any staff's space allows: a piece outside them fails the size test whichever staff is
    // nearest, so the specks of a noisy page are passed over before the four staff lookups.
    int nLeastMin = INT_MAX, nMostMax = INT_MIN;
    for (int s = 0; s < gnStaffNum; ++s) {
        nLeastMin = MinInt(nLeastMin, ScaleByStaffSpaceOf(s, kMinSize));
        nMostMax = MaxInt(nMostMax, ScaleByStaffSpaceOf(s, kMaxSize));
    }
    for (int p = 0; p < gpImagePiecesCount; ++p) {
        const IMAGEPIECE& piece = gpImagePieces[p];
        if (piece.nWidth < nLeastMin || piece.nWidth > nMostMax || piece.nHeight < nLeastMin ||
            piece.nHeight > nMostMax)
            continue;
        const int l = piece.nLeft, t = piece.nTop;
        const int r = l + piece.nWidth, b = t + piece.nHeight;
        // One corner within the margin is enough, so a number that only partly reaches the staff's
        // surroundings is still considered.
        if (!IsNearStaveWithMargin(t, l, kStaveMargin) && !IsNearStaveWithMargin(t, r, kStaveMargin) &&
            !IsNearStaveWithMargin(b, l, kStaveMargin) && !IsNearStaveWithMargin(b, r, kStaveMargin))
            continue;
        const int s = GetNearestStaff(t, l);
        const int nMin = ScaleByStaffSpaceOf(s, kMinSize);
        const int nMax = ScaleByStaffSpaceOf(s, kMaxSize);
        if (piece.nWidth < nMin || piece.nWidth > nMax || piece.nHeight < nMin || piece.nHeight > nMax)
            continue;
        // The height test guards the division. A piece 15 wide and 30 high has aspect 0.5 and
        // stays; one 14 wide is dropped.
        if (piece.nHeight >= 1) {
            const double dAspect = static_cast<double>(piece.nWidth) / piece.nHeight;
            if (dAspect < 0.5 || dAspect > 2.0)
                continue;
        }
        // A digit already read from text keeps its own number here; without this test the same
        // piece would be entered again as a 3.
        if (IsAtCandidate(l, t))
            continue;
        AddCandidate(3, false, t, l, b, r);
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
    // Runs from the last piece down, so that closing the gap after a removal cannot shift an index
    // still to be visited.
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
        // The ten pixel tolerance allows for small differences between the classifier's box and
        // the candidate's. Without a table nothing counts as a candidate, so every piece on a
        // staff goes.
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

// May be called twice in a row, since deleting a null pointer does nothing. Pointers from
// GetTripletCandidates are dead after this.
void FreeTripletCandidates()
{
    delete[] gTriplets.pCandidates;
    gTriplets.pCandidates = nullptr;
    gTriplets.brackets.clear();
    gTriplets.brackets.shrink_to_fit();
}

int CollectTupletBrackets()
{
    gTriplets.brackets.clear();
    if (gnStaffNum <= 0)
        return 0;
    const int n = MinInt(gBeamLines.nBeamlineNum, kBracketBeamLines);
    for (int i = 0; i < n && static_cast<int>(gTriplets.brackets.size()) < kBracketRoom; ++i) {
        const BeamLine& b = gBeamLines.pstBeamLine[i];
        // The staff nearest to the line's midpoint sets the scale for the limits below.
        const int nStaff = GetNearestStaff((b.y1 + b.y2) / 2, (b.x1 + b.x2) / 2);
        if (nStaff < 0)
            continue;
        // The shift drops ten fractional bits, so a stored 5120 is 5 pixels. With a space of 20, a
        // line passes when it is under 8 thick and 21 to 79 long.
        const int t = b.nThickness >> 10;
        const int nLength = std::abs(b.x2 - b.x1);
        if (t >= ScaleByStaffSpaceOf(nStaff, 40) || nLength <= ScaleByStaffSpaceOf(nStaff, 100) ||
            nLength >= ScaleByStaffSpaceOf(nStaff, 400))
            continue;
        const int h = t / 2;
        gTriplets.brackets.push_back(TupletRect{Cut16(MinInt(b.y1, b.y2) - h), Cut16(MinInt(b.x1, b.x2)),
                                                Cut16(MaxInt(b.y1, b.y2) + h), Cut16(MaxInt(b.x1, b.x2))});
    }
    return static_cast<int>(gTriplets.brackets.size());
}

// Uses the boxes gathered by CollectTupletBrackets, so that has to run first; with no boxes every
// candidate ends up with two empty ones. One bracket may be given to several candidates.
void MatchTupletBrackets()
{
    if (gnStaffNum <= 0)
        return;
    // The reach is measured in staff 0's space for all candidates and serves both across and up or
    // down.
    const int nReach = ScaleByStaffSpaceOf(0, 200);
    for (int k = 0; k < GetTripletCandidatesCount(); ++k) {
        TripletCandidate& c = gTriplets.pCandidates[k];
        c.rectBracketAbove = c.rectBracketBelow = TupletRect{};
        const int nCentre = (c.rect.nLeft + c.rect.nRight) / 2;
        int nAbove = INT_MAX, nBelow = INT_MAX;
        for (const TupletRect& b : gTriplets.brackets) {
            if (std::abs((b.nLeft + b.nRight) / 2 - nCentre) > nReach)
                continue;
            // A negative distance means the bracket is not on that side. For a number from 300 to
            // 330 and a bracket from 270 to 275, dAbove is 25 and dBelow is -60, so it can only be
            // the one above. At equal distances the earlier bracket stays.
            const int dAbove = c.rect.nTop - b.nBottom;  // bracket over the number
            const int dBelow = b.nTop - c.rect.nBottom;  // bracket under it
            if (dAbove >= 0 && dAbove <= nReach && dAbove < nAbove) {
                nAbove = dAbove;
                c.rectBracketAbove = b;
            }
            if (dBelow >= 0 && dBelow <= nReach && dBelow < nBelow) {
                nBelow = dBelow;
                c.rectBracketBelow = b;
            }
        }
    }
}

bool GetTupletRatio(int nNumber, int* pnInTimeOf, int* pnPlayed)
{
    // Indexed by the tuplet number, with unused entries for 0 and 1: 5 gives five in the time of
    // 4, and 2 gives two in the time of 3. When the number is out of range, the outputs are left
    // unwritten.
    static const int kInTimeOf[12] = {0, 0, 3, 2, 3, 4, 4, 4, 6, 8, 8, 8};
    if (nNumber < 2 || nNumber > 11)
        return false;
    *pnInTimeOf = kInTimeOf[nNumber];
    *pnPlayed = nNumber;
    return true;
}
