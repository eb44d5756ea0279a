// The jump-mark dialog: the text a "Jump To" spells from its rule, the checks OK makes, and a placed mark that
// opens and closes again without losing its jump settings.
#include "dialogs/symbols/CDlgCoda.h"

#include "dialogs/symbols/CDlgFontStyle.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>

namespace {

// Gives the tests a small score and marks to edit. A test usually takes a mark from Working, hands
// it to the dialog with SetCodaMsg, drives the widgets and then reads the dialog or the mark.
class CDlgCodaTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        // The 10 agrees with the limit that the tests pass to the dialog for the target bar.
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 10);
    }
    // A mark being placed hangs in a bar; one already placed, in its column.
    std::unique_ptr<CScCodaMsg> Working(bool placed)
    {
        // The parent decides how the dialog sees the mark: IsNewMark is true below a bar and false
        // below a guide bar. The casts give both branches one common type.
        CScObject* super = placed ? static_cast<CScObject*>(score->GetPartList()->GetGuideBarAt(2))
                                  : static_cast<CScObject*>(score->GetStaffAt(0)->GetBarAt(2));
        // The caller owns the mark, while its parent belongs to the score. Locals of a test go
        // before the fixture's members, so the parent outlives the mark.
        return std::make_unique<CScCodaMsg>(super);
    }
    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        // QLineEdit sends textEdited for a user's typing but not for setText. Sending it by hand
        // runs what the dialog does while someone types.
        emit edit->textEdited(text);
    }
    std::unique_ptr<CScScore> score;
};

TEST_F(CDlgCodaTest, AJumpToSpellsItsRuleAsItIsTyped)
{
    auto working = Working(false);
    CDlgCoda dialog(nullptr, 10);
    dialog.SetCodaMsg(working.get());
    EXPECT_TRUE(dialog.IsNewMark());
    // A mark without a family of its own names the one it is drawn in.
    EXPECT_TRUE(dialog.GetStyleLabel()->text().startsWith(QStringLiteral("Verdana, "))) << dialog.GetStyleLabel()->text().toStdString();
    // This kind is described by a rule and not by a sign, so the click enables the jump type and
    // disables the sign list.
    dialog.GetKindButton(CDlgCoda::kJumpTo)->click();
    EXPECT_TRUE(dialog.GetJumpTypeBox()->isEnabled());
    EXPECT_FALSE(dialog.GetSignBox()->isEnabled());
    TypeInto(dialog.GetCountEdit(), QStringLiteral("2"));
    TypeInto(dialog.GetTargetEdit(), QStringLiteral("5"));
    // A click toggles the box, so it is made only when the box is off. From then on the relative
    // state is known: it spells +5, and the next click turns that into 5.
    if (!dialog.GetRelativeBox()->isChecked())
        dialog.GetRelativeBox()->click();
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("Go at specified number of times(2, +5)"));
    dialog.GetRelativeBox()->click();
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("Go at specified number of times(2, 5)"));
    TypeInto(dialog.GetCountEdit(), QStringLiteral("3"));
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("Go at specified number of times(3, 5)"));
    // The first type spells count and target, the second only the count, and the third neither, so
    // (3, 5) becomes (3) and then vanishes. The third has nothing to enter, which is why the jump
    // fields are disabled.
    dialog.GetJumpTypeBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("Stop at specified number of times(3)"));
    dialog.GetJumpTypeBox()->setCurrentIndex(2);
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("Go to next bar"));
    EXPECT_FALSE(dialog.GetJumpWidget()->isEnabled());
}

TEST_F(CDlgCodaTest, TextPropertiesChooseTheLabelsFontInTheFontStyleDialog)
{
    // Cancelled, the font style dialog changes nothing; accepted, its family, size and styles go with OK.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        auto working = Working(true);
        working->SetFontName(CMString("Liberation Serif"));
        working->SetFontSize(12);
        // The style is a set of bits: 2 is italic, and underline adds 4. The accepted round
        // therefore ends with 6, while the cancelled one keeps 2.
        working->SetFontStyle(2);
        working->SetLabelStr(CMString("Fine"));
        working->SetCount(1);
        working->SetTargetMeas(1);
        CDlgCoda dialog(nullptr, 10);
        dialog.SetCodaMsg(working.get());
        EXPECT_EQ(dialog.GetStyleLabel()->text(), QStringLiteral("Liberation Serif, 12, Italic"));
        QString title;
        // Starts as true so that a driver that never met the font dialog fails the check below.
        bool colourShown = true;
        // Has to exist before the click, since the font dialog runs modally inside it. Another
        // window is closed straight away, so that the test fails on its checks and does not hang.
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* style = qobject_cast<CDlgFontStyle*>(modal);
            if (!style) {
                modal->close();
                return;
            }
            title = style->windowTitle();
            // isVisibleTo asks whether the button would show along with its window, so the answer
            // does not depend on the window being on screen. The colour choice is not offered for
            // this label.
            colourShown = style->GetColorButton()->isVisibleTo(style);
            EXPECT_TRUE(style->GetItalicBox()->isChecked());
            style->GetSizeBox()->setCurrentText(QStringLiteral("18"));
            style->GetUnderlineBox()->setChecked(true);
            if (accept)
                style->Accept();
            else
                style->Reject();
        });
        dialog.GetFontButton()->click();
        EXPECT_EQ(driver.Seen(), 1);
        EXPECT_EQ(title, QStringLiteral("Font Style"));
        EXPECT_FALSE(colourShown);
        // The italic that was already set stays and underline joins it, while a cancelled font
        // dialog leaves the old text.
        EXPECT_EQ(dialog.GetStyleLabel()->text(), accept ? QStringLiteral("Liberation Serif, 18, Italic,Underline")
                                                         : QStringLiteral("Liberation Serif, 12, Italic"));
        // Calls the slot behind OK directly. The chosen font is read from the result mark only
        // after it.
        dialog.on_pushButton_SET_clicked();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.GetRefusal().toStdString();
        CScCodaMsg* result = dialog.GetResultCodaMsg();
        EXPECT_EQ(result->GetFontName(), CMString("Liberation Serif"));
        EXPECT_EQ(result->GetFontSize(), accept ? 18 : 12);
        EXPECT_EQ(result->GetFontStyle(), accept ? 6 : 2);
    }
}

TEST_F(CDlgCodaTest, OkRefusesWhatTheMarkCannotHoldAndSaysWhy)
{
    // Each row has one bad input and is otherwise good, so the message must name exactly that one.
    // 100 lies just past 99, 0 just below 1, and 11 just past the last of ten bars. The row with
    // target 11 uses kind 0, which shows that the target is checked for other kinds than Jump To
    // as well.
    struct Row
    {
        const char* name;
        int kind;
        QString label;
        QString count;
        QString target;
        QString said;
    } const rows[] = {
        {"count 100", CDlgCoda::kJumpTo, QString(), QStringLiteral("100"), QStringLiteral("5"),
         QStringLiteral("The repeat count must lie between 1 and 99.")},
        {"count not a number", CDlgCoda::kJumpTo, QString(), QStringLiteral("x"), QStringLiteral("5"),
         QStringLiteral("The repeat count must lie between 1 and 99.")},
        {"target 0", CDlgCoda::kJumpTo, QString(), QStringLiteral("1"), QStringLiteral("0"),
         QStringLiteral("The target bar must lie between 1 and 10.")},
        {"target past the end", 0, QString(), QStringLiteral("1"), QStringLiteral("11"),
         QStringLiteral("The target bar must lie between 1 and 10.")},
        {"no text and no sign", 0, QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("Please enter a text.")},
    };
    for (const Row& row : rows) {
        auto working = Working(false);
        // Kept to compare after the refusal, as the dialog works on this very mark.
        const int kindBefore = working->GetCodaKind();
        const int countBefore = working->GetCount();
        CDlgCoda dialog(nullptr, 10);
        dialog.SetCodaMsg(working.get());
        // The kind comes first because its click fills in a label and a sign of its own, which
        // would overwrite the row's text.
        dialog.GetKindButton(row.kind)->click();
        // A null label leaves the text that the kind proposed. The two blanks are not null, so
        // they replace it, and OK counts them as no text.
        if (!row.label.isNull())
            dialog.GetLabelEdit()->setText(row.label);
        dialog.GetCountEdit()->setText(row.count);
        dialog.GetTargetEdit()->setText(row.target);
        QString shown;
        // The message box is modal inside the click, so the driver must be ready beforehand. It
        // keeps the text and closes the box, which lets the click return.
        uitest::ModalDriver driver([&shown](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                shown = box->text();
            modal->close();
        });
        dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(shown, row.said) << row.name;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << row.name;
        // Nothing reaches the mark before the input is good.
        EXPECT_EQ(working->GetCodaKind(), kindBefore) << row.name;
        EXPECT_EQ(working->GetCount(), countBefore) << row.name;
    }
}

TEST_F(CDlgCodaTest, APlacedJumpToOpensAndClosesWithItsJumpSettings)
{
    auto working = Working(true);
    working->SetCodaKind(CDlgCoda::kJumpTo);
    // The text and the rule agree: this type spells only the count, here 4. The target 7 appears
    // nowhere in the text, yet it has to come back unchanged along with the rest.
    working->SetLabelStr(CMString(QStringLiteral("Stop at specified number of times(4)")));
    working->SetJumpType(1);
    working->SetCount(4);
    working->SetTargetMeas(7);
    working->SetRelatived(false);
    CDlgCoda dialog(nullptr, 10);
    dialog.SetCodaMsg(working.get());
    EXPECT_FALSE(dialog.IsNewMark());
    EXPECT_EQ(dialog.GetCountEdit()->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.GetTargetEdit()->text(), QStringLiteral("7"));
    EXPECT_FALSE(dialog.GetRelativeBox()->isChecked());
    // Nothing was edited, so OK must write back exactly what it loaded.
    dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(working->GetCodaKind(), CDlgCoda::kJumpTo);
    EXPECT_EQ(working->GetJumpType(), 1);
    EXPECT_EQ(working->GetCount(), 4);
    EXPECT_EQ(working->GetTargetMeas(), 7);
    EXPECT_FALSE(working->IsRelatived());
    EXPECT_EQ(QString(working->GetLabelStr()), QStringLiteral("Stop at specified number of times(4)"));
}

// A mark the recognition or the import placed sets only its kind, text and sign: its jump rule, which its
// kind does not use, is the new mark's, and OK takes the mark as it is.
TEST_F(CDlgCodaTest, APlacedMarkWithoutAJumpRuleIsAcceptedAsItIs)
{
    // The casts give the list one element type and make a failure print the kind as a number.
    for (const int kind : {int(CScCodaMsg::kToCoda), int(CScCodaMsg::kSegno), int(CScCodaMsg::kDaCapo)}) {
        SCOPED_TRACE(kind);
        auto working = Working(true);
        working->SetCodaKind(static_cast<unsigned char>(kind));
        working->SetLabelStr(CMString(QStringLiteral("To Coda")));
        CDlgCoda dialog(nullptr, 10);
        dialog.SetCodaMsg(working.get());
        ASSERT_FALSE(dialog.IsNewMark());
        QString shown;
        // No box is expected. Should one appear, the driver closes it and its text shows up in the
        // failed comparison, where otherwise the click would hang.
        uitest::ModalDriver driver([&shown](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                shown = box->text();
            modal->close();
        });
        dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(shown, QString());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(working->GetCodaKind(), kind);
    }
}

TEST_F(CDlgCodaTest, EachKindProposesItsTextAndSign)
{
    // The sign is a position in the sign list, where 0 stands for no sign.
    struct Row
    {
        int kind;
        const char* label;
        int sign;
    } const rows[] = {{0, "D.C. al Coda", 0}, {4, "Fine", 0}, {7, "Coda", 1}, {8, "To Coda", 1}, {9, "", 3}};
    // One dialog serves all rows, so each click must replace what the kind before it left behind.
    auto working = Working(false);
    CDlgCoda dialog(nullptr, 10);
    dialog.SetCodaMsg(working.get());
    for (const Row& row : rows) {
        // A leftover text that the proposal has to replace, even where the proposal is empty, as
        // for kind 9.
        dialog.GetLabelEdit()->setText(QStringLiteral("typed"));
        dialog.GetKindButton(row.kind)->click();
        EXPECT_EQ(dialog.GetLabelEdit()->text(), QLatin1String(row.label)) << row.kind;
        EXPECT_EQ(dialog.GetSignBox()->currentIndex(), row.sign) << row.kind;
        // The button for text before the sign is enabled exactly when there is a sign to stand
        // beside.
        EXPECT_EQ(dialog.GetBeforeTextButton()->isEnabled(), row.sign != 0) << row.kind;
    }
    // A segno needs no text: its sign is enough. A mark just placed starts from the first pass and bar,
    // so OK takes it as it stands.
    EXPECT_EQ(dialog.GetCountEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.GetTargetEdit()->text(), QStringLiteral("1"));
    // The last row left kind 9 chosen with an empty label. If OK refused it, the driver would
    // close the box and the result check would fail.
    uitest::ModalDriver driver([](QWidget* modal) { modal->close(); });
    dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(working->GetCodaKind(), 9);
    // Position 3 in the sign list comes back as symbol kind 3.
    EXPECT_EQ(working->GetSymbolKind(), 3);
}

// The sign list shows each sign as a picture one reads in the window's dark list: the ink fills most of the
// picture's height, dark on a light ground, and the three signs differ.
TEST_F(CDlgCodaTest, TheSignListShowsEachSignLargeAndDarkOnLight)
{
    CDlgCoda dialog(nullptr, 10);
    QComboBox* box = dialog.GetSignBox();
    // Four entries, of which the first has no sign, so the loop takes its pictures from 1 to 3.
    ASSERT_EQ(box->count(), 4);
    const QSize size = box->iconSize();
    QList<QImage> pictures;
    for (int item = 1; item <= 3; ++item) {
        const QImage image = box->itemIcon(item).pixmap(size).toImage();
        ASSERT_FALSE(image.isNull()) << item;
        // The start values lie the wrong way round on purpose: with no ink found, bottom stays at
        // -1 below top, and the check after the loops stops the test.
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 96) {
                    // Ink is a pixel more than half opaque and darker than 96 of 255, so pale
                    // edges from smoothing do not widen the measured height.
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, top) << item << ": no ink";
        // Counts the rows from the first inked one to the last, both included. The limit is
        // whole-number arithmetic: a picture 32 pixels high needs 32 * 6 / 10 = 19 rows.
        EXPECT_GE(bottom - top + 1, image.height() * 6 / 10) << item;
        // One corner stands for the ground. It must be nearly opaque as well as light, or the dark
        // list would show through.
        const QRgb corner = image.pixel(0, 0);
        EXPECT_TRUE(qAlpha(corner) > 200 && qGray(corner) > 200) << item << ": the ground is not light";
        pictures << image;
    }
    // All three pairs are compared, because two unequal neighbours would still let the first and
    // the last be the same.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_NE(pictures[1], pictures[2]);
}

} // namespace
