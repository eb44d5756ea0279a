#include "recognition/engine/result/ChordWork.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/StemFlags.h"

#include <climits>
#include <cstdlib>
#include <cstring>

thread_local ChordWorkState gChordWork;

namespace {

constexpr int kNoPitch = 100;

int ShapeOfHeadKind(int nKind)
{
    switch (nKind) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 0;
    case 4:
        return 4;
    default:
        ThrowProgError("ShapeOfHeadKind", __LINE__);
    }
}

// Note k of the record from head h: its staff step, its accidental, its shape, on the normal side.
void FillNoteFromHead(SEMNote* pNote, int h, int nStaff)
{
    NoteHeadInfo info;
    GetNoteInfo(&info, h);
    int nOffset = 0;
    pNote->nAccid = GetNoteAccidental(h, &nOffset);
    pNote->nAccidPosOffset = nOffset;
    pNote->nPitchPos = info.nStep;
    pNote->nStaffOffset = info.nStaff - nStaff;
    pNote->nShape = ShapeOfHeadKind(GetNoteKind(h));
    pNote->bNormalSide = 1;
}

void AddHeadMarks(SEMChord* pChord, int h)
{
    pChord->nDotCount += GetNoteDotCount(h);
    if (GetNoteStaccato(h))
        pChord->bStaccato = 1;
    if (GetNoteTenuto(h))
        pChord->bTenuto = 1;
    if (GetNotePause(h))
        pChord->bPause = 1;
    if (GetNoteAccent(h))
        pChord->bAccent = 1;
}

void RemoveEmptyRecords()
{
    int nKept = 0;
    for (int i = 0; i < gChordWork.nChordWorkCount; ++i) {
        if (gChordWork.aChordWork[i].payload.nNoteCount == 0)
            continue;
        if (nKept != i)
            gChordWork.aChordWork[nKept] = gChordWork.aChordWork[i];
        ++nKept;
    }
    gChordWork.nChordWorkCount = nKept;
}

int NoteCount(const CHORDWORK& record)
{
    return MinInt(MaxInt(record.payload.nNoteCount, 0), kChordNoteSlots);
}

// Rest symbols: shape and the row their pitch is read at (0 middle, 1 bottom, -1 top).
struct RestShape
{
    int nShape;
    int nReference;
};

bool RestShapeOfKind(int nKind, RestShape* pShape)
{
    int nBase = nKind;
    if (nKind >= 700 && nKind <= 727)
        nBase = 700 + (nKind - 700) % 10;
    switch (nBase) {
    case 53:
    case 705:
        *pShape = {10, 0};
        return true;
    case 54:
    case 704:
        *pShape = {9, 0};
        return true;
    case 55:
    case 703:
        *pShape = {8, 0};
        return true;
    case 56:
    case 702:
        *pShape = {7, 1};
        return true;
    case 57:
    case 701:
        *pShape = {6, -1};
        return true;
    case 82:
    case 106:
    case 706:
    case 707:
        *pShape = {11, 0};
        return true;
    case 109:
    case 700:
        *pShape = {5, 0};
        return true;
    default:
        return false;
    }
}

// Dots a rest has gathered: each dot moved its kind one numbering stage on.
int RestDotCount(int nKind)
{
    if (nKind >= 700 && nKind <= 727)
        return (nKind - 700) / 10 + 1;
    return 0;
}

int IsRestSymbol(int nSymbol)
{
    return IsRestKind(GetFoundSymbolKind(nSymbol));
}

// Distance of a box's nearer edge to the staff's middle line at column x.
int RestDistance(int nStaff, int x, int y1, int y2)
{
    int m = GetStaffMiddleLineY(nStaff, x);
    return MinInt(std::abs(y1 - m), std::abs(y2 - m));
}

// A tie or slur whose end lies at the head: the graph links no curve to a head, yet a curve ending
// there leans on it (its ink touching the ring is also what spoils the ring's match).
bool CurveEndsAtHead(int h)
{
    const NoteHead& head = gNoteHeads.pstNote[h];
    const int nReach = ScaleByStaffSpaceOf(head.nStaff, 100);
    for (int i = 0; i < GetCurveCount(); ++i) {
        if (gCurves.pstCurve[i].bDeleted)
            continue;
        int x = 0, y = 0;
        for (int nEnd = 0; nEnd < 2; ++nEnd) {
            if (nEnd == 0)
                GetCurveStart(i, &x, &y);
            else
                GetCurveEnd(i, &x, &y);
            if (x >= head.nLeft - nReach / 2 && x <= head.nRight + nReach / 2 &&
                std::abs(y - head.nRow) <= nReach)
                return true;
        }
    }
    return false;
}

// A staff line the ring's columns are sought over: ink over three quarters of a frame wider than any
// ring.
bool IsStaffLineRow(int nRow, int nLeft, int nRight)
{
    return 4 * CountBlackInRow(nRow, nLeft, nRight + 1) >= 3 * (nRight - nLeft + 1);
}

// A staff or ledger line crossing a ring found from nLeft to nRight, with its frame's margin m: it runs
// on past both sides and covers most of the frame (a ledger line may be little wider than the ring; the
// rows at a line's ragged edges cover less). Such lines run through, over and under whole notes and are
// no part of them.
bool IsCrossingLineRow(int nRow, int nLeft, int nRight, int m, int nFrameLeft, int nFrameRight)
{
    if (IsStaffLineRow(nRow, nFrameLeft, nFrameRight))
        return true;
    return GetPagePixel(nRow, nLeft - 2) && GetPagePixel(nRow, nRight + 2) &&
           4 * CountBlackInRow(nRow, nLeft - m, nRight + m + 1) >= 3 * (nRight - nLeft + 2 * m + 1);
}

// A pixel of one of the staff's five lines: within half the line's thickness and half a pixel of the
// line's centre at that column. The line's course is followed column by column: on a page turned even
// a degree a line drifts a pixel across a ring's frame, and the rows at its edges then cover only part
// of the frame, so a test by whole rows takes them for ink of the ring or beside it. No wider: the thin
// arcs of a ring in a space lie along the lines, and they must still join its sides.
bool IsOnStaffLine(int nStaff, int nRow, int nColumn)
{
    if (nStaff < 0 || nStaff >= GetStaffCount() || nColumn < GetStaffLeft(nStaff) ||
        nColumn >= GetStaffRight(nStaff))
        return false;
    const int nHalf = GetStaffLineThickness(nStaff) / 2 + 512;
    // A one-line staff keeps five rows in its table, but only the middle one is printed.
    const bool bOneLine = gpstStaff[nStaff].bOneLine != 0;
    for (int k = bOneLine ? 2 : 0; k <= (bOneLine ? 2 : 4); ++k) {
        if (std::abs(nRow * 1024 - GetStaffLineYFix(nStaff, k, nColumn)) <= nHalf)
            return true;
    }
    return false;
}

// Black pixels of row nRow from nFrom up to nTo (not included) that are no part of the staff's lines.
int CountInkOffStaffLines(int nStaff, int nRow, int nFrom, int nTo)
{
    int n = 0;
    for (int x = nFrom; x < nTo; ++x)
        n += GetPagePixel(nRow, x) && !IsOnStaffLine(nStaff, nRow, x) ? 1 : 0;
    return n;
}

// The ring's ink in a column, over rows from nTop to nBottom, leaving out rows of staff lines.
int RingColumnInk(int nStaff, int nColumn, int nTop, int nBottom, int nFrameLeft, int nFrameRight)
{
    int n = 0;
    for (int r = nTop; r <= nBottom; ++r)
        n += GetPagePixel(r, nColumn) && !IsOnStaffLine(nStaff, r, nColumn) &&
                     !IsStaffLineRow(r, nFrameLeft, nFrameRight)
                 ? 1
                 : 0;
    return n;
}

// A ring standing alone: its ink ends within a whole note's size and, in a frame a fifth of a space
// wide around it, nothing is printed but the lines crossing it and a speck or two. A printed whole
// note stands so (an accidental, dot or tie keeps a gap); the loops that read as poor rings join the
// rest of their sign: the other bowl and the stroke of a clef, the other loop of an 8.
bool RingStandsAlone(int h)
{
    const NoteHead& head = gNoteHeads.pstNote[h];
    const int S = ScaleByStaffSpaceOf(head.nStaff, 100);
    const int m = MaxInt(3, S / 5);
    // The specks allowed: the tips of the tie coming in and the tie going on, which keep their gap from
    // the ring but end in its frame. A stroke's weight does not shrink with the space at a coarse
    // resolution (a line keeps a pixel and a half or more), so each tip is taken as the line's weight and a
    // pixel wide over the frame's rows, not as a share of the space. Pixels, rounded up.
    const int nLineWeight = (GetStaffLineThickness(head.nStaff) + 1023) / 1024;
    const int nStray = MaxInt(MaxInt(4, S / 2), 2 * m * (nLineWeight + 1));
    const int nCentre = (head.nLeft + head.nRight) / 2;
    // A whole note is about two spaces wide, up to a quarter space more in a broad face; a ring that
    // measures exactly two spaces must not fall to the rounding of its centre.
    const int nHalfWidth = S + S / 8;
    const int nFrameLeft = nCentre - S - m;
    const int nFrameRight = nCentre + S + m;
    // Columns: the ring's ink is unbroken from its left side to its right, through its hole too. The
    // scan starts in its side: across its hole its thin arcs may lie on the lines.
    const int nInnerTop = head.nRow - S / 2;
    const int nInnerBottom = head.nRow + S / 2;
    int nSeed = head.nLeft;
    while (nSeed < nCentre &&
           RingColumnInk(head.nStaff, nSeed, nInnerTop, nInnerBottom, nFrameLeft, nFrameRight) == 0)
        ++nSeed;
    if (RingColumnInk(head.nStaff, nSeed, nInnerTop, nInnerBottom, nFrameLeft, nFrameRight) == 0)
        return false;
    int nLeft = nSeed, nRight = nSeed;
    while (nLeft > nCentre - nHalfWidth &&
           RingColumnInk(head.nStaff, nLeft - 1, nInnerTop, nInnerBottom, nFrameLeft, nFrameRight) > 0)
        --nLeft;
    while (nRight < nCentre + nHalfWidth &&
           RingColumnInk(head.nStaff, nRight + 1, nInnerTop, nInnerBottom, nFrameLeft, nFrameRight) > 0)
        ++nRight;
    if (nLeft <= nCentre - nHalfWidth || nRight >= nCentre + nHalfWidth)
        return false;
    // Rows: from its middle up and down to the first row without ink in its columns, within two thirds
    // of a space; a line crossing it is passed over. A ring that fills its space reaches through the
    // lines bounding it, and at a coarse resolution their far rows lie at the limit: the rows are sought a
    // line's weight further, and lines at the ends are no part of the ring.
    auto ringRow = [&](int r) {
        return IsCrossingLineRow(r, nLeft, nRight, m, nFrameLeft, nFrameRight) ||
               CountBlackInRow(r, nLeft, nRight + 1) > 0;
    };
    int nTop = head.nRow, nBottom = head.nRow;
    const int nReach = 2 * S / 3;
    const int nLine = MaxInt(1, (GetStaffLineThickness(head.nStaff) + 1023) / 1024);
    while (nTop > head.nRow - nReach - nLine && ringRow(nTop - 1))
        --nTop;
    while (nBottom < head.nRow + nReach + nLine && ringRow(nBottom + 1))
        ++nBottom;
    while (nTop < head.nRow && IsCrossingLineRow(nTop, nLeft, nRight, m, nFrameLeft, nFrameRight))
        ++nTop;
    while (nBottom > head.nRow && IsCrossingLineRow(nBottom, nLeft, nRight, m, nFrameLeft, nFrameRight))
        --nBottom;
    if (nTop <= head.nRow - nReach || nBottom >= head.nRow + nReach)
        return false;
    int nInk = 0;
    for (int r = nTop - m; r <= nBottom + m; ++r) {
        if (IsCrossingLineRow(r, nLeft, nRight, m, nFrameLeft, nFrameRight))
            continue;
        const int nRowInk = CountInkOffStaffLines(head.nStaff, r, nLeft - m, nRight + m + 1);
        nInk += r < nTop || r > nBottom ? nRowInk
                                        : nRowInk - CountInkOffStaffLines(head.nStaff, r, nLeft, nRight + 1);
    }
    return nInk <= nStray;
}

// A ring that matched the whole-head model only poorly, that nothing on the page leans on (no
// dot, ledger line, accidental, tie or stem linked to it, no curve ending at it) and that does not
// stand alone is a loop of another symbol — the two bowls of a treble clef read as stacked whole
// notes — rather than a note. True whole heads match well, and a poorer one is kept while anything
// links to it or while it stands alone, as a printed whole note in another face than the model's does.
bool IsUnsupportedPoorWholeHead(int h)
{
    const int nKind = GetNoteKind(h);
    if (nKind != 2)
        return false;
    const int nFloor = GetHeadValidityFloor(nKind);
    const int nLimit = nFloor + (GetHeadValidityScale(nKind) - nFloor) / 4;
    if (gNoteHeads.pstNote[h].nValidity <= nLimit)
        return false;
    return GetLinkCount(FindDistinctObject(2, h)) == 0 && !CurveEndsAtHead(h) && !RingStandsAlone(h);
}

} // namespace

void InitChordWork(CHORDWORK* pRecord)
{
    std::memset(pRecord, 0, sizeof *pRecord);
    SEMChord& chord = pRecord->payload;
    chord.nVoice = 0;
    chord.nTupletTransform = static_cast<int32_t>(MakeFraction(1));
    chord.nTupleID = -1;
    chord.beam.nNodeCount = 1;
    chord.nPadding_EC = -1;
    for (int k = 0; k < kChordNoteSlots; ++k)
        chord.notes[k].nPitchPos = kNoPitch;
}

void AddBarHead(int nHead)
{
    if (gChordWork.nBarHeadNum < kBarHeadMax)
        gChordWork.anBarHeads[gChordWork.nBarHeadNum++] = nHead;
}

namespace {

// Flags read from the ink at the free end of a record's stem: for a stem of black or small heads that no
// flag symbol and no beam reached (a beamed stem's count comes from its beam lines).
int FlagsAtStemEnd(int nRecord, int nStaff)
{
    const CHORDWORK& record = gChordWork.aChordWork[nRecord];
    const int n = NoteCount(record);
    const SEMBeamInfo& beam = record.payload.beam;
    if (n == 0 || beam.nNodeCount > 1 || beam.nCountOfLeft > 0 || beam.nCountOfRight > 0)
        return 0;
    for (int k = 0; k < n; ++k) {
        const int nShape = record.payload.notes[k].nShape;
        if (nShape != 3 && nShape != 4)
            return 0;
    }
    const bool bUp = IsStemUp(nRecord) != 0;
    const int nEnd = bUp ? record.top : record.bottom;
    // The head nearest the free end bounds the flag's strip. A stem runs on well past its last head, so a
    // head within a space and a half of the free end is the flag's own broad foot taken for a head (a
    // hand-drawn face's flag leaves the stem as a blob): the strip runs on to the chord's true heads.
    const int nFlagFoot = ScaleByStaffSpaceOf(nStaff, 150);
    int nNearest = bUp ? INT_MAX : INT_MIN;
    int nNearestClear = nNearest;
    for (int k = 0; k < n; ++k) {
        const int nRow = GetNoteRow(record.heads[k]);
        nNearest = bUp ? MinInt(nNearest, nRow) : MaxInt(nNearest, nRow);
        if (std::abs(nRow - nEnd) >= nFlagFoot)
            nNearestClear = bUp ? MinInt(nNearestClear, nRow) : MaxInt(nNearestClear, nRow);
    }
    const int nHeadRow = nNearestClear != (bUp ? INT_MAX : INT_MIN) ? nNearestClear : nNearest;
    return ReadStemFlags(nStaff, bUp ? record.left : record.right, nEnd, nHeadRow, bUp);
}

} // namespace

void SetFlagCountsFromStems(int nStaff)
{
    for (int i = 0; i < gChordWork.nChordWorkCount; ++i) {
        CHORDWORK& record = gChordWork.aChordWork[i];
        if (record.stem < 0)
            continue;
        int64_t nFlag = GetStemFlag(record.stem);
        if (nFlag != kNoObjectId)
            record.payload.nFlagCount = FlagHookCount(ObjectIdType(nFlag));
        else
            record.payload.nFlagCount = FlagsAtStemEnd(i, nStaff);
    }
}

void MakeStemlessChords(int nStaff)
{
    int nPreviousRight = -100;
    int nPreviousKind = -1;
    for (int n = 0; n < gChordWork.nBarHeadNum && gChordWork.nChordWorkCount < kChordWorkMax; ++n) {
        int h = gChordWork.anBarHeads[n];
        NoteHeadInfo info;
        GetNoteInfo(&info, h);
        int nKind = GetNoteKind(h);
        if (info.nStaff != nStaff || (nKind != 2 && nKind != 3) || IsUnsupportedPoorWholeHead(h))
            continue;
        int nLeft = GetNoteLeft(h);
        int nRight = GetNoteRight(h);
        int nRow = info.nRow;

        CHORDWORK* pRecord = nullptr;
        bool bNew = true;
        if (gChordWork.nChordWorkCount > 0 && nLeft < nPreviousRight && nKind == nPreviousKind) {
            CHORDWORK& last = gChordWork.aChordWork[gChordWork.nChordWorkCount - 1];
            // A head past a full chord's note places starts a chord of its own rather than being
            // written past them or lost.
            if (NoteCount(last) < kChordNoteSlots) {
                pRecord = &last;
                bNew = false;
                pRecord->top = MinInt(pRecord->top, nRow);
                pRecord->bottom = MaxInt(pRecord->bottom, nRow);
                pRecord->left = (nLeft + nRight + 2 * pRecord->left + 2) / 4;
                pRecord->right = pRecord->left;
            }
        }
        if (bNew) {
            pRecord = &gChordWork.aChordWork[gChordWork.nChordWorkCount];
            InitChordWork(pRecord);
            pRecord->stem = -1;
            pRecord->payload.bVirtualStem = 1;
            pRecord->top = nRow;
            pRecord->bottom = nRow;
            pRecord->left = (nLeft + nRight) / 2;
            pRecord->right = pRecord->left;
            pRecord->payload.beam.nNodeCount = 1;
            pRecord->payload.beam.nID = gChordWork.nBeamGroupCount;
            pRecord->payload.nNoteCount = 0;
        }
        SEMChord& chord = pRecord->payload;
        AddHeadMarks(&chord, h);
        int k = chord.nNoteCount;
        pRecord->heads[k] = h;
        FillNoteFromHead(&chord.notes[k], h, nStaff);
        chord.nNoteCount = k + 1;
        if (bNew) {
            gChordWork.nChordWorkCount += 1;
            gChordWork.nBeamGroupCount += 1;
        }
        nPreviousRight = nRight;
        nPreviousKind = nKind;
    }
}

void MakeRests(const EngineRect& box, int nStaff)
{
    int* pnRests = nullptr;
    int nRests = CollectFoundSymbols(IsRestSymbol, &pnRests);
    int nReach = ScaleByStaffSpace(600);
    for (int n = 0; n < nRests && gChordWork.nChordWorkCount < kChordWorkMax; ++n) {
        int nSymbol = pnRests[n];
        FoundSymbolRect rect = GetFoundSymbolRect(nSymbol);
        int x1 = rect.nLeft;
        int y1 = rect.nTop;
        int x2 = rect.nRight;
        int y2 = rect.nBottom;
        int d = RestDistance(nStaff, x1, y1, y2);
        if (d > nReach)
            continue;
        // A rest belongs to the nearest staff; exactly halfway between two it goes to the upper
        // one only, so that no rest is written into two staves' bars.
        if (nStaff > 0 && RestDistance(nStaff - 1, x1, y1, y2) <= d)
            continue;
        if (nStaff + 1 < GetStaffCount() && RestDistance(nStaff + 1, x1, y1, y2) < d)
            continue;
        if (x1 < box.left || x2 > box.right || y1 < box.top || y2 > box.bottom)
            continue;

        int nKind = GetFoundSymbolKind(nSymbol);
        RestShape shape;
        if (!RestShapeOfKind(nKind, &shape)) {
            EngineFree(&pnRests);
            ThrowProgError("MakeRests", __LINE__);
        }
        CHORDWORK* pRecord = &gChordWork.aChordWork[gChordWork.nChordWorkCount];
        InitChordWork(pRecord);
        pRecord->stem = -1;
        SEMChord& chord = pRecord->payload;
        chord.bVirtualStem = 1;
        pRecord->top = y1;
        pRecord->bottom = y2;
        pRecord->left = (x1 + x2) / 2;
        pRecord->right = pRecord->left;
        chord.beam.nNodeCount = 1;
        chord.beam.nID = gChordWork.nBeamGroupCount;
        chord.nDotCount = RestDotCount(nKind);
        chord.nNoteCount = 1;
        int nReferenceRow = shape.nReference > 0 ? y2 : shape.nReference < 0 ? y1 : (y1 + y2) / 2;
        chord.notes[0].nShape = shape.nShape;
        chord.notes[0].nPitchPos = GetStaffStep(nReferenceRow, (x1 + x2) / 2, nStaff);
        gChordWork.nChordWorkCount += 1;
        gChordWork.nBeamGroupCount += 1;
    }
    EngineFree(&pnRests);
}

int IsStemUp(int nRecord)
{
    OcrAssert(nRecord >= 0 && nRecord < gChordWork.nChordWorkCount);
    const CHORDWORK& record = gChordWork.aChordWork[nRecord];
    int n = NoteCount(record);
    if (n == 0)
        return 1;
    int nHighest = INT_MAX;
    int nLowest = INT_MIN;
    for (int k = 0; k < n; ++k) {
        int r = GetNoteRow(record.heads[k]);
        nHighest = MinInt(nHighest, r);
        nLowest = MaxInt(nLowest, r);
    }
    return record.top < nHighest && (record.bottom - nLowest) < (nHighest - record.top) ? 1 : 0;
}

int CompareHeadsByColumn(int nHeadA, int nHeadB)
{
    return CompareObjectsByCentre(nHeadA, nHeadB, 2);
}

int FindOddNote(const CHORDWORK& record)
{
    int n = NoteCount(record);
    if (n <= 1)
        return -1;
    int anCount[5] = {0, 0, 0, 0, 0};
    for (int k = 0; k < n; ++k) {
        int s = record.payload.notes[k].nShape;
        if (s < 0 || s > 4)
            ThrowProgError("FindOddNote", __LINE__);
        anCount[s] += 1;
    }
    // A beamed chord of small heads only is a chord of a grace group: nothing in it is odd. Unbeamed,
    // such a chord is as often a sign read as heads (a rest's hooks, a clef's dots, a sharp's bars),
    // and keeps one head as any other.
    const SEMBeamInfo& beam = record.payload.beam;
    if (anCount[4] == n && (beam.nCountOfLeft > 0 || beam.nCountOfRight > 0))
        return -1;
    int a = 0;
    for (int c : anCount)
        a = MaxInt(a, c);
    // The shape the chord agrees on: the most frequent one, ties going to 3, 2, 1, 0 in turn, and
    // a chord of mostly small heads keeping its one normal head.
    int nKeep = a == anCount[3] ? 3 : a == anCount[2] ? 2 : a == anCount[1] ? 1 : a == anCount[0] ? 0 : 3;
    for (int k = 0; k < n; ++k)
        if (record.payload.notes[k].nShape != nKeep)
            return k;
    return -1;
}

void RemoveNote(CHORDWORK* pRecord, int k)
{
    int n = NoteCount(*pRecord);
    OcrAssert(k >= 0 && k < n);
    for (int m = k; m + 1 < n; ++m) {
        pRecord->payload.notes[m] = pRecord->payload.notes[m + 1];
        pRecord->heads[m] = pRecord->heads[m + 1];
    }
    pRecord->payload.nNoteCount = n - 1;
}

bool ResolveSharedHead()
{
    for (int i = 0; i < gChordWork.nChordWorkCount; ++i) {
        CHORDWORK& a = gChordWork.aChordWork[i];
        if (a.payload.bVirtualStem)
            continue;
        for (int j = 0; j < NoteCount(a); ++j) {
            for (int k = i + 1; k < gChordWork.nChordWorkCount; ++k) {
                CHORDWORK& b = gChordWork.aChordWork[k];
                if (b.payload.bVirtualStem)
                    continue;
                for (int l = 0; l < NoteCount(b); ++l) {
                    if (a.heads[j] != b.heads[l])
                        continue;
                    CHORDWORK* pDrop = nullptr;
                    int nDrop = -1;
                    if (!a.payload.notes[j].bNormalSide) {
                        pDrop = &a;
                        nDrop = j;
                    }
                    if (!b.payload.notes[l].bNormalSide) {
                        pDrop = &b;
                        nDrop = l;
                    }
                    if (pDrop) {
                        RemoveNote(pDrop, nDrop);
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

namespace {

// A head that two voices' chords keep is one printed head with at most one printed sign: the later chord
// takes the sign for its pitch and leaves the printing to the earlier one.
void MarkSignsOfSharedHeads()
{
    for (int i = 0; i < gChordWork.nChordWorkCount; ++i) {
        const CHORDWORK& a = gChordWork.aChordWork[i];
        for (int k = i + 1; k < gChordWork.nChordWorkCount; ++k) {
            CHORDWORK& b = gChordWork.aChordWork[k];
            for (int j = 0; j < NoteCount(a); ++j) {
                for (int l = 0; l < NoteCount(b); ++l) {
                    if (a.heads[j] == b.heads[l])
                        b.payload.notes[l].bSignOnOtherVoice = 1;
                }
            }
        }
    }
}

bool IsSmallHeadsOnly(const CHORDWORK& record)
{
    int n = NoteCount(record);
    for (int k = 0; k < n; ++k)
        if (record.payload.notes[k].nShape != 4)
            return false;
    return n > 0;
}

} // namespace

void RemoveFlagsReadAsSmallNotes()
{
    for (int g = 0; g < gChordWork.nChordWorkCount; ++g) {
        CHORDWORK& ghost = gChordWork.aChordWork[g];
        if (ghost.stem < 0 || ghost.payload.bVirtualStem || !ghost.payload.bStemUp ||
            !IsSmallHeadsOnly(ghost))
            continue;
        for (int f = 0; f < gChordWork.nChordWorkCount; ++f) {
            const CHORDWORK& flagged = gChordWork.aChordWork[f];
            if (f == g || flagged.stem < 0 || flagged.payload.bVirtualStem || flagged.payload.bStemUp ||
                flagged.payload.nFlagCount == 0 || NoteCount(flagged) == 0)
                continue;
            NoteHeadInfo info;
            const int nStaff = GetNoteInfo(&info, flagged.heads[0])->nStaff;
            auto spaces = [nStaff](int n) { return ScaleByStaffSpaceOf(nStaff, n); };
            const int dx = ghost.right - flagged.right;
            if (dx > 0 && dx <= spaces(120) && ghost.top >= flagged.top - spaces(50) &&
                ghost.bottom <= flagged.bottom + spaces(50)) {
                ghost.payload.nNoteCount = 0;
                break;
            }
        }
    }
}

void TidyChordWork()
{
    for (int i = 0; i < gChordWork.nChordWorkCount; ++i) {
        SEMChord& chord = gChordWork.aChordWork[i].payload;
        int n = NoteCount(gChordWork.aChordWork[i]);
        if (n > 0)
            chord.nDotCount = MinInt(3, (chord.nDotCount + n - 1) / n);
    }
    RemoveEmptyRecords();

    for (int i = 0; i < gChordWork.nChordWorkCount; ++i) {
        CHORDWORK& record = gChordWork.aChordWork[i];
        SEMChord& chord = record.payload;
        if (chord.nFlagCount > 0 && (chord.beam.nCountOfLeft > 0 || chord.beam.nCountOfRight > 0))
            chord.nFlagCount = 0;
        chord.beam.nCountOfLeft = MinInt(chord.beam.nCountOfLeft, 4);
        chord.beam.nCountOfRight = MinInt(chord.beam.nCountOfRight, 4);
        chord.nFlagCount = MinInt(chord.nFlagCount, 4);
        for (int k = FindOddNote(record); k >= 0; k = FindOddNote(record))
            RemoveNote(&record, k);
    }
    RemoveEmptyRecords();

    for (int i = 0; i < gChordWork.nChordWorkCount; ++i) {
        SEMChord& chord = gChordWork.aChordWork[i].payload;
        if (chord.bVirtualStem) {
            chord.bStemUp = 1;
            chord.notes[0].bNormalSide = 1;
            continue;
        }
        chord.bStemUp = static_cast<uint8_t>(IsStemUp(i));
        if (!chord.bStemUp) {
            for (int k = 0; k < NoteCount(gChordWork.aChordWork[i]); ++k)
                chord.notes[k].bNormalSide = chord.notes[k].bNormalSide ? 0 : 1;
        }
    }
    RemoveFlagsReadAsSmallNotes();
    RemoveEmptyRecords();

    while (ResolveSharedHead())
        RemoveEmptyRecords();
    MarkSignsOfSharedHeads();

    for (int i = 0; i < gChordWork.nChordWorkCount; ++i) {
        SEMChord& chord = gChordWork.aChordWork[i].payload;
        bool bAllSmall = true;
        for (int k = 0; k < NoteCount(gChordWork.aChordWork[i]); ++k)
            bAllSmall = bAllSmall && chord.notes[k].nShape == 4;
        if (bAllSmall && chord.beam.nCountOfLeft == 0 && chord.beam.nCountOfRight == 0 && chord.nFlagCount == 0)
            chord.nFlagCount = 1;
    }
}

void ResetChordWork()
{
    gChordWork.nChordWorkCount = 0;
    gChordWork.nBeamGroupCount = 0;
    gChordWork.nBarHeadNum = 0;
}
