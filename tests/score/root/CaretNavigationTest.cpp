#include "../structure/StructureFixture.h"

#include "foundation/services/ApplicationMode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/strings/StringTables.h"

#include <QPoint>

namespace {

// Where the caret stands: staff index, bar number, caret time.
struct Place
{
    int staff;
    int bar;
    int time;
    bool operator==(const Place& o) const { return staff == o.staff && bar == o.bar && time == o.time; }
};

void PrintTo(const Place& p, std::ostream* os)
{
    *os << "(staff " << p.staff << ", bar " << p.bar << ", time " << p.time << ")";
}

// Three one-staff parts, twelve bars: page 1 shows bars 0-3 and 4-7 in two systems, page 2 bars 8-11. Every
// bar of the first staff holds two quarter chords, at 0 and at 960 ticks.
class CaretNavigationTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        CreateStringTableRegistry();
        ApplicationMode::Set(ApplicationMode::kNotation);
        BuildParts(&score, {1, 1, 1}, 12);
        pages[0] = AppendPage(&score);
        systems[0] = AppendSystem(pages[0], 4);
        systems[1] = AppendSystem(pages[0], 4);
        pages[1] = AppendPage(&score);
        systems[2] = AppendSystem(pages[1], 4);
        pages[1]->SetPosX(pages[0]->GetWidth() + 200);
        staves = AllStaves(&score);
        for (int b = 0; b < 12; ++b) {
            for (int s = 0; s < 3; ++s)
                Bar(s, b)->SetClefType(1);
            AddChord(Bar(0, b), 0, 1);
            AddChord(Bar(0, b), 960, 1);
        }
        score.GetHeadVoice()->SetCurrentVoice(1);
        QObject::connect(&score, &CScScore::caretBarChanged,
                         [this](int number) { signalled.append(number); });
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        StructureTest::TearDown();
    }

    CScBar* Bar(int staff, int number) { return staves[staff]->GetBarAt(number); }
    CScStem* AddChord(CScBar* bar, int time, unsigned char voice)
    {
        auto* chord = new CScStem(bar);
        chord->SetVoice(voice);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(30);
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
        // The scan layout reads a note's stored x; the notation layout its column's x at its time.
        chord->SetBasePosX(bar->GetSuperGuideBar()->GetPosXAtTime(time, 0));
        return chord;
    }
    Place Caret()
    {
        CScBar* bar = score.GetSettedCaretBar();
        if (!bar)
            return {-1, -1, -1};
        return {static_cast<int>(staves.indexOf(bar->GetStaff())), bar->GetBarNo(), score.GetCaretTime()};
    }
    void PutCaret(int staff, int bar, bool atStart = true)
    {
        score.SetCaretBar(Bar(staff, bar));
        CScGuideBar* column = Bar(staff, bar)->GetSuperGuideBar();
        score.SetCaretPos(atStart ? 0 : column->GetViewWidth() + 5);
        signalled.clear();
    }

    CScScore score;
    CScPage* pages[2] = {nullptr, nullptr};
    CScSystem* systems[3] = {nullptr, nullptr, nullptr};
    QVector<CScStaff*> staves;
    QVector<int> signalled;
};

TEST_F(CaretNavigationTest, NextNoteWalksEveryNoteAcrossSystemsAndPagesAndStopsAfterTheLast)
{
    ASSERT_TRUE(score.MoveCaretToBar(0, 1, true));
    EXPECT_EQ(signalled, QVector<int>{1}) << "bar numbers in the signal count from 1";
    const Place start = Caret();
    EXPECT_EQ(start.bar, 0);
    const int firstX = score.GetCaretTimeSlice(false);
    EXPECT_LT(firstX, Bar(0, 0)->GetFirstNote()->GetPosX()) << "the caret starts before the first note";

    // Each bar: between the two chords, then behind the second, then the next bar's start.
    QVector<int> bars;
    int moves = 0;
    while (score.MoveCaret(2)) {
        ++moves;
        bars.append(Caret().bar);
        ASSERT_LT(moves, 100);
    }
    EXPECT_EQ(moves, 12 * 3 - 1);
    for (int b = 0; b < 12; ++b) {
        EXPECT_EQ(bars.count(b), b == 0 ? 2 : 3) << "bar " << b;
    }
    QVector<int> expected;
    for (int b = 1; b <= 12; ++b)
        expected.append(b);
    EXPECT_EQ(signalled, expected) << "one signal per bar entered, numbered from 1";

    // After the last note of the last bar "next" answers false and the caret keeps its place.
    const Place end = Caret();
    const int endX = score.GetCaretTimeSlice(false);
    EXPECT_EQ(end.bar, 11);
    EXPECT_GT(endX, Bar(0, 11)->GetFirstNote()->GetNextObject()->GetPosX());
    EXPECT_FALSE(score.MoveCaret(2));
    EXPECT_EQ(Caret(), end);
    EXPECT_EQ(score.GetCaretTimeSlice(false), endX);

    // And back: "previous" reaches the first bar again through the same stops.
    int back = 0;
    while (score.MoveCaret(1)) {
        ++back;
        ASSERT_LT(back, 100);
    }
    EXPECT_EQ(back, moves);
    EXPECT_EQ(Caret().bar, 0);
    EXPECT_LT(score.GetCaretTimeSlice(false), Bar(0, 0)->GetFirstNote()->GetPosX());
}

TEST_F(CaretNavigationTest, BarPageAndStaffCommandsCrossSystemsAndPages)
{
    struct Case
    {
        int staff, bar;
        int command;
        bool moved;
        int toStaff, toBar;
    };
    const Case cases[] = {
        {0, 3, 8, true, 0, 4},    // next bar: into the second system
        {0, 7, 8, true, 0, 8},    // next bar: onto page 2
        {0, 8, 7, true, 0, 7},    // previous bar: back to page 1
        {0, 0, 7, false, 0, 0},   // no bar before the first
        {1, 6, 5, true, 1, 0},    // first bar of the current staff
        {2, 1, 6, true, 2, 11},   // last bar
        {0, 10, 9, true, 0, 8},   // first bar of page 2
        {0, 1, 10, true, 0, 7},   // last bar of page 1
        {1, 5, 3, true, 0, 5},    // staff up in the system
        {0, 4, 3, true, 2, 0},    // staff up from the top: the previous system's lowest staff
        {0, 0, 3, false, 0, 0},   // nothing above the first system
        {2, 7, 4, true, 0, 11},   // staff down from the bottom: page 2's top staff under the caret's x
        {2, 11, 4, false, 2, 11}, // nothing below the last system
        {0, 2, 11, false, 0, 2},  // no such command
    };
    for (const Case& c : cases) {
        PutCaret(c.staff, c.bar);
        EXPECT_EQ(score.MoveCaret(c.command), c.moved) << "command " << c.command << " from bar " << c.bar;
        CScBar* bar = score.GetSettedCaretBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(staves.indexOf(bar->GetStaff()), c.toStaff)
            << "command " << c.command << " from bar " << c.bar;
        EXPECT_EQ(bar->GetBarNo(), c.toBar) << "command " << c.command << " from bar " << c.bar;
    }
}

TEST_F(CaretNavigationTest, StaffMovesKeepTheCaretTime)
{
    AddChord(Bar(1, 5), 0, 1);
    AddChord(Bar(1, 5), 960, 1);
    PutCaret(0, 5);
    score.MoveCaret(2); // between the chords at 0 and 960
    const int time = score.GetCaretTime();
    ASSERT_GT(time, 0);
    ASSERT_TRUE(score.MoveCaret(4));
    EXPECT_EQ(Caret(), (Place{1, 5, time}));
    ASSERT_TRUE(score.MoveCaret(3));
    EXPECT_EQ(Caret(), (Place{0, 5, time}));
}

TEST_F(CaretNavigationTest, HiddenBarsAndStavesHandTheCaretToTheNearestShownOne)
{
    // A hidden bar: the nearest earlier shown bar of the same staff.
    Bar(0, 5)->SetVisible(false);
    Bar(0, 6)->SetVisible(false);
    PutCaret(0, 0);
    ASSERT_TRUE(score.MoveCaretToBar(6, 1, false));
    EXPECT_EQ(Caret().bar, 4);
    EXPECT_EQ(signalled, QVector<int>{5});

    // A staff hidden in its system: the same bar of the nearest shown staff above, else below.
    systems[1]->GetSystemStaffAt(1)->SetVisible(false);
    PutCaret(1, 0);
    ASSERT_TRUE(score.MoveCaretToBar(7, 1, false));
    EXPECT_EQ(Caret().staff, 0);
    EXPECT_EQ(Caret().bar, 7);
    systems[1]->GetSystemStaffAt(0)->SetVisible(false);
    PutCaret(1, 0);
    ASSERT_TRUE(score.MoveCaretToBar(7, 1, false));
    EXPECT_EQ(Caret().staff, 2);

    // Out of range: nothing changes, not even the caret's bar.
    PutCaret(1, 2);
    EXPECT_FALSE(score.MoveCaretToBar(12, 1, false));
    EXPECT_FALSE(score.MoveCaretToBar(-1, 1, false));
    EXPECT_EQ(Caret().bar, 2);
    EXPECT_TRUE(signalled.isEmpty());
}

TEST_F(CaretNavigationTest, SettingNoBarSignalsNothingAndTheSameBarSignalsAgain)
{
    score.SetCaretBar(Bar(2, 9));
    score.SetCaretBar(Bar(2, 9));
    score.SetCaretBar(nullptr);
    EXPECT_EQ(signalled, (QVector<int>{10, 10}));
    EXPECT_TRUE(score.GetCaretRect().IsRectEmpty());
}

// The current page is the page the current bar stands on (a bar hangs under its staff: the page is its
// system's), the selection's bar first unless only the caret is asked for; without a bar, the stored page.
TEST_F(CaretNavigationTest, TheCurrentPageIsTheCurrentBarsPageElseTheStoredOne)
{
    struct Case
    {
        const char* name;
        CScBar* caret;
        CScBar* selected;
        CScPage* stored;
        CScPage* caretOnly;
        CScPage* any;
    };
    const Case cases[] = {
        {"caret on the second page", Bar(1, 9), nullptr, pages[0], pages[1], pages[1]},
        {"selection on the first page", Bar(1, 9), Bar(2, 5), pages[1], pages[1], pages[0]},
        {"selection on the second page", Bar(0, 2), Bar(2, 10), pages[0], pages[0], pages[1]},
        {"no bar", nullptr, nullptr, pages[1], pages[1], pages[1]},
    };
    for (const Case& c : cases) {
        score.GetSelect()->ClearSelection(false);
        score.SetCaretBar(c.caret);
        if (c.selected)
            score.GetSelect()->SelectBar(c.selected, c.selected->GetSuperSystemStaff(), 0);
        score.SetCurrentPage(c.stored);
        EXPECT_EQ(score.GetCurrentPage(true), c.caretOnly) << c.name;
        EXPECT_EQ(score.GetCurrentPage(false), c.any) << c.name;
    }
}

TEST_F(CaretNavigationTest, PagesAndPointsPutTheCaretOnTheirBars)
{
    score.MoveCaretToPage(1);
    EXPECT_EQ(Caret().bar, 8);
    EXPECT_EQ(Caret().staff, 0);
    EXPECT_EQ(score.GetCurrentPage(true), pages[1]);

    // A click in the middle of bar 6 of the third staff.
    CScBar* bar = Bar(2, 6);
    const CMPoint origin = bar->GetPositionOnPages();
    QPoint point(origin.x() + bar->GetBarRealWidth() / 2, origin.y() - 30);
    score.SetCaretAtPoint(&point);
    EXPECT_EQ(score.GetSettedCaretBar(), bar);
    EXPECT_EQ(score.GetCurrentPage(true), pages[0]);
    const CMRect caret = score.GetCaretRect();
    EXPECT_EQ(caret.Width(), 0);
    EXPECT_EQ(caret.Height(), bar->GetBoundRect().Height());
    EXPECT_EQ(caret.left(), origin.x() + score.GetCaretTimeSlice(false));
    EXPECT_EQ(score.GetPlayStartBar(), bar);
}

TEST_F(CaretNavigationTest, CurrentVoiceZeroSnapsAmongAllVoicesOnlyInTheScanLayout)
{
    // Bar 2 gets a second-voice chord half-way between the two first-voice chords.
    CScStem* middle = AddChord(Bar(0, 2), 480, 2);
    CScObject* first = Bar(0, 2)->GetFirstNote();
    CScObject* last = middle->GetNextObject();
    ASSERT_TRUE(last && last->GetTimePosition() == 960);
    score.GetHeadVoice()->SetCurrentVoice(0);
    struct Case
    {
        ApplicationMode::Mode mode;
        int expectedX;
    };
    const Case cases[] = {
        {ApplicationMode::kScan, (first->GetPosX() + middle->GetPosX()) / 2},
        {ApplicationMode::kNotation, (first->GetPosX() + last->GetPosX()) / 2},
    };
    for (const Case& c : cases) {
        ApplicationMode::Set(c.mode);
        score.SetCaretBar(Bar(0, 2));
        score.SetCaretPos(first->GetPosX() + 10);
        EXPECT_EQ(score.GetCaretTimeSlice(false), c.expectedX) << "mode " << c.mode;
    }
}

TEST_F(CaretNavigationTest, ACaretCommandLeavesNoteInput)
{
    CScObject* head = static_cast<CScStem*>(Bar(0, 1)->GetFirstNote())->GetFirstNoteHead();
    score.GetEdit()->ResumeEdit();
    score.SetEditTarget(head, true);
    ASSERT_TRUE(score.IsInputCursorActive());
    PutCaret(0, 1);
    EXPECT_TRUE(score.MoveCaret(8));
    EXPECT_FALSE(score.IsInputCursorActive());
    EXPECT_EQ(score.GetEditTarget(), nullptr);
}

} // namespace
