// The time signature dialog of the scan layout in the window: Organize > Change Time Signature opens it over
// the selected bars, it follows the caret while it stays open, and OK changes every staff of the range as
// one undo step, whatever the size of the range.
#include "MeterRows.h"
#include "WindowFixture.h"
#include "dialogs/symbols/CDlgOcrTimeSign.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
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
#include <QVector>

namespace {

using windowtest::WindowTest;

// A flute and oboe score of twelve 4/4 bars in the frame, in the scan layout.
class TimeSignatureDialogTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The window has to be built before Window() is used, and the score attached last. A
        // failed ASSERT here makes GoogleTest skip the test body but still run TearDown.
        Build();
        Window().SetAppMode(ApplicationMode::kScan);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 12);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    }

    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped early, so there may be no window. Dialogs
        // are closed first, then the frame lets go of the document; the score itself lives on in
        // m_pScore until the fixture is destroyed, after the base TearDown.
        if (m_pWindow) {
            Window().closeAllDialogs(-1);
            Window().GetFrameView()->DeleteDocument();
        }
        WindowTest::TearDown();
    }

    CDlgOcrTimeSign* Open()
    {
        // trigger() runs the connected slots before it returns, so the dialog can be fetched right
        // away. The cast gives null if no dialog came up, which is why the callers assert on the
        // result before using it.
        Action("actionChange_TimeSign")->trigger();
        return qobject_cast<CDlgOcrTimeSign*>(Window().GetChangeTimeDialog());
    }

    // Staff and bar count from 0 here, while the dialog's GetFirstBar() and GetLastBar() count
    // from 1: Time(1, 6) is bar 7 of the oboe.
    CScTimeSignMsg* Time(int staff, int bar) { return windowtest::TimeSignAt(m_pScore.get(), staff, bar); }
    QStringList Meters(int staff) { return windowtest::MeterRows(m_pScore.get(), staff); }

    // Types an "Other" meter and presses OK; answers a warning box, if one comes, and says what it read.
    QString EnterOther(CDlgOcrTimeSign* dialog, const QString& up, const QString& down)
    {
        // The kind is chosen first because the upper field is disabled while another kind, such as
        // 4/4, is checked.
        dialog->KindButton(CDlgOcrTimeSign::kKindOther)->click();
        dialog->OtherUpEdit()->setText(up);
        dialog->OtherDownBox()->setEditText(down);
        QString said;
        // The driver must exist before OK is pressed, since a modal box would hold up the call
        // below until something closes it. An empty answer means that no message box appeared; any
        // other modal window is closed too but leaves the answer empty.
        uitest::ModalDriver driver([&said](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                said = box->windowTitle() + QStringLiteral(": ") + box->text();
            modal->close();
        });
        dialog->on_pushButton_OK_clicked();
        return said;
    }

    // Owns the score; the frame only gets the raw pointer, so the document has to leave the frame
    // before this is reset.
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(TimeSignatureDialogTest, OkGivesTheSelectedBarsOfEveryStaffTheMeterInOneUndoStep)
{
    // The range is given backwards and from 0, so indexes 8 to 4 must come out of the dialog as
    // bars 5 to 9.
    m_pScore->GetSelect()->AddRangeForAllStaves(8, 4); // bars 9 back to 5
    QVector<unsigned short> idsBefore;
    for (int staff = 0; staff < 2; ++staff) {
        for (int b = 0; b < 12; ++b) {
            // Gives every signature an ID of its own, 200 to 211 for the flute and 220 to 231 for
            // the oboe, so that a signature replaced or shared by the change would show up in the
            // comparison below.
            Time(staff, b)->SetObjectID(static_cast<short>(200 + 20 * staff + b));
            idsBefore << Time(staff, b)->GetObjectID();
        }
    }
    const QStringList before = Meters(0);
    const int position = m_pScore->GetActionManager()->GetPosition();
    // Set to saved so that the check after OK proves the change itself marked the score as
    // unsaved.
    VorlisWindow::SetSaved(true);
    // A QPointer turns null when the dialog is destroyed, which a plain pointer would not show.
    QPointer<CDlgOcrTimeSign> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Time Signature"));
    EXPECT_EQ(dialog->GetFirstBar(), 5);
    EXPECT_EQ(dialog->GetLastBar(), 9);
    EXPECT_TRUE(dialog->KindButton(CDlgOcrTimeSign::kKind4_4)->isChecked());
    EXPECT_FALSE(dialog->OtherUpEdit()->isEnabled());
    Action("actionChange_TimeSign")->trigger();
    EXPECT_EQ(Window().GetChangeTimeDialog(), dialog.data()) << "one at a time";

    // No control shows a name of the code instead of a text.
    const QRegularExpression identifier(QStringLiteral("^[a-z]+[A-Z_][A-Za-z_0-9]*$"));
    // The pattern wants lower-case letters followed by a capital or an underscore: "checkBox_SHOW"
    // would match, "Show" or "OK" would not.
    for (auto* button : dialog->findChildren<QAbstractButton*>())
        EXPECT_FALSE(identifier.match(button->text()).hasMatch()) << button->text().toStdString();
    for (auto* label : dialog->findChildren<QLabel*>())
        EXPECT_FALSE(identifier.match(label->text()).hasMatch()) << label->text().toStdString();
    dialog->KindButton(CDlgOcrTimeSign::kKindOther)->click();
    dialog->OtherUpEdit()->setText(QStringLiteral("3+2+2"));
    dialog->OtherDownBox()->setCurrentIndex(3);
    dialog->KindButton(CDlgOcrTimeSign::kKindOther)->click();
    dialog->show();
    // Lets pending layout and paint events run before the picture is taken. Only the saving is
    // checked, not the pixels.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(kit::OutputImagePath(QStringLiteral("time-signature-dialog.png"))));

    EXPECT_TRUE(EnterOther(dialog, QStringLiteral("3+2+2"), QStringLiteral("8")).isEmpty());
    for (int staff = 0; staff < 2; ++staff) {
        SCOPED_TRACE(staff);
        QStringList expected = before;
        // Indexes 4 to 8 are bars 5 to 9. The 7 at the end of the row equals the sum 3+2+2; the
        // rows outside the range must stay as they were.
        for (int b = 4; b <= 8; ++b)
            expected[b] = QStringLiteral("3+2+2/8 7");
        EXPECT_EQ(Meters(staff), expected);
    }
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), position + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    // Every bar keeps a signature of its own.
    QVector<unsigned short> ids;
    for (int staff = 0; staff < 2; ++staff)
        for (int b = 0; b < 12; ++b)
            ids << Time(staff, b)->GetObjectID();
    EXPECT_EQ(ids, idsBefore);
    // A deleteLater() waits for the event loop, so the deferred deletion is delivered by hand
    // before the window is asked for its dialog.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window().GetChangeTimeDialog(), nullptr) << "the dialog deletes itself when closed";
    m_pScore->Undo();
    EXPECT_EQ(Meters(0), before);
    EXPECT_EQ(Meters(1), before);
}

TEST_F(TimeSignatureDialogTest, ARefusedEntryKeepsTheDialogOpenOnItsRange)
{
    m_pScore->GetSelect()->AddRangeForAllStaves(4, 8);
    QPointer<CDlgOcrTimeSign> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const QStringList before = Meters(0);
    // The sum counts, not just the single terms: 128+128 makes 256 and is refused like a plain
    // 256, while 255 passes further down. A plus needs a number after it, and 3 and 0 are refused
    // as lower numbers.
    const struct
    {
        const char* up;
        const char* down;
    } refused[] = {{"", "8"},  {"3+", "8"},  {"3++2", "8"},    {"3 2", "8"}, {"0", "4"},
                   {"256", "4"}, {"128+128", "4"}, {"4", "3"}, {"4", "0"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.up) + " over " + c.down);
        EXPECT_EQ(EnterOther(dialog, QLatin1String(c.up), QLatin1String(c.down)),
                  QStringLiteral("Cantivo: The time signature entered is not valid"));
        // Fatal, because the next entry is typed into this same dialog.
        ASSERT_FALSE(dialog.isNull());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->GetFirstBar(), 5);
        EXPECT_EQ(dialog->GetLastBar(), 9);
        EXPECT_EQ(Meters(0), before);
    }
    for (const char* up : {"+3", "255"}) {
        SCOPED_TRACE(up);
        // The first turn uses the dialog the refusals left open; its accepted OK closes it, so the
        // second turn has to open a new one.
        if (dialog.isNull())
            dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(EnterOther(dialog, QLatin1String(up), QStringLiteral("4")).isEmpty());
        // The leading plus stays in the text, while the number of beats read from "+3" is 3.
        EXPECT_EQ(Time(1, 6)->GetTimeText(), CMString(up));
        EXPECT_EQ(Time(1, 6)->GetTimeUp(), std::atoi(up[0] == '+' ? up + 1 : up));
        // Without this the QPointer could still hold the closed dialog on the next turn, and no
        // new one would be opened.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TimeSignatureDialogTest, TheDialogFollowsTheCaretBar)
{
    // Only bar 3 of the flute becomes 6/8, so the dialog can show it only by reading the caret's
    // bar.
    Time(0, 2)->SetTimeText(CMString("6"));
    Time(0, 2)->SetTimeDn(8);
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
    QPointer<CDlgOcrTimeSign> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->KindButton(CDlgOcrTimeSign::kKind4_4)->isChecked());
    // A click sets the caret while the selection it replaces still stands.
    m_pScore->GetSelect()->AddRangeForAllStaves(6, 7);
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(2));
    EXPECT_TRUE(dialog->KindButton(CDlgOcrTimeSign::kKind6_8)->isChecked());
    EXPECT_EQ(dialog->OtherUpEdit()->text(), QStringLiteral("6"));
    // The caret wins over the selection of bars 7 and 8: the range shrinks to bar 3 alone.
    EXPECT_EQ(dialog->GetFirstBar(), 3);
    EXPECT_EQ(dialog->GetLastBar(), 3);
    EXPECT_EQ(dialog->GetWorkingTimeSign()->GetSuperObject(), m_pScore->GetStaffAt(0)->GetBarAt(2));
    dialog->KindButton(CDlgOcrTimeSign::kKind3_4)->click();
    dialog->on_pushButton_OK_clicked();
    // The new meter reaches the oboe although the caret is in the flute. Bars 2 and 4 stay in
    // four, and so does bar 7, which was selected.
    EXPECT_EQ(Time(1, 2)->GetTimeUp(), 3);
    EXPECT_EQ(Time(1, 1)->GetTimeUp(), 4);
    EXPECT_EQ(Time(1, 3)->GetTimeUp(), 4);
    EXPECT_EQ(Time(1, 6)->GetTimeUp(), 4);
}

TEST_F(TimeSignatureDialogTest, TheBoxesReachThePreviewAtOnceAndTheDialogClosesWithItsScore)
{
    QPointer<CDlgOcrTimeSign> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The clicks below toggle, so the starting state has to be known: flag 0 is set and must be
    // cleared by the second box.
    ASSERT_TRUE(dialog->GetWorkingTimeSign()->IsStyleFlag0());
    dialog->findChild<QCheckBox*>(QStringLiteral("checkBox_PARENTH"))->click();
    dialog->findChild<QCheckBox*>(QStringLiteral("checkBox_SHOW"))->click();
    EXPECT_TRUE(dialog->GetWorkingTimeSign()->IsStyleFlag2());
    EXPECT_FALSE(dialog->GetWorkingTimeSign()->IsStyleFlag0());
    EXPECT_TRUE(Time(0, 0)->IsStyleFlag0()) << "the score waits for OK";

    // The frame drops its raw pointer before the score is freed. TearDown calls DeleteDocument()
    // again, so that call has to cope with a frame that has no document.
    Window().GetFrameView()->DeleteDocument();
    m_pScore.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "the dialog goes with its score";
    EXPECT_EQ(Window().GetChangeTimeDialog(), nullptr);
}

// Far past the hundred staff-bars up to which a change used to be undoable.
TEST_F(TimeSignatureDialogTest, AChangeOfManyBarsIsStillOneUndoStep)
{
    // Four staves of 30 bars make 120 staff-bars.
    auto big = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Violin"),
                                  QStringLiteral("Cello")},
                                 30);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(big.get(), false));
    // The frame already shows the new score, so the swap is harmless: m_pScore now owns the new
    // one and big keeps the old one alive until the end of the test.
    m_pScore.swap(big);
    m_pScore->GetSelect()->AddRangeForAllStaves(0, 29);
    const int position = m_pScore->GetActionManager()->GetPosition();
    QPointer<CDlgOcrTimeSign> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(EnterOther(dialog, QStringLiteral("5"), QStringLiteral("8")).isEmpty());
    // The last bar of the last staff, the far corner of the range.
    EXPECT_EQ(Time(3, 29)->GetFraction(), CMFraction(5, 8));
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), position + 1);
    ASSERT_TRUE(m_pScore->GetActionManager()->CanUndo());
    m_pScore->Undo();
    EXPECT_EQ(Time(3, 29)->GetFraction(), CMFraction(4, 4));
    EXPECT_EQ(Time(0, 0)->GetFraction(), CMFraction(4, 4));
    Window().GetFrameView()->DeleteDocument();
    big.reset();
}

TEST_F(TimeSignatureDialogTest, InputCompoundTimeOpensTheCompoundDialogOnTheWorkingCopy)
{
    QPointer<CDlgOcrTimeSign> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    QString title;
    // Fills in 3/8 and 2/8 and accepts. It is set up before the click because the compound dialog
    // is modal and blocks until it is answered.
    uitest::ModalDriver driver([&title](QWidget* modal) {
        title = modal->windowTitle();
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_UP1"))->setText(QStringLiteral("3"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_DOWN1"))->setText(QStringLiteral("8"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_UP2"))->setText(QStringLiteral("2"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_DOWN2"))->setText(QStringLiteral("8"));
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    dialog->CompoundButton()->click();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(title, QStringLiteral("Compound Time"));
    // Index 0 holds the first pair of fields and index 1 the second, so 3 comes from lineEdit_UP1
    // and the 8 at index 1 from lineEdit_DOWN2.
    EXPECT_EQ(dialog->GetWorkingTimeSign()->GetMixedTimeUpAt(0), 3);
    EXPECT_EQ(dialog->GetWorkingTimeSign()->GetMixedTimeDnAt(1), 8);
    EXPECT_EQ(Time(0, 0)->GetMixedTimeUpAt(0), 0) << "the score waits for OK";
    dialog->on_pushButton_OK_clicked();
    EXPECT_EQ(Time(1, 0)->GetMixedTimeUpAt(1), 2);
    EXPECT_EQ(Time(1, 0)->GetMixedTimeDnAt(0), 8);
}

TEST_F(TimeSignatureDialogTest, CancelLeavesTheScoreAsItWasAlsoAfterAnAcceptedCompoundTime)
{
    m_pScore->GetSelect()->AddRangeForAllStaves(2, 5);
    const QStringList flute = Meters(0);
    const QStringList oboe = Meters(1);
    const int position = m_pScore->GetActionManager()->GetPosition();
    QPointer<CDlgOcrTimeSign> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    uitest::ModalDriver driver([](QWidget* modal) {
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_UP1"))->setText(QStringLiteral("3"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_DOWN1"))->setText(QStringLiteral("8"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_UP2"))->setText(QStringLiteral("2"));
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit_DOWN2"))->setText(QStringLiteral("8"));
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    dialog->CompoundButton()->click();
    // If the compound dialog had not come up, the working copy would hold no compound time and the
    // checks after Cancel would prove little.
    ASSERT_EQ(driver.Seen(), 1);
    dialog->KindButton(CDlgOcrTimeSign::kKindOther)->click();
    dialog->OtherUpEdit()->setText(QStringLiteral("5"));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QApplication::processEvents();
    // The dialog may be only hidden at this point, as its deferred deletion need not have run yet;
    // the null test comes first so that a deleted dialog is not touched.
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(Meters(0), flute);
    EXPECT_EQ(Meters(1), oboe);
    // Checks all 24 signatures, not just the selected bars, for a trace of the 3 accepted into the
    // working copy.
    for (int staff = 0; staff < 2; ++staff)
        for (int bar = 0; bar < 12; ++bar)
            EXPECT_EQ(Time(staff, bar)->GetMixedTimeUpAt(0), 0) << staff << " " << bar;
    // Cancel must not leave even an empty undo step.
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), position);
}

TEST_F(TimeSignatureDialogTest, ThePreviewFollowsTheOtherMeterAsItIsTyped)
{
    QPointer<CDlgOcrTimeSign> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The checks are in a shared helper that works on the open dialog; the ASSERT above keeps a
    // null pointer from reaching it.
    windowtest::ExpectThePreviewToFollowATypedOtherMeter(dialog);
}

} // namespace
