#include "recognition/engine/segments/SegmentListOps.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace analysistest;

// The page's staff spacing is 10 pixels: pieces within 6 columns and 4 rows are close, pieces
// below 4 x 4 are small.
class PieceListOpsTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(600, 400);
        AddStaff(300, 10, 20, 580, 0, 2, false);
        CreatePageSymbolLists();
        ResetImagePieces();
        MakeAllBitmapPieces();
    }

    // Appends a bitmap piece at (x, y) whose pixels are given by rows of '#'.
    void Add(int x, int y, const std::vector<std::string>& rows)
    {
        IMAGEPIECE piece = {y,  x, static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), nullptr,
                            -1, 0};
        ASSERT_EQ(AllocPieceBits(&piece), 1);
        for (int r = 0; r < piece.nHeight; ++r)
            for (int c = 0; c < piece.nWidth; ++c)
                if (rows[r][c] == '#')
                    piece.pdwBits[(r * piece.nWidth + c) / 32] |= 1u << ((r * piece.nWidth + c) % 32);
        AppendBitmapPieceFromImagePiece(&piece);
        EngineFree(&piece.pdwBits);
    }
    void AddBlock(int x, int y, int w, int h) { Add(x, y, std::vector<std::string>(h, std::string(w, '#'))); }
    // A frame with a border of three pixels.
    void AddFrame(int x, int y, int w, int h)
    {
        std::vector<std::string> rows(h, std::string(w, '.'));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (r < 3 || r >= h - 3 || c < 3 || c >= w - 3)
                    rows[r][c] = '#';
        Add(x, y, rows);
    }
    int Count() const { return gpSemPageSymbols->nPieceCount; }
    const SEMBitmapPiece& At(int i) const { return gpSemPageSymbols->pPieces[i]; }
    std::vector<std::string> Pixels(int i) const
    {
        const CxImage& image = At(i).image;
        std::vector<std::string> rows;
        for (int r = 0; r < image.GetHeight(); ++r) {
            std::string row;
            for (int c = 0; c < image.GetWidth(); ++c)
                row += image.GetPixelIndex(c, r) == 0 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(PieceListOpsTest, RemovalMovesTheLastPieceIntoTheHole)
{
    AddBlock(10, 10, 5, 5);
    AddBlock(30, 10, 6, 6);
    AddBlock(50, 10, 7, 7);
    int16_t aList[] = {0, 2, 1};
    RemoveBitmapPieceKeepIndex(aList, 3, 0);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(At(0).x, 50);
    EXPECT_EQ(At(0).image.GetWidth(), 7);
    EXPECT_EQ(aList[1], 0); // pointed at the moved piece
    EXPECT_EQ(aList[2], 1);
    int16_t aOther[] = {1};
    RemoveBitmapPieceKeepIndex(aOther, 1, 1); // the last piece: only the count drops
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(aOther[0], 1);
}

TEST_F(PieceListOpsTest, ClosePiecesMergeInAChainAndLonelySmallPiecesGo)
{
    Add(100, 100, {"#####", "#...#"});
    Add(111, 102, {"##", "##"}); // 6 columns right of the first, touching it vertically
    Add(119, 100, {"###"});      // close to the second only
    AddBlock(400, 50, 20, 20);   // large and alone
    AddBlock(300, 50, 3, 3);     // small and alone
    MergeClosePieces();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(At(0).x, 100);
    EXPECT_EQ(At(0).y, 100);
    EXPECT_EQ(Pixels(0), (std::vector<std::string>{"#####..............###", "#...#.................",
                                                   "...........##.........", "...........##........."}));
    EXPECT_EQ(At(1).x, 400);
}

TEST_F(PieceListOpsTest, TheLastPieceIsNeverDroppedForBeingSmall)
{
    AddBlock(400, 50, 20, 20);
    AddBlock(300, 50, 3, 3);
    MergeClosePieces();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(At(1).x, 300);
    EXPECT_TRUE(IsSmallBitmapPiece(1));
    EXPECT_FALSE(ArePiecesClose(0, 1));
}

TEST_F(PieceListOpsTest, FrameTest)
{
    AddFrame(10, 10, 40, 40);
    AddFrame(100, 10, 39, 100); // too narrow
    AddBlock(200, 10, 60, 40);  // dark all along its edges: a frame by this test
    AddFrame(300, 10, 200, 40); // aspect 5 is beyond 4.5
    Add(10, 200, std::vector<std::string>(40, std::string(40, '.')));
    EXPECT_TRUE(IsBoxedImage(At(0).image));
    EXPECT_FALSE(IsBoxedImage(At(1).image));
    EXPECT_TRUE(IsBoxedImage(At(2).image));
    EXPECT_FALSE(IsBoxedImage(At(3).image));
    EXPECT_FALSE(IsBoxedImage(At(4).image));
}

TEST_F(PieceListOpsTest, TextAreasRemoveEnclosingBlotsButKeepFrames)
{
    AddFrame(100, 100, 80, 50);  // a boxed text
    Add(120, 120, {"##", "##"}); // a letter inside the frame
    std::vector<std::string> blot(50, std::string(80, '.'));
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 80; ++c)
            if ((r - 25) * (r - 25) * 64 * 64 + (c - 40) * (c - 40) * 25 * 25 * 4 <= 25 * 25 * 64 * 64)
                blot[r][c] = '#';
    Add(300, 100, blot);        // an ink blot over the second area
    AddBlock(450, 100, 30, 30); // elsewhere
    const EngineRect aAreas[] = {{110, 110, 170, 140}, {310, 110, 370, 140}};
    RemovePiecesEnclosingTextAreas(aAreas, 2);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(At(0).x, 100);
    EXPECT_EQ(At(1).x, 120);
    EXPECT_EQ(At(2).x, 450);
    EXPECT_TRUE(IsInsideBoxedPiece(1));
    EXPECT_FALSE(IsInsideBoxedPiece(2));
}

TEST_F(PieceListOpsTest, PiecesCrossingARowWithinAColumnRange)
{
    AddBlock(100, 50, 10, 10);
    AddBlock(130, 50, 10, 10);
    AddBlock(100, 70, 10, 10);
    RemovePiecesCrossingRow(95, 115, 55);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(At(0).x, 100);
    EXPECT_EQ(At(0).y, 70);
    EXPECT_TRUE(BitmapPieceContains(0, 109, 79));
    EXPECT_FALSE(BitmapPieceContains(0, 110, 79));
}

// A stem at column 200 from row 250 down to 330; the staff's lines are rows 301 .. 341 and a
// staff space is 10 pixels.
TEST_F(PieceListOpsTest, PiecesAroundAStemByTheChordsFlags)
{
    struct Case
    {
        StemAttachmentFlags flags;
        std::vector<int> kept; // x of the pieces that stay
    };
    const Case kCases[] = {
        {{false, false, false, false}, {193, 203, 204, 260}},
        {{true, false, false, false}, {193, 203, 260}},
        {{false, true, false, false}, {193, 204, 260}},
        {{false, false, true, false}, {260}},
    };
    for (const Case& c : kCases) {
        while (Count() > 0)
            RemoveBitmapPiece(0);
        AddBlock(199, 250, 3, 81);  // the stem's own piece
        AddBlock(215, 280, 4, 4);   // beside the stem's rows, within 3 spaces
        AddBlock(260, 200, 20, 20); // far away
        AddBlock(204, 339, 3, 3);   // a small mark just right of the stem, below its end
        AddBlock(203, 222, 4, 4);   // in the flag region above the stem's top
        AddBlock(193, 358, 5, 5);   // below the staff, within a space of the stem
        RemovePiecesAroundStem(c.flags, 200, 250, 330, 0);
        std::vector<int> kept;
        for (int i = 0; i < Count(); ++i)
            kept.push_back(At(i).x);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
    }
}

// A bold mark printed beside the free end of a stem that rises over the staff is no piece of the chord,
// which would take it from the text reader; what lies in the same place and is the chord's, or not a mark's
// letters, still goes.
TEST_F(PieceListOpsTest, AMarkBesideAStemsFreeEndClearOfTheStaffStays)
{
    std::vector<std::string> arc(18, std::string(20, '.'));
    for (int c = 0; c < 20; ++c)
        for (int r = c * 17 / 19; r < std::min(18, c * 17 / 19 + 2); ++r)
            arc[r][c] = '#';
    while (Count() > 0)
        RemoveBitmapPiece(0);
    AddBlock(199, 250, 3, 81);  // the stem's own piece
    AddFrame(212, 268, 20, 18); // a mark's bold letters two spaces wide, clear of the top line (row 301)
    Add(175, 262, arc);         // the thin arc of a slur in a box of the mark's size
    AddFrame(186, 290, 20, 18); // the same letters reaching into the staff
    AddBlock(207, 252, 14, 9);  // a head on a ledger line above the staff
    AddBlock(171, 262, 8, 25);  // an accidental's height, not a mark's width
    RemovePiecesAroundStem({false, false, false, false}, 200, 250, 330, 0);
    std::vector<int> kept;
    for (int i = 0; i < Count(); ++i)
        kept.push_back(At(i).x);
    EXPECT_EQ(kept, std::vector<int>{212});
}

// With the stem index the same pieces must go and the rest stay in the plain walk's list order: owned
// pieces stand last in the list (the walk judges a moved last piece at once), and a removal of its own
// and a merge come between the stems.
TEST_F(PieceListOpsTest, StemIndexKeepsThePlainWalksResultAndOrder)
{
    auto fill = [&] {
        while (Count() > 0)
            RemoveBitmapPiece(0);
        for (int k = 0; k < 200; ++k)
            AddBlock(5 + (k * 37) % 580, 150 + (k * 53) % 230, 2 + k % 3, 2 + k % 4);
        AddBlock(199, 250, 3, 81); // the stems' own pieces and a flag, last in the list
        AddBlock(399, 250, 3, 81);
        AddBlock(203, 222, 4, 4);
    };
    auto run = [&] {
        RemovePiecesAroundStem({true, true, false, false}, 200, 250, 330, 0);
        RemoveBitmapPiece(Count() / 2);
        RemovePiecesAroundStem({false, false, true, true}, 400, 250, 330, 0);
        MergeBitmapPieces(0, 1);
        RemovePiecesAroundStem({true, false, false, true}, 120, 260, 320, 0);
        RemovePiecesAroundStem({false, true, false, false}, 580, 250, 330, 0);
        std::vector<std::vector<int>> boxes;
        for (int i = 0; i < Count(); ++i)
            boxes.push_back({At(i).x, At(i).y, static_cast<int>(At(i).image.GetWidth()),
                             static_cast<int>(At(i).image.GetHeight())});
        return boxes;
    };
    fill();
    const std::vector<std::vector<int>> plain = run();
    fill();
    std::vector<std::vector<int>> indexed;
    {
        StemPieceIndexScope scope;
        indexed = run();
    }
    EXPECT_LT(plain.size(), 190u);
    EXPECT_EQ(indexed, plain);
}

TEST_F(PieceListOpsTest, CopyImageRowsRefusesASmallBuffer)
{
    Add(10, 10, {"#.#.#.#.#.", ".........#"});
    uint8_t aBuffer[8] = {};
    EXPECT_EQ(CopyImageRows(At(0).image, 3, aBuffer, 2), 0);
    EXPECT_EQ(CopyImageRows(At(0).image, 8, aBuffer, 3), 6);
    // Bits set for white, most significant first; the row is padded with zero bytes.
    EXPECT_EQ(aBuffer[0], 0x55);
    EXPECT_EQ(aBuffer[1] & 0xC0, 0x40);
    EXPECT_EQ(aBuffer[2], 0x00);
    EXPECT_EQ(aBuffer[3], 0xFF);
}

} // namespace
