// The window's tempo field, tempo-name box and feel box writing into the score, and the transport and Play menu
// commands passing their states on to the player, on a flute score in the frame that plays into a device
// keeping what it is given (no sound card).
#include "WindowFixture.h"

#include "../../sound/player/SoundTestDoubles.h"
#include "../../sound/record/FakeMidiInputs.h"
#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CFilesList.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMFont.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/effects/CScFeelEffect.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/CScRealTimeRecord.h"
#include "sound/record/MidiInputs.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QValidator>

#include <functional>

namespace {

// Drives the window's tempo, feel and transport controls and reads the outcome back from the
// score, the undo position, the stored settings and the player. The main fixture gives a test a
// fresh eight-bar flute score attached to the frame and a test device installed in the music
// player. Typed tempos go through the field's editingFinished signal, and feel changes are read by
// walking the first bar's sub-objects. The playing document and the preference states are static,
// so the play is stopped and the states are reset before the next test.
class PlaybackTempoTest : public windowtest::WindowTest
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
        // The player takes the device over, so the plain pointer has to be fetched before the move
        // empties the unique_ptr.
        m_pDevice = device.get();
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(device));
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A score still playing is stopped before its document leaves the frame; a test may end,
        // or fail, in the middle of a play.
        if (CScoreDoc* doc = CScoreDoc::GetPlayingDoc())
            doc->StopPlay();
        // TearDown runs even where SetUp failed, so there may be no window yet.
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }

    CScGuideBar* FirstColumn() { return m_pScore->GetPartList()->GetGuideBarAt(0); }
    CScTempoMsg* FirstTempoMark()
    {
        // qobject_cast passes a null on, so a column without a mark gives null here, which the
        // tests read as "no tempo mark".
        return qobject_cast<CScTempoMsg*>(FirstColumn()->GetSubObjectOfKindAt(0, ScKind::kTempo));
    }
    // The first bar gets a tempo mark of 100, as a recognised or opened score has.
    CScTempoMsg* AddFirstTempoMark()
    {
        CScTempoMsg* mark = FirstColumn()->AddTempoMsg(nullptr, 100, true);
        // The tempo played and the number printed are held apart, so both are set here and both
        // are compared after a change.
        mark->SetPlayValue(100);
        mark->SetTempoValueString(CMString(QStringLiteral("100")));
        return mark;
    }
    // What a person does: types into the field, then leaves it.
    void TypeTempo(const QString& text)
    {
        // setText lets through text that the validator refuses, and it does not emit
        // editingFinished. Qt itself would hold that signal back for a refused number, so emitting
        // it here also takes 19 or "abc" as far as the code that writes the tempo.
        Window().GetTempoField()->setText(text);
        emit Window().GetTempoField()->editingFinished();
    }
    int UndoPosition() { return m_pScore->GetActionManager()->GetPosition(); }

    CScBar* FirstBar() { return m_pScore->GetStaffAt(0)->GetBarAt(0); }
    // The live feel texts of the first bar with their feel kinds.
    QVector<int> FeelKinds()
    {
        QVector<int> kinds;
        // A deleted text may still hang in the bar's list, so it is passed over, as are texts
        // without an effect or with one of another kind. The kind test also has to come before the
        // static_cast below, which checks nothing itself.
        for (CScObject* sub = FirstBar()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (!text || text->IsDeleted() || !text->GetEffect() ||
                text->GetEffect()->GetKind() != CScFeelEffect::kKind)
                continue;
            kinds << static_cast<CScFeelEffect*>(text->GetEffect())->GetFeelKind();
        }
        return kinds;
    }
    void AddFeelText(short kind)
    {
        auto* text = new CScTextMsg(FirstBar());
        text->SetText(CMString(CScFeelEffect::GetFeelName(kind)));
        auto* feel = new CScFeelEffect;
        feel->SetFeelKind(kind);
        text->SetEffect(feel);
        FirstBar()->AddSubObject(text);
    }

    std::atomic<bool> m_bEnded{false};
    EndlessDevice* m_pDevice = nullptr;
    // Owns the score; the frame gets a plain pointer, so the document must leave the frame before
    // this is reset.
    std::unique_ptr<CScScore> m_pScore;
};

// The box shows the typed tempo itself, under the name of the range at or below it.
TEST_F(PlaybackTempoTest, TypedTempoSetsTheFirstTempoMarkAndShowsItUnderTheTempoNameAtOrBelowIt)
{
    struct Case
    {
        const char* typed;
        const char* entry;
    };
    // 20 and 350 are the ends of the range. 121 is one above Allegro's preset of 120 and still
    // bears that name; 199 is still Presto, so Prestissimo begins above it.
    const Case cases[] = {
        {"121", "Allegro(121)"},   {"140", "Vivace(140)"}, {"350", "Prestissimo(350)"},
        {"20", "Larghissimo(20)"}, {"69", "Adagio(69)"},   {"199", "Presto(199)"},
    };
    AddFirstTempoMark();
    for (const Case& c : cases) {
        const QString typed = QLatin1String(c.typed);
        const int before = UndoPosition();
        // The flag is static and the round before left it unsaved, so it is set again; otherwise
        // the check below would pass without a change.
        VorlisWindow::SetSaved(true);
        TypeTempo(typed);
        EXPECT_FALSE(VorlisWindow::IsSaved()) << c.typed;
        CScTempoMsg* mark = FirstTempoMark();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetPlayValue(), typed.toInt()) << c.typed;
        EXPECT_EQ(QString(mark->GetTempoValueString()), typed) << c.typed;
        EXPECT_EQ(Window().GetTempoBox()->currentText(), QLatin1String(c.entry)) << c.typed;
        EXPECT_EQ(UndoPosition(), before + 1) << c.typed;
    }
    // The last change is one undo step that gives the mark its previous tempo back.
    ASSERT_TRUE(m_pScore->GetActionManager()->CanUndo());
    // The last two cases are 69 and then 199, so one step back gives 69 and not the 100 the mark
    // began with.
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(FirstTempoMark()->GetPlayValue(), 69);
    EXPECT_EQ(QString(FirstTempoMark()->GetTempoValueString()), QStringLiteral("69"));
}

TEST_F(PlaybackTempoTest, ANewFirstTempoOfTheScoreShowsInTheFieldAndTheBox)
{
    // As when the first tempo is asked for before playing, or the playback panel changes it: the window
    // follows every score the frame shows.
    const int before = UndoPosition();
    // The signal is sent by hand and the score itself is left alone, so the field and the box can
    // have the 72 from nowhere but its argument.
    emit m_pScore->firstTempoBarChanged(72);
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("72"));
    EXPECT_EQ(Window().GetTempoBox()->currentText(), QStringLiteral("Adagietto(72)"));
    // The other entries keep their presets.
    EXPECT_EQ(Window().GetTempoBox()->itemText(3), QStringLiteral("Allegro(120)"));
    // Showing the tempo writes nothing.
    EXPECT_EQ(UndoPosition(), before);
}

TEST_F(PlaybackTempoTest, TheTempoBoxTakesTheNumberOfItsEntryAsATypedTempo)
{
    AddFirstTempoMark();
    // A changed index makes the box emit its signal, so the command runs by the box's own
    // connection: the 112 is read out of the entry's text, written to the mark and shown in the
    // field.
    Window().GetTempoBox()->setCurrentIndex(4); // "Allegro moder(112)"
    EXPECT_EQ(FirstTempoMark()->GetPlayValue(), 112);
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("112"));
    EXPECT_EQ(Window().GetTempoBox()->currentIndex(), 4);
}

TEST_F(PlaybackTempoTest, ATempoEntryWithoutAPlayableNumberWarnsAndChangesNothing)
{
    AddFirstTempoMark();
    QString warning;
    uitest::ModalDriver driver([&warning](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            warning = box->text();
        modal->close();
    });
    for (const char* entry : {"Fast", "Fastest(400)"}) {
        warning.clear();
        Window().GetTempoBox()->addItem(QLatin1String(entry));
        const int before = UndoPosition();
        // The new entry is the last one, hence count minus one. The command is called with that
        // index directly, so the box itself does not have to switch to the entry.
        Window().cmd_tempoBoxChanged(Window().GetTempoBox()->count() - 1);
        EXPECT_EQ(warning, QStringLiteral("Tempo is out of range 20-350 (bpm).")) << entry;
        EXPECT_EQ(FirstTempoMark()->GetPlayValue(), 100) << entry;
        EXPECT_EQ(UndoPosition(), before) << entry;
    }
    EXPECT_FALSE(driver.TimedOut());
}

TEST_F(PlaybackTempoTest, ANumberOutsideThePlayableRangeIsNotWritten)
{
    AddFirstTempoMark();
    const int before = UndoPosition();
    // One below and one above the range, then nothing, then no number: in each case the mark must
    // keep its 100.
    for (const char* text : {"19", "351", "", "abc"}) {
        TypeTempo(QLatin1String(text));
        EXPECT_EQ(FirstTempoMark()->GetPlayValue(), 100) << text;
    }
    EXPECT_EQ(UndoPosition(), before);
    // The field's own check refuses such numbers as they are typed.
    const QValidator* validator = Window().GetTempoField()->validator();
    ASSERT_NE(validator, nullptr);
    // "0120" would read as 120, which is in range, but the leading zero is refused. The check asks
    // for no more than "not acceptable", because a validator may call "19" unfinished: a further
    // digit could make it 190. validate takes its arguments by reference, so both need variables.
    for (const char* text : {"19", "351", "0120"}) {
        QString typed = QLatin1String(text);
        int position = 0;
        EXPECT_NE(validator->validate(typed, position), QValidator::Acceptable) << text;
    }
}

TEST_F(PlaybackTempoTest, WithoutAFirstTempoMarkTheTypedTempoStaysInTheField)
{
    ASSERT_EQ(FirstTempoMark(), nullptr);
    const int before = UndoPosition();
    TypeTempo(QStringLiteral("90"));
    EXPECT_EQ(FirstTempoMark(), nullptr);
    EXPECT_EQ(UndoPosition(), before);
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("90"));
}

TEST_F(PlaybackTempoTest, ATempoChangeRestartsAPlayingScoreAndLeavesAStoppedOneStopped)
{
    AddFirstTempoMark();
    // Stopped, with the play command switched off as before any score was recognised: still nothing plays.
    Ui().actionPlay->setEnabled(false);
    TypeTempo(QStringLiteral("90"));
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
    EXPECT_EQ(Window().GetFrameView()->GetScoreDoc()->GetPlayStartCount(), 0);

    Ui().actionPlay->setEnabled(true);
    Ui().actionPlay->trigger();
    CScoreDoc* doc = Window().GetFrameView()->GetScoreDoc();
    ASSERT_EQ(CScoreDoc::GetPlayingDoc(), doc);
    // The playing document is the same before and after a restart, so it takes the start count to
    // tell a restart from a play that went on.
    const int starts = doc->GetPlayStartCount();
    TypeTempo(QStringLiteral("132"));
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), doc);
    EXPECT_EQ(doc->GetPlayStartCount(), starts + 1);
    EXPECT_FALSE(Ui().actionPlay->isEnabled());
    EXPECT_TRUE(Ui().actionStop->isEnabled());
}

// The built-in synthesizer on a machine without an audio output: it takes the play, and nobody hears it.
class SilentDevice : public EndlessDevice
{
public:
    using EndlessDevice::EndlessDevice;
    bool IsHeard() override { return false; }
};

TEST_F(PlaybackTempoTest, PlayingIntoADeviceNobodyHearsSaysSoOnceWithoutStoppingThePlay)
{
    AddFirstTempoMark();
    auto notices = [this] {
        int shown = 0;
        // A closed box may still be a child of the window, so the visible ones alone are counted.
        for (QMessageBox* pBox : Window().findChildren<QMessageBox*>(QStringLiteral("noSoundDeviceNotice")))
            shown += pBox->isVisible() ? 1 : 0;
        return shown;
    };
    auto playAndStop = [this] {
        Ui().actionPlay->trigger();
        EXPECT_NE(CScoreDoc::GetPlayingDoc(), nullptr);
        Ui().actionStop->trigger();
        QApplication::processEvents();
    };
    playAndStop();
    EXPECT_EQ(notices(), 0) << "a device that sounds needs no notice";

    // Takes the place of the fixture's device at index 0, so m_pDevice must not be used from here
    // on.
    CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::make_unique<SilentDevice>(&m_bEnded));
    playAndStop();
    EXPECT_EQ(notices(), 1);
    playAndStop();
    EXPECT_EQ(notices(), 1) << "one notice, not one a play";
}

TEST_F(PlaybackTempoTest, TheFeelBoxReplacesOrRemovesTheFeelTextInOneUndoStep)
{
    struct Case
    {
        const char* name;
        int existing; // feel kind of the text already there, -1 for none
        const char* chosen;
        QVector<int> after;
        int steps;
    };
    // Replacing a text takes one away and adds another, yet must count as one step. "Straight"
    // where there is no feel has nothing to change and must leave no step.
    const Case cases[] = {
        {"Samba after Swing 16ths", 6, "Samba", {11}, 1},
        {"Samba on a bar without feel", -1, "Samba", {11}, 1},
        {"Straight removes the feel", 6, "Straight", {}, 1},
        {"Straight without feel", -1, "Straight", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame still points to the score of the round before, and the assignment below
        // destroys it, so the document goes first.
        Window().GetFrameView()->DeleteDocument();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        if (c.existing >= 0)
            AddFeelText(static_cast<short>(c.existing));
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        Window().UpdateFeelBox();
        const QVector<int> before = FeelKinds();
        const int position = UndoPosition();

        // The box's command as its signal runs it, also where the box already shows the entry.
        const int chosen = Window().GetFeelBox()->findText(QLatin1String(c.chosen));
        ASSERT_GE(chosen, 0);
        {
            // With the signal live the command would run here and once more below; and where the
            // box already shows "Straight" no signal would come at all. Blocking it and calling
            // the command by hand gives exactly one run in each case.
            const QSignalBlocker blocker(Window().GetFeelBox());
            Window().GetFeelBox()->setCurrentIndex(chosen);
        }
        VorlisWindow::SetSaved(true);
        Window().cmd_feelBoxChanged(chosen);
        EXPECT_EQ(FeelKinds(), c.after);
        EXPECT_EQ(UndoPosition(), position + c.steps);
        EXPECT_EQ(VorlisWindow::IsSaved(), c.steps == 0);
        if (c.steps == 0)
            continue;
        // The box shows the feel the score now has.
        Window().UpdateFeelBox();
        EXPECT_EQ(Window().GetFeelBox()->currentText(), QLatin1String(c.chosen));
        m_pScore->GetActionManager()->Undo();
        EXPECT_EQ(FeelKinds(), before);
        m_pScore->GetActionManager()->Redo();
        EXPECT_EQ(FeelKinds(), c.after);
    }
}

// Deleting the feel text takes the feel away: the box says "Straight" again, and names the feel again when
// Undo brings the text back.
TEST_F(PlaybackTempoTest, DeletingTheFeelTextPutsTheBoxBackToStraight)
{
    // Index 6 of the box gives feel kind 6, so box indexes and feel kinds can be compared as the
    // same numbers.
    Window().SetFeelBoxIndex(6);
    ASSERT_EQ(FeelKinds(), QVector<int>{6});
    CScObject* feelText = FirstBar()->GetSubObjectOfKindAt(0, ScKind::kText);
    ASSERT_NE(feelText, nullptr);
    m_pScore->GetSelect()->AddSelectObject(feelText, true);
    Window().GetFrameView()->OnCmd_Delete();
    EXPECT_EQ(FeelKinds(), QVector<int>{});
    EXPECT_EQ(Window().GetFeelBox()->currentText(), QStringLiteral("Straight"));
    // Undo goes through the frame here and not through the action manager, and the box is expected
    // to follow without a call to UpdateFeelBox.
    Window().GetFrameView()->Undo();
    EXPECT_EQ(FeelKinds(), QVector<int>{6});
    EXPECT_EQ(Window().GetFeelBox()->currentText(), CScFeelEffect::GetFeelName(6));
    Window().GetFrameView()->Redo();
    EXPECT_EQ(Window().GetFeelBox()->currentText(), QStringLiteral("Straight"));
}

// The playback panel shown beside the score names the score's feel as the window's box does, also when the
// feel text goes away under it and comes back with Undo.
TEST_F(PlaybackTempoTest, TheShownPlaybackPanelFollowsTheFeelTheScoreHas)
{
    Action("actionPlayback")->setChecked(true);
    Window().cmd_actionPlayback();
    CDlgPlayback* panel = Window().GetPlaybackDialog();
    ASSERT_NE(panel, nullptr);
    Window().SetFeelBoxIndex(6);
    ASSERT_EQ(FeelKinds(), QVector<int>{6});
    ASSERT_EQ(panel->GetFeelIndex(), 6);
    CScObject* feelText = FirstBar()->GetSubObjectOfKindAt(0, ScKind::kText);
    ASSERT_NE(feelText, nullptr);
    m_pScore->GetSelect()->AddSelectObject(feelText, true);
    // The steps build on each other and must keep this order: the feel goes from 6 to 0, back to 6
    // and to 0 again, where 0 is "Straight".
    const struct
    {
        const char* name;
        std::function<void()> run;
        int feel;
    } steps[] = {
        {"delete", [this] { Window().GetFrameView()->OnCmd_Delete(); }, 0},
        {"undo", [this] { Window().GetFrameView()->Undo(); }, 6},
        {"redo", [this] { Window().GetFrameView()->Redo(); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(Window().GetFeelBox()->currentIndex(), step.feel);
        EXPECT_EQ(panel->GetFeelIndex(), step.feel);
    }
}

TEST_F(PlaybackTempoTest, TheFeelTextStandsAboveTheFirstBarInThePartNameFont)
{
    Window().SetFeelBoxIndex(13); // "Rock"
    CScTextMsg* text = nullptr;
    for (CScObject* sub = FirstBar()->GetFirstSubObject(); sub && !text; sub = sub->GetNextObject())
        text = qobject_cast<CScTextMsg*>(sub);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("Rock"));
    EXPECT_EQ(text->GetKind(), 0);
    // Heights grow downwards, so a smaller y is higher up.
    EXPECT_LT(text->GetOffsetPoint().y(), FirstBar()->GetOffsetPoint().y());
    EXPECT_EQ(QString(text->GetFontInfo().faceName),
              QString(m_pScore->GetHeadFont()->GetFontPartScoreName()->GetFaceName()));
}

TEST_F(PlaybackTempoTest, TheWindowWithAFeelAndATypedTempo)
{
    Window().showNormal();
    Window().resize(1400, 900);
    QApplication::processEvents();
    AddFirstTempoMark();
    TypeTempo(QStringLiteral("144"));
    Window().SetFeelBoxIndex(5); // "Shuffle"
    Window().GetFrameView()->GetScoreView()->RefreshScoreViews(true);
    QApplication::processEvents();
    EXPECT_EQ(Window().GetTempoBox()->currentText(), QStringLiteral("Vivace(144)"));
    EXPECT_EQ(FeelKinds(), QVector<int>{5});
    const QImage screenshot = Window().grab().toImage();
    EXPECT_FALSE(screenshot.isNull());
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("playback-tempo-feel.png"))));
}

TEST_F(PlaybackTempoTest, PlayMenuOptionsReachThePlayerAndTheSettings)
{
    struct Case
    {
        const char* action;
        const char* key;
        bool (*state)();
    };
    const Case cases[] = {
        {"actionTrack_Playing_Position", "TrackPlayingPosition", &CDlgPreference_General::GetState_TracePlayPosition},
        {"actionSound_When_Editing", "PlaySoundWhenEditing", &CDlgPreference_General::GetState_EditingNotePlay},
        {"actionGo_to_Original_Position_When_Pause", "GoToOriginalPositionWhenPause",
         &CDlgPreference_General::GetState_JumpOriginalPosition},
        {"actionRepeat", "RepeatScorePlay", &CDlgPreference_General::GetState_RepeatPlay},
    };
    for (const Case& c : cases) {
        QAction* action = Action(c.action);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isCheckable()) << c.action;
        // Two triggers take the option through both states whatever it began with, and leave it as
        // it was.
        for (int round = 0; round < 2; ++round) {
            action->trigger();
            EXPECT_EQ(c.state(), action->isChecked()) << c.action;
            EXPECT_EQ(Settings().value(QLatin1String(c.key)).toInt(), action->isChecked() ? 1 : 0) << c.action;
        }
    }
}

// Leaves Build to the test, since the options must be in the settings before the window reads
// them; the other fixture builds its window in SetUp.
class PlaybackOptionsAtStartTest : public windowtest::WindowTest
{
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }
};

TEST_F(PlaybackOptionsAtStartTest, StoredOptionsAreCheckedAndPassedToThePlayerWhenTheWindowStarts)
{
    // The order matters: the reset clears what an earlier test left, the stored values follow, and
    // Build reads them. One value is 0 and two are 1, so a start that treated all three alike
    // would fail.
    CDlgPreference_General::ResetStates();
    Store(QStringLiteral("PlaySoundWhenEditing"), 0);
    Store(QStringLiteral("GoToOriginalPositionWhenPause"), 1);
    Store(QStringLiteral("RepeatScorePlay"), 1);
    Build();
    EXPECT_FALSE(Ui().actionSound_When_Editing->isChecked());
    EXPECT_FALSE(CDlgPreference_General::GetState_EditingNotePlay());
    EXPECT_TRUE(Ui().actionGo_to_Original_Position_When_Pause->isChecked());
    EXPECT_TRUE(CDlgPreference_General::GetState_JumpOriginalPosition());
    EXPECT_TRUE(Ui().actionRepeat->isChecked());
    EXPECT_TRUE(CDlgPreference_General::GetState_RepeatPlay());
    EXPECT_EQ(Settings().value(QStringLiteral("RepeatScorePlay")).toInt(), 1);
}

TEST_F(PlaybackTempoTest, AllNotesOffHoldsTheDevicesSwitchWhileChecked)
{
    QAction* action = Ui().actionAll_Notes_Off;
    ASSERT_TRUE(action->isCheckable());
    ASSERT_FALSE(m_pDevice->GetAllNotesOff());
    action->trigger();
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(m_pDevice->GetAllNotesOff());
    action->trigger();
    EXPECT_FALSE(m_pDevice->GetAllNotesOff());
}

TEST_F(PlaybackTempoTest, RewindShowsTheFirstPageAndPutsTheCaretOnTheFirstBar)
{
    kit::TempFolder folder;
    QStringList pages;
    // Two blank pages are enough, as the test looks at the page index alone. Book.pdf is given as
    // a path and is not made.
    for (const char* name : {"p1.png", "p2.png"}) {
        QImage image(200, 280, QImage::Format_RGB32);
        image.fill(Qt::white);
        pages << folder.file(QLatin1String(name));
        ASSERT_TRUE(image.save(pages.last()));
    }
    ASSERT_TRUE(Window().AddFileGroup(pages, folder.file(QStringLiteral("Book.pdf"))));
    CFilesList* files = Window().GetFilesList();
    // Both the page and the caret are moved away from the start, to page index 1 and a later bar,
    // so a rewind that did nothing would fail.
    files->SelectPiece(1, false, true);
    ASSERT_EQ(files->GetPieceIndex(files->FindSelectedPageItem()), 1);
    ASSERT_TRUE(m_pScore->MoveCaretToBar(3, 1, false));

    Ui().actionRewind->setEnabled(true);
    Ui().actionRewind->trigger();
    EXPECT_EQ(files->GetPieceIndex(files->FindSelectedPageItem()), 0);
    ASSERT_NE(m_pScore->GetCurrentBar(false), nullptr);
    EXPECT_EQ(m_pScore->GetCurrentBar(false)->GetBarNo(), 0);
}

TEST_F(PlaybackTempoTest, RecordRunsOnlyWithAMidiInputAndLocksTheTransportUntilStopped)
{
    for (int devices : {0, 1}) {
        SCOPED_TRACE(devices);
        // A new set of inputs for the round, registered by plain pointer; it has to be
        // unregistered before it goes out of scope.
        FakeMidiInputs inputs;
        inputs.sources = devices;
        MidiInputs::Register(&inputs);
        ASSERT_TRUE(m_pScore->MoveCaretToBar(2, 1, false));
        Ui().actionRecord->setEnabled(true);
        {
            // Without a device the command says so.
            uitest::BoxAnswerer answerer;
            Ui().actionRecord->trigger();
            EXPECT_EQ(answerer.Count(), devices > 0 ? 0 : 1);
        }
        CScoreDoc* doc = Window().GetFrameView()->GetScoreDoc();
        const bool recording = devices > 0;
        EXPECT_EQ(doc->IsRecording(), recording);
        EXPECT_EQ(CScoreDoc::GetPlayingDoc() == doc, recording);
        EXPECT_EQ(Ui().actionStop->isEnabled(), recording);
        EXPECT_EQ(Ui().actionSave->isEnabled(), !recording);
        Ui().actionStop->trigger();
        EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
        EXPECT_TRUE(Ui().actionSave->isEnabled());
        // The recorder is released first and the inputs are unregistered after it, so the next
        // round starts with neither.
        CScRealTimeRecord::Release();
        MidiInputs::Register(nullptr);
    }
}

TEST_F(PlaybackTempoTest, APlayingScoreLocksThePageListAgainstDrags)
{
    Ui().actionPlay->setEnabled(true);
    Ui().actionPlay->trigger();
    ASSERT_NE(CScoreDoc::GetPlayingDoc(), nullptr);
    EXPECT_FALSE(Window().GetFilesList()->dragEnabled());
    EXPECT_FALSE(Window().GetFilesList()->acceptDrops());
    Ui().actionStop->trigger();
    EXPECT_TRUE(Window().GetFilesList()->dragEnabled());
}

TEST_F(PlaybackTempoTest, TheChosenSoundFontIsStoredAndACancelledChoiceKeepsTheOldOne)
{
    kit::TempFolder folder;
    const QString chosen = folder.file(QStringLiteral("Piano.sf2"));
    // The file stays empty: the test compares paths and does not look at the contents.
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString old = folder.file(QStringLiteral("Old.sf2"));
    QFile(chosen).copy(old);
    Store(QStringLiteral("savedMusicFontPath"), old);

    struct Case
    {
        const char* name;
        bool accept;
        QString stored;
    };
    // Cancelling comes first, while the old path is still stored; after the accepted case the
    // stored path is the chosen one, and keeping the old one could not be checked.
    const Case cases[] = {{"cancelled", false, old}, {"chosen", true, chosen}};
    for (const Case& c : cases) {
        QString caption;
        QStringList filters;
        // The driver must exist before SelectSoundFont is called, because that call does not
        // return until the dialog is closed. Title and filters are read while the dialog is open.
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            if (!c.accept) {
                dialog->reject();
                return;
            }
            uitest::TypeFileName(dialog, chosen);
            // accept is protected in QFileDialog and public in QDialog; the cast gives access, and
            // as the method is virtual the call still runs the file dialog's own accept.
            static_cast<QDialog*>(dialog)->accept();
        });
        VorlisWindow::SelectSoundFont();
        EXPECT_EQ(caption, QStringLiteral("Open")) << c.name;
        EXPECT_EQ(filters, QStringList{QStringLiteral("Soundfont file (*.sf2)")}) << c.name;
        EXPECT_EQ(Settings().value(QStringLiteral("savedMusicFontPath")).toString(), c.stored) << c.name;
        EXPECT_FALSE(driver.TimedOut()) << c.name;
    }
}

} // namespace
