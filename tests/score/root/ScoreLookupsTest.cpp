// Names of parts by id, the staff-name suggestions and the lyric-search marks of a score.
#include "ScoreWalksFixture.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// The application mode is shared by all tests of the process. The base fixture sets notation
// before each test, and one test here switches to scan.
class ScoreLookupsTest : public ScoreWalksTest
{
protected:
    void TearDown() override
    {
        // Runs even when an ASSERT has ended the test early, so a changed mode can't reach the
        // next test.
        ApplicationMode::Reset();
        ScoreWalksTest::TearDown();
    }
};

// Removes the higher-ranking names first and adds them back one at a time, so each expectation
// shows the new name winning over those below it.
TEST_F(ScoreLookupsTest, ADisplayNameFallsBackFromInstrumentToStaffNameToPartName)
{
    auto score = kit::MakeNewScore({"Oboe"}, 2);
    CScStaff* staff = score->GetStaffAt(0);
    CScPart* part = staff->GetPart();
    ASSERT_NE(part, nullptr);
    const int id = part->GetPartID();
    part->SetPartName(CMString(QStringLiteral(" Oboe 1 ")));
    // An instrument name of blanks counts as none. With no staff name left either, " Oboe 1 " is
    // the result, trimmed to "Oboe 1".
    part->SetInstrumentName(CMString(QStringLiteral("  ")));
    // Any staff name still present would outrank the part name. Deleting index 0 until the count
    // is zero relies on each Delete lowering the count.
    while (staff->GetStaffNameCount() > 0)
        staff->GetStaffNameAt(0)->Delete(false);
    EXPECT_EQ(score->GetPartDisplayName(id), QStringLiteral("Oboe 1"));

    // The first text is the full name and the seventh the abbreviation. The instrument name is
    // still blank here, so the full name now wins over "Oboe 1".
    CScStaffNameMsg* name = staff->AddStaffName(CMString(QStringLiteral("Oboe d'amore")), CMString(), CMString(),
                                                CMString(), 0, 0, CMString(QStringLiteral("Ob.d'a.")), 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(score->GetStaffNameOfPart(static_cast<short>(id), false), name);
    EXPECT_EQ(score->GetPartAbbreviation(id), QStringLiteral("Ob.d'a."));
    EXPECT_EQ(score->GetPartDisplayName(id), QStringLiteral("Oboe d'amore"));

    part->SetInstrumentName(CMString(QStringLiteral(" English horn ")));
    EXPECT_EQ(score->GetPartDisplayName(id), QStringLiteral("English horn"));

    // No part has this id: the text lookup answers with an empty string and the object lookup with
    // null.
    EXPECT_TRUE(score->GetPartDisplayName(id + 99).isEmpty());
    EXPECT_EQ(score->GetStaffNameOfPart(static_cast<short>(id + 99), false), nullptr);
}

TEST_F(ScoreLookupsTest, SuggestionsAreCaseSensitiveAndKeptOnce)
{
    auto score = kit::MakeNewScore({"Flute"}, 1);
    // The list is compared as a whole further down, so it must start empty.
    score->ClearStaffNameSuggestions();
    EXPECT_TRUE(score->AddStaffNameSuggestion(QStringLiteral("Vln.")));
    EXPECT_FALSE(score->AddStaffNameSuggestion(QStringLiteral("Vln.")));
    EXPECT_TRUE(score->AddStaffNameSuggestion(QStringLiteral("vln.")));
    // The replacement takes the place of the old text: "vln." stood second and "Vla." stands there
    // afterwards. When the old text is not in the list, the call returns false and "Cb." is not
    // added.
    EXPECT_TRUE(score->ReplaceStaffNameSuggestion(QStringLiteral("vln."), QStringLiteral("Vla.")));
    EXPECT_FALSE(score->ReplaceStaffNameSuggestion(QStringLiteral("Vc."), QStringLiteral("Cb.")));
    EXPECT_EQ(score->GetStaffNameSuggestions(), (QStringList{"Vln.", "Vla."}));
    EXPECT_TRUE(score->RemoveStaffNameSuggestion(QStringLiteral("Vln.")));
    EXPECT_FALSE(score->HasStaffNameSuggestion(QStringLiteral("Vln.")));
    EXPECT_FALSE(score->RemoveStaffNameSuggestion(QStringLiteral("Vln.")));
}

TEST_F(ScoreLookupsTest, OnlyAPageOfTheScoreTakesALyricSearchMark)
{
    auto score = kit::MakeNewScore({"Flute"}, 1);
    // Both scores have a page 0, so the mark must be accepted by the page object itself and not by
    // its index.
    auto other = kit::MakeNewScore({"Flute"}, 1);
    CScPage* own = score->GetPage(0);
    CScPage* foreign = other->GetPage(0);
    score->AddLyricSearchRect(own, CMRect(1, 2, 30, 40));
    score->AddLyricSearchRect(foreign, CMRect(1, 2, 30, 40));
    EXPECT_EQ(own->GetSearchLyricRectArray()->size(), 1);
    EXPECT_TRUE(foreign->GetSearchLyricRectArray()->isEmpty());
    score->ClearLyricSearchRects();
    EXPECT_TRUE(own->GetSearchLyricRectArray()->isEmpty());
}

TEST_F(ScoreLookupsTest, MergedRestBarsCountOnlyInTheScanLayout)
{
    auto score = kit::MakeNewScore({"Flute"}, 10);
    CScPartList* parts = score->GetPartList();
    parts->MakeLongRest(parts->GetGuideBarAt(2), 3, true, false);
    // These are ASSERTs because the lines below dereference the long rest.
    ASSERT_TRUE(parts->GetGuideBarAt(2)->IsLongRestBar());
    ASSERT_NE(parts->GetGuideBarAt(2)->GetLongRest(), nullptr);
    // The recognition found three printed bars merged into this rest.
    parts->GetGuideBarAt(2)->GetLongRest()->SetMergedBarCount(3);
    // The same score is counted in both modes with no rebuild between, so the mode in force at the
    // call decides the result.
    ApplicationMode::Set(ApplicationMode::kNotation);
    EXPECT_EQ(score->CountMergedRestBars(10), 0);
    ApplicationMode::Set(ApplicationMode::kScan);
    // The rest starts at column 2, before the limit of 10, and its merged count of 3 yields 2, one
    // less than the count.
    EXPECT_EQ(score->CountMergedRestBars(10), 2);
    // Only rests that start before the column count.
    EXPECT_EQ(score->CountMergedRestBars(2), 0);
}

TEST_F(ScoreLookupsTest, PlayPositionsAndColumnsAnswerEachOtherAndMinusOneOutside)
{
    auto score = kit::MakeNewScore({"Oboe"}, 4);
    CScGuideStaff* guide = score->GetPartList()->GetGuideStaff();
    // The values 1 and 2 open and close a repeat over columns 1 and 2, so these play twice and the
    // order becomes 0, 1, 2, 1, 2, 3.
    guide->GetGuideBarAt(1)->SetRepeatBarLine(1);
    guide->GetGuideBarAt(2)->SetRepeatBarLine(2);
    score->GetPlayOrderArray()->BuildPlayOrder(guide, false);
    ASSERT_EQ(score->GetPlayOrderArray()->GetEntries(), (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));

    // Column 1 plays at positions 1 and 3, and the first of them is returned. Column 3 follows the
    // repeat and so plays at position 5.
    EXPECT_EQ(score->FindPlayOrderIndex(1), 1);
    EXPECT_EQ(score->FindPlayOrderIndex(3), 5);
    EXPECT_EQ(score->FindPlayOrderIndex(4), -1);
    // Position 3 is the second pass through column 1. The six entries make 0 to 5 the valid
    // positions, so -1 and 6 lie just outside.
    EXPECT_EQ(score->GetPlayOrderBar(3), 1);
    EXPECT_EQ(score->GetPlayOrderBar(5), 3);
    EXPECT_EQ(score->GetPlayOrderBar(-1), -1);
    EXPECT_EQ(score->GetPlayOrderBar(6), -1);
    // With the order cleared, even column 0 has no position.
    score->GetPlayOrderArray()->Clear();
    EXPECT_EQ(score->FindPlayOrderIndex(0), -1);
}

TEST_F(ScoreLookupsTest, TheShownStaffNamePassesOverTheFirstSystemOfTheScore)
{
    // Forty bars are meant to fill more than one system on the first page; the ASSERT below stops
    // the test if the layout no longer does so.
    auto score = kit::MakeNewScore({"Flute", "Oboe"}, 40);
    CScPage* first = score->GetPage(0);
    ASSERT_GT(first->GetSystemCount(), 1) << "the name is looked for in later systems";
    CScStaff* oboe = score->GetStaffAt(1);
    // The lookup takes a staff number, not an index, so the number is read from the system staff,
    // which is then checked to belong to the oboe.
    const int staffNo = first->GetSystemAt(0)->GetSystemStaffAt(1)->GetStaffNo();
    ASSERT_EQ(first->GetSystemAt(0)->GetSystemStaffAt(1)->GetStaff(), oboe);
    if (oboe->GetStaffNameCount() == 0)
        oboe->AddStaffName(CMString(QStringLiteral("Oboe")), CMString(), CMString(), CMString(), 2, 0,
                           CMString(QStringLiteral("Ob.")), 0);
    // A later system shows the staff, so the abbreviation is expected, not the full name.
    EXPECT_EQ(QString(score->GetShownStaffNameText(staffNo)), QStringLiteral("Ob."));

    // Hidden everywhere but in the first system, the staff shows no name.
    for (int p = 0; p < score->GetPageCount(); ++p) {
        for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s) {
            if (p > 0 || s > 0)
                score->GetPage(p)->GetSystemAt(s)->GetSystemStaffAt(1)->SetVisible(false);
        }
    }
    // The staff is still visible in the very first system, so an empty text proves that this
    // system is not used as a fallback.
    EXPECT_TRUE(QString(score->GetShownStaffNameText(staffNo)).isEmpty());
}

// New and re-styled texts take the look of their kind: the headings, the lyrics, the bar numbers and the
// rehearsal marks have their own, every other kind the common text's.
TEST_F(ScoreLookupsTest, EachTextKindTakesTheGlobalLookOfItsKind)
{
    CScScore score;
    CScScoreHeadFont* fonts = score.GetHeadFont();
    const struct
    {
        int textKind;
        CScScoreHeadFont::GlobalKind global;
    } cases[] = {
        {0, CScScoreHeadFont::kGlobalCommon},       {1, CScScoreHeadFont::kGlobalCommon},
        {3, CScScoreHeadFont::kGlobalTitle},        {4, CScScoreHeadFont::kGlobalSubTitle},
        {7, CScScoreHeadFont::kGlobalComposer},     {9, CScScoreHeadFont::kGlobalLyric},
        {10, CScScoreHeadFont::kGlobalBarNumber},   {11, CScScoreHeadFont::kGlobalRehearsalMark},
        {12, CScScoreHeadFont::kGlobalCommon},      {255, CScScoreHeadFont::kGlobalCommon},
    };
    // Expected looks come from the same score's head fonts, so the test fixes which look a kind
    // takes without depending on actual font values.
    for (const auto& c : cases)
        EXPECT_EQ(score.GetGlobalFontPropertiesOfTextKind(c.textKind), fonts->GetGlobalFontProperties(c.global))
            << c.textKind;
}

TEST_F(ScoreLookupsTest, TheLastClickIsKeptAsGiven)
{
    CScScore score;
    // A negative position must come back unchanged, neither clamped to zero nor taken as unset.
    score.SetLastClickX(-37);
    EXPECT_EQ(score.GetLastClickX(), -37);
}

} // namespace
