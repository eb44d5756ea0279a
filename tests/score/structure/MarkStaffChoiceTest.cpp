// Which staff a mark between two staves belongs to: under a staff of its own system it is that staff's, but
// printed over a system's top staff it is the top staff's, not the last staff of the system above.

#include "StructureFixture.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

namespace {

using namespace kit;

// A piano part of two staves, eight bars: one page of two systems of four bars each.
class MarkStaffChoiceTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        BuildParts(&score, {2}, 8);
        page = AppendPage(&score);
        AppendSystem(page, 4);
        AppendSystem(page, 4);
        staves = AllStaves(&score);
    }
    CScBar* Bar(int staff, int number) { return staves[staff]->GetBarAt(number); }
    int Space(CScBar* bar) { return bar->GetSuperSystemStaff()->GetStaffHeightPt(); }
    // The bar the page gives a point for a mark that keeps to the staff above it where it may.
    CScBar* BarOfMark(int x, int y)
    {
        CMPoint point(x, y);
        CMPoint local;
        return page->FindBarAtPoint(&point, &local, false, true);
    }

    CScScore score;
    CScPage* page = nullptr;
    QVector<CScStaff*> staves;
};

TEST_F(MarkStaffChoiceTest, AMarkOverASystemsTopStaffIsThatStaffsAndAMarkUnderAStaffStaysWithIt)
{
    CScBar* lowerOfFirst = Bar(1, 1);
    CScBar* upperOfSecond = Bar(0, 5);
    ASSERT_NE(lowerOfFirst->GetSuperSystemStaff()->GetSystem(), upperOfSecond->GetSuperSystemStaff()->GetSystem());
    const CMPoint firstBottom = CScPage::GetBarOriginOnPage(lowerOfFirst);
    const CMPoint secondOrigin = CScPage::GetBarOriginOnPage(upperOfSecond);
    const int space = Space(upperOfSecond);
    ASSERT_GT(space, 0);
    const int secondTop = secondOrigin.y() - 4 * space;
    // The gap between the systems must leave room for a mark nearer either staff.
    ASSERT_GT(secondTop - firstBottom.y(), 4 * space);
    const int x = CScPage::GetBarOriginOnPage(Bar(1, 1)).x() + 10;
    const int xSecond = secondOrigin.x() + 10;

    // A dynamic one space over the second system's top line belongs to that staff.
    EXPECT_EQ(BarOfMark(xSecond, secondTop - space), upperOfSecond);
    // One a space under the first system's bottom line stays with it, as a lyric under its staff does.
    EXPECT_EQ(BarOfMark(x, firstBottom.y() + space), lowerOfFirst);

    // Within a system a mark between the staves is the upper staff's even nearer the lower one.
    CScBar* upper = Bar(0, 1);
    const int upperBottom = CScPage::GetBarOriginOnPage(upper).y();
    const int lowerTop = firstBottom.y() - 4 * Space(lowerOfFirst);
    ASSERT_GT(lowerTop, upperBottom);
    EXPECT_EQ(BarOfMark(x, lowerTop - (lowerTop - upperBottom) / 4), upper);

    // The rule itself: the system decides, and across systems the nearer staff.
    EXPECT_TRUE(CScPage::BelongsToStaffAbove(true, 100, 10));
    EXPECT_FALSE(CScPage::BelongsToStaffAbove(false, 100, 10));
    EXPECT_TRUE(CScPage::BelongsToStaffAbove(false, 10, 100));
}

} // namespace
