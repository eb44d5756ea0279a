#include "../selection/SelectionFixture.h"

#include "score/core/CScActionManager.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/services/ScEditorHost.h"

#include <QPoint>
#include <QStringList>

#include <functional>

namespace {

class WarningHost : public HeadlessScEditorHost
{
public:
    void ShowWarning(const QString& message) override { warnings.append(message); }
    QStringList warnings;
};

class BarMarkPlacementTest : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        ScEditorHost::Register(&host);
    }
    void TearDown() override
    {
        score.GetEdit()->EndEdit(true);
        ScEditorHost::Reset();
        SelectionTest::TearDown();
    }
    // A point of the drawing plane a number of line spaces below the bottom line of a bar, 300 units in.
    QPoint BelowBar(CScBar* bar, int spaces)
    {
        const CMPoint page = pages[0]->GetAbsolutePos();
        const CMPoint at = bar->GetPositionOnPages();
        const int space = bar->GetLineSpace();
        return QPoint(page.x() + at.x() + 300, page.y() + at.y() + spaces * space);
    }
    QVector<CScObject*> OfKind(CScBar* bar, int kind)
    {
        QVector<CScObject*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(kind) && !sub->IsDeleted())
                found.append(sub);
        }
        return found;
    }

    // Steps done, not counting undone ones waiting for a redo.
    int Done() { return score.GetActionManager()->GetPosition(); }

    WarningHost host;
};

struct ToolRow
{
    const char* name;
    const QMetaObject* tool;
    int kind;
    std::function<void(CScObject*)> prepare;
    std::function<void(CScObject*)> check;
};

TEST_F(BarMarkPlacementTest, AClickWithAToolMakesOneMarkInTheBarUnderItInOneUndoableStep)
{
    const ToolRow rows[] = {
        {"mf", &CScDynamicMsg::staticMetaObject, ScKind::kDynamic,
         [](CScObject* pattern) { qobject_cast<CScDynamicMsg*>(pattern)->SetDynamicKind(5); },
         [](CScObject* made) {
             auto* dynamic = qobject_cast<CScDynamicMsg*>(made);
             EXPECT_EQ(dynamic->GetDynamicKind(), 5);
             EXPECT_EQ(dynamic->GetVelocity(), 75);
         }},
        {"technique text", &CScExpressionMsg::staticMetaObject, ScKind::kExpression,
         [](CScObject* pattern) { qobject_cast<CScExpressionMsg*>(pattern)->SetText(CMString(QStringLiteral("pizz."))); },
         [](CScObject* made) {
             EXPECT_EQ(QString(qobject_cast<CScExpressionMsg*>(made)->GetText()), QStringLiteral("pizz."));
         }},
        {"pedal", &CScSingleMarkMsg::staticMetaObject, ScKind::kSingleMark,
         [](CScObject* pattern) { qobject_cast<CScSingleMarkMsg*>(pattern)->SetKind(CScSingleMarkMsg::kPedalStart); },
         [](CScObject* made) {
             EXPECT_EQ(qobject_cast<CScSingleMarkMsg*>(made)->GetKind(), CScSingleMarkMsg::kPedalStart);
         }},
    };
    for (const ToolRow& row : rows) {
        SCOPED_TRACE(row.name);
        CScObject* pattern = score.GetEdit()->BeginCreateObject(row.tool);
        ASSERT_NE(pattern, nullptr);
        row.prepare(pattern);
        const int before = Done();
        QPoint click = BelowBar(Bar(0, 2), 2);
        score.GetEdit()->MouseDown(nullptr, &click, 0);
        const QVector<CScObject*> made = OfKind(Bar(0, 2), row.kind);
        ASSERT_EQ(made.size(), 1);
        EXPECT_NE(made[0], pattern) << "the tool keeps its template for the next click";
        row.check(made[0]);
        EXPECT_NEAR(made[0]->GetOffsetPoint().x(), 300, 1);
        EXPECT_GT(made[0]->GetOffsetPoint().y(), 0) << "below the bottom line, where it was clicked";
        for (int b : {1, 3})
            EXPECT_TRUE(OfKind(Bar(0, b), row.kind).isEmpty());
        EXPECT_EQ(Done(), before + 1);
        EXPECT_TRUE(host.warnings.isEmpty());

        score.GetActionManager()->Undo();
        EXPECT_TRUE(OfKind(Bar(0, 2), row.kind).isEmpty());
        score.GetEdit()->EndEdit(true);
    }
}

TEST_F(BarMarkPlacementTest, AClickOffEveryPageWarnsAndMakesNothing)
{
    auto* pattern = qobject_cast<CScDynamicMsg*>(score.GetEdit()->BeginCreateObject(&CScDynamicMsg::staticMetaObject));
    ASSERT_NE(pattern, nullptr);
    pattern->SetDynamicKind(5);
    const int before = Done();
    // A page answers its nearest bar for any point of it: only a click that meets no page meets no bar, and
    // the view then hands the click to the template still hanging from the score.
    QPoint away(-20000, -20000);
    pattern->MouseDown(nullptr, &away, 0);
    EXPECT_EQ(host.warnings.size(), 1);
    EXPECT_EQ(Done(), before);
    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE(OfKind(Bar(0, b), ScKind::kDynamic).isEmpty());
}

TEST_F(BarMarkPlacementTest, TheVelocityFollowsTheKindAndOnlyPpToFffHaveOne)
{
    auto* dynamic = new CScDynamicMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(dynamic);
    const struct
    {
        short kind;
        int velocity;
    } cases[] = {{1, 23}, {5, 75}, {7, 101}, {8, 114}, {9, CScDynamicMsg::kNoVelocity}, {0, CScDynamicMsg::kNoVelocity}};
    for (const auto& c : cases) {
        dynamic->SetDynamicKind(c.kind);
        EXPECT_EQ(dynamic->GetVelocity(), c.velocity) << "kind " << c.kind;
    }
    dynamic->SetDynamicKind(6);
    dynamic->SetVelocity(40);
    auto* copy = new CScDynamicMsg(Bar(0, 2));
    Bar(0, 2)->AddSubObject(copy);
    copy->CopyData(dynamic);
    EXPECT_EQ(copy->GetVelocity(), 40) << "a copy plays as its original";
}

} // namespace
