// The free line spanner's stick: kept through the stream, copies and undo; its kinds' sticks drawn and hit
// in the pieces that show them, dragged in one step and never below 0; its attribute codes.
#include "../structure/StructureFixture.h"
#include "EightBarLineTest.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelect.h"

#include "score/spanners/CScOtherLineMsg.h"

#include <memory>

namespace {

using OtherLineTest = StructureTest;

TEST_F(OtherLineTest, TheStickHeightSurvivesTheStreamAndCopies)
{
    for (short height : {short(0), short(-30), short(25)}) {
        CScOtherLineMsg line;
        line.SetInterBarNum(1);
        line.SetStickHeight(height);
        const QByteArray bytes = WriteObjectBytes(&line, nullptr);
        std::unique_ptr<CScObject> read(ReadObjectBytes(bytes, nullptr, nullptr));
        auto* copy = qobject_cast<CScOtherLineMsg*>(read.get());
        ASSERT_NE(copy, nullptr) << height;
        EXPECT_EQ(copy->GetStickHeight(), height);
        EXPECT_EQ(copy->GetInterBarNum(), 1);
        CScOtherLineMsg duplicate;
        duplicate.CopyData(&line);
        EXPECT_EQ(duplicate.GetStickHeight(), height);
    }
}

using OtherLineSticksTest = kit::EightBarLineTest;

TEST_F(OtherLineSticksTest, EachKindsSticksAreHitInThePiecesThatShowThem)
{
    struct Case {
        int kind;
        int to; // the end bar: 1 in the same system, 5 in the next
        bool startStick;
        bool endStick;
    };
    const Case cases[] = {{1, 1, false, true}, {1, 5, false, true}, {3, 5, true, false}, {5, 1, true, true}, {2, 5, true, true}};
    for (const Case& c : cases) {
        auto* line = Line<CScOtherLineMsg>(1, c.to, 40, 200);
        line->SetKind(static_cast<unsigned char>(c.kind));
        const bool up = c.kind <= 2;
        CScMultiBarMsgAlias* first = line->GetStartAlias();
        CScMultiBarMsgAlias* last = line->GetEndAlias();
        auto tipOf = [&](CScMultiBarMsgAlias* alias, bool end) {
            CMPoint p1;
            CMPoint p2;
            line->GetSegmentPoints(alias, &p1, &p2, line->GetSegmentKind(alias));
            const CMPoint at = end ? p2 : p1;
            return CMPoint(at.x(), at.y() + (up ? -1 : 1) * line->GetStickHeight());
        };
        CMPoint start = tipOf(first, false);
        CMPoint end = tipOf(last, true);
        const std::string label = std::to_string(c.kind) + " to " + std::to_string(c.to);
        EXPECT_EQ(line->AliasHitPart(nullptr, &start, first) == CScOtherLineMsg::kHitStartStick, c.startStick) << label;
        EXPECT_EQ(line->AliasHitPart(nullptr, &end, last) == CScOtherLineMsg::kHitEndStick, c.endStick) << label;
        if (c.to == 5) {
            // The first piece has no end stick, the last no start stick.
            CMPoint firstEnd = tipOf(first, true);
            CMPoint lastStart = tipOf(last, false);
            EXPECT_NE(line->AliasHitPart(nullptr, &firstEnd, first), CScOtherLineMsg::kHitEndStick) << label;
            EXPECT_NE(line->AliasHitPart(nullptr, &lastStart, last), CScOtherLineMsg::kHitStartStick) << label;
            // Drawn likewise: the last piece's end stick inks above or below its end.
            const QImage image = Drawn(last);
            EXPECT_EQ(InkNear(image, (end.x() + 40) / 4, (end.y() + 240 - (up ? -8 : 8)) / 4), c.endStick) << label;
        }
        line->Delete(false);
    }
}

TEST_F(OtherLineSticksTest, AStickDragIsOneStepAndNeverBelowZero)
{
    auto* line = Line<CScOtherLineMsg>(1, 2, 40, 200);
    ASSERT_EQ(line->GetKind(), 5);
    const short before = line->GetStickHeight();
    CScMultiBarMsgAlias* first = line->GetStartAlias();
    // A pointer in the line's frame, given by its height below the start.
    auto below = [&](int dy) {
        return QPoint(line->GetPosX(), dy + first->GetPosY() + line->GetPosY() - line->GetOffsetPoint().y());
    };
    line->SetHitPartID(CScOtherLineMsg::kHitStartStick);
    QPoint p = below(-15);
    ASSERT_TRUE(line->MouseMove(nullptr, &p, 0));
    EXPECT_EQ(line->GetStickHeight(), 0) << "a down stick dragged above the line";
    p = below(22);
    ASSERT_TRUE(line->MouseMove(nullptr, &p, 0));
    EXPECT_EQ(line->GetStickHeight(), 22);
    ASSERT_TRUE(line->MouseUp(nullptr, &p, 0));
    EXPECT_FALSE(line->IsEditStarted());
    score.Undo();
    EXPECT_EQ(line->GetStickHeight(), before) << "one undo step for the whole drag";
}

TEST_F(OtherLineSticksTest, TheAttributeCodes)
{
    auto* line = Line<CScOtherLineMsg>(1, 2, 40, 200);
    const unsigned char kinds[] = {4, 0, 2, 1, 3, 5};
    for (unsigned char kind : kinds) {
        EXPECT_EQ(line->SetAttribute(MakeActionCode("ChKn"), 0, nullptr), 0);
        EXPECT_EQ(line->GetKind(), kind);
    }
    line->SetStickHeight(30);
    EXPECT_EQ(line->SetAttribute(MakeActionCode("CgSu"), 7, nullptr), 0);
    int sizes = 100050;
    EXPECT_EQ(line->SetAttribute(MakeActionCode("ChSS"), 0, &sizes), 0);
    EXPECT_EQ(line->GetStickHeight(), 15);
    // A value below 1000 names no old size: nothing changes, neither the stick nor the ends' offsets.
    const short startOffset = line->GetStaffStepOffsetY();
    const short endOffset = line->GetEndStaffStepOffsetY();
    sizes = 75;
    EXPECT_EQ(line->SetAttribute(MakeActionCode("ChSS"), 0, &sizes), 0);
    EXPECT_EQ(line->GetStickHeight(), 15);
    EXPECT_EQ(line->GetStaffStepOffsetY(), startOffset);
    EXPECT_EQ(line->GetEndStaffStepOffsetY(), endOffset);
    EXPECT_EQ(line->GetKind(), 5);
}

// A double click on any piece of a line among several selected objects leaves the line alone selected, and
// a click beside the line changes nothing.
TEST_F(OtherLineSticksTest, ADoubleClickOnAPieceAmongSeveralSelectedKeepsOnlyTheLine)
{
    auto* line = Line<CScOtherLineMsg>(1, 5, 40, 200);
    auto* other = Line<CScOtherLineMsg>(3, 3, 40, 200);
    for (CScMultiBarMsgAlias* piece : {line->GetStartAlias(), line->GetEndAlias()}) {
        ASSERT_NE(piece, nullptr);
        CMPoint p1;
        CMPoint p2;
        line->GetSegmentPoints(piece, &p1, &p2, line->GetSegmentKind(piece));
        CScSelect* select = score.GetSelect();
        select->ClearSelection(false);
        select->AddSelectObject(other, false);
        select->AddSelectObject(line, false);
        ASSERT_TRUE(select->IsMultiSelected());
        QPoint beside((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2 + 400);
        EXPECT_FALSE(piece->MouseDoubleClick(nullptr, &beside, 0));
        EXPECT_TRUE(select->IsMultiSelected());
        QPoint on((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2);
        EXPECT_TRUE(piece->MouseDoubleClick(nullptr, &on, 0));
        EXPECT_TRUE(line->IsSelected());
        EXPECT_FALSE(other->IsSelected());
        EXPECT_FALSE(select->IsMultiSelected());
    }
}

} // namespace
