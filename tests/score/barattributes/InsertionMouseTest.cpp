/*
 * Plays mouse presses and moves with palette symbols and checks which bars change, where the
 * symbol hangs afterwards and what undo takes back. Template hangs a symbol on the page and makes
 * the score hold it; PointIn turns a bar into page coordinates; MouseDown or MouseMove then looks
 * for the bar under that point. The symbol has to be the one the score holds, or the press is
 * refused. Every test runs in both application modes.
 */
#include "../notes/NotesFixture.h"

#include "score/barattributes/CScBarLine.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barattributes/InsertionPlacement.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/services/ScClefQuestion.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <functional>

namespace {

constexpr int kShift = 0x02000000;

class InsertionMouseTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        // The mode is a static setting, so it is set again for each run from the test parameter.
        ApplicationMode::Set(GetParam());
        page = qobject_cast<CScPage*>(Bar(0)->GetSuperObjectOfKind(ScKind::kPage));
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        // The score lets go of the symbol before the base fixture is torn down. This does not
        // delete the symbol: tests go on using or deleting it after the same call.
        score.SetEditStatusObject(nullptr);
        NotesTest::TearDown();
    }
    // A page point inside the bar, dx units right of its left edge and on its middle line.
    QPoint PointIn(CScBar* bar, int dx = 10)
    {
        auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
        CScSystemStaff* staff = bar->GetSuperSystemStaff();
        // Bar, staff and system positions are each relative to their parent, so they are added up
        // to reach the page. With a system at x 100, a staff at 20 and a bar at 300, dx = 10 gives
        // 430.
        return QPoint(system->GetPosX() + staff->GetPosX() + bar->GetBasePosX() + dx,
                      system->GetPosY() + staff->GetPosY() + bar->GetBasePosY() +
                          staff->GetStaffHeight() / 2);
    }
    // A palette symbol held by the score's in-place editor, hanging on the page.
    template <class T> T* Template()
    {
        auto* symbol = new T(page);
        score.SetEditStatusObject(symbol);
        return symbol;
    }

    CScPage* page = nullptr;
};

TEST_P(InsertionMouseTest, TheBarUnderAPagePointIsFoundInTheNearestStaff)
{
    auto* symbol = new CScBarLine(page);
    for (CScStaff* staff : {upper, lower}) {
        for (int i = 0; i < 4; ++i) {
            CMPoint inBar;
            const QPoint point = PointIn(Bar(i, staff), 20);
            EXPECT_EQ(FindBarUnderPagePoint(symbol, CMPoint(point.x(), point.y()), &inBar), Bar(i, staff));
            // The point handed back is measured from the bar's left edge, so the dx given to
            // PointIn returns unchanged.
            EXPECT_EQ(inBar.x(), 20);
        }
    }
    // Far below the last staff the lower staff is still the nearest.
    const QPoint below = PointIn(Bar(1, lower)) + QPoint(0, 2000);
    EXPECT_EQ(FindBarUnderPagePoint(symbol, CMPoint(below.x(), below.y()), nullptr), Bar(1, lower));
    // A symbol on no page finds nothing.
    CScBarLine loose(nullptr);
    EXPECT_EQ(FindBarUnderPagePoint(&loose, CMPoint(below.x(), below.y()), nullptr), nullptr);
    delete symbol;
}

TEST_P(InsertionMouseTest, BarLineTemplateChangesTheBarUnderTheClickInOneUndoStep)
{
    CScBarLine* symbol = Template<CScBarLine>();
    symbol->SetKind(4);
    QPoint point = PointIn(Bar(2, lower));
    EXPECT_TRUE(symbol->MouseDown(nullptr, &point, 0));
    // Depth 0 after the press shows that the action was closed within MouseDown, so the single
    // Undo below takes back both staves together.
    EXPECT_EQ(CScActionProcess::GetNestingDepth(), 0);
    for (CScStaff* staff : {upper, lower})
        EXPECT_EQ(Bar(2, staff)->GetEndBarLineKind(), 4);
    score.GetActionManager()->Undo();
    for (CScStaff* staff : {upper, lower})
        EXPECT_EQ(Bar(2, staff)->GetEndBarLineKind(), 1);

    // With Shift only the clicked staff changes; the template stays for the next click.
    EXPECT_TRUE(symbol->MouseDown(nullptr, &point, kShift));
    EXPECT_EQ(Bar(2, lower)->GetEndBarLineKind(), 4);
    EXPECT_EQ(Bar(2, upper)->GetEndBarLineKind(), 1);

    // Outside insertion mode the symbol takes no clicks.
    score.SetEditStatusObject(nullptr);
    QPoint other = PointIn(Bar(0));
    EXPECT_FALSE(symbol->MouseDown(nullptr, &other, 0));
    EXPECT_EQ(Bar(0)->GetEndBarLineKind(), 1);
}

TEST_P(InsertionMouseTest, OnAMultiBarRestTheLastBarTakesTheBarLine)
{
    CScGuideBar* column = Bar(1)->GetSuperGuideBar();
    column->MakeLongRest(2, false);
    ASSERT_EQ(column->GetLongRestBarCount(), 2);
    CScBarLine* symbol = Template<CScBarLine>();
    symbol->SetKind(5);
    QPoint point = PointIn(Bar(1));
    EXPECT_TRUE(symbol->MouseDown(nullptr, &point, 0));
    // The press is in bar 1, where the two-bar rest begins. The rest's end line belongs to bar 1 +
    // 2 - 1 = 2, so bar 1 keeps kind 1.
    EXPECT_EQ(Bar(2)->GetEndBarLineKind(), 5);
    EXPECT_EQ(Bar(1)->GetEndBarLineKind(), 1);
    // A start repeat opens the rest where it is drawn and played from: at its first bar.
    symbol->SetKind(2);
    // Kind 2 is stored as a bar's start line instead of its end line, which is why the same press
    // now changes the first bar of the rest and not the last.
    EXPECT_TRUE(symbol->MouseDown(nullptr, &point, 0));
    EXPECT_EQ(Bar(1)->GetStartBarLineKind(), 2);
    EXPECT_EQ(Bar(2)->GetStartBarLineKind(), 0);
    EXPECT_EQ(column->GetRepeatBarLine() & 1, 1);
    EXPECT_EQ(Bar(2)->GetSuperGuideBar()->GetRepeatBarLine() & 1, 0);
}

TEST_P(InsertionMouseTest, BarLineTemplateFollowsTheMouseIntoTheBar)
{
    CScBarLine* symbol = Template<CScBarLine>();
    QPoint point = PointIn(Bar(3), 30);
    EXPECT_TRUE(symbol->MouseMove(nullptr, &point, 0));
    EXPECT_EQ(symbol->GetSuperObject(), Bar(3));
    EXPECT_EQ(symbol->GetOffsetPoint().x(), point.x());
}

TEST_P(InsertionMouseTest, SignaturesHangUnderTheBarOnlyWhilePlaced)
{
    auto* key = Template<CScKeySignMsg>();
    QPoint point = PointIn(Bar(1, lower), 25);
    EXPECT_TRUE(key->MouseDown(nullptr, &point, 0));
    EXPECT_EQ(key->GetSuperObject(), Bar(1, lower));
    EXPECT_EQ(key->GetOffsetPoint().x(), 25);

    auto* time = Template<CScTimeSignMsg>();
    EXPECT_TRUE(time->MouseDown(nullptr, &point, 0));
    EXPECT_EQ(time->GetSuperObject(), Bar(1, lower));
    // The key can be deleted here because the score now holds the time signature in its place.
    delete key;

    score.SetEditStatusObject(nullptr);
    auto* placed = new CScTimeSignMsg(page);
    // The same point and the same type of symbol, but not held by the score: the press is refused
    // and the parent stays the page.
    EXPECT_FALSE(placed->MouseDown(nullptr, &point, 0));
    EXPECT_EQ(placed->GetSuperObject(), page);
    delete placed;
    delete time;
}

TEST_P(InsertionMouseTest, TheBarLineChangeIsReplayedInAPartScoreHoldingTheStaff)
{
    CScPartScore* part = kit::AddPartScore(score.GetDefPartScoreList(), "Piano", 4);
    QVector<CScStaff*> partStaves = kit::AllStaves(part);
    ASSERT_FALSE(partStaves.isEmpty());
    ASSERT_EQ(FindSameObjectInScore(part, upper), partStaves[0]);

    CScBarLine* symbol = Template<CScBarLine>();
    symbol->SetKind(5);
    QPoint point = PointIn(Bar(1));
    EXPECT_TRUE(symbol->MouseDown(nullptr, &point, 0));
    EXPECT_EQ(Bar(1)->GetEndBarLineKind(), 5);
    EXPECT_EQ(partStaves[0]->GetBarAt(1)->GetEndBarLineKind(), 5);
    EXPECT_EQ(partStaves[0]->GetBarAt(2)->GetEndBarLineKind(), 1);

    // A change of one staff alone that the part score does not hold prepares no record for it.
    BarLineKindRecord record;
    // A null staff stands for a staff without a counterpart in the part score. With thisStaffOnly
    // set there is then no bar to change, so no record comes back.
    record.staff = nullptr;
    record.thisStaffOnly = 1;
    EXPECT_EQ(PrepareBarLineKindRecord(part, &record), nullptr);
}

// Every bar symbol the palette places is a step with something to save, so Close and Quit ask about it: the
// window's changed mark comes with the step, and the score counts as modified. Every question on the way is
// answered yes.
TEST_P(InsertionMouseTest, EveryBarSymbolPlacedFromThePaletteMarksTheProjectChanged)
{
    class Host : public HeadlessScEditorHost
    {
    public:
        void SetProjectChanged() override { ++changed; }
        bool AskOkCancel(const QString&) override { return true; }
        int changed = 0;
    };
    class Clefs : public ScClefQuestion
    {
    public:
        bool AskChangeClef(int preselected, int* answer) override
        {
            *answer = preselected;
            return true;
        }
    };
    class Dialogs : public HeadlessSymbolDialogs
    {
    public:
        bool EditCodaMsg(CScCodaMsg*, int) override { return true; }
    };
    struct Case
    {
        const char* name;
        // A function rather than a finished symbol, because Template makes the score hold the
        // symbol at once. Built together, all but the last would have been replaced before their
        // case ran.
        std::function<CScObject*()> make;
        int bar;
        // The distance tells the two clef cases apart: 80 lands inside the bar, 1 at its start.
        int dx;
    };
    const Case cases[] = {
        {"staff line change", [this] { return Template<CScStaffLineKind>(); }, 2, 40},
        {"clef inside a bar",
         [this] {
             auto* clef = Template<CScClefMsg>();
             clef->SetClefType(2);
             return clef;
         },
         1, 80},
        {"clef at a bar's start",
         [this] {
             auto* clef = Template<CScClefMsg>();
             clef->SetClefType(2);
             return clef;
         },
         2, 1},
        {"bar line",
         [this] {
             auto* line = Template<CScBarLine>();
             line->SetKind(4);
             return line;
         },
         1, 10},
        {"bar repeat sign", [this] { return Template<CScMeasReprizeMsg>(); }, 3, 20},
        {"repeat of the bar", [this] { return Template<CScRepeatMsg>(); }, 2, 20},
        {"jump mark", [this] { return Template<CScCodaMsg>(); }, 1, 20},
    };
    Host host;
    Clefs clefs;
    Dialogs dialogs;
    ScEditorHost::Register(&host);
    ScClefQuestion::Register(&clefs);
    ScSymbolDialogs::Register(&dialogs);
    CScActionManager* actions = score.GetActionManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score.SetModified(false);
        host.changed = 0;
        CScObject* symbol = c.make();
        // Taken after the symbol is made, so that only what the press records is counted.
        const int steps = actions->GetPosition();
        QPoint point = PointIn(Bar(c.bar), c.dx);
        EXPECT_TRUE(symbol->MouseDown(nullptr, &point, 0));
        EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
        EXPECT_GT(actions->GetPosition(), steps) << "the placement is a step";
        EXPECT_GT(host.changed, 0) << "the window marks the project changed";
        EXPECT_TRUE(score.IsModified());
        // A placement may record more than one step, so undo goes back to the noted position
        // before the next case starts.
        while (actions->GetPosition() > steps)
            actions->Undo();
        score.SetEditStatusObject(nullptr);
    }
    // The three helpers are local objects registered globally, so they have to be unregistered
    // before the function ends. An ASSERT in the loop above could return early and skip these
    // calls.
    ScSymbolDialogs::Reset();
    ScClefQuestion::Reset();
    ScEditorHost::Reset();
}

INSTANTIATE_TEST_SUITE_P(Modes, InsertionMouseTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Any mode but kNotation is named Scan. A third value in the list
                             // would need its own name here, since gtest requires distinct names
                             // within a suite.
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

} // namespace
