// A technique-text template without words, placed with the mouse: its click opens the typing entry, whose
// words make the text where the click was, or change the text the click met.
#include "editor/ViewCommandFixture.h"

#include "editor/services/EditorScoreHost.h"
#include "editor/texts/CDynamicEdit.h"
#include "editor/texts/CExpressionEdit.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "foundation/strings/CMStringList.h"
#include "kit/HeadlessHost.h"
#include "kit/InkCanvas.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditWidgets.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "settings/strings/StringTables.h"

#include <QMenu>
#include <QPoint>

#include <functional>
#include <memory>

namespace {

class TechniqueEntryPlacementTest : public editortest::ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        factory.SetMaker(ScEditorRequest::kExpression, &CExpressionEdit::Make);
        factory.SetMaker(ScEditorRequest::kDynamic, &CDynamicEdit::Make);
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

// A blank page shows no bar: what the typing tools type there stays on the page where it was typed, held by
// the page's holder of loose marks, instead of being lost when the entry closes.
TEST_F(TechniqueEntryPlacementTest, WhatIsTypedOnABlankPageStaysWhereItWasTyped)
{
    score->InsertEmptyPages(score->GetPageCount(), 1, score->GetPage(0));
    CScPage* blank = score->GetPage(score->GetPageCount() - 1);
    ASSERT_NE(blank, nullptr);
    CScBar* holder = blank->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    const CMPoint inPage(700, 1200);
    CMPoint probe = inPage;
    CMPoint local;
    ASSERT_EQ(blank->FindBarAtPoint(&probe, &local, true, false), nullptr) << "the page shows no bar";
    const struct
    {
        const char* name;
        const QMetaObject* tool;
        std::function<void(CScObject*)> prepare;
        const char* typed;
        std::function<ScInPlaceEditor*()> entry;
        std::function<QString(CScObject*)> text;
    } rows[] = {
        {"technique text", &CScExpressionMsg::staticMetaObject, [](CScObject*) {}, "pizz.",
         [&] { return score->GetEdit()->GetExpressionEdit(); },
         [](CScObject* made) { return QString(qobject_cast<CScExpressionMsg*>(made)->GetText()); }},
        {"dynamic", &CScDynamicMsg::staticMetaObject,
         [](CScObject* tool) {
             // The dynamics' typing tool, as a double click on a dynamic takes it up.
             auto* dynamic = qobject_cast<CScDynamicMsg*>(tool);
             dynamic->SetDynamicKind(0);
             dynamic->SetDynamicString(CMString());
             dynamic->SetClosedToStem(true);
         },
         "mp", [&] { return score->GetEdit()->GetDynamicEdit(); },
         [](CScObject* made) { return QString(qobject_cast<CScDynamicMsg*>(made)->GetDynamicText()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CScObject* tool = score->GetEdit()->BeginCreateObject(row.tool);
        ASSERT_NE(tool, nullptr);
        row.prepare(tool);
        const int steps = UndoSteps();
        Click(blank->GetAbsolutePos() + inPage);
        auto* entry = dynamic_cast<CMTextEdit*>(row.entry());
        ASSERT_NE(entry, nullptr);
        entry->InsertText(QString::fromLatin1(row.typed));
        score->GetEdit()->CloseEditWidgets();
        auto madeIn = [&]() {
            QVector<CScObject*> found;
            for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->metaObject() == row.tool && !sub->IsDeleted())
                    found.append(sub);
            }
            return found;
        };
        const QVector<CScObject*> made = madeIn();
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(row.text(made[0]), QString::fromLatin1(row.typed));
        EXPECT_EQ(made[0]->GetOffsetPoint(), inPage) << "where it was typed, on the page";
        EXPECT_EQ(UndoSteps(), steps + 1);
        score->GetEdit()->EndEdit(false);
        score->GetActionManager()->Undo();
        EXPECT_TRUE(madeIn().isEmpty()) << "one undo takes it away";
    }
}

// An ossia's staff is a staff of the page: what the typing tools type into it belongs to the ossia's bar, not
// to the bar of the main staff nearest to it, and a click on words standing there types over them.
TEST_F(TechniqueEntryPlacementTest, WhatIsTypedIntoAnOssiaStaffBelongsToTheOssiasBar)
{
    score->GetSelect()->ClearSelection(false);
    score->GetSelect()->AddRangeItem(score->GetStaffAt(0), 1, 2, 1);
    CMString name(QStringLiteral("ossia"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Ossi"), score.get(), &name, true));
    score->CreateOssiaForSelection();
    CScActionProcess::EndProcess(true, score.get(), nullptr, true);
    score->GetSelect()->ClearSelection(false);
    CScOssiaSystem* ossia = score->GetPage(0)->GetOssiaSystemAt(0);
    ASSERT_NE(ossia, nullptr);
    CScBar* ossiaBar = ossia->GetPartList()->GetStaffAt(0)->GetBarAt(0);
    ASSERT_NE(ossiaBar, nullptr);
    // Ten line spaces over the main staff's bar, on the paper.
    const int ls = ossiaBar->GetLineSpace();
    const CMPoint shift =
        Bar(0, 1)->GetPositionOnPages() - CMPoint(0, 10 * ls) - ossiaBar->GetPositionOnPages();
    ossia->SetOffsetPoint(ossia->GetPosX() + shift.x(), ossia->GetPosY() + shift.y());
    score->GetActionManager()->Reset();
    // Between the ossia staff's second and third lines, a little into its bar.
    const CMPoint inOssia = ossiaBar->GetPositionOnPages() +
                            CMPoint(std::min(40, std::max(1, ossiaBar->GetBarRealWidth() / 2)), -2 * ls);
    auto madeIn = [](CScBar* bar, const QMetaObject* kind) {
        QVector<CScObject*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->metaObject() == kind && !sub->IsDeleted())
                found.append(sub);
        }
        return found;
    };

    ASSERT_NE(score->GetEdit()->BeginCreateObject(&CScExpressionMsg::staticMetaObject), nullptr);
    Click(inOssia);
    auto* entry = dynamic_cast<CExpressionEdit*>(score->GetEdit()->GetExpressionEdit());
    ASSERT_NE(entry, nullptr);
    entry->InsertText(QStringLiteral("solo"));
    score->GetEdit()->CloseEditWidgets();
    QVector<CScExpressionMsg*> words = TextsIn(ossiaBar);
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(QString(words[0]->GetText()), QStringLiteral("solo"));
    // A click on those words types over them.
    Click(ossiaBar->GetPositionOnPages() + words[0]->GetOffsetPoint() + words[0]->GetBoundRect().center());
    entry = dynamic_cast<CExpressionEdit*>(score->GetEdit()->GetExpressionEdit());
    ASSERT_NE(entry, nullptr);
    entry->ReplaceText(QStringLiteral("tutti"));
    score->GetEdit()->CloseEditWidgets();
    words = TextsIn(ossiaBar);
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(QString(words[0]->GetText()), QStringLiteral("tutti"));
    score->GetEdit()->EndEdit(false);

    // The dynamics' typing tool, as a double click on a dynamic takes it up.
    auto* tool =
        qobject_cast<CScDynamicMsg*>(score->GetEdit()->BeginCreateObject(&CScDynamicMsg::staticMetaObject));
    ASSERT_NE(tool, nullptr);
    tool->SetDynamicKind(0);
    tool->SetDynamicString(CMString());
    tool->SetClosedToStem(true);
    Click(inOssia);
    auto* letters = dynamic_cast<CMTextEdit*>(score->GetEdit()->GetDynamicEdit());
    ASSERT_NE(letters, nullptr);
    letters->InsertText(QStringLiteral("mp"));
    score->GetEdit()->CloseEditWidgets();
    const QVector<CScObject*> marks = madeIn(ossiaBar, &CScDynamicMsg::staticMetaObject);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(QString(qobject_cast<CScDynamicMsg*>(marks[0])->GetDynamicText()), QStringLiteral("mp"));
    for (int b = 0; b < 4; ++b) {
        EXPECT_TRUE(TextsIn(Bar(0, b)).isEmpty()) << b;
        EXPECT_TRUE(madeIn(Bar(0, b), &CScDynamicMsg::staticMetaObject).isEmpty()) << b;
    }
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
