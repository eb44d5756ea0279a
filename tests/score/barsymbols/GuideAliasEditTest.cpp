// What the user does to a bar-column symbol through one of its aliases: drags it by the mouse (one "MvGA"
// step in every score of the family), changes it from the inspector, deletes it.
#include "../root/ScoreWalksFixture.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/core/CScActionManager.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/texts/CMTE_Property.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "score/root/PlacementRecords.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QPoint>

#include <memory>

namespace {

class GuideAliasEditTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        m_part = m_main->CreatePartScore(0);
        ASSERT_NE(m_part, nullptr);
    }

    // A tempo mark put into a column of every score of the family, as the tool puts it; its label shown when
    // asked (the metronome symbol is then its second part).
    CScTempoMsg* PlaceTempo(int column, bool bothStaves = false, bool labelShown = false)
    {
        if (bothStaves)
            m_main->GetStaffAt(1)->SetGuideMsgShow(true);
        auto* pattern = new CScTempoMsg;
        pattern->SetLabel(QStringLiteral("Allegro"));
        pattern->SetPlayValue(132);
        pattern->SetLabelVisible(labelShown);
        m_pattern.reset(pattern);
        ScColumnMarkRecord record{nullptr, m_main->GetPartList()->GetGuideBarAt(column), pattern};
        const int action = MakeActionCode("AdTp");
        EXPECT_TRUE(CScActionProcess::StartProcess(action, m_main.get(), nullptr, true));
        m_main->CompleteAction(action, &record);
        CScActionProcess::EndProcess(true, m_main.get(), &record, true);
        return TempoIn(m_main.get(), column);
    }

    static CScTempoMsg* TempoIn(CScScore* score, int column)
    {
        CScGuideBar* bar = score->GetPartList()->GetGuideBarAt(column);
        return bar ? qobject_cast<CScTempoMsg*>(bar->FindSubObject(ScKind::kTempo)) : nullptr;
    }

    CScBar* Bar(int staff, int index) { return m_main->GetStaffAt(staff)->GetBarAt(index); }

    // A press on the middle of the mark's label (its box may reach into the next bar), moves to the point a
    // distance away and the release there.
    void Drag(CScGuideMsgAlias* alias, CMPoint distance) { DragIn(m_main.get(), alias, distance); }
    static void DragIn(CScScore* score, CScGuideMsgAlias* alias, CMPoint distance, int modifiers = 0)
    {
        ASSERT_FALSE(alias->GetBoundRect().IsRectEmpty());
        auto* tempo = qobject_cast<CScTempoMsg*>(alias->GetOriginalMsg());
        const CMRect box = tempo && !tempo->GetLabelRect().IsRectEmpty() ? tempo->GetLabelRect() : alias->GetBoundRect();
        const CMPoint press = GetPositionOnPages(alias) + box.CenterPoint();
        QPoint at(press.x(), press.y());
        ASSERT_TRUE(score->MouseDown(nullptr, &at, 0));
        ASSERT_EQ(CScObject::GetCurrentEditObject(), alias);
        for (int step = 1; step <= 4; ++step) {
            QPoint to(press.x() + distance.x() * step / 4, press.y() + distance.y() * step / 4);
            score->MouseMove(nullptr, &to, 0);
        }
        QPoint release(press.x() + distance.x(), press.y() + distance.y());
        score->MouseUp(nullptr, &release, modifiers);
    }

    std::unique_ptr<CScScore> m_main;
    std::unique_ptr<CScObject> m_pattern;
    CScPartScore* m_part = nullptr;
};

TEST_F(GuideAliasEditTest, AnAliasDraggedIntoAnotherColumnTakesItsMarkThereInEveryScoreInOneStep)
{
    CScTempoMsg* mark = PlaceTempo(2);
    ASSERT_NE(mark, nullptr);
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 2));
    ASSERT_NE(alias, nullptr);
    const CMPoint distance = Bar(0, 4)->GetPositionOnPages() - Bar(0, 2)->GetPositionOnPages();
    ASSERT_NE(distance.x(), 0);
    Drag(alias, distance);

    for (CScScore* score : {m_main.get(), static_cast<CScScore*>(m_part)}) {
        SCOPED_TRACE(score == m_main.get() ? "main" : "part");
        EXPECT_EQ(TempoIn(score, 2), nullptr);
        CScTempoMsg* moved = TempoIn(score, 4);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->GetPlayTempo(), 132);
        EXPECT_EQ(moved->GetAliasCount(), 1);
    }
    EXPECT_NE(TempoIn(m_main.get(), 4)->FindAliasIn(Bar(0, 4)), nullptr);
    m_main->Undo();
    EXPECT_EQ(TempoIn(m_main.get(), 4), nullptr);
    EXPECT_EQ(TempoIn(m_part, 4), nullptr);
    ASSERT_NE(TempoIn(m_main.get(), 2), nullptr);
    EXPECT_NE(TempoIn(m_main.get(), 2)->FindAliasIn(Bar(0, 2)), nullptr) << "one undo step for the drag";
}

TEST_F(GuideAliasEditTest, AnAliasDraggedUpInItsBarMovesOnlyThatAliasAndTheOtherStaffKeepsItsOwn)
{
    CScTempoMsg* mark = PlaceTempo(2, true);
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->GetAliasCount(), 2);
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 2));
    ASSERT_NE(alias, nullptr);
    const int before = alias->GetPosY();
    const int otherBefore = mark->FindAliasIn(Bar(1, 2))->GetPosY();
    Drag(alias, CMPoint(0, -30));

    CScTempoMsg* now = TempoIn(m_main.get(), 2);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetAliasCount(), 2);
    ASSERT_NE(now->FindAliasIn(Bar(0, 2)), nullptr);
    EXPECT_EQ(now->FindAliasIn(Bar(0, 2))->GetPosY(), before - 30);
    EXPECT_EQ(now->FindAliasIn(Bar(1, 2))->GetPosY(), otherBefore);
    m_main->Undo();
    CScTempoMsg* back = TempoIn(m_main.get(), 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FindAliasIn(Bar(0, 2))->GetPosY(), before);
}

// A bar number dragged up stays the number of its own bar and where the user dropped it through the next
// update of the numbers; with Ctrl (the other key with Shift) the numbers of its system (staff) take its
// height in the same step.
TEST_F(GuideAliasEditTest, ABarNumberDraggedUpKeepsItsBarAndPlaceAndLinesTheOthersUpWithItsKeys)
{
    struct Row
    {
        const char* name;
        int modifiers;
        bool linesUp;
    };
    const Row rows[] = {
        {"no key", 0, false},
        {"Ctrl: its system", CShortKeyPress::kControl, true},
        {"the other key with Shift: its staff", CShortKeyPress::kBit0 | CShortKeyPress::kShift, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        CScScoreHeadView* view = m_main->GetHeadView();
        view->SetViewFlag0(true);
        view->SetViewValue(1);
        m_main->UpdateBarNumberMsgs();
        auto aliasAt = [this](int column) -> CScGuideMsgAlias* {
            auto* number = qobject_cast<CScGuideMsg*>(
                m_main->GetPartList()->GetGuideBarAt(column)->FindSubObject(ScKind::kBarNumber));
            return number ? number->FindAliasIn(Bar(0, column)) : nullptr;
        };
        ASSERT_NE(aliasAt(2), nullptr);
        ASSERT_NE(aliasAt(3), nullptr);
        const int before = aliasAt(2)->GetPosY();
        const CMPoint other = aliasAt(3)->GetOffsetPoint();
        DragIn(m_main.get(), aliasAt(2), CMPoint(0, -30), row.modifiers);
        ASSERT_NE(aliasAt(2), nullptr) << "the number stays in its own column";
        int inColumn1 = 0;
        for (CScObject* sub = m_main->GetPartList()->GetGuideBarAt(1)->GetFirstSubObject(); sub;
             sub = sub->GetNextObject())
            inColumn1 += sub->IsKindOf(ScKind::kBarNumber) && !sub->IsDeleted() ? 1 : 0;
        EXPECT_EQ(inColumn1, 1);
        const CMPoint dropped = aliasAt(2)->GetOffsetPoint();
        EXPECT_EQ(dropped.y(), before - 30);
        EXPECT_EQ(aliasAt(3)->GetPosY(), row.linesUp ? dropped.y() : other.y());
        m_main->Undo();
        EXPECT_EQ(aliasAt(3)->GetOffsetPoint(), other) << "the line-up is undone with the drag";
        EXPECT_EQ(aliasAt(2)->GetPosY(), before);
        m_main->Redo();
        ASSERT_NE(aliasAt(2), nullptr);
        ASSERT_EQ(aliasAt(2)->GetOffsetPoint(), dropped);

        // An ellipse frame moves the numbers the update placed, not those the user put somewhere.
        view->SetViewByte(2);
        m_main->UpdateBarNumberMsgs();
        EXPECT_EQ(aliasAt(2)->GetOffsetPoint(), dropped);
        if (row.linesUp)
            EXPECT_EQ(aliasAt(3)->GetPosY(), dropped.y());
        else
            EXPECT_NE(aliasAt(3)->GetOffsetPoint(), other);
    }
}

// Over a column symbol the pointer shows what a press does there: the move cursor where a drag moves the
// symbol, the pointing hand over a multi-bar rest, which is not dragged; beside it the alias leaves the
// cursor alone.
TEST_F(GuideAliasEditTest, ThePointerOverAColumnSymbolShowsWhetherItCanBeDragged)
{
    struct CursorHost : HeadlessScEditorHost
    {
        void SetBusyCursor(int shape) override { cursor = shape; }
        int cursor = -1;
    } host;
    ScEditorHost::Register(&host);
    m_main->GetHeadView()->SetViewFlag0(true);
    m_main->GetHeadView()->SetViewValue(1);
    m_main->UpdateBarNumberMsgs();
    m_main->GetPartList()->GetGuideBarAt(4)->MakeLongRest(2, true);
    CScTempoMsg* tempo = PlaceTempo(2);
    ASSERT_NE(tempo, nullptr);
    auto symbolIn = [this](int column, int kind) {
        return qobject_cast<CScGuideMsg*>(m_main->GetPartList()->GetGuideBarAt(column)->FindSubObject(kind));
    };
    struct Row
    {
        const char* name;
        CScGuideMsg* symbol;
        int column;
        int cursor;
    };
    const Row rows[] = {
        {"tempo mark", tempo, 2, Qt::SizeAllCursor},
        {"bar number", symbolIn(1, ScKind::kBarNumber), 1, Qt::SizeAllCursor},
        {"multi-bar rest", symbolIn(4, ScKind::kLongRest), 4, Qt::PointingHandCursor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.symbol, nullptr);
        CScGuideMsgAlias* alias = row.symbol->FindAliasIn(Bar(0, row.column));
        ASSERT_NE(alias, nullptr);
        const CMRect box = alias->GetBoundRect();
        ASSERT_FALSE(box.IsRectEmpty());
        host.cursor = -1;
        QPoint beside(box.right() + 400, box.bottom() + 400);
        EXPECT_FALSE(alias->SetMouseCursor(nullptr, &beside, 0));
        EXPECT_EQ(host.cursor, -1);
        auto* label = qobject_cast<CScTempoMsg*>(row.symbol);
        const CMPoint centre =
            label && !label->GetLabelRect().IsRectEmpty() ? label->GetLabelRect().CenterPoint() : box.CenterPoint();
        QPoint over(centre.x(), centre.y());
        EXPECT_TRUE(alias->SetMouseCursor(nullptr, &over, 0));
        EXPECT_EQ(host.cursor, row.cursor);
    }
    ScEditorHost::Reset();
}

TEST_F(GuideAliasEditTest, AnAliasDraggedInAPartScoreTakesNewOffsetsInItsBarThereOnly)
{
    PlaceTempo(1);
    CScTempoMsg* inPart = TempoIn(m_part, 1);
    ASSERT_NE(inPart, nullptr);
    CScGuideMsgAlias* alias = inPart->FindAliasIn(m_part->GetStaffAt(0)->GetBarAt(1));
    ASSERT_NE(alias, nullptr);
    const int y = alias->GetPosY();
    CScGuideMsgAlias* inMain = TempoIn(m_main.get(), 1)->FindAliasIn(Bar(0, 1));
    const int mainY = inMain->GetPosY();
    // The moves of a drag in the part, as its selection hands them on (the part's layout is not drawn here,
    // so the press goes to the alias itself).
    alias->SetHitPartID(0);
    CScSelect* select = m_part->GetSelect();
    const CMPoint start = select->GetDragStartPos();
    for (int dy : {-10, -20, -30}) {
        select->SetCurMousePos(start + CMPoint(600, dy));
        QPoint unused;
        ASSERT_TRUE(alias->MouseMove(nullptr, &unused, 0));
    }
    QPoint unused;
    ASSERT_TRUE(alias->MouseUp(nullptr, &unused, 0));
    EXPECT_EQ(TempoIn(m_part, 1), inPart);
    EXPECT_EQ(inPart->FindAliasIn(m_part->GetStaffAt(0)->GetBarAt(1)), alias);
    EXPECT_EQ(alias->GetPosY(), y - 30);
    EXPECT_EQ(TempoIn(m_main.get(), 1)->FindAliasIn(Bar(0, 1)), inMain);
    EXPECT_EQ(inMain->GetPosY(), mainY);
    m_part->Undo();
    EXPECT_EQ(alias->GetPosY(), y);
}

// A jump mark's sign beside its label and a tempo mark's metronome symbol after its label are dragged apart
// from the label: the mark's offsets of that part change by the pointer's way, the alias stays, the other
// scores of the family follow in the one step; the same drag in a part score stays there.
TEST_F(GuideAliasEditTest, ASecondPartDraggedAwayFromItsLabelMovesByThePointersWayInOneStep)
{
    auto placeCoda = [this](int column) -> CScGuideMsg* {
        auto* pattern = new CScCodaMsg;
        pattern->SetCodaKind(CScCodaMsg::kToCoda);
        pattern->SetLabelStr(CMString("To Coda"));
        pattern->SetSymbolKind(1);
        m_pattern.reset(pattern);
        ScColumnMarkRecord record{nullptr, m_main->GetPartList()->GetGuideBarAt(column), pattern};
        const int action = MakeActionCode("AdCd");
        EXPECT_TRUE(CScActionProcess::StartProcess(action, m_main.get(), nullptr, true));
        m_main->CompleteAction(action, &record);
        CScActionProcess::EndProcess(true, m_main.get(), &record, true);
        return qobject_cast<CScGuideMsg*>(m_main->GetPartList()->GetGuideBarAt(column)->FindSubObject(ScKind::kCoda));
    };
    auto offsetOf = [](CScGuideMsg* mark) {
        if (auto* coda = qobject_cast<CScCodaMsg*>(mark))
            return CMPoint(coda->GetLeft(), coda->GetTop());
        auto* tempo = qobject_cast<CScTempoMsg*>(mark);
        return tempo ? CMPoint(tempo->GetLeft(), tempo->GetTop()) : CMPoint(-9999, -9999);
    };
    auto twinIn = [](CScScore* score, int column, int kind) {
        return qobject_cast<CScGuideMsg*>(score->GetPartList()->GetGuideBarAt(column)->FindSubObject(kind));
    };
    // A point of the alias's box where the mark answers the given part.
    auto pointOfPart = [](CScGuideMsgAlias* alias, short part) {
        const CMRect box = alias->GetBoundRect();
        for (int y = box.top(); y < box.bottom(); y += 2)
            for (int x = box.left(); x < box.right(); x += 2) {
                QPoint at(x, y);
                if (alias->GetOriginalMsg()->HitTestAlias(nullptr, &at, alias) == part)
                    return CMPoint(x, y);
            }
        return CMPoint(-9999, -9999);
    };
    struct Row
    {
        const char* name;
        int kind;
        int column;
    };
    const Row rows[] = {{"jump mark", ScKind::kCoda, 2}, {"tempo mark", ScKind::kTempo, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScGuideMsg* mark = row.kind == ScKind::kCoda ? placeCoda(row.column) : PlaceTempo(row.column, false, true);
        ASSERT_NE(mark, nullptr);
        CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, row.column));
        ASSERT_NE(alias, nullptr);
        CScGuideMsg* inPart = twinIn(m_part, row.column, row.kind);
        ASSERT_NE(inPart, nullptr);
        ASSERT_EQ(inPart->GetLineSpace(), mark->GetLineSpace()) << "the part draws at the full score's size";
        const CMPoint before = offsetOf(mark);
        const CMPoint partBefore = offsetOf(inPart);
        const CMPoint aliasAt(alias->GetPosX(), alias->GetPosY());
        const CMPoint part = pointOfPart(alias, 1);
        ASSERT_NE(part.x(), -9999) << "the mark has a second part to take";

        const CMPoint press = GetPositionOnPages(alias) + part;
        QPoint at(press.x(), press.y());
        ASSERT_TRUE(m_main->MouseDown(nullptr, &at, 0));
        ASSERT_EQ(CScObject::GetCurrentEditObject(), alias);
        const CMPoint way(36, -14);
        for (int step = 1; step <= 3; ++step) {
            QPoint to(press.x() + way.x() * step / 3, press.y() + way.y() * step / 3);
            m_main->MouseMove(nullptr, &to, 0);
            EXPECT_EQ(offsetOf(mark), before + CMPoint(way.x() * step / 3, way.y() * step / 3))
                << "the part follows the pointer while it moves";
        }
        QPoint release(press.x() + way.x(), press.y() + way.y());
        m_main->MouseUp(nullptr, &release, 0);

        ASSERT_EQ(mark->FindAliasIn(Bar(0, row.column)), alias);
        EXPECT_EQ(CMPoint(alias->GetPosX(), alias->GetPosY()), aliasAt) << "the alias keeps its place";
        EXPECT_EQ(offsetOf(mark), before + way);
        EXPECT_EQ(offsetOf(inPart), partBefore + way) << "the part score follows the full score";
        m_main->Undo();
        EXPECT_EQ(offsetOf(mark), before) << "one undo step for the drag";
        EXPECT_EQ(offsetOf(inPart), partBefore);

        // The drag in the part score, as the part's selection hands it to the pressed alias.
        CScGuideMsgAlias* partAlias = inPart->FindAliasIn(m_part->GetStaffAt(0)->GetBarAt(row.column));
        ASSERT_NE(partAlias, nullptr);
        partAlias->SetHitPartID(1);
        CScSelect* select = m_part->GetSelect();
        const CMPoint start = select->GetDragStartPos();
        select->SetCurMousePos(start + way);
        QPoint unused;
        ASSERT_TRUE(partAlias->MouseMove(nullptr, &unused, 0));
        ASSERT_TRUE(partAlias->MouseUp(nullptr, &unused, 0));
        EXPECT_EQ(offsetOf(inPart), partBefore + way);
        EXPECT_EQ(offsetOf(mark), before) << "a drag in a part score stays there";
        m_part->Undo();
        EXPECT_EQ(offsetOf(inPart), partBefore);
    }
}

// A drag whose release never came to the mark (the selection ended it otherwise) leaves no trace on the next
// one: the new press starts from where the part is shown.
TEST_F(GuideAliasEditTest, ASecondPartDragAfterALostReleaseStartsWhereThePartIsShown)
{
    CScTempoMsg* mark = PlaceTempo(2, false, true);
    ASSERT_NE(mark, nullptr);
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 2));
    ASSERT_NE(alias, nullptr);
    CScSelect* select = m_main->GetSelect();
    const CMPoint before(mark->GetLeft(), mark->GetTop());
    alias->SetHitPartID(1);
    QPoint unused;
    select->SetDragStartPos(CMPoint(1000, 500));
    select->SetCurMousePos(CMPoint(1040, 480));
    ASSERT_TRUE(alias->MouseMove(nullptr, &unused, 0));
    const CMPoint shown(mark->GetLeft(), mark->GetTop());
    ASSERT_EQ(shown, before + CMPoint(40, -20));

    // The next press, elsewhere, and its move and release.
    select->SetDragStartPos(CMPoint(3000, 900));
    select->SetCurMousePos(CMPoint(3010, 905));
    ASSERT_TRUE(alias->MouseMove(nullptr, &unused, 0));
    ASSERT_TRUE(alias->MouseUp(nullptr, &unused, 0));
    EXPECT_EQ(CMPoint(mark->GetLeft(), mark->GetTop()), shown + CMPoint(10, 5));
}

// A double click on a mark among several selected objects opens the mark alone: the others leave the
// selection, and the mark becomes the object the next gesture takes.
TEST_F(GuideAliasEditTest, ADoubleClickOnAnAliasAmongSeveralSelectedKeepsOnlyItSelected)
{
    PlaceTempo(1);
    PlaceTempo(3);
    CScGuideMsgAlias* alias = TempoIn(m_main.get(), 1)->FindAliasIn(Bar(0, 1));
    CScGuideMsgAlias* other = TempoIn(m_main.get(), 3)->FindAliasIn(Bar(0, 3));
    ASSERT_NE(alias, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(alias->GetBoundRect().IsRectEmpty());
    CScSelect* select = m_main->GetSelect();
    select->ClearSelection(false);
    select->AddSelectObject(other, false);
    select->AddSelectObject(alias, false);
    ASSERT_TRUE(select->IsMultiSelected());
    const int steps = m_main->GetActionManager()->GetActionCount();
    const CMPoint at = GetPositionOnPages(alias) + alias->GetBoundRect().CenterPoint();
    QPoint point(at.x(), at.y());
    EXPECT_TRUE(m_main->MouseDoubleClick(nullptr, &point, 0));
    EXPECT_TRUE(alias->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    EXPECT_FALSE(select->IsMultiSelected());
    EXPECT_EQ(CScObject::GetCurrentEditObject(), alias);
    // The dialog was not accepted here: the selection's clearing and the new selection are the only steps.
    EXPECT_EQ(m_main->GetActionManager()->GetActionCount(), steps + 2);
    m_main->Undo();
    m_main->Undo();
    EXPECT_TRUE(other->IsSelected());
    EXPECT_TRUE(alias->IsSelected());
    CScObject::SetCurrentEditObject(nullptr);
}

TEST_F(GuideAliasEditTest, AMultiBarRestIsNotDraggedAndAPressWithoutAMoveChangesNothing)
{
    m_main->GetPartList()->GetGuideBarAt(1)->MakeLongRest(2, true);
    auto* rest = qobject_cast<CScLongRest*>(m_main->GetPartList()->GetGuideBarAt(1)->GetLongRest());
    ASSERT_NE(rest, nullptr);
    CScGuideMsgAlias* alias = rest->FindAliasIn(Bar(0, 1));
    ASSERT_NE(alias, nullptr);
    const int x = alias->GetPosX();
    const int y = alias->GetPosY();
    Drag(alias, CMPoint(200, 40));
    EXPECT_EQ(rest->FindAliasIn(Bar(0, 1)), alias);
    EXPECT_EQ(alias->GetPosX(), x);
    EXPECT_EQ(alias->GetPosY(), y);
    EXPECT_EQ(m_main->GetPartList()->GetGuideBarAt(1)->GetLongRest(), rest);
}

TEST_F(GuideAliasEditTest, InspectorCodesChangeTheAliasOrItsMark)
{
    CScTempoMsg* mark = PlaceTempo(2);
    ASSERT_NE(mark, nullptr);
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 2));
    ASSERT_NE(alias, nullptr);
    auto edit = [&](const char* code, int value, void* data) {
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode(text), m_main.get(), nullptr, true));
        alias->SetAttribute(MakeActionCode(text), value, data);
        CScActionProcess::EndProcess(false, m_main.get(), nullptr, false);
    };
    alias->SetStaffStepOffsetY(40);
    int sizes = 100 * 1000 + 80;
    edit("ChSS", 0, &sizes);
    EXPECT_EQ(alias->GetStaffStepOffsetY(), 32);

    const short x = alias->GetTimeSliceOffsetX();
    int move[3] = {0, 0, 15};
    edit("OffX", 0, move);
    EXPECT_EQ(alias->GetTimeSliceOffsetX(), x + 15);
    edit("OffY", 0, move);
    EXPECT_EQ(alias->GetStaffStepOffsetY(), 32 + 15);

    const CMColorRef markColour = mark->GetColor();
    CMColorRef red(200, 0, 0);
    edit("SetC", 0, &red);
    EXPECT_EQ(alias->GetColor(), red);
    EXPECT_EQ(mark->GetSymbolColor(), red);
    EXPECT_EQ(mark->GetColor(), markColour) << "the mark's own colour stays";

    CMString face(QStringLiteral("Liberation Serif"));
    edit("FtNm", 0, &face);
    int size = 21;
    edit("FtSz", 0, &size);
    EXPECT_EQ(QString(mark->GetFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QString(mark->GetTempoValueFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(mark->GetFontSize(), 21);
    EXPECT_EQ(mark->GetTempoValueFontSize(), 21);
    int ignored = 5;
    edit("FtSz", -1, &ignored);
    EXPECT_EQ(mark->GetFontSize(), 21) << "-1 leaves the size";

    m_main->Undo();
    m_main->Undo();
    EXPECT_NE(QString(mark->GetFontName()), QStringLiteral("Liberation Serif"));
}

// The property window sends its colour and its text page's whole font record to the mark itself as well as to
// an alias: the mark took neither and stayed as it was.
TEST_F(GuideAliasEditTest, TheMarkItselfTakesTheColourAndTheFontRecordOfTheTextPage)
{
    CScTempoMsg* mark = PlaceTempo(2, false, true);
    ASSERT_NE(mark, nullptr);
    auto edit = [&](const char* code, int value, void* data) {
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode(text), m_main.get(), nullptr, true));
        mark->SetAttribute(MakeActionCode(text), value, data);
        CScActionProcess::EndProcess(false, m_main.get(), nullptr, false);
    };
    CMColorRef green(0, 150, 0);
    edit("SetC", 0, &green);
    EXPECT_EQ(mark->GetColor(), green);
    EXPECT_EQ(mark->GetSymbolColor(), green);

    const CMString face = mark->GetFontName();
    const int size = mark->GetFontSize();
    CMTE_Property record;
    record.SetFontName(CMString(QStringLiteral("Liberation Serif")));
    record.SetFontSize(19);
    record.SetFontStyle(1);
    record.SetHSpace(3);
    edit("FtUp", 0, &record);
    EXPECT_EQ(QString(mark->GetFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QString(mark->GetTempoValueFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(mark->GetFontSize(), 19);
    EXPECT_EQ(mark->GetTempoValueFontSize(), 19);
    EXPECT_EQ(mark->GetFontStyle(), 1);
    EXPECT_EQ(mark->GetHSpace(), 3);

    CMTE_Property keeps; // no family and no size: the mark keeps its own
    keeps.SetFontStyle(0);
    edit("FtUp", 0, &keeps);
    EXPECT_EQ(QString(mark->GetFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(mark->GetFontSize(), 19);

    m_main->Undo();
    m_main->Undo();
    EXPECT_EQ(QString(mark->GetFontName()), QString(face));
    EXPECT_EQ(mark->GetFontSize(), size);
}

// The text page's record sent to a rehearsal mark itself, as the property window sends it beside its aliases:
// the mark ignored it. A record of a mixed selection (no family, no size) changes only the style.
TEST_F(GuideAliasEditTest, ARehearsalMarkItselfTakesTheFontRecordOfTheTextPage)
{
    CScRehearsalMark pattern;
    CScRehearsalMark* mark = pattern.AddToColumn(nullptr, m_main->GetPartList()->GetGuideBarAt(3), m_main.get());
    ASSERT_NE(mark, nullptr);
    const CMFont before = mark->GetFont();
    auto edit = [&](CMTE_Property* record) {
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("FtUp"), m_main.get(), nullptr, true));
        EXPECT_EQ(mark->SetAttribute(MakeActionCode("FtUp"), 0, record), 0);
        CScActionProcess::EndProcess(false, m_main.get(), nullptr, false);
    };
    CMTE_Property record;
    record.SetFontName(CMString(QStringLiteral("Liberation Serif")));
    record.SetFontSize(19);
    record.SetFontStyle(2);
    edit(&record);
    EXPECT_EQ(QString(mark->GetFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(mark->GetFontSize(), 19);
    EXPECT_EQ(mark->GetFontStyle(), 2);

    CMTE_Property mixed;
    mixed.SetFontStyle(1);
    edit(&mixed);
    EXPECT_EQ(QString(mark->GetFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(mark->GetFontSize(), 19);
    EXPECT_EQ(mark->GetFontStyle(), 1);
    edit(nullptr);
    EXPECT_EQ(mark->GetFontStyle(), 1) << "no record changes nothing";

    m_main->Undo();
    m_main->Undo();
    EXPECT_EQ(mark->GetFont(), before);
}

// A mark the builder or the import adds from a plain template stands in the score's rehearsal colour, as one
// the user places does; it was left in the template's black.
TEST_F(GuideAliasEditTest, ARehearsalMarkAddedFromATemplateTakesTheScoresRehearsalColour)
{
    const CMColorRef red(200, 0, 0);
    m_main->GetHeadFont()->SetColorRehearsalMark(red);
    CScRehearsalMark pattern;
    ASSERT_NE(pattern.GetColor(), red);
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("AdRM"), m_main.get(), nullptr, true));
    CScRehearsalMark* mark = pattern.AddToColumn(Bar(0, 2));
    CScActionProcess::EndProcess(false, m_main.get(), nullptr, false);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetColor(), red);
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 2));
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->GetColor(), red) << "its alias is made in that colour";
}

TEST_F(GuideAliasEditTest, DeletingTheLastAliasDeletesTheMarkInEveryScoreAndAPartOnlyHidesItsOwn)
{
    // Deleted in a part score: the part stops showing it, the full score keeps it.
    PlaceTempo(2);
    CScGuideMsgAlias* inPart = TempoIn(m_part, 2)->FindAliasIn(m_part->GetStaffAt(0)->GetBarAt(2));
    ASSERT_NE(inPart, nullptr);
    m_part->GetSelect()->SelectObject(inPart, 0, false);
    ScDeletionRecord fromPart;
    fromPart.option = 1;
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelO"), m_part, nullptr, true));
    m_part->DeleteSelectedObjects(&fromPart, true);
    CScActionProcess::EndProcess(true, m_part, &fromPart, true);
    ASSERT_NE(TempoIn(m_part, 2), nullptr);
    EXPECT_FALSE(inPart->IsDeleted());
    EXPECT_FALSE(inPart->IsVisible());
    ASSERT_NE(TempoIn(m_main.get(), 2), nullptr);
    CScGuideMsgAlias* inMain = TempoIn(m_main.get(), 2)->FindAliasIn(Bar(0, 2));
    ASSERT_NE(inMain, nullptr);
    EXPECT_TRUE(inMain->IsVisible());

    // Deleted in the full score: the mark goes with its last alias, in the part too, and stops playing.
    m_main->GetSelect()->SelectObject(inMain, 0, false);
    ScDeletionRecord fromMain;
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelO"), m_main.get(), nullptr, true));
    m_main->DeleteSelectedObjects(&fromMain, false);
    CScActionProcess::EndProcess(true, m_main.get(), &fromMain, true);
    EXPECT_EQ(TempoIn(m_main.get(), 2), nullptr);
    EXPECT_EQ(TempoIn(m_part, 2), nullptr);
    m_main->Undo();
    EXPECT_NE(TempoIn(m_main.get(), 2), nullptr);
}

TEST_F(GuideAliasEditTest, DeletingOneOfTwoAliasesKeepsTheMarkWithTheOther)
{
    CScTempoMsg* mark = PlaceTempo(2, true);
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->GetAliasCount(), 2);
    m_main->GetSelect()->SelectObject(mark->FindAliasIn(Bar(1, 2)), 0, false);
    ScDeletionRecord record;
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelO"), m_main.get(), nullptr, true));
    m_main->DeleteSelectedObjects(&record, false);
    CScActionProcess::EndProcess(true, m_main.get(), &record, true);
    ASSERT_EQ(TempoIn(m_main.get(), 2), mark);
    EXPECT_EQ(mark->GetAliasCount(), 1);
    EXPECT_NE(mark->FindAliasIn(Bar(0, 2)), nullptr);
}

} // namespace
