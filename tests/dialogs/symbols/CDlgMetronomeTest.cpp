// The tempo mark dialog over a mark of a score: the tempo entered in another note value plays at the same
// speed, the field holds tempos to 350, a mark must show a word or a symbol, words are kept also while
// hidden, and only OK changes the dialog's copy, never the mark it was given.
#include "dialogs/symbols/CDlgMetronome.h"

#include "dialogs/symbols/CDlgFontStyle.h"
#include "dialogs/symbols/CDlgMetronome_Preview.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Each test opens the dialog on a mark that the fixture owns, changes controls, and compares three
// things: what the controls show, the dialog's result and the untouched mark. The mark starts at
// 120 quarters with the visible word Allegro.
class CDlgMetronomeTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        mark = std::make_unique<CScTempoMsg>(score->GetStaffAt(0)->GetBarAt(1)->GetSuperGuideBar());
        mark->SetPlayValue(120);
        mark->SetLabel(CMString("Allegro"));
        mark->SetLabelVisible(true);
    }
    void TearDown() override
    {
        // The mark was built on a column of the score, so it is released while the score still
        // exists.
        mark.reset();
        score.reset();
    }

    std::unique_ptr<CScScore> score;
    std::unique_ptr<CScTempoMsg> mark;
};

TEST_F(CDlgMetronomeTest, AnEighthUnitShowsTwiceTheTempoAndOkStoresItInQuarters)
{
    // The stored unit of 5 does not decide how the dialog opens: the unit box starts at index 2,
    // the quarter, whatever the preference says.
    CDlgPreference_General::SetState_PlaySet_NoteUnit(5);
    CDlgMetronome dialog;
    dialog.SetTempoMsg(mark.get());
    EXPECT_EQ(dialog.GetEntryUnitBox()->currentIndex(), 2);
    EXPECT_EQ(dialog.GetTempoSpin()->value(), 120);
    // Index 3 is the eighth. 120 quarters a minute are 240 eighths, so the spin box, the text
    // after the equals sign and the beat note all follow the unit.
    dialog.GetEntryUnitBox()->setCurrentIndex(3);
    EXPECT_EQ(dialog.GetTempoSpin()->value(), 240);
    EXPECT_EQ(dialog.GetValueTextEdit()->text(), QStringLiteral("240"));
    EXPECT_EQ(dialog.GetBeatNoteBox()->currentIndex(), 3);
    dialog.Accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    CScTempoMsg* result = dialog.GetResultTempoMsg();
    ASSERT_NE(result, nullptr);
    // The play value is converted back to quarters, 240 / 2 = 120, while the printed text and the
    // beat note stay in eighths. The mark therefore reads differently but sounds at the same
    // speed.
    EXPECT_EQ(result->GetPlayValue(), 120);
    EXPECT_EQ(result->GetTempoValueString(), CMString("240"));
    EXPECT_EQ(result->GetPlayNoteType(), 3);
    EXPECT_EQ(result->GetLabel(), CMString("Allegro"));
    // No unit is chosen after OK, so the property page counts in quarters again.
    EXPECT_EQ(CDlgPreference_General::GetState_PlaySet_NoteUnit(), 0);
    // The mark given is the caller's to change.
    EXPECT_EQ(mark->GetPlayNoteType(), 2);
    EXPECT_EQ(mark->GetTempoValueString(), CMString("120"));
}

TEST_F(CDlgMetronomeTest, ControlsChangedBeforeTheSetUpLeaveTheConstructedValues)
{
    CDlgMetronome dialog;
    // Before a mark is given nothing a control shows is taken over.
    dialog.GetTempoSpin()->setValue(200);
    dialog.GetBracketsBox()->setChecked(false);
    dialog.GetWordShownBox()->setChecked(true);
    dialog.GetEntryUnitBox()->setCurrentIndex(4);
    // Setting up without a mark refills the controls from the constructed values, so the 200, the
    // unit at index 4 and the changed boxes are all dropped. The symbol is shown and the word is
    // not.
    dialog.SetTempoMsg(nullptr);
    EXPECT_EQ(dialog.GetTempoSpin()->value(), 120);
    EXPECT_EQ(dialog.GetValueTextEdit()->text(), QStringLiteral("120"));
    EXPECT_EQ(dialog.GetEntryUnitBox()->currentIndex(), 2);
    EXPECT_EQ(dialog.GetBeatNoteBox()->currentIndex(), 2);
    EXPECT_TRUE(dialog.GetBracketsBox()->isChecked());
    EXPECT_TRUE(dialog.GetSymbolShownBox()->isChecked());
    EXPECT_FALSE(dialog.GetWordShownBox()->isChecked());
    EXPECT_EQ(dialog.GetWordStyleLabel()->text(), QStringLiteral("Arial, 14, Regular"));
}

// The limit is applied by the handler of the value change, not by the spin box's own range, which
// lets 400 through when signals are blocked. The text field is corrected in the same go.
TEST_F(CDlgMetronomeTest, ATempoAbove350IsHeldAt350AtOnce)
{
    CDlgMetronome dialog;
    dialog.SetTempoMsg(mark.get());
    dialog.GetTempoSpin()->setValue(400);
    EXPECT_EQ(dialog.GetTempoSpin()->value(), 350);
    EXPECT_EQ(dialog.GetValueTextEdit()->text(), QStringLiteral("350"));
    dialog.Accept();
    EXPECT_EQ(dialog.GetResultTempoMsg()->GetPlayValue(), 350);
}

TEST_F(CDlgMetronomeTest, TheNumberAfterTheEqualsSignIsTypedThereAndATempoNumberIsTheTempo)
{
    // A text that is a number sets the tempo as well, one that is not leaves the tempo at 120 and
    // is kept as typed, and a number above the limit is held at 350 in both places. Typing 96
    // passes through 9, which is below the lowest tempo, and must still end at 96.
    const struct
    {
        const char* pszTyped;
        int nTempo;      // the tempo the dialog then shows and OK stores (quarters)
        const char* pszText; // the mark's text after "="
    } cases[] = {
        {"96", 96, "96"},
        {"ca. 90", 120, "ca. 90"},
        {"400", 350, "350"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        CDlgMetronome dialog;
        dialog.SetTempoMsg(mark.get());
        // The field can take the keyboard focus only in a window that is shown.
        dialog.show();
        QLineEdit* pField = dialog.GetValueTextEdit();
        ASSERT_TRUE(pField->isEnabled()) << "the symbol shows a number after \"=\": the field takes a click";
        EXPECT_FALSE(pField->isReadOnly());
        pField->setFocus();
        // The field opens with 120 in it. Selecting it all makes the typed keys replace that text
        // instead of adding to it.
        pField->selectAll();
        QTest::keyClicks(pField, QString::fromLatin1(c.pszTyped));
        dialog.Accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetResultTempoMsg()->GetPlayValue(), c.nTempo);
        EXPECT_EQ(dialog.GetResultTempoMsg()->GetTempoValueString(), CMString(c.pszText));
    }
}

TEST_F(CDlgMetronomeTest, TheNumberFieldIsClosedWhileTheSymbolShowsASecondNoteOrNothing)
{
    CDlgMetronome dialog;
    dialog.SetTempoMsg(mark.get());
    // The radio buttons are found by object name. Renaming them in the form makes the lookup
    // return null, and the assertion below then stops the test before the clicks.
    auto* pSecondNote = dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_Kiho_DispMode0"));
    auto* pNumber = dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_Kiho_DispMode1"));
    ASSERT_TRUE(pSecondNote && pNumber);
    pSecondNote->click();
    EXPECT_FALSE(dialog.GetValueTextEdit()->isEnabled());
    pNumber->click();
    EXPECT_TRUE(dialog.GetValueTextEdit()->isEnabled());
    // Hiding the symbol closes the field even though the number is still the chosen display.
    dialog.GetSymbolShownBox()->click();
    EXPECT_FALSE(dialog.GetValueTextEdit()->isEnabled());
}

TEST_F(CDlgMetronomeTest, ATempoOutOfRangeAtOkIsSaidAndTheDialogStaysOpen)
{
    CDlgMetronome dialog;
    dialog.SetTempoMsg(mark.get());
    {
        // A number the field's own handler never saw, as a field left half-typed.
        const QSignalBlocker quiet(dialog.GetTempoSpin());
        // With signals blocked the handler cannot bring the value down to 350, so 400 is still in
        // the box when OK checks the range.
        dialog.GetTempoSpin()->setValue(400);
    }
    uitest::BoxSeen seen;
    uitest::ModalDriver driver([&seen](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // The box is recorded while it is open, because its title and text are compared only
            // after Accept has returned.
            seen = uitest::Record(box);
            box->accept();
        }
    });
    dialog.Accept();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(seen.title, QStringLiteral("Warning"));
    EXPECT_EQ(seen.text, QStringLiteral("Tempo is out of range 20-350 (bpm)."));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The refused 400 has not reached the dialog's copy, which still holds the tempo of the mark.
    EXPECT_EQ(dialog.GetResultTempoMsg()->GetPlayValue(), 120);
}

TEST_F(CDlgMetronomeTest, OkNeedsAWordOrASymbolShown)
{
    CDlgMetronome dialog;
    dialog.SetTempoMsg(mark.get());
    ASSERT_TRUE(dialog.GetOkButton()->isEnabled());
    // Word and symbol both start shown. Hiding the word leaves the symbol, which is enough; hiding
    // the symbol too leaves nothing to print and disables OK; bringing back the word alone enables
    // it again.
    dialog.GetWordShownBox()->click();
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
    dialog.GetSymbolShownBox()->click();
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    dialog.GetWordShownBox()->click();
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
}

TEST_F(CDlgMetronomeTest, AHiddenWordKeepsItsText)
{
    // The first case opens on a word already hidden and touches nothing, the second hides a shown
    // word in the dialog. Both must end hidden with the text intact.
    struct Case
    {
        bool shownBefore;
        bool untick;
    } const cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        mark->SetLabelVisible(c.shownBefore);
        CDlgMetronome dialog;
        dialog.SetTempoMsg(mark.get());
        EXPECT_EQ(dialog.GetWordBox()->currentText(), QStringLiteral("Allegro"));
        if (c.untick)
            dialog.GetWordShownBox()->click();
        dialog.Accept();
        EXPECT_FALSE(dialog.GetResultTempoMsg()->IsLabelVisible());
        EXPECT_EQ(dialog.GetResultTempoMsg()->GetLabel(), CMString("Allegro")) << c.shownBefore;
    }
}

TEST_F(CDlgMetronomeTest, AWordDifferingInCaseTakesTheListsSpellingAndAnotherStaysAsTyped)
{
    // A null typed text leaves the word box alone, so the first case shows that the stored
    // spelling is replaced merely by opening and pressing OK. The second begins with a word from
    // the list and must not be cut back to it.
    struct Case
    {
        const char* stored;
        const char* typed;
        const char* result;
    } const cases[] = {
        {"allegro", nullptr, "Allegro"},
        {"Allegro", "Allegro ma non troppo", "Allegro ma non troppo"},
    };
    for (const Case& c : cases) {
        mark->SetLabel(CMString(c.stored));
        CDlgMetronome dialog;
        dialog.SetTempoMsg(mark.get());
        if (c.typed)
            dialog.GetWordBox()->setEditText(QString::fromLatin1(c.typed));
        dialog.Accept();
        EXPECT_EQ(dialog.GetResultTempoMsg()->GetLabel(), CMString(c.result)) << c.stored;
    }
}

TEST_F(CDlgMetronomeTest, AMarkOpensWithItsOwnBeatAndTextCountedInQuarters)
{
    // Beat note, text and tempo disagree on purpose: the text says 80 and the mark plays at 90. If
    // opening derived one of them from another, the checks below would show it.
    mark->SetPlayNoteType(6);
    mark->SetTempoValueString(CMString("ca. 80"));
    mark->SetPlayValue(90);
    CDlgMetronome dialog;
    dialog.SetTempoMsg(mark.get());
    EXPECT_EQ(dialog.GetBeatNoteBox()->currentIndex(), 6);
    EXPECT_EQ(dialog.GetValueTextEdit()->text(), QStringLiteral("ca. 80"));
    EXPECT_EQ(dialog.GetEntryUnitBox()->currentIndex(), 2);
    EXPECT_EQ(dialog.GetTempoSpin()->value(), 90);
    // Opening is no edit: OK gives back what the mark had.
    dialog.Accept();
    EXPECT_EQ(dialog.GetResultTempoMsg()->GetPlayNoteType(), 6);
    EXPECT_EQ(dialog.GetResultTempoMsg()->GetTempoValueString(), CMString("ca. 80"));
    EXPECT_EQ(dialog.GetResultTempoMsg()->GetPlayValue(), 90);
}

TEST_F(CDlgMetronomeTest, CancelLeavesThePreferenceAlone)
{
    CDlgPreference_General::SetState_PlaySet_NoteUnit(4);
    CDlgMetronome dialog;
    dialog.SetTempoMsg(mark.get());
    // The same change followed by OK would reset the preference to 0. After Cancel it must still
    // be 4.
    dialog.GetEntryUnitBox()->setCurrentIndex(3);
    dialog.Reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(CDlgPreference_General::GetState_PlaySet_NoteUnit(), 4);
    EXPECT_EQ(mark->GetPlayNoteType(), 2);
}

TEST_F(CDlgMetronomeTest, TheStyleButtonChangesTheWordFontOnlyWhenItsDialogIsAccepted)
{
    mark->SetFontName(CMString("Arial"));
    mark->SetFontSize(14);
    mark->SetFontStyle(0);
    // Both rounds start from the same mark with style 0, which works because the dialog edits a
    // copy and the round before has left the mark as it was.
    for (bool accept : {false, true}) {
        CDlgMetronome dialog;
        dialog.SetTempoMsg(mark.get());
        EXPECT_EQ(dialog.GetWordStyleLabel()->text(), QStringLiteral("Arial, 14, Regular"));
        QString title;
        uitest::ModalDriver driver([&title, accept](QWidget* modal) {
            auto* style = qobject_cast<CDlgFontStyle*>(modal);
            // Any other modal is closed without setting the title, so the title check after the
            // click fails instead of the test hanging.
            if (!style) {
                modal->close();
                return;
            }
            title = style->windowTitle();
            style->GetBoldBox()->setChecked(true);
            if (accept)
                style->Accept();
            else
                style->Reject();
        });
        dialog.GetWordStyleButton()->click();
        EXPECT_EQ(title, QStringLiteral("Font Style"));
        dialog.Accept();
        // Bold is bit 1 of the style. It reaches the result only when the inner dialog was
        // accepted, although the box was ticked in both rounds.
        EXPECT_EQ(dialog.GetResultTempoMsg()->GetFontStyle(), accept ? 1 : 0);
        if (accept) {
            EXPECT_TRUE(dialog.GetWordStyleLabel()->text().endsWith(QStringLiteral(", 14, Bold")));
        }
    }
}

TEST_F(CDlgMetronomeTest, ThePreviewDrawsTheMark)
{
    CDlgMetronome dialog;
    dialog.SetTempoMsg(mark.get());
    dialog.resize(dialog.size());
    // Grabbing renders the preview into a pixmap, so the dialog need not be shown.
    const QImage image = dialog.GetPreview()->grab().toImage();
    // Counts the pixels with a grey value under 96. More than 40 of them mean that notes and text
    // were drawn, without tying the test to a font or an exact position.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    EXPECT_GT(dark, 40);
    // Nothing is drawn without a mark.
    CDlgMetronome empty;
    empty.SetTempoMsg(nullptr);
    EXPECT_EQ(empty.GetResultTempoMsg(), nullptr);
    EXPECT_EQ(empty.GetPreview()->GetTempoMsg(), nullptr);
}

} // namespace
