// Beamed groups taken apart at stage 52 and placed on their staff at stage 99; the run scanners,
// blobs, stem columns and beam labelling they rest on.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/aiengine/BeamGroups.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ComponentTables.h"

#include <gtest/gtest.h>

#include <vector>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kTop = 200; // staff lines at rows 200, 220, ..., 280
constexpr int kSpace = 20;

class BeamGroupsTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
        MakePage(1100, 500);
        SetGlobalSlant(0);
    }
    void TearDown() override
    {
        FreePieceTables();
        AnalysisTest::TearDown();
    }
    static int Row(int nStep, int x = 500) { return FixToInt(GetStaffStepY(0, nStep, x)); }

    // Four notes with stems up at the given steps, joined by nBeams beams nThickness rows thick,
    // nPitch rows from top to top, drawn over a staff.
    void DrawBeamedGroup(const std::vector<int>& steps, int nBeams, int nThickness = 10, int nPitch = 15)
    {
        AddStaff(kTop, kSpace, 100, 1000, 0, 2, false);
        MusicCanvas canvas(1100, 500, kSpace);
        for (int k = 0; k < 5; ++k)
            canvas.FillRect(kTop + k * kSpace, 100, kTop + k * kSpace + 2, 1000);
        const int nBeamTop = 140;
        int nFirst = 0, nLast = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            const int x = 400 + 60 * static_cast<int>(i);
            // Printed heads are a little taller than a space where the ink spreads over the lines;
            // the font's own head, exactly a space tall, shrinks below the head class on a line
            // once the thin remains of the stems and lines are erased.
            InkBox box = canvas.DrawHead(kBlackHead, x, Row(steps[i], x), 1.1);
            canvas.FillRect(nBeamTop, box.nRight - 3, Row(steps[i], x), box.nRight);
            m_stemColumns.push_back(box.nRight - 2);
            if (i == 0)
                nFirst = box.nRight - 3;
            nLast = box.nRight;
        }
        for (int b = 0; b < nBeams; ++b)
            canvas.FillRect(nBeamTop + b * nPitch, nFirst, nBeamTop + b * nPitch + nThickness, nLast);
        canvas.CopyToPage();
    }

    static void AnalysePage()
    {
        BuildPieceTables();
        CollectTallComponents();
        AnalyseBeamGroups();
        InitBarRectTable();
        AddBarRect(0, 0, 110, 150 - 100, 900, 280 + 100);
        BuildBeamGroupNotes();
    }

    std::vector<int> m_stemColumns;
};

TEST_F(BeamGroupsTest, FourBeamedEighthsAreOneGroupWithOneBeamBetweenNeighbours)
{
    const std::vector<int> steps = {1, 0, -1, 0};
    DrawBeamedGroup(steps, 1);
    AnalysePage();
    ASSERT_EQ(gnTallComponentNum, 1);
    ASSERT_EQ(gnBeamGroupNum, 1);
    const BeamGroup& g = gpstBeamGroup[0];
    ASSERT_EQ(g.stems.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g.directions[i], 1) << i;
        EXPECT_NEAR(g.stems[i][0], m_stemColumns[i], 2) << i;
    }
    EXPECT_EQ(g.heads.size(), 4u);
    ASSERT_EQ(g.segments.size(), 3u);
    for (const BeamSegment& seg : g.segments)
        EXPECT_EQ(seg.nCount, 1);

    ASSERT_EQ(gBeamGroupNotes.size(), 1u);
    const BeamGroupNote& note = gBeamGroupNotes[0];
    EXPECT_EQ(note.nSystem, 0);
    EXPECT_EQ(note.nStaff, 0);
    EXPECT_EQ(note.nBar, 0);
    ASSERT_EQ(note.nStemCount, 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(note.stems[i].nDirection, 1);
        ASSERT_EQ(note.stems[i].heads.size(), 1u);
        EXPECT_EQ(note.stems[i].heads[0].nStep, steps[i]);
        EXPECT_EQ(note.stems[i].heads[0].nStaffShift, 0);
        EXPECT_EQ(note.leftCounts[i], i == 0 ? 0 : 1);
        EXPECT_EQ(note.rightCounts[i], i == 3 ? 0 : 1);
        EXPECT_NEAR(note.beamEnds[i][0], 140, 3);
    }
}

TEST_F(BeamGroupsTest, FourBeamedSixteenthsCarryTwoBeams)
{
    // The count looks for a second band of ink 0.7 spaces high, 0.85 spaces below the first beam's
    // edge, four fifths full: beams 0.65 spaces thick, 0.95 apart, as in older engraving.
    DrawBeamedGroup({1, 0, -1, 0}, 2, 13, 19);
    AnalysePage();
    ASSERT_EQ(gnBeamGroupNum, 1);
    const BeamGroup& g = gpstBeamGroup[0];
    ASSERT_EQ(g.stems.size(), 4u);
    ASSERT_EQ(g.segments.size(), 3u);
    for (const BeamSegment& seg : g.segments)
        EXPECT_EQ(seg.nCount, 2);
}

TEST_F(BeamGroupsTest, APageWithoutTallComponentsHasNoGroups)
{
    AddStaff(kTop, kSpace, 100, 1000, 0, 2, true);
    FillRect(225, 300, 236, 316); // a lone head
    FillRect(100, 30, 300, 45);   // a tall stroke in the margin, outside the staff area
    BuildPieceTables();
    CollectTallComponents();
    EXPECT_EQ(gnTallComponentNum, 0);
    AnalyseBeamGroups();
    EXPECT_EQ(gnBeamGroupNum, 0);
}

// Small routines ------------------------------------------------------------------------------------

Component MakeComponent(const std::vector<std::string>& rows)
{
    Component c{};
    c.nHeight = static_cast<int>(rows.size());
    c.nWidth = static_cast<int>(rows[0].size());
    EXPECT_TRUE(AllocComponentBuffers(&c, c.nWidth * c.nHeight, 0, 0));
    for (int y = 0; y < c.nHeight; ++y)
        for (int x = 0; x < c.nWidth; ++x)
            c.pPixels[y * c.nWidth + x] = rows[y][x] == '#' ? 0 : 1;
    c.nRight = c.nWidth - 1;
    c.nBottom = c.nHeight - 1;
    return c;
}

TEST_F(BeamGroupsTest, RunScannersEndAtTheEdges)
{
    Component c = MakeComponent({"#..#", "#.##", "#..."});
    ScanComponentVerticalRuns(&c, 1);
    ASSERT_EQ(c.nVRunCount, 3);
    EXPECT_EQ(c.pVRuns[0].x, 0);
    EXPECT_EQ(c.pVRuns[0].nEnd, 3); // all ink: ends at the height
    EXPECT_EQ(c.pVRuns[1].x, 2);
    EXPECT_EQ(c.pVRuns[2].nEnd, 2);
    ScanComponentHorizontalRuns(&c, 1);
    ASSERT_EQ(c.nHRunCount, 5);
    EXPECT_EQ(c.pHRuns[1].nFirst, 3);
    EXPECT_EQ(c.pHRuns[1].nEnd, 4); // at the right edge: the width
    ReleaseComponent(&c);
}

TEST_F(BeamGroupsTest, BlobsOfRuns)
{
    struct Case
    {
        const char* pszName;
        std::vector<HorizontalRunRec> runs;
        std::vector<std::array<int, 4>> boxes;
    };
    const Case cases[] = {
        {"joined through the row below", {{0, 2, 5}, {0, 8, 10}, {1, 0, 3}, {1, 4, 10}}, {{0, 0, 10, 1}}},
        {"one row", {{3, 0, 2}, {3, 4, 6}}, {{0, 3, 2, 3}, {4, 3, 6, 3}}},
        {"diagonal touch only", {{0, 0, 3}, {1, 3, 5}}, {{0, 0, 3, 0}, {3, 1, 5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<BlobBox> boxes;
        EXPECT_EQ(FindBlobs(c.runs.data(), static_cast<int>(c.runs.size()), &boxes),
                  static_cast<int>(c.boxes.size()));
        std::vector<std::array<int, 4>> got;
        for (const BlobBox& b : boxes)
            got.push_back({b.nLeft, b.nTop, b.nRight, b.nBottom});
        EXPECT_EQ(got, c.boxes);
    }
}

TEST_F(BeamGroupsTest, BeamBlobsCloserThanFourPixelsShareALabel)
{
    gCandidate.blobs = {
        {{0, 0, 10, 5}, 3, 3, 0},    {{13, 0, 20, 5}, 3, 3, 0}, // 3 apart: joined
        {{24, 0, 30, 5}, 3, 3, 0},                              // 4 apart from the second: own label
        {{40, 0, 50, 5}, 2, 2, 0},                              // a head: never labelled
        {{100, 0, 110, 5}, 3, 3, 0}, {{60, 0, 99, 5}, 3, 3, 0}, // bridged by a later blob
    };
    LabelBeamBlobs();
    std::vector<int> labels;
    for (const GroupBlob& b : gCandidate.blobs)
        labels.push_back(b.nLabel);
    EXPECT_EQ(labels, (std::vector<int>{1, 1, 2, -1, 3, 3}));
    gCandidate.blobs.clear();
}

TEST_F(BeamGroupsTest, StemColumnsAreThinnedToOneColumnPerStem)
{
    std::vector<std::string> rows(40, std::string(20, '.'));
    for (int y = 2; y < 38; ++y) {
        rows[y][3] = rows[y][4] = '#'; // a stem two columns wide
        rows[y][12] = '#';             // a second stem
    }
    for (int y = 0; y < 10; ++y)
        rows[y][16] = '#'; // too short
    gCandidate.work = MakeComponent(rows);
    ASSERT_TRUE(FindStemColumns(30, 5, 3, 8, 6));
    std::vector<int> stems;
    for (const StemColumn& s : gCandidate.stems)
        if (s.nLabel > 0)
            stems.push_back(s.x);
    EXPECT_EQ(stems, (std::vector<int>{4, 12}));
    ReleaseComponent(&gCandidate.work);
    gCandidate.stems.clear();
}

} // namespace
