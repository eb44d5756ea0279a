// Window > Mixer on a score that plays into a device keeping what it is given: a move on a row is heard at once
// on the channel of the row's part.
#include "WindowFixture.h"

#include "../../sound/player/SoundTestDoubles.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CMixerTrackItem.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

class MixerWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        ASSERT_NE(CMidiPlayer::GetMusicPlayer(), nullptr);
        auto device = std::make_unique<EndlessDevice>(&m_bEnded);
        m_pDevice = device.get();
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(device));
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Horn")}, 8);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (CScoreDoc* doc = CScoreDoc::GetPlayingDoc())
            doc->StopPlay();
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }
    template <class Control>
    Control* In(int row, const char* name)
    {
        CMixerTrackItem* item = Window().GetMixer()->GetTrackItems().value(row);
        return item ? item->findChild<Control*>(QLatin1String(name)) : nullptr;
    }
    // The controller messages that reached the device's port since the last call.
    std::vector<std::vector<unsigned char>> Controllers()
    {
        std::vector<std::vector<unsigned char>> found;
        for (const RecordingPort::Sent& s : m_pDevice->Recorder()->TakeSent())
            if (!s.bytes.empty() && (s.bytes[0] & 0xF0) == 0xB0)
                found.push_back(s.bytes);
        return found;
    }

    std::atomic<bool> m_bEnded{false};
    EndlessDevice* m_pDevice = nullptr;
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(MixerWindowTest, TheMixerCommandShowsARowPerStaffAndAVolumeMoveWhilePlayingIsHeardOnThePartsChannel)
{
    EXPECT_EQ(Action("actionMixer_4")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    Action("actionMixer_2")->trigger();
    CDlgMixer* mixer = Window().GetMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->isVisible());
    EXPECT_TRUE(Action("actionMixer_4")->isChecked());
    EXPECT_EQ(mixer->windowTitle(), QStringLiteral("Mixer"));
    ASSERT_EQ(mixer->GetTrackItems().size(), 3);
    EXPECT_EQ(QString(mixer->GetTrackItems()[1]->GetPart()->GetPartName()), QStringLiteral("Oboe"));
    QApplication::processEvents();
    kit::SaveTestImage(mixer->grab().toImage());

    // The oboe goes to channel 6 (shown 1-based): the row writes it into the part and its staff.
    In<QSpinBox>(1, "spinBox_Channel")->setValue(6);
    CScPart* oboe = m_pScore->GetPartList()->GetPartAt(1);
    EXPECT_EQ(oboe->GetStaffAt(0)->GetStaffChannelNo(), 5);
    EXPECT_EQ(oboe->GetAutoChannelNo(), 5);
    // The first part a kit: it plays on the drum channel, so that no melodic part's channel is its staff number.
    m_pScore->GetPartList()->GetPartAt(0)->SetProgramNo(-1);

    Ui().actionPlay->setEnabled(true);
    Ui().actionPlay->trigger();
    ASSERT_NE(CScoreDoc::GetPlayingDoc(), nullptr);
    // The renderer starts the output device once its first bars are ready.
    for (int waited = 0; waited < 3000 && !CMidiPlayer::GetMusicPlayer()->IsPlaying(); waited += 5) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(CMidiPlayer::GetMusicPlayer()->IsPlaying());
    // A play with the built-in synthesizer numbers the parts' channels again; the move goes to the one the
    // oboe now plays on.
    const int channel = oboe->GetStaffAt(0)->GetPlayChannelNo(false);
    ASSERT_NE(channel, 1) << "the channel must differ from the oboe's row and staff number";
    Controllers();
    In<QSlider>(1, "horizontalSlider_Volume")->setValue(90);
    EXPECT_EQ(Controllers(),
              (std::vector<std::vector<unsigned char>>{{static_cast<unsigned char>(0xB0 | channel), 7, 90}}));
    EXPECT_EQ(oboe->GetStaffAt(0)->GetVolume(), 90);
    In<QSlider>(2, "horizontalSlider_Pan")->setValue(63);
    const int horn = m_pScore->GetPartList()->GetPartAt(2)->GetStaffAt(0)->GetPlayChannelNo(false);
    ASSERT_NE(horn, 2);
    EXPECT_EQ(Controllers(), (std::vector<std::vector<unsigned char>>{
                                 {static_cast<unsigned char>(0xB0 | horn), 10, 127}}));

    // Stopped, a move is kept in the score but nothing is sent.
    Ui().actionStop->trigger();
    Controllers();
    In<QSlider>(1, "horizontalSlider_Volume")->setValue(70);
    EXPECT_TRUE(Controllers().empty());
    EXPECT_EQ(oboe->GetStaffAt(0)->GetVolume(), 70);
}

// A sound chosen on a row's instrument menu marks the score changed and is one step of the window's Edit > Undo,
// which brings back the part's sound and the row's former instrument.
TEST_F(MixerWindowTest, AnInstrumentChosenInTheMixerIsOneUndoStepOfTheWindow)
{
    Action("actionMixer_2")->trigger();
    CDlgMixer* mixer = Window().GetMixer();
    ASSERT_NE(mixer, nullptr);
    CMixerTrackItem* row = mixer->GetTrackItems().value(1);
    ASSERT_NE(row, nullptr);
    auto* button = row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"));
    ASSERT_TRUE(button && button->menu());
    QAction* violin = nullptr;
    for (QAction* a : button->menu()->findChildren<QAction*>())
        if (a->data().toString() == QStringLiteral("Violin"))
            violin = a;
    ASSERT_NE(violin, nullptr);
    CScPart* oboe = m_pScore->GetPartList()->GetPartAt(1);
    const short oboeProgram = oboe->GetProgramNo();
    ASSERT_FALSE(m_pScore->IsModified());
    const QString former = button->text();
    const int steps = m_pScore->GetActionManager()->GetPosition();

    violin->trigger();
    QApplication::processEvents();
    EXPECT_EQ(QString(oboe->GetInstrumentName()), QStringLiteral("Violin"));
    EXPECT_TRUE(m_pScore->IsModified());
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), steps + 1);
    ASSERT_TRUE(Action("actionUndo")->isEnabled());

    Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(QString(oboe->GetPartName()), QStringLiteral("Oboe"));
    EXPECT_EQ(oboe->GetProgramNo(), oboeProgram);
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), steps);
    row = mixer->GetTrackItems().value(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"))->text(), former);
}

// Space on any control of a track strip is that control's (a blank in the name, a tick of Mute or Solo).
TEST_F(MixerWindowTest, SpaceOnATrackControlIsTheControlsInsteadOfPlaying)
{
    Action("actionMixer_4")->setChecked(false);
    Action("actionMixer_4")->trigger();
    CDlgMixer* mixer = Window().GetMixer();
    ASSERT_NE(mixer, nullptr);
    Ui().actionPlay->setEnabled(true);
    mixer->activateWindow();
    const std::function<QWidget*()> controls[] = {[this] { return In<QLineEdit>(0, "lineEdit_PartName"); },
                                                  [this] { return In<QCheckBox>(1, "checkBox_Mute"); },
                                                  [this] { return In<QCheckBox>(2, "checkBox_Solo"); },
                                                  [this] { return In<QSpinBox>(0, "spinBox_Channel"); }};
    for (const auto& control : controls) {
        QWidget* pControl = control();
        ASSERT_NE(pControl, nullptr);
        SCOPED_TRACE(pControl->objectName().toStdString());
        pControl->setFocus();
        QApplication::processEvents();
        if (!pControl->hasFocus())
            GTEST_SKIP() << "the platform gives the tool window no keyboard focus";
        Ui().actionPlay_Score_Stop_Score->trigger();
        EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
        pControl->clearFocus();
    }
    Ui().actionPlay_Score_Stop_Score->trigger();
    EXPECT_NE(CScoreDoc::GetPlayingDoc(), nullptr);
}

// While the score edits an object (the note the note-input tool holds), Play/Stop starts nothing, wherever
// the keyboard focus is.
TEST_F(MixerWindowTest, PlayStopDoesNothingWhileTheScoreEditsAnObject)
{
    Ui().actionPlay->setEnabled(true);
    CScoreView* view = Window().GetFrameView()->GetScoreView();
    view->on_OnCmd_EditStatus_triggered();
    ASSERT_TRUE(m_pScore->IsEditStatus());
    Window().setFocus();
    Ui().actionPlay_Score_Stop_Score->trigger();
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
    view->SetSelectStatus();
    ASSERT_FALSE(m_pScore->IsEditStatus());
    Ui().actionPlay_Score_Stop_Score->trigger();
    EXPECT_NE(CScoreDoc::GetPlayingDoc(), nullptr);
}

TEST_F(MixerWindowTest, SpacePressedOnAMixerTrackTypesABlankInAPartNameAndLeavesASliderAndThePlayAlone)
{
    Action("actionMixer_4")->setChecked(false);
    Action("actionMixer_4")->trigger();
    CDlgMixer* mixer = Window().GetMixer();
    ASSERT_NE(mixer, nullptr);
    Ui().actionPlay->setEnabled(true);
    QLineEdit* name = In<QLineEdit>(0, "lineEdit_PartName");
    mixer->activateWindow();
    name->setFocus();
    QApplication::processEvents();
    if (!name->hasFocus())
        GTEST_SKIP() << "the platform gives the tool window no keyboard focus";
    name->end(false);
    const QString before = name->text();
    QTest::keyClick(name, Qt::Key_Space);
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
    EXPECT_EQ(name->text(), before + QLatin1Char(' '));

    auto* volume = In<QSlider>(0, "horizontalSlider_Volume");
    ASSERT_NE(volume, nullptr);
    volume->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(volume->hasFocus());
    const int level = volume->value();
    // The key belongs to the track's control: it neither plays the score nor moves the slider.
    QTest::keyClick(volume, Qt::Key_Space);
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
    EXPECT_EQ(volume->value(), level);
}

} // namespace

namespace {

TEST_F(MixerWindowTest, ALanguageSwitchRetitlesTheOpenMixer)
{
    Action("actionMixer_2")->trigger();
    CDlgMixer* mixer = Window().GetMixer();
    ASSERT_NE(mixer, nullptr);
    auto* volume = mixer->findChild<QLabel*>(QStringLiteral("label_10"));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->text(), QStringLiteral("Volume"));
    Window().OnCmd_LanguageKind(1);
    EXPECT_EQ(mixer->windowTitle(), QStringLiteral("Mischpult"));
    EXPECT_EQ(volume->text(), QStringLiteral("Lautstärke"));
    Window().OnCmd_LanguageKind(0);
    EXPECT_EQ(mixer->windowTitle(), QStringLiteral("Mixer"));
    EXPECT_EQ(volume->text(), QStringLiteral("Volume"));
}

} // namespace
