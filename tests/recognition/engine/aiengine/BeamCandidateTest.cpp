// The steps inside one beam candidate: its stem columns, the classes of its blobs, the repair of its
// stems, its stem groups and the beam segments traced between the stems; and the trimming of a dense
// stub off a component's edge before its size class is taken. The page's staff space is 20 pixels.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/aiengine/BeamGroups.h"
#include "recognition/engine/aiengine/ComponentTables.h"
#include "recognition/engine/aiengine/HeadRecovery.h"
#include "recognition/engine/aiengine/InterpretTables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace analysistest;

namespace {

constexpr int kSpace = 20;

class BeamCandidateTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        gnPageStaffSpacing = kSpace << 10;
    }
    void TearDown() override
    {
        ReleaseComponent(&gCandidate.work);
        ReleaseComponent(&gCandidate.untouched);
        ReleaseComponent(&gCandidate.stemless);
        gCandidate = BeamCandidateState{};
        gStemGroups.clear();
        gBeamGroupWork.clear();
        FreePieceTables();
        AnalysisTest::TearDown();
    }
};

// A component of the given size, all background, with its top-left corner at the page origin.
Component BlankComponent(int nWidth, int nHeight)
{
    Component c{};
    c.nWidth = nWidth;
    c.nHeight = nHeight;
    EXPECT_TRUE(AllocComponentBuffers(&c, nWidth * nHeight, 0, 0));
    for (int i = 0; i < nWidth * nHeight; ++i)
        c.pPixels[i] = 1;
    c.nRight = nWidth - 1;
    c.nBottom = nHeight - 1;
    return c;
}

// Columns [left, right) x rows [top, bottom) ink.
void Ink(Component* c, int nLeft, int nTop, int nRight, int nBottom)
{
    for (int y = nTop; y < nBottom; ++y)
        for (int x = nLeft; x < nRight; ++x)
            c->pPixels[y * c->nWidth + x] = 0;
}

std::vector<int> ColumnsLabelled(bool bRemoved)
{
    std::vector<int> columns;
    for (const StemColumn& s : gCandidate.stems)
        if (bRemoved ? s.nLabel == -1 : s.nLabel > 0)
            columns.push_back(s.x);
    return columns;
}

TEST_F(BeamCandidateTest, StemColumns)
{
    struct Stroke
    {
        int x, nTop, nBottom; // rows [top, bottom)
    };
    struct Case
    {
        const char* pszName;
        std::vector<Stroke> strokes;
        std::vector<int> stems;
        std::vector<int> removed;
    };
    // Minimum length 15, step 5, maximum width 3, tolerance 8, neighbour distance 6.
    const Case cases[] = {
        {"no ink", {}, {}, {}},
        // Each column's top is 6 rows below its neighbour's: every column is a piece of its own and none is
        // wider than a stem, while their spans overlap, so the thinning keeps the middle one.
        {"a slanted blot six columns wide",
         {{0, 0, 30}, {1, 6, 36}, {2, 12, 42}, {3, 18, 48}, {4, 24, 54}, {5, 30, 60}},
         {3},
         {}},
        {"neighbours whose spans miss each other", {{5, 0, 20}, {6, 25, 45}}, {5, 6}, {}},
        {"a shorter stem along a longer one", {{3, 0, 40}, {6, 2, 36}}, {3}, {6}},
        {"the same stems a neighbour distance apart", {{3, 0, 40}, {9, 2, 36}}, {3, 9}, {}},
        // The removed stem is no reference: the third is held against the first, and goes too.
        {"two shorter stems along a longer one", {{3, 0, 40}, {6, 2, 36}, {8, 1, 39}}, {3}, {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        gCandidate.work = BlankComponent(20, 70);
        for (const Stroke& s : c.strokes)
            Ink(&gCandidate.work, s.x, s.nTop, s.x + 1, s.nBottom);
        EXPECT_TRUE(FindStemColumns(15, 5, 3, 8, 6));
        EXPECT_EQ(gCandidate.stems.size(), 20u);
        EXPECT_EQ(ColumnsLabelled(false), c.stems);
        EXPECT_EQ(ColumnsLabelled(true), c.removed);
        ReleaseComponent(&gCandidate.work);
    }
}

TEST_F(BeamCandidateTest, BlobClassesBySizeAndNeighbourhood)
{
    // Head width and height 25 pixels, the small height 17.
    gCandidate.work = BlankComponent(200, 120);
    Ink(&gCandidate.work, 10, 5, 35, 55);   // two stacked heads
    Ink(&gCandidate.work, 80, 5, 95, 45);   // narrower than seven tenths of a head
    Ink(&gCandidate.work, 130, 5, 190, 17); // a beam on its own
    Ink(&gCandidate.work, 10, 70, 35, 95);  // a head ...
    Ink(&gCandidate.work, 40, 75, 80, 87);  // ... and a piece of beam five pixels beside it
    ClassifyGroupBlobs();
    struct Expected
    {
        BlobBox box;
        double dClass;
    };
    const Expected expected[] = {
        {{10, 5, 35, 54}, 2},  {{80, 5, 95, 44}, 1},  {{130, 5, 190, 16}, 3},
        {{10, 70, 35, 94}, 2}, {{40, 75, 80, 86}, 2},
    };
    ASSERT_EQ(gCandidate.blobs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const GroupBlob& b = gCandidate.blobs[i];
        EXPECT_EQ((std::array<int, 4>{b.box.nLeft, b.box.nTop, b.box.nRight, b.box.nBottom}),
                  (std::array<int, 4>{expected[i].box.nLeft, expected[i].box.nTop, expected[i].box.nRight,
                                      expected[i].box.nBottom}));
        EXPECT_EQ(b.dClass, expected[i].dClass);
    }
}

TEST_F(BeamCandidateTest, StemsAreRejoinedDroppedAndTwinHeadsFound)
{
    Component image = BlankComponent(200, 100);
    Ink(&image, 20, 10, 21, 50); // a stem broken by a removed staff line two rows high
    Ink(&image, 20, 52, 21, 90);
    Ink(&image, 130, 10, 131, 90); // a stem with no head beside it
    Ink(&image, 82, 10, 83, 60);   // a stem through a twin head
    gCandidate.untouched = image;
    ASSERT_TRUE(CopyComponent(&gCandidate.work, &image));
    gCandidate.stems = {{10, 20, 50, 1, 40}, {10, 82, 60, 2, 50}, {10, 130, 90, 3, 80}};
    gCandidate.blobs = {
        {{21, 75, 45, 95}, 2, 2, -1},   // the broken stem's head
        {{83, 12, 103, 30}, 2, 2, -1},  // a head beside the twin head's stem
        {{60, 40, 105, 58}, 2, 2, -1},  // two heads a second apart, the stem through their middle
        {{150, 10, 160, 20}, 1, 1, -1}, // noise two pixels from a beam
        {{162, 10, 190, 20}, 3, 3, -1}, {{150, 80, 160, 90}, 1, 1, -1}, // noise far from any beam
    };
    RefineStemsAndBlobs(25, 25, 10);
    ASSERT_EQ(gCandidate.stems.size(), 3u);
    EXPECT_EQ(gCandidate.stems[0].nTop, 10);
    EXPECT_EQ(gCandidate.stems[0].nBottom, 90);
    EXPECT_GT(gCandidate.stems[0].nLabel, 0);
    EXPECT_GT(gCandidate.stems[1].nLabel, 0);
    EXPECT_EQ(gCandidate.stems[2].nLabel, 0);
    std::vector<double> classes;
    for (const GroupBlob& b : gCandidate.blobs)
        classes.push_back(b.dClass);
    EXPECT_EQ(classes, (std::vector<double>{2, 2, 4, 3, 3, 1}));
}

TEST_F(BeamCandidateTest, StemGroupsTakeEachStemOnceAndSplitTwinHeads)
{
    gCandidate.stems = {{0, 10, 80, 1, 80}, {0, 45, 80, 2, 80}};
    gCandidate.blobs = {
        {{0, 0, 50, 8}, 3, 3, 1},     // the first beam, touched by both stems
        {{0, 30, 50, 38}, 3, 3, 2},   // a second beam under it, touched by the same stems
        {{11, 70, 30, 85}, 2, 2, -1}, // a head at the first stem
        {{30, 70, 60, 85}, 4, 4, -1}, // a twin head at the second
        {{200, 0, 250, 8}, 3, 3, 3},  // a beam that no stem reaches
    };
    ASSERT_TRUE(BuildStemGroups());
    ASSERT_EQ(gStemGroups.size(), 3u);
    const StemGroup& g = gStemGroups[0];
    EXPECT_EQ(g.nLabel, 1);
    std::vector<int> stems;
    for (const auto& s : g.stems)
        stems.push_back(s[0]);
    EXPECT_EQ(stems, (std::vector<int>{10, 45}));
    std::vector<std::array<int, 4>> heads;
    for (const BlobBox& h : g.heads)
        heads.push_back({h.nLeft, h.nTop, h.nRight, h.nBottom});
    EXPECT_EQ(heads, (std::vector<std::array<int, 4>>{{11, 70, 30, 85}, {30, 70, 45, 85}, {45, 70, 60, 85}}));
    EXPECT_EQ((std::array<int, 4>{g.box.nLeft, g.box.nTop, g.box.nRight, g.box.nBottom}),
              (std::array<int, 4>{0, 0, 60, 85}));
    EXPECT_EQ(gStemGroups[1].nLabel, -1); // its stems went to the first beam
    EXPECT_EQ(gStemGroups[2].nLabel, -1);
    for (const StemColumn& s : gCandidate.stems)
        EXPECT_EQ(s.nLabel, 0);
}

TEST_F(BeamCandidateTest, StemDirectionFromTheEndItsBeamsMeet)
{
    const std::array<int32_t, 4> stem{10, 0, 100, 0};
    struct Case
    {
        const char* pszName;
        std::vector<BlobBox> beams;
        int nDirection;
    };
    const Case cases[] = {
        {"no beam", {}, kStemUndetermined},
        {"a beam at the top", {{0, 0, 30, 8}}, 1},
        {"a beam at the bottom", {{0, 92, 30, 100}}, 0},
        {"a beam ending a little left of the stem", {{-40, 92, 1, 100}}, 0},
        {"a beam far to the side", {{200, 0, 230, 8}}, kStemUndetermined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(StemDirectionFromBeams(stem, c.beams), c.nDirection);
    }
}

TEST_F(BeamCandidateTest, BeamSegmentsOfOneDirection)
{
    struct Case
    {
        const char* pszName;
        bool bUp;
        std::vector<int> ends;                    // the stems' beam ends, one per stem at x 20, 70, 120, ...
        bool bSecondBeamStub;                     // a second beam right of the first stem only
        std::vector<int> correctedEnds;           // after the outlier correction
        std::vector<std::array<int, 5>> segments; // start y, start x, end y, end x, count
    };
    const Case cases[] = {
        {"two beamed eighths", true, {20, 20}, false, {20, 20}, {}},
        {"one up stem short of the others' line",
         true,
         {20, 20, 23, 20},
         false,
         {20, 20, 20, 20},
         {{20, 20, 20, 70, 1}, {20, 70, 20, 120, 1}, {20, 120, 20, 170, 1}}},
        {"one down stem short: no fit for down stems",
         false,
         {150, 150, 147, 150},
         false,
         {150, 150, 147, 150},
         {{150, 20, 150, 70, 1}, {150, 70, 147, 120, 1}, {147, 120, 150, 170, 1}}},
        {"a sixteenth beside an eighth",
         true,
         {20, 20, 20, 20},
         true,
         {20, 20, 20, 20},
         {{20, 20, 20, 70, 1}, {20, 20, 20, 45, 1}, {20, 70, 20, 120, 1}, {20, 120, 20, 170, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const int n = static_cast<int>(c.ends.size());
        const int nRight = 20 + 50 * (n - 1);
        gCandidate.nOriginX = gCandidate.nOriginY = 0;
        gCandidate.stemless = BlankComponent(200, 200);
        StemGroup group{};
        group.nLabel = 1;
        for (int i = 0; i < n; ++i) {
            const int x = 20 + 50 * i;
            group.stems.push_back(c.bUp ? std::array<int32_t, 4>{x, c.ends[i], 150, 0}
                                        : std::array<int32_t, 4>{x, 20, c.ends[i], 0});
            group.heads.push_back(c.bUp ? BlobBox{x - 25, 140, x, 160} : BlobBox{x, 10, x + 25, 30});
        }
        // The stemless image holds the beams; the first beam's blob is what the directions are read from.
        const BlobBox beam = c.bUp ? BlobBox{20, 20, nRight, 29} : BlobBox{20, 141, nRight, 150};
        group.beams.push_back(beam);
        Ink(&gCandidate.stemless, beam.nLeft, beam.nTop, beam.nRight + 1, beam.nBottom + 1);
        if (c.bSecondBeamStub)
            Ink(&gCandidate.stemless, 20, 37, 46, 53);
        group.box = BlobBox{0, 0, 200, 200};
        gStemGroups = {group};
        TraceGroupBeams();
        ASSERT_EQ(gBeamGroupWork.size(), 1u);
        const BeamGroup& g = gBeamGroupWork[0];
        ASSERT_EQ(g.stems.size(), static_cast<size_t>(n));
        std::vector<int> ends;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(g.directions[i], c.bUp ? 1 : 0) << i;
            ends.push_back(c.bUp ? g.stems[i][1] : g.stems[i][2]);
        }
        EXPECT_EQ(ends, c.correctedEnds);
        std::vector<std::array<int, 5>> segments;
        for (const BeamSegment& s : g.segments)
            segments.push_back({s.nStartY, s.nStartX, s.nEndY, s.nEndX, s.nCount});
        EXPECT_EQ(segments, c.segments);
        gBeamGroupWork.clear();
        gStemGroups.clear();
        ReleaseComponent(&gCandidate.stemless);
    }
}

TEST_F(BeamCandidateTest, BeamSegmentsOfMixedDirectionsComeFromTheInkOfEachHalf)
{
    // An up stem from a head below and a down stem from a head above, the beam between their ends; the
    // right half of the beam's blob holds a second beam, the left half one.
    gCandidate.nOriginX = gCandidate.nOriginY = 0;
    gCandidate.stemless = BlankComponent(200, 200);
    Ink(&gCandidate.stemless, 40, 80, 91, 90);
    Ink(&gCandidate.stemless, 91, 80, 141, 108);
    StemGroup group{};
    group.nLabel = 1;
    group.stems = {{40, 80, 150, 0}, {140, 10, 90, 0}};
    group.heads = {{15, 140, 40, 160}, {140, 0, 165, 20}};
    group.beams = {{40, 80, 140, 107}};
    group.box = BlobBox{15, 0, 165, 160};
    gStemGroups = {group};
    TraceGroupBeams();
    ASSERT_EQ(gBeamGroupWork.size(), 1u);
    const BeamGroup& g = gBeamGroupWork[0];
    EXPECT_EQ(g.directions, (std::vector<int32_t>{1, 0}));
    std::vector<std::array<int, 5>> segments;
    for (const BeamSegment& s : g.segments)
        segments.push_back({s.nStartY, s.nStartX, s.nEndY, s.nEndX, s.nCount});
    EXPECT_EQ(segments, (std::vector<std::array<int, 5>>{{80, 40, 90, 140, 1}, {80, 90, 90, 140, 1}}));
}

TEST_F(BeamCandidateTest, ADenseStubIsCutOffTheEdgeUpToTheStem)
{
    // A component 1.4 spaces wide (28 columns, 60 rows): a blot on its left edge beyond an end of a stem,
    // the stem in the sixth column, and a head against the right edge (no stub: it is not isolated from the
    // rows around it). The stub is five rows of four fifths ink, with at most a sixth of that in the five
    // rows ending three above it and in the five starting three below it.
    struct Blot
    {
        int nLeft, nTop, nRight, nBottom; // columns and rows, right and bottom exclusive
    };
    struct Case
    {
        const char* pszName;
        std::vector<Blot> ink;
        int nHeadTop;
    };
    const Case cases[] = {
        {"a blot above the stem's top", {{0, 0, 5, 5}, {5, 9, 6, 60}}, 40},
        // Four full rows at the bottom are a stub too: rows past the bottom count as none. Taking only
        // windows that fit in the component, the window would reach up over the speck eight rows higher.
        {"a blot in the bottom rows, below the stem's end",
         {{0, 56, 6, 60}, {5, 0, 6, 51}, {0, 48, 4, 49}},
         20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pszName);
        Component c = BlankComponent(28, 60);
        c.nLeft = 300;
        c.nTop = 100;
        c.nRight = 327;
        c.nBottom = 159;
        for (const Blot& b : k.ink)
            Ink(&c, b.nLeft, b.nTop, b.nRight, b.nBottom);
        Ink(&c, 9, k.nHeadTop, 28, k.nHeadTop + 16);
        TrimEdgeStubs(&c);
        EXPECT_EQ(c.nWidth, 23);
        EXPECT_EQ(c.nHeight, 60);
        EXPECT_EQ(c.nLeft, 305);
        ASSERT_NE(c.pPixels, nullptr);
        EXPECT_EQ(c.pPixels[30 * 23], 0);                    // the stem is the first column
        EXPECT_EQ(c.pPixels[(k.nHeadTop + 5) * 23 + 22], 0); // the head keeps its right edge
        ReleaseComponent(&c);
    }
}

} // namespace
