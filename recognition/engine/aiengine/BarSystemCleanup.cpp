#include "recognition/engine/aiengine/BarSystemCleanup.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/BarMerging.h"
#include "recognition/engine/aiengine/ChordBoxes.h"
#include "recognition/engine/aiengine/ChordCleanup.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ShapeTests.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

SEMPage* CurrentPage()
{
    return gOcrMusicData.pPages && gOcrMusicData.m_nPageCount > 0 ? &gOcrMusicData.pPages[0] : nullptr;
}

void RemoveBarTableEntry(int nIndex)
{
    if (nIndex < 0 || nIndex >= gnBarRectNum)
        return;
    for (int i = nIndex; i + 1 < gnBarRectNum; ++i)
        gpstBarRect[i] = gpstBarRect[i + 1];
    gnBarRectNum -= 1;
}

void ShiftColumns(SEMMsg& msg, int c)
{
    switch (msg.nType) {
    case kMsgChord:
        msg.payload.chord.FlagPos.x += c;
        break;
    case kMsgClef:
        msg.payload.clef.posCentre.x += c;
        break;
    case kMsgKeySign:
        msg.payload.keySign.posCentre.x += c;
        break;
    case kMsgTimeSign:
        msg.payload.timeSign.posCentre.x += c;
        break;
    case kMsgBarline:
        // The centre is kept in page pixels and stays where it is on the page; only the columns
        // measured from the staff's left edge move with it.
        msg.payload.barline.nLeftPos += c;
        msg.payload.barline.nRightPos += c;
        break;
    default:
        break;
    }
}

bool HoldsChord(const SEMBar& bar)
{
    for (int m = 0; m < bar.nMsgCount; ++m)
        if (bar.pMsgs[m].nType == kMsgChord)
            return true;
    return false;
}

} // namespace

void TrimLastBarsAndWholeNoteDots()
{
    SEMPage* pPage = CurrentPage();
    if (!pPage)
        return;
    int e = 0; // follows the bars through the bar table
    // The time in force on each staff of the page's systems (by its place in the system), from the last time
    // signature read on it; {0, 0} until one is. A time is printed once and holds in the bars after it.
    std::vector<std::pair<int, int>> times;
    for (int i = 0; i < pPage->nSystemCount; ++i) {
        SEMSystem& system = pPage->pSystems[i];
        if (system.nStaffCount > static_cast<int>(times.size()))
            times.resize(static_cast<std::size_t>(system.nStaffCount), {0, 0});
        for (int j = 0; j < system.nStaffCount; ++j) {
            SEMStaff& staff = system.pStaves[j];
            std::pair<int, int>& time = times[static_cast<std::size_t>(j)];
            for (int k = 0; k < staff.nBarCount; ++k) {
                SEMBar& bar = staff.pBars[k];
                for (int m = 0; m < bar.nMsgCount; ++m) {
                    SEMMsg& msg = bar.pMsgs[m];
                    if (msg.nType == kMsgTimeSign) {
                        // A sign read without its figures counts as 4/4.
                        const SEMTimeSign& sign = msg.payload.timeSign;
                        time = sign.nTopNumber != 0 || sign.nBottomNumber != 0
                                   ? std::make_pair(sign.nTopNumber, sign.nBottomNumber)
                                   : std::make_pair(4, 4);
                    }
                    if (msg.nType != kMsgChord || msg.payload.chord.notes[0].nShape != 1)
                        continue;
                    // A dotted whole note needs a bar of at least three halves. Where the page shows no time
                    // before the note, the meter comes from pages before and the score's builder judges it.
                    if (time.second != 0 &&
                        static_cast<double>(time.first) / static_cast<double>(time.second) < 1.5)
                        msg.payload.chord.nDotCount = 0;
                }
                // A narrow last bar is the strip a system leaves after its last bar line, for a courtesy
                // sign at most; one that holds notes or rests is the system's last bar (a bar of one note
                // on a large staff is narrower than seven spaces), and its notes stay.
                const bool bLast = k == staff.nBarCount - 1;
                if (bLast && e < gnBarRectNum &&
                    gpstBarRect[e].nX2 - gpstBarRect[e].nX1 + 1 < ScaleByStaffSpace(700) &&
                    !HoldsChord(bar) && RemoveBarFromStaff(&staff, &bar)) {
                    RemoveBarTableEntry(e);
                    break;
                }
                ++e;
            }
        }
    }
}

void AlignSystemLeftEdges()
{
    SEMPage* pPage = CurrentPage();
    if (!pPage || pPage->nSystemCount <= 0)
        return;
    int a = pPage->nWidth;
    int b = INT_MIN;
    for (int i = 0; i < pPage->nSystemCount; ++i) {
        a = MinInt(a, pPage->pSystems[i].nLeft);
        b = MaxInt(b, pPage->pSystems[i].nLeft + pPage->pSystems[i].nWidth);
    }
    for (int i = 0; i < pPage->nSystemCount; ++i) {
        SEMSystem& system = pPage->pSystems[i];
        if (system.nLeft <= a || system.nStaffCount <= 0)
            continue;
        // An indented system that opens with its clef is meant to be indented. Any staff's clef or key
        // signature at its start says so: a clef of an unusual shape missed on the first staff must not pull
        // the whole system, and everything read at its start, out to the left.
        bool bOpened = false;
        for (int j = 0; j < system.nStaffCount && !bOpened; ++j) {
            const SEMStaff& staff = system.pStaves[j];
            if (staff.nBarCount > 0)
                for (int m = 0; m < staff.pBars[0].nMsgCount; ++m)
                    bOpened = bOpened || staff.pBars[0].pMsgs[m].nType == kMsgClef ||
                              staff.pBars[0].pMsgs[m].nType == kMsgKeySign;
        }
        if (bOpened)
            continue;
        const int c = system.nLeft - a;
        system.nLeft = a;
        for (int s = 0; s < system.nSlurCount; ++s) {
            system.pSlurs[s].m_ptLeftPos.x += c;
            system.pSlurs[s].m_ptRightPos.x += c;
        }
        for (int j = 0; j < system.nStaffCount; ++j) {
            SEMStaff& staff = system.pStaves[j];
            staff.nLeft = a;
            for (int d = 0; d < staff.nDynamicCount; ++d) {
                staff.pDynamics[d].nC += c;
                staff.pDynamics[d].nC0 += c;
                staff.pDynamics[d].nC1 += c;
            }
            for (int t = 0; t < staff.nTextCount; ++t) {
                staff.pTexts[t].nC0 += c;
                staff.pTexts[t].nC1 += c;
            }
            for (int k = 0; k < staff.nBarCount; ++k)
                for (int m = 0; m < staff.pBars[k].nMsgCount; ++m)
                    ShiftColumns(staff.pBars[k].pMsgs[m], c);
        }
    }
    for (int i = 0; i < pPage->nSystemCount; ++i) {
        SEMSystem& system = pPage->pSystems[i];
        if (system.nLeft + system.nWidth >= b)
            continue;
        system.nWidth = b - system.nLeft;
        for (int j = 0; j < system.nStaffCount; ++j)
            system.pStaves[j].nWidth = b - system.pStaves[j].nLeft;
    }
}

void DetectFlagsFromBeamLines()
{
    SEMPage* pPage = CurrentPage();
    if (!pPage)
        return;
    for (int i = 0; i < pPage->nSystemCount; ++i) {
        SEMSystem& system = pPage->pSystems[i];
        for (int j = 0; j < system.nStaffCount; ++j) {
            SEMStaff& staff = system.pStaves[j];
            for (int k = 0; k < staff.nBarCount; ++k) {
                SEMBar& bar = staff.pBars[k];
                for (int m = 0; m + 1 < bar.nMsgCount; ++m) {
                    if (bar.pMsgs[m].nType != kMsgChord)
                        continue;
                    SEMChord& chord = bar.pMsgs[m].payload.chord;
                    if (chord.beam.nNodeCount >= 2 || chord.notes[0].nShape != 3 || chord.nFlagCount > 0)
                        continue;
                    // An accidental on the next chord looks like a beam fragment; never read a flag from it.
                    const SEMMsg& next = bar.pMsgs[m + 1];
                    bool bAccidental = false;
                    if (next.nType == kMsgChord)
                        for (int n = 0; n < ChordNoteCount(next.payload.chord); ++n)
                            bAccidental = bAccidental || next.payload.chord.notes[n].nAccid > 0;
                    if (bAccidental)
                        continue;
                    const EngineRect rect = ChordPageRect(i, j, chord);
                    const int nTop = MaxInt(0, rect.top - ScaleByStaffSpace(30));
                    const int nBottom = rect.bottom + ScaleByStaffSpace(30);
                    const int nLeft = chord.bStemUp ? rect.right : rect.left;
                    const int nRight = chord.bStemUp ? rect.right + ScaleByStaffSpace(120) : rect.right;
                    // A flag leaves the stem at its free end and hangs at most two spaces back along it. A
                    // piece further in stands among the chord's own heads (two heads a third apart beside a
                    // down stem read as a short thick line) and makes no flag.
                    const int nFreeEnd = chord.bStemUp ? rect.top : rect.bottom;
                    const int nFlagReach = ScaleByStaffSpace(200);
                    for (int l = 0; l < gBeamLines.nBeamlineNum; ++l) {
                        const BeamLine& line = gBeamLines.pstBeamLine[l];
                        const bool bRows = line.y1 > nTop && line.y1 < nBottom && line.y2 > nTop &&
                                           line.y2 < nBottom && std::abs(line.y1 - nFreeEnd) <= nFlagReach &&
                                           std::abs(line.y2 - nFreeEnd) <= nFlagReach;
                        const bool bColumns =
                            line.x1 > nLeft && line.x1 < nRight && line.x2 > nLeft && line.x2 < nRight;
                        if (!bRows || !bColumns)
                            continue;
                        const int nMid = (line.x1 + line.x2) / 2;
                        if (nRight - nMid < nMid - nLeft) {
                            chord.nFlagCount = 1;
                            break;
                        }
                    }
                }
            }
        }
    }
}

void NormalizeBarsAndSystems()
{
    TrimLastBarsAndWholeNoteDots();
    RemoveDuplicateArpeggios();
    AlignSystemLeftEdges();
    DetectFlagsFromBeamLines();
    RemoveChordsOnBarSymbols();
    RemoveNotesInFlagZone();
    ResolveOverlappingChords();
    RemoveDuplicateChords();
    RemoveChordsCrossedByBeams();
    MergeSplitBeamGroups();
    RemoveChordsOnTimeSignature();
    MergeFalseBars();
}
