// Staff graphic lines: the stream form, the insertion drag in either direction (level with the rule-13
// modifiers), the handles dragged past each other swapping the ends (as glissandi and highlights do), and the
// line drawn across a break.
#include "EightBarLineTest.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/KindCode.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/spanners/CScStaffGraphicLineMsg.h"

#include <functional>
#include <string>
#include <vector>

#include <Qt>

namespace {

using StaffGraphicLineTest = kit::EightBarLineTest;

TEST_F(StaffGraphicLineTest, ANewLineWritesNoTagOfItsOwnAndKeepsItsPenStyle)
{
    QByteArray bytes;
    CScStaffGraphicLineMsg line;
    EXPECT_EQ(line.GetObjectKind(), static_cast<int>(MakeKindCode("STGL")));
    EXPECT_FALSE(line.IsHorizoned());
    RoundTrip(&line, &bytes);
    EXPECT_LT(FirstTag(bytes), 100);

    int style = 3;
    EXPECT_EQ(line.SetAttribute(MakeActionCode("LSty"), 0, &style), 0);
    EXPECT_EQ(line.SetAttribute(MakeActionCode("CgSu"), 1, nullptr), 0);
    line.SetInterBarNum(2);
    auto read = RoundTrip(&line, &bytes);
    EXPECT_EQ(FirstTag(bytes), CScStaffGraphicLineMsg::kPropLineStyle);
    EXPECT_EQ(read->GetLineStyle(), 3);
    EXPECT_EQ(read->GetInterBarNum(), 2);
    CScStaffGraphicLineMsg copy;
    copy.CopyData(&line);
    EXPECT_EQ(copy.GetLineStyle(), 3);
}

// The tool pressed in bar 2 at (100, 20) and dragged to each pointer.
TEST_F(StaffGraphicLineTest, TheInsertionDragRunsFromTheEarlierToTheLaterPoint)
{
    CScPage* page = score.GetPage(0);
    ASSERT_NE(page, nullptr);
    CScStaffGraphicLineMsg tool(page);
    tool.SetNoUndoable(true);
    // A move before any press changes nothing.
    EXPECT_TRUE(tool.ExtendCreationTo(Bar(3), CMPoint(50, 0), 0));
    EXPECT_EQ(tool.GetAliasCount(), 0);
    score.SetEditStatusObject(&tool);
    const CMPoint press = Bar(2)->GetPositionOnPages() - page->GetOffsetPoint() + CMPoint(100, 20);
    QPoint at(press.x(), press.y());
    ASSERT_TRUE(tool.MouseDown(nullptr, &at, 0));
    const CMPoint anchor(tool.GetPosX(), tool.GetPosY());
    const int level = Qt::ShiftModifier;
    ASSERT_TRUE(CShortKeyPress::CheckModifierKind(level, CShortKeyPress::kAxisLockDrag));
    struct Case {
        int bar;
        int x;
        int y;
        int modifiers;
        int startBar;
        int count;
        bool endAtPress;
    };
    const Case cases[] = {
        {2, 40, 60, 0, 2, 0, true},      // left within the press's bar: from the pointer to the press
        {3, 70, 60, 0, 2, 1, false},     // back to the right: from the press again
        {0, 30, -20, 0, 0, 2, true},     // across bars to the left: the pointer's bar starts, two bars crossed
        {4, 70, 60, 0, 2, 2, false},     // to the right: from the press to the pointer
        {4, 70, 60, level, 2, 2, false}, // level: the end at the press's height
        {1, 70, 60, level, 1, 1, true},  // level to the left: the start at the press's height
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tool.ExtendCreationTo(Bar(c.bar), CMPoint(c.x, c.y), c.modifiers)) << c.bar << " " << c.x;
        EXPECT_EQ(tool.GetStartBar(), Bar(c.startBar)) << c.bar << " " << c.x;
        EXPECT_EQ(tool.GetInterBarNum(), c.count) << c.bar << " " << c.x;
        EXPECT_EQ(tool.GetAliasCount(), c.count + 1) << c.bar << " " << c.x;
        const CMPoint end = tool.GetEndPoint();
        if (c.endAtPress) {
            EXPECT_NEAR(end.x(), anchor.x(), 1) << c.bar << " " << c.x;
            EXPECT_NEAR(end.y(), anchor.y(), 2) << c.bar << " " << c.x;
            EXPECT_NEAR(tool.GetPosX(), c.x, 1) << c.bar << " " << c.x;
            EXPECT_NEAR(tool.GetPosY(), c.modifiers ? anchor.y() : c.y, 2) << c.bar << " " << c.x;
        } else {
            EXPECT_EQ(tool.GetPosX(), anchor.x()) << c.bar << " " << c.x;
            EXPECT_NEAR(end.x(), c.x, 1) << c.bar << " " << c.x;
            EXPECT_NEAR(end.y(), c.modifiers ? anchor.y() : c.y, 2) << c.bar << " " << c.x;
        }
    }
    tool.FinishCreation(0, 0);
    score.SetEditStatusObject(nullptr);
}

// Staff graphic lines, glissandi and highlights alike: a handle dragged past the other end swaps the ends.
TEST_F(StaffGraphicLineTest, AHandleDraggedPastTheOtherSwapsTheEnds)
{
    struct Case {
        bool dragStart;
        int bar;
        int x;
        int startBar;
        int count;
        bool swapped;
    };
    // The line runs from bar 2 at x 100, height 0, to bar 3 at x 200, height 48.
    const Case cases[] = {
        {true, 5, 80, 3, 2, true},    // the start past the end bar: from the old end to the pointer
        {true, 3, 250, 3, 0, true},   // past the end in its bar
        {true, 3, 150, 3, 0, false},  // moved but not past: an ordinary start drag
        {false, 1, 150, 1, 1, true},  // the end before the start bar: from the pointer to the old start
        {false, 2, 50, 2, 0, true},   // before the start in its bar
        {false, 2, 150, 2, 0, false}, // an ordinary end drag
    };
    const std::vector<std::function<CScMultiBarMsg*()>> kinds = {
        [&] { return Line<CScStaffGraphicLineMsg>(2, 3, 100, 200); },
        [&] {
            auto* glissando = Line<CScGlissandoMsg>(2, 3, 100, 200);
            glissando->SetPlayMode(1);
            glissando->SetSolid(true);
            return glissando;
        },
        [&] { return Line<CScHighlightMsg>(2, 3, 100, 200); },
    };
    for (const auto& make : kinds) {
        for (const Case& c : cases) {
            CScMultiBarMsg* line = make();
            const bool level = qobject_cast<CScHighlightMsg*>(line) != nullptr;
            line->SetEndPoint(Bar(3), CMPoint(200, 48));
            const int endY = line->GetEndPoint().y();
            const int startY = line->GetPosY();
            line->SetHitPartID(c.dragStart ? 1 : 2);
            // A drag that swaps replaces the line by one anchored at the other end.
            const QMetaObject* kind = line->metaObject();
            CScMultiBarMsg* moved = c.dragStart ? line->DragStartHandle(Bar(c.bar), CMPoint(c.x, 10), 0)
                                                : line->DragEndHandle(Bar(c.bar), CMPoint(c.x, 10), 0);
            ASSERT_NE(moved, nullptr);
            ASSERT_EQ(moved->metaObject(), kind);
            const std::string label = std::string(moved->metaObject()->className()) + " " + std::to_string(c.dragStart) +
                                      " " + std::to_string(c.bar) + " " + std::to_string(c.x);
            EXPECT_EQ(moved->GetStartBar(), Bar(c.startBar)) << label;
            EXPECT_EQ(moved->GetInterBarNum(), c.count) << label;
            EXPECT_EQ(moved->GetAliasCount(), c.count + 1) << label;
            if (c.swapped) {
                // The rest of the drag belongs to the other handle, and the fixed end keeps its height.
                EXPECT_EQ(moved->GetHitPartID(), c.dragStart ? 2 : 1) << label;
                if (c.dragStart) {
                    EXPECT_NEAR(moved->GetEndX(), c.x, 1) << label;
                    if (!level) {
                        EXPECT_NEAR(moved->GetPosY(), endY, 2) << label;
                    }
                } else {
                    EXPECT_NEAR(moved->GetPosX(), c.x, 1) << label;
                    if (!level) {
                        EXPECT_NEAR(moved->GetEndPoint().y(), startY, 2) << label;
                    }
                }
            }
            if (auto* glissando = qobject_cast<CScGlissandoMsg*>(moved)) {
                EXPECT_EQ(glissando->GetPlayMode(), 1) << label;
                EXPECT_TRUE(glissando->IsSolid()) << label;
            }
            moved->Delete(false);
        }
    }
}

TEST_F(StaffGraphicLineTest, ALineAcrossABreakIsDrawnInBothSystems)
{
    auto* line = Line<CScStaffGraphicLineMsg>(2, 5, 20, 150);
    const QImage first = Drawn(line->GetAliasInBar(Bar(2)));
    EXPECT_TRUE(InkNear(first, (20 + 40) / 4, 60));
    EXPECT_GT(kit::InkCount(first), 0);
    // The piece in bar 4, the second system's first bar, reaches the end in bar 5.
    const int shift = Bar(5)->GetPosX();
    const QImage last = Drawn(line->GetAliasInBar(Bar(5)), shift);
    EXPECT_TRUE(InkNear(last, (150 + 40 + shift) / 4, 60));
    EXPECT_FALSE(InkNear(last, (150 + 40 + shift) / 4 + 8, 60)) << "nothing past the end";
}

// A line across the break (bar 2 to bar 5) whose first piece the user lifted 30 and whose last piece he
// lowered 20, the last one hidden: a handle drag makes the pieces anew, and they keep what the user gave
// them. Each end's piece goes with its end; an end brought onto the other end's system staff stands as that
// end's piece; ends that swap both stand as the fixed end's. Kinds that swap, push or turn round alike.
TEST_F(StaffGraphicLineTest, HandleDragsKeepThePiecesWhereTheUserPutThem)
{
    struct Case
    {
        const char* what;
        bool dragStart;
        int bar;
        int x;
        int startY;
        int endY;
    };
    const Case cases[] = {
        {"end on into the next bar", false, 6, 100, -30, 20},
        {"start back into the bar before", true, 1, 50, -30, 20},
        {"start on within its system", true, 3, 50, -30, 20},
        {"end back onto the start's system", false, 3, 300, -30, -30},
        {"start past the end", true, 6, 300, 20, 20},
        {"end before the start", false, 1, 10, -30, -30},
    };
    const std::vector<std::function<CScMultiBarMsg*()>> kinds = {
        [&] { return Line<CScStaffGraphicLineMsg>(2, 5, 100, 200); },
        [&] { return Line<CSc8VABMsg>(2, 5, 100, 200); },
        [&] { return Line<CScCrescendoMsg>(2, 5, 100, 200); },
    };
    for (const auto& make : kinds) {
        for (const Case& c : cases) {
            CScMultiBarMsg* line = make();
            const std::string label = std::string(line->metaObject()->className()) + ": " + c.what;
            line->GetStartAlias()->SetPosY(-30);
            line->GetEndAlias()->SetPosY(20);
            line->GetEndAlias()->SetVisible(false);
            CScMultiBarMsg* moved = c.dragStart ? line->DragStartHandle(Bar(c.bar), CMPoint(c.x, 10), 0)
                                                : line->DragEndHandle(Bar(c.bar), CMPoint(c.x, 10), 0);
            ASSERT_NE(moved, nullptr) << label;
            CScMultiBarMsgAlias* first = moved->GetStartAlias();
            CScMultiBarMsgAlias* last = moved->GetEndAlias();
            ASSERT_NE(first, nullptr) << label;
            ASSERT_NE(last, nullptr) << label;
            // Pushed along by a start past its end, a line that does not swap lies in one bar.
            if (last == first) {
                EXPECT_EQ(first->GetPosY(), c.dragStart ? 20 : -30) << label;
            } else {
                EXPECT_EQ(first->GetPosY(), c.startY) << label;
                EXPECT_EQ(last->GetPosY(), c.endY) << label;
                EXPECT_EQ(last->IsVisible(), c.endY == -30) << label << ": the end's piece hides as the end's did";
            }
            moved->Delete(false);
        }
    }
}

} // namespace
