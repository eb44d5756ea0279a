// "Change Time" of the notation layout in the window: Organize > Change Time Signature opens it on the caret
// bar; OK gives the bars of the chosen range row a meter as one undo step, with the boxes' bits in the bars;
// a range outside the staff is refused; it follows the caret of its own score and closes when that score goes.
#include "MeterRows.h"
#include "WindowFixture.h"
#include "dialogs/bars/CDlgBeamGroups.h"
#include "dialogs/bars/CDlgChangeTime.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "kit/LanguageSizedDialog.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScAutoBeamData.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>

namespace {

using windowtest::WindowTest;
using Kinds = timesignkinds::Kind;

// Literals below depend on this: the refusal text "from 1 to 24", the last index 23 and the second
// 4/4 run at bars 21 to 24.
constexpr int kBars = 24;

// A flute and oboe score of 24 bars of 4/4 in the frame, in the notation layout, its meter changing to 2/4 at
// bar 17 in both staves.
class ChangeTimeDialogTest : public WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        NewScore();
    }

    void TearDown() override
    {
        // gtest runs TearDown() even when SetUp() failed fatally, so the window may not exist. The
        // frame lets go of the document here, while m_pScore, a member, still keeps the score
        // alive.
        if (m_pWindow) {
            Window().closeAllDialogs(-1);
            Window().GetFrameView()->DeleteDocument();
        }
        WindowTest::TearDown();
    }

    void NewScore()
    {
        // The frame works on a plain pointer to the score, so it must drop the old one before the
        // assignment below destroys it.
        if (m_pScore)
            Window().GetFrameView()->DeleteDocument();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, kBars);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        // Index 16 is bar 17. Text and number are both set, as they are separate values: a split
        // numerator has the text "3+2+2" and the number 7. The lower 4 stays, which gives 2/4.
        for (int staff = 0; staff < 2; ++staff) {
            Time(staff, 16)->SetTimeText(CMString("2"));
            Time(staff, 16)->SetTimeUp(2);
        }
        // The dialog opens on the caret bar, so after this it starts from bar 1 and its 4/4.
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
    }

    // Gives null when the window has no such dialog, so callers assert first. They keep the result
    // in a QPointer because the dialog deletes itself after closing.
    CDlgChangeTime* Open()
    {
        Action("actionChange_TimeSign")->trigger();
        return qobject_cast<CDlgChangeTime*>(Window().GetChangeTimeDialog());
    }

    CScTimeSignMsg* Time(int staff, int bar) { return windowtest::TimeSignAt(m_pScore.get(), staff, bar); }
    QStringList Meters(int staff) { return windowtest::MeterRows(m_pScore.get(), staff); }

    // Chooses a range row with its fields, presses OK, answers a warning box if one comes and says what it read.
    static QString PressOk(CDlgChangeTime* dialog, int row, const char* from, const char* to)
    {
        // The row is chosen before its fields are filled, as a user must do it: the fields of a
        // row are enabled only while that row is chosen.
        dialog->RangeButton(row)->click();
        // Only the from-to row has a second field; for the other two rows the "to" argument is
        // ignored.
        QLineEdit* first = row == CDlgChangeTime::kRangeFromTo   ? dialog->FromBarEdit()
                           : row == CDlgChangeTime::kRangeToLast ? dialog->FromToLastEdit()
                                                                 : dialog->FromToNextEdit();
        first->setText(QLatin1String(from));
        if (row == CDlgChangeTime::kRangeFromTo)
            dialog->ToBarEdit()->setText(QLatin1String(to));
        QString said;
        // The driver lives just for this call and is destroyed before the string its callback
        // writes to. With no box the result stays empty, so an empty result alone does not prove
        // that OK was accepted.
        uitest::ModalDriver driver([&said](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                said = box->text();
            modal->close();
        });
        dialog->on_pushButton_OK_clicked();
        return said;
    }

    // Owns the score; the frame is handed only the plain pointer, which is why DeleteDocument()
    // comes before each reset or replacement.
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(ChangeTimeDialogTest, OkGivesTheBarsOfTheChosenRowASplitNumeratorInOneUndoStep)
{
    // Fields count bars from 1, the expected ends from 0. From 9 to the next change is 8 to 15, as
    // index 16 starts the 2/4. "8" to "3" is put in order as bars 3 to 8, so 2 to 7. From 20 to
    // the last bar is 19 to 23.
    const struct
    {
        const char* name;
        int row;
        const char* from;
        const char* to;
        int first; // 0-based, inclusive
        int last;
    } cases[] = {
        {"from bar 9 to the next change at bar 17", CDlgChangeTime::kRangeToNext, "9", "", 8, 15},
        {"from bar 8 to bar 3, ordered", CDlgChangeTime::kRangeFromTo, "8", "3", 2, 7},
        {"from bar 20 to the last bar", CDlgChangeTime::kRangeToLast, "20", "", 19, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScore();
        const QStringList before = Meters(0);
        const int position = m_pScore->GetActionManager()->GetPosition();
        // Set to saved so that the check after OK shows the change itself cleared the mark.
        VorlisWindow::SetSaved(true);
        QPointer<CDlgChangeTime> dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Change Time"));
        EXPECT_TRUE(dialog->RangeButton(CDlgChangeTime::kRangeToNext)->isChecked()) << "no selection: to the next change";
        dialog->KindButton(Kinds::kKindOther)->click();
        dialog->OtherUpEdit()->setText(QStringLiteral("3+2+2"));
        // Index 3 of the list is the denominator 8, as the expected rows show.
        dialog->OtherDownBox()->setCurrentIndex(3);
        EXPECT_TRUE(PressOk(dialog, c.row, c.from, c.to).isEmpty());
        for (int staff = 0; staff < 2; ++staff) {
            SCOPED_TRACE(staff);
            QStringList expected = before;
            // A row holds the text as typed, the denominator and the numerator's sum: 3+2+2 over 8
            // gives 7. Bars outside the range keep their earlier row, so a range one bar too long
            // fails as well.
            for (int b = c.first; b <= c.last; ++b)
                expected[b] = QStringLiteral("3+2+2/8 7");
            EXPECT_EQ(Meters(staff), expected);
        }
        // One step, although two staves and several bars were changed.
        EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), position + 1);
        EXPECT_FALSE(VorlisWindow::IsSaved());
        // deleteLater() takes effect only when control returns to the event loop, which does not
        // happen inside a test body, so the pending deletions are carried out by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Window().GetChangeTimeDialog(), nullptr) << "the dialog deletes itself when closed";
        m_pScore->Undo();
        // The rows in "before" come from staff 0 but hold for staff 1 too, since NewScore() gives
        // both staves the same meters.
        EXPECT_EQ(Meters(1), before);
    }
}

TEST_F(ChangeTimeDialogTest, EachDisplayBoxSetsItsOwnBitOfTheBars)
{
    // Each row expects one bit set and the other two clear, so two boxes with swapped bits would
    // be noticed.
    const struct
    {
        const char* box;
        bool bit10;
        bool bit9;
        bool bit8;
    } cases[] = {
        {"checkBox_PRECHANGE", true, false, false},
        {"checkBox_ShowTimeChange", false, true, false},
        {"checkBox_PARENTH", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        NewScore();
        QPointer<CDlgChangeTime> dialog = Open();
        ASSERT_NE(dialog, nullptr);
        auto* box = dialog->findChild<QCheckBox*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        box->click();
        // Bars 2 to 3 are indexes 1 and 2. The checks look at index 2, the last bar inside, and
        // index 3, the first one outside. No meter is chosen, so the box alone must be enough to
        // change the bars.
        EXPECT_TRUE(PressOk(dialog, CDlgChangeTime::kRangeFromTo, "2", "3").isEmpty());
        for (int staff = 0; staff < 2; ++staff) {
            CScBar* bar = m_pScore->GetStaffAt(staff)->GetBarAt(2);
            EXPECT_EQ(bar->IsViewAttrFlag10(), c.bit10) << staff;
            EXPECT_EQ(bar->IsViewAttrFlag9(), c.bit9) << staff;
            EXPECT_EQ(bar->IsViewAttrFlag8(), c.bit8) << staff;
            CScBar* outside = m_pScore->GetStaffAt(staff)->GetBarAt(3);
            EXPECT_FALSE(outside->IsViewAttrFlag10() || outside->IsViewAttrFlag9() || outside->IsViewAttrFlag8())
                << "bar 4 lies outside the range";
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ChangeTimeDialogTest, ARangeOutsideTheStaffOrABadMeterIsRefusedAndTheDialogStaysOpen)
{
    const QString range = QStringLiteral("Bar range is from 1 to 24");
    const QString meter = QStringLiteral("The time signature entered is not valid");
    const struct
    {
        const char* name;
        int row;
        const char* from;
        const char* to;
        const char* up; // null: the 4/4 the bar has
        const char* down;
        QString said; // empty: refused without a word, as a number past the score is
    } cases[] = {
        {"an empty from field", CDlgChangeTime::kRangeToNext, "", "", nullptr, nullptr, range},
        {"from 0 to the next change", CDlgChangeTime::kRangeToNext, "0", "", nullptr, nullptr, range},
        {"from 0 to bar 3", CDlgChangeTime::kRangeFromTo, "0", "3", nullptr, nullptr, range},
        {"from bar 30 to the next change", CDlgChangeTime::kRangeToNext, "30", "", nullptr, nullptr, range},
        {"from bar 3 to bar 30", CDlgChangeTime::kRangeFromTo, "3", "30", nullptr, nullptr, QString()},
        {"two plus signs in a row", CDlgChangeTime::kRangeFromTo, "2", "3", "3++2", "8", meter},
        {"a denominator not in the list", CDlgChangeTime::kRangeFromTo, "2", "3", "4", "3", meter},
    };
    // One dialog serves all the cases, since a refusal has to leave it open and usable; each case
    // chooses its own meter and row again.
    QPointer<CDlgChangeTime> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const QStringList before = Meters(0);
    const int position = m_pScore->GetActionManager()->GetPosition();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.up) {
            dialog->KindButton(Kinds::kKindOther)->click();
            dialog->OtherUpEdit()->setText(QLatin1String(c.up));
            // Typed as text because 3 is not an entry of the list and so has no index to select.
            dialog->OtherDownBox()->setEditText(QLatin1String(c.down));
        } else {
            // 3/4 differs from the 4/4 of the first bars, so a range accepted by mistake would
            // show up in the meters.
            dialog->KindButton(Kinds::kKind3_4)->click();
        }
        // From bar 3 to bar 30 no box appears, which looks just like an accepted OK. The refusal
        // is then proved by the checks that follow: dialog still open, meters and undo position
        // unchanged.
        EXPECT_EQ(PressOk(dialog, c.row, c.from, c.to), c.said);
        // Fatal, because the lines below and the next cases use the dialog.
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(Meters(0), before);
        EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), position);
    }
}

TEST_F(ChangeTimeDialogTest, TheDialogFollowsTheCaretOfItsScoreAndClosesWithIt)
{
    QPointer<CDlgChangeTime> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->KindButton(Kinds::kKind4_4)->isChecked());
    // Clicked before the caret moves, so the later check can tell a kept choice from one reloaded
    // with the new bar.
    dialog->findChild<QCheckBox*>(QStringLiteral("checkBox_PRECHANGE"))->click();
    // Moves to the other staff as well as another bar. Index 16 is the 2/4 bar, and the fields
    // show it as 17.
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(1)->GetBarAt(16));
    EXPECT_TRUE(dialog->KindButton(Kinds::kKind2_4)->isChecked());
    for (QLineEdit* edit : {dialog->FromBarEdit(), dialog->ToBarEdit(), dialog->FromToLastEdit(), dialog->FromToNextEdit()})
        EXPECT_EQ(edit->text(), QStringLiteral("17"));
    EXPECT_TRUE(dialog->WarningBox()->isChecked()) << "the boxes keep what the user set";

    // No control shows a name of the code instead of a text.
    const QRegularExpression identifier(QStringLiteral("^[a-z]+[A-Z_][A-Za-z_0-9]*$"));
    // The whole text must be one word: "timeType" or "label_x" would match, while "Other" starts
    // with a capital and "to bar" has a space.
    for (auto* button : dialog->findChildren<QAbstractButton*>())
        EXPECT_FALSE(identifier.match(button->text()).hasMatch()) << button->text().toStdString();
    for (auto* label : dialog->findChildren<QLabel*>())
        EXPECT_FALSE(identifier.match(label->text()).hasMatch()) << label->text().toStdString();
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(kit::OutputImagePath(QStringLiteral("change-time-dialog.png"))));

    // The frame gives up the document while the score still exists; only then is the score
    // destroyed. The dialog is gone once its deferred deletion has run.
    Window().GetFrameView()->DeleteDocument();
    m_pScore.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "the dialog goes with its score";
    EXPECT_EQ(Window().GetChangeTimeDialog(), nullptr);
}

// A selection reaching past the bar the dialog opens on fills the first row with its ends; a selection within
// that bar leaves the row that runs to the next change.
TEST_F(ChangeTimeDialogTest, ASelectionPastTheCurrentBarOpensOnTheFromToRowWithItsEnd)
{
    // Index 4 to 8 reads as "5" and "9" in the fields, and 8 back to 4 gives the same ordered
    // pair. Bar 5 alone still fills both from-to fields with 5, though the row to the next change
    // is the one chosen.
    const struct
    {
        const char* name;
        int first; // 0-based, as the selection is made
        int last;
        int row;
        const char* from;
        const char* to;
    } cases[] = {
        {"bars 5 to 9", 4, 8, CDlgChangeTime::kRangeFromTo, "5", "9"},
        {"bar 5 alone", 4, 4, CDlgChangeTime::kRangeToNext, "5", "5"},
        {"bars 9 back to 5", 8, 4, CDlgChangeTime::kRangeFromTo, "5", "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScore();
        m_pScore->GetSelect()->AddRangeForAllStaves(c.first, c.last);
        QPointer<CDlgChangeTime> dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->RangeButton(c.row)->isChecked());
        EXPECT_EQ(dialog->FromBarEdit()->text(), QLatin1String(c.from));
        EXPECT_EQ(dialog->ToBarEdit()->text(), QLatin1String(c.to));
        // Checks that the enabled fields go with the chosen row, and that the fields of the other
        // row are disabled.
        EXPECT_EQ(dialog->FromBarEdit()->isEnabled(), c.row == CDlgChangeTime::kRangeFromTo);
        EXPECT_EQ(dialog->FromToNextEdit()->isEnabled(), c.row == CDlgChangeTime::kRangeToNext);
        dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pScore->GetSelect()->ClearSelection(true);
    }
}

// The German labels need the wider dialog; it cannot be resized in either language.
TEST_F(ChangeTimeDialogTest, TheDialogHasAFixedSizeWiderInGerman)
{
    // Takes a function that makes the dialog, so that one can be built for each language; the menu
    // action is not involved.
    kit::ExpectFixedSizeByLanguage(QSize(689, 469), QSize(819, 469), [this]() {
        return std::make_unique<CDlgChangeTime>(&Window(), Window().GetFrameView());
    });
}

TEST_F(ChangeTimeDialogTest, TheCompoundTimeAndItsCourtesyBitReachTheBars)
{
    QPointer<CDlgChangeTime> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    QString title;
    uitest::ModalDriver driver([&title](QWidget* modal) {
        title = modal->windowTitle();
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_UP1"))->setText(QStringLiteral("3"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_DOWN1"))->setText(QStringLiteral("8"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_UP2"))->setText(QStringLiteral("2"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_DOWN2"))->setText(QStringLiteral("8"));
        modal->findChild<QCheckBox*>(QStringLiteral("checkBox_PRECHANGE"))->click();
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The compound dialog is modal, so click() returns only after the callback has filled it in
    // and pressed OK; the title is known by then.
    dialog->CompoundButton()->click();
    EXPECT_EQ(title, QStringLiteral("Compound Time"));
    // The box clicked in the compound dialog is named checkBox_PRECHANGE, but it arrives in
    // ShowTimeChangeBox() here and as flag 9 in the bars. The box of that same name in this dialog
    // sets flag 10.
    EXPECT_TRUE(dialog->ShowTimeChangeBox()->isChecked());
    // The 3 entered as the first upper number would be seen here if the compound dialog wrote to
    // the score itself.
    EXPECT_EQ(Time(0, 0)->GetMixedTimeUpAt(0), 0) << "the score waits for OK";
    // Choosing 6/8 afterwards must not drop the compound parts: the bars end up with the fraction
    // 6/8 and a second upper number of 2.
    dialog->KindButton(Kinds::kKind6_8)->click();
    EXPECT_TRUE(PressOk(dialog, CDlgChangeTime::kRangeFromTo, "1", "2").isEmpty());
    for (int staff = 0; staff < 2; ++staff) {
        EXPECT_EQ(Time(staff, 1)->GetMixedTimeUpAt(1), 2);
        EXPECT_EQ(Time(staff, 1)->GetFraction(), CMFraction(6, 8));
        EXPECT_TRUE(m_pScore->GetStaffAt(staff)->GetBarAt(1)->IsViewAttrFlag9());
    }
}

TEST_F(ChangeTimeDialogTest, SetBeamGroupsOpensTheGroupsOfTheMeterChosenAndTheyGoWithOk)
{
    // Both meters hold six eighths, but 6/8 groups them 3,3 and 3/4 groups them 2,2,2, so the
    // default has to come from the chosen meter and not from the length of the bar.
    const struct
    {
        int kind;
        const char* eighths; // the default grouping the dialog opens on
    } cases[] = {{Kinds::kKind6_8, "3,3"}, {Kinds::kKind3_4, "2,2,2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eighths);
        NewScore();
        QPointer<CDlgChangeTime> dialog = Open();
        ASSERT_NE(dialog, nullptr);
        dialog->KindButton(c.kind)->click();
        QString title;
        QString shown;
        uitest::ModalDriver driver([&](QWidget* modal) {
            title = modal->windowTitle();
            auto* groups = qobject_cast<CDlgBeamGroups*>(modal);
            ASSERT_NE(groups, nullptr);
            shown = groups->RowEdit(0)->text();
            groups->OnCmd_OkClicked();
        });
        dialog->BeamGroupsButton()->click();
        // Exactly one modal came up, so title and text were both read from the same dialog.
        EXPECT_EQ(driver.Seen(), 1);
        EXPECT_EQ(title, QStringLiteral("Beam Groups"));
        EXPECT_EQ(shown, QLatin1String(c.eighths));
        ASSERT_NE(dialog->GetAutoBeamData(), nullptr);
        // OK in the groups dialog hands the rules to this dialog even when nothing was edited.
        EXPECT_EQ(dialog->GetAutoBeamData()->GetRule(0), CMString(c.eighths));
        const int position = m_pScore->GetActionManager()->GetPosition();
        EXPECT_TRUE(PressOk(dialog, CDlgChangeTime::kRangeFromTo, "1", "2").isEmpty());
        // Meter and beam groups go into the score together, as a single undo step.
        EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), position + 1);
        EXPECT_EQ(Time(1, 1)->GetTimeDn(), timesignkinds::ValuesOf(c.kind).nDown);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ChangeTimeDialogTest, SetBeamGroupsOpensOnTheGroupsTheBarBeamsByWithinItsRunOfTheSameMeter)
{
    // Bars 1 to 16 of 4/4 get the eighths grouped 3,3,2 at their first column.
    QPointer<CDlgChangeTime> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    {
        uitest::ModalDriver driver([](QWidget* modal) {
            auto* groups = qobject_cast<CDlgBeamGroups*>(modal);
            ASSERT_NE(groups, nullptr);
            groups->RowEdit(0)->setText(QStringLiteral("3,3,2"));
            groups->OnCmd_OkClicked();
        });
        dialog->BeamGroupsButton()->click();
        ASSERT_EQ(driver.Seen(), 1);
    }
    // The groups 3,3,2 add up to the eight eighths of 4/4. No meter is chosen, so OK gives bars 1
    // to 16 new groups under the meter they already have.
    ASSERT_TRUE(PressOk(dialog, CDlgChangeTime::kRangeFromTo, "1", "16").isEmpty());
    // The first dialog must be gone, so that the next one reads its groups from the score and not
    // from what was entered here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Index 5 is bar 6, inside the range that got the rules. Index 16 is bar 17 in 2/4, whose four
    // eighths fall back to the default 2,2.
    const struct
    {
        const char* name;
        int caretBar; // 0-based
        const char* eighths;
    } cases[] = {
        {"a later bar of the run", 5, "3,3,2"},
        {"the first bar of the 2/4 run, where the rules end", 16, "2,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(c.caretBar));
        QPointer<CDlgChangeTime> again = Open();
        ASSERT_NE(again, nullptr);
        QString shown;
        uitest::ModalDriver driver([&shown](QWidget* modal) {
            if (auto* groups = qobject_cast<CDlgBeamGroups*>(modal))
                shown = groups->RowEdit(0)->text();
            // Closed without its OK, and the outer dialog is cancelled below, so looking at the
            // groups changes nothing for the next case.
            modal->close();
        });
        again->BeamGroupsButton()->click();
        EXPECT_EQ(shown, QLatin1String(c.eighths));
        again->on_pushButton_Cancel_clicked();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Followed to another run of 4/4 while open (bars 21 to 24 made so), the dialog reads that run's rules,
    // not those it looked at before.
    for (int staff = 0; staff < 2; ++staff) {
        // Indexes 20 to 23 become 4/4 while bar 17 stays 2/4, so the two stretches of 4/4 are
        // separate runs.
        for (int bar = 20; bar < kBars; ++bar) {
            Time(staff, bar)->SetTimeText(CMString("4"));
            Time(staff, bar)->SetTimeUp(4);
        }
    }
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(2));
    QPointer<CDlgChangeTime> moving = Open();
    ASSERT_NE(moving, nullptr);
    QStringList shown;
    uitest::ModalDriver driver([&shown](QWidget* modal) {
        if (auto* groups = qobject_cast<CDlgBeamGroups*>(modal))
            shown << groups->RowEdit(0)->text();
        modal->close();
    });
    // The groups are opened once before the caret moves, so that the dialog has already read the
    // first run's rules and could wrongly hold on to them.
    moving->BeamGroupsButton()->click();
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(20));
    moving->BeamGroupsButton()->click();
    // The order is that of the two clicks: 3,3,2 from the first run, then 4,4, the default for
    // 4/4, from the run that was given no rules.
    EXPECT_EQ(shown, QStringList({QStringLiteral("3,3,2"), QStringLiteral("4,4")}));
}

TEST_F(ChangeTimeDialogTest, CancelAfterEveryChoiceAndAcceptedGroupsLeavesTheScoreAndItsMarkAsTheyWere)
{
    const QStringList before = Meters(0);
    // Count and position are both kept: a step added and then undone would bring the position back
    // but could still show in the count.
    const int steps = m_pScore->GetActionManager()->GetActionCount();
    const int position = m_pScore->GetActionManager()->GetPosition();
    VorlisWindow::SetSaved(true);
    QPointer<CDlgChangeTime> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->KindButton(Kinds::kKind6_8)->click();
    dialog->TimeTypeButton(2)->click();
    dialog->ShowTimeChangeBox()->click();
    dialog->AllStaffsBox()->click();
    {
        uitest::ModalDriver driver([](QWidget* modal) {
            if (auto* groups = qobject_cast<CDlgBeamGroups*>(modal)) {
                // 2,4 fills the six eighths of 6/8 but is not the default 3,3, so the check below
                // knows the typed rule was taken over.
                groups->RowEdit(0)->setText(QStringLiteral("2,4"));
                groups->OnCmd_OkClicked();
            } else {
                modal->close();
            }
        });
        dialog->BeamGroupsButton()->click();
        ASSERT_EQ(driver.Seen(), 1);
    }
    // The accepted groups are held by the dialog at this point; after Cancel the guide bars must
    // have none.
    ASSERT_NE(dialog->GetAutoBeamData(), nullptr);
    EXPECT_EQ(dialog->GetAutoBeamData()->GetRule(0), CMString("2,4"));
    // Cancel as the user presses it.
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    // Goes through the real button, so its connection to the cancel handling is tested too.
    box->button(QDialogButtonBox::Cancel)->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    for (int staff = 0; staff < 2; ++staff)
        EXPECT_EQ(Meters(staff), before);
    for (int bar = 0; bar < kBars; ++bar) {
        EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarAt(bar)->GetSuperGuideBar()->GetAutoBeamData(), nullptr) << bar;
        // Flag 9 belongs to the ShowTimeChange box clicked above, so a choice that leaked into the
        // bars would be seen here.
        EXPECT_FALSE(m_pScore->GetStaffAt(0)->GetBarAt(bar)->IsViewAttrFlag9()) << bar;
    }
    EXPECT_EQ(m_pScore->GetActionManager()->GetActionCount(), steps);
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), position);
    // The mark was set to saved before the dialog opened, so opening, choosing and cancelling must
    // all have left it alone.
    EXPECT_TRUE(VorlisWindow::IsSaved());
}

TEST_F(ChangeTimeDialogTest, ThePreviewFollowsTheOtherMeterAsItIsTyped)
{
    // The body presses neither OK nor Cancel; closeAllDialogs() in TearDown() deals with a dialog
    // that is still open.
    QPointer<CDlgChangeTime> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    windowtest::ExpectThePreviewToFollowATypedOtherMeter(dialog);
}

} // namespace
