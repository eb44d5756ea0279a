/*
 * Finds the printed number that belongs to each beam group on the first result page. FindTuplets
 * empties the old list, reserves room and walks systems, staves and bars; each bar is measured by
 * adding up the durations of its beamed chords and boxing their stem ends, and each group is then
 * held against the number list. A match is stored in the per-thread list as indexes of system,
 * staff, bar and beam, so it holds good only while the result tree keeps its order. The number
 * list must be filled beforehand, or no group gets a record.
 */
#include "recognition/engine/aiengine/TupletFinder.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/aiengine/SymbolCollectors.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cstddef>
#include <vector>

thread_local TupletList gTuplets;

namespace {

SEMPage* CurrentPage()
{
    return gOcrMusicData.pPages && gOcrMusicData.m_nPageCount > 0 ? &gOcrMusicData.pPages[0] : nullptr;
}

// Appends a record, growing the list by its current room (at least 8) when full; false when memory
// runs out (the record is dropped, nothing is written past the end).
bool AppendTuplet(const TupletRecord& record)
{
    // Room doubles from 8 upwards, for example 100 to 200, and the check against half of INT_MAX
    // keeps that sum from overflowing. If the first reservation failed, there is no array yet and
    // this allocates one. The room is raised only once the memory is there.
    if (gTuplets.nRecordNum >= gTuplets.nRecordRoom) {
        const int nGrow = MaxInt(gTuplets.nRecordRoom, 8);
        if (gTuplets.nRecordRoom > INT_MAX / 2)
            return false;
        const int nRoom = gTuplets.nRecordRoom + nGrow;
        const int nSize = static_cast<int>(sizeof(TupletRecord));
        const int nOk = gTuplets.pstRecord ? EngineResize(&gTuplets.pstRecord, gTuplets.nRecordRoom, nRoom, nSize)
                                           : EngineAlloc(&gTuplets.pstRecord, EngineByteCount(nRoom, nSize));
        if (!nOk)
            return false;
        gTuplets.nRecordRoom = nRoom;
    }
    gTuplets.pstRecord[gTuplets.nRecordNum++] = record;
    return true;
}

// Per beam id of one bar.
struct BeamGroupMeasure
{
    int nDuration = 0; // 128ths of a whole note
    int nLargestBeams = 0;
    int nNodeCount = 0;
    bool bHasBox = false;
    EngineRect box{0, 0, 0, 0};
};

// 128 / 2^(beams + 2): the duration of a note with that many beams, in 128ths.
int BeamedNoteDuration(int nBeams)
{
    // One beam gives 128 >> 3 = 16, an eighth note; two give 8; five give 1. From six beams on the
    // result is 0, as whole 128ths cannot hold it.
    const int n = nBeams + 2;
    return n >= 8 ? 0 : 128 >> n;
}

void MeasureBar(int s, int k, int b, const SEMBar& bar)
{
    // The bound sizes the vector that is indexed by beam id, so chords with an id outside it are
    // skipped below.
    const int nBound = GetBeamIdBound(bar.pMsgs, bar.nMsgCount);
    std::vector<BeamGroupMeasure> groups(static_cast<size_t>(MaxInt(nBound, 0)));
    for (int i = 0; i < bar.nMsgCount; ++i) {
        if (bar.pMsgs[i].nType != kMsgChord)
            continue;
        const SEMChord& chord = bar.pMsgs[i].payload.chord;
        const int g = chord.beam.nID;
        if (chord.beam.nNodeCount < 3 || g < 0 || g >= nBound)
            continue;
        BeamGroupMeasure& group = groups[static_cast<size_t>(g)];
        const int x = StaffColumnToPageX(s, k, chord.FlagPos.x);
        const int y = StaffRowToPageY(s, k, chord.FlagPos.y, chord.FlagPos.x);
        group.nNodeCount = chord.beam.nNodeCount;
        const int nLeft = MaxInt(chord.beam.nCountOfLeft, 0);
        const int nRight = MaxInt(chord.beam.nCountOfRight, 0);
        // A chord at the edge of a group has beams on one side only; inside, the larger side sets
        // the note value. One beam on the left and two on the right make a sixteenth.
        const int nBeams = nLeft == 0 ? nRight : nRight == 0 ? nLeft : MaxInt(nLeft, nRight);
        group.nDuration += BeamedNoteDuration(nBeams);
        group.nLargestBeams = MaxInt(group.nLargestBeams, MaxInt(nLeft, nRight));
        if (!group.bHasBox) {
            // The first stem end seeds the box; growing it from the zero box would stretch it to
            // the page origin.
            group.box = EngineRect{x, y, x, y};
            group.bHasBox = true;
        } else {
            group.box.left = MinInt(group.box.left, x);
            group.box.right = MaxInt(group.box.right, x);
            group.box.top = MinInt(group.box.top, y);
            group.box.bottom = MaxInt(group.box.bottom, y);
        }
    }
    for (int g = 0; g < nBound; ++g) {
        const BeamGroupMeasure& group = groups[static_cast<size_t>(g)];
        if (!group.bHasBox)
            continue;
        // The unit is the shortest note of the group; it may be a fraction of a 128th.
        const double dUnit = 128.0 / static_cast<double>(1LL << MinInt(group.nLargestBeams + 2, 40));
        // Three eighths last 48 with a unit of 16, which gives 3 units; an eighth and two
        // sixteenths last 32 with a unit of 8, which gives 4. The cap of 40 in the unit keeps the
        // shift within 64 bits.
        const int nUnits = static_cast<int>(group.nDuration / dUnit);
        const int n = FindTupletNumber(group.box, nUnits, group.nNodeCount);
        if (n != kNoTupletNumber)
            AppendTuplet(TupletRecord{s, k, b, g, n});
    }
}

} // namespace

int TupletListCapacity()
{
    const SEMPage* pPage = CurrentPage();
    if (!pPage)
        return 0;
    long long nCapacity = 0;
    // The top number carries over from bar to bar, and also into the next staff and system until
    // another time signature replaces it. A signature inside a bar already counts for that bar.
    int nTop = 4;
    for (int s = 0; s < pPage->nSystemCount; ++s) {
        const SEMSystem& system = pPage->pSystems[s];
        for (int k = 0; k < system.nStaffCount; ++k) {
            const SEMStaff& staff = system.pStaves[k];
            for (int b = 0; b < staff.nBarCount; ++b) {
                const SEMBar& bar = staff.pBars[b];
                for (int i = 0; i < bar.nMsgCount; ++i)
                    if (bar.pMsgs[i].nType == kMsgTimeSign)
                        nTop = bar.pMsgs[i].payload.timeSign.nTopNumber;
                nCapacity += MaxInt(nTop, 0);
            }
        }
    }
    return nCapacity > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(nCapacity);
}

int FindTupletNumber(const EngineRect& box, int nUnits, int nNodeCount)
{
    const int w = box.right - box.left;
    const EngineRect search{box.left + w / 4, box.top - ScaleByStaffSpace(300), box.right + w / 4,
                            box.bottom + ScaleByStaffSpace(300)};
    // The first number in list order that fits is taken, even when a later one is nearer.
    for (int i = 0; i < gNumbers.nRecordNum; ++i) {
        const NumberRecord& number = gNumbers.pstRecord[i];
        const int v = number.nValue;
        // Besides ruling out 1, this keeps zero away from the division below.
        if (v <= 1)
            continue;
        const EngineRect rect{number.nLeft, number.nTop, number.nRight, number.nBottom};
        if (RectGapX(rect, search) != 0 || RectGapY(rect, search) != 0)
            continue;
        // Six units from six chords reject a 3, which divides 6 but is below the chord count, and
        // accept a 6. A group of 0 units is divisible by anything, so the quotient test is what
        // turns it away.
        if (nUnits % v == 0 && nUnits / v > 0 && v >= nNodeCount)
            return v;
    }
    return kNoTupletNumber;
}

int FindTuplets()
{
    FreeTupletList();
    const SEMPage* pPage = CurrentPage();
    if (!pPage)
        return 0;
    const int nCapacity = TupletListCapacity();
    // A failed reservation is not fatal: the room stays 0 and the first append tries again with a
    // small array.
    if (nCapacity > 0 &&
        EngineAlloc(&gTuplets.pstRecord, EngineByteCount(nCapacity, static_cast<int>(sizeof(TupletRecord)))))
        gTuplets.nRecordRoom = nCapacity;
    for (int s = 0; s < pPage->nSystemCount; ++s) {
        const SEMSystem& system = pPage->pSystems[s];
        for (int k = 0; k < system.nStaffCount; ++k) {
            const SEMStaff& staff = system.pStaves[k];
            for (int b = 0; b < staff.nBarCount; ++b)
                MeasureBar(s, k, b, staff.pBars[b]);
        }
    }
    return gTuplets.nRecordNum;
}

// Count and room go back to zero together with the memory, because appending compares these two to
// decide whether it may write.
void FreeTupletList()
{
    EngineFree(&gTuplets.pstRecord);
    gTuplets.nRecordNum = 0;
    gTuplets.nRecordRoom = 0;
}
