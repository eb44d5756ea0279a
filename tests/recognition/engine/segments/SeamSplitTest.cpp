#include "recognition/engine/segments/SeamSplit.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/symbols/OtherSymbols.h"

#include <cstring>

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

// The other-symbol stage cuts its pieces this way too: signs at the staff's start that touch leave it
// as two pieces, where one shape of both would be read as no symbol.
TEST_F(SeamSplitTest, TheOtherSymbolStageCutsTouchingSignsApart)
{
    FillRect(95, 50, 146, 60);  // clef, 10 x 51
    FillRect(120, 60, 121, 63); // the touching stroke
    FillRect(110, 63, 130, 69); // key signature, 6 x 20
    ASSERT_EQ(ExtractOtherSymbolRects(), 0);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{50, 95, 10, 51}, {60, 110, 9, 20}}));
}

// A piece that reads as a symbol whole (a C or a digit a seam would cut through) stays whole in
// that stage: here the model holds a template of exactly this shape.
TEST_F(SeamSplitTest, APieceThatReadsAsASymbolIsNotCut)
{
    FillRect(95, 50, 146, 60);
    FillRect(120, 60, 121, 63);
    FillRect(110, 63, 130, 69);
    ExtractImagePieces(500, 900, 1600);
    ASSERT_EQ(GetImagePieceCount(), 1);
    IMAGEPIECE whole;
    GetImagePiece(0, &whole);
    std::vector<uint8_t> pixels(static_cast<size_t>(whole.nWidth) * whole.nHeight);
    for (int r = 0; r < whole.nHeight; ++r)
        for (int c = 0; c < whole.nWidth; ++c)
            pixels[static_cast<size_t>(r) * whole.nWidth + c] = static_cast<uint8_t>(GetPieceBit(&whole, r, c));
    PrepareSymbolFeatureTables();
    uint8_t features[kSymbolFeatureBytes];
    MakeSymbolFeatures(features, pixels.data(), whole.nWidth, whole.nHeight, GetStaffLineSpacing(0));
    // A template of code 53 with these features at weight 64, for any size.
    std::vector<uint8_t> record(kSymbolTemplateBytes, 0);
    const int32_t code = 53, largest = kTemplateSizeLimitMax;
    std::memcpy(record.data() + 40, &code, 4);
    std::memcpy(record.data() + 248, &largest, 4);
    std::memcpy(record.data() + 256, &largest, 4);
    for (int i = 0; i < kSymbolFeatureBytes; ++i) {
        record[static_cast<size_t>(56 + 2 * i)] = features[i];
        record[static_cast<size_t>(57 + 2 * i)] = 64;
    }
    ModelWriter writer;
    writer.AddSymbolTemplate(record.data());
    std::vector<uint8_t> model;
    ASSERT_TRUE(writer.Build(&model));
    ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    LoadSymbolTemplates();
    // Taking the pieces cleared their ink: the same page again.
    FillRect(95, 50, 146, 60);
    FillRect(120, 60, 121, 63);
    FillRect(110, 63, 130, 69);
    EXPECT_EQ(ExtractOtherSymbolRects(), 0);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{whole.nLeft, whole.nTop, whole.nWidth, whole.nHeight}}));
    FreeSymbolTemplates();
    FreeOcrModel();
}

// On a staff of 23-pixel spaces, a clef change's dots are printed four pixels across, no larger than a
// speck of dirt; taken away, the clef's body alone reads as an F only loosely. A round, solid dot of that
// size stays; ragged ink of the same box (a stroke's corner) and a smaller speck do not.
TEST_F(SeamSplitTest, ASmallRoundDotIsNoSpeckOnAWideStaff)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> rows;
        bool bKept;
    };
    const Case cases[] = {
        {"a clef change's dot", {".###", "####", "####", ".##."}, true},
        {"a corner of two strokes", {"#...", "#...", "#...", "####"}, false},
        {"a speck two pixels across", {"##", "##"}, false},
    };
    const int nSpacingBefore = gnPageStaffSpacing;
    gnPageStaffSpacing = 23 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetImagePieces();
        // Taking the pieces clears their ink: each case draws on a white page.
        ASSERT_EQ(CountPageBlack(), 0);
        DrawRows(74, 150, c.rows);
        ASSERT_EQ(ExtractOtherSymbolRects(), 0);
        EXPECT_EQ(GetImagePieceCount(), c.bKept ? 1 : 0);
    }
    gnPageStaffSpacing = nSpacingBefore;
}

} // namespace
