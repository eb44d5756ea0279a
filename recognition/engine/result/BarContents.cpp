/*
 * Turns the symbols found on a page into the musical content of one bar on one staff. The three
 * Attach passes first write accidentals, marks and dots onto the objects they are linked to;
 * FillBar then reads them from the heads, so they have to run before it. FillBar gathers heads,
 * follows the link graph from heads to stems to beams and back, forms one chord group per stem,
 * and adds beam counts, stemless chords and rests. Signs come next, because the groups decide
 * where the music starts, and the chords are sent last. gBarContents holds the stems and beams,
 * gChordWork the heads and groups; both are refilled for each bar.
 */
#include "recognition/engine/result/BarContents.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/BarChecks.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/result/ChordWork.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/ClefFigures.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// Working lists of the bar being filled, one set per thread. Only the counts are reset between
// bars, so entries beyond a count are leftovers.
thread_local BarContentsState gBarContents;

namespace {

// Distances here are written in hundredths of a staff space, so S(50) is half a space whatever the
// size of the print.
inline int S(int n)
{
    return ScaleByStaffSpace(n);
}

int CompareHeadIndices(const void* a, const void* b)
{
    return CompareHeadsByColumn(*static_cast<const int*>(a), *static_cast<const int*>(b));
}

// Orders symbols from left to right by left + right, twice the centre column, which avoids losing
// half a pixel to a division.
int CompareSymbolsByColumn(const void* a, const void* b)
{
    FoundSymbolRect ra = GetFoundSymbolRect(*static_cast<const int*>(a));
    FoundSymbolRect rb = GetFoundSymbolRect(*static_cast<const int*>(b));
    int ka = static_cast<int>(ra.nLeft + ra.nRight);
    int kb = static_cast<int>(rb.nLeft + rb.nRight);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// Beam group first, then column. After the sort the stems of one beam group stand next to each
// other from left to right, and the last group holds the highest ID; FitStemsToBeam and
// CountBeamsAtStems rely on both.
int CompareNoteGroups(const void* a, const void* b)
{
    const CHORDWORK* ga = static_cast<const CHORDWORK*>(a);
    const CHORDWORK* gb = static_cast<const CHORDWORK*>(b);
    if (ga->payload.beam.nID != gb->payload.beam.nID)
        return ga->payload.beam.nID < gb->payload.beam.nID ? -1 : 1;
    int ka = ga->left + ga->right;
    int kb = gb->left + gb->right;
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

int FindStem(int nStem)
{
    for (int k = 0; k < gBarContents.nBarStemNum; ++k) {
        if (gBarContents.aBarStems[k].nStem == nStem)
            return k;
    }
    return -1;
}

// Accepts -1 for "no stem", so callers can pass a lookup's result unchecked. Duplicates are
// ignored, and a stem beyond kBarStemMax is dropped silently. The -1 stored with the stem means
// that it has no group yet.
void AddStem(int nStem)
{
    if (nStem < 0 || FindStem(nStem) >= 0 || gBarContents.nBarStemNum >= kBarStemMax)
        return;
    gBarContents.aBarStems[gBarContents.nBarStemNum++] = BarStem{nStem, -1, 0};
}

void AddBeam(int nBeam)
{
    for (int k = 0; k < gBarContents.nBarBeamNum; ++k) {
        if (gBarContents.anBarBeams[k] == nBeam)
            return;
    }
    if (gBarContents.nBarBeamNum < kBarBeamMax)
        gBarContents.anBarBeams[gBarContents.nBarBeamNum++] = nBeam;
}

// The taken mark lasts beyond this bar's list, so a head reached both through the bar's rectangle
// and through a stem, or from two staffs, is entered once, by whichever comes first.
void TakeHead(int nHead)
{
    if (IsNoteTaken(nHead))
        return;
    MarkNoteTaken(nHead);
    AddBarHead(nHead);
}

// Copies what is known of a head into its note slot. o is the head's staff minus the bar's staff,
// so 0 is the bar's own staff and 1 the one below.
void FillNoteEntry(int a, int nSide, int o, SEMNote* pNote, int nHead)
{
    NoteHeadInfo info;
    GetNoteInfo(&info, nHead);
    pNote->nPitchPos = info.nStep;
    int nOffset = 0;
    pNote->nAccid = GetNoteAccidental(nHead, &nOffset);
    pNote->nAccidPosOffset = nOffset;
    pNote->nStaffOffset = o;
    pNote->bNormalSide = (a != 0 || nSide != 0) ? 1 : 0;
    // Kinds 0 to 3 map to shapes in reverse, as 3 minus the kind, while 4 stays 4. Any other kind
    // raises the program error instead of sending a wrong shape.
    switch (GetNoteKind(nHead)) {
    case 0:
        pNote->nShape = 3;
        break;
    case 1:
        pNote->nShape = 2;
        break;
    case 2:
        pNote->nShape = 1;
        break;
    case 3:
        pNote->nShape = 0;
        break;
    case 4:
        pNote->nShape = 4;
        break;
    default:
        ThrowProgError("FillNoteEntry", __LINE__);
    }
}

// Dots are summed over the heads, so three heads with one dot each give 3; the other marks become
// set for the chord as soon as one head has them.
void AccumulateHeadMarks(CHORDWORK* pGroup, int nHead)
{
    SEMChord& chord = pGroup->payload;
    chord.nDotCount += GetNoteDotCount(nHead);
    if (GetNoteStaccato(nHead))
        chord.bStaccato = 1;
    if (GetNoteTenuto(nHead))
        chord.bTenuto = 1;
    if (GetNotePause(nHead))
        chord.bPause = 1;
    if (GetNoteAccent(nHead))
        chord.bAccent = 1;
}

// Finds the group by its stem because sorting has broken any match between stem and group
// positions. A head beyond kChordNoteSlots is left out along with its marks, and a stem without a
// group is ignored.
void AddHeadToGroup(int nStem, int nSide, int o, int nHead)
{
    for (int g = 0; g < gChordWork.nChordWorkCount; ++g) {
        CHORDWORK* pGroup = &gChordWork.aChordWork[g];
        if (pGroup->stem != nStem)
            continue;
        int n = pGroup->payload.nNoteCount;
        if (n < kChordNoteSlots) {
            FillNoteEntry(0, nSide, o, &pGroup->payload.notes[n], nHead);
            pGroup->heads[n] = nHead;
            pGroup->payload.nNoteCount = n + 1;
            AccumulateHeadMarks(pGroup, nHead);
        }
        return;
    }
}

// The beam's row at column x, by linear interpolation: from (100, 50) to (200, 60), column 150
// gives 50 + 500 / 100 = 55. A column slightly outside the ends is extrapolated.
int BeamRowAt(int x1, int y1, int x2, int y2, int x)
{
    return y1 + RoundDiv((x - x1) * (y2 - y1), x2 - x1);
}

EngineRect SymbolRect(int nSymbol)
{
    FoundSymbolRect r = GetFoundSymbolRect(nSymbol);
    return EngineRect{r.nLeft, r.nTop, r.nRight, r.nBottom};
}

SEMRect ToSemRect(const EngineRect& r)
{
    return SEMRect{r.left, r.top, r.right, r.bottom};
}

// A dash beside a head outside the staff, between the head and the staff, on a row where a ledger line
// stands (a whole number of spaces beyond the staff's outer line): a ledger line the ledger search left, not
// a tenuto. Its one space from the head is just where a tenuto stands, so the link alone cannot tell them
// apart; an engraver never puts a tenuto among a note's ledger lines.
bool IsLedgerRowDash(int nMark, int nHead)
{
    NoteHeadInfo info;
    GetNoteInfo(&info, nHead);
    const int nStaff = info.nStaff;
    // A head without a valid staff has no lines to measure from, so its dash stays a mark.
    if (nStaff < 0 || nStaff >= GetStaffCount())
        return false;
    const FoundSymbolRect r = GetFoundSymbolRect(nMark);
    const int nColumn = (r.nLeft + r.nRight) / 2;
    const int nRow = (r.nTop + r.nBottom) / 2;
    const int nSpace = ScaleByStaffSpaceOf(nStaff, 100);
    if (nSpace <= 0)
        return false;
    const int nTop = GetStaffLineY(nStaff, 0, nColumn);
    const int nBottom = GetStaffLineY(nStaff, 4, nColumn);
    const int nHeadRow = GetNoteRow(nHead);
    int nBeyond = 0; // how far the dash lies beyond the staff's outer line on the head's side
    // The head must lie more than half a space outside the staff, and the dash strictly between it
    // and the outer line. Rows grow downwards, so above the staff means a smaller row.
    if (nHeadRow < nTop - nSpace / 2 && nRow < nTop && nRow > nHeadRow)
        nBeyond = nTop - nRow;
    else if (nHeadRow > nBottom + nSpace / 2 && nRow > nBottom && nRow < nHeadRow)
        nBeyond = nRow - nBottom;
    else
        return false;
    // With a space of 20, a dash 40 beyond the line leaves 0 and one at 38 leaves 18, both within
    // a quarter space of a ledger row; one at 30 leaves 10 and stays a tenuto. The half-space
    // minimum keeps a dash almost touching the outer line from counting as row zero.
    const int nOff = nBeyond % nSpace;
    return nBeyond >= nSpace / 2 && (nOff <= nSpace / 4 || nOff >= nSpace - nSpace / 4);
}

} // namespace

// Gives each accidental to the head it is linked to at the lowest cost. One without a costed link
// to a head is passed over. The stored offset runs from the head's left edge to the accidental's
// centre, so it is negative for a sign standing left of the head.
void AttachAccidentals()
{
    int* pnList = nullptr;
    int n = CollectFoundSymbols(FoundIsAccidental, &pnList);
    for (int k = 0; k < n; ++k) {
        int a = pnList[k];
        int nKind = GetFoundSymbolKind(a);
        int h = FindBestLinked(nKind, a, 2, kAnyRole);
        if (h >= 0) {
            FoundSymbolRect r = GetFoundSymbolRect(a);
            AddNoteAccidental(h, AccidentalCode(nKind),
                              static_cast<int>(r.nLeft + r.nRight) / 2 - GetNoteLeft(h));
        }
    }
    EngineFree(&pnList);
}

void AttachNoteMarks()
{
    int* pnList = nullptr;
    int n = CollectFoundSymbols(FoundIsNoteMark, &pnList);
    for (int k = 0; k < n; ++k) {
        int m = pnList[k];
        int nKind = GetFoundSymbolKind(m);
        int h = FindBestLinked(nKind, m, 2, kAnyRole);
        // A mark may be linked to the stem instead of a head; it then goes to the head with the
        // cheapest link to that stem.
        if (h < 0) {
            int nStem = FindBestLinked(nKind, m, 1, kAnyRole);
            if (nStem >= 0)
                h = FindBestLinked(1, nStem, 2, kAnyRole);
        }
        if (h >= 0 && !(nKind == 50 && IsLedgerRowDash(m, h)))
            SetNoteArticulation(h, nKind);
    }
    EngineFree(&pnList);
}

// A head receives the dot with its centre row. An owner of another type keeps no separate dot
// here: its kind is advanced instead, once for each dot linked to it.
void AttachDots()
{
    int* pnList = nullptr;
    int n = CollectFoundSymbols(FoundIsDot, &pnList);
    for (int k = 0; k < n; ++k) {
        int d = pnList[k];
        int64_t nOwner = GetLinkedNoteLike(48, d);
        if (nOwner == kNoObjectId || ObjectIdIndex(nOwner) < 0)
            continue;
        if (ObjectIdType(nOwner) == 2) {
            FoundSymbolRect r = GetFoundSymbolRect(d);
            AddNoteDot(ObjectIdIndex(nOwner), static_cast<int>(r.nTop + r.nBottom) / 2);
        } else {
            AdvanceFoundSymbolKind(ObjectIdIndex(nOwner));
        }
    }
    EngineFree(&pnList);
}

// Numbers the bar's stems by beam group, then makes one chord group per stem. A stem without a
// beam becomes a group of size 1.
void MakeStemGroups()
{
    BarContentsState& b = gBarContents;
    for (int k = 0; k < b.nBarStemNum; ++k)
        b.aBarStems[k].nGroup = -1;
    for (int k = 0; k < b.nBarStemNum; ++k) {
        if (b.aBarStems[k].nGroup != -1)
            continue;
        // The number continues from gChordWork.nBeamGroupCount, which FillBar does not reset, so
        // groups of successive bars do not share an ID.
        int g = gChordWork.nBeamGroupCount;
        b.aBarStems[k].nGroup = g;
        // Three sweeps reach stems joined through a chain of beams.
        for (int nSweep = 0; nSweep < 3; ++nSweep) {
            // Marks take effect at once: a stem found further on in the list is followed in the
            // same sweep, one found earlier in the list waits for the next. If stem 0 leads to 2
            // and 2 leads to 1, stem 1 is followed in the second sweep.
            for (int m = 0; m < b.nBarStemNum; ++m) {
                if (b.aBarStems[m].nGroup != g)
                    continue;
                int anBeams[10];
                int nBeams = GetStemBeams(b.aBarStems[m].nStem, anBeams);
                for (int q = 0; q < nBeams; ++q) {
                    int anStems[40];
                    int nStems = GetBeamStems(anBeams[q], anStems);
                    for (int r = 0; r < nStems; ++r) {
                        int f = FindStem(anStems[r]);
                        if (f >= 0)
                            b.aBarStems[f].nGroup = g;
                    }
                }
            }
        }
        int nSize = 0;
        for (int m = 0; m < b.nBarStemNum; ++m)
            nSize += b.aBarStems[m].nGroup == g ? 1 : 0;
        for (int m = 0; m < b.nBarStemNum; ++m) {
            if (b.aBarStems[m].nGroup == g)
                b.aBarStems[m].nGroupSize = nSize;
        }
        gChordWork.nBeamGroupCount += 1;
    }
    for (int k = 0; k < b.nBarStemNum && gChordWork.nChordWorkCount < kChordWorkMax; ++k) {
        CHORDWORK* pGroup = &gChordWork.aChordWork[gChordWork.nChordWorkCount++];
        InitChordWork(pGroup);
        pGroup->stem = b.aBarStems[k].nStem;
        pGroup->payload.bVirtualStem = 0;
        pGroup->payload.beam.nNodeCount = b.aBarStems[k].nGroupSize;
        pGroup->payload.beam.nID = b.aBarStems[k].nGroup;
        // left is the column of the stem's top end and right that of its bottom end, so on a
        // leaning stem left can be the larger; their mean is the stem's column.
        GetColBarTop(pGroup->stem, &pGroup->left, &pGroup->top);
        GetColBarBottom(pGroup->stem, &pGroup->right, &pGroup->bottom);
    }
    MergeSort(gChordWork.aChordWork, gChordWork.nChordWorkCount, sizeof(CHORDWORK), CompareNoteGroups);
}

// Enters the bar's heads into the groups of their stems, which must exist by now. A head with a
// stem on both sides goes into both groups; one without a stem is left for MakeStemlessChords.
void MakeChordNotes(int nStaff)
{
    for (int k = 0; k < gChordWork.nBarHeadNum; ++k) {
        int h = gChordWork.anBarHeads[k];
        NoteHeadInfo info;
        GetNoteInfo(&info, h);
        int o = info.nStaff - nStaff;
        int l = GetNoteStem(h, false);
        int r = GetNoteStem(h, true);
        if (l >= 0)
            AddHeadToGroup(l, 0, o, h);
        if (r >= 0)
            AddHeadToGroup(r, 1, o, h);
    }
}

// Moves the stem ends of a beam group of more than two stems onto a straight line along its
// outermost beam. It leaves the group alone when the first and last stems point different ways or
// no beam is linked to the first.
void FitStemsToBeam(int nGroup)
{
    int f = -1, e = -1;
    for (int k = 0; k < gChordWork.nChordWorkCount; ++k) {
        const SEMBeamInfo& beam = gChordWork.aChordWork[k].payload.beam;
        if (beam.nID == nGroup && beam.nNodeCount > 2) {
            if (f < 0)
                f = k;
            e = k;
        }
    }
    if (f < 0 || gChordWork.aChordWork[f].stem < 0)
        return;
    int bUp = IsStemUp(f);
    if (bUp != IsStemUp(e))
        return;
    int anBeams[10];
    int nBeams = GetStemBeams(gChordWork.aChordWork[f].stem, anBeams);
    int nBest = -1, nBestRow = 0;
    for (int q = 0; q < nBeams; ++q) {
        int x, y;
        GetBeamLineStart(anBeams[q], &x, &y);
        // Outermost means the highest start row for stems up and the lowest for stems down.
        if (nBest < 0 || (bUp ? y < nBestRow : y > nBestRow)) {
            nBest = anBeams[q];
            nBestRow = y;
        }
    }
    if (nBest < 0)
        return;
    // Half the thickness carries the stem end to the beam's outer edge, so the beam's middle row
    // falls inside the stem, as the strict row test in CountBeamsAtStems requires.
    int t = FixToInt(GetBeamLineThickness(nBest) / 2);
    int lx, ly, rx, ry;
    GetBeamLineStart(nBest, &lx, &ly);
    GetBeamLineEnd(nBest, &rx, &ry);
    int dy = ry - ly;
    CHORDWORK* aGroups = gChordWork.aChordWork;
    int dx = aGroups[e].left - aGroups[f].left;
    for (int k = f; k <= e; ++k) {
        // The beam's whole rise is spread over the distance from the first to the last stem. With
        // ly 100, ry 110, t 2 and stems up at columns 50, 100 and 150, the shifts are 0, 5 and 10
        // and the tops 98, 103 and 108.
        int nShift = RoundDiv((aGroups[k].left - aGroups[f].left) * dy, dx);
        if (bUp)
            aGroups[k].top = ly - t + nShift;
        else
            aGroups[k].bottom = ly + t + nShift;
    }
}

// Counts, for each group, the beams that run on to its left and to its right. The stems are fitted
// first, since a stem ending short of its beam would not be counted as crossing it.
void CountBeamsAtStems(const EngineRect& area)
{
    if (gChordWork.nChordWorkCount == 0)
        return;
    int nLast = gChordWork.aChordWork[gChordWork.nChordWorkCount - 1].payload.beam.nID;
    // IDs used by earlier bars have no groups here, and FitStemsToBeam returns at once for them.
    for (int g = 0; g <= nLast; ++g)
        FitStemsToBeam(g);
    tagRECT rect{area.left, area.top, area.right, area.bottom};
    int* pnBeams = nullptr;
    int nBeams = FindObjectsInRect(0, &rect, &pnBeams);
    for (int q = 0; q < nBeams; ++q) {
        int lx, ly, rx, ry;
        GetBeamLineStart(pnBeams[q], &lx, &ly);
        GetBeamLineEnd(pnBeams[q], &rx, &ry);
        for (int k = 0; k < gChordWork.nChordWorkCount; ++k) {
            CHORDWORK& group = gChordWork.aChordWork[k];
            int c = (group.left + group.right) / 2;
            int y = BeamRowAt(lx, ly, rx, ry, c);
            // A beam may end up to a quarter space short of the stem and still belong to it. It
            // counts for a side only when it reaches more than half a space that way: with a space
            // of 20, a beam from 100 to 200 counts right only for a stem at 100, and both ways for
            // one at 150.
            if (group.top < y && y < group.bottom && lx - S(25) <= c && c <= rx + S(25)) {
                if (lx < c - S(50))
                    group.payload.beam.nCountOfLeft += 1;
                if (c + S(50) < rx)
                    group.payload.beam.nCountOfRight += 1;
            }
        }
    }
    EngineFree(&pnBeams);
}

// Returns the column of the first group at least ten and a half spaces from the system's left end,
// or INT_MAX when there is none. Key and time signatures must stand before it.
int GetMusicStartColumn(int nStaff)
{
    // The zone is measured from the left end of the staff's own system: an indented first system starts
    // spaces right of the others, and measured from theirs the zone would end inside its key signature, so
    // a stray head there would drop the key and the time after it.
    int m = INT_MAX;
    for (int s = 0; s < GetStaffCount(); ++s)
        if (GetStaffSystem(s) == GetStaffSystem(nStaff))
            m = MinInt(m, GetStaffLeft(s));
    int nLimit = INT_MAX;
    for (int k = 0; k < gChordWork.nChordWorkCount; ++k) {
        const CHORDWORK& group = gChordWork.aChordWork[k];
        int c = (group.left + group.right) / 2;
        // A head hangs left of an upward stem and right of a downward one, so the stem's column is
        // moved towards the head. Groups with a virtual stem are used as they are.
        if (!group.payload.bVirtualStem)
            c += IsStemUp(k) ? -S(60) : S(60);
        if (c >= m + S(1050) && c < nLimit)
            nLimit = c;
    }
    return nLimit;
}

// Estimates how many signs of a key stand unread between two pieces that were read. Counts are
// negative for flats, so only the size matters for the width of one sign.
int KeySignsLostBefore(const EngineRect& read, int nReadCount, const EngineRect& next)
{
    const int nCount = std::abs(nReadCount);
    const int nGap = next.left - read.right - 1;
    if (nCount == 0 || nGap <= 0)
        return 0;
    const int nWidth = (read.right - read.left + 1) / nCount;
    // Less than half a sign's width cannot hold a lost sign.
    if (nWidth <= 0 || 2 * nGap < nWidth)
        return 0;
    const int nTop = MinInt(read.top, next.top);
    const int nBottom = MaxInt(read.bottom, next.bottom);
    const int nTall = S(150);
    bool bStem = false;
    // A wide gap alone proves nothing: some column in it must hold an unbroken black run of one
    // and a half spaces, as a sign's upright does.
    for (int x = read.right + 1; x < next.left && !bStem; ++x) {
        int nRun = 0;
        for (int y = nTop; y <= nBottom && !bStem; ++y) {
            nRun = GetPagePixel(y, x) ? nRun + 1 : 0;
            bStem = nRun >= nTall;
        }
    }
    // The gap is rounded to whole signs: three signs over columns 100 to 159 are 20 wide each, so
    // a next piece at 182 leaves a gap of 22 and gives 1.
    return bStem ? MaxInt(1, (nGap + nWidth / 2) / nWidth) : 0;
}

// Looks for a single unread sharp directly after the key and returns 1 or 0. Flats and a full key
// of seven are not tried, nor is a place where something already read starts within one sign's
// width.
int KeySignsLostAfter(const EngineRect& read, int nReadCount, int nNextLeft)
{
    if (nReadCount <= 0 || nReadCount >= 7)
        return 0;
    const int nWidth = (read.right - read.left + 1) / nReadCount;
    const int nFirst = read.right + 1;
    const int nLast = read.right + nWidth;
    if (nWidth <= 0 || nNextLeft <= nLast)
        return 0;
    // A stem's run is measured whole, past the key's rows, so that a note's stem is not cut to a sign's.
    const int nTop = MaxInt(0, read.top - S(100));
    const int nBottom = MinInt(GetPageHeight() - 1, read.bottom + S(100));
    const int nShortest = S(150), nLongest = S(320);
    int anStrokeCentre[3] = {0, 0, 0};
    int nStrokes = 0;
    int nStrokeStart = -1;
    // The loop runs one column past the zone, where bTall stays false, so that a stroke touching
    // the edge is closed and counted too.
    for (int x = nFirst; x <= nLast + 1; ++x) {
        bool bTall = false;
        if (x <= nLast) {
            int nRun = 0, nBest = 0;
            for (int y = nTop; y <= nBottom; ++y) {
                nRun = GetPagePixel(y, x) ? nRun + 1 : 0;
                nBest = MaxInt(nBest, nRun);
            }
            // Longer than a sign is a note's stem or a bar line: no sign stands there.
            if (nBest > nLongest)
                return 0;
            bTall = nBest >= nShortest;
        }
        if (bTall && nStrokeStart < 0)
            nStrokeStart = x;
        if (!bTall && nStrokeStart >= 0) {
            // A third stroke rules out a sharp.
            if (nStrokes == 2)
                return 0;
            anStrokeCentre[nStrokes++] = (nStrokeStart + x - 1) / 2;
            nStrokeStart = -1;
        }
    }
    // A sharp's two strokes stand closer together than half the room a sign takes.
    if (nStrokes != 2 || anStrokeCentre[1] - anStrokeCentre[0] > nWidth / 2)
        return 0;
    return 1;
}

// Tells whether the next piece belongs to the same key: it touches or overlaps, follows within one
// sign's width, or is separated by signs that were lost.
bool KeyGoesOnWith(const EngineRect& read, int nReadCount, const EngineRect& next)
{
    const int nCount = std::abs(nReadCount);
    const int nGap = next.left - read.right - 1;
    if (nCount == 0 || nGap <= 0)
        return true;
    const int nWidth = (read.right - read.left + 1) / nCount;
    return nGap <= nWidth || KeySignsLostBefore(read, nReadCount, next) > 0;
}

// Sends the clefs, the first time signature and the joined key of one bar. Symbols are taken from
// left to right, so pieces of a key meet in reading order, and the key is sent only after the loop
// because later pieces can still extend it.
void PlaceBarSigns(int i, int j, const EngineRect& area)
{
    int nLimit = GetMusicStartColumn(GetSystemStaff(i, j));
    int* pnList = nullptr;
    int n = CollectFoundSymbols(FoundIsSignature, &pnList);
    MergeSort(pnList, n, sizeof(int), CompareSymbolsByColumn);
    bool bKey = false, bTime = false;
    SEMKeySign key;
    std::memset(&key, 0, sizeof key);
    EngineRect keyRect{0, 0, 0, 0};
    for (int k = 0; k < n; ++k) {
        int s = pnList[k];
        int nKind = GetFoundSymbolKind(s);
        EngineRect r = SymbolRect(s);
        int cx = (r.left + r.right) / 2;
        int cy = (r.top + r.bottom) / 2;
        if (!(area.left < cx && cx < area.right && area.top < cy && cy < area.bottom))
            continue;
        // Besides standing before the music, a key piece must lie within twelve spaces of the
        // bar's left edge.
        if (IsKeySig(nKind) && cx < nLimit && cx - area.left < S(1200)) {
            int nCount = KeySigCount(nKind);
            if (!bKey) {
                bKey = true;
                key.nKey = nCount;
                key.posCentre = SEMPoint{cy, cx};
                keyRect = r;
            } else if ((nCount > 0) == (key.nKey > 0) && r.left - keyRect.right <= S(300) &&
                       KeyGoesOnWith(keyRect, key.nKey, r)) {
                const int nLost = KeySignsLostBefore(keyRect, key.nKey, r);
                // Lost signs take the key's own direction: 2 flats read, 1 more after a gap with 1
                // lost, gives -2 - 1 - 1 = -4.
                key.nKey += nCount + (nCount > 0 ? nLost : -nLost);
                keyRect = RectUnion(keyRect, r);
            }
        } else if (IsTimeSig(nKind) && cx < nLimit && !bTime) {
            SEMTimeSign time;
            std::memset(&time, 0, sizeof time);
            int nNumerator = 0, nDenominator = 0, bSign = 0;
            DecodeTimeSigKind(nKind, &nNumerator, &nDenominator, &bSign);
            time.bShowAsAlpha = static_cast<uint8_t>(bSign);
            time.nTopNumber = nNumerator;
            time.nBottomNumber = nDenominator;
            time.posCentre = SEMPoint{cy, cx};
            time.rect = ToSemRect(r);
            AddTimeSignMsg(i, j, time);
            // Clefs below have no limit to the start of the bar, so a change of clef between notes
            // is sent as well.
            bTime = true;
        } else if (IsClef(nKind)) {
            SEMClef clef;
            std::memset(&clef, 0, sizeof clef);
            clef.nShape = ClefCode(nKind);
            // A G or F clef with an 8 above or below it: shapes 3 and 4 (G), 5 and 6 (F).
            if (clef.nShape == 0 || clef.nShape == 1) {
                const int nFigure =
                    ClefOctaveFigure(r.left, r.top, r.right, r.bottom, GetClefReference(s).nStaff);
                // A positive figure gives the first shape of the pair and a negative one the
                // second: shape 1 with a negative figure becomes 5 + 1 = 6.
                if (nFigure != 0)
                    clef.nShape = (clef.nShape == 0 ? 3 : 5) + (nFigure > 0 ? 0 : 1);
            }
            clef.posCentre = SEMPoint{cy, cx};
            clef.nPitchPos = GetClefReference(s).nStep;
            clef.rect = ToSemRect(r);
            AddClefMsg(i, j, clef);
        }
    }
    if (bKey && key.nKey > 0) {
        // The sign after the key's last one read is looked for only where nothing read starts within a
        // sign's room: not a time signature, a note's own accidental or the bar's first note.
        int nNext = INT_MAX;
        for (int k = 0; k < n; ++k) {
            const EngineRect r = SymbolRect(pnList[k]);
            if (r.left > keyRect.right)
                nNext = MinInt(nNext, r.left);
        }
        int* pnSigns = nullptr;
        const int nSigns = CollectFoundSymbols(FoundIsAccidental, &pnSigns);
        for (int k = 0; k < nSigns; ++k) {
            const EngineRect r = SymbolRect(pnSigns[k]);
            // The right edge is tested, so an accidental straddling the key's end also counts as
            // an obstacle and stops the search.
            if (r.right > keyRect.right && r.bottom > area.top && r.top < area.bottom)
                nNext = MinInt(nNext, r.left);
        }
        EngineFree(&pnSigns);
        for (int k = 0; k < gChordWork.nChordWorkCount; ++k)
            if (gChordWork.aChordWork[k].right > keyRect.right)
                nNext = MinInt(nNext, gChordWork.aChordWork[k].left);
        const int nLost = KeySignsLostAfter(keyRect, key.nKey, nNext);
        if (nLost > 0) {
            // The width must be taken before the count grows: columns 100 to 159 with 3 sharps
            // widen by 20 to 179, and then the key becomes 4.
            keyRect.right += nLost * ((keyRect.right - keyRect.left + 1) / key.nKey);
            key.nKey += nLost;
        }
    }
    EngineFree(&pnList);
    if (bKey) {
        key.rect = ToSemRect(keyRect);
        AddKeySignMsg(i, j, key);
    }
}

// Fills bar columns x1 to x2 of staff j in system i. The order of steps matters: groups before
// their notes, notes before beam counts, and every chord and rest before the signs.
void FillBar(int i, int j, int x1, int x2)
{
    gChordWork.nChordWorkCount = 0;
    int s = GetSystemStaff(i, j);
    int mid = (x1 + x2) / 2;
    EngineRect area;
    area.left = x1;
    area.right = x2;
    // The area reaches to half a space from the neighbouring staffs' nearest lines, or ten spaces
    // out, cut at the page edge, where there is no neighbour.
    area.top = s > 0 ? GetStaffLineY(s - 1, 4, mid) + S(50) : MaxInt(0, GetStaffLineY(s, 0, mid) - S(1000));
    area.bottom = s < GetStaffCount() - 1 ? GetStaffLineY(s + 1, 0, mid) - S(50)
                                          : MinInt(GetPageHeight(), GetStaffLineY(s, 0, mid) + S(1000));
    RecordBarArea(i, j, area);
    gChordWork.nBarHeadNum = 0;
    gBarContents.nBarStemNum = 0;
    gBarContents.nBarBeamNum = 0;

    tagRECT rect{area.left, area.top, area.right, area.bottom};
    int* pnHeads = nullptr;
    int nHeads = FindObjectsInRect(4, &rect, &pnHeads);
    MergeSort(pnHeads, nHeads, sizeof(int), CompareHeadIndices);
    for (int k = 0; k < nHeads && k < kBarHeadMax; ++k) {
        NoteHeadInfo info;
        GetNoteInfo(&info, pnHeads[k]);
        // Areas of neighbouring staffs overlap between them, so the head's own staff decides where
        // it belongs.
        if (info.nStaff == s)
            TakeHead(pnHeads[k]);
    }
    EngineFree(&pnHeads);

    for (int k = 0; k < gChordWork.nBarHeadNum; ++k) {
        AddStem(GetNoteStem(gChordWork.anBarHeads[k], true));
        AddStem(GetNoteStem(gChordWork.anBarHeads[k], false));
    }
    for (int k = 0; k < gBarContents.nBarStemNum; ++k) {
        int anBeams[10];
        int n = GetStemBeams(gBarContents.aBarStems[k].nStem, anBeams);
        for (int q = 0; q < n; ++q)
            AddBeam(anBeams[q]);
    }
    // Beams bring in stems whose heads were not in the area, and the next loop brings in the heads
    // on those stems, whatever their staff; this is how a beam or chord spanning two staffs stays
    // whole.
    for (int k = 0; k < gBarContents.nBarBeamNum; ++k) {
        int anStems[40];
        int n = GetBeamStems(gBarContents.anBarBeams[k], anStems);
        for (int q = 0; q < n; ++q)
            AddStem(anStems[q]);
    }
    for (int k = 0; k < gBarContents.nBarStemNum; ++k) {
        int anNotes[kChordNoteSlots];
        int n = GetStemNotes(gBarContents.aBarStems[k].nStem, anNotes);
        for (int q = 0; q < n; ++q)
            TakeHead(anNotes[q]);
    }
    CheckBarHeads();

    MakeStemGroups();
    MakeChordNotes(s);
    CountBeamsAtStems(area);
    SetFlagCountsFromStems(s);
    MakeStemlessChords(s);
    MakeRests(area, s);
    TidyChordWork();

    // Signs are searched in a narrower band, one space beyond the outer lines, so that those of a
    // neighbouring staff are not taken.
    EngineRect signs = area;
    signs.top = GetStaffLineY(s, 0, mid) - S(100);
    signs.bottom = GetStaffLineY(s, 4, mid) + S(100);
    PlaceBarSigns(i, j, signs);
    AddChordMsgs(i, j, gChordWork.aChordWork, gChordWork.nChordWorkCount);
}

void ResetBarContents()
{
    gBarContents.nBarStemNum = 0;
    gBarContents.nBarBeamNum = 0;
}
