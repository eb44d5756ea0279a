/*
 * Runs a small flute project through the main window and checks what an instrument change does to
 * the score and its exports. Each test writes a project archive to a temporary folder, opens it
 * and triggers menu actions, while a modal driver answers the dialogs that come up. The tests
 * steer those answers through two strings, a file name and an instrument name, which must be set
 * before the action is triggered, because the dialog is answered while the action runs. One test
 * reads the exported MIDI and MusicXML back; the other looks at the part, the open mixer and Undo.
 */
#include "WindowFixture.h"

#include "dialogs/bars/CDlgAskTempo.h"
#include "dialogs/export/CExportXMLDialog.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "editor/CFrameView.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/SmfReader.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "recognition/run/COCRMusic.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

// A project whose flute plays bars 5 to 8 as an oboe, opened in the main window and exported through its File
// menu with the window's own answers to the save questions.
namespace {

class InstrumentRangeWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1600, 1000);
        QApplication::processEvents();
        m_pDriver = std::make_unique<uitest::ModalDriver>([this](QWidget* pModal) { Answer(pModal); }, 60000);
    }
    void TearDown() override
    {
        // The driver's callback captures this fixture and works on the window's dialogs, so it
        // goes before the base class takes the window down.
        m_pDriver.reset();
        windowtest::WindowTest::TearDown();
    }

    // A person's answers: the file dialog takes the file the test names, everything else its default.
    void Answer(QWidget* pModal)
    {
        // The specific dialogs are matched first and each branch returns; the plain accept at the
        // end would otherwise close them without the values the test needs.
        if (pModal->objectName() == QLatin1String("CDlgChangeInstrument")) {
            // The first staff's row, the instrument's group and row, then "Change Instrument".
            auto* pStaves = pModal->findChild<QTableWidget*>(QStringLiteral("tableWidget_staves"));
            pStaves->setCurrentCell(0, 0);
            const CDefaultInstrument_Info* pRow = FindDefaultInstrument(CMString(m_instrument));
            auto* pGroups = pModal->findChild<QListWidget*>(QStringLiteral("listWidget_group"));
            // An instrument name the catalogue does not know gives a null row, and a group that is
            // not listed gives null from value(0); either way the group list is left as it is.
            if (QListWidgetItem* pGroup =
                    pRow ? pGroups->findItems(pRow->m_strGroup, Qt::MatchExactly).value(0) : nullptr) {
                pGroups->setCurrentItem(pGroup);
                // Qt sends itemClicked for mouse clicks only, not for setCurrentItem, so the
                // signal is emitted by hand to reach whatever listens to the click.
                emit pGroups->itemClicked(pGroup);
            }
            pStaves->setCurrentCell(0, 0);
            auto* pTable = pModal->findChild<QTableWidget*>(QStringLiteral("tableWidget_instruments"));
            for (int r = 0; r < pTable->rowCount(); ++r)
                if (pTable->item(r, 0)->text() == m_instrument)
                    pTable->setCurrentCell(r, 0);
            pModal->findChild<QPushButton*>(QStringLiteral("changeInstrument_2"))->click();
            pModal->grab().save(kit::OutputImagePath(QStringLiteral("change-instrument-window.png")));
            pModal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return;
        }
        if (auto* pFileDialog = qobject_cast<QFileDialog*>(pModal)) {
            uitest::TypeFileName(pFileDialog, m_chosen);
            // Queued, so that the file dialog closes after this answer has returned to the event
            // loop and not from inside it.
            QMetaObject::invokeMethod(pFileDialog, "accept", Qt::QueuedConnection);
            return;
        }
        if (auto* pTempo = qobject_cast<CDlgAskTempo*>(pModal)) {
            pTempo->findChild<QLineEdit*>(QStringLiteral("editTempo"))->setText(QStringLiteral("120"));
            pTempo->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return;
        }
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            // button() gives null when the box lacks that standard button, so the answer falls
            // back from OK to Yes, then to the default button, and a box with none of them is
            // closed.
            QAbstractButton* pButton = pBox->button(QMessageBox::Ok);
            if (!pButton)
                pButton = pBox->button(QMessageBox::Yes);
            if (!pButton)
                pButton = pBox->defaultButton();
            if (pButton)
                pButton->click();
            else
                pBox->close();
            return;
        }
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->accept();
        else
            pModal->close();
    }

    // Eight 4/4 bars of quarter notes, the flute turned oboe in bars 5 to 8.
    QString WriteProject()
    {
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        CScStaff* pStaff = pScore->GetStaffAt(0);
        for (int b = 0; b < 8; ++b) {
            CScBar* pBar = pStaff->GetBarAt(b);
            for (int beat = 0; beat < 4; ++beat) {
                auto* pChord = new CScStem(pBar);
                // A quarter is 480 ticks, so the four chords stand at 0, 480, 960 and 1440 and a
                // 4/4 bar lasts 1920, the length the MIDI check counts with.
                pChord->SetTimePosition(beat * 480);
                pChord->SetNoteDuration(3, 0);
                pBar->AddSubObject(pChord);
                auto* pHead = new CScNoteHead(pChord);
                pHead->SetDiat(35);
                pHead->SetMIDIKey(72);
                pHead->SetVelocity(90);
                pChord->InsertNoteHead(pHead);
            }
        }
        // The range counts bars from 1, unlike GetBarAt above, which counts from 0: bars 5 to 8
        // are the indices 4 to 7.
        EXPECT_TRUE(pStaff->AddInstrumentRange(QStringLiteral("Oboe"), 5, 8));
        // The score leaves its unique_ptr here and belongs to the project from now on, which drops
        // it with DeleteScore once the archive is written.
        project.SetScore(pScore.release(), true);
        const QString path = m_folder.file(QStringLiteral("oboe.ctnf"));
        EXPECT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        return path;
    }

    void Trigger(const char* pszAction, const QString& file)
    {
        // Answer reads the name while trigger() is running the export, so it is stored first.
        m_chosen = file;
        Action(pszAction)->trigger();
        QApplication::processEvents();
    }

    kit::TempFolder m_folder;
    std::unique_ptr<uitest::ModalDriver> m_pDriver;
    QString m_chosen;
    // Row text to look for in the Change Instrument dialog; it is compared with the first column
    // exactly, so it must be spelled as the catalogue spells it.
    QString m_instrument;
};

TEST_F(InstrumentRangeWindowTest, AnOboeRangeLeavesAsAProgramChangeAndAsAScoreInstrument)
{
    ASSERT_TRUE(Window().OpenNotationProject(WriteProject(), true));
    CScScore* pScore = Window().GetScanProject().GetScore();
    ASSERT_NE(pScore, nullptr);
    ASSERT_EQ(pScore->GetStaffAt(0)->GetInstrumentRangeCount(), 1);
    QApplication::processEvents();
    Window().grab().save(kit::OutputImagePath(QStringLiteral("instrument-range-window.png")));

    const QString midi = m_folder.file(QStringLiteral("oboe.mid"));
    Trigger("actionExport_as_MIDI", midi);
    QFile midiFile(midi);
    ASSERT_TRUE(midiFile.open(QIODevice::ReadOnly)) << "no MIDI file written";
    kit::SmfFile smf;
    QString error;
    ASSERT_TRUE(kit::ReadSmf(midiFile.readAll(), &smf, &error)) << error.toStdString();
    // The part's own sound starts the track; one tick before bar 5's first note (4 bars of 1920 ticks) the
    // oboe, General MIDI program 69 (68 from 0), takes over.
    std::vector<std::pair<unsigned, int>> programs;
    for (const kit::SmfTrack& track : smf.tracks)
        for (const kit::SmfEvent& event : track.events)
            if (event.bytes.size() == 2 && (event.bytes[0] & 0xF0) == 0xC0)
                programs.push_back({event.nTick, event.bytes[1]});
    // Asserted, not expected, because the next lines index both entries. A third program change,
    // such as a return to the flute, would fail here too.
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].first, 0u);
    EXPECT_NE(programs[0].second, 68);
    EXPECT_EQ(programs[1], (std::pair<unsigned, int>{4 * 1920 - 1, 68}));

    const QString xml = m_folder.file(QStringLiteral("oboe.musicxml"));
    Trigger("actionExport_as_MusicXML", xml);
    ASSERT_TRUE(QFileInfo::exists(xml)) << "no MusicXML file written";
    CScScore back;
    CMusicXML3 reader(&back);
    ASSERT_TRUE(reader.ReadFile(xml)) << reader.GetErrorText().toStdString();
    ASSERT_NE(back.GetStaffAt(0), nullptr);
    // The reader fills a fresh score, so equal ranges mean that instrument and bar numbers both
    // survived the way out and back.
    EXPECT_EQ(back.GetStaffAt(0)->GetInstrumentRanges(), pScore->GetStaffAt(0)->GetInstrumentRanges());
}

// Organize > Change Instruments: the first staff's part becomes a clarinet in B flat, the open mixer shows it
// on its row, and one Undo gives the flute back.
TEST_F(InstrumentRangeWindowTest, ChangeInstrumentsAppliesARowAndTheMixerFollows)
{
    ASSERT_TRUE(Window().OpenNotationProject(WriteProject(), true));
    CScScore* pScore = Window().GetScanProject().GetScore();
    ASSERT_NE(pScore, nullptr);
    // The mixer is opened before the change, so the test covers a mixer that has to update its
    // rows and not one built afterwards from the new part.
    Action("actionMixer_4")->trigger();
    QApplication::processEvents();
    m_instrument = QStringLiteral("Clarinet in Bb");
    Action("actionChange_Instrument")->trigger();
    QApplication::processEvents();
    CScPart* pPart = pScore->GetPartList()->GetPartAt(0);
    EXPECT_EQ(QString(pPart->GetPartName()), QStringLiteral("Clarinet in Bb"));
    // A B flat clarinet sounds two semitones below what is written, hence -2; the flute's 0 comes
    // back with Undo.
    EXPECT_EQ(pPart->GetPartTranspose(), -2);
    QStringList names;
    // The part name may show in a row's name field or on its instrument button; both are
    // collected, and the whole list is printed when the name is in neither.
    for (QLineEdit* pName : Window().GetMixer()->findChildren<QLineEdit*>(QStringLiteral("lineEdit_PartName")))
        names << pName->text();
    for (QToolButton* pSound : Window().GetMixer()->findChildren<QToolButton*>(QStringLiteral("toolButton_Instrument")))
        names << pSound->text();
    EXPECT_TRUE(names.contains(QStringLiteral("Clarinet in Bb"))) << names.join(QLatin1Char('|')).toStdString();

    Action("actionUndo")->trigger();
    QApplication::processEvents();
    // The part pointer taken before Undo is read again, so the test also relies on Undo restoring
    // the part in place instead of putting a new one into the list.
    EXPECT_EQ(QString(pPart->GetPartName()), QStringLiteral("Flute"));
    EXPECT_EQ(pPart->GetPartTranspose(), 0);
}

} // namespace
