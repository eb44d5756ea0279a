// Highlights: a frame around bars of one staff, drawn on screen only while edited, open at a system break,
// its edges the handles; the tool gives the same highlight whichever way it is dragged.
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <vector>

namespace {

// One staff of eight bars in two systems of four.
class HighlightTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        kit::BuildParts(&score, {1}, 8);
        CScPage* page = kit::AppendPage(&score);
        kit::AppendSystem(page, 4);
        kit::AppendSystem(page, 4);
    }
    CScBar* Bar(int number) { return score.GetStaffAt(0)->GetBarAt(number); }
    CScHighlightMsg* Highlight(int from, int to, int endX)
    {
        auto* highlight = new CScHighlightMsg(Bar(from));
        Bar(from)->AddSubObject(highlight);
        highlight->SetTimePosition(-1);
        highlight->AttachToBar(0, 0);
        highlight->SetInterBarNum(to - from);
        highlight->SetEndPoint(Bar(to), CMPoint(endX, 0));
        highlight->CreateAliases(false);
        return highlight;
    }
    // The piece an alias draws, four model units a pixel, the reference line at row 60.
    QImage Drawn(CScMultiBarMsgAlias* alias, bool printing = false, int shift = 0)
    {
        kit::Canvas canvas(400, 120);
        canvas.DC()->SetWindowOrg(CMPoint(40 + shift, 240));
        canvas.DC()->SetPrintingState(printing);
        alias->DrawAlias(canvas.DC(), &score);
        return canvas.Finish();
    }
    // The inked columns of one row.
    static std::vector<int> InkedColumns(const QImage& image, int row)
    {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            if (kit::IsInk(image.pixel(x, row)))
                columns.push_back(x);
        }
        return columns;
    }

    CScScore score;
};

TEST_F(HighlightTest, AOneBarHighlightIsAClosedFrameShownOnlyWhileEditedAndNeverPrinted)
{
    CScHighlightMsg* highlight = Highlight(1, 1, 200);
    CScMultiBarMsgAlias* alias = highlight->GetStartAlias();
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(kit::InkCount(Drawn(alias)), 0);
    highlight->SetEditStarted(true);
    const QImage shown = Drawn(alias);
    const QRect ink = kit::InkBounds(shown);
    // From x 0 to 200, six line spaces above the reference line to two below.
    EXPECT_NEAR(ink.left(), (0 + 40) / 4, 1);
    EXPECT_NEAR(ink.right(), (200 + 40) / 4, 1);
    EXPECT_NEAR(ink.top(), (240 - 6 * 24) / 4, 1);
    EXPECT_NEAR(ink.bottom(), (240 + 2 * 24) / 4, 1);
    // Closed: both sides are inked halfway down.
    const std::vector<int> middle = InkedColumns(shown, (240 - 2 * 24) / 4);
    ASSERT_FALSE(middle.empty());
    EXPECT_LE(middle.front(), ink.left() + 1);
    EXPECT_GE(middle.back(), ink.right() - 1);
    EXPECT_EQ(kit::InkCount(Drawn(alias, true)), 0);

    // Its step stays at the staff.
    highlight->SetStaffStep(6);
    EXPECT_EQ(highlight->GetStaffStep(), 0);
}

TEST_F(HighlightTest, AHighlightOverTwoSystemsIsOpenAtTheBreak)
{
    CScHighlightMsg* highlight = Highlight(2, 5, 150);
    highlight->SetEditStarted(true);
    const struct
    {
        int bar;
        bool leftSide;
    } pieces[] = {{2, true}, {5, false}};
    for (const auto& piece : pieces) {
        // A last piece is drawn from its system's start.
        const QImage shown = Drawn(highlight->GetAliasInBar(Bar(piece.bar)), false, piece.leftSide ? 0 : Bar(piece.bar)->GetPosX());
        const QRect ink = kit::InkBounds(shown);
        ASSERT_FALSE(ink.isEmpty()) << piece.bar;
        const std::vector<int> middle = InkedColumns(shown, (240 - 2 * 24) / 4);
        ASSERT_FALSE(middle.empty()) << piece.bar;
        // Only the closed side is inked halfway down.
        if (piece.leftSide) {
            EXPECT_LE(middle.back(), ink.left() + 2) << piece.bar;
        } else {
            EXPECT_GE(middle.front(), ink.right() - 2) << piece.bar;
        }
    }
}

TEST_F(HighlightTest, TheEdgesAreTheHandlesAndTheInsideIsNotHit)
{
    CScHighlightMsg* highlight = Highlight(1, 1, 200);
    CScMultiBarMsgAlias* alias = highlight->GetStartAlias();
    const struct
    {
        CMPoint at;
        short part;
    } cases[] = {{{0, -40}, 1}, {{200, -40}, 2}, {{100, -144}, 0}, {{100, -40}, -1}};
    for (const auto& c : cases) {
        CMPoint at = c.at;
        EXPECT_EQ(highlight->AliasHitPart(nullptr, &at, alias), c.part) << c.at.x() << ' ' << c.at.y();
    }
}

TEST_F(HighlightTest, TheToolDraggedBackwardsGivesTheSameHighlightAsForwards)
{
    CScPage* page = score.GetPage(0);
    ASSERT_NE(page, nullptr);
    CScHighlightMsg tool(page);
    tool.SetNoUndoable(true);
    score.SetEditStatusObject(&tool);
    ASSERT_TRUE(score.IsEditStatus());
    auto press = [&](int bar, int x) {
        const CMPoint p = Bar(bar)->GetPositionOnPages() - page->GetOffsetPoint() + CMPoint(x, 20);
        QPoint at(p.x(), p.y());
        tool.SetSuperObject(page);
        return tool.MouseDown(nullptr, &at, 0);
    };
    ASSERT_TRUE(press(3, 100));
    ASSERT_TRUE(tool.ExtendCreationTo(Bar(1), CMPoint(50, 30), 0));
    EXPECT_EQ(tool.GetStartBar(), Bar(1));
    const int backX = tool.GetPosX();
    EXPECT_EQ(tool.GetInterBarNum(), 2);
    const int backEnd = tool.GetEndX();
    EXPECT_EQ(tool.GetAliasCount(), 3);
    tool.FinishCreation(0, 0);

    ASSERT_TRUE(press(1, 50));
    ASSERT_TRUE(tool.ExtendCreationTo(Bar(3), CMPoint(100, 30), 0));
    EXPECT_EQ(tool.GetStartBar(), Bar(1));
    EXPECT_EQ(tool.GetPosX(), backX);
    EXPECT_EQ(tool.GetInterBarNum(), 2);
    EXPECT_EQ(tool.GetEndX(), backEnd);
    EXPECT_EQ(tool.GetPosY(), 0);
    tool.FinishCreation(0, 0);
    score.SetEditStatusObject(nullptr);
}

} // namespace
