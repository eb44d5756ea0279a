// Objects placed, moved and grouped in one score of a family (a main score of Flute and Oboe and the part
// score of each) appear in the others in the same undo step.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/root/ActionData.h"
#include "score/root/PlacementRecords.h"
#include "score/root/ScoreActions.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <functional>
#include <memory>

namespace {

// Walks only the direct sub-objects of the list, so an object nested inside a group is not
// counted. A null list gives 0. The cast to CScObjectList is unchecked, so the caller must pass a
// bar, a column or another object that really is a list.
int CountIn(CScObject* list, int kind)
{
    int count = 0;
    for (CScObject* sub = list ? static_cast<CScObjectList*>(list)->GetFirstSubObject() : nullptr; sub;
         sub = sub->GetNextObject())
        count += sub->IsKindOf(kind) ? 1 : 0;
    return count;
}

// Objects of the kind in bar index of every staff of the score.
int CountInBars(CScScore* score, int barIndex, int kind)
{
    int count = 0;
    // The loop runs over the score's own staves: the main score has two here and the parts are
    // read at staff 0. A dynamic in both staves of bar 4 therefore counts 2 in the main score and
    // 1 in each part.
    for (int s = 0; s < score->GetStaffCount(); ++s)
        count += CountIn(score->GetStaffAt(s)->GetBarAt(barIndex), kind);
    return count;
}


// Fixture with a main score of two staves and six bars plus one part score per staff. Staff 0 of
// the main score corresponds to staff 0 of the Flute part, and staff 1 to staff 0 of the Oboe
// part. All indexes count from zero, so the "bar 4" of a test's comment is index 3.
class PlacementReplaysTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        m_flute = m_main->CreatePartScore(0);
        m_oboe = m_main->CreatePartScore(1);
        // A fatal failure in SetUp keeps the test body from running, so the tests use both parts
        // without checking them again.
        ASSERT_NE(m_flute, nullptr);
        ASSERT_NE(m_oboe, nullptr);
    }

    // The order main, Flute part, Oboe part is relied on: the expected lists of the table and the
    // symbol arrays of the column drags are filled and read by position in it.
    QList<CScScore*> Family() const { return {m_main.get(), m_flute, m_oboe}; }

    // The edited score makes the edit by the same operation the others replay; the transaction's end then
    // brings the code to the other scores.
    static void Edit(CScScore* score, const char* code, void* data)
    {
        // The code must have at least four characters; exactly four are copied, and the closing
        // zero makes the buffer a C string for MakeActionCode.
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        const int action = MakeActionCode(text);
        CMString name(QStringLiteral("edit"));
        ASSERT_TRUE(CScActionProcess::StartProcess(action, score, &name, true));
        // Only the edited score changes here. EndProcess then gets the same data pointer for the
        // replay in the other scores, so the record and its templates must live until Edit
        // returns; callers can keep them on the stack. A failed StartProcess leaves Edit before
        // either call, but the calling test goes on.
        score->CompleteAction(action, data);
        CScActionProcess::EndProcess(true, score, data, true);
    }

    // Reads the column from the given score's own part list. Every score has its own column
    // objects, so a column of the main score can't be compared by pointer with one of a part.
    static CScGuideBar* Column(CScScore* score, int index) { return score->GetPartList()->GetGuideBarAt(index); }

    // Only the main score is owned here; the parts, which it creates, are held as plain pointers
    // and are not deleted by the fixture.
    std::unique_ptr<CScScore> m_main;
    CScPartScore* m_flute = nullptr;
    CScPartScore* m_oboe = nullptr;
};

// ---- a table of codes: what each score holds after the edit in the main score, and after one Undo

struct PlacementCase
{
    // It also becomes the last part of the test's name through the generator of the suite, so it
    // must be unique among the cases and made of letters and digits only.
    const char* name;
    const char* code;
    // Builds the template and the record (kept alive by the case's holder).
    std::function<void*(CScScore* main, std::vector<std::shared_ptr<void>>* keep)> record;
    // What one score holds that the edit adds.
    std::function<int(CScScore* score)> count;
    // The values are differences from the counts before the edit, not totals, so objects that a
    // new score holds from the start don't matter. The list needs one entry per score of Family,
    // in that order.
    QList<int> after; // main, Flute part, Oboe part
};

// Joins the fixture with the parameter interface that TEST_P needs. Each case gets a fixture
// object of its own and thus freshly made scores, so no case sees the edits of another.
class PlacementTableTest : public PlacementReplaysTest, public ::testing::WithParamInterface<PlacementCase>
{
};

// The shared_ptr is built as one of T before it is stored as one of void. It therefore keeps the
// deleter for T, and the vector can destroy templates, records and lists of unrelated types
// correctly. The raw pointer is returned so that the call can stand inside an expression; the
// object must have no other owner.
template <typename T>
T* Keep(std::vector<std::shared_ptr<void>>* keep, T* object)
{
    keep->push_back(std::shared_ptr<T>(object));
    return object;
}

TEST_P(PlacementTableTest, TheEditReachesEveryScoreThatShowsTheContainerAndOneUndoRevertsAll)
{
    const PlacementCase& c = GetParam();
    // Declared before the edit and alive to the end of the test, so the templates and records
    // outlast the replay and the undo as well.
    std::vector<std::shared_ptr<void>> keep;
    QList<int> before;
    for (CScScore* score : Family())
        before.append(c.count(score));
    void* record = c.record(m_main.get(), &keep);
    Edit(m_main.get(), c.code, record);
    QList<int> after;
    // The size of the list before each append is the index of the current score: 0 for the main
    // score, 1 for the Flute part and 2 for the Oboe part. That pairs each count with its own
    // earlier value.
    for (CScScore* score : Family())
        after.append(c.count(score) - before[after.size()]);
    EXPECT_EQ(after, c.after);
    // Undo is called on the main score alone, yet the counts of all three scores must return to
    // their earlier values. This is what shows that the replayed edits belong to the same undo
    // step.
    m_main->Undo();
    QList<int> undone;
    for (CScScore* score : Family())
        undone.append(c.count(score));
    EXPECT_EQ(undone, before);
}

CScBar* MainBar(CScScore* main, int staff, int bar)
{
    return main->GetStaffAt(staff)->GetBarAt(bar);
}

// Hands the pattern and the record to keep, but not the container, which belongs to its score. The
// pattern must therefore come from new and be passed in once only, or it would be deleted twice.
CScContainerActionData* ContainerRecord(std::vector<std::shared_ptr<void>>* keep, CScObject* container,
                                        CScObject* pattern)
{
    Keep(keep, pattern);
    return Keep(keep, new CScContainerActionData{container, pattern, 0});
}

// An object in a bar reaches the main score and the part that shows this staff: one in staff 1
// gives {1, 0, 1}, one in staff 0 gives {1, 1, 0}. A mark in a column reaches all three scores and
// gives {1, 1, 1}. A new case must pass the record type that its code expects, since the record
// travels as an untyped pointer.
INSTANTIATE_TEST_SUITE_P(
    Codes, PlacementTableTest,
    ::testing::Values(
        PlacementCase{"RehearsalMarkInAColumn", "AdRM",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          auto* mark = Keep(keep, new CScRehearsalMark);
                          // The bar is left null: a column alone is enough to place the mark.
                          return Keep(keep, new ScColumnMarkRecord{nullptr, main->GetPartList()->GetGuideBarAt(2),
                                                                   mark});
                      },
                      [](CScScore* score) { return int(score->GetPartList()->GetGuideBarAt(2)->FindSubObject(ScKind::kRehearsalMark) != nullptr); },
                      {1, 1, 1}},
        PlacementCase{"CodaAtABar", "AdCd",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          auto* coda = Keep(keep, new CScCodaMsg);
                          coda->SetCodaKind(CScCodaMsg::kSegno);
                          // This record names a bar of the Flute staff besides the column. The
                          // mark still belongs to the column, so the Oboe part, which has no such
                          // bar, must receive it too.
                          return Keep(keep, new ScColumnMarkRecord{MainBar(main, 0, 3),
                                                                   main->GetPartList()->GetGuideBarAt(3), coda});
                      },
                      [](CScScore* score) {
                          auto* coda = qobject_cast<CScCodaMsg*>(
                              score->GetPartList()->GetGuideBarAt(3)->FindSubObject(MakeKindCode("CODA")));
                          // The kind is compared as well, so a copy that arrives as another kind
                          // of coda counts as 0. This shows that the template's settings travel
                          // with it.
                          return int(coda && coda->GetCodaKind() == CScCodaMsg::kSegno);
                      },
                      {1, 1, 1}},
        PlacementCase{"TempoMark", "AdTp",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          auto* tempo = Keep(keep, new CScTempoMsg);
                          tempo->SetPlayValue(96);
                          return Keep(keep, new ScColumnMarkRecord{nullptr, main->GetPartList()->GetGuideBarAt(1),
                                                                   tempo});
                      },
                      [](CScScore* score) {
                          int count = 0;
                          // Goes through the whole column instead of taking the first tempo mark
                          // found, and counts only marks with the value 96 set in the template. A
                          // tempo mark with another value would not be mistaken for the new one.
                          for (CScObject* sub = score->GetPartList()->GetGuideBarAt(1)->GetFirstSubObject(); sub;
                               sub = sub->GetNextObject()) {
                              auto* tempo = qobject_cast<CScTempoMsg*>(sub);
                              count += tempo && tempo->GetPlayValue() == 96 ? 1 : 0;
                          }
                          return count;
                      },
                      {1, 1, 1}},
        PlacementCase{"OctaveLineInTheOboe", "AdMl",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          return ContainerRecord(keep, MainBar(main, 1, 2), new CSc8VABMsg);
                      },
                      [](CScScore* score) { return CountInBars(score, 2, MakeKindCode("8VAB")); },
                      {1, 0, 1}},
        PlacementCase{"TextCopiedIntoTheFlute", "MgCr",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          auto* text = new CScTextMsg;
                          text->SetKind(1);
                          text->SetText(CMString(QStringLiteral("dolce")));
                          return ContainerRecord(keep, MainBar(main, 0, 1), text);
                      },
                      [](CScScore* score) { return CountInBars(score, 1, ScKind::kText); },
                      {1, 1, 0}},
        PlacementCase{"DynamicPastedIntoTheOboe", "OPst",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          return ContainerRecord(keep, MainBar(main, 1, 3), new CScDynamicMsg);
                      },
                      [](CScScore* score) { return CountInBars(score, 3, ScKind::kDynamic); },
                      {1, 0, 1}},
        PlacementCase{"DynamicsPastedIntoBothStaves", "OSst",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          // The data of this code is a list of container records, not a single
                          // record. With one dynamic for each staff, the main score gains two and
                          // each part gains the one of its own staff, hence {2, 1, 1}.
                          auto* list = Keep(keep, new CMPtrArray);
                          list->Add(ContainerRecord(keep, MainBar(main, 0, 4), new CScDynamicMsg));
                          list->Add(ContainerRecord(keep, MainBar(main, 1, 4), new CScDynamicMsg));
                          return list;
                      },
                      [](CScScore* score) { return CountInBars(score, 4, ScKind::kDynamic); },
                      {2, 1, 1}},
        PlacementCase{"EndingInTheFlute", "AdEd",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          auto* ending = new CScEndingMsg;
                          ending->SetVerses(1);
                          return ContainerRecord(keep, MainBar(main, 0, 4), ending);
                      },
                      [](CScScore* score) { return CountInBars(score, 4, ScKind::kEnding); },
                      {1, 1, 0}},
        PlacementCase{"GroupOfGraphics", "Grup",
                      [](CScScore* main, std::vector<std::shared_ptr<void>>* keep) -> void* {
                          auto* group = new CScCustomSymbolMsg;
                          auto* arpeggio = new CScArpeggioMsg(group);
                          arpeggio->SetHeight(70);
                          // The arpeggio is added to the group and only the group goes to keep. A
                          // second entry for the arpeggio would give it two owners.
                          group->AddSubObject(arpeggio);
                          return ContainerRecord(keep, MainBar(main, 1, 0), group);
                      },
                      [](CScScore* score) {
                          int count = 0;
                          for (int s = 0; s < score->GetStaffCount(); ++s) {
                              auto* group = qobject_cast<CScCustomSymbolMsg*>(
                                  score->GetStaffAt(s)->GetBarAt(0)->FindSubObject(ScKind::kCustomSymbol));
                              // A group counts only when it holds exactly one sub-object, so a
                              // copy that arrived without its arpeggio would fail the case.
                              count += group && group->GetSubObjectCount() == 1 ? 1 : 0;
                          }
                          return count;
                      },
                      {1, 0, 1}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// ---- what depends on the staff size or on what each score holds

TEST_F(PlacementReplaysTest, AnEndingAddedToASmallerStaffHasItsSizesScaled)
{
    // 84 % of a line space of 24 is 20.
    m_flute->GetStaffAt(0)->SetStaffValue61(84);
    CScBar* bar = m_flute->GetStaffAt(0)->GetBarAt(2);
    // 24 * 84 / 100 is 20.16, which becomes 20. The expected sizes below all rest on the ratio 20
    // / 24, so it is checked before the action runs.
    ASSERT_EQ(bar->GetLineSpace(), 20);
    CScEndingMsg pattern;
    pattern.SetStaHeight(40);
    pattern.SetEndHeight(30);
    pattern.SetFont(CMString(QStringLiteral("Verdana")), 12, 1);
    pattern.SetLabelPos(24, -48);
    // The template belongs to no bar and reports a line space of 24; its sizes are taken to be
    // meant for that spacing.
    ASSERT_EQ(pattern.GetLineSpace(), 24);
    CScContainerActionData record{bar, &pattern, 2};
    // The action runs directly on the part, without a transaction, so nothing is replayed and only
    // the scaling in this one score is tested.
    m_flute->CompleteAction(MakeActionCode("AdEd"), &record);
    auto* ending = qobject_cast<CScEndingMsg*>(bar->FindSubObject(ScKind::kEnding));
    ASSERT_NE(ending, nullptr);
    // Each size is multiplied by 20 / 24 and loses its fraction: 40 becomes 33 (from 33.3), 30
    // becomes 25, the font size 12 becomes 10, and the label position (24, -48) becomes (20, -40).
    // The font's name stays as it was.
    EXPECT_EQ(ending->GetStaHeight(), 33);
    EXPECT_EQ(ending->GetEndHeight(), 25);
    EXPECT_EQ(ending->GetFontSize(), 10);
    EXPECT_EQ(QString(ending->GetFontName()), QStringLiteral("Verdana"));
    EXPECT_EQ(ending->GetLabelPos(), CMPoint(20, -40));
    // The scaling must be done on the copy. The same template serves every score of a replay, so a
    // changed one would pass its new sizes on to the next score.
    EXPECT_EQ(pattern.GetStaHeight(), 40);
}

TEST_F(PlacementReplaysTest, AnEndingWithoutABarGoesToTheBarAtItsIndex)
{
    CScEndingMsg pattern;
    // With a null container the third field, 3, is what tells the action the bar. A part can thus
    // place an ending although the record names no bar of its own.
    CScContainerActionData record{nullptr, &pattern, 3};
    m_oboe->CompleteAction(MakeActionCode("AdEd"), &record);
    EXPECT_EQ(CountIn(m_oboe->GetStaffAt(0)->GetBarAt(3), ScKind::kEnding), 1);
}

TEST_F(PlacementReplaysTest, RehearsalMarksAddedInTwoColumnsAreLetteredInColumnOrderInEveryScore)
{
    // The setting is made in each score separately, because the text of the marks is checked in
    // each score's own copies.
    m_main->SetRehearsalMarkUseLetters(true);
    for (CScScore* score : {static_cast<CScScore*>(m_flute), static_cast<CScScore*>(m_oboe)})
        score->SetRehearsalMarkUseLetters(true);
    CScRehearsalMark pattern;
    pattern.SetFlag(1u << 16, true, false);
    // The mark of column 4 is added before the one of column 1. Letters given in the order of
    // adding would put A in column 4; the test expects A in column 1 and B in column 4, so the
    // second edit must also change the text of the mark that was already there.
    for (int column : {4, 1}) {
        ScColumnMarkRecord record{nullptr, Column(m_main.get(), column), &pattern};
        Edit(m_main.get(), "AdRM", &record);
    }
    for (CScScore* score : Family()) {
        auto* first = qobject_cast<CScRehearsalMark*>(Column(score, 1)->FindSubObject(ScKind::kRehearsalMark));
        auto* second = qobject_cast<CScRehearsalMark*>(Column(score, 4)->FindSubObject(ScKind::kRehearsalMark));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(QString(first->GetText()), QStringLiteral("A"));
        EXPECT_EQ(QString(second->GetText()), QStringLiteral("B"));
    }
}

TEST_F(PlacementReplaysTest, AutomaticRehearsalMarksCountOnFromTheNumberOfAMarkTheUserNamed)
{
    std::unique_ptr<CScScore> score = kit::MakeNewScore({"Flute"}, 5);
    CScGuideStaff* guide = score->GetPartList()->GetGuideStaff();
    const struct
    {
        // Traced through the table: column 0 is automatic, so its "x" is replaced by 1. The user's
        // 7 in column 1 stays and the count goes on from it, giving 8 in column 2. "Coda" holds no
        // number and stays, but it still takes up a place in the count, so column 4 gets 10 and
        // not 9.
        int column;
        bool automatic;
        const char* text;
        const char* expected;
    } marks[] = {{0, true, "x", "1"}, {1, false, "7", "7"}, {2, true, "", "8"}, {3, false, "Coda", "Coda"},
                 {4, true, "", "10"}};
    QList<CScRehearsalMark*> made;
    for (const auto& m : marks) {
        auto* mark = new CScRehearsalMark(guide->GetGuideBarAt(m.column));
        mark->SetFlag(1u << 16, m.automatic, false);
        mark->SetText(QString::fromUtf8(m.text), false);
        guide->GetGuideBarAt(m.column)->AddSubObject(mark);
        made.append(mark);
    }
    // The marks were added straight to the columns and not by an action, so the numbering is
    // started by hand, once all of them are in place.
    guide->UpdateRehearsalMarks();
    for (int i = 0; i < made.size(); ++i)
        EXPECT_EQ(QString(made[i]->GetText()), QString::fromUtf8(marks[i].expected)) << i;
}

TEST_F(PlacementReplaysTest, AColumnSymbolDraggedToAnotherColumnLeavesTheOldOneOnlyWhereItShowedInSeveralBars)
{
    CScRehearsalMark pattern;
    ScColumnMarkRecord add{nullptr, Column(m_main.get(), 1), &pattern};
    Edit(m_main.get(), "AdRM", &add);
    // Holds each score's own mark, in the order of Family. The record of a column drag carries the
    // marks of all scores at once.
    CMPtrArray symbols;
    for (CScScore* score : Family()) {
        CScObject* mark = Column(score, 1)->FindSubObject(ScKind::kRehearsalMark);
        ASSERT_NE(mark, nullptr);
        symbols.Add(mark);
    }
    // The first number goes into the record as the count of bars that showed the mark, the second
    // says whether the old mark must remain. With 1 the mark leaves column 1; with 2 it stays
    // there and column 3 gets one in addition.
    for (const auto& c : {std::make_pair(1, 0), std::make_pair(2, 1)}) {
        SCOPED_TRACE(c.first);
        ScColumnSymbolMoveRecord record{&symbols, 3, c.first, 120};
        Edit(m_main.get(), "MvGA", &record);
        for (CScScore* score : Family()) {
            auto* moved = Column(score, 3)->FindSubObject(ScKind::kRehearsalMark);
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(moved->GetTimePosition(), 120);
            EXPECT_EQ(Column(score, 1)->FindSubObject(ScKind::kRehearsalMark) != nullptr, c.second == 1);
            // The mark belongs to the column, but a bar shows it through an alias. Finding the
            // mark in column 3 is not enough: the first visible bar there must also hold an alias
            // of it.
            CScBar* shown = Column(score, 3)->GetFirstVisibleBar();
            ASSERT_NE(shown, nullptr);
            EXPECT_NE(static_cast<CScGuideMsg*>(moved)->FindAliasIn(shown), nullptr);
        }
        // The second pass uses the same array of marks again, so the undo has to bring column 1
        // back to the state it had before the first drag.
        m_main->Undo();
        for (CScScore* score : Family()) {
            EXPECT_EQ(Column(score, 3)->FindSubObject(ScKind::kRehearsalMark), nullptr);
            EXPECT_NE(Column(score, 1)->FindSubObject(ScKind::kRehearsalMark), nullptr);
        }
    }
}

// The Flute part's bars 3 to 5 are one multi-bar rest: a rehearsal mark dragged onto bar 4 in the main score
// breaks the rest there, so that the part shows the mark where it now stands.
TEST_F(PlacementReplaysTest, AColumnSymbolDraggedOntoABarAPartCoversWithAMultiBarRestShowsInThatPart)
{
    CScRehearsalMark pattern;
    ScColumnMarkRecord add{nullptr, Column(m_main.get(), 1), &pattern};
    Edit(m_main.get(), "AdRM", &add);
    CMPtrArray symbols;
    for (CScScore* score : Family())
        symbols.Add(Column(score, 1)->FindSubObject(ScKind::kRehearsalMark));
    CScPartList* flute = m_flute->GetPartList();
    // The rest covers three columns from index 2 on, that is 2 to 4, and index 3 lies in its
    // middle. It is made outside the edit, so the later undo takes back the drag but leaves the
    // rest standing.
    flute->MakeLongRest(flute->GetGuideBarAt(2), 3, false, false);
    // Without this check the test could pass for the wrong reason: if the column were not covered
    // at the start, the later check that it shows would prove nothing.
    ASSERT_TRUE(Column(m_flute, 3)->IsLongRestBar());
    ScColumnSymbolMoveRecord record{&symbols, 3, 1, 0};
    Edit(m_main.get(), "MvGA", &record);
    ASSERT_NE(Column(m_flute, 3)->FindSubObject(ScKind::kRehearsalMark), nullptr);
    EXPECT_FALSE(Column(m_flute, 3)->IsLongRestBar()) << "the bar of the mark shows";
    // One undo must bring back two things in the part: the rest over column 3 and the mark in
    // column 1.
    m_main->Undo();
    EXPECT_TRUE(Column(m_flute, 3)->IsLongRestBar());
    EXPECT_NE(Column(m_flute, 1)->FindSubObject(ScKind::kRehearsalMark), nullptr);
}

// The same where the user drags: the mark's alias dropped on bar 4 of the main score, whose bars 3 to 5 are
// one multi-bar rest.
TEST_F(PlacementReplaysTest, AColumnSymbolDroppedOnABarUnderAMultiBarRestShowsThere)
{
    CScRehearsalMark pattern;
    ScColumnMarkRecord add{nullptr, Column(m_main.get(), 1), &pattern};
    Edit(m_main.get(), "AdRM", &add);
    CMPtrArray symbols;
    for (CScScore* score : Family())
        symbols.Add(Column(score, 1)->FindSubObject(ScKind::kRehearsalMark));
    auto* mark = static_cast<CScGuideMsg*>(symbols.GetAt(0));
    // The alias in the Flute staff's bar 1 stands for the object under the user's mouse. It is
    // looked up before the rest is made, while that bar is known to show the mark.
    CScGuideMsgAlias* dragged = mark->FindAliasIn(m_main->GetStaffAt(0)->GetBarAt(1));
    ASSERT_NE(dragged, nullptr);
    CScPartList* parts = m_main->GetPartList();
    parts->MakeLongRest(parts->GetGuideBarAt(2), 3, false, false);
    ASSERT_TRUE(Column(m_main.get(), 3)->IsLongRestBar());
    ScColumnSymbolMoveRecord record{&symbols, 3, mark->GetAliasCount(), 0};
    // These two fields are set only where the user drags by hand: the alias that was taken and the
    // bar it was dropped on. The previous test leaves both out and gives just the column.
    record.pAlias = dragged;
    record.pTargetBar = m_main->GetStaffAt(0)->GetBarAt(3);
    Edit(m_main.get(), "MvGA", &record);
    ASSERT_NE(Column(m_main.get(), 3)->FindSubObject(ScKind::kRehearsalMark), nullptr);
    EXPECT_FALSE(Column(m_main.get(), 3)->IsLongRestBar()) << "the bar of the mark shows";
    m_main->Undo();
    EXPECT_TRUE(Column(m_main.get(), 3)->IsLongRestBar());
}

TEST_F(PlacementReplaysTest, AColumnSymbolDraggedWithinItsColumnIsReplacedAndADropOnNoColumnChangesNothing)
{
    CScRehearsalMark pattern;
    ScColumnMarkRecord add{nullptr, Column(m_main.get(), 2), &pattern};
    Edit(m_main.get(), "AdRM", &add);
    CMPtrArray symbols;
    for (CScScore* score : Family())
        symbols.Add(Column(score, 2)->FindSubObject(ScKind::kRehearsalMark));
    // The column index -1 stands for a drop outside every column. The check below compares
    // pointers, so a mark that was removed and made anew in the same place would also fail.
    ScColumnSymbolMoveRecord nowhere{&symbols, -1, 2, 0};
    Edit(m_main.get(), "MvGA", &nowhere);
    for (int i = 0; i < Family().size(); ++i)
        EXPECT_EQ(Column(Family()[i], 2)->FindSubObject(ScKind::kRehearsalMark), symbols.GetAt(i));

    ScColumnSymbolMoveRecord same{&symbols, 2, 2, 480};
    Edit(m_main.get(), "MvGA", &same);
    for (int i = 0; i < Family().size(); ++i) {
        CScObject* now = Column(Family()[i], 2)->FindSubObject(ScKind::kRehearsalMark);
        ASSERT_NE(now, nullptr);
        // Here a new object must have taken the place of the old one, so pointers to the mark from
        // before the drag must not be used for the one that now stands in the column.
        EXPECT_NE(now, symbols.GetAt(i));
        EXPECT_EQ(now->GetTimePosition(), 480);
        // The record gives 2 as the count of bars, which in a drag to another column leaves the
        // old mark standing. Within the same column it must still be replaced, or the column would
        // show the mark twice.
        EXPECT_EQ(CountIn(Column(Family()[i], 2), ScKind::kRehearsalMark), 1);
    }
}

TEST_F(PlacementReplaysTest, UngroupingStopsWhereTheTemplatesEnd)
{
    CScArpeggioMsg first;
    first.SetHeight(50);
    // There is one template but three containers. Templates and containers are paired by index, so
    // only bar 0 receives a piece and the action must stop before it reads a second template.
    CMPtrArray templates;
    templates.Add(&first);
    CMPtrArray containers;
    for (int bar : {0, 1, 2})
        containers.Add(m_main->GetStaffAt(0)->GetBarAt(bar));
    // The group being dissolved is selected in the scores that show it.
    for (CScScore* score : {static_cast<CScScore*>(m_main.get()), static_cast<CScScore*>(m_flute)}) {
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
        auto* group = new CScCustomSymbolMsg(bar);
        bar->AddSubObject(group);
        // Each score is given a group of its own, selected in that score. The record lists only
        // the pieces and their bars, so the group to dissolve is known from the selection alone.
        score->GetSelect()->AddSelectObject(group);
    }
    ScUngroupRecord record{&templates, &containers};
    Edit(m_main.get(), "UnGp", &record);
    for (CScScore* score : {static_cast<CScScore*>(m_main.get()), static_cast<CScScore*>(m_flute)}) {
        EXPECT_EQ(CountIn(score->GetStaffAt(0)->GetBarAt(0), ScKind::kCustomSymbol), 0);
        EXPECT_EQ(score->GetSelect()->GetSelectedCount(), 1);
        EXPECT_NE(qobject_cast<CScArpeggioMsg*>(score->GetSelect()->GetSelectedObject(0)), nullptr)
            << "the piece takes the dissolved group's place in the selection";
        EXPECT_EQ(CountIn(score->GetStaffAt(0)->GetBarAt(0), ScKind::kArpeggio), 1);
        EXPECT_EQ(CountIn(score->GetStaffAt(0)->GetBarAt(1), ScKind::kArpeggio), 0);
    }
    // The containers lie in the Flute staff, so the Oboe part has no bar for the piece and must
    // stay unchanged.
    EXPECT_EQ(CountInBars(m_oboe, 0, ScKind::kArpeggio), 0);
}

TEST_F(PlacementReplaysTest, KeyMovesCarryLyricsSidewaysWithTheirTextsButNotUpOrDown)
{
    CScBar* bar = m_main->GetStaffAt(0)->GetBarAt(1);
    // The moved lyric is told from the copies by its verse: copies take the template's.
    auto* lyric = new CScLyricMsg(bar);
    lyric->SetText(QStringLiteral("la"));
    // The template's verse is 0, as the expected lists show, so a lyric that ends in 3 is the
    // original object and one that ends in 0 is a copy.
    lyric->SetVerse(3);
    bar->AddSubObject(lyric);
    CScLyricMsg pattern;
    pattern.SetText(QStringLiteral("template"));
    const auto lyrics = [&] {
        QStringList found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* one = qobject_cast<CScLyricMsg*>(sub))
                found.append(one->GetText() + QString::number(one->GetVerse()));
        }
        return found;
    };
    // The steps build on each other. OffY leaves "la3" in place and adds a copy of the template,
    // "template0". OffX then removes "la3" and adds a copy that takes its text from the removed
    // lyric but its verse from the template, which gives "la0" after "template0".
    const struct
    {
        const char* code;
        QStringList expected;
    } steps[] = {{"OffY", {QStringLiteral("la3"), QStringLiteral("template0")}},
                 {"OffX", {QStringLiteral("template0"), QStringLiteral("la0")}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        // Each step has to start with the original lyric as the one selected object, whatever
        // selection the step before left behind.
        m_main->GetSelect()->ClearSelection(false);
        m_main->GetSelect()->AddSelectObject(lyric);
        CMPtrArray entries;
        CScContainerActionData entry{bar, &pattern, 0};
        entries.Add(&entry);
        ScKeyMoveRecord record{&entries, CMPoint(0, 0)};
        const char text[5] = {step.code[0], step.code[1], step.code[2], step.code[3], 0};
        m_main->CompleteAction(MakeActionCode(text), &record);
        EXPECT_EQ(lyrics(), step.expected);
    }
}

TEST_F(PlacementReplaysTest, ColumnSymbolsPastedWithBarsAreCopiedIntoScoresThatLackThemButBarNumbersAreNot)
{
    // The paste records point into the staves of this score, so it has to stay alive until the
    // edit is finished.
    std::unique_ptr<CScScore> source = kit::MakeNewScore({"Flute", "Oboe"}, 2);
    // Only the main score has the two symbols of column 2, as after the bars were pasted there.
    auto* mark = new CScRehearsalMark(Column(m_main.get(), 2));
    // The flag is cleared before the text is set, so that the mark keeps the given "Q" and the
    // copies in the parts can be recognised by it.
    mark->SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
    mark->SetText(QStringLiteral("Q"), false);
    Column(m_main.get(), 2)->AddSubObject(mark);
    auto* number = new CScBarNumberMsg(Column(m_main.get(), 2));
    Column(m_main.get(), 2)->AddSubObject(number);
    CScPasteInfo first;
    first.nKind = 1;
    first.pSource = source->GetStaffAt(0);
    first.pDestination = m_main->GetStaffAt(0);
    first.nBar = 2;
    first.columnSymbols = {mark, number};
    // The second entry is a copy of the first with other staves, so both name the same two column
    // symbols. The main score, which already holds them, must still end up with one rehearsal
    // mark.
    CScPasteInfo second = first;
    second.pSource = source->GetStaffAt(1);
    second.pDestination = m_main->GetStaffAt(1);
    CScPasteInfoList records{&first, &second};
    Edit(m_main.get(), "Past", &records);

    EXPECT_EQ(CountIn(Column(m_main.get(), 2), ScKind::kRehearsalMark), 1);
    for (CScScore* part : {static_cast<CScScore*>(m_flute), static_cast<CScScore*>(m_oboe)}) {
        auto* copy = qobject_cast<CScRehearsalMark*>(Column(part, 2)->FindSubObject(ScKind::kRehearsalMark));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(QString(copy->GetText()), QStringLiteral("Q"));
        // The bar number is in the same list as the mark but must not be copied: the parts end up
        // with the mark alone.
        EXPECT_EQ(CountIn(Column(part, 2), ScKind::kBarNumber), 0);
    }
    // Only the copies in the parts are checked after the undo. The main score's symbols were added
    // before the transaction began and are no part of the step.
    m_main->Undo();
    for (CScScore* part : {static_cast<CScScore*>(m_flute), static_cast<CScScore*>(m_oboe)})
        EXPECT_EQ(CountIn(Column(part, 2), ScKind::kRehearsalMark), 0);
}

TEST_F(PlacementReplaysTest, ADraggedObjectLeavesItsOldPlaceInEveryScoreAndTheCopyIsSelected)
{
    CScDynamicMsg pattern;
    CScContainerActionData place{m_main->GetStaffAt(0)->GetBarAt(1), &pattern, 0};
    Edit(m_main.get(), "MgCr", &place);
    for (CScScore* score : {static_cast<CScScore*>(m_main.get()), static_cast<CScScore*>(m_flute)}) {
        CScObject* old = score->GetStaffAt(0)->GetBarAt(1)->FindSubObject(ScKind::kDynamic);
        ASSERT_NE(old, nullptr);
        // The drag record names the new place but not the old one. The object that leaves is the
        // one selected in each score, so it has to be selected in the part as well as in the main
        // score.
        score->GetSelect()->AddSelectObject(old);
    }
    CScContainerActionData drag{m_main->GetStaffAt(0)->GetBarAt(3), &pattern, 0};
    Edit(m_main.get(), "MgMv", &drag);
    for (CScScore* score : {static_cast<CScScore*>(m_main.get()), static_cast<CScScore*>(m_flute)}) {
        EXPECT_EQ(CountIn(score->GetStaffAt(0)->GetBarAt(1), ScKind::kDynamic), 0);
        CScObject* moved = score->GetStaffAt(0)->GetBarAt(3)->FindSubObject(ScKind::kDynamic);
        ASSERT_NE(moved, nullptr);
        // The selection must hold one object, the moved copy. A count of 2 would mean that the
        // removed dynamic had stayed selected next to it.
        EXPECT_EQ(score->GetSelect()->GetSelectedCount(), 1);
        EXPECT_TRUE(moved->IsSelected());
    }
    EXPECT_EQ(CountInBars(m_oboe, 3, ScKind::kDynamic), 0);
    m_main->Undo();
    for (CScScore* score : {static_cast<CScScore*>(m_main.get()), static_cast<CScScore*>(m_flute)}) {
        EXPECT_EQ(CountIn(score->GetStaffAt(0)->GetBarAt(1), ScKind::kDynamic), 1);
        EXPECT_EQ(CountIn(score->GetStaffAt(0)->GetBarAt(3), ScKind::kDynamic), 0);
    }
}

// A bar holds one rhythm pattern per time position: a pattern placed or dropped where one stands replaces it,
// in the same undo step, and leaves the patterns at other times alone.
TEST_F(PlacementReplaysTest, ARhythmPatternPlacedOrDroppedAtTheTimeOfAnotherReplacesIt)
{
    CScBar* bar = m_main->GetStaffAt(0)->GetBarAt(1);
    // Gives each rhythm pattern as its time and name, in the order of the bar's list, and leaves
    // out those flagged as deleted. The expected lists therefore check the order of the patterns
    // too.
    auto names = [bar] {
        QStringList found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* rhythm = qobject_cast<CScRhythmMsg*>(sub); rhythm && !rhythm->IsDeleted())
                found << QString::number(rhythm->GetTimePosition()) + QLatin1Char(' ') + rhythm->GetName();
        }
        return found;
    };
    // The pattern and the record live only for the length of this call. That is enough, because
    // Edit has finished the action and its replay in the parts by the time it returns.
    auto place = [this](CScBar* into, const char* code, int time, const char* name) {
        CScRhythmMsg pattern;
        pattern.SetName(QString::fromLatin1(name));
        pattern.SetTimePosition(time);
        CScContainerActionData record{into, &pattern, 0};
        Edit(m_main.get(), code, &record);
    };
    place(bar, "MgCr", 0, "Bossa");
    place(bar, "MgCr", 960, "Samba");
    // The Waltz takes the place of the Bossa at time 0, and the Samba at 960 is left alone. Though
    // it was placed last, the Waltz comes first in the list. One undo must both remove the Waltz
    // and bring back the Bossa.
    place(bar, "MgCr", 0, "Waltz");
    EXPECT_EQ(names(), (QStringList{QStringLiteral("0 Waltz"), QStringLiteral("960 Samba")}));
    m_main->Undo();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("0 Bossa"), QStringLiteral("960 Samba")}));

    // The Samba dragged onto the Bossa's time.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* rhythm = qobject_cast<CScRhythmMsg*>(sub); rhythm && rhythm->GetName() == QLatin1String("Samba"))
            m_main->GetSelect()->AddSelectObject(rhythm);
    }
    // Two patterns go in this one step: the selected Samba leaves time 960, and the Bossa gives
    // way at time 0. A single undo then has to restore both.
    place(bar, "MgMv", 0, "Samba");
    EXPECT_EQ(names(), (QStringList{QStringLiteral("0 Samba")}));
    m_main->Undo();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("0 Bossa"), QStringLiteral("960 Samba")}));
}

// Bars 3 to 5 of the Flute part are one multi-bar rest. What the main score places in bar 4 of the flute
// shows in the part: the rest gives way around that bar, in the same undo step.
TEST_F(PlacementReplaysTest, WhatIsPlacedInABarAPartCoversWithAMultiBarRestShowsInThatPart)
{
    CScPartList* flute = m_flute->GetPartList();
    flute->MakeLongRest(flute->GetGuideBarAt(2), 3, false, false);
    ASSERT_TRUE(Column(m_flute, 3)->IsLongRestBar());
    // The Oboe part's state is recorded and not assumed, so the later check says only that the
    // edit left it as it was.
    const bool oboeRest = Column(m_oboe, 3)->IsLongRestBar();
    auto* text = new CScTextMsg;
    text->SetKind(1);
    text->SetText(CMString(QStringLiteral("dolce")));
    CScContainerActionData record{m_main->GetStaffAt(0)->GetBarAt(3), text, 0};
    Edit(m_main.get(), "MgCr", &record);
    EXPECT_EQ(CountInBars(m_flute, 3, ScKind::kText), 1);
    EXPECT_FALSE(Column(m_flute, 3)->IsLongRestBar()) << "the bar shows its text";
    EXPECT_EQ(Column(m_oboe, 3)->IsLongRestBar(), oboeRest) << "the oboe's bar holds nothing new";
    m_main->Undo();
    EXPECT_TRUE(Column(m_flute, 3)->IsLongRestBar());
    EXPECT_EQ(CountInBars(m_flute, 3, ScKind::kText), 0);
    // The bars hold copies, so the template is still the test's own after the edit and the undo,
    // and the test deletes it.
    delete text;
}

// A text added to column 3 of the main score: the Flute part, whose bars 3 to 5 are one multi-bar rest, makes
// its copy in its own column 3 and shows it there, in the same undo step.
TEST_F(PlacementReplaysTest, AColumnTextAddedWhereAPartHasAMultiBarRestShowsInThatPart)
{
    CScPartList* flute = m_flute->GetPartList();
    flute->MakeLongRest(flute->GetGuideBarAt(2), 3, false, false);
    ASSERT_TRUE(Column(m_flute, 3)->IsLongRestBar());
    auto* text = new CScTextMsg(Column(m_main.get(), 3));
    text->SetText(CMString(QStringLiteral("rit.")));
    // The main score gets the text before the transaction starts. Edit is not used here, since it
    // would run the action in the main score as well; only the replay that EndProcess makes in the
    // parts is wanted.
    Column(m_main.get(), 3)->AddSubObject(text);
    ScColumnTextRecord record{Column(m_main.get(), 3), text};
    const int action = MakeActionCode("GuTx");
    CMString name(QStringLiteral("edit"));
    ASSERT_TRUE(CScActionProcess::StartProcess(action, m_main.get(), &name, true));
    CScActionProcess::EndProcess(true, m_main.get(), &record, true);
    EXPECT_EQ(CountIn(Column(m_flute, 3), ScKind::kText), 1);
    EXPECT_FALSE(Column(m_flute, 3)->IsLongRestBar()) << "the bar of the text shows";
    m_main->Undo();
    // The undo has to remove the part's copy and close the multi-bar rest again in one step.
    EXPECT_EQ(CountIn(Column(m_flute, 3), ScKind::kText), 0);
    EXPECT_TRUE(Column(m_flute, 3)->IsLongRestBar());
}

TEST_F(PlacementReplaysTest, ADraggedLineSpannerKeepsTheSizesEachScoreGaveItAndANewOneIsScaled)
{
    // 84 % of a line space of 24 is 20.
    m_oboe->GetStaffAt(0)->SetStaffValue61(84);
    CSc8VABMsg pattern;
    pattern.SetStickHeight(40);
    // The main score and the Flute part hold the dragged line, the Flute part's with a stick of its own.
    const QList<std::pair<CScScore*, short>> holders = {{m_main.get(), 40}, {m_flute, 52}};
    for (const auto& holder : holders) {
        CScBar* bar = holder.first->GetStaffAt(0)->GetBarAt(1);
        auto* line = new CSc8VABMsg(bar);
        // The stick of 52 in the Flute part differs both from the template's 40 and from 33, its
        // scaled value, so the result shows which source the size came from.
        line->SetStickHeight(holder.second);
        bar->AddSubObject(line);
        holder.first->GetSelect()->AddSelectObject(line);
    }
    CScContainerActionData drag{m_main->GetStaffAt(1)->GetBarAt(2), &pattern, 0};
    // The action is run by hand in each score, with a container of that score and without a
    // transaction. Each result then depends only on the score's own selection and staff.
    m_main->CompleteAction(MakeActionCode("MvMl"), &drag);
    CScContainerActionData intoFlute{m_flute->GetStaffAt(0)->GetBarAt(2), &pattern, 0};
    m_flute->CompleteAction(MakeActionCode("MvMl"), &intoFlute);
    CScContainerActionData intoOboe{m_oboe->GetStaffAt(0)->GetBarAt(2), &pattern, 0};
    m_oboe->CompleteAction(MakeActionCode("MvMl"), &intoOboe);

    // Gives -1 when the bar holds no octave line, so a missing line can't be mistaken for one with
    // a stick of 0.
    const auto stick = [](CScBar* bar) {
        auto* line = qobject_cast<CSc8VABMsg*>(bar->FindSubObject(MakeKindCode("8VAB")));
        return line ? int(line->GetStickHeight()) : -1;
    };
    EXPECT_EQ(stick(m_main->GetStaffAt(1)->GetBarAt(2)), 40);
    // The Flute part had a selected line of its own, so its 52 is kept. The Oboe part had none and
    // takes the template's 40 scaled to its staff: 40 * 20 / 24 is 33.3, which becomes 33.
    EXPECT_EQ(stick(m_flute->GetStaffAt(0)->GetBarAt(2)), 52);
    EXPECT_EQ(stick(m_oboe->GetStaffAt(0)->GetBarAt(2)), 33);
    EXPECT_EQ(stick(m_flute->GetStaffAt(0)->GetBarAt(1)), -1);
}

// A free line's stick grows with the staff like an octave line's: 40 on a line space of 24 is 33 on one of 20.
TEST_F(PlacementReplaysTest, AnAddedFreeLineHasItsStickScaledToThePartsStaff)
{
    m_oboe->GetStaffAt(0)->SetStaffValue61(84);
    auto* line = new CScOtherLineMsg;
    line->SetStickHeight(40);
    // The bar lies in staff 1 of the main score, so the copy is looked for in staff 0 of the Oboe
    // part, the one whose line space was changed.
    CScContainerActionData record{m_main->GetStaffAt(1)->GetBarAt(2), line, 0};
    Edit(m_main.get(), "AdMl", &record);
    auto* copy = qobject_cast<CScOtherLineMsg*>(
        m_oboe->GetStaffAt(0)->GetBarAt(2)->FindSubObject(MakeKindCode("OTLI")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStickHeight(), 33);
    delete line;
}

TEST_F(PlacementReplaysTest, ANoteMarkCopiedOntoAChordOrRestTakesTheSizeOfThatScoresNote)
{
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute"}, 4);
    CScStem* chord = AddChord(main->GetStaffAt(0)->GetBarAt(1), 0);
    CScRest* rest = AddRest(main->GetStaffAt(0)->GetBarAt(1), 480);
    // The part is made after the chord and the rest were added, so it already holds a counterpart
    // of both, which FindSameObjectInScore can look up.
    CScPartScore* part = main->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    auto* partChord = qobject_cast<CScStem*>(FindSameObjectInScore(part, chord));
    auto* partRest = qobject_cast<CScRest*>(FindSameObjectInScore(part, rest));
    ASSERT_NE(partChord, nullptr);
    ASSERT_NE(partRest, nullptr);
    // Each score sized its notes on its own.
    qobject_cast<CScNoteHead*>(chord->FindSubObject(ScKind::kNoteHead))->SetSizePercent(70);
    // The four sizes 70, 60, 80 and 90 all differ from each other and from the template's 100, so
    // a mark that took its size from the wrong note or the wrong score would be noticed.
    qobject_cast<CScNoteHead*>(partChord->FindSubObject(ScKind::kNoteHead))->SetSizePercent(60);
    rest->SetSizePercent(80);
    partRest->SetSizePercent(90);
    CScNoteMarkMsg pattern;
    pattern.SetKind(2);
    const auto markSize = [](CScObject* note) {
        auto* mark = qobject_cast<CScNoteMarkMsg*>(static_cast<CScObjectList*>(note)->FindSubObject(ScKind::kNoteMark));
        return mark ? mark->GetSizePercent() : -1;
    };
    for (CScObject* container : {static_cast<CScObject*>(chord), static_cast<CScObject*>(rest)}) {
        CScContainerActionData record{container, &pattern, 0};
        Edit(main.get(), "MgCr", &record);
    }
    EXPECT_EQ(markSize(chord), 70);
    EXPECT_EQ(markSize(partChord), 60);
    EXPECT_EQ(markSize(rest), 80);
    EXPECT_EQ(markSize(partRest), 90);
    // The mark's size is set on the copies alone; the template must still have 100 for the next
    // score or container.
    EXPECT_EQ(pattern.GetSizePercent(), 100);
}

TEST_F(PlacementReplaysTest, RecordsAreMappedIntoAPartScoreWithTheTemplatesKept)
{
    CScBar* fluteBar = m_main->GetStaffAt(0)->GetBarAt(2);
    CScBar* oboeBar = m_main->GetStaffAt(1)->GetBarAt(2);
    CScRehearsalMark mark;
    ScColumnMarkRecord column{oboeBar, Column(m_main.get(), 2), &mark};
    auto* mappedColumn =
        static_cast<ScColumnMarkRecord*>(m_flute->PrepareActionData(MakeActionCode("AdRM"), &column));
    ASSERT_NE(mappedColumn, nullptr);
    // The Oboe staff's bar has no counterpart in the Flute part, so the bar becomes null, while
    // the column is replaced by the part's own at the same index. The template pointer is passed
    // on unchanged and not copied.
    EXPECT_EQ(mappedColumn->pBar, nullptr);
    EXPECT_EQ(mappedColumn->pColumn, Column(m_flute, 2));
    EXPECT_EQ(mappedColumn->pTemplate, &mark);
    // A prepared record is given back under the same code that made it, since the pointer is
    // untyped and the code is what tells the record's type.
    m_flute->FreeActionData(MakeActionCode("AdRM"), mappedColumn);

    CScDynamicMsg pattern;
    // The values 7 and 8 have no effect here; they only serve to tell the two entries apart after
    // the mapping.
    CScContainerActionData first{fluteBar, &pattern, 7};
    CScContainerActionData second{oboeBar, &pattern, 8};
    CMPtrArray entries;
    entries.Add(&first);
    entries.Add(&second);
    ScKeyMoveRecord move{&entries, CMPoint(12, -6)};
    auto* mappedMove = static_cast<ScKeyMoveRecord*>(m_flute->PrepareActionData(MakeActionCode("OffX"), &move));
    ASSERT_NE(mappedMove, nullptr);
    // The offset (12, -6) of the original record is not carried over for this code: the mapped
    // record has a move of zero.
    EXPECT_EQ(mappedMove->move, CMPoint(0, 0));
    ASSERT_EQ(mappedMove->pEntries->GetSize(), 2);
    const auto* moved = static_cast<CScContainerActionData*>(mappedMove->pEntries->GetAt(0));
    EXPECT_EQ(moved->pContainer, m_flute->GetStaffAt(0)->GetBarAt(2));
    EXPECT_EQ(moved->pTemplate, &pattern);
    EXPECT_EQ(moved->nValue, 7);
    // The entry that has no counterpart stays in the list with a null container and is not
    // dropped. The list keeps its length of 2, so code that walks it must expect null containers.
    EXPECT_EQ(static_cast<CScContainerActionData*>(mappedMove->pEntries->GetAt(1))->pContainer, nullptr);
    m_flute->FreeActionData(MakeActionCode("OffX"), mappedMove);
    // Checked after the mapped record was freed: neither the mapping nor the freeing may touch the
    // original record, which other scores still have to be mapped from.
    EXPECT_EQ(first.pContainer, fluteBar);

    CMPtrArray templates;
    templates.Add(&pattern);
    CMPtrArray containers;
    containers.Add(oboeBar);
    ScUngroupRecord ungroup{&templates, &containers};
    auto* mappedUngroup = static_cast<ScUngroupRecord*>(m_oboe->PrepareActionData(MakeActionCode("UnGp"), &ungroup));
    ASSERT_NE(mappedUngroup, nullptr);
    EXPECT_EQ(mappedUngroup->pTemplates->GetAt(0), &pattern);
    // Staff 1 of the main score is staff 0 of the Oboe part; the bar index 2 stays the same.
    EXPECT_EQ(mappedUngroup->pContainers->GetAt(0), m_oboe->GetStaffAt(0)->GetBarAt(2));
    m_oboe->FreeActionData(MakeActionCode("UnGp"), mappedUngroup);
    EXPECT_EQ(containers.GetAt(0), oboeBar);
}

TEST_F(PlacementReplaysTest, ANoteMarkDraggedBackOntoItsNoteKeepsItsPlaceAndOntoAnotherChordTakesItsSize)
{
    CScBar* bar = m_main->GetStaffAt(0)->GetBarAt(2);
    CScStem* own = AddChord(bar, 0);
    CScStem* other = AddChord(bar, 960);
    qobject_cast<CScNoteHead*>(other->FindSubObject(ScKind::kNoteHead))->SetSizePercent(70);
    CScNoteMarkMsg pattern;
    pattern.SetKind(2);
    const auto markOf = [](CScStem* chord) {
        return qobject_cast<CScNoteMarkMsg*>(chord->FindSubObject(ScKind::kNoteMark));
    };
    // The selected mark is the object that leaves and the record's container is the chord it goes
    // to. The selection is cleared first, so that a mark left selected by the drag before is not
    // moved along.
    const auto dragOnto = [&](CScStem* from, CScStem* to) {
        CScNoteMarkMsg* mark = markOf(from);
        ASSERT_NE(mark, nullptr);
        m_main->GetSelect()->ClearSelection(false);
        m_main->GetSelect()->AddSelectObject(mark);
        CScContainerActionData drag{to, &pattern, 0};
        m_main->CompleteAction(MakeActionCode("MgMv"), &drag);
    };
    auto* first = new CScNoteMarkMsg(own);
    first->SetKind(2);
    own->AddSubObject(first);
    // The three settings are made only on the mark and not on the template. If they are still
    // there after the drag, they were taken over from the dragged mark.
    first->SetOffsetPoint(5, -30);
    first->SetNoteHeadDir(true);
    first->SetPlacementFlipped(true);
    // The offset is read back and later compared with this value, so the test doesn't depend on
    // how SetOffsetPoint stores the given point.
    const CMPoint placed = first->GetOffsetPoint();

    dragOnto(own, own);
    ASSERT_NE(markOf(own), nullptr);
    EXPECT_EQ(markOf(own)->GetOffsetPoint(), placed);
    EXPECT_TRUE(markOf(own)->IsNoteHeadDir()) << "it stays anchored at the heads";
    EXPECT_TRUE(markOf(own)->IsPlacementFlipped()) << "it stays on the other side";
    // On another chord the size comes from that chord's note head, 70. The position on the old
    // chord is not checked here, as it has no meaning at the new one.
    dragOnto(own, other);
    EXPECT_EQ(markOf(own), nullptr);
    ASSERT_NE(markOf(other), nullptr);
    EXPECT_EQ(markOf(other)->GetSizePercent(), 70);
    EXPECT_TRUE(markOf(other)->IsSelected());
}

TEST_F(PlacementReplaysTest, AnArrowKeyMovesOnlyTheObjectsThatMayLeaveTheirPlace)
{
    struct Row
    {
        const char* name;
        // Makes the object in the given bar or on the given chord and returns it already added,
        // since the loop below selects it straight away.
        std::function<CScObject*(CScBar*, CScStem*)> make;
        bool movesSideways;
        bool movesUpOrDown;
    };
    const auto inBar = [](CScBar* bar, CScObject* object) {
        bar->AddSubObject(object);
        return object;
    };
    const Row rows[] = {
        {"lyric", [&](CScBar* bar, CScStem*) { return inBar(bar, new CScLyricMsg(bar)); }, true, false},
        {"mark on a chord",
         [](CScBar*, CScStem* chord) {
             auto* mark = new CScNoteMarkMsg(chord);
             chord->AddSubObject(mark);
             return static_cast<CScObject*>(mark);
         },
         false, false},
        {"mark in the bar", [&](CScBar* bar, CScStem*) { return inBar(bar, new CScNoteMarkMsg(bar)); }, true, true},
        {"dynamic at a note",
         [&](CScBar* bar, CScStem* chord) {
             CScObject* dynamic = inBar(bar, new CScDynamicMsg(bar));
             // The dynamic gets the time of the chord and is therefore held by that note; it must
             // stay for both keys. The next row puts it at 240, where no chord stands, and there
             // both keys may move it.
             dynamic->SetTimePosition(chord->GetTimePosition());
             return dynamic;
         },
         false, false},
        {"dynamic between notes",
         [&](CScBar* bar, CScStem*) {
             CScObject* dynamic = inBar(bar, new CScDynamicMsg(bar));
             dynamic->SetTimePosition(240);
             return dynamic;
         },
         true, true},
        {"comment",
         [&](CScBar* bar, CScStem*) {
             auto* text = new CScTextMsg(bar);
             text->SetKind(2);
             return inBar(bar, text);
         },
         true, true},
        {"expression text",
         [&](CScBar* bar, CScStem*) {
             auto* text = new CScTextMsg(bar);
             text->SetKind(1);
             return inBar(bar, text);
         },
         false, false},
        {"octave line", [&](CScBar* bar, CScStem*) { return inBar(bar, new CSc8VABMsg(bar)); }, true, true},
        {"ending", [&](CScBar* bar, CScStem*) { return inBar(bar, new CScEndingMsg(bar)); }, false, false},
    };
    for (const Row& row : rows) {
        for (const char* code : {"OffX", "OffY"}) {
            SCOPED_TRACE(std::string(row.name) + " " + code);
            // A new score for each pair of row and key, so that an object removed by one key is
            // not missing when the other one is tried.
            std::unique_ptr<CScScore> score = kit::MakeNewScore({"Flute"}, 3);
            CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
            CScStem* chord = AddChord(bar, 0);
            CScObject* object = row.make(bar, chord);
            score->GetSelect()->AddSelectObject(object, true);
            ASSERT_EQ(score->GetSelect()->GetSelectedCount(), 1);
            // The list of entries stays empty, so the action has no copy to place. What remains to
            // be seen is whether it takes the selected object away.
            CMPtrArray entries;
            ScKeyMoveRecord record{&entries, CMPoint(0, 0)};
            const char text[5] = {code[0], code[1], code[2], code[3], 0};
            CMString name(QStringLiteral("move"));
            ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode(text), score.get(), &name, true));
            score->CompleteAction(MakeActionCode(text), &record);
            // Read between the action and the end of the step, so it shows what the action itself
            // did to the object.
            const bool gone = object->IsDeleted();
            CScActionProcess::EndProcess(true, score.get(), &record, true);
            // Wrapping the code in a QByteArray compares the characters; comparing the two plain
            // pointers would not.
            EXPECT_EQ(gone, QByteArray(code) == "OffX" ? row.movesSideways : row.movesUpOrDown);
        }
    }
}

TEST_F(PlacementReplaysTest, NullRecordsAndMissingTemplatesChangeNothing)
{
    const int before = CountInBars(m_main.get(), 1, ScKind::kText);
    for (const char* code : {"AdCd", "AdRM", "AdTp", "AdEd", "AdMl", "MgCr", "OPst", "OSst", "MgMv", "MvMl",
                             "MvGA", "OffX", "OffY", "Grup", "UnGp"}) {
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        // Makes sure that an operation is registered for the code. Otherwise the call with a null
        // record could pass merely because the code is unknown.
        ASSERT_NE(FindScoreActionOps(MakeActionCode(text)), nullptr) << code;
        m_flute->CompleteAction(MakeActionCode(text), nullptr);
    }
    CScContainerActionData noTemplate{m_main->GetStaffAt(0)->GetBarAt(1), nullptr, 0};
    // These codes take a single container record. The data is an untyped pointer, so this record
    // must not be handed to codes that expect a list or a record of another type.
    for (const char* code : {"AdEd", "AdMl", "MgCr", "OPst", "Grup"}) {
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        m_main->CompleteAction(MakeActionCode(text), &noTemplate);
    }
    EXPECT_EQ(CountInBars(m_main.get(), 1, ScKind::kText), before);
}

// A text dragged in the main score takes, in the Flute part, the size the part's own copy of it had: the user
// may have set that size in the part, and a drag elsewhere must neither undo it nor set it anew by the pages'
// widths. Only a column's text, which heads the page, is set smaller where the part's page prints narrower,
// and only when the part held no copy of its own.
struct DraggedTextSizeCase
{
    const char* name;
    bool column;       // a text of a column dragged to another column, else a text of a bar to another bar
    int partSize;      // the size of the part's own copy of the text; -1: the part holds no copy
    bool narrowerPart; // the part's page prints half as wide as the main score's
    int expected;      // the size of the text in the part after the drag
};

class DraggedTextSizeTest : public PlacementReplaysTest,
                            public ::testing::WithParamInterface<DraggedTextSizeCase>
{
};

} // namespace

TEST_P(DraggedTextSizeTest, EachScoreKeepsTheSizeOfItsOwnCopy)
{
    const DraggedTextSizeCase& c = GetParam();
    constexpr short kMainSize = 120;
    // Returns the column or the bar at the index as the common list type, so the rest of the test
    // is the same for both kinds of text.
    const auto holder = [&c](CScScore* score, int index) -> CScObjectList* {
        if (c.column)
            return Column(score, index);
        return score->GetStaffAt(0)->GetBarAt(index);
    };
    if (c.narrowerPart) {
        auto* partPage =
            qobject_cast<CScPage*>(m_flute->GetStaffAt(0)->GetBarAt(1)->GetSuperObjectOfKind(ScKind::kPage));
        auto* mainPage =
            qobject_cast<CScPage*>(m_main->GetStaffAt(0)->GetBarAt(1)->GetSuperObjectOfKind(ScKind::kPage));
        ASSERT_TRUE(partPage && mainPage);
        // The right margin is what is left of the page's width after the left margin and half of
        // the main page's print width. The part's page then prints exactly half as wide, which the
        // next check confirms.
        partPage->SetRightMargin(partPage->GetWidth() - partPage->GetLeftMargin() -
                                 mainPage->GetPrintWidth() / 2);
        ASSERT_EQ(partPage->GetPrintWidth(), mainPage->GetPrintWidth() / 2);
    }
    const auto place = [&](CScScore* score, short size) {
        CScObjectList* list = holder(score, 1);
        auto* text = new CScTextMsg(list);
        text->SetText(CMString("dolce"));
        text->SetSizePercent(size);
        list->AddSubObject(text);
        // The text is selected because the drag removes the selected object of each score, and the
        // part's own size can only be taken from there.
        score->GetSelect()->AddSelectObject(text);
    };
    place(m_main.get(), kMainSize);
    // With -1 the part gets no text and no selection, so the drag has only the template to go by
    // in the part.
    if (c.partSize != -1)
        place(m_flute, static_cast<short>(c.partSize));
    CScTextMsg pattern(holder(m_main.get(), 3));
    pattern.SetText(CMString("dolce"));
    pattern.SetSizePercent(kMainSize);
    CScContainerActionData drag{holder(m_main.get(), 3), &pattern, 0};
    Edit(m_main.get(), "MgMv", &drag);
    const auto movedIn = [&](CScScore* score) {
        return qobject_cast<CScTextMsg*>(holder(score, 3)->FindSubObject(ScKind::kText));
    };
    ASSERT_NE(movedIn(m_main.get()), nullptr);
    ASSERT_NE(movedIn(m_flute), nullptr);
    // This holds in every case, also in those where the part had no copy to begin with.
    EXPECT_EQ(holder(m_flute, 1)->FindSubObject(ScKind::kText), nullptr);
    EXPECT_EQ(movedIn(m_main.get())->GetSizePercent(), kMainSize);
    EXPECT_EQ(movedIn(m_flute)->GetSizePercent(), c.expected);
}

// Where the part has a copy, its size wins: 100, 150 and 130 stay, whatever the page's width.
// Without a copy, a bar's text takes the dragged 120 even on the narrower page, while a column's
// text comes out at 90. That is three quarters of 120, so the size doesn't shrink in step with the
// half width.
INSTANTIATE_TEST_SUITE_P(
    Texts, DraggedTextSizeTest,
    ::testing::Values(DraggedTextSizeCase{"ThePartsSizeStaysOnANarrowerPage", false, 100, true, 100},
                      DraggedTextSizeCase{"ASizeSetInThePartOutlastsTheDrag", false, 150, false, 150},
                      DraggedTextSizeCase{"WithoutACopyABarTextTakesTheDraggedSize", false, -1, true, 120},
                      DraggedTextSizeCase{"WithoutACopyAColumnTextShrinksOnANarrowerPage", true, -1, true,
                                          90},
                      DraggedTextSizeCase{"AColumnTextKeepsThePartsOwnSize", true, 130, true, 130}),
    [](const ::testing::TestParamInfo<DraggedTextSizeCase>& info) { return std::string(info.param.name); });

namespace {

// The arrow keys move a mark on a note of the main score up or down at its note; the part score's mark
// stands as high at its own note, and the one undo step takes both back.
TEST_F(PlacementReplaysTest, AMarkNudgedAtItsNoteInTheMainScoreIsNudgedInThePartScoreToo)
{
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute"}, 4);
    CScStem* chord = AddChord(main->GetStaffAt(0)->GetBarAt(1), 0);
    CScNoteMarkMsg* fermata = chord->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
    ASSERT_NE(fermata, nullptr);
    // The part is made once the fermata is on the chord, so it starts with a counterpart of the
    // mark on its own chord.
    CScPartScore* part = main->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    auto* partFermata = qobject_cast<CScNoteMarkMsg*>(FindSameObjectInScore(part, fermata));
    ASSERT_NE(partFermata, nullptr);
    ASSERT_TRUE(qobject_cast<CScStem*>(partFermata->GetSuperObject()));
    const int before = partFermata->GetPosY();
    main->GetSelect()->AddSelectObject(fermata, true);
    // The record further down has no entries and names no object, so the mark has to be selected
    // in the part as well as in the main score.
    part->GetSelect()->AddSelectObject(partFermata, true);

    // As the view sends the key: the selection moves its marks, the step's end replays the move.
    const int code = MakeActionCode("OffY");
    CMString name(QStringLiteral("move"));
    ASSERT_TRUE(CScActionProcess::StartProcess(code, main.get(), &name, true));
    CMPtrArray results;
    CScMoveRequest request{&results, -20, CMPoint()};
    // Moves the selected mark of the main score by -20 right away. CompleteAction is not called
    // for the main score, so the move is not made twice there; the part is moved by the replay in
    // EndProcess.
    main->GetSelect()->SetAttribute(code, 0, &request);
    CMPtrArray entries;
    // The entries are empty because the mark doesn't leave its chord, so no new object has to be
    // placed. The record carries only the offset, which must match the one in the request for both
    // marks to end at the same height.
    ScKeyMoveRecord record{&entries, CMPoint(0, -20)};
    CScActionProcess::EndProcess(true, main.get(), &record, true);
    ASSERT_EQ(results.GetSize(), 0) << "the mark stays on its chord";

    EXPECT_EQ(partFermata->GetSuperObject(), FindSameObjectInScore(part, chord));
    // The height before the move was read from the part's mark, so this check also relies on both
    // marks having started at the same height.
    EXPECT_EQ(fermata->GetPosY(), before - 20);
    EXPECT_EQ(partFermata->GetPosY(), fermata->GetPosY());
    main->Undo();
    EXPECT_EQ(partFermata->GetPosY(), before);
}

} // namespace
