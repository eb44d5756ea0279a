// The volta dialog: OK keeps bar numbers inside the score and in order and writes label, line type and passes
// into the working bracket; each change of the passes names them in the label; an existing bracket keeps its
// bars and passes.
#include "dialogs/symbols/CDlgEnding.h"

#include "dialogs/symbols/CDlgFontStyle.h"
#include "foundation/draw/CMFont.h"
#include "kit/ModalDriver.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

namespace {

// The bracket under test is not added to the bar it is made for: the fixture owns it, as the
// working object the dialog writes into. Each test gets ten bars, a new bracket and its own
// dialogs.
class CDlgEndingTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 10);
        working = std::make_unique<CScEndingMsg>(score->GetStaffAt(0)->GetBarAt(0));
    }
    // The bracket was made for a bar of the score, so it is released while that score still
    // exists.
    void TearDown() override { working.reset(); }
    std::unique_ptr<CScScore> score;
    std::unique_ptr<CScEndingMsg> working;
};

// The caller's bar numbers count from 0 and the spin boxes from 1: bars 6 and 7 show as 7 and 8.
// Entered as 9 to 4, they are put in order as 4 to 9 and returned as 3 and 8.
TEST_F(CDlgEndingTest, OkOrdersTheBarsAndWritesTheChoicesIntoTheBracket)
{
    working->SetVerses(0);
    CDlgEnding dialog(nullptr, 10);
    dialog.SetEndingMsg(working.get(), false, 6, 7);
    EXPECT_EQ(dialog.GetFromSpin()->value(), 7);
    EXPECT_EQ(dialog.GetToSpin()->value(), 8);
    // An empty label names the passes as they are ticked.
    dialog.GetPassBox(0)->setChecked(true);
    dialog.GetPassBox(2)->setChecked(true);
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("1. 3. "));
    dialog.GetFromSpin()->setValue(9);
    dialog.GetToSpin()->setValue(4);
    dialog.GetLineTypeBox()->setCurrentIndex(2);
    dialog.on_pushButton_SET_clicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFromBar(), 3);
    EXPECT_EQ(dialog.GetToBar(), 8);
    // The passes are a bit mask with one bit per box: boxes 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(working->GetVerses(), 5);
    EXPECT_EQ(working->GetLabel(), CMString("1. 3. "));
    EXPECT_EQ(working->GetLineType(), 2);
}

// The label is rebuilt from the ticked boxes at each change, so typed text such as "Fine" is lost
// with the next tick. With no box ticked there is no label and nothing to confirm.
TEST_F(CDlgEndingTest, ATypedLabelLastsUntilThePassesChangeAndNoPassLeavesNothingToConfirm)
{
    working->SetVerses(1);
    working->SetLabel(QStringLiteral("1."));
    CDlgEnding dialog(nullptr, 10);
    dialog.SetEndingMsg(working.get(), false, 0, 0);
    QPushButton* ok = dialog.GetButtonBox()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("1."));
    EXPECT_TRUE(ok->isEnabled());
    dialog.GetLabelEdit()->setText(QStringLiteral("Fine"));
    // Ticked in any order, the passes read in their own order.
    dialog.GetPassBox(1)->click();
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("1. 2. "));
    // click() toggles: both boxes are ticked at this point, so these two clicks clear the first
    // and then the second, leaving no pass.
    dialog.GetPassBox(0)->click();
    dialog.GetPassBox(1)->click();
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QString());
    // The element type is spelled out because the four pointers have different widget classes,
    // from which no common type is deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.GetLabelEdit(), dialog.GetTextStyleButton(),
                                                             dialog.GetPreview(), ok})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Calling the slot directly goes past the disabled OK button, which shows that the slot itself
    // also refuses a bracket without passes.
    dialog.on_pushButton_SET_clicked();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.GetPassBox(0)->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(dialog.GetLabelEdit()->isEnabled());
}

TEST_F(CDlgEndingTest, ABracketItsStaffCannotHoldIsRefused)
{
    // The score counts twelve bars, the bracket's staff has ten: a bracket from bar 11 has no bar to hang in.
    working->SetVerses(1);
    CDlgEnding dialog(nullptr, 12);
    dialog.SetEndingMsg(working.get(), false, 0, 0);
    dialog.GetFromSpin()->setValue(11);
    dialog.GetToSpin()->setValue(12);
    int said = 0;
    // Whatever opens is closed, so the test cannot hang, but only message boxes are counted:
    // another kind of dialog would leave the count at 0.
    uitest::ModalDriver driver([&said](QWidget* modal) {
        said += qobject_cast<QMessageBox*>(modal) ? 1 : 0;
        modal->close();
    });
    dialog.on_pushButton_SET_clicked();
    EXPECT_EQ(said, 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(working->GetVerses(), 1);
    // The refused dialog stays usable: corrected to bar 10, the last one of the staff, the same
    // instance accepts and returns index 9.
    dialog.GetFromSpin()->setValue(10);
    dialog.GetToSpin()->setValue(10);
    dialog.on_pushButton_SET_clicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFromBar(), 9);
}

// One case lies before the first bar and the other past the tenth. Each must show a single
// message, leave the dialog unaccepted and keep the reason readable through GetRefusal().
TEST_F(CDlgEndingTest, ABarOutsideTheScoreIsRefusedAndSaid)
{
    struct Case
    {
        int from;
        int to;
    } const cases[] = {{0, 3}, {2, 11}};
    working->SetVerses(1);
    for (const Case& c : cases) {
        CDlgEnding dialog(nullptr, 10);
        dialog.SetEndingMsg(working.get(), false, 0, 0);
        // QSpinBox clamps setValue() to its range, so the range has to let 0 and 11 through for
        // the check on OK to see them; a tighter range would silently turn them into valid bars.
        dialog.GetFromSpin()->setValue(c.from);
        dialog.GetToSpin()->setValue(c.to);
        int said = 0;
        uitest::ModalDriver driver([&said](QWidget* modal) {
            said += qobject_cast<QMessageBox*>(modal) ? 1 : 0;
            modal->close();
        });
        dialog.on_pushButton_SET_clicked();
        EXPECT_EQ(said, 1) << c.from << ' ' << c.to;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.from << ' ' << c.to;
        EXPECT_FALSE(dialog.GetRefusal().isEmpty());
    }
}

// With true as the second argument the bracket is already in the score: its bars and passes are
// shown but locked, and OK returns bars 4 and 5 as they were given. The label can still be edited.
TEST_F(CDlgEndingTest, AnExistingBracketKeepsItsBarsAndPasses)
{
    working->SetVerses(2);
    CDlgEnding dialog(nullptr, 10);
    dialog.SetEndingMsg(working.get(), true, 4, 5);
    EXPECT_FALSE(dialog.GetFromSpin()->isEnabled());
    EXPECT_FALSE(dialog.GetPassBox(0)->isEnabled());
    // Passes of 2 have just the second bit set, so the box with index 1 is ticked.
    EXPECT_TRUE(dialog.GetPassBox(1)->isChecked());
    dialog.GetLabelEdit()->setText(QStringLiteral("2nd"));
    dialog.on_pushButton_SET_clicked();
    EXPECT_EQ(dialog.GetFromBar(), 4);
    EXPECT_EQ(dialog.GetToBar(), 5);
    EXPECT_EQ(working->GetVerses(), 2);
    EXPECT_EQ(working->GetLabel(), CMString("2nd"));
}

TEST_F(CDlgEndingTest, TheLineTypesArePicturesOfTheirBracketsNamedInTheirTips)
{
    CDlgEnding dialog(nullptr, 10);
    dialog.SetEndingMsg(working.get(), false, 0, 0);
    QComboBox* box = dialog.GetLineTypeBox();
    ASSERT_EQ(box->count(), 6);
    EXPECT_EQ(box->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("Solid, open end"));
    QVector<QImage> pictures;
    for (int type = 0; type < 6; ++type) {
        EXPECT_TRUE(box->itemText(type).isEmpty()) << type;
        EXPECT_FALSE(box->itemData(type, Qt::ToolTipRole).toString().isEmpty()) << type;
        // The icon is rendered at the size the box uses, so the comparison below covers the pixels
        // a user gets to see.
        pictures << box->itemIcon(type).pixmap(box->iconSize()).toImage();
        EXPECT_FALSE(pictures.back().isNull()) << type;
    }
    // Starting j at i + 1 compares each pair once and no picture with itself: 15 comparisons for
    // six types.
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j << " look alike";
}

TEST_F(CDlgEndingTest, TextPropertiesChooseTheFontThePreviewShowsAndOkWrites)
{
    working->SetLabel(QStringLiteral("1."));
    // MakeStyle takes bold, italic and underline in that order, so this is italic and underlined,
    // as the style label spells out below.
    working->SetFont(CMString("Liberation Serif"), 14, CMFont::MakeStyle(false, true, true));
    // Cancelled, the font style dialog changes nothing; accepted, its size and styles are the label's.
    for (bool accept : {false, true}) {
        // The cancelled round has to come first. Both rounds share the working bracket, and the
        // accepted one writes size 20 into it, whereas each round expects to open at 14.
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        CDlgEnding dialog(nullptr, 10);
        dialog.SetEndingMsg(working.get(), true, 0, 1);
        EXPECT_EQ(dialog.GetTextStyleLabel()->text(), QStringLiteral("Liberation Serif, 14, Italic,Underline"));
        EXPECT_EQ(dialog.GetPreview()->text(), QStringLiteral("1."));
        EXPECT_EQ(dialog.GetPreview()->font().pointSize(), 14);
        EXPECT_TRUE(dialog.GetPreview()->font().italic());
        QString title;
        // Starts as true so that the check fails if the callback never reaches the font style
        // dialog.
        bool colourShown = true;
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* style = qobject_cast<CDlgFontStyle*>(modal);
            if (!style) {
                modal->close();
                return;
            }
            title = style->windowTitle();
            // isVisibleTo() asks whether the button was hidden within the dialog, independent of
            // whether the dialog itself is on screen.
            colourShown = style->GetColorButton()->isVisibleTo(style);
            EXPECT_TRUE(style->GetItalicBox()->isChecked());
            EXPECT_TRUE(style->GetUnderlineBox()->isChecked());
            style->GetSizeBox()->setCurrentText(QStringLiteral("20"));
            style->GetBoldBox()->setChecked(true);
            style->GetUnderlineBox()->setChecked(false);
            if (accept)
                style->Accept();
            else
                style->Reject();
        });
        dialog.GetTextStyleButton()->click();
        EXPECT_EQ(driver.Seen(), 1);
        EXPECT_EQ(title, QStringLiteral("Font Style"));
        EXPECT_FALSE(colourShown) << "the bracket is drawn in black";
        EXPECT_EQ(dialog.GetPreview()->font().pointSize(), accept ? 20 : 14);
        EXPECT_EQ(dialog.GetPreview()->font().bold(), accept);
        EXPECT_EQ(dialog.GetPreview()->font().underline(), !accept);
        if (accept) {
            EXPECT_EQ(dialog.GetTextStyleLabel()->text(), QStringLiteral("Liberation Serif, 20, Bold,Italic"));
            dialog.show();
            kit::SaveTestImage(dialog.grab().toImage());
        }
        // OK is pressed in both rounds, so the cancelled one also proves that the old font is
        // written back unchanged.
        dialog.on_pushButton_SET_clicked();
        EXPECT_EQ(working->GetFontName(), CMString("Liberation Serif"));
        EXPECT_EQ(working->GetFontSize(), accept ? 20 : 14);
        EXPECT_EQ(working->GetFontStyle(), accept ? CMFont::MakeStyle(true, true, false)
                                                  : CMFont::MakeStyle(false, true, true));
    }
}

// A system without Arial displays a substitute. Accepting the font style dialog untouched must
// keep the stored name, or merely opening it would rename the font in the score.
TEST_F(CDlgEndingTest, AFamilyTheSystemShowsAsAnotherIsKeptUnlessChanged)
{
    working->SetFont(CMString("Arial"), 12, 0);
    CDlgEnding dialog(nullptr, 10);
    dialog.SetEndingMsg(working.get(), true, 0, 1);
    // Through the font style dialog, accepted as it opened.
    uitest::ModalDriver driver([](QWidget* modal) {
        if (auto* style = qobject_cast<CDlgFontStyle*>(modal))
            style->Accept();
        else
            modal->close();
    });
    dialog.GetTextStyleButton()->click();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(dialog.GetTextStyleLabel()->text(), QStringLiteral("Arial, 12, Regular"));
    dialog.on_pushButton_SET_clicked();
    EXPECT_EQ(working->GetFontName(), CMString("Arial"));
}

TEST_F(CDlgEndingTest, ABracketWithoutAFamilyShowsTheOneItIsDrawnInAndKeepsNone)
{
    // Imported and newly placed brackets store no family; their label is drawn in the default one.
    working->SetLabel(QStringLiteral("1."));
    working->SetFont(CMString(), 12, 0);
    CDlgEnding dialog(nullptr, 10);
    dialog.SetEndingMsg(working.get(), true, 0, 1);
    // Both sides go through QFontInfo, which names the family really used, so the comparison holds
    // even where the drawn family is itself substituted.
    const QString drawn = QFontInfo(QFont(QString(working->GetDrawnFontName()))).family();
    EXPECT_EQ(QFontInfo(dialog.GetPreview()->font()).family(), drawn);
    EXPECT_TRUE(dialog.GetTextStyleLabel()->text().startsWith(QString(working->GetDrawnFontName()) + ", 12"));
    // The font style dialog shows the drawn family; left as it is, it names none again.
    uitest::ModalDriver driver([](QWidget* modal) {
        if (auto* style = qobject_cast<CDlgFontStyle*>(modal))
            style->Accept();
        else
            modal->close();
    });
    dialog.GetTextStyleButton()->click();
    EXPECT_EQ(driver.Seen(), 1);
    dialog.on_pushButton_SET_clicked();
    // The family displayed is only a stand-by for drawing. Writing it here would turn "no family"
    // into a fixed choice the user never made.
    EXPECT_TRUE(working->GetFontName().IsEmpty());
}

} // namespace

namespace {

// Whether the preview's pixel is drawn (darker than the white ground).
bool Inked(const QImage& image, int x, int y)
{
    // qGray runs from 0 for black to 255 for white, so faint edge pixels of 160 or more count as
    // ground.
    return qGray(image.pixel(x, y)) < 160;
}

// Whether a line passes through the point: a pixel within a dash's reach along the line is drawn.
bool LineAt(const QImage& image, int x, int y, bool vertical)
{
    // Checks nine pixels, stepping only along the line's direction. A dash gap narrower than that
    // is bridged, while a line displaced sideways is not found.
    for (int step = -4; step <= 4; ++step)
        if (Inked(image, vertical ? x : x + step, vertical ? y + step : y))
            return true;
    return false;
}

} // namespace

// The preview draws the bracket as the chosen line type does, and follows a change of the type at once.
TEST_F(CDlgEndingTest, ThePreviewDrawsTheBracketOfTheChosenLineType)
{
    working->SetVerses(1);
    working->SetLabel(QStringLiteral("1."));
    CDlgEnding dialog(nullptr, 10);
    dialog.SetEndingMsg(working.get(), true, 0, 1);
    dialog.resize(700, 320);
    // Showing the dialog has it laid out, so the preview has its real size before it is grabbed
    // and measured.
    dialog.show();
    // The index in the line type box is the type itself. Each row says whether the right end has a
    // hook, whether the top is open in the middle and whether the lines are dashed.
    const struct
    {
        int nType;
        bool bEndHook;
        bool bGap;
        bool bDashed;
    } cases[] = {
        {0, true, false, false}, {1, false, false, false}, {2, true, false, true},
        {3, false, false, true}, {4, true, true, false},   {5, true, true, true},
    };
    for (const auto& c : cases) {
        dialog.GetLineTypeBox()->setCurrentIndex(c.nType);
        EXPECT_EQ(dialog.GetPreview()->GetLineType(), c.nType);
        const QImage image = dialog.GetPreview()->grab().toImage();
        const QRect area = dialog.GetPreview()->contentsRect();
        // These lines repeat the preview's own geometry and must change with it. For a contents
        // rectangle at 0, 0 of 200 by 60, bottom() is 59: left is 10, right 190, topLine 59 - 5 +
        // 10 - 60 = 4 and middleY (4 + 54) / 2 = 29.
        const int left = area.left() + 10;
        const int right = area.left() + 10 + area.width() - 20;
        const int topLine = area.bottom() - 5 + 10 - area.height();
        const int middleY = (topLine + area.bottom() - 5) / 2;
        EXPECT_TRUE(LineAt(image, left, middleY, true)) << c.nType << ": the start hook";
        EXPECT_EQ(LineAt(image, right, middleY, true), c.bEndHook) << c.nType << ": the end hook";
        // Dashes are bridged by LineAt's reach, so only the wide opening of types 4 and 5 counts
        // as a gap here.
        EXPECT_EQ(LineAt(image, (left + right) / 2, topLine, false), !c.bGap)
            << c.nType << ": the middle of the top";
        // Along the first third of the top line: whole, or broken by the dashes.
        int blanks = 0;
        // The range stays 2 pixels clear of the start hook and ends before the opening in the
        // middle. With left 10 and right 190 it covers x from 12 to 67.
        for (int x = left + 2; x < left + (right - left) / 3 - 2; ++x)
            blanks += Inked(image, x, topLine) ? 0 : 1;
        // A single blank pixel makes the line dashed, so a solid one must be inked without a break
        // over the whole range.
        EXPECT_EQ(blanks > 0, c.bDashed) << c.nType << ": " << blanks << " blank pixels on the top line";
    }
    kit::SaveTestImage(dialog.grab().toImage());
}
