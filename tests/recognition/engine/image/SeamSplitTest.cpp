#include "recognition/engine/image/SeamSplit.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/image/ImageComponents.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using namespace analysistest;

using Box = std::tuple<int, int, int, int>; // left, top, width, height

std::vector<Box> Boxes()
{
    std::vector<Box> boxes;
    for (int i = 0; i < GetImagePieceCount(); ++i) {
        IMAGEPIECE piece;
        GetImagePiece(i, &piece);
        boxes.emplace_back(piece.nLeft, piece.nTop, piece.nWidth, piece.nHeight);
    }
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

// A staff starting at column 20 with a spacing of 10 (lines at rows 101 .. 141): pieces that start
// 25 to 105 columns after its left end are candidates.
class SeamSplitTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(300, 250);
        AddStaff(100, 10, 20, 280, 0, 2, false);
        ResetImagePieces();
    }
    void Cut()
    {
        ExtractImagePieces(500, 900, 1600);
        SplitPiecesAtSeams();
    }
};

TEST_F(SeamSplitTest, ClefAndKeySignatureTouchingByOnePixelBecomeTwoPieces)
{
    FillRect(95, 50, 146, 60);  // clef, 10 x 51
    FillRect(120, 60, 121, 63); // the touching stroke
    FillRect(110, 63, 130, 69); // key signature, 6 x 20
    Cut();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{50, 95, 10, 51}, {60, 110, 9, 20}}));
    IMAGEPIECE right;
    GetImagePiece(1, &right);
    EXPECT_EQ(right.nKind, -1);
    EXPECT_EQ(right.nSeq, 0); // copied from the piece it was cut from
}

TEST_F(SeamSplitTest, PiecesThatAreNotSplit)
{
    struct Case
    {
        const char* pszName;
        void (*pfnDraw)();
    };
    const Case kCases[] = {
        {"too close to the staff's start",
         [] {
             FillRect(95, 40, 146, 50);
             FillRect(120, 50, 121, 53);
             FillRect(110, 53, 130, 59);
         }},
        {"cheapest path crosses more than two spaces of ink", [] { FillRect(95, 50, 146, 70); }},
        {"the cut would leave a thin tall stroke",
         [] {
             FillRect(95, 50, 146, 62);
             FillRect(120, 62, 121, 65);
             FillRect(100, 65, 141, 67);
         }},
    };
    for (const Case& c : kCases) {
        ResetAnalysis();
        MakePage(300, 250);
        AddStaff(100, 10, 20, 280, 0, 2, false);
        ResetImagePieces();
        c.pfnDraw();
        Cut();
        EXPECT_EQ(GetImagePieceCount(), 1) << c.pszName;
    }
}

// Three symbols in a row: the cheaper contact is cut first, and the left part, still holding two
// symbols, is examined again and cut at the other contact.
TEST_F(SeamSplitTest, ThreeTouchingSymbolsAreSplitTwice)
{
    FillRect(95, 50, 146, 60);  // A
    FillRect(120, 60, 122, 62); // two rows thick
    FillRect(95, 62, 146, 72);  // B
    FillRect(125, 72, 126, 74); // one row thick: the cheaper seam
    FillRect(110, 74, 130, 80); // C
    Cut();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{50, 95, 10, 51}, {60, 95, 12, 51}, {72, 110, 8, 20}}));
}

} // namespace
