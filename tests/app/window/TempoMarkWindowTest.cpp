// Tempo marks in the window: Bar > Metronome Mark ... and a click into a bar open "Metronome Mark" through
// the window's registered dialogs, whose style buttons open "Font Style"; what the dialog answers becomes the
// score's mark in one undo step, and a double click on the placed mark opens the dialog on it again.
#include "WindowFixture.h"

#include "dialogs/symbols/CDlgFontStyle.h"
#include "dialogs/symbols/CDlgMetronome.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

// Texts a person reads: no label or button may show a name the code gave it (an object name, a string such
// as "comboBox_Play_HeadType" or "TempoWord") in place of words.
QStringList BareIdentifiers(QWidget* dialog)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z]+(_\\w+|[a-z][A-Z]\\w*)$"));
    QStringList found;
    auto check = [&](QWidget* widget, const QString& text) {
        if (!text.isEmpty() && (text == widget->objectName() || identifier.match(text).hasMatch()))
            found << widget->objectName() + QStringLiteral(": ") + text;
    };
    for (QLabel* label : dialog->findChildren<QLabel*>())
        check(label, label->text());
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        check(button, button->text());
    check(dialog, dialog->windowTitle());
    return found;
}

class TempoMarkWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Cello")}, 8);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
        View()->SetZoomPercent(100);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }

    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* Bar(int number, int staff = 0) { return m_pScore->GetStaffAt(staff)->GetBarAt(number); }
    QPoint DevicePoint(CScBar* bar, const CMPoint& inBar)
    {
        return View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + inBar);
    }
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    CScTempoMsg* MarkOfColumn(int bar)
    {
        return qobject_cast<CScTempoMsg*>(
            m_pScore->GetPartList()->GetGuideBarAt(bar)->FindSubObject(ScKind::kTempo));
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(TempoMarkWindowTest, APlacedMarkAnsweredByTheWindowsDialogChangesTheScoreInOneStep)
{
    CScActionManager* undo = m_pScore->GetActionManager();
    const int steps = undo->GetPosition();
    Action("actionAdd_TempoMsg")->trigger();
    QApplication::processEvents();

    QString title;
    QString styleTitle;
    QStringList bare;
    int shownAfterUnit = 0;
    int seen = 0;
    bool timedOut = false;
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgMetronome*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            title = dialog->windowTitle();
            bare << BareIdentifiers(dialog);
            // The word's style button opens the style dialog over this one; bold is taken.
            {
                uitest::ModalDriver styleDriver([&](QWidget* inner) {
                    auto* style = qobject_cast<CDlgFontStyle*>(inner);
                    if (!style) {
                        inner->close();
                        return;
                    }
                    styleTitle = style->windowTitle();
                    bare << BareIdentifiers(style);
                    style->GetBoldBox()->setChecked(true);
                    style->GetSizeBox()->setCurrentText(QStringLiteral("18"));
                    EXPECT_TRUE(style->grab().save(
                        kit::OutputImagePath(QStringLiteral("tempo-mark-font-style.png"))));
                    style->Accept();
                });
                dialog->GetWordStyleButton()->click();
                EXPECT_FALSE(styleDriver.TimedOut());
            }
            if (!dialog->GetWordShownBox()->isChecked())
                dialog->GetWordShownBox()->click();
            dialog->GetWordBox()->setCurrentIndex(dialog->GetWordBox()->findText(QStringLiteral("Andante")));
            // Counted in eighths, the same speed is twice the number.
            dialog->GetEntryUnitBox()->setCurrentIndex(3);
            shownAfterUnit = dialog->GetTempoSpin()->value();
            EXPECT_TRUE(dialog->grab().save(kit::OutputImagePath(QStringLiteral("tempo-mark-dialog.png"))));
            dialog->GetOkButton()->click();
        });
        // The placing click near the start of the flute's third bar, five line spaces over it (its origin is
        // the bottom line), where the mark then stands, clear of the notes and inside the bar.
        const QPoint at = DevicePoint(Bar(2), CMPoint(Bar(2)->GetLineSpace(), -9 * Bar(2)->GetLineSpace()));
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        seen = driver.Seen();
        timedOut = driver.TimedOut();
    }
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(title, QStringLiteral("Metronome Mark"));
    EXPECT_EQ(styleTitle, QStringLiteral("Font Style"));
    EXPECT_TRUE(bare.isEmpty()) << bare.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(shownAfterUnit, 240);

    CScTempoMsg* mark = MarkOfColumn(2);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetPlayValue(), 120);
    EXPECT_EQ(mark->GetTempoValueString(), CMString("240"));
    EXPECT_EQ(mark->GetPlayNoteType(), 3);
    EXPECT_EQ(mark->GetLabel(), CMString("Andante"));
    EXPECT_TRUE(mark->IsLabelVisible());
    EXPECT_EQ(mark->GetFontStyle(), 1);
    EXPECT_EQ(mark->GetFontSize(), 18);
    EXPECT_NE(mark->FindAliasIn(Bar(2)), nullptr);
    EXPECT_EQ(undo->GetPosition(), steps + 1);
    // The undo step is named for what it did.
    const CMString added = undo->GetUndoName(undo->GetPosition());
    EXPECT_FALSE(added.IsEmpty());
    EXPECT_NE(added, CMString("UnKnown Action"));

    // Placing ends; the mark is drawn.
    m_pScore->GetEdit()->EndEdit(true);
    Action("actionAdd_TempoMsg")->trigger();
    m_pScore->GetEdit()->EndEdit(true);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    EXPECT_TRUE(
        Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("tempo-mark-placed.png"))));

    // A double click on the mark opens the dialog on it, counted in quarters again; OK changes that mark.
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(2));
    ASSERT_NE(alias, nullptr);
    const CMRect box = mark->GetAliasRect(alias);
    ASSERT_FALSE(box.IsRectEmpty());
    const QPoint on = DevicePoint(Bar(2), alias->GetOffsetPoint() + box.CenterPoint());
    int opened = 0;
    int shownOnOpen = 0;
    int edited = 0;
    {
        uitest::ModalDriver again([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgMetronome*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            ++opened;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Metronome Mark"));
            shownOnOpen = dialog->GetTempoSpin()->value();
            dialog->GetTempoSpin()->setValue(90);
            edited = undo->GetPosition();
            dialog->GetOkButton()->click();
        });
        Mouse(QEvent::MouseButtonPress, on, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, on, Qt::NoButton);
        Mouse(QEvent::MouseButtonDblClick, on, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, on, Qt::NoButton);
        EXPECT_FALSE(again.TimedOut());
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shownOnOpen, 120);
    EXPECT_EQ(MarkOfColumn(2), mark);
    EXPECT_EQ(mark->GetPlayValue(), 90);
    EXPECT_EQ(mark->GetTempoValueString(), CMString("90"));
    EXPECT_EQ(mark->GetPlayNoteType(), 2);
    EXPECT_EQ(mark->GetLabel(), CMString("Andante"));
    // The dialog's answer is one step.
    EXPECT_EQ(undo->GetPosition(), edited + 1);
    const int afterEdit = undo->GetPosition();

    // Cancel on a further double click changes nothing and leaves the mark selected.
    int cancelled = 0;
    uitest::ModalDriver cancel([&](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgMetronome*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        ++cancelled;
        dialog->GetEntryUnitBox()->setCurrentIndex(3);
        dialog->GetTempoSpin()->setValue(300);
        dialog->reject();
    });
    Mouse(QEvent::MouseButtonPress, on, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, on, Qt::NoButton);
    Mouse(QEvent::MouseButtonDblClick, on, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, on, Qt::NoButton);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(mark->GetPlayValue(), 90);
    EXPECT_EQ(mark->GetPlayNoteType(), 2);
    EXPECT_EQ(undo->GetPosition(), afterEdit);
    EXPECT_EQ(m_pScore->GetSelect()->GetFirstSelectedSubject(), alias);

    // One undo takes the dialog's edit back; back to the placing step, the mark is gone.
    ASSERT_EQ(undo->Undo(), CScActionManager::kDone);
    ASSERT_NE(MarkOfColumn(2), nullptr);
    EXPECT_EQ(MarkOfColumn(2)->GetPlayValue(), 120);
    while (undo->GetPosition() > steps)
        ASSERT_EQ(undo->Undo(), CScActionManager::kDone);
    EXPECT_EQ(MarkOfColumn(2), nullptr);
}

} // namespace
