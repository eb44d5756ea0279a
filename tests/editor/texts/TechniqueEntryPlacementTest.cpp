// A technique-text template without words, placed with the mouse: its click opens the typing entry, whose
// words make the text where the click was, or change the text the click met.
#include "editor/ViewCommandFixture.h"

#include "editor/services/EditorScoreHost.h"
#include "editor/texts/CExpressionEdit.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "foundation/strings/CMStringList.h"
#include "kit/HeadlessHost.h"
#include "kit/InkCanvas.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/services/ScEditWidgets.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScBar.h"
#include "settings/strings/StringTables.h"

#include <QMenu>
#include <QPoint>

#include <memory>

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

// Words typed where no technique text was take the score's font and colour of technique texts.
TEST_F(TechniqueEntryPlacementTest, NewWordsTakeTheScoresFontOfTechniqueTexts)
{
    CScScoreHeadFont* fonts = score->GetHeadFont();
    CMFont font = *fonts->GetFontExpression();
    font.SetFaceName(CMString(QStringLiteral("DejaVu Serif")));
    font.SetStyle(3);
    fonts->SetFontExpression(font);
    const int size = fonts->GetFontExpression()->GetSize();
    ASSERT_NE(size, CScExpressionMsg().GetFontSize()) << "the score's size is not a new text's own";
    fonts->SetColorExpression(CMColorRef(160, 20, 30));
    CScBar* bar = Bar(0, 1);
    ASSERT_NE(score->GetEdit()->BeginCreateObject(&CScExpressionMsg::staticMetaObject), nullptr);
    Click(bar->GetPositionOnPages() + CMPoint(150, -6 * bar->GetLineSpace()));
    auto* entry = dynamic_cast<CExpressionEdit*>(score->GetEdit()->GetExpressionEdit());
    ASSERT_NE(entry, nullptr);
    entry->InsertText(QStringLiteral("sul tasto"));
    score->GetEdit()->CloseEditWidgets();
    const QVector<CScExpressionMsg*> made = TextsIn(bar);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(QString(made[0]->GetFontName()), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(made[0]->GetFontSize(), size);
    EXPECT_EQ(made[0]->GetFontStyle(), 3);
    EXPECT_EQ(made[0]->GetColor(), CMColorRef(160, 20, 30));
}

// A technique text selected alone offers, in the view's menu, the entry that opens its words for typing;
// among other selected objects it offers none.
TEST_F(TechniqueEntryPlacementTest, TheMenuOfATechniqueTextSelectedAloneOpensItsWords)
{
    CreateStringTableRegistry();
    HeadlessEditorScoreHost host;
    ScEditorHost::Register(&host);
    CScBar* bar = Bar(0, 1);
    auto* words = new CScExpressionMsg(bar);
    bar->AddSubObject(words);
    words->SetText(CMString(QStringLiteral("pizz.")));
    words->SetOffsetPoint(150, -5 * bar->GetLineSpace());
    const QString entry = QString(LoadTableString(7, 376));
    ASSERT_FALSE(entry.isEmpty());
    auto find = [&](QMenu* menu) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == entry)
                return action;
        }
        return nullptr;
    };

    Select({words, Chord(0, 0, 0)});
    std::unique_ptr<QMenu> mixed(View()->BuildContextMenu(QPoint(100, 100), 0));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(find(mixed.get()), nullptr) << "not for several objects";

    Select({words});
    std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(100, 100), 0));
    ASSERT_TRUE(menu);
    QAction* open = find(menu.get());
    ASSERT_NE(open, nullptr);
    ASSERT_GE(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().last(), open);
    EXPECT_TRUE(menu->actions().at(menu->actions().size() - 2)->isSeparator());
    const int steps = UndoSteps();
    open->trigger();
    auto* edit = dynamic_cast<CExpressionEdit*>(score->GetEdit()->GetExpressionEdit());
    ASSERT_NE(edit, nullptr);
    // The box lies over the words in the view, its bottom on their baseline.
    const QPoint at = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + words->GetOffsetPoint());
    EXPECT_EQ(edit->parentWidget(), View());
    EXPECT_NEAR(edit->x(), at.x(), 8);
    EXPECT_NEAR(edit->y() + edit->height(), at.y(), 24);
    // The box shows the words: the symbol under it is not drawn while it is open.
    auto ink = [&] {
        kit::Canvas canvas(400, 200);
        canvas.dc.SetViewportOrg(20, 100);
        words->Draw(&canvas.dc, score.get());
        return kit::InkCount(canvas.Finish());
    };
    EXPECT_EQ(ink(), 0);
    edit->ReplaceText(QStringLiteral("arco"));
    score->GetEdit()->CloseEditWidgets();
    EXPECT_GT(ink(), 0) << "drawn again once the box is closed";
    EXPECT_EQ(QString(words->GetText()), QStringLiteral("arco")) << "the entry typed over these words";
    EXPECT_EQ(TextsIn(bar).size(), 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

// The arrow keys move a selected technique text by their step, each press one undo step.
TEST_F(TechniqueEntryPlacementTest, ArrowKeysMoveASelectedTechniqueText)
{
    CScBar* bar = Bar(0, 1);
    auto* words = new CScExpressionMsg(bar);
    bar->AddSubObject(words);
    words->SetText(CMString(QStringLiteral("pizz.")));
    words->SetOffsetPoint(150, -5 * bar->GetLineSpace());
    SelectAsUser({words});
    const CMPoint start = bar->GetPositionOnPages() + words->GetOffsetPoint();
    const int steps = UndoSteps();
    Key(Qt::Key_Up);
    Key(Qt::Key_Right);
    QVector<CScExpressionMsg*> moved = TextsIn(bar);
    ASSERT_EQ(moved.size(), 1);
    const CMPoint end = bar->GetPositionOnPages() + moved[0]->GetOffsetPoint();
    EXPECT_EQ(end.y(), start.y() - CScoreView::kArrowStep);
    EXPECT_NEAR(end.x(), start.x() + CScoreView::kArrowStep, 1);
    EXPECT_EQ(UndoSteps(), steps + 2);
    score->GetActionManager()->Undo();
    score->GetActionManager()->Undo();
    moved = TextsIn(bar);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(bar->GetPositionOnPages() + moved[0]->GetOffsetPoint(), start);
}

// A double click on a technique text opens its words and takes up the technique tool: the next click
// elsewhere opens an entry whose words make a new text there. Escape in the view puts the tool down, as it
// does every tool, and a click then only selects.
TEST_F(TechniqueEntryPlacementTest, ADoubleClickOpensTheWordsAndTakesUpTheToolThatEscapeEnds)
{
    CScBar* bar = Bar(0, 1);
    auto* words = new CScExpressionMsg(bar);
    bar->AddSubObject(words);
    words->SetText(CMString(QStringLiteral("pizz.")));
    words->SetOffsetPoint(150, -6 * bar->GetLineSpace());
    const QPoint onWords = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + words->GetOffsetPoint() +
                                                    words->GetBoundRect().center());
    // The first press of a double click selects the text; the second is the double click.
    View()->OnLeftButtonDownBody(onWords, 0);
    View()->OnLeftButtonUpBody(onWords, 0);
    ASSERT_TRUE(score->GetSelect()->IsSelectedObject(words));
    View()->OnDoubleClickBody(onWords, 0);
    auto* entry = dynamic_cast<CExpressionEdit*>(score->GetEdit()->GetExpressionEdit());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(QString(entry->GetText()), QStringLiteral("pizz.")) << "the entry types over these words";
    ASSERT_TRUE(score->IsEditStatus()) << "the technique tool is taken up";
    auto* tool = qobject_cast<CScExpressionMsg*>(score->GetEdit()->GetEditObject());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->GetText().IsEmpty()) << "a tool without words opens an entry where it clicks";
    entry->ReplaceText(QStringLiteral("arco"));

    // The next click closes that entry, writing its words, and opens a new one where it falls.
    const QPoint elsewhere =
        View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + CMPoint(40, -6 * bar->GetLineSpace()));
    View()->OnLeftButtonDownBody(elsewhere, 0);
    View()->OnLeftButtonUpBody(elsewhere, 0);
    EXPECT_EQ(QString(words->GetText()), QStringLiteral("arco"));
    entry = dynamic_cast<CExpressionEdit*>(score->GetEdit()->GetExpressionEdit());
    ASSERT_NE(entry, nullptr);
    entry->InsertText(QStringLiteral("con sord."));

    // Escape, outside any mouse gesture, closes the entry, whose words go where it was opened, and puts the
    // tool down.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(score->IsEditStatus()) << "Escape puts the tool down";
    EXPECT_EQ(score->GetEdit()->GetExpressionEdit(), nullptr);
    const QVector<CScExpressionMsg*> made = TextsIn(bar);
    ASSERT_EQ(made.size(), 2);
    CScExpressionMsg* added = made[0] == words ? made[1] : made[0];
    EXPECT_EQ(QString(added->GetText()), QStringLiteral("con sord."));
    EXPECT_NEAR(added->GetPosY(), -6 * bar->GetLineSpace(), 2) << "where the entry was opened";
    EXPECT_NEAR(added->GetOffsetPoint().x(), 40, 8);
    const QPoint empty =
        View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + CMPoint(90, 6 * bar->GetLineSpace()));
    View()->OnLeftButtonDownBody(empty, 0);
    View()->OnLeftButtonUpBody(empty, 0);
    EXPECT_EQ(score->GetEdit()->GetExpressionEdit(), nullptr) << "a click after Escape opens no entry";
    EXPECT_EQ(TextsIn(bar).size(), 2);
}

} // namespace
