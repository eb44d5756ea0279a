#pragma once

// A page with hand-made straight staves (20-pixel spacing), its result tree, the bar table and
// chords placed by page position, for the tests of the stage-99 interpretation passes.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/ChordBoxes.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/staff/PageSlant.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace interprettest {

using analysistest::ResetAnalysis;

constexpr int kSpace = 20; // staff space, pixels
constexpr int kStaffLeft = 100;
constexpr int kStaffRight = 1100;

class InterpretTest : public analysistest::AnalysisTest
{
protected:
    // Staves: one entry per staff, its system; staff p's top line lies at 100 + 200 p.
    void MakePageWithStaves(const std::vector<int>& systems, int nSpace = kSpace)
    {
        analysistest::MakePage(1200, 200 + 200 * static_cast<int>(systems.size()));
        for (size_t p = 0; p < systems.size(); ++p)
            analysistest::AddStaff(TopLine(static_cast<int>(p)), nSpace, kStaffLeft, kStaffRight, systems[p],
                                   2, false);
        SetGlobalSlant(0);
        BuildStaffLineSegments();
        InitOcrMusicData("");
        AddOcrMusicPage("");
        InitBarRectTable();
    }

    static int TopLine(int p) { return 100 + 200 * p; }

    // Adds a bar to staff j of system i with its rectangle in the bar table (columns inclusive,
    // from two spaces above the staff to two below).
    void AddBarAt(int i, int j, int nLeft, int nRight)
    {
        AddBar(i, j);
        const int p = GetSystemStaff(i, j);
        AddBarRect(i, j, nLeft, TopLine(p) - 2 * kSpace, nRight, TopLine(p) + 6 * kSpace);
    }

    SEMBar& Bar(int i, int j, int k) { return gOcrMusicData.pPages[0].pSystems[i].pStaves[j].pBars[k]; }
    SEMStaff& Staff(int i, int j) { return gOcrMusicData.pPages[0].pSystems[i].pStaves[j]; }

    // A quarter-note chord on staff j of system i with its stem at page column x, heads at the
    // given staff steps, the stem 3.5 spaces long.
    static SEMMsg Chord(int i, int j, int x, const std::vector<int>& steps, bool bStemUp = true)
    {
        SEMMsg msg;
        std::memset(&msg, 0, sizeof msg);
        msg.nType = kMsgChord;
        SEMChord& chord = msg.payload.chord;
        InitChordPayload(&chord);
        chord.bStemUp = bStemUp ? 1 : 0;
        chord.nNoteCount = static_cast<int>(steps.size());
        int nExtreme = steps.empty() ? 0 : steps[0];
        for (size_t n = 0; n < steps.size(); ++n) {
            chord.notes[n].nPitchPos = steps[n];
            chord.notes[n].nShape = 3;
            chord.notes[n].bNormalSide = 1;
            nExtreme = bStemUp ? std::min(nExtreme, steps[n]) : std::max(nExtreme, steps[n]);
        }
        const int p = GetSystemStaff(i, j);
        const int nMiddle = GetStaffMiddleLineY(p, x);
        const int yEnd = nMiddle + nExtreme * kSpace / 2 + (bStemUp ? -70 : 70);
        chord.FlagPos.x = StaffColumnToResult(p, x);
        chord.FlagPos.y = StaffRowToResult(p, yEnd, x);
        return msg;
    }

    static SEMMsg Barline(int nType, int x, int y)
    {
        SEMMsg msg;
        std::memset(&msg, 0, sizeof msg);
        msg.nType = kMsgBarline;
        msg.payload.barline.nType = nType;
        msg.payload.barline.posOrigCentre.x = x;
        msg.payload.barline.posOrigCentre.y = y;
        return msg;
    }

    static SEMMsg SignWithRect(int nType, const SEMRect& rect)
    {
        SEMMsg msg;
        std::memset(&msg, 0, sizeof msg);
        msg.nType = nType;
        if (nType == kMsgClef)
            msg.payload.clef.rect = rect;
        else if (nType == kMsgKeySign)
            msg.payload.keySign.rect = rect;
        else
            msg.payload.timeSign.rect = rect;
        return msg;
    }

    // Kinds of the bar's records, in order.
    static std::vector<int> Kinds(const SEMBar& bar)
    {
        std::vector<int> kinds;
        for (int m = 0; m < bar.nMsgCount; ++m)
            kinds.push_back(bar.pMsgs[m].nType);
        return kinds;
    }
};

} // namespace interprettest
