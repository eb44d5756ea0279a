// The bar-level symbol commands of the window: Bar > Metronome Mark ... puts a tempo mark into a column
// through the window's tempo dialog, the mark plays and survives a save and a read.
#include "WindowFixture.h"

#include "dialogs/symbols/CDlgMetronome.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Places tempo marks through the tempo dialog and follows them into the score, the toolbar's tempo
// field and a written and reread copy. Starting the command makes a pattern the score's edit
// object; the tests then call its placing method directly in place of a mouse click, with a modal
// driver already waiting for the dialog. The mark belongs to the guide bar of its column, and the
// staff's bar refers to it through an alias, so both are checked. The fixture owns the score and
// the frame gets a plain pointer, so the frame must let go of it first.
class GuideSymbolCommandsTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Cello")}, 8);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // SetUp may have failed before there was a window, and TearDown still runs then.
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(GuideSymbolCommandsTest, AMetronomeMarkPlacedThroughTheDialogPlaysAndIsSaved)
{
    Window().showNormal();
    Window().resize(1400, 900);
    QApplication::processEvents();
    Action("actionAdd_TempoMsg")->trigger();
    auto* pattern = qobject_cast<CScTempoMsg*>(m_pScore->GetEdit()->GetEditObject());
    // qobject_cast returns null for a missing object as well as for one of another class, so this
    // covers both.
    ASSERT_NE(pattern, nullptr);

    int dialogs = 0;
    uitest::ModalDriver driver([&dialogs](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgMetronome*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        ++dialogs;
        // click() toggles the box, so it is used only when the box is off; otherwise it would hide
        // the word.
        if (!dialog->GetWordShownBox()->isChecked())
            dialog->GetWordShownBox()->click();
        dialog->GetWordBox()->setEditText(QStringLiteral("Allegro"));
        dialog->GetTempoSpin()->setValue(132);
        dialog->GetOkButton()->click();
    });
    // What a click into bar 6 of the first staff does once the view has found the bar.
    CScBar* bar = m_pScore->GetStaffAt(0)->GetBarAt(5);
    ASSERT_TRUE(pattern->PlaceInColumnOf(bar));
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(driver.TimedOut());
    // Bars are indexed from 0, so 5 is bar 6, and the tempo is asked for at the column's start.
    EXPECT_EQ(m_pScore->GetTempoAt(5, 0), 132);
    auto* mark = qobject_cast<CScTempoMsg*>(m_pScore->GetPartList()->GetGuideBarAt(5)->FindSubObject(ScKind::kTempo));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetLabel(), CMString("Allegro"));
    EXPECT_TRUE(mark->IsLabelVisible());
    // The shown value followed the tempo field, as nobody had typed another.
    EXPECT_EQ(mark->GetTempoValueString(), CMString("132"));
    EXPECT_NE(mark->FindAliasIn(bar), nullptr);

    m_pScore->GetEdit()->EndEdit(true);
    Window().GetFrameView()->GetScoreView()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QImage screenshot = Window().grab().toImage();
    EXPECT_FALSE(screenshot.isNull());
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("guide-symbols-tempo-mark.png"))));

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(m_pScore->WriteObject(&out, nullptr));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    qint32 kind = 0;
    qint32 length = 0;
    // WriteObject() puts the kind and the length before the body, while ReadObject() takes the
    // length as an argument and starts at the body. Both values must therefore be read first, and
    // && keeps them in that order.
    ASSERT_TRUE(ScStreamReadValue<qint32>(&in, &kind) && ScStreamReadValue<qint32>(&in, &length));
    // A separate score, so what is found in it can only have come from the bytes.
    CScScore reopened;
    ASSERT_TRUE(reopened.ReadObject(&in, length, nullptr));
    EXPECT_EQ(reopened.GetTempoAt(5, 0), 132);
    auto* back = qobject_cast<CScTempoMsg*>(reopened.GetPartList()->GetGuideBarAt(5)->FindSubObject(ScKind::kTempo));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLabel(), CMString("Allegro"));
    // The alias in the staff's bar must come back too, not just the mark in the guide bar.
    EXPECT_NE(back->FindAliasIn(reopened.GetStaffAt(0)->GetBarAt(5)), nullptr);
}

TEST_F(GuideSymbolCommandsTest, AMetronomeMarkPlacedAtTheScoresStartShowsItsTempoInTheToolbarField)
{
    // The score came into the frame as an imported or recognised one does, not through opening a project.
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("120"));
    Action("actionAdd_TempoMsg")->trigger();
    auto* pattern = qobject_cast<CScTempoMsg*>(m_pScore->GetEdit()->GetEditObject());
    ASSERT_NE(pattern, nullptr);
    uitest::ModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgMetronome*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // Only the tempo is set; the word and its box keep what the dialog opened with.
        dialog->GetTempoSpin()->setValue(132);
        dialog->GetOkButton()->click();
    });
    ASSERT_TRUE(pattern->PlaceInColumnOf(m_pScore->GetStaffAt(0)->GetBarAt(0)));
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(m_pScore->GetTempoAt(0, 0), 132);
    // Read without processEvents() in between, so the field has to be up to date when placing
    // returns.
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("132"));
    m_pScore->GetEdit()->EndEdit(true);
    // Another score in the frame shows its own first tempo.
    std::unique_ptr<CScScore> other = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(other.get(), false));
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("120"));
    // Detached here because the local score is destroyed at the end of the test, before TearDown.
    // TearDown then makes the same call with no score attached.
    Window().GetFrameView()->DeleteDocument();
}

TEST_F(GuideSymbolCommandsTest, CancellingTheTempoDialogChangesNothing)
{
    Action("actionAdd_TempoMsg")->trigger();
    auto* pattern = qobject_cast<CScTempoMsg*>(m_pScore->GetEdit()->GetEditObject());
    ASSERT_NE(pattern, nullptr);
    uitest::ModalDriver driver([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    // Placing returns true even when the dialog is cancelled, so the result doesn't tell whether a
    // mark was made; the two checks below do.
    EXPECT_TRUE(pattern->PlaceInColumnOf(m_pScore->GetStaffAt(0)->GetBarAt(3)));
    EXPECT_EQ(m_pScore->GetPartList()->GetGuideBarAt(3)->FindSubObject(ScKind::kTempo), nullptr);
    // 120 is the tempo the new score has without a mark, the same value its toolbar field shows in
    // the test above.
    EXPECT_EQ(m_pScore->GetTempoAt(3, 0), 120);
}

} // namespace
