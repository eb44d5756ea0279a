/*
 * Places marks into bar columns and checks what is left in the column, in the staves' aliases, in
 * the undo list and in the play order. Marks get there by AddToColumn, which takes the pattern as
 * it is, by PlaceInColumnOf, which asks the mark's dialog first, or by a click sent through the
 * score's edit object. Dialogs and the editor host are replaced by scripted objects that live
 * inside a test, so they are registered before the first click and reset at its end. Columns and
 * staves count from 0, while shown bar numbers count from 1.
 */
#include "GuideSymbolsFixture.h"

#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/PlacementRecords.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/settings/CScScoreHeadView.h"
#include "settings/strings/StringTables.h"

#include <functional>
#include <vector>

namespace {

using GuideSymbolPlacementTest = GuideSymbolsTest;

// A Qt message handler is a plain function without an object behind it, so the count has to live
// outside the test.
int gnWarnings = 0;

void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // The comparison adds 1 for a warning and 0 for other messages. While the handler is
    // installed, the messages end here and are not printed.
    gnWarnings += type == QtWarningMsg;
}

// The row names count staves from 1, the expected lists from 0: "goes to staff 2" is index 1.
struct AliasRow
{
    const char* name;
    int kind;
    bool firstStaffHidden;
    QVector<int> expected;
};

TEST_F(GuideSymbolPlacementTest, EachKindGetsItsAliasesInTheStavesThatShowIt)
{
    const AliasRow rows[] = {
        {"tempo", ScKind::kTempo, false, {0, 2}},
        {"tempo, staff 1 hidden: its alias goes to staff 2", ScKind::kTempo, true, {1, 2}},
        {"bar number in the first visible staff", ScKind::kBarNumber, false, {0}},
        {"bar number, staff 1 hidden", ScKind::kBarNumber, true, {1}},
        {"multi-bar rest in every staff, hidden ones too", ScKind::kLongRest, true, {0, 1, 2}},
    };
    for (const AliasRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Set in both directions for every row, because the rows share one system and a staff
        // hidden by one row would stay hidden for the next.
        system->GetSystemStaffAt(0)->SetVisible(!row.firstStaffHidden);
        // The symbol is made and hung into the column by hand, so that the aliases counted below
        // come from CreateAliases and not from a placement.
        auto* symbol = qobject_cast<CScGuideMsg*>(VRObjectClassTable::CreateObject(row.kind, Column(7)));
        ASSERT_NE(symbol, nullptr);
        Column(7)->AddSubObject(symbol);
        gnWarnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
        symbol->CreateAliases();
        EXPECT_EQ(gnWarnings, 0);
        EXPECT_EQ(AliasStaves(symbol, 7), row.expected);
        // A second call adds nothing, and the debug output tells of the aliases met.
        symbol->CreateAliases();
        qInstallMessageHandler(previous);
        // One warning for the whole call, however many aliases it meets: the rows have one, two or
        // three of them.
        EXPECT_EQ(gnWarnings, 1);
        EXPECT_EQ(symbol->GetAliasCount(), row.expected.size());
        // This also empties column 7 for the next row.
        symbol->Delete(false);
        EXPECT_TRUE(AliasStaves(symbol, 7).isEmpty()) << "deleting a symbol takes its aliases";
    }
}

TEST_F(GuideSymbolPlacementTest, ATempoMarkPlacedInAColumnIsOneUndoStepAndSetsTheTempo)
{
    CScTempoMsg pattern(Column(5));
    pattern.SetLabel(CMString("Allegro"));
    pattern.SetLabelVisible(true);
    pattern.SetPlayValue(132);
    ScColumnMarkRecord record{Bar(0, 5), Column(5), &pattern};
    // The test runs the transaction itself, since AddToColumn is called here without the click
    // handling that would open one. Both the mark and its aliases must be made between start and
    // end, or Undo would not take them back.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("AdTp"), &score, nullptr, true));
    CScObject* alias = pattern.AddToColumn(Bar(0, 5), nullptr, &score);
    CScActionProcess::EndProcess(true, &score, &record, true);
    ASSERT_NE(alias, nullptr);
    // The pattern stays outside the score: the mark in the column is an object of its own and has
    // to be looked up.
    auto* mark = qobject_cast<CScTempoMsg*>(Column(5)->FindSubObject(ScKind::kTempo));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetLabel(), CMString("Allegro"));
    EXPECT_EQ(AliasStaves(mark, 5), (QVector<int>{0, 2}));
    EXPECT_EQ(score.GetTempoAt(5, 0), 132);
    // A tempo holds from its own column on, so the bar before it still plays at the default of
    // 120.
    EXPECT_EQ(score.GetTempoAt(4, 0), 120);

    ASSERT_EQ(score.GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Column(5)->FindSubObject(ScKind::kTempo), nullptr);
    EXPECT_EQ(score.GetTempoAt(5, 0), 120);
}

// The tempo dialog as a person would answer it: a tempo and a label typed in, or Cancel.
class ScriptedDialogs : public HeadlessSymbolDialogs
{
public:
    // The dialog writes its answers straight into the mark it is handed. On Cancel it returns
    // before touching it, and the question is counted all the same.
    bool EditTempoMsg(CScTempoMsg* working) override
    {
        ++asked;
        if (!accept)
            return false;
        working->SetPlayValue(tempo);
        working->SetLabel(CMString(label));
        working->SetLabelVisible(true);
        return true;
    }
    bool EditCodaMsg(CScCodaMsg* working, int) override
    {
        ++asked;
        if (!accept)
            return false;
        working->SetLabelStr(CMString(label));
        return true;
    }
    bool EditLongRest(CScLongRest* working) override
    {
        ++asked;
        if (!accept)
            return false;
        working->SetBarCount(bars);
        return true;
    }
    bool accept = true;
    // Tests that leave this alone get a rest of four bars; the bar counts they expect are worked
    // out from it.
    short bars = 4;
    short tempo = 132;
    QString label = QStringLiteral("Allegro");
    int asked = 0;
};

TEST_F(GuideSymbolPlacementTest, AClickIntoAColumnAddsAMarkAndASecondClickThereEditsIt)
{
    ScriptedDialogs dialogs;
    // The registered object is a local of the test, so Reset has to come before it goes out of
    // scope, or a later dialog would be asked of an object that is gone.
    ScSymbolDialogs::Register(&dialogs);
    CScActionManager* undo = score.GetActionManager();
    // The column given here does not decide where the mark goes; the bar passed to PlaceInColumnOf
    // does.
    CScTempoMsg pattern(Column(0));
    const int start = undo->GetActionCount();
    ASSERT_TRUE(pattern.PlaceInColumnOf(Bar(0, 5)));
    EXPECT_EQ(undo->GetActionCount(), start + 1);
    EXPECT_EQ(score.GetTempoAt(5, 0), 132);

    dialogs.tempo = 90;
    dialogs.label = QStringLiteral("Adagio");
    // The second click is in another staff of the same column. It finds the mark that is there and
    // edits it, because a tempo mark belongs to the column and not to the staff clicked.
    ASSERT_TRUE(pattern.PlaceInColumnOf(Bar(2, 5)));
    EXPECT_EQ(undo->GetActionCount(), start + 2);
    int marks = 0;
    for (CScObject* sub = Column(5)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        marks += sub->IsKindOf(ScKind::kTempo) ? 1 : 0;
    EXPECT_EQ(marks, 1);
    auto* mark = qobject_cast<CScTempoMsg*>(Column(5)->FindSubObject(ScKind::kTempo));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetPlayValue(), 90);
    EXPECT_EQ(mark->GetLabel(), CMString("Adagio"));

    dialogs.accept = false;
    dialogs.tempo = 60;
    // The click counts as handled even though the user cancelled: the result is true, while the
    // undo count and the tempo of 90 stay as they were.
    EXPECT_TRUE(pattern.PlaceInColumnOf(Bar(0, 5)));
    EXPECT_EQ(dialogs.asked, 3);
    EXPECT_EQ(undo->GetActionCount(), start + 2);
    EXPECT_EQ(mark->GetPlayValue(), 90);

    // Undoing the edit brings back the first values.
    undo->Undo();
    EXPECT_EQ(mark->GetPlayValue(), 132);
    EXPECT_EQ(mark->GetLabel(), CMString("Allegro"));
    ScSymbolDialogs::Reset();
}

// The main window's tempo box follows the first column's tempo mark, placed or changed; a mark elsewhere
// leaves it.
TEST_F(GuideSymbolPlacementTest, TheFirstColumnsTempoMarkTellsItsTempoWhenPlacedOrChanged)
{
    ScriptedDialogs dialogs;
    ScSymbolDialogs::Register(&dialogs);
    QVector<int> told;
    const QMetaObject::Connection connection =
        QObject::connect(&score, &CScScore::firstTempoBarChanged, [&](int tempo) { told.push_back(tempo); });
    CScTempoMsg tool(Column(0));
    struct Row
    {
        const char* name;
        int column;
        short tempo;
        bool edit;
        QVector<int> expected;
    };
    // The order of the rows matters: each change row edits the mark that the row before it placed.
    const Row rows[] = {
        {"placed in the first column", 0, 100, false, {100}},
        {"changed in the first column", 0, 84, true, {84}},
        {"placed in a later column", 5, 150, false, {}},
        {"changed in a later column", 5, 60, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        told.clear();
        dialogs.tempo = row.tempo;
        if (row.edit) {
            auto* mark = qobject_cast<CScTempoMsg*>(Column(row.column)->FindSubObject(ScKind::kTempo));
            ASSERT_NE(mark, nullptr);
            ASSERT_TRUE(mark->EditProperties());
        } else {
            ASSERT_TRUE(tool.PlaceInColumnOf(Bar(0, row.column)));
        }
        // Comparing whole lists also catches a signal sent twice, or one sent for a later column.
        EXPECT_EQ(told, row.expected);
    }
    // The slot writes to a local list by reference, and the score outlives that list, so the
    // connection must end with the test.
    QObject::disconnect(connection);
    ScSymbolDialogs::Reset();
}

// A jump mark changed in its dialog is laid out anew: a sign the user dragged apart comes back beside the
// label, in the dialog's one step.
TEST_F(GuideSymbolPlacementTest, AJumpMarkChangedInItsDialogHasItsSignBesideTheLabelAgain)
{
    ScriptedDialogs dialogs;
    ScSymbolDialogs::Register(&dialogs);
    CScCodaMsg tool(Column(0));
    tool.SetSymbolKind(1);
    ASSERT_TRUE(tool.PlaceInColumnOf(Bar(0, 3), CMPoint(40, 0)));
    auto* mark = qobject_cast<CScCodaMsg*>(Column(3)->FindSubObject(ScKind::kCoda));
    ASSERT_NE(mark, nullptr);
    // The drag is imitated by setting the offsets directly. The undo count is read after it, so
    // that only the dialog's step is measured.
    mark->SetLeft(40);
    mark->SetTop(-12);
    CScActionManager* undo = score.GetActionManager();
    const int before = undo->GetActionCount();
    dialogs.label = QStringLiteral("Fine");
    ASSERT_TRUE(mark->EditProperties());
    EXPECT_EQ(QString(mark->GetLabelStr()), QStringLiteral("Fine"));
    EXPECT_EQ(mark->GetLeft(), 0);
    EXPECT_EQ(mark->GetTop(), 0);
    EXPECT_EQ(undo->GetActionCount(), before + 1);
    score.Undo();
    // The dialog's step must therefore hold the offsets it reset as well as the label: one Undo
    // brings back 40 and -12.
    EXPECT_EQ(mark->GetLeft(), 40);
    EXPECT_EQ(mark->GetTop(), -12);
    dialogs.accept = false;
    // A cancelled EditProperties returns false, unlike a cancelled click of the tempo tool, which
    // returns true.
    ASSERT_FALSE(mark->EditProperties());
    EXPECT_EQ(mark->GetLeft(), 40) << "Cancel leaves the mark as it was";
    ScSymbolDialogs::Reset();
}

// The undo menu names each step by what the user did with a bar-column mark.
TEST_F(GuideSymbolPlacementTest, PlacingOrChangingAColumnMarkIsAStepNamedForIt)
{
    // The step names are compared as the user reads them, so the string tables have to be there
    // first.
    CreateStringTableRegistry();
    ScriptedDialogs dialogs;
    ScSymbolDialogs::Register(&dialogs);
    CScActionManager* undo = score.GetActionManager();
    CScCodaMsg codaTool(Column(0));
    CScRehearsalMark markTool(Column(0));
    CScTempoMsg tempoTool(Column(0));
    struct Row
    {
        const char* name;
        std::function<bool()> act;
        const char* stepName;
    };
    // The second row changes the jump mark that the first one placed in column 3, so these two
    // must stay in this order.
    const Row rows[] = {
        {"jump mark placed", [&] { return codaTool.PlaceInColumnOf(Bar(0, 3), CMPoint(40, 0)); }, "Add Coda or Jump"},
        {"jump mark changed",
         [&] {
             auto* placed = qobject_cast<CScCodaMsg*>(Column(3)->FindSubObject(ScKind::kCoda));
             dialogs.label = QStringLiteral("Fine");
             // A missing mark makes the row fail through the result instead of a null pointer
             // being used.
             return placed && placed->EditProperties();
         },
         "Change Coda or Jump"},
        {"rehearsal mark placed", [&] { return markTool.PlaceInColumnOf(Bar(0, 4)) != nullptr; },
         "Add Rehearsal Mark"},
        {"tempo mark placed", [&] { return tempoTool.PlaceInColumnOf(Bar(0, 6)); }, "Add Tempo Mark"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = undo->GetActionCount();
        ASSERT_TRUE(row.act());
        ASSERT_EQ(undo->GetActionCount(), before + 1);
        // Steps are numbered from 1 here: the count itself names the latest one.
        EXPECT_EQ(QString(undo->GetUndoName(undo->GetActionCount())), QString::fromUtf8(row.stepName));
    }
    ScSymbolDialogs::Reset();
}

// A click of a mark's tool beside every bar tells the user where such a mark goes and places nothing.
TEST_F(GuideSymbolPlacementTest, AToolClickBesideEveryBarTellsWhereTheMarkGoes)
{
    CreateStringTableRegistry();
    struct MessageHost : HeadlessScEditorHost
    {
        void ShowWarning(const QString& message) override { shown = message; }
        QString shown;
    } host;
    ScEditorHost::Register(&host);
    struct Row
    {
        const QMetaObject* kind;
        const char* message;
    };
    const Row rows[] = {
        {&CScCodaMsg::staticMetaObject, "A coda or jump mark can only be placed on a bar."},
        {&CScRehearsalMark::staticMetaObject, "A rehearsal mark cannot be placed here."},
        {&CScTempoMsg::staticMetaObject, "MIDI tempo: a tempo mark can only be placed on a bar."},
    };
    CScActionManager* undo = score.GetActionManager();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind->className());
        // Cleared for each row, so that a tool which says nothing cannot pass on the message of
        // the tool before it.
        host.shown.clear();
        CScObject* tool = score.GetEdit()->BeginCreateObject(row.kind);
        ASSERT_NE(tool, nullptr);
        const int before = undo->GetActionCount();
        // A point far outside the pages, so that no bar lies under it.
        QPoint beside(-40000, -40000);
        // The click is used up by the tool although it places nothing, hence true together with an
        // unchanged undo count.
        EXPECT_TRUE(tool->MouseDown(nullptr, &beside, 0));
        EXPECT_EQ(host.shown, QString::fromUtf8(row.message));
        EXPECT_EQ(undo->GetActionCount(), before);
        // Ends the creation begun above, so that the next row starts with a fresh tool.
        score.GetEdit()->EndEdit(true);
    }
    ScEditorHost::Reset();
}

// What the tempo dialog is offered when the user clicks a new mark into a bar.
class RecordingDialogs : public HeadlessSymbolDialogs
{
public:
    // Notes what the mark holds at the moment the dialog would open, then answers Cancel, so that
    // asking leaves the score unchanged for the next case.
    bool EditTempoMsg(CScTempoMsg* working) override
    {
        offered = working->GetPlayValue();
        offeredText = QString(working->GetTempoValueString());
        return false;
    }
    int offered = 0;
    QString offeredText;
};

TEST_F(GuideSymbolPlacementTest, ANewTempoMarkOffersTheTempoInForceAtItsBar)
{
    // A mark of 80 at bar 3 holds on; bars before it play at the default.
    CScTempoMsg slow(Column(3));
    slow.SetPlayValue(80);
    // Put in directly, without a dialog; the recording dialogs registered below would cancel it.
    ASSERT_NE(slow.AddToColumn(Bar(0, 3), nullptr, &score), nullptr);
    RecordingDialogs dialogs;
    ScSymbolDialogs::Register(&dialogs);
    const struct
    {
        int bar;
        // Bar 6 comes after the mark in column 3 and is offered its 80; bar 1 comes before it and
        // is offered the default of 120.
        int tempo;
    } cases[] = {{6, 80}, {1, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        // A new pattern for each case, so that the tempo offered by one click cannot be carried
        // into the next.
        CScTempoMsg pattern(Column(0));
        EXPECT_TRUE(pattern.PlaceInColumnOf(Bar(0, c.bar)));
        EXPECT_EQ(dialogs.offered, c.tempo);
        EXPECT_EQ(dialogs.offeredText, QString::number(c.tempo)) << "the mark's number is the tempo it plays";
        EXPECT_EQ(Column(c.bar)->FindSubObject(ScKind::kTempo), nullptr) << "Cancel adds nothing";
    }
    ScSymbolDialogs::Reset();
}

// A click of the tempo tool puts a new mark where the click was; in a bar that shows its time signature, over
// the signature, eight spaces above the staff.
TEST_F(GuideSymbolPlacementTest, AClickedTempoMarkStandsWhereTheClickWasOrOverTheTimeSignature)
{
    ScriptedDialogs dialogs;
    ScSymbolDialogs::Register(&dialogs);
    // Gives the first column a signature position, whose x of 150 the mark is expected to take
    // over from the click.
    Column(0)->SetPosTimeSign(150);
    const int space = Bar(0, 0)->GetLineSpace();
    ASSERT_GT(space, 0);
    struct Case
    {
        int bar;
        // Both clicks are made at (60, -60) from their bar. Bar 5 keeps that point, while bar 0
        // gets x from the signature and y from the staff: with a line space of 8, for example, -8
        // * 8 = -64.
        CMPoint expected;
    } cases[] = {{5, CMPoint(60, -60)}, {0, CMPoint(150, -8 * space)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        ASSERT_NE(score.GetEdit()->BeginCreateObject(&CScTempoMsg::staticMetaObject), nullptr);
        // The edit object takes points on the pages, while the alias's position is relative to its
        // bar, so the bar's own position is added for the click and is absent from the expected
        // values.
        const CMPoint onPages = Bar(0, c.bar)->GetPositionOnPages() + CMPoint(60, -60);
        QPoint at(onPages.x(), onPages.y());
        EXPECT_TRUE(score.GetEdit()->MouseDown(nullptr, &at, 0));
        score.GetEdit()->EndEdit(true);
        auto* mark = qobject_cast<CScTempoMsg*>(Column(c.bar)->FindSubObject(ScKind::kTempo));
        ASSERT_NE(mark, nullptr);
        CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, c.bar));
        ASSERT_NE(alias, nullptr);
        EXPECT_EQ(alias->GetPosX(), c.expected.x());
        EXPECT_EQ(alias->GetPosY(), c.expected.y());
    }
    ScSymbolDialogs::Reset();
}

TEST_F(GuideSymbolPlacementTest, AMultiBarRestPlacedByClickAsksItsBarsAndIsOneStep)
{
    ScriptedDialogs dialogs;
    ScSymbolDialogs::Register(&dialogs);
    CScActionManager* undo = score.GetActionManager();
    CScLongRest pattern(Column(0));
    dialogs.accept = false;
    // For a multi-bar rest a cancelled click returns false, where the tempo mark's returns true.
    EXPECT_FALSE(pattern.PlaceInColumnOf(Bar(1, 3)));
    EXPECT_EQ(Column(3)->GetLongRest(), nullptr);
    EXPECT_EQ(score.GetBarCount(), 14);

    // The notation layout makes the bars the rest stands for: three empty ones after its column, hidden under
    // it, so the bars after it keep their content and their place in the music.
    dialogs.accept = true;
    // Kept as a pointer, to follow this very bar as the new ones push it from index 4 to 7 and
    // Undo brings it back.
    CScBar* fourth = Bar(0, 4);
    const int start = undo->GetActionCount();
    ASSERT_TRUE(pattern.PlaceInColumnOf(Bar(1, 3)));
    EXPECT_EQ(undo->GetActionCount(), start + 1);
    // A rest of four bars is its own column and three new ones: 14 + 3 = 17.
    EXPECT_EQ(score.GetBarCount(), 17);
    ASSERT_NE(Column(3)->GetLongRest(), nullptr);
    EXPECT_EQ(Column(3)->GetLongRest()->GetBarCount(), 4);
    for (int c = 4; c <= 6; ++c) {
        EXPECT_FALSE(Column(c)->IsVisible()) << c;
        EXPECT_EQ(Bar(0, c)->GetFirstSubObject(), nullptr) << c;
    }
    EXPECT_TRUE(Column(7)->IsVisible());
    EXPECT_EQ(Bar(0, 7), fourth);
    undo->Undo();
    EXPECT_EQ(score.GetBarCount(), 14);
    EXPECT_EQ(Column(3)->GetLongRest(), nullptr);
    EXPECT_EQ(Bar(0, 4), fourth);
    EXPECT_TRUE(Column(4)->IsVisible());
    ScSymbolDialogs::Reset();
}

TEST_F(GuideSymbolPlacementTest, AMultiBarRestOverARestAddsOnlyTheBarsTheOldRestDidNotCover)
{
    struct Row
    {
        short oldBars;
        // The new rest has four bars. An old one of 2 leaves 4 - 2 = 2 to be made; an old one of 6
        // already covers more than enough, so nothing is added, and nothing is removed either.
        int added;
    } const rows[] = {{2, 2}, {6, 0}};
    for (const Row& row : rows) {
        // Each row changes the number of bars, so each gets a score of its own.
        CScScore fresh;
        BuildParts(&fresh, {1}, 14);
        AppendSystem(AppendPage(&fresh), 14);
        CScGuideBar* column = fresh.GetPartList()->GetGuideStaff()->GetGuideBarAt(3);
        column->MakeLongRest(row.oldBars, true);
        ScriptedDialogs dialogs;
        ScSymbolDialogs::Register(&dialogs);
        CScLongRest pattern(column);
        ASSERT_TRUE(pattern.PlaceInColumnOf(AllStaves(&fresh)[0]->GetBarAt(3))) << row.oldBars;
        EXPECT_EQ(fresh.GetBarCount(), 14 + row.added) << row.oldBars;
        ASSERT_NE(column->GetLongRest(), nullptr);
        EXPECT_EQ(column->GetLongRest()->GetBarCount(), 4) << row.oldBars;
        ScSymbolDialogs::Reset();
    }
}

TEST_F(GuideSymbolPlacementTest, ARestPlacedByClickOverAnotherRestLaysTheBarsItShowsAgainOut)
{
    // Outside the notation layout a rest covers the bars standing after it, here another rest's column.
    ApplicationMode::Set(ApplicationMode::kNone);
    ScriptedDialogs dialogs;
    ScSymbolDialogs::Register(&dialogs);
    // A rest of three bars in column 4 hides columns 5 and 6, the ones that have to come back
    // below.
    Column(4)->MakeLongRest(3, true);
    system->UpdateStaffBars(false, true);
    ASSERT_FALSE(Column(5)->IsVisible());
    // Two bars from column 3 take in column 4, whose own rest goes: columns 5 and 6 are shown again.
    dialogs.bars = 2;
    CScLongRest pattern(Column(0));
    ASSERT_TRUE(pattern.PlaceInColumnOf(Bar(0, 3)));
    EXPECT_FALSE(Column(4)->IsVisible());
    EXPECT_EQ(Column(4)->GetLongRest(), nullptr);
    // Starts at the right edge of the rest's own bar. Column 4 is hidden and takes no part, so bar
    // 5 is the next that must stand clear of it.
    int right = Bar(0, 3)->GetPosX() + Bar(0, 3)->GetBarRealWidth();
    // Column 7 was visible all along, but it is checked too: it has to make room for the two bars
    // shown again before it.
    for (int c = 5; c <= 7; ++c) {
        ASSERT_TRUE(Column(c)->IsVisible()) << c;
        EXPECT_GT(Bar(0, c)->GetBarRealWidth(), 0) << c;
        EXPECT_GE(Bar(0, c)->GetPosX(), right) << c;
        right = Bar(0, c)->GetPosX() + Bar(0, c)->GetBarRealWidth();
    }
    ScSymbolDialogs::Reset();
}

TEST_F(GuideSymbolPlacementTest, AClickBelowTheMiddleOfAStaffMeansTheStaffBelow)
{
    CMPoint above(40, 10);
    EXPECT_EQ(CScTempoMsg::GetPlacementBar(Bar(0, 2), &above), Bar(0, 2));
    const int half = Bar(0, 2)->GetSuperSystemStaff()->GetStaffHeightPt() / 2;
    // Three halves of the staff height, well below the middle. The point is passed by address
    // because it may be converted to the staff that is found, so each call gets a point of its
    // own.
    CMPoint below(40, 3 * half);
    CScBar* target = CScTempoMsg::GetPlacementBar(Bar(0, 2), &below);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetStaff(), staves[1]);
    // The point keeps its column: the staff below's bar under it, not the one its bar-list position gives.
    EXPECT_EQ(target->GetSuperGuideBar(), Bar(0, 2)->GetSuperGuideBar());
    EXPECT_EQ(below.x(), 40);
    // In the lowest staff of the page's last system the mark stays.
    CMPoint lowest(40, 3 * half);
    // Staff 2 has no staff below it to go to, so the bar passed in comes back.
    EXPECT_EQ(CScTempoMsg::GetPlacementBar(Bar(2, 2), &lowest), Bar(2, 2));
}

TEST_F(GuideSymbolPlacementTest, ATemplateTakesWhatTheDialogChangesIntoThePlacedMark)
{
    auto* mark = Add<CScTempoMsg>(5);
    CScTempoMsg result(Column(5));
    result.SetPlayValue(80);
    result.SetLabel(CMString("Adagio"));
    result.SetTempoValueFontSize(20);
    result.SetColor(CMColorRef(200, 0, 0), false);
    // The template stands for the dialog's working copy. The placed mark takes over its values and
    // remains the same object, with the aliases it already has.
    mark->TakeDialogValues(&result);
    EXPECT_EQ(mark->GetPlayValue(), 80);
    EXPECT_EQ(mark->GetLabel(), CMString("Adagio"));
    // The symbol's offset follows its new size.
    EXPECT_EQ(mark->GetLeft(), 40);
    EXPECT_EQ(mark->GetTop(), -5);
    // The drawing is done through the aliases, so a colour that reached the mark alone would not
    // be enough.
    for (CScGuideMsgAlias* alias : mark->GetSubObjectListAlias())
        EXPECT_EQ(alias->GetColor(), CMColorRef(200, 0, 0));
}

// The mark already in the column has a count of 1 in each row; count belongs to the one added.
struct JumpRow
{
    const char* name;
    unsigned char firstKind;
    unsigned char addedKind;
    short count;
    int expectedMarks;
};

TEST_F(GuideSymbolPlacementTest, AJumpMarkAddedToAColumnUpdatesTheMarkItReplaces)
{
    const JumpRow rows[] = {
        {"a Segno turns the column's Coda into the Segno", CScCodaMsg::kCoda, CScCodaMsg::kSegno, 1, 1},
        {"the same Jump To updates the one there", CScCodaMsg::kNumberedCoda, CScCodaMsg::kNumberedCoda, 1, 1},
        {"a Jump To of another count is a second mark", CScCodaMsg::kNumberedCoda, CScCodaMsg::kNumberedCoda, 2, 2},
        {"a Jump To beside a Coda is a second mark", CScCodaMsg::kCoda, CScCodaMsg::kNumberedCoda, 1, 2},
    };
    // Each row works in a column of its own, so the marks left by one row cannot be replaced or
    // counted by the next.
    int column = 0;
    for (const JumpRow& row : rows) {
        SCOPED_TRACE(row.name);
        CScCodaMsg first;
        first.SetCodaKind(row.firstKind);
        first.SetCount(1);
        // Both marks get the same target bar, so only the kind and the count can decide between
        // updating and adding.
        first.SetTargetMeas(3);
        ASSERT_NE(first.AddToColumn(Bar(0, column)), nullptr);
        CScCodaMsg added;
        added.SetCodaKind(row.addedKind);
        added.SetCount(row.count);
        added.SetTargetMeas(3);
        added.SetLabelStr(CMString("added"));
        // The result is the mark that now holds the values: the one already there when it was
        // updated, or else the new one. The checks below apply to both.
        CScCodaMsg* placed = added.AddToColumn(Bar(0, column));
        ASSERT_NE(placed, nullptr);
        int marks = 0;
        for (CScObject* sub = Column(column)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            marks += sub->IsKindOf(ScKind::kCoda) ? 1 : 0;
        EXPECT_EQ(marks, row.expectedMarks);
        EXPECT_EQ(placed->GetCodaKind(), row.addedKind);
        EXPECT_EQ(placed->GetLabelStr(), CMString("added"));
        EXPECT_EQ(AliasStaves(placed, column), (QVector<int>{0, 2}));
        ++column;
    }
}

TEST_F(GuideSymbolPlacementTest, JumpMarksPlacedInTheirColumnsPlayTheCodaRoad)
{
    // Segno in bar 3, To Coda in 6, D.S. al Coda in 12 and Coda in 13 of 14 bars.
    const std::pair<int, unsigned char> marks[] = {
        {2, CScCodaMsg::kSegno}, {5, CScCodaMsg::kToCoda}, {11, 1}, {12, CScCodaMsg::kCoda}};
    for (const auto& [column, kind] : marks) {
        CScCodaMsg pattern;
        pattern.SetCodaKind(kind);
        ASSERT_NE(pattern.AddToColumn(Bar(0, column)), nullptr);
    }
    CScPlayOrder* order = score.GetPlayOrderArray();
    order->BuildPlayOrder(score.GetPartList()->GetGuideStaff(), false);
    std::vector<int> got(order->GetEntries().begin(), order->GetEntries().end());
    // The road in column indexes: 0 to 11 up to the D.S., back to the Segno at 2, on to the To
    // Coda at 5, then a jump to the Coda at 12 and the end at 13, so 12 + 4 + 2 = 18 entries.
    std::vector<int> expected;
    for (int i = 0; i <= 11; ++i)
        expected.push_back(i);
    for (int i = 2; i <= 5; ++i)
        expected.push_back(i);
    expected.push_back(12);
    expected.push_back(13);
    EXPECT_EQ(got, expected);
}

TEST_F(GuideSymbolPlacementTest, RehearsalTextsCountInLettersOrDigits)
{
    // Letters count without a zero digit: 52 is 1 * 26 + 26, so "AZ", 53 is 2 * 26 + 1, so "BA",
    // and after 702 = 26 * 26 + 26, "ZZ", a third letter begins. A number of 0 is read as 1.
    const std::pair<int, const char*> letters[] = {{0, "A"},  {1, "A"},   {26, "Z"},   {27, "AA"},
                                                   {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [number, text] : letters)
        EXPECT_EQ(CScRehearsalMark::NumberToText(number, false), QString::fromLatin1(text)) << number;
    EXPECT_EQ(CScRehearsalMark::NumberToText(12, true), QStringLiteral("12"));
    // Zero and less mean that no value is set and give the default of 135; a positive value is
    // held between 10 and 3000, so 5 becomes 10 and not the default.
    const std::pair<int, int> frames[] = {{0, 135}, {-4, 135}, {5, 10}, {10, 10}, {3000, 3000}, {3001, 3000}};
    for (const auto& [value, expected] : frames)
        EXPECT_EQ(CScRehearsalMark::ClampFrameValue(value, 135), expected) << value;
}

TEST_F(GuideSymbolPlacementTest, AutomaticRehearsalMarksReadInColumnOrderAndCloseUpAfterADeletion)
{
    CScRehearsalMark pattern;
    pattern.SetFlag(CScRehearsalMark::kFlagAutoSequence, true, false);
    QVector<CScRehearsalMark*> marks;
    // Placed out of order on purpose: marks[0] stands in column 8 and marks[1] in column 2, so
    // letters given in the order of placing would show.
    for (int column : {8, 2, 5})
        marks.append(pattern.AddToColumn(Bar(0, column)));
    CScGuideStaff* guide = score.GetPartList()->GetGuideStaff();
    score.SetRehearsalMarkUseLetters(true);
    guide->UpdateRehearsalMarks();
    EXPECT_EQ(QString(marks[1]->GetText()), QStringLiteral("A"));
    EXPECT_EQ(QString(marks[2]->GetText()), QStringLiteral("B"));
    EXPECT_EQ(QString(marks[0]->GetText()), QStringLiteral("C"));
    // The deletion renumbers the rest by itself: the mark in column 8 goes from C to B with no
    // call to UpdateRehearsalMarks.
    marks[2]->Delete(false);
    EXPECT_EQ(QString(marks[0]->GetText()), QStringLiteral("B"));
    score.SetRehearsalMarkUseLetters(false);
    // Switching between letters and digits is followed by an explicit update before the texts are
    // read.
    guide->UpdateRehearsalMarks();
    EXPECT_EQ(QString(marks[1]->GetText()), QStringLiteral("1"));
    EXPECT_EQ(QString(marks[0]->GetText()), QStringLiteral("2"));
}

TEST_F(GuideSymbolPlacementTest, BarNumbersCountFromTheirOffsetsAndAPickup)
{
    CScScoreHeadView* view = score.GetHeadView();
    view->SetViewFlag0(true);
    // The interval: with 4 the columns 0, 4, 8 and 12 get a number, so column 6 has none.
    view->SetViewValue(4);
    score.UpdateBarNumberMsgs();
    // Looks the number up afresh at every use, because an update may remove number objects and
    // make others.
    auto numberAt = [this](int column) {
        return qobject_cast<CScBarNumberMsg*>(Column(column)->FindSubObject(ScKind::kBarNumber));
    };
    ASSERT_NE(numberAt(0), nullptr);
    ASSERT_NE(numberAt(4), nullptr);
    EXPECT_EQ(numberAt(6), nullptr);
    EXPECT_EQ(numberAt(0)->GetShownNumber(), 1);
    numberAt(4)->SetOffsetNumber(10);
    // The index 4 counts as bar 5, plus the offset of 10.
    EXPECT_EQ(numberAt(4)->GetShownNumber(), 15);
    // Every second bar: column 6 gets a number, which continues from column 4's offset.
    view->SetViewValue(2);
    score.UpdateBarNumberMsgs();
    ASSERT_NE(numberAt(6), nullptr);
    // Column 6 comes after the offset of column 4 and takes it along: 6 + 1 + 10 = 17. Column 2
    // comes before it and stays at 3.
    EXPECT_EQ(numberAt(6)->GetShownNumber(), 17);
    EXPECT_EQ(numberAt(2)->GetShownNumber(), 3);
    EXPECT_EQ(AliasStaves(numberAt(6), 6), (QVector<int>{0}));

    Column(0)->SetUpbeatBar(true);
    // The numbers are worked out when read: the pickup lowers 15 to 14 and 17 to 16 without
    // another update.
    EXPECT_EQ(numberAt(4)->GetShownNumber(), 14);
    EXPECT_EQ(numberAt(6)->GetShownNumber(), 16);
    // Counting from 0 lowers every number once more.
    view->SetViewFlag3(true);
    // Both reductions add up: 3, less one for the pickup and one for counting from 0.
    EXPECT_EQ(numberAt(2)->GetShownNumber(), 1);
}

TEST_F(GuideSymbolPlacementTest, ABarNumberTheUpdateRemovesAndMakesAgainKeepsItsOwnOffset)
{
    CScScoreHeadView* view = score.GetHeadView();
    view->SetViewFlag0(true);
    view->SetViewValue(5);
    score.UpdateBarNumberMsgs();
    auto numberAt = [this](int column) {
        return qobject_cast<CScBarNumberMsg*>(Column(column)->FindSubObject(ScKind::kBarNumber));
    };
    ASSERT_NE(numberAt(10), nullptr);
    numberAt(10)->SetOffsetNumber(20);
    // Every third bar: column 10 loses its number; every fifth again brings it back.
    view->SetViewValue(3);
    score.UpdateBarNumberMsgs();
    EXPECT_EQ(numberAt(10), nullptr);
    view->SetViewValue(5);
    score.UpdateBarNumberMsgs();
    ASSERT_NE(numberAt(10), nullptr);
    EXPECT_EQ(numberAt(10)->GetOffsetNumber(), 20);
    // 10 + 1 + 20 = 31: the new object counts with the offset set on the one before it. Column 5,
    // which also went and came back, still has none.
    EXPECT_EQ(numberAt(10)->GetShownNumber(), 31);
    EXPECT_EQ(numberAt(5)->GetOffsetNumber(), 0);
}

TEST_F(GuideSymbolPlacementTest, AFrameStyleChangeReplacesTheBarNumbersTheUserDidNotMove)
{
    CScScoreHeadView* view = score.GetHeadView();
    view->SetViewFlag0(true);
    view->SetViewValue(4);
    score.UpdateBarNumberMsgs();
    auto aliasAt = [this](int column) {
        auto* number = qobject_cast<CScBarNumberMsg*>(Column(column)->FindSubObject(ScKind::kBarNumber));
        return number ? number->FindAliasIn(Bar(0, column)) : nullptr;
    };
    ASSERT_NE(aliasAt(4), nullptr);
    ASSERT_NE(aliasAt(8), nullptr);
    const CMPoint placed = aliasAt(4)->GetOffsetPoint();
    // Column 8's number nudged right, as the arrow keys do.
    const int nudge[3] = {0, 0, 30};
    // The nudge goes through SetAttribute, as a user's action would, and this is what marks the
    // alias as placed by hand. The cast is needed because the parameter is not const.
    aliasAt(8)->SetAttribute(MakeActionCode("OffX"), 0, const_cast<int*>(nudge));
    const CMPoint nudged = aliasAt(8)->GetOffsetPoint();

    // A rectangle frame is wider than the bare number: the numbers move left to stay over the bar line.
    view->SetViewByte(1);
    score.UpdateBarNumberMsgs();
    // Only x may change with the frame: the height over the staff stays, and the nudged number in
    // column 8 keeps both.
    EXPECT_LT(aliasAt(4)->GetOffsetPoint().x(), placed.x());
    EXPECT_EQ(aliasAt(4)->GetOffsetPoint().y(), placed.y());
    EXPECT_EQ(aliasAt(8)->GetOffsetPoint(), nudged);

    // Back to no frame: the placed number returns where it stood, the nudged one still does not move.
    view->SetViewByte(0);
    score.UpdateBarNumberMsgs();
    // The update works out the place anew and does not add to the old one, so changing the frame
    // there and back leaves no shift behind.
    EXPECT_EQ(aliasAt(4)->GetOffsetPoint(), placed);
    EXPECT_EQ(aliasAt(8)->GetOffsetPoint(), nudged);

    // Saved and read back, the nudged number is still known as the user's and the other as the update's.
    CScScore read;
    RoundTrip(&read);
    // Searches the score that was read, not the fixture's, whose aliases would pass the checks
    // without anything having been saved.
    auto readAlias = [&read](int column) {
        auto* number = qobject_cast<CScBarNumberMsg*>(
            read.GetPartList()->GetGuideStaff()->GetGuideBarAt(column)->FindSubObject(ScKind::kBarNumber));
        return number ? number->FindAliasIn(read.GetStaffAt(0)->GetBarAt(column)) : nullptr;
    };
    ASSERT_NE(readAlias(4), nullptr);
    ASSERT_NE(readAlias(8), nullptr);
    EXPECT_FALSE(readAlias(4)->IsPlacedByHand());
    EXPECT_TRUE(readAlias(8)->IsPlacedByHand());
}

TEST_F(GuideSymbolPlacementTest, AMultiBarRestHidesTheColumnsItCoversUntilItIsDeleted)
{
    Column(3)->MakeLongRest(4, true);
    // Four bars are column 3 itself and the three after it, so column 7 is the first one left
    // visible.
    for (int c = 4; c <= 6; ++c)
        EXPECT_FALSE(Column(c)->IsVisible()) << c;
    EXPECT_TRUE(Column(7)->IsVisible());
    CScLongRest* rest = Column(3)->GetLongRest();
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(AliasStaves(rest, 3), (QVector<int>{0, 1, 2}));
    EXPECT_EQ(rest->GetShownNumber(), 4);
    int left = 0;
    int right = 0;
    // A plain calculation that does not depend on the rest above: for an extent from 40 to 600 the
    // bar starts 60 inside the left end and stops 20 before the right one.
    CScLongRest::BarExtent(40, 600, 80, &left, &right);
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 580);
    rest->Delete(false);
    // Deleting the rest has to show its covered columns again, or they would stay hidden with
    // nothing standing for them.
    for (int c = 4; c <= 6; ++c)
        EXPECT_TRUE(Column(c)->IsVisible()) << c;
    EXPECT_TRUE(AliasStaves(rest, 3).isEmpty());
}

TEST_F(GuideSymbolPlacementTest, AMultiBarRestShowsItsMergedCountFromTwoOn)
{
    const struct
    {
        short bars;
        short merged;
        bool shown;
        // A merged count of 2 or more replaces the rest's own: 1 bar with 5 merged shows 5, while
        // 4 bars with 1 merged still show 4. A result of 1 shows no number, given as 0, and so
        // does a hidden number.
        int expected;
    } rows[] = {{1, 0, true, 0}, {1, 5, true, 5}, {4, 0, true, 4}, {4, 1, true, 4}, {4, 0, false, 0}};
    for (const auto& row : rows) {
        CScLongRest rest;
        rest.SetBarCount(row.bars);
        rest.SetMergedBarCount(row.merged);
        rest.SetFlag(CScLongRest::kFlagNumberVisible, row.shown, false);
        EXPECT_EQ(rest.GetShownNumber(), row.expected) << row.bars << " " << row.merged << " " << row.shown;
    }
}

} // namespace
