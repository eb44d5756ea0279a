/*
 * Feeds pages to the main window through its Add command, the command line and the phone app, then
 * checks the file list, the current score, the saved flag and the message boxes that follow. The
 * fixture carries the state: a test fills chosenFiles before an Add command, and reads boxTexts,
 * editorFiles and nRecognised afterwards. Recognition runs on after the command returns, so
 * WaitForRunEnd has to come before any look at the pages a run brings. Each test that waits for a
 * run calls UseStubs first.
 */
#include "ScanFixture.h"

#include "editor/CFrameView.h"
#include "recognition/run/COCRMusic.h"

#include <QFileInfo>

#include <QDir>
#include <QUuid>

using scantest::ScanTest;

// Pages added to a saved project belong to it: its name stays in the title, marked changed, and the next
// save writes the same file without asking for a name.
TEST_F(ScanTest, PagesAddedToASavedProjectKeepItsName)
{
    UseStubs();
    chosenFiles = QStringList{scantest::DrawPage(m_folder.file(QStringLiteral("a.png")))};
    Window().cmd_AddGraphics();
    ASSERT_TRUE(WaitForRunEnd());
    const QString project = m_folder.file(QStringLiteral("book.ctvo"));
    // The path is set before the save so that the save has a target. The project must be on disk
    // and count as saved before the second page arrives, or the changed mark checked later would
    // prove nothing about that page.
    Window().SetProjectPath(project);
    Window().SaveProject(false, true);
    ASSERT_TRUE(VorlisWindow::IsSaved());
    ASSERT_TRUE(QFileInfo::exists(project));

    chosenFiles = QStringList{scantest::DrawPage(m_folder.file(QStringLiteral("b.png")))};
    Window().cmd_AddGraphics();
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();
    ASSERT_EQ(EntryNames(), (QStringList{"a.png", "b.png"}));
    EXPECT_EQ(Window().GetProjectPath(), project);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    // The title is brought up to date by this call. It is built from the file's base name with a
    // star in front while there are changes, so book.ctvo gives "*book - Cantivo".
    Window().ChangeTitleIfWereChanges();
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("*book - Cantivo"));

    chosenFiles.clear();
    // The driver's count of modal windows is taken just before the save. An equal count afterwards
    // shows that no dialog came up in between.
    const int nModals = m_pDriver->Seen();
    Window().SaveProject(false, true);
    EXPECT_EQ(m_pDriver->Seen(), nModals) << "the save asked for a name";
    EXPECT_TRUE(VorlisWindow::IsSaved());
    // A separate object reads the archive back, so the count of two pages comes from the file and
    // not from what the window still holds in memory.
    COCRMusic reopened;
    ASSERT_TRUE(reopened.ReadProjectArchive(CMString(project)));
    EXPECT_EQ(reopened.GetPageCount(), 2);
    reopened.DeleteScore();
}

// The order follows the file names and not the arguments: b.png, a.png is listed as a.png, b.png.
// Files with the same name in different folders share one entry, and the later argument replaces
// the earlier, so a/x.png followed by b/x.png leaves only b/x.png.
TEST_F(ScanTest, CommandLineFilesAreAddedInFileNameOrderAndALaterNameWins)
{
    UseStubs();
    QDir(m_folder.path()).mkpath(QStringLiteral("a"));
    QDir(m_folder.path()).mkpath(QStringLiteral("b"));
    const QString b = scantest::DrawPage(m_folder.file(QStringLiteral("b.png")));
    const QString a = scantest::DrawPage(m_folder.file(QStringLiteral("a.png")));
    const QString ax = scantest::DrawPage(m_folder.file(QStringLiteral("a/x.png")));
    const QString bx = scantest::DrawPage(m_folder.file(QStringLiteral("b/x.png")));
    struct Case
    {
        // The first element stands for the program's own path, as in argv, and is not taken as a
        // page.
        QStringList arguments;
        QStringList entries;
        QStringList pages;
        // The folder of the pages that were kept, which the window stores as LastPath. When
        // b/x.png replaces a/x.png this is folder b.
        QString lastPath;
    } cases[] = {
        {{QStringLiteral("cantivo"), b, a}, {"a.png", "b.png"}, {a, b}, m_folder.path()},
        {{QStringLiteral("cantivo"), ax, bx}, {"x.png"}, {bx}, QFileInfo(bx).absolutePath()},
        // Other kinds are left out.
        {{QStringLiteral("cantivo"), m_folder.file(QStringLiteral("notes.txt")), a}, {"a.png"}, {a}, m_folder.path()},
    };
    for (const Case& c : cases) {
        // Each case needs an empty document, otherwise its pages would join those of the case
        // before.
        Window().ClearDocument();
        Window().OpenCommandLine(c.arguments);
        ASSERT_TRUE(WaitForRunEnd());
        EXPECT_EQ(EntryNames(), c.entries) << c.arguments.join(QLatin1Char(' ')).toStdString();
        QStringList pages;
        for (int n = 0; n < Window().GetFilesList()->GetPieceCount(); ++n)
            pages << Window().GetFilesList()->GetPiecePath(n);
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(ListMatchesRecords());
        EXPECT_EQ(Settings().value("LastPath").toString(), c.lastPath);
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore()->GetPageCount(), c.pages.size());
    }
    // The program's own path alone starts nothing.
    Window().ClearDocument();
    Window().OpenCommandLine({QStringLiteral("cantivo")});
    EXPECT_FALSE(Window().IsRecognitionRunning());
    EXPECT_EQ(Window().GetFilesList()->count(), 0);
}

// A page named on the command line that is not there is said by name before anything is asked: alone it
// starts nothing and leaves the window's project unchanged; beside a page that is there, that page is read.
TEST_F(ScanTest, AMissingCommandLinePageIsNamedAndNothingElseIsAskedForIt)
{
    UseStubs();
    const QString missing = m_folder.file(QStringLiteral("gone.png"));
    // Starting from a saved project makes the last check of this part meaningful: the flag can
    // only still be true if the missing page did not touch it.
    VorlisWindow::SetSaved(true);
    const int nModals = m_pDriver->Seen();
    Window().OpenCommandLine({QStringLiteral("cantivo"), missing});
    QApplication::processEvents();
    EXPECT_EQ(m_pDriver->Seen(), nModals + 1) << "only the message is shown";
    ASSERT_FALSE(boxTexts.isEmpty());
    EXPECT_TRUE(boxTexts.last().contains(QDir::toNativeSeparators(missing))) << boxTexts.last().toStdString();
    EXPECT_FALSE(Window().IsRecognitionRunning());
    EXPECT_EQ(Window().GetFilesList()->count(), 0);
    EXPECT_TRUE(VorlisWindow::IsSaved()) << "a page that is not there marked the project changed";

    const QString a = scantest::DrawPage(m_folder.file(QStringLiteral("a.png")));
    Window().OpenCommandLine({QStringLiteral("cantivo"), missing, a});
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(EntryNames(), QStringList{QStringLiteral("a.png")});
    EXPECT_TRUE(boxTexts.last().contains(QDir::toNativeSeparators(missing)));
}

// A PDF on the command line that holds no page that can be read is said by name and reason; a page named
// beside it is read all the same.
TEST_F(ScanTest, AnUnreadablePdfOnTheCommandLineIsNamedWithItsReason)
{
    UseStubs();
    const QString empty = m_folder.file(QStringLiteral("empty.pdf"));
    {
        // The file exists but has no bytes, so it fails for its content and not for being absent.
        // The inner block closes it before the window opens it.
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const bool bWithPage : {false, true}) {
        SCOPED_TRACE(bWithPage ? "beside a page" : "alone");
        Window().ClearDocument();
        // Emptied each round so that first() below is a message of this round.
        boxTexts.clear();
        QStringList arguments{QStringLiteral("cantivo"), empty};
        if (bWithPage)
            arguments << scantest::DrawPage(m_folder.file(QStringLiteral("a.png")));
        Window().OpenCommandLine(arguments);
        ASSERT_TRUE(WaitForRunEnd());
        QApplication::processEvents();
        ASSERT_FALSE(boxTexts.isEmpty());
        const QString text = boxTexts.first();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(empty))) << text.toStdString();
        // The fixed words and the path alone are not enough. The frame is 16 characters, so with a
        // path of 30 the message must be longer than 46, which leaves room for a reason.
        EXPECT_GT(text.size(), QStringLiteral("Cannot open \"\": ").size() + QDir::toNativeSeparators(empty).size())
            << "no reason given: " << text.toStdString();
        EXPECT_EQ(EntryNames(), bWithPage ? QStringList{QStringLiteral("a.png")} : QStringList());
        // The unreadable PDF alone leaves no current score at all, not an empty one.
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore() != nullptr, bWithPage);
        VorlisWindow::SetSaved(true);
    }
}

// Entries stand for files and pieces for pages, so one PDF of three pages gives one entry and
// three pieces.
TEST_F(ScanTest, APdfOnTheCommandLineBringsItsPages)
{
    UseStubs();
    const QString pdf = scantest::WritePdf(m_folder.file(QStringLiteral("song.pdf")), 3);
    Window().OpenCommandLine({QStringLiteral("cantivo"), pdf});
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(EntryNames(), QStringList{QStringLiteral("song.pdf")});
    EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), 3);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore()->GetPageCount(), 3);
}

// A pairing code that is empty or not a UUID ends the command silently, even with a usable file
// store. With a proper code, a store that is empty or plain http gives a box about the file store.
// Only when both are accepted is a download tried.
TEST_F(ScanTest, ThePhoneAppIsAskedOnlyWithAPairingCodeAndAFileStore)
{
    const QString code = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Nothing listens on the file store's port here, so a download that is tried fails and says so in words.
    const QString store = QStringLiteral("https://127.0.0.1:1");
    struct Case
    {
        QString code;
        QString fileStore;
        QString boxText; // empty: no box
    } cases[] = {
        {QStringLiteral("../../secret"), store, QString()},
        {QStringLiteral("x.pdf?y="), store, QString()},
        {QString(), store, QString()},
        {code, QString(), QStringLiteral("file store")},
        {code, QStringLiteral("http://127.0.0.1:1"), QStringLiteral("file store")},
        {code, store, QStringLiteral("Error loading file")},
    };
    for (const Case& c : cases) {
        boxTexts.clear();
        // The command takes both values from the settings, so they are written before it is
        // called.
        Settings().setValue("QrCode", c.code);
        Settings().setValue("AppFileStoreUrl", c.fileStore);
        Window().cmd_App();
        QApplication::processEvents();
        if (c.boxText.isEmpty()) {
            EXPECT_TRUE(boxTexts.isEmpty()) << c.code.toStdString();
        } else {
            // An assertion and not an expectation, because the next line indexes the first box.
            ASSERT_EQ(boxTexts.size(), 1) << c.code.toStdString() << " " << c.fileStore.toStdString();
            EXPECT_TRUE(boxTexts[0].contains(c.boxText)) << boxTexts[0].toStdString();
        }
        EXPECT_EQ(VorlisWindow::GetImageEditorMode(), 0);
        EXPECT_EQ(Window().GetFilesList()->count(), 0);
    }
}

// The chosen files arrive as c, a and must reach both the editor and the list as a, c.
TEST_F(ScanTest, TheAddFilesCommandTakesTheChosenFilesSorted)
{
    UseStubs();
    const QString c = scantest::DrawPage(m_folder.file(QStringLiteral("c.png")));
    const QString a = scantest::DrawPage(m_folder.file(QStringLiteral("a.png")));
    chosenFiles = QStringList{c, a};
    Window().cmd_AddGraphics();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(editorFiles, (QStringList{a, c}));
    EXPECT_EQ(EntryNames(), (QStringList{"a.png", "c.png"}));
    EXPECT_EQ(Settings().value("LastPath").toString(), m_folder.path());

    // Adding to the listed document: the question's "Add to Document" (its default) appends the new page.
    const QString d = scantest::DrawPage(m_folder.file(QStringLiteral("d.png")));
    chosenFiles = QStringList{d};
    // The first run's boxes are dropped so that value(0) is the question of the second. If no box
    // came, value(0) yields an empty string and the comparison fails without an out-of-range read.
    boxTexts.clear();
    Window().cmd_AddGraphics();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(boxTexts.value(0), QStringLiteral("Add to existing?"));
    EXPECT_EQ(EntryNames(), (QStringList{"a.png", "c.png", "d.png"}));
    // Two pages from the first run and one from the second make three. Recognising the listed
    // pages again would give five.
    EXPECT_EQ(nRecognised.load(), 3);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore()->GetPageCount(), 3);
    EXPECT_TRUE(ListMatchesRecords());
}
