// The non-modal rehearsal-mark dialog and its mark: Apply changes the mark in one undo step, and either of the
// two may go first without the other holding on to it.
#include "dialogs/symbols/CDlgRehearsalMark.h"
#include "dialogs/symbols/SymbolDialogs.h"

#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace {

class CDlgRehearsalMarkTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        CScRehearsalMark pattern;
        pattern.SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
        pattern.SetText(QStringLiteral("A"), false);
        mark = pattern.AddToColumn(score->GetStaffAt(0)->GetBarAt(1));
        ASSERT_NE(mark, nullptr);
    }
    std::unique_ptr<CScScore> score;
    CScRehearsalMark* mark = nullptr;
};

TEST_F(CDlgRehearsalMarkTest, ApplyChangesTheMarkInOneStep)
{
    CDlgRehearsalMark dialog;
    dialog.SetRehearsalMark(mark);
    EXPECT_EQ(mark->GetDialog(), &dialog);
    dialog.GetTextEdit()->setText(QStringLiteral("Trio"));
    dialog.GetShapeBox()->setCurrentIndex(2);
    const int before = score->GetActionManager()->GetActionCount();
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(QString(mark->GetText()), QStringLiteral("Trio"));
    EXPECT_EQ(mark->GetFrameShape(), 2);
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), before + 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(QString(mark->GetText()), QStringLiteral("A"));
    EXPECT_EQ(mark->GetFrameShape(), 0);
}

TEST_F(CDlgRehearsalMarkTest, EitherTheMarkOrTheDialogMayGoFirst)
{
    // The dialog first: the mark forgets it.
    auto* dialog = new CDlgRehearsalMark;
    dialog->SetRehearsalMark(mark);
    delete dialog;
    EXPECT_EQ(mark->GetDialog(), nullptr);

    // The mark first: the dialog has nothing left to change.
    CDlgRehearsalMark open;
    open.SetRehearsalMark(mark);
    QPointer<CScRehearsalMark> guard(mark);
    CScGuideBar* column = mark->GetColumn();
    column->RemoveSubObject(mark, false);
    delete mark;
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(open.GetMark(), nullptr);
    EXPECT_FALSE(open.Apply());
}

TEST_F(CDlgRehearsalMarkTest, AskingAgainForAnOpenMarkBringsTheSameDialogForward)
{
    SymbolDialogs dialogs([]() -> QWidget* { return nullptr; });
    dialogs.OpenRehearsalMarkDialog(mark);
    QPointer<QObject> first = mark->GetDialog();
    ASSERT_FALSE(first.isNull());
    dialogs.OpenRehearsalMarkDialog(mark);
    EXPECT_EQ(mark->GetDialog(), first.data());
    delete first.data();
    EXPECT_EQ(mark->GetDialog(), nullptr);
}

TEST_F(CDlgRehearsalMarkTest, TheOpenDialogsApplyRedrawsTheViews)
{
    // Nothing else redraws while a non-modal dialog stays open: the change stayed unseen until the next edit.
    int refreshes = 0;
    SymbolDialogs dialogs([]() -> QWidget* { return nullptr; }, [&refreshes] { ++refreshes; });
    dialogs.OpenRehearsalMarkDialog(mark);
    std::unique_ptr<CDlgRehearsalMark> dialog(qobject_cast<CDlgRehearsalMark*>(mark->GetDialog()));
    ASSERT_TRUE(dialog);
    dialog->GetShapeBox()->setCurrentIndex(1);
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(mark->GetFrameShape(), 1);
    EXPECT_EQ(refreshes, 1);
    // Without a mark nothing changes and nothing is redrawn.
    dialog->ForgetMark(mark);
    EXPECT_FALSE(dialog->Apply());
    EXPECT_EQ(refreshes, 1);
}

} // namespace
