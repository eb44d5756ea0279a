// Parts from the page's braces: the staves a brace joins on the first page are one part, and every later
// system, on that page or the next, puts its braced staves into that part's staves again.

#include "BuilderFixture.h"

#include "recognition/builder/PageBuilder.h"
#include "recognition/engine/RecognizePage.h"

#include <vector>

namespace {

using BracedPartsTest = BuilderTest;

constexpr int kClefG = 0;
constexpr int kClefF = 1;

struct PrintedStaff
{
    int top;
    int clefShape;
};

struct PrintedSystem
{
    std::vector<PrintedStaff> staves;
    int braceFirst; // the staves (within the system) the brace and the joined bar lines reach; -1 none
    int braceLast;
};

// One engine page of the systems and what the engine found at their left edges, built into the score as
// the run builds a recognised page: through the engine's lists, with no text read.
void BuildPage(CScScore* score, const std::vector<PrintedSystem>& systems)
{
    semkit::SemTree tree(BuilderTest::kEngineHeight, BuilderTest::kImageHeight, kPageSpacing);
    RecognizePageResult lists;
    for (size_t s = 0; s < systems.size(); ++s) {
        const PrintedSystem& printed = systems[s];
        const int top = printed.staves.front().top;
        const int system = tree.AddSystem(top, 40, 400, printed.staves.back().top - top + 64);
        for (const PrintedStaff& staff : printed.staves) {
            const int k = tree.AddStaff(system, staff.top, BuilderTest::kStaffSize);
            tree.AddBar(system, k, {semkit::Clef(45, staff.clefShape), semkit::Barline(200)});
            tree.AddBar(system, k, {semkit::Barline(400)});
            RecognizedStaff engineStaff;
            engineStaff.nSystem = static_cast<int>(s);
            engineStaff.nLeft = 160;
            engineStaff.nRight = 1760;
            lists.staffData.staves.push_back(engineStaff);
        }
        if (printed.braceFirst >= 0) {
            lists.staffConnections.push_back(RecognizedStaffConnection{
                static_cast<int>(s), 0, true, printed.braceFirst, printed.braceLast});
            lists.staffConnections.push_back(RecognizedStaffConnection{
                static_cast<int>(s), 1, false, printed.braceFirst, printed.braceLast});
        }
    }
    OcrPageBuildInput input;
    input.pResult = tree.Finish();
    input.bNewScore = score->GetPageCount() == 0;
    input.bTextRecognition = false;
    input.pStaffData = &lists.staffData;
    input.pEngineLists = &lists;
    std::vector<int> widths;
    std::vector<int> heights;
    ASSERT_TRUE(BuildOcrPage(score, input, &widths, &heights));
}

// A song: the voice alone, the piano's two hands under a brace.
const PrintedSystem kSongSystem[] = {
    {{{100, kClefG}, {170, kClefG}, {230, kClefF}}, 1, 2},
    {{{450, kClefG}, {520, kClefG}, {580, kClefF}}, 1, 2},
};

TEST_F(BracedPartsTest, ThePianosBracedStavesAreOnePartOfTwoStavesAndTheVoiceAPartOfItsOwn)
{
    BuildPage(score.get(), {kSongSystem[0], kSongSystem[1]});

    CScPartList* parts = score->GetPartList();
    ASSERT_EQ(parts->GetPartCount(), 2);
    ASSERT_EQ(score->GetStaffCount(), 3);
    CScPart* voice = parts->GetPartAt(0);
    CScPart* piano = parts->GetPartAt(1);
    ASSERT_EQ(voice->GetStaffCount(), 1);
    ASSERT_EQ(piano->GetStaffCount(), 2);
    EXPECT_EQ(piano->GetStaffAt(0), score->GetStaffAt(1));
    EXPECT_EQ(piano->GetStaffAt(1), score->GetStaffAt(2));
    // No name was read: the parts keep the builder's own name.
    EXPECT_EQ(voice->GetPartName(), QStringLiteral("Piano"));
    EXPECT_EQ(piano->GetPartName(), QStringLiteral("Piano"));
    // The brace (connection 2) and the joined bar lines (connection 0) reach from the upper to the lower
    // hand.
    EXPECT_EQ(piano->GetStaffAt(0)->GetConnection(2), CScStaff::kConnectStart);
    EXPECT_EQ(piano->GetStaffAt(1)->GetConnection(2), CScStaff::kConnectStop);
    EXPECT_EQ(piano->GetStaffAt(0)->GetConnection(0), CScStaff::kConnectStart);
    EXPECT_EQ(voice->GetStaffAt(0)->GetConnection(2), CScStaff::kConnectNone);
    // Both systems show all three staves, the piano's in its own two slots.
    for (int s = 0; s < 2; ++s) {
        CScSystem* system = score->GetPage(0)->GetSystemAt(s);
        ASSERT_EQ(system->GetSystemStaffCount(), 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(system->GetSystemStaffAt(k)->IsVisible()) << s << " " << k;
        EXPECT_EQ(system->GetSystemStaffAt(1)->GetStaff()->GetPart(), piano);
    }
}

TEST_F(BracedPartsTest, ALaterSystemThatPrintsThePianoAloneGivesItsBracedStavesToThePianoPart)
{
    BuildPage(score.get(), {kSongSystem[0], kSongSystem[1]});
    // The next page: a piano interlude while the voice rests, then the song again.
    BuildPage(score.get(), {{{{100, kClefG}, {160, kClefF}}, 0, 1}, kSongSystem[1]});

    ASSERT_EQ(score->GetPartList()->GetPartCount(), 2);
    ASSERT_EQ(score->GetStaffCount(), 3);
    ASSERT_EQ(score->GetPageCount(), 2);
    CScSystem* interlude = score->GetPage(1)->GetSystemAt(0);
    ASSERT_EQ(interlude->GetSystemStaffCount(), 3);
    EXPECT_FALSE(interlude->GetSystemStaffAt(0)->IsVisible()) << "the voice's slot is empty";
    EXPECT_TRUE(interlude->GetSystemStaffAt(1)->IsVisible());
    EXPECT_TRUE(interlude->GetSystemStaffAt(2)->IsVisible());
    EXPECT_LT(interlude->GetSystemStaffAt(1)->GetPosY(), interlude->GetSystemStaffAt(2)->GetPosY());
    CScSystem* song = score->GetPage(1)->GetSystemAt(1);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(song->GetSystemStaffAt(k)->IsVisible()) << k;
}

TEST(StaffPairLinks, ConnectionsGiveEveryNeighbourPairInsideThemItsKindAndJoin)
{
    SemPageServices services;
    // Two systems of three staves: page staves 0-2 and 3-5.
    for (int s = 0; s < 6; ++s) {
        RecognizedStaff staff;
        staff.nSystem = s / 3;
        services.staffData.staves.push_back(staff);
    }
    services.staffConnections = {
        SemStaffConnection{0, 0, 1, 0, 2}, // bar lines through the whole first system
        SemStaffConnection{0, 1, 0, 1, 2}, // a brace over its lower two staves
        SemStaffConnection{1, 2, 0, 0, 1}, // a bracket over the second system's upper two
        SemStaffConnection{1, 1, 0, 2, 5}, // reaching past the system's staves
    };
    AddStaffPairLinks(&services);
    struct Pair
    {
        int a, b, bracket;
        bool joined;
    };
    const Pair kPairs[] = {
        {0, 1, 0, true}, {1, 2, 1, true}, {3, 4, 2, false}, {4, 5, 0, false}, {2, 3, 0, false},
    };
    for (const Pair& pair : kPairs) {
        EXPECT_EQ(services.GetStaffPairBracket(pair.a, pair.b), pair.bracket) << pair.a << "|" << pair.b;
        EXPECT_EQ(services.AreStavesBarlineJoined(pair.a, pair.b), pair.joined) << pair.a << "|" << pair.b;
    }
}

} // namespace
