// The accidental, pedal-mark and number lists taken from the recognised-symbol list.

#include "InterpretPageFixture.h"

#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/SymbolCollectors.h"

using namespace interprettest;

namespace {

// The collector tests queue symbols with Recognised(), run one collector and then read the global
// table it filled, where records keep the order in which the symbols were queued.
class SymbolCollectorsTest : public InterpretPageTest
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        BuildPage(20, {{0, 100}}); // lines at 100 .. 180
    }
};

TEST_F(SymbolCollectorsTest, MusicSymbolNamesBecomeKindsWhenTheirSizeFits)
{
    struct Case
    {
        const char* pszName;
        double dWidth, dHeight; // staff spaces
        int nKind;
    };
    // 255 stands for no accidental kind. A known name still gets it when its box does not fit: "#"
    // passes at 1.0 x 3.0 but not at 2.0 tall, and "s_r8" passes at 1.2 wide but not at 1.6. The
    // odd sizes for "s_DoubleSharp" and "s_r128" show that these names keep their kind even at
    // such extremes.
    const Case cases[] = {
        {"#", 1.0, 3.0, 1},           {"#", 1.0, 2.0, 255},   {"s_f", 1.0, 3.0, 2},    {"s_n", 0.7, 3.0, 255},
        {"s_r8", 1.2, 2.0, 12},       {"s_r8", 1.6, 2.0, 255}, {"s_r1", 1.2, 0.6, 9},  {"s_r4", 1.0, 3.0, 11},
        {"s_DoubleSharp", 5.0, 5.0, 4}, {"s_r128", 0.1, 9.0, 16}, {"Ped", 1.0, 1.0, 255}, {"", 1.0, 3.0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszName) + " " + std::to_string(c.dWidth) + "x" + std::to_string(c.dHeight));
        EXPECT_EQ(AccidentalKindOf(c.pszName, Space(c.dWidth), Space(c.dHeight)), c.nKind);
    }
}

TEST_F(SymbolCollectorsTest, AccidentalsArePlacedWithTheStepOfTheirHead)
{
    // Box edges are inclusive: 300..319 is 20 pixels, one staff space, and 110..169 is 60 pixels,
    // three spaces.
    Recognised("#", kRecogMusicSymbol, 300, 110, 319, 169);  // middle 139: the middle line
    Recognised("s_f", kRecogMusicSymbol, 400, 86, 419, 145); // bowl at 130: second space from the top
    Recognised("#", kRecogMusicSymbol, 700, 130, 719, 169);  // two spaces tall: no sharp
    Recognised("s_r8", kRecogMusicSymbol, 800, 120, 823, 159);
    Recognised("#", kRecogMusicSymbol, 500, 290, 519, 349); // 6 spaces below the staff
    Recognised("mf", kRecogDynamics, 300, 110, 319, 169);   // not a music symbol
    CollectAccidentals();
    // Six symbols go in and four come out: the sharp far below the staff and the dynamics mark
    // leave no record, while the sharp of the wrong size stays with kind 255 and no pitch.
    ASSERT_EQ(gAccidentals.nRecordNum, 4);
    const AccidentalRecord* r = gAccidentals.pstRecord;
    EXPECT_EQ(r[0].byKind, 1);
    EXPECT_EQ(r[0].nPitch, 0);
    EXPECT_EQ(r[1].byKind, 2);
    // Steps are half a space, 10 pixels, counted from the middle line at 140 and negative upwards:
    // (130 - 140) / 10 = -1.
    EXPECT_EQ(r[1].nPitch, -1);
    EXPECT_EQ(r[2].byKind, 255);
    EXPECT_EQ(r[2].nPitch, kNoAccidentalPitch);
    EXPECT_EQ(r[3].byKind, 12);
    EXPECT_EQ(r[3].nPitch, kNoAccidentalPitch);
    EXPECT_EQ(r[1].nBar, 0);
    EXPECT_EQ(r[3].nBar, 1);
    EXPECT_EQ(r[3].nLeft, 800);
    EXPECT_EQ(r[3].nBottom, 159);
}

TEST_F(SymbolCollectorsTest, PedalMarksAreOnlyTheirOwnSpellings)
{
    Recognised("Ped", kRecogMusicSymbol, 300, 190, 330, 210);
    Recognised("PED", kRecogMusicSymbol, 340, 190, 370, 210);
    Recognised("ped", kRecogMusicSymbol, 380, 190, 410, 210);
    Recognised("s_star", kRecogMusicSymbol, 420, 190, 440, 210);
    Recognised("s_Coda", kRecogMusicSymbol, 700, 60, 730, 90);
    Recognised("s_Segno", kRecogMusicSymbol, 700, 300, 730, 330); // far below the staff
    CollectPedalMarks();
    std::vector<int> kinds;
    for (int i = 0; i < gPedalMarks.nRecordNum; ++i)
        kinds.push_back(gPedalMarks.pstRecord[i].byKind);
    // The lower-case "ped" and the distant "s_Segno" add nothing; "Ped" and "PED" share kind 1.
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 2, 4}));
}

TEST_F(SymbolCollectorsTest, NumbersKeepTheirValueAndNonNumbersReadAsZero)
{
    Recognised("3", kRecogNumber, 10, 20, 30, 40);
    Recognised("x", kRecogNumber, 10, 20, 30, 40);
    // Eleven digits exceed a 32-bit int, so the value reads as 0 but the record is still kept.
    Recognised("99999999999", kRecogNumber, 10, 20, 30, 40);
    Recognised("5", kRecogWord, 10, 20, 30, 40);
    InterpretNumbers();
    // The word "5" is left out because its class is not kRecogNumber; the other three stay
    // separate although their boxes are identical.
    ASSERT_EQ(gNumbers.nRecordNum, 3);
    EXPECT_EQ(gNumbers.pstRecord[0].nValue, 3);
    EXPECT_EQ(gNumbers.pstRecord[0].nRight, 30);
    EXPECT_EQ(gNumbers.pstRecord[1].nValue, 0);
    EXPECT_EQ(gNumbers.pstRecord[2].nValue, 0) << "beyond what a record holds";
    FreePieceTables();
    EXPECT_EQ(gNumbers.nRecordNum, 0);
}

} // namespace
