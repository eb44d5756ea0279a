#include "TextBitmapKit.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/text/TextSegmentation.h"

#include <gtest/gtest.h>

#include <cstring>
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

} // namespace
