// Bars of the result tree and their messages: chords and rests, clefs, key and time signatures,
// barlines, and the closing of a bar.

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/segments/SegmentListOps.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstring>

namespace {

// Arrays grow by a fixed step, not by doubling: a bar with 5 messages has room for 6, a staff with
// 101 bars room for 200.
constexpr int kBarGrowStep = 100;
constexpr int kMsgGrowStep = 2;
constexpr int kMaxBeamIds = 100;
// The head lies this many result units left of an up-stem and right of a down-stem.
constexpr int kStemHeadOffset = 10;

// Clamps the stored count to the slots that exist, so loops over the notes stay inside the array
// whatever nNoteCount says.
int UsedNotes(const SEMChord& chord)
{
    return MinInt(MaxInt(chord.nNoteCount, 0), kChordNoteSlots);
}

int CompareNotePitch(const void* a, const void* b)
{
    return static_cast<const SEMNote*>(a)->nPitchPos - static_cast<const SEMNote*>(b)->nPitchPos;
}

// Copies the kind and the payload record of that kind; the rest of the payload stays zero.
void CopyMsgPayload(SEMMsg* pDestination, const SEMMsg& source)
{
    // The target must already be zeroed, which AppendSlot sees to. A kind without a case below
    // passes on its type alone.
    pDestination->nType = source.nType;
    switch (source.nType) {
    case kMsgChord:
        pDestination->payload.chord = source.payload.chord;
        break;
    case kMsgClef:
        pDestination->payload.clef = source.payload.clef;
        break;
    case kMsgKeySign:
        pDestination->payload.keySign = source.payload.keySign;
        break;
    case kMsgTimeSign:
        pDestination->payload.timeSign = source.payload.timeSign;
        break;
    case kMsgBarline:
        pDestination->payload.barline = source.payload.barline;
        break;
    default:
        break;
    }
}

// Returns a zeroed slot just past the last message but leaves nMsgCount alone. The caller raises
// the count once the slot is filled, so a half-written message is not counted. The pointer is good
// only until the bar grows again.
SEMMsg* AppendSlot(SEMBar* pBar)
{
    GrowMsgs(pBar);
    SEMMsg* pMsg = &pBar->pMsgs[pBar->nMsgCount];
    std::memset(pMsg, 0, sizeof *pMsg);
    return pMsg;
}

// The bitmap pieces that the placed chord accounts for (its stem, heads, flags and small marks
// beside it) leave the piece list, so that the classifier does not read them again.
void RemoveChordPieces(const SEMChord& chord, int x, int nTop, int nBottom, int nStaff)
{
    if (!gpSemPageSymbols || gpSemPageSymbols->nPieceCount == 0)
        return;
    StemAttachmentFlags flags;
    flags.bSmallMark = chord.nDotCount > 0 || chord.bStaccato || chord.bStaccatissimo;
    // A flag is looked for only when the chord has a real stem, as a virtual stem has none in the
    // bitmap.
    flags.bEndMark = chord.nFlagCount > 0 && !chord.bVirtualStem;
    flags.bWide = false;
    // A down-stem's flag hangs below the staff, on the stem's left side as the piece rule counts it.
    flags.bLeftSide = !chord.bStemUp;
    RemovePiecesAroundStem(flags, x, nTop, nBottom, nStaff);
}

void PlaceRest(SEMChord* pChord, const NoteGroup& group, int nStaff)
{
    // A rest has no stem, so FlagPos holds the centre of its rectangle instead of a stem end.
    int xc = (group.left + group.right) / 2;
    int yc = (group.top + group.bottom) / 2;
    pChord->FlagPos.y = StaffRowToResult(nStaff, yc, xc);
    pChord->FlagPos.x = StaffColumnToResult(nStaff, xc);
}

// Picks the largest nPitchPos for an up-stem and the smallest for a down-stem: positions -2, 1 and
// 4 give 4 or -2. Slot 0 is read even when the count is 0.
int ChordHeadPos(const SEMChord& chord)
{
    int nPos = chord.notes[0].nPitchPos;
    for (int k = 1; k < UsedNotes(chord); ++k) {
        int v = chord.notes[k].nPitchPos;
        if (chord.bStemUp ? v > nPos : v < nPos)
            nPos = v;
    }
    return nPos;
}

void PlaceChord(SEMChord* pChord, const NoteGroup& group, int nStaff)
{
    int xc = (group.left + group.right) / 2;
    int c = StaffColumnToResult(nStaff, xc);
    int rt = StaffRowToResult(nStaff, group.top, xc);
    int rb = StaffRowToResult(nStaff, group.bottom, xc);
    pChord->nHeadPos = ChordHeadPos(*pChord);
    // The stem's free end: the top of the group's rectangle for an up-stem, the bottom for a
    // down-stem. The column is the rectangle's centre in both cases.
    pChord->FlagPos.y = pChord->bStemUp ? rt : rb;
    pChord->FlagPos.x = c;
    // Takes page pixels, not the converted values, because the piece list describes the bitmap.
    RemoveChordPieces(*pChord, xc, group.top, group.bottom, nStaff);
    // Converted in place from pixels to result units, so this may run only once per chord; a
    // second run would scale the offsets again.
    for (int k = 0; k < UsedNotes(*pChord); ++k)
        pChord->notes[k].nAccidPosOffset = PixelsToResult(pChord->notes[k].nAccidPosOffset);
}

void AddChordMsg(SEMBar* pBar, const NoteGroup& group, int nStaff)
{
    SEMMsg* pMsg = AppendSlot(pBar);
    pMsg->nType = kMsgChord;
    SEMChord* pChord = &pMsg->payload.chord;
    *pChord = group.payload;
    // Tested before sorting, because IsRestShape looks at slot 0 only and the sort may put another
    // note there. Rests keep their note order and offsets as delivered.
    if (IsRestShape(*pChord)) {
        PlaceRest(pChord, group, nStaff);
    } else {
        MergeSort(pChord->notes, UsedNotes(*pChord), static_cast<int>(sizeof(SEMNote)), CompareNotePitch);
        PlaceChord(pChord, group, nStaff);
    }
    pBar->nMsgCount += 1;
}

// A sign record laid out as its payload, with its centre converted from page pixels.
void AddSignMsg(int i, int j, SEMMsg* pMsg, SEMPoint* pCentre)
{
    // pCentre points into pMsg, so the conversion has to be finished before the message is copied
    // into the bar; on entry the centre is a page row and column.
    int s = GetSystemStaff(i, j);
    *pCentre = StaffPointToResult(s, pCentre->y, pCentre->x);
    AddMsgToCurrentBar(i, j, *pMsg);
}

int ChordColumn(const SEMChord& chord)
{
    // Yields the column of the heads rather than the stem, so that chords line up with signs. With
    // FlagPos.x = 200 an up-stem gives 190 and a down-stem 210; a virtual stem has no offset.
    if (chord.bVirtualStem)
        return chord.FlagPos.x;
    return chord.bStemUp ? chord.FlagPos.x - kStemHeadOffset : chord.FlagPos.x + kStemHeadOffset;
}

int CompareBarMsgs(const void* a, const void* b)
{
    const SEMMsg& msgA = *static_cast<const SEMMsg*>(a);
    const SEMMsg& msgB = *static_cast<const SEMMsg*>(b);
    bool bBarlineA = msgA.nType == kMsgBarline;
    bool bBarlineB = msgB.nType == kMsgBarline;
    // A barline sorts behind every other kind whatever its column; FinishBar relies on this when
    // it reads the last message of the previous bar.
    if (bBarlineA || bBarlineB)
        return static_cast<int>(bBarlineA) - static_cast<int>(bBarlineB);
    return BarMsgColumn(msgA) - BarMsgColumn(msgB);
}

bool BarHasKind(const SEMBar& bar, int nKind)
{
    for (int m = 0; m < bar.nMsgCount; ++m)
        if (bar.pMsgs[m].nType == nKind)
            return true;
    return false;
}

// Key changes stand only in a staff's first bar, after a barline other than "Single", or together
// with a clef.
void DropKeyChanges(SEMBar* pBar)
{
    // Each round removes one key signature and shortens the bar by one, so the loop ends once none
    // is left.
    for (;;) {
        int m = 0;
        while (m < pBar->nMsgCount && pBar->pMsgs[m].nType != kMsgKeySign)
            ++m;
        if (m == pBar->nMsgCount)
            return;
        // The last message fills the gap, which breaks the order: chord, key, chord, barline
        // becomes chord, barline, chord. FinishBar therefore sorts only after this. If the key is
        // itself last, it is copied onto itself and then cleared.
        pBar->pMsgs[m] = pBar->pMsgs[pBar->nMsgCount - 1];
        pBar->nMsgCount -= 1;
        std::memset(&pBar->pMsgs[pBar->nMsgCount], 0, sizeof(SEMMsg));
    }
}

// Beam ids become 0..n-1 in order of first appearance (at most 100 of them); returns n.
int RenumberBeams(SEMBar* pBar)
{
    // Ids 7, 3, 7 become 0, 1, 0 and the result is 2. The first pass only collects ids; the second
    // rewrites them.
    int anIds[kMaxBeamIds];
    int n = 0;
    for (int m = 0; m < pBar->nMsgCount; ++m) {
        if (pBar->pMsgs[m].nType != kMsgChord)
            continue;
        int nId = pBar->pMsgs[m].payload.chord.beam.nID;
        int k = 0;
        while (k < n && anIds[k] != nId)
            ++k;
        if (k == n && n < kMaxBeamIds)
            anIds[n++] = nId;
    }
    for (int m = 0; m < pBar->nMsgCount; ++m) {
        if (pBar->pMsgs[m].nType != kMsgChord)
            continue;
        SEMBeamInfo& beam = pBar->pMsgs[m].payload.chord.beam;
        for (int k = 0; k < n; ++k) {
            if (anIds[k] == beam.nID) {
                beam.nID = k;
                // Without this break a new id could be matched again. For first appearances 1, 0 a
                // chord with id 1 becomes 0, would then equal anIds[1] and be turned back into 1.
                break;
            }
        }
    }
    return n;
}

// Within a beam group the first chord has nothing on its left and the last nothing on its right;
// every chord between has both neighbours.
void LinkBeamGroup(SEMBar* pBar, int nGroup)
{
    // First and last mean array order, so the bar must already be sorted by column.
    SEMBeamInfo* pFirst = nullptr;
    SEMBeamInfo* pLast = nullptr;
    for (int m = 0; m < pBar->nMsgCount; ++m) {
        if (pBar->pMsgs[m].nType != kMsgChord || pBar->pMsgs[m].payload.chord.beam.nID != nGroup)
            continue;
        SEMBeamInfo& beam = pBar->pMsgs[m].payload.chord.beam;
        // Raises missing counts to 1 and keeps larger ones, so a chord with 2 on its left still
        // has 2.
        RaiseTo(1, &beam.nCountOfLeft);
        RaiseTo(1, &beam.nCountOfRight);
        if (!pFirst)
            pFirst = &beam;
        pLast = &beam;
    }
    // Holds for ids handed out by RenumberBeams, since each of them came from at least one chord
    // in this bar.
    OcrAssert(pFirst != nullptr && pLast != nullptr);
    // In a group of one chord both pointers name the same record, and it ends with 0 on both
    // sides.
    pFirst->nCountOfLeft = 0;
    pLast->nCountOfRight = 0;
}

} // namespace

// Guarantees one free slot at index nBarCount and does nothing while there is room. Growing may
// move the array, so bar pointers taken earlier must be fetched again.
void GrowBars(SEMStaff* pStaff)
{
    if (pStaff->nBarCount < static_cast<int>(pStaff->nBarArraySize))
        return;
    int nCapacity = static_cast<int>(pStaff->nBarArraySize);
    if (!pStaff->pBars) {
        EngineAllocOrThrow(&pStaff->pBars, kBarGrowStep * static_cast<int>(sizeof(SEMBar)));
        nCapacity = 0;
    } else {
        EngineResizeOrThrow(&pStaff->pBars, nCapacity, nCapacity + kBarGrowStep,
                            static_cast<int>(sizeof(SEMBar)));
    }
    // Updated last, so an allocation that throws leaves the old capacity in place.
    pStaff->nBarArraySize = static_cast<uint32_t>(nCapacity + kBarGrowStep);
}

void GrowMsgs(SEMBar* pBar)
{
    // A null bar is ignored here, but AppendSlot goes on to use the pointer, so callers that
    // append need a real bar.
    if (!pBar || pBar->nMsgCount < static_cast<int>(pBar->nMsgArraySize))
        return;
    int nCapacity = static_cast<int>(pBar->nMsgArraySize);
    if (!pBar->pMsgs) {
        EngineAllocOrThrow(&pBar->pMsgs, kMsgGrowStep * static_cast<int>(sizeof(SEMMsg)));
        nCapacity = 0;
    } else {
        EngineResizeOrThrow(&pBar->pMsgs, nCapacity, nCapacity + kMsgGrowStep,
                            static_cast<int>(sizeof(SEMMsg)));
    }
    pBar->nMsgArraySize = static_cast<uint32_t>(nCapacity + kMsgGrowStep);
}

void AddBar(int i, int j)
{
    SEMStaff* pStaff = GetOcrStaff(i, j);
    GrowBars(pStaff);
    SEMBar& bar = pStaff->pBars[pStaff->nBarCount];
    // Needed because the slot may hold old bytes: GrowMsgs makes its first allocation only if
    // pMsgs is null and the capacity is 0.
    std::memset(&bar, 0, sizeof bar);
    bar.nUnkMem_4 = 0;
    pStaff->nBarCount += 1;
}

void AddChordMsgs(int i, int j, const NoteGroup* pGroups, int nCount)
{
    int s = GetSystemStaff(i, j);
    // AddBar must have been called for this staff, or GetCurrentOcrBar asserts. Groups are
    // appended as given; order by column comes with FinishBar.
    for (int g = 0; g < nCount; ++g)
        AddChordMsg(GetCurrentOcrBar(i, j), pGroups[g], s);
}

// As with the key and time signatures below, the caller passes posCentre in page pixels. The
// conversion changes the local message only, so the caller's record keeps its pixels.
void AddClefMsg(int i, int j, const SEMClef& clef)
{
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgClef;
    msg.payload.clef = clef;
    AddSignMsg(i, j, &msg, &msg.payload.clef.posCentre);
}

void AddKeySignMsg(int i, int j, const SEMKeySign& key)
{
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgKeySign;
    msg.payload.keySign = key;
    AddSignMsg(i, j, &msg, &msg.payload.keySign.posCentre);
}

void AddTimeSignMsg(int i, int j, const SEMTimeSign& time)
{
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgTimeSign;
    msg.payload.timeSign = time;
    AddSignMsg(i, j, &msg, &msg.payload.timeSign.posCentre);
}

void AddBarlineMsg(int i, int j, const BarlineRecord& record)
{
    int s = GetSystemStaff(i, j);
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgBarline;
    SEMBarline& barline = msg.payload.barline;
    barline.nType = record.nType;
    barline.nReserved = record.nReserved;
    barline.bInvented = record.bInvented;
    // The centre stays in page pixels, on the staff's middle line at the barline's column, while
    // the two edges below are stored in result units. They are scaled as given, without
    // subtracting the staff's left edge.
    barline.posOrigCentre.y = GetStaffMiddleLineY(s, record.nColumn);
    barline.posOrigCentre.x = record.nColumn;
    barline.nLeftPos = PixelsToResult(MaxInt(0, record.nLeft));
    barline.nRightPos = PixelsToResult(MaxInt(0, record.nRight));
    AddMsgToCurrentBar(i, j, msg);
}

void AddMsgToCurrentBar(int i, int j, const SEMMsg& msg)
{
    // Chords are not accepted here, unlike in AppendMsgCopy: they enter through AddChordMsg, which
    // needs the group's rectangle to place them.
    OcrAssert(msg.nType >= kMsgClef && msg.nType <= kMsgBarline);
    SEMBar* pBar = GetCurrentOcrBar(i, j);
    SEMMsg* pSlot = AppendSlot(pBar);
    CopyMsgPayload(pSlot, msg);
    pBar->nMsgCount += 1;
}

void AppendMsgCopy(SEMBar* pBar, const SEMMsg& msg)
{
    if (!pBar)
        return;
    // Refused here rather than when the bar is ordered: a pass that appends after the bars were
    // closed would otherwise leave a message no reader can place.
    OcrAssert(msg.nType >= kMsgChord && msg.nType <= kMsgBarline);
    // Coordinates are taken over unchanged, so msg must already be in result units. It must not be
    // an element of this same bar, because growing may move the array before msg is read.
    SEMMsg* pSlot = AppendSlot(pBar);
    CopyMsgPayload(pSlot, msg);
    pBar->nMsgCount += 1;
}

// Call once the bar has its messages and before the next AddBar. The steps depend on each other:
// dropping keys disturbs the order, sorting restores it, and beam linking needs it.
void FinishBar(int i, int j)
{
    SEMStaff* pStaff = GetOcrStaff(i, j);
    SEMBar* pBar = GetCurrentOcrBar(i, j);
    bool bFreshStart = pStaff->nBarCount == 1;
    if (!bFreshStart) {
        const SEMBar& previous = pStaff->pBars[pStaff->nBarCount - 2];
        // The previous bar must have been finished and contain a barline; sorting has then put
        // that barline last.
        OcrAssert(previous.nMsgCount > 0 && previous.pMsgs[previous.nMsgCount - 1].nType == kMsgBarline);
        bFreshStart = previous.pMsgs[previous.nMsgCount - 1].payload.barline.nType != kBarlineSingle;
    }
    // Keys are dropped only when the previous barline is single and this bar has a chord but no
    // clef. A bar without chords keeps its key change.
    if (!bFreshStart && BarHasKind(*pBar, kMsgChord) && !BarHasKind(*pBar, kMsgClef))
        DropKeyChanges(pBar);

    if (pBar->nMsgCount > 0)
        MergeSort(pBar->pMsgs, pBar->nMsgCount, static_cast<int>(sizeof(SEMMsg)), CompareBarMsgs);

    int n = RenumberBeams(pBar);
    for (int k = 0; k < n; ++k)
        LinkBeamGroup(pBar, k);
}

void InitChordPayload(SEMChord* pChord)
{
    // Defaults for a plain one-note chord: an up-stem, a tuplet factor of one and no tuplet id.
    // Shape 3 lies outside the rest range of IsRestShape.
    std::memset(pChord, 0, sizeof *pChord);
    pChord->nNoteCount = 1;
    pChord->notes[0].nShape = 3;
    pChord->notes[0].bNormalSide = 1;
    pChord->bStemUp = 1;
    pChord->beam.nNodeCount = 1;
    pChord->nTupletTransform = static_cast<int32_t>(MakeFraction(1));
    pChord->nTupleID = -1;
    pChord->nPadding_EC = -1;
    pChord->nPadding_F0 = -1;
}

bool IsChordAllShape4(const SEMChord& chord)
{
    // A chord with no used notes also gives true, as the loop finds nothing to object to.
    for (int k = 0; k < UsedNotes(chord); ++k)
        if (chord.notes[k].nShape != 4)
            return false;
    return true;
}

bool IsRestShape(const SEMChord& chord)
{
    // Slot 0 alone decides, with both ends of the range included; the note count is not consulted.
    return chord.notes[0].nShape >= 5 && chord.notes[0].nShape <= 12;
}

// Gives the column in result units by which a bar is sorted: the head column for chords, the
// centre for signs, the left edge for barlines. An unknown kind raises an error, as no column
// could be given for it.
int BarMsgColumn(const SEMMsg& msg)
{
    switch (msg.nType) {
    case kMsgChord:
        return ChordColumn(msg.payload.chord);
    case kMsgClef:
        return msg.payload.clef.posCentre.x;
    case kMsgKeySign:
        return msg.payload.keySign.posCentre.x;
    case kMsgTimeSign:
        return msg.payload.timeSign.posCentre.x;
    case kMsgBarline:
        return msg.payload.barline.nLeftPos;
    default:
        ThrowProgError("progerror", __LINE__);
    }
}
