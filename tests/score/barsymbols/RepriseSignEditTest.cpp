// A bar reprise sign edited after its placement: copied into a bar it stands where that bar's own sign would,
// the arrow keys make it again in the bar it is moved to (a part score only shifts its offsets), and a change
// redraws the bars whose empty-bar rest it hides.
#include "../barattributes/SignatureDrawing.h"
#include "../selection/SelectionFixture.h"

#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <algorithm>

namespace {

class RepriseSignEditTest : public SelectionTest
{
protected:
    void TearDown() override
    {
        // The preference for rests in empty bars is static state that one test changes; without
        // the reset it would carry over into later tests.
        CDlgPreference_General::ResetStates();
        SelectionTest::TearDown();
    }
    // The kind is set before PlaceInBar because the place depends on it: a one-bar sign stands in
    // the middle of the bar, a two-bar sign at its end.
    CScMeasReprizeMsg* AddSign(CScBar* bar, short kind)
    {
        auto* sign = new CScMeasReprizeMsg(bar);
        sign->SetKind(kind);
        sign->PlaceInBar(bar);
        bar->AddSubObject(sign);
        return sign;
    }
    QVector<CScMeasReprizeMsg*> SignsIn(CScBar* bar)
    {
        QVector<CScMeasReprizeMsg*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // Signs marked as deleted are skipped, so a sign replaced by a move is not counted
            // beside its successor.
            if (auto* sign = qobject_cast<CScMeasReprizeMsg*>(sub); sign && !sign->IsDeleted())
                found.append(sign);
        }
        return found;
    }
    // Takes the larger of the column's two durations, and 0 for a bar without a column.
    static int Duration(CScBar* bar)
    {
        CScGuideBar* column = bar->GetSuperGuideBar();
        return column ? std::max(column->GetMaxVisibleBarDuration(), column->GetBarDuration()) : 0;
    }
    // Adds the bar's place on the pages to the sign's offset, so positions can be compared even
    // after the sign has changed bars. The sign must be in a bar, since the cast result is used
    // unchecked.
    static CMPoint OnPages(CScObject* sign)
    {
        return qobject_cast<CScBar*>(sign->GetSuperObject())->GetPositionOnPages() + sign->GetOffsetPoint();
    }
    // One arrow key as the score view sends it, in a step of its own.
    void Press(CScScore* where, CScObject* sign, const char* code, int distance)
    {
        CMString name(QStringLiteral("Move"));
        // The fourth letter picks the axis: X moves sideways, anything else up or down. The code
        // must therefore have at least four characters.
        const int action = code[3] == 'X' ? MakeActionCode("OffX") : MakeActionCode("OffY");
        ASSERT_TRUE(CScActionProcess::StartProcess(action, where, &name, true));
        CMPtrArray results;
        CScMoveRequest request{&results, distance, CMPoint()};
        EXPECT_EQ(sign->SetAttribute(action, 0, &request), 0);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        // The move leaves its results in the array as untyped pointers, and this helper deletes
        // them after the step has ended.
        for (int i = 0; i < results.GetSize(); ++i)
            delete static_cast<CScMoveResult*>(results.GetAt(i));
    }
};

TEST_F(RepriseSignEditTest, ACopyIntoABarStandsWhereThatBarsOwnSignWould)
{
    for (short kind : {0, 1}) {
        SCOPED_TRACE(kind);
        CScMeasReprizeMsg* sign = AddSign(Bar(0, 1), kind);
        // Moved by hand off its place.
        sign->SetTimePosition(300);
        sign->SetTimeSliceOffsetX(40);
        sign->SetPosY(-5 * Bar(0, 1)->GetLineSpace());
        CScBar* into = Bar(3, 6);
        auto* copy = qobject_cast<CScMeasReprizeMsg*>(sign->Clone(into));
        ASSERT_NE(copy, nullptr);
        into->AddSubObject(copy);
        EXPECT_EQ(copy->GetKind(), kind);
        // The expected time comes from the target bar, not from the 300 set on the source. For a
        // bar of 1920 ticks it would be 960 for the one-bar sign and 1919, the last tick, for the
        // two-bar sign.
        EXPECT_EQ(copy->GetTimePosition(), kind == 0 ? Duration(into) / 2 : Duration(into) - 1);
        EXPECT_EQ(copy->GetTimeSliceOffsetX(), 0);
        EXPECT_EQ(copy->GetPosY(), -into->GetLineSpace());
        // A copy outside every bar (a group's member) keeps the sign's own place.
        std::unique_ptr<CScObject> loose(sign->Clone(nullptr));
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(loose->GetStoredTimePosition(), 300);
        EXPECT_EQ(loose->GetTimeSliceOffsetX(), 40);
    }
}

TEST_F(RepriseSignEditTest, ArrowKeysMakeTheSignAgainWhereItIsMoved)
{
    CScMeasReprizeMsg* sign = AddSign(Bar(0, 2), 1);
    Select()->SelectObject(sign, 0, false);
    const CMPoint start = OnPages(sign);
    Press(&score, sign, "OffY", -12);
    // Fetched again because the key press replaces the object; from here on the old pointer is
    // only compared, never followed.
    QVector<CScMeasReprizeMsg*> signs = SignsIn(Bar(0, 2));
    ASSERT_EQ(signs.size(), 1);
    EXPECT_NE(signs[0], sign) << "made again, so that one undo brings the old sign back";
    EXPECT_EQ(signs[0]->GetKind(), 1);
    EXPECT_EQ(OnPages(signs[0]), start + CMPoint(0, -12));

    // Far enough right, it goes to the next bar.
    Select()->ClearSelection(false);
    Select()->SelectObject(signs[0], 0, false);
    // The distance from the sign to a point 40 units inside bar 3. If the bar began at 500 and the
    // sign stood at 430, this would be 110.
    const int across = Bar(0, 3)->GetPositionOnPages().x() + 40 - OnPages(signs[0]).x();
    Press(&score, signs[0], "OffX", across);
    EXPECT_TRUE(SignsIn(Bar(0, 2)).isEmpty());
    ASSERT_EQ(SignsIn(Bar(0, 3)).size(), 1);
    EXPECT_NEAR(OnPages(SignsIn(Bar(0, 3))[0]).x(), Bar(0, 3)->GetPositionOnPages().x() + 40, 2);
}

TEST_F(RepriseSignEditTest, InAPartScoreTheArrowKeysOnlyShiftTheSignsOffsets)
{
    CScBar* bar = part->GetStaffAt(0)->GetBarAt(2);
    CScMeasReprizeMsg* sign = AddSign(bar, 0);
    // Time and vertical offset are noted before the keys, since the first must stay the same and
    // the second must change by exactly the distance pressed.
    const int time = sign->GetTimePosition();
    const short y = sign->GetStaffStepOffsetY();
    part->GetSelect()->SelectObject(sign, 0, false);
    Press(part, sign, "OffX", 8);
    Press(part, sign, "OffY", -12);
    ASSERT_EQ(SignsIn(bar).size(), 1);
    EXPECT_EQ(SignsIn(bar)[0], sign) << "the part score's sign stays the main score's mirror";
    EXPECT_EQ(sign->GetTimePosition(), time);
    EXPECT_EQ(sign->GetTimeSliceOffsetX(), 8);
    EXPECT_EQ(sign->GetStaffStepOffsetY(), y - 12);
}

TEST_F(RepriseSignEditTest, AChangedSignRedrawsTheBarsItKeepsFromShowingARest)
{
    // The bar's rectangle moved by the bar's place on the pages, to be comparable with the score's
    // refresh rectangle.
    auto whole = [](CScBar* bar) {
        CMRect rect = bar->GetBoundRect();
        rect.OffsetRect(bar->GetPositionOnPages());
        return rect;
    };
    // Two opposite corners are enough for an upright rectangle. The second one is taken a unit
    // inside the right and bottom edges, so an area of exactly the same size still counts as
    // covering.
    auto covers = [](const CMRect& area, const CMRect& rect) {
        return area.contains(rect.TopLeft()) && area.contains(CMPoint(rect.right() - 1, rect.bottom() - 1));
    };
    const struct
    {
        const char* name;
        short kind;
        bool restsShown;
        bool thisBar;
        bool nextBar;
    } rows[] = {
        {"one-bar sign", 0, true, true, false},
        {"two-bar sign", 1, true, true, true},
        {"empty bars show no rest", 1, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CDlgPreference_General::SetState_EmptyBarRestVisible(row.restsShown);
        CScMeasReprizeMsg* sign = AddSign(Bar(1, 5), row.kind);
        // Clears what adding the sign may have marked, so the area read below comes from
        // Invalidate alone.
        score.SetRefreshRect(nullptr);
        sign->Invalidate();
        const CMRect area = score.GetRefreshRect();
        EXPECT_FALSE(area.IsRectEmpty()) << "the sign itself is always redrawn";
        EXPECT_EQ(covers(area, whole(Bar(1, 5))), row.thisBar);
        EXPECT_EQ(covers(area, whole(Bar(1, 6))), row.nextBar);
        // The next row adds its own sign to the same bar, so this one has to go first.
        sign->Delete(false);
    }
}

// Without brackets the sign's box is its glyph's; with them it reaches over both, and undoing the bracket
// kind measures the sign again.
TEST_F(RepriseSignEditTest, BracketsWidenTheBoxOnlyWhileTheSignHasThem)
{
    PrepareMusicDrawing();
    CScMeasReprizeMsg* sign = AddSign(Bar(0, 1), 1);
    EXPECT_EQ(sign->GetBoundRect(), sign->GetGlyphRect());
    CMString name(QStringLiteral("Brackets"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("BRAC"), &score, &name, true));
    int round = 1;
    EXPECT_EQ(sign->SetAttribute(MakeActionCode("BRAC"), round, &round), 0);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    const CMRect glyph = sign->GetGlyphRect();
    const CMRect bound = sign->GetBoundRect();
    EXPECT_LT(bound.left(), glyph.left());
    EXPECT_GT(bound.right(), glyph.right());
    EXPECT_LT(bound.top(), glyph.top()) << "a little taller than the glyph";
    score.GetActionManager()->Undo();
    EXPECT_EQ(sign->GetBracketKind(), 0);
    // The glyph rectangle was measured while the brackets were on, so this also shows that
    // brackets leave the glyph's own rectangle unchanged.
    EXPECT_EQ(sign->GetBoundRect(), glyph);
}

} // namespace
