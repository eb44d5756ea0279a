// A technique-text template without words, placed with the mouse: its click opens the typing entry, whose
// words make the text where the click was, or change the text the click met.
#include "editor/ViewCommandFixture.h"

#include "editor/texts/CExpressionEdit.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/services/ScEditWidgets.h"
#include "score/structure/CScBar.h"

#include <QPoint>

namespace {

class TechniqueEntryPlacementTest : public editortest::ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        factory.SetMaker(ScEditorRequest::kExpression, &CExpressionEdit::Make);
        ScEditWidgets::Register(&factory);
    }
    void TearDown() override
    {
        score->GetEdit()->CloseEditWidgets();
        score->GetEdit()->EndEdit(false);
        ScEditWidgets::Reset();
        ViewCommandTest::TearDown();
    }
    QVector<CScExpressionMsg*> TextsIn(CScBar* bar)
    {
        QVector<CScExpressionMsg*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScExpressionMsg*>(sub); text && !text->IsDeleted())
                found.append(text);
        }
        return found;
    }
    void Click(CMPoint onPages)
    {
        QPoint point(onPages.x(), onPages.y());
        score->GetEdit()->MouseDown(nullptr, &point, 0);
    }

    CInPlaceEditorFactory factory;
};

TEST_F(TechniqueEntryPlacementTest, AClickOpensTheEntryAndItsWordsMakeTheTextThere)
{
    CScBar* bar = Bar(0, 1);
    ASSERT_NE(score->GetEdit()->BeginCreateObject(&CScExpressionMsg::staticMetaObject), nullptr);
    const int steps = UndoSteps();
    const CMPoint at = bar->GetPositionOnPages() + CMPoint(150, -6 * bar->GetLineSpace());
    Click(at);
    EXPECT_TRUE(TextsIn(bar).isEmpty()) << "the click only opens the entry";
    EXPECT_EQ(UndoSteps(), steps);
    auto* entry = dynamic_cast<CExpressionEdit*>(score->GetEdit()->GetExpressionEdit());
    ASSERT_NE(entry, nullptr);
    entry->InsertText(QStringLiteral("pizz."));
    score->GetEdit()->CloseEditWidgets();
    QVector<CScExpressionMsg*> made = TextsIn(bar);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(QString(made[0]->GetText()), QStringLiteral("pizz."));
    EXPECT_NEAR(made[0]->GetPosY(), -6 * bar->GetLineSpace(), 2) << "where the click was";
    EXPECT_EQ(UndoSteps(), steps + 1);

    // A click on that text types over it instead of making another.
    const CMPoint onText =
        bar->GetPositionOnPages() + made[0]->GetOffsetPoint() + made[0]->GetBoundRect().center();
    Click(onText);
    entry = dynamic_cast<CExpressionEdit*>(score->GetEdit()->GetExpressionEdit());
    ASSERT_NE(entry, nullptr);
    entry->ReplaceText(QStringLiteral("arco."));
    score->GetEdit()->CloseEditWidgets();
    made = TextsIn(bar);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(QString(made[0]->GetText()), QStringLiteral("arco."));

    // An entry closed without words makes nothing.
    const int before = UndoSteps();
    Click(bar->GetPositionOnPages() + CMPoint(300, 4 * bar->GetLineSpace()));
    ASSERT_NE(score->GetEdit()->GetExpressionEdit(), nullptr);
    score->GetEdit()->CloseEditWidgets();
    EXPECT_EQ(TextsIn(bar).size(), 1);
    EXPECT_EQ(UndoSteps(), before);
}

} // namespace
