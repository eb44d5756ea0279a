/*
 * Drives the paper setup dialog by its list, radio buttons and OK, and compares the chosen kind
 * and size with what is stored through CDlgOcrPreference. Choosing the last list entry, index 15,
 * opens a second dialog for a custom size; a subclass intercepts that call and lets the test
 * answer in place of a user. The answer has to be set before the list moves to 15, because the
 * call happens inside that change. Sizes are whole millimetres even when inches are shown, so a
 * trip through inches can lose a millimetre.
 */
#include "dialogs/recognition/CDlgPaperSetup.h"

#include "dialogs/recognition/CDlgPaperSize.h"
#include "kit/SourceTree.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "settings/strings/StringTables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The setup dialog with the custom size dialog answered by the test instead of a user.
class PaperSetup : public CDlgPaperSetup
{
public:
    // By default the custom dialog is accepted without being shown: its OK handler is called
    // directly and the result it left is handed back. A test replaces this to look at the dialog's
    // values first or to cancel it.
    std::function<int(CDlgPaperSize*)> answer = [](CDlgPaperSize* dialog) {
        dialog->on_Btn_OK_clicked();
        return dialog->result();
    };
    int nCustomRuns = 0;

    template <typename T> T* Child(const char* name) { return findChild<T*>(QString::fromLatin1(name)); }

protected:
    // Stands in for the run of the custom dialog, so no test waits for input. The count is raised
    // before the answer runs and so includes cancelled runs.
    int RunPaperSizeDialog(CDlgPaperSize* dialog) override
    {
        ++nCustomRuns;
        return answer(dialog);
    }
};

class CDlgPaperSetupTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateStringTableRegistry(); }
};

TEST_F(CDlgPaperSetupTest, TheSixteenKindsWithTheirNamesAndSizes)
{
    // The inch texts cannot be computed from the millimetres by cutting alone. 297 mm is 11.69
    // inches and reads 11.6, but 228 mm is 8.98 inches and reads 9, and 279 mm is 10.98 inches and
    // reads 11. The table's order is the list's order, so a row's position is its kind.
    struct Kind
    {
        const char* mm;
        const char* inches;
        int width, height;
    } kinds[] = {
        {"A3 (297×420)", "A3 (11.6×16.5)", 297, 420},
        {"A4 (210×297)", "A4 (8.2×11.6)", 210, 297},
        {"A5 (148×210)", "A5 (5.8×8.2)", 148, 210},
        {"B4 (257×364)", "B4 (10.1×14.3)", 257, 364},
        {"B5 (182×257)", "B5 (7.1×10.1)", 182, 257},
        {"B6 (128×182)", "B6 (5×7.1)", 128, 182},
        {"4×6 Half Size (90×125)", "4×6 Half Size (3.5×5)", 90, 125},
        {"4×6 Size (125×185)", "4×6 Size (4.9×7.2)", 125, 185},
        {"4×6 Double Size (185×255)", "4×6 Double Size (7.2×10)", 185, 255},
        {"Half Medium Octave (105×145)", "Half Medium Octave (4.1×5.7)", 105, 145},
        {"Medium Octave (145×210)", "Medium Octave (5.7×8.2)", 145, 210},
        {"Double Medium Octave (210×290)", "Double Medium Octave (8.2×11.4)", 210, 290},
        {"System (233×319)", "System (9.1×12.5)", 233, 319},
        {"Wind Music (228×300)", "Wind Music (9×11.8)", 228, 300},
        {"Standard US Letter (215×279)", "Standard US Letter (8.4×11)", 215, 279},
        {"Other...", "Other...", -1, -1},
    };
    PaperSetup dialog;
    // A guard in case the custom dialog should run after all; the count checked at the end shows
    // that it did not. The cast gives the lambda the int that the function type returns.
    dialog.answer = [](CDlgPaperSize*) { return int(QDialog::Rejected); };
    auto* list = dialog.Child<QComboBox>("combo_paperSize");
    ASSERT_EQ(list->count(), 16);
    for (int kind = 0; kind < 16; ++kind) {
        EXPECT_EQ(list->itemText(kind), QString::fromUtf8(kinds[kind].mm)) << kind;
        EXPECT_EQ(CDlgPaperSetup::PaperName(kind, true), QString::fromUtf8(kinds[kind].inches)) << kind;
        if (kind == 15)
            continue; // the custom size comes from its own dialog
        // The list opens on index 1, and a combo box reports a change only when the index really
        // differs. Starting at 0 makes each step a change, the one to index 1 included.
        list->setCurrentIndex(kind);
        EXPECT_EQ(dialog.m_nPaperKind, kind);
        EXPECT_EQ(dialog.m_sizePaper, CMSize(kinds[kind].width, kinds[kind].height)) << kind;
    }
    EXPECT_EQ(dialog.nCustomRuns, 0);
}

TEST_F(CDlgPaperSetupTest, OkAtOnceStoresA4)
{
    // A stored kind of 7 does not carry over into the new dialog: it opens on A4, and OK replaces
    // the 7 with 1.
    CDlgOcrPreference::SetState_PaperKind(7);
    PaperSetup dialog;
    dialog.show();
    dialog.grab().save(kit::OutputImagePath(QStringLiteral("CDlgPaperSetup.png")));
    dialog.Child<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nPaperKind, 1);
    EXPECT_EQ(dialog.m_sizePaper, CMSize(210, 297));
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperKind(), 1);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCX(), 210);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCY(), 297);
}

TEST_F(CDlgPaperSetupTest, APresetKindComesBackWhenTheListIsNotTouched)
{
    PaperSetup dialog;
    // Kind and size are set from outside while the list still stands on index 1. OK must return
    // these members and not read the list again, or B4 would turn into A4.
    dialog.m_nPaperKind = 3;
    dialog.m_sizePaper = CMSize(257, 364);
    dialog.on_Btn_OK_clicked();
    EXPECT_EQ(dialog.m_nPaperKind, 3);
    EXPECT_EQ(dialog.m_sizePaper, CMSize(257, 364));
    EXPECT_EQ(dialog.Child<QComboBox>("combo_paperSize")->currentIndex(), 1);
}

TEST_F(CDlgPaperSetupTest, LandscapeExchangesTheSides)
{
    PaperSetup dialog;
    // A3 is 297×420 upright. With landscape chosen the result is 420×297, and the stored width and
    // height are exchanged in the same way.
    dialog.Child<QComboBox>("combo_paperSize")->setCurrentIndex(0);
    dialog.Child<QRadioButton>("radioButton_Landscape")->click();
    dialog.on_Btn_OK_clicked();
    EXPECT_EQ(dialog.m_sizePaper, CMSize(420, 297));
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCX(), 420);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCY(), 297);
}

TEST_F(CDlgPaperSetupTest, SwitchingToInchesKeepsTheKindAndItsSize)
{
    PaperSetup dialog;
    auto* list = dialog.Child<QComboBox>("combo_paperSize");
    list->setCurrentIndex(4);
    // Changing the unit changes the entries' texts, but the selection has to stay on index 4. The
    // size stays 182×257 exactly, because a listed kind is not converted through the rounded inch
    // text.
    dialog.Child<QRadioButton>("radioButton_inches")->click();
    EXPECT_EQ(list->currentIndex(), 4);
    EXPECT_EQ(list->currentText(), QStringLiteral("B5 (7.1×10.1)"));
    EXPECT_EQ(dialog.m_sizePaper, CMSize(182, 257));
    dialog.grab().save(kit::OutputImagePath(QStringLiteral("CDlgPaperSetup_inches.png")));
}

TEST_F(CDlgPaperSetupTest, TheCustomSizeInInchesLosesAMillimetreToTheCut)
{
    PaperSetup dialog;
    double shownWidth = 0;
    double shownHeight = 0;
    // The values are copied out while the custom dialog is being answered, since the pointer is
    // used only during this call. They are the inch values offered before OK.
    dialog.answer = [&](CDlgPaperSize* custom) {
        shownWidth = custom->findChild<QDoubleSpinBox*>(QStringLiteral("widthInch"))->value();
        shownHeight = custom->findChild<QDoubleSpinBox*>(QStringLiteral("heightInch"))->value();
        custom->show();
        custom->grab().save(kit::OutputImagePath(QStringLiteral("CDlgPaperSize_inches.png")));
        custom->on_Btn_OK_clicked();
        return custom->result();
    };
    dialog.Child<QRadioButton>("radioButton_inches")->click();
    // The custom dialog runs and is answered inside this call, so the checks below can follow at
    // once. The A4 default of 210×297 mm is offered as 8.27×11.69 inches. Back in millimetres that
    // is 210.06 and 296.93, and cutting the fractions gives 210×296.
    dialog.Child<QComboBox>("combo_paperSize")->setCurrentIndex(15);
    EXPECT_EQ(dialog.nCustomRuns, 1);
    EXPECT_DOUBLE_EQ(shownWidth, 8.27);
    EXPECT_DOUBLE_EQ(shownHeight, 11.69);
    // OK in the custom dialog closes the setup as well.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nPaperKind, 15);
    EXPECT_EQ(dialog.m_sizePaper, CMSize(210, 296));
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperKind(), 15);
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperSizeCY(), 296);
}

TEST_F(CDlgPaperSetupTest, LandscapeInInchesShowsThePortraitValuesAndKeepsThemUnexchanged)
{
    PaperSetup dialog;
    double shownWidth = 0;
    dialog.answer = [&](CDlgPaperSize* custom) {
        shownWidth = custom->findChild<QDoubleSpinBox*>(QStringLiteral("widthInch"))->value();
        custom->on_Btn_OK_clicked();
        return custom->result();
    };
    // Landscape is chosen first and would make A4 297×210. The custom dialog still offers 8.27 as
    // the width, which is the upright 210 mm, and its result is kept as 210×296 without exchanging
    // the sides.
    dialog.Child<QRadioButton>("radioButton_Landscape")->click();
    dialog.Child<QRadioButton>("radioButton_inches")->click();
    dialog.Child<QComboBox>("combo_paperSize")->setCurrentIndex(15);
    EXPECT_DOUBLE_EQ(shownWidth, 8.27);
    EXPECT_EQ(dialog.m_sizePaper, CMSize(210, 296));
}

TEST_F(CDlgPaperSetupTest, CancelInTheCustomDialogKeepsTheSetupOpenOnOther)
{
    PaperSetup dialog;
    // Cancel leaves the kind on 15 but does not touch the size, which stays the landscape A4 of
    // 297×210 held before the custom dialog ran.
    dialog.answer = [](CDlgPaperSize* custom) {
        custom->on_Btn_Cancel_clicked();
        return custom->result();
    };
    dialog.Child<QRadioButton>("radioButton_Landscape")->click();
    dialog.Child<QComboBox>("combo_paperSize")->setCurrentIndex(15);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nPaperKind, 15);
    EXPECT_EQ(dialog.m_sizePaper, CMSize(297, 210));
    EXPECT_EQ(CDlgOcrPreference::GetState_PaperKind(), 1); // nothing stored
    // Switching units while "Other..." is chosen asks again.
    dialog.Child<QRadioButton>("radioButton_inches")->click();
    EXPECT_EQ(dialog.nCustomRuns, 2);
}

TEST_F(CDlgPaperSetupTest, AnInchBoxAtZeroSaysUnsetAndGivesZero)
{
    CDlgPaperSize custom;
    // Has to come before the boxes are examined, as it swaps the millimetre boxes for the inch
    // ones.
    custom.SetInchUnits();
    auto* width = custom.findChild<QDoubleSpinBox*>(QStringLiteral("widthInch"));
    ASSERT_NE(width, nullptr);
    width->setValue(0);
    EXPECT_EQ(width->text(), QStringLiteral("unset"));
    // The dialog itself is never shown here, so isVisible would be false for any child.
    // isVisibleTo asks whether the box would appear if its dialog did.
    EXPECT_FALSE(custom.findChild<QSpinBox*>(QStringLiteral("spinBoxWidth"))->isVisibleTo(&custom));
    custom.on_Btn_OK_clicked();
    // The zero width is passed on as 0, while the untouched height of 11.69 inches is cut to 296
    // mm as usual.
    EXPECT_EQ(custom.m_size, CMSize(0, 296));
}

} // namespace
