// Symbol and head templates: the time-signature codes, the feature bytes, the size test, and the
// check of the model's template section when a model is loaded.

#include "recognition/engine/core/SymbolTemplates.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Math tables, templates and the model are shared engine state. GoogleTest runs TearDown even when
// an ASSERT ends the body early, so a model loaded by one test does not reach the next.
class SymbolTemplatesTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildMathTables(); }
    void TearDown() override
    {
        FreeSymbolTemplates();
        FreeOcrModel();
    }
};

// Copies in host byte order through memcpy, since an offset into a byte vector need not be aligned
// for an int. There is no bounds check: nOffset + 4 must stay within the record.
void PutInt(std::vector<uint8_t>& record, int nOffset, int32_t v)
{
    std::memcpy(record.data() + nOffset, &v, sizeof v);
}

// The limits are in hundredths of a staff space, so 150 at a spacing of 20 pixels means 30 pixels.
// Bytes not set here stay zero.
std::vector<uint8_t> SymbolRecord(int nCode, int nMinWidth, int nMaxWidth, int nMinHeight, int nMaxHeight)
{
    std::vector<uint8_t> record(kSymbolTemplateBytes, 0);
    PutInt(record, 40, nCode);
    PutInt(record, 244, nMinWidth);
    PutInt(record, 248, nMaxWidth);
    PutInt(record, 252, nMinHeight);
    PutInt(record, 256, nMaxHeight);
    return record;
}

// The load accepts kinds 0, 1, 2 and 4 and conditions 0 to 2 in these tests; kinds 3 and 5 and
// conditions -1 and 3 are refused.
std::vector<uint8_t> HeadRecord(int nKind, int nCondition)
{
    std::vector<uint8_t> record(kHeadTemplateBytes, 0);
    PutInt(record, 0, nKind);
    PutInt(record, 8, nCondition);
    return record;
}

// Only installs the model: the counts and records can be read after a separate
// LoadSymbolTemplates. pModel is filled before the install, so the caller has the built bytes even
// if that fails.
bool LoadModel(ModelWriter& writer, std::vector<uint8_t>* pModel = nullptr)
{
    std::vector<uint8_t> model;
    if (!writer.Build(&model))
        return false;
    if (pModel)
        *pModel = model;
    return SetOcrModelData(model.data(), static_cast<int>(model.size()));
}

// Writes a plain int into the masked template section of a built model.
void PatchSection2(std::vector<uint8_t>& model, int nPosition, int32_t v)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    // The mask is applied byte by byte and indexed by the position within the section, not within
    // the model, so it may wrap in the middle of the int. XOR with the same byte lets the reader
    // get v back.
    for (int i = 0; i < 4; ++i)
        model[static_cast<size_t>(kOcrModelSectionBase[2] + nPosition + i)] =
            bytes[i] ^ kOcrModelMask[(nPosition + i) % kOcrModelMaskSize];
}

TEST_F(SymbolTemplatesTest, TimeSignatureCodes)
{
    struct Case
    {
        int nNumerator, nDenominator, nCode;
    };
    // A bar of one quarter (1/4), of eight eighths (8/8) and of ten (10/8) as well as the usual meters.
    const Case cases[] = {{403, 404, 1032}, {406, 408, 1063}, {402, 402, 1021}, {404, 404, 1042},
                          {409, 416, 1094}, {412, 408, 1123}, {407, 404, 1072}, {401, 404, 1012},
                          {408, 408, 1083}, {410, 408, 1103}};
    // With 400 taken off both symbols, each expected code is 1000 + 10 * numerator +
    // log2(denominator). 412 over 408 gives 1000 + 120 + 3 = 1123, and 409 over 416 gives 1000 +
    // 90 + 4 = 1094.
    for (const Case& c : cases) {
        EXPECT_TRUE(IsTimeSigNumerator(c.nNumerator));
        EXPECT_TRUE(IsTimeSigDenominator(c.nDenominator));
        EXPECT_EQ(MakeTimeSigCode(c.nNumerator, c.nDenominator), c.nCode);
    }
    for (int nCode : {400, 411, 416, 490})
        EXPECT_FALSE(IsTimeSigNumerator(nCode)) << nCode;
    // 403, 406 and 412 are good numerators, but no power of two, so they have no place as
    // denominators.
    for (int nCode : {401, 403, 406, 412})
        EXPECT_FALSE(IsTimeSigDenominator(nCode)) << nCode;
    // Each call has one bad argument, so both checks are proved: 400 is no numerator, 403 no
    // denominator.
    EXPECT_THROW(MakeTimeSigCode(400, 404), OCRException);
    EXPECT_THROW(MakeTimeSigCode(404, 403), OCRException);
}

TEST_F(SymbolTemplatesTest, ShapeBytes)
{
    struct Case
    {
        int nWidth, nHeight, nAspect;
    };
    // 0 thin and vertical, 127 square, up to 255 flat.
    const Case aspects[] = {{0, 10, 0}, {10, 10, 127}, {40, 40, 127}, {10, 0, 255}};
    for (const Case& c : aspects)
        EXPECT_EQ(AspectByte(c.nWidth, c.nHeight), c.nAspect) << c.nWidth << " x " << c.nHeight;
    EXPECT_LT(AspectByte(1, 20), AspectByte(20, 20));
    EXPECT_GT(AspectByte(20, 1), AspectByte(20, 20));
    // 64 ln(1 + 4 a / s): one staff space gives 103, none 0, a size beyond 1 + 4a/s = e^4 the top.
    const int nSpacing = 20 << 10;
    EXPECT_EQ(LogSizeByte(20, nSpacing), 103);
    EXPECT_EQ(LogSizeByte(0, nSpacing), 0);
    // Half a space gives 64 ln(1 + 2) = 70.3, so 70. In the next check the spacing is one pixel:
    // 64 ln(1997) is about 486 and is capped at 255.
    EXPECT_EQ(LogSizeByte(10, nSpacing), 70);
    EXPECT_EQ(LogSizeByte(499, 1 << 10), 255);
}

TEST_F(SymbolTemplatesTest, AWidthOrHeightAtATemplatesLimitFits)
{
    ModelWriter writer;
    writer.AddSymbolTemplate(SymbolRecord(34, 50, 150, 80, 300).data());
    ASSERT_TRUE(LoadModel(writer));
    LoadSymbolTemplates();
    ASSERT_EQ(GetSymbolTemplateCount(), 1);
    EXPECT_EQ(GetSymbolTemplateKind(0), 34);
    const int nSpacing = 20 << 10; // 20 pixels: 50 hundredths are 10 pixels
    struct Case
    {
        int nWidth, nHeight;
        bool bFits;
    };
    // The limits come to 10 to 30 pixels wide and 16 to 60 high, both ends included. Each refused
    // size breaks just one limit by one pixel, so a failure names the comparison that is off.
    const Case cases[] = {{10, 16, true},  {30, 60, true},  {9, 30, false},
                          {31, 30, false}, {20, 15, false}, {20, 61, false}};
    for (const Case& c : cases)
        EXPECT_EQ(SymbolTemplateSizeFits(c.nWidth, c.nHeight, nSpacing, 0), c.bFits)
            << c.nWidth << " x " << c.nHeight;
    // Large spacings do not overflow the products.
    EXPECT_TRUE(SymbolTemplateSizeFits(300, 500, 200 << 10, 0));
}

TEST_F(SymbolTemplatesTest, TheDensityGridIsEachCellsShareOfInk)
{
    // A left half of ink: cells wholly left read 255, wholly right 0, and a cell astride the edge its share.
    {
        std::vector<uint8_t> image(20 * 18, 0);
        for (int r = 0; r < 18; ++r)
            for (int c = 0; c < 10; ++c)
                image[r * 20 + c] = 1;
        uint8_t aGrid[90];
        ImageFeatureGrid(aGrid, image.data(), 20, 18);
        for (int i = 0; i < kFeatureGridRows; ++i)
            for (int j = 0; j < kFeatureGridColumns; ++j)
                EXPECT_EQ(aGrid[i * kFeatureGridColumns + j], j < 5 ? 255 : 0) << i << "/" << j;
        for (int r = 0; r < 18; ++r)
            image[r * 20 + 10] = 7; // any value but 0 is ink: column 10 fills half of cell column 5
        ImageFeatureGrid(aGrid, image.data(), 20, 18);
        // The ink covers half the cell's area A, and rounding to nearest gives (A / 2 * 255 + A /
        // 2) / A = 128, where truncation would give 127.
        EXPECT_EQ(aGrid[5], 128);
    }
    // Sizes with cells of one pixel that overlap, with cells of uneven widths, and at the size limit, against
    // each cell's ink counted on its own.
    const int aSizes[][2] = {{1, 1}, {3, 2}, {9, 10}, {37, 51}, {499, 7}, {11, 499}};
    // A fixed seed makes the same images on each run, so a failing cell can be reproduced. The
    // generator relies on unsigned arithmetic wrapping.
    unsigned nSeed = 6301;
    for (const auto& size : aSizes) {
        const int nWidth = size[0], nHeight = size[1];
        std::vector<uint8_t> image(static_cast<size_t>(nWidth) * nHeight);
        for (uint8_t& b : image) {
            nSeed = nSeed * 1103515245u + 12345u;
            // About one pixel in three is ink, with values from 1 to 255, so a count that added
            // the values or looked for 1 alone would fail.
            b = (nSeed >> 16) % 3 == 0 ? static_cast<uint8_t>(1 + (nSeed >> 8) % 255) : 0;
        }
        uint8_t aGrid[90];
        ImageFeatureGrid(aGrid, image.data(), nWidth, nHeight);
        for (int i = 0; i < kFeatureGridRows; ++i)
            for (int j = 0; j < kFeatureGridColumns; ++j) {
                int nTop, nBottom, nLeft, nRight;
                // The cell edges come from FeatureGridCell, bottom and right exclusive, which ties
                // ImageFeatureGrid to the same split of the image.
                FeatureGridCell(i, kFeatureGridRows, nHeight, &nTop, &nBottom);
                FeatureGridCell(j, kFeatureGridColumns, nWidth, &nLeft, &nRight);
                int nInk = 0;
                for (int r = nTop; r < nBottom; ++r)
                    for (int c = nLeft; c < nRight; ++c)
                        nInk += image[static_cast<size_t>(r) * nWidth + c] != 0;
                // A cell must hold at least one pixel even where the image is smaller than the
                // grid, or the division below would be by zero. In the 1 x 1 image every cell is
                // that same pixel.
                const int nArea = (nBottom - nTop) * (nRight - nLeft);
                EXPECT_EQ(aGrid[i * kFeatureGridColumns + j], (nInk * 255 + nArea / 2) / nArea)
                    << nWidth << " x " << nHeight << ", cell " << i << "/" << j;
            }
    }
}

TEST_F(SymbolTemplatesTest, FeatureDistanceSumsTheTableOverWeightAndDifference)
{
    std::vector<uint8_t> table(kWeightedDifferenceTableBytes);
    MakeMonotoneWeightTable(table.data());
    gpWeightedDifferenceTable = table.data();
    const uint8_t bytes[4] = {10, 200, 0, 255};
    // Each pair is a template value and its weight. The differences are 0, 100, 255 and 255; the
    // third term, 256 * 255 / 64 = 1020, is the one that meets the cap, and the last shows that
    // weight 0 still counts a little.
    const uint8_t pairs[8] = {10, 255, 100, 63, 255, 255, 0, 0};
    // (255 + 1) * 0 / 64, (63 + 1) * 100 / 64, capped 255, (0 + 1) * 255 / 64.
    EXPECT_EQ(FeatureDistance(bytes, pairs, 4), 0 + 100 + 255 + 3);
    // Both arrays hold enough bytes for 3, so it is the count itself that is refused.
    EXPECT_THROW(FeatureDistance(bytes, pairs, 3), OCRException);
    // The global points into the local vector, so it is cleared before the vector is destroyed and
    // TearDown runs.
    gpWeightedDifferenceTable = nullptr;
}

TEST_F(SymbolTemplatesTest, ADamagedTemplateSectionIsRefusedAtLoad)
{
    struct Case
    {
        const char* pszWhat;
        int nPosition;
        int32_t nValue;
    };
    // With two symbol templates and one head template; symbols at 16, heads at 16 + 520.
    const Case cases[] = {
        {"negative symbol count", 4, -1},
        {"negative head count", 12, -5},
        {"symbol count past the section", 4, 1000000},
        {"head count past the section", 12, 300},
        {"head kind 3", 16 + 520, 3},
        {"head kind 5", 16 + 520, 5},
        {"head condition 3", 16 + 520 + 8, 3},
        {"head condition -1", 16 + 520 + 8, -1},
        {"widths out of order", 16 + 244, 200},
        {"negative height", 16 + 260 + 252, -1},
        {"height beyond the bound", 16 + 260 + 256, kTemplateSizeLimitMax + 1},
    };
    // Each case starts from a fresh valid model and damages one field, so a refusal can be put
    // down to that field. "Widths out of order" raises the first symbol's minimum to 200, above
    // its maximum of 150.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ModelWriter writer;
        writer.AddSymbolTemplate(SymbolRecord(34, 50, 150, 80, 300).data());
        writer.AddSymbolTemplate(SymbolRecord(41, 0, 100, 0, 100).data());
        writer.AddHeadTemplate(HeadRecord(2, 1).data());
        std::vector<uint8_t> model;
        // The undamaged bytes must load first, which shows that the patch alone causes the
        // refusal.
        ASSERT_TRUE(LoadModel(writer, &model));
        PatchSection2(model, c.nPosition, c.nValue);
        EXPECT_NE(CheckTemplateSection(model.data(), static_cast<int>(model.size())), nullptr);
        EXPECT_FALSE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
        // The good model was installed a moment ago, so this also requires a refused load to drop
        // the earlier model.
        EXPECT_FALSE(IsOcrModelLoaded());
    }
}

TEST_F(SymbolTemplatesTest, AReloadWithOtherCountsReadsEveryRecord)
{
    ModelWriter small;
    small.AddHeadTemplate(HeadRecord(0, 0).data());
    ASSERT_TRUE(LoadModel(small));
    LoadSymbolTemplates();
    ASSERT_EQ(GetHeadTemplateCount(), 1);

    ModelWriter large;
    // Only the kind 4 records carry condition 2, so a condition read from the wrong record would
    // show.
    for (int nKind : {0, 1, 2, 4, 4})
        large.AddHeadTemplate(HeadRecord(nKind, nKind == 4 ? 2 : 0).data());
    large.AddSymbolTemplate(SymbolRecord(401, 0, 10, 0, 10).data());
    ASSERT_TRUE(LoadModel(large));
    LoadSymbolTemplates(); // the tables were sized for one record; they must grow
    ASSERT_EQ(GetHeadTemplateCount(), 5);
    ASSERT_EQ(GetSymbolTemplateCount(), 1);
    // Index 4 is the last head record and lies beyond the single record of the first load.
    EXPECT_EQ(GetHeadTemplateKind(4), 4);
    EXPECT_EQ(GetHeadTemplateCondition(4), 2);
    EXPECT_EQ(GetSymbolTemplateKind(0), 401);
    ASSERT_NE(gpWeightedDifferenceTable, nullptr);
    // The table's last entry has weight and difference both at 255 and is capped; entry 0 has both
    // at zero.
    EXPECT_EQ(gpWeightedDifferenceTable[255 * 256 + 255], 255);
    EXPECT_EQ(gpWeightedDifferenceTable[0], 0);
}

} // namespace
