// Which staff texts survive the chord areas above the systems, and chord names of the
// recognised-symbol list becoming texts of the top staff.

#include "InterpretPageFixture.h"

#include "recognition/engine/aiengine/ChordTextAreas.h"
#include "recognition/engine/aiengine/InterpretPasses.h"

using namespace interprettest;

namespace {

using Texts = std::vector<std::string>;

class ChordTextAreasTest : public InterpretPageTest
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        // Lines 100 .. 180 and 300 .. 380; the top staff's bars start at y 60, so the chord area
        // is the band from 60 down to the top line at 100.
        BuildPage(20, {{0, 100}, {0, 300}});
    }
};

TEST_F(ChordTextAreasTest, BelowTheTopStaffOnlyChordNamesStay)
{
    PutText(0, 1, 200, 260, 290, "Am7");
    PutText(0, 1, 300, 380, 290, "dolce");
    PutText(0, 1, 400, 420, 290, "C"); // one letter is no chord name
    PutText(0, 1, 500, 560, 290, "F#m7/C");
    PutText(0, 1, 600, 640, 290, "Hm");
    InterpretChordTexts();
    EXPECT_EQ(TextsOf(0, 1), (Texts{"Am7", "F#m7/C"}));
}

TEST_F(ChordTextAreasTest, TopStaffTextsStayInsideTheAreaOrAsChordNames)
{
    PutText(0, 0, 200, 260, 95, "dolce");   // inside the band
    PutText(0, 0, 300, 360, 101, "espr.");  // reaches one pixel below the top line
    PutText(0, 0, 400, 460, 210, "cresc."); // below the staff
    PutText(0, 0, 500, 540, 210, "G7");
    InterpretChordTexts();
    EXPECT_EQ(TextsOf(0, 0), (Texts{"dolce", "G7"}));
}

TEST_F(ChordTextAreasTest, AStaffWhoseTextsAllStayIsLeftAsItWas)
{
    PutText(0, 0, 200, 260, 95, "dolce");
    PutText(0, 1, 200, 260, 290, "Bb7");
    const std::string before = Snapshot();
    InterpretChordTexts();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ChordTextAreasTest, ChordNamesInTheAreaBecomeTopStaffTexts)
{
    PutText(0, 0, 200, 215, 95, "C");
    PutText(0, 0, 400, 460, 95, "Cmaj7");
    Recognised("C7", kRecogChordName, 205, 75, 230, 95);  // over "C": longer, so it replaces it
    Recognised("C7", kRecogChordName, 410, 75, 435, 95);  // over "Cmaj7": shorter, nothing changes
    Recognised("Dm", kRecogChordName, 700, 70, 730, 94);  // a place of its own
    Recognised("Em", kRecogChordName, 700, 200, 730, 215); // below the staff: outside every area
    InterpretChordTexts();
    ASSERT_EQ(TextsOf(0, 0), (Texts{"C7", "Cmaj7", "Dm"}));
    const SEMText& dm = Staff(0, 0)->pTexts[2];
    EXPECT_EQ(dm.nStyle, 1);
    EXPECT_EQ(dm.nHeight, 48);
    EXPECT_EQ(dm.nC0, 480);
    EXPECT_EQ(dm.nC1, 504);
    EXPECT_EQ(dm.byUnkMem_14, 0);
    EXPECT_EQ(TextsOf(0, 1), Texts{});
}

TEST(ChordAreas, InsideMeansAllFourEdgesWithinAnArea)
{
    const std::vector<EngineRect> areas{{100, 60, 1100, 100}};
    EXPECT_FALSE(IsOutsideChordAreas(areas, {100, 60, 1100, 100}));
    EXPECT_TRUE(IsOutsideChordAreas(areas, {100, 60, 1100, 101}));
    EXPECT_TRUE(IsOutsideChordAreas(areas, {99, 70, 200, 90}));
    EXPECT_TRUE(IsOutsideChordAreas({}, {200, 70, 300, 90}));
}

} // namespace
