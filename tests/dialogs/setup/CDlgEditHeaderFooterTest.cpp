/*
 * Operates the dialog through its named widgets, as a user would, and checks what arrives in the
 * score. Edits stay in the dialog until OK, or a Yes to the save question, writes them as an undo
 * step and emits saved. The fixture gives footer 2 known values and empties the undo history, so
 * CanUndo() tells whether the dialog has written anything. A modal box blocks the click that opens
 * it, so the object that answers it has to be created before that click.
 */
#include "dialogs/setup/CDlgEditHeaderFooter.h"

#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/root/CScScore.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Looks a child up by type and object name. The name goes into the failure message, since a
// renamed widget in the form would otherwise be hard to trace.
template <typename T> T* Field(CDlgEditHeaderFooter& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void Click(CDlgEditHeaderFooter& dialog, QDialogButtonBox::StandardButton which)
{
    // Goes through the real button, so the dialog's own handling of OK and Cancel runs, including
    // the save question.
    Field<QDialogButtonBox>(dialog, "buttonBox")->button(which)->click();
}

// Answers the save question with the button given and records its text.
struct SaveQuestion
{
    // Must be alive during the click that opens the question: the callback runs inside that click
    // and closes the box, which lets the click return.
    explicit SaveQuestion(QMessageBox::StandardButton answer)
        : driver([this, answer](QWidget* modal) {
              auto* box = qobject_cast<QMessageBox*>(modal);
              ASSERT_NE(box, nullptr);
              text = box->text();
              box->button(answer)->click();
          })
    {
    }
    // Declared before the driver, so it is built first and destroyed last, and the callback can
    // write to it for as long as the driver exists.
    QString text;
    uitest::ModalDriver driver;
};

class CDlgEditHeaderFooterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This state is static and not part of the score, so it would carry over from one test to
        // the next; TearDown resets it as well.
        CScActionProcess::Reset();
        footer = score.GetFooter2();
        footer->SetText(CMString("Page #P"));
        footer->SetAlign(CScHeaderFooter::kAlignCenter);
        footer->SetTitlePageCount(1);
        footer->SetColor(CMColorRef(10, 20, 30), false); // none of the list's twelve
        // Comes after the setters, so that every test starts with nothing to undo.
        score.GetActionManager()->Reset();
    }
    void TearDown() override { CScActionProcess::Reset(); }

    CScScore score;
    CScHeaderFooter* footer = nullptr;
};

TEST_F(CDlgEditHeaderFooterTest, LoadsTheChosenTextAndWritesTheChangesAsOneUndoStep)
{
    CDlgEditHeaderFooter dialog(nullptr);
    dialog.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
    EXPECT_TRUE(Field<QToolButton>(dialog, "toolButtonFooter_2")->isChecked());
    EXPECT_EQ(Field<QLineEdit>(dialog, "lineEditText")->text(), QStringLiteral("Page #P"));
    EXPECT_TRUE(Field<QRadioButton>(dialog, "radioButtonAlignCenter")->isChecked());
    EXPECT_EQ(Field<QSpinBox>(dialog, "spinBoxCoverPages")->value(), 2) << "title pages plus one";
    EXPECT_EQ(Field<QComboBox>(dialog, "comboBoxFontColor")->currentIndex(), 12) << "Other...";
    // Filling the fields from the score must not count as a change by the user.
    EXPECT_FALSE(dialog.IsModified());
    dialog.grab().save(kit::OutputImagePath(QStringLiteral("CDlgEditHeaderFooter.png")));

    QSignalSpy saved(&dialog, &CDlgEditHeaderFooter::saved);
    Field<QLineEdit>(dialog, "lineEditText")->setText(QStringLiteral("- #P -"));
    // QLineEdit emits textEdited only for typing, not for setText(), so the signal is raised by
    // hand to stand for the user's edit.
    Field<QLineEdit>(dialog, "lineEditText")->textEdited(QStringLiteral("- #P -"));
    Field<QRadioButton>(dialog, "radioButtonAlignRight")->click();
    Field<QCheckBox>(dialog, "checkBoxBold")->click();
    Field<QSpinBox>(dialog, "spinBoxStartPage")->setValue(5);
    Field<QSpinBox>(dialog, "spinBoxFontSize")->setValue(20);
    // A combo box emits activated only when the user picks an entry, so this too is raised by
    // hand. Entry 6 is written as pure red, as the check of the colour below shows.
    Field<QComboBox>(dialog, "comboBoxFontColor")->activated(6);
    EXPECT_TRUE(dialog.IsModified());
    Click(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(saved.count(), 1);

    EXPECT_EQ(footer->GetText(), CMString("- #P -"));
    EXPECT_EQ(footer->GetAlign(), CScHeaderFooter::kAlignRight);
    EXPECT_TRUE(footer->GetFontText().bold());
    EXPECT_EQ(footer->GetFontSize(), 20);
    EXPECT_EQ(footer->GetColor(), CMColorRef(255, 0, 0));
    // Two cover pages: the first page carries nothing, the second shows the start number 5.
    EXPECT_FALSE(footer->IsShownOnPage(0));
    // Pages count from 0, so 1 is the second page. It shows the start number itself: the cover
    // page before it is not added to the 5.
    EXPECT_EQ(footer->ExpandText(1, QDateTime::currentDateTime()), CMString("- 5 -"));
    EXPECT_EQ(score.GetFooter1()->GetText(), CMString()) << "only the chosen text changes";

    // A single Undo has to bring back the text, alignment, font, start number and colour together.
    ASSERT_EQ(score.GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(footer->GetText(), CMString("Page #P"));
    EXPECT_EQ(footer->GetAlign(), CScHeaderFooter::kAlignCenter);
    EXPECT_FALSE(footer->GetFontText().bold());
    EXPECT_EQ(footer->GetStartPageNo(), 1);
    EXPECT_EQ(footer->GetColor(), CMColorRef(10, 20, 30));
    EXPECT_FALSE(score.GetActionManager()->CanUndo()) << "the whole change was one step";
}

TEST_F(CDlgEditHeaderFooterTest, NothingChangedWritesNothingAndAsksNothing)
{
    for (const auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        CDlgEditHeaderFooter dialog(nullptr);
        dialog.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
        QSignalSpy saved(&dialog, &CDlgEditHeaderFooter::saved);
        // Set to answer Yes on purpose: a question asked by mistake would be counted and would
        // also write, so the checks below would catch it twice over.
        SaveQuestion question(QMessageBox::Yes);
        Click(dialog, button);
        // Lets a question that is only queued appear before the count is taken.
        QApplication::processEvents();
        EXPECT_EQ(question.driver.Seen(), 0);
        EXPECT_EQ(saved.count(), 0);
        EXPECT_FALSE(score.GetActionManager()->CanUndo());
    }
}

// A family the font list does not hold (a file made where other fonts are installed) is kept by an OK that
// changed something else: the list shows one of its own entries, which the user did not choose.
TEST_F(CDlgEditHeaderFooterTest, AFamilyTheListLacksIsKeptWhenOtherFieldsChange)
{
    QFont font = footer->GetFontText();
    font.setFamily(QStringLiteral("Engraver Face Not Installed"));
    footer->SetFont(font);
    score.GetActionManager()->Reset();
    CDlgEditHeaderFooter dialog(nullptr);
    dialog.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
    // The font list cannot show the stored family and stands on some other entry. That difference
    // alone must not mark the dialog as modified.
    EXPECT_FALSE(dialog.IsModified());
    Field<QLineEdit>(dialog, "lineEditText")->setText(QStringLiteral("p. #P"));
    Field<QLineEdit>(dialog, "lineEditText")->textEdited(QStringLiteral("p. #P"));
    Click(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(footer->GetText(), CMString("p. #P"));
    EXPECT_EQ(footer->GetFontText().family(), QStringLiteral("Engraver Face Not Installed"));

    // A family chosen from the list is the one written.
    CDlgEditHeaderFooter again(nullptr);
    again.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
    auto* families = Field<QFontComboBox>(again, "fontComboBox");
    ASSERT_GT(families->count(), 1);
    // Setting the current index again would change nothing and emit nothing, so the other of the
    // first two entries is taken: from 1 it goes to 0, from any other to 1.
    families->setCurrentIndex(families->currentIndex() == 1 ? 0 : 1);
    const QString chosen = families->currentFont().family();
    EXPECT_TRUE(again.IsModified());
    Click(again, QDialogButtonBox::Ok);
    EXPECT_EQ(footer->GetFontText().family(), chosen);
}

TEST_F(CDlgEditHeaderFooterTest, SwitchingWithChangesAsksFirst)
{
    struct Case
    {
        const char* name;
        QMessageBox::StandardButton answer;
        const char* storedAfter; // footer 2's text after the answer
        const char* shownAfter;  // the line's text after the answer
        // Only Cancel leaves this true. The same flag also decides which identity the dialog must
        // report.
        bool ownButtonChecked;   // footer 2's button still checked
    };
    const Case cases[] = {
        {"Yes writes, then switches", QMessageBox::Yes, "changed", "", false},
        {"No discards, then switches", QMessageBox::No, "Page #P", "", false},
        {"Cancel keeps the edit and the button", QMessageBox::Cancel, "Page #P", "changed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Yes case stores the changed text in the footer, so each round has to put the old
        // text back.
        footer->SetText(CMString("Page #P"));
        CDlgEditHeaderFooter dialog(nullptr);
        dialog.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
        auto* line = Field<QLineEdit>(dialog, "lineEditText");
        line->setText(QStringLiteral("changed"));
        line->textEdited(line->text());
        {
            SaveQuestion question(c.answer);
            // Asks to switch to header 1, whose text is empty; this is why the line is expected to
            // be empty after Yes and after No.
            Field<QToolButton>(dialog, "toolButtonHeader_1")->click();
            EXPECT_EQ(question.driver.Seen(), 1);
            EXPECT_EQ(question.text, QStringLiteral("Do you want to save?\n"));
        }
        EXPECT_EQ(footer->GetText(), CMString(c.storedAfter));
        EXPECT_EQ(line->text(), QString::fromLatin1(c.shownAfter));
        EXPECT_EQ(Field<QToolButton>(dialog, "toolButtonFooter_2")->isChecked(), c.ownButtonChecked);
        // Footer 2 has the identity 4 and header 1 the identity 1.
        EXPECT_EQ(dialog.Identity(), c.ownButtonChecked ? 4 : 1);
    }

    // The text's own button after a change: No reloads it as stored.
    footer->SetText(CMString("Page #P"));
    CDlgEditHeaderFooter dialog(nullptr);
    dialog.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
    auto* line = Field<QLineEdit>(dialog, "lineEditText");
    line->setText(QStringLiteral("changed"));
    line->textEdited(line->text());
    SaveQuestion question(QMessageBox::No);
    // The button of the text already shown asks as well. No then throws the edit away and fills
    // the fields from the score again.
    Field<QToolButton>(dialog, "toolButtonFooter_2")->click();
    EXPECT_EQ(question.driver.Seen(), 1);
    EXPECT_EQ(line->text(), QStringLiteral("Page #P"));
    EXPECT_FALSE(dialog.IsModified());
}

TEST_F(CDlgEditHeaderFooterTest, ClosingWithChangesAsksAndYesWritesButClosesAsCancelled)
{
    CDlgEditHeaderFooter dialog(nullptr);
    dialog.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
    QSignalSpy saved(&dialog, &CDlgEditHeaderFooter::saved);
    Field<QCheckBox>(dialog, "checkBoxEvenOdd")->click();
    {
        SaveQuestion question(QMessageBox::Cancel);
        Click(dialog, QDialogButtonBox::Cancel);
        EXPECT_EQ(question.driver.Seen(), 1);
    }
    // The flag is still 0 in the score, and the edit survives in the dialog, which is why the
    // second Cancel below asks again.
    EXPECT_EQ(footer->GetFlipOddEven(), 0) << "Cancel in the question stays in the dialog";
    // A new object after the first has gone, so its count starts at zero and only one answer is in
    // force.
    SaveQuestion question(QMessageBox::Yes);
    // Unlike exec(), open() returns at once, so the test can go on to click Cancel.
    dialog.open();
    Click(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(question.driver.Seen(), 1);
    EXPECT_EQ(footer->GetFlipOddEven(), 1);
    EXPECT_EQ(saved.count(), 1);
    // The change was written and saved was emitted, yet the result is Rejected. A caller that has
    // to know about changes must listen to saved and not go by the result.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(CDlgEditHeaderFooterTest, FieldsGoAtTheEndAndACancelledColourChooserKeepsTheColour)
{
    CDlgEditHeaderFooter dialog(nullptr);
    dialog.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
    auto* line = Field<QLineEdit>(dialog, "lineEditText");
    // Puts the cursor at the front, so that a field inserted at the cursor would show up as a
    // wrong text.
    line->setCursorPosition(0);
    Field<QPushButton>(dialog, "pushButtonInsertDate")->click();
    Field<QPushButton>(dialog, "pushButtonInsertTime")->click();
    Field<QPushButton>(dialog, "pushButtonInsertPageNumber")->click();
    // The buttons add #D, #T and #P in the order of the clicks, each behind what is already there.
    EXPECT_EQ(line->text(), QStringLiteral("Page #P#D#T#P"));

    auto* colors = Field<QComboBox>(dialog, "comboBoxFontColor");
    colors->setCurrentIndex(12);
    // Created before the signal below, which returns only once the colour chooser has been closed.
    uitest::ModalDriver chooser([](QWidget* modal) {
        auto* colorDialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(colorDialog, nullptr);
        colorDialog->reject();
    });
    colors->activated(12);
    EXPECT_EQ(chooser.Seen(), 1);
    Click(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(footer->GetText(), CMString("Page #P#D#T#P"));
    // OK wrote the new text, but the rejected chooser left the stored colour as it was, not
    // replaced by a default or a list entry.
    EXPECT_EQ(footer->GetColor(), CMColorRef(10, 20, 30));
}

} // namespace
