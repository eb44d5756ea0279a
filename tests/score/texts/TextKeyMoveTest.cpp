// The arrow keys move a selected text: a page's or a bar's text by the step the key gives, a column's text
// (a title) only up and down; one undo takes the move back.
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test takes a fresh one-staff score, puts a text into it, sends key moves as steps of their
// own and compares where the text stands before the move, after it and after one Undo. Positions
// are mostly read on the pages, so texts held by a page and by a bar can be judged by the same
// sums.
class TextKeyMoveTest : public kit::ScoreTest
{
protected:
    // A fatal assertion here keeps the test body from running, so the tests use m_score and m_page
    // without checking them again.
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        ASSERT_TRUE(m_score);
        m_page = m_score->GetFirstPageWithSystem();
        ASSERT_NE(m_page, nullptr);
    }
    // Links the text both ways, since it has to know its holder and the holder has to list it. The
    // place is an offset from the holder, not a position on the page: (60, -300) in a bar lies
    // above that bar's origin.
    CScTextMsg* MakeText(CScObjectList* holder, CMPoint place, unsigned char kind)
    {
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Liberation Sans"));
        font.nSize = 14;
        auto* text = CScTextMsg::CreateFromString(QStringLiteral("dolce"), font);
        text->SetKind(kind);
        text->SetSuperObject(holder);
        holder->AddSubObject(text);
        text->SetOffsetPoint(place);
        text->SetWidth(400);
        text->SetHeight(120);
        return text;
    }
    // One key press as the score view sends it: the text's attribute in a step of its own.
    void Press(CScTextMsg* text, int code, int distance)
    {
        CMString name(QStringLiteral("Move"));
        // A failed assertion leaves only this helper; the calling test goes on and then fails on
        // the positions as well.
        ASSERT_TRUE(CScActionProcess::StartProcess(code, m_score.get(), &name, true));
        CMPtrArray results;
        // The request only points at the result array, so the array has to outlive the
        // SetAttribute call. The distance is signed: negative is left for OffX and up for OffY.
        CScMoveRequest request{&results, distance, CMPoint()};
        EXPECT_EQ(text->SetAttribute(code, 0, &request), 0);
        // Closes the step, so that the caller's Undo finds the whole key press as one finished
        // step.
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }

    std::unique_ptr<CScScore> m_score;
    // Borrowed from m_score, which owns the page; it must not be used once the score is gone.
    CScPage* m_page = nullptr;
};

TEST_F(TextKeyMoveTest, ArrowKeysMoveATextOfThePageOrOfABar)
{
    struct Case
    {
        const char* name;
        bool inBar;
        int code;
        int distance;
        CMPoint shift; // on the pages
    };
    const Case cases[] = {
        {"page text right", false, MakeActionCode("OffX"), 8, CMPoint(8, 0)},
        {"page text up", false, MakeActionCode("OffY"), -12, CMPoint(0, -12)},
        {"bar text left", true, MakeActionCode("OffX"), -8, CMPoint(-8, 0)},
        {"bar text down", true, MakeActionCode("OffY"), 12, CMPoint(0, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both branches are cast to the shared base because the conditional operator needs one
        // common type.
        CScObjectList* holder = c.inBar ? static_cast<CScObjectList*>(m_score->GetStaffAt(0)->GetBarAt(1))
                                        : static_cast<CScObjectList*>(m_page);
        CScTextMsg* text = MakeText(holder, c.inBar ? CMPoint(60, -300) : CMPoint(900, 700),
                                    c.inBar ? CScTextMsg::kKindExpression : CScTextMsg::kKindCommon);
        // The keys move what is selected.
        m_score->GetSelect()->AddSelectObject(text, false);
        // Drops the steps recorded while the text was set up, so that the Undo below can only take
        // back the key press.
        m_score->GetActionManager()->Reset();
        const CMPoint before = GetPositionOnPages(text);
        Press(text, c.code, c.distance);
        EXPECT_EQ(GetPositionOnPages(text), before + c.shift);
        m_score->GetActionManager()->Undo();
        EXPECT_EQ(GetPositionOnPages(text), before);
        // The selection is emptied before its text leaves the holder. Otherwise the next case
        // would start with this text still selected.
        m_score->GetSelect()->ClearSelection(false);
        text->SetNoUndoable(true);
        holder->RemoveSubObject(text, true);
    }
}

// A comment hangs at a time of its bar: a key that moves it over the next bar takes it there in the main
// score; a part score only shifts its copy beside its time; a page's comment just moves.
TEST_F(TextKeyMoveTest, AnArrowKeyTakesABarsCommentToTheBarItIsMovedOverExceptInAPartScore)
{
    CScPartScore* part = m_score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(1);
    CScBar* next = m_score->GetStaffAt(0)->GetBarAt(2);
    // The distance below is purely horizontal, so it leads from one bar to the other only if both
    // stand at the same height.
    ASSERT_EQ(bar->GetPositionOnPages().y(), next->GetPositionOnPages().y()) << "one system";
    // Moving by the distance between the two origins keeps the place within the bar: a comment 20
    // right of bar 1's origin ends 20 right of bar 2's.
    const int across = next->GetPositionOnPages().x() - bar->GetPositionOnPages().x();

    // In the main score.
    CScTextMsg* comment = MakeText(bar, CMPoint(20, -300), CScTextMsg::kKindHilite);
    m_score->GetSelect()->AddSelectObject(comment, false);
    m_score->GetActionManager()->Reset();
    const CMPoint before = GetPositionOnPages(comment);
    Press(comment, MakeActionCode("OffX"), across);
    // The old comment is marked deleted, not freed, so the pointer can still be asked here and the
    // Undo below can bring the same object back.
    EXPECT_TRUE(comment->IsDeleted());
    auto* moved = qobject_cast<CScTextMsg*>(next->FindSubObject(ScKind::kText));
    ASSERT_NE(moved, nullptr) << "made again in the next bar";
    EXPECT_EQ(moved->GetKind(), CScTextMsg::kKindHilite);
    EXPECT_EQ(GetPositionOnPages(moved).x(), before.x() + across);
    m_score->GetActionManager()->Undo();
    EXPECT_FALSE(comment->IsDeleted());
    // Undo has to do both halves: revive the old comment and take the new one out of the next bar.
    // One half alone would leave two comments or none.
    EXPECT_EQ(next->FindSubObject(ScKind::kText), nullptr);
    EXPECT_EQ(GetPositionOnPages(comment), before);
    m_score->GetSelect()->ClearSelection(false);

    // In the part score, right and down.
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(1);
    CScTextMsg* partComment = MakeText(partBar, CMPoint(20, -300), CScTextMsg::kKindHilite);
    const CMPoint partBefore = GetPositionOnPages(partComment);
    // These two offsets are what a move in a part score changes. They are read first because the
    // checks below are relative to them.
    const short slice = partComment->GetTimeSliceOffsetX();
    const short step = partComment->GetStaffStepOffsetY();
    CMString name(QStringLiteral("Move"));
    // Press cannot be used here, as it opens its step on the main score; these steps have to be
    // opened on the part.
    for (const auto& [code, distance] : {std::pair<int, int>{MakeActionCode("OffX"), across},
                                         std::pair<int, int>{MakeActionCode("OffY"), 12}}) {
        ASSERT_TRUE(CScActionProcess::StartProcess(code, part, &name, true));
        CMPtrArray results;
        CScMoveRequest request{&results, distance, CMPoint()};
        EXPECT_EQ(partComment->SetAttribute(code, 0, &request), 0);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }
    EXPECT_FALSE(partComment->IsDeleted());
    EXPECT_EQ(partComment->GetSuperObject(), partBar) << "a part score keeps it at its time";
    EXPECT_EQ(partComment->GetTimeSliceOffsetX(), slice + across);
    EXPECT_EQ(partComment->GetStaffStepOffsetY(), step + 12);
    // The two moves add up: the first gives (across, 0), the second (0, 12).
    EXPECT_EQ(GetPositionOnPages(partComment), partBefore + CMPoint(across, 12));

    // On the page.
    CScTextMsg* pageComment = MakeText(m_page, CMPoint(900, 700), CScTextMsg::kKindHilite);
    m_score->GetSelect()->AddSelectObject(pageComment, false);
    const CMPoint pageBefore = GetPositionOnPages(pageComment);
    Press(pageComment, MakeActionCode("OffX"), across);
    EXPECT_EQ(pageComment->GetSuperObject(), m_page);
    EXPECT_EQ(GetPositionOnPages(pageComment), pageBefore + CMPoint(across, 0));
}

TEST_F(TextKeyMoveTest, AColumnsTextMovesOnlyUpAndDown)
{
    CScGuideBar* column = m_score->GetStaffAt(0)->GetBarAt(0)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Liberation Sans"));
    font.nSize = 20;
    CScTextMsg* title = CScTextMsg::MakeTextMsg(column, QStringList{QStringLiteral("Sonatina")}, font,
                                                CScTextMsg::kKindTitle);
    ASSERT_NE(title, nullptr);
    // Without this, the Undo at the end could reach back to the making of the title.
    m_score->GetActionManager()->Reset();
    const int x = title->GetPosX();
    const int y = title->GetPosY();
    // Press also expects SetAttribute to return 0, so the sideways key is accepted and simply has
    // no effect.
    Press(title, MakeActionCode("OffX"), 40);
    EXPECT_EQ(title->GetPosX(), x) << "a title stays centred";
    Press(title, MakeActionCode("OffY"), 40);
    EXPECT_EQ(title->GetPosX(), x);
    // The move may be off by one unit, but the Undo below has to restore the stored value exactly.
    EXPECT_NEAR(title->GetPosY(), y + 40, 1);
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(title->GetPosY(), y);
}

} // namespace

namespace {

// A comment of a part score belongs to the main score's bar and time: its top-left corner dragged past the
// opposite one leaves it at its time, shifted beside it, with a frame of positive size where the drag put it.
TEST_F(TextKeyMoveTest, APartScoresCommentResizedByItsTopLeftCornerKeepsItsTime)
{
    CScPartScore* part = m_score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(0);
    CScTextMsg* comment = MakeText(partBar, CMPoint(20, -300), CScTextMsg::kKindHilite);
    // The drag needs the current layout: a text in the old one has no corners to take hold of.
    comment->SetOlded(false);
    // Narrower than the 300 units of the drag, so that the corner really passes the right edge.
    // The height stays at MakeText's 120.
    comment->SetWidth(200);
    comment->SetTimePosition(960);
    comment->SetTimeSliceOffsetX(0);
    const short time = comment->GetTimePosition();
    CScSelect* select = part->GetSelect();
    select->AddSelectObject(comment, false);
    const CMPoint origin = GetPositionOnPages(comment);
    QPoint press(origin.x(), origin.y());
    ASSERT_TRUE(select->MouseDown(nullptr, &press, 0));
    // Part 1 is the top-left corner. Had the press taken the text as a whole, the drag would move
    // it instead of resizing it.
    ASSERT_EQ(comment->GetHitPartID(), 1);
    QPoint to(origin.x() + 300, origin.y() + 20);
    select->MouseMove(nullptr, &to, 0);
    ASSERT_NE(select->GetPrototype(), nullptr);
    select->MouseUp(nullptr, &to, 0);
    EXPECT_EQ(comment->GetSuperObject(), partBar);
    EXPECT_FALSE(comment->IsDeleted());
    EXPECT_EQ(comment->GetTimePosition(), time) << "the comment stays at its time";
    // The left edge goes from 0 to 300, past the right edge at 200, so the frame now spans 200 to
    // 300 and is 100 wide. The top goes from 0 to 20, which leaves 120 - 20 = 100 of the height.
    // The new top-left corner is therefore (200, 20) from the old one.
    EXPECT_EQ(comment->GetWidth(), 100);
    EXPECT_EQ(comment->GetHeight(), 100);
    EXPECT_EQ(GetPositionOnPages(comment), origin + CMPoint(200, 20));
}

} // namespace
