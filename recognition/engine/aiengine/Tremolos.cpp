/*
 * Picks tremolo strokes out of the beam lines and stores them in the systems of the last result
 * page. Data moves through three lists: candidates chosen by thickness, length and slope;
 * temporary records anchored to note heads, found through stems or directly; and the tremolo
 * arrays of the systems, in system coordinates. A last step removes duplicates there and folds
 * strokes that share columns into one mark with a count. FindTremolos drives all of it, so the
 * beam lines, column bars, note heads, object registry, staff table and the page's systems must
 * exist before it runs.
 */
#include "recognition/engine/aiengine/Tremolos.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/AIEngine.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Kinds for the object registry. Numbers found under kind 6 index gColBars.pstColBar, and those
// found under 4 and 5 index gNoteHeads.pstNote.
constexpr int kKindColBarTop = 6;
constexpr int kKindHeadLeft = 4;
constexpr int kKindHeadRight = 5;

// One staff space in page pixels, computed anew at each call because it depends on the current
// page.
int S()
{
    return ScaleByStaffSpace(100);
}

// Returns the number of hits and puts their array in *ppn. The caller owns that array and releases
// it with EngineFree, also when there are no hits.
int FindInRect(int nKind, int nLeft, int nTop, int nRight, int nBottom, int** ppn)
{
    tagRECT rect = {nLeft, nTop, nRight, nBottom};
    return FindObjectsInRect(nKind, &rect, ppn);
}

// Counts rows only, so a slant does not add to the length. The index is not checked here.
int BarLength(int i)
{
    const ColBar& b = gColBars.pstColBar[i];
    return b.nBottomY - b.nTopY;
}

// The record that a point relative to the system stands for: the deskewed result point less the
// system's origin.
SEMPoint MapPageToSystem(const SEMSystem& system, int y, int x)
{
    // The row comes first in this call, the column second. A result point at x 500, y 300 in a
    // system at left 200, top 250 becomes x 300, y 50.
    SEMPoint p = DeskewToResult(y, x);
    p.x -= system.nLeft;
    p.y -= system.nTop;
    return p;
}

// A removed mark stays in its array with a family count of -1, so code that walks the array has to
// test for it.
bool IsRemoved(const SEMTremol& t)
{
    return t.nFamilyCount == -1;
}

} // namespace

void GetTremoloCandidates()
{
    const int W = GetPageWidth(), H = GetPageHeight();
    // The page's line thickness, not the first staff's: a first staff printed heavier than the rest
    // would turn away strokes as thin as the page's other lines.
    const int t0 = GetAverageLinkHeight() >> 10;
    const int sp = S();
    int aLast[4] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    if (gBeamLines.nBeamlineNum > 0) {
        const BeamLine& b = gBeamLines.pstBeamLine[gBeamLines.nBeamlineNum - 1];
        aLast[0] = b.x1, aLast[1] = b.y1, aLast[2] = b.x2, aLast[3] = b.y2;
    }
    for (int i = 0; i < gBeamLines.nBeamlineNum; ++i) {
        const BeamLine& b = gBeamLines.pstBeamLine[i];
        const int x0 = b.x1, y0 = b.y1, x1 = b.x2, y1 = b.y2;
        // The first end is held against the left and top margins, the second against the right and
        // bottom ones. Exactly level lines are dropped as well.
        if (x0 < 50 || x1 > W - 50 || y0 < 50 || y1 > H - 50 || y0 == y1)
            continue;
        // Thickness is stored in 1/1024 pixel, so the shift gives whole pixels, rounded down.
        const int t = b.nThickness >> 10;
        const int L = std::abs(x1 - x0);
        const bool bSameAsLast = x0 == aLast[0] && y0 == aLast[1] && x1 == aLast[2] && y1 == aLast[3];
        int nType = 0;
        // With a space of 20 pixels, type 2 is 7 to 19 thick and 27 to 599 long, with ends more
        // than 2 rows apart. Type 1 is thinner than 10, 21 to 39 long, and rises to the right by
        // at least 4 rows. Type 2 is tested first, so a stroke 8 thick and 30 long that rises by 5
        // becomes type 2.
        if (t > sp * 30 / 100 && t < sp && L > sp * 130 / 100 && L < 30 * sp && std::abs(y0 - y1) > 2)
            nType = 2;
        else if (t > t0 && t < sp / 2 && L > sp && L < 2 * sp && y0 > y1 + 3)
            nType = 1;
        if (nType == 0 || bSameAsLast)
            continue;
        // aLast moves on only after a successful add, so a repeat is still caught when rejected
        // lines stand between it and the candidate.
        if (AddTremoloCandidate(TremoloCandidate{x0, y0, x1, y1, b.nThickness, nType})) {
            aLast[0] = x0, aLast[1] = y0, aLast[2] = x1, aLast[3] = y1;
        }
    }
}

// Goes by index and length alone, at least 3.2 spaces; the head itself is looked up later by
// GetNearNoteFromTremoloStem.
bool IsStemWithNote(int nColBar)
{
    return nColBar >= 0 && nColBar < gColBars.nColBarNumTmp_2 && BarLength(nColBar) >= ScaleByStaffSpace(320);
}

// Works in two modes and returns a column bar index or -1. Kind 1 looks for a stem that passes
// through the stroke, kind 2 for the stem nearest to one end, chosen by bLeftEnd. The offsets are
// written only in kind 2 and only when a stem is found, so callers must preset them.
int GetNearStemFromTremolo(int nKind, int bLeftEnd, int, int y0, int x0, int y1, int x1, int* pnOffsetX,
                           int* pnOffsetY)
{
    const int m = ScaleByStaffSpace(30);
    const int h = ScaleByStaffSpace(700);
    const int nMinLength = ScaleByStaffSpace(320);
    int* pn = nullptr;
    int nFound = -1;
    if (nKind == 1) {
        const int ym = (y0 + y1) / 2;
        // In this mode bLeftEnd does not choose an end. With 1 the search window itself shrinks by
        // 0.3 space on both sides; otherwise the full width is searched and the column test below
        // does the narrowing.
        const int l = bLeftEnd == 1 ? x0 + m : x0, r = bLeftEnd == 1 ? x1 - m : x1;
        const int n = FindInRect(kKindColBarTop, l, ym - h, r, ym + h, &pn);
        // The first bar that passes wins, not the nearest.
        for (int k = 0; k < n && nFound < 0; ++k) {
            const int i = pn[k];
            const ColBar& b = gColBars.pstColBar[i];
            if (BarLength(i) < nMinLength)
                continue;
            // The stroke's middle row must lie more than 0.3 space inside both stem ends, so a
            // stroke that only touches a tip does not count.
            if (!(b.nTopY + m < ym && ym < b.nBottomY - m))
                continue;
            const int xm = (b.nTopX + b.nBottomX) / 2;
            // With a space of 20 pixels m is 6, so a stroke from column 100 to 130 accepts a stem
            // centred on 107 to 123.
            if (bLeftEnd != 1 && !(l + m < xm && xm + m < r))
                continue;
            nFound = i;
        }
        EngineFree(&pn);
        return nFound;
    }
    const int ex = bLeftEnd == 1 ? x0 : x1, ey = bLeftEnd == 1 ? y0 : y1;
    // The window reaches 3.5 spaces outward from the stroke's end but only one space inward.
    const int l = bLeftEnd == 1 ? x0 - ScaleByStaffSpace(350) : x1 - S();
    const int r = bLeftEnd == 1 ? x0 + S() : x1 + ScaleByStaffSpace(350);
    const int n = FindInRect(kKindColBarTop, l, ey - h, r, ey + h, &pn);
    int nBest = INT_MAX;
    for (int k = 0; k < n; ++k) {
        const int i = pn[k];
        const ColBar& b = gColBars.pstColBar[i];
        if (BarLength(i) < nMinLength)
            continue;
        // The stroke's end may lie up to one space above or below the stem.
        if (!(b.nTopY - S() < ey && ey < b.nBottomY + S()))
            continue;
        const int xm = (b.nTopX + b.nBottomX) / 2;
        const int d = std::abs(xm - ex);
        // Only the horizontal distance counts, and on a tie the earlier hit stays.
        if (d < nBest) {
            nBest = d;
            nFound = i;
        }
    }
    EngineFree(&pn);
    if (nFound >= 0) {
        const ColBar& b = gColBars.pstColBar[nFound];
        const int xm = (b.nTopX + b.nBottomX) / 2;
        // Positive when the stem stands outside the stroke and negative when it stands inside, at
        // either end. A stroke starting at column 100 with its stem at 90 gives 10.
        if (pnOffsetX)
            *pnOffsetX = bLeftEnd == 1 ? x0 - xm : xm - x1;
        // Distance to the nearer stem end, negative when the stroke's end lies beyond it.
        if (pnOffsetY)
            *pnOffsetY = MinInt(ey - b.nTopY, b.nBottomY - ey);
    }
    return nFound;
}

// Tries the top of the stem before the bottom, and at each end the left-edge kind before the
// right-edge kind. The first hit within one space each way is returned, with no comparison of
// distances; -1 means no head or a bad index.
int GetNearNoteFromTremoloStem(int nColBar)
{
    if (nColBar < 0 || nColBar >= gColBars.nColBarNumTmp_2)
        return -1;
    const ColBar& b = gColBars.pstColBar[nColBar];
    const int s = S();
    for (int nEnd = 0; nEnd < 2; ++nEnd) {
        const int x = nEnd == 0 ? b.nTopX : b.nBottomX;
        const int y = nEnd == 0 ? b.nTopY : b.nBottomY;
        for (int nKind : {kKindHeadLeft, kKindHeadRight}) {
            int* pn = nullptr;
            const int n = FindInRect(nKind, x - s, y - s, x + s, y + s, &pn);
            const int nHead = n > 0 ? pn[0] : -1;
            EngineFree(&pn);
            if (nHead >= 0)
                return nHead;
        }
    }
    return -1;
}

int GetNearNoteFromTremolo(int nStaff, int y, int x, bool bLeftEnd)
{
    const int w = ScaleByStaffSpace(300), h = ScaleByStaffSpace(500);
    int* pn = nullptr;
    // The left end of a stroke looks left for right head edges and the right end looks right for
    // left ones, so the head edge facing the stroke is the one measured.
    const int n = bLeftEnd ? FindInRect(kKindHeadRight, x - w, y - h, x, y + h, &pn)
                           : FindInRect(kKindHeadLeft, x, y - h, x + w, y + h, &pn);
    int nBest = -1, nBestCost = INT_MAX;
    for (int k = 0; k < n; ++k) {
        const NoteHead& head = gNoteHeads.pstNote[pn[k]];
        if (head.nStaff != nStaff)
            continue;
        const int nEdge = bLeftEnd ? head.nRight : head.nLeft;
        // Cost is columns plus rows: an edge 10 columns away and 15 rows off costs 25 and loses to
        // one at 20 and 2, which costs 22.
        const int nCost = std::abs(nEdge - x) + std::abs(head.nRow - y);
        if (nCost < nBestCost) {
            nBestCost = nCost;
            nBest = pn[k];
        }
    }
    EngineFree(&pn);
    return nBest;
}

// Type 2 strokes need a head at both ends, either through two stems or, when neither end has a
// stem, directly. Type 1 strokes need one stem that crosses them and its head. Whatever cannot be
// anchored is skipped, and the systems are filled only after the whole loop.
void FindTremolos()
{
    TremoloInitialize();
    GetTremoloCandidates();
    const int s = S();
    for (int i = 0; i < gAIEngine.nCandidateNum; ++i) {
        const TremoloCandidate c = gAIEngine.pCandidates[i];
        const int x0 = c.nX0, y0 = c.nY0, x1 = c.nX1, y1 = c.nY1;
        const int nStaff = gnStaffNum > 0 ? GetNearestStaff((y0 + y1) / 2, (x0 + x1) / 2) : -1;
        if (nStaff < 0)
            continue;
        if (c.nType == 2) {
            if (x1 - x0 > 3 * s) {
                // One space is cut from each end first, so stems at the ends do not count as
                // crossing. With a space of 20 pixels, a stroke from 100 to 200 is searched from
                // 126 to 174.
                const int nBar =
                    GetNearStemFromTremolo(1, 1, nStaff, y0, x0 + s, y1, x1 - s, nullptr, nullptr);
                if (nBar >= 0 && IsStemWithNote(nBar))
                    continue; // a beam across a stem
            }
            int PLx = 0, PLy = 0, PRx = 0, PRy = 0;
            const int nLeftBar = GetNearStemFromTremolo(2, 1, nStaff, y0, x0, y1, x1, &PLx, &PLy);
            const int nRightBar = GetNearStemFromTremolo(2, 0, nStaff, y0, x0, y1, x1, &PRx, &PRy);
            if (nLeftBar < 0 && nRightBar < 0) {
                const int nLeft = GetNearNoteFromTremolo(nStaff, y0, x0, true);
                const int nRight = GetNearNoteFromTremolo(nStaff, y1, x1, false);
                if (nLeft < 0 || nRight < 0)
                    continue;
                const NoteHead& hl = gNoteHeads.pstNote[nLeft];
                const NoteHead& hr = gNoteHeads.pstNote[nRight];
                if (hl.nKind != 2 || hr.nKind != 2)
                    continue;
                // Without stems the anchors are the facing edges of the two heads, on the heads'
                // own rows.
                AddTremoloCandidateToTempTremolo(i, nStaff, hl.nRow, hl.nRight, hr.nRow, hr.nLeft,
                                                 y0 >= hl.nRow ? 1 : 0);
                continue;
            }
            // A stem at one end only is not enough.
            if (nLeftBar < 0 || nRightBar < 0)
                continue;
            // Neither stem may stand inside the stroke, and the stroke must be at least as long as
            // the wider gap: 40 long with gaps of 10 and 50 is dropped.
            if (x1 - x0 < MaxInt(PLx, PRx) || PLx < 0 || PRx < 0)
                continue;
            const int nLeft = GetNearNoteFromTremoloStem(nLeftBar);
            if (nLeft < 0)
                continue;
            const NoteHead& hl = gNoteHeads.pstNote[nLeft];
            const int nSide = y0 >= hl.nRow ? 1 : 0;
            // Rows grow downwards, so side 1 means the stroke starts level with or below the left
            // head. The anchors then go one space above the heads, otherwise one space below. The
            // left head decides for both ends.
            const int d = nSide == 1 ? -s : s;
            const int nRight = GetNearNoteFromTremoloStem(nRightBar);
            if (nRight < 0 || gNoteHeads.pstNote[nRight].nKind != hl.nKind)
                continue;
            const NoteHead& hr = gNoteHeads.pstNote[nRight];
            // The staff comes from the left head here, not from the stroke's nearest staff.
            AddTremoloCandidateToTempTremolo(i, hl.nStaff, hl.nRow + d, (hl.nLeft + hl.nRight) / 2, hr.nRow + d,
                                             (hr.nLeft + hr.nRight) / 2, nSide);
            continue;
        }
        const int nBar = GetNearStemFromTremolo(1, 0, nStaff, y0, x0, y1, x1, nullptr, nullptr);
        if (nBar < 0 || !IsStemWithNote(nBar))
            continue;
        const int nHead = GetNearNoteFromTremoloStem(nBar);
        if (nHead < 0)
            continue;
        const NoteHead& head = gNoteHeads.pstNote[nHead];
        const int nSide = y0 >= head.nRow ? 1 : 0;
        const int y = head.nRow + (nSide == 1 ? -s : s);
        const int x = (head.nLeft + head.nRight) / 2;
        // There is only one head, so the second anchor is set 12 pixels to the right on the same
        // row. Strokes across the same stem on the same side of its head thus get equal anchors.
        AddTremoloCandidateToTempTremolo(i, nStaff, y, x, y, x + 12, nSide);
    }
    // The candidates can go only now, because AddTremoloCandidateToTempTremolo reads them by index
    // throughout the loop.
    gAIEngine.nCandidateNum = gAIEngine.nCandidateRoom = 0;
    FreeTremoloCandidates();
    FlushTempTremolos();
}

// Keeps the stroke's page coordinates beside the anchors and turns the thickness into whole
// pixels. nCandidate must be a valid index into the candidate list.
bool AddTremoloCandidateToTempTremolo(int nCandidate, int nStaff, int nAnchorY0, int nAnchorX0, int nAnchorY1,
                                      int nAnchorX1, int nSide)
{
    const TremoloCandidate& c = gAIEngine.pCandidates[nCandidate];
    TremoloRecord r{};
    r.nStrokeY0 = c.nY0, r.nStrokeX0 = c.nX0, r.nStrokeY1 = c.nY1, r.nStrokeX1 = c.nX1;
    r.nAnchorY0 = nAnchorY0, r.nAnchorX0 = nAnchorX0, r.nAnchorY1 = nAnchorY1, r.nAnchorX1 = nAnchorX1;
    r.nCandidate = nCandidate;
    r.nType = c.nType;
    r.nStaff = nStaff;
    r.nThick = c.nThickness >> 10;
    r.nSide = nSide;
    return AddTempTremolo(r);
}

bool AddTremoloToSystem(const TremoloRecord& record)
{
    SEMPage* pPage = gOcrMusicData.pPages && gOcrMusicData.m_nPageCount > 0
                         ? &gOcrMusicData.pPages[gOcrMusicData.m_nPageCount - 1]
                         : nullptr;
    const int nSystem = pPage ? GetStaffSystem(record.nStaff) : -1;
    // Without a page nSystem is -1, so the first test ends the check before pPage is read.
    if (nSystem < 0 || nSystem >= pPage->nSystemCount)
        return false;
    SEMSystem& system = pPage->pSystems[nSystem];
    TremoloRecord r = record;
    // From here r holds the staff's index within its system, while record keeps the page-wide
    // number that both lookups need.
    r.nStaff = GetStaffIndexInSystem(record.nStaff);
    const SEMPoint a = MapPageToSystem(system, r.nAnchorY0, r.nAnchorX0);
    const SEMPoint b = MapPageToSystem(system, r.nAnchorY1, r.nAnchorX1);
    // Only the anchors become relative to the system; the stroke ends stay in page pixels.
    r.nAnchorY0 = a.y, r.nAnchorX0 = a.x, r.nAnchorY1 = b.y, r.nAnchorX1 = b.x;
    return AddTremoloToSystemBuffer(&system, r);
}

void FlushTempTremolos()
{
    // A record that finds no system is dropped and the others still go in.
    for (int i = 0; i < gAIEngine.nTempTremoloNum; ++i)
        AddTremoloToSystem(gAIEngine.pTempTremolos[i]);
    gAIEngine.nTempTremoloNum = gAIEngine.nTempTremoloRoom = 0;
    FreeTempTremolo();
    // Comparing marks in pairs needs the systems filled, so this comes last.
    UpdateAllTremoloTypes();
}

void UpdateSystemTremoloTypes(SEMSystem* pSystem)
{
    if (!pSystem || pSystem->nTremolCount <= 1)
        return;
    SEMTremol* p = pSystem->pTremols;
    const int n = pSystem->nTremolCount;
    // Inclusive: marks that share just one edge column overlap here, unlike in the counting pass
    // below.
    auto overlapX = [](const SEMTremol& a, const SEMTremol& b) {
        return b.ptOriRightPos.x >= a.ptOriLeftPos.x && a.ptOriRightPos.x >= b.ptOriLeftPos.x;
    };
    auto mid = [](const SEMTremol& a) { return (a.ptOriLeftPos.y + a.ptOriRightPos.y) / 2; };
    auto slope = [](const SEMTremol& a) {
        return a.ptOriRightPos.y > a.ptOriLeftPos.y ? 1 : a.ptOriRightPos.y < a.ptOriLeftPos.y ? -1 : 0;
    };
    // The first pass removes repeats on the same staff, and the later mark of a pair goes. A
    // removed mark is skipped from then on, so it cannot remove others.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            SEMTremol& r = p[i];
            SEMTremol& s = p[j];
            if (IsRemoved(r) || IsRemoved(s) || r.nStaffNo != s.nStaffNo)
                continue;
            const bool bSame = std::memcmp(&r.ptOriLeftPos, &s.ptOriLeftPos, sizeof(SEMPoint)) == 0 &&
                               std::memcmp(&r.ptOriRightPos, &s.ptOriRightPos, sizeof(SEMPoint)) == 0;
            // Tests only whether the later mark lies inside the earlier one, with 3 units of slack
            // on each side.
            const bool bInside = s.ptOriLeftPos.x >= r.ptOriLeftPos.x - 3 &&
                                 s.ptOriRightPos.x <= r.ptOriRightPos.x + 3 &&
                                 MinInt(s.ptOriLeftPos.y, s.ptOriRightPos.y) >=
                                     MinInt(r.ptOriLeftPos.y, r.ptOriRightPos.y) - 3 &&
                                 MaxInt(s.ptOriLeftPos.y, s.ptOriRightPos.y) <=
                                     MaxInt(r.ptOriLeftPos.y, r.ptOriRightPos.y) + 3;
            const int sr = slope(r), ss = slope(s);
            // Middle rows 100 and 104 count as the same stroke, while 100 and 105 stay apart
            // unless the slopes are opposite. A level mark has slope 0 and never counts as
            // opposite.
            const bool bCrossing =
                overlapX(r, s) && (std::abs(mid(r) - mid(s)) < 5 || (sr != 0 && ss != 0 && sr != ss));
            if (bSame || bInside || bCrossing)
                s.nFamilyCount = -1;
        }
    // The second pass counts strokes, so it must follow the first or repeats would be counted too.
    // Starting from 0, three strokes over the same columns leave the first with 2 and the other
    // two with -1.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            SEMTremol& r = p[i];
            SEMTremol& s = p[j];
            if (IsRemoved(r) || IsRemoved(s) || r.nStaffNo != s.nStaffNo)
                continue;
            // Compared with the kept mark's own columns, which do not grow: a stroke that overlaps
            // only an absorbed one is not added.
            if (s.ptOriRightPos.x > r.ptOriLeftPos.x && r.ptOriRightPos.x > s.ptOriLeftPos.x) {
                ++r.nFamilyCount;
                s.nFamilyCount = -1;
            }
        }
    // A kind 2 mark that absorbed no other stroke is removed here, which is known only once the
    // counting is done.
    for (int i = 0; i < n; ++i)
        if (!IsRemoved(p[i]) && p[i].nKind == 2 && p[i].nFamilyCount == 0)
            p[i].nFamilyCount = -1;
}

void UpdateAllTremoloTypes()
{
    SEMPage* pPage = gOcrMusicData.pPages && gOcrMusicData.m_nPageCount > 0
                         ? &gOcrMusicData.pPages[gOcrMusicData.m_nPageCount - 1]
                         : nullptr;
    for (int s = 0; pPage && s < pPage->nSystemCount; ++s)
        UpdateSystemTremoloTypes(&pPage->pSystems[s]);
}

int TremoloStrokeCount(const SEMTremol& tremolo)
{
    // The count holds the further strokes, so 0 gives 1, 2 gives 3, and 3 or more gives 4. A
    // removed mark gives 0.
    return tremolo.nFamilyCount < 0 ? 0 : MinInt(tremolo.nFamilyCount + 1, 4);
}

int TremoloMarkKind(const SEMTremol& tremolo)
{
    // Live marks give 20 to 23 for one to four strokes; 19 stands for a removed mark.
    return 19 + TremoloStrokeCount(tremolo);
}
