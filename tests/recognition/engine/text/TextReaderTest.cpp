#include "TextBitmapKit.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/text/CellCache.h"
#include "recognition/engine/text/LetterClassifier.h"
#include "recognition/engine/text/ShapeFeatures.h"
#include "recognition/engine/text/TextReader.h"
#include "recognition/engine/text/TextSegmentation.h"
#include "recognition/engine/text/WordScoring.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace texttest;

class TextReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        BuildMathTables();
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        FreeOcrModel();
    }

    std::string Read(const InkImage& ink, int nKind = 1)
    {
        EngineBitmap* pBitmap = MakeEngineBitmap(ink);
        const TextReading* pReading = ReadTextBitmap(pBitmap, nKind);
        std::string text;
        for (int i = 0; i < pReading->nWordCount; ++i)
            text += (i ? " " : "") + std::string(pReading->pWords[i].szText);
        EngineFree(&pBitmap);
        return text;
    }
};

// Every letter matches its prototype at distance 0, its reference distance: the letter distance
// scale must not divide by their difference.
TEST_F(TextReaderTest, ReadsAWordDrawnInTheFontOfItsPrototypes)
{
    InstallTinyLetterModel(QStringLiteral("Alegrom7"), 32);
    ASSERT_TRUE(InitTextReaderTables());
    EXPECT_EQ(Read(RenderText(QStringLiteral("Allegro"), 32, 200, 50, 4, 36)), "Allegro");
    EXPECT_EQ(Read(RenderText(QStringLiteral("Am7"), 32, 120, 50, 4, 36)), "Am7");
}

TEST_F(TextReaderTest, AnEmptyBitmapReadsNoWord)
{
    InstallTinyLetterModel(QStringLiteral("Al"), 32);
    ASSERT_TRUE(InitTextReaderTables());
    InkImage blank;
    blank.nWidth = 40;
    blank.nHeight = 20;
    blank.pixels.assign(800, 0);
    EXPECT_EQ(Read(blank), "");
}

TEST_F(TextReaderTest, AModelWithoutLettersOrWithAWrongNgramHeaderSwitchesTheReadingOff)
{
    std::vector<uint8_t> model;
    ModelWriter().Build(&model);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
    EXPECT_FALSE(InitTextReaderTables()); // no letter classes at all
    EXPECT_FALSE(IsTextReaderAvailable());

    std::vector<uint8_t> good = BuildTinyLetterModel(QStringLiteral("Al"), 32);
    // The n-gram header must say 27 letters; the section reader unmasks byte 0 with mask byte 0.
    std::vector<uint8_t> badHeader = good;
    badHeader[kOcrModelSectionBase[3]] ^= 1;
    SetOcrModelData(badHeader.data(), static_cast<int>(badHeader.size()));
    EXPECT_FALSE(InitTextReaderTables());
    // A prototype count that runs past the letter section.
    std::vector<uint8_t> badCount = good;
    badCount[12 + 3] ^= 0x40;
    SetOcrModelData(badCount.data(), static_cast<int>(badCount.size()));
    EXPECT_FALSE(InitTextReaderTables());
    EXPECT_EQ(GetEngineBlockCount(), 0);

    SetOcrModelData(good.data(), static_cast<int>(good.size()));
    EXPECT_TRUE(InitTextReaderTables());
}

TEST_F(TextReaderTest, AGlyphLargerThanTheLetterModelsGetsNoCandidates)
{
    InstallTinyLetterModel(QStringLiteral("Al"), 32);
    ASSERT_TRUE(InitTextReaderTables());
    SetCellCostScale(9);
    struct Case
    {
        int nWidth;
        int nHeight;
    };
    for (Case c : {Case{101, 10}, Case{10, 81}}) {
        std::vector<uint8_t> glyph(static_cast<size_t>(c.nWidth) * c.nHeight, 1);
        CellRecord record{};
        record.nCount = 7;
        ClassifyCharacter(&record, glyph.data(), c.nWidth, c.nHeight);
        EXPECT_EQ(record.nCount, 0) << c.nWidth << " x " << c.nHeight;
    }
    InkImage a = RenderGlyph(QLatin1Char('A'), 32);
    CellRecord record{};
    ClassifyCharacter(&record, a.pixels.data(), a.nWidth, a.nHeight);
    ASSERT_GE(record.nCount, 1);
    EXPECT_EQ(record.acChar[0], 'A');
    EXPECT_EQ(record.anDistance[0], 0);
}

// Unit span costs over five elements, spans of one or two.
std::vector<SpanRecord> UnitSpans(int c, int w)
{
    std::vector<SpanRecord> table(static_cast<size_t>(c * w));
    for (int l = 1; l <= w; ++l)
        for (int p = 0; p + l <= c; ++p)
            table[SpanIndex(l, p, c)] = SpanRecord{0, 0, 0, 0, p, p + l, 1, 0, 0};
    return table;
}

TEST_F(TextReaderTest, BestPathSearchTakesTheEarliestStartOnTies)
{
    SegmentPaths paths;
    ASSERT_TRUE(InitSegmentPaths(&paths, 300, 3));
    std::vector<SpanRecord> table = UnitSpans(5, 2);
    FindBestSegmentation(&paths, table.data(), 5, 2, 1, 300);
    ASSERT_EQ(paths.nFound, 1);
    const SegmentPath& path = paths.pPaths[0];
    EXPECT_EQ(path.nCost, 3);
    ASSERT_EQ(path.nSpans, 3);
    EXPECT_EQ(path.pnBoundaries[0], 0);
    EXPECT_EQ(path.pnBoundaries[1], 1);
    EXPECT_EQ(path.pnBoundaries[2], 3);
    EXPECT_EQ(path.pnBoundaries[3], 5);

    // Three paths come out cheapest first; a limit of 3 spans leaves only the paths with fewer.
    FindBestSegmentation(&paths, table.data(), 5, 2, 3, 300);
    ASSERT_EQ(paths.nFound, 3);
    EXPECT_LE(paths.pPaths[0].nCost, paths.pPaths[1].nCost);
    EXPECT_LE(paths.pPaths[1].nCost, paths.pPaths[2].nCost);
    FindBestSegmentation(&paths, table.data(), 5, 2, 3, 3);
    EXPECT_EQ(paths.nFound, 0);
    FreeSegmentPaths(&paths);
}

TEST_F(TextReaderTest, CellsAreTellApartByBothCutsAndACacheOf800CellsDoesNotEndThePage)
{
    ResetCellCache();
    SetCellCostScale(9);
    CellRecord* pA = nullptr;
    CellRecord* pB = nullptr;
    // 103 x 1 + 3 and 103 x 0 + 106 share a home slot.
    ASSERT_EQ(ReserveCellCacheEntry(1, 3, &pA), 1);
    pA->nCount = 1;
    pA->acChar[0] = 'a';
    ASSERT_EQ(ReserveCellCacheEntry(0, 106, &pB), 1);
    EXPECT_NE(pA, pB);
    EXPECT_EQ(FindCellCacheEntry(1, 3), pA);
    EXPECT_EQ(FindCellCacheEntry(0, 106), pB);
    EXPECT_EQ(ReserveCellCacheEntry(1, 3, &pB), 0);
    EXPECT_EQ(pB, pA);

    // A line of 110 components: every span of up to 14 of them.
    int nAdded = 2;
    for (int first = 0; first < 110; ++first)
        for (int end = first + 1; end <= first + 14 && end <= 110; ++end) {
            CellRecord* p = nullptr;
            int n = ReserveCellCacheEntry(first, end, &p);
            if (nAdded < kCellCacheMaxRecords && !(first == 1 && end == 3)) {
                EXPECT_EQ(n, 1);
            }
            nAdded += n == 1 ? 1 : 0;
        }
    EXPECT_EQ(GetCachedCellCount(), kCellCacheMaxRecords);
    CellRecord* pLate = nullptr;
    EXPECT_EQ(ReserveCellCacheEntry(105, 110, &pLate), -1);
    EXPECT_EQ(FindCellCacheEntry(105, 110), nullptr);
    // A cell beyond the cache counts as one without candidates.
    EXPECT_EQ(GetCellCharCost(FindCellCacheEntry(105, 110), 'x'), 9 * kNoCandidateCost);
    EXPECT_EQ(GetCellCharScore(nullptr, 'x'), 58289);
    FreeCellCache();
}

TEST_F(TextReaderTest, AConnectedPieceWithMoreRunsThanTheOldQueueKeepsOneLabel)
{
    // Column 0 and 3 solid, columns 1 and 2 striped: 3002 runs, all within the cut margins.
    const int H = 3000;
    std::vector<PieceRun> runs;
    runs.push_back(PieceRun{0, 0, H, 0, 0});
    for (int x = 1; x <= 2; ++x)
        for (int r = 0; r < H; r += 2)
            runs.push_back(PieceRun{x, r, r + 1, 0, 0});
    runs.push_back(PieceRun{3, 0, H, 0, 0});
    gPieceRuns.pRuns = runs.data();
    gPieceRuns.nRunCount = static_cast<int>(runs.size());
    gPieceRuns.nWidth = 4;
    gPieceRuns.nHeight = H;
    SegmentationResult result = SegmentTextPiece(kTextReaderMaxSegments);
    EXPECT_EQ(result.nSegmentCount, 1);
    for (const PieceRun& run : runs)
        ASSERT_EQ(run.nSegment, runs[0].nSegment);
    gPieceRuns = PieceRunList{};
    FreeSegmentTable();
}

TEST_F(TextReaderTest, TwoSeparateLettersBecomeTwoSegmentsWithAGapBetween)
{
    InkImage ink = RenderText(QStringLiteral("l l"), 32, 60, 40, 4, 32);
    std::vector<PieceRun> runs = InkRuns(ink);
    gPieceRuns.pRuns = runs.data();
    gPieceRuns.nRunCount = static_cast<int>(runs.size());
    gPieceRuns.nWidth = ink.nWidth;
    gPieceRuns.nHeight = ink.nHeight;
    SegmentationResult result = SegmentTextPiece(kTextReaderMaxSegments);
    ASSERT_EQ(result.nSegmentCount, 2);
    EXPECT_LT(gSegments.pSegments[0].nRight, gSegments.pSegments[1].nLeft);
    EXPECT_EQ(gSegments.pSegments[0].nGap, 0);
    EXPECT_GT(gSegments.pSegments[1].nGap, 0);
    gPieceRuns = PieceRunList{};
    FreeSegmentTable();
}

// Three letters of one segment each, 4 and 16 pixels apart. A word may begin at the second letter only at
// the price of the strokes its letter cut went through; a word that keeps the cut inside pays nothing for
// them, and the first letter of the line has nothing before it to keep.
TEST_F(TextReaderTest, AWordBeginningAtACutThroughInkPaysForEachStrokeCut)
{
    std::vector<TextSegment> segments(3);
    const int anLeft[3] = {0, 14, 40};
    for (int k = 0; k < 3; ++k) {
        segments[k].nTop = 0;
        segments[k].nBottom = 20;
        segments[k].nLeft = anLeft[k];
        segments[k].nRight = anLeft[k] + 10;
    }
    const SegmentTable saved = gSegments;
    gSegments.pSegments = segments.data();
    gSegments.nCount = 3;
    int16_t anBoundaries[4] = {0, 1, 2, 3};
    const SegmentPath letters{0, 3, anBoundaries};
    const int W = 12;
    GapCostTable gaps;
    SetupGapCosts(&gaps, W);
    std::vector<SpanRecord> cells(3 * 31);
    for (int nSevered : {0, 1, 3}) {
        segments[1].nCrossingLinks = nSevered;
        FillCellLattice(cells.data(), letters, W);
        const int nSplitAtSecond = SplitCost(&gaps, 4) + 10 * nSevered;
        EXPECT_EQ(cells[SpanIndex(1, 0, 3)].nGapCost, 0) << nSevered;
        EXPECT_EQ(cells[SpanIndex(1, 1, 3)].nGapCost, nSplitAtSecond) << nSevered;
        EXPECT_EQ(cells[SpanIndex(2, 1, 3)].nGapCost, nSplitAtSecond + JoinCost(&gaps, 16)) << nSevered;
        EXPECT_EQ(cells[SpanIndex(2, 0, 3)].nGapCost, JoinCost(&gaps, 4)) << nSevered;
        EXPECT_EQ(cells[SpanIndex(3, 0, 3)].nGapCost, JoinCost(&gaps, 4) + JoinCost(&gaps, 16)) << nSevered;
    }
    gSegments = saved;
}

// Random glyph features, and a packed prototype whose pairs each hold a reference byte and a table row.
void FillRandomGlyph(std::mt19937& random, std::uniform_int_distribution<int>& row, std::vector<uint8_t>* features,
                     std::vector<int32_t>* prototype)
{
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint8_t& f : *features)
        f = static_cast<uint8_t>(byte(random));
    for (int32_t& p : *prototype)
        p = static_cast<int32_t>(static_cast<uint32_t>(byte(random)) | (row(random) << 8) |
                                 (static_cast<uint32_t>(byte(random)) << 16) |
                                 (static_cast<uint32_t>(row(random)) << 24));
}

// The letter stages sum a distance only up to the limit where a candidate could still count: below it the
// sum must be the whole distance, beyond it anything over the limit.
TEST_F(TextReaderTest, ADistanceSummedUpToALimitIsExactWithinItAndAboveItBeyond)
{
    InstallTinyLetterModel(QStringLiteral("Al"), 32);
    ASSERT_TRUE(InitTextReaderTables());
    std::mt19937 random(11);
    std::uniform_int_distribution<int> row(0, 39);
    for (int n : {12, 40, 96}) {
        std::vector<uint8_t> features(n);
        std::vector<int32_t> prototype(n / 2);
        for (int trial = 0; trial < 20; ++trial) {
            FillRandomGlyph(random, row, &features, &prototype);
            const int nExact = ShapeFeatureDistance(features.data(), prototype.data(), n);
            ASSERT_GT(nExact, 0);
            for (int64_t nLimit : {int64_t{-1}, int64_t{0}, int64_t{nExact} - 1, int64_t{nExact},
                                   int64_t{nExact} + 1, INT64_MAX}) {
                SCOPED_TRACE(testing::Message() << n << " features, limit " << nLimit);
                const int d = ShapeFeatureDistanceWithin(features.data(), prototype.data(), n, nLimit);
                if (nExact <= nLimit)
                    EXPECT_EQ(d, nExact);
                else
                    EXPECT_GT(d, nLimit);
            }
        }
    }
}

// The letter stages weigh glyphs against prototypes unpacked once at load; the unpacked form must give the
// packed form's answer, row bytes a damaged model carries beyond the table included.
TEST_F(TextReaderTest, AnUnpackedPrototypeWeighsAGlyphAsItsPackedPairsDo)
{
    InstallTinyLetterModel(QStringLiteral("Al"), 32);
    ASSERT_TRUE(InitTextReaderTables());
    std::mt19937 random(23);
    std::uniform_int_distribution<int> row(0, 47);
    for (int n : {12, 40, 96}) {
        std::vector<uint8_t> features(n);
        std::vector<int32_t> prototype(n / 2);
        std::vector<uint8_t> references(n);
        std::vector<uint16_t> rowStarts(n);
        for (int trial = 0; trial < 20; ++trial) {
            FillRandomGlyph(random, row, &features, &prototype);
            UnpackShapePrototype(prototype.data(), n, references.data(), rowStarts.data());
            const int nExact = ShapeFeatureDistance(features.data(), prototype.data(), n);
            ASSERT_GT(nExact, 0);
            for (int64_t nLimit : {int64_t{-1}, int64_t{0}, int64_t{nExact} / 2, int64_t{nExact} - 1,
                                   int64_t{nExact}, int64_t{nExact} + 1, INT64_MAX}) {
                SCOPED_TRACE(testing::Message() << n << " features, limit " << nLimit);
                const int d =
                    UnpackedShapeDistanceWithin(features.data(), references.data(), rowStarts.data(), n, nLimit);
                if (nExact <= nLimit)
                    EXPECT_EQ(d, nExact);
                else
                    EXPECT_GT(d, nLimit);
            }
        }
    }
}

} // namespace
