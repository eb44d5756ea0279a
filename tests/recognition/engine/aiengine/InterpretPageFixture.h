#pragma once

// A small interpreted page for the stage-99 pass tests: straight staves of a chosen spacing in a
// hand-filled staff table, the result page the engine would write for them (systems, staves, bars),
// the bar table with one rectangle per bar (from 2 spaces above the top line to 2 below the bottom
// line), the staff-line segments, and helpers that put chords, signs, texts and recognised symbols
// at page positions.

#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace interprettest {

constexpr int kStaffLeft = 100;
constexpr int kPageWidth = 1300;
constexpr int kBarWidth = 500; // bars at 100..600 and 600..1100

struct PageStaff
{
    int nSystem;
    int nTopLine; // y of the top line
};

class InterpretPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        FreePageSymbolLists();
        m_nBlocks = GetEngineBlockCount();
    }
    void TearDown() override
    {
        SetEngineAllocFailAfter(-1);
        ResetOcrMusicData();
        FreePageSymbolLists();
        ResetRecognitionEngine();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }

    // Staves with the given spacing, each with nBars bars of kBarWidth pixels from kStaffLeft.
    void BuildPage(int nSpacing, const std::vector<PageStaff>& staves, int nBars = 2)
    {
        m_nSpacing = nSpacing;
        m_staves = staves;
        std::vector<enginetest::HandStaff> hand;
        for (const PageStaff& staff : staves)
            hand.push_back({staff.nSystem, kStaffLeft, kStaffLeft + nBars * kBarWidth, double(staff.nTopLine),
                            double(nSpacing)});
        enginetest::FillStaffTable(hand, kPageWidth, staves.back().nTopLine + 20 * nSpacing);
        InitOcrMusicData("");
        AddOcrMusicPage("");
        BuildStaffLineSegments();
        InitBarRectTable();
        for (size_t p = 0; p < staves.size(); ++p) {
            const int s = staves[p].nSystem;
            const int k = GetStaffIndexInSystem(static_cast<int>(p));
            for (int b = 0; b < nBars; ++b) {
                AddBar(s, k);
                AddBarRect(s, k, kStaffLeft + b * kBarWidth, staves[p].nTopLine - 2 * nSpacing,
                           kStaffLeft + (b + 1) * kBarWidth, staves[p].nTopLine + 6 * nSpacing);
            }
        }
    }

    // Page staff index of (system, staff) in the hand-made table.
    static int TableStaff(int s, int k) { return GetSystemStaff(s, k); }
    int Space(double d) const { return static_cast<int>(d * m_nSpacing); }
    // y of a staff step (half spaces below the middle line) on page staff p.
    int StepY(int p, int nStep) const { return m_staves[static_cast<size_t>(p)].nTopLine + (nStep + 4) * m_nSpacing / 2; }

    static SEMStaff* Staff(int s, int k) { return GetOcrStaff(s, k); }
    static SEMBar* Bar(int s, int k, int b) { return &GetOcrStaff(s, k)->pBars[b]; }

    // A one-note chord at page point (x, y) of staff (s, k): its reference point there, its note at
    // that staff step.
    static SEMMsg Chord(int s, int k, int x, int y, int nStep = 0)
    {
        SEMMsg msg{};
        msg.nType = kMsgChord;
        InitChordPayload(&msg.payload.chord);
        const int p = GetSystemStaff(s, k);
        msg.payload.chord.FlagPos = SEMPoint{StaffRowToResult(p, y, x), StaffColumnToResult(p, x)};
        msg.payload.chord.notes[0].nPitchPos = nStep;
        return msg;
    }
    static SEMMsg KeySign(int nKey)
    {
        SEMMsg msg{};
        msg.nType = kMsgKeySign;
        msg.payload.keySign.nKey = nKey;
        return msg;
    }
    static SEMMsg TimeSign(int nTop, int nBottom)
    {
        SEMMsg msg{};
        msg.nType = kMsgTimeSign;
        msg.payload.timeSign.nTopNumber = nTop;
        msg.payload.timeSign.nBottomNumber = nBottom;
        return msg;
    }
    static SEMChord& Put(int s, int k, int b, const SEMMsg& msg)
    {
        SEMBar* pBar = Bar(s, k, b);
        AppendMsgCopy(pBar, msg);
        return pBar->pMsgs[pBar->nMsgCount - 1].payload.chord;
    }
    static SEMChord& ChordIn(int s, int k, int b, int m) { return Bar(s, k, b)->pMsgs[m].payload.chord; }
    static std::vector<int> KeysOf(int s, int k, int b)
    {
        std::vector<int> keys;
        const SEMBar* pBar = Bar(s, k, b);
        for (int m = 0; m < pBar->nMsgCount; ++m)
            if (pBar->pMsgs[m].nType == kMsgKeySign)
                keys.push_back(pBar->pMsgs[m].payload.keySign.nKey);
        return keys;
    }
    static std::vector<std::string> TextsOf(int s, int k)
    {
        std::vector<std::string> texts;
        const SEMStaff* pStaff = Staff(s, k);
        for (int i = 0; i < pStaff->nTextCount; ++i)
            texts.push_back(pStaff->pTexts[i].szText);
        return texts;
    }
    // A staff text whose bottom lies at page y and which spans page columns x0 .. x1.
    static void PutText(int s, int k, int x0, int x1, int yBottom, const char* pszText)
    {
        const int p = GetSystemStaff(s, k);
        PushStaffText(Staff(s, k), StaffRowToResult(p, yBottom, x0), StaffColumnToResult(p, x0),
                      StaffColumnToResult(p, x1), 20, 1, pszText);
    }
    // Staves first .. last of system s joined by a brace.
    static void AddBrace(int s, int nFirst, int nLast)
    {
        if (!gpSemPageSymbols) {
            ASSERT_EQ(EngineAlloc(&gpSemPageSymbols, static_cast<int>(sizeof(SEMPageSymbols))), 1);
        }
        SEMPageSymbols& lists = *gpSemPageSymbols;
        const int n = lists.nConnectionCount;
        ASSERT_EQ(lists.pConnections
                      ? EngineResize(&lists.pConnections, n, n + 1, static_cast<int>(sizeof(STAFFCONNECTION)))
                      : EngineAlloc(&lists.pConnections, static_cast<int>(sizeof(STAFFCONNECTION))),
                  1);
        lists.pConnections[n] = STAFFCONNECTION{s, 1, 1, nFirst, nLast};
        lists.nConnectionCount = n + 1;
    }
    static void Recognised(const char* pszText, int nKind, int x1, int y1, int x2, int y2)
    {
        ASSERT_TRUE(AddRecogSymbol(pszText, nKind, x1, y1, x2, y2));
    }

    // Every byte the passes could change: bars and their messages, texts, dynamics.
    static std::string Snapshot()
    {
        std::string bytes;
        const SEMPage& page = gOcrMusicData.pPages[0];
        for (int s = 0; s < page.nSystemCount; ++s)
            for (int k = 0; k < page.pSystems[s].nStaffCount; ++k) {
                const SEMStaff& staff = page.pSystems[s].pStaves[k];
                bytes.append(reinterpret_cast<const char*>(&staff.nBarCount), sizeof staff.nBarCount);
                for (int b = 0; b < staff.nBarCount; ++b)
                    bytes.append(reinterpret_cast<const char*>(staff.pBars[b].pMsgs),
                                 sizeof(SEMMsg) * static_cast<size_t>(staff.pBars[b].nMsgCount));
                bytes.append(std::to_string(staff.nTextCount) + "/" + std::to_string(staff.nDynamicCount));
                if (staff.nTextCount)
                    bytes.append(reinterpret_cast<const char*>(staff.pTexts),
                                 sizeof(SEMText) * static_cast<size_t>(staff.nTextCount));
                if (staff.nDynamicCount)
                    bytes.append(reinterpret_cast<const char*>(staff.pDynamics),
                                 sizeof(SEMDynamic) * static_cast<size_t>(staff.nDynamicCount));
            }
        return bytes;
    }

    int m_nSpacing = 20;
    std::vector<PageStaff> m_staves;

private:
    int m_nBlocks = 0;
};

} // namespace interprettest
