#include "dialogs/bars/CDlgChangeTempo.h"

#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ChangeTempoDialogTest : public kit::ScoreTest
{
protected:
    std::unique_ptr<CScScore> score;
};

// Each choice the user clicks enables the boxes that belong to it and only those, the tempo and the bar
// choices each on their own.
TEST_F(ChangeTempoDialogTest, AClickedChoiceEnablesItsOwnBoxes)
{
    score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
    CDlgChangeTempo dialog(nullptr, score.get());
    dialog.show();
    const struct
    {
        const char* radio;
        const char* enabled; // of "T" single tempo, "R" the ramp's two, "B" the bar range's two, "F" the first bar
    } rows[] = {
        {"radioButton_AllValuesFromTo", "R"}, {"radioButton_AllValues", "T"},
        {"radioButton_BarsFromTo", "B"},      {"radioButton_AllBars", ""},
        {"radioButton_FromToLast", "F"},
    };
    for (const auto& row : rows) {
        auto* radio = dialog.findChild<QRadioButton*>(QLatin1String(row.radio));
        ASSERT_NE(radio, nullptr) << row.radio;
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(5, radio->height() / 2));
        ASSERT_TRUE(radio->isChecked()) << row.radio;
        const QString enabled = QLatin1String(row.enabled);
        const bool tempoChoice = enabled == QLatin1String("T") || enabled == QLatin1String("R");
        auto on = [&](const char* name) {
            return dialog.findChild<QSpinBox*>(QLatin1String(name))->isEnabled();
        };
        if (tempoChoice) {
            EXPECT_EQ(on("spinBox_Tempo"), enabled == QLatin1String("T")) << row.radio;
            EXPECT_EQ(on("spinBox_TempoFrom"), enabled == QLatin1String("R")) << row.radio;
            EXPECT_EQ(on("spinBox_TempoTo"), enabled == QLatin1String("R")) << row.radio;
        } else {
            EXPECT_EQ(on("spinBox_BarFrom"), enabled == QLatin1String("B")) << row.radio;
            EXPECT_EQ(on("spinBox_BarTo"), enabled == QLatin1String("B")) << row.radio;
            EXPECT_EQ(on("spinBox_FromBar"), enabled == QLatin1String("F")) << row.radio;
        }
    }
}

// Selected bars are the range the dialog opens on, also when the range holds its last bar first.
TEST_F(ChangeTempoDialogTest, SelectedBarsAreTheRangeInEitherDirection)
{
    const struct
    {
        const char* name;
        int first; // 0-based, as the selection is made
        int last;
    } cases[] = {{"bars 3 to 6", 2, 5}, {"bars 6 back to 3", 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        score->GetSelect()->AddRangeForAllStaves(c.first, c.last);
        CDlgChangeTempo dialog(nullptr, score.get());
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_BarsFromTo"))->isChecked());
        EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_BarFrom"))->value(), 3);
        EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_BarTo"))->value(), 6);
    }
}

TEST_F(ChangeTempoDialogTest, TheWindowKeepsTheFormsSize)
{
    score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
    CDlgChangeTempo dialog(nullptr, score.get());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GE(dialog.width(), 380);
    EXPECT_GE(dialog.height(), 340);
}

} // namespace
