// Articulation symbols setting chord flags, and recognised words becoming staff texts.

#include "InterpretPageFixture.h"

#include "recognition/engine/aiengine/ArticulationsAndWords.h"
#include "recognition/engine/aiengine/InterpretPasses.h"

using namespace interprettest;

namespace {

class ArticulationsTest : public InterpretPageTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        BuildPage(GetParam(), {{0, 100}});
    }
    // A small symbol a space above the staff, centred dx pixels right of x.
    void PutSymbol(const char* pszName, int x)
    {
        const int y = 100 - Space(1);
        // Five pixels square and symmetric, so the centre is exactly x and the offset of a case is
        // not shifted by rounding.
        Recognised(pszName, kRecogArticulation, x - 2, y - 2, x + 2, y + 2);
    }
};

TEST_P(ArticulationsTest, TheWindowIsHalfAStaffSpaceAtEveryResolution)
{
    struct Case
    {
        double dOffset; // staff spaces right of the chord
        bool bSet;
    };
    // Both sides of the chord are tried. At spacing 10 the offsets 0.4 and 0.6 are 4 and 6 pixels,
    // at spacing 20 they are 8 and 12.
    const Case cases[] = {{0.0, true}, {0.4, true}, {-0.4, true}, {0.6, false}, {-0.6, false}, {1.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dOffset);
        // A fresh page for each case: a flag set by an earlier case would otherwise still be on
        // the chord.
        FreePieceTables();
        ResetOcrMusicData();
        BuildPage(GetParam(), {{0, 100}});
        Put(0, 0, 0, Chord(0, 0, 300, 140));
        PutSymbol("s_Staccato", 300 + Space(c.dOffset));
        InterpretArticulations();
        EXPECT_EQ(ChordIn(0, 0, 0, 0).bStaccato, c.bSet ? 1 : 0);
    }
}

// Two spacings tell a scaled window from a fixed one: a fixed 10 pixels, right at spacing 20,
// would accept the 0.6 case (6 pixels) at spacing 10.
INSTANTIATE_TEST_SUITE_P(Spacings, ArticulationsTest, ::testing::Values(10, 20));

class ArticulationsAndWordsTest : public InterpretPageTest
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        BuildPage(20, {{0, 100}, {0, 300}}); // lines 100 .. 180 and 300 .. 380
    }
};

TEST_F(ArticulationsAndWordsTest, EachNameSetsItsOwnFlagOnTheFirstChordInReach)
{
    Put(0, 0, 0, Chord(0, 0, 300, 140));
    Put(0, 0, 0, Chord(0, 0, 304, 160));
    Put(0, 0, 1, Chord(0, 0, 700, 140));
    // Its centre, x 303, is nearer the second chord (304) than the first (300). The first still
    // gets the flag, since order in the bar decides and not distance.
    Recognised("s_Accent", kRecogArticulation, 300, 78, 306, 82);
    Recognised("s_Wedge", kRecogArticulation, 698, 78, 702, 82);
    Recognised("s_DownBow", kRecogArticulation, 698, 60, 702, 64);
    Recognised("s_Staccato", kRecogArticulation, 900, 78, 904, 82); // no chord there
    InterpretArticulations();
    EXPECT_EQ(ChordIn(0, 0, 0, 0).bAccent, 1);
    EXPECT_EQ(ChordIn(0, 0, 0, 1).bAccent, 0) << "only the first chord in the bar's order";
    EXPECT_EQ(ChordIn(0, 0, 1, 0).bStaccatissimo, 1);
    EXPECT_EQ(ChordIn(0, 0, 1, 0).bDownBow, 1);
    EXPECT_EQ(ChordIn(0, 0, 1, 0).bStaccato, 0);
}

TEST_F(ArticulationsAndWordsTest, NamesWithoutAFlagLeaveTheChordAlone)
{
    Put(0, 0, 0, Chord(0, 0, 300, 140));
    Recognised("s_Fermata", kRecogArticulation, 298, 78, 302, 82);
    Recognised("s_Trill", kRecogArticulation, 298, 78, 302, 82);
    Recognised("s_Staccato", kRecogWord, 298, 78, 302, 82); // a word, not an articulation
    // Compares the whole result and not single flags, so a change anywhere would show.
    const std::string before = Snapshot();
    InterpretArticulations();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ArticulationsAndWordsTest, AWordOverAShorterTextReplacesIt)
{
    PutText(0, 0, 190, 230, 75, "rit");
    PutText(0, 0, 400, 500, 75, "ritardando molto");
    // Lies over "rit" (x 190 to 230), which is shorter, and replaces it in its full form
    // "ritardando.". The next word lies over the longer "ritardando molto" and is dropped.
    Recognised("ritard", kRecogWord, 200, 60, 240, 75);
    Recognised("ritard", kRecogWord, 410, 60, 450, 75);
    InterpretWords();
    EXPECT_EQ(TextsOf(0, 0), (std::vector<std::string>{"ritardando.", "ritardando molto"}));
}

TEST_F(ArticulationsAndWordsTest, WordsBecomeTextsOutsideTheStaffAndAwayFromDynamics)
{
    Recognised("pizz", kRecogWord, 200, 60, 230, 75);
    Recognised("arco", kRecogWord, 300, 125, 330, 140); // centre inside the staff
    // A centre at y 100 counts as outside the staff, so the word becomes a text; "arco" with its
    // centre at 132 does not.
    Recognised("cresc", kRecogWord, 700, 95, 740, 105); // centre exactly on the top line
    Recognised("dolce", kRecogWord, 400, 200, 440, 215);
    // A dynamic under the "dolce".
    SEMStaff* pStaff = Staff(0, 0);
    // Makes room before element 0 is written. The count is raised by hand afterwards, as the
    // passes would not see the dynamic without it.
    GrowDynamics(pStaff);
    pStaff->pDynamics[0] = SEMDynamic{4, StaffRowToResult(0, 210, 420), 256, 240, 272, {}}; // x 400 .. 440
    pStaff->nDynamicCount = 1;
    InterpretWords();
    ASSERT_EQ(TextsOf(0, 0), (std::vector<std::string>{"pizz.", "cresc."}));
    const SEMText& pizz = pStaff->pTexts[0];
    EXPECT_EQ(pizz.nStyle, 3);
    EXPECT_EQ(pizz.byUnkMem_14, 2);
    EXPECT_EQ(pizz.nHeight, 32);
    // (200 - 100) * 16 / 20 = 80 units from the staff's left edge.
    EXPECT_EQ(pizz.nC0, 80);
    // The division is in integers: 49 * 16 / 22 = 35, so the text ends at the column of x 235 and
    // not at the recognised word's right edge, 230.
    EXPECT_EQ(pizz.nC1, StaffColumnToResult(0, 200 + 49 * 16 / 22));
}

} // namespace
