// The in-place entries of dynamics and technique texts: what closing them writes into the score, in how many
// undo steps, and which keys the dynamic's box refuses.

#include "editor/texts/CDynamicEdit.h"
#include "editor/texts/CExpressionEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/strings/StringTables.h"

#include <QTest>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MarkEntriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A mark's side follows the modifier keys held when its entry closes: a key event of an earlier test
        // in this process may have left one held. Every key is let go first.
        QWidget keys;
        QTest::keyRelease(&keys, Qt::Key_Shift, Qt::NoModifier);
        ASSERT_EQ(QApplication::keyboardModifiers(), Qt::NoModifier);
        // The steps are named from the edit action names.
        CreateStringTableRegistry();
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        bar = score->GetStaffAt(0)->GetBarAt(1);
        score->GetActionManager()->Reset();
    }
    ScEditorRequest Request(ScEditorRequest::Kind kind, CScObject* object)
    {
        ScEditorRequest request;
        request.nKind = kind;
        request.pScore = score.get();
        request.pObject = object;
        request.pOwner = bar;
        request.bLoadOnly = true;
        return request;
    }
    template <class Mark> Mark* Add()
    {
        auto* mark = new Mark(bar);
        bar->AddSubObject(mark);
        return mark;
    }
    int Steps() { return score->GetActionManager()->GetPosition(); }

    std::unique_ptr<CScScore> score;
    CScBar* bar = nullptr;
};

TEST_F(MarkEntriesTest, TypedLettersGiveTheDynamicTheirKindInOneStepAndNothingElseIsRecorded)
{
    auto* dynamic = Add<CScDynamicMsg>();
    dynamic->SetDynamicKind(5);
    struct Case
    {
        const char* typed;
        short kind;
        int steps;
    };
    const Case cases[] = {{"ff", 7, 1},
                          {"xyz", 5, 0},
                          {"mf", 5, 0},
                          {"", 5, 0},
                          {"sfz", 9, 1},
                          // Dynamic letters of no fixed mark stay as the mark's own text.
                          {"sfzp", 0, 1}};
    for (const Case& c : cases) {
        dynamic->SetDynamicKind(5);
        const int before = Steps();
        CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
        EXPECT_EQ(QString(edit.GetText()), QStringLiteral("mf"));
        edit.ReplaceText(QString::fromLatin1(c.typed));
        edit.CloseEdit();
        EXPECT_EQ(dynamic->GetDynamicKind(), c.kind) << c.typed;
        EXPECT_EQ(Steps() - before, c.steps) << c.typed;
        if (c.kind == 7) {
            EXPECT_EQ(dynamic->GetVelocity(), 101);
            EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(Steps())),
                      QString(LoadTableString(4, 359)));
        }
        if (c.kind == 0) {
            EXPECT_EQ(QString(dynamic->GetDynamicText()), QString::fromLatin1(c.typed));
        }
    }
    score->GetActionManager()->Undo();
    EXPECT_EQ(dynamic->GetDynamicKind(), 5) << "one undo takes the last change back";
}

// The box shows the letters being typed: the mark under it is not painted meanwhile (or the old letters
// would show beside or through the new ones), keeps its rectangle, and is painted again once the box closes,
// also when the entry goes without its close, and after an undo that reaches the mark.
TEST_F(MarkEntriesTest, ADynamicTypedOverIsNotPaintedUntilItsEntryCloses)
{
    auto* dynamic = Add<CScDynamicMsg>();
    dynamic->SetDynamicKind(5);
    dynamic->SetOffsetPoint(200, 60);
    auto ink = [&]() {
        kit::Canvas canvas(400, 200);
        canvas.dc.SetViewportOrg(100, 100);
        dynamic->Draw(&canvas.dc, score.get());
        return kit::InkCount(canvas.Finish());
    };
    const int shown = ink();
    ASSERT_GT(shown, 0);
    const CMRect box = dynamic->GetBoundRect();
    {
        CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
        EXPECT_EQ(ink(), 0) << "typed over";
        dynamic->ResetCachedRect();
        EXPECT_EQ(dynamic->GetBoundRect(), box) << "measured while typed over";
        edit.ReplaceText(QStringLiteral("ff"));
        edit.CloseEdit();
        EXPECT_GT(ink(), 0) << "changed and closed";
    }
    {
        CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
        edit.CloseEdit();
        EXPECT_GT(ink(), 0) << "closed unchanged";
    }
    {
        CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
        EXPECT_EQ(ink(), 0);
    }
    EXPECT_GT(ink(), 0) << "the entry went without its close";

    CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
    score->GetActionManager()->Undo();
    EXPECT_EQ(dynamic->GetDynamicKind(), 5);
    EXPECT_EQ(ink(), shown) << "the undo shows the mark it put back";
}

// The window's maker opens the entry: the mark typed over is selected alone, and an entry opened where no
// mark is leaves nothing selected, so the next command reaches none of the symbols selected before.
TEST_F(MarkEntriesTest, TheDynamicsEntryLeavesOnlyTheMarkItTypesOverSelected)
{
    auto* typedOver = Add<CScDynamicMsg>();
    auto* other = Add<CScDynamicMsg>();
    other->SetOffsetPoint(300, 0);
    CScSelect* select = score->GetSelect();
    const struct
    {
        CScDynamicMsg* opened;
        QVector<CScObject*> before;
    } cases[] = {
        {typedOver, {other}},
        {typedOver, {typedOver, other}},
        {typedOver, {typedOver}},
        {nullptr, {typedOver, other}},
    };
    for (const auto& c : cases) {
        select->ClearSelection(false);
        for (CScObject* object : c.before)
            select->AddSelectObject(object, true);
        ScEditorRequest request = Request(ScEditorRequest::kDynamic, c.opened);
        request.bLoadOnly = false;
        const int before = Steps();
        std::unique_ptr<ScInPlaceEditor> edit(CDynamicEdit::Make(request));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(Steps(), before) << "the first undo takes back the letters, not a selection";
        EXPECT_EQ(typedOver->IsSelected(), c.opened != nullptr) << c.before.size();
        EXPECT_FALSE(other->IsSelected()) << c.before.size();
        EXPECT_EQ(select->IsAnySelected(), c.opened != nullptr);
        edit->CloseEdit();
    }
}

// The part score shows the same mark: letters typed over the main score's mark reach it in the same step,
// a fixed mark's and a free text alike.
TEST_F(MarkEntriesTest, TypedLettersReachTheSameDynamicInThePartScore)
{
    CScPartScore* part = kit::AddPartScore(score->GetDefPartScoreList(), QStringLiteral("Flute"), 4);
    ASSERT_NE(part, nullptr);
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(1);
    // The ids the object-id upkeep would give, which pair the two scores' objects.
    CScObject* mainStep = bar;
    for (CScObject* partStep = partBar; partStep && mainStep && !qobject_cast<CScPartList*>(partStep);
         partStep = partStep->GetSuperObject(), mainStep = mainStep->GetSuperObject()) {
        partStep->SetObjectID(2);
        mainStep->SetObjectID(2);
    }
    auto* dynamic = Add<CScDynamicMsg>();
    dynamic->SetDynamicKind(5);
    dynamic->SetObjectID(7);
    auto* copy = new CScDynamicMsg(partBar);
    partBar->AddSubObject(copy);
    copy->SetDynamicKind(5);
    copy->SetObjectID(7);
    score->GetActionManager()->Reset();

    const struct
    {
        const char* typed;
        short kind;
    } cases[] = {{"ff", 7}, {"sfzp", 0}, {"p", 3}};
    for (const auto& c : cases) {
        CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
        edit.ReplaceText(QString::fromLatin1(c.typed));
        edit.CloseEdit();
        EXPECT_EQ(copy->GetDynamicKind(), c.kind) << c.typed;
        EXPECT_EQ(QString(copy->GetDynamicText()), QString::fromLatin1(c.typed));
    }
    EXPECT_EQ(copy->GetVelocity(), dynamic->GetVelocity()) << "it plays as the main score's mark";
    score->GetActionManager()->Undo();
    EXPECT_EQ(QString(copy->GetDynamicText()), QStringLiteral("sfzp")) << "one undo takes both back";
    EXPECT_EQ(QString(dynamic->GetDynamicText()), QStringLiteral("sfzp"));
}

TEST_F(MarkEntriesTest, TheDynamicsBoxTakesOnlyDynamicLetters)
{
    auto* dynamic = Add<CScDynamicMsg>();
    dynamic->SetDynamicKind(3);
    CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("p"));
    // The first letter replaces the mark's own; refused keys leave the letters as they are.
    for (QChar c : QStringLiteral("fxy1 f")) {
        const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : QChar(c).toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit.GetTextWidget(), &press);
    }
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("ff"));
    // The letters stand on one line: Return, Enter and Tab add nothing.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Tab)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        key == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
        QApplication::sendEvent(edit.GetTextWidget(), &press);
    }
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("ff"));
}

// The technique words stand on one line: Return, Enter and Tab add nothing to them.
TEST_F(MarkEntriesTest, TheTechniqueBoxKeepsItsWordsOnOneLine)
{
    auto* text = Add<CScExpressionMsg>();
    text->SetText(CMString(QStringLiteral("arco")));
    CExpressionEdit edit(Request(ScEditorRequest::kExpression, text));
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Tab)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        key == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
        QApplication::sendEvent(edit.GetTextWidget(), &press);
    }
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("arco"));
}

TEST_F(MarkEntriesTest, AnEntryOpenedWhereNoDynamicIsMakesTheOneItsLettersName)
{
    ScEditorRequest request = Request(ScEditorRequest::kDynamic, nullptr);
    request.ptDevice = bar->GetPositionOnPages() + CMPoint(200, 80);
    const int before = Steps();
    CDynamicEdit edit(request);
    edit.InsertText(QStringLiteral("pp"));
    edit.CloseEdit();
    auto live = [&]() {
        CScDynamicMsg* found = nullptr;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* dynamic = qobject_cast<CScDynamicMsg*>(sub); dynamic && !dynamic->IsDeleted() && !found)
                found = dynamic;
        }
        return found;
    };
    CScDynamicMsg* made = live();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetDynamicKind(), 2);
    // Placed as a palette click there places one: under the staff, its top half a line space below the
    // bottom line, not at the box's own height.
    EXPECT_EQ(made->GetPosY() + made->GetBoundRect().top(), bar->GetLineSpace() / 2);
    EXPECT_EQ(Steps() - before, 1);
    EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(Steps())), QString(LoadTableString(4, 194)));
    score->GetActionManager()->Undo();
    EXPECT_EQ(live(), nullptr);
}

// The view lends an entry its mapping (zoomed and scrolled here) while the gesture that opens it goes on; the
// entry closes later, outside any gesture, and still puts the new mark where its box was opened.
TEST_F(MarkEntriesTest, ANewDynamicGoesWhereItsBoxWasOpenedWhenTheBoxClosesOutsideAGesture)
{
    const CMPoint onPages = bar->GetPositionOnPages() + CMPoint(200, 80);
    auto place = [&](CMDC* viewDC) {
        ScEditorRequest request = Request(ScEditorRequest::kDynamic, nullptr);
        request.pViewDC = viewDC;
        request.ptDevice = viewDC ? viewDC->LPtoDP(onPages) : onPages;
        CDynamicEdit edit(request);
        edit.InsertText(QStringLiteral("pp"));
        edit.CloseEdit();
        CScDynamicMsg* made = nullptr;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* dynamic = qobject_cast<CScDynamicMsg*>(sub); dynamic && !dynamic->IsDeleted())
                made = dynamic;
        }
        return made ? CMPoint(made->GetPosX(), made->GetPosY()) : CMPoint(-99999, -99999);
    };
    const CMPoint unmapped = place(nullptr);
    ASSERT_NE(unmapped, CMPoint(-99999, -99999));
    score->GetActionManager()->Undo();
    CMDC view;
    view.SetZoom(200);
    view.SetWindowOrg(bar->GetPositionOnPages().x() - 40, 0);
    EXPECT_EQ(place(&view), unmapped);
}

TEST_F(MarkEntriesTest, AChangedTechniqueTextIsOneStepAndAnEmptiedOneGoes)
{
    auto* text = Add<CScExpressionMsg>();
    text->SetText(CMString(QStringLiteral("con sord.")));
    {
        CExpressionEdit edit(Request(ScEditorRequest::kExpression, text));
        EXPECT_EQ(QString(edit.GetText()), QStringLiteral("con sord."));
        const int before = Steps();
        edit.CloseEdit();
        EXPECT_EQ(Steps(), before) << "unchanged: nothing recorded";
    }
    {
        CExpressionEdit edit(Request(ScEditorRequest::kExpression, text));
        edit.ReplaceText(QStringLiteral("pizz."));
        const int before = Steps();
        edit.CloseEdit();
        EXPECT_EQ(QString(text->GetText()), QStringLiteral("pizz."));
        EXPECT_EQ(Steps() - before, 1);
        EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(Steps())), QString(LoadTableString(4, 325)));
    }
    {
        CExpressionEdit edit(Request(ScEditorRequest::kExpression, text));
        edit.ReplaceText(QString());
        const int before = Steps();
        edit.CloseEdit();
        EXPECT_TRUE(text->IsDeleted());
        EXPECT_EQ(Steps() - before, 1);
    }
    score->GetActionManager()->Undo();
    EXPECT_FALSE(text->IsDeleted());
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("pizz."));
}

// What an emptied box leaves behind (nothing, one space, three spaces) deletes the text; any other words,
// two spaces among them, are the text as typed.
TEST_F(MarkEntriesTest, ATechniqueTextLeftBlankGoesAndAnyOtherWordsStayAsTyped)
{
    const struct
    {
        QString typed;
        bool deleted;
    } cases[] = {
        {QString(), true},
        {QStringLiteral(" "), true},
        {QStringLiteral("   "), true},
        {QStringLiteral("  "), false},
        {QStringLiteral(" pizz. "), false},
    };
    for (const auto& c : cases) {
        auto* text = Add<CScExpressionMsg>();
        text->SetText(CMString(QStringLiteral("arco")));
        CExpressionEdit edit(Request(ScEditorRequest::kExpression, text));
        edit.ReplaceText(c.typed);
        edit.CloseEdit();
        EXPECT_EQ(text->IsDeleted(), c.deleted) << '"' << c.typed.toStdString() << '"';
        if (!c.deleted) {
            EXPECT_EQ(QString(text->GetText()), c.typed);
        }
    }
}

// Chooses a row of the next context menu that opens, as a click on it would: the menu runs its own loop.
void ChooseInNextMenu(int row)
{
    QTimer::singleShot(0, [row] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_LT(row, menu->actions().size());
        menu->setActiveAction(menu->actions().at(row));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    });
}

TEST_F(MarkEntriesTest, TheDynamicsMenuOffersTheSeventeenMarksAndAChosenOneIsWhatTheCloseGives)
{
    QMenu menu;
    CDynamicEdit::FillDynamicMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 17);
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("ppp"));
    EXPECT_EQ(menu.actions().at(16)->text(), QStringLiteral("ffz"));

    auto* dynamic = Add<CScDynamicMsg>();
    dynamic->SetDynamicKind(5);
    CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
    EXPECT_FALSE(edit.ApplyDynamicsRow(17));
    ChooseInNextMenu(6);
    edit.OnContextMenu(QPoint(10, 10), 0);
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("ff")) << "the chosen row replaces the box's letters";
    const int before = Steps();
    edit.CloseEdit();
    EXPECT_EQ(dynamic->GetDynamicKind(), 7);
    EXPECT_EQ(Steps() - before, 1);
}

TEST_F(MarkEntriesTest, TheTechniqueMenuReplacesTheWordsAndTheirFontAndTheCloseWritesBoth)
{
    // The rows name their family by the font table's entry.
    CreateStringTableRegistry();
    ASSERT_EQ(QString(LoadTableString(2, 1)), QStringLiteral("Arial"));
    QMenu menu;
    CExpressionEdit::FillTechniqueMenu(&menu);
    ASSERT_EQ(menu.actions().size(), CExpressionEdit::kTechniqueRowCount);
    EXPECT_EQ(menu.actions().at(3)->text(), QStringLiteral("con sord."));

    auto* text = Add<CScExpressionMsg>();
    text->SetText(CMString(QStringLiteral("pizz.")));
    text->SetFontName(CMString(QStringLiteral("Times New Roman")));
    text->SetFontSize(14);
    CExpressionEdit edit(Request(ScEditorRequest::kExpression, text));
    EXPECT_FALSE(edit.ApplyTechniqueRow(2)) << "a separator row";
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("pizz."));
    ChooseInNextMenu(3);
    edit.OnContextMenu(QPoint(10, 10), 0);
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("con sord."));
    const int before = Steps();
    edit.CloseEdit();
    EXPECT_EQ(Steps() - before, 1);
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("con sord."));
    EXPECT_EQ(text->GetFontName(), LoadTableString(2, 1));
    EXPECT_EQ(text->GetFontStyle(), 1) << "the row's style";
    EXPECT_EQ(text->GetFontSize(), 14) << "the size is the text's own";
    CMStringList::DeleteGlobal();
}

} // namespace
