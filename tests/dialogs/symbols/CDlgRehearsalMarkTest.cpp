// The non-modal rehearsal-mark dialog and its mark: each change is one undo step holding only what the user
// changed, a drag is one step, and either of the two may go first without the other holding on to it.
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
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

TEST_F(CDlgRehearsalMarkTest, ATextChangeIsOneStepAndLeavesTheFrameAsItWas)
{
    // A new mark's line weight (135) lies between two slider steps; changing only the text must not move it to
    // the step the slider shows.
    CDlgRehearsalMark dialog;
    dialog.SetRehearsalMark(mark);
    EXPECT_EQ(mark->GetDialog(), &dialog);
    EXPECT_EQ(dialog.GetThicknessSlider()->value(), 3);
    EXPECT_EQ(dialog.GetRadiusSlider()->value(), 3);
    EXPECT_EQ(dialog.GetPaddingSpin()->value(), 2);
    CScActionManager* undo = score->GetActionManager();
    const int before = undo->GetActionCount();
    dialog.GetTextEdit()->setText(QStringLiteral("Trio"));
    emit dialog.GetTextEdit()->editingFinished();
    EXPECT_EQ(QString(mark->GetText()), QStringLiteral("Trio"));
    EXPECT_EQ(mark->GetFrameThickness(), 135);
    EXPECT_EQ(mark->GetCornerRadius(), 100);
    EXPECT_EQ(mark->GetFramePadding(), 100);
    EXPECT_EQ(undo->GetActionCount(), before + 1);
    // Finishing again with nothing changed records nothing.
    emit dialog.GetTextEdit()->editingFinished();
    EXPECT_EQ(undo->GetActionCount(), before + 1);
    undo->Undo();
    EXPECT_EQ(QString(mark->GetText()), QStringLiteral("A"));
}

TEST_F(CDlgRehearsalMarkTest, ASliderDragIsOneStepFromWhereItBeganOrNoneWhenItEndsThere)
{
    struct Row
    {
        const char* name;
        int weight;
        QVector<int> positions;
        int steps;
        int after;
    } const rows[] = {
        {"130 dragged to 10", 130, {10}, 1, 270},
        {"130 dragged to 10 and back", 130, {10, 3}, 0, 130},
        {"135 dragged to 10 and back", 135, {10, 3}, 0, 135},
    };
    for (const Row& row : rows) {
        mark->SetFrameThickness(row.weight, false);
        CDlgRehearsalMark dialog;
        dialog.SetRehearsalMark(mark);
        QSlider* slider = dialog.GetThicknessSlider();
        CScActionManager* undo = score->GetActionManager();
        const int before = undo->GetActionCount();
        slider->setSliderDown(true);
        for (int position : row.positions) {
            slider->setValue(position);
            // The mark follows the drag live, unrecorded.
            EXPECT_EQ(mark->GetFrameThickness(), position == 3 ? row.weight : CDlgRehearsalMark::ThicknessFromSlider(position))
                << row.name;
            EXPECT_EQ(undo->GetActionCount(), before) << row.name;
        }
        slider->setSliderDown(false);
        EXPECT_EQ(mark->GetFrameThickness(), row.after) << row.name;
        EXPECT_EQ(undo->GetActionCount(), before + row.steps) << row.name;
        if (row.steps == 1) {
            undo->Undo();
            EXPECT_EQ(mark->GetFrameThickness(), row.weight) << row.name;
        }
    }
}

TEST_F(CDlgRehearsalMarkTest, ApplyToAllMarksFramesEveryMarkInOneStep)
{
    CScRehearsalMark pattern;
    pattern.SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
    pattern.SetText(QStringLiteral("B"), false);
    CScRehearsalMark* second = pattern.AddToColumn(score->GetStaffAt(0)->GetBarAt(3));
    ASSERT_NE(second, nullptr);
    CDlgRehearsalMark dialog;
    dialog.SetRehearsalMark(mark);
    // Choosing a circle changes this mark at once and leaves no corner rounding to set.
    dialog.GetShapeBox()->setCurrentIndex(1);
    EXPECT_EQ(mark->GetFrameShape(), 1);
    EXPECT_EQ(second->GetFrameShape(), 0);
    EXPECT_FALSE(dialog.GetRadiusSlider()->isEnabled());
    EXPECT_FALSE(dialog.GetRadiusLabel()->isEnabled());
    dialog.GetPaddingSpin()->setValue(5);
    emit dialog.GetPaddingSpin()->editingFinished();
    CScActionManager* undo = score->GetActionManager();
    const int before = undo->GetActionCount();
    dialog.GetApplyToAllButton()->click();
    EXPECT_TRUE(dialog.IsApplyToAll());
    EXPECT_EQ(undo->GetActionCount(), before + 1);
    for (CScRehearsalMark* each : {mark, second}) {
        EXPECT_EQ(each->GetFrameShape(), 1);
        EXPECT_EQ(each->GetFramePadding(), 250);
        EXPECT_EQ(each->GetFrameThickness(), 135);
    }
    // The second mark keeps its own text: automatic sequence is off.
    EXPECT_EQ(QString(second->GetText()), QStringLiteral("B"));
    undo->Undo();
    EXPECT_EQ(second->GetFrameShape(), 0);
    EXPECT_EQ(second->GetFramePadding(), 100);
    EXPECT_EQ(mark->GetFrameShape(), 1);
    dialog.GetShapeBox()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.GetRadiusSlider()->isEnabled());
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
    open.GetShapeBox()->setCurrentIndex(2);
    EXPECT_EQ(open.GetMark(), nullptr);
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
    EXPECT_EQ(mark->GetFrameShape(), 1);
    EXPECT_EQ(refreshes, 1);
    // Without a mark nothing changes and nothing is redrawn.
    dialog->DetachMark(mark);
    dialog->GetShapeBox()->setCurrentIndex(2);
    EXPECT_EQ(mark->GetFrameShape(), 1);
    EXPECT_EQ(refreshes, 1);
}

} // namespace
