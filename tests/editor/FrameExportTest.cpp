/*
 * Runs the note list, MusicXML, MIDI and audio exports, the save commands and the hand-over to
 * another program on scores built in memory, then reads the written files back. ExportHost stands
 * in for the dialogs: a test sets its answers before a command and reads its counters and recorded
 * texts afterwards. Frame commands work on the attached score, so attaching comes first. Two small
 * MusicXML readers reduce a file to strings that can be compared. Failed writes are provoked in
 * the file system, for instance by a folder that already has the target's name.
 */
#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/services/EditorHost.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/TempFolder.h"
#include "musicxml/CMusicXML3.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

#include "foundation/io/CMFile.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/util/SettingsValue.h"

#include <QtEndian>

#include <functional>
#include <iterator>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace editortest;

namespace {

// Answers the export dialogs from a script and records the messages.
class ExportHost : public HeadlessEditorHost
{
public:
    // True means the user wants to go on correcting the bars, which stops the export. The default
    // false lets a score with incomplete bars through.
    bool AskContinueCorrection(const QString&, const QString&, const QString&) override
    {
        ++correctionQuestions;
        return continueCorrecting;
    }
    // The proposal, filter and preselected filter are recorded before the answer is given, so a
    // test can check them even when the empty answer cancels the dialog.
    QString AskExportSaveName(const QString& proposedName, const QString& filterText,
                              const QString& selectedFilter) override
    {
        proposed = proposedName;
        filter = filterText;
        selected = selectedFilter;
        return answer;
    }
    // Shares answer with the export dialog but records nothing, so proposed and filter keep what
    // the last export left there.
    QString AskSaveFileName(const QString&) override { return answer; }
    bool AskCombineDocuments() override
    {
        ++combineQuestions;
        return combine;
    }
    bool AskMidiExportWarning() override { return midiOk; }
    // A result of -1 stands for a cancelled dialog and stops the export.
    int AskMusicXmlExportOptions(int) override { return options; }
    // Informations and warnings go to separate lists because some tests check which of the two
    // boxes a text was shown in.
    void ShowExportInformation(const QString&, const QString& text) override { informations << text; }
    void ShowExportWarning(const QString& text) override { warnings << text; }
    int GetFileListCount() const override { return fileCount; }
    QString GetFirstFileLabel() const override { return firstLabel; }
    QVector<QSize> RebuildPageImageSizes() override { return imageSizes; }
    // An empty result means the user picked no font. The count tells a second request from a font
    // that was remembered.
    QString RequestSoundFont() override
    {
        ++soundFontRequests;
        return pickedSoundFont;
    }

    QString answer;
    QString proposed;
    QString filter;
    QString selected;
    bool continueCorrecting = false;
    bool combine = true;
    bool midiOk = true;
    int options = 7;
    int correctionQuestions = 0;
    int combineQuestions = 0;
    // With one file in the list the combine question does not come up, so a test that wants it has
    // to raise this number.
    int fileCount = 1;
    QString firstLabel;
    QVector<QSize> imageSizes;
    int soundFontRequests = 0;
    QString pickedSoundFont;
    QStringList informations;
    QStringList warnings;
};

// A missing file and an empty one both give an empty array. Tests that must tell them apart ask
// QFileInfo::exists as well.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The last column is a box of four numbers separated by commas, so a data row without quoted text
// splits into 5 + 4 = 9 fields.
const QByteArray kHeader =
    "Page_no,Measure_no,default_x,note_pitch,note_type,img_BoundingBox[top,left,right,bottom]";

// Gives each test its own settings store, its own folder and a scripted host. Tests therefore
// start without remembered folders and can write under fixed file names.
class FrameExportTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no export works without
        // the private store.
        ASSERT_TRUE(store.IsValid());
        EditorHost::Register(&host);
    }
    void TearDown() override
    {
        // The host is a member registered by address, so the headless one takes its place before
        // this object goes. The frame is torn down afterwards and finds the headless host.
        kit::UseHeadless<EditorHost, HeadlessEditorHost>();
        EditorTest::TearDown();
    }

    // A score of the given parts (one staff each) on one page with one system of bars, treble clefs, C major.
    std::unique_ptr<CScScore> MakeScore(int parts, int bars)
    {
        auto score = std::make_unique<CScScore>();
        // With parentheses this is a vector of parts entries, each 1, and not the two-element list
        // {parts, 1}.
        kit::BuildParts(score.get(), QVector<int>(parts, 1), bars);
        for (CScStaff* staff : kit::AllStaves(score.get()))
            for (int b = 0; b < staff->GetBarCount(); ++b)
                staff->GetBarAt(b)->SetClefType(1);
        kit::AppendSystem(kit::AppendPage(score.get()), bars);
        return score;
    }

    // Adds a chord in voice 1 and returns a pointer the bar's list also holds. Steps count
    // diatonically with seven to an octave: 35 / 7 - 1 = 4 with remainder 0 is C4, 37 is E4 and 28
    // is C3. The types used here are 1 whole, 2 half, 3 quarter and 4 eighth.
    static CScStem* AddChord(CScBar* bar, int time, const QVector<int>& steps, unsigned char type = 3)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        for (int step : steps) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            // The key comes from the step with an alteration argument of 0. A test that needs an
            // altered note sets the key again afterwards.
            head->SetMIDIKey(
                static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
        }
        // Runs once after the last head is in, so the stem is laid out for the whole chord.
        chord->UpdateStemLayout();
        return chord;
    }

    // The rows after the header.
    QList<QByteArray> Rows(const QString& path)
    {
        // The list ends without a line break, so a file with the header alone gives no rows
        // instead of one empty row. A text field containing a line break would be cut in two here,
        // which is why the quoting test reads the raw bytes.
        QList<QByteArray> lines = ReadAll(path).split('\n');
        EXPECT_FALSE(lines.isEmpty());
        // Splitting an empty array still gives one empty entry, so a missing file shows up as a
        // wrong header. The guard keeps removeFirst() away from an empty list.
        if (!lines.isEmpty()) {
            EXPECT_EQ(lines.first(), kHeader);
            lines.removeFirst();
        }
        return lines;
    }

    // The three MusicXML writers a user reaches: the menu export, the combined save and the hand-over to a
    // notation program.
    static constexpr const char* kMusicXmlWriters[] = {"MusicXML export", "combined save", "hand-over"};

    // Writes the frame's score as "<name>.xml" through writer n of kMusicXmlWriters; the file's path.
    QString WriteMusicXmlThrough(int n, const QString& baseName)
    {
        // The old file is removed first, so a writer that writes nothing cannot pass on the file
        // of an earlier round. The hand-over does the same below for its own target, which lies in
        // the export folder and not under host.answer.
        host.answer = folder.file(baseName + QStringLiteral(".xml"));
        QFile::remove(host.answer);
        // The writers take the name by reference and may change it, so they get a copy.
        QString name = baseName;
        if (n == 0) {
            frame->ExportMusicXml(name);
            return host.answer;
        }
        if (n == 1) {
            frame->ExportFile(false, name);
            return host.answer;
        }
        // The file is written before the program is started; a missing program only adds a warning.
        const QString written = CFrameView::NotationEditorExportFolder() + baseName + QStringLiteral(".xml");
        QFile::remove(written);
        frame->ExportToNotationEditor(folder.file(QStringLiteral("missing-program")), name);
        return written;
    }

    // Remembered folders and sound settings of one test never reach the next.
    kit::PrivateSettingsStore store;
    ExportHost host;
    kit::TempFolder folder;
};

// Two bars without notes or rests give no rows. Comparing the whole file with the header also
// catches a line break after it.
TEST_F(FrameExportTest, AnEmptyScoreWritesTheHeaderAloneWithoutALineBreak)
{
    auto score = MakeScore(1, 2);
    const QString path = folder.file(QStringLiteral("empty.csv"));
    ASSERT_TRUE(CFrameView::ExportNoteList(path, score.get()));
    EXPECT_EQ(ReadAll(path), kHeader);
}

TEST_F(FrameExportTest, AQuarterMiddleCOnTheFirstPageAndBarIsListedWithItsPitchAndValue)
{
    auto score = MakeScore(1, 2);
    CScBar* bar = score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0);
    CScStem* chord = AddChord(bar, 0, {35});
    const QString path = folder.file(QStringLiteral("c.csv"));
    ASSERT_TRUE(CFrameView::ExportNoteList(path, score.get()));
    const QList<QByteArray> rows = Rows(path);
    ASSERT_EQ(rows.size(), 1);
    // Splitting at the commas cuts the box too. Fields 5 to 8 are top, left, right and bottom,
    // with the opening bracket stuck to the first and the closing one to the last, so mid(1) and
    // chopped(1) strip them before toInt().
    const QList<QByteArray> fields = rows[0].split(',');
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], "1");
    // The x column holds the chord's position, not that of the single head, so the heads of one
    // chord share it.
    EXPECT_EQ(fields[2].toInt(), chord->GetPosX());
    EXPECT_EQ(fields[3], "C4");
    EXPECT_EQ(fields[4], "quarter");
    EXPECT_TRUE(fields[5].startsWith('['));
    EXPECT_TRUE(fields[8].endsWith(']'));
    // The head's box lies on the page: top above bottom, left before right.
    EXPECT_LT(fields[5].mid(1).toInt(), fields[8].chopped(1).toInt());
    EXPECT_LT(fields[6].toInt(), fields[7].toInt());
}

TEST_F(FrameExportTest, HeadsOfAChordRestsAndPartsComeInScoreOrder)
{
    auto score = MakeScore(2, 2);
    CScBar* first = score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0);
    CScBar* second = score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(1);
    CScBar* lower = score->GetPartList()->GetPartAt(1)->GetStaffAt(0)->GetBarAt(0);
    CScStem* chord = AddChord(first, 0, {35, 37, 39}, 4);
    auto* rest = new CScRest(second);
    rest->SetNoteDuration(2, 0);
    rest->SetVoice(1);
    second->AddSubObject(rest);
    AddChord(lower, 0, {28}, 1);
    const QString path = folder.file(QStringLiteral("order.csv"));
    ASSERT_TRUE(CFrameView::ExportNoteList(path, score.get()));
    const QList<QByteArray> rows = Rows(path);
    // Three heads, one rest and the note of the second part make five rows.
    ASSERT_EQ(rows.size(), 5);
    const QByteArray x = QByteArray::number(chord->GetPosX());
    // One row a head, in the chord's own head order.
    ASSERT_EQ(chord->GetNoteHeadCount(), 3);
    // The names are read from the chord in its own order, so the test does not fix whether the
    // lowest head comes first.
    QByteArrayList pitches;
    for (int i = 0; i < 3; ++i) {
        const int diat = chord->GetNoteHead(i)->GetDiat();
        pitches << (diat == 35 ? "C4" : diat == 37 ? "E4" : "G4");
    }
    // Steps other than 35 and 37 are named G4 above. This check makes sure the first and last
    // heads really differ, so the prefixes below compare different pitches.
    EXPECT_NE(pitches[0], pitches[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rows[i].startsWith("1,1," + x + ',' + pitches[i] + ",eighth,[")) << rows[i].constData();
    EXPECT_TRUE(rows[3].startsWith("1,2,")) << rows[3].constData();
    EXPECT_TRUE(rows[3].contains(",R,half,[")) << rows[3].constData();
    // The second part follows all rows of the first.
    EXPECT_TRUE(rows[4].startsWith("1,1,")) << rows[4].constData();
    // Step 28 is C3, since 28 / 7 - 1 = 3. The row starts again at page 1 and bar 1 because the
    // list runs part by part and not bar by bar.
    EXPECT_TRUE(rows[4].contains(",C3,whole,[")) << rows[4].constData();
}

TEST_F(FrameExportTest, BoxesAreScaledToThePageImage)
{
    auto score = MakeScore(1, 1);
    AddChord(score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0), 0, {35});
    CScPage* page = score->GetPage(0);
    const QString plain = folder.file(QStringLiteral("plain.csv"));
    const QString scaled = folder.file(QStringLiteral("scaled.csv"));
    // An image size of 0 by 0 leaves the box in page units, which gives the numbers to scale from.
    ASSERT_TRUE(CFrameView::ExportNoteList(plain, score.get(), {QSize(0, 0)}));
    // An image twice the page's size in both directions doubles every edge.
    ASSERT_TRUE(CFrameView::ExportNoteList(scaled, score.get(),
                                           {QSize(page->GetWidth() * 2, page->GetHeight() * 2)}));
    const QList<QByteArray> a = Rows(plain)[0].split(',');
    const QList<QByteArray> b = Rows(scaled)[0].split(',');
    ASSERT_EQ(a.size(), 9);
    ASSERT_EQ(b.size(), 9);
    EXPECT_EQ(b[5].mid(1).toInt(), 2 * a[5].mid(1).toInt());
    EXPECT_EQ(b[6].toInt(), 2 * a[6].toInt());
    EXPECT_EQ(b[7].toInt(), 2 * a[7].toInt());
    EXPECT_EQ(b[8].chopped(1).toInt(), 2 * a[8].chopped(1).toInt());
    // Twice zero is zero, so a left edge at 0 would make the comparison of field 6 prove nothing.
    EXPECT_NE(a[6].toInt(), 0);
}

TEST_F(FrameExportTest, BoxesStandWhereTheirBarsStandOnThePage)
{
    // One page of two systems of one bar each, the same note in both bars.
    auto score = std::make_unique<CScScore>();
    kit::BuildParts(score.get(), {1}, 2);
    CScStaff* staff = score->GetPartList()->GetPartAt(0)->GetStaffAt(0);
    for (int b = 0; b < 2; ++b)
        staff->GetBarAt(b)->SetClefType(1);
    CScPage* page = kit::AppendPage(score.get());
    kit::AppendSystem(page, 1);
    CScSystem* second = kit::AppendSystem(page, 1);
    // The second system has to start at bar 1. Where appending did not number it so, the number is
    // set and the bars are assigned again, or both systems could show the same bar.
    if (second->GetFirstBarNo() != 1) {
        second->SetFirstBarNo(1, true, false);
        second->UpdateStaffBars(true, true);
    }
    ASSERT_EQ(page->GetSystemCount(), 2);
    // The two chords are alike in time, step and type, so their place inside the bar cancels out
    // in the differences below and the bar origins alone remain.
    for (int b = 0; b < 2; ++b)
        AddChord(staff->GetBarAt(b), 0, {35});
    const CMPoint first = CScPage::GetBarOriginOnPage(staff->GetBarAt(0));
    const CMPoint next = CScPage::GetBarOriginOnPage(staff->GetBarAt(1));
    // If both systems stood at the same height, the differences would be 0 and a box written
    // without its bar's origin would pass.
    ASSERT_GT(next.y(), first.y()) << "the fixture's second system is not below the first";

    const QString path = folder.file(QStringLiteral("systems.csv"));
    ASSERT_TRUE(CFrameView::ExportNoteList(path, score.get(), {QSize(0, 0)}));
    const QList<QByteArray> rows = Rows(path);
    ASSERT_EQ(rows.size(), 2);
    const QList<QByteArray> a = rows[0].split(',');
    const QList<QByteArray> b = rows[1].split(',');
    ASSERT_EQ(a.size(), 9);
    ASSERT_EQ(b.size(), 9);
    // The second note's box lies as far below and beside the first as its bar does.
    EXPECT_EQ(b[5].mid(1).toInt() - a[5].mid(1).toInt(), next.y() - first.y());
    EXPECT_EQ(b[8].chopped(1).toInt() - a[8].chopped(1).toInt(), next.y() - first.y());
    // Both systems may begin at the same x, in which case this difference is 0. The vertical
    // checks carry the proof.
    EXPECT_EQ(b[6].toInt() - a[6].toInt(), next.x() - first.x());
}

TEST_F(FrameExportTest, ATextWithACommaQuoteOrLineBreakIsQuoted)
{
    // A field with a comma, a quote or a line break is put in quotes and its inner quotes are
    // doubled: the "big" tune becomes "the ""big"" tune". Other texts stay bare. Text is written
    // as UTF-8. The last literal is split because the e would otherwise be read as another hex
    // digit of the escape before it.
    const struct
    {
        QString text;
        QByteArray field;
    } cases[] = {
        {QStringLiteral("Allegro"), "Allegro"},
        {QStringLiteral("Allegro, ma non troppo"), "\"Allegro, ma non troppo\""},
        {QStringLiteral("the \"big\" tune"), "\"the \"\"big\"\" tune\""},
        {QStringLiteral("two\nlines"), "\"two\nlines\""},
        {QStringLiteral("Straße"), "Stra\xc3\x9f"
                                   "e"},
    };
    for (const auto& c : cases) {
        auto score = MakeScore(1, 1);
        CScBar* bar = score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0);
        auto* text = new CScTextMsg(bar);
        text->SetText(CMString(c.text));
        bar->AddSubObject(text);
        const QString path = folder.file(QStringLiteral("text.csv"));
        ASSERT_TRUE(CFrameView::ExportNoteList(path, score.get()));
        const QByteArray bytes = ReadAll(path);
        // The commas on both sides belong to the pattern, so an extra or missing quote around the
        // field makes the search fail.
        EXPECT_TRUE(bytes.contains("," + c.field + ",text,[")) << bytes.constData();
    }
}

TEST_F(FrameExportTest, ARowLongerThanAnyBufferIsWrittenWhole)
{
    auto score = MakeScore(1, 1);
    CScBar* bar = score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0);
    auto* text = new CScTextMsg(bar);
    // The row has to hold all 5000 characters followed directly by the next column, so a row cut
    // short fails even if it starts correctly.
    const QString longText(5000, QLatin1Char('x'));
    text->SetText(CMString(longText));
    bar->AddSubObject(text);
    const QString path = folder.file(QStringLiteral("long.csv"));
    ASSERT_TRUE(CFrameView::ExportNoteList(path, score.get()));
    EXPECT_TRUE(ReadAll(path).contains("," + longText.toLatin1() + ",text,["));
}

TEST_F(FrameExportTest, StepNamesFollowTheKeyAndTheShownAccidental)
{
    auto score = MakeScore(1, 1);
    CScBar* bar = score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0);
    // Written step, sounding key, key signature (kind, count), clef: the expected name.
    const struct
    {
        int diat;
        int key;
        unsigned char keyKind;
        unsigned char keyCount;
        int clef;
        bool shown;
        const char* name;
    } cases[] = {
        {35, 60, 0, 0, 1, false, "C4"},
        {34, 60, 0, 0, 1, true, "B3"},   // B sharp on the C key: one octave lower than the key says
        {36, 61, 2, 5, 1, false, "D4"},  // D flat of the key signature, in the flat table
        {35, 61, 0, 0, 1, true, "C4"},   // C sharp: the accidental itself is not written
        {35, 61, 1, 2, 1, false, "C4"},  // C sharp of the key signature, in the sharp table
        {38, 64, 0, 0, 1, true, "F4"},   // F flat shown: the letter of the written step
        {36, 60, 0, 0, 1, true, "D4"},   // D double flat on the C key
        {40, 71, 0, 0, 1, true, "A4"},   // A double sharp on the B key
        {42, 72, 0, 0, 13, false, "C5"}, // percussion clef: the staff position counts
    };
    // The letter is that of the written step, and the octave follows the step where the key has
    // crossed a C. For step 34 with key 60, key 60 alone is C4 (60 / 12 - 1 = 4), but the written
    // B belongs to the octave below, so the name is B3.
    for (const auto& c : cases) {
        bar->SetKeySign(c.keyKind, c.keyCount);
        CScStem* chord = AddChord(bar, 0, {c.diat});
        CScNoteHead* head = chord->GetNoteHead(0);
        // Replaces the key AddChord worked out, so step and key can differ by the accidental the
        // case is about.
        head->SetMIDIKey(static_cast<unsigned char>(c.key));
        head->SetVarietyShow(c.shown);
        const QString name =
            CFrameView::GetNoteStepName(bar, head, c.clef) + CFrameView::GetNoteOctave(bar, head, c.clef);
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.diat << " " << c.key;
        // The bar serves all cases, so the chord is taken away before the next one is added under
        // another key signature.
        chord->Delete(false);
    }
}

TEST_F(FrameExportTest, ANoteListPathOutsideLatin1IsWrittenUnderItsOwnName)
{
    auto score = MakeScore(1, 1);
    const QString path = folder.file(QStringLiteral("Noten \u00fc\u0436\u266b.csv"));
    ASSERT_TRUE(CFrameView::ExportNoteList(path, score.get()));
    EXPECT_EQ(ReadAll(path), kHeader);
    // The folder must hold one file under exactly this name. That rules out a replaced character
    // as well as a second file left by the writer.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

TEST_F(FrameExportTest, TheNoteListOfAnUnwritablePathIsRefusedAndTheOldFileStays)
{
    auto score = MakeScore(1, 1);
    // A folder of that name cannot be replaced by the list.
    const QString path = folder.file(QStringLiteral("taken.csv"));
    // Creates the folder and a child in it. A file cannot be renamed over a folder, and the child
    // shows afterwards that the folder was not emptied either.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    EXPECT_FALSE(CFrameView::ExportNoteList(path, score.get()));
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
}

// ---- the combined save

TEST_F(FrameExportTest, TheCombinedSaveWritesByTheChosenExtension)
{
    auto score = MakeScore(1, 2);
    AddChord(score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0), 0, {35});
    Attach(score.get());
    // The extension decides, whatever its case: Mid writes MIDI. A csv name writes the note list
    // although the filter does not offer it, and an unknown extension writes nothing.
    const struct
    {
        const char* name;
        QByteArray start;
    } cases[] = {
        {"song.Mid", "MThd"},
        {"song.csv", kHeader},
        {"song.xml", "<?xml"},
        {"song.txt", QByteArray()},
    };
    CScEdit* edit = score->GetEdit();
    ASSERT_NE(edit, nullptr);
    for (const auto& c : cases) {
        host.answer = folder.file(QString::fromLatin1(c.name));
        // A symbol being placed ends with the save, whatever was written.
        edit->ResumeEdit();
        // Without this check a score that was not placing anything would make the check after the
        // save pass for no reason.
        ASSERT_TRUE(edit->IsEditStatus());
        QString name;
        frame->ExportFile(false, name);
        EXPECT_FALSE(edit->IsEditStatus()) << c.name;
        EXPECT_EQ(host.selected, QStringLiteral("Music XML file (*.musicxml *.xml)"));
        EXPECT_EQ(host.filter, QStringLiteral("Music XML file (*.musicxml *.xml);;MIDI file (*.mid)"));
        if (c.start.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(host.answer)) << c.name;
        else
            EXPECT_TRUE(ReadAll(host.answer).startsWith(c.start)) << c.name;
    }
    // The txt case counts here too: an extension without a writer is passed over without a
    // message.
    EXPECT_TRUE(host.warnings.isEmpty());
    // Only a file list of more than one page asks to combine.
    EXPECT_EQ(host.combineQuestions, 0);
}

TEST_F(FrameExportTest, TheCombinedSaveWritesMusicXmlThatReadsBack)
{
    auto score = MakeScore(1, 2);
    AddChord(score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0), 0, {35});
    Attach(score.get());
    host.answer = folder.file(QStringLiteral("back.xml"));
    QString name;
    frame->ExportFile(false, name);
    CScScore read;
    bool ok = false;
    // Reads into a separate score, so the result cannot come from the one that was attached and
    // written.
    frame->ImportMusicXml(host.answer, &read, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read.GetBarCount(), 2);
    // A missing file or score reads nothing and says so.
    CScScore other;
    // The flag is set to true before each failing call, so the false afterwards must have been
    // written by the import.
    ok = true;
    frame->ImportMusicXml(folder.file(QStringLiteral("missing.xml")), &other, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(other.GetBarCount(), 0);
    ok = true;
    frame->ImportMusicXml(host.answer, nullptr, &ok);
    EXPECT_FALSE(ok);
}

// The syllabic and text of every lyric of a MusicXML file, in the order they are written.
QStringList LyricsOfFile(const QString& path)
{
    QStringList lyrics;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lyrics;
    QXmlStreamReader xml(&file);
    // In a lyric the syllabic comes before its text, so the last one read belongs to the next
    // text. It is not cleared in between: a text without a syllabic would show the previous one.
    QString syllabic;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("syllabic"))
            syllabic = xml.readElementText();
        else if (xml.name() == QLatin1String("text"))
            lyrics << syllabic + QLatin1Char(':') + xml.readElementText();
    }
    return lyrics;
}

// Three writers and four dashes give twelve exports, each from a freshly imported score because
// the hyphen is changed in place.
TEST_F(FrameExportTest, EveryMusicXmlWriterJoinsSyllablesOverAHyphenOfAnyDash)
{
    // "ba - by" on two quarters, the hyphen between them written as the page or the keyboard gave it.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
        "<part-name>V</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
        "<divisions>1</divisions><time><beats>2</beats><beat-type>4</beat-type></time></attributes>"
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type>"
        "<lyric number=\"1\"><syllabic>begin</syllabic><text>ba</text></lyric></note>"
        "<note><pitch><step>D</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type>"
        "<lyric number=\"1\"><syllabic>end</syllabic><text>by</text></lyric></note>"
        "</measure></part></score-partwise>";
    const QString source = folder.file(QStringLiteral("baby.musicxml"));
    {
        // The file is closed at the end of this block, so its bytes are on disk before the import
        // opens it.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }
    // En dash, fullwidth hyphen-minus, hyphen and minus sign. None of them is the ASCII hyphen the
    // importer creates.
    const char16_t dashes[] = {0x2013, 0xFF0D, 0x2010, 0x2212};
    for (int n = 0; n < int(std::size(kMusicXmlWriters)); ++n) {
        const char* writer = kMusicXmlWriters[n];
        for (const char16_t dash : dashes) {
            const std::string what = std::string(writer) + ", U+" + QString::number(dash, 16).toStdString();
            auto score = std::make_unique<CScScore>();
            bool read = false;
            frame->ImportMusicXml(source, score.get(), &read);
            ASSERT_TRUE(read) << what;
            CScLyricMsg* hyphen = nullptr;
            CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
            // The importer puts the hyphen between begin and end into the bar as a lyric of its
            // own. The loop finds it by its text among the other lyrics.
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
                if (auto* lyric = qobject_cast<CScLyricMsg*>(sub);
                    lyric && lyric->GetText() == QLatin1String("-"))
                    hyphen = lyric;
            ASSERT_NE(hyphen, nullptr) << what;
            hyphen->SetText(QString(QChar(dash)));
            Attach(score.get());
            const QString written = WriteMusicXmlThrough(n, QStringLiteral("baby-out"));
            // The dash must not come out as a lyric. It has to survive only as the begin and end
            // marks of the two syllables.
            EXPECT_EQ(LyricsOfFile(written).join(QLatin1Char(' ')).toStdString(), "begin:ba end:by") << what;
            // score is destroyed at the end of this round, so the frame gives it up first.
            frame->DeleteDocument();
        }
    }
}

// Every harmony of a MusicXML file as "measure:beat:root", its beat in quarters from the measure's start:
// where the notes before it end, moved on by its offset.
QStringList HarmoniesOfFile(const QString& path)
{
    // Keeps a running time in divisions and turns it into quarters when a harmony is met. Every
    // branch has to read its element to the end: readNextStartElement() returns false at a closing
    // tag, so an element left half read would end the enclosing loop too early.
    QStringList harmonies;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return harmonies;
    QXmlStreamReader xml(&file);
    QString measure;
    long long time = 0;
    long long last = 0; // the duration of the last note, which a chord member does not add again
    long long divisions = 1;
    // Goes down without skipping, so it passes through the root and the part list until the first
    // part opens. A false result is just a closing tag on the way, so the end of the input is
    // tested separately. Later parts are not read.
    while (!xml.readNextStartElement() || xml.name() != QLatin1String("part")) {
        if (xml.atEnd())
            return harmonies;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("measure")) {
            xml.skipCurrentElement();
            continue;
        }
        measure = xml.attributes().value(QLatin1String("number")).toString();
        // Notes count from the start of their measure, so the time begins again here. The
        // divisions stay, because a measure need not repeat them.
        time = 0;
        while (xml.readNextStartElement()) {
            const QStringRef kind = xml.name();
            if (kind == QLatin1String("attributes")) {
                // Divisions below 1, which is also what an unreadable number gives, are raised to
                // 1 so that the division further down has a valid divisor.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("divisions"))
                        divisions = std::max(1LL, xml.readElementText().toLongLong());
                    else
                        xml.skipCurrentElement();
                }
            } else if (kind == QLatin1String("note")) {
                bool chord = false;
                long long duration = 0;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("chord")) {
                        chord = true;
                        xml.skipCurrentElement();
                    } else if (xml.name() == QLatin1String("duration")) {
                        duration = xml.readElementText().toLongLong();
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                // A chord member starts together with the note before it. With two heads of
                // duration 2 the time goes from 0 to 2, back to 0 and again to 2, so the chord
                // counts once.
                if (chord)
                    time -= last;
                time += duration;
                last = duration;
            } else if (kind == QLatin1String("backup") || kind == QLatin1String("forward")) {
                const bool back = kind == QLatin1String("backup");
                long long duration = 0;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("duration"))
                        duration = xml.readElementText().toLongLong();
                    else
                        xml.skipCurrentElement();
                }
                // Backup returns to an earlier time for another voice and forward leaves a gap.
                // Neither changes last, since that belongs to notes.
                time += back ? -duration : duration;
            } else if (kind == QLatin1String("harmony")) {
                QString root;
                long long offset = 0;
                while (xml.readNextStartElement()) {
                    // The root step lies one level deeper, so an inner loop reads the root to its
                    // end. Alterations and the kind are skipped and do not appear in the result.
                    if (xml.name() == QLatin1String("root")) {
                        while (xml.readNextStartElement()) {
                            if (xml.name() == QLatin1String("root-step"))
                                root = xml.readElementText();
                            else
                                xml.skipCurrentElement();
                        }
                    } else if (xml.name() == QLatin1String("offset")) {
                        offset = xml.readElementText().toLongLong();
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                // For the F in measure 1 the time is 0 and the offset 2, so 2 / 2 divisions gives
                // 1:1:F. For the D in measure 3 it is (4 + 2) / 2 = 3. Whole beats are printed
                // without decimals.
                harmonies << QStringLiteral("%1:%2:%3")
                                 .arg(measure)
                                 .arg(static_cast<double>(time + offset) / static_cast<double>(divisions))
                                 .arg(root);
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    return harmonies;
}

TEST_F(FrameExportTest, EveryMusicXmlWriterKeepsAChordSymbolAtItsOwnTime)
{
    // Quarters of two divisions each. A chord symbol on the second beat of a half note and on the fourth
    // beat, in a half rest: neither has a note starting under it. Others stand on the rests after a quarter
    // and after a half, and one on a note of its own.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
        "<part-name>V</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
        "<divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
        "<line>2</line></clef></attributes>"
        "<harmony><root><root-step>C</root-step></root><kind>major</kind></harmony>"
        "<harmony><root><root-step>F</root-step></root><kind>major</kind><offset>2</offset></harmony>"
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>half</type></note>"
        "<note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration><type>half</type></note>"
        "</measure><measure number=\"2\">"
        "<note><pitch><step>D</step><octave>4</octave></pitch>"
        "<duration>2</duration><type>quarter</type></note>"
        "<harmony><root><root-step>G</root-step></root><kind>major</kind></harmony>"
        "<note><rest/><duration>2</duration><type>quarter</type></note>"
        "<note><pitch><step>G</step><octave>4</octave></pitch>"
        "<duration>2</duration><type>quarter</type></note>"
        "<note><pitch><step>A</step><octave>4</octave></pitch>"
        "<duration>2</duration><type>quarter</type></note>"
        "</measure><measure number=\"3\">"
        "<note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration><type>half</type></note>"
        "<harmony><root><root-step>A</root-step></root><kind>minor</kind></harmony>"
        "<harmony><root><root-step>D</root-step></root><kind>minor</kind><offset>2</offset></harmony>"
        "<note><rest/><duration>4</duration><type>half</type></note>"
        "</measure></part></score-partwise>";
    const QString source = folder.file(QStringLiteral("changes.musicxml"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }
    // The G follows a quarter, so it stands at beat 1. The A follows a half note, so it stands at
    // beat 2, and the D has an offset of one quarter from there.
    const QStringList expected = {QStringLiteral("1:0:C"), QStringLiteral("1:1:F"), QStringLiteral("2:1:G"),
                                  QStringLiteral("3:2:A"), QStringLiteral("3:3:D")};
    // Checks the reader on the known source first, so a later difference is down to the import or
    // the writer and not to the reading.
    ASSERT_EQ(HarmoniesOfFile(source).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
    for (int n = 0; n < int(std::size(kMusicXmlWriters)); ++n) {
        const char* writer = kMusicXmlWriters[n];
        auto score = std::make_unique<CScScore>();
        bool read = false;
        frame->ImportMusicXml(source, score.get(), &read);
        ASSERT_TRUE(read) << writer;
        Attach(score.get());
        // Lists the symbols' times in bar order. The score is captured by reference, so the second
        // call after the export sees whatever the writer did to it.
        const auto symbolTimes = [&score] {
            std::vector<int> times;
            for (int b = 0; b < score->GetStaffAt(0)->GetBarCount(); ++b)
                for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(b)->GetFirstSubObject(); sub;
                     sub = sub->GetNextObject())
                    if (sub->IsKindOf(ScKind::kChordSymbol))
                        times.push_back(sub->GetTimePosition());
            return times;
        };
        const std::vector<int> times = symbolTimes();
        ASSERT_EQ(times.size(), 5u) << writer;
        // Clears what importing and attaching may have set, so the flag after the export tells of
        // the export alone.
        score->SetModified(false);
        const QString written = WriteMusicXmlThrough(n, QStringLiteral("changes-out"));
        EXPECT_EQ(HarmoniesOfFile(written).join(QLatin1Char(' ')).toStdString(),
                  expected.join(QLatin1Char(' ')).toStdString())
            << writer;
        // Writing a file is no edit: the symbols keep their times and the project has nothing new to save.
        EXPECT_EQ(symbolTimes(), times) << writer;
        EXPECT_FALSE(score->IsModified()) << writer;
        frame->DeleteDocument();
    }
}

// Stops the same save twice, first at the combine question and then at the correction question,
// with an attached score that could otherwise be written.
TEST_F(FrameExportTest, RefusedOrCancelledCombinedSavesWriteNothing)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    const QString path = folder.file(QStringLiteral("song.mid"));
    host.answer = path;
    // Two pages in the file list and the combine question cancelled.
    host.fileCount = 2;
    host.combine = false;
    QString name;
    frame->ExportFile(false, name);
    EXPECT_EQ(host.combineQuestions, 1);
    EXPECT_FALSE(QFileInfo::exists(path));
    // The user goes on correcting the bars with wrong note counts.
    host.combine = true;
    host.continueCorrecting = true;
    // A first bar of one quarter.
    AddChord(score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0), 0, {35});
    frame->ExportFile(false, name);
    // The count covers both saves. The first one ended at the combine question and did not get as
    // far as asking about the bars.
    EXPECT_EQ(host.correctionQuestions, 1);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(FrameExportTest, AFailedWriteIsReportedAndTheOldFileStays)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    for (const char* name : {"taken.mid", "taken.xml", "taken.csv"}) {
        // Cleared for each name, so the size of 1 means one warning per failed file and not a
        // running total.
        host.warnings.clear();
        host.answer = folder.file(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(host.answer + QStringLiteral("/inside")));
        QString current;
        frame->ExportFile(false, current);
        EXPECT_EQ(host.warnings.size(), 1) << name;
        EXPECT_TRUE(QFileInfo(host.answer + QStringLiteral("/inside")).isDir()) << name;
    }
    // The list was cleared in each round, so this text is the one shown for the csv file.
    EXPECT_EQ(host.warnings.last(), QStringLiteral("Unable to save file"));
}

// ---- MusicXML and MIDI exports

TEST_F(FrameExportTest, DefaultNamesComeFromTheRememberedFolderAndTheFirstLabel)
{
    // The last extension alone is replaced, so a.b.tif becomes a.b.mid. Without a label the folder
    // itself is proposed with no extension, and without a folder the current one is used.
    const struct
    {
        QString folder;
        QString label;
        QString extension;
        QString expected;
    } cases[] = {
        {QStringLiteral("/music"), QStringLiteral("page1.png"), QStringLiteral(".xml"),
         QStringLiteral("/music/page1.xml")},
        {QStringLiteral("/music"), QStringLiteral("page"), QStringLiteral(".xml"),
         QStringLiteral("/music/page.xml")},
        {QStringLiteral("/music"), QStringLiteral("a.b.tif"), QStringLiteral(".mid"),
         QStringLiteral("/music/a.b.mid")},
        {QStringLiteral("/music"), QString(), QStringLiteral(".mid"), QStringLiteral("/music")},
        {QString(), QString(), QStringLiteral(".xml"), QDir::currentPath()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFrameView::DefaultExportName(c.folder, c.label, c.extension), c.expected)
            << c.label.toStdString();
}

TEST_F(FrameExportTest, TheMusicXmlExportProposesTheLabelAndRemembersTheFolder)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    {
        // The block destroys the settings object before the export, so the value is handed over
        // before the frame reads it.
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        settings.setValue(QStringLiteral("savedXmlPath"), folder.path());
    }
    host.firstLabel = QStringLiteral("scan.png");
    // The answer lies in another folder than the remembered one, so a folder that was not updated
    // would be noticed.
    QDir().mkpath(folder.file(QStringLiteral("out")));
    host.answer = folder.file(QStringLiteral("out/song.xml"));
    QString name;
    frame->ExportMusicXml(name);
    // The proposal joins the old folder with the label, whose png ending gives way to musicxml.
    // The answer may still end in xml.
    EXPECT_EQ(host.proposed, folder.path() + QStringLiteral("/scan.musicxml"));
    EXPECT_EQ(host.filter, QStringLiteral("Music XML file (*.musicxml *.xml)"));
    EXPECT_TRUE(ReadAll(host.answer).startsWith("<?xml"));
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    // The folder of the chosen file is stored and not the file's own path, which is what the next
    // proposal needs.
    EXPECT_EQ(settings.value(QStringLiteral("savedXmlPath")).toString(), folder.file(QStringLiteral("out")));
}

// A score written from nothing has no page read from a file: its exports are proposed under its title, whole
// and without the characters a file name cannot hold, and a score without a title names only the folder.
TEST_F(FrameExportTest, TheExportsOfAScoreWithoutPagesProposeItsTitle)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        settings.setValue(QStringLiteral("savedXmlPath"), folder.path());
        settings.setValue(QStringLiteral("savedMidiPath"), folder.path());
    }
    host.firstLabel.clear();
    // With an empty answer each dialog records its proposal and is then cancelled. No file is
    // written and the remembered folders stay the same for all cases.
    host.answer.clear();
    ASSERT_NE(score->GetHeadInfo(), nullptr);
    const struct
    {
        const char* title;
        const char* name; // empty: the folder alone
    } cases[] = {
        {"Spring Song", "/Spring Song"},
        {"Op. 3: Lied/Song?", "/Op. 3 LiedSong"},
        {"", ""},
    };
    // From the second title the colon, the slash and the question mark go, which leaves Op. 3
    // LiedSong. The dot stays and what follows it is not taken for an extension.
    for (const auto& c : cases) {
        score->GetHeadInfo()->SetTitle(QString::fromLatin1(c.title));
        QString name;
        frame->ExportMusicXml(name);
        const QString stem = folder.path() + QLatin1String(c.name);
        // An empty expected name means that no extension is added either, so the dialog opens on
        // the bare folder.
        EXPECT_EQ(host.proposed, *c.name ? stem + QStringLiteral(".musicxml") : folder.path()) << c.title;
        frame->ExportMidi(name);
        EXPECT_EQ(host.proposed, *c.name ? stem + QStringLiteral(".mid") : folder.path()) << c.title;
    }
}

// Covers the three early exits in turn: no document, a score without bars and cancelled options.
// The first two are explained to the user, and a cancel ends the export before a file is made.
TEST_F(FrameExportTest, TheMusicXmlExportExplainsWhatIsMissingAndStopsWhenCancelled)
{
    QString name;
    // No document at all.
    frame->DeleteDocument();
    frame->ExportMusicXml(name);
    ASSERT_EQ(host.informations.size(), 1);
    EXPECT_EQ(host.informations[0], QStringLiteral("Switch to Score View to export MusicXML."));
    // A score without bars.
    auto empty = std::make_unique<CScScore>();
    Attach(empty.get());
    frame->ExportMusicXml(name);
    ASSERT_EQ(host.informations.size(), 2);
    EXPECT_EQ(host.informations[1], QStringLiteral("There is no recognized score to export yet."));
    // A cancelled options dialog writes nothing.
    auto score = MakeScore(1, 2);
    Attach(score.get());
    host.answer = folder.file(QStringLiteral("cancelled.xml"));
    // The score and the file name are both usable here, so the options are the one thing that can
    // stop the export.
    host.options = -1;
    frame->ExportMusicXml(name);
    EXPECT_FALSE(QFileInfo::exists(host.answer));
}

// The pages of one file (a PDF, a notation project's pages) are one document: only pages from several
// files are asked about, and a cancel there writes nothing.
TEST_F(FrameExportTest, TheMusicXmlExportAsksToCombineOnlyThePagesOfSeveralFiles)
{
    // The score has two pages in every case. The question still depends on the number of files, so
    // cases 0 and 1 are written without it.
    auto score = MakePagedScore(2);
    Attach(score.get());
    struct Case
    {
        int nFiles;
        int nQuestions;
        bool bWritten; // the question, where asked, is cancelled
    } cases[] = {{0, 0, true}, {1, 0, true}, {2, 1, false}, {3, 1, false}};
    int k = 0;
    for (const Case& c : cases) {
        host.fileCount = c.nFiles;
        host.combine = false;
        host.combineQuestions = 0;
        // A new name for each case keeps a file written earlier from satisfying the check.
        host.answer = folder.file(QStringLiteral("two%1.xml").arg(k++));
        QString name;
        frame->ExportMusicXml(name);
        EXPECT_EQ(host.combineQuestions, c.nQuestions) << c.nFiles;
        EXPECT_EQ(QFileInfo::exists(host.answer), c.bWritten) << c.nFiles;
    }
}

TEST_F(FrameExportTest, TheMidiExportWritesAfterItsWarningAndRemembersOnlyASuccess)
{
    auto score = MakeScore(1, 2);
    AddChord(score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(0), 0, {35});
    Attach(score.get());
    QString name;
    // The warning declined: nothing is written.
    host.midiOk = false;
    // Each of the three attempts has its own file name, so a file can be traced to the one attempt
    // that wrote it.
    host.answer = folder.file(QStringLiteral("declined.mid"));
    frame->ExportMidi(name);
    EXPECT_FALSE(QFileInfo::exists(host.answer));
    // A failed write is reported and not remembered.
    host.midiOk = true;
    host.answer = folder.file(QStringLiteral("taken.mid"));
    ASSERT_TRUE(QDir().mkpath(host.answer + QStringLiteral("/inside")));
    frame->ExportMidi(name);
    ASSERT_EQ(host.warnings.size(), 1);
    EXPECT_EQ(host.warnings[0], QString(LoadTableString(5, 5)));
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    // The declined export and the failed one both come before this check, so neither has stored a
    // folder.
    EXPECT_FALSE(settings.contains(QStringLiteral("savedMidiPath")));
    // A written file is remembered.
    host.answer = folder.file(QStringLiteral("song.mid"));
    frame->ExportMidi(name);
    EXPECT_TRUE(ReadAll(host.answer).startsWith("MThd"));
    // The settings object from above is used again. QSettings objects for the same application
    // share their values within a process, so it sees what the export stored.
    EXPECT_EQ(settings.value(QStringLiteral("savedMidiPath")).toString(), folder.path());
}

TEST_F(FrameExportTest, TheMidiExportWritesTheWholeScoreWhateverIsSelected)
{
    auto score = MakeScore(2, 3);
    // Bar b gets step 35 + b, so the bars hold C4, D4 and E4. Leaving out a bar or a staff would
    // therefore change the bytes of the file.
    for (CScStaff* staff : kit::AllStaves(score.get()))
        for (int b = 0; b < 3; ++b)
            AddChord(staff->GetBarAt(b), 0, {35 + b});
    CScStaff* first = score->GetPartList()->GetPartAt(0)->GetStaffAt(0);
    CScScore* shown = score.get();
    Attach(score.get());
    QString name;
    host.answer = folder.file(QStringLiteral("whole.mid"));
    frame->ExportMidi(name);
    const QByteArray whole = ReadAll(host.answer);
    // An empty file would compare equal to another empty file, so the reference must be a real
    // MIDI file before it is used.
    ASSERT_TRUE(whole.startsWith("MThd"));
    // One bar of one staff selected, as a click on the bar gives it, and a selection of two bars: the file
    // still holds every bar of every staff, and the selection stays for the play.
    const struct
    {
        int nFirstBar;
        int nLastBar;
    } cases[] = {{1, 1}, {0, 1}};
    for (const auto& c : cases) {
        // Selects part of the first staff: bar 1 alone, then bars 0 to 1. The second staff is in
        // neither selection, so it would be missing if the export followed the selection.
        shown->GetSelect()->AddRangeItem(first, c.nFirstBar, c.nLastBar, -1);
        ASSERT_TRUE(shown->GetSelect()->IsRangeSelectMode());
        host.answer = folder.file(QStringLiteral("selected%1.mid").arg(c.nFirstBar));
        frame->ExportMidi(name);
        EXPECT_EQ(ReadAll(host.answer), whole) << c.nFirstBar << "-" << c.nLastBar;
        EXPECT_TRUE(shown->GetSelect()->IsRangeSelectMode());
        // Cleared so that the next range does not add to this one.
        shown->GetSelect()->ClearSelection(false);
    }
}

// ---- save commands

TEST_F(FrameExportTest, SaveWithoutADocumentAnswersFalse)
{
    // With no document both commands answer false.
    frame->DeleteDocument();
    EXPECT_FALSE(frame->OnCmd_Save());
    EXPECT_FALSE(frame->OnCmd_SaveAs());
}

TEST_F(FrameExportTest, SaveAsWritesTheBookAndEndsThePlacingOfASymbol)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    CScEdit* edit = score->GetEdit();
    ASSERT_NE(edit, nullptr);
    edit->ResumeEdit();
    ASSERT_TRUE(edit->IsEditStatus());
    // The mark is set to false first, so finding it true afterwards shows that the save set it.
    frame->GetScoreDoc()->SetSavedOnce(false);
    host.answer = folder.file(QStringLiteral("book.score"));
    ASSERT_TRUE(frame->OnCmd_SaveAs());
    EXPECT_TRUE(QFileInfo::exists(host.answer));
    EXPECT_TRUE(frame->GetScoreDoc()->IsSavedOnce());
    EXPECT_FALSE(edit->IsEditStatus());
}

TEST_F(FrameExportTest, AFailedSaveIsReportedAndChangesNothing)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    frame->GetScoreDoc()->SetSavedOnce(false);
    host.answer = folder.file(QStringLiteral("taken.score"));
    // The save has to take the place of whatever has the target name, and a folder cannot be
    // replaced by a file.
    ASSERT_TRUE(QDir().mkpath(host.answer + QStringLiteral("/inside")));
    EXPECT_FALSE(frame->OnCmd_SaveAs());
    // The mark keeps its value, so a document whose first save failed still counts as unsaved.
    EXPECT_FALSE(frame->GetScoreDoc()->IsSavedOnce());
    ASSERT_EQ(host.warnings.size(), 1);
    EXPECT_EQ(host.warnings[0], QString(LoadTableString(5, 9)));
    EXPECT_TRUE(QFileInfo(host.answer + QStringLiteral("/inside")).isDir());
}

// Makes a folder refuse new files for as long as it lives: its write permission goes, and where that does not
// stop this user (root) the folder becomes immutable. Refused() is false when neither holds.
class RefusingFolder
{
public:
    // Takes the write permission away and tries it out, because root is not held back by
    // permission bits. Only when a file can still be made does it go on to the immutable flag.
    // encodeName() turns the path into the bytes the system calls expect.
    explicit RefusingFolder(const QString& path) : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0555);
        if (!TakesNewFiles())
            return;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The present flags are read first and one bit is added, so the folder's other attributes
        // are kept. A file system without such flags, or a user who may not set them, leaves
        // m_bImmutable false, and Refused() then reports that the folder still takes files.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_bImmutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~RefusingFolder()
    {
        // The flag goes before the permissions come back, since an immutable folder does not
        // accept a new mode. It is cleared only where this object set it. Without this the
        // temporary folder could not be removed.
        if (m_bImmutable) {
            const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        ::chmod(m_path.constData(), 0755);
    }
    bool Refused() const { return !TakesNewFiles(); }

private:
    // Finds out by doing: O_CREAT with O_EXCL either makes a new file or fails. The probe is
    // closed and removed at once, so the folder's contents stay as they were.
    bool TakesNewFiles() const
    {
        const QByteArray probe = m_path + "/probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }

    QByteArray m_path;
    bool m_bImmutable = false;
};

// Each way a save of the book can fail, fed for real to the save commands: the user sees the string table's
// text for it, in the box the table gives it, and the file already there is left as it was.
TEST_F(FrameExportTest, EachFailedSaveShowsItsMessageFromTheStringTable)
{
    // Says which of the two commands a case runs. Save writes to the document's own path and Save
    // As to the name in host.answer.
    enum Command
    {
        kSave,
        kSaveAs
    };
    const struct
    {
        const char* what;
        Command command;
        // The name Save As is given, in the document's folder; empty for Save.
        const char* newName;
        // Puts the failure in place; false when this machine cannot make it.
        std::function<bool(const QString& folderPath, const QString& bookPath)> arrange;
        // The entry is looked up in group 5 of the string table. The flag says that its text
        // belongs in the information box, and without it the warning box is expected.
        int entry;
        bool information;
    } cases[] = {
        {"a name in a folder that is not there", kSaveAs, "missing/book.score",
         [](const QString&, const QString&) { return true; }, 9, false},
        {"a name under a file", kSaveAs, "book.score/inner.score", [](const QString&, const QString&) { return true; },
         9, false},
        {"a folder in the way of the \"~$\" file", kSave, "",
         [](const QString& dir, const QString&) { return QDir(dir).mkpath(QStringLiteral("~$book.score/x")); }, 11,
         false},
        {"a disk that is full", kSave, "",
         [](const QString& dir, const QString&) {
             // Writing to /dev/full fails as if the disk were full. A link to it under the "~$"
             // name lets the working file open and makes the writing fail, which is a different
             // failure from a name that cannot be opened.
             return QFile::exists(QStringLiteral("/dev/full")) &&
                    QFile::link(QStringLiteral("/dev/full"), dir + QStringLiteral("/~$book.score"));
         },
         5, true},
        {"a disk that is full, under a new name", kSaveAs, "other.score",
         [](const QString& dir, const QString&) {
             // The link carries the new name here, because the working file is named after the
             // target and not after the file the document came from.
             return QFile::exists(QStringLiteral("/dev/full")) &&
                    QFile::link(QStringLiteral("/dev/full"), dir + QStringLiteral("/~$other.score"));
         },
         5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps one obstacle from getting in the way of the next.
        kit::TempFolder place;
        auto score = MakeScore(1, 2);
        Attach(score.get());
        const QString book = place.file(QStringLiteral("book.score"));
        host.answer = book;
        // This first save has to work. It gives the document its path, which Save needs, and
        // leaves a file whose bytes can be compared later.
        ASSERT_TRUE(frame->OnCmd_SaveAs());
        const QByteArray saved = ReadAll(book);
        ASSERT_FALSE(saved.isEmpty());
        const bool arranged = c.arrange(place.path(), book);
        EXPECT_TRUE(arranged) << "the failure could not be put in place";
        if (!arranged) {
            // score and place end with this round, so the frame gives up the document on this way
            // out as well.
            frame->DeleteDocument();
            continue;
        }
        // A failed save must leave the changes marked as unsaved, so the mark is set before the
        // attempt.
        score->SetModified(true);
        host.warnings.clear();
        host.informations.clear();
        host.answer = place.file(QString::fromLatin1(c.newName));

        EXPECT_FALSE(c.command == kSave ? frame->OnCmd_Save() : frame->OnCmd_SaveAs());

        const QString text = LoadTableString(5, c.entry);
        // Both lists are compared whole. The text must therefore appear once in the expected box,
        // and the other box must stay empty.
        EXPECT_EQ(host.informations, c.information ? QStringList{text} : QStringList());
        EXPECT_EQ(host.warnings, c.information ? QStringList() : QStringList{text});
        EXPECT_EQ(ReadAll(book), saved);
        // After a failed Save As the document still belongs to its old file, so a later Save goes
        // there and not to the name that failed.
        EXPECT_EQ(frame->GetScoreDoc()->GetFullPathFileName(), book);
        EXPECT_TRUE(score->IsModified());
        // The failed write leaves no "~$" file of its own behind.
        for (const QFileInfo& entry : QDir(place.path()).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                                        QDir::System | QDir::NoDotAndDotDot))
            EXPECT_FALSE(entry.isSymLink()) << entry.fileName().toStdString();
        frame->DeleteDocument();
    }
}

// A folder that takes no new file: the book there cannot be saved again (no "~$" file beside it), nor can a new
// name be saved into it.
TEST_F(FrameExportTest, AFolderThatTakesNoNewFileRefusesBothSaves)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    kit::TempFolder place;
    const QString book = place.file(QStringLiteral("book.score"));
    host.answer = book;
    ASSERT_TRUE(frame->OnCmd_SaveAs());
    const QByteArray saved = ReadAll(book);
    // Declared after place and therefore destroyed before it, so the folder can be written again
    // by the time the temporary folder removes itself. The book is saved before this line, while
    // new files are still accepted.
    RefusingFolder refusing(place.path());
    if (!refusing.Refused())
        GTEST_SKIP() << "this machine lets every folder take new files";
    score->SetModified(true);
    host.warnings.clear();

    EXPECT_FALSE(frame->OnCmd_Save());
    host.answer = place.file(QStringLiteral("new.score"));
    EXPECT_FALSE(frame->OnCmd_SaveAs());

    // The two failures differ: 11 is shown when Save cannot make its working file, 9 when Save As
    // cannot write the new name. The order in the list is that of the calls.
    EXPECT_EQ(host.warnings, (QStringList{LoadTableString(5, 11), LoadTableString(5, 9)}));
    EXPECT_TRUE(host.informations.isEmpty());
    EXPECT_EQ(ReadAll(book), saved);
    EXPECT_FALSE(QFile::exists(host.answer));
}

TEST_F(FrameExportTest, ACancelledNameIsNoFailureToReport)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    // An empty answer is how the scripted dialog cancels. Both commands answer false, as after a
    // failure, but show no message.
    host.answer.clear();
    EXPECT_FALSE(frame->OnCmd_Save());
    EXPECT_FALSE(frame->OnCmd_SaveAs());
    EXPECT_TRUE(host.warnings.isEmpty());
    EXPECT_TRUE(host.informations.isEmpty());
}

TEST_F(FrameExportTest, TheOlderProjectSaveNeverEmptiesAnExistingFile)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    const QString existing = folder.file(QStringLiteral("old.omc"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }
    host.answer = existing;
    // Names a file that already has content. The command leaves it alone, so its bytes must be the
    // same afterwards.
    frame->SaveOmcFile();
    EXPECT_EQ(ReadAll(existing), QByteArray("old content"));
    host.answer = folder.file(QStringLiteral("new.omc"));
    frame->SaveOmcFile();
    ASSERT_TRUE(QFileInfo::exists(host.answer));
    // For a name that is still free the command creates a file with no content.
    EXPECT_EQ(QFileInfo(host.answer).size(), 0);
}

// ---- the hand-over to another notation program

TEST_F(FrameExportTest, TheHandOverCommandTakesTheExecutableOrTheDesktopEntrysExecLine)
{
    // The path contains a space, so it would fall apart if the command line were split after the
    // path was put in.
    const QString file = QStringLiteral("/tmp/x/a b.xml");
    const QString entry = folder.file(QStringLiteral("editor.desktop"));
    // A field code for files is replaced by the path, even inside an argument as in --file=%f.
    // Without one the path is added at the end. %i and %c vanish and %% becomes a single percent
    // sign, so ed %U %i %c 100%% gives ed, the path and 100%. Quotes hold one argument together.
    // An Exec line in another group is ignored, and an unclosed quote or a missing Exec line gives
    // an empty list.
    const struct
    {
        QByteArray content;
        QStringList expected;
    } cases[] = {
        {"[Desktop Entry]\nName=Ed\nExec=/opt/ed/bin/ed --open %F\n", {"/opt/ed/bin/ed", "--open", file}},
        {"[Desktop Entry]\nExec=\"/opt/my ed/ed\" -q\n", {"/opt/my ed/ed", "-q", file}},
        {"[Desktop Entry]\nExec=ed %U %i %c 100%%\n", {"ed", file, "100%"}},
        {"[Desktop Entry]\nExec=ed --file=%f\n", {"ed", "--file=" + file}},
        // A command in the text is only an argument: nothing runs it through a shell.
        {"[Desktop Entry]\nExec=ed \"$(rm -rf ~)\" %f\n", {"ed", "$(rm -rf ~)", file}},
        {"[Desktop Action New]\nExec=other\n[Desktop Entry]\nExec=ed\n", {"ed", file}},
        {"[Desktop Entry]\nExec=\"unclosed\n", {}},
        {"[Desktop Entry]\nName=No command\n", {}},
    };
    for (const auto& c : cases) {
        // The same entry file is rewritten for each case. It is closed by hand because its text
        // has to be on disk before the command is read from it.
        QFile out(entry);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        EXPECT_EQ(CFrameView::NotationEditorCommand(entry, file), c.expected) << c.content.constData();
    }
    // A path that is not a desktop entry is taken as the program itself, with the file as its one
    // argument.
    EXPECT_EQ(CFrameView::NotationEditorCommand(QStringLiteral("/usr/bin/ed"), file),
              (QStringList{QStringLiteral("/usr/bin/ed"), file}));
}

TEST_F(FrameExportTest, TheHandOverWritesTheFileAndStartsTheProgramWithoutWaiting)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    // The export folder is made when it is missing.
    QDir(CFrameView::NotationEditorExportFolder()).removeRecursively();
    // A program that notes the argument it was started with.
    const QString program = folder.file(QStringLiteral("editor.sh"));
    const QString note = folder.file(QStringLiteral("argument.txt"));
    {
        QFile out(program);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // arg() replaces only the numbered %1, so the %s meant for the shell's printf stays. The
        // note's path goes into the script, and $1 is what the frame passes when it starts the
        // script.
        out.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(note).toUtf8());
    }
    // The system refuses to start a script without the execute permission. The block above has
    // closed the file, so the script is complete before it runs.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Name, the expected file name: the last extension replaced, a braced UUID for an empty name, folders
    // dropped.
    const struct
    {
        QString name;
        QString file;
    } cases[] = {
        {QStringLiteral("song.ctnf"), QStringLiteral("song.xml")},
        {QStringLiteral("a.b.c"), QStringLiteral("a.b.xml")},
        {QStringLiteral("../../outside.xml"), QStringLiteral("outside.xml")},
    };
    for (const auto& c : cases) {
        QString name = c.name;
        // The note of the round before would end the wait at once and be compared with the wrong
        // path.
        QFile::remove(note);
        ASSERT_TRUE(frame->ExportToNotationEditor(program, name));
        const QString path = CFrameView::NotationEditorExportFolder() + c.file;
        EXPECT_TRUE(ReadAll(path).startsWith("<?xml")) << c.name.toStdString();
        // The program got the path as its one argument.
        for (int i = 0; i < 500 && ReadAll(note).isEmpty(); ++i)
            QThread::msleep(10);
        // The call returns before the script is done, so the loop above waits up to 500 x 10 ms =
        // 5 s. It tests for content and not for existence, because the shell creates the file
        // before printf fills it.
        EXPECT_EQ(QString::fromUtf8(ReadAll(note)), path);
    }
    QString empty;
    QFile::remove(note);
    // The name is passed by reference, and the call fills the empty one with the name it made up.
    // The checks below read it from there.
    ASSERT_TRUE(frame->ExportToNotationEditor(program, empty));
    // The program is done with the test's folder before the folder goes.
    for (int i = 0; i < 500 && ReadAll(note).isEmpty(); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9a-f-]{36}\\}$")).match(empty).hasMatch())
        << empty.toStdString();
    // The name comes back without an extension, so .xml is added to find the file.
    EXPECT_TRUE(QFileInfo::exists(CFrameView::NotationEditorExportFolder() + empty + QStringLiteral(".xml")));
    EXPECT_TRUE(host.warnings.isEmpty());
}

TEST_F(FrameExportTest, AProgramThatCannotStartIsReported)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    QString name = QStringLiteral("song");
    EXPECT_FALSE(frame->ExportToNotationEditor(folder.file(QStringLiteral("missing-program")), name));
    // The false result comes with one warning, so the user learns that the program did not start.
    EXPECT_EQ(host.warnings.size(), 1);
}

TEST_F(FrameExportTest, AHandOverWhoseFileCannotBeWrittenIsReportedAndStartsNothing)
{
    auto score = MakeScore(1, 2);
    Attach(score.get());
    // A folder where the exported file should go: the writer cannot replace it.
    const QString blocked = CFrameView::NotationEditorExportFolder() + QStringLiteral("blocked.xml");
    // Blocks the target in the export folder, which lies outside the test's temporary folder and
    // so has to be cleared again at the end.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    const QString program = folder.file(QStringLiteral("editor.sh"));
    const QString note = folder.file(QStringLiteral("started.txt"));
    {
        QFile out(program);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The script leaves a mark as soon as it runs, so a missing mark means it was not started.
        out.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(note).toUtf8());
    }
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString name = QStringLiteral("blocked");
    EXPECT_FALSE(frame->ExportToNotationEditor(program, name));
    ASSERT_EQ(host.warnings.size(), 1);
    EXPECT_EQ(host.warnings[0], QStringLiteral("Unable to save file"));
    // A program started by mistake would need a moment to leave its mark. Checking at once could
    // miss it.
    QThread::msleep(100);
    EXPECT_FALSE(QFileInfo::exists(note));
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
    // Nothing else removes this folder, and a later export named blocked would fail on it.
    QDir(blocked).removeRecursively();
}

// ---- audio

const QString kSmallSoundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");

// The 16-bit samples of a WAV file's data; empty when the header is not the one the export writes.
QVector<qint16> WavSamples(const QByteArray& bytes)
{
    // The plain header has 44 bytes: RIFF at 0, WAVE and the format block from 8, the data mark at
    // 36 and the data size at 40. Size is tested first so that the reads below stay inside the
    // array.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt " ||
        bytes.mid(36, 4) != "data")
        return {};
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + 40);
    // The stated size has to match what follows the header exactly, so a file cut short or one
    // with a further block gives no samples.
    if (size != static_cast<quint32>(bytes.size() - 44))
        return {};
    // Two bytes make one sample. The channels stay interleaved, so a stereo second at 44100 Hz
    // gives 88200 entries.
    QVector<qint16> samples(static_cast<int>(size / 2));
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i);
    return samples;
}

// Adds a stored sound font and an attached score of four whole notes, C4 to F4, so a test only has
// to name the target before it renders.
class FrameAudioExportTest : public FrameExportTest
{
protected:
    void SetUp() override
    {
        FrameExportTest::SetUp();
        ASSERT_TRUE(QFileInfo::exists(kSmallSoundFont));
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        // Stored before a test exports, so the frame finds a font and does not ask for one. The
        // private store keeps this from reaching the user's own settings.
        settings.setValue(QStringLiteral("savedMusicFontPath"), kSmallSoundFont);
        score = MakeScore(1, 4);
        for (int b = 0; b < 4; ++b)
            AddChord(score->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetBarAt(b), 0, {35 + b}, 1);
        Attach(score.get());
    }
    // A member and not a local of the test, so it is still there when TearDown takes down the
    // frame that shows it.
    std::unique_ptr<CScScore> score;
};

TEST_F(FrameAudioExportTest, TheMp3ExportWritesAnMp3FileWithoutASoundDevice)
{
    host.answer = folder.file(QStringLiteral("song.mp3"));
    // The folder and everything from the first dot on are dropped, which leaves b for the proposal
    // and for the working MIDI file below.
    QString name = QStringLiteral("a/b.c.musicxml");
    // A playing document stops before the rendering.
    CScoreDoc::SetPlayingDoc(frame->GetScoreDoc());
    frame->ExportMp3(name);
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
    EXPECT_TRUE(host.warnings.isEmpty()) << host.warnings.join(QStringLiteral("; ")).toStdString();
    // No folder for MP3 files is stored yet, so the proposal starts in the current one. The name
    // has no extension.
    EXPECT_EQ(host.proposed, QDir::currentPath() + QStringLiteral("/b"));
    const QByteArray bytes = ReadAll(host.answer);
    // Four whole notes at the default tempo last some seconds: far more than a few frames.
    ASSERT_GT(bytes.size(), 10000);
    // An MPEG audio frame starts with eleven set bits.
    const auto first = static_cast<unsigned char>(bytes[0]);
    // The first byte gives eight of the bits, and the mask 0xE0 picks the top three of the second:
    // 8 + 3 = 11. A file that begins with an ID3 tag is accepted too.
    const auto second = static_cast<unsigned char>(bytes[1]);
    EXPECT_TRUE(bytes.startsWith("ID3") || (first == 0xFF && (second & 0xE0) == 0xE0));
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    EXPECT_EQ(settings.value(QStringLiteral("savedMP3Path")).toString(), folder.path());
    // An absent loudness is stored as 100 percent.
    EXPECT_EQ(settings.value(QStringLiteral("SoundfontVolume")).toInt(), 100);
    // The working MIDI file lies in the private working folder, named after the current file.
    EXPECT_TRUE(
        QFileInfo::exists(QString(CMFile::GetSystemFolder(2)) + QStringLiteral("/AudioConverter/~$b.mid")));
}

TEST_F(FrameAudioExportTest, AFailedMp3ExportIsReportedAndTheOldFileStays)
{
    host.answer = folder.file(QStringLiteral("taken.mp3"));
    ASSERT_TRUE(QDir().mkpath(host.answer + QStringLiteral("/inside")));
    QString name = QStringLiteral("song");
    frame->ExportMp3(name);
    ASSERT_EQ(host.warnings.size(), 1);
    // Only the start of the text is compared, so whatever follows it may vary.
    EXPECT_TRUE(host.warnings[0].startsWith(QStringLiteral("File error during conversion!")));
    EXPECT_TRUE(QFileInfo(host.answer + QStringLiteral("/inside")).isDir());
}

TEST_F(FrameAudioExportTest, AMissingSoundFontIsAskedForAndACancelWritesNothing)
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    // A stored path whose file is missing counts as no font at all, so the export has to ask.
    settings.setValue(QStringLiteral("savedMusicFontPath"), folder.file(QStringLiteral("gone.sf2")));
    host.answer = folder.file(QStringLiteral("song.mp3"));
    QString name = QStringLiteral("song");
    // The host's pick is still empty here, which is the cancel. The stored path stays as it was,
    // and the next export asks again.
    frame->ExportMp3(name);
    EXPECT_EQ(host.soundFontRequests, 1);
    EXPECT_FALSE(QFileInfo::exists(host.answer));
    // The font picked is taken and stored.
    host.pickedSoundFont = kSmallSoundFont;
    frame->ExportMp3(name);
    EXPECT_EQ(host.soundFontRequests, 2);
    EXPECT_TRUE(QFileInfo::exists(host.answer));
    EXPECT_EQ(settings.value(QStringLiteral("savedMusicFontPath")).toString(), kSmallSoundFont);
}

TEST_F(FrameAudioExportTest, TheWavExportRendersTheNotesAndReplacesTheOldFile)
{
    host.answer = folder.file(QStringLiteral("song.wav"));
    {
        QFile old(host.answer);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // These three bytes are no WAV header, so WavSamples gives nothing if the old file is
        // still there.
        old.write("old");
    }
    frame->ExportWav();
    EXPECT_TRUE(host.warnings.isEmpty()) << host.warnings.join(QStringLiteral("; ")).toStdString();
    const QVector<qint16> samples = WavSamples(ReadAll(host.answer));
    // More than a second of stereo samples, and the notes are heard.
    ASSERT_GT(samples.size(), 2 * 44100);
    // The samples are widened to int before abs(), because the magnitude of -32768 does not fit
    // into 16 bits.
    int loudest = 0;
    for (qint16 sample : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    // Full scale is 32767, so 300 is a low bar that a silent rendering still fails.
    EXPECT_GT(loudest, 300);
    // No "~$" file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("~$*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(FrameAudioExportTest, BothAudioExportsShowTheirProgressWhileTheyRender)
{
    const struct
    {
        const char* file;
        bool mp3;
    } cases[] = {{"shown.mp3", true}, {"shown.wav", false}};
    for (const auto& c : cases) {
        host.answer = folder.file(QString::fromLatin1(c.file));
        // The window shows before the rendering starts and lets the events through: a timer due at once fires
        // while it is open.
        QStringList seen;
        // The timer is set before the export and can fire only when events are handled. If the
        // export blocked them all, it would fire after the window had gone and seen would stay
        // empty.
        QTimer::singleShot(0, [&seen] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                    progress && progress->isVisible())
                    seen << progress->labelText();
            }
        });
        if (c.mp3) {
            QString name = QStringLiteral("shown");
            frame->ExportMp3(name);
        } else {
            frame->ExportWav();
        }
        // Lets a timer that has not fired yet do so now, while seen still exists. The timer's
        // function holds a reference to it and would otherwise run in a later round.
        QApplication::processEvents();
        // Joined into one string, so exactly one visible progress window with this label passes
        // and a failure shows all that was found.
        EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(), "Converting is in progress.") << c.file;
        EXPECT_TRUE(QFileInfo::exists(host.answer)) << c.file;
        // It is gone once the file is written.
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QProgressDialog*>(widget) && widget->isVisible()) << c.file;
    }
}

TEST_F(FrameAudioExportTest, TheStoredLoudnessScalesTheRendering)
{
    // Stores the loudness, renders the score and returns the highest sample magnitude. A file that
    // was not written gives 0.
    auto loudestAt = [this](int percent) {
        // The settings object is a temporary and ends with this statement, so the value is in
        // place before the export reads it.
        QSettings(gSettingsOrganization, gSettingsApplication)
            .setValue(QStringLiteral("SoundfontVolume"), percent);
        host.answer = folder.file(QStringLiteral("loud%1.wav").arg(percent));
        frame->ExportWav();
        int loudest = 0;
        for (qint16 sample : WavSamples(ReadAll(host.answer)))
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        return loudest;
    };
    const int full = loudestAt(100);
    const int half = loudestAt(50);
    // Guards the division below: with a silent rendering the ratio would mean nothing or divide by
    // zero.
    ASSERT_GT(full, 300);
    // Half the percentage should give about half the peak. The tolerance accepts ratios from 0.4
    // to 0.6, since the two renderings need not match sample by sample.
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.1);
}

TEST_F(FrameAudioExportTest, AWavTargetThatCannotBeReplacedIsReportedAndKept)
{
    host.answer = folder.file(QStringLiteral("taken.wav"));
    ASSERT_TRUE(QDir().mkpath(host.answer + QStringLiteral("/inside")));
    frame->ExportWav();
    ASSERT_EQ(host.warnings.size(), 1);
    // The text is the same table entry that a failed Save As shows.
    EXPECT_EQ(host.warnings[0], QString(LoadTableString(5, 9)));
    EXPECT_TRUE(QFileInfo(host.answer + QStringLiteral("/inside")).isDir());
}

// Needs no frame or fixture because the function is static and works on the text alone. It cuts at
// the first dot, so b.c.musicxml gives b, while DefaultExportName drops just the last extension.
// An empty name stays empty.
TEST(AudioBaseNameTest, TheCurrentFileNameLosesItsFolderAndEveryExtension)
{
    const struct
    {
        QString name;
        QString base;
    } cases[] = {
        {QStringLiteral("a/b.c.musicxml"), QStringLiteral("b")},
        {QStringLiteral("song"), QStringLiteral("song")},
        {QStringLiteral("/x/y/Untitled.ctnf"), QStringLiteral("Untitled")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFrameView::AudioBaseName(c.name), c.base) << c.name.toStdString();
}

} // namespace
