// Equal widths for the selected bars of each system, and an ossia system over a selected range of one staff.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "kit/score/ScoreBuilder.h"

#include <QVector>

namespace {

// Runs two edits that work on a range selection, evening out column widths and building an ossia
// system, against one score of two staves and twelve bars. The fixture lays the bars out as two
// systems of six on a single page, so columns 0 to 5 belong to the first system and 6 to 11 to the
// second. A test sets widths or notes, selects bars through SelectRange, runs the edit on the
// score and reads the columns or the page back. Two tests select a single chord instead and expect
// nothing to change.
class BarWidthsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        // A two-staff part over twelve bars, shown in two systems of six bars on one page.
        kit::BuildParts(&score, {2}, 12);
        page = kit::AppendPage(&score);
        first = kit::AppendSystem(page, 6);
        second = kit::AppendSystem(page, 6);
        // Every bar starts with clef 1, so the clef 3 that the ossia test sets on four bars can
        // only reach the ossia by being copied from them.
        for (CScStaff* staff : kit::AllStaves(&score)) {
            for (int b = 0; b < 12; ++b)
                staff->GetBarAt(b)->SetClefType(1);
        }
    }

    CScGuideBar* Column(int index) { return score.GetPartList()->GetGuideBarAt(index); }

    // Clears the selection first, so the new range is the only item in it. Both bar numbers are
    // inclusive: 2 to 8 covers seven bars, four in the first system and three in the second.
    void SelectRange(int staff, int firstBar, int lastBar)
    {
        score.GetSelect()->ClearSelection(false);
        score.GetSelect()->AddRangeItem(score.GetStaffAt(staff), firstBar, lastBar, 1);
    }

    QVector<int> Widths(int from, int to)
    {
        QVector<int> widths;
        for (int i = from; i <= to; ++i)
            widths.append(Column(i)->GetViewWidth());
        return widths;
    }

    // Writes as many columns as the list has entries; columns beyond it keep the width they had.
    void SetWidths(int from, const QVector<int>& widths)
    {
        for (int i = 0; i < widths.size(); ++i)
            Column(from + i)->SetViewWidth(widths[i]);
    }

    CScScore score;
    CScPage* page = nullptr;
    CScSystem* first = nullptr;
    CScSystem* second = nullptr;
};

TEST_F(BarWidthsTest, EachSystemAveragesItsOwnShareOfTheRangeAndKeepsItsTotal)
{
    // The expected widths rest on the system break falling before column 6, so the test stops here
    // if the layout differs.
    ASSERT_EQ(second->GetFirstBarNo(), 6);
    SetWidths(0, {300, 300, 100, 200, 300, 400, 100, 101, 101, 300, 300, 300});
    SelectRange(0, 2, 8);
    score.EqualizeSelectedBarWidths();
    EXPECT_EQ(Widths(0, 5), (QVector<int>{300, 300, 250, 250, 250, 250})) << "bars 2 to 5 share 1000";
    EXPECT_EQ(Widths(6, 11), (QVector<int>{100, 100, 102, 300, 300, 300}))
        << "the remainder of 302 / 3 goes to the last column";
}

TEST_F(BarWidthsTest, AHiddenColumnTakesTheAverageWithoutCountingAndASingleBarIsLeftAlone)
{
    // Columns 2, 4 and 5 are the visible ones of the first system's share: 100 + 200 + 300 = 600,
    // divided by 3 gives 200. Had the hidden 900 counted, the average would be 375.
    SetWidths(0, {300, 300, 100, 900, 200, 300, 150, 300, 300, 300, 300, 300});
    Column(3)->SetVisible(false);
    SelectRange(0, 2, 6); // bar 6 is the second system's only bar of the range
    score.EqualizeSelectedBarWidths();
    Column(3)->SetVisible(true);
    EXPECT_EQ(Widths(0, 5), (QVector<int>{300, 300, 200, 200, 200, 200}));
    EXPECT_EQ(Column(6)->GetViewWidth(), 150);
}

TEST_F(BarWidthsTest, OnlyARangeOrPageSelectionIsEqualised)
{
    // Averaging these three would give 200 each, so columns 0 and 2 are the ones that would show
    // an unwanted change.
    SetWidths(0, {100, 200, 300});
    CScStem* chord = AddChord(score.GetStaffAt(0)->GetBarAt(1), 0);
    CMPtrArray array;
    array.Add(chord);
    score.GetSelect()->SelectObjects(1, &array, false);
    score.EqualizeSelectedBarWidths();
    EXPECT_EQ(Widths(0, 2), (QVector<int>{100, 200, 300}));
}

TEST_F(BarWidthsTest, AnOssiaOverFourBarsOfTheLowerStaffCopiesTheirAttributesAndNotes)
{
    CScStaff* lower = score.GetStaffAt(1);
    score.GetPartList()->GetPartAt(0)->SetPartName(CMString("Piano"));
    for (int b = 1; b <= 4; ++b) {
        lower->GetBarAt(b)->SetClefType(3);
        lower->GetBarAt(b)->SetKeySign(2, 3);
    }
    CScStem* chord = AddChord(lower->GetBarAt(2), 480, {2, 4});
    AddRest(lower->GetBarAt(3), 0);
    SelectRange(1, 1, 4);
    CScBar* current = score.GetCurrentBar(false);
    // The ossia's place is computed from the current bar at the end of the test, so the range's
    // first bar must be that bar.
    ASSERT_EQ(current, lower->GetBarAt(1));

    CMString name("ossia");
    // The edit runs inside one named action, which the single Undo at the end takes back as a
    // whole.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Ossi"), &score, &name, true));
    score.CreateOssiaForSelection();
    CScActionProcess::EndProcess(true, &score, nullptr, true);

    CScOssiaSystem* ossia = page->GetOssiaSystemAt(0);
    ASSERT_NE(ossia, nullptr);
    CScPartList* parts = ossia->GetPartList();
    ASSERT_EQ(parts->GetStaffCount(), 1);
    CScStaff* staff = parts->GetStaffAt(0);
    ASSERT_EQ(staff->GetBarCount(), 4);
    EXPECT_EQ(parts->GetPartAt(0)->GetPartName(), CMString("Piano"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(staff->GetBarAt(i)->GetClefType(), 3) << "bar " << i;
        EXPECT_EQ(staff->GetBarAt(i)->GetKeyAcciKind(), 2) << "bar " << i;
        EXPECT_EQ(staff->GetBarAt(i)->GetKeyAcciCount(), 3) << "bar " << i;
    }
    // Ossia bars count from 0 at the range's first bar: the chord of bar 2 lands in bar 1, the
    // rest of bar 3 in bar 2.
    auto* copied = qobject_cast<CScStem*>(staff->GetBarAt(1)->GetFirstNote());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, chord);
    EXPECT_EQ(copied->GetTimePosition(), 480);
    EXPECT_EQ(copied->GetNoteHeadCount(), 2);
    EXPECT_NE(qobject_cast<CScRest*>(staff->GetBarAt(2)->GetFirstNote()), nullptr);
    const CMPoint barOnPage = current->GetAbsolutePos() - page->GetAbsolutePos();
    EXPECT_EQ(ossia->GetPosX(), barOnPage.x());
    EXPECT_EQ(ossia->GetPosY(), barOnPage.y() - 10 * current->GetLineSpace()) << "ten line spaces above";

    score.Undo();
    EXPECT_EQ(page->GetOssiaSystemAt(0), nullptr);
}

TEST_F(BarWidthsTest, NoOssiaComesOfAnObjectSelection)
{
    CScStem* chord = AddChord(score.GetStaffAt(1)->GetBarAt(2), 0);
    CMPtrArray array;
    array.Add(chord);
    score.GetSelect()->SelectObjects(1, &array, false);
    score.CreateOssiaForSelection();
    EXPECT_EQ(page->GetOssiaSystemAt(0), nullptr);
}

} // namespace
