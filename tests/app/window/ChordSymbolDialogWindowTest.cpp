// The chord dialogs in the window: Edit Chord on a selected chord symbol opens the chord editor over the main
// window, its Edit button the fretboard chooser and the chooser's Add the fretboard editor; what is chosen
// there reaches the score in one undo step, and a double click on the symbol opens the same editor.

#include "WindowFixture.h"

#include "dialogs/symbols/CDlgEditChordSymbol.h"
#include "dialogs/symbols/fretboard/CDlgEditFretboard.h"
#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"
#include "dialogs/symbols/fretboard/CDlgSelectFretboard.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "kit/InkCanvas.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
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
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Texts a person reads: none may be empty of words or show a code name.
QStringList BareIdentifiers(QWidget* dialog)
{
    QStringList found;
    // An underscore marks a text as a code name. An empty title or label is reported as well,
    // while a button with neither text nor tool tip is let through.
    auto check = [&](const QString& text, const QString& where) {
        if (text.contains(QLatin1Char('_')) || (text.isEmpty() && where != QLatin1String("button")))
            found << where + QStringLiteral(": \"") + text + QLatin1Char('"');
    };
    check(dialog->windowTitle(), QStringLiteral("title"));
    for (QLabel* label : dialog->findChildren<QLabel*>())
        check(label->text(), QStringLiteral("label"));
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Icon buttons speak through their tool tip.
        check(button->text().isEmpty() ? button->toolTip() : button->text(), QStringLiteral("button"));
    }
    return found;
}

class ChordSymbolDialogWindowTest : public windowtest::WindowTest
{
protected:
    // The score is saved to an archive and opened through the window, so the tests work on a score
    // that was read back from disk and not on the one built here.
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1400, 900);
        COCRMusic project;
        auto score = kit::MakeNewScore({QStringLiteral("Guitar")}, 2);
        // The smart pointer gives up the score here; DeleteScore disposes of it once the archive
        // is written.
        project.SetScore(score.release(), true);
        m_path = m_folder.file(QStringLiteral("chord.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(m_path)));
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenNotationProject(m_path, true));
        QApplication::processEvents();
        ASSERT_NE(Score(), nullptr);
        CScBar* bar = Score()->GetStaffAt(0)->GetBarAt(0);
        // Both tests start from this C7 at time 0 of the first bar. The negative y puts it above
        // the staff.
        m_pChord = CScChordSymbolMsg::PlaceInBar(bar, CMString("C7"), 0, CMPoint(40, -360));
        ASSERT_NE(m_pChord, nullptr);
        // Comes after the symbol is placed, so that its creation is not among the steps the tests
        // count and undo.
        Score()->GetActionManager()->Reset();
        RefreshView();
    }
    void TearDown() override
    {
        // The tests leave the score changed, so the saved flag is set before the base class takes
        // the window down.
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }
    // The symbol's rectangles are filled by drawing, so this has to run after a change to the
    // score and before GetBoundRect or GetFretRect is read.
    void RefreshView()
    {
        View()->RefreshScoreViews(true);
        View()->RenderScoreImages();
        QApplication::processEvents();
    }
    CScScore* Score() { return Window().GetScanProject().GetScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    static void Shoot(QWidget* widget, const char* name)
    {
        EXPECT_TRUE(widget->grab().toImage().save(kit::OutputImagePath(QString::fromLatin1(name))));
    }

    kit::TempFolder m_folder;
    QString m_path;
    CScChordSymbolMsg* m_pChord = nullptr;
};

TEST_F(ChordSymbolDialogWindowTest, EditChordLeadsThroughChooserAndFretboardEditorIntoTheScore)
{
    Score()->GetSelect()->SelectObject(m_pChord, 0, true);
    // Taken after the selection, so that only what the dialogs do counts towards the one expected
    // step.
    const int before = Score()->GetActionManager()->GetPosition();
    QStringList titles;
    QStringList bare;
    int chordVisits = 0;
    int chooserVisits = 0;
    // Called for each modal dialog that comes to the front. The editor and the chooser are each
    // seen twice, once when they open and again when the dialog above them has closed, so the
    // visit counters decide what to do.
    uitest::ModalDriver driver([&](QWidget* modal) {
        titles << modal->windowTitle();
        if (auto* editor = qobject_cast<CDlgEditChordSymbol*>(modal)) {
            EXPECT_EQ(editor->parentWidget(), &Window());
            if (chordVisits++ == 0) {
                bare << BareIdentifiers(editor);
                // A new root chooses the chord's default diagram again: it comes before the chosen one.
                editor->GetRootCombo()->setCurrentText(QStringLiteral("Db"));
                editor->GetShowFretboardCheck()->setChecked(true);
                // The chooser is opened from an event of its own, so that this driver answers it too.
                QTimer::singleShot(0, editor->GetEditButton(), &QPushButton::click);
                // Leaves the editor open, because the chooser has to run on top of it. OK is
                // pressed on the second visit, when the chosen diagram is back.
                return;
            }
            Shoot(editor, "chord_dialog_edit_chord_symbol.png");
            editor->GetButtonBox()->button(QDialogButtonBox::Ok)->click();
        } else if (auto* chooser = qobject_cast<CDlgSelectFretboard*>(modal)) {
            if (chooserVisits++ == 0) {
                bare << BareIdentifiers(chooser);
                QTimer::singleShot(0, chooser->GetAddButton(), &QPushButton::click);
                return;
            }
            Shoot(chooser, "chord_dialog_select_fretboard.png");
            // The test relies on the added fretboard being the last row: with five rows this
            // selects row 4.
            chooser->GetListWidget()->setCurrentRow(chooser->GetListWidget()->count() - 1);
            chooser->GetOkButton()->click();
        } else if (auto* fretboard = qobject_cast<CDlgEditFretboard*>(modal)) {
            bare << BareIdentifiers(fretboard);
            // A dot on the second fret row of the lowest string, then the top string muted.
            QTest::mouseClick(fretboard->GetPreview(), Qt::LeftButton, Qt::NoModifier, QPoint(17, 113));
            // Both clicks are fixed pixel positions in the preview, so a change to its layout
            // changes what they hit.
            QTest::mouseClick(fretboard->GetPreview(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 80));
            Shoot(fretboard, "chord_dialog_edit_fretboard.png");
            fretboard->accept();
        } else {
            // An unexpected dialog is closed so that the test does not hang; its title is already
            // in the list and fails the comparison below.
            modal->close();
        }
    });
    // The driver has to exist before this, as the dialogs are answered while this line and the
    // next run.
    Action("actionEdit_Chord")->trigger();
    QApplication::processEvents();

    // The inner dialogs close back onto the ones that opened them, so the list reads the same from
    // both ends.
    EXPECT_EQ(titles, QStringList({QStringLiteral("Edit Chord Symbol"), QStringLiteral("Select Fretboard"),
                                   QStringLiteral("Edit Fretboard"), QStringLiteral("Select Fretboard"),
                                   QStringLiteral("Edit Chord Symbol")}));
    EXPECT_TRUE(bare.isEmpty()) << bare.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(m_pChord->GetRootKeyChar(), 'D');
    EXPECT_EQ(m_pChord->GetRootAcci(), 2);
    EXPECT_TRUE(m_pChord->GetFlag9());
    ASSERT_EQ(m_pChord->GetFingerPosCount(), 6);
    // Index 0 is the lowest string and index 5 the top one, so the two clicks show at opposite
    // ends of the array.
    EXPECT_EQ(m_pChord->GetFingerPos()[0], 4) << "the drawn dot";
    EXPECT_EQ(m_pChord->GetFingerPos()[5], 2) << "the toggled string";
    EXPECT_EQ(m_pChord->GetFretSizePercent(), 100);
    // Root, diagram and the new fretboard together make a single step, although three dialogs took
    // part.
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), before + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    RefreshView();
    Shoot(&Window(), "chord_dialog_score_with_diagram.png");
    CMRect shape = m_pChord->GetFretRect();
    ASSERT_FALSE(shape.IsRectEmpty()) << "the view drew the diagram";
    CScBar* bar = Score()->GetStaffAt(0)->GetBarAt(0);
    // The rectangle is relative to the symbol. Adding the bar's place on the pages and the
    // symbol's offset in the bar gives the page coordinates that LPtoDP turns into pixels.
    shape.OffsetRect(bar->GetPositionOnPages() + m_pChord->GetOffsetPoint());
    const QImage shown = View()->grab().toImage();
    // Normalizing puts the corners in order whichever way the mapping runs, and the intersection
    // keeps the count inside the grabbed image.
    const QRect device = QRect(View()->GetMDC()->LPtoDP(shape.TopLeft()), View()->GetMDC()->LPtoDP(shape.BottomRight()))
                             .normalized()
                             .intersected(shown.rect());
    // A low threshold: it tells a drawn diagram from blank paper without fixing its exact look.
    EXPECT_GT(kit::InkCount(shown, device), 20);

    // One undo has to bring back both the root and the flag, which shows that the dialogs' changes
    // were joined.
    Action("actionUndo")->trigger();
    EXPECT_EQ(m_pChord->GetRootKeyChar(), 'C');
    EXPECT_FALSE(m_pChord->GetFlag9());
}

TEST_F(ChordSymbolDialogWindowTest, ADoubleClickOnTheChordSymbolOpensTheEditor)
{
    QStringList titles;
    // Accepts whatever opens, so a second dialog would not block the test but would show up as an
    // extra title.
    uitest::ModalDriver driver([&](QWidget* modal) {
        titles << modal->windowTitle();
        if (auto* editor = qobject_cast<CDlgEditChordSymbol*>(modal))
            editor->GetRootCombo()->setCurrentText(QStringLiteral("G"));
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
        else
            modal->close();
    });
    CScBar* bar = Score()->GetStaffAt(0)->GetBarAt(0);
    const CMRect box = m_pChord->GetBoundRect();
    ASSERT_FALSE(box.IsRectEmpty());
    const QPoint on = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + m_pChord->GetOffsetPoint() + box.CenterPoint());
    // Qt reports the second press of a double click as MouseButtonDblClick, so the sequence is
    // press, release, double click, release. On a release the button has already left the set of
    // held buttons, hence NoButton.
    QMouseEvent press(QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, on, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &twice);
    QMouseEvent up(QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &up);
    QApplication::processEvents();
    // Exactly one title: the first press and release must not open the editor by themselves.
    EXPECT_EQ(titles, QStringList({QStringLiteral("Edit Chord Symbol")}));
    EXPECT_EQ(m_pChord->GetRootKeyChar(), 'G');
}

} // namespace
