/*
 * Exercises selections made of bar ranges, compared as triples of staff, first bar and last bar.
 * Ranges are added directly, clicked, extended, converted from objects or a page, or picked with
 * the mouse on the pages; the tests then look at the bars' selected flags, the undo steps and the
 * mirrored range in the part score. The expected numbers rest on the fixture's layout: five
 * staves, bars 0 to 11, systems of four bars on the first page, and a second page that starts at
 * bar 8.
 */
#include "SelectionFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/HeadlessHost.h"
#include "kit/InkCanvas.h"
#include "score/selection/CScSelectAllItem.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScSystem.h"

namespace {

constexpr int kShift = CShortKeyPress::kShift;
constexpr int kAltShift = CShortKeyPress::kAlt | CShortKeyPress::kShift;
constexpr int kCtrl = CShortKeyPress::kControl;

using RangeSelectionTest = SelectionTest;

TEST_F(RangeSelectionTest, ABarClickSelectsOneBarAndShiftExtendsOverStavesEachChangeOneUndoStep)
{
    const int before = Steps();
    Select()->SelectBar(Bar(2, 5), Bar(2, 5)->GetSuperSystemStaff(), 0);
    ASSERT_EQ(Ranges(Select()), (QVector<QVector<int>>{{2, 5, 5}}));
    EXPECT_EQ(Select()->GetRangeItems().first()->GetPartID(), Bar(2, 5)->GetSuperSystemStaff()->GetStaffNo());
    EXPECT_TRUE(Bar(2, 5)->IsSelected());
    EXPECT_EQ(Steps(), before + 1);

    // The Shift click spans a rectangle from the bar already selected to the clicked one: staves 2
    // to 4, bars 5 to 9, across the page break before bar 8. Three ranges result, yet the step
    // count rises by one.
    Select()->SelectBar(Bar(4, 9), Bar(4, 9)->GetSuperSystemStaff(), kShift);
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{2, 5, 9}, {3, 5, 9}, {4, 5, 9}}));
    EXPECT_TRUE(Bar(3, 7)->IsSelected());
    EXPECT_EQ(Steps(), before + 2);

    score.GetActionManager()->Undo();
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{2, 5, 5}}));
    EXPECT_FALSE(Bar(3, 7)->IsSelected()) << "the selected marks follow the undo";
    EXPECT_TRUE(Bar(2, 5)->IsSelected());
    score.GetActionManager()->Undo();
    EXPECT_FALSE(Select()->IsAnySelected());
    EXPECT_FALSE(Bar(2, 5)->IsSelected());
}

TEST_F(RangeSelectionTest, AltShiftOnASelectedBarShrinksTheRange)
{
    struct Case
    {
        int first, last, clicked;
        QVector<QVector<int>> expected;
    };
    // A click inside the range keeps only the part before it: bar 6 out of 3 to 8 leaves 3 to 5,
    // so 7 and 8 go too. On the first bar the rest after it stays, and a range of one bar
    // vanishes.
    const Case cases[] = {
        {3, 8, 3, {{1, 4, 8}}},
        {3, 8, 6, {{1, 3, 5}}},
        {3, 8, 8, {{1, 3, 7}}},
        {3, 3, 3, {}},
    };
    for (const Case& c : cases) {
        kit::PutSelectionInMode(Select(), 0);
        Select()->AddRangeItem(staves[1], c.first, c.last, -1);
        Select()->SelectBar(Bar(1, c.clicked), Bar(1, c.clicked)->GetSuperSystemStaff(), kAltShift);
        EXPECT_EQ(Ranges(Select()), c.expected) << c.first << ".." << c.last << " clicked " << c.clicked;
        EXPECT_FALSE(Bar(1, c.clicked)->IsSelected()) << "the clicked bar leaves the range";
    }
    // Without Alt+Shift a click on a selected bar changes nothing and records nothing.
    const int before = Steps();
    // The last case left nothing selected, so this first click does select bar 4 and accounts for
    // the one step; the repeat adds none.
    Select()->SelectBar(Bar(1, 4), Bar(1, 4)->GetSuperSystemStaff(), 0);
    Select()->SelectBar(Bar(1, 4), Bar(1, 4)->GetSuperSystemStaff(), 0);
    EXPECT_EQ(Steps(), before + 1);
}

TEST_F(RangeSelectionTest, ShiftArrowsGrowTheRangeAndStopAtTheEdges)
{
    Select()->AddRangeItem(staves[0], 10, 11, -1);
    Select()->AddRangeItem(staves[1], 10, 11, -1);
    // Directions are numbers: 0 adds a bar on the left, 1 on the right, 2 a staff above, 3 a staff
    // below. Bar 11 is the last, so this call changes nothing.
    Select()->ExtendRange(1);
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{0, 10, 11}, {1, 10, 11}})) << "at the last bar";
    Select()->ExtendRange(0);
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{0, 9, 11}, {1, 9, 11}}));
    Select()->ExtendRange(2);
    EXPECT_EQ(Select()->GetRangeItems().size(), 2) << "no staff above the first";
    Select()->ExtendRange(3);
    EXPECT_EQ(Ranges(Select()).last(), (QVector<int>{2, 9, 11}));

    kit::PutSelectionInMode(Select(), 0);
    Select()->AddRangeItem(staves[0], 0, 0, -1);
    Select()->ExtendRange(0);
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{0, 0, 0}}));
}

TEST_F(RangeSelectionTest, AnObjectSelectionBecomesRangesOverItsBarsAndStaves)
{
    CScStem* a = AddChord(Bar(1, 2), 0, {30});
    CScStem* b = AddChord(Bar(3, 6), 480, {30});
    Select()->AddSelectObject(a);
    Select()->AddSelectObject(b);
    int firstBar = 0, lastBar = 0, startTime = 0, endTime = 0;
    char notes = 0;
    EXPECT_EQ(Select()->GetSelectRange(&firstBar, &lastBar, &startTime, &endTime, &notes), score.GetPartList());
    EXPECT_EQ((QVector<int>{firstBar, lastBar, startTime, endTime, notes}), (QVector<int>{2, 6, 0, 480, 1}));
    ASSERT_TRUE(Select()->ConvertToRange());
    // Staff 2 holds neither chord but lies between staves 1 and 3, so it gets a range too, and
    // each range runs over the whole span of bars 2 to 6.
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{1, 2, 6}, {2, 2, 6}, {3, 2, 6}}));
    EXPECT_EQ(Select()->GetSubObjectCount(), 3) << "no object items left";
    EXPECT_TRUE(Bar(2, 4)->IsSelected());
}

// Counts the requests to empty the floating property window.
class PropertyResetHost : public HeadlessScEditorHost
{
public:
    int resets = 0;
    void ResetPropertyWindow() override { ++resets; }
};

// Shift+arrow on a selected page extends the page's bars; a page without systems has none, and then the
// property window has to stop showing the page that is no longer selected.
TEST_F(RangeSelectionTest, ASelectedPageBecomesItsBarsOrWithoutSystemsEmptiesThePropertyWindow)
{
    CScPage* empty = AppendPage(&score);
    struct Case
    {
        const char* what;
        CScPage* page;
        bool converted;
        int resets;
        QVector<QVector<int>> ranges;
    };
    const Case cases[] = {
        {"a page of two systems", pages[0], true, 0, {{0, 0, 7}, {1, 0, 7}, {2, 0, 7}, {3, 0, 7}, {4, 0, 7}}},
        {"a page without systems", empty, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host per case starts its counter at 0, so the expected number is that of one
        // conversion.
        PropertyResetHost host;
        ScEditorHost::Register(&host);
        Select()->SelectPage(c.page);
        ASSERT_TRUE(Select()->IsPageSelectMode());
        EXPECT_EQ(Select()->ConvertToRange(), c.converted);
        EXPECT_EQ(host.resets, c.resets);
        EXPECT_EQ(Ranges(Select()), c.ranges);
        EXPECT_EQ(Select()->IsAnySelected(), c.converted);
        // The local host was registered by address and ends with this iteration, so the headless
        // one is put back first.
        kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
    }
}

TEST_F(RangeSelectionTest, SelectAllCoversEveryStaffAndIsNoTarget)
{
    Select()->SelectAll();
    ASSERT_TRUE(Select()->IsAllSelectMode());
    EXPECT_EQ(Ranges(Select()).size(), 5);
    EXPECT_EQ(Ranges(Select()).last(), (QVector<int>{4, 0, 11}));
    EXPECT_EQ(Select()->GetTargetCount(), 0);
    int first = 0, last = 0;
    Select()->GetStaffRange(&first, &last);
    EXPECT_EQ((QVector<int>{first, last}), (QVector<int>{0, 4}));
    Select()->GetPageRange(&first, &last);
    EXPECT_EQ((QVector<int>{first, last}), (QVector<int>{0, 1}));
    // Attributes go to the ranges, never to the first item.
    auto* all = qobject_cast<CScSelectAllItem*>(Select()->GetFirstSubObject());
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->SetAttribute(MakeActionCode("Mkap"), 0, nullptr), 0);

    CScScore empty;
    empty.GetSelect()->SelectAll();
    EXPECT_EQ(empty.GetSelect()->GetSubObjectCount(), 1) << "only the select-all item";
    // Without staves there are no bars, and the range comes back as 0 to -1, so a loop from first
    // to last runs zero times. Outputs that are not wanted may be null.
    empty.GetSelect()->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
    EXPECT_EQ((QVector<int>{first, last}), (QVector<int>{0, -1}));
}

TEST_F(RangeSelectionTest, TheCurrentBarIsTheSelectionsFirstBarUnlessOnlyTheCaretIsAsked)
{
    score.SetCaretBar(Bar(0, 1));
    EXPECT_EQ(score.GetCurrentBar(false), Bar(0, 1));
    Select()->SelectBar(Bar(3, 7), Bar(3, 7)->GetSuperSystemStaff(), 0);
    // The selection wins over the caret, which still stands in bar 1; passing true ignores the
    // selection.
    EXPECT_EQ(score.GetCurrentBar(false), Bar(3, 7));
    EXPECT_EQ(score.GetCurrentBar(true), Bar(0, 1));
    EXPECT_EQ(score.GetCurrentPage(false), pages[0]);
}

TEST_F(RangeSelectionTest, ARangeChangeInTheMainScoreAppearsInThePartScoreWhenItsStepEnds)
{
    Select()->SelectBar(Bar(1, 4), Bar(1, 4)->GetSuperSystemStaff(), 0);
    const QVector<CScStaff*> partStaves = AllStaves(part);
    ASSERT_EQ(Ranges(part->GetSelect()).size(), 1);
    // The range must point at the part's own staff, not the main score's. The bars are then
    // compared without the staff index, which mid(1) cuts off.
    EXPECT_EQ(part->GetSelect()->GetRangeItems().first()->GetStaff(), partStaves[1]);
    EXPECT_EQ(Ranges(part->GetSelect()).first().mid(1), (QVector<int>{4, 4}));
    EXPECT_TRUE(partStaves[1]->GetBarAt(4)->IsSelected());
    // A staff the part score does not have leaves it without a range.
    Select()->SelectBar(Bar(3, 4), Bar(3, 4)->GetSuperSystemStaff(), 0);
    // The old range on staff 1 goes too: the part follows the new main selection instead of
    // keeping its last match.
    EXPECT_FALSE(part->GetSelect()->IsAnySelected());
    EXPECT_FALSE(partStaves[1]->GetBarAt(4)->IsSelected());
}

TEST_F(RangeSelectionTest, DeletingAPageTakesItsBarsOutOfASelectedRange)
{
    // Bars 8 to 11 lie on the second page.
    Select()->AddRangeItem(staves[0], 6, 9, -1);
    Select()->AddRangeItem(staves[1], 9, 11, -1);
    CMString name("delete page");
    CScActionProcess::StartProcess(MakeActionCode("DelP"), &score, &name, true);
    pages[1]->Delete(true);
    CScActionProcess::EndProcess(true, &score, nullptr, false);
    // The first range is cut from 6..9 to 6..7, as bars 8 and 9 went with the page; the second,
    // 9..11, lay wholly on it and is removed.
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{0, 6, 7}})) << "a range with no bar left leaves";
    for (CScSelectRangeItem* range : Select()->GetRangeItems())
        EXPECT_LE(range->GetStartBarNo(), range->GetEndBarNo());
    // The walks stay inside the range: bars after it are neither marked nor framed.
    EXPECT_FALSE(Bar(1, 9)->IsSelected());
    EXPECT_TRUE(Bar(0, 7)->IsSelected());
    EXPECT_FALSE(Bar(0, 9)->IsSelected());
    for (CScBar* bar : Select()->GetRangeItems().first()->ForwardBars())
        EXPECT_LE(bar->GetBarNo(), 7);
}

// A point of the pages beside a bar: dx from its left edge, dy from its bottom staff line (negative: up).
QPoint BesideBar(CScBar* bar, int dx, int dy)
{
    // y grows downwards, so -height / 2 is the middle of the staff and +height lies one staff
    // height below its bottom line.
    const CMPoint origin = bar->GetPositionOnPages();
    return QPoint(origin.x() + dx, origin.y() + dy);
}

TEST_F(RangeSelectionTest, APressInTheMarginLeftOfAStaffSelectsItsBarsOfTheSystem)
{
    const int height = Bar(1, 4)->GetSuperSystemStaff()->GetStaffHeight();
    ASSERT_GT(height, 0);
    struct Case
    {
        const char* what;
        int dx, dy, modifiers;
        QVector<QVector<int>> ranges;
    };
    // Bar 4 opens the second system, so the margin lies on its left and a hit picks bars 4 to 7. A
    // point 20 to the left hits and 60 misses; 30 below the bottom line misses even at the right
    // distance.
    const Case cases[] = {
        {"in the margin, between the lines", -20, -height / 2, 0, {{1, 4, 7}}},
        {"Shift works as a plain press", -20, -height / 2, kShift, {{1, 4, 7}}},
        {"too far left", -60, -height / 2, 0, {}},
        {"below the bottom line", -20, 30, 0, {}},
        {"Ctrl held", -20, -height / 2, kCtrl, {}},
    };
    kit::Canvas canvas;
    for (const Case& c : cases) {
        // Clearing comes before the step count is read, so the count covers the press alone. It
        // also leaves Shift no earlier range to extend.
        Select()->ClearSelection(false);
        QVector<int> picked;
        // The lambda writes to picked, a local of this iteration, so the connection is cut before
        // picked goes away.
        const QMetaObject::Connection link =
            QObject::connect(&score, &CScScore::systemStaffSelected, [&](int index) { picked.append(index); });
        const int before = Steps();
        QPoint press = BesideBar(Bar(1, 4), c.dx, c.dy);
        score.MouseDown(canvas.DC(), &press, c.modifiers);
        score.MouseUp(canvas.DC(), &press, c.modifiers);
        QObject::disconnect(link);
        EXPECT_EQ(Ranges(Select()), c.ranges) << c.what;
        if (c.ranges.isEmpty())
            continue;
        EXPECT_EQ(Steps(), before + 1) << c.what << ": one undo step";
        EXPECT_EQ(picked, QVector<int>{Bar(1, 4)->GetSuperSystemStaff()->GetIndexInSystem()}) << c.what;
    }
}

TEST_F(RangeSelectionTest, ADoubleClickBetweenABarsLinesSelectsTheBarAndInTheMarginTheWholeSystem)
{
    const int height = Bar(2, 5)->GetSuperSystemStaff()->GetStaffHeight();
    kit::Canvas canvas;
    QPoint inBar = BesideBar(Bar(2, 5), 40, -height / 2);
    EXPECT_TRUE(score.MouseDoubleClick(canvas.DC(), &inBar, 0));
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{2, 5, 5}}));

    // Shift as the view passes it: the range grows to the bar clicked, over the staves between.
    QPoint further = BesideBar(Bar(4, 6), 40, -height / 2);
    EXPECT_TRUE(score.MouseDoubleClick(canvas.DC(), &further, kShift));
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{2, 5, 6}, {3, 5, 6}, {4, 5, 6}}));

    // Emptied first, so that a miss shows as no selection rather than as the ranges left from
    // above.
    Select()->ClearSelection(false);
    QPoint gap = BesideBar(Bar(2, 5), 40, height);
    score.MouseDoubleClick(canvas.DC(), &gap, 0);
    EXPECT_FALSE(Select()->IsAnySelected()) << "below the staff's lines no bar is picked";

    QPoint margin = BesideBar(Bar(3, 0), -20, -height / 2);
    EXPECT_TRUE(score.MouseDoubleClick(canvas.DC(), &margin, 0));
    // The double click beside staff 3 takes all five staves of the system, bars 0 to 3, where a
    // single press in the margin takes one staff.
    EXPECT_EQ(Ranges(Select()), (QVector<QVector<int>>{{0, 0, 3}, {1, 0, 3}, {2, 0, 3}, {3, 0, 3}, {4, 0, 3}}));
}

} // namespace
