// The main window's bar and layout dialogs, answered through the form's actions on a two-page score of a
// flute and an oboe: each accepted dialog changes the score in one undo step that Undo takes back; a
// cancelled one changes nothing; values out of range are refused with the dialog left open.

#include "WindowFixture.h"

#include "dialogs/symbols/TempoNoteValues.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QAbstractButton>
#include <QLabel>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QPointer>
#include <QTest>
#include <QStringList>
#include <functional>

// Texts in failures read as texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Both the object name and the widget type have to match. The EXPECT names a child that was not
// found but does not stop the test: null is returned, so a caller that must not go on has to
// assert it, as the Measure Tempo test does.
template <typename T> T* Child(QDialog* pDialog, const char* pszName)
{
    T* pChild = pDialog->findChild<T*>(QLatin1String(pszName));
    EXPECT_NE(pChild, nullptr) << pszName;
    return pChild;
}

// Presses OK (or Cancel) of the dialog's button box as the user does, whatever slot the box is wired to; a
// dialog without a box is accepted or rejected.
void PressButton(QDialog* pDialog, bool bAccept)
{
    if (auto* pBox = pDialog->findChild<QDialogButtonBox*>()) {
        QPushButton* pButton = pBox->button(bAccept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        // A box without the wanted standard button gives null here and falls through to accept()
        // or reject(), the same way as a dialog without a box.
        if (pButton) {
            pButton->click();
            return;
        }
    }
    if (bAccept)
        pDialog->accept();
    else
        pDialog->reject();
}

// Answers the dialog the first time with the values and OK (or Cancel), any message box with OK, and the
// dialog seen again (it stayed open after a refusal) with Cancel.
class DialogAnswer
{
public:
    // The driver calls this lambda for each modal window it meets. One object serves one command,
    // since the count of dialogs decides whether a dialog is filled in or turned away.
    DialogAnswer(std::function<void(QDialog*)> fill, bool bAccept)
        : m_driver([this, fill, bAccept](QWidget* pModal) {
              // Tested before QDialog because a message box is a QDialog too; it would otherwise
              // be counted as the dialog seen again and rejected, and its text would be lost.
              if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                  boxes << pBox->text();
                  uitest::Answer(pBox, QMessageBox::Ok);
                  return;
              }
              auto* pDialog = qobject_cast<QDialog*>(pModal);
              if (!pDialog) {
                  pModal->close();
                  return;
              }
              // A command that succeeds ends with a count of 1. A refused one ends with 2: the
              // first sight fills the dialog and presses OK, the second finds it still open and
              // cancels it.
              if (++dialogs > 1) {
                  pDialog->reject();
                  return;
              }
              fill(pDialog);
              // The button is pressed after this callback has returned to the event loop. The
              // dialog is the context of the call, so Qt drops the press if the dialog is
              // destroyed first.
              QMetaObject::invokeMethod(
                  pDialog, [pDialog, bAccept]() { PressButton(pDialog, bAccept); }, Qt::QueuedConnection);
          })
    {
    }
    // Declared before the driver, so the list and the count exist when its callback can first run
    // and are still there while the driver is destroyed.
    QStringList boxes;
    int dialogs = 0;

private:
    uitest::ModalDriver m_driver;
};

// Holds a 120-bar score of two staves, attached to the window's view, together with the probes
// that read its layout as text. Tests go through Run, which triggers a command and answers its
// dialog, and compare the probes and the undo position before and after.
class LayoutDialogsTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 120);
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
        // second page and an attached view.
        ASSERT_GE(m_pScore->GetPageCount(), 2);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        // Bar numbers at every bar, so that the renumbering has numbers to act on.
        CScScoreHeadView* pView = m_pScore->GetHeadView();
        // The first flag shows the numbers, the second would limit them to one per system, and the
        // value is the interval in bars. UpdateBarNumberMsgs then has to run, because it creates
        // the number objects that the probes read.
        pView->SetViewFlag0(true);
        pView->SetViewFlag4(false);
        pView->SetViewValue(1);
        m_pScore->UpdateBarNumberMsgs();
        // Several dialogs start from the caret's bar, and some do nothing without one, so each
        // test begins with the caret in bar 1.
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
        QApplication::processEvents();
        // Comes last, so that no step made while setting up counts in the tests.
        m_pScore->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        // The view gives up the score first; the fixture's unique_ptr destroys it only after
        // TearDown.
        Window().GetFrameView()->DeleteDocument();
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    // Position in the undo history: one accepted command raises it by exactly 1, however many bars
    // or staves it touched, and Undo lowers it again.
    int Steps() { return m_pScore->GetActionManager()->GetPosition(); }

    // What the answer saw of one command.
    struct Seen
    {
        int dialogs = 0;
        QStringList boxes;
    };
    // Triggers the action and answers its dialog: modal ones through the driver, the modeless staff
    // properties and key signature by finding them among the window's children.
    Seen Run(const char* pszAction, const std::function<void(QDialog*)>& fill, bool bAccept, bool bModeless)
    {
        // The answer lives as long as this call, so a modal window that appears between two
        // commands is not filled in with values meant for another one.
        DialogAnswer answer(fill, bAccept);
        Seen seen;
        QAction* pAction = Action(pszAction);
        // An action that is missing leaves the count of dialogs at 0, which the callers that check
        // it report as a failure.
        if (!pAction)
            return seen;
        pAction->trigger();
        QApplication::processEvents();
        if (bModeless) {
            QDialog* pDialog = nullptr;
            // Visibility is part of the test because a closed dialog stays a child of the window
            // until it is deleted.
            for (auto* pEach : Window().findChildren<QDialog*>())
                if (pEach->isVisible() && (pEach->objectName() == QLatin1String("CDlgStaffProperties") ||
                                           pEach->objectName() == QLatin1String("CDlgChangeKey")))
                    pDialog = pEach;
            EXPECT_NE(pDialog, nullptr);
            if (pDialog) {
                ++seen.dialogs;
                fill(pDialog);
                // Both change the score from their OK buttons, not from accept().
                PressButton(pDialog, bAccept);
                QApplication::processEvents();
                // Carries out the dialog's pending deletion now, so that the next Run does not
                // find the old one among the children.
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        // A modeless dialog was counted above and a modal one by the driver. Either kind gives 1
        // for a command that went through, and a message box adds to the texts but not to the
        // count.
        seen.dialogs += answer.dialogs;
        seen.boxes = answer.boxes;
        return seen;
    }

    // What each probe reads of the score, as a text so that any difference shows in a failure.
    QString SystemBars(int nPage)
    {
        // One number for each system of the page, so "5 4 4" means three systems. A page that does
        // not exist gives an empty text.
        QStringList counts;
        CScPage* pPage = m_pScore->GetPage(nPage);
        for (int s = 0; pPage && s < pPage->GetSystemCount(); ++s)
            counts << QString::number(pPage->GetSystemAt(s)->GetBarCount());
        return counts.join(QLatin1Char(' '));
    }
    QString SystemsPerPage()
    {
        QStringList counts;
        for (int p = 0; p < m_pScore->GetPageCount(); ++p)
            counts << QString::number(m_pScore->GetPage(p)->GetSystemCount());
        return counts.join(QLatin1Char(' '));
    }
    // Reads the first nBars columns, which must exist, and writes "-" for a column without a
    // number, so an interval of 4 shows as "1 - - - 5". The numbers are those displayed, with any
    // start value included.
    QString ShownNumbers(int nBars)
    {
        QStringList numbers;
        CScPartList* pParts = m_pScore->GetPartList();
        for (int i = 0; i < nBars; ++i) {
            CScGuideBar* pColumn = pParts->GetGuideBarAt(i);
            auto* pNumber = qobject_cast<CScBarNumberMsg*>(pColumn->FindSubObject(ScKind::kBarNumber));
            numbers << (pNumber ? QString::number(pNumber->GetShownNumber()) : QStringLiteral("-"));
        }
        return numbers.join(QLatin1Char(' '));
    }

    // The view works on this score through a plain pointer; ownership stays here.
    std::unique_ptr<CScScore> m_pScore;
};

// One row of the table. fill is run twice, once before Cancel and once before OK, each time on a
// newly opened dialog, so it must not depend on an earlier run. An empty expected text means that
// only a difference is required.
struct DialogCase
{
    const char* pszAction;
    bool bModeless;
    std::function<void(QDialog*)> fill;
    // What the dialog changes, read before and after.
    std::function<QString(LayoutDialogsTest*)> probe;
    // What the probe must read after the accepted dialog.
    QString expected;
};

} // namespace

// Exposes the fixture's probes to the case table.
class LayoutDialogsTable : public LayoutDialogsTest
{
public:
    // The probes are protected in the fixture and the table's lambdas are not members, so they
    // reach them through these public functions. The cast from the base pointer holds because
    // these tests run as LayoutDialogsTable objects.
    QString Bars(int p) { return SystemBars(p); }
    QString Pages() { return SystemsPerPage(); }
    QString Numbers(int n) { return ShownNumbers(n); }
    CScScore* Score() { return m_pScore.get(); }
};

// For each row the dialog is cancelled, then accepted, then undone. The probe must read the same
// after Cancel and after Undo and differ in between. The rows share one score, so each relies on
// the Undo of the row before it.
TEST_F(LayoutDialogsTable, EachDialogChangesTheScoreInOneUndoStepAndCancelChangesNothing)
{
    // Two digits a bar, the key's mode and the time's mode, for six bars of the first staff and
    // then six of the second. A bar nobody has touched reads 00.
    auto modes = [](LayoutDialogsTest* pTest) {
        CScScore* pScore = static_cast<LayoutDialogsTable*>(pTest)->Score();
        QStringList modes;
        for (int s = 0; s < 2; ++s)
            for (int b = 0; b < 6; ++b) {
                CScBar* pBar = pScore->GetStaffAt(s)->GetBarAt(b);
                modes << QStringLiteral("%1%2").arg(pBar->GetKeySignMode()).arg(pBar->GetTimeSignMode());
            }
        return modes.join(QLatin1Char(' '));
    };
    auto tempi = [](LayoutDialogsTest* pTest) {
        CScScore* pScore = static_cast<LayoutDialogsTable*>(pTest)->Score();
        QStringList tempi;
        for (int b = 0; b < 8; ++b)
            tempi << QString::number(pScore->GetTempoAt(b, 0));
        return tempi.join(QLatin1Char(' '));
    };
    // Joins the stored settings with the numbers drawn, so a setting saved without the numbers
    // being rebuilt would show as well.
    auto numberSettings = [](LayoutDialogsTest* pTest) {
        auto* pTable = static_cast<LayoutDialogsTable*>(pTest);
        CScScoreHeadView* pView = pTable->Score()->GetHeadView();
        return QStringLiteral("flags %1 border %2 every %3: ")
                   .arg(pView->GetViewFlags())
                   .arg(pView->GetViewByte())
                   .arg(pView->GetViewValue()) +
               pTable->Numbers(9);
    };
    // Both staves are read although the dialog changes one, so that a change that spills over to
    // the other staff is noticed.
    auto staffValues = [](LayoutDialogsTest* pTest) {
        CScScore* pScore = static_cast<LayoutDialogsTable*>(pTest)->Score();
        QStringList values;
        for (int s = 0; s < 2; ++s) {
            CScStaff* pStaff = pScore->GetStaffAt(s);
            values << QStringLiteral("%1 percent, key %2")
                          .arg(pStaff->GetStaffValue61())
                          .arg(pStaff->GetViewMode(CScStaff::kViewHideKeySign) ? 1 : 0);
        }
        return values.join(QStringLiteral(", "));
    };

    const QString before = SystemBars(0);
    const QStringList firstPage = before.split(QLatin1Char(' '));
    ASSERT_GE(firstPage.size(), 2);
    QStringList barsAfter = firstPage;
    // The caret is in bar 1, so the dialog's default range changes just the first system. With a
    // first page of "5 4 4" the text would start "2 4": the second system keeps its count.
    barsAfter[0] = QStringLiteral("2");

    // The score's count and both staves' counts have to agree after bars are inserted or removed.
    auto barCounts = [](LayoutDialogsTest* pTest) {
        CScScore* pScore = static_cast<LayoutDialogsTable*>(pTest)->Score();
        return QStringLiteral("%1 bars, %2 and %3 in the staves")
            .arg(pScore->GetBarCount())
            .arg(pScore->GetStaffAt(0)->GetBarCount())
            .arg(pScore->GetStaffAt(1)->GetBarCount());
    };
    auto pageCounts = [barCounts](LayoutDialogsTest* pTest) {
        CScScore* pScore = static_cast<LayoutDialogsTable*>(pTest)->Score();
        return barCounts(pTest) + QStringLiteral(", %1 pages").arg(pScore->GetPageCount());
    };
    // Kind 2 marks flats and gets a minus sign, so two flats read -2, while two sharps would read
    // 2.
    auto keys = [](LayoutDialogsTest* pTest) {
        CScScore* pScore = static_cast<LayoutDialogsTable*>(pTest)->Score();
        QStringList keys;
        for (int s = 0; s < 2; ++s)
            for (int b = 0; b < 6; ++b) {
                CScBar* pBar = pScore->GetStaffAt(s)->GetBarAt(b);
                keys << QStringLiteral("%1%2").arg(pBar->GetKeyAcciKind() == 2 ? "-" : "").arg(pBar->GetKeyAcciCount());
            }
        return keys.join(QLatin1Char(' '));
    };
    const int nPages = m_pScore->GetPageCount();
    const DialogCase cases[] = {
        {"actionChange_Key", true,
         [](QDialog* pDialog) {
             // Row 7 is the signature without accidentals, with sharps on the rows before it and
             // flats on the rows after it. Row 9 is therefore two flats, the -2 in the expected
             // text.
             Child<QListWidget>(pDialog, "listWidget")->setCurrentRow(9);
             Child<QRadioButton>(pDialog, "radioButton_FromTo")->click();
             // The range is given backwards on purpose: 4 to 2 must act on bars 2, 3 and 4, which
             // are the second to fourth entries of each staff's six.
             Child<QLineEdit>(pDialog, "lineEdit_FromBar")->setText(QStringLiteral("4"));
             Child<QLineEdit>(pDialog, "lineEdit_ToBar")->setText(QStringLiteral("2"));
             Child<QCheckBox>(pDialog, "checkBox_ChangeAllStaves")->setChecked(true);
         },
         keys, QStringLiteral("0 -2 -2 -2 0 0 0 -2 -2 -2 0 0")},
        {"actionInsert_Bars", false,
         [](QDialog* pDialog) {
             Child<QSpinBox>(pDialog, "spinBoxBars")->setValue(3);
             Child<QRadioButton>(pDialog, "radioButtonAfterLast")->setChecked(true);
         },
         barCounts, QStringLiteral("123 bars, 123 and 123 in the staves")},
        {"actionDelte_Bars", false,
         [](QDialog* pDialog) {
             // Again backwards: 5 to 3 covers three bars, which leaves 120 - 3 = 117.
             Child<QRadioButton>(pDialog, "radioButtonFrom")->setChecked(true);
             Child<QSpinBox>(pDialog, "spinBoxFirstBar")->setValue(5);
             Child<QSpinBox>(pDialog, "spinBoxLastBar")->setValue(3);
         },
         barCounts, QStringLiteral("117 bars, 117 and 117 in the staves")},
        {"actionInsert_Page", false,
         [](QDialog* pDialog) {
             Child<QSpinBox>(pDialog, "spinBox_Pages")->setValue(2);
             // Blank pages take no bars, so the page count rises by 2 while the counts of bars
             // stay at 120.
             Child<QCheckBox>(pDialog, "checkBox_Blank")->setChecked(true);
         },
         pageCounts, QStringLiteral("120 bars, 120 and 120 in the staves, %1 pages").arg(nPages + 2)},
        {"actionBar_Properties", false,
         [](QDialog* pDialog) {
             // The modes are stored one higher than the row chosen: row 2 for the key gives 3 and
             // row 1 for the time gives 2, hence 32 in bars 3 to 5 of both staves.
             Child<QComboBox>(pDialog, "comboBox_Key")->setCurrentIndex(2);
             Child<QComboBox>(pDialog, "comboBox_Time")->setCurrentIndex(1);
             Child<QSpinBox>(pDialog, "spinBox_BarsFrom")->setValue(5);
             Child<QSpinBox>(pDialog, "spinBox_BarsTo")->setValue(3);
             Child<QCheckBox>(pDialog, "checkBox_ChangeAllStaves")->setChecked(true);
         },
         modes, QStringLiteral("00 00 32 32 32 00 00 00 32 32 32 00")},
        {"actionChange_Tempo", false,
         [](QDialog* pDialog) {
             // This row has no expected text; the values of a ramp are checked in the tests of
             // their own below.
             Child<QRadioButton>(pDialog, "radioButton_AllValuesFromTo")->setChecked(true);
             Child<QSpinBox>(pDialog, "spinBox_TempoFrom")->setValue(60);
             Child<QSpinBox>(pDialog, "spinBox_TempoTo")->setValue(90);
             Child<QRadioButton>(pDialog, "radioButton_BarsFromTo")->setChecked(true);
             Child<QSpinBox>(pDialog, "spinBox_BarFrom")->setValue(3);
             Child<QSpinBox>(pDialog, "spinBox_BarTo")->setValue(6);
         },
         tempi, QString()},
        {"actionShow_Bar_Number", false,
         [](QDialog* pDialog) {
             // With an interval of 4, the columns 1, 5 and 9 carry a number. Ticking the frame
             // with the second border chosen stores border 2.
             Child<QSpinBox>(pDialog, "spinBox_Bars")->setValue(4);
             Child<QCheckBox>(pDialog, "checkBox_Frame")->setChecked(true);
             Child<QComboBox>(pDialog, "comboBox")->setCurrentIndex(1);
         },
         numberSettings, QStringLiteral("flags 1 border 2 every 4: 1 - - - 5 - - - 9")},
        {"actionStart_value_setting", false,
         [](QDialog* pDialog) {
             // In this dialog the second field is the new number and not a last bar. Bar 4 becomes
             // 20, an offset of 16, so the next ones read 21, 22 and 23.
             Child<QLineEdit>(pDialog, "lineEdit_FromBar")->setText(QStringLiteral("4"));
             Child<QLineEdit>(pDialog, "lineEdit_ToBar")->setText(QStringLiteral("20"));
         },
         [](LayoutDialogsTest* pTest) { return static_cast<LayoutDialogsTable*>(pTest)->Numbers(7); },
         QStringLiteral("1 2 3 20 21 22 23")},
        {"actionStaff_Properties", true,
         [](QDialog* pDialog) {
             // The second staff is chosen in the dialog, so the first must still read 100 percent
             // with its key shown.
             Child<QComboBox>(pDialog, "comboBox_Staff")->setCurrentIndex(1);
             Child<QSpinBox>(pDialog, "spinBox_rate")->setValue(70);
             Child<QCheckBox>(pDialog, "checkBox_Key")->setChecked(true);
         },
         staffValues, QStringLiteral("100 percent, key 0, 70 percent, key 1")},
        {"actionChange_the_Number_of_Bars_per_System", false,
         [](QDialog* pDialog) { Child<QSpinBox>(pDialog, "spinBox_NumberBarsPerSystem")->setValue(2); },
         [](LayoutDialogsTest* pTest) {
             // Only the first two systems are compared; the later ones may be laid out anew when
             // bars move on.
             return static_cast<LayoutDialogsTable*>(pTest)->Bars(0).section(' ', 0, 1);
         },
         barsAfter.mid(0, 2).join(QLatin1Char(' '))},
        {"actionChange_the_Number_of_Systems_per_Page", false,
         [](QDialog* pDialog) { Child<QSpinBox>(pDialog, "spinBox_NumberOfSystems")->setValue(2); },
         [](LayoutDialogsTest* pTest) {
             return static_cast<LayoutDialogsTable*>(pTest)->Pages().section(' ', 0, 0);
         },
         QStringLiteral("2")},
    };
    for (const DialogCase& c : cases) {
        const QString original = c.probe(this);
        const int nBefore = Steps();
        // Starts each row in the saved state, so that Cancel can be seen to leave it and OK to
        // clear it.
        VorlisWindow::SetSaved(true);

        const Seen cancelled = Run(c.pszAction, c.fill, false, c.bModeless);
        EXPECT_EQ(cancelled.dialogs, 1) << c.pszAction;
        EXPECT_EQ(c.probe(this), original) << c.pszAction << " cancelled";
        EXPECT_EQ(Steps(), nBefore) << c.pszAction << " cancelled";
        EXPECT_TRUE(VorlisWindow::IsSaved()) << c.pszAction << " cancelled";

        const Seen accepted = Run(c.pszAction, c.fill, true, c.bModeless);
        EXPECT_FALSE(VorlisWindow::IsSaved()) << c.pszAction << ": the change marks the project changed";
        EXPECT_EQ(accepted.dialogs, 1) << c.pszAction;
        EXPECT_TRUE(accepted.boxes.isEmpty())
            << c.pszAction << ": " << accepted.boxes.join('|').toStdString();
        const QString changed = c.probe(this);
        EXPECT_NE(changed, original) << c.pszAction;
        // Compared as std::string so that both texts are readable in a failure.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(changed.toStdString(), c.expected.toStdString()) << c.pszAction;
        }
        EXPECT_EQ(Steps(), nBefore + 1) << c.pszAction;

        // Needed for the following rows too: their expected texts, such as 123 or 117 bars, count
        // from the untouched score.
        m_pScore->GetActionManager()->Undo();
        QApplication::processEvents();
        EXPECT_EQ(c.probe(this), original) << c.pszAction << " after Undo";
    }
}

TEST_F(LayoutDialogsTable, ARampOfTempoRisesOverItsBarsAndTheTempoAfterItStays)
{
    // Read before the command, to compare the tempo two bars after the ramp with what it was.
    const int nAfter = m_pScore->GetTempoAt(7, 0);
    Run(
        "actionChange_Tempo",
        [](QDialog* pDialog) {
            Child<QRadioButton>(pDialog, "radioButton_AllValuesFromTo")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBox_TempoFrom")->setValue(60);
            Child<QSpinBox>(pDialog, "spinBox_TempoTo")->setValue(90);
            Child<QRadioButton>(pDialog, "radioButton_BarsFromTo")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBox_BarFrom")->setValue(3);
            Child<QSpinBox>(pDialog, "spinBox_BarTo")->setValue(6);
        },
        true, false);
    // The dialog counts bars from 1 and GetTempoAt from 0, so bars 3 to 6 are the indices 2 to 5.
    // The ramp begins at exactly 60 and each later bar starts faster than the one before it,
    // without passing 90.
    EXPECT_EQ(m_pScore->GetTempoAt(2, 0), 60);
    for (int b = 3; b <= 5; ++b) {
        EXPECT_GT(m_pScore->GetTempoAt(b, 0), m_pScore->GetTempoAt(b - 1, 0)) << b;
        EXPECT_LE(m_pScore->GetTempoAt(b, 0), 90) << b;
    }
    EXPECT_EQ(m_pScore->GetTempoAt(7, 0), nAfter);

    // One tempo over all bars sets every bar alike.
    Run(
        "actionChange_Tempo",
        [](QDialog* pDialog) {
            Child<QSpinBox>(pDialog, "spinBox_Tempo")->setValue(144);
            Child<QRadioButton>(pDialog, "radioButton_AllBars")->setChecked(true);
        },
        true, false);
    // Index 4 lies inside the ramp made above, so the constant tempo must have replaced the ramp
    // there and not just the marks around it.
    for (int b : {0, 4, 60, m_pScore->GetBarCount() - 1})
        EXPECT_EQ(m_pScore->GetTempoAt(b, 0), 144) << b;
}

TEST_F(LayoutDialogsTable, AChangedTempoHoldsFromItsBarOnOrOverTheSelectedBarsAndEveryMarkItMakesIsSeen)
{
    // Lists the bars that hold a tempo mark, counted from 1, with "hidden" after one that is not
    // drawn. Deleted marks can still hang in the list of sub-objects and are left out.
    auto marksFrom = [this](int nFirst) {
        QStringList marks;
        CScGuideStaff* pGuide = m_pScore->GetPartList()->GetGuideStaff();
        for (int b = nFirst; b < pGuide->GetGuideBarCount(); ++b)
            for (CScObject* pSub = pGuide->GetGuideBarAt(b)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
                if (pSub->IsKindOf(ScKind::kTempo) && !pSub->IsDeleted())
                    marks << QStringLiteral("%1%2").arg(b + 1).arg(pSub->IsVisible() ? "" : " hidden");
        return marks.join(QLatin1Char(' '));
    };
    const int nLast = m_pScore->GetBarCount() - 1;
    // The first bar's tempo as a new score has it: played, not drawn.
    m_pScore->GetPartList()->GetGuideStaff()->GetGuideBarAt(0)->AddTempoMsg(nullptr, 120, false);
    // The mark added by hand must not stand in the history as a step of the user's.
    m_pScore->GetActionManager()->Reset();
    const int nOld = m_pScore->GetTempoAt(0, 0);
    // The test sets 90 and looks for the change, so it would prove nothing if the score already
    // had that tempo.
    ASSERT_NE(nOld, 90);

    // Nothing selected, the caret in bar 3: the dialog offers bar 3 to the end.
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(2));
    bool bToTheEnd = false;
    int nFromBar = 0;
    Run(
        "actionChange_Tempo",
        [&](QDialog* pDialog) {
            // The dialog's own proposal is read before a value is typed, because the range it
            // offers is part of what is tested. The variables are captured by reference and are
            // filled when Run returns.
            bToTheEnd = Child<QRadioButton>(pDialog, "radioButton_FromToLast")->isChecked();
            nFromBar = Child<QSpinBox>(pDialog, "spinBox_FromBar")->value();
            Child<QSpinBox>(pDialog, "spinBox_Tempo")->setValue(90);
        },
        true, false);
    EXPECT_TRUE(bToTheEnd);
    EXPECT_EQ(nFromBar, 3);
    for (int b : {2, 3, 60, nLast})
        EXPECT_EQ(m_pScore->GetTempoAt(b, 0), 90) << b;
    // Index 1 is bar 2, the last bar before the change, and has to keep the old tempo.
    EXPECT_EQ(m_pScore->GetTempoAt(1, 0), nOld);
    EXPECT_EQ(marksFrom(0), QStringLiteral("1 hidden 3")) << "one mark, where the tempo changes";

    // Bars 6 to 8 selected: those bars, and the tempo before them comes back at bar 9 with a mark to say so.
    m_pScore->GetSelect()->AddRangeForAllStaves(5, 7);
    QString range;
    Run(
        "actionChange_Tempo",
        [&](QDialog* pDialog) {
            range = QStringLiteral("%1 %2-%3")
                        .arg(Child<QRadioButton>(pDialog, "radioButton_BarsFromTo")->isChecked())
                        .arg(Child<QSpinBox>(pDialog, "spinBox_BarFrom")->value())
                        .arg(Child<QSpinBox>(pDialog, "spinBox_BarTo")->value());
            Child<QSpinBox>(pDialog, "spinBox_Tempo")->setValue(60);
        },
        true, false);
    EXPECT_EQ(range, QStringLiteral("1 6-8"));
    for (int b = 5; b <= 7; ++b)
        EXPECT_EQ(m_pScore->GetTempoAt(b, 0), 60) << b;
    // Index 8 is bar 9. It returns to 90, the tempo in force just before the selection, and not to
    // the score's first tempo.
    EXPECT_EQ(m_pScore->GetTempoAt(8, 0), 90);
    EXPECT_EQ(marksFrom(0), QStringLiteral("1 hidden 3 6 9"));
}

// Each bad value has to give its message once, leave the dialog open and change neither layout,
// numbers nor history. The last part takes a count that is too large but allowed.
TEST_F(LayoutDialogsTable, CountsAndBarsOutOfRangeAreRefusedAndTheDialogStaysOpen)
{
    const QString nBars = QString::number(m_pScore->GetBarCount());
    struct Case
    {
        const char* pszAction;
        std::function<void(QDialog*)> fill;
        QString message;
    };
    const Case cases[] = {
        {"actionChange_the_Number_of_Bars_per_System",
         [](QDialog* pDialog) { Child<QSpinBox>(pDialog, "spinBox_NumberBarsPerSystem")->setValue(0); },
         QStringLiteral("Enter the correct number of bars")},
        {"actionChange_the_Number_of_Systems_per_Page",
         [](QDialog* pDialog) { Child<QSpinBox>(pDialog, "spinBox_NumberOfSystems")->setValue(0); },
         QStringLiteral("Enter the correct number of systems")},
        {"actionStart_value_setting",
         [](QDialog* pDialog) {
             // The score has 120 bars, so 500 is refused with the range in the message; the 7
             // beside it is a valid start value, which leaves the bar as the reason.
             Child<QLineEdit>(pDialog, "lineEdit_FromBar")->setText(QStringLiteral("500"));
             Child<QLineEdit>(pDialog, "lineEdit_ToBar")->setText(QStringLiteral("7"));
         },
         QStringLiteral("Bar range is from 1 to ") + nBars},
    };
    for (const Case& c : cases) {
        // The bars of the first page and the systems of each page, taken together, would show a
        // change of either count.
        const QString systems = SystemBars(0) + QLatin1Char('/') + SystemsPerPage();
        const QString numbers = ShownNumbers(12);
        const int nBefore = Steps();
        const Seen seen = Run(c.pszAction, c.fill, true, false);
        // Asserted because the next line reads the first message.
        ASSERT_EQ(seen.boxes.size(), 1) << c.pszAction;
        EXPECT_EQ(seen.boxes[0], c.message) << c.pszAction;
        EXPECT_EQ(seen.dialogs, 2) << c.pszAction << ": the dialog stays open after the refusal";
        EXPECT_EQ(SystemBars(0) + QLatin1Char('/') + SystemsPerPage(), systems) << c.pszAction;
        EXPECT_EQ(ShownNumbers(12), numbers) << c.pszAction;
        EXPECT_EQ(Steps(), nBefore) << c.pszAction;
    }

    // A count beyond the bars left gives the last system only the bars that remain.
    CScPage* pLast = m_pScore->GetPage(m_pScore->GetPageCount() - 1);
    CScSystem* pLastSystem = pLast->GetSystemAt(pLast->GetSystemCount() - 1);
    // Kept as a number before the command, since the layout may replace the system object the
    // pointer refers to; the system is looked up again from the last bar afterwards.
    const int nLastBars = pLastSystem->GetBarCount();
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(m_pScore->GetBarCount() - 1));
    Run(
        "actionChange_the_Number_of_Bars_per_System",
        [](QDialog* pDialog) { Child<QSpinBox>(pDialog, "spinBox_NumberBarsPerSystem")->setValue(50); }, true,
        false);
    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarCount(), nBars.toInt());
    CScBar* pLastBar = m_pScore->GetStaffAt(0)->GetBarAt(m_pScore->GetBarCount() - 1);
    auto* pSystem = qobject_cast<CScSystem*>(pLastBar->GetSuperObjectOfKind(ScKind::kSystem));
    ASSERT_NE(pSystem, nullptr);
    // Bar numbers count from 0 here, so a system starting at index 116 with 4 bars ends at 120.
    // The sum shows that a request for 50 bars took only those left.
    EXPECT_EQ(pSystem->GetFirstBarNo() + pSystem->GetBarCount(), nBars.toInt());
    EXPECT_GE(pSystem->GetBarCount(), nLastBars);
}

TEST_F(LayoutDialogsTable, TheTempoAndStaffPropertiesDialogsAsTheUserSeesThem)
{
    struct Shot
    {
        const char* pszAction;
        bool bModeless;
        const char* pszFile;
    };
    const Shot shots[] = {
        {"actionChange_Tempo", false, "layout_dialog_tempo.png"},
        {"actionStaff_Properties", true, "layout_dialog_staff_properties.png"},
        {"actionShow_Bar_Number", false, "layout_dialog_bar_numbers.png"},
    };
    for (const Shot& shot : shots) {
        const QString path = kit::OutputImagePath(QLatin1String(shot.pszFile));
        bool bSaved = false;
        Run(
            shot.pszAction,
            [&](QDialog* pDialog) {
                // The dialog is given its natural size and its pending layout events are handled
                // before the picture is taken, so the image shows the finished layout.
                pDialog->adjustSize();
                QApplication::processEvents();
                const QImage image = pDialog->grab().toImage();
                EXPECT_GT(image.width(), 100) << shot.pszAction;
                bSaved = image.save(path);
            },
            false, shot.bModeless);
        EXPECT_TRUE(bSaved) << path.toStdString();
    }
}

TEST_F(LayoutDialogsTable, TheTempoDialogShowsItsNoteValuesAsPicturesNamedInTheirTips)
{
    QStringList tips;
    int pictures = 0;
    QSize iconSize;
    Run(
        "actionChange_Tempo",
        [&](QDialog* pDialog) {
            auto* pBox = Child<QComboBox>(pDialog, "comboBox");
            iconSize = pBox->iconSize();
            for (int i = 0; i < pBox->count(); ++i) {
                tips << pBox->itemData(i, Qt::ToolTipRole).toString();
                // An entry counts when it has an icon and no text beside it; its name is then
                // found in the tooltip alone.
                if (!pBox->itemIcon(i).isNull() && pBox->itemText(i).isEmpty())
                    ++pictures;
            }
        },
        false, false);
    EXPECT_EQ(iconSize, QSize(20, 17));
    EXPECT_EQ(pictures, 9);
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names << TempoNoteValues::Name(i);
    // Compares the order as well as the names: the row index is used as the note type elsewhere in
    // these tests, so a swapped row would choose another note value.
    EXPECT_EQ(tips, names);
}

TEST_F(LayoutDialogsTable, TheBarNumberBordersArePicturesOfTheBordersNamedInTheirTips)
{
    QStringList tips;
    QVector<QImage> pictures;
    int texts = 0;
    Run(
        "actionShow_Bar_Number",
        [&](QDialog* pDialog) {
            auto* pBox = Child<QComboBox>(pDialog, "comboBox");
            for (int i = 0; i < pBox->count(); ++i) {
                tips << pBox->itemData(i, Qt::ToolTipRole).toString();
                texts += pBox->itemText(i).isEmpty() ? 0 : 1;
                // Each icon is drawn at the size the box shows it, which gives plain images that
                // can be compared by their pixels.
                pictures << pBox->itemIcon(i).pixmap(pBox->iconSize()).toImage();
            }
        },
        false, false);
    EXPECT_EQ(tips, QStringList({QStringLiteral("Rectangle"), QStringLiteral("Ellipse"),
                                 QStringLiteral("Rounded rectangle"), QStringLiteral("Triangle")}));
    EXPECT_EQ(texts, 0);
    ASSERT_EQ(pictures.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(pictures[i].isNull()) << i;
        // Compares each picture with those after it, six pairs for four borders, so two borders
        // that share a picture are found.
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j << " look alike";
    }
}

TEST_F(LayoutDialogsTable, StaffPropertiesOpenOnceAndAreOpenedAgainAfterClosing)
{
    // Counts the visible dialogs only, since one that was closed can still be a child of the
    // window.
    auto shown = [this]() {
        int n = 0;
        for (auto* pEach : Window().findChildren<QDialog*>(QStringLiteral("CDlgStaffProperties")))
            n += pEach->isVisible() ? 1 : 0;
        return n;
    };
    // Triggered twice without handling events in between; the second command has to find the
    // dialog the first one made.
    Action("actionStaff_Properties")->trigger();
    Action("actionStaff_Properties")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(shown(), 1) << "the second command raises the open dialog";
    // The closed dialog's deletion is not forced here, so it may still exist when the command is
    // given again. The window must then show a dialog all the same.
    for (auto* pEach : Window().findChildren<QDialog*>(QStringLiteral("CDlgStaffProperties")))
        pEach->reject();
    EXPECT_EQ(shown(), 0);
    Action("actionStaff_Properties")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(shown(), 1) << "a closed dialog does not stand in for a new one";
}

TEST_F(LayoutDialogsTable, TheWiderRangesChangeEverySystemOrPageFromWhereTheyStart)
{
    CScPage* pFirst = m_pScore->GetPage(0);
    ASSERT_GE(pFirst->GetSystemCount(), 3);
    const int nFirstSystemBars = pFirst->GetSystemAt(0)->GetBarCount();
    // A first system that already held 3 bars could not show that it was left alone.
    ASSERT_NE(nFirstSystemBars, 3);
    // Puts the caret into the second system's first bar, so the range from the current system on
    // has one system before it to spare.
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(pFirst->GetSystemAt(1)->GetFirstBarNo()));
    Run(
        "actionChange_the_Number_of_Bars_per_System",
        [](QDialog* pDialog) {
            Child<QSpinBox>(pDialog, "spinBox_NumberBarsPerSystem")->setValue(3);
            Child<QRadioButton>(pDialog, "radioButton_FromCurrentToLast")->setChecked(true);
        },
        true, false);
    // The systems before the current one keep their bars; from it on every system but the last holds 3.
    QStringList bars = SystemBars(0).split(QLatin1Char(' '));
    EXPECT_EQ(bars.value(0), QString::number(nFirstSystemBars));
    // Runs over all systems of the first page from the second on, which relies on the score's
    // short last system standing on a later page.
    for (int s = 1; s < bars.size(); ++s)
        EXPECT_EQ(bars[s], QStringLiteral("3")) << "system " << s;
    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarCount(), 120);

    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
    Run(
        "actionChange_the_Number_of_Systems_per_Page",
        [](QDialog* pDialog) {
            Child<QSpinBox>(pDialog, "spinBox_NumberOfSystems")->setValue(2);
            Child<QRadioButton>(pDialog, "radioButton_ChangeAllPages")->setChecked(true);
        },
        true, false);
    const QStringList pages = SystemsPerPage().split(QLatin1Char(' '));
    ASSERT_GE(pages.size(), 2);
    // Stops before the last page, which takes what is left over and is checked separately for one
    // or two systems.
    for (int p = 0; p + 1 < pages.size(); ++p)
        EXPECT_EQ(pages[p], QStringLiteral("2")) << "page " << p;
    EXPECT_LE(pages.last().toInt(), 2);
    EXPECT_GE(pages.last().toInt(), 1) << "no empty page is left at the end";
    // Adds up the bars of all systems on all pages. A bar lost or laid out twice while the systems
    // moved would make the total differ from 120.
    int nBarsShown = 0;
    for (int p = 0; p < m_pScore->GetPageCount(); ++p)
        for (int s = 0; s < m_pScore->GetPage(p)->GetSystemCount(); ++s)
            nBarsShown += m_pScore->GetPage(p)->GetSystemAt(s)->GetBarCount();
    EXPECT_EQ(nBarsShown, 120) << "every bar stands in exactly one system";

    // A page filled nearly to its bottom margin spreads its systems down to it, the paper's gap below the
    // last system kept free; one with much room left keeps them stacked from the top.
    const int nFull = m_pScore->GetPage(0)->GetSystemCount() + m_pScore->GetPage(0)->GetAddableSystemCount();
    Run(
        "actionChange_the_Number_of_Systems_per_Page",
        [nFull](QDialog* pDialog) {
            Child<QSpinBox>(pDialog, "spinBox_NumberOfSystems")->setValue(nFull);
            Child<QRadioButton>(pDialog, "radioButton_ChangeAllPages")->setChecked(true);
        },
        true, false);
    CScPage* pFilled = m_pScore->GetPage(0);
    // Asserted because the last system is fetched by this count right after.
    ASSERT_EQ(pFilled->GetSystemCount(), nFull);
    CScSystem* pLast = pFilled->GetSystemAt(nFull - 1);
    // The left side is the lowest line a system may reach: the page height less the bottom margin
    // and the gap kept below a system. The last system's lower edge must lie exactly on it.
    EXPECT_EQ(pFilled->GetHeight() - pFilled->GetBottomMargin() - pFilled->GetSystemBottomGap(),
              pLast->GetPosY() + pLast->GetHeight());
}

TEST_F(LayoutDialogsTable, AnotherNoteValueConvertsTheTempoAndGoesToTheMarkAtTheRangeStart)
{
    ASSERT_EQ(m_pScore->GetTempoAt(0, 0), 120);
    struct Case
    {
        int nNoteType;
        int nTempo; // 120 quarter notes a minute counted in that note value
    };
    // Rows 0, 1 and 3 count whole notes, halves and eighths: 30, 60 and 240. Row 6 is one and a
    // half quarters, so 120 / 1.5 = 80. Row 4 would be 480 by the same doubling, but the value
    // stops at 350.
    const Case cases[] = {{1, 60}, {6, 80}, {3, 240}, {0, 30}, {4, 350}};
    for (const Case& c : cases) {
        int nShown = 0;
        Run(
            "actionChange_Tempo",
            [&](QDialog* pDialog) {
                // Changing the row converts the fields at once, so they can be read on the next
                // line while the dialog is still open. Cancel then leaves 120 quarters for the
                // next case.
                Child<QComboBox>(pDialog, "comboBox")->setCurrentIndex(c.nNoteType);
                nShown = Child<QSpinBox>(pDialog, "spinBox_Tempo")->value();
                EXPECT_EQ(Child<QSpinBox>(pDialog, "spinBox_TempoFrom")->value(), nShown);
            },
            false, false);
        EXPECT_EQ(nShown, c.nTempo) << c.nNoteType;
    }

    const int nBefore = Steps();
    Run(
        "actionChange_Tempo",
        [](QDialog* pDialog) {
            // The note value is chosen first because that choice converts the tempo; the 72 typed
            // after it stays as typed.
            Child<QComboBox>(pDialog, "comboBox")->setCurrentIndex(6);
            Child<QSpinBox>(pDialog, "spinBox_Tempo")->setValue(72);
            Child<QRadioButton>(pDialog, "radioButton_BarsFromTo")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBox_BarFrom")->setValue(1);
            Child<QSpinBox>(pDialog, "spinBox_BarTo")->setValue(4);
        },
        true, false);
    auto* pMark = qobject_cast<CScTempoMsg*>(m_pScore->GetTempoMarkAt(0, 0));
    ASSERT_NE(pMark, nullptr);
    EXPECT_EQ(pMark->GetPlayNoteType(), 6);
    // The tempo is answered in the mark's own note value: 72 as entered, not the 108 quarters it
    // equals.
    EXPECT_EQ(m_pScore->GetTempoAt(2, 0), 72);
    EXPECT_EQ(Steps(), nBefore + 1) << "the note value goes in the same step";
}

TEST_F(LayoutDialogsTable, InsertedBarsGoInEveryStaffWhereThePlaceSaysAndOneUndoTakesThemOut)
{
    struct Case
    {
        const char* pszPlace;
        int nCaret; // 0-based; -1 without a caret
        int nCount;
        int nWatched; // the 0-based bar whose new position is checked
        int nWatchedAfter;
        int nFirstNew; // the 0-based position of the first new bar
    };
    // With the caret at index 4, two bars before it take the places 4 and 5 and push bar 4 to 6;
    // two bars after it take 5 and 6 and push bar 5 to 7. Bars added at the end leave the old last
    // bar at 119.
    const Case cases[] = {
        {"radioButtonBefore", 4, 2, 4, 6, 4},
        {"radioButtonAfter", 4, 2, 5, 7, 5},
        {"radioButtonBeforeFirst", 9, 3, 0, 3, 0},
        {"radioButtonAfterLast", 4, 2, 119, 119, 120},
        // Without a caret the caret's places insert before the first bar.
        {"radioButtonBefore", -1, 1, 0, 1, 0},
        {"radioButtonAfter", -1, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.pszPlace) + " caret " + std::to_string(c.nCaret);
        m_pScore->SetCaretBar(c.nCaret >= 0 ? m_pScore->GetStaffAt(0)->GetBarAt(c.nCaret) : nullptr);
        // The bars themselves are held, one in each staff, and asked for their number later, so
        // the test follows the same bar as it moves and as Undo brings it back.
        CScBar* pWatched[2] = {m_pScore->GetStaffAt(0)->GetBarAt(c.nWatched),
                               m_pScore->GetStaffAt(1)->GetBarAt(c.nWatched)};
        const int nBefore = Steps();
        const Seen seen = Run(
            "actionInsert_Bars",
            [&c](QDialog* pDialog) {
                Child<QSpinBox>(pDialog, "spinBoxBars")->setValue(c.nCount);
                Child<QRadioButton>(pDialog, c.pszPlace)->setChecked(true);
            },
            true, false);
        EXPECT_EQ(seen.dialogs, 1) << name;
        EXPECT_EQ(Steps(), nBefore + 1) << name;
        for (int s = 0; s < 2; ++s) {
            CScStaff* pStaff = m_pScore->GetStaffAt(s);
            EXPECT_EQ(pStaff->GetBarCount(), 120 + c.nCount) << name << " staff " << s;
            EXPECT_EQ(pWatched[s]->GetBarNo(), c.nWatchedAfter) << name << " staff " << s;
            for (int b = c.nFirstNew; b < c.nFirstNew + c.nCount; ++b) {
                CScBar* pNew = pStaff->GetBarAt(b);
                // Asserted, since the bar is used on the next line.
                ASSERT_NE(pNew, nullptr) << name;
                EXPECT_EQ(pNew->GetFirstNote(), nullptr) << name << ": new bars are empty";
            }
        }
        // Each case counts from 120 bars, so the inserted ones are taken out before the next
        // begins.
        m_pScore->GetActionManager()->Undo();
        QApplication::processEvents();
        EXPECT_EQ(m_pScore->GetBarCount(), 120) << name << " after Undo";
        EXPECT_EQ(m_pScore->GetStaffAt(1)->GetBarCount(), 120) << name << " after Undo";
        EXPECT_EQ(pWatched[0]->GetBarNo(), c.nWatched) << name << " after Undo";
    }
}

TEST_F(LayoutDialogsTable, DeletedBarsAreTheRangeInEitherOrderAndNeverEveryBar)
{
    struct Case
    {
        std::string name;
        int nCaret; // 0-based; -1 without a caret
        std::function<void(QDialog*)> fill;
        int nBarsLeft;
        QString message;
        int nWatched; // a 0-based bar after the range and where it stands afterwards
        int nWatchedAfter;
    };
    // Builds the answer for one range. The inner lambda holds the numbers by value because it runs
    // long after this call has returned.
    auto range = [](int nFirst, int nLast) {
        return [nFirst, nLast](QDialog* pDialog) {
            Child<QRadioButton>(pDialog, "radioButtonFrom")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBoxFirstBar")->setValue(nFirst);
            Child<QSpinBox>(pDialog, "spinBoxLastBar")->setValue(nLast);
        };
    };
    auto toLast = [](QDialog* pDialog) {
        Child<QRadioButton>(pDialog, "radioButtonFromCurrentToLastBar")->setChecked(true);
    };
    auto counted = [](int nCount) {
        return [nCount](QDialog* pDialog) {
            Child<QRadioButton>(pDialog, "radioButtonFromCurrentBar")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBoxBarsCount")->setValue(nCount);
        };
    };
    const QString all = QStringLiteral("You cannot delete all bars!");
    // Deleting 5 to 3 removes the indices 2 to 4, so index 5 moves to 2. Two bars from bar 8
    // remove 7 and 8, so 9 moves to 7. From bar 101 to the last, 20 bars go and index 99 keeps its
    // place.
    const Case cases[] = {
        {"to the last from bar 1", 0, toLast, 120, all, 5, 5},
        {"from 1 to 120", 0, range(1, 120), 120, all, 5, 5},
        {"from 3 to 3", 0, range(3, 3), 119, QString(), 5, 4},
        {"from 5 to 3", 0, range(5, 3), 117, QString(), 5, 2},
        {"2 from bar 8", 7, counted(2), 118, QString(), 9, 7},
        {"to the last from bar 101", 100, toLast, 100, QString(), 99, 99},
        // The caret's choices do nothing without a caret.
        {"2 without a caret", -1, counted(2), 120, QString(), 5, 5},
        {"to the last without a caret", -1, toLast, 120, QString(), 5, 5},
    };
    for (const Case& c : cases) {
        m_pScore->SetCaretBar(c.nCaret >= 0 ? m_pScore->GetStaffAt(0)->GetBarAt(c.nCaret) : nullptr);
        // Taken from the second staff, because the dialog is asked for a range and not for a
        // staff; the bars must go from both.
        CScBar* pWatched = m_pScore->GetStaffAt(1)->GetBarAt(c.nWatched);
        const int nBefore = Steps();
        const Seen seen = Run("actionDelte_Bars", c.fill, true, false);
        EXPECT_EQ(m_pScore->GetBarCount(), c.nBarsLeft) << c.name;
        EXPECT_EQ(m_pScore->GetStaffAt(1)->GetBarCount(), c.nBarsLeft) << c.name;
        EXPECT_EQ(pWatched->GetBarNo(), c.nWatchedAfter) << c.name;
        // A case that expects 120 bars was refused or had nothing to act on. It must add no step,
        // and no Undo may follow it.
        const bool bDeleted = c.nBarsLeft != 120;
        EXPECT_EQ(Steps(), nBefore + (bDeleted ? 1 : 0)) << c.name;
        // Without a message box the joined text is empty, which matches the empty message of the
        // cases that are not refused.
        EXPECT_EQ(seen.boxes.join('|').toStdString(), c.message.toStdString()) << c.name;
        // After the refusal the dialog stays open for another try.
        EXPECT_EQ(seen.dialogs, c.message.isEmpty() ? 1 : 2) << c.name;
        if (bDeleted) {
            m_pScore->GetActionManager()->Undo();
            QApplication::processEvents();
            EXPECT_EQ(m_pScore->GetBarCount(), 120) << c.name << " after Undo";
            EXPECT_EQ(pWatched->GetBarNo(), c.nWatched) << c.name << " after Undo";
        }
    }
}

TEST_F(LayoutDialogsTable, ARampIsMadeOfEvenPiecesAndAConstantTempoGivesTheOldOneBackAfterIt)
{
    // Set up before the command so that it catches the signal sent while the dialog is being
    // answered.
    QSignalSpy firstTempo(m_pScore.get(), &CScScore::firstTempoBarChanged);
    Run(
        "actionChange_Tempo",
        [](QDialog* pDialog) {
            Child<QRadioButton>(pDialog, "radioButton_AllValuesFromTo")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBox_TempoFrom")->setValue(60);
            Child<QSpinBox>(pDialog, "spinBox_TempoTo")->setValue(100);
            Child<QRadioButton>(pDialog, "radioButton_BarsFromTo")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBox_BarFrom")->setValue(1);
            Child<QSpinBox>(pDialog, "spinBox_BarTo")->setValue(4);
        },
        true, false);
    QStringList pieces;
    for (int b = 0; b < 4; ++b) {
        int nStart = -1;
        int nEnd = -1;
        // Reads the tempo at the start and at the end of each bar. Both begin at -1, so a bar that
        // gave no range would show up in the joined text.
        m_pScore->GetTempoRangeAtBar(b, -1, &nStart, &nEnd);
        pieces << QStringLiteral("%1-%2").arg(nStart).arg(nEnd);
    }
    // The rise of 40 is shared by four bars, 10 each, and each bar starts where the one before it
    // ended.
    EXPECT_EQ(pieces.join(' ').toStdString(), "60-70 70-80 80-90 90-100");
    // One signal for the whole command, although four bars changed.
    ASSERT_EQ(firstTempo.count(), 1) << "the window's tempo box hears the first bar's tempo";
    EXPECT_EQ(firstTempo.at(0).at(0).toInt(), 60);

    const int nAtBar9 = m_pScore->GetTempoAt(8, 0);
    Run(
        "actionChange_Tempo",
        [](QDialog* pDialog) {
            Child<QSpinBox>(pDialog, "spinBox_Tempo")->setValue(90);
            Child<QRadioButton>(pDialog, "radioButton_BarsFromTo")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBox_BarFrom")->setValue(5);
            Child<QSpinBox>(pDialog, "spinBox_BarTo")->setValue(8);
        },
        true, false);
    for (int b = 4; b < 8; ++b)
        EXPECT_EQ(m_pScore->GetTempoAt(b, 0), 90) << b;
    // The bar after the range goes back to the tempo it had before the command, read above.
    EXPECT_EQ(m_pScore->GetTempoAt(8, 0), nAtBar9);
    EXPECT_EQ(firstTempo.count(), 1) << "a range after bar 1 leaves the first tempo alone";

    // Without a current bar the dialog's bars are not the user's: OK changes nothing.
    m_pScore->SetCaretBar(nullptr);
    const int nBefore = Steps();
    Run(
        "actionChange_Tempo", [](QDialog* pDialog) { Child<QSpinBox>(pDialog, "spinBox_Tempo")->setValue(200); },
        true, false);
    EXPECT_EQ(Steps(), nBefore);
    // Still the start of the ramp made at the top of this test; the 200 in the dialog went
    // nowhere.
    EXPECT_EQ(m_pScore->GetTempoAt(0, 0), 60);
}

// The tool bar's tempo field shows the first tempo after Undo and Redo as well: the step's records put the
// tempo marks and ramps back without announcing it.
TEST_F(LayoutDialogsTable, UndoAndRedoOfATempoFromBarOneBringTheTempoFieldAlong)
{
    struct Case
    {
        const char* name;
        std::function<void(QDialog*)> fill;
        const char* shown;
    };
    const Case cases[] = {
        {"a ramp 60 to 100 over bars 1 to 4",
         [](QDialog* pDialog) {
             Child<QRadioButton>(pDialog, "radioButton_AllValuesFromTo")->setChecked(true);
             Child<QSpinBox>(pDialog, "spinBox_TempoFrom")->setValue(60);
             Child<QSpinBox>(pDialog, "spinBox_TempoTo")->setValue(100);
             Child<QRadioButton>(pDialog, "radioButton_BarsFromTo")->setChecked(true);
             Child<QSpinBox>(pDialog, "spinBox_BarFrom")->setValue(1);
             Child<QSpinBox>(pDialog, "spinBox_BarTo")->setValue(4);
         },
         "60"},
        {"90 over bars 1 to 2",
         [](QDialog* pDialog) {
             Child<QSpinBox>(pDialog, "spinBox_Tempo")->setValue(90);
             Child<QRadioButton>(pDialog, "radioButton_BarsFromTo")->setChecked(true);
             Child<QSpinBox>(pDialog, "spinBox_BarFrom")->setValue(1);
             Child<QSpinBox>(pDialog, "spinBox_BarTo")->setValue(2);
         },
         "90"},
    };
    // Belongs to the window and is fetched once, so the checks follow one field through the
    // command, Undo and Redo.
    QLineEdit* pField = Window().GetTempoField();
    ASSERT_NE(pField, nullptr);
    for (const Case& c : cases) {
        // Set again for each case, because the tempo dialog changes nothing without a current bar.
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
        const QString before = pField->text();
        Run("actionChange_Tempo", c.fill, true, false);
        // For a ramp the field shows the tempo it starts with, 60, and not the one it reaches.
        EXPECT_EQ(pField->text().toStdString(), c.shown) << c.name;
        Action("actionUndo")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(pField->text().toStdString(), before.toStdString()) << c.name << " after Undo";
        Action("actionRedo")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(pField->text().toStdString(), c.shown) << c.name << " after Redo";
        // Takes the redone change out again, so the next case starts from the original tempo.
        Action("actionUndo")->trigger();
        QApplication::processEvents();
    }
}

TEST_F(LayoutDialogsTable, ANewNoteValueConvertsARampsEndsEachOnItsOwn)
{
    QString shown;
    Run(
        "actionChange_Tempo",
        [&shown](QDialog* pDialog) {
            Child<QRadioButton>(pDialog, "radioButton_AllValuesFromTo")->setChecked(true);
            Child<QSpinBox>(pDialog, "spinBox_TempoFrom")->setValue(60);
            Child<QSpinBox>(pDialog, "spinBox_TempoTo")->setValue(100);
            // Eighths are twice as many as quarters, so the ramp's 60 and 100 become 120 and 200,
            // and the single tempo's 120 becomes 240. Each field is converted from its own value,
            // although the ramp is the choice in force.
            Child<QComboBox>(pDialog, "comboBox")->setCurrentIndex(3); // quarters to eighths
            shown = QStringLiteral("%1 %2 %3")
                        .arg(Child<QSpinBox>(pDialog, "spinBox_Tempo")->value())
                        .arg(Child<QSpinBox>(pDialog, "spinBox_TempoFrom")->value())
                        .arg(Child<QSpinBox>(pDialog, "spinBox_TempoTo")->value());
        },
        false, false);
    EXPECT_EQ(shown.toStdString(), "240 120 200");
}

TEST_F(LayoutDialogsTable, AStartValueGivesEveryNumberFromItsColumnTheOffset)
{
    Run(
        "actionStart_value_setting",
        [](QDialog* pDialog) {
            // Bar 10 is to read 5, an offset of 5 - 10 = -5. From index 9 on the numbers show 5,
            // 6, 7 and so on, while the nine bars before keep their own.
            Child<QLineEdit>(pDialog, "lineEdit_FromBar")->setText(QStringLiteral("10"));
            Child<QLineEdit>(pDialog, "lineEdit_ToBar")->setText(QStringLiteral("5"));
        },
        true, false);
    CScPartList* pParts = m_pScore->GetPartList();
    int nNumbers = 0;
    for (int i = 0; i < m_pScore->GetBarCount(); ++i) {
        auto* pNumber = qobject_cast<CScBarNumberMsg*>(pParts->GetGuideBarAt(i)->FindSubObject(ScKind::kBarNumber));
        // Columns without a number are passed over; the count checked after the loop keeps the
        // test from succeeding on a score that has hardly any.
        if (!pNumber)
            continue;
        ++nNumbers;
        EXPECT_EQ(pNumber->GetOffsetNumber(), i >= 9 ? -5 : 0) << "column " << i;
    }
    EXPECT_GT(nNumbers, 100);
    EXPECT_EQ(ShownNumbers(12).toStdString(), "1 2 3 4 5 6 7 8 9 5 6 7");
    EXPECT_FALSE(VorlisWindow::IsSaved());

    // With the numbers hidden OK closes the dialog and the project has not changed.
    m_pScore->GetHeadView()->SetViewFlag0(false);
    // The switch alone does not touch the number objects; this call makes them follow it, so that
    // the dialog finds the numbers hidden.
    m_pScore->UpdateBarNumberMsgs();
    VorlisWindow::SetSaved(true);
    const int nBefore = Steps();
    const Seen seen = Run(
        "actionStart_value_setting",
        [](QDialog* pDialog) { Child<QLineEdit>(pDialog, "lineEdit_ToBar")->setText(QStringLiteral("30")); },
        true, false);
    // One dialog means that OK closed it without a refusal, and the unchanged position shows that
    // nothing was recorded.
    EXPECT_EQ(seen.dialogs, 1);
    EXPECT_EQ(Steps(), nBefore);
    EXPECT_TRUE(VorlisWindow::IsSaved());
}

TEST_F(LayoutDialogsTable, AlwaysHidingTheTimeOverEveryBarAndStaffIsOneUndoStep)
{
    // One digit for each bar, first staff and then second, so the text is 240 characters long
    // while the modes have one digit.
    auto modes = [this]() {
        QString modes;
        for (int s = 0; s < 2; ++s)
            for (int b = 0; b < m_pScore->GetBarCount(); ++b)
                modes += QString::number(m_pScore->GetStaffAt(s)->GetBarAt(b)->GetTimeSignMode());
        return modes;
    };
    const QString before = modes();
    const int nBefore = Steps();
    Run(
        "actionBar_Properties",
        [](QDialog* pDialog) {
            // Row 2 of the list is stored as mode 3. Over 120 bars in two staves that gives 240
            // times the digit 3.
            Child<QComboBox>(pDialog, "comboBox_Time")->setCurrentIndex(2);
            Child<QSpinBox>(pDialog, "spinBox_BarsFrom")->setValue(1);
            Child<QSpinBox>(pDialog, "spinBox_BarsTo")->setValue(120);
            Child<QCheckBox>(pDialog, "checkBox_ChangeAllStaves")->setChecked(true);
        },
        true, false);
    EXPECT_EQ(modes().toStdString(), std::string(240, '3'));
    EXPECT_EQ(Steps(), nBefore + 1);
    // A single Undo must restore all 240 bars, which the comparison with the earlier text shows.
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(modes(), before);
}

TEST_F(LayoutDialogsTable, BlankPagesAfterTheLastTakeItsSizeAndTheMusicEndsWithAPageBreak)
{
    const int nPages = m_pScore->GetPageCount();
    CScPage* pLast = m_pScore->GetPage(nPages - 1);
    // Index 119 is the last bar; with the caret there, the current page is the last one and the
    // new pages come after it.
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(119));
    ASSERT_EQ(m_pScore->GetCurrentPage(false), pLast);
    const Seen seen = Run(
        "actionInsert_Page",
        [](QDialog* pDialog) {
            Child<QSpinBox>(pDialog, "spinBox_Pages")->setValue(3);
            Child<QCheckBox>(pDialog, "checkBox_Blank")->setChecked(true);
            Child<QRadioButton>(pDialog, "radioButton_After")->setChecked(true);
        },
        true, false);
    EXPECT_EQ(seen.dialogs, 1);
    ASSERT_EQ(m_pScore->GetPageCount(), nPages + 3);
    for (int p = nPages; p < nPages + 3; ++p) {
        CScPage* pPage = m_pScore->GetPage(p);
        EXPECT_EQ(pPage->GetSystemCount(), 0) << p;
        // Size and margins are put into one text, so a failure shows all six values of both pages
        // at once.
        EXPECT_EQ(QStringLiteral("%1x%2 %3 %4 %5 %6")
                      .arg(pPage->GetWidth())
                      .arg(pPage->GetHeight())
                      .arg(pPage->GetLeftMargin())
                      .arg(pPage->GetRightMargin())
                      .arg(pPage->GetTopMargin())
                      .arg(pPage->GetBottomMargin())
                      .toStdString(),
                  QStringLiteral("%1x%2 %3 %4 %5 %6")
                      .arg(pLast->GetWidth())
                      .arg(pLast->GetHeight())
                      .arg(pLast->GetLeftMargin())
                      .arg(pLast->GetRightMargin())
                      .arg(pLast->GetTopMargin())
                      .arg(pLast->GetBottomMargin())
                      .toStdString())
            << p;
    }
    // Column 119 belongs to the last bar with music. Without the break on it, nothing would mark
    // where the music ends before the blank pages.
    EXPECT_EQ(m_pScore->GetPartList()->GetGuideBarAt(119)->GetLayoutMarkKind(), 2) << "a page break";
    EXPECT_FALSE(VorlisWindow::IsSaved());
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(m_pScore->GetPageCount(), nPages);
}

TEST_F(LayoutDialogsTable, BarNumbersOpenOnTheStoredModeAndAPlainOkKeepsIt)
{
    struct Case
    {
        bool bShown;
        bool bPerSystem;
        short nInterval;
    };
    // Covers the four combinations of shown and per system. The interval differs in each row, so a
    // value left over from the row before would be noticed.
    const Case cases[] = {{false, false, 4}, {false, true, 3}, {true, false, 5}, {true, true, 2}};
    for (const Case& c : cases) {
        CScScoreHeadView* pView = m_pScore->GetHeadView();
        pView->SetViewFlag0(c.bShown);
        pView->SetViewFlag4(c.bPerSystem);
        pView->SetViewValue(c.nInterval);
        m_pScore->UpdateBarNumberMsgs();
        bool bEvery = false;
        int nSpin = 0;
        // The answer only reads the dialog and then presses OK, so whatever the score holds
        // afterwards comes from the values the dialog opened with.
        Run(
            "actionShow_Bar_Number",
            [&](QDialog* pDialog) {
                bEvery = Child<QRadioButton>(pDialog, "radioButton_OneForEvery")->isChecked();
                nSpin = Child<QSpinBox>(pDialog, "spinBox_Bars")->value();
            },
            true, false);
        const std::string name = std::string(c.bShown ? "shown" : "hidden") + (c.bPerSystem ? " per system" : "");
        // The button for a number every so many bars is the opposite of one number per system. The
        // interval is shown in both modes, even where it is not in use.
        EXPECT_EQ(bEvery, !c.bPerSystem) << name;
        EXPECT_EQ(nSpin, c.nInterval) << name;
        // The dialog shows the numbers; their mode and interval stay as stored.
        EXPECT_TRUE(pView->IsViewFlag0()) << name;
        EXPECT_EQ(pView->IsViewFlag4(), c.bPerSystem) << name;
        EXPECT_EQ(pView->GetViewValue(), c.nInterval) << name;
    }
}

// Opens each dialog, looks for labels and buttons whose text was never worded, saves a picture and
// cancels. A name like radioButton_After is one word with an underscore and matches the pattern;
// "Insert Bars" does not.
TEST_F(LayoutDialogsTable, EveryBarDialogSpeaksInWordsAsTheUserSeesIt)
{
    // A text of the source that was meant for a catalogue: an identifier with underscores, or a widget's
    // default text.
    static const QRegularExpression identifier(QStringLiteral("^\\w*_\\w*$|^TextLabel$|^PushButton$|^RadioButton$"));
    struct Shot
    {
        const char* pszAction;
        const char* pszTitle;
        const char* pszFile;
    };
    const Shot shots[] = {
        {"actionInsert_Bars", "Insert Bars", "layout_dialog_insert_bars.png"},
        {"actionDelte_Bars", "Delete Bars", "layout_dialog_delete_bars.png"},
        {"actionBar_Properties", "Bar Properties", "layout_dialog_bar_properties.png"},
        {"actionChange_Tempo", "Tempo", "layout_dialog_tempo.png"},
        {"actionShow_Bar_Number", "Show Bar Number", "layout_dialog_bar_numbers.png"},
        {"actionStart_value_setting", "Set Bar Number Start Value", "layout_dialog_bar_start_value.png"},
        {"actionInsert_Page", "Insert Page", "layout_dialog_insert_page.png"},
    };
    for (const Shot& shot : shots) {
        QString title;
        QStringList bare;
        bool bSaved = false;
        Run(
            shot.pszAction,
            [&](QDialog* pDialog) {
                title = pDialog->windowTitle();
                for (auto* pLabel : pDialog->findChildren<QLabel*>())
                    if (identifier.match(pLabel->text()).hasMatch())
                        bare << pLabel->text();
                for (auto* pButton : pDialog->findChildren<QAbstractButton*>())
                    if (identifier.match(pButton->text()).hasMatch() && !pButton->text().isEmpty())
                        bare << pButton->text();
                QApplication::processEvents();
                // The picture is taken before Cancel closes the dialog, and the result of saving
                // it is checked after Run.
                bSaved = pDialog->grab().toImage().save(kit::OutputImagePath(QLatin1String(shot.pszFile)));
            },
            false, false);
        EXPECT_EQ(title.toStdString(), shot.pszTitle);
        EXPECT_TRUE(bare.isEmpty()) << shot.pszAction << ": " << bare.join('|').toStdString();
        EXPECT_TRUE(bSaved) << shot.pszFile;
    }
}

TEST_F(LayoutDialogsTable, MeasureTempoOpensFromTheTempoDialogAndTakesKeysAsTaps)
{
    QStringList titles;
    QString shown;
    // Uses a driver of its own instead of Run, because two different dialogs are open one inside
    // the other, and DialogAnswer would cancel the second one at sight.
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<QDialog*>(pModal);
        if (!pDialog) {
            pModal->close();
            return;
        }
        titles << pDialog->windowTitle();
        if (pDialog->objectName() == QLatin1String("CDlgChangeTempo")) {
            auto* pMeasure = Child<QPushButton>(pDialog, "pushButton");
            // An ASSERT inside a lambda leaves only the lambda, not the test.
            ASSERT_NE(pMeasure, nullptr);
            EXPECT_EQ(pMeasure->text(), QStringLiteral("Measure Tempo..."));
            // Pressed, not clicked: the tap dialog opens on the press.
            QMetaObject::invokeMethod(
                pDialog,
                [pMeasure, pDialog]() {
                    // Emitting the signal opens the tap dialog, which the driver answers with the
                    // part below. The tempo dialog is rejected once that has closed, so the two go
                    // in the right order. The call is queued to let the driver's callback for the
                    // first dialog return before.
                    emit pMeasure->pressed();
                    pDialog->reject();
                },
                Qt::QueuedConnection);
            return;
        }
        // Escape is a tap here, so the dialog is still open after it.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key at once, so the next line already sees what it did. A plain
        // QDialog would have closed on Escape.
        QApplication::sendEvent(pDialog, &escape);
        EXPECT_TRUE(pDialog->isVisible());
        shown = Child<QLabel>(pDialog, "label_TempoValue")->text();
        pDialog->grab().toImage().save(kit::OutputImagePath(QStringLiteral("layout_dialog_measure_tempo.png")));
        // With Escape taken as a tap, Cancel is the way used to close this dialog.
        Child<QPushButton>(pDialog, "pushButton_CANCEL")->click();
    });
    Action("actionChange_Tempo")->trigger();
    QApplication::processEvents();
    // The titles are collected in the order in which the driver met the dialogs, which shows that
    // the second was opened from the first.
    EXPECT_EQ(titles.join('|').toStdString(), "Tempo|Measure Tempo");
    // One tap alone gives no interval to measure, so the label still shows 120.
    EXPECT_EQ(shown.toStdString(), "=  120");
}

TEST_F(LayoutDialogsTable, TheKeyDialogFollowsAClickInTheViewAndClosesWithItsDocument)
{
    // Gives bars 7 to 10 of the flute two sharps, a run with other keys on both sides; the rest of
    // the test depends on where it ends.
    for (int b = 6; b < 10; ++b)
        m_pScore->GetStaffAt(0)->GetBarAt(b)->SetKeySign(1, 2);
    Action("actionChange_Key")->trigger();
    QApplication::processEvents();
    QPointer<QDialog> pDialog;
    for (auto* pEach : Window().findChildren<QDialog*>(QStringLiteral("CDlgChangeKey")))
        if (pEach->isVisible())
            pDialog = pEach;
    ASSERT_FALSE(pDialog.isNull());
    EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("Key Signature"));
    // A modal dialog would block the click in the view that comes later.
    EXPECT_FALSE(pDialog->isModal());
    auto* pField = Child<QLineEdit>(pDialog, "lineEdit_FromToNextKeyChange");
    auto* pList = Child<QListWidget>(pDialog, "listWidget");
    EXPECT_EQ(pField->text(), QStringLiteral("1"));
    // Bar 1 has no accidentals, and row 7 of the 15 is the middle one, with sharps before it and
    // flats after it.
    EXPECT_EQ(pList->currentRow(), 7);
    // Every row shows its key signature's picture beside its name.
    ASSERT_EQ(pList->count(), 15);
    for (int row : {0, 7, 14}) {
        SCOPED_TRACE(row);
        const QImage picture(QStringLiteral(":/Image/Resources/images/51542_%1.PNG").arg(row));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(pList->iconSize(), picture.size());
        // Both images are brought to one pixel format first, so that the comparison is about the
        // picture and not about how it is stored.
        EXPECT_EQ(pList->item(row)->icon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                  picture.convertToFormat(QImage::Format_ARGB32));
    }

    // A click inside bar 8 of the flute, on its staff's middle line.
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    ASSERT_NE(pView, nullptr);
    CScBar* pBar = m_pScore->GetStaffAt(0)->GetBarAt(7);
    // The middle of the bar in the score's own page coordinates; LPtoDP then turns the point into
    // the pixels of the view, which is what the mouse event needs.
    const QPoint at = QPoint(pBar->GetPositionOnPages()) + QPoint(pBar->GetBarRealWidth() / 2, 0);
    QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, QPoint(pView->GetMDC()->LPtoDP(CMPoint(at))));
    QApplication::processEvents();
    // Asserted because the fields checked next follow the caret's bar.
    ASSERT_EQ(m_pScore->GetCurrentBar(false), pBar) << "the click puts the caret into the bar";
    EXPECT_EQ(pField->text(), QStringLiteral("8"));
    EXPECT_EQ(Child<QLineEdit>(pDialog, "lineEdit_FromBar")->text(), QStringLiteral("8"));
    // Two steps before the middle row 7, which matches the two sharps given to this bar above.
    EXPECT_EQ(pList->currentRow(), 5) << "two sharps";

    static const QRegularExpression identifier(QStringLiteral("^\\w*_\\w*$|^TextLabel$|^PushButton$|^RadioButton$"));
    QStringList bare;
    for (auto* pLabel : pDialog->findChildren<QLabel*>())
        if (identifier.match(pLabel->text()).hasMatch())
            bare << pLabel->text();
    for (auto* pButton : pDialog->findChildren<QAbstractButton*>())
        if (identifier.match(pButton->text()).hasMatch() && !pButton->text().isEmpty())
            bare << pButton->text();
    EXPECT_TRUE(bare.isEmpty()) << bare.join('|').toStdString();
    EXPECT_TRUE(pDialog->grab().toImage().save(kit::OutputImagePath(QStringLiteral("layout_dialog_key_signature.png"))));

    // Each apply marks the project changed; the dialog then closes.
    VorlisWindow::SetSaved(true);
    // Row 8, one step after the middle, is one flat. It is applied from the caret's bar 8 up to
    // the next key change.
    pList->setCurrentRow(8);
    PressButton(pDialog, true);
    QApplication::processEvents();
    EXPECT_FALSE(VorlisWindow::IsSaved());
    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarAt(7)->GetKeyAcciKind(), 2);
    // Index 9 is bar 10, the last of the run, so it changes too; index 10 had a key of its own and
    // must still have no accidentals.
    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarAt(9)->GetKeyAcciKind(), 2);
    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarAt(10)->GetKeyAcciCount(), 0) << "the run ends at the next key change";
    // The dialog asks for its deletion when it closes, and this carries it out, so the pointer can
    // be tested.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pDialog.isNull());

    // Opened again, it goes when its document does.
    Action("actionChange_Key")->trigger();
    QApplication::processEvents();
    // The first dialog has been destroyed by now, so a search by name finds the new one without
    // looking at visibility.
    pDialog = Window().findChild<QDialog*>(QStringLiteral("CDlgChangeKey"));
    ASSERT_FALSE(pDialog.isNull());
    // Removes the document while the dialog is still open. TearDown calls DeleteDocument again, so
    // that call has to cope with a view whose document is already gone; the score itself still
    // belongs to the fixture.
    Window().GetFrameView()->DeleteDocument();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pDialog.isNull()) << "no key dialog outlives its document";
}
