/*
 * Turns the registered objects of a page into a graph of what belongs together and what excludes
 * each other. LinkFoundSymbols makes the nodes first, then runs the judged links (heads to stems,
 * beams to stems, ledger lines), and last the plain conflict links, which LinkConflicts finds by
 * walking those nodes. Each step works in two stages: a generous rectangle query on the registry
 * picks candidates, then an exact test or a judge decides on every pair. The graph, the registry
 * and the two text tables are shared state, so the order of the steps matters.
 */
#include "recognition/engine/linking/ObjectLinking.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/TextLines.h"

#include <cstdlib>

namespace {

// Scales a size to the page's staff space, with 100 standing for one space. Tests tied to one head
// use the space of that head's staff instead.
inline int S(int n)
{
    return ScaleByStaffSpace(n);
}

// The indices of kind nKind with a point in the rectangle; the caller frees the list.
int Query(int nKind, int nLeft, int nTop, int nRight, int nBottom, int** ppnOut)
{
    tagRECT rect;
    rect.left = nLeft;
    rect.top = nTop;
    rect.right = nRight;
    rect.bottom = nBottom;
    *ppnOut = nullptr;
    // The list was set to null first, so a guard on the caller's pointer never sees a stale list.
    // For the same reason a caller must free one list before it asks for the next.
    return FindObjectsInRect(nKind, &rect, ppnOut);
}

void AddObjectsOfKind(int nKind)
{
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList); // also when making a link runs out of memory
    int n = Query(nKind, 0, 0, GetPageWidth(), GetPageHeight(), &pnList);
    // The registry counts by kind and the graph by type, and the numbers differ: kind 4 holds the
    // heads of type 2, kind 6 the stems of type 1.
    int nType = ObjectTypeOfKind(nKind);
    for (int i = 0; i < n; ++i)
        AddDistinctObject(nType, pnList[i]);
    EngineFree(&pnList);
}

// Upper and lower ends, width (22.10) of a stem (type 1) or a bar line (type 6).
struct VerticalLine
{
    EnginePoint top;
    EnginePoint bottom;
    int nWidth;
};

// Gives stems and bar lines the same shape, so that LinesOverlap can compare any mix of the two.
// Any type other than 1 is read as a bar line.
VerticalLine GetVerticalLine(int nType, int i)
{
    VerticalLine line;
    if (nType == 1) {
        GetColBarTop(i, &line.top.x, &line.top.y);
        GetColBarBottom(i, &line.bottom.x, &line.bottom.y);
        line.nWidth = GetColBarWidth(i);
    } else {
        line.top = GetBarlineTop(i);
        line.bottom = GetBarlineBottom(i);
        line.nWidth = GetBarlineWidth(i);
    }
    return line;
}

struct Beam
{
    int x1, y1, x2, y2, nThickness;
};

Beam GetBeam(int i)
{
    Beam b;
    GetBeamLineStart(i, &b.x1, &b.y1);
    GetBeamLineEnd(i, &b.x2, &b.y2);
    b.nThickness = GetBeamLineThickness(i);
    return b;
}

// Row of the beam's axis at column x, by linear interpolation. A beam from (100, 50) to (200, 70)
// has row 50 + 50 * 20 / 100 = 60 at column 150. The two ends must lie in different columns, as
// their distance is the divisor.
int BeamRowAt(const Beam& b, int x)
{
    return b.y1 + RoundDiv((x - b.x1) * (b.y2 - b.y1), b.x2 - b.x1);
}

int HeadStaff(int n)
{
    NoteHeadInfo info;
    GetNoteInfo(&info, n);
    return info.nStaff;
}

// Links a stem to overlapping stems and bar lines, or a bar line to overlapping bar lines. A pair
// of stem and bar line is made from the stem's side only, so visiting the bar line does not link
// it again.
void ConflictsOfVerticalLine(int nType, int a)
{
    VerticalLine line = GetVerticalLine(nType, a);
    int w = FixToInt(line.nWidth);
    int nLeft = MinInt(line.top.x, line.bottom.x) - w - 1;
    int nRight = MaxInt(line.top.x, line.bottom.x) + w + 1;
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    if (nType == 1) {
        // The search goes up to row 0 and not just to the line's own top, since a line whose
        // registered point lies far above may still run down beside this one.
        int n = Query(6, nLeft, 0, nRight, line.bottom.y, &pnList);
        for (int i = 0; i < n; ++i) {
            // Taking only higher indices leaves out the line itself and links each pair once, from
            // its lower index.
            if (pnList[i] > a && LinesOverlap(1, a, 1, pnList[i]))
                LinkPlain(1, a, 1, pnList[i]);
        }
        // Freed here because the next query overwrites the pointer. The guard watches the pointer
        // itself and so covers the second list too.
        EngineFree(&pnList);
    }
    int n = Query(8, nLeft, 0, nRight, line.bottom.y, &pnList);
    for (int i = 0; i < n; ++i) {
        int b = pnList[i];
        if (nType == 1 ? LinesOverlap(1, a, 6, b) : (b > a && LinesOverlap(6, a, 6, b)))
            LinkPlain(nType, a, 6, b);
    }
    EngineFree(&pnList);
}

// The heads whose outline is the tilted one (kinds 0, 1 and 4; kind 2 has the symmetric outline).
bool IsTiltedHead(int nHead)
{
    int nKind = GetNoteKind(nHead);
    return nKind == 0 || nKind == 1 || nKind == 4;
}

void ConflictsOfHead(int nHead)
{
    int nLeft = GetNoteLeft(nHead);
    int nRight = GetNoteRight(nHead);
    int nRow = GetNoteRow(nHead);
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    // Only a preselection: the rows allow 80 each way where HeadsOverlap asks for less than 75,
    // and the columns leave room for heads whose registered point lies beside this one.
    int n = Query(4, nLeft - S(180) - 1, nRow - S(80) - 1, nRight + S(180) + 1, nRow + S(80) + 1, &pnList);
    for (int i = 0; i < n; ++i) {
        if (pnList[i] > nHead && HeadsOverlap(nHead, pnList[i]))
            LinkPlain(2, nHead, 2, pnList[i]);
    }
    EngineFree(&pnList);
    LinkCrossingLines(2, nHead, nRow, nLeft, nRight, IsTiltedHead(nHead));
}

void ConflictsOfBeam(int a)
{
    Beam beam = GetBeam(a);
    int nTop = MinInt(beam.y1, beam.y2);
    int nBottom = MaxInt(beam.y1, beam.y2);
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    // The rectangle reaches far to the left but stops at the beam's right end: a beam with its
    // point well to the left can still run into these columns.
    int n = Query(0, beam.x1 - S(1000), nTop - S(400), beam.x2, nBottom + S(400), &pnList);
    for (int i = 0; i < n; ++i) {
        if (pnList[i] > a && BeamsClose(a, pnList[i]))
            LinkPlain(3, a, 3, pnList[i]);
    }
    EngineFree(&pnList);
    // Half the thickness is added above and below, because HeadOnBeam measures from the beam's
    // axis but counts from its edge.
    int t = FixToInt(beam.nThickness / 2);
    n = Query(4, beam.x1 - S(250) - 1, nTop - t - S(80) - 1, beam.x2 + S(50) + 1, nBottom + t + S(80) + 1,
              &pnList);
    for (int i = 0; i < n; ++i) {
        if (HeadOnBeam(pnList[i], a))
            LinkPlain(3, a, 2, pnList[i]);
    }
    EngineFree(&pnList);
}

void ConflictsOfCurve(int c)
{
    int x1, y1, x2, y2;
    GetCurveStart(c, &x1, &y1);
    GetCurveEnd(c, &x2, &y2);
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    int n =
        Query(4, x1 - S(250) - 1, MinInt(y1, y2) - S(200), x2 + S(50) + 1, MaxInt(y1, y2) + S(200), &pnList);
    for (int i = 0; i < n; ++i) {
        if (CurveInHead(pnList[i], c))
            LinkPlain(5, c, 2, pnList[i]);
    }
    EngineFree(&pnList);
}

// Sends each node to the test for its type. Ledger lines (7) have no conflicts of their own, and
// words are handled from their tables by LinkTextConflicts.
void VisitConflicts(int nNode, void*)
{
    CMPoint key = GetDistinctKey(nNode);
    int nIndex = key.x();
    switch (key.y()) {
    case 1:
        ConflictsOfVerticalLine(1, nIndex);
        break;
    case 2:
        ConflictsOfHead(nIndex);
        break;
    case 3:
        ConflictsOfBeam(nIndex);
        break;
    case 5:
        ConflictsOfCurve(nIndex);
        break;
    case 6:
        ConflictsOfVerticalLine(6, nIndex);
        break;
    default:
        break;
    }
}

// Links each word to the heads and curves that lie in its box, so that later passes can weigh the
// one reading against the other.
void TextConflictsOfTable(TextLineTable* pTable, int nType)
{
    for (int i = 0; i < pTable->nLineNum; ++i) {
        const TextLine& line = pTable->pstLines[i];
        // A word's id is made from its line and its place in it, so places from kTextWordIdBase on
        // are left out. AddWordsOfTable has the same limit, which keeps nodes and conflicts to the
        // same words.
        for (int j = 0; j < line.nWordNum && j < kTextWordIdBase; ++j) {
            const TextWord& word = line.pstWord[j];
            int nId = MakeTextWordId(i, j);
            int L = word.nLeft, T = word.nTop, R = word.nRight, B = word.nBottom;
            int* pnList = nullptr;
            EngineBlockGuard<int> listGuard(&pnList);
            int n = Query(4, L - S(250), T - S(100), R, B + S(100), &pnList);
            for (int k = 0; k < n; ++k) {
                int h = pnList[k];
                int nRow = GetNoteRow(h);
                // The head must share more than S(100) columns with the word and have its row
                // inside the box. With S(100) = 16, a word from 100 to 160 and a head from 90 to
                // 120 give min(20, 70) = 20, which is enough.
                if (MinInt(GetNoteRight(h) - L, R - GetNoteLeft(h)) > S(100) && T <= nRow && nRow < B)
                    LinkPlain(nType, nId, 2, h);
            }
            EngineFree(&pnList);
            n = Query(10, L - S(300), T - S(200), R, B + S(200), &pnList);
            for (int k = 0; k < n; ++k) {
                int x1, y1, x2, y2;
                GetCurveStart(pnList[k], &x1, &y1);
                GetCurveEnd(pnList[k], &x2, &y2);
                // Both ends of the curve must lie in the box, so a slur that merely passes over or
                // through a word is no conflict.
                if (L <= x1 && x2 <= R && T <= y1 && y1 <= B && T <= y2 && y2 <= B)
                    LinkPlain(nType, nId, 5, pnList[k]);
            }
            EngineFree(&pnList);
        }
    }
}

void AddWordsOfTable(TextLineTable* pTable, int nType)
{
    for (int i = 0; i < pTable->nLineNum; ++i) {
        for (int j = 0; j < pTable->pstLines[i].nWordNum && j < kTextWordIdBase; ++j)
            AddDistinctObject(nType, MakeTextWordId(i, j));
    }
}

} // namespace

void AddTextItemObjects()
{
    AddWordsOfTable(&gSecondTextLines, 30);
    AddWordsOfTable(&gTextLines, 29);
}

// The judge gets the fixed object first and the candidate second, and its verdict carries a role
// for each end and the cost of the link. A role of 0 for the first object means the pair is
// refused.
void LinkCandidates(int nKind, int nLeft, int nTop, int nRight, int nBottom, PairJudge pfnJudge, int nTypeA,
                    int nIndexA)
{
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    int n = Query(nKind, nLeft, nTop, nRight, nBottom, &pnList);
    int nTypeB = ObjectTypeOfKind(nKind);
    for (int i = 0; i < n; ++i) {
        LinkVerdict verdict = pfnJudge(nIndexA, pnList[i]);
        if (verdict.nRoleA != 0)
            LinkObjects(nTypeA, nIndexA, verdict.nRoleA, nTypeB, pnList[i], verdict.nRoleB, verdict.nCost);
    }
    EngineFree(&pnList);
}

// The same row tests serve as judges elsewhere, but here only their yes or no counts: the link is
// plain and the verdict's roles and cost are dropped.
void LinkCrossingLines(int nType, int nIndex, int nRow, int nLeft, int nRight, bool bSkipStems)
{
    int nQueryLeft = nLeft - S(100);
    // Candidates are looked for from the row upwards, as a line that crosses it must begin above
    // it.
    int nQueryTop = nRow - S(1000);
    int nQueryRight = nRight + S(100);
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    if (!bSkipStems) {
        int n = Query(6, nQueryLeft, nQueryTop, nQueryRight, nRow, &pnList);
        for (int i = 0; i < n; ++i) {
            if (StemCrossesRow(nRow, nLeft, nRight, pnList[i]).nRoleA != 0)
                LinkPlain(nType, nIndex, 1, pnList[i]);
        }
        EngineFree(&pnList);
    }
    int n = Query(8, nQueryLeft, nQueryTop, nQueryRight, nRow, &pnList);
    for (int i = 0; i < n; ++i) {
        if (BarCrossesRow(nRow, nLeft, nRight, pnList[i]).nRoleA != 0)
            LinkPlain(nType, nIndex, 6, pnList[i]);
    }
    EngineFree(&pnList);
}

void LinkNotesToStems()
{
    int* pnHeads = nullptr;
    EngineBlockGuard<int> headsGuard(&pnHeads); // also when making a link runs out of memory
    int nHeads = Query(4, 0, 0, GetPageWidth(), GetPageHeight(), &pnHeads);
    for (int i = 0; i < nHeads; ++i) {
        int n = pnHeads[i];
        int nLeft = GetNoteLeft(n) - S(50) - 1;
        int nTop = GetNoteRow(n) - S(1000) - 1;
        int nRight = GetNoteRight(n) + S(50) + 1;
        int nBottom = GetNoteRow(n) + S(1000) + 1;
        // Kinds 6 and 7 go to the same judge with the same stem indices. A long stem can have one
        // registered point outside the rectangle and still be found by the other.
        LinkCandidates(6, nLeft, nTop, nRight, nBottom, JudgeNoteStem, 2, n);
        LinkCandidates(7, nLeft, nTop, nRight, nBottom, JudgeNoteStem, 2, n);
    }
    EngineFree(&pnHeads);
}

void LinkBeamsToStems()
{
    int* pnBeams = nullptr;
    EngineBlockGuard<int> beamsGuard(&pnBeams);
    int nBeams = Query(0, 0, 0, GetPageWidth(), GetPageHeight(), &pnBeams);
    for (int i = 0; i < nBeams; ++i) {
        Beam b = GetBeam(pnBeams[i]);
        int nLeft = b.x1 - S(50) - 1;
        // Stems are sought up to S(500) above the beam's higher end and below its lower one, so a
        // sloping beam is covered along its whole length.
        int nTop = MinInt(b.y1, b.y2) - S(500) - 1;
        int nRight = b.x2 + S(50) + 1;
        int nBottom = MaxInt(b.y1, b.y2) + S(500) + 1;
        LinkCandidates(6, nLeft, nTop, nRight, nBottom, JudgeBeamStem, 3, pnBeams[i]);
        LinkCandidates(7, nLeft, nTop, nRight, nBottom, JudgeBeamStem, 3, pnBeams[i]);
    }
    EngineFree(&pnBeams);
}

void LinkLedgerLines()
{
    int* pnLedgers = nullptr;
    EngineBlockGuard<int> ledgersGuard(&pnLedgers);
    int nLedgers = Query(2, 0, 0, GetPageWidth(), GetPageHeight(), &pnLedgers);
    for (int i = 0; i < nLedgers; ++i) {
        int L = pnLedgers[i];
        int r = GetLedgerY(L);
        int nLeft = GetLedgerLeft(L) - S(25);
        int nRight = GetLedgerRight(L) - S(100); // a line's own right end lies outside its search
        // The right side is drawn in more than the left is moved out, so a very short line leaves
        // no rectangle. With S(25) = 5 and S(100) = 20, a line from 300 to 315 gives 295 to 295
        // and is passed over.
        if (nLeft >= nRight)
            continue;
        LinkCandidates(2, nLeft, r - S(125), nRight, r + S(125), JudgeLedgerPair, 7, L);
        LinkCandidates(4, nLeft, r - S(125), nRight, r + S(125), JudgeLedgerNote, 7, L);
    }
    EngineFree(&pnLedgers);
}

void LinkConflicts()
{
    ForEachDistinctObject(VisitConflicts, nullptr);
}

void LinkTextConflicts()
{
    TextConflictsOfTable(&gSecondTextLines, 30);
    TextConflictsOfTable(&gTextLines, 29);
}

// A stop between two steps returns at once and keeps the nodes and links made so far.
int LinkFoundSymbols()
{
    // The nodes must all exist before LinkConflicts, which visits nodes and not the registry. Kind
    // 7 is absent because its stems already come in with kind 6.
    for (int nKind : {4, 0, 2, 6, 8, 10})
        AddObjectsOfKind(nKind);
    if (CheckProgressStop(75))
        return -1;
    LinkNotesToStems();
    if (CheckProgressStop(76))
        return -1;
    LinkBeamsToStems();
    if (CheckProgressStop(77))
        return -1;
    LinkLedgerLines();
    if (CheckProgressStop(78))
        return -1;
    LinkConflicts();
    LinkTextConflicts();
    return 0;
}

// Two lines overlap when they share rows, touching ends included, and an end of the second lies
// near enough to the axis of the first.
bool LinesOverlap(int nTypeA, int nA, int nTypeB, int nB)
{
    VerticalLine a = GetVerticalLine(nTypeA, nA);
    VerticalLine b = GetVerticalLine(nTypeB, nB);
    if (MinInt(a.bottom.y - b.top.y, b.bottom.y - a.top.y) < 0)
        return false;
    EngineSegment axis{a.top.x, a.top.y, a.bottom.x, a.bottom.y};
    int d = MinInt(std::abs(SignedLineDistance(b.top, axis)), std::abs(SignedLineDistance(b.bottom, axis)));
    // The limit is half of both widths together. Widths of 3 and 5 pixels are stored as 3072 and
    // 5120, so the ends may be up to 4 pixels from the axis.
    return d <= FixToInt((a.nWidth + b.nWidth) / 2);
}

// Heads must overlap in columns by more than 50 and be less than 75 apart in rows, both on the
// scale of the first head's staff. Heads at 100 to 120 and 110 to 130 overlap by min(10, 30) = 10;
// heads apart give a negative value.
bool HeadsOverlap(int n, int m)
{
    if (n == m)
        return false;
    int nStaff = HeadStaff(n);
    int nOverlap = MinInt(GetNoteRight(n) - GetNoteLeft(m), GetNoteRight(m) - GetNoteLeft(n));
    return nOverlap > ScaleByStaffSpaceOf(nStaff, 50) &&
           std::abs(GetNoteRow(n) - GetNoteRow(m)) < ScaleByStaffSpaceOf(nStaff, 75);
}

// Compares the beams' rows at the first and last column they share; being close at one of them is
// enough. Beams with no common column are never close.
bool BeamsClose(int a, int b)
{
    if (a == b)
        return false;
    Beam A = GetBeam(a);
    Beam B = GetBeam(b);
    int g = MaxInt(A.x1, B.x1);
    int h = MinInt(A.x2, B.x2);
    if (g > h)
        return false;
    int t = FixToInt((A.nThickness + B.nThickness) / 2);
    // The mean thickness is capped at 50 on the scale of the staff nearest to the middle of both
    // beams, so thick beams do not widen the limit further.
    LowerTo(&t,
            ScaleByNearestStaffSpace((A.y1 + A.y2 + B.y1 + B.y2) / 4, (A.x1 + A.x2 + B.x1 + B.x2) / 4, 50));
    if (std::abs(BeamRowAt(A, g) - BeamRowAt(B, g)) < t)
        return true;
    return std::abs(BeamRowAt(A, h) - BeamRowAt(B, h)) < t;
}

// The head must reach more than S(40) into the beam's columns from either side, and its centre
// must lie within S(40) of the beam's edge.
bool HeadOnBeam(int n, int nBeam)
{
    Beam b = GetBeam(nBeam);
    int nLeft = GetNoteLeft(n);
    int nRight = GetNoteRight(n);
    if (!(b.x2 - nLeft > S(40) && nRight - b.x1 > S(40)))
        return false;
    EnginePoint centre{(nLeft + nRight) / 2, GetNoteRow(n)};
    EngineSegment axis{b.x1, b.y1, b.x2, b.y2};
    return std::abs(SignedLineDistance(centre, axis)) < FixToInt(b.nThickness / 2) + S(40);
}

// Accepts a curve in two ways: it fits inside the head's box with a small margin, or it runs near
// the head's row for more than half the head's width.
bool CurveInHead(int n, int nCurve)
{
    int nStaff = HeadStaff(n);
    auto P = [nStaff](int v) { return ScaleByStaffSpaceOf(nStaff, v); };
    int x1, y1, x2, y2;
    GetCurveStart(nCurve, &x1, &y1);
    GetCurveEnd(nCurve, &x2, &y2);
    int nLeft = GetNoteLeft(n);
    int nRight = GetNoteRight(n);
    int r = GetNoteRow(n);
    if (x1 >= nLeft - P(20) && x2 <= nRight + P(20) && std::abs(y1 - r) <= P(70) && std::abs(y2 - r) <= P(70))
        return true;
    // A longer curve is taken to pass the head, even if part of it lies within.
    if (x2 - x1 > P(400))
        return false;
    int nCount = 0;
    for (int c = x1; c < x2; ++c) {
        if (c >= nLeft && c <= nRight && std::abs(GetCurveRowAt(nCurve, c) - r) <= P(50))
            ++nCount;
    }
    // For a head from 100 to 120 at least 11 columns must lie within P(50) of its row, as 20 / 2 =
    // 10 is not enough.
    return nCount > (nRight - nLeft) / 2;
}
