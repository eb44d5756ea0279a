// The modal edit dialogs the main window runs on its score: the tuplet dialog (from the menu on the
// selection, from a double click on one tuplet, or on every tuplet), the staff names, the page deletion and
// the two systems windows. Each accepted change is one undo step
// and marks the project changed; a cancel changes nothing, not even the tuplet defaults.
#include "WindowFixture.h"

#include "dialogs/bars/CDlgDeletePage.h"
#include "dialogs/bars/CDlgShowStaffNames.h"
#include "dialogs/symbols/CDlgTuplet.h"
#include "dialogs/symbols/CDlgTuplet_Preview.h"
#include "dialogs/systems/CDlgSystemEditor.h"
#include "dialogs/systems/CDlgSystemManager.h"
#include "editor/CFrameView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>

namespace {

using windowtest::WindowTest;

// Fixture for the dialog tests: a window in notation mode showing a fresh two-staff score. The
// fixture owns the score and the frame view only shows it, so the view has to let go before the
// score is freed. Tests act inside a dialog through a ModalDriver callback, then check the score,
// the undo position and the saved flag once the dialog is gone.
class ToolDialogsTest : public WindowTest
{
protected:
    // The window is built first, because the later steps call into it. An ASSERT that fails here
    // only returns from this function, so derived fixtures test HasFatalFailure() before they go
    // on.
    void SetUp() override
    {
        Build();
        // Taken by value: the dialog's OK writes into the shared object behind this pointer. The
        // copy serves both to restore it in TearDown and as the reference for "the defaults did
        // not change".
        m_defaults = *ScPreferenceStates::Get()->GetTupletDefInfo();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    }

    // The tuplet defaults outlive a single test, so they are put back first, whether or not a
    // window was built. Then the dialogs close before the view drops the document, since a manager
    // or editor still open reads that score. The score itself is freed later, with the fixture
    // object.
    void TearDown() override
    {
        *ScPreferenceStates::Get()->GetTupletDefInfo() = m_defaults;
        if (m_pWindow) {
            Window().closeAllDialogs(-1);
            Window().GetFrameView()->DeleteDocument();
        }
        WindowTest::TearDown();
    }

    // Bars are counted from 0 and taken from the first staff, the flute.
    CScBar* Bar(int index) { return m_pScore->GetStaffAt(0)->GetBarAt(index); }

    // Three quarter chords at the start of the bar, voice 1.
    QVector<CScObject*> AddQuarters(CScBar* pBar)
    {
        // The chords are returned in time order, so first() and last() are the two ends a tuplet
        // over them must have. They are added straight to the bar, and a second call on the same
        // bar would put three more chords at the same times.
        QVector<CScObject*> chords;
        for (int i = 0; i < 3; ++i) {
            auto* pChord = new CScStem(pBar);
            // A quarter is 480 ticks, so the chords start at 0, 480 and 960.
            pChord->SetTimePosition(i * 480);
            pChord->SetNoteDuration(3, 0);
            pChord->SetVoice(1);
            pBar->AddSubObject(pChord);
            auto* pHead = new CScNoteHead(pChord);
            pHead->SetDiat(4);
            // The key is computed from the same staff step the head was just given, so that pitch
            // and drawn position agree.
            pHead->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(4, 0)));
            pHead->UpdatePosY(false, false, false);
            pChord->InsertNoteHead(pHead);
            // Runs after the head is inserted, so that the stem is laid out for a chord that has
            // its note.
            pChord->UpdateStemLayout();
            chords.append(pChord);
        }
        return chords;
    }

    // Selects chords or a tuplet object alike. To mean a whole tuplet it is enough to pass its
    // first and last note, as several tests do.
    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* pObject : objects)
            array.Add(pObject);
        m_pScore->GetSelect()->SelectObjects(1, &array, false);
    }

    // Looks only in the first part, where Bar() puts the notes. The list can hold other kinds of
    // objects, which the cast drops, and entries marked deleted are skipped, so a tuplet taken
    // back by an undo does not count. The order is that of the list.
    QVector<CScTuplet*> Tuplets()
    {
        QVector<CScTuplet*> found;
        CScObjectList* pList = m_pScore->GetPartList()->GetPartAt(0)->GetMultiNodeList();
        for (CScObject* pSub = pList->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
            if (auto* pTuplet = qobject_cast<CScTuplet*>(pSub); pTuplet && !pTuplet->IsDeleted())
                found.append(pTuplet);
        }
        return found;
    }

    // A triplet over the three chords of the bar, made through the dialog on the selection.
    CScTuplet* MakeTriplet(CScBar* pBar)
    {
        // Reports failure by returning null, because gtest's ASSERT macros cannot be used in a
        // function that returns a value; callers assert on the pointer. It goes through the real
        // dialog, so it also moves the undo position and stores defaults. Tests therefore take
        // their baselines after calling it.
        Select(AddQuarters(pBar));
        const int nBefore = Tuplets().size();
        // The driver has to exist before the action is triggered: the dialog is modal, so the
        // trigger does not return until the callback has closed it.
        uitest::ModalDriver driver([](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgTuplet*>(pModal);
            pDialog->StandardButton()->click();
            pDialog->StandardBox()->setCurrentIndex(1);
            pDialog->on_pushButton_OK_clicked();
        });
        Action("actionChangeTuplet")->trigger();
        // With nothing selected, the next trigger of the action does not apply to these notes. The
        // tests that open the dialog on no selection depend on this.
        m_pScore->GetSelect()->ClearSelection(false);
        QVector<CScTuplet*> tuplets = Tuplets();
        // Only a growth by exactly one counts as success. Taking last() relies on a new tuplet
        // standing at the end of the part's list.
        return tuplets.size() == nBefore + 1 ? tuplets.last() : nullptr;
    }

    // The place in the undo history. Tests compare it with an earlier value: one more means the
    // change was a single undo step, the same value means that nothing was recorded.
    int Position() { return m_pScore->GetActionManager()->GetPosition(); }

    CScTupletDefInfo m_defaults;
    // Sole owner of the score. One test resets it in mid-test, after the view has dropped the
    // document, to see how an open manager copes.
    std::unique_ptr<CScScore> m_pScore;
};

// Runs the dialog twice on one selection, first cancelled and then accepted. The order matters:
// the second half also shows that the cancelled run left the selection usable, and nPosition
// serves both halves.
TEST_F(ToolDialogsTest, TheTupletDialogMakesATupletOverTheSelectionInOneUndoStepAndCancelChangesNothing)
{
    const QVector<CScObject*> chords = AddQuarters(Bar(0));
    Select(chords);
    const int nPosition = Position();
    // The flag is static, and building the score may have touched it. Setting it to saved here
    // means that a later "not saved" can only come from the dialog.
    VorlisWindow::SetSaved(true);
    {
        uitest::ModalDriver driver([](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgTuplet*>(pModal);
            ASSERT_NE(pDialog, nullptr);
            // The choice and the number are changed before the cancel on purpose; rejecting an
            // untouched dialog would not show that its values are thrown away.
            pDialog->OtherButton()->click();
            pDialog->FirstNumberBox()->setValue(7);
            pDialog->reject();
        });
        Action("actionChangeTuplet")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_TRUE(Tuplets().isEmpty());
    EXPECT_EQ(Position(), nPosition);
    EXPECT_TRUE(VorlisWindow::IsSaved());
    // Compared with the copy from SetUp. Had the dialog written its boxes on cancel, this would
    // read 7.
    EXPECT_EQ(ScPreferenceStates::Get()->GetTupletDefInfo()->GetNoneStandardTupletValue1(),
              m_defaults.GetNoneStandardTupletValue1());

    {
        uitest::ModalDriver driver([](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgTuplet*>(pModal);
            ASSERT_NE(pDialog, nullptr);
            pDialog->StandardButton()->click();
            pDialog->StandardBox()->setCurrentIndex(1); // Triplet
            // This choice is looked for in two places below, on the new tuplet and in the stored
            // defaults, because OK writes both.
            pDialog->SecondNumberVisibleBox()->setChecked(true);
            pDialog->on_pushButton_OK_clicked();
        });
        Action("actionChangeTuplet")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    }
    QVector<CScTuplet*> tuplets = Tuplets();
    ASSERT_EQ(tuplets.size(), 1);
    // Compares pointers, so the tuplet must end on the very chords that were selected, not on
    // equal ones.
    EXPECT_EQ(tuplets[0]->GetFirstNote(), chords.first());
    EXPECT_EQ(tuplets[0]->GetLastNote(), chords.last());
    // A triplet is stored as 3:2, three notes in the time of two.
    EXPECT_EQ(tuplets[0]->GetKindA(), 3);
    EXPECT_EQ(tuplets[0]->GetKindB(), 2);
    EXPECT_TRUE(tuplets[0]->IsViewTwoNumber());
    EXPECT_EQ(Position(), nPosition + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    // The choices stay as the defaults of the next tuplet.
    EXPECT_TRUE(ScPreferenceStates::Get()->GetTupletDefInfo()->IsSecondNumVisible());

    m_pScore->Undo();
    EXPECT_TRUE(Tuplets().isEmpty());
    // The undo must also clear the link on the chord's side. An empty tuplet list alone would not
    // show a chord that still counts itself as part of one.
    EXPECT_EQ(static_cast<CScStem*>(chords[0])->GetTupletCount(), 0);
}

// A double click on a tuplet reaches the window through the score's editor host: the dialog shows that
// tuplet and changes it alone.
TEST_F(ToolDialogsTest, ADoubleClickedTupletOpensTheDialogOnItAndOnlyItChanges)
{
    CScTuplet* pFirst = MakeTriplet(Bar(0));
    CScTuplet* pSecond = MakeTriplet(Bar(1));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    const int nPosition = Position();
    VorlisWindow::SetSaved(true);
    // Read inside the callback and checked after it, because the dialog is gone once
    // OpenTupletDialog returns.
    int nShownFirst = 0;
    int nShownSecond = 0;
    bool bShownStandard = false;
    {
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgTuplet*>(pModal);
            ASSERT_NE(pDialog, nullptr);
            nShownFirst = pDialog->FirstNumberBox()->value();
            nShownSecond = pDialog->SecondNumberBox()->value();
            bShownStandard = pDialog->StandardButton()->isChecked();
            pDialog->StandardBox()->setCurrentIndex(4); // Sextuplet, 6:4
            // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the
            // test sends it by hand to act like a real choice in the list.
            pDialog->StandardBox()->activated(4);
            pDialog->BracketBox()->setCurrentIndex(0);
            pDialog->UserTextBox()->setChecked(true);
            // The text differs from both numbers of the chosen 6:4, so the checks below can tell
            // the label from the ratio.
            pDialog->UserTextEdit()->setText(QStringLiteral("5"));
            pDialog->on_pushButton_OK_clicked();
        });
        // Nothing is selected at this point; the tuplet to edit is handed over directly, as after
        // a double click.
        ScEditorHost::Get()->OpenTupletDialog(pSecond);
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_EQ(nShownFirst, 3);
    EXPECT_EQ(nShownSecond, 2);
    EXPECT_TRUE(bShownStandard);
    EXPECT_EQ(pSecond->GetKindA(), 6);
    EXPECT_EQ(pSecond->GetKindB(), 4);
    // The user text is only what is shown: the ratio stays 6:4 while the label reads "5".
    EXPECT_EQ(pSecond->GetUserText(), CMString("5"));
    EXPECT_EQ(pSecond->GetBraceDispType(), 0);
    EXPECT_EQ(pFirst->GetKindA(), 3);
    EXPECT_TRUE(pFirst->GetUserText().IsEmpty());
    // Kind, bracket and text all changed, yet the history moves by one, so a single undo brings
    // back 3:2 and the empty text.
    EXPECT_EQ(Position(), nPosition + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    m_pScore->Undo();
    EXPECT_EQ(pSecond->GetKindA(), 3);
    EXPECT_EQ(pSecond->GetKindB(), 2);
    EXPECT_TRUE(pSecond->GetUserText().IsEmpty());
}

// The dialog is opened with no selection and without a given tuplet, so only the "all tuplets" box
// tells it what to change. The tuplets sit in bars 0 and 2, with a bar without one between them.
TEST_F(ToolDialogsTest, ApplyToAllTupletsChangesEveryTupletOfTheScoreInOneUndoStep)
{
    CScTuplet* pFirst = MakeTriplet(Bar(0));
    CScTuplet* pSecond = MakeTriplet(Bar(2));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // Guards the test itself: if the second number already showed, the checks after OK would pass
    // without any change.
    ASSERT_FALSE(pFirst->IsViewTwoNumber());
    const int nPosition = Position();
    {
        uitest::ModalDriver driver([](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgTuplet*>(pModal);
            ASSERT_NE(pDialog, nullptr);
            pDialog->SecondNumberVisibleBox()->setChecked(true);
            pDialog->AllTupletsBox()->setChecked(true);
            pDialog->on_pushButton_OK_clicked();
        });
        Action("actionChangeTuplet")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    }
    // The count is checked too, so that applying to all tuplets cannot pass by adding or replacing
    // some.
    EXPECT_EQ(Tuplets().size(), 2);
    EXPECT_TRUE(pFirst->IsViewTwoNumber());
    EXPECT_TRUE(pSecond->IsViewTwoNumber());
    EXPECT_EQ(Position(), nPosition + 1);
    m_pScore->Undo();
    EXPECT_FALSE(pFirst->IsViewTwoNumber());
    EXPECT_FALSE(pSecond->IsViewTwoNumber());
}

// Opens the dialog without a modal loop, so that its state can be read and a picture taken. For a
// 3:2 tuplet the kind list is active and the number boxes are locked, since the kind decides the
// numbers.
TEST_F(ToolDialogsTest, TheTupletDialogOnATuplet)
{
    CScTuplet* pTuplet = MakeTriplet(Bar(0));
    ASSERT_NE(pTuplet, nullptr);
    CDlgTuplet dialog(&Window());
    dialog.Init(m_pScore.get(), pTuplet);
    dialog.show();
    // Lets the pending layout and paint events run, so that the grabbed picture shows the finished
    // dialog.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.StandardBox()->isEnabled());
    EXPECT_FALSE(dialog.FirstNumberBox()->isEnabled());
    EXPECT_EQ(dialog.StandardBox()->currentText(), QStringLiteral("Triplet"));
    EXPECT_TRUE(dialog.grab().save(kit::OutputImagePath(QStringLiteral("tool-dialogs-tuplet.png"))));
}

// The user text replaces the number: once asked for, the field opens with its text selected, so that what
// the user types replaces it, whether asked for by the check box or by a tuplet that already carries a text.
TEST_F(ToolDialogsTest, TheTupletUserTextFieldOpensWithItsTextSelected)
{
    CScTuplet* pTuplet = MakeTriplet(Bar(0));
    ASSERT_NE(pTuplet, nullptr);
    {
        // This dialog is never shown, so no widget in it holds the real keyboard focus.
        // focusWidget() still names the child that was last given focus within the dialog, which
        // is what the checks need.
        CDlgTuplet dialog(&Window());
        dialog.Init(m_pScore.get(), pTuplet);
        ASSERT_FALSE(dialog.UserTextBox()->isChecked());
        EXPECT_FALSE(dialog.UserTextEdit()->isEnabled());
        // Text is put in while the field is still locked, so that ticking the box has something to
        // select.
        dialog.UserTextEdit()->setText(QStringLiteral("12"));
        dialog.UserTextBox()->setChecked(true);
        EXPECT_TRUE(dialog.UserTextEdit()->isEnabled());
        EXPECT_EQ(dialog.focusWidget(), dialog.UserTextEdit());
        EXPECT_EQ(dialog.UserTextEdit()->selectedText(), QStringLiteral("12"));
        dialog.UserTextBox()->setChecked(false);
        EXPECT_FALSE(dialog.UserTextEdit()->isEnabled());
    }
    // Set directly on the tuplet, without the dialog, so the second dialog meets a tuplet that
    // already carries a text and must open the field from Init alone.
    pTuplet->SetUserText(CMString("5"));
    CDlgTuplet dialog(&Window());
    dialog.Init(m_pScore.get(), pTuplet);
    EXPECT_TRUE(dialog.UserTextBox()->isChecked());
    EXPECT_EQ(dialog.focusWidget(), dialog.UserTextEdit());
    EXPECT_EQ(dialog.UserTextEdit()->selectedText(), QStringLiteral("5"));
}

// "Other" hands the first number box the focus; back on "Default", the numbers of the kind the kind box
// shows return to the number boxes, and OK gives the tuplet that kind.
TEST_F(ToolDialogsTest, BackOnADefaultTupletKindItsNumbersReturnToTheNumberBoxes)
{
    // Starts on a 3:2 tuplet, goes to "Other", enters 7 and 5, then returns to the kind list. The
    // typed numbers must give way to those of the chosen kind.
    CScTuplet* pTuplet = MakeTriplet(Bar(0));
    ASSERT_NE(pTuplet, nullptr);
    CDlgTuplet dialog(&Window());
    dialog.Init(m_pScore.get(), pTuplet);
    dialog.OtherButton()->click();
    EXPECT_TRUE(dialog.FirstNumberBox()->isEnabled());
    EXPECT_FALSE(dialog.StandardBox()->isEnabled());
    EXPECT_EQ(dialog.focusWidget(), dialog.FirstNumberBox());
    dialog.FirstNumberBox()->setValue(7);
    dialog.SecondNumberBox()->setValue(5);
    // The same length as the triplet's, so the bar takes it.
    dialog.StandardBox()->setCurrentIndex(4); // Sextuplet, 6:4
    // Up to here the number boxes hold 7 and 5, while the kind list already stands on 6:4. This
    // click is what copies the kind's numbers over them.
    dialog.StandardButton()->click();
    EXPECT_EQ(dialog.FirstNumberBox()->value(), 6);
    EXPECT_EQ(dialog.SecondNumberBox()->value(), 4);
    EXPECT_FALSE(dialog.FirstNumberBox()->isEnabled());
    // The new kind fits because the length stays the same: three quarters at 3:2 last 3 x 2/3 = 2
    // quarters, and at 6:4 they last 3 x 4/6 = 2 quarters.
    dialog.on_pushButton_OK_clicked();
    EXPECT_EQ(pTuplet->GetKindA(), 6);
    EXPECT_EQ(pTuplet->GetKindB(), 4);
}

// Defaults from an older preferences file may hold numbers the number boxes cannot show; they show and are
// stored again within 1..99, and a later change of one number keeps the other as shown.
TEST_F(ToolDialogsTest, TupletDefaultsOutOfRangeShowAndAreStoredClamped)
{
    // This is the live object and not a copy, so reading it after OK shows what the dialog stored.
    CScTupletDefInfo* pDefaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    // Type 1 stands for "Other", as the checked button below confirms; with it the dialog starts
    // from the two free numbers instead of a listed kind.
    pDefaults->SetTupletType(1);
    // One number lies below the allowed range and one above it, so both ends are covered: 0
    // becomes 1 and 150 becomes 99.
    pDefaults->SetNoneStandardTupletValue(0, 150);
    {
        CDlgTuplet dialog(&Window());
        // With no tuplet given, Init fills the dialog from the stored defaults.
        dialog.Init(m_pScore.get(), nullptr);
        EXPECT_TRUE(dialog.OtherButton()->isChecked());
        EXPECT_EQ(dialog.FirstNumberBox()->value(), 1);
        EXPECT_EQ(dialog.SecondNumberBox()->value(), 99);
        // Neither a selection nor a tuplet is involved here. OK still stores the numbers as shown,
        // which repairs the stored values.
        dialog.on_pushButton_OK_clicked();
    }
    EXPECT_EQ(pDefaults->GetNoneStandardTupletValue1(), 1);
    EXPECT_EQ(pDefaults->GetNoneStandardTupletValue2(), 99);

    CDlgTuplet dialog(&Window());
    dialog.Init(m_pScore.get(), nullptr);
    // Only the first number is touched. The second must be stored as 99, the value on show, and
    // not fall back to the earlier 150.
    dialog.FirstNumberBox()->setValue(5);
    dialog.on_pushButton_OK_clicked();
    EXPECT_EQ(pDefaults->GetNoneStandardTupletValue1(), 5);
    EXPECT_EQ(pDefaults->GetNoneStandardTupletValue2(), 99);
}

// "Other" numbers on a double-clicked tuplet go to it alone and become the defaults of the next one.
TEST_F(ToolDialogsTest, OtherNumbersOnADoubleClickedTripletChangeItAloneAndStayTheDefaults)
{
    // A whole note in the other staff fills the bar: a tuplet may grow as long as its bar is.
    auto* pWhole = new CScStem(m_pScore->GetStaffAt(1)->GetBarAt(0));
    // Duration 1 is a whole note, 1920 ticks against 480 for a quarter. The triplet takes 3 x 480
    // x 2/3 = 960 ticks and at 5:4 it would take 3 x 480 x 4/5 = 1152. Without this note the bar
    // would be too short and the dialog would refuse the ratio.
    pWhole->SetNoteDuration(1, 0);
    pWhole->SetVoice(1);
    m_pScore->GetStaffAt(1)->GetBarAt(0)->AddSubObject(pWhole);
    auto* pHead = new CScNoteHead(pWhole);
    pHead->SetDiat(4);
    pWhole->InsertNoteHead(pHead);
    // The first triplet shares its bar with the whole note and is the one that grows. The second,
    // in the next bar, is there to show that it is left alone.
    CScTuplet* pFirst = MakeTriplet(Bar(0));
    CScTuplet* pSecond = MakeTriplet(Bar(1));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    QString shownKind;
    bool bShownStandard = false;
    {
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgTuplet*>(pModal);
            ASSERT_NE(pDialog, nullptr);
            // Both values are read before "Other" is clicked, because they describe how the dialog
            // opened.
            bShownStandard = pDialog->StandardButton()->isChecked();
            shownKind = pDialog->StandardBox()->currentText();
            pDialog->OtherButton()->click();
            EXPECT_TRUE(pDialog->FirstNumberBox()->isEnabled());
            EXPECT_FALSE(pDialog->StandardBox()->isEnabled());
            pDialog->FirstNumberBox()->setValue(5);
            pDialog->SecondNumberBox()->setValue(4);
            pDialog->on_pushButton_OK_clicked();
        });
        ScEditorHost::Get()->OpenTupletDialog(pFirst);
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_TRUE(bShownStandard);
    EXPECT_EQ(shownKind, QStringLiteral("Triplet"));
    EXPECT_EQ(pFirst->GetKindA(), 5);
    EXPECT_EQ(pFirst->GetKindB(), 4);
    EXPECT_EQ(pSecond->GetKindA(), 3);
    EXPECT_EQ(pSecond->GetKindB(), 2);
    const CScTupletDefInfo* pDefaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    // The type is stored along with the numbers, so the next dialog opens on "Other" and not on
    // the kind list.
    EXPECT_EQ(pDefaults->GetTupletType(), 1);
    EXPECT_EQ(pDefaults->GetNoneStandardTupletValue1(), 5);
    EXPECT_EQ(pDefaults->GetNoneStandardTupletValue2(), 4);
}

// A ratio that would make a tuplet's notes outgrow their bar is refused where the user chose it: the dialog
// says why and stays open, and neither the score, its history nor the defaults change.
TEST_F(ToolDialogsTest, ARatioThatOverfillsTheBarIsRefusedWithAMessageAndTheDialogStaysOpen)
{
    // Alone in its bar, the triplet of quarters fills it: 3 quarters at 5:4 would sound longer than it.
    CScTuplet* pTuplet = MakeTriplet(Bar(0));
    // The triplet's three quarters take 960 ticks at 3:2, and nothing else makes the bar longer.
    // At 5:4 they would need 1152, which is 192 too many.
    ASSERT_NE(pTuplet, nullptr);
    // The four lambdas reach the same dialog by different routes: a given tuplet, its end notes,
    // the tuplet object itself, and no selection at all. The refusal has to hold on each of them.
    const auto openOnTuplet = [&] { ScEditorHost::Get()->OpenTupletDialog(pTuplet); };
    const auto openOnSelection = [&] {
        Select({pTuplet->GetFirstNote(), pTuplet->GetLastNote()});
        Action("actionChangeTuplet")->trigger();
    };
    const auto openOnSelectedTuplet = [&] {
        Select({pTuplet});
        Action("actionChangeTuplet")->trigger();
    };
    // Relies on the selection being empty, which the end of each loop pass takes care of.
    const auto openOnNothing = [&] { Action("actionChangeTuplet")->trigger(); };
    // One way to open the dialog. The text goes into the failure trace, and allTuplets tells the
    // callback whether to tick the box that widens the change to the whole score.
    struct Case
    {
        const char* what;
        std::function<void()> open;
        bool allTuplets;
    };
    const Case cases[] = {
        {"on the double-clicked tuplet", openOnTuplet, false},
        {"on its selected notes", openOnSelection, false},
        {"on the tuplet selected", openOnSelectedTuplet, false},
        {"on all tuplets", openOnNothing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The baselines are taken afresh in each pass, so a failure in one case does not spill
        // into the next.
        const int nPosition = Position();
        const CScTupletDefInfo defaultsBefore = *ScPreferenceStates::Get()->GetTupletDefInfo();
        VorlisWindow::SetSaved(true);
        int nBoxes = 0;
        QString message;
        bool bStillOpen = false;
        bool bStillFive = false;
        {
            uitest::ModalDriver driver([&](QWidget* pModal) {
                auto* pDialog = qobject_cast<CDlgTuplet*>(pModal);
                ASSERT_NE(pDialog, nullptr);
                pDialog->OtherButton()->click();
                pDialog->FirstNumberBox()->setValue(5);
                pDialog->SecondNumberBox()->setValue(4);
                pDialog->AllTupletsBox()->setChecked(c.allTuplets);
                {
                    // The refusal is a message over the dialog, answered while OK is still being handled.
                    uitest::ModalDriver boxDriver([&](QWidget* pInner) {
                        // Counts any modal window, message box or not, so an unexpected second
                        // window shows up in the count. It is closed in either case; otherwise the
                        // OK handler below would never return.
                        ++nBoxes;
                        if (auto* pBox = qobject_cast<QMessageBox*>(pInner))
                            message = pBox->text();
                        pInner->close();
                    });
                    // Must run while the inner driver is alive. The handler shows its message in a
                    // nested modal loop and comes back only when that has been closed.
                    pDialog->on_pushButton_OK_clicked();
                }
                // Back from the message: the choices are still there to mend.
                bStillOpen = pDialog->isVisible() && pDialog->result() != QDialog::Accepted;
                bStillFive = pDialog->FirstNumberBox()->value() == 5;
                // The refusal leaves the dialog open, so it has to be closed here, or the call
                // that opened it would not return.
                pDialog->reject();
            });
            c.open();
            // Still 1 although two modal windows appeared: the message box was taken by the inner
            // driver and counts there.
            EXPECT_EQ(driver.Seen(), 1);
        }
        EXPECT_EQ(nBoxes, 1);
        // The message has to name the refused ratio, not just say that something is wrong.
        EXPECT_TRUE(message.contains(QStringLiteral("5:4"))) << message.toStdString();
        EXPECT_TRUE(bStillOpen);
        EXPECT_TRUE(bStillFive);
        EXPECT_EQ(pTuplet->GetKindA(), 3);
        EXPECT_EQ(pTuplet->GetKindB(), 2);
        EXPECT_EQ(Position(), nPosition) << "no undo step";
        EXPECT_TRUE(VorlisWindow::IsSaved());
        EXPECT_EQ(ScPreferenceStates::Get()->GetTupletDefInfo()->GetTupletType(), defaultsBefore.GetTupletType());
        EXPECT_EQ(ScPreferenceStates::Get()->GetTupletDefInfo()->GetNoneStandardTupletValue1(),
                  defaultsBefore.GetNoneStandardTupletValue1());
        // The second and third cases leave a selection behind. The last case needs none, so it is
        // cleared after each pass.
        m_pScore->GetSelect()->ClearSelection(false);
    }
}

// OK on notes that already carry a tuplet changes that tuplet; the tuplet button's toggle takes tuplets off,
// the dialog never does.
TEST_F(ToolDialogsTest, OkOnSelectedTupletNotesChangesTheirTupletInOneStepAndKeepsIt)
{
    CScTuplet* pTuplet = MakeTriplet(Bar(0));
    ASSERT_NE(pTuplet, nullptr);
    // The end notes are remembered from before the change, to show later that the tuplet still
    // spans the same ones.
    CScBaseNote* pFirstNote = pTuplet->GetFirstNote();
    CScBaseNote* pLastNote = pTuplet->GetLastNote();
    ASSERT_NE(pFirstNote, nullptr);
    Select({pFirstNote, pLastNote});
    const int nPosition = Position();
    const int nBracketBefore = pTuplet->GetBraceDispType();
    // Picks an index that is sure to differ from the present one: 1 becomes 0, anything else
    // becomes 1. Otherwise the bracket check could pass without a change.
    const int nBracket = nBracketBefore == 1 ? 0 : 1;
    {
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgTuplet*>(pModal);
            ASSERT_NE(pDialog, nullptr);
            pDialog->SecondNumberVisibleBox()->setChecked(true);
            pDialog->BracketBox()->setCurrentIndex(nBracket);
            pDialog->on_pushButton_OK_clicked();
        });
        Action("actionChangeTuplet")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    }
    ASSERT_EQ(Tuplets().size(), 1);
    // It must be the same object: the dialog edits the tuplet in place and does not delete it and
    // build another.
    EXPECT_EQ(Tuplets()[0], pTuplet);
    EXPECT_FALSE(pTuplet->IsDeleted());
    EXPECT_EQ(pTuplet->GetFirstNote(), pFirstNote);
    EXPECT_EQ(pTuplet->GetLastNote(), pLastNote);
    EXPECT_TRUE(pTuplet->IsViewTwoNumber());
    EXPECT_EQ(pTuplet->GetBraceDispType(), nBracket);
    EXPECT_EQ(Position(), nPosition + 1);
    m_pScore->Undo();
    EXPECT_FALSE(pTuplet->IsViewTwoNumber());
    // Both settings were changed in one step, so the single undo has to bring back the bracket as
    // well as the hidden second number.
    EXPECT_EQ(pTuplet->GetBraceDispType(), nBracketBefore);
}

// The preview draws a scratch tuplet of the choices: above the staff picture, or below it toward the note
// heads; a hidden tuplet draws nothing.
TEST_F(ToolDialogsTest, TheTupletPreviewDrawsTheChoicesAboveOrTowardTheNoteHeads)
{
    // The choices are judged by pixels: a picture with the tuplet hidden is the ground, and
    // whatever differs from it in a later picture is the tuplet.
    CDlgTuplet dialog(&Window());
    dialog.Init(m_pScore.get(), nullptr);
    dialog.show();
    QApplication::processEvents();
    ASSERT_NE(dialog.Preview(), nullptr);
    auto shot = [&] {
        // Changing a box only schedules a repaint, so events run before the grab. Both pictures
        // are brought to one pixel format, or the comparison could differ where the colours do
        // not.
        QApplication::processEvents();
        return dialog.Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    dialog.VisibleBox()->setChecked(false);
    const QImage ground = shot();
    // The mean row of the pixels the tuplet changes; -1 when it changes none.
    auto inkRow = [&](const QImage& image) {
        // Averages the row numbers of the differing pixels with integer division. For example,
        // changes in rows 10, 10 and 13 give 33 / 3 = 11. The ground is read at the same
        // coordinates, so both pictures must have the same size.
        long long sum = 0;
        long long count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != ground.pixel(x, y)) {
                    sum += y;
                    ++count;
                }
            }
        }
        return count ? static_cast<int>(sum / count) : -1;
    };
    dialog.VisibleBox()->setChecked(true);
    dialog.BracketBox()->setCurrentIndex(0);
    const int above = inkRow(shot());
    dialog.NoteHeadSideBox()->setChecked(true);
    const QImage below = shot();
    const int belowRow = inkRow(below);
    EXPECT_TRUE(below.save(kit::OutputImagePath(QStringLiteral("tuplet-preview-below.png"))));
    // Checked before the comparison with the middle row: a result of -1, meaning that nothing was
    // drawn, would otherwise pass as "above".
    ASSERT_GE(above, 0);
    ASSERT_GE(belowRow, 0);
    EXPECT_LT(above, ground.height() / 2);
    EXPECT_GT(belowRow, ground.height() / 2);
    // Hiding the tuplet again must give the ground picture back pixel for pixel, which shows that
    // nothing of the earlier drawing stays behind.
    dialog.VisibleBox()->setChecked(false);
    EXPECT_EQ(inkRow(shot()), -1);
}

// The two staves with their names: "Flute" / "Fl." and "Oboe" / "Ob.".
class StaffNamesTest : public ToolDialogsTest
{
protected:
    // Adds names to the plain score: the staffs get part IDs 1 and 2, and one name each at index
    // 0. A name at index 1 exists only once later systems are to show one.
    void SetUp() override
    {
        ToolDialogsTest::SetUp();
        // A failed ASSERT in the base SetUp does not stop this function by itself, and the score
        // used below might then be missing.
        if (HasFatalFailure())
            return;
        // Staff IDs are the part IDs, numbered from 1 as a new score numbers them.
        for (int i = 0; i < 2; ++i)
            m_pScore->GetPartList()->GetPartAt(i)->SetPartID(static_cast<short>(i + 1));
        Staff(0)->AddStaffName(CMString("Flute"), CMString(), CMString(), CMString(), 2, 0, CMString("Fl."),
                               0);
        Staff(1)->AddStaffName(CMString("Oboe"), CMString(), CMString(), CMString(), 2, 0, CMString("Ob."),
                               0);
    }

    CScStaff* Staff(int index) { return m_pScore->GetStaffAt(index); }

    // Chooses "Custom..." in a row's abbreviation list, types the text and ends the typing.
    static void TypeAbbreviation(QComboBox* pBox, const QString& text)
    {
        // Plays a user typing into one row's list. Choosing "Custom..." must turn the box into an
        // empty text field; if that entry were missing, findText would give -1 and the next check
        // would fail. The asserts leave only this helper, so the calling test goes on. Ending the
        // typing sends two signals, yet tests expect one undo step from it.
        ASSERT_NE(pBox, nullptr);
        pBox->setCurrentIndex(pBox->findText(QStringLiteral("Custom...")));
        ASSERT_TRUE(pBox->isEditable());
        ASSERT_NE(pBox->lineEdit(), nullptr);
        EXPECT_TRUE(pBox->lineEdit()->text().isEmpty());
        QTest::keyClicks(pBox->lineEdit(), text);
        // What Return in the shown dialog's line does; a key event here would reach the window's shortcuts.
        emit pBox->lineEdit()->returnPressed();
        emit pBox->lineEdit()->editingFinished();
    }
    static QStringList Offered(QComboBox* pBox)
    {
        // Keeps the order of the list, because one test relies on "Custom..." being its last
        // entry.
        QStringList texts;
        for (int i = 0; i < pBox->count(); ++i)
            texts << pBox->itemText(i);
        return texts;
    }
    static QString Line1(CScStaff* pStaff, int index)
    {
        // Gives a marker text in place of a missing name, so a test can compare index 1 before and
        // after a change even when no second name exists.
        CScStaffNameMsg* pName = pStaff->GetStaffNameAt(index);
        return pName ? QString(pName->GetStringLine1()) : QStringLiteral("<none>");
    }
};

TEST_F(StaffNamesTest, TheDialogListsTheStavesAndATypedNameIsOneUndoStep)
{
    // Built directly on the score and never shown or accepted: edits in the table reach the score
    // as they are made, without OK.
    CDlgShowStaffNames dialog(&Window(), m_pScore.get());
    QTableWidget* pTable = dialog.Table();
    ASSERT_EQ(pTable->rowCount(), 2);
    EXPECT_EQ(pTable->item(0, CDlgShowStaffNames::kColumnId)->text(), QStringLiteral("1"));
    EXPECT_EQ(pTable->item(1, CDlgShowStaffNames::kColumnInstrument)->text(), QStringLiteral("Oboe"));
    EXPECT_EQ(pTable->item(0, CDlgShowStaffNames::kColumnName)->text(), QStringLiteral("Flute"));
    ASSERT_NE(dialog.AbbreviationBox(1), nullptr);
    EXPECT_EQ(dialog.AbbreviationBox(1)->currentText(), QStringLiteral("Ob."));
    // isVisible() would be false for any child of a dialog that is not shown. isVisibleTo() tells
    // whether the child would appear once the dialog does.
    EXPECT_FALSE(dialog.ConflictText()->isVisibleTo(&dialog));

    const int nPosition = Position();
    pTable->item(0, CDlgShowStaffNames::kColumnName)->setText(QStringLiteral("Flute in G"));
    // The words go to separate lines: "Flute in G" becomes "Flute", "in" and "G".
    EXPECT_EQ(Line1(Staff(0), 0), QStringLiteral("Flute"));
    EXPECT_EQ(QString(Staff(0)->GetStaffNameAt(0)->GetStringLine2()), QStringLiteral("in"));
    EXPECT_EQ(QString(Staff(0)->GetStaffNameAt(0)->GetStringLine3()), QStringLiteral("G"));
    EXPECT_EQ(Position(), nPosition + 1);
    m_pScore->Undo();
    EXPECT_EQ(QString(Staff(0)->GetStaffNameAt(0)->GetFullName(0)), QStringLiteral("Flute"));
}

// A typed name comes back as typed: its words are the lines, shown joined by a blank, and words past the
// fourth line stay on it.
TEST_F(StaffNamesTest, ATypedNameReadsBackAsTyped)
{
    // The second name has five words for four lines: "Flute", "in", "G", and "major key" together
    // on the last. The first name has fewer words than lines.
    const QString typed[] = {QStringLiteral("Violin I"), QStringLiteral("Flute in G major key")};
    for (const QString& name : typed) {
        {
            // The dialog is destroyed before the name is read again, so the text below comes from
            // the score and not from a table cell that still holds what was typed.
            CDlgShowStaffNames dialog(&Window(), m_pScore.get());
            dialog.Table()->item(0, CDlgShowStaffNames::kColumnName)->setText(name);
        }
        CDlgShowStaffNames again(&Window(), m_pScore.get());
        EXPECT_EQ(again.Table()->item(0, CDlgShowStaffNames::kColumnName)->text(), name);
        EXPECT_EQ(QString(Staff(0)->GetDisplayName()), name);
    }
    // Refers to the last name of the loop, whose fourth and fifth words share the line.
    EXPECT_EQ(QString(Staff(0)->GetStaffNameAt(0)->GetStringLine4()), QStringLiteral("major key"));
}

TEST_F(StaffNamesTest, AnAbbreviationSharedByTwoInstrumentsIsReportedAndSignalled)
{
    CDlgShowStaffNames dialog(&Window(), m_pScore.get());
    // The spy has to be connected before the typing, since it records only the signals sent after
    // it was made.
    QSignalSpy changed(&dialog, &CDlgShowStaffNames::instrumentAbbreviationChanged);
    const int nPosition = Position();
    TypeAbbreviation(dialog.AbbreviationBox(1), QStringLiteral("Fl."));
    EXPECT_EQ(QString(Staff(1)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Fl."));
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the instrument's ID, not the row, so a listener can find the staffs
    // concerned by itself.
    EXPECT_EQ(changed.at(0).at(0).toInt(), Staff(1)->GetPart()->GetInstrumentID());
    EXPECT_EQ(Position(), nPosition + 1);
    EXPECT_TRUE(dialog.ConflictText()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.ConflictText()->toPlainText(),
              QStringLiteral("CONFLICT - Abbreviation 'Fl.' is used for multiple instruments"));
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(kit::OutputImagePath(QStringLiteral("tool-dialogs-staff-names.png"))));
    // The undo acts on the score alone. The dialog is not told, and its conflict text is out of
    // date until something makes it look again.
    m_pScore->Undo();
    EXPECT_EQ(QString(Staff(1)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Ob."));
    // The undo took the conflict away behind the dialog's back: a click on any cell shows it gone.
    QTableWidget* pTable = dialog.Table();
    const QRect cell = pTable->visualItemRect(pTable->item(0, CDlgShowStaffNames::kColumnId));
    // visualItemRect gives viewport coordinates, so the click goes to the viewport. Sent to the
    // table itself, the same point would be off by the size of the headers.
    QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_FALSE(dialog.ConflictText()->isVisibleTo(&dialog));
}

// Each row's abbreviation list offers the score's typed abbreviations and "Custom..." to type a new one: a
// new text is kept with the score (also after an undo) and applied as one undo step, a blank one changes
// nothing, and a list showing an abbreviation two instruments share is framed red.
TEST_F(StaffNamesTest, TheAbbreviationListTakesACustomTextOnceAndKeepsItOnOffer)
{
    // Starts from a known list of one suggestion, so the exact comparisons below cannot be upset
    // by what a new score brings along.
    m_pScore->ClearStaffNameSuggestions();
    m_pScore->AddStaffNameSuggestion(QStringLiteral("Picc."));
    CDlgShowStaffNames dialog(&Window(), m_pScore.get());
    // The pointers are kept for the whole test, which therefore also expects the rows' boxes to
    // stay the same objects while abbreviations change.
    QComboBox* pFlute = dialog.AbbreviationBox(0);
    QComboBox* pOboe = dialog.AbbreviationBox(1);
    ASSERT_NE(pFlute, nullptr);
    ASSERT_NE(pOboe, nullptr);
    EXPECT_EQ(pOboe->currentText(), QStringLiteral("Ob."));
    EXPECT_TRUE(Offered(pOboe).contains(QStringLiteral("Picc.")));
    EXPECT_EQ(Offered(pOboe).last(), QStringLiteral("Custom..."));
    EXPECT_EQ(Offered(pOboe).count(QStringLiteral("Ob.")), 1) << "the staff's own abbreviation, once";
    EXPECT_FALSE(pOboe->isEditable());
    const int nPosition = Position();

    // Blanks alone count as no text: the box goes back to its former abbreviation, and neither the
    // history nor the suggestions grow.
    TypeAbbreviation(pOboe, QStringLiteral("   "));
    EXPECT_FALSE(pOboe->isEditable());
    EXPECT_EQ(pOboe->currentText(), QStringLiteral("Ob."));
    EXPECT_EQ(QString(Staff(1)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Ob."));
    EXPECT_EQ(Position(), nPosition);
    EXPECT_EQ(m_pScore->GetStaffNameSuggestions(), QStringList({QStringLiteral("Picc.")}));

    // The blanks around the text are cut off, so " Hb. " is stored, shown and offered as "Hb.".
    TypeAbbreviation(pOboe, QStringLiteral(" Hb. "));
    EXPECT_FALSE(pOboe->isEditable());
    EXPECT_EQ(pOboe->currentText(), QStringLiteral("Hb."));
    EXPECT_EQ(QString(Staff(1)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Hb."));
    EXPECT_EQ(Position(), nPosition + 1);
    EXPECT_EQ(m_pScore->GetStaffNameSuggestions(), QStringList({QStringLiteral("Picc."), QStringLiteral("Hb.")}));
    // Typing a text that is already on offer must not list it twice.
    TypeAbbreviation(pOboe, QStringLiteral("Hb."));
    EXPECT_EQ(m_pScore->GetStaffNameSuggestions().count(QStringLiteral("Hb.")), 1);

    // An offered text is applied when chosen; a text two instruments share frames both lists red.
    EXPECT_EQ(pFlute->findText(QStringLiteral("Hb.")), -1) << "other rows offer it when the dialog opens again";
    // Choosing an offered entry takes effect at once, like typed text, without any further
    // confirmation.
    pOboe->setCurrentIndex(pOboe->findText(QStringLiteral("Picc.")));
    EXPECT_EQ(QString(Staff(1)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Picc."));
    TypeAbbreviation(pFlute, QStringLiteral("Picc."));
    EXPECT_EQ(QString(Staff(0)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Picc."));
    // Only this fragment is looked for, so the box's style sheet may hold more than the frame.
    const QString red = QStringLiteral("border: 1px solid rgb(255, 0, 0);");
    EXPECT_TRUE(pFlute->styleSheet().contains(red));
    EXPECT_TRUE(pOboe->styleSheet().contains(red));
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(kit::OutputImagePath(QStringLiteral("tool-dialogs-staff-names-custom.png"))));

    // Goes back by position rather than by a fixed number of undos, so the test does not depend on
    // how many steps the edits above made.
    while (Position() > nPosition)
        m_pScore->Undo();
    EXPECT_EQ(QString(Staff(1)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Ob."));
    EXPECT_EQ(QString(Staff(0)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Fl."));
    // The suggestions are not part of the undo history, so "Hb." is still there although no staff
    // uses it any more. A newly opened dialog then offers it in the flute's row too.
    EXPECT_TRUE(m_pScore->GetStaffNameSuggestions().contains(QStringLiteral("Hb.")));
    CDlgShowStaffNames again(&Window(), m_pScore.get());
    EXPECT_TRUE(Offered(again.AbbreviationBox(0)).contains(QStringLiteral("Hb.")));
    EXPECT_FALSE(again.AbbreviationBox(0)->styleSheet().contains(red));
}

// Later systems show the full names or the abbreviations; each box is one undo step and clears the other.
TEST_F(StaffNamesTest, TheShowBoxesSetWhatLaterSystemsShowInOneUndoStepEach)
{
    CDlgShowStaffNames dialog(&Window(), m_pScore.get());
    const int nPosition = Position();
    // Remembered before the first change, because the three undos at the end must bring back
    // exactly this value.
    const unsigned char nShown = m_pScore->GetHeadView()->GetShowStaffName();
    dialog.ShowAbbreviationsBox()->setChecked(true);
    // The head setting reads 3 for abbreviations on later systems and 1 after both boxes are
    // cleared. On the names themselves, the extra mode reads 2 for abbreviations, 1 for full names
    // and 0 for none.
    EXPECT_EQ(m_pScore->GetHeadView()->GetShowStaffName(), 3);
    // Index 1 is the name for later systems. It appears when a box is ticked and takes its text
    // from the first name's full form or abbreviation.
    EXPECT_EQ(Line1(Staff(0), 1), QStringLiteral("Fl."));
    EXPECT_EQ(Line1(Staff(1), 1), QStringLiteral("Ob."));
    EXPECT_EQ(Staff(0)->GetStaffNameAt(0)->GetExtraNameMode(), 2);
    EXPECT_EQ(Position(), nPosition + 1);

    dialog.ShowNamesBox()->setChecked(true);
    EXPECT_FALSE(dialog.ShowAbbreviationsBox()->isChecked());
    EXPECT_EQ(Line1(Staff(0), 1), QStringLiteral("Flute"));
    EXPECT_EQ(Staff(1)->GetStaffNameAt(1)->GetExtraNameMode(), 1);
    // Ticking one box also clears the other, but the pair is still one step, so the total is two
    // and not three.
    EXPECT_EQ(Position(), nPosition + 2);

    dialog.ShowNamesBox()->setChecked(false);
    EXPECT_EQ(m_pScore->GetHeadView()->GetShowStaffName(), 1);
    // Clearing the last box removes the extra name altogether instead of leaving an empty one
    // behind.
    EXPECT_EQ(Staff(0)->GetStaffNameCount(), 1);
    EXPECT_EQ(Staff(0)->GetStaffNameAt(0)->GetExtraNameMode(), 0);

    // One undo for each of the three box changes, taken back in reverse order.
    m_pScore->Undo();
    m_pScore->Undo();
    m_pScore->Undo();
    EXPECT_EQ(m_pScore->GetHeadView()->GetShowStaffName(), nShown);
    EXPECT_EQ(Staff(0)->GetStaffNameCount(), 1);
    EXPECT_EQ(Staff(0)->GetStaffNameAt(0)->GetExtraNameMode(), 0);
}

TEST_F(StaffNamesTest, TheWindowsCommandRunsTheDialogOnTheFramesScore)
{
    const QString before = Line1(Staff(0), 1);
    // Cancel comes first, so that the OK pass starts from an untouched score. The other way round,
    // the name would already be there and the cancel would show nothing.
    for (const bool bOk : {false, true}) {
        int nRows = 0;
        const int nPosition = Position();
        {
            uitest::ModalDriver driver([&](QWidget* pModal) {
                auto* pDialog = qobject_cast<CDlgShowStaffNames*>(pModal);
                ASSERT_NE(pDialog, nullptr);
                nRows = pDialog->Table()->rowCount();
                pDialog->ShowAbbreviationsBox()->setChecked(true);
                if (bOk)
                    pDialog->accept();
                else
                    pDialog->reject();
            });
            Action("actionShow_Staff_Names")->trigger();
            EXPECT_EQ(driver.Seen(), 1);
        }
        EXPECT_EQ(nRows, 2);
        // OK keeps what was done in the dialog as one step; Cancel takes it back.
        EXPECT_EQ(Line1(Staff(0), 1), bOk ? QStringLiteral("Fl.") : before) << bOk;
        // The dialog writes to the score while it is open, so a cancel has to undo that again. The
        // position is back where it was, and after OK it is one further.
        EXPECT_EQ(Position(), nPosition + (bOk ? 1 : 0)) << bOk;
    }
}

// The count box of a one-page score offers that page, but the score keeps it: no score is left without a
// page.
TEST_F(ToolDialogsTest, TheOnlyPageStays)
{
    ASSERT_EQ(m_pScore->GetPageCount(), 1);
    const int nBars = m_pScore->GetBarCount();
    const int nPosition = Position();
    CDlgDeletePage dialog(&Window());
    dialog.SetScore(m_pScore.get());
    EXPECT_EQ(dialog.PagesBox()->maximum(), 1);
    // OK is accepted and closes the dialog, but nothing is deleted and no undo step is made. The
    // page count, the bar count and the position all have to show this.
    dialog.OnCmd_OkClicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_pScore->GetPageCount(), 1);
    EXPECT_EQ(m_pScore->GetBarCount(), nBars);
    EXPECT_EQ(Position(), nPosition);
}

// The manager is one window at a time; its conflicts button runs the staff names, whose abbreviation change
// the manager takes at once.
TEST_F(StaffNamesTest, TheSystemManagerOffersTheSharedAbbreviationsAndFollowsTheirFix)
{
    // Written directly to the name, with no undo step, so that the conflict already exists when
    // the manager opens.
    Staff(1)->GetStaffNameAt(0)->SetAbbrevName(CMString("Fl."));
    Action("actionSystem_Manager")->trigger();
    // The window deletes itself after it is closed. A QPointer turns null when that happens, so
    // the test can check it without touching a dead object.
    QPointer<CDlgSystemManager> pManager = Window().GetSystemManager();
    ASSERT_NE(pManager, nullptr);
    EXPECT_TRUE(pManager->isVisible());
    QTreeWidget* pTree = pManager->Tree();
    ASSERT_EQ(pTree->topLevelItemCount(), m_pScore->GetPageCount());
    // The tree goes from page to system to staff, so the staff rows are children of the first
    // page's first system.
    QTreeWidgetItem* pSystem = pTree->topLevelItem(0)->child(0);
    ASSERT_NE(pSystem, nullptr);
    ASSERT_EQ(pSystem->childCount(), 2);
    EXPECT_EQ(pSystem->child(1)->text(0), QStringLiteral("[ID 2] Oboe"));
    EXPECT_EQ(pManager->ConflictsButton()->text(), QStringLiteral("Fix Abbreviations Conflicts"));
    Action("actionSystem_Manager")->trigger();
    EXPECT_EQ(Window().GetSystemManager(), pManager.data())
        << "a second press brings the same window forward";
    EXPECT_TRUE(
        pManager->grab().save(kit::OutputImagePath(QStringLiteral("tool-dialogs-system-manager.png"))));

    {
        uitest::ModalDriver driver([](QWidget* pModal) {
            auto* pNames = qobject_cast<CDlgShowStaffNames*>(pModal);
            ASSERT_NE(pNames, nullptr);
            // Giving the oboe its own abbreviation again ends the conflict. The manager's button
            // must change its caption because of this edit, without being opened anew.
            TypeAbbreviation(pNames->AbbreviationBox(1), QStringLiteral("Ob."));
            pNames->accept();
        });
        pManager->ConflictsButton()->click();
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_EQ(QString(Staff(1)->GetStaffNameAt(0)->GetAbbrevName()), QStringLiteral("Ob."));
    EXPECT_EQ(pManager->ConflictsButton()->text(), QStringLiteral("Show Staff Names..."));

    pManager->close();
    // Closing only posts the deletion. Sending the deferred deletes by hand makes it happen now,
    // so the pointer and the window's own reference can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pManager.isNull());
    EXPECT_EQ(Window().GetSystemManager(), nullptr);
}

// Pixels of the manager's frame colour in the frame's picture.
static int FramePixels(QWidget* pFrame)
{
    // In this format the pixels can be read as QRgb values with full alpha, just as qRgb builds
    // them. The match is exact, so blended edge pixels are not counted.
    const QImage image = pFrame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += line[x] == qRgb(1, 152, 207) ? 1 : 0;
    }
    return n;
}

// A staff's ID names the part it shows: changed in the staffs table it stays pending (shown in the tree) until
// Apply writes it as one undo step; two rows may not show one ID.
TEST_F(StaffNamesTest, TheSystemManagerFramesTheChosenStaffAndAppliesIdChangesAsOneUndoStep)
{
    // A fixed, roomy size gives the frame a known area to be drawn in, so that the pixel count
    // below means something.
    Window().showNormal();
    Window().resize(1400, 900);
    Action("actionSystem_Manager")->trigger();
    QPointer<CDlgSystemManager> pManager = Window().GetSystemManager();
    ASSERT_NE(pManager, nullptr);
    QCoreApplication::processEvents();
    ASSERT_NE(pManager->CurrentSystemStaff(), nullptr) << "the first staff is chosen at opening";
    EXPECT_TRUE(pManager->CurrentSystemStaff()->IsHighlightVisible());
    EXPECT_GT(FramePixels(Window().GetFrameView()), 100) << "the chosen staff is framed in the view";

    QTableWidget* pStaffs = pManager->StaffsTable();
    ASSERT_EQ(pStaffs->rowCount(), 2);
    // The ID column holds a combo box in its cells rather than items, so it has to be reached
    // through cellWidget.
    auto* pFirst = qobject_cast<QComboBox*>(pStaffs->cellWidget(0, CDlgSystemManager::kColumnStaffId));
    auto* pSecond = qobject_cast<QComboBox*>(pStaffs->cellWidget(1, CDlgSystemManager::kColumnStaffId));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    QStringList offered;
    for (int i = 0; i < pFirst->count(); ++i)
        offered << pFirst->itemText(i);
    EXPECT_EQ(offered, QStringList({QStringLiteral("1"), QStringLiteral("2")})) << "the score's part IDs";
    EXPECT_EQ(pStaffs->item(1, CDlgSystemManager::kColumnAbbreviation)->text(), QStringLiteral("Ob."));

    // Looks the entry up by the ID stored with it, not by its place in the list. Both rows now
    // show ID 2, which is the clash the first Apply must refuse.
    pFirst->setCurrentIndex(pFirst->findData(2));
    QTreeWidgetItem* pSystem = pManager->Tree()->topLevelItem(0)->child(0);
    EXPECT_EQ(pSystem->child(0)->text(0), QStringLiteral("[ID 2] Oboe   was: [ID 1]"));
    // Taken after the change in the table: a pending ID is not yet an undo step, and only Apply
    // may move the position.
    const int nSteps = Position();
    {
        QString text;
        uitest::ModalDriver driver([&text](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                text = pBox->text();
            pModal->close();
        });
        pManager->ApplyButton()->click();
        EXPECT_EQ(driver.Seen(), 1);
        EXPECT_EQ(text, QStringLiteral("Row ID conflict detected: two or more rows have the same ID."));
    }
    EXPECT_EQ(Position(), nSteps);
    CScSystem* pScoreSystem = m_pScore->GetPage(0)->GetSystemAt(0);
    EXPECT_EQ(pScoreSystem->GetSystemStaffAt(0)->GetStaffNo(), 1) << "nothing is written while IDs clash";

    // Fetched again instead of using the earlier pointer, so the test does not depend on the cell
    // widgets outliving the refused Apply.
    pSecond = qobject_cast<QComboBox*>(pStaffs->cellWidget(1, CDlgSystemManager::kColumnStaffId));
    // With this the two rows have swapped their IDs, 2 and 1. No ID is used twice any more, so
    // Apply can write both in one step.
    pSecond->setCurrentIndex(pSecond->findData(1));
    pManager->ApplyButton()->click();
    EXPECT_EQ(Position(), nSteps + 1);
    EXPECT_EQ(pScoreSystem->GetSystemStaffAt(0)->GetStaffNo(), 2);
    EXPECT_EQ(pScoreSystem->GetSystemStaffAt(1)->GetStaffNo(), 1);
    EXPECT_TRUE(pManager->PendingChanges().empty());
    // Reads the ID through the staff's link to its part, which is separate from the staff number;
    // -1 means that there is no link. The two could come apart, so both are checked.
    auto partIdOf = [pScoreSystem](int nStaff) {
        CScPart* pPart = pScoreSystem->GetSystemStaffAt(nStaff)->GetPart();
        return pPart ? pPart->GetPartID() : -1;
    };
    EXPECT_EQ(partIdOf(0), 2) << "the staff shows the part of its new number";
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(pScoreSystem->GetSystemStaffAt(0)->GetStaffNo(), 1);
    EXPECT_EQ(pScoreSystem->GetSystemStaffAt(1)->GetStaffNo(), 2);
    // The links go back with the numbers: the tree and a save name each staff's part by its link.
    EXPECT_EQ(partIdOf(0), 1);
    EXPECT_EQ(partIdOf(1), 2);
    // Goes forward and back once more, because a redo has to move the part links as well as the
    // numbers, and the undo after it has to find them again.
    m_pScore->GetActionManager()->Redo();
    EXPECT_EQ(partIdOf(0), 2);
    EXPECT_EQ(partIdOf(1), 1);
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(partIdOf(0), 1);

    // The labels belong to the score but are switched on from the manager, so closing the manager
    // must switch them off again and remove the frame.
    pManager->ShowStaffIdBox()->setChecked(true);
    EXPECT_TRUE(m_pScore->GetStaffIdVisible());
    pManager->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pManager.isNull());
    EXPECT_FALSE(m_pScore->GetStaffIdVisible()) << "closing takes the ID labels away";
    EXPECT_FALSE(pScoreSystem->GetSystemStaffAt(0)->IsHighlightVisible());
}

// After an open or a recognition a shared abbreviation is pointed out, and the manager opens to fix it in.
TEST_F(StaffNamesTest, ASharedAbbreviationAfterAnOpenIsPointedOutAndTheManagerOpens)
{
    {
        // The driver is there only as a net: should a notice appear against expectation, it is
        // closed and counted instead of blocking the test.
        uitest::ModalDriver driver([](QWidget* pModal) { pModal->close(); });
        Window().CheckDuplicateAbbreviations(true);
        EXPECT_EQ(driver.Seen(), 0) << "distinct abbreviations need no notice";
    }
    EXPECT_EQ(Window().GetSystemManager(), nullptr);
    Staff(1)->GetStaffNameAt(0)->SetAbbrevName(CMString("Fl."));
    QString text;
    {
        uitest::ModalDriver driver([&text](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                text = pBox->text();
            pModal->close();
        });
        // The notice is modal and comes first; when this call returns, the manager must already be
        // open.
        Window().CheckDuplicateAbbreviations(true);
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_EQ(text, QStringLiteral("Some instrument abbreviations are duplicated. Please check instrument names in the score."));
    QPointer<CDlgSystemManager> pManager = Window().GetSystemManager();
    ASSERT_NE(pManager, nullptr);
    EXPECT_TRUE(pManager->isVisible());
    pManager->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A press on the manager's lists keeps the frame; a press anywhere else lets it go and keeps the choice.
TEST_F(StaffNamesTest, APressOutsideTheManagersListsLetsTheFrameGo)
{
    Action("actionSystem_Manager")->trigger();
    QPointer<CDlgSystemManager> pManager = Window().GetSystemManager();
    ASSERT_NE(pManager, nullptr);
    QCoreApplication::processEvents();
    CScSystemStaff* pChosen = pManager->CurrentSystemStaff();
    ASSERT_NE(pChosen, nullptr);
    // Builds a left press with matching local and global positions and delivers it at once,
    // without moving the real pointer.
    auto press = [](QWidget* pTarget, QPoint global) {
        QMouseEvent event(QEvent::MouseButtonPress, pTarget->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &event);
    };
    QWidget* pViewport = pManager->Tree()->viewport();
    const QPoint onTree = pViewport->mapToGlobal(pViewport->rect().center());
    // Another window may cover the tree, or it may lie off the screen. This half of the check runs
    // only where the tree is really the widget at that point, and is skipped otherwise.
    if (QApplication::widgetAt(onTree) == pViewport) {
        press(pViewport, onTree);
        EXPECT_TRUE(pChosen->IsHighlightVisible());
    }
    // A point this far off cannot lie in either list, wherever the manager was placed.
    press(pManager, QPoint(-5000, -5000));
    EXPECT_FALSE(pChosen->IsHighlightVisible());
    // Only the frame goes. The chosen staff remains the current one.
    EXPECT_EQ(pManager->CurrentSystemStaff(), pChosen);
    pManager->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The manager reads its score again when the score is closed under it, and never touches the old one.
TEST_F(StaffNamesTest, TheSystemManagerLetsGoOfAClosedScore)
{
    Action("actionSystem_Manager")->trigger();
    QPointer<CDlgSystemManager> pManager = Window().GetSystemManager();
    ASSERT_NE(pManager, nullptr);
    ASSERT_GT(pManager->Tree()->topLevelItemCount(), 0);
    // The view drops the document first and the score is freed after that. The manager has to have
    // let go by then, since anything it read from the old score later would be freed memory.
    Window().GetFrameView()->DeleteDocument();
    m_pScore.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(pManager->Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(pManager->CurrentSystemStaff(), nullptr);
    pManager->ShowStaffIdBox()->setChecked(true); // no score to write to
    pManager->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pManager.isNull());
}

TEST_F(ToolDialogsTest, TheSystemEditorOpensOnceAndFromTheAssistantAtTheScreensLowerLeft)
{
    // The argument asks for the placement checked below, at the lower left of the screen.
    Window().cmd_SystemEditor(true);
    QPointer<CDlgSystemEditor> pEditor = Window().GetSystemEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_TRUE(pEditor->isVisible());
    EXPECT_EQ(pEditor->windowTitle(), QStringLiteral("Systems Editor"));
    EXPECT_EQ(pEditor->Tree()->topLevelItemCount(), m_pScore->GetPageCount());
    const QRect area = Window().screen()->availableGeometry();
    EXPECT_EQ(pEditor->x(), area.left() + 50);
    // Keeps 50 pixels between the window's lower edge and the end of the free screen area. With a
    // bottom at 1000 and a height of 400, y is 1000 - 400 - 50 = 550.
    EXPECT_EQ(pEditor->y(), area.bottom() - pEditor->height() - 50);
    Action("actionSystem_Editor")->trigger();
    // The window keeps one editor: the menu action must bring back the one already open, not
    // create a second.
    EXPECT_EQ(Window().GetSystemEditor(), pEditor.data());
    pEditor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pEditor.isNull());
    Window().GetFrameView()->DeleteDocument();
    Action("actionSystem_Editor")->trigger();
    EXPECT_EQ(Window().GetSystemEditor(), nullptr) << "without a score nothing opens";
}

// The slots themselves, not the actions, which the refresh pass may have switched off.
TEST_F(ToolDialogsTest, WithoutAScoreTheDialogCommandsOpenNothing)
{
    Window().GetFrameView()->DeleteDocument();
    // Closes whatever opens by mistake, so that a failure shows as a count and not as a test that
    // hangs.
    uitest::ModalDriver driver([](QWidget* pModal) { pModal->close(); });
    Window().cmd_ChangeTuplet();
    Window().cmd_ShowStaffName();
    Window().cmd_SystemManager();
    Window().cmd_SystemEditor(false);
    Window().cmd_DeletePage();
    // Gives a window that was only scheduled the chance to appear before the counts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(driver.Seen(), 0);
    EXPECT_EQ(Window().GetSystemManager(), nullptr);
    EXPECT_EQ(Window().GetSystemEditor(), nullptr);
}

// Five pages, each with bars: the first page's system and four pages of bars like it.
class DeletePageTest : public ToolDialogsTest
{
protected:
    // Starts from the one-page score and inserts four pages at index 1, behind the first, which
    // makes five with indexes 0 to 4.
    void SetUp() override
    {
        ToolDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(m_pScore->GetPageCount(), 1);
        ScPageInsertRecord record;
        record.nIndex = 1;
        record.nCount = 4;
        CMString name("pages");
        // StartProcess tells whether it opened a process, and only then may this code end it. The
        // insertion itself happens in CompleteAction, between the two.
        const bool bOpened =
            CScActionProcess::StartProcess(MakeActionCode("PagI"), m_pScore.get(), &name, true);
        m_pScore->CompleteAction(MakeActionCode("PagI"), &record);
        if (bOpened)
            CScActionProcess::EndProcess(true, m_pScore.get(), &record, true);
        ASSERT_EQ(m_pScore->GetPageCount(), 5);
        for (int i = 0; i < 5; ++i)
            ASSERT_GT(m_pScore->GetPage(i)->GetSystemCount(), 0) << i;
    }

    void MakeCurrent(int nPage)
    {
        // A page becomes current through the caret, so the caret is put on the page's first bar.
        // The assert checks that the score agrees before a test relies on it.
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(m_pScore->GetPage(nPage)->GetFirstBarNo()));
        ASSERT_EQ(m_pScore->GetCurrentPage(false), m_pScore->GetPage(nPage));
    }

    // Bars the systems of the pages show.
    int BarsShown()
    {
        // Counts the bars from the systems, independently of the score's own count. The two differ
        // if a deletion leaves bars that no system shows, or systems whose bars are gone.
        int nBars = 0;
        for (int i = 0; i < m_pScore->GetPageCount(); ++i) {
            for (int s = 0; s < m_pScore->GetPage(i)->GetSystemCount(); ++s)
                nBars += m_pScore->GetPage(i)->GetSystemAt(s)->GetBarCount();
        }
        return nBars;
    }
};

// One deletion and its expected outcome. Page indexes start at 0. For the choice "to the last" the
// count plays no part, so its count and maximum are mere fillers.
struct DeletePageCase
{
    const char* pszName;
    int nCurrent;
    int nChoice; // 0 from the current page, 1 from the first page, 2 from the current page to the last
    int nCount;
    int nMaximum;      // the count box's maximum for the choice
    QVector<int> kept; // indexes (before the deletion) of the pages that stay
};

TEST_F(DeletePageTest, PagesGoWithTheirBarsInOneUndoStep)
{
    // From the third page, index 2, three pages remain, so the maximum is 3 and pages 0 and 1
    // stay. When the range starts at the first page, the maximum is 4 and not 5, because one page
    // has to be left. In the third case two pages go although the count says 1.
    const DeletePageCase cases[] = {
        {"three from the third page", 2, 0, 3, 3, {0, 1}},
        {"from the first page, all but one", 0, 1, 4, 4, {4}},
        {"from the fourth page to the last", 3, 2, 1, 1, {0, 1, 2}},
        {"two from the first page as current", 0, 0, 2, 4, {2, 3, 4}},
    };
    for (const DeletePageCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Holds the page objects themselves. After the undo the same objects must be back in their
        // places, which also lets the next case start from five pages.
        QVector<CScPage*> before;
        for (int i = 0; i < m_pScore->GetPageCount(); ++i)
            before.append(m_pScore->GetPage(i));
        const int nBars = m_pScore->GetBarCount();
        // Added up before the deletion, while the systems of all the pages can still be read.
        int nKeptBars = 0;
        for (int i : c.kept) {
            for (int s = 0; s < before[i]->GetSystemCount(); ++s)
                nKeptBars += before[i]->GetSystemAt(s)->GetBarCount();
        }
        MakeCurrent(c.nCurrent);
        const int nPosition = Position();
        int nMaximum = -1;
        {
            uitest::ModalDriver driver([&](QWidget* pModal) {
                auto* pDialog = qobject_cast<CDlgDeletePage*>(pModal);
                ASSERT_NE(pDialog, nullptr);
                QRadioButton* pChoice = c.nChoice == 0   ? pDialog->FromCurrentButton()
                                        : c.nChoice == 1 ? pDialog->FromFirstButton()
                                                         : pDialog->ToLastButton();
                // The choice comes before the count, because it sets the range of the count box
                // and a value outside that range would be cut to fit.
                pChoice->click();
                nMaximum = pDialog->PagesBox()->maximum();
                pDialog->PagesBox()->setValue(c.nCount);
                pDialog->OnCmd_OkClicked();
            });
            Action("actionDeletePage")->trigger();
            EXPECT_EQ(driver.Seen(), 1);
        }
        if (c.nChoice != 2) {
            EXPECT_EQ(nMaximum, c.nMaximum);
        }
        // Stops the test here if the number of pages is wrong, since the loop below uses it to
        // index the pages.
        ASSERT_EQ(m_pScore->GetPageCount(), c.kept.size());
        for (int i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(m_pScore->GetPage(i), before[c.kept[i]]) << i;
        EXPECT_EQ(m_pScore->GetBarCount(), nKeptBars);
        EXPECT_EQ(BarsShown(), m_pScore->GetBarCount()) << "every bar left is shown by a system";
        EXPECT_EQ(Position(), nPosition + 1);
        // The caret stands on the user's page, or on the page that took its place.
        const int nUser = c.kept.indexOf(c.nCurrent);
        // If the user's page is gone, the page now at the same index is expected, or the last one
        // if there are fewer. With current page 2 and pages {0, 1} kept, min(2, 1) gives page 1;
        // with current page 0 and {2, 3, 4} kept, min(0, 2) gives the former page 2.
        CScPage* pExpected = before[c.kept[nUser >= 0 ? nUser : std::min<int>(c.nCurrent, c.kept.size() - 1)]];
        CScBar* pCaret = m_pScore->GetCurrentBar(true);
        ASSERT_NE(pCaret, nullptr);
        EXPECT_EQ(m_pScore->GetCurrentPage(false), pExpected);
        // Reaches the page a second way, from the caret's bar through its system, so that the
        // bar's own links are checked and not only the score's idea of the current page.
        auto* pSystem = qobject_cast<CScSystem*>(pCaret->GetSuperObjectOfKind(ScKind::kSystem));
        ASSERT_NE(pSystem, nullptr);
        EXPECT_EQ(pSystem->GetPage(), pExpected);

        m_pScore->Undo();
        ASSERT_EQ(m_pScore->GetPageCount(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m_pScore->GetPage(i), before[i]) << i;
        EXPECT_EQ(m_pScore->GetBarCount(), nBars);
        EXPECT_EQ(BarsShown(), nBars);
    }
}

TEST_F(DeletePageTest, TheRangeFollowsTheChoiceAndCancelDeletesNothing)
{
    MakeCurrent(0);
    {
        CDlgDeletePage dialog(&Window());
        dialog.SetScore(m_pScore.get());
        // Starting from the first page, four of the five can go.
        EXPECT_EQ(dialog.PagesBox()->maximum(), 4);
        EXPECT_FALSE(dialog.ToLastButton()->isEnabled()) << "from the first page to the last is every page";
    }
    MakeCurrent(3);
    CDlgDeletePage dialog(&Window());
    dialog.SetScore(m_pScore.get());
    EXPECT_TRUE(dialog.ToLastButton()->isEnabled());
    dialog.FromFirstButton()->click();
    EXPECT_EQ(dialog.PagesBox()->maximum(), 4);
    // 4 is the most allowed from the first page. Back on "from the current page", index 3, only
    // two pages are left to the end, so the box must lower its value to 2 by itself.
    dialog.PagesBox()->setValue(4);
    dialog.FromCurrentButton()->click();
    EXPECT_EQ(dialog.PagesBox()->maximum(), 2);
    EXPECT_EQ(dialog.PagesBox()->value(), 2);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(kit::OutputImagePath(QStringLiteral("tool-dialogs-delete-page.png"))));
    // Out of the way before the window opens its own dialog of the same kind.
    dialog.hide();

    const int nPosition = Position();
    VorlisWindow::SetSaved(true);
    {
        uitest::ModalDriver driver([](QWidget* pModal) { qobject_cast<QDialog*>(pModal)->reject(); });
        Action("actionDeletePage")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_EQ(m_pScore->GetPageCount(), 5);
    EXPECT_EQ(Position(), nPosition);
    EXPECT_TRUE(VorlisWindow::IsSaved());
}

// The corner above the staffs table's row numbers says what they count, on top of the table, once.
TEST_F(StaffNamesTest, TheSystemManagersStaffsTableNamesItsRowNumbers)
{
    Action("actionSystem_Manager")->trigger();
    QPointer<CDlgSystemManager> pManager = Window().GetSystemManager();
    ASSERT_NE(pManager, nullptr);
    QCoreApplication::processEvents();
    QTableWidget* pStaffs = pManager->StaffsTable();
    // Looks at direct children only, so labels inside the headers or cells do not count. Exactly
    // one shows that refreshing the table has not added another corner label.
    const QList<QLabel*> labels = pStaffs->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 1);
    QLabel* pCorner = labels.front();
    EXPECT_EQ(pCorner->text(), QStringLiteral("Staff N"));
    EXPECT_FALSE(pCorner->isEnabled());
    EXPECT_TRUE(pCorner->isVisible());
    // The label covers the corner left free by the two headers: as wide as the row numbers, as
    // high as the column titles, and moved in by 2 pixels.
    EXPECT_EQ(pCorner->geometry(), QRect(2, 2, pStaffs->verticalHeader()->width(),
                                         pStaffs->horizontalHeader()->height()));
    EXPECT_EQ(pCorner->geometry().size(), QSize(45, 25));
    // childAt returns the topmost child at a point. If a header or the table's own corner lay
    // above the label, it would be returned instead.
    EXPECT_EQ(pStaffs->childAt(10, 10), pCorner) << "the label lies above the headers";
    pManager->close();
}

} // namespace
