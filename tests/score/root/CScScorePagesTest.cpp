/*
 * Tests how a score keeps and searches its pages: finding a page by point, inserting and deleting
 * pages, locating systems and bars, and changing margins or the number of systems per page. Bare
 * pages come from AddPageAt with a fixed size and position, so distances can be worked out by
 * hand, while tests that need music start from MakeNewScore. The pages-reset flag reports that the
 * set of pages has changed, and tests clear it first so that they can see which call raises it.
 */
#include "ScoreFixture.h"

#include "score/root/ScorePageLayout.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QPoint>

namespace {

// With this size a page at the origin has its centre at (1000, 1500), and pages placed 2400 apart
// leave a gap 400 wide between them.
constexpr int kWidth = 2000;
constexpr int kHeight = 3000;

// A page of the score at a place of the drawing plane; nothing on it.
CScPage* AddPageAt(CScScore* score, int x, int y)
{
    auto* page = new CScPage(score->GetPageList());
    page->SetWidth(kWidth);
    page->SetHeight(kHeight);
    page->SetOffsetPoint(x, y);
    score->AddPage(page);
    return page;
}

} // namespace

class CScScorePagesTest : public ScoreTest
{
};

TEST_F(CScScorePagesTest, PointsFindTheirPageOrTheNearestOne)
{
    CScScore score;
    CScPage* first = AddPageAt(&score, 0, 0);
    CScPage* second = AddPageAt(&score, 2400, 0);
    AddPageAt(&score, 4800, 0);

    QPoint onSecond(2500, 700);
    QPoint out;
    EXPECT_EQ(score.GetPageAtPoint(&onSecond, &out), second);
    // The output point is relative to the page found: 2500 - 2400 gives 100.
    EXPECT_EQ(out, QPoint(100, 700));
    EXPECT_EQ(score.GetNearestPage(&onSecond, &out), second);

    // Between the first two pages, as far from either centre: on no page, and the lower index wins.
    QPoint between(2200, 1500);
    EXPECT_EQ(score.GetPageAtPoint(&between, &out), nullptr);
    // The two centres lie at x 1000 and 3400, both 1200 away from 2200, so this is a true tie.
    EXPECT_EQ(score.GetNearestPage(&between, &out), first);
    EXPECT_EQ(out, QPoint(2200, 1500));
    EXPECT_EQ(score.GetNearestPageCentre(&between, &out, false), first);
    QPoint nearSecond(2300, 1500);
    EXPECT_EQ(score.GetNearestPage(&nearSecond, &out), second);
    // A point beside its nearest page is still converted to that page's coordinates, which can be
    // negative: 2300 - 2400 gives -100.
    EXPECT_EQ(out, QPoint(-100, 1500));
    EXPECT_EQ(score.HitTest(nullptr, &between), nullptr);

    // Hidden pages take no points.
    second->SetVisible(false);
    EXPECT_EQ(score.GetPageAtPoint(&onSecond, &out), nullptr);
    EXPECT_NE(score.GetNearestPage(&onSecond, &out), second);
}

TEST_F(CScScorePagesTest, NearestCentreCanSkipEmptyPages)
{
    auto score = MakeNewScore({"Flute"}, 4);
    CScPage* music = score->GetPage(0);
    music->SetOffsetPoint(0, 0);
    CScPage* userEmpty = AddPageAt(score.get(), 0, 4000);
    userEmpty->SetUserEmptyPage(true);
    CScPage* empty = AddPageAt(score.get(), 0, 8000);

    QPoint nearEmpty(500, 9000);
    QPoint out;
    // The last page has its centre at y 9500, 500 below the point, against 5500 for the page
    // before it.
    EXPECT_EQ(score->GetNearestPageCentre(&nearEmpty, &out, false), empty);
    // Skipping passes over both the page marked as empty by the user and the one that merely holds
    // nothing, so the music page at the origin is all that remains.
    EXPECT_EQ(score->GetNearestPageCentre(&nearEmpty, &out, true), music);
    EXPECT_EQ(out, QPoint(500, 9000));

    CScScore blank;
    AddPageAt(&blank, 0, 0);
    // When every page is skipped there is no fallback, and the result is null.
    EXPECT_EQ(blank.GetNearestPageCentre(&nearEmpty, &out, true), nullptr);
}

TEST_F(CScScorePagesTest, AScoreWithoutPagesAnswersItsDefaults)
{
    CScScore score;
    EXPECT_EQ(score.GetPrintWidth(), 1);
    EXPECT_EQ(score.GetMaxStaffId(), -1);
    EXPECT_EQ(score.GetSystemWithMostStaves(), nullptr);
    EXPECT_EQ(score.GetFirstPageWithSystem(), nullptr);
    EXPECT_EQ(score.GetSystemByNo(0), nullptr);
    EXPECT_EQ(score.GetPageIndexOfBar(0), -1);
    QPoint point(10, 10);
    // Without pages there is nothing to convert the point to, and a null output point is accepted.
    EXPECT_EQ(score.GetNearestPage(&point, nullptr), nullptr);
}

TEST_F(CScScorePagesTest, PagesAreInsertedWhereAsked)
{
    CScScore score;
    auto make = [&] { return new CScPage(score.GetPageList()); };
    CScPage* a = make();
    score.AddPage(a);
    // Adding the first page may already have raised the flag, so it is cleared to let the
    // insertion below prove that it raises it too.
    score.SetPagesReset(false);
    CScPage* b = make();
    // A null reference page means the front. The order grows from b, a to b, c, a, then b, d, c,
    // a, and ends as b, d, c, e, a.
    score.InsertPageBefore(nullptr, b);
    EXPECT_TRUE(score.GetPagesReset());
    CScPage* c = make();
    score.InsertPageAfter(b, c);
    CScPage* d = make();
    score.InsertPageAt(1, d);
    CScPage* e = make();
    score.InsertPageBefore(a, e);
    const CScPage* expected[] = {b, d, c, e, a};
    ASSERT_EQ(score.GetPageCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(score.GetPage(i), expected[i]) << i;
}

TEST_F(CScScorePagesTest, SystemsAndStaffNumbersAreFoundAcrossPages)
{
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QStringLiteral("P%1").arg(i);
    auto score = MakeNewScore(names, 60);
    ASSERT_GT(score->GetPageCount(), 1);

    CScPage* second = score->GetPage(1);
    CScSystem* secondPageFirst = second->GetSystemAt(0);
    const int barOnSecond = secondPageFirst->GetFirstBarNo();
    // The first bar of the second page and the bar just before it test both sides of the page
    // boundary.
    EXPECT_EQ(score->GetPageIndexOfBar(barOnSecond), 1);
    EXPECT_EQ(score->GetPageIndexOfBar(barOnSecond - 1), 0);
    EXPECT_EQ(score->GetSystemByNo(secondPageFirst->GetSystemNoInScore()), secondPageFirst);
    EXPECT_EQ(score->GetPrintWidth(), score->GetPage(0)->GetPrintWidth());
    EXPECT_EQ(score->GetFirstPageWithSystem(), score->GetPage(0));

    // Hiding a staff in one system leaves the fullest system elsewhere, and the collection skips it.
    CScSystem* first = score->GetPage(0)->GetSystemAt(0);
    const int staffNo = first->GetSystemStaffAt(3)->GetStaffNo();
    first->GetSystemStaffAt(3)->SetVisible(false);
    // The first system now shows eleven staves, and of the systems that still show twelve the
    // earliest is returned.
    EXPECT_EQ(score->GetSystemWithMostStaves(), first->GetNextSystem());
    int systems = 0;
    for (CScSystem* system = first; system; system = system->GetNextSystem())
        ++systems;
    const std::vector<CScSystemStaff*> found = score->CollectSystemStavesWithId(first, staffNo);
    EXPECT_EQ(static_cast<int>(found.size()), systems - 1);
    for (CScSystemStaff* systemStaff : found)
        EXPECT_EQ(systemStaff->GetStaff(), score->GetStaffAt(3));
    EXPECT_GE(score->GetMaxStaffId(), staffNo);
}

TEST_F(CScScorePagesTest, ShiftingMovesEverySystemStaffByItsHeight)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 4);
    CScSystemStaff* staff = score->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(1);
    const int y = staff->GetPosY();
    score->ShiftSystemStaves(true);
    // Passing true moves a staff up by its own height and false moves it down again, so the pair
    // must restore the position exactly.
    EXPECT_EQ(staff->GetPosY(), y - staff->GetStaffHeight());
    score->ShiftSystemStaves(false);
    EXPECT_EQ(staff->GetPosY(), y);
}

TEST_F(CScScorePagesTest, OnlyPagesWithNothingOnThemAreDeleted)
{
    auto score = MakeNewScore({"Flute"}, 2);
    CScPage* userEmpty = AddPageAt(score.get(), 0, 0);
    userEmpty->SetUserEmptyPage(true);
    CScPage* holding = AddPageAt(score.get(), 0, 0);
    // A page-anchored object lives in the holder bar of the page's auxiliary system.
    CScBar* holder = holding->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto* pageText = new CScObject(holder);
    holder->AddSubObject(pageText);
    AddPageAt(score.get(), 0, 0);
    ASSERT_EQ(score->GetPageCount(), 4);

    score->SetPagesReset(false);
    score->DeleteEmptyPages();
    // Of the four pages only the last, which is bare and unmarked, goes. The user's empty page
    // stays because of its mark, and the other because of the object in its holder bar.
    EXPECT_EQ(score->GetPageCount(), 3);
    EXPECT_TRUE(score->GetPagesReset());
    EXPECT_EQ(score->GetPage(1), userEmpty);
    EXPECT_EQ(score->GetPage(2), holding);

    score->SetPagesReset(false);
    score->DeleteEmptyPages();
    EXPECT_EQ(score->GetPageCount(), 3);
    // A run that finds nothing to delete must leave the flag alone.
    EXPECT_FALSE(score->GetPagesReset());
}

TEST_F(CScScorePagesTest, EvenPagesSwapTheirMarginsWhenTheFlipIsOn)
{
    auto score = MakeNewScore({"Flute"}, 2);
    CScScoreHeadSize* size = score->GetHeadSize();
    // The paper margins must differ, or a swap could not be told from no change.
    size->SetPrintPaperMarginL(20);
    size->SetPrintPaperMarginR(10);
    const int left = size->GetPageMarginL();
    const int right = size->GetPageMarginR();
    ASSERT_NE(left, right);
    for (int i = 0; i < 2; ++i)
        AddPageAt(score.get(), 0, 0);
    // Each page stores its own margins, so the new values are also written to the pages before
    // flipping is tried.
    for (int i = 0; i < 3; ++i) {
        score->GetPage(i)->SetLeftMargin(left);
        score->GetPage(i)->SetRightMargin(right);
    }
    auto* marker = new CScObject(score->GetPage(1));
    marker->SetOffsetPoint(500, 100);
    score->GetPage(1)->AddSubObject(marker);

    score->ApplyFlippedMargins();
    EXPECT_EQ(score->GetPage(0)->GetLeftMargin(), left) << "the flip is off";

    size->SetFlipOddEven(true);
    score->ApplyFlippedMargins();
    EXPECT_EQ(score->GetPage(0)->GetLeftMargin(), left);
    EXPECT_EQ(score->GetPage(0)->GetRightMargin(), right);
    // Index 1 is the second page and so an even one; indexes 0 and 2 are odd pages and keep their
    // sides.
    EXPECT_EQ(score->GetPage(1)->GetLeftMargin(), right);
    EXPECT_EQ(score->GetPage(1)->GetRightMargin(), left);
    // Objects on the page follow its left margin, which changes from left to right, so the marker
    // moves by the same difference.
    EXPECT_EQ(marker->GetPosX(), 500 - (left - right));
    EXPECT_EQ(score->GetPage(2)->GetLeftMargin(), left);
    EXPECT_EQ(score->GetPage(2)->GetRightMargin(), right);
}

TEST_F(CScScorePagesTest, RefittingBelowTheFirstIndexMakesEveryPageAutomatic)
{
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("P%1").arg(i);
    auto score = MakeNewScore(names, 40);
    ASSERT_GT(score->GetPageCount(), 2);
    // Five is just a value other than -1, so that the pages reset to automatic can be told from
    // those left alone.
    for (int i = 0; i < score->GetPageCount(); ++i)
        score->GetPage(i)->SetSystemsPerPage(5);
    score->RefitPages(1, 1, 0);
    EXPECT_EQ(score->GetPage(0)->GetSystemsPerPage(), 5) << "pages before the first index are left alone";
    for (int i = 1; i < score->GetPageCount(); ++i)
        EXPECT_EQ(score->GetPage(i)->GetSystemsPerPage(), -1) << i;

    // One system per page from the second page on: every page then holds exactly one.
    const int systemsBefore = score->GetPage(0)->GetSystemCount();
    // The last index is worked out before the call, but refitting adds pages, so the loop below
    // asks for the count again.
    score->RefitPages(1, 1, score->GetPageCount() - 1);
    EXPECT_EQ(score->GetPage(0)->GetSystemCount(), systemsBefore);
    for (int i = 1; i < score->GetPageCount(); ++i)
        EXPECT_EQ(score->GetPage(i)->GetSystemCount(), 1) << i;
    // Out-of-range indexes change nothing.
    const int pages = score->GetPageCount();
    score->RefitPages(1, pages, pages);
    score->RefitPages(1, -1, 0);
    EXPECT_EQ(score->GetPageCount(), pages);
}

TEST_F(CScScorePagesTest, ViewBarCountsAndLeftLayoutMarksFollowTheColumns)
{
    auto score = MakeNewScore({"Flute"}, 20);
    CScSystem* second = score->GetPage(0)->GetSystemAt(1);
    ASSERT_NE(second, nullptr);
    CScPartList* partList = score->GetPartList();
    // The mark sits on the last bar of the first system, and the second system then shows it at
    // its left edge.
    partList->GetGuideBarAt(second->GetFirstBarNo() - 1)->SetLayoutMarkKind(1);
    score->UpdateLeftLayoutMarks(nullptr);
    EXPECT_EQ(score->GetPage(0)->GetSystemAt(0)->GetViewLayoutMark_Left(), 0);
    EXPECT_EQ(second->GetViewLayoutMark_Left(), 1);

    score->CalcViewBarCounts(nullptr);
    for (CScSystem* system = score->GetPage(0)->GetSystemAt(0); system; system = system->GetNextSystem())
        EXPECT_EQ(system->GetViewBarCount(), system->GetBarCount());
}

TEST_F(CScScorePagesTest, MarginsChangeOnEveryPageOrTheCurrentOne)
{
    auto score = MakeNewScore({"Flute"}, 2);
    AddPageAt(score.get(), 0, 0);
    const int tops[] = {score->GetPage(0)->GetTopMargin(), score->GetPage(1)->GetTopMargin()};
    // A value of -1 keeps a margin as it is, so the tops remembered above must survive while left
    // and right change.
    score->SetPageMargins(false, 150, -1, 160, -1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(score->GetPage(i)->GetLeftMargin(), 150);
        EXPECT_EQ(score->GetPage(i)->GetRightMargin(), 160);
        EXPECT_EQ(score->GetPage(i)->GetTopMargin(), tops[i]);
    }
    score->SetCurrentPage(score->GetPage(1));
    // With the caret bar cleared, the page set on the line before decides which page counts as
    // current.
    score->SetCaretBar(nullptr);
    score->SetPageMargins(true, -1, 300, -1, -1);
    EXPECT_EQ(score->GetPage(1)->GetTopMargin(), 300);
    EXPECT_EQ(score->GetPage(0)->GetTopMargin(), tops[0]);
}
