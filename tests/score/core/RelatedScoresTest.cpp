/*
 * Matches objects of a main score with their counterparts in its part scores, and checks what is
 * built on that matching: locators, caret, voice and edit-target syncing, and copies of plain
 * texts. The fixture builds the same tree with the same ids in a main score and one part score.
 * The tests then add to or change one side and ask for the match from the other. Objects are
 * normally paired by the ids along their owner path, while plain texts in a bar are compared by
 * content and time instead.
 */
#include "ScoreTreeFixture.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/texts/CScTextMsg.h"

#include "foundation/containers/CMPtrArray.h"

#include <functional>
#include <memory>

namespace {

class RelatedScoresTest : public ProcessStateTest
{
protected:
    void SetUp() override
    {
        // The reset comes first, so both trees are built with no transaction open and nothing is
        // recorded.
        ProcessStateTest::SetUp();
        m_main = std::make_unique<CScScore>();
        m_mainTree = BuildScoreTree(m_main.get());
        m_part = AddPartScore(m_main.get());
        m_partTree = BuildScoreTree(m_part);
    }

    // The part list's guide staff with one column (id 1), as the column side of both scores.
    static CScGuideBar* AddColumn(CScScore* score)
    {
        auto* guideStaff = score->GetPartList()->GetGuideStaff();
        auto* column = new CScGuideBar(guideStaff);
        column->SetObjectKind(ScKind::kGuideBar);
        column->SetObjectID(1);
        guideStaff->AddSubObject(column);
        return column;
    }

    // The kind decides whether a text in a bar is paired across scores. The id has to be equal on
    // both sides for a pair to be found.
    static CScTextMsg* AddText(CScObjectList* owner, unsigned char kind, short id)
    {
        auto* text = new CScTextMsg(owner);
        text->SetKind(kind);
        text->SetObjectID(id);
        owner->AddSubObject(text);
        return text;
    }

    std::unique_ptr<CScScore> m_main;
    ScoreTree m_mainTree;
    // Not owned here: AddPartScore puts the object into the default part-score list of m_main.
    CScPartScore* m_part = nullptr;
    ScoreTree m_partTree;
};

// Copies the collected pointers into a vector, so that one comparison checks both their number and
// their order.
std::vector<CScObject*> Related(CScScore* score)
{
    CMPtrArray list;
    CollectRelatedScores(score, &list);
    std::vector<CScObject*> scores;
    for (int i = 0; i < list.GetSize(); ++i)
        scores.push_back(static_cast<CScObject*>(list.GetAt(i)));
    return scores;
}

TEST_F(RelatedScoresTest, RelatedScoresAreTheMainScoreThenThePartScoresNeverTheScoreItself)
{
    CScPartScore* second = AddPartScore(m_main.get());
    // This one goes into the user part-score list, and the expected results place it after the
    // part scores of the default list.
    auto* user = new CScPartScore(m_main->GetUsrPartScoreList());
    m_main->GetUsrPartScoreList()->AddSubObject(user);

    EXPECT_EQ(Related(m_main.get()), (std::vector<CScObject*>{m_part, second, user}));
    EXPECT_EQ(Related(second), (std::vector<CScObject*>{m_main.get(), m_part, user}));
    EXPECT_EQ(Related(user), (std::vector<CScObject*>{m_main.get(), m_part, second}));

    CScScore alone;
    EXPECT_TRUE(Related(&alone).empty());
}

TEST_F(RelatedScoresTest, ObjectsPairBothWaysByTheirPath)
{
    // The three rests share kind and bar and differ only in id, so taking the first rest of the
    // bar would fail for the second and third.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FindSameObjectInScore(m_part, m_mainTree.pRests[i]), m_partTree.pRests[i]) << i;
        EXPECT_EQ(FindSameObjectInScore(m_main.get(), m_partTree.pRests[i]), m_mainTree.pRests[i]) << i;
    }
    EXPECT_EQ(FindSameObjectInScore(m_part, m_mainTree.pBar), m_partTree.pBar);
    EXPECT_EQ(FindSameObjectInScore(m_part, m_mainTree.pStaff), m_partTree.pStaff);
    EXPECT_EQ(FindSameObjectInScore(m_part, m_main->GetPartList()), m_part->GetPartList());
    // Mapping into the object's own score finds the object itself.
    EXPECT_EQ(FindSameObjectInScore(m_main.get(), m_mainTree.pRests[1]), m_mainTree.pRests[1]);
}

TEST_F(RelatedScoresTest, ScoresAndSelectionsMapToTheTargetScoresOwn)
{
    // A score stands for the whole target, so it maps to the target score itself in either
    // direction, although a part score sits inside the main score's tree.
    EXPECT_EQ(FindSameObjectInScore(m_part, m_main.get()), m_part);
    EXPECT_EQ(FindSameObjectInScore(m_main.get(), m_part), m_main.get());
    EXPECT_EQ(FindSameObjectInScore(m_part, m_main->GetSelect()), m_part->GetSelect());
    EXPECT_EQ(FindSameObjectInScore(nullptr, m_main.get()), nullptr);
    EXPECT_EQ(FindSameObjectInScore(m_part, nullptr), nullptr);
}

TEST_F(RelatedScoresTest, WhatDoesNotMapGivesNull)
{
    // A missing id on the path, even with a sibling of the same kind.
    m_partTree.pRests[1]->SetObjectID(8);
    // The part's bar still holds rests 1 and 3, but neither may stand in for the missing id 2.
    EXPECT_EQ(FindSameObjectInScore(m_part, m_mainTree.pRests[1]), nullptr);
    // Here the rest keeps its id 1, but its bar no longer answers to id 1, so the path breaks one
    // step higher.
    m_partTree.pBar->SetObjectID(5);
    EXPECT_EQ(FindSameObjectInScore(m_part, m_mainTree.pRests[0]), nullptr);

    // A kind that part scores do not mirror.
    auto* page = new CScObject(m_mainTree.pBar);
    page->SetObjectKind(ScKind::kPage);
    page->SetObjectID(4);
    m_mainTree.pBar->AddSubObject(page);
    EXPECT_FALSE(IsPartScoreLinkedKind(page));
    // Asked of its own score, where a linked object would find itself, so the null comes from the
    // kind and not from a missing twin.
    EXPECT_EQ(FindSameObjectInScore(m_main.get(), page), nullptr);

    // Anything inside an ossia system.
    auto* ossia = AddListOfKind(m_mainTree.pBar, ScKind::kOssiaSystem, 0);
    auto* rest = new CScObject(ossia);
    rest->SetObjectKind(ScKind::kRest);
    ossia->AddSubObject(rest);
    EXPECT_EQ(FindSameObjectInScore(m_main.get(), rest), nullptr);
}

TEST_F(RelatedScoresTest, TextsMapByKindOrWhenTheyHangOnAColumn)
{
    CScTextMsg* mirrored = AddText(m_mainTree.pBar, CScTextMsg::kMirroredKind, 4);
    CScTextMsg* mirroredTwin = AddText(m_partTree.pBar, CScTextMsg::kMirroredKind, 4);
    CScTextMsg* plain = AddText(m_mainTree.pBar, 0, 5);
    // A text with the same id and kind does exist in the part, so the null below is due to the
    // kind alone.
    AddText(m_partTree.pBar, 0, 5);
    EXPECT_EQ(FindSameObjectInScore(m_part, mirrored), mirroredTwin);
    EXPECT_EQ(FindSameObjectInScore(m_part, plain), nullptr);

    // Through the guide staff, which the part list owns beside its parts.
    CScTextMsg* onColumn = AddText(AddColumn(m_main.get()), 0, 1);
    // Kind 0 again, which was refused in a bar: hanging on a column is what makes these two texts
    // pair.
    CScTextMsg* onColumnTwin = AddText(AddColumn(m_part), 0, 1);
    EXPECT_EQ(FindSameObjectInScore(m_part, onColumn), onColumnTwin);
    EXPECT_EQ(FindSameObjectInScore(m_main.get(), onColumnTwin), onColumn);
}

TEST_F(RelatedScoresTest, GuideSymbolAliasMapsThroughItsSymbolAndBar)
{
    // Gives the score a column 1 with a symbol 1, and an alias of that symbol in the given bar.
    // The alias gets no id of its own, since it is found through its symbol and its bar.
    auto addSymbolWithAlias = [](CScScore* score, CScBar* bar) {
        CScGuideBar* column = AddColumn(score);
        auto* symbol = new CScGuideMsg(column);
        symbol->SetObjectID(1);
        column->AddSubObject(symbol);
        auto* alias = new CScGuideMsgAlias(bar);
        alias->SetOriginalMsg(symbol);
        bar->AddSubObject(alias);
        return alias;
    };
    CScGuideMsgAlias* mainAlias = addSymbolWithAlias(m_main.get(), m_mainTree.pBar);
    CScGuideMsgAlias* partAlias = addSymbolWithAlias(m_part, m_partTree.pBar);
    EXPECT_EQ(FindSameObjectInScore(m_part, mainAlias), partAlias);
    EXPECT_EQ(FindSameObjectInScore(m_main.get(), partAlias), mainAlias);

    // The part's alias is still in its bar, but without its symbol nothing links it to the main
    // score's alias.
    partAlias->SetOriginalMsg(nullptr);
    EXPECT_EQ(FindSameObjectInScore(m_part, mainAlias), nullptr);
}

TEST_F(RelatedScoresTest, SameObjectsOfEveryRelatedScore)
{
    CScPartScore* second = AddPartScore(m_main.get());
    ScoreTree secondTree = BuildScoreTree(second);
    CMPtrArray same;
    // One entry for each of the two part scores. The rest that was asked about is not in the list.
    CollectSameObjects(m_mainTree.pRests[2], &same);
    ASSERT_EQ(same.GetSize(), 2);
    EXPECT_EQ(same.GetAt(0), secondTree.pRests[2]); // from the last related score to the first
    EXPECT_EQ(same.GetAt(1), m_partTree.pRests[2]);
}

TEST_F(RelatedScoresTest, LocatorsFindTheObjectInAnyRelatedScore)
{
    // Index 0 requires that no locator is registered when the test starts.
    const int index = AddObjectLocator(m_mainTree.pRests[1]);
    ASSERT_EQ(index, 0);
    // The locator was made from the main score's rest, yet it resolves to the part's own rest
    // because the score is chosen at lookup.
    EXPECT_EQ(FindLocatedObject(index, m_part), m_partTree.pRests[1]);
    EXPECT_EQ(FindLocatedObject(index + 1, m_part), nullptr);
    EXPECT_EQ(FindLocatedObject(index, nullptr), nullptr);

    // An object without an owner belongs to no score and cannot be located.
    CScObject loose;
    EXPECT_EQ(AddObjectLocator(&loose), -1);
    // This rest is still in its bar. Only the id 0 makes it impossible to locate.
    m_mainTree.pRests[0]->SetObjectID(0);
    EXPECT_EQ(AddObjectLocator(m_mainTree.pRests[0]), -1);

    // Clearing invalidates indexes given out before, so an index must not be kept across this
    // call.
    ClearObjectLocators();
    EXPECT_EQ(GetObjectLocatorCount(), 0);
    EXPECT_EQ(FindLocatedObject(index, m_part), nullptr);
}

TEST_F(RelatedScoresTest, CaretVoiceAndEditTargetPassToTheRelatedScores)
{
    m_main->SetCaretBar(m_mainTree.pBar);
    m_main->GetHeadVoice()->SetCurrentVoice(3);
    m_part->SetEditTarget(m_partTree.pRests[0], false);

    SyncCaretToRelatedScores(m_main.get());
    SyncVoiceToRelatedScores(m_main.get());
    ClearEditTargetOfRelatedScores(m_main.get());

    // The caret arrives as the part's own bar, not as a pointer into the main score's tree,
    // whereas the voice is passed on as a plain number.
    EXPECT_EQ(m_part->GetSettedCaretBar(), m_partTree.pBar);
    EXPECT_EQ(m_part->GetHeadVoice()->GetCurrentVoice(), 3);
    EXPECT_EQ(m_part->GetEditTarget(), nullptr);
}

} // namespace

namespace {

// How a plain copy in the part score is told apart from the other texts of its bar.
struct PlainCopyCase
{
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Changes the part score's texts (the copy first, then a text at another time).
    std::function<void(CScTextMsg* copy, CScTextMsg* later)> change;
    bool addsSecondAtSameTime;
    int expected; // 0 the copy, 1 the text that was added at the same time, -1 none
};

class PlainCopyTest : public RelatedScoresTest, public ::testing::WithParamInterface<PlainCopyCase>
{
};

TEST_P(PlainCopyTest, ThePartScoresCopyIsTheSameTextAtTheSameTime)
{
    // Sets no id, since these texts are to be recognised by content and time.
    auto addText = [](CScBar* bar, const char* words, int time) {
        auto* text = new CScTextMsg(bar);
        text->SetText(CMString(QString::fromLatin1(words)));
        text->SetTimePosition(time);
        bar->AddSubObject(text);
        return text;
    };
    CScTextMsg* original = addText(m_mainTree.pBar, "dolce", 480);
    CScTextMsg* copy = addText(m_partTree.pBar, "dolce", 480);
    // Same words at 960 instead of 480: a search by words alone would find two texts.
    CScTextMsg* later = addText(m_partTree.pBar, "dolce", 960);
    CScTextMsg* second = nullptr;
    if (GetParam().addsSecondAtSameTime) {
        second = new CScTextMsg(m_partTree.pBar);
        second->SetText(CMString(QStringLiteral("cantabile")));
        second->SetTimePosition(480);
        // Placed in front of the copy, so picking the first text at time 480 would give
        // "cantabile" and fail.
        m_partTree.pBar->InsertSubObjectBefore(copy, second);
    }
    // Runs once all texts are in the bar, so a case can move or delete the copy after the scene is
    // complete.
    GetParam().change(copy, later);
    CMPtrArray found;
    CollectPlainCopies(original, &found);
    if (GetParam().expected < 0) {
        EXPECT_EQ(found.GetSize(), 0);
        return;
    }
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found.GetAt(0), GetParam().expected == 0 ? static_cast<CScObject*>(copy) : second);
}

// The main score's bar has one text at 480. With the copy moved and nothing added, the part also
// has one there, so 1 against 1 still pairs them. With "cantabile" added it is 1 against 2, and
// the moved copy is not reported.
const PlainCopyCase kPlainCopyCases[] = {
    {"SameStream", [](CScTextMsg*, CScTextMsg*) {}, false, 0},
    // Laid out anew in the part score: the only text of its class at that time.
    {"MovedInThePart", [](CScTextMsg* copy, CScTextMsg*) { copy->SetOffsetPoint(120, -40); }, false, 0},
    // The same stream wins over the place among the texts of that time.
    {"BehindAnotherText", [](CScTextMsg*, CScTextMsg*) {}, true, 0},
    // Moved, and another text at that time: the counts differ, so no place can be trusted.
    {"MovedBesideAnother", [](CScTextMsg* copy, CScTextMsg*) { copy->SetOffsetPoint(120, -40); }, true, -1},
    {"GoneFromThePart", [](CScTextMsg* copy, CScTextMsg*) { copy->Delete(false); }, false, -1},
};

INSTANTIATE_TEST_SUITE_P(Copies, PlainCopyTest, ::testing::ValuesIn(kPlainCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelatedScoresTest, ALinkedObjectOrOneOutsideABarHasNoPlainCopies)
{
    CMPtrArray found;
    // A rest is paired by its id path, so it is not treated as a plain text to be searched for.
    CollectPlainCopies(m_mainTree.pRests[0], &found);
    // This text hangs on the part, above staff and bar, so there is no bar whose texts could be
    // compared.
    CScTextMsg* onPart = AddText(m_mainTree.pPart, 0, 0);
    CollectPlainCopies(onPart, &found);
    // The same array went through all three calls, so the single size check below covers each of
    // them.
    CollectPlainCopies(nullptr, &found);
    EXPECT_EQ(found.GetSize(), 0);
}

} // namespace
