#include "../window/WindowFixture.h"

#include "app/widgets/CFilesList.h"
#include "dialogs/bars/CDlgAskTempo.h"
#include "dialogs/bars/CDlgBarsPerSystem.h"
#include "dialogs/bars/CDlgDeleteBars.h"
#include "dialogs/export/CExportXMLDialog.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CMixerTrackItem.h"
#include "dialogs/recognition/CDlgOCRProgress.h"
#include "dialogs/recognition/CDlgOcrTextLanguage.h"
#include "dialogs/services/DialogsHost.h"
#include "editor/CFrameView.h"
#include "editor/services/EditorHost.h"
#include "editor/services/FrameCommandHost.h"
#include "foundation/services/CMAppServices.h"
#include "foundation/services/UnregisteredService.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/MusicXmlSchema.h"
#include "kit/SmfReader.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/export/MusicXmlExportTarget.h"
#include "recognition/services/OcrRunHost.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/InstrumentCatalogue.h"
#include "score/services/ScClefQuestion.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScHeaderFooterHost.h"
#include "score/services/ScLoadingProgress.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/services/ScSynthDevices.h"
#include "score/services/ScTextsCorrector.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"
#include "settings/services/CEnvServices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

// A user's session with the real main window and the window's own services: a corpus page is recognised, the
// score leaves through the File menu as MusicXML and as MIDI with every question answered as a person would,
// and the project is saved and opened again.
namespace {

const char* const kPage = "Abbott__Jane_Bingham_Just_for_Today-1";

using kit::CorpusFolder;

// The notes of a MusicXML file, part by part, in the order they are written: rest or pitch, duration, voice and
// whether they join the chord before them. Grace notes are left out (they take no time).
QStringList NotesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList notes;
    QString part;
    int measure = 0;
    // Durations are compared in quarters: the divisions a file counts in follow what the score holds.
    long long divisions = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("divisions")) {
            divisions = std::max(1LL, xml.readElementText().toLongLong());
        } else if (xml.name() == QLatin1String("part")) {
            part = xml.attributes().value(QLatin1String("id")).toString();
            measure = 0;
        } else if (xml.name() == QLatin1String("measure")) {
            ++measure;
        } else if (xml.name() == QLatin1String("note")) {
            QString step, alter, octave, duration, voice;
            bool rest = false, chord = false, grace = false;
            while (!(xml.isEndElement() && xml.name() == QLatin1String("note")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                const auto name = xml.name();
                if (name == QLatin1String("rest"))
                    rest = true;
                else if (name == QLatin1String("chord"))
                    chord = true;
                else if (name == QLatin1String("grace"))
                    grace = true;
                else if (name == QLatin1String("step"))
                    step = xml.readElementText();
                else if (name == QLatin1String("alter"))
                    alter = xml.readElementText();
                else if (name == QLatin1String("octave"))
                    octave = xml.readElementText();
                else if (name == QLatin1String("duration"))
                    duration = xml.readElementText();
                else if (name == QLatin1String("voice"))
                    voice = xml.readElementText();
            }
            if (grace)
                continue;
            if (!duration.isEmpty()) {
                const long long ticks = duration.toLongLong();
                const long long common = std::gcd(ticks, divisions);
                duration = QStringLiteral("%1/%2").arg(ticks / common).arg(divisions / common);
            }
            notes << QStringLiteral("%1/%2 %3%4 %5 v%6%7")
                         .arg(part)
                         .arg(measure)
                         .arg(rest ? QStringLiteral("rest") : step + alter + octave)
                         .arg(chord ? QStringLiteral("+") : QString())
                         .arg(duration, voice)
                         .arg(QString());
        }
    }
    return xml.hasError() ? QStringList{QStringLiteral("unreadable: ") + xml.errorString()} : notes;
}

// The MIDI keys a MusicXML file's pitched notes sound (without transposition: the page is for piano).
QSet<int> KeysOf(const QStringList& notes)
{
    static const std::map<QChar, int> kStep = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    QSet<int> keys;
    for (const QString& note : notes) {
        const QString pitch = note.section(QLatin1Char(' '), 1, 1).remove(QLatin1Char('+'));
        if (pitch == QLatin1String("rest") || pitch.isEmpty())
            continue;
        const int octave = pitch.right(1).toInt();
        const int alter = pitch.mid(1, pitch.size() - 2).toInt();
        keys.insert((octave + 1) * 12 + kStep.at(pitch.at(0)) + alter);
    }
    return keys;
}

// The note-ons a MusicXML file's durations give, as "tick key" in a file of 480 ticks a quarter: each part's
// measures one after the other, each measure as long as its longest part's notes and rests reach (so a bar
// filled short is short in every part, as a column of the score is). Chords start with the note before them,
// backup and forward move the time, grace notes take none and are left out, and a tied-to note sounds on.
// The file has no repeats, which a MIDI file plays unrolled.
QStringList NoteOnsByDurations(const QString& path)
{
    static const std::map<QChar, int> kStep = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable")};
    QXmlStreamReader xml(&file);
    struct Start
    {
        int nMeasure;
        long long nTick; // in the measure, 480 a quarter
        int nKey;
    };
    std::vector<Start> starts;
    std::map<int, long long> lengths; // measure -> the ticks its longest part reaches
    long long divisions = 1;
    int measure = -1;
    long long cursor = 0;    // in divisions
    long long lastStart = 0; // of the note a chord note joins
    auto ticks = [&divisions](long long value) { return value * 480 / divisions; };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("divisions")) {
            divisions = std::max(1LL, xml.readElementText().toLongLong());
        } else if (name == QLatin1String("part")) {
            measure = -1;
        } else if (name == QLatin1String("measure")) {
            ++measure;
            cursor = 0;
            lastStart = 0;
            lengths.emplace(measure, 0);
        } else if (name == QLatin1String("backup") || name == QLatin1String("forward")) {
            const bool back = name == QLatin1String("backup");
            while (!(xml.isEndElement() &&
                     xml.name() == (back ? QLatin1String("backup") : QLatin1String("forward"))) &&
                   !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("duration"))
                    cursor += (back ? -1 : 1) * xml.readElementText().toLongLong();
            }
        } else if (name == QLatin1String("note")) {
            QString step;
            int alter = 0, octave = 0;
            long long duration = 0;
            bool rest = false, chord = false, grace = false, tiedTo = false;
            while (!(xml.isEndElement() && xml.name() == QLatin1String("note")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                const auto child = xml.name();
                if (child == QLatin1String("rest"))
                    rest = true;
                else if (child == QLatin1String("chord"))
                    chord = true;
                else if (child == QLatin1String("grace"))
                    grace = true;
                else if (child == QLatin1String("step"))
                    step = xml.readElementText();
                else if (child == QLatin1String("alter"))
                    alter = xml.readElementText().toInt();
                else if (child == QLatin1String("octave"))
                    octave = xml.readElementText().toInt();
                else if (child == QLatin1String("duration"))
                    duration = xml.readElementText().toLongLong();
                else if (child == QLatin1String("tie") &&
                         xml.attributes().value(QLatin1String("type")) == QLatin1String("stop"))
                    tiedTo = true;
            }
            if (grace)
                continue;
            const long long start = chord ? lastStart : cursor;
            if (!chord) {
                lastStart = cursor;
                cursor += duration;
            }
            lengths[measure] = std::max(lengths[measure], ticks(start + duration));
            if (!rest && !tiedTo && !step.isEmpty())
                starts.push_back({measure, ticks(start), (octave + 1) * 12 + kStep.at(step.at(0)) + alter});
        }
    }
    if (xml.hasError())
        return {QStringLiteral("unreadable: ") + xml.errorString()};
    std::map<int, long long> measureStart;
    long long at = 0;
    for (const auto& [index, length] : lengths) {
        measureStart[index] = at;
        at += length;
    }
    QStringList noteOns;
    for (const Start& start : starts)
        noteOns << QStringLiteral("%1 %2").arg(measureStart[start.nMeasure] + start.nTick, 7).arg(start.nKey);
    std::sort(noteOns.begin(), noteOns.end());
    return noteOns;
}

// The note-ons of a MIDI file's every track, as "tick key", in tick order.
QStringList NoteOnsOfMidi(const QString& path)
{
    QFile file(path);
    kit::SmfFile smf;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !kit::ReadSmf(file.readAll(), &smf, &error))
        return {QStringLiteral("unreadable: ") + error};
    QStringList noteOns;
    for (const kit::SmfTrack& track : smf.tracks)
        for (const kit::SmfEvent& event : track.events)
            if (event.bytes.size() == 3 && (event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] > 0)
                noteOns << QStringLiteral("%1 %2")
                               .arg(event.nTick * 480 / static_cast<unsigned>(smf.nDivision), 7)
                               .arg(event.bytes[1]);
    std::sort(noteOns.begin(), noteOns.end());
    return noteOns;
}

class UserExportTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        m_page = QDir(CorpusFolder()).filePath(QStringLiteral("pages/%1.png").arg(QLatin1String(kPage)));
        if (!QFileInfo::exists(m_page))
            GTEST_SKIP() << "no corpus (CANTIVO_CORPUS)";
        // This user answers the first-tempo question with the tempo a test names.
        uitest::FirstTempoAnswerer::Suspend(true);
        // As at the program's start: nothing but the window answers the libraries' questions.
        UnregisterEveryService();
        ResetUnregisteredServiceReports();
        Store(QStringLiteral("ShowScanAssistant"), false);
        Build();
        Window().showNormal();
        Window().resize(1600, 1000);
        QApplication::processEvents();
        m_pDriver = std::make_unique<uitest::ModalDriver>([this](QWidget* pModal) { Answer(pModal); }, 180000);
    }

    void TearDown() override
    {
        WaitUntil([this] { return !m_pWindow || !Window().IsRecognitionRunning(); }, 180000);
        m_pDriver.reset();
        windowtest::WindowTest::TearDown();
    }

    static void UnregisterEveryService()
    {
        CMAppServices::Reset();
        CEnvServices::Reset();
        ScClefQuestion::Reset();
        ScEditorHost::Reset();
        ScHeaderFooterHost::Reset();
        ScLoadingProgress::Reset();
        ScNotePreview::Reset();
        ScPreferenceStates::Reset();
        ScSoundCatalogue::Reset();
        ScSynthDevices::Reset();
        ScTextsCorrector::Reset();
        InstrumentCatalogue::Reset();
        OcrRunHost::Reset();
        EditorHost::Register(nullptr);
        FrameCommandHost::Register(nullptr);
        DialogsHost::Reset();
    }

    // What a person answers: the recognition's questions with their default buttons, the incomplete-bars
    // question by going on without correction (or by correcting first, when a test says so), the MIDI warning
    // with OK, the export target with the entry a test names, the first tempo with the tempo a test names,
    // and a file dialog with the file a test names.
    void Answer(QWidget* pModal)
    {
        seen << pModal->objectName();
        if (qobject_cast<CDlgOCRProgress*>(pModal))
            return;
        // The languages asked before each run: OK stores the ticked ones, in the dialog's own order.
        if (auto* pLanguages = qobject_cast<CDlgOcrTextLanguage*>(pModal)) {
            pLanguages->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
            return;
        }
        if (auto* pTempo = qobject_cast<CDlgAskTempo*>(pModal)) {
            auto* pField = pTempo->findChild<QLineEdit*>(QStringLiteral("editTempo"));
            auto* pButtons = pTempo->findChild<QDialogButtonBox*>();
            if (firstTempo < 0) {
                pButtons->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            pField->setText(QString::number(firstTempo));
            pButtons->button(QDialogButtonBox::Ok)->click();
            return;
        }
        if (auto* pTarget = qobject_cast<CExportXMLDialog*>(pModal)) {
            pTarget->findChild<QComboBox*>()->setCurrentIndex(exportTarget);
            Shot(pModal, QStringLiteral("export-musicxml-target.png"));
            pTarget->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return;
        }
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            boxTexts << pBox->text();
            if (pBox->objectName() == QLatin1String("incompleteMeasuresMessageBox")) {
                Shot(pModal, QStringLiteral("export-incomplete-bars.png"));
                pBox->button(correctFirst ? QMessageBox::No : QMessageBox::Yes)->click();
                return;
            }
            if (pBox->objectName() == QLatin1String("midiExportWarning")) {
                Shot(pModal, QStringLiteral("export-midi-warning.png"));
                pBox->button(midiOk ? QMessageBox::Ok : QMessageBox::Cancel)->click();
                return;
            }
            QAbstractButton* pButton = pBox->defaultButton();
            if (!pButton && !pBox->buttons().isEmpty())
                pButton = pBox->buttons().first();
            if (pButton)
                pButton->click();
            else
                pBox->close();
            return;
        }
        if (auto* pFileDialog = qobject_cast<QFileDialog*>(pModal)) {
            uitest::TypeFileName(pFileDialog, chosenFile);
            QMetaObject::invokeMethod(pFileDialog, "accept", Qt::QueuedConnection);
            return;
        }
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->accept();
        else
            pModal->close();
    }

    static void Shot(QWidget* pWidget, const QString& name)
    {
        pWidget->grab().save(kit::OutputImagePath(name));
    }

    static bool WaitUntil(const std::function<bool()>& done, int nLimitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > nLimitMs)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    // Adds the corpus page as a file and waits for its recognition to end.
    bool Recognise()
    {
        chosenFile = m_page;
        Window().cmd_AddGraphics();
        const bool ended = WaitUntil([this] { return !Window().IsRecognitionRunning(); }, 180000);
        QApplication::processEvents();
        return ended && Window().GetFrameView()->GetCurrentScore();
    }

    // Runs a File menu action as the menu does, with the answer to its save dialog.
    void Trigger(const char* action, const QString& file)
    {
        chosenFile = file;
        Action(action)->trigger();
        QApplication::processEvents();
    }

    // The converter's file for the page; with a fresh account it runs where the window never stored a
    // setting.
    QString ConvertedByTheTool(bool bFreshAccount = false)
    {
        const QString out = m_folder.file(QStringLiteral("converted.xml"));
        QProcess convert;
        if (bFreshAccount) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_freshAccount.path());
            convert.setProcessEnvironment(environment);
        }
        convert.start(QStringLiteral(CANTIVO_CONVERT), {m_page, out});
        if (!convert.waitForFinished(180000) || convert.exitCode() != 0)
            return QString();
        return out;
    }

    QString m_page;
    kit::TempFolder m_folder;
    kit::TempFolder m_freshAccount;
    std::unique_ptr<uitest::ModalDriver> m_pDriver;
    QString chosenFile;
    QStringList seen;
    QStringList boxTexts;
    bool correctFirst = false;
    bool midiOk = true;
    int exportTarget = CExportXMLDialog::kNoPriority;
    int firstTempo = 120;
};

TEST_F(UserExportTest, ARecognisedPageLeavesAsMusicXmlAndMidiAndItsProjectOpensAgain)
{
    ASSERT_TRUE(Window().IsRecognitionAvailable());
    ASSERT_TRUE(Recognise());

    const QString xml = m_folder.file(QStringLiteral("page.xml"));
    Trigger("actionExport_as_MusicXML", xml);
    ASSERT_TRUE(QFileInfo::exists(xml)) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("CExportXMLDialog")));
    EXPECT_EQ(kit::MusicXmlSchemaProblems(xml), QString());
    const QString converted = ConvertedByTheTool();
    ASSERT_FALSE(converted.isEmpty());
    const QStringList notes = NotesOf(xml);
    EXPECT_GT(notes.size(), 20);
    EXPECT_EQ(notes, NotesOf(converted));

    const QString midi = m_folder.file(QStringLiteral("page.mid"));
    Trigger("actionExport_as_MIDI", midi);
    ASSERT_TRUE(QFileInfo::exists(midi));
    EXPECT_TRUE(seen.contains(QStringLiteral("midiExportWarning")));
    QFile midiFile(midi);
    ASSERT_TRUE(midiFile.open(QIODevice::ReadOnly));
    kit::SmfFile smf;
    QString error;
    ASSERT_TRUE(kit::ReadSmf(midiFile.readAll(), &smf, &error)) << error.toStdString();
    QSet<int> sounded;
    for (const kit::SmfTrack& track : smf.tracks) {
        for (const kit::SmfEvent& event : track.events) {
            if (event.bytes.size() == 3 && (event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] > 0)
                sounded.insert(event.bytes[1]);
        }
    }
    EXPECT_EQ(sounded, KeysOf(notes));

    // Every question was the window's own: nothing was asked of a service it left unregistered.
    EXPECT_EQ(UnregisteredServiceReportCount(), 0);
    Shot(&Window(), QStringLiteral("main-window-after-export.png"));

    // Saved as a project and opened again by the next window, the score is the one exported.
    const QString project = m_folder.file(QStringLiteral("page.ctnf"));
    Window().SetProjectPath(project);
    Window().SaveProject(false, false);
    ASSERT_TRUE(QFileInfo::exists(project));
    const int bars = Window().GetFrameView()->GetCurrentScore()->GetBarCount();
    // The window takes its own services with it; the sound library's stay for the process, as in the program.
    Destroy();
    Build();
    ASSERT_TRUE(Window().OpenNotationProject(project, true));
    QApplication::processEvents();
    CScScore* pReopened = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pReopened, nullptr);
    EXPECT_EQ(pReopened->GetBarCount(), bars);
    const QString again = m_folder.file(QStringLiteral("again.xml"));
    Trigger("actionExport_as_MusicXML", again);
    EXPECT_EQ(NotesOf(again), notes);
    EXPECT_EQ(UnregisteredServiceReportCount(), 0);
}

// A recognised page plays in its written rhythm: every note-on of its MIDI file stands at the tick the
// durations of its own MusicXML file give, as a score written in the editor does.
TEST_F(UserExportTest, ARecognisedPagesMidiPlaysItsNotesAtTheTicksTheirDurationsGive)
{
    for (const char* page : {"Abbott__Jane_Bingham_Just_for_Today-1", "Schumann__Robert_2_Freisinn-1",
                             "Fugue_1-1", "Warlock__Peter_2_Spring-1"}) {
        SCOPED_TRACE(page);
        Destroy();
        Build();
        m_page = QDir(CorpusFolder()).filePath(QStringLiteral("pages/%1.png").arg(QLatin1String(page)));
        ASSERT_TRUE(Recognise());
        const QString stem = m_folder.file(QString::fromLatin1(page));
        Trigger("actionExport_as_MusicXML", stem + QStringLiteral(".xml"));
        Trigger("actionExport_as_MIDI", stem + QStringLiteral(".mid"));
        const QStringList expected = NoteOnsByDurations(stem + QStringLiteral(".xml"));
        const QStringList played = NoteOnsOfMidi(stem + QStringLiteral(".mid"));
        ASSERT_GT(expected.size(), 50);
        int first = 0;
        while (first < expected.size() && first < played.size() && expected.at(first) == played.at(first))
            ++first;
        EXPECT_TRUE(played == expected)
            << "first apart at note-on " << first << " of " << expected.size()
            << "\nby the durations: " << expected.mid(first, 4).join(QLatin1String(", ")).toStdString()
            << "\nin the MIDI file: " << played.mid(first, 4).join(QLatin1String(", ")).toStdString();
    }
}

// Saving and opening again changes nothing that leaves the program: a recognised page saved as a scan
// project, and the same score edited and saved as a notation project, export byte for byte the MusicXML and
// MIDI files they exported before. The page has tempo marks, staccato marks whose side recognition chose
// before it settled their chords' stems and voices, and a first part on the first MIDI channel.
TEST_F(UserExportTest, ASavedAndReopenedProjectExportsTheSameFiles)
{
    m_page = QDir(CorpusFolder()).filePath(QStringLiteral("pages/Lehmann__Liza_3_The_Yellowhammer-2.png"));
    ASSERT_TRUE(Recognise());
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct Exports
    {
        QByteArray xml, midi;
    };
    auto exportAll = [&](const QString& stem) {
        Trigger("actionExport_as_MusicXML", m_folder.file(stem + QStringLiteral(".xml")));
        Trigger("actionExport_as_MIDI", m_folder.file(stem + QStringLiteral(".mid")));
        return Exports{read(m_folder.file(stem + QStringLiteral(".xml"))),
                       read(m_folder.file(stem + QStringLiteral(".mid")))};
    };
    auto expectSame = [](const Exports& before, const Exports& after, const char* what) {
        EXPECT_FALSE(before.xml.isEmpty()) << what;
        EXPECT_FALSE(before.midi.isEmpty()) << what;
        EXPECT_TRUE(before.xml == after.xml) << what << ": the MusicXML file changed";
        EXPECT_TRUE(before.midi == after.midi) << what << ": the MIDI file changed";
    };

    const Exports recognised = exportAll(QStringLiteral("recognised"));
    const QString scan = m_folder.file(QStringLiteral("page.ctvo"));
    Window().SetProjectPath(scan);
    Window().SaveProject(false, true);
    ASSERT_TRUE(QFileInfo::exists(scan));
    // The next window opens it, shown as the first one was.
    auto nextWindow = [this] {
        Destroy();
        Build();
        Window().showNormal();
        Window().resize(1600, 1000);
        QApplication::processEvents();
    };
    nextWindow();
    ASSERT_TRUE(Window().OpenScanProject(scan));
    QApplication::processEvents();
    expectSame(recognised, exportAll(QStringLiteral("scan-reopened")), "scan project");

    // Edited as a user does (the tempo typed into the tool bar), then saved as a notation project.
    Window().GetTempoField()->setText(QStringLiteral("80"));
    emit Window().GetTempoField()->editingFinished();
    const QString notation = m_folder.file(QStringLiteral("page.ctnf"));
    Window().SetProjectPath(notation);
    Window().SaveProject(false, false);
    ASSERT_TRUE(QFileInfo::exists(notation));
    const Exports edited = exportAll(QStringLiteral("edited"));
    EXPECT_TRUE(edited.xml.contains("<per-minute>80</per-minute>"));
    nextWindow();
    ASSERT_TRUE(Window().OpenNotationProject(notation, true));
    QApplication::processEvents();
    expectSame(edited, exportAll(QStringLiteral("notation-reopened")), "notation project");
}

// A page recognised in the window, saved as a scan project and opened again, exports the file the converter
// writes for the same page on an account where the window never ran. The window's first start stores its text
// languages as "eng+deu" and its language dialog, answered with OK before the run, stores them again as
// "deu+eng"; the converter reads the first start's value. Both read the page's German words (its tempo
// heading, its poet) and its brush-face dynamics the same: on the cut of a brass page the trumpet's p under
// its first bar went to the trombones when the languages were read in the dialog's order. A song's chord
// symbols stand at the times of the notes under them in both, both end the run with the same clean-up, and
// what either reads or writes of a mark's place does not follow whether a view drew the page.
TEST_F(UserExportTest, TheWindowsExportOfAReopenedPageIsTheConvertersFile)
{
    const struct
    {
        const char* pszPage;
        QRect cut;           // empty: the whole page
        const char* pszWord; // a text both files hold
    } cases[] = {
        {"Schubert__Franz_6_Wasserfluth-1", QRect(), "M\u00fcller"},
        {"Brassed_Up-3", QRect(0, 1250, 2550, 1100), "<sfpp/>"},
        // Chord symbols read a little beside their notes: the window's export writes them at their notes'
        // time.
        {"Unclaimed_Gift-1", QRect(), "<harmony"},
        // The window's clean-up after a run is the converter's too: here a verse number read above the
        // voice's staff is made a text of its bar.
        {"Satie__Erik_5_Chanson_du_chat-3", QRect(), "<lyric"},
        // The window draws the page before the clean-up, and the drawing moves marks clear of the notes: a
        // syllable read above the staff is made a text where it is placed, not where it was read, and a lone
        // hyphen read there (a slur's end or a tenuto) is neither words of its bar nor a credit of the page.
        {"Lehmann__Liza_3_The_Yellowhammer-2", QRect(), "<lyric"},
        {"Brassed_Up-2", QRect(), "<words"},
        // Words over the notes leave the file where the page shows them, drawn or not.
        {"Abbott__Jane_Bingham_Just_for_Today-2", QRect(), "rit."},
    };
    // The brass page has no printed tempo: its user leaves the first-tempo question unanswered.
    firstTempo = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszPage);
        // Files of their own: a save dialog asks before it replaces one.
        const QString stem = QString::fromLatin1(c.pszPage);
        m_page = QDir(CorpusFolder()).filePath(QStringLiteral("pages/%1.png").arg(QLatin1String(c.pszPage)));
        if (!c.cut.isEmpty()) {
            const QString cut = m_folder.file(stem + QStringLiteral("-cut.png"));
            ASSERT_TRUE(QImage(m_page).copy(c.cut).save(cut));
            m_page = cut;
        }
        // Each page in a window of its own, on a first start.
        Destroy();
        Settings().clear();
        Store(QStringLiteral("ShowScanAssistant"), false);
        Build();
        ASSERT_TRUE(Recognise());
        const QString scan = m_folder.file(stem + QStringLiteral(".ctvo"));
        Window().SetProjectPath(scan);
        Window().SaveProject(false, true);
        ASSERT_TRUE(QFileInfo::exists(scan));
        Destroy();
        Build();
        ASSERT_TRUE(Window().OpenScanProject(scan));
        QApplication::processEvents();
        const QString xml = m_folder.file(stem + QStringLiteral("-window.xml"));
        Trigger("actionExport_as_MusicXML", xml);
        const QString converted = ConvertedByTheTool(true);
        ASSERT_FALSE(converted.isEmpty());
        auto lines = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))
                                                  : QStringList();
        };
        const QStringList written = lines(xml);
        const QStringList expected = lines(converted);
        ASSERT_GT(written.size(), 100);
        // The first line that differs, with its neighbours, says what the two read apart.
        int first = 0;
        while (first < written.size() && first < expected.size() && written.at(first) == expected.at(first))
            ++first;
        EXPECT_TRUE(written == expected)
            << "line " << first + 1
            << "\nwindow: " << written.mid(first, 3).join(QLatin1Char('\n')).toStdString()
            << "\nconverter: " << expected.mid(first, 3).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(written.join(QString()).contains(QString::fromUtf8(c.pszWord)));
    }
}

// A song's piano, its two staves under a brace on the page, is one part: its notes leave the MIDI file on one
// channel with one sound, the voice's on another, and the mixer's rows of both piano staves act on that part.
TEST_F(UserExportTest, ARecognisedSongsPianoPlaysOnOneChannelAndItsMixerRowsActOnOnePart)
{
    m_page = QDir(CorpusFolder()).filePath(QStringLiteral("pages/Lehmann__Liza_3_The_Yellowhammer-2.png"));
    ASSERT_TRUE(Recognise());
    CScScore* score = Window().GetFrameView()->GetCurrentScore();
    ASSERT_EQ(score->GetPartList()->GetPartCount(), 2);
    ASSERT_EQ(score->GetPartList()->GetPartAt(1)->GetStaffCount(), 2);

    const QString midi = m_folder.file(QStringLiteral("song.mid"));
    Trigger("actionExport_as_MIDI", midi);
    QFile midiFile(midi);
    ASSERT_TRUE(midiFile.open(QIODevice::ReadOnly));
    kit::SmfFile smf;
    QString error;
    ASSERT_TRUE(kit::ReadSmf(midiFile.readAll(), &smf, &error)) << error.toStdString();
    std::map<int, QSet<int>> programs; // channel -> the programs it was given
    QSet<int> sounding;
    for (const kit::SmfTrack& track : smf.tracks) {
        for (const kit::SmfEvent& event : track.events) {
            if (event.bytes.size() == 2 && (event.bytes[0] & 0xF0) == 0xC0)
                programs[event.bytes[0] & 0x0F].insert(event.bytes[1]);
            if (event.bytes.size() == 3 && (event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] > 0)
                sounding.insert(event.bytes[0] & 0x0F);
        }
    }
    EXPECT_EQ(sounding.size(), 2) << "one channel for the voice, one for the piano's two staves";
    for (int channel : sounding)
        EXPECT_EQ(programs[channel].size(), 1u) << "channel " << channel;

    Action("actionMixer_2")->trigger();
    CDlgMixer* mixer = Window().GetMixer();
    ASSERT_NE(mixer, nullptr);
    const QList<CMixerTrackItem*> rows = mixer->GetTrackItems();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1]->GetPart(), rows[2]->GetPart());
    EXPECT_NE(rows[0]->GetPart(), rows[1]->GetPart());
}

// The questions whose answers change what the export does.
TEST_F(UserExportTest, CorrectingFirstExportsNothing)
{
    ASSERT_TRUE(Recognise());
    correctFirst = true;
    const QString xml = m_folder.file(QStringLiteral("page.xml"));
    Trigger("actionExport_as_MusicXML", xml);
    EXPECT_TRUE(seen.contains(QStringLiteral("incompleteMeasuresMessageBox")));
    EXPECT_FALSE(QFileInfo::exists(xml));
    const QString midi = m_folder.file(QStringLiteral("page.mid"));
    Trigger("actionExport_as_MIDI", midi);
    EXPECT_FALSE(QFileInfo::exists(midi));
}

TEST_F(UserExportTest, CancellingTheMidiWarningWritesNoFile)
{
    ASSERT_TRUE(Recognise());
    midiOk = false;
    const QString midi = m_folder.file(QStringLiteral("page.mid"));
    Trigger("actionExport_as_MIDI", midi);
    EXPECT_TRUE(seen.contains(QStringLiteral("midiExportWarning")));
    EXPECT_FALSE(QFileInfo::exists(midi));
}

TEST_F(UserExportTest, TheChosenExportTargetIsKept)
{
    ASSERT_TRUE(Recognise());
    exportTarget = 5;
    const QString xml = m_folder.file(QStringLiteral("page.xml"));
    Trigger("actionExport_as_MusicXML", xml);
    ASSERT_TRUE(QFileInfo::exists(xml));
    EXPECT_EQ(MusicXmlExportTarget::GetPreference(), 5);
}

TEST_F(UserExportTest, TheFirstTempoAnsweredBecomesTheFirstTempoMark)
{
    struct Case
    {
        int nAnswer;
        bool bTaken;
        int nPlayed; // the first tempo mark's playback value; 0 when there is none
    };
    for (const Case c : {Case{96, true, 96}, Case{-1, false, 0}}) {
        firstTempo = c.nAnswer;
        // A score without a tempo mark, as a new or imported one may be.
        std::unique_ptr<CScScore> score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        CFrameView* pFrame = Window().GetFrameView();
        pFrame->AttachDocument(score.get(), false);
        EXPECT_EQ(pFrame->EnsureFirstTempo(), c.bTaken) << c.nAnswer;
        CScGuideBar* pColumn = score->GetPartList()->GetGuideBarAt(0);
        ASSERT_NE(pColumn, nullptr);
        auto* pTempo = qobject_cast<CScTempoMsg*>(pColumn->GetSubObjectOfKindAt(0, ScKind::kTempo));
        EXPECT_EQ(pTempo ? pTempo->GetPlayValue() : 0, c.nPlayed) << c.nAnswer;
        EXPECT_TRUE(seen.contains(QStringLiteral("CDlgAskTempo")));
        pFrame->DeleteDocument();
    }
}

} // namespace

namespace {

QString OldFile(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    return root + QStringLiteral("/old-files/") + name;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The builds whose files are kept: the one that ended the wave before last and the one that ended the last.
const char* const kOldBuilds[] = {"eeb11c43", "1a85c2d5"};

} // namespace

// A recognised page saved as a scan project by an earlier build opens in this one and leaves as the notes
// that build exported for it.
TEST_F(UserExportTest, AScanProjectOfAnEarlierBuildOpensAndExportsItsNotes)
{
    for (const char* build : kOldBuilds) {
        SCOPED_TRACE(build);
        Destroy();
        Build();
        const QString project = OldFile(QStringLiteral("scan-%1.ctvo").arg(QLatin1String(build)));
        ASSERT_TRUE(Window().OpenScanProject(project)) << boxTexts.join(QLatin1Char('\n')).toStdString();
        QApplication::processEvents();
        ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
        const QString xml = m_folder.file(QStringLiteral("%1.xml").arg(QLatin1String(build)));
        Trigger("actionExport_as_MusicXML", xml);
        const QStringList notes = NotesOf(xml);
        EXPECT_GT(notes.size(), 100);
        EXPECT_EQ(notes, NotesOf(OldFile(QStringLiteral("scan-%1.musicxml").arg(QLatin1String(build)))));
    }
}

// A song imported and saved as a notation project by an earlier build (with the voice's part score shown, and
// in the later build a rectangle drawn on the page) opens with its texts, lyrics, chords, dynamics, hairpin,
// voltas, tempo, rehearsal mark and multi-bar rest.
TEST_F(UserExportTest, ANotationProjectOfAnEarlierBuildOpensWithEveryMark)
{
    for (const char* build : kOldBuilds) {
        SCOPED_TRACE(build);
        Destroy();
        Build();
        const QString project = OldFile(QStringLiteral("notation-%1.ctnf").arg(QLatin1String(build)));
        ASSERT_TRUE(Window().OpenNotationProject(project, false))
            << boxTexts.join(QLatin1Char('\n')).toStdString();
        QApplication::processEvents();
        CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
        ASSERT_NE(pScore, nullptr);
        CScScore* pMain = pScore->IsPartScore() ? pScore->GetParentScore() : pScore;
        EXPECT_EQ(pMain->GetBarCount(), 8);

        Window().GetFrameView()->ShowOnlyOnePart(-1);
        QApplication::processEvents();
        const QString xml = m_folder.file(QStringLiteral("%1.xml").arg(QLatin1String(build)));
        Trigger("actionExport_as_MusicXML", xml);
        const QString text = QString::fromUtf8(FileBytes(xml));
        ASSERT_FALSE(text.isEmpty());
        for (const char* mark :
             {"<root-step>F</root-step>", "<root-step>C</root-step>", "<wedge type=\"crescendo\"",
              "<ending number=\"1\"", "<ending number=\"2\"", "<per-minute>80</per-minute>",
              ">Andante</words>", ">dolce</words>", ">A</rehearsal>", "<multiple-rest>3</multiple-rest>"})
            EXPECT_TRUE(text.contains(QLatin1String(mark))) << mark;
        // The earlier build's import left the lyrics and the dynamics out of its score, so its file has none.
        if (QLatin1String(build) != QLatin1String("eeb11c43")) {
            for (const char* mark : {"<text>Sing</text>", "<text>ev</text>", "<text>ery</text>",
                                     "<text>home</text>", "<syllabic>begin</syllabic>", "<mf/>", "<p/>"})
                EXPECT_TRUE(text.contains(QLatin1String(mark))) << mark;
        }
        const QStringList voice = NotesOf(xml).filter(QStringLiteral("P1/"));
        EXPECT_EQ(voice.size() - voice.filter(QStringLiteral(" rest ")).size(), 11);
        EXPECT_TRUE(voice.contains(QStringLiteral("P1/5 B-14 3/2 v1")));
    }
}

// The song as the build before the arpeggio's tags were renumbered saved it, with two arpeggios put before
// chords of the piano: their arrowheads and roll speed come back, also after a save in the current form.
TEST_F(UserExportTest, ArpeggiosOfTheBuildBeforeTheirTagsWereRenumberedKeepTheirHeadsAndSpeed)
{
    const auto arpeggios = [this]() {
        QStringList found;
        CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
        if (!pScore)
            return found;
        CScScore* pMain = pScore->IsPartScore() ? pScore->GetParentScore() : pScore;
        for (int bar = 0; bar < pMain->GetBarCount(); ++bar) {
            CScBar* pBar = pMain->GetStaffAt(1)->GetBarAt(bar);
            for (CScObject* pSub = pBar ? pBar->GetFirstSubObject() : nullptr; pSub; pSub = pSub->GetNextObject()) {
                if (auto* pMark = qobject_cast<CScArpeggioMsg*>(pSub))
                    found << QStringLiteral("bar %1 heads %2 divisions %3 %4")
                                 .arg(bar)
                                 .arg(pMark->GetArrowKind())
                                 .arg(pMark->GetDivPerBeat())
                                 .arg(pMark->IsPlayToDown() ? QStringLiteral("down") : QStringLiteral("up"));
            }
        }
        return found;
    };
    const QStringList expected = {QStringLiteral("bar 0 heads 2 divisions 24 down"),
                                  QStringLiteral("bar 3 heads 3 divisions 96 up")};
    ASSERT_TRUE(Window().OpenNotationProject(OldFile(QStringLiteral("notation-85001ff1.ctnf")), false))
        << boxTexts.join(QLatin1Char('\n')).toStdString();
    QApplication::processEvents();
    EXPECT_EQ(arpeggios(), expected);

    const QString project = m_folder.file(QStringLiteral("arpeggios.ctnf"));
    Window().SetProjectPath(project);
    Window().SaveProject(false, false);
    ASSERT_TRUE(QFileInfo::exists(project));
    Destroy();
    Build();
    ASSERT_TRUE(Window().OpenNotationProject(project, false));
    QApplication::processEvents();
    EXPECT_EQ(arpeggios(), expected);
}

namespace {

// How high every mark above or below the staves of the score is stored, with its place in the score and its
// kind (the placement's derived shift left out), in score order.
// The song project of an earlier build, opened in the window and shown whole at the size users have, its
// pages drawn once; null when it does not open.
CScScore* ShowOldSong(VorlisWindow& window)
{
    if (!window.OpenNotationProject(OldFile(QStringLiteral("notation-1a85c2d5.ctnf")), false))
        return nullptr;
    window.GetFrameView()->ShowOnlyOnePart(-1);
    window.resize(1600, 1000);
    window.show();
    QApplication::processEvents();
    window.grab();
    return window.GetFrameView()->GetCurrentScore();
}

std::vector<std::string> StoredMarkHeights(CScScore* pScore)
{
    std::vector<std::string> heights;
    for (int s = 0; pScore->GetStaffAt(s); ++s)
        for (int b = 0; b < pScore->GetBarCount(); ++b)
            if (CScBar* pBar = pScore->GetStaffAt(s)->GetBarAt(b))
                for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
                    for (const int kind : {ScKind::kText, ScKind::kDynamic, ScKind::kChordSymbol,
                                           ScKind::kEnding, ScKind::kRehearsalMark, ScKind::kTempo})
                        if (!pSub->IsDeleted() && pSub->IsKindOf(kind))
                            heights.push_back(QStringLiteral("%1/%2 %3 %4")
                                                  .arg(s)
                                                  .arg(b)
                                                  .arg(QString(pSub->GetKindName()))
                                                  .arg(pSub->GetPosY() - pSub->GetPlacementShiftY())
                                                  .toStdString());
    return heights;
}

} // namespace

// An edit of the bars of the imported song taken back with Undo gives back the song as it was, on the page
// too: every mark stands where it stood. The painting, which keeps texts clear of the bar numbers, once
// lifted the tempo word and "dolce" a little further at every new layout, until after the Undo they stood
// above the page.
TEST_F(UserExportTest, AnEditOfTheBarsTakenBackWithUndoLeavesEveryMarkOfTheSongWhereItWas)
{
    const struct
    {
        const char* pszEdit;
        std::function<void(VorlisWindow&, CScScore*)> edit;
    } edits[] = {
        {"delete bar 6",
         [](VorlisWindow& window, CScScore* pScore) {
             CDlgDeleteBars dialog(&window, pScore);
             dialog.DeleteBars(5, 1);
         }},
        {"three bars in every system",
         [](VorlisWindow& window, CScScore* pScore) {
             CDlgBarsPerSystem dialog(&window, pScore);
             dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_NumberBarsPerSystem"))->setValue(3);
             dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_ChangeAllSystems"))
                 ->setChecked(true);
             dialog.OnOk();
         }},
    };
    for (const auto& row : edits) {
        SCOPED_TRACE(row.pszEdit);
        Destroy();
        Build();
        CScScore* pScore = ShowOldSong(Window());
        ASSERT_NE(pScore, nullptr) << boxTexts.join(QLatin1Char('\n')).toStdString();
        pScore->SetCaretBar(pScore->GetStaffAt(0)->GetBarAt(5));
        const std::vector<std::string> heights = StoredMarkHeights(pScore);
        row.edit(Window(), pScore);
        QApplication::processEvents();
        Window().grab();
        Action("actionUndo")->trigger();
        QApplication::processEvents();
        Window().grab();
        EXPECT_EQ(pScore->GetBarCount(), 8);
        EXPECT_EQ(StoredMarkHeights(pScore), heights);
    }
}

// The view lifts texts and syllables clear of the bar numbers it draws, which keep their size on the
// screen: a syllable had no memory of its lift, so every zoom that brought the number into its way lifted it
// again, and a zoom in and out left "home" higher and the dynamic under it pushed aside.
TEST_F(UserExportTest, AZoomInAndOutLeavesEveryTextSyllableAndMarkOfTheSongWhereItWas)
{
    CScScore* pScore = ShowOldSong(Window());
    ASSERT_NE(pScore, nullptr) << boxTexts.join(QLatin1Char('\n')).toStdString();
    auto places = [&]() {
        std::vector<std::string> out;
        for (int s = 0; pScore->GetStaffAt(s); ++s)
            for (int b = 0; b < pScore->GetBarCount(); ++b)
                if (CScBar* pBar = pScore->GetStaffAt(s)->GetBarAt(b))
                    for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
                        for (const int kind : {ScKind::kText, ScKind::kDynamic, ScKind::kLyric, ScKind::kEnding,
                                               ScKind::kRehearsalMark, ScKind::kTempo})
                            if (!pSub->IsDeleted() && pSub->IsKindOf(kind))
                                out.push_back(QStringLiteral("%1/%2 %3 %4 %5")
                                                  .arg(s)
                                                  .arg(b)
                                                  .arg(QString(pSub->GetKindName()))
                                                  .arg(pSub->GetPosY())
                                                  .arg(pSub->GetPlacementShiftY())
                                                  .toStdString());
        return out;
    };
    const std::vector<std::string> before = places();
    for (const char* pszZoom : {"actionZoomIn", "actionZoomIn", "actionZoomOut", "actionZoomOut"}) {
        Action(pszZoom)->trigger();
        QApplication::processEvents();
        Window().grab();
    }
    EXPECT_EQ(places(), before);
}

// The song saved by an earlier build holds text frames three times their words (that build measured the
// room around a text in the wrong units), and a "dolce" that build lifted by its frame clear of a bar number,
// high over the second ending. Opened again, the frames are read as stored (a frame may be the user's, and
// a text wraps in it), the texts stand where they stood, and the marks around them go by their letters:
// the second ending's bracket stands at the first's height under "dolce", not over it at the page's top.
TEST_F(UserExportTest, TheSecondEndingOfAnEarlierBuildsSongStandsAtTheFirstsHeightUnderItsWord)
{
    Destroy();
    Build();
    CScScore* pScore = ShowOldSong(Window());
    ASSERT_NE(pScore, nullptr) << boxTexts.join(QLatin1Char('\n')).toStdString();
    CScStaff* pVoice = pScore->GetStaffAt(0);
    ASSERT_NE(pVoice, nullptr);
    // The bracket piece an ending draws in its own bar.
    const auto bracketIn = [](CScBar* pBar) -> CScObject* {
        for (CScObject* pSub = pBar ? pBar->GetFirstSubObject() : nullptr; pSub;
             pSub = pSub->GetNextObject()) {
            auto* pPiece = qobject_cast<CScMultiBarMsgAlias*>(pSub);
            if (pPiece && qobject_cast<CScEndingMsg*>(pPiece->GetOriginalMsg()) &&
                !pPiece->GetBoundRect().IsRectEmpty())
                return pPiece;
        }
        return nullptr;
    };
    CScObject* pFirst = bracketIn(pVoice->GetBarAt(5));
    CScObject* pSecond = bracketIn(pVoice->GetBarAt(6));
    ASSERT_TRUE(pFirst && pSecond);
    CScTextMsg* pDolce = nullptr;
    for (CScObject* pSub = pVoice->GetBarAt(6)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
        auto* pText = qobject_cast<CScTextMsg*>(pSub);
        if (pText && QString(pText->GetText()).trimmed() == QLatin1String("dolce"))
            pDolce = pText;
    }
    ASSERT_NE(pDolce, nullptr);
    // As that build stored it, but for the height: that build laid the word out 246 units tall, and a word of
    // the old layout is as tall as its line is in this machine's fonts, as a word made now would be.
    EXPECT_EQ(pDolce->GetWidth(), 342);
    EXPECT_EQ(pDolce->GetPosY(), -423);
    ASSERT_TRUE(pDolce->IsOlded());
    std::unique_ptr<CScScore> pOther = kit::MakeNewScore({QStringLiteral("Flute")}, 1);
    CScTextMsg* pMade =
        CScTextMsg::MakeTextMsg(pOther->GetPage(0), pDolce->GetLines(), pDolce->GetFontInfo(), 255);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pDolce->GetHeight(), pMade->GetHeight());
    EXPECT_NE(pDolce->GetHeight(), 246);
    const CMRect letters = pDolce->GetInkRect();
    ASSERT_FALSE(letters.IsRectEmpty());
    EXPECT_LT(letters.Height(), pDolce->GetHeight() / 2);

    EXPECT_EQ(pSecond->GetPosY(), pFirst->GetPosY());
    EXPECT_GT(pSecond->GetPosY() + pSecond->GetBoundRect().top(), pDolce->GetPosY() + letters.bottom())
        << "the bracket stands under the word";
}
