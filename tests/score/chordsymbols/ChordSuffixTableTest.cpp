/*
 * Checks the built-in table of chord suffixes, whose rows pair a suffix name with a key number.
 * The names must stand in strict byte order and an index outside the table must give an empty name
 * and -1. PitchClasses turns a key number back into tones, so that selected rows can be compared
 * with the notes their suffix stands for.
 */
#include "score/chordsymbols/CScChordSymbolDefInfo.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The pitch classes above the root that a key number names, its digits being the steps from tone to tone.
std::set<int> PitchClasses(int keyNum)
{
    std::set<int> classes;
    int above = 0;
    // The digits add up from the root: 43 gives 4, then 4 + 3 = 7, the major third and the fifth.
    // The root itself is not in the set, and a tone above the octave is folded back by the
    // remainder.
    for (QChar digit : QString::number(keyNum)) {
        above += digit.digitValue();
        classes.insert(above % 12);
    }
    return classes;
}

TEST(ChordSuffixTableTest, TheTableHoldsItsRowsInByteOrderAndNothingOutsideThem)
{
    ASSERT_EQ(CScChordSymbolDefInfo::GetDefChordCount(), 43);
    EXPECT_EQ(QString(CScChordSymbolDefInfo::GetDefChordName(0)), QStringLiteral("(major)"));
    // This 43 is the steps 4 and 3 of a major triad; that it equals the row count is chance.
    EXPECT_EQ(CScChordSymbolDefInfo::GetDefChordKeyNum(0), 43);
    EXPECT_EQ(QString(CScChordSymbolDefInfo::GetDefChordName(13)), QStringLiteral("7~(9,#11,13)"));
    EXPECT_EQ(QString(CScChordSymbolDefInfo::GetDefChordName(42)), QStringLiteral("~(b5)"));
    EXPECT_EQ(CScChordSymbolDefInfo::GetDefChordKeyNum(42), 42);
    for (int outside : {-1, 43}) {
        EXPECT_TRUE(CScChordSymbolDefInfo::GetDefChordName(outside).isEmpty()) << outside;
        EXPECT_EQ(CScChordSymbolDefInfo::GetDefChordKeyNum(outside), -1) << outside;
    }
    for (int i = 1; i < 43; ++i) {
        const QByteArray before = QString(CScChordSymbolDefInfo::GetDefChordName(i - 1)).toLatin1();
        const QByteArray here = QString(CScChordSymbolDefInfo::GetDefChordName(i)).toLatin1();
        // Strictly less, so a name that appears twice fails as well as one out of order.
        EXPECT_LT(before, here) << "row " << i;
        EXPECT_EQ(QString::number(CScChordSymbolDefInfo::GetDefChordKeyNum(i)).indexOf(QLatin1Char('0')), -1)
            << "every step is 1 to 9 semitones, row " << i;
    }
}

TEST(ChordSuffixTableTest, KeyNumbersNameTheTonesOfTheirSuffix)
{
    const struct
    {
        int row;
        std::set<int> classes;
    } cases[] = {
        {3, {4, 7, 10}},          // 7
        {21, {4, 7, 10, 1, 9}},   // 7~(b9,13)
        {9, {2, 3, 7, 10}},       // 7~(#9), the same tones as m7~(9)
        {36, {2, 3, 7, 10}},      // m7~(9)
        {38, {3, 6, 10}},         // m7~(b5)
        {40, {4, 7, 11}},         // maj7
    };
    for (const auto& c : cases)
        EXPECT_EQ(PitchClasses(CScChordSymbolDefInfo::GetDefChordKeyNum(c.row)), c.classes) << "row " << c.row;
}

} // namespace
