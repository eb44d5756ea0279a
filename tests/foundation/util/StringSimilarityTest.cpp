/*
 * Checks a similarity score that is 100 for equal texts and falls with the number of
 * single-character edits between them, measured against the longer text.
 */
#include "foundation/util/StringSimilarity.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SimilarityCase
{
    const char* name;
    QString a;
    QString b;
    int expected;
};

TEST(StringSimilarityTest, PercentFromEditDistance)
{
    // The figures follow 100 * (longer length - edits) / longer length, rounded down. kitten to
    // sitting takes 3 edits over 7 characters, so 400 / 7 gives 57; one insertion against 8
    // characters gives 87. A swapped pair counts as two edits.
    const std::vector<SimilarityCase> cases = {
        {"equal", "Flute", "Flute", 100},
        {"both empty", "", "", 100},
        {"one unit substituted in five", "Oboes", "Oboe!", 80},
        {"five against its first four", "Horns", "Horn", 80},
        {"case of one letter in six", "Violin", "violin", 83},
        {"against an empty text", "Viola", "", 0},
        {"nothing in common", "abc", "xyz", 0},
        {"swapped pair", "ab", "ba", 0},
        {"kitten and sitting", "sitting", "kitten", 57},
        {"abbreviation", "Piano", "Pno", 60},
        {"insertion in the middle", "Trumpet", "Trumpxet", 87},
        {"accented letter is another unit", QString::fromUtf8("caf\u00e9"), "cafe", 75},
        {"one unit off in 201 truncates below 100", QString(200, 'a') + "b", QString(200, 'a') + "c", 99},
    };
    for (const SimilarityCase& c : cases) {
        EXPECT_EQ(GetStringSimilarity(c.a, c.b), c.expected) << c.name;
        // The score must not depend on the order of the arguments.
        EXPECT_EQ(GetStringSimilarity(c.b, c.a), c.expected) << c.name << " (reversed)";
    }
}

// Callers keep the best candidate; a closer text must never score lower than a farther one.
TEST(StringSimilarityTest, CloserNamesScoreHigher)
{
    const QString scanned = "Violoncello";
    EXPECT_GT(GetStringSimilarity(scanned, "Violoncelo"), GetStringSimilarity(scanned, "Violin"));
    EXPECT_GT(GetStringSimilarity(scanned, "Violin"), GetStringSimilarity(scanned, "Tuba"));
}

} // namespace
