/*
 * Builds a short flute score by hand, exports it through the window's MIDI action and compares the
 * ticks and controller values in the written file with expected ones. SetUp has to finish the
 * score before attaching it to the frame view, since the test body works on the attached document.
 * The test picks a feel, triggers the export while a driver answers the modal dialogs, then reads
 * the file back and pairs its note events into starts and lengths. Ticks run at 480 to the
 * quarter, so the second bar begins at 1920.
 */
#include "WindowFixture.h"
#include "../../sound/player/SoundTestDoubles.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/SmfReader.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <map>

namespace {

// The window with a flute part whose first bar has a dynamic, a hairpin over it and staccato quarters, the
// second a mordent and eighths, exported as MIDI through the window's own command.
class ExpressivePlaybackWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        // The preference states are static and outlive one fixture, so they are reset here and
        // again in TearDown to keep values from passing between tests.
        CDlgPreference_General::ResetStates();
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, with
        // m_pScore still null.
        ASSERT_NE(CMidiPlayer::GetMusicPlayer(), nullptr);
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::make_unique<EndlessDevice>(&m_bEnded));
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        CScBar* first = Bar(0);
        CScBar* second = Bar(1);
        ClearRests(first);
        ClearRests(second);
        for (int i = 0; i < 4; ++i) {
            // Quarters start at 0, 480, 960 and 1440 with keys alternating 72 and 74; the first
            // two get staccato, so the other two show the unshortened length.
            CScStem* chord = Chord(first, i * 480, 3, 72 + 2 * (i % 2), 42 + i % 2);
            if (i < 2)
                Mark(chord, CScNoteMarkMsg::kStaccato);
        }
        auto* dynamic = new CScDynamicMsg(first);
        first->AddSubObject(dynamic);
        auto* level = new CScDynamicEffect;
        level->SetVelocity(80);
        dynamic->SetEffect(level);
        auto* hairpin = new CScCrescendoMsg(first);
        first->AddSubObject(hairpin);
        hairpin->SetTimePosition(960);
        hairpin->SetEndTimeSlice(1440);
        // The scale is a percentage of the level before the hairpin: 80 * 110 / 100 = 88, the last
        // expression value the test expects.
        hairpin->SetScale(110);
        // C5 spelt on step 42 (step 30 is E3 in this staff's counting); the mordent goes to D5.
        Mark(Chord(second, 0, 3, 72, 42), CScNoteMarkMsg::kMordentMark);
        // Starts at i = 2, tick 480, because the mordent's quarter fills the first beat; six
        // eighths then run up to tick 1680.
        for (int i = 2; i < 8; ++i)
            Chord(second, i * 240, 4, 60 + i, 42);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Playback is stopped before the document is taken from the view.
        if (CScoreDoc* doc = CScoreDoc::GetPlayingDoc())
            doc->StopPlay();
        Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }
    CScBar* Bar(int index) { return m_pScore->GetStaffAt(0)->GetBarAt(index); }
    static void ClearRests(CScBar* bar)
    {
        // Runs backwards so that deleting a rest leaves the indices still to be visited unchanged.
        for (int i = bar->GetSubObjectCount() - 1; i >= 0; --i)
            if (auto* rest = qobject_cast<CScRest*>(bar->GetSubObjectAt(i)))
                rest->Delete(false);
    }
    static CScStem* Chord(CScBar* bar, int time, unsigned char type, int key, short diat)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(diat);
        head->SetMIDIKey(static_cast<unsigned char>(key));
        // Every head gets the same velocity, so the dynamic and the hairpin are checked through
        // the expression controller, not through note velocities.
        head->SetVelocity(100);
        chord->InsertNoteHead(head);
        return chord;
    }
    static void Mark(CScStem* chord, short kind)
    {
        auto* mark = new CScNoteMarkMsg(chord);
        chord->AddSubObject(mark);
        mark->SetKind(kind);
    }

    std::atomic<bool> m_bEnded{false};
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(ExpressivePlaybackWindowTest, MidiExportSoundsTheMarksAndTheChosenFeel)
{
    Window().showNormal();
    Window().resize(1400, 900);
    QApplication::processEvents();
    Window().SetFeelBoxIndex(1); // "Light Swing"
    Window().GetFrameView()->GetScoreView()->RefreshScoreViews(true);
    QApplication::processEvents();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("expressive-playback.png"))));

    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("marks.mid"));
    QStringList answered;
    // The driver must exist before the action is triggered, because the dialogs open while
    // trigger() is still running. The class names it collects go into the failure messages.
    uitest::ModalDriver driver([&](QWidget* modal) {
        answered << modal->metaObject()->className();
        // QFileDialog and QMessageBox both derive from QDialog, so the general branch has to come
        // last or it would accept them without a file name or a chosen button.
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            uitest::TypeFileName(dialog, path);
            // accept() is protected in QFileDialog but public in QDialog; the cast makes the call
            // possible, and virtual dispatch still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Whatever the export asks before it writes (note counts, the MIDI warning) is answered yes.
            uitest::Answer(box, box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->accept();
        }
    });
    Ui().actionExport_as_MIDI->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(driver.TimedOut()) << answered.join(QLatin1Char(' ')).toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << answered.join(QLatin1Char(' ')).toStdString();
    kit::SmfFile smf;
    QString error;
    ASSERT_TRUE(kit::ReadSmf(file.readAll(), &smf, &error)) << error.toStdString();
    ASSERT_GE(smf.tracks.size(), 2u);
    const kit::SmfTrack& track = smf.tracks[1];

    std::vector<std::pair<unsigned, int>> expression;
    std::map<int, unsigned> open;
    std::vector<std::pair<unsigned, unsigned>> notes; // start, length
    for (const kit::SmfEvent& e : track.events) {
        if (e.bytes.size() != 3)
            continue;
        // Masking off the low four bits drops the channel and leaves the message type.
        const int status = e.bytes[0] & 0xF0;
        // Controller 11 is MIDI expression.
        if (status == 0xB0 && e.bytes[1] == 11)
            expression.push_back({e.nTick, e.bytes[2]});
        // A note-on with velocity 0 counts as a note-off, so it falls through to the branch below.
        if (status == 0x90 && e.bytes[2] > 0)
            open[e.bytes[1]] = e.nTick;
        else if ((status == 0x80 || status == 0x90) && open.count(e.bytes[1])) {
            notes.push_back({open[e.bytes[1]], e.nTick - open[e.bytes[1]]});
            open.erase(e.bytes[1]);
        }
    }
    // Notes were stored in the order they ended; sorting puts them in order of their starts, which
    // the indexed checks below rely on.
    std::sort(notes.begin(), notes.end());
    // The dynamic, then the hairpin's ramp from it over the last two beats up to 88.
    const std::vector<std::pair<unsigned, int>> ramp = {{0, 90}, {0, 80}, {960, 80}, {1010, 80}};
    // Guards the begin() + 4 and back() calls below.
    ASSERT_GE(expression.size(), 4u);
    const std::vector<std::pair<unsigned, int>> opening(expression.begin(), expression.begin() + 4);
    EXPECT_EQ(opening, ramp);
    EXPECT_EQ(expression.back(), (std::pair<unsigned, int>{1410, 88}));
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes[0], (std::pair<unsigned, unsigned>{0, 192})); // staccato: 40 % of its length
    EXPECT_EQ(notes[1], (std::pair<unsigned, unsigned>{480, 192}));
    EXPECT_EQ(notes[2], (std::pair<unsigned, unsigned>{960, 480}));
    // The mordent's three notes at the second bar's start, then eighths whose offbeats swing to 271 ticks.
    std::vector<unsigned> secondBar;
    for (const auto& n : notes)
        if (n.first >= 1920)
            secondBar.push_back(n.first - 1920);
    // Onbeat eighths stay put while offbeats move from 240 to 271 ticks after the beat: the one
    // written at 720 sounds at 480 + 271 = 751. The mordent splits its quarter into thirds of 160.
    EXPECT_EQ(secondBar, (std::vector<unsigned>{0, 160, 320, 480, 751, 960, 1231, 1440, 1711}));
}

} // namespace
