// A cautionary sign between brackets that touch it: the brackets are cut off and the sign read alone.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/symbols/BracketedSigns.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/core/SymbolTemplates.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace analysistest;

namespace {

constexpr int kSignWidth = 13;
constexpr int kHeight = 50;

// A flat drawn in a kSignWidth x kHeight image: a stem three pixels wide, a bowl ring on its lower part.
void DrawFlat(std::vector<uint8_t>* pImage, int w, int nLeft)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kSignWidth; ++x) {
            const bool stem = x < 3;
            const bool bowl = y >= 28 && (x >= kSignWidth - 3 || y < 31 || y >= kHeight - 3);
            if (stem || bowl)
                (*pImage)[static_cast<size_t>(y) * w + nLeft + x] = 1;
        }
    }
}

// A bracket two pixels thick over the rows [8, kHeight), bowed away from the sign: its tips one column
// from the sign's edge at nEdge, its middle three columns out (bLeft: a left bracket, left of the edge).
void DrawBracket(std::vector<uint8_t>* pImage, int w, int nEdge, bool bLeft)
{
    const double middle = (8 + kHeight - 1) / 2.0;
    const double half = (kHeight - 1 - 8) / 2.0;
    for (int y = 8; y < kHeight; ++y) {
        const double t = (y - middle) / half;
        const int out = 3 - static_cast<int>(std::lround(2 * t * t)); // 1 at the tips, 3 at the middle
        for (int d = 0; d < 2; ++d) {
            const int x = bLeft ? nEdge - out - d : nEdge + out + d;
            (*pImage)[static_cast<size_t>(y) * w + x] = 1;
        }
    }
}

// A symbol template of a code whose feature bytes are the given ones at weight 64, for any size.
std::vector<uint8_t> TemplateOf(int nCode, const uint8_t* pFeatures)
{
    std::vector<uint8_t> record(kSymbolTemplateBytes, 0);
    const int32_t code = nCode, largest = kTemplateSizeLimitMax;
    std::memcpy(record.data() + 40, &code, 4);
    std::memcpy(record.data() + 248, &largest, 4);
    std::memcpy(record.data() + 256, &largest, 4);
    for (int i = 0; i < kSymbolFeatureBytes; ++i) {
        record[static_cast<size_t>(56 + 2 * i)] = pFeatures[i];
        record[static_cast<size_t>(57 + 2 * i)] = 64;
    }
    return record;
}

class BracketedSigns : public AnalysisTest
{
protected:
    // One staff, space 20 px, top line at row 100; the model knows the plain flat by one template.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(600, 300);
        AddStaff(100, 20, 50, 550, 0, 2, false);
        PrepareSymbolFeatureTables();
    }

    void TearDown() override
    {
        FreeSymbolTemplates();
        FreeOcrModel();
        AnalysisTest::TearDown();
    }

    void LoadFlatTemplate(int nCode)
    {
        std::vector<uint8_t> flat(static_cast<size_t>(kSignWidth) * kHeight, 0);
        DrawFlat(&flat, kSignWidth, 0);
        uint8_t features[kSymbolFeatureBytes];
        MakeSymbolFeatures(features, flat.data(), kSignWidth, kHeight, GetStaffLineSpacing(0));
        ModelWriter writer;
        writer.AddSymbolTemplate(TemplateOf(nCode, features).data());
        std::vector<uint8_t> model;
        ASSERT_TRUE(writer.Build(&model));
        ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
        LoadSymbolTemplates();
    }
};

TEST_F(BracketedSigns, ASignBetweenTouchingBracketsReadsAsTheSign)
{
    struct Case
    {
        bool left;    // a left bracket touching the stem
        bool right;   // a right bracket touching the bowl
        bool blob;    // the ink left of the sign is a solid blob, no bracket
        bool line;    // a staff line's remnant, two rows, joins the left bracket to the stem
        int code;     // the model's template code
        bool read;    // a flat is read
    };
    const Case cases[] = {
        {true, true, false, false, 45, true},   // both brackets touch
        {true, false, false, false, 45, true},  // only the left one
        {false, true, false, false, 45, true},  // only the right one
        {true, false, false, true, 45, true},   // joined by a staff line's remnant
        {false, false, true, false, 45, false}, // a blob beside the flat is no bracket
        {true, true, false, false, 53, false},  // what is left reads as no sign
    };
    for (const Case& c : cases) {
        LoadFlatTemplate(c.code);
        // A staff line's remnant runs on beyond the bracket, wider than its stroke.
        const int nLeft = c.line ? 8 : c.left || c.blob ? 5 : 0;
        const int w = nLeft + kSignWidth + (c.right ? 5 : 0);
        std::vector<uint8_t> image(static_cast<size_t>(w) * kHeight, 0);
        DrawFlat(&image, w, nLeft);
        if (c.left)
            DrawBracket(&image, w, nLeft, true);
        if (c.right)
            DrawBracket(&image, w, nLeft + kSignWidth - 1, false);
        if (c.line) {
            for (int y = 30; y < 32; ++y)
                for (int x = 0; x < nLeft; ++x)
                    image[static_cast<size_t>(y) * w + x] = 1;
        }
        if (c.blob) {
            for (int y = 20; y < kHeight; ++y)
                for (int x = 0; x < nLeft; ++x)
                    image[static_cast<size_t>(y) * w + x] = 1;
        }
        const SymbolImageRect rect{300, 95, 300 + w, 95 + kHeight};
        // The whole ink reads as no flat: it is wider than the sign.
        if (c.left || c.right) {
            SymbolCandidates whole{};
            int nRow = 0;
            FindSymbolCandidates(&whole, image.data(), rect, &nRow);
            EXPECT_TRUE(whole.nCount == 0 || whole.anKind[0] != 45) << c.left << c.right;
        }
        int nAnchor = -1;
        const SymbolCandidates read = ReadBracketedSign(image.data(), rect, &nAnchor);
        EXPECT_EQ(read.nCount > 0, c.read) << c.left << c.right << c.blob << c.line << c.code;
        if (c.read && read.nCount > 0) {
            EXPECT_EQ(read.anKind[0], 45);
            // The flat's pitch row is in its bowl, the lower rows of the image.
            EXPECT_GT(nAnchor, rect.nTop + kHeight / 2);
            EXPECT_LT(nAnchor, rect.nBottom);
        } else {
            EXPECT_EQ(nAnchor, -1);
        }
        FreeSymbolTemplates();
        FreeOcrModel();
    }
}

TEST_F(BracketedSigns, ASignReadWithoutItsBracketsReplacesAWorseReadingOfTheWholeInk)
{
    struct Case
    {
        int wholeKind;  // the whole ink's reading, 0 for none
        int wholeCost;
        bool brackets;  // the flat stands between brackets that touch it
        int kind;       // the reading kept
    };
    const Case cases[] = {
        {0, 0, true, 45},        // nothing read: the flat without its brackets
        {46, 1300, true, 45},    // a middling sharp gives way to the flat
        {46, 0, true, 46},       // a reading as good as the flat's stays
        {46, 1300, false, 46},   // without brackets nothing is cut off
    };
    LoadFlatTemplate(45);
    for (const Case& c : cases) {
        const int nLeft = c.brackets ? 5 : 0;
        const int w = nLeft + kSignWidth + (c.brackets ? 5 : 0);
        std::vector<uint8_t> image(static_cast<size_t>(w) * kHeight, 0);
        DrawFlat(&image, w, nLeft);
        if (c.brackets) {
            DrawBracket(&image, w, nLeft, true);
            DrawBracket(&image, w, nLeft + kSignWidth - 1, false);
        }
        const SymbolImageRect rect{300, 95, 300 + w, 95 + kHeight};
        SymbolCandidates readings{};
        if (c.wholeKind != 0) {
            readings.nCount = 1;
            readings.anKind[0] = c.wholeKind;
            readings.anCost[0] = c.wholeCost;
        }
        int nAnchor = 7;
        PreferBracketedSign(&readings, &nAnchor, image.data(), rect);
        ASSERT_GT(readings.nCount, 0) << c.wholeKind << c.wholeCost << c.brackets;
        EXPECT_EQ(readings.anKind[0], c.kind) << c.wholeKind << c.wholeCost << c.brackets;
        if (c.kind == 45) {
            EXPECT_LT(readings.anCost[0], c.wholeKind != 0 ? c.wholeCost : 1 << 30);
            EXPECT_GT(nAnchor, rect.nTop + kHeight / 2); // in the flat's bowl
        } else {
            EXPECT_EQ(readings.anCost[0], c.wholeCost);
            EXPECT_EQ(nAnchor, 7);
        }
    }
}

TEST_F(BracketedSigns, BracketTipsLeftBesideTheSignAreNotReadWithIt)
{
    // Brackets taller than the flat, reaching a quarter space below its bowl, whose tips curl in under the
    // sign: no strip cut off at the side takes a tip away whole, so bits of the tips stay beside the sign.
    // Read with them, the flat was matched in a box stretched below its bowl and its pitch row sought at
    // the box's foot, out of reach of its head.
    constexpr int kLeft = 6;
    constexpr int kBelow = 6;
    constexpr int w = kLeft + kSignWidth + kLeft;
    constexpr int h = kHeight + kBelow;
    LoadFlatTemplate(45);
    std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
    DrawFlat(&image, w, kLeft);
    auto ink = [&](int x, int y) { image[static_cast<size_t>(y) * w + x] = 1; };
    // Bowed as DrawBracket's: one column from the sign at the tips, three at the middle.
    for (int y = 10; y < h; ++y) {
        const double t = (y - (10 + h - 1) / 2.0) / ((h - 1 - 10) / 2.0);
        const int out = 3 - static_cast<int>(std::lround(2 * t * t));
        for (int d = 0; d < 2; ++d) {
            ink(kLeft - out - d, y);
            ink(kLeft + kSignWidth - 1 + out + d, y);
        }
    }
    // The tips curl in along the last rows, under the flat's own columns.
    for (int y = h - 2; y < h; ++y) {
        for (int x = kLeft - 2; x < kLeft + 3; ++x)
            ink(x, y);
        for (int x = kLeft + kSignWidth - 3; x < kLeft + kSignWidth + 2; ++x)
            ink(x, y);
    }
    const SymbolImageRect rect{300, 95, 300 + w, 95 + h};
    int nAnchor = -1;
    const SymbolCandidates read = ReadBracketedSign(image.data(), rect, &nAnchor);
    ASSERT_GT(read.nCount, 0);
    EXPECT_EQ(read.anKind[0], 45);
    // The middle of the bowl (rows 28 to kHeight) is the pitch row; a head there is a step or less away.
    const int nBowl = rect.nTop + (28 + kHeight) / 2;
    EXPECT_LE(std::abs(nAnchor - nBowl), 5) << nAnchor - rect.nTop;
    // As well as the flat alone reads.
    std::vector<uint8_t> alone(static_cast<size_t>(kSignWidth) * kHeight, 0);
    DrawFlat(&alone, kSignWidth, 0);
    const SymbolCandidates plain = MatchTemplates(alone.data(), kSignWidth, kHeight, 0);
    ASSERT_GT(plain.nCount, 0);
    EXPECT_LE(read.anCost[0], plain.anCost[0] + 50);
}

} // namespace
