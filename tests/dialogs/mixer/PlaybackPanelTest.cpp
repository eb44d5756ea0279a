// The playback panel bound to a document: its tempo readout and the tempo it hands the player, the first
// tempo's range, the time labels, the repeat switch as one edit, and its mouse controls.

#include "dialogs/mixer/CClickableLabel.h"
#include "dialogs/mixer/CCustomSliderStyle.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "dialogs/mixer/CDlgTempo.h"
#include "dialogs/mixer/CDoubleClickSlider.h"
#include "editor/CScoreDoc.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives each test a new eight-bar score for one part, a document over it and a panel that is not
// bound yet. SetDocument is left to the tests because the panel takes up the first tempo and the
// bar times when it is bound, so SetFirstTempo has to come before it. The player is one shared
// object reached through static functions, so it is made and destroyed around each test.
class PlaybackPanelTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        doc = std::make_unique<CScoreDoc>(score.get(), false);
        panel = std::make_unique<CDlgPlayback>(QStringList{QStringLiteral("Straight"), QStringLiteral("Swing")},
                                               nullptr);
    }
    void TearDown() override
    {
        // The panel is bound to the document and the document was built on the raw score pointer,
        // so each goes before the object it refers to.
        panel.reset();
        doc.reset();
        score.reset();
        CMidiPlayer::DestroyMusicPlayer();
    }
    // Puts a tempo mark into the first bar column and gives it the same number as its play value.
    // The ASSERT leaves this helper alone, not the calling test, which would go on without a mark.
    void SetFirstTempo(int tempo)
    {
        CScGuideBar* first = score->GetPartList()->GetGuideBarAt(0);
        CScTempoMsg* mark = first->AddTempoMsg(nullptr, tempo, true);
        ASSERT_NE(mark, nullptr);
        mark->SetPlayValue(static_cast<short>(tempo));
    }
    QString Text(const char* name) const { return panel->findChild<QLabel*>(QLatin1String(name))->text(); }
    QSlider* Slider(const char* name) const { return panel->findChild<QSlider*>(QLatin1String(name)); }

    std::unique_ptr<CScScore> score;
    std::unique_ptr<CScoreDoc> doc;
    std::unique_ptr<CDlgPlayback> panel;
};

TEST_F(PlaybackPanelTest, TheSliderScalesTheBaseTempoForThePlayerAndTheReadout)
{
    SetFirstTempo(120);
    panel->SetDocument(doc.get());
    // setValue emits valueChanged, so the panel reacts without a mouse. The readout expected below
    // is 120 * 110 / 100 = 132.
    Slider("horizontal_Tempo")->setValue(110);
    EXPECT_EQ(CMidiPlayer::GetMusicPlayer()->GetTempoPercent(), 110);
    EXPECT_EQ(Text("label_Tempo"), QStringLiteral("Tempo: 110% ("));
    EXPECT_EQ(Text("label_TempoValue"), QStringLiteral("=  132  )"));
    EXPECT_FALSE(panel->findChild<QLabel*>(QStringLiteral("label_NoteSymbol"))->pixmap(Qt::ReturnByValue).isNull());
    // A refresh hands the base tempo on and leaves the output device alone.
    EXPECT_FALSE(CMidiPlayer::GetMusicPlayer()->IsPlaying());
    // The player keeps base and percentage apart: its tempo stays 120 although the readout says
    // 132.
    EXPECT_EQ(CMidiPlayer::GetMusicPlayer()->GetTempo(), 120);

    // From a base of 30, half speed would be 15 a minute: nothing is applied or shown.
    panel->OnCmd_ChangeFirstTempo(30);
    // Both values are read after the base has changed, since that change may itself rewrite the
    // readout; the comparison is about the slider's move alone.
    const QString shown = Text("label_TempoValue");
    const int percent = CMidiPlayer::GetMusicPlayer()->GetTempoPercent();
    Slider("horizontal_Tempo")->setValue(50);
    EXPECT_EQ(Text("label_TempoValue"), shown);
    EXPECT_EQ(CMidiPlayer::GetMusicPlayer()->GetTempoPercent(), percent);
}

TEST_F(PlaybackPanelTest, AFirstTempoOutside20To350GivesABaseOf120)
{
    // Both limits belong to the range: 20 and 350 pass through, while their neighbours 19 and 351
    // are replaced by 120.
    for (const auto& c : {std::pair<int, int>{19, 120}, {351, 120}, {20, 20}, {350, 350}}) {
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        doc = std::make_unique<CScoreDoc>(score.get(), false);
        SetFirstTempo(c.first);
        panel->SetDocument(doc.get());
        EXPECT_EQ(panel->GetBaseTempo(), c.second) << c.first;
    }
}

TEST_F(PlaybackPanelTest, TimesShowAsMinutesAndSecondsAndTheLabelsSwitchToBars)
{
    // The argument is in milliseconds, and what is left below a second is cut off, not rounded:
    // 9999 gives 0:09, and 75400 gives 75 s, shown as 1:15.
    for (const auto& c : {std::pair<int, const char*>{0, "0:00"}, {9999, "0:09"}, {60000, "1:00"},
                          {75400, "1:15"}, {600000, "10:00"}})
        EXPECT_EQ(CDlgPlayback::FormatTime(c.first), QLatin1String(c.second)) << c.first;

    SetFirstTempo(120);
    panel->SetDocument(doc.get());
    // Eight bars of 4/4 at 120: two seconds each.
    ASSERT_EQ(panel->GetBarList().size(), 8u);
    // The list counts from 0 and in milliseconds: three bars of 2000 ms lie before index 3.
    EXPECT_EQ(panel->GetBarList()[3].nStartTime, 6000);
    // The end time is the end of the last bar, 8 * 2 s = 16 s, not its start at 14 s. The slider
    // counts the same span in whole seconds.
    EXPECT_EQ(Text("label_EndTime"), QStringLiteral("0:16"));
    EXPECT_EQ(Slider("horizontalSlider_Seconds")->maximum(), 16);
    // A click on one label switches both: the end label to the number of bars, the other to the
    // bar of the position, counted from 1.
    QTest::mouseClick(panel->findChild<CClickableLabel*>(QStringLiteral("label_EndTime")), Qt::RightButton);
    EXPECT_EQ(Text("label_EndTime"), QStringLiteral("8"));
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("1"));
    panel->OnCmd_SetBarNumber(8);
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("8"));
}

TEST_F(PlaybackPanelTest, ThePositionFollowsThePlayersBarAndTheLastBarPutsTheHandleAtTheEnd)
{
    SetFirstTempo(120);
    panel->SetDocument(doc.get());
    QSlider* seconds = Slider("horizontalSlider_Seconds");
    ASSERT_EQ(seconds->maximum(), 16);
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    // The playing document is static state that would outlast this test's doc, so it is set back
    // to null at the end, before TearDown frees the document.
    CScoreDoc::SetPlayingDoc(doc.get());
    struct Case
    {
        int bar;          // as the player reports it, from 0
        int handle;       // whole seconds
        const char* shown;
    };
    // Eight bars of two seconds; the last one starts at 14 s but is already the end of the slider.
    for (const Case& c : {Case{0, 0, "0:00"}, Case{3, 6, "0:06"}, Case{6, 12, "0:12"}, Case{7, 16, "0:14"}}) {
        // CheckPlayingPosition asks the player for its bar, so it has to follow the change. Bar 3
        // has 3 * 2 s before it, hence handle 6 and 0:06.
        player->SetCurrentBar(c.bar);
        panel->CheckPlayingPosition();
        EXPECT_EQ(seconds->value(), c.handle) << c.bar;
        // The label keeps to the bar's start even for the last bar, 7 * 2 s = 14 s, so there it
        // differs from the handle at 16.
        EXPECT_EQ(Text("label_CurrentTime"), QLatin1String(c.shown)) << c.bar;
    }
    // While the handle is held the player's position moves neither the handle nor the label.
    panel->OnCmd_PlayingSliderPressed();
    // Bar 2 would give 4 and 0:04 if it were followed; the values expected below are those left by
    // the last case.
    player->SetCurrentBar(2);
    panel->CheckPlayingPosition();
    EXPECT_EQ(seconds->value(), 16);
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("0:14"));
    CScoreDoc::SetPlayingDoc(nullptr);
}

TEST_F(PlaybackPanelTest, ReleasingThePositionHandleSnapsToItsBarAndPutsTheCaretThere)
{
    SetFirstTempo(120);
    panel->SetDocument(doc.get());
    QSlider* seconds = Slider("horizontalSlider_Seconds");
    panel->OnCmd_PlayingSliderPressed();
    seconds->setValue(7); // inside the fourth bar, which starts at 6 s
    // While the handle is held, the label follows its raw value; the bar comes into play on
    // release.
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("0:07"));
    panel->OnCmd_PlayingSliderReleased();
    // The neighbouring bars start at 6 s and 8 s, so 7 falls back to 6, the start of the bar that
    // contains it.
    EXPECT_EQ(seconds->value(), 6);
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("0:06"));
    EXPECT_EQ(CMidiPlayer::GetMusicPlayer()->GetCurrentBar(), 3);
    ASSERT_NE(score->GetCurrentBar(false), nullptr);
    // The caret's bar is compared with the staff's own bar at index 3, so the test does not depend
    // on the number from which GetBarNo counts.
    EXPECT_EQ(score->GetCurrentBar(false)->GetBarNo(), score->GetStaffAt(0)->GetBarAt(3)->GetBarNo());

    // The caret's bar number moves the handle back; the score's last bar is the list's last record.
    panel->OnCmd_SetBarNumber(2);
    // OnCmd_SetBarNumber counts from 1: one bar of 2 s lies before bar 2.
    EXPECT_EQ(seconds->value(), 2);
    panel->OnCmd_SetBarNumber(score->GetBarCount());
    EXPECT_EQ(seconds->value(), 16);
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("0:14"));
}

TEST_F(PlaybackPanelTest, ARefreshThatKeepsThePositionShowsTheTimeOfTheHandle)
{
    SetFirstTempo(120);
    panel->SetDocument(doc.get());
    QSlider* seconds = Slider("horizontalSlider_Seconds");
    // Four bars lie before bar 5, so it starts at 8 s: a position away from 0, where a refresh
    // that lost it would show.
    panel->OnCmd_SetBarNumber(5);
    ASSERT_EQ(seconds->value(), 8);
    ASSERT_EQ(Text("label_CurrentTime"), QStringLiteral("0:08"));
    // The window refreshes the panel whenever the score view changes, e.g. after a pause placed the caret.
    panel->RefreshPanel(false);
    EXPECT_EQ(seconds->value(), 8);
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("0:08"));
    // With true the refresh starts over: handle and label return to 0 instead of staying at 8 s.
    panel->RefreshPanel(true);
    EXPECT_EQ(seconds->value(), 0);
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("0:00"));
}

TEST_F(PlaybackPanelTest, WithoutAPlayerBarsHaveNoTimesAndEveryTimeFindsTheFirstBar)
{
    // Has to happen before SetDocument, as the bar list and its times are read right after the
    // panel is bound.
    CMidiPlayer::DestroyMusicPlayer();
    SetFirstTempo(120);
    panel->SetDocument(doc.get());
    ASSERT_EQ(panel->GetBarList().size(), 8u);
    // The bars are still listed, but -1 stands for a start that is not known, and the slider has
    // no length either.
    EXPECT_EQ(panel->GetBarList()[5].nStartTime, -1);
    EXPECT_EQ(Slider("horizontalSlider_Seconds")->maximum(), 0);
    EXPECT_EQ(Text("label_EndTime"), QStringLiteral("0:00"));
    QTest::mouseClick(panel->findChild<CClickableLabel*>(QStringLiteral("label_CurrentTime")), Qt::LeftButton);
    panel->OnCmd_SetBarNumber(5);
    // Bar 5 was asked for, yet the label says 1: the position is looked up by time, and without
    // times the search ends at the first bar.
    EXPECT_EQ(Text("label_CurrentTime"), QStringLiteral("1"));
    // TearDown destroys the player, so one is made again to match.
    CMidiPlayer::CreateMusicPlayer();
}

TEST_F(PlaybackPanelTest, TheRecordButtonsShowInTheNotationLayoutOnly)
{
    panel->SetDocument(doc.get());
    auto* record = panel->findChild<QAbstractButton*>(QStringLiteral("toolButton_StartStopRecording"));
    auto* recordClicks = panel->findChild<QAbstractButton*>(QStringLiteral("toolButton_MetronomeWhenRecording"));
    auto* play = panel->findChild<QAbstractButton*>(QStringLiteral("toolButton_Play"));
    ASSERT_TRUE(record && recordClicks && play);
    const int mode = ApplicationMode::Get();
    // Goes from scan to notation and back, so the buttons are seen to appear and to disappear
    // again.
    for (const auto& c : {std::pair<int, bool>{ApplicationMode::kScan, false}, {ApplicationMode::kNotation, true},
                          {ApplicationMode::kScan, false}}) {
        ApplicationMode::Set(c.first);
        panel->CheckIsPlaying();
        // isHidden is asked rather than isVisible, since the panel itself is not shown here and
        // isVisible would be false for all its children.
        EXPECT_EQ(!record->isHidden(), c.second) << c.first;
        EXPECT_EQ(!recordClicks->isHidden(), c.second) << c.first;
        EXPECT_FALSE(play->isHidden()) << c.first;
    }
    // The mode is application-wide and would carry over into later tests.
    ApplicationMode::Set(mode);
}

TEST_F(PlaybackPanelTest, TheCaretsBarIsWhereThePlayFirstReachesIt)
{
    SetFirstTempo(120);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(2);
    // The repeat is written in two places, on the staff's bar and on the guide column of the same
    // index. Bar 3 then plays twice: 8 + 1 = 9 records.
    bar->SetStartBarLineKind(2);
    bar->SetEndBarLineKind(3);
    score->GetPartList()->GetGuideBarAt(2)->SetRepeatBarLine(3);
    panel->SetDocument(doc.get());
    ASSERT_EQ(panel->GetBarList().size(), 9u) << "bar 3 repeats itself once";
    // Bars of two seconds; bar 3 plays twice, so bar 5 starts at 10 s and the last bar at 16 s.
    for (const auto& c : {std::pair<int, const char*>{3, "0:04"}, {5, "0:10"}, {8, "0:16"}}) {
        // The play order is 1 2 3 3 4 5 6 7 8, one start every 2 s from 0 to 16. Bar 3 has records
        // at 4 s and 6 s, and the earlier one is taken.
        panel->OnCmd_SetBarNumber(c.first);
        EXPECT_EQ(Text("label_CurrentTime"), QLatin1String(c.second)) << c.first;
    }
}

TEST_F(PlaybackPanelTest, PlayingRegardlessOfRepeatsIsOneEditAndGivesTheRepeatsBack)
{
    SetFirstTempo(120);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(2);
    bar->SetStartBarLineKind(2);
    bar->SetEndBarLineKind(3);
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(2);
    column->SetRepeatBarLine(3);
    panel->SetDocument(doc.get());
    ASSERT_EQ(panel->GetBarList().size(), 9u) << "bar 3 repeats itself once";
    CScActionManager* history = score->GetActionManager();
    // Later positions are compared with this one, so steps left by the preparation do not matter.
    const int steps = history->GetPosition();
    auto* button = panel->findChild<QAbstractButton*>(QStringLiteral("toolButton_RegardlesRepeatSign"));
    // The switch sets the column's repeat to 0, so the list loses the second pass of bar 3: 9
    // records become 8.
    button->setChecked(true);
    EXPECT_EQ(column->GetRepeatBarLine(), 0);
    EXPECT_EQ(history->GetPosition(), steps + 1);
    EXPECT_EQ(panel->GetBarList().size(), 8u);
    // Switching off is a further edit, not an undo of the first: the value 3 returns while the
    // position goes up to steps + 2.
    button->setChecked(false);
    EXPECT_EQ(column->GetRepeatBarLine(), 3);
    EXPECT_EQ(history->GetPosition(), steps + 2);
    // Takes back the switching off alone, so the column is without its repeat again.
    ASSERT_EQ(history->Undo(), CScActionManager::kDone);
    EXPECT_EQ(column->GetRepeatBarLine(), 0);
}

TEST_F(PlaybackPanelTest, TheMetronomeSwitchesStayUsableWhileTheScorePlays)
{
    // Both preferences are static state that another test may have left on; starting from false
    // makes one click mean true.
    CDlgPreference_General::SetState_Play_PlayMetronome(false);
    CDlgPreference_General::SetState_Play_RecordMetronome(false);
    panel->SetDocument(doc.get());
    auto* play = panel->findChild<QAbstractButton*>(QStringLiteral("toolButton_Play"));
    auto* clicks = panel->findChild<QAbstractButton*>(QStringLiteral("toolButton_MetronomeWhenPlaying"));
    auto* recordClicks =
        panel->findChild<QAbstractButton*>(QStringLiteral("toolButton_MetronomeWhenRecording"));
    ASSERT_TRUE(play && clicks && recordClicks);
    CScoreDoc::SetPlayingDoc(doc.get());
    // The buttons follow the playing state when the panel checks it, hence this call and the one
    // after the document is cleared.
    panel->CheckIsPlaying();
    EXPECT_FALSE(play->isEnabled());
    // A play already running hears the switch at once, so it is offered during the play.
    EXPECT_TRUE(clicks->isEnabled());
    EXPECT_TRUE(recordClicks->isEnabled());
    QTest::mouseClick(clicks, Qt::LeftButton);
    EXPECT_TRUE(CDlgPreference_General::GetState_Play_PlayMetronome());
    QTest::mouseClick(recordClicks, Qt::LeftButton);
    EXPECT_TRUE(CDlgPreference_General::GetState_Play_RecordMetronome());
    CScoreDoc::SetPlayingDoc(nullptr);
    panel->CheckIsPlaying();
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(clicks->isEnabled());
}

TEST_F(PlaybackPanelTest, TheMetronomeDialogsAnswerIsLimitedTo50To150)
{
    // The dialog does not limit its answer itself: an empty field comes back as 0. The limit shows
    // in the panel's use of it below.
    CDlgTempo empty(100);
    empty.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QString());
    empty.OnCmd_Accepted();
    EXPECT_EQ(empty.GetPercent(), 0);

    SetFirstTempo(120);
    panel->SetDocument(doc.get());
    // The command opens a modal dialog and returns once that is closed, so the driver that empties
    // the field and presses OK has to exist before the call.
    uitest::ModalDriver driver([](QWidget* modal) {
        modal->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QString());
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    panel->OnCmd_TempoDoubleClicked();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(Slider("horizontal_Tempo")->value(), 50);
}

TEST_F(PlaybackPanelTest, ADoubleClickOnTheTempoHandleAsksForThePercentage)
{
    SetFirstTempo(120);
    panel->SetDocument(doc.get());
    // Shown and laid out first, because the points below are computed from the slider's real width
    // and height.
    panel->show();
    QApplication::processEvents();
    auto* tempo = panel->findChild<CDoubleClickSlider*>(QStringLiteral("horizontal_Tempo"));
    ASSERT_NE(tempo, nullptr);
    QSignalSpy spy(tempo, &CDoubleClickSlider::sliderHandleDoubleClicked);
    uitest::ModalDriver driver([](QWidget* modal) {
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    // With the handle at the left end, a double click at the right end is not on it.
    tempo->setValue(50);
    const QPoint away(tempo->width() - 2, tempo->height() / 2);
    // Describes the slider as it stands, at value 50, so that the style can tell where the handle
    // is; the assertion proves that the point is off it before the event goes out.
    QStyleOptionSlider option;
    option.initFrom(tempo);
    option.orientation = Qt::Horizontal;
    option.minimum = tempo->minimum();
    option.maximum = tempo->maximum();
    option.sliderPosition = option.sliderValue = tempo->value();
    ASSERT_FALSE(tempo->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, tempo).contains(away));
    // Sent as a bare double-click event: QTest::mouseDClick would press first, and a press on the
    // groove brings the handle under the pointer, as the second half shows.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, away, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tempo, &doubleClick);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(driver.Seen(), 0);
    // On the groove the first click brings the handle under the pointer, so the double click is on it.
    const QPoint onGroove(tempo->width() * 3 / 4, tempo->height() / 2);
    QTest::mouseClick(tempo, Qt::LeftButton, Qt::NoModifier, onGroove);
    QTest::mouseDClick(tempo, Qt::LeftButton, Qt::NoModifier, onGroove);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_GT(tempo->value(), 110); // a cancelled dialog leaves the value the click gave
}

TEST_F(PlaybackPanelTest, WithTheCustomStyleAMiddlePressOnTheGrooveSetsTheValueThere)
{
    QSlider slider(Qt::Horizontal);
    CCustomSliderStyle style(slider.style());
    slider.setStyle(&style);
    slider.setRange(0, 100);
    slider.resize(400, 30);
    slider.show();
    QApplication::processEvents();
    // At a width of 400, x = 300 is three quarters along, so 75 on a range of 0 to 100. The
    // tolerance of 5 allows for the handle's width, which shortens its way.
    QTest::mousePress(&slider, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 15));
    QTest::mouseRelease(&slider, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 15));
    EXPECT_NEAR(slider.value(), 75, 5);
    // This hint names the buttons that set a slider straight to the pressed place; the middle
    // press above depends on the middle button being among them.
    EXPECT_EQ(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

TEST_F(PlaybackPanelTest, TheBoundPanelAsItLooks)
{
    SetFirstTempo(96);
    panel->SetDocument(doc.get());
    panel->show();
    QApplication::processEvents();
    // The check is that the picture can be written; its looks are for a person to judge.
    EXPECT_TRUE(panel->grab().save(kit::OutputImagePath(QStringLiteral("playback-panel.png"))));
}

} // namespace
