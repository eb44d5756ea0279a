#include "TextBitmapKit.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/text/TextSegmentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace {

using namespace texttest;

struct Segmented
{
    int nCount = 0;
    std::vector<TextSegment> segments;
    std::vector<PieceRun> runs;
};

Segmented Segment(const InkImage& ink)
{
    Segmented out;
    out.runs = InkRuns(ink);
    gPieceRuns.pRuns = out.runs.data();
    gPieceRuns.nRunCount = static_cast<int>(out.runs.size());
    gPieceRuns.nWidth = ink.nWidth;
    gPieceRuns.nHeight = ink.nHeight;
    out.nCount = SegmentTextPiece(kTextReaderMaxSegments).nSegmentCount;
    out.segments.assign(gSegments.pSegments, gSegments.pSegments + gSegments.nCount);
    gPieceRuns = PieceRunList{};
    return out;
}

bool SameSegments(const Segmented& a, const Segmented& b)
{
    if (a.nCount != b.nCount || a.segments.size() != b.segments.size() || a.runs.size() != b.runs.size())
        return false;
    if (!a.segments.empty() &&
        std::memcmp(a.segments.data(), b.segments.data(), a.segments.size() * sizeof(TextSegment)) != 0)
        return false;
    for (size_t i = 0; i < a.runs.size(); ++i)
        if (a.runs[i].nSegment != b.runs[i].nSegment || a.runs[i].bCut != b.runs[i].bCut)
            return false;
    return true;
}

class TextSegmentationTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetRecognitionEngine(); }
    void TearDown() override
    {
        FreeSegmentTable();
        ResetRecognitionEngine();
    }
};

// The segment table keeps its room from piece to piece and only the entries a piece labels are cleared, so
// a piece must come out the same whether the table last held nothing or a longer line's many segments (with
// their links, crossings and gaps).
TEST_F(TextSegmentationTest, APieceSegmentsTheSameAfterALongerLineAsInAFreshTable)
{
    const InkImage longLine = RenderText(QStringLiteral("mmmm llll mmmm llll"), 32, 420, 44, 4, 32);
    struct Case
    {
        const char* pszText;
        int nWidth;
    } cases[] = {{"l l", 60}, {"m", 40}, {"lm ml", 110}, {"mmmm llll mmmm llll", 420}};
    for (const Case& c : cases) {
        const InkImage piece = RenderText(QString::fromLatin1(c.pszText), 32, c.nWidth, 44, 4, 32);
        FreeSegmentTable();
        const Segmented fresh = Segment(piece);
        ASSERT_GT(fresh.nCount, 0) << c.pszText;
        const Segmented before = Segment(longLine);
        ASSERT_GT(before.nCount, fresh.nCount > 1 ? 1 : 0) << c.pszText;
        const Segmented after = Segment(piece);
        EXPECT_TRUE(SameSegments(fresh, after)) << c.pszText << ": " << fresh.nCount << " segments fresh, "
                                                << after.nCount << " after the long line";
    }
}

// Ink drawn as solid boxes, turned into the piece's run list (by column, then top row).
std::vector<PieceRun> BoxRuns(int nWidth, const std::vector<std::array<int, 4>>& boxes)
{
    std::vector<PieceRun> runs;
    for (int x = 0; x < nWidth; ++x) {
        std::vector<std::pair<int, int>> spans;
        for (const auto& b : boxes) // left, top, right, bottom (exclusive)
            if (x >= b[0] && x < b[2])
                spans.emplace_back(b[1], b[3]);
        std::sort(spans.begin(), spans.end());
        for (const auto& span : spans) {
            if (!runs.empty() && runs.back().nColumn == x && runs.back().nEnd >= span.first)
                runs.back().nEnd = std::max(runs.back().nEnd, span.second);
            else
                runs.push_back(PieceRun{x, span.first, span.second, 0, 0});
        }
    }
    return runs;
}

// Two letter bodies either apart or joined by a thin stroke. A joint is cut at one column only (the
// cheapest of the stroke's candidates), and the link across that cut marks the boundary as one the
// letter search must not treat as white: its gap stays 0. Letters apart have no link and a measured gap;
// a lone body has no boundary at all.
TEST_F(TextSegmentationTest, AThinJointIsCutOnceAndItsBoundaryKeepsNoGap)
{
    const int W = 70, H = 40;
    struct Case
    {
        const char* pszName;
        std::vector<std::array<int, 4>> boxes;
        int nSegments;
        bool bJoined;
    } cases[] = {
        // the right body sits lower, so one side of the joint is the cheaper cut
        {"one-column joint", {{6, 5, 26, 35}, {26, 19, 27, 20}, {27, 10, 47, 35}}, 2, true},
        {"three-column joint", {{6, 5, 26, 35}, {26, 19, 29, 20}, {29, 10, 49, 35}}, 2, true},
        {"two-pixel joint", {{6, 5, 26, 35}, {26, 19, 27, 21}, {27, 10, 47, 35}}, 2, true},
        {"apart", {{6, 5, 26, 35}, {34, 10, 54, 35}}, 2, false},
        {"alone", {{6, 5, 26, 35}}, 1, false},
    };
    for (const Case& c : cases) {
        std::vector<PieceRun> runs = BoxRuns(W, c.boxes);
        gPieceRuns.pRuns = runs.data();
        gPieceRuns.nRunCount = static_cast<int>(runs.size());
        gPieceRuns.nWidth = W;
        gPieceRuns.nHeight = H;
        const SegmentationResult result = SegmentTextPiece(kTextReaderMaxSegments);
        gPieceRuns = PieceRunList{};
        ASSERT_EQ(result.nSegmentCount, c.nSegments) << c.pszName;
        const TextSegment* seg = gSegments.pSegments;
        EXPECT_EQ(seg[0].nGap, 0) << c.pszName;
        if (c.nSegments < 2)
            continue;
        EXPECT_LE(seg[0].nRight, 29) << c.pszName;
        EXPECT_GE(seg[1].nLeft, 26) << c.pszName;
        int nStrokeCuts = 0;
        for (const PieceRun& run : runs)
            nStrokeCuts += run.bCut && run.nColumn >= 26 && run.nColumn <= 29 ? 1 : 0;
        if (c.bJoined) {
            EXPECT_EQ(nStrokeCuts, 1) << c.pszName;
            EXPECT_GT(seg[1].nCrossing, 0) << c.pszName;
            EXPECT_EQ(seg[1].nCrossingLinks, 1) << c.pszName;
            EXPECT_EQ(seg[1].nGap, 0) << c.pszName;
        } else {
            EXPECT_EQ(seg[1].nCrossing, 0) << c.pszName;
            EXPECT_EQ(seg[1].nCrossingLinks, 0) << c.pszName;
            EXPECT_GT(seg[1].nGap, 0) << c.pszName;
        }
    }
}

} // namespace
