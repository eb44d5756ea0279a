/*
 * Drives the bar number dialog with simulated mouse clicks to see which inputs each choice
 * enables, and checks that its window is fixed to the size its contents ask for. The dialog takes
 * a raw pointer to a score the test owns, so each test builds the score first.
 */
#include "dialogs/bars/CDlgShowBarNumber.h"

#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ShowBarNumberDialogTest : public kit::ScoreTest
{
protected:
    // Held by the fixture, so it outlives the dialog, which is a local of the test body.
    std::unique_ptr<CScScore> score;
};

// What the user clicks turns the interval and the border's shape on and off, in either order.
TEST_F(ShowBarNumberDialogTest, ClickingTheModeAndTheBorderEnablesTheirValues)
{
    score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
    CDlgShowBarNumber dialog(nullptr, score.get());
    auto* every = dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_OneForEvery"));
    auto* perSystem = dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_EverySystem"));
    auto* bars = dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_Bars"));
    auto* frame = dialog.findChild<QCheckBox*>(QStringLiteral("checkBox_Frame"));
    auto* shape = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"));
    ASSERT_TRUE(every && perSystem && bars && frame && shape);
    dialog.show();
    // Near the left edge, where the indicator is: a radio button ignores clicks beyond its
    // indicator and label, and a layout may make it wider than both. The height is read after
    // show(), once the layout has run.
    const QPoint inside(5, every->height() / 2);
    QTest::mouseClick(every, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(bars->isEnabled());
    QTest::mouseClick(perSystem, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_FALSE(bars->isEnabled());
    QTest::mouseClick(every, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(bars->isEnabled());
    // The starting state isn't assumed: the first click must flip it and the second bring it back.
    const bool framed = frame->isChecked();
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(5, frame->height() / 2));
    EXPECT_EQ(shape->isEnabled(), !framed);
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(5, frame->height() / 2));
    EXPECT_EQ(shape->isEnabled(), framed);
}

TEST_F(ShowBarNumberDialogTest, TheWindowIsFixedALittleWiderThanTheFormNeeds)
{
    score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
    CDlgShowBarNumber dialog(nullptr, score.get());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.width(), dialog.sizeHint().width() + 20);
    EXPECT_EQ(dialog.height(), dialog.sizeHint().height());
}

} // namespace
