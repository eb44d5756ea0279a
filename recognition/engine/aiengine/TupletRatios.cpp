/*
 * Runs the tuplet search, then writes its records into the result tree of the first page. A
 * record's system, staff and bar indices lead to one bar, and the chords there whose beam ID
 * matches take that ID and, where the printed number has a table row, a packed ratio.
 */
#include "recognition/engine/aiengine/TupletFinder.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/InterpretPasses.h"

namespace {

struct TupletRatio
{
    int nActual;
    int nNormal;
};

// Printed numbers 2 to 11: how many notes stand in the time of how many.
constexpr TupletRatio kRatios[] = {{2, 3}, {3, 2}, {4, 3},  {5, 4},  {6, 4},
                                   {7, 4}, {8, 6}, {9, 8}, {10, 8}, {11, 8}};

SEMBar* BarOf(const TupletRecord& record)
{
    if (!gOcrMusicData.pPages || gOcrMusicData.m_nPageCount <= 0)
        return nullptr;
    SEMPage& page = gOcrMusicData.pPages[0];
    if (record.nSystem < 0 || record.nSystem >= page.nSystemCount)
        return nullptr;
    SEMSystem& system = page.pSystems[record.nSystem];
    if (record.nStaff < 0 || record.nStaff >= system.nStaffCount)
        return nullptr;
    SEMStaff& staff = system.pStaves[record.nStaff];
    return record.nBar >= 0 && record.nBar < staff.nBarCount ? &staff.pBars[record.nBar] : nullptr;
}

} // namespace

// The normal count goes in the high 16 bits and the actual count in the low 16, so a triplet (3 in
// the time of 2) packs to 0x20003. Both must fit 16 bits, or the halves overlap.
int PackRatio(int nNormal, int nActual)
{
    return static_cast<int>((static_cast<uint32_t>(nNormal) << 16) | static_cast<uint32_t>(nActual));
}

void ApplyTupletRatios()
{
    for (int i = 0; i < gTuplets.nRecordNum; ++i) {
        const TupletRecord& record = gTuplets.pstRecord[i];
        SEMBar* pBar = BarOf(record);
        if (!pBar)
            continue;
        for (int m = 0; m < pBar->nMsgCount; ++m) {
            if (pBar->pMsgs[m].nType != kMsgChord)
                continue;
            SEMChord& chord = pBar->pMsgs[m].payload.chord;
            if (chord.beam.nID != record.nBeamId)
                continue;
            chord.nTupleID = record.nBeamId;
            // The table starts at 2, hence the offset: number 3 reads row 1. Any other number
            // still marks the chord with the tuplet ID but leaves its transform untouched.
            if (record.nNumber >= 2 && record.nNumber <= 11) {
                const TupletRatio& ratio = kRatios[record.nNumber - 2];
                chord.nTupletTransform = PackRatio(ratio.nNormal, ratio.nActual);
            }
        }
    }
}

void InterpretTuplets()
{
    FindTuplets();
    ApplyTupletRatios();
}
