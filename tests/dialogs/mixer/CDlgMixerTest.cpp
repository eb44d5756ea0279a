// The mixer's rows act on whole parts, keep each other consistent and report every change with the part's
// MIDI channel.
#include "dialogs/mixer/CDlgChangeInstrument.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CMixerTrackItem.h"

#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/structure/CScBar.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "sound/dictionary/CSoundDBCatalogue.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Holds one score and one mixer over it for the tests that need nothing but bare parts. Tests
// about instruments, undo or a score's lifetime build their own score and leave these members
// alone.
class CDlgMixerTest : public kit::ScoreTest
{
protected:
    // The layout mode is set through a static call and outlives a test, so each test starts from
    // the notation layout whatever ran before. The sound catalogue is registered here, before a
    // test body can build a mixer.
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CSoundDBCatalogue::RegisterSoundDatabase();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    // gtest calls this before it destroys the fixture, so m_pMixer and m_score still exist when
    // the catalogue is unregistered.
    void TearDown() override { CSoundDBCatalogue::UnregisterSoundDatabase(); }

    // Parts with the given staff counts, each on its own channel (part n on channel n + 2, so that a channel is
    // never mistaken for a staff or row index).
    void Make(const QVector<int>& staffCounts)
    {
        kit::BuildParts(&m_score, staffCounts, 2);
        // With {1, 2, 1} the parts get channels 2, 3 and 4, while the staves are numbered 0 to 3
        // and the parts 0 to 2. An expected channel is therefore never the index of the row or
        // part it is checked for.
        for (int p = 0; p < m_score.GetPartList()->GetPartCount(); ++p) {
            CScPart* part = Part(p);
            // The channel is kept twice, on the part and on each of its staves. Both are set alike
            // here, because the tests check that the mixer changes both together.
            part->SetAutoChannelNo(static_cast<unsigned char>(p + 2));
            for (int s = 0; s < part->GetStaffCount(); ++s)
                part->GetStaffAt(s)->SetStaffChannelNo(static_cast<unsigned char>(p + 2), false);
        }
        // Built last, so that the first fill of the rows already sees the final channels. Staff
        // values changed after this point need FillTracks() or a signal from the score before a
        // row shows them.
        m_pMixer = std::make_unique<CDlgMixer>(&m_score, nullptr);
    }
    CScPart* Part(int index) { return m_score.GetPartList()->GetPartAt(index); }
    // Indexes rows, which are one per staff, not parts: with {1, 2, 1}, row 3 is part 2.
    // QList::value gives null for an index out of range, and In() dereferences the result, so the
    // row must exist.
    CMixerTrackItem* Row(int index) { return m_pMixer->GetTrackItems().value(index); }
    template <class Control>
    Control* In(int row, const char* name)
    {
        // Finds the control by type and object name, so renaming it in the dialog breaks the tests
        // here. EXPECT is used because gtest's ASSERT macros only work in functions returning
        // void; a missing control is reported and null is handed to the caller.
        Control* control = Row(row)->findChild<Control*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QSlider* Volume(int row) { return In<QSlider>(row, "horizontalSlider_Volume"); }
    QCheckBox* Solo(int row) { return In<QCheckBox>(row, "checkBox_Solo"); }
    QCheckBox* Mute(int row) { return In<QCheckBox>(row, "checkBox_Mute"); }
    QSpinBox* Channel(int row) { return In<QSpinBox>(row, "spinBox_Channel"); }

    CScScore m_score;
    // Declared after m_score and so destroyed before it: the mixer was given a pointer to that
    // score.
    std::unique_ptr<CDlgMixer> m_pMixer;
};

TEST_F(CDlgMixerTest, PartsOfOneTwoAndOneStavesGiveFourRowsInPartOrder)
{
    Make({1, 2, 1});
    ASSERT_EQ(m_pMixer->GetTrackItems().size(), 4);
    EXPECT_EQ(Row(0)->GetPart(), Part(0));
    EXPECT_EQ(Row(1)->GetPart(), Part(1));
    EXPECT_EQ(Row(2)->GetPart(), Part(1));
    EXPECT_EQ(Row(3)->GetPart(), Part(2));
    // Row 2 stands on the second staff of part 1, which is staff 2 of the score, yet it answers 1,
    // the index of the part's first staff.
    EXPECT_EQ(Row(2)->GetStaffNo(), 1) << "a row of a part speaks for the part's first staff";
    EXPECT_EQ(m_pMixer->windowTitle(), QStringLiteral("Mixer"));
    // The width is the rows'; the height reaches from one row to all of them.
    EXPECT_EQ(m_pMixer->minimumWidth(), 947 + 8);
    // Minimum and maximum width are both 955, so the window can only be resized in height.
    EXPECT_EQ(m_pMixer->maximumWidth(), 947 + 8);
    // Four rows at most and one at least, 44 pixels each: the difference is 3 * 44 = 132, and the
    // header height, contained in both limits, cancels out.
    EXPECT_EQ(m_pMixer->maximumHeight() - m_pMixer->minimumHeight(), 3 * 44);
    m_pMixer->show();
    kit::SaveTestImage(m_pMixer->grab().toImage());

    // A null score empties the list at once; no event processing is needed before the check.
    m_pMixer->onScoreChanged(nullptr);
    EXPECT_TRUE(m_pMixer->GetTrackItems().isEmpty());
}

TEST_F(CDlgMixerTest, ManyStavesGrowTheWindowToSixteenRowsAndLetItShrinkToOne)
{
    Make(QVector<int>(20, 1));
    ASSERT_EQ(m_pMixer->GetTrackItems().size(), 20);
    // The header height depends on font and style, so it is read from the label instead of being
    // written as a number. The rows add 704 pixels for sixteen and 880 for all twenty.
    const int header = m_pMixer->findChild<QLabel*>(QStringLiteral("label_9"))->height();
    // The window opened smaller than sixteen rows; the fill grew it that far, not to all twenty.
    EXPECT_EQ(m_pMixer->height(), 16 * 44 + header);
    EXPECT_EQ(m_pMixer->minimumHeight(), 44 + header);
    EXPECT_EQ(m_pMixer->maximumHeight(), 20 * 44 + header);
    // QWidget::resize clamps to the minimum and maximum size, so asking for 10 gives the lower
    // limit and asking for 5000 below gives the upper one.
    m_pMixer->resize(m_pMixer->width(), 10);
    EXPECT_EQ(m_pMixer->height(), 44 + header) << "one row and the header stay in sight";
    m_pMixer->resize(m_pMixer->width(), 5000);
    EXPECT_EQ(m_pMixer->height(), 20 * 44 + header) << "nothing below the last row";
    m_pMixer->resize(5000, m_pMixer->height());
    EXPECT_EQ(m_pMixer->width(), 947 + 8);
}

TEST_F(CDlgMixerTest, AVolumeMoveSetsEveryStaffOfItsPartOnlyAndReportsThePartsChannel)
{
    Make({1, 2, 1});
    // A piano whose staves differ shows its louder staff on both rows.
    Part(1)->GetStaffAt(0)->SetVolume(100);
    Part(1)->GetStaffAt(1)->SetVolume(80);
    // The volumes were written straight into the staves after the mixer was built, so the rows
    // have to be filled again to show them.
    m_pMixer->FillTracks();
    EXPECT_EQ(Volume(1)->value(), 100);
    EXPECT_EQ(Volume(2)->value(), 100);

    QSignalSpy volume(m_pMixer.get(), &CDlgMixer::mixerVolumeChanged);
    // Setting the slider from code emits its value change just as a drag does, so this runs the
    // whole path from the control to the staves and the signal.
    Volume(0)->setValue(60);
    ASSERT_EQ(volume.count(), 1);
    EXPECT_EQ(volume[0][0].toInt(), 2);
    EXPECT_EQ(volume[0][1].toInt(), 60);
    // Refreshing the other rows wrote nothing: the piano keeps its own balance.
    EXPECT_EQ(Part(1)->GetStaffAt(0)->GetVolume(), 100);
    // This staff is the telling one: its rows show 100 while it holds 80. If a refresh of the
    // sliders wrote back what they show, it would now be 100.
    EXPECT_EQ(Part(1)->GetStaffAt(1)->GetVolume(), 80);
    EXPECT_EQ(Part(2)->GetStaffAt(0)->GetVolume(), 100);
    EXPECT_EQ(Volume(2)->value(), 100);

    // A move on a part with uneven staves gives them one value: 100 and 80 both become 90, so the
    // former balance is gone.
    Volume(1)->setValue(90);
    EXPECT_EQ(Part(1)->GetStaffAt(0)->GetVolume(), 90);
    EXPECT_EQ(Part(1)->GetStaffAt(1)->GetVolume(), 90);
    EXPECT_EQ(Volume(2)->value(), 90) << "the part's other row follows";
    // The count rises by exactly one although two sliders moved. The sibling row follows without
    // sending a report of its own.
    ASSERT_EQ(volume.count(), 2);
    EXPECT_EQ(volume[1][0].toInt(), 3);
    EXPECT_EQ(volume[1][1].toInt(), 90);
    EXPECT_EQ(Part(0)->GetStaffAt(0)->GetVolume(), 60);
}

TEST_F(CDlgMixerTest, AChannelChosenOnARowIsThePartsAndEveryStaffsAndTheLaterSignalsCarryIt)
{
    Make({1, 2, 1});
    QSpinBox* channel = Channel(2);
    ASSERT_TRUE(channel->isEnabled());
    EXPECT_EQ(channel->value(), 4) << "shown one above the staff's channel";
    QSignalSpy volume(m_pMixer.get(), &CDlgMixer::mixerVolumeChanged);
    QSignalSpy pan(m_pMixer.get(), &CDlgMixer::mixerPanChanged);

    // The box counts from 1 and the model from 0, so 7 is stored as channel 6. No other part uses
    // it: they stay on 2 and 4.
    channel->setValue(7);
    EXPECT_EQ(Part(1)->GetAutoChannelNo(), 6);
    EXPECT_EQ(Part(1)->GetStaffAt(0)->GetStaffChannelNo(), 6);
    EXPECT_EQ(Part(1)->GetStaffAt(1)->GetStaffChannelNo(), 6);
    EXPECT_EQ(Part(0)->GetStaffAt(0)->GetStaffChannelNo(), 2);
    EXPECT_EQ(Part(2)->GetStaffAt(0)->GetStaffChannelNo(), 4);

    // The volume is moved on the part's first row and the pan on its second, though the channel
    // was chosen on the second. Both rows must report 6, not the 3 they were built with.
    Volume(1)->setValue(70);
    In<QSlider>(2, "horizontalSlider_Pan")->setValue(12);
    ASSERT_EQ(volume.count(), 1);
    EXPECT_EQ(volume[0][0].toInt(), 6);
    ASSERT_EQ(pan.count(), 1);
    EXPECT_EQ(pan[0][0].toInt(), 6);
    EXPECT_EQ(pan[0][1].toInt(), 12);
}

TEST_F(CDlgMixerTest, APanMoveReportsThePartsChannelAndLeavesOtherPartsAlone)
{
    Make({1, 2});
    Part(1)->GetStaffAt(0)->SetPan(-10);
    Part(1)->GetStaffAt(1)->SetPan(20);
    m_pMixer->FillTracks();
    auto* pan = In<QSlider>(2, "horizontalSlider_Pan");
    // The row shows one value for the whole part, here the larger of -10 and 20, even though the
    // first staff holds the other.
    EXPECT_EQ(pan->value(), 20);
    QSignalSpy spy(m_pMixer.get(), &CDlgMixer::mixerPanChanged);
    In<QSlider>(0, "horizontalSlider_Pan")->setValue(-30);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 2);
    EXPECT_EQ(spy[0][1].toInt(), -30);
    // The pan was moved on part 0. Part 1 still has two different values, so refreshing its rows
    // did not write the shown 20 into the first staff.
    EXPECT_EQ(Part(1)->GetStaffAt(0)->GetPan(), -10);
    EXPECT_EQ(Part(1)->GetStaffAt(1)->GetPan(), 20);
}

TEST_F(CDlgMixerTest, ASecondSoloUnticksTheFirstQuietlyAndLocksTheMuteBoxes)
{
    Make({1, 1, 1});
    Solo(0)->setChecked(true);
    // The spies are created after the first solo is set, so they record only what row 0 sends
    // while row 2 takes the solo over. The box must lose its tick with neither signal, or
    // listeners would take it for a choice by the user.
    QSignalSpy firstSolo(Row(0), &CMixerTrackItem::soloChanged);
    QSignalSpy firstPlay(Row(0), &CMixerTrackItem::trackItemPlayValueChanged);
    Solo(2)->setChecked(true);
    EXPECT_FALSE(Solo(0)->isChecked());
    EXPECT_EQ(firstSolo.count(), 0);
    EXPECT_EQ(firstPlay.count(), 0);
    // The lock covers every row, the solo row included, and lasts as long as some part is solo.
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(Mute(row)->isEnabled()) << row;
    // Only the third part plays: the renderer sounds solo staves alone.
    EXPECT_EQ(Part(0)->GetStaffAt(0)->GetSpecialMode(), 0);
    // The special mode seen in these tests is 0 for a staff playing normally, 1 for a muted one
    // and 2 for a solo one. The parts that are silent because of the solo keep 0; they are not
    // marked as muted.
    EXPECT_EQ(Part(1)->GetStaffAt(0)->GetSpecialMode(), 0);
    EXPECT_EQ(Part(2)->GetStaffAt(0)->GetSpecialMode(), 2);

    Solo(2)->setChecked(false);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Mute(row)->isEnabled()) << row;
    EXPECT_EQ(Part(2)->GetStaffAt(0)->GetSpecialMode(), 0);
}

// Mute is ticked on the first row and solo on the second, so the test also shows that both rows
// act on the same part. The staves go from 0 to 1, then 2, then back to 1. Solo overwrites the 1
// in the staff, so the mute choice has to be remembered outside the special mode.
TEST_F(CDlgMixerTest, SoloRemembersTheMuteChoiceOfItsPart)
{
    Make({2});
    Mute(0)->setChecked(true);
    EXPECT_EQ(Part(0)->GetStaffAt(1)->GetSpecialMode(), 1);
    Solo(1)->setChecked(true);
    EXPECT_EQ(Part(0)->GetStaffAt(0)->GetSpecialMode(), 2);
    Solo(1)->setChecked(false);
    EXPECT_EQ(Part(0)->GetStaffAt(0)->GetSpecialMode(), 1);
    EXPECT_EQ(Part(0)->GetStaffAt(1)->GetSpecialMode(), 1);
}

// Each case moves the second part onto the first part's channel. Programs 0 and 40 must give one
// warning, programs 0 and 0 none, and in both cases the new channel stays.
TEST_F(CDlgMixerTest, TwoProgramsOnOneChannelAreReportedAndNothingIsUndone)
{
    struct Case
    {
        const char* name;
        short secondProgram;
        bool warned;
    };
    for (const Case& c : {Case{"different", 40, true}, Case{"same", 0, false}}) {
        SCOPED_TRACE(c.name);
        // A score and a mixer for each case, so that the channel chosen in the first case does not
        // carry over into the second.
        CScScore score;
        kit::BuildParts(&score, {1, 1}, 2);
        CScPart* first = score.GetPartList()->GetPartAt(0);
        CScPart* second = score.GetPartList()->GetPartAt(1);
        first->SetAutoChannelNo(0);
        second->SetAutoChannelNo(1);
        first->SetProgramNo(0);
        second->SetProgramNo(c.secondProgram);
        CDlgMixer mixer(&score, nullptr);
        QStringList shown;
        // Must be in place before the channel is set: a modal message box waits for an answer, and
        // nobody else would give it. Recording the text also lets the check below demand exactly
        // one warning.
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown << box->text();
                box->accept();
            }
        });
        // The 1 in the box means channel 0, the one the first part plays on.
        mixer.GetTrackItems().value(1)->findChild<QSpinBox*>(QStringLiteral("spinBox_Channel"))->setValue(1);
        // Gives a warning raised through the event loop its chance to appear, which matters most
        // for the case that expects none.
        QApplication::processEvents();
        EXPECT_EQ(shown, c.warned ? QStringList{QStringLiteral(
                                        "You cannot have different sounds on the same MIDI channel.")}
                                  : QStringList{});
        // The choice stays as made.
        EXPECT_EQ(second->GetStaffAt(0)->GetStaffChannelNo(), 0);
        EXPECT_EQ(second->GetAutoChannelNo(), 0);
    }
}

TEST_F(CDlgMixerTest, ChoosingAnInstrumentIsOneUndoStepAndReportsItsSoundOnThePartsChannel)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 2);
    CScPart* oboe = score->GetPartList()->GetPartAt(1);
    // Each part on a channel of its own, so that the new sound clashes with nothing.
    for (int p = 0; p < 2; ++p) {
        CScPart* part = score->GetPartList()->GetPartAt(p);
        part->SetAutoChannelNo(static_cast<unsigned char>(p));
        part->GetStaffAt(0)->SetStaffChannelNo(static_cast<unsigned char>(p), false);
    }
    QStringList warnings;
    // No warning is expected here. The driver answers one all the same, so that an unexpected box
    // ends in a failed check instead of a test that hangs.
    uitest::ModalDriver driver([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warnings << box->text();
            box->accept();
        }
    });
    CDlgMixer mixer(score.get(), nullptr);
    CMixerTrackItem* row = mixer.GetTrackItems().value(1);
    ASSERT_NE(row, nullptr);
    auto* button = row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"));
    ASSERT_NE(button->menu(), nullptr);
    QAction* violin = nullptr;
    // The instruments sit in group submenus, and findChildren searches those as well. The match is
    // on the action's data, which holds the instrument name, not on its visible text.
    for (QAction* a : button->menu()->findChildren<QAction*>())
        if (a->data().toString() == QStringLiteral("Violin"))
            violin = a;
    ASSERT_NE(violin, nullptr);
    // Read before the choice. An instrument change touches name, sound and staves, and the
    // position may grow by only one, so that a single undo takes all of it back.
    const int steps = score->GetActionManager()->GetPosition();
    QSignalSpy sound(&mixer, &CDlgMixer::mixerInstrumentChanged);
    violin->trigger();
    EXPECT_EQ(QString(oboe->GetInstrumentName()), QStringLiteral("Violin"));
    EXPECT_EQ(button->text(), QStringLiteral("Violin"));
    EXPECT_TRUE(violin->isChecked());
    // A menu action is the child of its group's QMenu, whose menuAction() is the entry shown in
    // the menu above.
    EXPECT_TRUE(qobject_cast<QMenu*>(violin->parent())->menuAction()->isChecked()) << "its group shows the tick";
    EXPECT_EQ(score->GetActionManager()->GetPosition(), steps + 1);
    ASSERT_EQ(sound.count(), 1);
    EXPECT_EQ(sound[0][0].toInt(), row->GetChannel());
    EXPECT_EQ(sound[0][1].toInt(), oboe->GetProgramNo());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('|')).toStdString();

    // Undone directly on the action manager, so only the part itself is checked. How the rows
    // follow an undo is covered by the test that goes through the score's own Undo() and Redo().
    score->GetActionManager()->Undo();
    EXPECT_EQ(QString(oboe->GetPartName()), QStringLiteral("Oboe"));
}

// A new score whose parts have the catalogue's instruments of their names (outside any undo step) and play on
// channels of their own, so that a new sound clashes with nothing.
std::unique_ptr<CScScore> ScoreOnOwnChannels(const QStringList& partNames)
{
    // Expects one part for each name, since partNames is indexed by part below.
    auto score = kit::MakeNewScore(partNames, 2);
    for (int p = 0; p < score->GetPartList()->GetPartCount(); ++p) {
        CScPart* part = score->GetPartList()->GetPartAt(p);
        EXPECT_TRUE(CDlgChangeInstrument::ApplyInstrument(part, partNames[p])) << partNames[p].toStdString();
        // Set after the instrument, so these channels hold whatever ApplyInstrument does to them.
        // Only the part's first staff gets one here.
        part->SetAutoChannelNo(static_cast<unsigned char>(p));
        part->GetStaffAt(0)->SetStaffChannelNo(static_cast<unsigned char>(p), false);
    }
    return score;
}

// The instrument action of a row's menu with that name; null when the menu has none.
QAction* InstrumentAction(CMixerTrackItem* row, const QString& name)
{
    // Accepts a null row or a row without a menu, so that a caller needs a single null check, on
    // the result.
    auto* button = row ? row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument")) : nullptr;
    if (!button || !button->menu())
        return nullptr;
    for (QAction* a : button->menu()->findChildren<QAction*>())
        if (a->data().toString() == name)
            return a;
    return nullptr;
}

// The scan layout keeps the page's staves as recognised unless the new instrument is a kit where a pitched one
// was (or the reverse); the notation layout gives every staff the new instrument's staff type and clef.
TEST_F(CDlgMixerTest, HowFarAnInstrumentChoiceRewritesThePianosStavesDependsOnTheLayout)
{
    // The last two fields are the expectations: whether the lower staff still has the clef it had
    // before the choice, and whether both staves end up as kit staves.
    struct Case
    {
        const char* name;
        int mode;
        const char* instrument;
        bool lowerKeepsItsClef;
        bool kit;
    };
    const Case cases[] = {
        {"scan, pitched to pitched", ApplicationMode::kScan, "Violin", true, false},
        {"scan, pitched to kit", ApplicationMode::kScan, "Drum Set", false, true},
        {"notation, pitched to pitched", ApplicationMode::kNotation, "Violin", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built before the mode is switched, so the score starts out the same way for the scan and
        // the notation cases.
        auto score = ScoreOnOwnChannels({QStringLiteral("Piano")});
        ApplicationMode::Set(c.mode);
        // A failed check must not leave the next test in the scan layout.
        struct ModeBack
        {
            // Runs at the end of each pass and also when an ASSERT returns early from the test.
            ~ModeBack() { ApplicationMode::Set(ApplicationMode::kNotation); }
        } modeBack;
        CScPart* piano = score->GetPartList()->GetPartAt(0);
        piano->AddStaff();
        // Applied again after AddStaff(), so that the instrument is set on a part that already has
        // both staves. The clef the lower staff has after this is the one the case compares with.
        CDlgChangeInstrument::SetPartInstrument(piano, QStringLiteral("Piano"), true);
        ASSERT_EQ(piano->GetStaffCount(), 2);
        CScStaff* lower = piano->GetStaffAt(1);
        const int lowerClef = lower->GetBarAt(1)->GetClefType();
        // Without this check the comparison below could prove nothing: if the lower staff already
        // had clef 1, a rewritten staff and an untouched one would look the same.
        ASSERT_NE(lowerClef, 1) << "the piano's lower staff opens in another clef than the violin's";
        CDlgMixer mixer(score.get(), nullptr);
        QAction* action = InstrumentAction(mixer.GetTrackItems().value(0), QLatin1String(c.instrument));
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(QString(piano->GetInstrumentName()), QLatin1String(c.instrument));
        EXPECT_EQ(lower->GetBarAt(1)->GetClefType() == lowerClef, c.lowerKeepsItsClef);
        for (int s = 0; s < 2; ++s) {
            const int type = piano->GetStaffAt(s)->GetStaffType();
            // Types 1 and 2 both count as a kit staff. Both staves are checked, so a choice that
            // converted only the upper one would fail.
            EXPECT_EQ(type == 1 || type == 2, c.kit) << "staff " << s;
        }
    }
}

TEST_F(CDlgMixerTest, AnUndoneInstrumentChangeShowsTheFormerInstrumentAgainAndARedoTheNewOne)
{
    auto score = ScoreOnOwnChannels({QStringLiteral("Flute"), QStringLiteral("Violin")});
    CDlgMixer mixer(score.get(), nullptr);
    CMixerTrackItem* row = mixer.GetTrackItems().value(0);
    QAction* oboe = InstrumentAction(row, QStringLiteral("Oboe"));
    ASSERT_NE(oboe, nullptr);
    oboe->trigger();
    // The rows catch up with a changed score through the event loop, so events are processed
    // before their texts are read, here and after each undo or redo.
    QApplication::processEvents();
    auto* button = row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"));
    auto* name = row->findChild<QLineEdit*>(QStringLiteral("lineEdit_PartName"));
    ASSERT_EQ(button->text(), QStringLiteral("Oboe"));
    // Choosing an instrument also renames the part, so the name field has to follow the undo steps
    // along with the button.
    ASSERT_EQ(name->text(), QStringLiteral("Oboe"));

    struct Step
    {
        bool redo;
        const char* shown;
    };
    // Undo, redo and undo again: the last step shows that neither refresh before it had damaged
    // the history.
    for (const Step& step : {Step{false, "Flute"}, Step{true, "Oboe"}, Step{false, "Flute"}}) {
        const int position = score->GetActionManager()->GetPosition();
        if (step.redo)
            score->Redo();
        else
            score->Undo();
        QApplication::processEvents();
        SCOPED_TRACE(step.redo ? "redo" : "undo");
        // The rows are fetched anew for each step, because an undo or redo may have rebuilt them
        // and left the earlier row pointers dangling.
        const QList<CMixerTrackItem*> rows = mixer.GetTrackItems();
        ASSERT_EQ(rows.size(), 2);
        CMixerTrackItem* first = rows[0];
        EXPECT_EQ(QString(first->GetPart()->GetInstrumentName()), QLatin1String(step.shown));
        EXPECT_EQ(first->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"))->text(),
                  QLatin1String(step.shown));
        EXPECT_EQ(first->findChild<QLineEdit*>(QStringLiteral("lineEdit_PartName"))->text(),
                  QLatin1String(step.shown));
        QAction* ticked = InstrumentAction(first, QLatin1String(step.shown));
        ASSERT_NE(ticked, nullptr);
        EXPECT_TRUE(ticked->isChecked());
        // The tick must move, not add up: after an undo the Oboe entry is unticked, after a redo
        // the Flute entry.
        EXPECT_FALSE(InstrumentAction(first, QLatin1String(step.redo ? "Flute" : "Oboe"))->isChecked());
        // Showing the step wrote nothing: no step of its own, and what was undone can still be redone.
        EXPECT_EQ(score->GetActionManager()->GetPosition(), position + (step.redo ? 1 : -1));
        // Only one step can be redone, so CanRedo() is true after an undo and false after a redo.
        // Recording a new step while refreshing would drop the undone one.
        EXPECT_EQ(score->GetActionManager()->CanRedo(), !step.redo);
    }
}

TEST_F(CDlgMixerTest, AnUndoneMoveOfAPartPutsTheRowsBackInTheScoresOrder)
{
    auto score = ScoreOnOwnChannels({QStringLiteral("Flute"), QStringLiteral("Violin")});
    CDlgMixer mixer(score.get(), nullptr);
    CMString name = CMString(QStringLiteral("Move"));
    ASSERT_TRUE(score->GetActionManager()) << "the move must be one undo step";
    // Brackets the move so that the single Undo() below takes back all of it.
    score->GetActionManager()->StartAction(name, true);
    score->GetPartList()->MovePartUp(1);
    score->GetActionManager()->EndAction();
    QApplication::processEvents();
    // Confirms that the rows already followed the move. Otherwise the check after the undo would
    // also pass for rows that had never moved.
    ASSERT_EQ(mixer.GetTrackItems().value(0)->GetPart(), score->GetPartList()->GetPartAt(0));
    ASSERT_EQ(QString(score->GetPartList()->GetPartAt(0)->GetPartName()), QStringLiteral("Violin"));

    score->Undo();
    QApplication::processEvents();
    ASSERT_EQ(QString(score->GetPartList()->GetPartAt(0)->GetPartName()), QStringLiteral("Flute"));
    const QList<CMixerTrackItem*> rows = mixer.GetTrackItems();
    ASSERT_EQ(rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[i]->GetPart(), score->GetPartList()->GetPartAt(i)) << i;
        // Each part has one staff here, so i is the part's index and the score's staff index
        // alike. A row must be right in both, not just show the right name.
        EXPECT_EQ(rows[i]->GetStaff(), score->GetStaffAt(i)) << i;
    }
    EXPECT_EQ(rows[0]->findChild<QLineEdit*>(QStringLiteral("lineEdit_PartName"))->text(),
              QStringLiteral("Flute"));
}

TEST_F(CDlgMixerTest, OnlyATypedNameIsWrittenIntoThePartAndOntoItsFirstStaff)
{
    struct Case
    {
        const char* what;
        const char* typed; // null: the user only passes through the field
        const char* stored;
    };
    const Case cases[] = {
        {"passing through a nameless staff's field", nullptr, ""},
        {"typing a name", "Cello", "Cello"},
        {"typing the name the field showed", "Piano", "Piano"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto score = kit::MakeNewScore({QString()}, 2);
        CScPart* part = score->GetPartList()->GetPartAt(0);
        CScStaff* staff = part->GetStaffAt(0);
        ASSERT_TRUE(QString(staff->GetStaffName()).trimmed().isEmpty());
        CDlgMixer mixer(score.get(), nullptr);
        CMixerTrackItem* row = mixer.GetTrackItems().value(0);
        ASSERT_NE(row, nullptr);
        auto* name = row->findChild<QLineEdit*>(QStringLiteral("lineEdit_PartName"));
        ASSERT_NE(name, nullptr);
        ASSERT_EQ(name->text(), QStringLiteral("Piano"));
        QSignalSpy changed(row, &CMixerTrackItem::trackItemPartNameChanged);
        if (c.typed) {
            // Selects the shown text so that the keys replace it. Real key events are sent because
            // setText() would not count as typing.
            name->selectAll();
            QTest::keyClicks(name, QLatin1String(c.typed));
        }
        // What the field sends when it loses the focus.
        emit name->editingFinished();
        EXPECT_EQ(QString(part->GetPartName()), QLatin1String(c.stored));
        EXPECT_EQ(QString(staff->GetStaffName()).trimmed(), QLatin1String(c.stored));
        // Passing through the field must not announce a name change either.
        EXPECT_EQ(changed.count(), c.typed ? 1 : 0);
        EXPECT_EQ(name->text(), QLatin1String(c.typed ? c.typed : "Piano"));
    }
}

TEST_F(CDlgMixerTest, APartNamedOnTwoLinesReadsOnOneRowAndKeepsItsLinesWhenTheFieldIsOnlyPassed)
{
    const QString twoLines = QStringLiteral("Violin\nI");
    auto score = kit::MakeNewScore({twoLines}, 2);
    CScPart* part = score->GetPartList()->GetPartAt(0);
    // A violin's sound without an instrument name: no entry of the menu is the part's.
    part->SetProgramNo(40);
    CDlgMixer mixer(score.get(), nullptr);
    CMixerTrackItem* row = mixer.GetTrackItems().value(0);
    ASSERT_NE(row, nullptr);
    auto* button = row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"));
    auto* name = row->findChild<QLineEdit*>(QStringLiteral("lineEdit_PartName"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(name, nullptr);
    // With no menu entry to show, the button falls back to the part's name, with the line break
    // turned into a space.
    EXPECT_EQ(button->text(), QStringLiteral("Violin I"));
    // The field holds a single line. Writing its text back here would replace the two-line name
    // with "Violin I" and lose the break.
    emit name->editingFinished();
    EXPECT_EQ(QString(part->GetPartName()), twoLines);
}

TEST_F(CDlgMixerTest, APartWithoutAnInstrumentShowsThePianoOfTheKeyboards)
{
    Make({1});
    auto* button = In<QToolButton>(0, "toolButton_Instrument");
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Piano"));
    QAction* ticked = nullptr;
    // The search also returns the groups' own entries, which are ticked along with their
    // instrument. They carry no data, so asking for non-empty data leaves the instrument entry.
    for (QAction* a : button->menu()->findChildren<QAction*>())
        if (a->isChecked() && !a->data().toString().isEmpty())
            ticked = a;
    ASSERT_NE(ticked, nullptr);
    EXPECT_EQ(ticked->data().toString(), QStringLiteral("Piano"));
    EXPECT_EQ(qobject_cast<QMenu*>(ticked->parent())->title(), QStringLiteral("Keyboards"));
}

TEST_F(CDlgMixerTest, AStaffMoreRebuildsTheRowsAndAnInstrumentChangeOnlyRefreshesThem)
{
    Make({1, 1});
    CMixerTrackItem* first = Row(0);
    Part(0)->GetStaffAt(0)->SetVolume(33);
    // The volume was changed without telling the mixer, so the 33 expected below shows that this
    // signal really led to a refresh, while the unchanged row pointer shows that nothing was
    // rebuilt.
    emit m_score.instrumentChanged();
    QApplication::processEvents();
    EXPECT_EQ(Row(0), first) << "the same rows";
    EXPECT_EQ(Volume(0)->value(), 33);

    auto* staff = new CScStaff(Part(1));
    Part(1)->AddSubObject(staff);
    // The same signal as before, now with three staves instead of two. What decides between
    // refreshing and rebuilding is therefore the score's staves, not the kind of signal.
    emit m_score.instrumentChanged();
    QApplication::processEvents();
    EXPECT_EQ(m_pMixer->GetTrackItems().size(), 3);
}

TEST_F(CDlgMixerTest, AScoreDeletedBeforeTheNextIsNamedTakesItsRowsAlong)
{
    auto first = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 2);
    CDlgMixer mixer(first.get(), nullptr);
    ASSERT_EQ(mixer.GetTrackItems().size(), 2);
    // A change told just before the score goes arrives after it.
    emit first->instrumentChanged();
    // The mixer learns of the deletion itself: the next two checks run before any event is
    // processed. The rows have to go at once because they point to parts that no longer exist.
    first.reset();
    EXPECT_EQ(mixer.GetScore(), nullptr);
    EXPECT_TRUE(mixer.GetTrackItems().isEmpty());
    // Delivers whatever the signal sent before the deletion had put off. It must cope with a mixer
    // that has no score by now.
    QApplication::processEvents();

    auto second = kit::MakeNewScore({QStringLiteral("Horn")}, 2);
    mixer.onScoreChanged(second.get());
    ASSERT_EQ(mixer.GetTrackItems().size(), 1);
    EXPECT_EQ(mixer.GetTrackItems()[0]->GetPart(), second->GetPartList()->GetPartAt(0));
}

TEST_F(CDlgMixerTest, ClosingReportsTheResultItHeldAndEmitsNoRejection)
{
    Make({1});
    m_pMixer->show();
    // A plain QDialog turns close() into reject(), which emits rejected and always finishes with
    // 0. The mixer instead has to finish with the result it holds, so that a listener can tell the
    // two closings below apart.
    QSignalSpy finished(m_pMixer.get(), &QDialog::finished);
    QSignalSpy rejected(m_pMixer.get(), &QDialog::rejected);
    m_pMixer->close();
    m_pMixer->show();
    // The main window's own close sets its code first.
    m_pMixer->setResult(-1);
    m_pMixer->close();
    // One report for each close: the first with 0, the result nobody had changed, the second with
    // the -1 set just before it.
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished[0][0].toInt(), 0);
    EXPECT_EQ(finished[1][0].toInt(), -1);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_FALSE(m_pMixer->isVisible());
}

// Unlike volume and pan, this signal carries a staff index, not a channel. Row 2 belongs to part
// 1, whose first staff is 1, while its channel would be 3.
TEST_F(CDlgMixerTest, TheTranspositionIsOnlyReportedWithThePartsFirstStaff)
{
    Make({1, 2});
    QSignalSpy spy(m_pMixer.get(), &CDlgMixer::mixerTransposeChanged);
    In<QSpinBox>(2, "spinBox_Transpose")->setValue(-3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[0][1].toInt(), -3);
    // The mixer leaves the part's transposition at 0, so applying the -3 is up to whoever receives
    // the signal.
    EXPECT_EQ(Part(1)->GetNoteTransposeEffect().GetTranspose(), 0);
}

} // namespace
