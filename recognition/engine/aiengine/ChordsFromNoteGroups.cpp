#include "recognition/engine/aiengine/ChordsFromNoteGroups.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/BeamGroups.h"
#include "recognition/engine/aiengine/ChordBoxes.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstring>

namespace {

SEMBar* ResultBar(int nSystem, int nStaff, int nBar)
{
    if (!gOcrMusicData.pPages || gOcrMusicData.m_nPageCount <= 0)
        return nullptr;
    SEMPage& page = gOcrMusicData.pPages[0];
    if (nSystem < 0 || nSystem >= page.nSystemCount)
        return nullptr;
    SEMSystem& system = page.pSystems[nSystem];
    if (nStaff < 0 || nStaff >= system.nStaffCount)
        return nullptr;
    SEMStaff& staff = system.pStaves[nStaff];
    return nBar >= 0 && nBar < staff.nBarCount ? &staff.pBars[nBar] : nullptr;
}

int SystemStaffCount(int nSystem)
{
    if (!gOcrMusicData.pPages || gOcrMusicData.m_nPageCount <= 0 || nSystem < 0 ||
        nSystem >= gOcrMusicData.pPages[0].nSystemCount)
        return 0;
    return gOcrMusicData.pPages[0].pSystems[nSystem].nStaffCount;
}

long long InclusiveArea(const EngineRect& r)
{
    return static_cast<long long>(r.right - r.left + 1) * static_cast<long long>(r.bottom - r.top + 1);
}

bool ValidStem(int nGroup, int nStem)
{
    return nGroup >= 0 && nGroup < gnBeamGroupNum && gpstBeamGroup && nStem >= 0 &&
           nStem < static_cast<int>(gpstBeamGroup[nGroup].stems.size()) &&
           nGroup < static_cast<int>(gBeamGroupNotes.size()) &&
           nStem < static_cast<int>(gBeamGroupNotes[static_cast<size_t>(nGroup)].stems.size());
}

// Hits of the group's stems on the chords of its bar on staff k.
int CountHits(int nGroup, const std::vector<int>& stems, int nSystem, int k, int nBar)
{
    int nHits = 0;
    for (int s : stems)
        if (FindOverlappingChord(ElementHeadBox(nGroup, s), nSystem, k, nBar) != kNoOverlappingChord)
            ++nHits;
    return nHits;
}

// Whether a chord of the bar other than message nSkip has a head at the note's step and staff inside
// the box.
bool HeldByOtherChord(const SEMBar& bar, int nSkip, int nSystem, int k, const EngineRect& box,
                      const SEMNote& note)
{
    for (int m = 0; m < bar.nMsgCount; ++m) {
        const SEMMsg& msg = bar.pMsgs[m];
        if (m == nSkip || msg.nType != kMsgChord || msg.payload.chord.notes[0].nShape >= 4)
            continue;
        const SEMChord& other = msg.payload.chord;
        for (int e = 0; e < ChordNoteCount(other); ++e) {
            const SEMNote& held = other.notes[e];
            if (held.nPitchPos == note.nPitchPos && held.nStaffOffset == note.nStaffOffset &&
                BoxesMeet(GetChordNoteRect(nSystem, k, other, e), box))
                return true;
        }
    }
    return false;
}

} // namespace

EngineRect ElementHeadBox(int nGroup, int nStem)
{
    if (!ValidStem(nGroup, nStem))
        return EngineRect{0, 0, 0, 0};
    const auto& stem = gpstBeamGroup[nGroup].stems[static_cast<size_t>(nStem)];
    const int x = stem[0], nTop = stem[1], nBottom = stem[2];
    const int nDirection =
        gBeamGroupNotes[static_cast<size_t>(nGroup)].stems[static_cast<size_t>(nStem)].nDirection;
    const int w = ScaleByStaffSpace(120);
    if (nDirection == 1)
        return EngineRect{x - w, nTop, x, nBottom};
    if (nDirection == 0)
        return EngineRect{x, nTop, x + w, nBottom};
    return EngineRect{0, nTop, 0, nBottom};
}

int FindOverlappingChord(const EngineRect& box, int nSystem, int nStaff, int nBar)
{
    const SEMBar* pBar = ResultBar(nSystem, nStaff, nBar);
    if (!pBar)
        return kNoOverlappingChord;
    // Two voices sharing a column put two chords beside the stem, and the engine lists them in no fixed
    // order across it (a unit of x more or less swaps them): the chord the stem's heads fill most is
    // the stem's own, whichever comes first.
    int nBest = kNoOverlappingChord;
    long long nBestOverlap = 0;
    long long nBestSmaller = 1;
    for (int m = 0; m < pBar->nMsgCount; ++m) {
        const SEMMsg& msg = pBar->pMsgs[m];
        if (msg.nType != kMsgChord || msg.payload.chord.notes[0].nShape >= 4)
            continue;
        const EngineRect r = ChordPageRect(nSystem, nStaff, msg.payload.chord);
        const int nLeft = MaxInt(r.left, box.left), nRight = MinInt(r.right, box.right);
        const int nTop = MaxInt(r.top, box.top), nBottom = MinInt(r.bottom, box.bottom);
        if (nRight < nLeft || nBottom < nTop)
            continue;
        const long long nOverlap = InclusiveArea(EngineRect{nLeft, nTop, nRight, nBottom});
        const long long nSmaller =
            InclusiveArea(r) < InclusiveArea(box) ? InclusiveArea(r) : InclusiveArea(box);
        if (nOverlap <= nSmaller / 3)
            continue;
        // Shares of the smaller area compared without division: overlap / smaller above the best's.
        if (nBest == kNoOverlappingChord || nOverlap * nBestSmaller > nBestOverlap * nSmaller) {
            nBest = m;
            nBestOverlap = nOverlap;
            nBestSmaller = nSmaller;
        }
    }
    return nBest;
}

SEMChord BuildChordFromElement(int nGroup, int nStem, int nPageStaff)
{
    SEMChord chord;
    InitChordPayload(&chord);
    if (!ValidStem(nGroup, nStem))
        return chord;
    const BeamGroupNote& group = gBeamGroupNotes[static_cast<size_t>(nGroup)];
    const BeamGroupStem& stem = group.stems[static_cast<size_t>(nStem)];
    chord.bStemUp = stem.nDirection == 1 ? 1 : 0;
    chord.beam.nNodeCount = group.nStemCount;
    if (nStem < static_cast<int>(group.leftCounts.size()))
        chord.beam.nCountOfLeft = group.leftCounts[static_cast<size_t>(nStem)];
    if (nStem < static_cast<int>(group.rightCounts.size()))
        chord.beam.nCountOfRight = group.rightCounts[static_cast<size_t>(nStem)];
    // Heads past a chord's note places are not read as notes.
    const int nNotes = MinInt(static_cast<int>(stem.heads.size()), kChordNoteSlots);
    chord.nNoteCount = nNotes;
    int nHeadPos = chord.bStemUp ? INT32_MIN : INT32_MAX;
    for (int n = 0; n < nNotes; ++n) {
        SEMNote& note = chord.notes[n];
        std::memset(&note, 0, sizeof note);
        note.nStaffOffset = stem.heads[static_cast<size_t>(n)].nStaffShift;
        note.nPitchPos = stem.heads[static_cast<size_t>(n)].nStep;
        note.nShape = 3;
        note.bNormalSide = 1;
        nHeadPos = chord.bStemUp ? MaxInt(nHeadPos, note.nPitchPos) : MinInt(nHeadPos, note.nPitchPos);
    }
    if (nNotes > 0)
        chord.nHeadPos = nHeadPos;
    if (nStem < static_cast<int>(group.beamEnds.size()) && nPageStaff >= 0 && nPageStaff < GetStaffCount()) {
        const int y = group.beamEnds[static_cast<size_t>(nStem)][0];
        const int x = group.beamEnds[static_cast<size_t>(nStem)][1];
        chord.FlagPos.y = StaffRowToResult(nPageStaff, y, x);
        chord.FlagPos.x = StaffColumnToResult(nPageStaff, x);
    }
    return chord;
}

int MaxBeamId(int nSystem, int nStaff, int nBar)
{
    const SEMBar* pBar = ResultBar(nSystem, nStaff, nBar);
    int nMax = 0;
    for (int m = 0; pBar && m < pBar->nMsgCount; ++m)
        if (pBar->pMsgs[m].nType == kMsgChord)
            nMax = MaxInt(nMax, pBar->pMsgs[m].payload.chord.beam.nID);
    return nMax;
}

void MergeNoteGroupsIntoChords()
{
    const int nGroups = MinInt(gnBeamGroupNum, static_cast<int>(gBeamGroupNotes.size()));
    for (int g = 0; g < nGroups; ++g) {
        BeamGroupNote& group = gBeamGroupNotes[static_cast<size_t>(g)];
        if (group.nStemCount <= 0 || group.stems.empty() || group.beamEnds.empty())
            continue;
        if (!ResultBar(group.nSystem, group.nStaff, group.nBar))
            continue;
        // The stems with heads, by their index in the group: the stem geometry of the published
        // tables is read with that same index, so dropping a headless stem shifts nothing.
        std::vector<int> stems;
        for (int s = 0; s < static_cast<int>(group.stems.size()); ++s)
            if (!group.stems[static_cast<size_t>(s)].heads.empty() && ValidStem(g, s))
                stems.push_back(s);

        // Staff vote: heads that fit the chords of a neighbour staff better belong to it.
        const int nSystem = group.nSystem, nBar = group.nBar;
        int k = group.nStaff;
        const int nOwn = CountHits(g, stems, nSystem, k, nBar);
        const int nAbove = k > 0 ? CountHits(g, stems, nSystem, k - 1, nBar) : -1;
        const int nBelow = k + 1 < SystemStaffCount(nSystem) ? CountHits(g, stems, nSystem, k + 1, nBar) : -1;
        int nMove = 0;
        if (nAbove > nOwn && nAbove > nBelow)
            nMove = -1;
        else if (nBelow > nOwn && nBelow > nAbove)
            nMove = 1;
        if (nMove != 0) {
            k += nMove;
            group.nStaff = k;
            for (int s : stems)
                for (BeamGroupHead& head : group.stems[static_cast<size_t>(s)].heads)
                    head.nStaffShift -= nMove;
        }

        const int p = PageStaffIndex(nSystem, k);
        bool bIdChosen = false;
        int nBeamId = 0;
        for (int s : stems) {
            SEMChord chord = BuildChordFromElement(g, s, p);
            if (chord.nNoteCount > 0 && chord.notes[0].nPitchPos == 255)
                continue;
            const int nOverlap = FindOverlappingChord(ElementHeadBox(g, s), nSystem, k, nBar);
            SEMBar* pBar = ResultBar(nSystem, k, nBar);
            if (!bIdChosen) {
                // A chord the engine already beamed lends the group its beam; an unbeamed chord's id
                // is shared by no beam (and may equal other unbeamed chords' ids), so the group
                // takes a new one.
                const bool bBeamed = nOverlap != kNoOverlappingChord &&
                                     pBar->pMsgs[nOverlap].payload.chord.beam.nNodeCount >= 2;
                nBeamId =
                    bBeamed ? pBar->pMsgs[nOverlap].payload.chord.beam.nID : MaxBeamId(nSystem, k, nBar) + 1;
                bIdChosen = true;
            }
            chord.beam.nID = nBeamId;
            if (nOverlap == kNoOverlappingChord) {
                SEMMsg msg;
                std::memset(&msg, 0, sizeof msg);
                msg.nType = kMsgChord;
                msg.payload.chord = chord;
                AppendMsgCopy(pBar, msg);
                continue;
            }
            SEMChord& existing = pBar->pMsgs[nOverlap].payload.chord;
            existing.beam.nNodeCount = MaxInt(existing.beam.nNodeCount, chord.beam.nNodeCount);
            existing.beam.nCountOfLeft = MaxInt(existing.beam.nCountOfLeft, chord.beam.nCountOfLeft);
            existing.beam.nCountOfRight = MaxInt(existing.beam.nCountOfRight, chord.beam.nCountOfRight);
            existing.beam.nID = nBeamId;
            if (chord.nNoteCount > ChordNoteCount(existing)) {
                for (int n = 0; n < chord.nNoteCount; ++n) {
                    bool bHas = false;
                    for (int e = 0; e < ChordNoteCount(existing) && !bHas; ++e)
                        bHas = existing.notes[e].nPitchPos == chord.notes[n].nPitchPos;
                    // The group's stem passes beside heads of the other voice in its column: a head
                    // another chord there already holds is that chord's, not a note this one lost.
                    bHas = bHas || HeldByOtherChord(*pBar, nOverlap, nSystem, k, ElementHeadBox(g, s),
                                                    chord.notes[n]);
                    // A full chord takes no more: the note would be written past its end.
                    const int nUsed = ChordNoteCount(existing);
                    if (!bHas && nUsed < kChordNoteSlots) {
                        existing.notes[nUsed] = chord.notes[n];
                        existing.nNoteCount = nUsed + 1;
                    }
                }
            }
            for (int e = 0; e < ChordNoteCount(existing); ++e)
                existing.notes[e].nShape = 3;
            existing.FlagPos.y = chord.FlagPos.y;
        }
        group.beamEnds.clear();
        group.stems.clear();
        group.leftCounts.clear();
        group.rightCounts.clear();
    }
}

void InterpretChordGroups()
{
    BuildBeamGroupNotes();
    MergeNoteGroupsIntoChords();
}
