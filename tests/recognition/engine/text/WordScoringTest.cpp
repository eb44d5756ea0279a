/*
 * Pins down the numeric rules by which a read word is costed, normalised and accepted, mostly
 * against values that can be worked out by hand. The fixture installs a flat n-gram model first,
 * so the expected word costs follow from length, letter case and punctuation. Costs turn into
 * scores, the scores of the letters feed a word's badness, and badness is compared with an
 * acceptance limit. The tests outside the fixture load no model and cover line votes, candidate
 * pruning, character classes and that limit.
 */
#include "recognition/engine/text/WordScoring.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/text/CellCache.h"
#include "recognition/engine/text/CharClasses.h"
#include "recognition/engine/text/LineModel.h"
#include "recognition/engine/text/WordReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The flat n-gram model of a new model writer: 128 for every letter, pair and triple.
class WordScoringTest : public ::testing::Test
{
protected:
    // A failed assertion in SetUp makes GoogleTest skip the test body but still run TearDown, so
    // the clean-up also has to work when the n-grams did not load.
    void SetUp() override
    {
        ResetRecognitionEngine();
        BuildMathTables();
        std::vector<uint8_t> model;
        ModelWriter().Build(&model);
        SetOcrModelData(model.data(), static_cast<int>(model.size()));
        // Comes last because the n-gram tables are taken from the model installed just above.
        ASSERT_TRUE(LoadLetterNgrams());
    }
    void TearDown() override
    {
        FreeLetterNgrams();
        ResetRecognitionEngine();
        FreeOcrModel();
    }
};

TEST_F(WordScoringTest, WordCostsOfTheThreeModes)
{
    // A capitalised word with one comma: its core's n-gram cost plus 20 for the listed comma.
    EXPECT_EQ(WordCost("Hello,", 0), (NgramCost("Hello", 5) + 20) * 102);
    // Five letters give three triples of 128: 5 * 384 / 9 is 213 in integer division, and 23 more
    // makes 236. With the comma's 20 the word above costs 256 * 102 = 26112.
    EXPECT_EQ(NgramCost("Hello", 5), 5 * (3 * 128) / (3 * 3) + 23);
    // Lower case followed by upper case: its first two triples cost 180 each.
    EXPECT_EQ(NgramCost("hELlo", 5), 5 * (180 + 180 + 128) / (3 * 3) + 23);
    EXPECT_EQ(WordCost("hELlo", 1), 50 * 102); // shorter than 8 characters
    // Nine letters in mode 1 are charged by length, 370 * 102 = 37740, where the short word above
    // gets a flat 5100. Mode 2 charges by length even for three letters: 130 * 102 = 13260.
    EXPECT_EQ(WordCost("andantino", 1), (10 + 40 * 9) * 102);
    EXPECT_EQ(WordCost("abc", 2), (10 + 40 * 3) * 102);
    // An unlisted suffix: closing marks from the end cost 60, the rest 80.
    EXPECT_EQ(AffixCost("", "x)"), 60 + 80);
    EXPECT_EQ(AffixCost("((", ""), 40);
}

TEST_F(WordScoringTest, NormalizationCutsLongWordsAndSpellsLigatures)
{
    char out[32];
    std::string forty(40, 'a');
    // Cutting at 30 leaves room for the terminating zero in the 32 bytes of out.
    EXPECT_EQ(NormalizeWord(out, forty.c_str()), 30);
    EXPECT_EQ(std::strlen(out), 30u);
    const char ligature[] = {'\x9e', 'n', 'e', '\x91', 0};
    // Four input codes give five characters: 0x9e is spelled as the two letters f and i, and 0x91
    // becomes a plain apostrophe.
    EXPECT_EQ(NormalizeWord(out, ligature), 5);
    EXPECT_STREQ(out, "fine'");
}

TEST_F(WordScoringTest, WordShapes)
{
    struct Case
    {
        const char* psz;
        int nShape;
    };
    // Shape 4 collects what fits no other shape, including the empty word and a sign without
    // digits; a sign or decimal point within a number still gives shape 3.
    for (Case c : {Case{"hello", 0}, Case{"Hello", 1}, Case{"HELLO", 2}, Case{"1999", 3}, Case{"-3.5", 3},
                   Case{"hEllo", 4}, Case{"HeLLo", 4}, Case{"a1b", 4}, Case{"", 4}, Case{"+", 4}})
        EXPECT_EQ(WordShape(c.psz, static_cast<int>(std::strlen(c.psz))), c.nShape) << c.psz;
}

TEST_F(WordScoringTest, PlausibleWordShapes)
{
    for (const char* psz : {"Hello", "hello", "1999", "12a", "12a3", "a1", "H1", "hello,"})
        EXPECT_TRUE(IsPlausibleWordShape(psz)) << psz;
    // The near misses mark the borders: 12a passes but 12ab does not, and a comma may end a word
    // but not stand inside it.
    for (const char* psz : {"hELLO", "12ab", "hello,x", "~a"})
        EXPECT_FALSE(IsPlausibleWordShape(psz)) << psz;
}

TEST_F(WordScoringTest, CostsBecomeScoresAndBeliefs)
{
    struct Case
    {
        int nCost;
        int nProbability;
        int nScore;
    };
    // The score is close to -1024 * ln(probability / 1024): 512 gives 1024 * ln 2 = 710. At 96000
    // the probability has rounded to 0 while the score stays finite, so the score cannot be
    // derived from the rounded probability.
    for (Case c : {Case{0, 1014, 10}, Case{1500, 996, 28}, Case{5000, 901, 131}, Case{9000, 512, 710},
                   Case{96000, 0, 58289}}) {
        EXPECT_EQ(CostToScore(c.nCost), c.nScore) << c.nCost;
        EXPECT_EQ(CostToProbability(c.nCost), c.nProbability) << c.nCost;
    }
}

TEST_F(WordScoringTest, GapAndCellCosts)
{
    GapCostTable gaps;
    SetupGapCosts(&gaps, 30);
    // With L = 30 a gap above 60 splits for free and is dear to join; at 0 the prices swap, and an
    // overlap of -1 makes the split dearer still.
    EXPECT_EQ(SplitCost(&gaps, 61), 0); // wider than 2L
    EXPECT_EQ(JoinCost(&gaps, 61), 20000);
    EXPECT_EQ(SplitCost(&gaps, 0), 10000);
    EXPECT_EQ(JoinCost(&gaps, 0), 0);
    EXPECT_EQ(SplitCost(&gaps, -1), 16000);
    EXPECT_EQ(JoinCost(&gaps, 30), 1200);
    EXPECT_EQ(CellShapeCost(1000, 10, 30), 30000); // 30000 > 24000
    EXPECT_EQ(CellShapeCost(50, 20, 30), 0);       // 1500
    // 150 on the first segment (3200), and a small cell's extra cost (350 - 150) x 30 + 3000.
    EXPECT_EQ(CellShapeCost(5, 5, 30), 3200 + 9000);
}

TEST_F(WordScoringTest, BadnessOfAWordWithoutCandidatesAndOfLongWords)
{
    // The rating of a word of 31 letters: b = 0.9^33 before the clamp, a from the letters' scores.
    WordReading reading{};
    reading.nLetterCount = 31;
    // A word of n letters has n + 1 boundaries, hence the inclusive end of the loop.
    for (int k = 0; k <= 31; ++k)
        reading.anBoundaries[k] = static_cast<int16_t>(k);
    std::memset(reading.szText, 'a', 31);
    // With the cache emptied no letter has candidates, so each one counts with 58289, the score
    // that a cost of 96000 gets above.
    ResetCellCache();
    RateWordReading(&reading, 1);
    // The exponent is about -1765, which underflows to 0 in a double. Without the clamp the
    // formula below would divide by zero; with it the badness comes to about 7659.
    double a = std::exp(-31.0 * 58289 / 1024.0);
    a = a < 0.00001 ? 0.00001 : a;
    double b = std::pow(0.9, 33);
    EXPECT_EQ(reading.nBadness,
              static_cast<int>(std::lround(1024.0 * std::log(1.0 + std::sqrt((1 - a) * (1 - b) / (a * b))))));
}

TEST(LineModelVotes, KernelVotesAndPeakConfidence)
{
    // This test runs without the fixture, so it has to build the kernel itself before any votes
    // are added.
    BuildVoteKernel();
    int h[60] = {};
    AddKernelVotes(h, 10, 2, 512, 60);
    const int expected[] = {410, 1230, 4512, 14358, 34050, 63588, 92306, 104613};
    // The votes are symmetric around bin 10 and reach seven bins to each side, 3 to 17; at i = 7
    // both checks read the centre bin.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(h[3 + i], expected[i]) << i;
        EXPECT_EQ(h[17 - i], expected[i]) << i;
    }
    EXPECT_EQ(h[2], 0);
    EXPECT_EQ(h[18], 0);

    int peak[60] = {};
    peak[20] = 1 << 20;
    // A lone peak gets the full confidence of 1000, while a level histogram gets 0 however high
    // its bins are.
    EXPECT_EQ(PeakConfidence(peak, 0, 60, 20), 1000);
    int flat[60];
    for (int& v : flat)
        v = 1 << 20;
    EXPECT_EQ(PeakConfidence(flat, 0, 60, 20), 0);
}

TEST(LineModelVotes, FarOffCandidatesArePruned)
{
    CellRecord record{};
    record.nCount = 3;
    const int distances[3] = {4000, 100, 120};
    for (int k = 0; k < 3; ++k) {
        record.anDistance[k] = distances[k];
        record.acChar[k] = static_cast<uint8_t>('a' + k);
    }
    // Characters must move together with their distances: sorting gives b (100), c (120), a
    // (4000), and then a is dropped as too far behind the best.
    SortAndPruneCandidates(&record);
    ASSERT_EQ(record.nCount, 2);
    EXPECT_EQ(record.acChar[0], 'b');
    EXPECT_EQ(record.acChar[1], 'c');
}

TEST(CharacterClassesTest, ClassesAndTheEngineCharacterSet)
{
    EXPECT_TRUE(IsLetterClassChar('A'));
    EXPECT_TRUE(IsLetterClassChar(0xE9));
    // A code above 127 is not enough to be a letter: 0xE9 is one, 215 is not.
    EXPECT_FALSE(IsLetterClassChar(215));
    EXPECT_TRUE(IsDigitClassChar('+'));
    EXPECT_FALSE(IsPlainDigitChar('+'));
    EXPECT_TRUE(IsThinClassChar('l'));
    EXPECT_TRUE(IsHyphenClassChar('-'));
    EXPECT_TRUE(IsHyphenClassChar(152));
    EXPECT_TRUE(HasCharClass('(', kClassOpening));
    int n = 0;
    for (int c = 0; c < 256; ++c)
        n += IsCharInEngineSet(c) ? 1 : 0;
    EXPECT_EQ(n, 115);
    EXPECT_TRUE(IsCharInEngineSet(247));
    EXPECT_FALSE(IsCharInEngineSet(' '));
    int nCount = 0;
    GetSuspiciousSequences(&nCount);
    EXPECT_EQ(nCount, 63);
    EXPECT_TRUE(MatchWildcard("Allegro", "Al?egro", 7));
    EXPECT_FALSE(MatchWildcard("Allegro", "Ab", 7));
}

} // namespace

namespace {

TEST(WordRereading, TheAcceptanceLimitIsNeverBelow300AndGrowsWithTheEffort)
{
    WordReading best{};
    best.nLetterCount = 5;
    best.nBadness = 250;
    // The limit is exclusive: with no effort spent a badness of 300 already fails, and the extra
    // 100 of the last argument lets it pass.
    EXPECT_TRUE(IsGoodEnough(&best, 0, 0, false));
    best.nBadness = 300;
    EXPECT_FALSE(IsGoodEnough(&best, 0, 0, false));
    EXPECT_TRUE(IsGoodEnough(&best, 0, 0, true)); // no confusable string: 100 more
    // Six new letters and one alternative over six: (180 + 10) / 6 = 31, 31 x 9000 / 1024 = 272.
    best.nBadness = 571;
    // The limit here is 300 + 272 = 572, so 571 is the highest badness that passes.
    EXPECT_TRUE(IsGoodEnough(&best, 6, 1, false));
    best.nBadness = 572;
    EXPECT_FALSE(IsGoodEnough(&best, 6, 1, false));
}

} // namespace
