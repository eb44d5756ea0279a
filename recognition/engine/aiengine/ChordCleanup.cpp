#include "recognition/engine/aiengine/ChordCleanup.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/ChordBoxes.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

SEMPage* CurrentPage()
{
    return gOcrMusicData.pPages && gOcrMusicData.m_nPageCount > 0 ? &gOcrMusicData.pPages[0] : nullptr;
}

// Calls fn(system, staff, bar index, bar) for every bar of the page.
template <typename Fn> void ForEachBar(Fn fn)
{
    SEMPage* pPage = CurrentPage();
    if (!pPage)
        return;
    for (int i = 0; i < pPage->nSystemCount; ++i) {
        SEMSystem& system = pPage->pSystems[i];
        for (int j = 0; j < system.nStaffCount; ++j) {
            SEMStaff& staff = system.pStaves[j];
            for (int k = 0; k < staff.nBarCount; ++k)
                fn(i, j, k, staff.pBars[k]);
        }
    }
}

bool IsChordMsg(const SEMMsg& msg)
{
    return msg.nType == kMsgChord;
}

// A chord proper: stemless shapes from 4 up are rests and other marks.
bool CountsAsChord(const SEMMsg& msg)
{
    return msg.nType == kMsgChord && msg.payload.chord.notes[0].nShape < 4;
}

bool IsBeamed(const SEMChord& chord)
{
    return chord.beam.nNodeCount >= 2;
}

EngineRect FromSemRect(const SEMRect& rect)
{
    return EngineRect{rect.nLeft, rect.nTop, rect.nRight, rect.nBottom};
}

void CompactBar(SEMBar& bar, const std::vector<int>& marks)
{
    int nKept = 0;
    CompactMarkedMsgs(bar.pMsgs, marks.data(), bar.nMsgCount, &nKept);
    bar.nMsgCount = nKept;
}

} // namespace

void CompactMarkedMsgs(SEMMsg* pMsgs, const int* pnMarks, int nCount, int* pnKept)
{
    int n = 0;
    for (int i = 0; pMsgs && i < nCount; ++i) {
        if (pnMarks[i] == kRemoveMark)
            continue;
        if (n != i)
            pMsgs[n] = pMsgs[i];
        ++n;
    }
    for (int i = n; pMsgs && i < nCount; ++i)
        std::memset(&pMsgs[i], 0, sizeof(SEMMsg));
    *pnKept = n;
}

void DeleteMsg(SEMBar* pBar, int nIndex)
{
    if (!pBar || nIndex < 0 || nIndex >= pBar->nMsgCount)
        return;
    for (int i = nIndex; i + 1 < pBar->nMsgCount; ++i)
        pBar->pMsgs[i] = pBar->pMsgs[i + 1];
    pBar->nMsgCount -= 1;
    std::memset(&pBar->pMsgs[pBar->nMsgCount], 0, sizeof(SEMMsg));
}

EngineRect GetBarHeaderRect(int nSystem, int nBar)
{
    EngineRect header{0, 0, 0, 0};
    bool bAny = false;
    SEMPage* pPage = CurrentPage();
    if (!pPage || nSystem < 0 || nSystem >= pPage->nSystemCount || nBar < 0)
        return header;
    const SEMSystem& system = pPage->pSystems[nSystem];
    for (int j = 0; j < system.nStaffCount; ++j) {
        const SEMStaff& staff = system.pStaves[j];
        if (staff.nBarCount < nBar + 1)
            continue;
        const SEMBar& bar = staff.pBars[nBar];
        // The header is the run of signs that opens the bar, each printed close after the one before
        // (clef, key, time). A sign standing further in is a change within the bar or one before the
        // next bar line: taken in, it would stretch the header over the chords between. A system's
        // first bar opens with the staff's clef, which the bar does not hold: the chain starts past
        // the room such a clef takes (some three spaces wide with a space before it).
        const int e = FindBarEntry(nSystem, j, nBar);
        const bool bChained = e != 65535;
        int nChainRight = bChained ? gpstBarRect[e].nX1 : 0;
        if (bChained && nBar == 0)
            nChainRight += ScaleByStaffSpace(400);
        const int anKinds[3] = {kMsgClef, kMsgKeySign, kMsgTimeSign};
        for (int nKind : anKinds) {
            for (int m = 0; m < bar.nMsgCount; ++m) {
                const SEMMsg& msg = bar.pMsgs[m];
                if (msg.nType != nKind)
                    continue;
                const SEMRect& r = nKind == kMsgClef      ? msg.payload.clef.rect
                                   : nKind == kMsgKeySign ? msg.payload.keySign.rect
                                                          : msg.payload.timeSign.rect;
                if (bChained) {
                    if (r.nLeft >= nChainRight + 2 * (r.nRight - r.nLeft))
                        break;
                    nChainRight = std::max(nChainRight, static_cast<int>(r.nRight));
                }
                header = bAny ? RectUnion(header, FromSemRect(r)) : FromSemRect(r);
                bAny = true;
                break;
            }
        }
    }
    return header;
}

void RemoveChordsOnBarSymbols()
{
    ForEachBar([](int i, int j, int k, SEMBar& bar) {
        const int e = FindBarEntry(i, j, k);
        if (e == 65535)
            return;
        const int nBarLeft = gpstBarRect[e].nX1;
        std::vector<EngineRect> obstacles;
        for (int m = 0; m < bar.nMsgCount; ++m) {
            const SEMMsg& msg = bar.pMsgs[m];
            switch (msg.nType) {
            case kMsgClef: {
                // A clef well inside the bar is a clef change: the chords beside it are real.
                const SEMRect& r = msg.payload.clef.rect;
                if (r.nLeft < nBarLeft + 2 * (r.nRight - r.nLeft))
                    obstacles.push_back(FromSemRect(r));
                break;
            }
            case kMsgKeySign:
                obstacles.push_back(FromSemRect(msg.payload.keySign.rect));
                break;
            case kMsgTimeSign:
                obstacles.push_back(FromSemRect(msg.payload.timeSign.rect));
                break;
            case kMsgBarline:
                obstacles.push_back(GetBarlineRect(msg.payload.barline));
                break;
            default:
                break;
            }
        }
        const EngineRect header = GetBarHeaderRect(i, k);
        if (header.left || header.top || header.right || header.bottom)
            obstacles.push_back(header);
        std::vector<int> marks(static_cast<size_t>(bar.nMsgCount), 0);
        for (int m = 0; m < bar.nMsgCount; ++m)
            if (IsChordMsg(bar.pMsgs[m]) &&
                ChordRectHitsAny(i, j, bar.pMsgs[m].payload.chord, obstacles.data(),
                                 static_cast<int>(obstacles.size())))
                marks[static_cast<size_t>(m)] = kRemoveMark;
        CompactBar(bar, marks);
    });
}

void RemoveNotesInFlagZone()
{
    ForEachBar([](int i, int j, int, SEMBar& bar) {
        int m = 0;
        while (m < bar.nMsgCount) {
            SEMMsg& msg = bar.pMsgs[m];
            SEMChord& chord = msg.payload.chord;
            if (!IsChordMsg(msg) || chord.bVirtualStem || ChordNoteCount(chord) < 2) {
                ++m;
                continue;
            }
            // Heads this close to the stem's free end are flags or beams read as heads.
            const int ys = StaffRowToPageY(i, j, chord.FlagPos.y, chord.FlagPos.x);
            const int b = MaxInt(chord.beam.nCountOfLeft, chord.beam.nCountOfRight);
            int nHalf = chord.nFlagCount > 0 ? ScaleByStaffSpace(150 + chord.nFlagCount * 40)
                                             : ScaleByStaffSpace(150 + b * 80);
            // A beamed chord of small heads is a grace group printed at about two thirds of the full size,
            // its stem and beams with it: its zone shrinks alike, or the short stems would count their
            // upper heads as beams. An unbeamed one keeps the full zone: the bars of a sharp on its
            // strokes read as such a chord, the upper bar a space from the strokes' end.
            bool bSmallGroup = b > 0;
            for (int k = 0; k < ChordNoteCount(chord); ++k)
                bSmallGroup = bSmallGroup && chord.notes[k].nShape == 4;
            if (bSmallGroup)
                nHalf = nHalf * 2 / 3;
            const int nTop = MaxInt(0, ys - nHalf), nBottom = ys + nHalf;
            int n = 0;
            while (n < ChordNoteCount(chord)) {
                const EngineRect box = GetChordNoteRect(i, j, chord, n);
                const int y = (box.top + box.bottom) / 2;
                if (y <= nTop || y >= nBottom) {
                    ++n;
                    continue;
                }
                const int nCount = ChordNoteCount(chord);
                for (int t = n; t + 1 < nCount; ++t)
                    chord.notes[t] = chord.notes[t + 1];
                std::memset(&chord.notes[nCount - 1], 0, sizeof(SEMNote));
                chord.nNoteCount = nCount - 1;
            }
            if (ChordNoteCount(chord) == 0) {
                DeleteMsg(&bar, m);
                continue;
            }
            ++m;
        }
    });
}

void ResolveOverlappingChords()
{
    ForEachBar([](int i, int j, int, SEMBar& bar) {
        std::vector<int> marks(static_cast<size_t>(bar.nMsgCount), 0);
        // Two hundredths of a space: below one pixel at usual resolutions, where the pass then leaves
        // every chord alone. Widening it to touching boxes removed true chords of a second voice that
        // share a column with the first.
        const int nNear = ScaleByStaffSpace(2);
        for (int l = 0; l < bar.nMsgCount; ++l) {
            if (!CountsAsChord(bar.pMsgs[l]))
                continue;
            const SEMChord& cl = bar.pMsgs[l].payload.chord;
            const EngineRect A = ChordPageRect(i, j, cl);
            const int d = GetChordRank(cl);
            for (int m = 0; m < bar.nMsgCount; ++m) {
                if (!IsChordMsg(bar.pMsgs[m]))
                    continue;
                const SEMChord& cm = bar.pMsgs[m].payload.chord;
                const EngineRect B = ChordPageRect(i, j, cm);
                const int f = GetChordRank(cm);
                if (!(RectGapX(A, B) < nNear && RectGapY(A, B) == 0))
                    continue;
                if (cm.notes[0].nShape >= 4) {
                    marks[static_cast<size_t>(m)] = kRemoveMark;
                    continue;
                }
                const bool bSameStem = cl.bStemUp == cm.bStemUp;
                const bool bBeamedL = IsBeamed(cl), bBeamedM = IsBeamed(cm);
                if (bBeamedL && !bBeamedM) {
                    if (bSameStem)
                        marks[static_cast<size_t>(m)] = kRemoveMark;
                } else if (!bBeamedL && bBeamedM) {
                    if (bSameStem)
                        marks[static_cast<size_t>(l)] = kRemoveMark;
                } else if (!bBeamedL && !bBeamedM) {
                    // Two voices sharing a head: opposite stems over the same pitches.
                    if (!bSameStem && ChordsShareNotes(cl, cm))
                        continue;
                    if (f < d)
                        marks[static_cast<size_t>(m)] = kRemoveMark;
                    else if (d < f)
                        marks[static_cast<size_t>(l)] = kRemoveMark;
                }
            }
        }
        CompactBar(bar, marks);
    });
}

void RemoveDuplicateChords()
{
    ForEachBar([](int i, int j, int, SEMBar& bar) {
        std::vector<int> marks(static_cast<size_t>(bar.nMsgCount), 0);
        const int nNear = ScaleByStaffSpace(2);
        for (int l = 0; l < bar.nMsgCount; ++l) {
            if (!CountsAsChord(bar.pMsgs[l]))
                continue;
            const SEMChord& cl = bar.pMsgs[l].payload.chord;
            const EngineRect A = ChordPageRect(i, j, cl);
            for (int m = l + 1; m < bar.nMsgCount; ++m) {
                // A rest's pitch position is the line it stands on, not a head: a rest printed just
                // after a head on the same line (an eighth rest against the note's flag) is no second
                // reading of that head.
                if (!IsChordMsg(bar.pMsgs[m]) || IsRestShape(bar.pMsgs[m].payload.chord))
                    continue;
                const SEMChord& cm = bar.pMsgs[m].payload.chord;
                const EngineRect B = ChordPageRect(i, j, cm);
                if (RectGapX(A, B) <= nNear && RectGapY(A, B) == 0 && ChordsShareNotes(cl, cm) &&
                    cl.bStemUp == cm.bStemUp)
                    marks[static_cast<size_t>(m)] = kRemoveMark;
            }
        }
        CompactBar(bar, marks);
    });
}

namespace {

struct PagePoint
{
    int x, y;
};

// Strict crossing of a beam segment P-Q (P left of Q) with a box edge E-F (E its smaller end).
bool SegmentCrossesEdge(PagePoint P, PagePoint Q, PagePoint E, PagePoint F)
{
    const bool bX = (P.x < E.x && E.x < Q.x) || (E.x < P.x && P.x < F.x);
    const bool bY = (P.y < E.y && E.y < Q.y) || (E.y < P.y && P.y < F.y);
    return bX && bY;
}

bool PolylineCrossesBox(const std::vector<PagePoint>& points, const EngineRect& box)
{
    const PagePoint tl{box.left, box.top}, bl{box.left, box.bottom};
    const PagePoint tr{box.right, box.top}, br{box.right, box.bottom};
    const PagePoint edges[4][2] = {{tl, bl}, {tl, tr}, {bl, br}, {tr, br}};
    for (size_t s = 0; s + 1 < points.size(); ++s)
        for (const auto& edge : edges)
            if (SegmentCrossesEdge(points[s], points[s + 1], edge[0], edge[1]))
                return true;
    return false;
}

} // namespace

void RemoveChordsCrossedByBeams()
{
    ForEachBar([](int i, int j, int, SEMBar& bar) {
        std::vector<int> marks(static_cast<size_t>(bar.nMsgCount), 0);
        const int nBound = GetBeamIdBound(bar.pMsgs, bar.nMsgCount);
        for (int g = 0; g < nBound; ++g) {
            std::vector<PagePoint> points;
            for (int m = 0; m < bar.nMsgCount; ++m) {
                const SEMMsg& msg = bar.pMsgs[m];
                if (!IsChordMsg(msg) || msg.payload.chord.beam.nID != g)
                    continue;
                const SEMPoint& end = msg.payload.chord.FlagPos;
                points.push_back(
                    PagePoint{StaffColumnToPageX(i, j, end.x), StaffRowToPageY(i, j, end.y, end.x)});
            }
            if (points.size() < 2)
                continue;
            for (size_t a = 0; a < points.size(); ++a)
                for (size_t b = a + 1; b < points.size(); ++b)
                    if (points[b].x < points[a].x)
                        std::swap(points[a], points[b]);
            for (int m = 0; m < bar.nMsgCount; ++m) {
                const SEMMsg& msg = bar.pMsgs[m];
                if (!IsChordMsg(msg) || msg.payload.chord.beam.nID == g ||
                    msg.payload.chord.beam.nNodeCount >= 2)
                    continue;
                if (PolylineCrossesBox(points, ChordPageRect(i, j, msg.payload.chord)))
                    marks[static_cast<size_t>(m)] = kRemoveMark;
            }
        }
        CompactBar(bar, marks);
    });
}

void MergeSplitBeamGroups()
{
    ForEachBar([](int, int, int, SEMBar& bar) {
        std::map<int, std::vector<int>> chordsOfId; // record indices, in record order
        for (int m = 0; m < bar.nMsgCount; ++m)
            if (IsChordMsg(bar.pMsgs[m]))
                chordsOfId[bar.pMsgs[m].payload.chord.beam.nID].push_back(m);
        std::map<int, int> missing;
        for (const auto& entry : chordsOfId) {
            int N = 0;
            for (int m : entry.second)
                N = MaxInt(N, bar.pMsgs[m].payload.chord.beam.nNodeCount);
            if (static_cast<int>(entry.second.size()) != N)
                missing[entry.first] = N - static_cast<int>(entry.second.size());
        }
        // The groups are taken as they were counted: a relabelled chord does not join another pair.
        for (const auto& a : missing) {
            for (int u : chordsOfId[a.first]) {
                const int nNodesU = bar.pMsgs[u].payload.chord.beam.nNodeCount;
                for (const auto& b : missing) {
                    if (b.first == a.first)
                        continue;
                    for (int c : chordsOfId[b.first]) {
                        SEMBeamInfo& beam = bar.pMsgs[c].payload.chord.beam;
                        if (beam.nNodeCount == nNodesU && nNodesU == a.second + b.second &&
                            a.second < b.second)
                            beam.nID = a.first;
                    }
                }
            }
        }
    });
}

void RemoveChordsOnTimeSignature()
{
    SEMPage* pPage = CurrentPage();
    ForEachBar([pPage](int i, int j, int k, SEMBar& bar) {
        // The first time signature of this bar across the system, in staff order.
        EngineRect time{0, 0, 0, 0};
        const SEMSystem& system = pPage->pSystems[i];
        bool bFound = false;
        for (int t = 0; t < system.nStaffCount && !bFound; ++t) {
            const SEMStaff& staff = system.pStaves[t];
            if (staff.nBarCount < k + 1)
                continue;
            const SEMBar& other = staff.pBars[k];
            for (int m = 0; m < other.nMsgCount && !bFound; ++m)
                if (other.pMsgs[m].nType == kMsgTimeSign) {
                    time = FromSemRect(other.pMsgs[m].payload.timeSign.rect);
                    bFound = true;
                }
        }
        if (!bFound || IsEmptyBox(time))
            return;
        int m = 0;
        while (m < bar.nMsgCount) {
            if (IsChordMsg(bar.pMsgs[m]) &&
                BoxesMeet(ChordPageRect(i, j, bar.pMsgs[m].payload.chord), time)) {
                DeleteMsg(&bar, m);
                continue;
            }
            ++m;
        }
    });
}
