// Two signs of a chord stacked in one column, the upper one's stems running down into the lower one's: the
// piece is parted between them and each sign read in its own box.

#include "SharpPageKit.h"

#include "recognition/engine/symbols/StackedSigns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace sharppage;

namespace {

class StackedSignReading : public SharpPageTest
{
protected:
    void SetUp() override
    {
        SharpPageTest::SetUp();
        LoadSharpTemplates();
    }
};

TEST_F(StackedSignReading, TwoSharpsStackedInAColumnReadAsTwoSharps)
{
    enum Lower
    {
        kSharp,
        kBlob,
        kNone
    };
    struct Case
    {
        int staff;
        int apart; // the lower sharp's top below the upper one's, in tenths of a space
        Lower lower;
        bool brackets; // each sharp stands between brackets
        bool read;     // two sharps are read
    };
    const Case cases[] = {
        {0, 25, kSharp, false, true}, // a sixth apart: the stems overlap by half a space
        {1, 25, kSharp, false, true}, // the same at 200 dpi proportions
        {0, 28, kSharp, false, true}, // stems just touching
        {0, 25, kSharp, true, true},  // two cautionary sharps
        {0, 25, kBlob, false, false}, // a blob below the sharp is no second sign
        {0, 0, kNone, false, false},  // a single sharp is no pair
    };
    for (const Case& c : cases) {
        const int sp = kSpace[c.staff];
        const int nApart = c.apart * sp / 10;
        const int y0 = 2;
        const int x0 = c.brackets ? 5 : 0;
        Image image(sp + 2 * x0, y0 + (c.lower == kNone ? 3 * sp : nApart + 3 * sp) + 2);
        // A bracket two pixels thick beside a sharp whose top is at row y, bowed away from it: its tips one
        // column from the sharp's edge, its middle three.
        auto drawBrackets = [&](int y) {
            const int nFirst = y + sp / 3;
            const int nLast = y + 3 * sp - sp / 3;
            for (int row = nFirst; row <= nLast; ++row) {
                const double t = (row - (nFirst + nLast) / 2.0) / ((nLast - nFirst) / 2.0);
                const int out = 3 - static_cast<int>(std::lround(2 * t * t));
                for (int d = 0; d < 2; ++d) {
                    image.Set(x0 - out - d, row);
                    image.Set(x0 + sp - 1 + out + d, row);
                }
            }
        };
        DrawSharp(&image, x0, y0, sp);
        if (c.lower == kSharp)
            DrawSharp(&image, x0, y0 + nApart, sp);
        if (c.brackets) {
            drawBrackets(y0);
            drawBrackets(y0 + nApart);
        }
        if (c.lower == kBlob) {
            // A solid blob joined to the sharp's stems.
            for (int y = y0 + 3 * sp - sp / 2; y < image.h - 2; ++y)
                for (int x = x0; x < x0 + sp; ++x)
                    image.Set(x, y);
        }
        const int nTop = GetStaffMiddleLineY(c.staff, 300) - image.h / 2;
        const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
        if (c.lower == kSharp) {
            // Whole, the two signs read as no sharp.
            SymbolCandidates whole{};
            int nRow = 0;
            FindSymbolCandidates(&whole, image.ink.data(), rect, &nRow);
            EXPECT_TRUE(whole.nCount == 0 || whole.anKind[0] != 46) << c.staff << c.apart;
        }
        StackedSignReadings pair{};
        const bool bRead = ReadStackedSigns(image.ink.data(), rect, &pair);
        EXPECT_EQ(bRead, c.read) << c.staff << c.apart << c.lower;
        if (!c.read || !bRead)
            continue;
        ASSERT_GT(pair.upper.nCount, 0);
        ASSERT_GT(pair.lower.nCount, 0);
        EXPECT_EQ(pair.upper.anKind[0], 46);
        EXPECT_EQ(pair.lower.anKind[0], 46);
        // Each sharp's pitch row is its own middle: the heads they stand for are a sixth apart.
        const int nUpperMiddle = rect.nTop + y0 + 3 * sp / 2;
        const int nLowerMiddle = nUpperMiddle + nApart;
        EXPECT_LE(std::abs(pair.nUpperAnchorRow - nUpperMiddle), sp / 4) << c.staff << c.apart;
        EXPECT_LE(std::abs(pair.nLowerAnchorRow - nLowerMiddle), sp / 4) << c.staff << c.apart;
        // The boxes are the signs': the upper one starts at the piece's top, the lower one ends at its foot.
        EXPECT_LE(std::abs(pair.upperBox.nTop - (rect.nTop + y0)), 1);
        EXPECT_LE(std::abs(pair.lowerBox.nBottom - (rect.nTop + y0 + nApart + 3 * sp)), 1);
        EXPECT_LT(pair.upperBox.nBottom, pair.lowerBox.nBottom);
        EXPECT_GT(pair.lowerBox.nTop, pair.upperBox.nTop);
    }
}

// A face sets a key's sharps (or a chord's signs side by side) closer than a sign's width, each a step or
// more from the last: the two overlap on the slant, their bars crossing, and are one piece. It parts by
// columns, each sign read in its own box; a blob overlapping a sharp so is no second sign.
TEST_F(StackedSignReading, TwoSharpsOverlappingOnTheSlantReadAsTwoSharps)
{
    struct Case
    {
        const char* name;
        int rise;  // the right sign's top above the left one's, in tenths of a space (below: negative)
        bool blob; // a solid blob in place of the right sharp
        bool read;
    };
    const Case cases[] = {
        {"the right sharp two steps higher", 10, false, true},
        {"the right sharp three steps higher", 15, false, true},
        {"the right sharp three steps lower", -15, false, true},
        {"a blob beside the sharp", 15, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int sp = kSpace[0];
        const int nShift = sp * 8 / 10;
        const int nRise = std::abs(c.rise) * sp / 10;
        const int y0 = 2;
        Image image(nShift + sp, y0 + nRise + 3 * sp + 2);
        const int nLeftTop = c.rise > 0 ? y0 + nRise : y0;
        const int nRightTop = c.rise > 0 ? y0 : y0 + nRise;
        DrawSharp(&image, 0, nLeftTop, sp);
        if (c.blob) {
            for (int y = nRightTop + sp / 2; y < nRightTop + 5 * sp / 2; ++y)
                for (int x = nShift; x < nShift + sp; ++x)
                    image.Set(x, y);
        } else {
            DrawSharp(&image, nShift, nRightTop, sp);
        }
        const int nTop = GetStaffMiddleLineY(0, 300) - image.h / 2;
        const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
        StackedSignReadings pair{};
        const bool bRead = ReadStackedSigns(image.ink.data(), rect, &pair);
        EXPECT_EQ(bRead, c.read);
        if (!c.read || !bRead)
            continue;
        ASSERT_GT(pair.upper.nCount, 0);
        ASSERT_GT(pair.lower.nCount, 0);
        EXPECT_EQ(pair.upper.anKind[0], 46);
        EXPECT_EQ(pair.lower.anKind[0], 46);
        // Each box is its sign's, on its side and starting at its top (the other sign's bar ends a strip
        // takes with it may raise it a little).
        const SymbolImageRect& right = c.rise > 0 ? pair.upperBox : pair.lowerBox;
        const SymbolImageRect& left = c.rise > 0 ? pair.lowerBox : pair.upperBox;
        EXPECT_LE(std::abs(left.nLeft - rect.nLeft), 1);
        EXPECT_LE(std::abs(right.nRight - rect.nRight), 1);
        EXPECT_LE(std::abs(left.nTop - (rect.nTop + nLeftTop)), sp / 5);
        EXPECT_LE(std::abs(right.nTop - (rect.nTop + nRightTop)), sp / 5);
        EXPECT_LE(std::abs(pair.nUpperAnchorRow - (rect.nTop + std::min(nLeftTop, nRightTop) + 3 * sp / 2)),
                  sp / 4);
        EXPECT_LE(std::abs(pair.nLowerAnchorRow - (rect.nTop + std::max(nLeftTop, nRightTop) + 3 * sp / 2)),
                  sp / 4);
    }
}

TEST_F(StackedSignReading, AWavyLinePartedInTwoIsNoPairOfSigns)
{
    // An arpeggio's wavy line, as tall as two stacked signs and a sign wide: its slanted strokes are wider
    // than a stem, but its turns leave rows as thin as one, where it may be parted. Even where the model
    // took its halves for sharps (here it knows them as such), no half holds a straight stem.
    const int sp = kSpace[0];
    Image image(sp, 6 * sp);
    const int nPeriod = sp;
    for (int y = 0; y < image.h; ++y) {
        const int t = y % nPeriod;
        const bool bTurn = t == 0 || t == nPeriod / 2;
        const int nWidth = bTurn ? 3 : sp / 2;
        const int x = t < nPeriod / 2 ? 2 + t * 2 * (sp - 6) / nPeriod
                                      : sp - 4 - (t - nPeriod / 2) * 2 * (sp - 6) / nPeriod;
        for (int d = 0; d < nWidth; ++d)
            image.Set(x - nWidth / 2 + d, y);
    }
    ModelWriter writer;
    for (int half = 0; half < 2; ++half) {
        uint8_t features[kSymbolFeatureBytes];
        MakeSymbolFeatures(features, image.ink.data() + static_cast<size_t>(half) * 3 * sp * image.w, image.w,
                           3 * sp, GetStaffLineSpacing(0));
        writer.AddSymbolTemplate(TemplateOf(46, features).data());
    }
    std::vector<uint8_t> model;
    ASSERT_TRUE(writer.Build(&model));
    FreeSymbolTemplates();
    FreeOcrModel();
    ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    LoadSymbolTemplates();
    const int nTop = GetStaffMiddleLineY(0, 300) - image.h / 2;
    const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
    StackedSignReadings pair{};
    EXPECT_FALSE(ReadStackedSigns(image.ink.data(), rect, &pair));
}

} // namespace
