// The tempo and expression words and the matcher that accepts recognised words against them.

#include "recognition/engine/aiengine/WordMatcher.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/TempoWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

RecogSymbol Word(const char* pszText, int nLeft = 100, int nTop = 50, int nBottom = 70)
{
    return RecogSymbol{const_cast<char*>(pszText), kRecogWord, nLeft, nTop, nLeft + 60, nBottom};
}

TEST(TempoWords, TheLookupIsExactAndTheStylesAreTheTables)
{
    EXPECT_EQ(FindTempoWord("Allegro"), -1) << "the final stop belongs to the row";
    EXPECT_EQ(FindTempoWord("Allegro."), 12);
    EXPECT_EQ(FindTempoWord("allegro."), -1);
    EXPECT_EQ(FindTempoWord("decrescendo"), 53);
    EXPECT_EQ(FindTempoWord(nullptr), -1);
    int nStyle2 = 0;
    for (int i = 0; i < kTempoWordCount; ++i)
        if (GetTempoWord(i)->byStyle == 2)
            nStyle2 = i;
    EXPECT_EQ(nStyle2, 49);
    EXPECT_STREQ(GetTempoWord(49)->pszText, "tranquillo.");
    EXPECT_EQ(GetTempoWord(54), nullptr);
    EXPECT_EQ(GetTempoWord(-1), nullptr);
}

TEST(WordMatcher, CommonPartsScoreTheSquaresOfTheirLengths)
{
    const CommonPart part = LongestCommonPart("alegro", 6, "allegro", 7);
    EXPECT_EQ(part.nStartA, 1);
    EXPECT_EQ(part.nStartB, 2);
    EXPECT_EQ(part.nLength, 5);
    EXPECT_EQ(LongestCommonPart("xyz", 3, "abc", 3).nLength, 0);

    int nMatched = -1;
    EXPECT_EQ(WordSimilarity("Allegro", "Alegro", &nMatched), 26) << "\"legro\" then \"a\": 25 + 1";
    EXPECT_EQ(nMatched, 6);
    EXPECT_EQ(WordSimilarity("Alegro", "Allegro", &nMatched), 26) << "the order of the arguments does not matter";
    EXPECT_EQ(WordSimilarity("PIZZ", "pizz", &nMatched), 16);
    EXPECT_EQ(WordSimilarity("abc", "xyz", &nMatched), 0);
    EXPECT_EQ(nMatched, 0);
}

TEST(WordMatcher, RecognisedWordsAreAcceptedByTheirBestRow)
{
    struct Case
    {
        const char* pszWord;
        const char* pszRow; // null: rejected
    };
    const Case cases[] = {
        {"Alegro", "Allegro."},
        {"rubat", nullptr},   // only the whole word "rubato" counts
        {"RUBATO", "rubato"}, // case is ignored
        {"arc", nullptr},
        {"ARCO", "arco."},
        {"Prest", nullptr},
        {"rit", "rit."},
        {"xxxx", nullptr}, // shares nothing
        {"zz", "pizz."},   // half of "pizz"
        {"L.H.", "L.H."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWord);
        const WordRecord record = MatchTableWord(Word(c.pszWord));
        if (!c.pszRow) {
            EXPECT_EQ(record.byLength, 0);
            EXPECT_EQ(record.pszText, nullptr);
            continue;
        }
        ASSERT_NE(record.pszText, nullptr);
        EXPECT_STREQ(record.pszText, c.pszRow);
        EXPECT_EQ(record.byLength, std::string(c.pszRow).size());
    }
}

TEST(WordMatcher, AWordMustMatchHalfTheRowsCharacters)
{
    // "rit" (3 characters without the stop) needs 2; "ri" shares 2 with it and more with no row.
    const WordRecord ri = MatchTableWord(Word("ri"));
    ASSERT_NE(ri.pszText, nullptr);
    EXPECT_STREQ(ri.pszText, "rit.");
    // "xqx" shares only the "q" of "tranquillo.", which needs 5.
    EXPECT_EQ(MatchTableWord(Word("xqx")).byLength, 0);
}

TEST(WordMatcher, AnAcceptedWordTakesTheRowsWidthAndCase)
{
    // 44 pixels tall from x 100: 100 + 78 / 22 x 44.
    const WordRecord vivace = MatchTableWord(RecogSymbol{const_cast<char*>("Vivace"), kRecogWord, 100, 10, 180, 53});
    ASSERT_NE(vivace.pszText, nullptr);
    EXPECT_STREQ(vivace.pszText, "Vivace.");
    EXPECT_EQ(vivace.nRight, 256);
    EXPECT_EQ(vivace.nLeft, 100);
    EXPECT_EQ(vivace.nTop, 10);
    EXPECT_EQ(vivace.nBottom, 53);
    EXPECT_EQ(vivace.bLowerFirst, 0);
    const WordRecord pizz = MatchTableWord(Word("pizz"));
    ASSERT_NE(pizz.pszText, nullptr);
    EXPECT_EQ(pizz.bLowerFirst, 1);
}

TEST(WordMatcher, OnATieTheRowOfTheCloserLengthWins)
{
    // "Larg" scores 16 against "Largando", "Larghetto." and "Largo": the row whose length is closer
    // to the word's wins, whatever its place in the table.
    const WordRecord larg = MatchTableWord(Word("Larg"));
    ASSERT_NE(larg.pszText, nullptr);
    EXPECT_STREQ(larg.pszText, "Largo");
    // "Alegro" scores 26 against all three "Allegro" rows; the shortest is nearest.
    const WordRecord alegro = MatchTableWord(Word("Alegro"));
    ASSERT_NE(alegro.pszText, nullptr);
    EXPECT_STREQ(alegro.pszText, "Allegro.");
    // Equal scores and equal distances: the earlier row stays ("a tempo." before "Tempo l.").
    const WordRecord tempo = MatchTableWord(Word("tempo"));
    ASSERT_NE(tempo.pszText, nullptr);
    EXPECT_STREQ(tempo.pszText, "a tempo.");
    // "rit" scores 9 against "molto rit." first in the table, then "rit.", which is nearer in length.
    const WordRecord rit = MatchTableWord(Word("rit"));
    ASSERT_NE(rit.pszText, nullptr);
    EXPECT_STREQ(rit.pszText, "rit.");
}

class WordListTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetRecognitionEngine(); }
    void TearDown() override { ResetRecognitionEngine(); }
};

TEST_F(WordListTest, OnlyAcceptedWordsWithoutUnderscoresAreListedInEntryOrder)
{
    ASSERT_TRUE(AddRecogSymbol("cresc", kRecogWord, 10, 10, 60, 30));
    ASSERT_TRUE(AddRecogSymbol("s_Staccato", kRecogWord, 10, 10, 60, 30)); // a shape name, not a word
    ASSERT_TRUE(AddRecogSymbol("dolce", kRecogChordName, 10, 10, 60, 30)); // not a word entry
    ASSERT_TRUE(AddRecogSymbol("qqq", kRecogWord, 10, 10, 60, 30));
    ASSERT_TRUE(AddRecogSymbol("pizz", kRecogWord, 10, 10, 60, 30));
    CollectWords();
    ASSERT_EQ(gWords.nRecordNum, 2);
    EXPECT_STREQ(gWords.pstRecord[0].pszText, "cresc.");
    EXPECT_STREQ(gWords.pstRecord[1].pszText, "pizz.");
    FreePieceTables();
    EXPECT_EQ(gWords.nRecordNum, 0);
    EXPECT_EQ(gWords.pstRecord, nullptr);
}

} // namespace
