// The in-place entries of dynamics and technique texts: what closing them writes into the score, in how many
// undo steps, and which keys the dynamic's box refuses.

#include "editor/texts/CDynamicEdit.h"
#include "editor/texts/CExpressionEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MarkEntriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
    const Case cases[] = {{"ff", 7, 1}, {"xyz", 5, 0}, {"mf", 5, 0}, {"", 5, 0}, {"sfz", 9, 1}};
    for (const Case& c : cases) {
        dynamic->SetDynamicKind(5);
        const int before = Steps();
        CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
        EXPECT_EQ(QString(edit.GetText()), QStringLiteral("mf"));
        edit.ReplaceText(QString::fromLatin1(c.typed));
        edit.CloseEdit();
        EXPECT_EQ(dynamic->GetDynamicKind(), c.kind) << c.typed;
        EXPECT_EQ(Steps() - before, c.steps) << c.typed;
        if (c.kind == 7)
            EXPECT_EQ(dynamic->GetVelocity(), 101);
    }
    score->GetActionManager()->Undo();
    EXPECT_EQ(dynamic->GetDynamicKind(), 5) << "one undo takes the last change back";
}

TEST_F(MarkEntriesTest, TheDynamicsBoxTakesOnlyDynamicLetters)
{
    auto* dynamic = Add<CScDynamicMsg>();
    dynamic->SetDynamicKind(3);
    CDynamicEdit edit(Request(ScEditorRequest::kDynamic, dynamic));
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("p"));
    // The first letter replaces the mark's own; refused keys leave the letters as they are.
    for (QChar c : QStringLiteral("fxy1 f")) {
        const int key = c == QLatin1Char(' ') ? Qt::Key_Space : QChar(c).toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit.GetTextWidget(), &press);
    }
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("ff"));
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
    EXPECT_EQ(made->GetPosY(), 80);
    EXPECT_EQ(Steps() - before, 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(live(), nullptr);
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

} // namespace
