/*
 * Lays out new scores and checks that pages, systems, system staves and bars agree with each
 * other. Most tests get a finished score from MakeNewScore and then follow the GetNextSystem
 * chain, which runs across pages, while adding up bar counts to prove that no bar is missing,
 * repeated or out of order. Later tests change a finished layout and run the layout functions
 * again. There ReflowSystems divides bars among systems, and FitPagesFrom then divides systems
 * among pages.
 */
#include "ScoreFixture.h"

#include "score/root/ScorePageLayout.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// Adds up the bar counts of the systems on every page. The total reveals lost or repeated bars but
// not a wrong order, so the tests also walk the systems and compare first bar numbers.
int ShownBars(CScScore* score)
{
    int bars = 0;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s)
            bars += score->GetPage(p)->GetSystemAt(s)->GetBarCount();
    }
    return bars;
}

} // namespace

class CScScoreNewScoreTest : public ScoreTest
{
};

TEST_F(CScScoreNewScoreTest, FourPartsOnA4HaveTheirFirstPageSystemsStavesAndBars)
{
    auto score = MakeNewScore({"Flute", "Oboe", "Violin", "Cello"}, 16);

    ASSERT_GE(score->GetPageCount(), 1);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetWidth(), score->GetHeadSize()->GetPageWidth());
    EXPECT_EQ(page->GetHeight(), score->GetHeadSize()->GetPageHeight());
    ASSERT_GE(page->GetSystemCount(), 1);
    CScSystem* first = page->GetSystemAt(0);
    // The first system is indented by one extra left margin, while its right edge still meets the
    // right margin, so its width has to shrink by the indent.
    EXPECT_EQ(first->GetPosX(), 2 * page->GetLeftMargin());
    EXPECT_EQ(first->GetPosX() + first->GetWidth(), page->GetWidth() - page->GetRightMargin());

    // Every bar is shown once, in order, by systems of four system staves, one per staff.
    EXPECT_EQ(ShownBars(score.get()), 16);
    int expectedFirst = 0;
    // The running sum of bar counts must equal the first bar number of the next system; a gap or
    // an overlap between two systems breaks the equality at once.
    for (CScSystem* system = first; system; system = system->GetNextSystem()) {
        EXPECT_EQ(system->GetFirstBarNo(), expectedFirst);
        expectedFirst += system->GetBarCount();
        ASSERT_EQ(system->GetSystemStaffCount(), 4);
        for (int k = 0; k < 4; ++k) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
            EXPECT_EQ(systemStaff->GetStaff(), score->GetStaffAt(k));
            for (int b = 0; b < system->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                ASSERT_NE(bar, nullptr);
                // Staff and system staff refer to the same bar object. The staff counts through
                // the whole score and the system staff from its own start, so the system's first
                // bar number is the offset between the two.
                EXPECT_EQ(bar, score->GetStaffAt(k)->GetBarAt(system->GetFirstBarNo() + b));
                EXPECT_EQ(bar->GetSuperSystemStaff(), systemStaff);
            }
        }
    }
    ASSERT_GT(page->GetSystemCount(), 1) << "16 bars do not fit into one A4 system";
    EXPECT_EQ(score->GetBarCount(), 16);

    // The last bar of every staff closes with the final bar line, and only it.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(score->GetStaffAt(k)->GetBarAt(15)->GetEndBarLineKind(), 4);
        EXPECT_NE(score->GetStaffAt(k)->GetBarAt(14)->GetEndBarLineKind(), 4);
    }
    EXPECT_EQ(score->GetSettedCaretBar(), score->GetStaffAt(0)->GetBarAt(0));
    EXPECT_EQ(score->GetHeadInfo()->GetTitle(), QStringLiteral("Sonata"));
    EXPECT_TRUE(score->GetPagesReset());
}

TEST_F(CScScoreNewScoreTest, ZeroBarsMakeAFirstPageWithoutSystem)
{
    auto score = MakeNewScore({"Piano"}, 0);
    ASSERT_EQ(score->GetPageCount(), 1);
    EXPECT_EQ(score->GetPage(0)->GetSystemCount(), 0);
    EXPECT_EQ(score->GetBarCount(), 0);
}

TEST_F(CScScoreNewScoreTest, ATitlePageComesFirstAndStaysEmpty)
{
    CScScore prepared;
    prepared.GetPartList()->AddPart();
    CScScore score;
    // The part list comes from another score, which is declared first and therefore destroyed
    // last. The flag asks for the title page, and the four bars must all land on the page behind
    // it.
    score.InitializeScore(prepared.GetPartList(), nullptr, nullptr, true, 4);
    ASSERT_EQ(score.GetPageCount(), 2);
    EXPECT_TRUE(score.GetPage(0)->IsUserEmptyPage());
    EXPECT_EQ(score.GetPage(0)->GetSystemCount(), 0);
    EXPECT_EQ(score.GetPage(1)->GetSystemAt(0)->GetBarCount(), 4);
    EXPECT_EQ(score.GetSettedCaretBar(), score.GetStaffAt(0)->GetBarAt(0));
}

TEST_F(CScScoreNewScoreTest, ManyBarsOfManyStavesFlowOverPagesInOrder)
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("Part %1").arg(i + 1);
    auto score = MakeNewScore(names, 120);

    EXPECT_EQ(ShownBars(score.get()), 120);
    EXPECT_GT(score->GetPageCount(), 1);
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        ASSERT_GE(page->GetSystemCount(), 1) << "page " << p << " was left empty";
        // A page holds more than one system only when they fit above its bottom margin.
        CScSystem* last = page->GetSystemAt(page->GetSystemCount() - 1);
        // A page with a single system is exempt, because a system too tall for the page still has
        // to be placed somewhere.
        if (page->GetSystemCount() > 1) {
            EXPECT_LE(last->GetPosY() + last->GetHeight(), page->GetHeight() - page->GetBottomMargin());
        }
    }
    int expectedFirst = 0;
    for (CScSystem* system = score->GetPage(0)->GetSystemAt(0); system; system = system->GetNextSystem()) {
        EXPECT_EQ(system->GetFirstBarNo(), expectedFirst);
        expectedFirst += system->GetBarCount();
    }
    // Comparing first bar numbers cannot notice a chain that stops early, so the final sum is
    // checked as well.
    EXPECT_EQ(expectedFirst, 120);
}

TEST_F(CScScoreNewScoreTest, BreakMarksEndSystemsAndPages)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 30);
    CScPartList* partList = score->GetPartList();
    partList->GetGuideBarAt(2)->SetLayoutMarkKind(1); // system break after bar 3
    partList->GetGuideBarAt(9)->SetLayoutMarkKind(2); // page break after bar 10
    CScPage* first = score->GetPage(0);
    // The score was laid out before the marks were set, so bars are divided among systems again
    // first, and the resulting systems are then spread over pages.
    ReflowSystems(first, first->GetSystemAt(0), 1, 1, true, -1, true);
    score->FitPagesFrom(nullptr, true, -1, true, true, true);

    CScSystem* system = first->GetSystemAt(0);
    EXPECT_EQ(system->GetBarCount(), 3);
    EXPECT_EQ(system->GetNextSystem()->GetFirstBarNo(), 3);
    // Bar 11 opens the second page.
    ASSERT_GE(score->GetPageCount(), 2);
    EXPECT_EQ(score->GetPage(1)->GetSystemAt(0)->GetFirstBarNo(), 10);
    // Guide bar indexes start at 0: the mark at index 9 closes the page after ten bars, three in
    // the first system and seven in those that follow.
    EXPECT_EQ(first->GetBarCount(), 10);
    EXPECT_EQ(ShownBars(score.get()), 30);
}

TEST_F(CScScoreNewScoreTest, FittingFromAnythingButAPageOrSystemChangesNothing)
{
    auto score = MakeNewScore({"Flute"}, 30);
    CScPage* first = score->GetPage(0);
    ASSERT_EQ(score->GetPageCount(), 1);
    // Every system but the first moved by hand to a second page, where fitting would pull them back.
    auto* second = new CScPage(score->GetPageList());
    score->InsertPageAfter(first, second);
    while (first->GetSystemCount() > 1) {
        CScSystem* last = first->GetSystemAt(first->GetSystemCount() - 1);
        // The system is used again on the next line, so it is taken out without being destroyed.
        first->RemoveSubObject(last, false);
        // Systems are taken from the end and put in front, so their order survives: removing 3, 2,
        // 1 in turn leaves 1, 2, 3 on the second page.
        second->InsertSubObjectAt(0, last);
    }
    const int moved = second->GetSystemCount();
    ASSERT_GT(moved, 0);

    // A bar is neither page nor system, so this call must leave the split as it is. The same
    // arguments with a page below then show that there really was something to fit.
    score->FitPagesFrom(score->GetStaffAt(0)->GetBarAt(0), true, -1, true, true, true);
    EXPECT_EQ(first->GetSystemCount(), 1);
    EXPECT_EQ(second->GetSystemCount(), moved);

    score->FitPagesFrom(first, true, -1, true, true, true);
    EXPECT_EQ(first->GetSystemCount(), moved + 1);
    EXPECT_EQ(score->GetPageCount(), 1) << "the emptied page is deleted";
}
