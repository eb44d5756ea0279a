// Selected objects grouped into a user symbol and taken apart again, in a main score of Flute and Oboe whose
// part scores show the same objects: one undo step in every score, and the originals back exactly on undo.
#include "ScoreWalksFixture.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QList>

#include <algorithm>
#include <Qt>

#include <memory>

namespace {

QList<CScObject*> OfKind(CScObject* list, int kind)
{
    QList<CScObject*> found;
    for (CScObject* sub = list ? static_cast<CScObjectList*>(list)->GetFirstSubObject() : nullptr; sub;
         sub = sub->GetNextObject()) {
        if (sub->IsKindOf(kind) && !sub->IsDeleted())
            found.append(sub);
    }
    return found;
}

// The objects' places on the plane of the pages, in their order.
QList<CMPoint> AbsolutePositions(const QList<CScObject*>& objects)
{
    QList<CMPoint> positions;
    for (CScObject* object : objects)
        positions.append(GetPositionOnPages(object));
    return positions;
}

class GroupSymbolsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        // Two texts inside the staff of the Oboe's second bar, there before the part scores are made, so
        // that the Oboe's part score shows them too.
        CScBar* bar = OboeBar(m_main.get());
        m_texts.append(AddText(bar, "dolce", 40, -30));
        m_texts.append(AddText(bar, "espr.", 180, -10));
        m_far = AddText(OboeBar(m_main.get(), 3), "rit.", 30, -20);
        m_flute = m_main->CreatePartScore(0);
        m_oboe = m_main->CreatePartScore(1);
        ASSERT_NE(m_flute, nullptr);
        ASSERT_NE(m_oboe, nullptr);
        m_main->GetActionManager()->Reset();
    }

    static CScBar* OboeBar(CScScore* score, int index = 1)
    {
        CScStaff* staff = score->IsPartScore() ? score->GetStaffAt(0) : score->GetStaffAt(1);
        return staff->GetBarAt(index);
    }

    // Texts of the kind part scores follow, unless another kind is given.
    static CScTextMsg* AddText(CScBar* bar, const char* text, int x, int y,
                               unsigned char kind = CScTextMsg::kMirroredKind)
    {
        auto* object = new CScTextMsg(bar);
        object->SetKind(kind);
        object->SetText(CMString(QString::fromUtf8(text)));
        bar->AddSubObject(object);
        object->SetOffsetPoint(x, y);
        return object;
    }

    void SelectInMain(const QList<CScObject*>& objects)
    {
        CScSelect* select = m_main->GetSelect();
        select->ClearSelection(false);
        for (CScObject* object : objects)
            select->AddSelectObject(object, true);
    }

    // The scores that show the Oboe's bar.
    QList<CScScore*> Showing() const { return {m_main.get(), m_oboe}; }

    std::unique_ptr<CScScore> m_main;
    CScPartScore* m_flute = nullptr;
    CScPartScore* m_oboe = nullptr;
    QList<CScObject*> m_texts;
    CScTextMsg* m_far = nullptr;
};

TEST_F(GroupSymbolsTest, SelectedTextsMoveIntoOneSymbolInEveryScoreThatShowsThemAndUndoBringsThemBack)
{
    const QList<CMPoint> before = AbsolutePositions(m_texts);
    const QList<CScObject*> chain = OfKind(OboeBar(m_main.get()), ScKind::kText);
    SelectInMain(m_texts);
    // A text the Flute's part score has selected on its own must outlive a grouping in the main score.
    CScTextMsg* fluteText = AddText(m_flute->GetStaffAt(0)->GetBarAt(1), "flute", 60, -40);
    m_flute->GetSelect()->AddSelectObject(fluteText, true);
    const int steps = m_main->GetActionManager()->GetPosition();

    EXPECT_EQ(m_main->GroupSelectedSymbols(), 2);

    EXPECT_EQ(m_main->GetActionManager()->GetPosition(), steps + 1);
    for (CScScore* score : Showing()) {
        SCOPED_TRACE(score->IsPartScore() ? "part" : "main");
        CScBar* bar = OboeBar(score);
        EXPECT_TRUE(OfKind(bar, ScKind::kText).isEmpty());
        const QList<CScObject*> groups = OfKind(bar, ScKind::kCustomSymbol);
        ASSERT_EQ(groups.size(), 1);
        auto* group = static_cast<CScCustomSymbolMsg*>(groups.first());
        ASSERT_EQ(group->GetSubObjectCount(), 2);
        EXPECT_EQ(score->GetSelect()->GetSelectedCount(), 1);
        EXPECT_EQ(score->GetSelect()->GetSelectedObject(0), group);
        // The members keep their places on the page, now counted from the group's top left.
        QList<CMPoint> members;
        int left = 0;
        int top = 0;
        for (CScObject* member = group->GetFirstSubObject(); member; member = member->GetNextObject()) {
            members.append(GetPositionOnPages(group) + member->GetOffsetPoint());
            CMRect rect = member->GetBoundRect();
            rect.OffsetRect(member->GetPosX(), member->GetPosY());
            rect.NormalizeRect();
            left = members.size() == 1 ? rect.left() : std::min(left, rect.left());
            top = members.size() == 1 ? rect.top() : std::min(top, rect.top());
        }
        EXPECT_EQ(left, 0);
        EXPECT_EQ(top, 0);
        if (!score->IsPartScore()) {
            EXPECT_EQ(members, before);
        }
    }
    EXPECT_TRUE(OfKind(m_flute->GetStaffAt(0)->GetBarAt(1), ScKind::kCustomSymbol).isEmpty());
    EXPECT_FALSE(fluteText->IsDeleted());

    m_main->Undo();
    for (CScScore* score : Showing()) {
        SCOPED_TRACE(score->IsPartScore() ? "part" : "main");
        EXPECT_TRUE(OfKind(OboeBar(score), ScKind::kCustomSymbol).isEmpty());
        EXPECT_EQ(OfKind(OboeBar(score), ScKind::kText).size(), 2);
    }
    // The very objects, in their old order and at their old places, with their texts.
    EXPECT_EQ(OfKind(OboeBar(m_main.get()), ScKind::kText), chain);
    EXPECT_EQ(AbsolutePositions(m_texts), before);
    EXPECT_EQ(QString(static_cast<CScTextMsg*>(m_texts[0])->GetText()), QStringLiteral("dolce"));
}

TEST_F(GroupSymbolsTest, ASelectedSymbolIsTakenApartIntoItsMembersAtTheirPlacesAndUndoRestoresIt)
{
    const QList<CMPoint> before = AbsolutePositions(m_texts);
    SelectInMain(m_texts);
    ASSERT_EQ(m_main->GroupSelectedSymbols(), 2);
    CScObject* group = OfKind(OboeBar(m_main.get()), ScKind::kCustomSymbol).value(0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(m_main->GetSelect()->GetSelectedObject(0), group);

    EXPECT_EQ(m_main->GroupSelectedSymbols(), 1);
    for (CScScore* score : Showing()) {
        SCOPED_TRACE(score->IsPartScore() ? "part" : "main");
        EXPECT_TRUE(OfKind(OboeBar(score), ScKind::kCustomSymbol).isEmpty());
        const QList<CScObject*> texts = OfKind(OboeBar(score), ScKind::kText);
        ASSERT_EQ(texts.size(), 2);
        if (!score->IsPartScore()) {
            QList<CMPoint> now = AbsolutePositions(texts);
            std::sort(now.begin(), now.end(), [](CMPoint a, CMPoint b) { return a.x() < b.x(); });
            EXPECT_EQ(now, before);
        }
    }

    m_main->Undo();
    for (CScScore* score : Showing()) {
        EXPECT_EQ(OfKind(OboeBar(score), ScKind::kCustomSymbol).size(), 1);
        EXPECT_TRUE(OfKind(OboeBar(score), ScKind::kText).isEmpty());
    }
    EXPECT_EQ(OfKind(OboeBar(m_main.get()), ScKind::kCustomSymbol).value(0), group);
}

// A symbol that reaches over later bars gives each member back to the bar it stands over: left in the
// symbol's bar, a member two bars on would belong to a time that bar does not have.
TEST_F(GroupSymbolsTest, TakenApartEachMemberGoesToTheBarItStandsOver)
{
    const QList<CScObject*> grouped{m_texts[0], m_far};
    const QList<CMPoint> before = AbsolutePositions(grouped);
    SelectInMain(grouped);
    ASSERT_EQ(m_main->GroupSelectedSymbols(), 2);
    ASSERT_EQ(OfKind(OboeBar(m_main.get(), 1), ScKind::kCustomSymbol).size(), 1);
    ASSERT_TRUE(OfKind(OboeBar(m_main.get(), 3), ScKind::kText).isEmpty());

    ASSERT_EQ(m_main->GroupSelectedSymbols(), 1);
    for (CScScore* score : Showing()) {
        SCOPED_TRACE(score->IsPartScore() ? "part" : "main");
        EXPECT_TRUE(OfKind(OboeBar(score, 1), ScKind::kCustomSymbol).isEmpty());
        const QList<CScObject*> first = OfKind(OboeBar(score, 1), ScKind::kText);
        const QList<CScObject*> third = OfKind(OboeBar(score, 3), ScKind::kText);
        // The first bar also keeps the text that was not grouped.
        ASSERT_EQ(first.size(), 2);
        ASSERT_EQ(third.size(), 1);
        EXPECT_EQ(QString(static_cast<CScTextMsg*>(third[0])->GetText()), QStringLiteral("rit."));
        if (!score->IsPartScore()) {
            CScObject* dolce = first[0] == m_texts[1] ? first[1] : first[0];
            EXPECT_EQ(AbsolutePositions({dolce, third[0]}), before);
        }
    }
}

TEST_F(GroupSymbolsTest, NothingChangesWithoutSelectedObjectsWithANoteAmongThemOrWithOneThePartsDoNotFollow)
{
    CScBar* bar = OboeBar(m_main.get());
    CScStem* chord = AddChord(bar, 0);
    // A text of a kind the part scores do not follow: the Oboe's part would keep its own beside the copy.
    CScTextMsg* unfollowed = AddText(bar, "solo", 100, -20, 1);
    const struct
    {
        const char* name;
        QList<CScObject*> selected;
    } cases[] = {{"nothing", {}},
                 {"a text and a chord", {m_texts[0], chord}},
                 {"a chord", {chord}},
                 {"a text the parts do not follow", {m_texts[0], unfollowed}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectInMain(c.selected);
        const int steps = m_main->GetActionManager()->GetPosition();
        EXPECT_EQ(m_main->GroupSelectedSymbols(), 0);
        EXPECT_EQ(m_main->GetActionManager()->GetPosition(), steps);
        EXPECT_EQ(OfKind(bar, ScKind::kText).size(), 3);
        EXPECT_FALSE(chord->IsDeleted());
        EXPECT_TRUE(OfKind(bar, ScKind::kCustomSymbol).isEmpty());
    }
}

} // namespace

