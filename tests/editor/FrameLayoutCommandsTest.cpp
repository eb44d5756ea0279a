// The frame's bar and page commands, go to bar or page, and the reverb mode: each edit is one undo step,
// refused commands change nothing, and typed numbers are brought into range.

#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/services/FrameCommandHost.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QApplication>

#include <numeric>

using namespace editortest;

namespace {

// Answers the input dialog with a scripted number and keeps what it was shown and asked.
class ScriptedHost : public HeadlessFrameCommandHost
{
public:
    bool AskNumber(NumberKind kind, int minimum, int maximum, const QString& rangeText, int start,
                   int* value) override
    {
        ++asked;
        lastKind = kind;
        lastMinimum = minimum;
        lastMaximum = maximum;
        lastRangeText = rangeText;
        lastStart = start;
        *value = answer;
        return accept;
    }
    void ShowMessage(const QString& text) override { messages << text; }
    void SelectPageImage(int id) override { selectedImage = id; }
    void SetChanged() override { ++changed; }

    int answer = 1;
    bool accept = true;
    int asked = 0;
    NumberKind lastKind = kBarNumber;
    int lastMinimum = 0;
    int lastMaximum = 0;
    QString lastRangeText;
    int lastStart = -1;
    QStringList messages;
    int selectedImage = -1;
    int changed = 0;
};

class FrameLayoutCommandsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        FrameCommandHost::Register(&host);
        // Two staves, 18 bars on three pages of one six-bar system each.
        score = MakePagedScore(3);
        Attach(score.get());
        QApplication::processEvents();
        score->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        frame->DeleteDocument();
        kit::UseHeadless<FrameCommandHost, HeadlessFrameCommandHost>();
        EditorTest::TearDown();
    }

    CScActionManager* History() { return score->GetActionManager(); }
    void PutCaretOn(int barIndex) { score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(barIndex)); }
    int CaretBarIndex()
    {
        CScBar* bar = score->GetCurrentBar(false);
        return bar ? bar->GetBarNo() : -1;
    }
    int PageIndexOfCaret()
    {
        CScPage* page = score->GetCurrentPage(false);
        for (int p = 0; page && p < score->GetPageCount(); ++p)
            if (score->GetPage(p) == page)
                return p;
        return -1;
    }

    ScriptedHost host;
    std::unique_ptr<CScScore> score;
};

std::vector<int> SystemBarCounts(CScScore* score)
{
    std::vector<int> counts;
    for (int p = 0; p < score->GetPageCount(); ++p)
        for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s)
            counts.push_back(score->GetPage(p)->GetSystemAt(s)->GetBarCount());
    return counts;
}

TEST_F(FrameLayoutCommandsTest, InsertABarAddsOneBarAfterTheCaretBarInEveryStaffAsOneUndoStep)
{
    PutCaretOn(2);
    std::vector<CScBar*> followers;
    for (CScStaff* staff : kit::AllStaves(score.get()))
        followers.push_back(staff->GetBarAt(3));
    const int stepsBefore = History()->GetPosition();

    frame->InsertBarAfterCaret();

    const QVector<CScStaff*> staves = kit::AllStaves(score.get());
    ASSERT_EQ(staves.size(), 2);
    for (int s = 0; s < staves.size(); ++s) {
        EXPECT_EQ(staves[s]->GetBarCount(), 19) << "staff " << s;
        // The new bar stands at index 3; the bar that followed the caret bar moved one on.
        EXPECT_EQ(staves[s]->GetBarAt(4), followers[s]) << "staff " << s;
        EXPECT_NE(staves[s]->GetBarAt(3), followers[s]) << "staff " << s;
    }
    EXPECT_EQ(History()->GetPosition(), stepsBefore + 1);
    EXPECT_GT(host.changed, 0);
    // The caret's system takes no more than its six bars, the new one among them, and what no longer fits
    // (each bar's notes keep their room after the bar line) flowed on; the systems still show every bar.
    CScSystem* caretSystem = score->GetPage(0)->GetSystemAt(0);
    EXPECT_LE(caretSystem->GetBarCount(), 6);
    EXPECT_GT(caretSystem->GetFirstBarNo() + caretSystem->GetBarCount(), 3) << "the new bar";
    int shown = 0;
    for (int p = 0; p < score->GetPageCount(); ++p)
        for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s)
            shown += score->GetPage(p)->GetSystemAt(s)->GetBarCount();
    EXPECT_EQ(shown, 19);

    ASSERT_EQ(History()->Undo(), CScActionManager::kDone);
    for (CScStaff* staff : kit::AllStaves(score.get()))
        EXPECT_EQ(staff->GetBarCount(), 18);
}

TEST_F(FrameLayoutCommandsTest, BarsInsertedOrDeletedReachThePartScores)
{
    CScScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetStaffAt(0)->GetBarCount(), 18);
    PutCaretOn(2);
    frame->InsertBarAfterCaret();
    EXPECT_EQ(part->GetStaffAt(0)->GetBarCount(), 19);
    score->GetSelect()->AddRangeForAllStaves(4, 6);
    frame->DeleteSelectedBars();
    EXPECT_EQ(score->GetStaffAt(0)->GetBarCount(), 16);
    EXPECT_EQ(part->GetStaffAt(0)->GetBarCount(), 16);
}

TEST_F(FrameLayoutCommandsTest, DeletingEveryBarIsRefusedWithAMessageAndChangesNothing)
{
    score->GetSelect()->AddRangeForAllStaves(0, 17);
    ASSERT_TRUE(score->GetSelect()->IsRangeSelectMode());
    const int stepsBefore = History()->GetPosition();

    frame->DeleteSelectedBars();

    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages.front(), QStringLiteral("You cannot delete all bars!"));
    EXPECT_EQ(score->GetBarCount(), 18);
    for (CScStaff* staff : kit::AllStaves(score.get()))
        EXPECT_EQ(staff->GetBarCount(), 18);
    EXPECT_EQ(History()->GetPosition(), stepsBefore);
}

TEST_F(FrameLayoutCommandsTest, DeletingSelectedBarsRemovesThemFromEveryStaffAsOneUndoStep)
{
    score->GetSelect()->AddRangeForAllStaves(7, 9);
    CScBar* after = score->GetStaffAt(1)->GetBarAt(10);
    const int stepsBefore = History()->GetPosition();

    frame->DeleteSelectedBars();

    EXPECT_TRUE(host.messages.isEmpty());
    for (CScStaff* staff : kit::AllStaves(score.get()))
        EXPECT_EQ(staff->GetBarCount(), 15);
    EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(7), after);
    EXPECT_EQ(History()->GetPosition(), stepsBefore + 1);
    ASSERT_EQ(History()->Undo(), CScActionManager::kDone);
    for (CScStaff* staff : kit::AllStaves(score.get()))
        EXPECT_EQ(staff->GetBarCount(), 18);
}

TEST_F(FrameLayoutCommandsTest, ReverbModeCommandsSetTheirDigitAsOneUndoStepAndOthersDoNothing)
{
    ASSERT_NE(score->GetHeadPlay(), nullptr);
    const unsigned char before = score->GetHeadPlay()->GetReverbMode();
    ASSERT_NE(before, 4);
    struct Case
    {
        int id;
        const char* name;
        int mode; // -1: nothing happens
    };
    const Case cases[] = {{MakeActionCode("_RV4"), "_RV4", 4}, {MakeActionCode("_RV7"), "_RV7", 7},
                          {MakeActionCode("_RV2"), "_RV2", 2}, {MakeActionCode("_RV0"), "_RV0", -1},
                          {MakeActionCode("_RV8"), "_RV8", -1}, {MakeActionCode("_XV4"), "_XV4", -1}};
    for (const Case& c : cases) {
        score->GetHeadPlay()->SetReverbMode(before);
        History()->Reset();
        const int stepsBefore = History()->GetPosition();
        frame->OnCmd_ReverbMode(c.id);
        if (c.mode < 0) {
            EXPECT_EQ(score->GetHeadPlay()->GetReverbMode(), before) << c.name;
            EXPECT_EQ(History()->GetPosition(), stepsBefore) << c.name;
            continue;
        }
        EXPECT_EQ(score->GetHeadPlay()->GetReverbMode(), c.mode) << c.name;
        ASSERT_EQ(History()->GetPosition(), stepsBefore + 1) << c.name;
        ASSERT_EQ(History()->Undo(), CScActionManager::kDone) << c.name;
        EXPECT_EQ(score->GetHeadPlay()->GetReverbMode(), before) << c.name;
    }
}

TEST_F(FrameLayoutCommandsTest, GoToBarBringsTheTypedNumberIntoRange)
{
    struct Case
    {
        int typed;
        int barIndex;
    };
    const Case cases[] = {{0, 0}, {-4, 0}, {1, 0}, {5, 4}, {18, 17}, {99, 17}};
    for (const Case& c : cases) {
        PutCaretOn(9);
        host.answer = c.typed;
        frame->JumpToBar();
        EXPECT_EQ(CaretBarIndex(), c.barIndex) << "typed " << c.typed;
    }
    EXPECT_EQ(host.lastKind, FrameCommandHost::kBarNumber);
    EXPECT_EQ(host.lastMinimum, 1);
    EXPECT_EQ(host.lastMaximum, 18);
    EXPECT_EQ(host.lastRangeText, QStringLiteral("(1 ~ 18)"));
    EXPECT_EQ(host.lastStart, 10);
}

TEST_F(FrameLayoutCommandsTest, GoToBarCountsAPickUpAsBarZero)
{
    score->GetPartList()->GetGuideBarAt(0)->SetUpbeatBar(true);
    PutCaretOn(6);
    host.answer = 1;
    frame->JumpToBar();
    EXPECT_EQ(CaretBarIndex(), 1);
    host.answer = 5;
    frame->JumpToBar();
    EXPECT_EQ(CaretBarIndex(), 5);
}

TEST_F(FrameLayoutCommandsTest, GoToTheCurrentBarACancelOrAPlayingDocumentChangesNothing)
{
    // The bar already current: the selection stays as it is.
    score->GetSelect()->AddRangeForAllStaves(3, 3);
    host.answer = 4;
    frame->JumpToBar();
    EXPECT_EQ(host.lastStart, 4);
    EXPECT_TRUE(score->GetSelect()->IsAnySelected());
    EXPECT_EQ(CaretBarIndex(), 3);

    // Another bar: the selection goes and the caret follows.
    host.answer = 12;
    frame->JumpToBar();
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
    EXPECT_EQ(CaretBarIndex(), 11);

    host.accept = false;
    host.answer = 2;
    frame->JumpToBar();
    EXPECT_EQ(CaretBarIndex(), 11);

    host.accept = true;
    const int asked = host.asked;
    CScoreDoc::SetPlayingDoc(frame->GetScoreDoc());
    frame->JumpToBar();
    CScoreDoc::SetPlayingDoc(nullptr);
    EXPECT_EQ(host.asked, asked);
    EXPECT_EQ(CaretBarIndex(), 11);
}

// The view follows the caret to the bar gone to and its page, in every page layout: one page, pages side by
// side, a pair of pages, pages in a row and in a column.
TEST_F(FrameLayoutCommandsTest, GoToBarShowsTheCaretsPage)
{
    for (int nMode = 0; nMode <= 4; ++nMode) {
        View()->SetPageViewMode(nMode, true);
        // From the first bar, with the view on the first page.
        PutCaretOn(9);
        host.answer = 1;
        frame->JumpToBar();
        ASSERT_EQ(CaretBarIndex(), 0) << "mode " << nMode;
        host.answer = 14;
        frame->JumpToBar();
        ASSERT_EQ(CaretBarIndex(), 13) << "mode " << nMode;
        const int nCaretPage = PageIndexOfCaret();
        ASSERT_EQ(nCaretPage, 2) << "mode " << nMode;
        EXPECT_LE(View()->GetFirstVisiblePageIndex(), nCaretPage) << "mode " << nMode;
        EXPECT_GE(View()->GetLastVisiblePageIndex(), nCaretPage) << "mode " << nMode;
        // The caret's bar itself is in the window, not only a corner of its page.
        CScPage* page = score->GetPage(nCaretPage);
        const CMRect pageOnView = View()->GetPageDeviceRect(page);
        const CMPoint origin = CScPage::GetBarOriginOnPage(score->GetStaffAt(0)->GetBarAt(13));
        const QPoint barOnView(pageOnView.left() + origin.x() * pageOnView.Width() / page->GetWidth(),
                               pageOnView.top() + origin.y() * pageOnView.Height() / page->GetHeight());
        const QRect seen =
            View()->visibleRegion().isEmpty() ? View()->rect() : View()->visibleRegion().boundingRect();
        EXPECT_TRUE(seen.contains(barOnView)) << "mode " << nMode;
    }
}

TEST_F(FrameLayoutCommandsTest, GoToPageShowsThePageAndSelectsItsImage)
{
    View()->SetPageViewMode(0, true);
    ASSERT_EQ(View()->GetFirstVisiblePageIndex(), 0);
    host.answer = 3;
    frame->JumpToPage();
    EXPECT_EQ(host.lastKind, FrameCommandHost::kPageNumber);
    EXPECT_EQ(host.lastRangeText, QStringLiteral("(1 ~ 3)"));
    EXPECT_EQ(host.lastStart, 1);
    EXPECT_EQ(View()->GetFirstVisiblePageIndex(), 2);
    EXPECT_EQ(host.selectedImage, 2);

    // Below the range is page 1.
    host.answer = -2;
    frame->JumpToPage();
    EXPECT_EQ(View()->GetFirstVisiblePageIndex(), 0);
    EXPECT_EQ(host.selectedImage, 0);
}

TEST_F(FrameLayoutCommandsTest, ABreakIsSetAtTheCaretButNotWhileAnythingIsSelected)
{
    PutCaretOn(3);
    score->GetSelect()->AddRangeForAllStaves(3, 3);
    frame->SystemBreak();
    EXPECT_EQ(score->GetPartList()->GetGuideBarAt(3)->GetLayoutMarkKind(), 0);

    score->GetSelect()->ClearSelection(false);
    PutCaretOn(3);
    const int stepsBefore = History()->GetPosition();
    frame->SystemBreak();
    EXPECT_EQ(score->GetPartList()->GetGuideBarAt(3)->GetLayoutMarkKind(), 1);
    EXPECT_EQ(History()->GetPosition(), stepsBefore + 1);
}

// A break the bar already has, one on the first bar and one in the last system are refused: the score, its
// history and the project's saved state stay as they were.
TEST_F(FrameLayoutCommandsTest, ABreakThatCannotChangeTheLayoutLeavesNoStepAndNoChange)
{
    PutCaretOn(3);
    frame->SystemBreak();
    ASSERT_EQ(score->GetPartList()->GetGuideBarAt(3)->GetLayoutMarkKind(), 1);
    PutCaretOn(9);
    frame->PageBreak();
    ASSERT_EQ(score->GetPartList()->GetGuideBarAt(9)->GetLayoutMarkKind(), 2);

    struct Case
    {
        const char* what;
        int bar;
        bool pageBreak;
    };
    const Case cases[] = {
        {"a system break again", 3, false},
        {"a page break again", 9, true},
        {"the first bar", 0, false},
        {"the last system", 14, true},
    };
    for (const Case& c : cases) {
        PutCaretOn(c.bar);
        const int stepsBefore = History()->GetActionCount();
        const int positionBefore = History()->GetPosition();
        const int changedBefore = host.changed;
        const std::vector<int> countsBefore = SystemBarCounts(score.get());
        if (c.pageBreak)
            frame->PageBreak();
        else
            frame->SystemBreak();
        EXPECT_EQ(History()->GetActionCount(), stepsBefore) << c.what;
        EXPECT_EQ(History()->GetPosition(), positionBefore) << c.what;
        EXPECT_EQ(host.changed, changedBefore) << c.what;
        EXPECT_EQ(SystemBarCounts(score.get()), countsBefore) << c.what;
    }
    EXPECT_EQ(score->GetPartList()->GetGuideBarAt(0)->GetLayoutMarkKind(), 0);
    EXPECT_EQ(score->GetPartList()->GetGuideBarAt(14)->GetLayoutMarkKind(), 0);
}

// The distance of each pair of neighbouring staves in every system of the page.
std::vector<int> StaffGapsOf(CScPage* page)
{
    std::vector<int> gaps;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int i = 1; i < system->GetSystemStaffCount(); ++i)
            gaps.push_back(system->GetSystemStaffAt(i)->GetPosY() - system->GetSystemStaffAt(i - 1)->GetPosY());
    }
    return gaps;
}

TEST_F(FrameLayoutCommandsTest, MoreSystemsPerPageTakesTheNextSystemUpAsOneUndoStep)
{
    PutCaretOn(2);
    const int steps = History()->GetPosition();
    frame->IncreaseSystemsPerPage();
    EXPECT_EQ(score->GetPage(0)->GetSystemCount(), 2);
    EXPECT_EQ(SystemBarCounts(score.get()), std::vector<int>({6, 6, 6}));
    EXPECT_EQ(History()->GetPosition(), steps + 1);

    frame->DecreaseSystemsPerPage();
    EXPECT_EQ(score->GetPage(0)->GetSystemCount(), 1);
    EXPECT_EQ(SystemBarCounts(score.get()), std::vector<int>({6, 6, 6}));
}

// Fewer systems per page: a score of ten staves or more spreads the systems left on the page down to its
// bottom margin; a smaller score leaves them stacked at the top.
TEST_F(FrameLayoutCommandsTest, FewerSystemsPerPageSpreadTheSystemsOfALargeScoreOverThePage)
{
    for (const int staves : {9, 10}) {
        auto large = std::make_unique<CScScore>();
        kit::BuildParts(large.get(), QVector<int>(staves, 1), 6);
        CScPage* page = kit::AppendPage(large.get());
        // Tall enough for three systems of that many staves.
        page->SetHeight(3 * page->GetHeight());
        for (int s = 0; s < 3; ++s) {
            CScSystem* system = kit::AppendSystem(page, 2);
            system->SetFirstBarNo(2 * s, true, false);
            system->UpdateStaffBars(true, true);
        }
        page->ArrangeSystemsVertically();
        const int pages = large->GetPageCount();
        Attach(large.get());
        large->SetCaretBar(large->GetStaffAt(0)->GetBarAt(0));
        const int held = page->GetSystemCount();
        ASSERT_EQ(held, 3) << staves;
        CScSystem* lowest = page->GetSystemAt(held - 1);
        ASSERT_LT(lowest->GetPosY() + lowest->GetHeight(), page->GetHeight() - page->GetBottomMargin()) << staves;
        // The system that stays last on the page.
        CScSystem* staying = page->GetSystemAt(held - 2);
        const int bottomBefore = staying->GetPosY() + staying->GetHeight();
        const std::vector<int> ownGaps = StaffGapsOf(page);

        frame->DecreaseSystemsPerPage();

        ASSERT_EQ(page->GetSystemCount(), held - 1) << staves;
        ASSERT_GT(large->GetPageCount(), pages - 1) << staves;
        ASSERT_EQ(page->GetSystemAt(page->GetSystemCount() - 1), staying) << staves;
        const int bottom = staying->GetPosY() + staying->GetHeight();
        // Spread down into the room the system that left gave up, or left where it stood.
        if (staves > 9)
            EXPECT_GT(bottom, bottomBefore + staying->GetHeight()) << staves;
        else
            EXPECT_EQ(bottom, bottomBefore) << staves;
        // More again: the page takes its system back, its staves at their own distances, not at the spread
        // ones that would leave it no room.
        frame->IncreaseSystemsPerPage();
        EXPECT_EQ(page->GetSystemCount(), held) << staves;
        EXPECT_EQ(StaffGapsOf(page), ownGaps) << staves;
        frame->DeleteDocument();
    }
    Attach(score.get());
}

TEST_F(FrameLayoutCommandsTest, MoreSystemsPerPageOnAUserEmptyPageChangesNothing)
{
    CScPage* page = score->GetPage(1);
    page->SetUserEmptyPage(true);
    PutCaretOn(7);
    const int stepsBefore = History()->GetPosition();
    frame->IncreaseSystemsPerPage();
    EXPECT_EQ(History()->GetPosition(), stepsBefore);
    EXPECT_EQ(page->GetSystemCount(), 1);
    EXPECT_EQ(host.changed, 0);
}

TEST_F(FrameLayoutCommandsTest, MoreBarsPerSystemTakesTheNextBarInAsOneUndoStep)
{
    PutCaretOn(2);
    const int stepsBefore = History()->GetPosition();
    frame->IncreaseBarsPerSystem();
    const std::vector<int> counts = SystemBarCounts(score.get());
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 7);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 18);
    EXPECT_EQ(History()->GetPosition(), stepsBefore + 1);
}

TEST_F(FrameLayoutCommandsTest, MoreBarsPerSystemIsRefusedAtTheEndABreakOrWithoutRoom)
{
    struct Case
    {
        const char* what;
        int caretBar;
        int breakColumn; // -1: none
        bool squeeze;
    };
    const Case cases[] = {{"last system", 14, -1, false},
                          {"system break", 2, 5, false},
                          {"no room", 2, -1, true}};
    for (const Case& c : cases) {
        FrameLayoutCommandsTest::TearDown();
        SetUp();
        if (c.breakColumn >= 0)
            score->GetPartList()->GetGuideBarAt(c.breakColumn)->SetLayoutMarkKind(1);
        if (c.squeeze) {
            CScGuideBar* column = score->GetPartList()->GetGuideBarAt(3);
            column->SetWidthPreview(column->GetViewWidth() - column->GetNoteStart() -
                                    3 * score->GetStaffAt(0)->GetBarAt(3)->GetLineSpace() + 1);
        }
        PutCaretOn(c.caretBar);
        const std::vector<int> before = SystemBarCounts(score.get());
        const int stepsBefore = History()->GetPosition();
        frame->IncreaseBarsPerSystem();
        EXPECT_EQ(SystemBarCounts(score.get()), before) << c.what;
        EXPECT_EQ(History()->GetPosition(), stepsBefore) << c.what;
    }
}

TEST_F(FrameLayoutCommandsTest, FewerBarsPerSystemPassesABarOnAndAOneBarSystemStays)
{
    PutCaretOn(2);
    frame->DecreaseBarsPerSystem();
    std::vector<int> counts = SystemBarCounts(score.get());
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts.front(), 5);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 18);
    // The flow's last system was set to four bars; what no longer fits went on into a new system.
    EXPECT_EQ(counts[2], 4);

    // The caret on the first bar stays in the first system however few bars it keeps.
    PutCaretOn(0);
    for (int i = 0; i < 4; ++i)
        frame->DecreaseBarsPerSystem();
    counts = SystemBarCounts(score.get());
    ASSERT_EQ(counts.front(), 1);
    const int steps = History()->GetPosition();
    frame->DecreaseBarsPerSystem();
    EXPECT_EQ(SystemBarCounts(score.get()), counts);
    EXPECT_EQ(History()->GetPosition(), steps);
}

// A multi-bar rest is one bar to the reader: fewer bars gives the whole rest to the next system, more bars
// takes the whole rest in.
TEST_F(FrameLayoutCommandsTest, BarsPerSystemCountAMultiBarRestAsOneBar)
{
    score->GetPartList()->GetGuideBarAt(4)->MakeLongRest(2, false);
    PutCaretOn(2);
    frame->DecreaseBarsPerSystem();
    std::vector<int> counts = SystemBarCounts(score.get());
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 4);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 18);

    PutCaretOn(2);
    frame->IncreaseBarsPerSystem();
    counts = SystemBarCounts(score.get());
    EXPECT_EQ(counts.front(), 6);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 18);
    EXPECT_FALSE(score->GetConsiderViewBarCountFlag());
}

TEST_F(FrameLayoutCommandsTest, HidingStavesKeepsTheLastVisibleStaffOfASystem)
{
    CScSystem* first = score->GetPage(0)->GetSystemAt(0);
    CScSystem* second = score->GetPage(1)->GetSystemAt(0);
    CScSystemStaff* top = first->GetSystemStaffAt(0);
    CScSystemStaff* lower = first->GetSystemStaffAt(1);
    ASSERT_TRUE(top && lower);

    // Both staves selected: the system would lose every staff, so it stays as it is.
    score->GetSelect()->AddRangeForAllStaves(1, 2);
    frame->HideStaff();
    EXPECT_TRUE(top->IsVisible());
    EXPECT_TRUE(lower->IsVisible());

    // The caret's staff alone in the caret's system.
    score->GetSelect()->ClearSelection(false);
    score->SetCaretBar(score->GetStaffAt(1)->GetBarAt(2));
    const int steps = History()->GetPosition();
    frame->HideStaff();
    EXPECT_TRUE(top->IsVisible());
    EXPECT_FALSE(lower->IsVisible());
    EXPECT_TRUE(second->GetSystemStaffAt(1)->IsVisible());
    EXPECT_EQ(History()->GetPosition(), steps + 1);
    ASSERT_EQ(History()->Undo(), CScActionManager::kDone);
    EXPECT_TRUE(lower->IsVisible());
}

} // namespace
