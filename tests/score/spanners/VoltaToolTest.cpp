// The volta tool: the bars and passes come from the volta dialog, one step places a bracket over the first
// staff of every part and stamps the columns' passes, which the play order follows; a double click edits the
// bracket of its bars in every staff.
#include "foundation/strings/CMStringList.h"
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/placement/MarkPlacement.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <vector>

namespace {

// The volta dialog as a person answers it: bars, passes, label and line type typed in, or Cancel.
class ScriptedEndingDialog : public HeadlessSymbolDialogs
{
public:
    bool EditEnding(CScEndingMsg* working, bool existing, int barCount, int* from, int* to) override
    {
        ++asked;
        askedExisting = existing;
        proposedFrom = *from;
        proposedTo = *to;
        proposedLabel = working->GetLabel();
        proposedFontSize = working->GetFontSize();
        if (!accept)
            return false;
        if (!existing) {
            *from = std::clamp(bars.first, 0, barCount - 1);
            *to = std::clamp(bars.second, 0, barCount - 1);
            working->SetVerses(passes);
        }
        working->SetLabel(label);
        working->SetLineType(lineType);
        if (fontSize > 0)
            working->SetFont(CMString(fontName), fontSize, fontStyle);
        return true;
    }
    bool accept = true;
    std::pair<int, int> bars{0, 0};
    int passes = 1;
    QString label;
    unsigned char lineType = 0;
    // A font is typed in only when a size is given.
    QString fontName;
    int fontSize = 0;
    int fontStyle = 0;
    int asked = 0;
    bool askedExisting = false;
    int proposedFrom = -1;
    int proposedTo = -1;
    CMString proposedLabel;
    int proposedFontSize = 0;
};

// Two staves of twelve bars in two systems of six, a repeat back to the start after bar 8.
class VoltaToolTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        kit::BuildParts(&score, {1, 1}, 12);
        CScPage* page = kit::AppendPage(&score);
        kit::AppendSystem(page, 6);
        kit::AppendSystem(page, 6);
        Column(7)->SetRepeatBarLine(2);
        ScSymbolDialogs::Register(&dialogs);
        tool = std::make_unique<CScEndingMsg>(page);
    }
    void TearDown() override
    {
        tool.reset();
        ScSymbolDialogs::Reset();
    }

    CScGuideBar* Column(int index) { return score.GetPartList()->GetGuideStaff()->GetGuideBarAt(index); }
    CScBar* Bar(int number, int staff = 0) { return score.GetStaffAt(staff)->GetBarAt(number); }
    static CScEndingMsg* EndingIn(CScBar* bar)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* ending = qobject_cast<CScEndingMsg*>(sub); ending && !ending->IsDeleted())
                return ending;
        }
        return nullptr;
    }
    // The order as the placement left it.
    std::vector<int> PlayOrder()
    {
        CScPlayOrder* order = score.GetPlayOrderArray();
        return std::vector<int>(order->GetEntries().begin(), order->GetEntries().end());
    }
    CScEndingMsg* Place(int from, int to, int passes, const char* label)
    {
        dialogs.bars = {from, to};
        dialogs.passes = passes;
        dialogs.label = QString::fromLatin1(label);
        return tool->PlaceOverBars(score.GetStaffAt(0), from, from);
    }

    CScScore score;
    ScriptedEndingDialog dialogs;
    std::unique_ptr<CScEndingMsg> tool;
};

TEST_F(VoltaToolTest, FirstAndSecondEndingsStampTheColumnsAndThePlayOrderFollowsThem)
{
    CScActionManager* undo = score.GetActionManager();
    const int steps = undo->GetActionCount();
    CScEndingMsg* first = Place(6, 7, 1, "1.");
    ASSERT_NE(first, nullptr);
    CScEndingMsg* second = Place(8, 8, 2, "2.");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(undo->GetActionCount(), steps + 2);
    EXPECT_EQ(dialogs.asked, 2);
    EXPECT_FALSE(dialogs.askedExisting);

    const int masks[] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 0, 0, 0};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(Column(c)->GetPlayPassMask(), masks[c]) << c;
    // Both parts carry each bracket over its bars, with its passes and label.
    for (int s = 0; s < 2; ++s) {
        CScEndingMsg* one = EndingIn(Bar(6, s));
        CScEndingMsg* two = EndingIn(Bar(8, s));
        ASSERT_NE(one, nullptr) << s;
        ASSERT_NE(two, nullptr) << s;
        EXPECT_EQ(one->GetInterBarNum(), 1) << s;
        EXPECT_EQ(one->GetVerses(), 1) << s;
        EXPECT_EQ(one->GetLabel(), CMString("1.")) << s;
        EXPECT_EQ(one->GetAliasCount(), 2) << s;
        EXPECT_EQ(two->GetInterBarNum(), 0) << s;
        EXPECT_EQ(two->GetVerses(), 2) << s;
        EXPECT_EQ(two->GetLabel(), CMString("2.")) << s;
    }
    // In one system the first bracket ends short of the bar line between them and the second starts after
    // it; the first opens the system and starts where the notes start.
    EXPECT_EQ(first->GetEndPoint().x(), Bar(7)->GetBarRealWidth() - 12);
    EXPECT_EQ(second->GetPosX(), 8);
    EXPECT_EQ(first->GetPosX(), Column(6)->GetNoteStart());
    EXPECT_EQ(first->GetBrkStaTimeSlice(), Column(6)->GetMaxVisibleBarDuration());

    const std::vector<int> order = PlayOrder();
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11};
    EXPECT_EQ(order, expected);

    // One undo takes the second bracket away from both staves and its column's passes with it.
    ASSERT_EQ(undo->Undo(), CScActionManager::kDone);
    EXPECT_EQ(EndingIn(Bar(8, 0)), nullptr);
    EXPECT_EQ(EndingIn(Bar(8, 1)), nullptr);
    EXPECT_EQ(Column(8)->GetPlayPassMask(), 0);
    EXPECT_EQ(Column(7)->GetPlayPassMask(), 1);
}

// The first ending deleted from both staves in one step: its bars play in every pass again, the second
// ending keeps its pass; undo brings the first ending's pass back.
TEST_F(VoltaToolTest, DeletedBracketsGiveTheirBarsBackToEveryPass)
{
    ASSERT_NE(Place(6, 7, 1, "1."), nullptr);
    ASSERT_NE(Place(8, 8, 2, "2."), nullptr);
    CScActionManager* undo = score.GetActionManager();
    CMString name("Delete");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelO"), &score, &name, true));
    for (int s = 0; s < 2; ++s) {
        CScEndingMsg* first = EndingIn(Bar(6, s));
        ASSERT_NE(first, nullptr) << s;
        EXPECT_EQ(first->SetAttribute(MakeActionCode("DelO"), 0, nullptr), 0);
    }
    CScActionProcess::EndProcess(true, &score, nullptr, true);
    for (int c : {6, 7})
        EXPECT_EQ(Column(c)->GetPlayPassMask(), 0) << c;
    EXPECT_EQ(Column(8)->GetPlayPassMask(), 2);
    // Both passes of the repeat play bars 6 and 7 now.
    const std::vector<int> order = PlayOrder();
    const std::vector<int> repeated = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_GE(order.size(), repeated.size());
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + repeated.size()), repeated);

    ASSERT_EQ(undo->Undo(), CScActionManager::kDone);
    ASSERT_NE(EndingIn(Bar(6, 0)), nullptr);
    for (int c : {6, 7})
        EXPECT_EQ(Column(c)->GetPlayPassMask(), 1) << c;
}

// A flute and a piano: the volta placed over the flute stands over the piano's upper staff as well, but not
// over its lower one, where it would run into the part's brace; the columns carry the passes for all.
TEST_F(VoltaToolTest, EveryPartShowsTheVoltaOverItsFirstStaffOnly)
{
    CScScore own;
    kit::BuildParts(&own, {1, 2}, 12);
    CScPage* page = kit::AppendPage(&own);
    kit::AppendSystem(page, 6);
    kit::AppendSystem(page, 6);
    ASSERT_EQ(own.GetStaffCount(), 3);
    dialogs.bars = {2, 3};
    dialogs.passes = 1;
    dialogs.label = QStringLiteral("1.");
    CScEndingMsg* placed = tool->PlaceOverBars(own.GetStaffAt(0), 2, 2);
    ASSERT_NE(placed, nullptr);
    const auto bar = [&own](int staff, int number) { return own.GetStaffAt(staff)->GetBarAt(number); };
    EXPECT_EQ(EndingIn(bar(0, 2)), placed);
    CScEndingMsg* upper = EndingIn(bar(1, 2));
    ASSERT_NE(upper, nullptr) << "the piano's upper staff";
    EXPECT_EQ(upper->GetInterBarNum(), 1);
    EXPECT_EQ(upper->GetLabel(), CMString("1."));
    for (int b = 0; b < 12; ++b) {
        EXPECT_EQ(EndingIn(bar(2, b)), nullptr) << "the piano's lower staff, bar " << b;
        for (CScObject* sub = bar(2, b)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            EXPECT_FALSE(sub->IsKindOf(ScKind::kMultiBarMsgAlias) && !sub->IsDeleted()) << b;
    }
    EXPECT_EQ(own.GetPartList()->GetGuideStaff()->GetGuideBarAt(2)->GetPlayPassMask(), 1);
    EXPECT_EQ(own.GetPartList()->GetGuideStaff()->GetGuideBarAt(3)->GetPlayPassMask(), 1);
}

TEST_F(VoltaToolTest, TheDialogGetsTheDraggedBarsAndACancelPlacesNothing)
{
    dialogs.accept = false;
    const int steps = score.GetActionManager()->GetActionCount();
    EXPECT_EQ(tool->PlaceOverBars(score.GetStaffAt(0), 2, 4), nullptr);
    EXPECT_EQ(dialogs.proposedFrom, 2);
    EXPECT_EQ(dialogs.proposedTo, 4);
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), steps);
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ(EndingIn(Bar(b)), nullptr) << b;

    // Over a bar that already starts a bracket the dialog proposes that bracket's label.
    dialogs.accept = true;
    ASSERT_NE(Place(2, 3, 3, "1.-2."), nullptr);
    dialogs.accept = false;
    tool->PlaceOverBars(score.GetStaffAt(0), 2, 2);
    EXPECT_EQ(dialogs.proposedLabel, CMString("1.-2."));
}

TEST_F(VoltaToolTest, BarsSelectedAsARangeAreTheBarsTheDialogProposes)
{
    for (const bool accept : {false, true}) {
        // Selected from bar 7 back to bar 4; the tool is pressed in bar 2.
        score.GetSelect()->AddRangeItem(score.GetStaffAt(0), 6, 3, 0);
        dialogs.accept = accept;
        dialogs.bars = {3, 6};
        CScEndingMsg* placed = tool->PlaceOverBars(score.GetStaffAt(0), 1, 1);
        EXPECT_EQ(dialogs.proposedFrom, 3) << accept;
        EXPECT_EQ(dialogs.proposedTo, 6) << accept;
        EXPECT_EQ(score.GetSelect()->IsAnySelected(), !accept) << accept;
        EXPECT_EQ(placed != nullptr, accept);
        score.GetSelect()->ClearSelection(false);
    }
    EXPECT_NE(EndingIn(Bar(3)), nullptr);
    EXPECT_EQ(EndingIn(Bar(1)), nullptr);
}

// A double click on either staff's bracket changes label, line type and font of the brackets over those bars
// in both staves in one step, which one undo takes back; the bracket over the next bars keeps its own.
TEST_F(VoltaToolTest, ADoubleClickChangesTheBracketOfTheseBarsInEveryStaffInOneStep)
{
    for (int clicked : {0, 1}) {
        SCOPED_TRACE(clicked);
        CScScore own;
        kit::BuildParts(&own, {1, 1}, 12);
        CScPage* page = kit::AppendPage(&own);
        kit::AppendSystem(page, 6);
        kit::AppendSystem(page, 6);
        own.GetPartList()->GetGuideStaff()->GetGuideBarAt(7)->SetRepeatBarLine(2);
        const auto bar = [&own](int staff, int number) { return own.GetStaffAt(staff)->GetBarAt(number); };
        dialogs = ScriptedEndingDialog();
        // The tool used on each staff: both show the voltas.
        for (int s = 0; s < 2; ++s) {
            dialogs.bars = {6, 7};
            dialogs.passes = 1;
            dialogs.label = QStringLiteral("1.");
            ASSERT_NE(tool->PlaceOverBars(own.GetStaffAt(s), 6, 6), nullptr);
            dialogs.bars = {8, 8};
            dialogs.passes = 2;
            dialogs.label = QStringLiteral("2.");
            ASSERT_NE(tool->PlaceOverBars(own.GetStaffAt(s), 8, 8), nullptr);
        }
        CScEndingMsg* first[2] = {EndingIn(bar(0, 6)), EndingIn(bar(1, 6))};
        ASSERT_NE(first[0], nullptr);
        ASSERT_NE(first[1], nullptr);
        const CMString oldFont = first[0]->GetFontName();
        const short oldSize = first[0]->GetFontSize();
        ASSERT_NE(oldSize, 19);

        CScActionManager* undo = own.GetActionManager();
        const int steps = undo->GetActionCount();
        dialogs.label = QStringLiteral("A1.");
        dialogs.lineType = 2;
        dialogs.fontName = QStringLiteral("Times New Roman");
        dialogs.fontSize = 19;
        dialogs.fontStyle = 1;
        first[clicked]->OnAliasDoubleClick();
        EXPECT_TRUE(dialogs.askedExisting);
        EXPECT_EQ(dialogs.proposedFontSize, oldSize) << "the dialog shows the bracket's own font";
        EXPECT_EQ(undo->GetActionCount(), steps + 1);
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(first[s]->GetLabel(), CMString("A1.")) << "staff " << s;
            EXPECT_EQ(first[s]->GetLineType(), 2) << "staff " << s;
            EXPECT_EQ(first[s]->GetFontName(), CMString("Times New Roman")) << "staff " << s;
            EXPECT_EQ(first[s]->GetFontSize(), 19) << "staff " << s;
            EXPECT_EQ(first[s]->GetFontStyle(), 1) << "staff " << s;
            EXPECT_EQ(first[s]->GetVerses(), 1) << "staff " << s;
            CScEndingMsg* next = EndingIn(bar(s, 8));
            ASSERT_NE(next, nullptr) << "staff " << s;
            EXPECT_EQ(next->GetLabel(), CMString("2.")) << "staff " << s;
            EXPECT_EQ(next->GetLineType(), 0) << "staff " << s;
        }

        ASSERT_EQ(undo->Undo(), CScActionManager::kDone);
        for (int s = 0; s < 2; ++s) {
            CScEndingMsg* back = EndingIn(bar(s, 6));
            ASSERT_NE(back, nullptr) << "staff " << s;
            EXPECT_EQ(back->GetLabel(), CMString("1.")) << "staff " << s;
            EXPECT_EQ(back->GetLineType(), 0) << "staff " << s;
            EXPECT_EQ(back->GetFontName(), oldFont) << "staff " << s;
            EXPECT_EQ(back->GetFontSize(), oldSize) << "staff " << s;
        }
    }
}

// The tool used again over a volta's bars, its line changed in the dialog (which proposes the volta's passes
// and label): every staff's bracket of the volta takes the new line, not only the new one in the clicked
// staff, with the default break where the new line has one; one undo gives all of them the old line back.
TEST_F(VoltaToolTest, PlacingAgainOverAVoltaGivesItsNewLineToTheBracketOfEveryStaff)
{
    for (int clicked : {0, 1}) {
        for (unsigned char type : {2, 5}) {
            SCOPED_TRACE(testing::Message() << "staff " << clicked << ", line " << int(type));
            CScScore own;
            kit::BuildParts(&own, {1, 1}, 12);
            CScPage* page = kit::AppendPage(&own);
            kit::AppendSystem(page, 6);
            kit::AppendSystem(page, 6);
            const auto bar = [&own](int staff, int number) { return own.GetStaffAt(staff)->GetBarAt(number); };
            dialogs = ScriptedEndingDialog();
            dialogs.bars = {2, 4};
            dialogs.label = QStringLiteral("1.");
            for (int s = 0; s < 2; ++s)
                ASSERT_NE(tool->PlaceOverBars(own.GetStaffAt(s), 2, 2), nullptr);
            for (int s = 0; s < 2; ++s)
                ASSERT_EQ(EndingIn(bar(s, 2))->GetLineType(), 0);

            // The user gave the clicked staff's bracket its own hooks, label place and colour.
            CScEndingMsg* looked = EndingIn(bar(clicked, 2));
            looked->SetStaHeight(31);
            looked->SetEndHeight(17);
            looked->SetLabelPos(9, 40);
            looked->SetColor(CMColorRef(0, 120, 0), false);

            CScActionManager* undo = own.GetActionManager();
            const int steps = undo->GetActionCount();
            // A click on the volta's first bar in one staff, the same passes kept, another line chosen.
            dialogs.bars = {2, 2};
            dialogs.lineType = type;
            ASSERT_NE(tool->PlaceOverBars(own.GetStaffAt(clicked), 2, 2), nullptr);
            EXPECT_EQ(dialogs.proposedLabel, CMString("1."));
            EXPECT_EQ(undo->GetActionCount(), steps + 1);
            for (int s = 0; s < 2; ++s) {
                CScEndingMsg* bracket = EndingIn(bar(s, 2));
                ASSERT_NE(bracket, nullptr) << "staff " << s;
                EXPECT_EQ(bracket->GetLineType(), type) << "staff " << s;
                EXPECT_EQ(bracket->GetInterBarNum(), 2) << "staff " << s << ": still over the volta's bars";
                EXPECT_EQ(bracket->GetVerses(), 1) << "staff " << s;
                for (int b : {3, 4})
                    EXPECT_EQ(EndingIn(bar(s, b)), nullptr) << "staff " << s << " bar " << b;
                if (s == clicked) {
                    EXPECT_EQ(bracket->GetStaHeight(), 31);
                    EXPECT_EQ(bracket->GetEndHeight(), 17);
                    EXPECT_EQ(bracket->GetLabelPos(), CMPoint(9, 40));
                    EXPECT_EQ(bracket->GetColor(), CMColorRef(0, 120, 0));
                }
                if (type == 5) {
                    EXPECT_EQ(bracket->GetBrkStaTimeSlice(),
                              own.GetPartList()->GetGuideStaff()->GetGuideBarAt(2)->GetMaxVisibleBarDuration())
                        << "staff " << s;
                    EXPECT_EQ(bracket->GetBrkEndTimeSlice(), -1) << "staff " << s;
                }
            }

            ASSERT_EQ(undo->Undo(), CScActionManager::kDone);
            for (int s = 0; s < 2; ++s) {
                CScEndingMsg* back = EndingIn(bar(s, 2));
                ASSERT_NE(back, nullptr) << "staff " << s;
                EXPECT_EQ(back->GetLineType(), 0) << "staff " << s;
            }
        }
    }
}

// A bracket of other passes in the second staff that the new volta's bars cut into: one that ends inside them
// is cut back to the bar before them and ends at that bar's end; one that runs past them is split, its part
// after them a bracket of its own to its old end, with the old passes, label and end.
TEST_F(VoltaToolTest, ABracketOfOtherPassesInAnotherStaffIsCutBackOrSplitAroundTheNewVolta)
{
    struct Row
    {
        const char* name;
        int to;
        bool split;
    } const rows[] = {{"ends inside", 6, false}, {"runs past", 9, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScScore own;
        kit::BuildParts(&own, {1, 1}, 12);
        CScPage* page = kit::AppendPage(&own);
        kit::AppendSystem(page, 6);
        kit::AppendSystem(page, 6);
        CScStaff* second = own.GetStaffAt(1);
        auto* old = new CScEndingMsg(second->GetBarAt(3));
        second->GetBarAt(3)->AddSubObject(old);
        old->SetTimePosition(0);
        old->SetInterBarNum(static_cast<short>(row.to - 3));
        old->SetEndTimeFromX(second->GetBarAt(row.to)->GetBarRealWidth() - 12);
        old->CreateAliases(false);
        old->SetVerses(1);
        old->SetLabel(QStringLiteral("1."));
        const int oldEndTime = old->GetEndTimeSlice();
        const int oldEndOffset = old->GetEndTimeSliceOffsetX();

        dialogs = ScriptedEndingDialog();
        dialogs.bars = {5, 6};
        dialogs.passes = 2;
        dialogs.label = QStringLiteral("2.");
        ASSERT_NE(tool->PlaceOverBars(own.GetStaffAt(0), 5, 5), nullptr);

        CScEndingMsg* before = EndingIn(second->GetBarAt(3));
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->GetInterBarNum(), 1);
        EXPECT_EQ(before->GetVerses(), 1);
        EXPECT_EQ(before->GetEndTimeSlice(), second->GetBarAt(4)->GetGuideBarMaxDuration());
        EXPECT_EQ(before->GetEndTimeSliceOffsetX(), 0);
        CScEndingMsg* fresh = EndingIn(second->GetBarAt(5));
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->GetVerses(), 2);
        EXPECT_EQ(fresh->GetInterBarNum(), 1);
        CScEndingMsg* after = EndingIn(second->GetBarAt(7));
        ASSERT_EQ(after != nullptr, row.split);
        if (after) {
            EXPECT_EQ(after->GetInterBarNum(), 2);
            EXPECT_EQ(after->GetVerses(), 1);
            EXPECT_EQ(after->GetLabel(), CMString("1."));
            EXPECT_EQ(after->GetEndTimeSlice(), oldEndTime);
            EXPECT_EQ(after->GetEndTimeSliceOffsetX(), oldEndOffset);
            for (int b = 7; b <= 9; ++b) {
                CScMultiBarMsgAlias* piece = after->GetAliasInBar(second->GetBarAt(b));
                EXPECT_NE(piece, nullptr) << b;
            }
        }
    }
}

// A change to a line type with a break gives the bracket its default break.
TEST_F(VoltaToolTest, ADoubleClickToALineTypeWithABreakGivesTheDefaultBreak)
{
    CScEndingMsg* ending = Place(9, 11, 1, "1.");
    ASSERT_NE(ending, nullptr);
    dialogs.label = QStringLiteral("1. 3.");
    dialogs.lineType = 4;
    ending->OnAliasDoubleClick();
    EXPECT_EQ(ending->GetLineType(), 4);
    EXPECT_EQ(ending->GetVerses(), 1);
    // The gap of the new line type runs from the end of the first bar to the start of the last.
    EXPECT_EQ(ending->GetBrkStaTimeSlice(), Column(9)->GetMaxVisibleBarDuration());
    EXPECT_EQ(ending->GetBrkEndTimeSlice(), -1);
}

// A bracket closed again through the dialog gets an end hook as long as its own start hook, in every staff.
TEST_F(VoltaToolTest, ABracketClosedAgainGetsAnEndHookAsLongAsItsStartHook)
{
    dialogs.lineType = 1;
    CScEndingMsg* ending = Place(9, 11, 1, "1.");
    ASSERT_NE(ending, nullptr);
    CScEndingMsg* other = EndingIn(Bar(9, 1));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GetLineType(), 1);
    ending->SetStaHeight(37);
    other->SetStaHeight(29);
    for (CScEndingMsg* bracket : {ending, other})
        bracket->SetEndHeight(5);
    dialogs.lineType = 0;
    ending->OnAliasDoubleClick();
    EXPECT_EQ(ending->GetLineType(), 0);
    EXPECT_EQ(ending->GetEndHeight(), 37);
    EXPECT_EQ(other->GetLineType(), 0);
    EXPECT_EQ(other->GetEndHeight(), 29);
}

// While the tool's bracket is dragged over bars of a system, the voltas already there stay where they stand:
// the bracket not placed yet is no mark the others stand level with.
TEST_F(VoltaToolTest, TheToolsBracketLeavesTheVoltasBesideItWhereTheyStand)
{
    CScEndingMsg* placed = Place(9, 10, 1, "1.");
    ASSERT_NE(placed, nullptr);
    MarkPlacement::PlaceScore(&score);
    const int y = placed->GetStartAlias()->GetPosY();
    auto* template_ =
        qobject_cast<CScEndingMsg*>(score.GetEdit()->BeginCreateObject(&CScEndingMsg::staticMetaObject));
    ASSERT_NE(template_, nullptr);
    const CMPoint press = Bar(6)->GetPositionOnPages() + CMPoint(Bar(6)->GetBarRealWidth() / 2, -40);
    QPoint at(press.x(), press.y());
    ASSERT_TRUE(score.GetEdit()->MouseDown(nullptr, &at, 0));
    const CMPoint to = Bar(7)->GetPositionOnPages() + CMPoint(Bar(7)->GetBarRealWidth() / 2, -40);
    at = QPoint(to.x(), to.y());
    ASSERT_TRUE(score.GetEdit()->MouseMove(nullptr, &at, 0));
    ASSERT_EQ(template_->GetInterBarNum(), 1);
    MarkPlacement::PlaceScore(&score);
    EXPECT_EQ(placed->GetStartAlias()->GetPosY(), y);
    score.GetEdit()->EndEdit(true);
}

// A bracket read back has its hooks and its label's place again: they are laid out, not stored.
TEST_F(VoltaToolTest, APlacedBracketReadBackKeepsItsHooksAndLabelPlace)
{
    CScEndingMsg* placed = Place(3, 4, 1, "1.");
    ASSERT_NE(placed, nullptr);
    const int space = placed->GetLineSpace();
    ASSERT_GT(space, 0);
    bool ok = false;
    const QByteArray bytes = kit::Written([&](QIODevice* device) { return score.WriteObject(device, nullptr); }, &ok);
    ASSERT_TRUE(ok);
    kit::ReadDevice device(bytes);
    qint32 kind = 0;
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &kind) && ScStreamReadValue<qint32>(device.get(), &length));
    CScScore back;
    ASSERT_TRUE(back.ReadObject(device.get(), length, nullptr));
    CScEndingMsg* read = EndingIn(back.GetStaffAt(0)->GetBarAt(3));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStaHeight(), placed->GetStaHeight());
    EXPECT_EQ(read->GetEndHeight(), 2 * space);
    EXPECT_EQ(read->GetLabelPos(), CMPoint(space / 2, 2 * space));
    EXPECT_EQ(read->GetVerses(), 1);
    EXPECT_EQ(read->GetInterBarNum(), 1);
}

// The host that shows the tool's refusals: they are collected.
class RecordingHost : public HeadlessScEditorHost
{
public:
    void ShowWarning(const QString& message) override { shown << message; }
    QStringList shown;
};

// A press of the volta tool where no bar lies, on a page without systems, says that a bracket goes on a bar
// and places nothing, not even in the page's own bar; a press on a bar starts the bracket at the bar's start,
// high over the staff.
TEST_F(VoltaToolTest, TheToolsPressWithoutABarSaysSoAndOnABarStartsAtTheBarsStart)
{
    RecordingHost host;
    ScEditorHost::Register(&host);
    {
        CScScore own;
        kit::BuildParts(&own, {1}, 4);
        CScPage* empty = kit::AppendPage(&own);
        ASSERT_NE(empty->GetAuxiSystemFirstBar(), nullptr);
        auto* template_ =
            qobject_cast<CScEndingMsg*>(own.GetEdit()->BeginCreateObject(&CScEndingMsg::staticMetaObject));
        ASSERT_NE(template_, nullptr);
        ASSERT_TRUE(own.IsEditStatus());
        QPoint at(600, 600);
        EXPECT_TRUE(own.GetEdit()->MouseDown(nullptr, &at, 0));
        ASSERT_EQ(host.shown.size(), 1);
        EXPECT_EQ(host.shown.first(), QString(LoadTableString(5, 82)));
        EXPECT_FALSE(template_->IsEditStarted());
        EXPECT_EQ(template_->GetStartBar(), nullptr);
        for (CScObject* sub = empty->GetAuxiSystemFirstBar()->GetFirstSubObject(); sub;
             sub = sub->GetNextObject())
            EXPECT_FALSE(sub->IsKindOf(ScKind::kMultiBarMsgAlias) && !sub->IsDeleted());
        own.GetEdit()->EndEdit(true);
    }
    host.shown.clear();
    auto* template_ =
        qobject_cast<CScEndingMsg*>(score.GetEdit()->BeginCreateObject(&CScEndingMsg::staticMetaObject));
    ASSERT_NE(template_, nullptr);
    // Into the middle of bar 8, the third of the second system.
    CScBar* bar = Bar(8);
    const CMPoint middle = bar->GetPositionOnPages() + CMPoint(bar->GetBarRealWidth() / 2, -40);
    QPoint at(middle.x(), middle.y());
    EXPECT_TRUE(score.GetEdit()->MouseDown(nullptr, &at, 0));
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_EQ(template_->GetStartBar(), bar);
    EXPECT_EQ(template_->GetPosX(), 0);
    EXPECT_EQ(template_->GetPosY(), -7 * template_->GetLineSpace());
    // The score's colour for volta labels changed while the tool is held: the drag's preview shows it.
    const CMColorRef red(200, 0, 0);
    ASSERT_NE(template_->GetColor(), red);
    score.GetHeadFont()->SetColorEndingText(red);
    const CMPoint later = Bar(9)->GetPositionOnPages() + CMPoint(Bar(9)->GetBarRealWidth() / 2, -40);
    at = QPoint(later.x(), later.y());
    // The view hands the move a context on its overlay, its origin where the pages start: the preview is
    // drawn there, over bars 8 and 9 high above the staff, in that colour.
    kit::Canvas overlay(400, 200);
    const CMPoint corner = Bar(8)->GetPositionOnPages() + CMPoint(-40, -400);
    overlay.DC()->SetWindowOrg(CMPoint() - corner);
    EXPECT_TRUE(score.GetEdit()->MouseMove(overlay.DC(), &at, 0));
    EXPECT_EQ(template_->GetInterBarNum(), 1);
    EXPECT_EQ(template_->GetColor(), red);
    const QImage drawn = overlay.Finish();
    EXPECT_GT(kit::InkCount(drawn), 0) << kit::SaveTestImage(drawn).toStdString();
    const QRect ink = kit::InkBounds(drawn);
    // Four model units a pixel: the line stands seven line spaces over the staff's top line.
    const int lineY = (-7 * template_->GetLineSpace() + 400) / 4;
    EXPECT_LE(std::abs(ink.top() - lineY), 2) << ink.top() << " " << lineY;
    EXPECT_GE(ink.right() * 4 - 40, Bar(9)->GetPositionOnPages().x() - Bar(8)->GetPositionOnPages().x());
    EXPECT_GT(qRed(drawn.pixel(ink.left() + 1, ink.bottom() - 2)), 150);
    score.GetEdit()->EndEdit(true);
    ScEditorHost::Reset();
}

} // namespace

// A double click on a bracket among several selected objects keeps only the bracket selected, and the piece
// that starts the bracket opens its dialog; a continuation on a later system is selected and opens nothing.
TEST_F(VoltaToolTest, ADoubleClickAmongSeveralSelectedKeepsOnlyTheBracketAndOnlyItsStartOpensIt)
{
    struct Case
    {
        int bar;
        int asked;
    };
    // Bars 4 to 7 run over the line break after bar 5: bar 4's piece starts the bracket, bar 6's ends it.
    for (const Case& c : {Case{4, 1}, Case{6, 0}}) {
        SCOPED_TRACE(c.bar);
        CScScore own;
        kit::BuildParts(&own, {1, 1}, 12);
        CScPage* page = kit::AppendPage(&own);
        kit::AppendSystem(page, 6);
        kit::AppendSystem(page, 6);
        CScStaff* staff = own.GetStaffAt(0);
        dialogs = ScriptedEndingDialog();
        dialogs.bars = {4, 7};
        dialogs.label = QStringLiteral("1.");
        CScEndingMsg* volta = tool->PlaceOverBars(staff, 4, 4);
        dialogs.bars = {9, 10};
        dialogs.passes = 2;
        dialogs.label = QStringLiteral("2.");
        CScEndingMsg* other = tool->PlaceOverBars(staff, 9, 9);
        ASSERT_NE(volta, nullptr);
        ASSERT_NE(other, nullptr);
        CScBar* bar = staff->GetBarAt(c.bar);
        CScMultiBarMsgAlias* piece = nullptr;
        for (int i = 0; i < volta->GetAliasCount(); ++i) {
            if (volta->GetAliasAt(i)->GetSuperBar() == bar)
                piece = volta->GetAliasAt(i);
        }
        ASSERT_NE(piece, nullptr);
        CScSelect* select = own.GetSelect();
        select->ClearSelection(false);
        select->AddSelectObject(other, false);
        select->AddSelectObject(volta, false);
        ASSERT_TRUE(select->IsMultiSelected());
        dialogs.asked = 0;
        dialogs.label = QStringLiteral("1. 3.");
        const CMPoint onLine =
            bar->GetPositionOnPages() + CMPoint(bar->GetBarRealWidth() / 2, piece->GetPosY() + volta->GetPosY());
        QPoint at(onLine.x(), onLine.y());
        EXPECT_TRUE(own.MouseDoubleClick(nullptr, &at, 0));
        EXPECT_EQ(dialogs.asked, c.asked);
        EXPECT_TRUE(volta->IsSelected());
        EXPECT_FALSE(other->IsSelected());
        EXPECT_FALSE(select->IsMultiSelected());
        EXPECT_EQ(volta->GetLabel(), CMString(c.asked ? "1. 3." : "1."));
        select->ClearSelection(false);
    }
}
