// Hairpin shapes in image pieces, on a page whose staff space is 20 px.

#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/lines/Hairpins.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace enginetest;

namespace {

class HairpinsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        FillStaffTable({{0, 0, 1000, 200.0, 20.0}}, 1000, 600);
    }
    void TearDown() override
    {
        for (auto& bits : m_bits)
            bits.clear();
        ResetRecognitionEngine();
    }

    // A piece of w x h whose pixels come from the predicate.
    template <typename F> IMAGEPIECE Piece(int w, int h, F black)
    {
        m_bits.emplace_back(static_cast<size_t>((w * h + 31) / 32), 0u);
        std::vector<uint32_t>& bits = m_bits.back();
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (black(r, c))
                    bits[static_cast<size_t>((r * w + c) / 32)] |= 1u << ((r * w + c) % 32);
        IMAGEPIECE piece{};
        piece.nTop = 300;
        piece.nLeft = 100;
        piece.nHeight = h;
        piece.nWidth = w;
        piece.pdwBits = bits.data();
        return piece;
    }

    // Two legs from the apex at the left (or right) middle row to the corners of the wide end.
    IMAGEPIECE Wedge(int w, int h, bool bOpensRight)
    {
        return Piece(w, h, [w, h, bOpensRight](int r, int c) {
            double t =
                bOpensRight ? static_cast<double>(c) / (w - 1) : static_cast<double>(w - 1 - c) / (w - 1);
            double mid = (h - 1) / 2.0;
            double upper = mid - t * mid;
            double lower = mid + t * mid;
            return std::fabs(r - upper) < 1.0 || std::fabs(r - lower) < 1.0;
        });
    }

    std::vector<std::vector<uint32_t>> m_bits;
};

TEST_F(HairpinsTest, WedgesOpeningEitherWayAndWhatIsNoHairpin)
{
    IMAGEPIECE right = Wedge(200, 40, true);
    IMAGEPIECE left = Wedge(200, 40, false);
    EXPECT_EQ(MeasureHairpin(right), 1);
    EXPECT_EQ(MeasureHairpin(left), -1);
    // A closed rectangle of the same size: its legs never meet.
    IMAGEPIECE box = Piece(200, 40, [](int r, int c) { return r == 0 || r == 39 || c == 0 || c == 199; });
    EXPECT_EQ(MeasureHairpin(box), 0);
    // Too short (below five staff spaces) or too low (below one).
    IMAGEPIECE shortWedge = Wedge(99, 40, true);
    IMAGEPIECE lowWedge = Wedge(200, 19, true);
    EXPECT_EQ(MeasureHairpin(shortWedge), 0);
    EXPECT_EQ(MeasureHairpin(lowWedge), 0);

    AddHairpin(right, 1);
    ASSERT_EQ(GetHairpinCount(), 1);
    EXPECT_EQ(GetHairpinRow(0), 320);
    EXPECT_EQ(GetHairpinLeft(0), 100);
    EXPECT_EQ(GetHairpinRight(0), 300);
    EXPECT_EQ(GetEndingCount(), 0);
}

} // namespace
