// Hairpins found at stage 52 and dynamics words of the recognised-symbol list becoming dynamics
// records of the staves.

#include "InterpretPageFixture.h"

#include "recognition/engine/aiengine/DynamicsPasses.h"
#include "recognition/engine/aiengine/InterpretPasses.h"

using namespace interprettest;

namespace {

class DynamicsPassesTest : public InterpretPageTest
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        // One system of two staves: lines 100 .. 180 and 300 .. 380; bars reach 2 spaces beyond.
        BuildPage(20, {{0, 100}, {0, 300}});
    }
    void TearDown() override
    {
        gpstHairpinCandidate = nullptr;
        gnHairpinCandidateNum = 0;
        InterpretPageTest::TearDown();
    }
    void SetHairpins(const std::vector<HairpinCandidate>& hairpins)
    {
        m_hairpins = hairpins;
        gpstHairpinCandidate = m_hairpins.data();
        gnHairpinCandidateNum = static_cast<int>(m_hairpins.size());
    }
    static std::vector<int> Codes(int k)
    {
        std::vector<int> codes;
        for (int i = 0; i < Staff(0, k)->nDynamicCount; ++i)
            codes.push_back(Staff(0, k)->pDynamics[i].nType);
        return codes;
    }

private:
    std::vector<HairpinCandidate> m_hairpins;
};

TEST_F(DynamicsPassesTest, AHairpinBelowAStaffBecomesOneDynamicOfThatStaff)
{
    SetHairpins({{200, 190, 360, 214, 1}});
    InterpretWedges();
    ASSERT_EQ(Staff(0, 0)->nDynamicCount, 1);
    EXPECT_EQ(Staff(0, 1)->nDynamicCount, 0);
    const SEMDynamic& d = Staff(0, 0)->pDynamics[0];
    EXPECT_EQ(d.nType, 1);
    // Columns from the staff's left end at 100, 16 to a 20-pixel space.
    EXPECT_EQ(d.nC0, 80);
    EXPECT_EQ(d.nC1, 208);
    EXPECT_EQ(d.nC, 144);
    EXPECT_EQ(d.nR, 82) << "centre at y 202, 3.1 spaces below the middle line";
}

TEST_F(DynamicsPassesTest, AHairpinNearAnotherDynamicOrUndecidedIsRefused)
{
    SetHairpins({
        {200, 190, 360, 214, 0},
        {210, 195, 370, 219, 1}, // centre half a space from the first
        {250, 190, 400, 214, 99},
        {700, 190, 860, 214, 0},
        {700, 390, 860, 414, 1}, // below the second staff
    });
    InterpretWedges();
    EXPECT_EQ(Codes(0), (std::vector<int>{0, 0}));
    EXPECT_EQ(Codes(1), (std::vector<int>{1}));
}

TEST_F(DynamicsPassesTest, DynamicsWordsAreLowerCasedAndCoded)
{
    EXPECT_EQ(DynamicCodeOfWord("mf"), 6);
    EXPECT_EQ(DynamicCodeOfWord("ppp"), 2);
    EXPECT_EQ(DynamicCodeOfWord("pppp"), 18);
    EXPECT_EQ(DynamicCodeOfWord("sfz"), 14);
    EXPECT_EQ(DynamicCodeOfWord("MF"), kUnknownDynamicWord) << "the pass lowers the case first";
    Recognised("MF", kRecogDynamics, 300, 195, 330, 215);
    Recognised("Mf", kRecogDynamics, 800, 195, 830, 215);
    Recognised("sfp", kRecogDynamics, 300, 395, 330, 415);
    Recognised("dolce", kRecogDynamics, 800, 395, 860, 415);
    InterpretDynamicWords();
    EXPECT_EQ(Codes(0), (std::vector<int>{6, 6}));
    EXPECT_EQ(Codes(1), (std::vector<int>{16, kUnknownDynamicWord}));
    const SEMDynamic& d = Staff(0, 0)->pDynamics[0];
    EXPECT_EQ(d.nC0, 160);
    EXPECT_EQ(d.nC1, 184);
}

TEST_F(DynamicsPassesTest, ADynamicsWordIsRefusedOnALineOrNearAnother)
{
    Recognised("p", kRecogDynamics, 300, 170, 315, 190);  // the bottom line runs through it
    Recognised("p", kRecogDynamics, 500, 195, 515, 215);
    Recognised("f", kRecogDynamics, 505, 200, 520, 220);  // within a space of the "p"
    Recognised("f", kRecogDynamics, 700, 390, 715, 410);  // on the next staff, far from it
    InterpretDynamicWords();
    EXPECT_EQ(Codes(0), (std::vector<int>{4}));
    EXPECT_EQ(Codes(1), (std::vector<int>{7}));
}

} // namespace
