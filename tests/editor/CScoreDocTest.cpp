/*
 * Tests a score document without a frame: saving to disk, the question asked before unsaved
 * changes are dropped, the playing document and the MIDI export. Files go into a temporary folder
 * whose listing also shows leftovers. The tests of the save question put a scripted host behind
 * EditorHost, set its answer and then look at what SaveModified returns, what was asked and
 * whether the document still counts as modified. The playing document and the registered host are
 * static state, which lives beyond any single document.
 */
#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/services/EditorHost.h"
#include "kit/TempFolder.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

using namespace editortest;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder and
// sees only its own files.
class ScoreDocTest : public kit::ScoreTest
{
protected:
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    // Folders are left out.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    kit::TempFolder folder;
};

TEST_F(ScoreDocTest, SaveAsWritesTheBookAndTakesTheFileName)
{
    // release() gives up the score without deleting it, so the test must not free it afterwards.
    CScoreDoc doc(kit::MakeNewScore({QStringLiteral("Flute")}, 4).release(), true);
    // Marked as changed first, so that a clean state afterwards can only come from the save.
    doc.GetScore()->SetModified(true);
    const QString path = folder.file(QStringLiteral("Sonata.score"));
    QString error;
    ASSERT_TRUE(doc.SaveAs(path, &error)) << error.toStdString();
    EXPECT_EQ(doc.GetDocTitle(), QStringLiteral("Sonata.score"));
    EXPECT_EQ(doc.GetFullPathFileName(), path);
    EXPECT_FALSE(doc.IsModified());
    // Exactly one file may remain, which rules out a temporary or backup file next to the book.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Sonata.score")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The book is the score chunk: it reads back into a score of the same bars.
    ASSERT_GT(bytes.size(), 8);
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // The file opens with two 32-bit values, the chunk's kind and its length, read here in the
    // machine's own byte order. ReadObject starts after these 8 bytes and is given the length.
    qint32 kind = 0;
    qint32 length = 0;
    buffer.read(reinterpret_cast<char*>(&kind), 4);
    buffer.read(reinterpret_cast<char*>(&length), 4);
    CScScore read;
    ASSERT_TRUE(read.ReadObject(&buffer, length, nullptr));
    EXPECT_EQ(read.GetBarCount(), 4);
}

TEST_F(ScoreDocTest, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    CScoreDoc doc(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
    // A folder of that name cannot be replaced by a file.
    const QString path = folder.file(QStringLiteral("Taken"));
    // The inner folder makes the target non-empty, and its survival shows that the failed save did
    // not clear the way by deleting.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    QString error;
    EXPECT_FALSE(doc.SaveAs(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    // The folder itself is not in this list, so an entry here would be a file left over from the
    // attempt.
    EXPECT_TRUE(Files().isEmpty()) << Files().join(QLatin1Char(' ')).toStdString();
    // After a failed save the document must not take over the path, or a later Save would aim at
    // it.
    EXPECT_TRUE(doc.GetFullPathFileName().isEmpty());
}

TEST_F(ScoreDocTest, ASaveOverAnOldFileReplacesIt)
{
    const QString path = folder.file(QStringLiteral("old.score"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    CScoreDoc doc(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
    ASSERT_TRUE(doc.SaveAs(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().startsWith("old contents"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("old.score")});
    // Save has no path argument and relies on the one SaveAs stored.
    EXPECT_TRUE(doc.Save());
}

TEST_F(ScoreDocTest, TheNameTestLeavesNoFileBehind)
{
    const QString path = folder.file(QStringLiteral("probe.score"));
    // A path in an existing folder is writable although no such file exists, and asking must not
    // create one for good. A path in a missing folder is refused.
    EXPECT_TRUE(CScoreDoc::IsWritablePath(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(CScoreDoc::IsWritablePath(folder.file(QStringLiteral("missing/probe.score"))));
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ScoreDocTest, DeletingThePlayingDocumentStopsPlayback)
{
    // Created on the heap because the test itself has to end the document's life while it is
    // playing.
    auto* doc = new CScoreDoc(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
    doc->StartPlay(0);
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), doc);
    delete doc;
    // The static pointer must be cleared with the document, or it would refer to a deleted object.
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
}

} // namespace

namespace {

// Plays the user in the save dialogs. A test sets answer and fileName beforehand; a file name left
// unset acts as a cancelled name dialog, and the questions are kept in the order asked.
class SavingHost : public HeadlessEditorHost
{
public:
    int AskSaveQuestion(const QString& text) override
    {
        questions << text;
        return answer;
    }
    QString AskSaveFileName(const QString&) override { return fileName; }
    QStringList questions;
    int answer = kSaveYes;
    QString fileName;
};

// Provides an untitled-on-disk document named Sonata with one part score, and a host the test can
// script.
class SaveModifiedTest : public ScoreDocTest
{
protected:
    void SetUp() override
    {
        ScoreDocTest::SetUp();
        EditorHost::Register(&host);
        auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 3);
        // The part score is added while the test still holds the score, because release() below
        // gives that pointer away.
        partScore = kit::AddPartScore(score->GetUsrPartScoreList(), QStringLiteral("Flute"));
        doc = std::make_unique<CScoreDoc>(score.release(), true);
        doc->SetTitle(QStringLiteral("Sonata"));
    }
    void TearDown() override
    {
        // The document goes first, while the host it may ask is still registered. The headless
        // host then replaces the fixture's own one, which is destroyed with the fixture.
        doc.reset();
        kit::UseHeadless<EditorHost, HeadlessEditorHost>();
        ScoreDocTest::TearDown();
    }
    SavingHost host;
    CScPartScore* partScore = nullptr;
    std::unique_ptr<CScoreDoc> doc;
};

TEST_F(SaveModifiedTest, NothingChangedAsksNothing)
{
    doc->GetScore()->SetModified(false);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(host.questions.isEmpty());
}

TEST_F(SaveModifiedTest, WhileAPartScoreIsShownTheQuestionCoversTheMainScore)
{
    doc->GetScore()->SetModified(true);
    // The change was made to the main score, but the part score is now the one shown. The question
    // must still be asked, and must name the main title.
    doc->SetCurrentScore(partScore);
    ASSERT_TRUE(doc->IsPartScoreShown());
    host.answer = EditorHost::kSaveCancel;
    EXPECT_FALSE(doc->SaveModified());
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.questions[0].contains(QStringLiteral("\"Sonata\" and its part scores")));
}

TEST_F(SaveModifiedTest, TheQuestionIsTheTablesTextWithTheTitle)
{
    doc->GetScore()->SetModified(true);
    host.answer = EditorHost::kSaveCancel;
    EXPECT_FALSE(doc->SaveModified());
    ASSERT_EQ(host.questions.size(), 1);
    // The host receives the text with the title filled in and the @@ marks still in place.
    EXPECT_EQ(host.questions[0], QStringLiteral("The score Sonata has been changed.@@Do you want to save it?"));
}

TEST_F(SaveModifiedTest, AnswersDecideWhetherTheCallerGoesOn)
{
    doc->GetScore()->SetModified(true);
    host.answer = EditorHost::kSaveNo;
    // The return value says whether the caller may go on. No lets it go on but saves nothing, so
    // the document stays modified.
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(doc->IsModified());
    // Yes without a name: the save is cancelled with the name question.
    host.answer = EditorHost::kSaveYes;
    EXPECT_FALSE(doc->SaveModified());
    host.fileName = folder.file(QStringLiteral("Sonata.score"));
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(QFile::exists(host.fileName));
}

} // namespace

#include "kit/SmfReader.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/structure/CScBar.h"

namespace {

TEST_F(ScoreDocTest, ExportAsMidiStopsThePlayAndWritesTheShownScore)
{
    CScoreDoc doc(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
    CScBar* bar = kit::AllStaves(doc.GetScore())[0]->GetBarAt(0);
    auto* chord = new CScStem(bar);
    chord->SetTimePosition(0);
    chord->SetNoteDuration(1, 0);
    bar->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetMIDIKey(67);
    chord->InsertNoteHead(head);
    // The selection is put into mode 0 before the export, so it starts from a known state.
    kit::PutSelectionInMode(doc.GetScore()->GetSelect(), 0);
    // Marks the document as playing without starting any playback, which is enough to see that the
    // export ends it.
    CScoreDoc::SetPlayingDoc(&doc);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    doc.ExportMidiFile(&buffer);
    EXPECT_FALSE(doc.IsPlayingDoc());
    kit::SmfFile file;
    QString error;
    ASSERT_TRUE(kit::ReadSmf(bytes, &file, &error)) << error.toStdString();
    // The notes are looked for in the second track, so the count is checked before tracks[1] is
    // used.
    ASSERT_EQ(file.tracks.size(), 2u);
    int noteOns = 0;
    // A note-on has three bytes, 9 in the status byte's upper half and a velocity above 0;
    // velocity 0 means note-off in MIDI. The mask drops the channel, so 0x93 counts as 0x90.
    for (const kit::SmfEvent& e : file.tracks[1].events)
        if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0) {
            EXPECT_EQ(e.bytes[1], 67);
            EXPECT_EQ(e.nTick, 0u);
            ++noteOns;
        }
    EXPECT_EQ(noteOns, 1);
}

} // namespace
