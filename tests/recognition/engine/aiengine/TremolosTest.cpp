// Tremolo strokes at stage 98: candidates from the beam lines, their stems and heads, the records of
// the result systems and the counting of stacked strokes.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/AIEngine.h"
#include "recognition/engine/aiengine/Tremolos.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace analysistest;

namespace {

constexpr int kTop = 200; // staff lines 200 .. 280, space 20
constexpr int kSpace = 20;

class TremolosTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1100, 500);
        AddStaff(kTop, kSpace, 100, 1000, 0, 2, false);
        SetGlobalSlant(0);
        InitLnHeadpts();
    }
    void TearDown() override
    {
        ResetOcrMusicData();
        AnalysisTest::TearDown();
    }

    // A head of the kind centred on row y from column x, 24 wide, registered by its edges.
    static int AddHead(int x, int y, int nKind)
    {
        NoteHead head{};
        head.nLeft = x;
        head.nRight = x + 24;
        head.nRow = y;
        head.nKind = nKind;
        const int i = AppendNoteHead(head);
        RegisterObjectPoint(4, i, y, x);
        RegisterObjectPoint(5, i, y, x + 24);
        return i;
    }
    // A vertical column bar at column x from row top to row bottom, registered by its ends.
    static void AddBar(int x, int nTop, int nBottom)
    {
        ColBarTable& t = gColBars;
        ASSERT_EQ(t.pstColBar ? EngineResize(&t.pstColBar, t.nColBarRoom, t.nColBarRoom + 1, sizeof(ColBar))
                              : EngineAlloc(&t.pstColBar, sizeof(ColBar)),
                  1);
        ++t.nColBarRoom;
        const int i = t.nColBarNumTmp_2++;
        t.pstColBar[i] = {nTop, x, nBottom, x, 3 << 10, 100, 0};
        RegisterObjectPoint(6, i, nTop, x);
        RegisterObjectPoint(7, i, nBottom, x);
    }
    static void SetBeamLines(const std::vector<BeamLine>& lines)
    {
        FreeBeamLines();
        ASSERT_EQ(EngineAlloc(&gBeamLines.pstBeamLine, static_cast<int>(lines.size() * sizeof(BeamLine))), 1);
        for (size_t i = 0; i < lines.size(); ++i)
            gBeamLines.pstBeamLine[i] = lines[i];
        gBeamLines.nBeamlineNum = static_cast<int>(lines.size());
    }
    static const SEMSystem& System() { return gOcrMusicData.pPages[0].pSystems[0]; }
    static std::vector<SEMTremol> LiveTremolos()
    {
        std::vector<SEMTremol> live;
        for (int i = 0; i < System().nTremolCount; ++i)
            if (System().pTremols[i].nFamilyCount >= 0)
                live.push_back(System().pTremols[i]);
        return live;
    }
    static void MakeResultPage()
    {
        InitOcrMusicData("");
        AddOcrMusicPage("");
    }
};

TEST_F(TremolosTest, TwoSlantedStrokesOnAHalfNoteStemAreOneTremoloOfTwoStrokes)
{
    const int y = 250;
    AddHead(400, y, 1);
    AddBar(423, y - 70, y);
    // Strokes 6 pixels thick, 1.5 spaces long, rising 8 pixels to the right, 12 rows apart.
    SetBeamLines({{408, 438, y - 36, y - 44, 6 << 10, 100, 0}, {408, 438, y - 24, y - 32, 6 << 10, 100, 0}});
    MakeResultPage();
    FindTremolos();
    const std::vector<SEMTremol> live = LiveTremolos();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].nKind, 1);
    EXPECT_EQ(live[0].nFamilyCount, 1);
    EXPECT_EQ(live[0].nStaffNo, 0);
    EXPECT_EQ(TremoloStrokeCount(live[0]), 2);
    EXPECT_EQ(TremoloMarkKind(live[0]), 21);
    EXPECT_EQ(gAIEngine.pCandidates, nullptr); // the search's own buffers are gone
    EXPECT_EQ(gAIEngine.pTempTremolos, nullptr);
}

TEST_F(TremolosTest, CandidatesByThicknessLengthAndSlant)
{
    struct Case
    {
        const char* pszName;
        BeamLine line;
        int nType; // 0: no candidate
    };
    const Case cases[] = {
        {"one-note stroke", {400, 430, 240, 232, 6 << 10, 0, 0}, 1},
        {"falling to the right", {400, 430, 232, 240, 6 << 10, 0, 0}, 0},
        {"level", {400, 430, 240, 240, 6 << 10, 0, 0}, 0},
        {"too long for one note", {400, 445, 240, 232, 6 << 10, 0, 0}, 0},
        {"two-note stroke", {400, 500, 240, 230, 10 << 10, 0, 0}, 2},
        {"two-note stroke too thick", {400, 500, 240, 230, 20 << 10, 0, 0}, 0},
        {"at the page edge", {20, 50, 240, 232, 6 << 10, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TremoloInitialize();
        SetBeamLines({c.line, {700, 800, 300, 300, 8 << 10, 0, 0}}); // the table's last line is level
        GetTremoloCandidates();
        if (c.nType == 0) {
            EXPECT_EQ(gAIEngine.nCandidateNum, 0);
        } else {
            ASSERT_EQ(gAIEngine.nCandidateNum, 1);
            EXPECT_EQ(gAIEngine.pCandidates[0].nType, c.nType);
        }
    }
    // A stroke thicker than the page's lines is one, even where the first staff is printed heavier.
    gpstStaff[0].nLineThick = 7 << 10;
    gnAvgLinkHeight = 2 << 10;
    TremoloInitialize();
    SetBeamLines({{400, 430, 240, 232, 6 << 10, 0, 0}, {700, 800, 300, 300, 8 << 10, 0, 0}});
    GetTremoloCandidates();
    EXPECT_EQ(gAIEngine.nCandidateNum, 1);
    gnAvgLinkHeight = 7 << 10; // and a stroke no thicker than the page's lines is none
    TremoloInitialize();
    GetTremoloCandidates();
    EXPECT_EQ(gAIEngine.nCandidateNum, 0);
    gpstStaff[0].nLineThick = 2 << 10;
    gnAvgLinkHeight = 0;

    // A line equal to the one added last is taken once.
    TremoloInitialize();
    SetBeamLines({{400, 430, 240, 232, 6 << 10, 0, 1}, {400, 430, 240, 232, 6 << 10, 0, 0}});
    GetTremoloCandidates();
    EXPECT_EQ(gAIEngine.nCandidateNum, 0); // both equal the table's last line
    TremoloInitialize();
}

TEST_F(TremolosTest, AStrokeAcrossTheMiddleOfALongStemIsABeam)
{
    // A stroke 3.5 spaces long whose middle crosses a bar 4 spaces long.
    AddHead(433, 250, 1);
    AddBar(455, 150, 230);
    SetBeamLines({{420, 490, 210, 200, 10 << 10, 0, 0}, {420, 490, 225, 215, 10 << 10, 0, 0}});
    MakeResultPage();
    FindTremolos();
    EXPECT_TRUE(LiveTremolos().empty());
}

TEST_F(TremolosTest, StrokesBetweenTwoHalfNoteStemsAreATwoNoteTremolo)
{
    AddHead(380, 250, 1);
    AddBar(403, 180, 250);
    AddHead(530, 250, 1);
    AddBar(553, 180, 250);
    SetBeamLines({{403, 553, 210, 200, 10 << 10, 0, 0}, {403, 553, 225, 215, 10 << 10, 0, 0}});
    MakeResultPage();
    FindTremolos();
    const std::vector<SEMTremol> live = LiveTremolos();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].nKind, 2);
    EXPECT_EQ(live[0].nDirect, 0); // the strokes lie above the heads' centres
    EXPECT_EQ(TremoloStrokeCount(live[0]), 2);
    EXPECT_LT(live[0].ptLeftPos.x, live[0].ptRightPos.x);
}

TEST_F(TremolosTest, StrokeCountingInASystem)
{
    struct Stroke
    {
        int x0, y0, x1, y1, nType;
    };
    struct Case
    {
        const char* pszName;
        std::vector<Stroke> strokes;
        std::vector<int> extra; // per stroke after counting, -1 removed
    };
    const Case cases[] = {
        {"two stacked", {{10, 50, 40, 42, 1}, {10, 70, 40, 62, 1}}, {1, -1}},
        {"five stacked keep counting",
         {{10, 50, 40, 42, 1},
          {10, 62, 40, 54, 1},
          {10, 74, 40, 66, 1},
          {10, 86, 40, 78, 1},
          {10, 98, 40, 90, 1}},
         {4, -1, -1, -1, -1}},
        {"opposite slopes", {{10, 50, 40, 42, 1}, {10, 62, 40, 70, 1}}, {0, -1}},
        {"a lone two-note stroke beside another tremolo",
         {{10, 50, 40, 42, 1}, {100, 50, 160, 42, 2}},
         {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        SEMSystem system{};
        for (const Stroke& s : c.strokes) {
            TremoloRecord r{};
            r.nStrokeX0 = s.x0, r.nStrokeY0 = s.y0, r.nStrokeX1 = s.x1, r.nStrokeY1 = s.y1;
            r.nType = s.nType;
            ASSERT_TRUE(AddTremoloToSystemBuffer(&system, r));
        }
        UpdateSystemTremoloTypes(&system);
        std::vector<int> extra;
        for (int i = 0; i < system.nTremolCount; ++i)
            extra.push_back(system.pTremols[i].nFamilyCount);
        EXPECT_EQ(extra, c.extra);
        EngineFree(&system.pTremols);
    }
    // A two-note stroke alone in its system stays.
    SEMSystem alone{};
    TremoloRecord r{};
    r.nType = 2;
    ASSERT_TRUE(AddTremoloToSystemBuffer(&alone, r));
    UpdateSystemTremoloTypes(&alone);
    EXPECT_EQ(alone.pTremols[0].nFamilyCount, 0);
    EXPECT_EQ(TremoloStrokeCount(alone.pTremols[0]), 1);
    EngineFree(&alone.pTremols);
    // The mark kind counts all strokes, at most four.
    SEMTremol five{};
    five.nFamilyCount = 4;
    EXPECT_EQ(TremoloMarkKind(five), 23);
}

} // namespace
