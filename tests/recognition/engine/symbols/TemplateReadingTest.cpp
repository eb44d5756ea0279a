// Template reading of symbol images: thresholds and costs, the hook count of flags from their
// profiles, the anchor row of accidentals, the time-signature test and the size test of templates.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/symbols/TemplateReading.h"

#include "foundation/draw/MusicFonts.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/core/SymbolTemplates.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <cstring>
#include <vector>

using namespace analysistest;

namespace {

class TemplateReading : public AnalysisTest
{
protected:
    // One staff, space 20 px, top line at row 100.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(600, 300);
        AddStaff(100, 20, 50, 550, 0, 2, false);
    }

    // A profile of n bins with peaks of the given height at the given positions, 0 elsewhere.
    static std::vector<int> Profile(int n, const std::vector<int>& positions, int nHeight)
    {
        std::vector<int> v(static_cast<size_t>(kHookProfileBins + 2), 0);
        v[0] = n;
        for (int p : positions)
            v[static_cast<size_t>(p)] = nHeight;
        return v;
    }
};

TEST_F(TemplateReading, ThresholdsAndCostsByKind)
{
    struct Case
    {
        int nKind, nThreshold;
    } cases[] = {{48, 3500},  {49, 3500},  {118, 3200}, {41, 4200}, {58, 4200}, {46, 4700},
                 {404, 4700}, {401, 3700}, {56, 3950},  {53, 3700}, {73, 4000}};
    for (const Case& c : cases)
        EXPECT_EQ(TemplateThreshold(c.nKind), c.nThreshold) << c.nKind;
    EXPECT_EQ(TemplateCost(46, 1500), 0);
    EXPECT_EQ(TemplateCost(46, 1000), 0);
    EXPECT_EQ(TemplateCost(46, 3700), 1024);
    EXPECT_EQ(TemplateCost(48, 3200), 1024);
    EXPECT_EQ(TemplateCost(48, 2350), 512);
}

TEST_F(TemplateReading, HooksAreCountedFromEvenlySpacedPeaks)
{
    // One staff space is 20 bins; peaks must stand 0.4 to 1.1 spaces apart.
    struct Case
    {
        std::vector<int> positions;
        int nHooks;
    } cases[] = {
        {{}, 0},
        {{30}, 1},
        {{20, 35}, 2},
        {{20, 35, 50}, 3},
        {{20, 35, 50, 65, 80}, 4}, // five peaks count four hooks
        {{20, 44}, 1},             // 1.2 spaces apart
        {{20, 25}, 1},             // closer than 0.4 space: the later one goes
    };
    for (const Case& c : cases) {
        std::vector<int> v = Profile(100, c.positions, 20);
        EXPECT_EQ(CountProfileHooks(v.data(), 0), c.nHooks) << c.positions.size();
    }
    // Weak peaks (below 0.8 space of strength) are no hooks.
    std::vector<int> weak = Profile(100, {20, 35}, 5);
    EXPECT_EQ(CountProfileHooks(weak.data(), 0), 0);
}

TEST_F(TemplateReading, AProfileLongerThanItsBinsIsReadWithinThem)
{
    // A tall, wide image makes every sheared profile longer than 452 bins.
    const int w = 300, h = 400;
    std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; y += 16)
        for (int x = 0; x < w; ++x)
            image[static_cast<size_t>(y) * w + x] = 1;
    for (bool bUp : {true, false}) {
        int n = CountFlagHooks(image.data(), w, h, 0, bUp);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 4);
    }
    std::vector<int> v = Profile(kHookProfileBins + 40, {20, 35}, 20);
    v[0] = kHookProfileBins + 40;
    EXPECT_EQ(CountProfileHooks(v.data(), 0), 2);
    EXPECT_GE(ProfileContrast(v.data()), 0);
}

TEST_F(TemplateReading, ASharpReadingAnywhereDecidesTheAnchorRow)
{
    // Ink only in the rows 5 and 30 of a 12 x 40 image at rows 200 ..
    const int w = 12, h = 40;
    std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
    for (int x = 0; x < w; ++x) {
        image[static_cast<size_t>(5) * w + x] = 1;
        image[static_cast<size_t>(30) * w + x] = 1;
    }
    SymbolImageRect rect{100, 200, 100 + w, 200 + h};
    SymbolCandidates none{};
    EXPECT_EQ(SymbolAnchorRow(none, image.data(), rect), 220) << "the centre row";
    SymbolCandidates readings{2, {53, 46}, {0, 0}};
    EXPECT_EQ(SymbolAnchorRow(readings, image.data(), rect), 218) << "the centroid of the ink, 17.5 rounded";
    // A flat weighs the rows of its bowl, in the lowest 1.5 spaces, right of its stem.
    SymbolCandidates flat{2, {53, 45}, {0, 0}};
    EXPECT_EQ(SymbolAnchorRow(flat, image.data(), rect), 230);
}

TEST_F(TemplateReading, OnlyASymbolSpanningTheStaffIsTriedAsATimeSignature)
{
    // The staff's top line is at about row 100, its bottom line at about row 180.
    EXPECT_TRUE(LooksLikeTimeSig(SymbolImageRect{300, 100, 316, 181}, 0));
    EXPECT_FALSE(LooksLikeTimeSig(SymbolImageRect{300, 100, 315, 181}, 0)) << "0.75 space wide";
    EXPECT_FALSE(LooksLikeTimeSig(SymbolImageRect{300, 120, 316, 181}, 0));
    // Hand-copied digits reach over the outer lines by a third of a space; half a space is too far.
    EXPECT_TRUE(LooksLikeTimeSig(SymbolImageRect{300, 93, 316, 187}, 0)) << "0.35 space over both lines";
    EXPECT_FALSE(LooksLikeTimeSig(SymbolImageRect{300, 90, 316, 190}, 0)) << "0.5 space over both lines";
}

TEST_F(TemplateReading, OnAOneLineStaffASignatureSpansTwoSpacesOnEitherSideOfTheLine)
{
    // The staff made a one-line staff at its middle line (about row 141), its table's other rows four and
    // eight pixels around it as the staff search keeps them: the digits stand in the two spaces above and
    // the two below the line, as on a five-line staff; a blob just around the line is no signature.
    STAFF& staff = gpstStaff[0];
    staff.bOneLine = 1;
    for (int k = 0; k < 5; ++k) {
        for (int x = 0; x < gnPageWidth; ++x)
            staff.pnLineY[k][x] = staff.pnLineY[2][x] + (k - 2) * 4 * 1024;
    }
    EXPECT_TRUE(LooksLikeTimeSig(SymbolImageRect{300, 100, 316, 181}, 0));
    EXPECT_FALSE(LooksLikeTimeSig(SymbolImageRect{300, 131, 316, 150}, 0));
}

// A symbol template of a code whose 94 pairs hold the feature bytes (moved by nShift) at weight 64, for
// any size.
std::vector<uint8_t> TemplateOf(int nCode, const uint8_t* pFeatures, int nShift)
{
    std::vector<uint8_t> record(kSymbolTemplateBytes, 0);
    const int32_t code = nCode, largest = kTemplateSizeLimitMax;
    std::memcpy(record.data() + 40, &code, 4);
    std::memcpy(record.data() + 248, &largest, 4);
    std::memcpy(record.data() + 256, &largest, 4);
    for (int i = 0; i < kSymbolFeatureBytes; ++i) {
        const int v = pFeatures[i] + nShift <= 255 ? pFeatures[i] + nShift : pFeatures[i] - nShift;
        record[static_cast<size_t>(56 + 2 * i)] = static_cast<uint8_t>(v);
        record[static_cast<size_t>(57 + 2 * i)] = 64;
    }
    return record;
}

// Makes the templates the engine's model and loads them.
void LoadTemplates(const std::vector<std::vector<uint8_t>>& templates)
{
    ModelWriter writer;
    for (const std::vector<uint8_t>& record : templates)
        writer.AddSymbolTemplate(record.data());
    std::vector<uint8_t> model;
    EXPECT_TRUE(writer.Build(&model));
    EXPECT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    LoadSymbolTemplates();
}

void UnloadTemplates()
{
    FreeSymbolTemplates();
    FreeOcrModel();
}

// The first template shift (load gives its distance) that lies well inside the signatures' slack past a
// lone symbol's limit, and the first that lies well beyond the slack.
void FindShiftsAroundTheSlack(const std::function<int(int)>& load, int limit, int* within, int* beyond)
{
    *within = -1;
    *beyond = -1;
    for (int shift = 1; shift < 120 && *beyond < 0; ++shift) {
        const int d = load(shift);
        UnloadTemplates();
        if (*within < 0 && d > limit + 100 && d < limit + kTimeSigDigitSlack - 100)
            *within = shift;
        if (d > limit + kTimeSigDigitSlack + 100)
            *beyond = shift;
    }
}

TEST_F(TemplateReading, AHalfWhoseBestDigitNoSignatureShowsThereTakesItsNextDigit)
{
    // A symbol 20 wide from the top line to the bottom line: a ring above the middle line, a block with
    // a slot below. The model reads the upper half as a 6, the lower one best as a 5 (exactly) and next as
    // an 8; in the second case best as a sharp.
    const SymbolImageRect rect{300, 100, 320, 181};
    ASSERT_TRUE(LooksLikeTimeSig(rect, 0));
    const int w = rect.nRight - rect.nLeft, h = rect.nBottom - rect.nTop;
    const int line0 = GetStaffLineY(0, 0, 310), line2 = GetStaffLineY(0, 2, 310), line4 = GetStaffLineY(0, 4, 310);
    const int upperRows = std::min(line2 - line0, h);
    const int lowerFirst = line2 - rect.nTop;
    const int lowerRows = std::min(std::min(rect.nBottom, line4) - line2, h - lowerFirst);
    ASSERT_GT(upperRows, 10);
    ASSERT_GT(lowerRows, 10);
    std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool upper = y < upperRows && (x < 4 || x >= w - 4 || y < 4 || y >= upperRows - 4);
            const bool lower = y >= lowerFirst && y < lowerFirst + lowerRows && (x < 8 || x >= 12);
            image[static_cast<size_t>(y) * w + x] = upper || lower ? 1 : 0;
        }
    }
    PrepareSymbolFeatureTables();
    const int spacing = GetStaffLineSpacing(0);
    uint8_t upperFeatures[kSymbolFeatureBytes];
    uint8_t lowerFeatures[kSymbolFeatureBytes];
    MakeSymbolFeatures(upperFeatures, image.data(), w, upperRows, spacing);
    MakeSymbolFeatures(lowerFeatures, image.data() + static_cast<size_t>(lowerFirst) * w, w, lowerRows, spacing);

    struct Case
    {
        int bestLower; // the code of the lower half's exact template
        int expected;  // the signature read, 0 for none
    };
    const Case cases[] = {{405, MakeTimeSigCode(406, 408)}, {46, 0}};
    for (const Case& c : cases) {
        LoadTemplates({TemplateOf(406, upperFeatures, 0), TemplateOf(c.bestLower, lowerFeatures, 0),
                       TemplateOf(408, lowerFeatures, 6)});
        const SymbolCandidates read = TimeSigCandidates(image.data(), rect, 0);
        EXPECT_EQ(read.nCount, c.expected ? 1 : 0) << c.bestLower;
        if (c.expected && read.nCount > 0) {
            EXPECT_EQ(read.anKind[0], c.expected) << c.bestLower;
        }
        UnloadTemplates();
    }
}

TEST_F(TemplateReading, ASignaturesDigitsAreReadWithinAWiderLimitThanALoneDigit)
{
    // The same ringed 6 over a slotted 8 as above; the 8's template lies a distance d from the lower half, as
    // a coarse scan leaves a clean digit. Beyond a lone digit's limit but within the signature's slack the
    // signature still reads 6/8 (and the half alone reads nothing); beyond the slack it reads nothing.
    const SymbolImageRect rect{300, 100, 320, 181};
    const int w = rect.nRight - rect.nLeft, h = rect.nBottom - rect.nTop;
    const int line0 = GetStaffLineY(0, 0, 310), line2 = GetStaffLineY(0, 2, 310), line4 = GetStaffLineY(0, 4, 310);
    const int upperRows = std::min(line2 - line0, h);
    const int lowerFirst = line2 - rect.nTop;
    const int lowerRows = std::min(std::min(rect.nBottom, line4) - line2, h - lowerFirst);
    std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool upper = y < upperRows && (x < 4 || x >= w - 4 || y < 4 || y >= upperRows - 4);
            const bool lower = y >= lowerFirst && y < lowerFirst + lowerRows && (x < 8 || x >= 12);
            image[static_cast<size_t>(y) * w + x] = upper || lower ? 1 : 0;
        }
    }
    PrepareSymbolFeatureTables();
    const int spacing = GetStaffLineSpacing(0);
    uint8_t upperFeatures[kSymbolFeatureBytes];
    uint8_t lowerFeatures[kSymbolFeatureBytes];
    MakeSymbolFeatures(upperFeatures, image.data(), w, upperRows, spacing);
    MakeSymbolFeatures(lowerFeatures, image.data() + static_cast<size_t>(lowerFirst) * w, w, lowerRows, spacing);
    const uint8_t* lowerImage = image.data() + static_cast<size_t>(lowerFirst) * w;

    // Loads a model of the exact 6 and the 8 moved by nShift; the 8's distance from the lower half.
    auto load = [&](int nShift) {
        LoadTemplates({TemplateOf(406, upperFeatures, 0), TemplateOf(408, lowerFeatures, nShift)});
        return SymbolTemplateDistance(lowerFeatures, 1);
    };
    const int limit = TemplateThreshold(408);
    int within = -1, beyond = -1;
    FindShiftsAroundTheSlack(load, limit, &within, &beyond);
    ASSERT_GT(within, 0);
    ASSERT_GT(beyond, 0);

    struct Case
    {
        int shift;
        int expected; // the signature read, 0 for none
    };
    const Case cases[] = {{within, MakeTimeSigCode(406, 408)}, {beyond, 0}};
    for (const Case& c : cases) {
        load(c.shift);
        EXPECT_EQ(MatchTemplates(lowerImage, w, lowerRows, 0).nCount, 0) << "alone, shift " << c.shift;
        const SymbolCandidates read = TimeSigCandidates(image.data(), rect, 0);
        EXPECT_EQ(read.nCount, c.expected ? 1 : 0) << c.shift;
        if (c.expected && read.nCount > 0) {
            EXPECT_EQ(read.anKind[0], c.expected) << c.shift;
        }
        UnloadTemplates();
    }
}

TEST_F(TemplateReading, ACommonTimeCOnTheMiddleLineIsReadWithinTheSignaturesLimit)
{
    // A C two spaces tall: a ring open to the right. The model's C template lies a distance between a lone
    // symbol's limit and the signature's slack beyond it, as a coarse scan leaves a clean C. Centred on the
    // middle line (row 140) it reads as common time; the same shape a space higher, or beyond the slack,
    // reads nothing.
    const int w = 30, h = 40;
    std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool ring = x < 6 || y < 5 || y >= h - 5;
            const bool opening = x >= w - 6 && y > 8 && y < h - 8;
            image[static_cast<size_t>(y) * w + x] = ring && !opening ? 1 : 0;
        }
    }
    PrepareSymbolFeatureTables();
    uint8_t features[kSymbolFeatureBytes];
    MakeSymbolFeatures(features, image.data(), w, h, GetStaffLineSpacing(0));
    auto load = [&](int nShift) {
        LoadTemplates({TemplateOf(490, features, nShift)});
        return SymbolTemplateDistance(features, 0);
    };
    const int limit = TemplateThreshold(490);
    int within = -1, beyond = -1;
    FindShiftsAroundTheSlack(load, limit, &within, &beyond);
    ASSERT_GT(within, 0);
    ASSERT_GT(beyond, 0);

    const SymbolImageRect centred{300, 120, 300 + w, 120 + h};
    const SymbolImageRect higher{300, 100, 300 + w, 100 + h};
    ASSERT_TRUE(LooksLikeCommonTime(centred, 0));
    ASSERT_FALSE(LooksLikeCommonTime(higher, 0));
    struct Case
    {
        int shift;
        SymbolImageRect rect;
        bool read;
    };
    const Case cases[] = {{within, centred, true}, {within, higher, false}, {beyond, centred, false}};
    for (const Case& c : cases) {
        load(c.shift);
        SymbolCandidates read{};
        int anchor = 0;
        FindSymbolCandidates(&read, image.data(), c.rect, &anchor);
        EXPECT_EQ(read.nCount, c.read ? 1 : 0) << c.shift << " at row " << c.rect.nTop;
        if (c.read && read.nCount > 0) {
            EXPECT_EQ(read.anKind[0], 490);
            EXPECT_LE(read.anCost[0], TemplateCost(490, limit)) << "costs no more than a C at the plain limit";
        }
        UnloadTemplates();
    }
}

// The template of TemplateOf held to a width and height range, in hundredths of a staff space.
std::vector<uint8_t> SizedTemplateOf(int nCode, const uint8_t* pFeatures, int nMinW, int nMaxW, int nMinH, int nMaxH)
{
    std::vector<uint8_t> record = TemplateOf(nCode, pFeatures, 0);
    const int32_t limits[4] = {nMinW, nMaxW, nMinH, nMaxH};
    std::memcpy(record.data() + 244, limits, sizeof limits);
    return record;
}

TEST_F(TemplateReading, AnAccidentalUpToAThirdLargerThanItsTemplatesIsRead)
{
    // A flat drawn 20 px (one space) wide and h px tall: a stem down the left and a bowl in the lowest
    // rows. Its template is its own features (distance 0), held to the sizes of our fonts' flats: 0.4 to
    // 1.45 spaces wide, 0.52 to 3 spaces tall. A hand-copied flat 3.4 spaces tall still reads; one that
    // is still too tall at three quarters of its size, or a symbol of another kind, does not.
    struct Case
    {
        int nKind, nHeight;
        bool bRead;
    };
    const Case cases[] = {
        {45, 52, true},  // 2.6 spaces: inside the template's range
        {45, 68, true},  // 3.4 spaces: 2.55 at three quarters
        {47, 68, true},  // a natural likewise
        {45, 84, false}, // 4.2 spaces: 3.15 at three quarters
        {53, 68, false}, // not an accidental: the template's own range holds
        {53, 52, true},
    };
    PrepareSymbolFeatureTables();
    const int w = 20;
    for (const Case& c : cases) {
        const int h = c.nHeight;
        std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool stem = x < 3;
                const bool bowl = y >= h * 3 / 5 && (y < h * 3 / 5 + 3 || y >= h - 3 || x >= w - 4);
                image[static_cast<size_t>(y) * w + x] = stem || bowl ? 1 : 0;
            }
        uint8_t features[kSymbolFeatureBytes];
        MakeSymbolFeatures(features, image.data(), w, h, GetStaffLineSpacing(0));
        LoadTemplates({SizedTemplateOf(c.nKind, features, 40, 145, 52, 300)});
        const SymbolCandidates read = MatchTemplates(image.data(), w, h, 0);
        EXPECT_EQ(read.nCount, c.bRead ? 1 : 0) << c.nKind << " " << h << " px tall";
        if (c.bRead && read.nCount > 0) {
            EXPECT_EQ(read.anKind[0], c.nKind) << h << " px tall";
        }
        UnloadTemplates();
    }
}

// A double flat is two flats side by side, 1.65 spaces wide. The same two bowled strokes squeezed into 1.25
// spaces (what a flat with a cautionary bracket beside it measures) are no double flat, though the template
// holds any size and their likeness is as good.
TEST_F(TemplateReading, APieceNarrowerThanTwoFlatsIsNoDoubleFlat)
{
    PrepareSymbolFeatureTables();
    const int h = 52;
    // Two flats in w columns, each a stem and a bowl right of it.
    auto doubleFlat = [h](int w) {
        std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
        const int half = w / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int own = x % half;
                const bool stem = own < 3;
                const bool bowl = y >= h * 3 / 5 && (y < h * 3 / 5 + 3 || y >= h - 3 || own >= half - 3);
                image[static_cast<size_t>(y) * w + x] = stem || bowl ? 1 : 0;
            }
        return image;
    };
    const std::vector<uint8_t> wide = doubleFlat(34);
    uint8_t features[kSymbolFeatureBytes];
    MakeSymbolFeatures(features, wide.data(), 34, h, GetStaffLineSpacing(0));
    LoadTemplates({TemplateOf(73, features, 0)});
    struct Case
    {
        int nWidth;
        bool bRead;
    };
    for (const Case& c : {Case{34, true}, Case{25, false}}) {
        const std::vector<uint8_t> image = doubleFlat(c.nWidth);
        const SymbolCandidates read = MatchTemplates(image.data(), c.nWidth, h, 0);
        bool bDoubleFlat = false;
        for (int k = 0; k < read.nCount; ++k)
            bDoubleFlat = bDoubleFlat || read.anKind[k] == 73;
        EXPECT_EQ(bDoubleFlat, c.bRead) << c.nWidth << " px wide";
    }
    UnloadTemplates();
}

// A "12" over an 8 in a face that sets the 1 and the 2 close, a serif pixel joining them: the model holds
// templates of the single digits (as the reader cuts them from the half) and none of the pair drawn as one.
// The upper half is read digit by digit as 12; a left digit that makes no pair with the 2 leaves no
// signature.
TEST_F(TemplateReading, ANumeratorOfTwoDigitsSetCloseIsReadDigitByDigit)
{
    const SymbolImageRect rect{300, 100, 324, 181};
    ASSERT_TRUE(LooksLikeTimeSig(rect, 0));
    const int w = rect.nRight - rect.nLeft, h = rect.nBottom - rect.nTop;
    const int line0 = GetStaffLineY(0, 0, 312), line2 = GetStaffLineY(0, 2, 312), line4 = GetStaffLineY(0, 4, 312);
    const int upperRows = std::min(line2 - line0, h);
    const int lowerFirst = line2 - rect.nTop;
    const int lowerRows = std::min(std::min(rect.nBottom, line4) - line2, h - lowerFirst);
    const int foot = upperRows - 5; // the 1's foot row, clear of the rows next to the middle line
    std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool one = y <= foot && x < 6;
            const bool serif = y == foot && x >= 6 && x < 9;
            const bool two = y <= foot && x >= 9 && (y < 4 || y > foot - 4 || x - 9 == 14 * (foot - y) / foot);
            const bool eight = y >= lowerFirst && y < lowerFirst + lowerRows &&
                               (x < 5 || x >= w - 5 || y < lowerFirst + 4 || y >= lowerFirst + lowerRows - 4 ||
                                (y >= lowerFirst + lowerRows / 2 - 2 && y <= lowerFirst + lowerRows / 2 + 1));
            image[static_cast<size_t>(y) * w + x] = one || serif || two || eight ? 1 : 0;
        }
    }
    // The digits as the reader cuts them: the rows above the middle line's reach, parted at the first
    // column of least ink, each cropped to its ink.
    const int partRows = upperRows - ScaleByStaffSpaceOf(0, 12);
    auto part = [&](int x0, int x1) {
        std::vector<uint8_t> cut(static_cast<size_t>(x1 - x0) * partRows);
        for (int y = 0; y < partRows; ++y)
            for (int x = x0; x < x1; ++x)
                cut[static_cast<size_t>(y) * (x1 - x0) + x - x0] = image[static_cast<size_t>(y) * w + x];
        return cut;
    };
    PrepareSymbolFeatureTables();
    const int spacing = GetStaffLineSpacing(0);
    uint8_t oneFeatures[kSymbolFeatureBytes];
    uint8_t twoFeatures[kSymbolFeatureBytes];
    uint8_t eightFeatures[kSymbolFeatureBytes];
    MakeSymbolFeatures(oneFeatures, part(0, 7).data(), 7, partRows, spacing);
    MakeSymbolFeatures(twoFeatures, part(8, w).data(), w - 8, partRows, spacing);
    MakeSymbolFeatures(eightFeatures, image.data() + static_cast<size_t>(lowerFirst) * w, w, lowerRows, spacing);

    struct Case
    {
        int leftCode; // the code of the left digit's template
        int expected; // the signature read, 0 for none
    };
    const Case cases[] = {{401, MakeTimeSigCode(412, 408)}, {407, 0}};
    for (const Case& c : cases) {
        LoadTemplates({TemplateOf(c.leftCode, oneFeatures, 0), TemplateOf(402, twoFeatures, 0),
                       TemplateOf(408, eightFeatures, 0)});
        const SymbolCandidates read = TimeSigCandidates(image.data(), rect, 0);
        EXPECT_EQ(read.nCount, c.expected ? 1 : 0) << c.leftCode;
        if (c.expected && read.nCount > 0) {
            EXPECT_EQ(read.anKind[0], c.expected) << c.leftCode;
        }
        UnloadTemplates();
    }
}

} // namespace

namespace {

// The ink of a text in our music font (one em a staff height of 20-pixel spaces) drawn at its origin (x, y)
// onto an image, with its ink box; right and bottom exclusive.
struct DrawnInk
{
    int nLeft = 1 << 20, nTop = 1 << 20, nRight = 0, nBottom = 0;
};

// dShear slants it about its baseline: columns per row upwards.
DrawnInk DrawMusicText(QImage* pImage, const QString& text, int x, int y, double dShear = 0)
{
    const QImage before = pImage->copy();
    QPainter painter(pImage);
    QFont font(QStringLiteral("NeumalisSc"));
    font.setPixelSize(80);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.translate(x, y);
    painter.shear(-dShear, 0);
    painter.drawText(QPointF(0, 0), text);
    painter.end();
    DrawnInk ink;
    for (int r = 0; r < pImage->height(); ++r)
        for (int c = 0; c < pImage->width(); ++c)
            if (qGray(pImage->pixel(c, r)) < 128 && qGray(before.pixel(c, r)) >= 128) {
                ink.nLeft = std::min(ink.nLeft, c);
                ink.nTop = std::min(ink.nTop, r);
                ink.nRight = std::max(ink.nRight, c + 1);
                ink.nBottom = std::max(ink.nBottom, r + 1);
            }
    return ink;
}

std::vector<uint8_t> InkBytes(const QImage& image, const DrawnInk& box)
{
    const int w = box.nRight - box.nLeft, h = box.nBottom - box.nTop;
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bytes[static_cast<size_t>(y) * w + x] = qGray(image.pixel(box.nLeft + x, box.nTop + y)) < 128;
    return bytes;
}

} // namespace

// Signatures of one beat (1/4), of eight eighths (8/8) and of ten (10/8), printed in our music font's time
// digits, each digit's template measured on the digit drawn alone: the one and the eight above the middle
// line are numerators, and a 1 and a 0 set side by side there, the 1's foot running on almost to the 0, read
// as ten.
TEST_F(TemplateReading, SignaturesOfOneEightAndTenBeatsAreRead)
{
    ASSERT_TRUE(RegisterMusicFonts());
    PrepareSymbolFeatureTables();
    const int spacing = GetStaffLineSpacing(0);
    auto digit = [](int d) { return QString(QChar(static_cast<ushort>(0xF030 + d))); };
    std::vector<std::vector<uint8_t>> templates;
    for (int d : {0, 1, 4, 8}) {
        QImage alone(200, 200, QImage::Format_RGB32);
        alone.fill(Qt::white);
        const DrawnInk ink = DrawMusicText(&alone, digit(d), 50, 150);
        const std::vector<uint8_t> bytes = InkBytes(alone, ink);
        uint8_t features[kSymbolFeatureBytes];
        MakeSymbolFeatures(features, bytes.data(), ink.nRight - ink.nLeft, ink.nBottom - ink.nTop, spacing);
        templates.push_back(TemplateOf(400 + d, features, 0));
    }
    LoadTemplates(templates);
    struct Case
    {
        QString upper;
        QString lower;
        int expected;
    };
    const Case cases[] = {{digit(1), digit(4), MakeTimeSigCode(401, 404)},
                          {digit(8), digit(8), MakeTimeSigCode(408, 408)},
                          {digit(1) + digit(0), digit(8), MakeTimeSigCode(410, 408)}};
    for (const Case& c : cases) {
        // Each half's ink from its outer line to the middle line (rows 100 to 140 and 140 to 180), both
        // halves centred on one column.
        QImage canvas(600, 300, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QImage probe = canvas.copy();
        const DrawnInk upperAlone = DrawMusicText(&probe, c.upper, 300, 150);
        probe = canvas.copy();
        const DrawnInk lowerAlone = DrawMusicText(&probe, c.lower, 300, 150);
        const int upperWidth = upperAlone.nRight - upperAlone.nLeft;
        const int lowerWidth = lowerAlone.nRight - lowerAlone.nLeft;
        const DrawnInk upper =
            DrawMusicText(&canvas, c.upper, 300 - upperWidth / 2 + (300 - upperAlone.nLeft),
                          150 + (139 - upperAlone.nBottom));
        const DrawnInk lower =
            DrawMusicText(&canvas, c.lower, 300 - lowerWidth / 2 + (300 - lowerAlone.nLeft),
                          150 + (180 - lowerAlone.nBottom));
        DrawnInk both;
        both.nLeft = std::min(upper.nLeft, lower.nLeft);
        both.nTop = std::min(upper.nTop, lower.nTop);
        both.nRight = std::max(upper.nRight, lower.nRight);
        both.nBottom = std::max(upper.nBottom, lower.nBottom);
        const std::vector<uint8_t> bytes = InkBytes(canvas, both);
        const SymbolImageRect rect{both.nLeft, both.nTop, both.nRight, both.nBottom};
        const SymbolCandidates read = TimeSigCandidates(bytes.data(), rect, 0);
        ASSERT_EQ(read.nCount, 1) << c.expected;
        EXPECT_EQ(read.anKind[0], c.expected);
    }
    UnloadTemplates();
}

// A face may draw an eighth rest at a slant of its own (upright where ours leans): with the model's template
// of our rest alone, the piece slanted a fifth of a column per row either way is read as the rest standing
// in the staff, and not below it, where letters of a lyric take such shapes.
TEST_F(TemplateReading, AnEighthRestDrawnAtAnotherSlantIsReadInTheStaff)
{
    ASSERT_TRUE(RegisterMusicFonts());
    PrepareSymbolFeatureTables();
    const QString rest(QChar(static_cast<ushort>(0xF0B7)));
    QImage probe(600, 300, QImage::Format_RGB32);
    probe.fill(Qt::white);
    const DrawnInk upright = DrawMusicText(&probe, rest, 300, 150);
    const std::vector<uint8_t> uprightBytes = InkBytes(probe, upright);
    const int w = upright.nRight - upright.nLeft, h = upright.nBottom - upright.nTop;
    uint8_t features[kSymbolFeatureBytes];
    MakeSymbolFeatures(features, uprightBytes.data(), w, h, GetStaffLineSpacing(0));
    // Sizes within a fifth of the drawn rest's, in hundredths of a space.
    LoadTemplates({SizedTemplateOf(54, features, w * 4, w * 6, h * 4, h * 6)});

    struct Case
    {
        const char* name;
        double dShear;
        int nCentreRow; // the middle line is row 140
        bool bRead;
    };
    const Case cases[] = {
        {"leaning left, in the staff", -0.2, 140, true},
        {"leaning right, in the staff", 0.2, 140, true},
        {"leaning left, below the staff", -0.2, 240, false},
    };
    for (const Case& c : cases) {
        QImage canvas(600, 300, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        const int nBaseline = 150 + c.nCentreRow - (upright.nTop + upright.nBottom) / 2;
        const DrawnInk ink = DrawMusicText(&canvas, rest, 300, nBaseline, c.dShear);
        const std::vector<uint8_t> bytes = InkBytes(canvas, ink);
        const SymbolImageRect rect{ink.nLeft, ink.nTop, ink.nRight, ink.nBottom};
        ASSERT_EQ(MatchTemplates(bytes.data(), ink.nRight - ink.nLeft, ink.nBottom - ink.nTop, 0).nCount, 0)
            << c.name << ": the slanted rest is not read as it stands";
        SymbolCandidates read{};
        int nAnchor = 0;
        FindSymbolCandidates(&read, bytes.data(), rect, &nAnchor);
        EXPECT_EQ(read.nCount > 0 && read.anKind[0] == 54, c.bRead) << c.name;
    }
    UnloadTemplates();
}

// A dot in any face is a disc: one run of ink across every row and column, centred, filling most of its
// box; where no template takes it, it is read as a dot or a staccato mark. Shapes that are no dot are not.
TEST_F(TemplateReading, ADotIsReadByItsShapeWhereNoTemplateTakesIt)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> rows;
        bool bDot;
    };
    const Case cases[] = {
        {"a disc with a scan's one-pixel tips",
         {"...#...", ".#####.", ".######", "#######", "#######", ".######", ".#####.", "...#..."},
         true},
        {"a round disc",
         {"..####..", ".######.", "########", "########", "########", "########", ".######.", "..####.."},
         true},
        {"a ring",
         {"..####..", ".######.", "###..###", "##....##", "##....##", "###..###", ".######.", "..####.."},
         false},
        {"a corner",
         {"###.....", "###.....", "###.....", "###.....", "###.....", "########", "########", "########"},
         false},
        {"a dash", {"########", "########", "########"}, false},
        {"a blot a space across",
         {"......########......", "....############....", "..################..", ".##################.",
          "####################", "####################", "####################", "####################",
          "####################", "####################", "####################", "####################",
          "####################", "####################", "####################", "####################",
          ".##################.", "..################..", "....############....", "......########......"},
         false},
    };
    LoadTemplates({});
    for (const Case& c : cases) {
        const int h = static_cast<int>(c.rows.size());
        const int w = static_cast<int>(std::strlen(c.rows[0]));
        std::vector<uint8_t> bytes(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bytes[static_cast<size_t>(y) * w + x] = c.rows[static_cast<size_t>(y)][x] == '#';
        // In the space below the middle line, right of where a head would stand.
        const SymbolImageRect rect{300, 146, 300 + w, 146 + h};
        EXPECT_EQ(ShapedAsDot(bytes.data(), rect, 0), c.bDot) << c.name;
        SymbolCandidates read{};
        int nAnchor = 0;
        FindSymbolCandidates(&read, bytes.data(), rect, &nAnchor);
        const bool bDot = read.nCount == 2 && read.anKind[0] == 48 && read.anKind[1] == 49;
        EXPECT_EQ(bDot, c.bDot) << c.name;
    }
    UnloadTemplates();
}
