/*
 * Drives the main window through MusicXML import, export to an external notation program, MP3
 * export and new scores from templates, then checks the document, settings and files that result.
 * Tests put their input in temporary folders, create an object that answers modal windows, call
 * the window's command, and compare its state afterwards. That answering object has to exist
 * before the command runs, since the dialogs come up inside the call. The saved flag, the
 * application mode, the settings and the environment are shared by the whole process, so fixtures
 * put back the flag and the variables they change, and derived fixtures call the base steps in
 * mirrored order.
 */
#include "WindowFixture.h"

#include "app/widgets/CFilesList.h"
#include "dialogs/export/CExportXMLDialog.h"
#include "dialogs/newscore/CDlgNewScore.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "platform/sound/SynthEngine.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QStandardPaths>
#include <QTest>

namespace {

// An unreadable file and an empty one both give an empty array, which lets ArgumentsOf poll for a
// file that does not exist yet.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text replaces what the file held, because WriteOnly truncates. ASSERT_TRUE needs a void
// function and leaves only this helper, so after a failed open the calling test still runs on with
// the failure recorded.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// Answers every modal window: message boxes with the next button of the list (Escape when it runs out), file
// dialogs with the next name (an empty name cancels), the export's options with OK. What each box showed is
// kept.
class Answers
{
public:
    // The handler captures this and reads both lists, so they are moved into the members first and
    // the driver is built last.
    Answers(std::vector<QMessageBox::StandardButton> buttons, QStringList names = {})
        : m_buttons(std::move(buttons)), m_names(std::move(names)), m_driver([this](QWidget* pModal) {
              if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                  boxes.push_back(uitest::Record(pBox));
                  // The box was just recorded, so the first one has index 0 and takes
                  // m_buttons[0]. With an empty list the first box already gets NoButton.
                  const size_t n = boxes.size() - 1;
                  uitest::Answer(pBox, n < m_buttons.size() ? m_buttons[n] : QMessageBox::NoButton);
              } else if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
                  ++nFileDialogs;
                  // Names are used up in order, one per file dialog. An exhausted list acts like
                  // an empty name, so an unexpected extra dialog is cancelled and does not hang
                  // the test.
                  const QString name = m_names.isEmpty() ? QString() : m_names.takeFirst();
                  if (name.isEmpty()) {
                      pDialog->reject();
                      return;
                  }
                  uitest::TypeFileName(pDialog, name);
                  // The accept is queued, so it runs from the event loop after this handler has
                  // returned and the typed name is in place.
                  QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
              } else if (auto* pOptions = qobject_cast<CExportXMLDialog*>(pModal)) {
                  pOptions->accept();
              } else {
                  // Other modal windows are closed without being recorded, so a test that needs to
                  // act in such a dialog has to bring its own driver.
                  pModal->close();
              }
          })
    {
    }
    // Kept in the order shown. Tests read it after the command returns, either to compare the
    // texts or to report each unexpected box as a failure.
    std::vector<uitest::BoxSeen> boxes;
    int nFileDialogs = 0;

private:
    std::vector<QMessageBox::StandardButton> m_buttons;
    QStringList m_names;
    // Declared last on purpose: members are built in declaration order and destroyed in reverse,
    // so the driver starts after the lists and the record exist and stops before they go.
    uitest::ModalDriver m_driver;
};

class ImportAndHandOverTest : public windowtest::WindowTest
{
protected:
    void SetUp() override { Build(); }
    // The saved flag is static and would outlast this window, so a test that left unsaved work
    // resets it here, before the base class takes over.
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        windowtest::WindowTest::TearDown();
    }
    // A MusicXML file of a score built here: two parts of nBars bars.
    QString WriteMusicXml(const QString& name, int nBars)
    {
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Cello")}, nBars);
        const QString path = m_folder.file(name);
        CMusicXML3 writer(pScore.get());
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. The
        // path comes back even when writing failed, and the import that follows then fails too.
        EXPECT_TRUE(writer.WriteFile(path, 7)) << writer.GetErrorText().toStdString();
        return path;
    }
    // A notation project of its own with one page image, opened in the window.
    void OpenSomeProject()
    {
        QImage image(200, 280, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so it is filled before it is saved.
        image.fill(Qt::white);
        const QString page = m_folder.file(QStringLiteral("page.png"));
        ASSERT_TRUE(image.save(page));
        COCRMusic project;
        project.AddPage(CMString(page), CMString(QStringLiteral("Some Song.pdf")));
        // release() gives up the builder's ownership of the score to the project, and DeleteScore
        // below disposes of it once the archive is written.
        project.SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
        const QString path = m_folder.file(QStringLiteral("some.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        // The window reads its own copy of the document from the archive, independent of the local
        // project object. The one page added above is the one entry expected in the file list.
        ASSERT_TRUE(Window().OpenNotationProject(path, false));
        ASSERT_EQ(Window().GetFilesList()->count(), 1);
    }
    // Gives null when the frame shows no score, so tests check the pointer before they use it.
    CScScore* ShownScore() { return Window().GetFrameView()->GetCurrentScore(); }

    kit::TempFolder m_folder;
};

TEST_F(ImportAndHandOverTest, TheEmptyProjectIsBuiltWithTheProgram)
{
    const QString path = VorlisWindow::GetEmptyTemplatePath();
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    COCRMusic project;
    // Reads the template straight from its archive without the window. The one part and one bar
    // found here are what the import of a score without parts falls back to further down.
    ASSERT_TRUE(project.ReadProjectArchive(CMString(path)));
    ASSERT_NE(project.GetScore(), nullptr);
    EXPECT_EQ(project.GetScore()->GetPartCount(), 1);
    EXPECT_EQ(project.GetScore()->GetBarCount(), 1);
}

TEST_F(ImportAndHandOverTest, AnImportedFileBecomesANotationProjectInAWorkingCopy)
{
    const QString xml = WriteMusicXml(QStringLiteral("song.musicxml"), 5);
    // No answer is prepared because no question is expected. It stays alive over both imports, and
    // the loop at the end turns each recorded box into a failure.
    Answers none({});
    ASSERT_TRUE(Window().ImportMusicXMLFile(xml));

    // The score is what the file holds, nothing of the empty project's own bar added.
    CScScore direct;
    // The same file is read directly as the reference, so the bar count is compared with what the
    // reader yields. A bar left over from the template would make the imported count one higher.
    ASSERT_TRUE(CMusicXML3(&direct).ReadFile(xml));
    ASSERT_NE(ShownScore(), nullptr);
    EXPECT_EQ(ShownScore()->GetPartCount(), 2);
    EXPECT_EQ(ShownScore()->GetBarCount(), direct.GetBarCount());
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    // The project path is that of the copy, not of the imported file or the template, so a later
    // save goes to neither of them.
    const QFileInfo copy(Window().GetProjectPath());
    EXPECT_EQ(copy.fileName(), QStringLiteral("New Project.ctnf"));
    EXPECT_EQ(copy.dir().dirName(), QStringLiteral("ImportMusicXML"));
    // The working copy takes saves, and the template beside the program stays as it was.
    EXPECT_TRUE(copy.isWritable());
    EXPECT_EQ(Settings().value(QStringLiteral("savedMusicXMLPath")).toString(), xml);

    // A second import starts over in a fresh working folder.
    const QString other = WriteMusicXml(QStringLiteral("other.musicxml"), 3);
    ASSERT_TRUE(Window().ImportMusicXMLFile(other));
    CScScore otherDirect;
    ASSERT_TRUE(CMusicXML3(&otherDirect).ReadFile(other));
    EXPECT_EQ(ShownScore()->GetBarCount(), otherDirect.GetBarCount());
    for (const auto& box : none.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
}

// A file imported while the window shows the scan layout is laid out as the notation project it becomes: read
// under the scan layout's rules, every bar of it was spaced anew by the first undo, which re-spaces the systems
// whose bar heads changed.
TEST_F(ImportAndHandOverTest, AFileImportedFromTheScanLayoutKeepsItsBarsWhereTheFirstUndoPutsThem)
{
    const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
    // The environment variable takes precedence, and the folder beside the sources is used when it
    // is unset or empty. Without the file the test is skipped, not failed.
    const QString folder =
        corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus")) : QString::fromLocal8Bit(corpus);
    const QString xml = folder + QStringLiteral("/scores/Brahms__Johannes_5_Trennung.musicxml");
    if (!QFileInfo(xml).isFile())
        GTEST_SKIP() << "no corpus at " << folder.toStdString();
    // Set before the import so that the import itself has to switch to the notation layout.
    // Starting in notation mode would prove nothing.
    Window().SetAppMode(ApplicationMode::kScan);
    Answers none({});
    ASSERT_TRUE(Window().ImportMusicXMLFile(xml));
    CScScore* pScore = ShownScore();
    ASSERT_NE(pScore, nullptr);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    // Collects the left edge of each bar in a fixed order of page, system, staff and bar, so that
    // two lists taken before and after a step can be compared element by element. It reads the
    // live score each time it is called.
    const auto barLefts = [pScore] {
        QList<int> lefts;
        for (int p = 0; p < pScore->GetPageCount(); ++p)
            for (int s = 0; s < pScore->GetPage(p)->GetSystemCount(); ++s) {
                CScSystem* pSystem = pScore->GetPage(p)->GetSystemAt(s);
                for (int t = 0; t < pSystem->GetSystemStaffCount(); ++t)
                    for (int b = 0; b < pSystem->GetSystemStaffAt(t)->GetBarCount(); ++b)
                        lefts << pSystem->GetSystemStaffAt(t)->GetBarAt(b)->GetAbsolutePos().x();
            }
        return lefts;
    };
    const QList<int> imported = barLefts();
    // Guards the comparison below: two empty lists would be equal and the test would pass without
    // having looked at a bar.
    ASSERT_GT(imported.size(), 20);
    // Runs the re-spacing directly, without an undo. If the import already laid the bars out by
    // the notation rules, nothing moves and both lists agree.
    pScore->JustifySystemsWithChangedBarHeads();
    EXPECT_EQ(barLefts(), imported);
    for (const auto& box : none.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
}

TEST_F(ImportAndHandOverTest, AScoreWithoutPartsOpensAsAnEmptyProject)
{
    const QString path = m_folder.file(QStringLiteral("empty.musicxml"));
    // Well-formed XML with the right root element but no part in it, so the reader accepts it and
    // the single part and bar of the empty project remain.
    WriteText(path, "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"></score-partwise>");
    Answers answers({});
    ASSERT_TRUE(Window().ImportMusicXMLFile(path));
    for (const auto& box : answers.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    ASSERT_NE(ShownScore(), nullptr);
    EXPECT_EQ(ShownScore()->GetPartCount(), 1);
    EXPECT_EQ(ShownScore()->GetBarCount(), 1);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
}

// A file that cannot be imported leaves the open project as it was; the reader's one warning names the file
// and says why.
TEST_F(ImportAndHandOverTest, AFailedImportKeepsTheOpenProjectAndSaysOnceWhy)
{
    struct Case
    {
        const char* pszName;
        QByteArray content; // empty: no file at all
        size_t nBoxes;
        const char* pszReason; // what the reader's own warning says after the path
    };
    // A file that does not exist is refused without a box, malformed XML is reported with its
    // line, and well-formed XML of another kind is reported by the root element it lacks.
    const Case cases[] = {
        {"missing.xml", QByteArray(), 0, ""},
        {"broken.xml", QByteArray("<score-partwise><part"), 1, "line 1"},
        {"not-music.xml", QByteArray("<?xml version=\"1.0\"?><recipe/>"), 1, "no score-partwise"}};
    // Opened once for the three cases, so each failed import also has to leave the project intact
    // for the next one.
    OpenSomeProject();
    const QString opened = Window().GetProjectPath();
    CScScore* pShown = ShownScore();
    const QString title = Window().windowTitle();
    for (const Case& c : cases) {
        const QString path = m_folder.file(QLatin1String(c.pszName));
        if (!c.content.isEmpty())
            WriteText(path, c.content);
        Answers answers({});
        EXPECT_FALSE(Window().ImportMusicXMLFile(path)) << c.pszName;
        // Stops here on a wrong count, since the checks below index the first box.
        ASSERT_EQ(answers.boxes.size(), c.nBoxes) << c.pszName;
        if (c.nBoxes) {
            EXPECT_EQ(answers.boxes[0].title, QStringLiteral("Warning"));
            EXPECT_TRUE(answers.boxes[0].text.startsWith(QStringLiteral("Could not open file: ") + path))
                << answers.boxes[0].text.toStdString();
            EXPECT_TRUE(answers.boxes[0].text.contains(QLatin1String(c.pszReason)))
                << answers.boxes[0].text.toStdString();
        }
        EXPECT_EQ(Window().GetFilesList()->count(), 1) << c.pszName;
        EXPECT_EQ(Window().GetProjectPath(), opened) << c.pszName;
        // Compares addresses: the very same score object must still be shown, not an equal one
        // loaded again.
        EXPECT_EQ(ShownScore(), pShown) << c.pszName;
        EXPECT_EQ(Window().windowTitle(), title) << c.pszName;
        EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation) << c.pszName;
    }
}

// The file is asked for first: a cancelled choice, or Cancel in the save question that follows a choice,
// leaves the open project and its unsaved work as they were.
TEST_F(ImportAndHandOverTest, TheImportCommandAsksForTheFileFirstAndNeverReplacesKeptWork)
{
    OpenSomeProject();
    const QString opened = Window().GetProjectPath();
    const QString xml = WriteMusicXml(QStringLiteral("chosen.xml"), 4);
    // Marks the work as unsaved, so that a save question is due if the command gets that far.
    VorlisWindow::setChanged();
    {
        // The one empty name cancels the file dialog. No box may appear, which shows that the save
        // question is not asked before a file is chosen.
        Answers answers({}, {QString()});
        Window().cmd_actionImportMusicXML();
        EXPECT_EQ(answers.nFileDialogs, 1);
        EXPECT_TRUE(answers.boxes.empty());
    }
    EXPECT_EQ(Window().GetProjectPath(), opened);
    EXPECT_NE(ShownScore(), nullptr);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    {
        // Now a file is chosen and the save question follows. The count of one box shows that it
        // was asked, and Cancel has to stop the import.
        Answers answers({QMessageBox::Cancel}, {xml});
        Window().cmd_actionImportMusicXML();
        EXPECT_EQ(answers.nFileDialogs, 1);
        EXPECT_EQ(answers.boxes.size(), 1u);
    }
    EXPECT_EQ(Window().GetProjectPath(), opened);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    // Saved work goes without a question, and the chosen file is imported.
    VorlisWindow::SetSaved(true);
    {
        Answers answers({}, {xml});
        Window().cmd_actionImportMusicXML();
        EXPECT_TRUE(answers.boxes.empty());
    }
    ASSERT_NE(ShownScore(), nullptr);
    // Four bars come from the chosen file; the project open until then had two.
    EXPECT_EQ(ShownScore()->GetBarCount(), 4);
}

// A notation program of the test: a script that writes its arguments, one a line, into a file beside it.
class HandOverTest : public ImportAndHandOverTest
{
protected:
    // The window is built before PATH changes, so tests call DetectNotationPrograms again after
    // installing their script. The test's folder goes in front, so its scripts are found ahead of
    // installed programs of the same name.
    void SetUp() override
    {
        ImportAndHandOverTest::SetUp();
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + m_oldPath);
    }
    void TearDown() override
    {
        qputenv("PATH", m_oldPath);
        ImportAndHandOverTest::TearDown();
    }
    // The script writes beside itself through $0: started as /bin/x with --open and a.xml, it
    // leaves two lines in /bin/x.args. The owner's execute bit has to be added, as a newly written
    // file does not have it.
    QString InstallProgram(const QString& name)
    {
        const QString path = m_bin.file(name);
        WriteText(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    // Waits for content and not just for the file, because the shell creates the redirected file
    // empty before the first echo. After ten seconds without content the list is empty, which
    // fails the caller's comparison.
    QStringList ArgumentsOf(const QString& program)
    {
        const QString file = program + QStringLiteral(".args");
        // The program runs detached: its file appears when it has run.
        if (!QTest::qWaitFor([&] { return !ReadBytes(file).isEmpty(); }, 10000))
            return {};
        return QString::fromUtf8(ReadBytes(file)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString ExportFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/TempFiles");
    }

    kit::TempFolder m_bin;
    QByteArray m_oldPath;
};

TEST_F(HandOverTest, TheFavouriteProgramGetsTheScoreNamedAfterTheProject)
{
    const QString program = InstallProgram(QStringLiteral("musescore"));
    Window().DetectNotationPrograms();
    // Makes sure that code 2 leads to the test's script before the export starts it.
    ASSERT_EQ(Window().GetNotationProgramPath(2), program);
    OpenSomeProject();
    // Only the project's name matters here: "My Song.ctnf" must turn into "My Song.xml" in the
    // export folder.
    Window().SetProjectPath(m_folder.file(QStringLiteral("My Song.ctnf")));
    Window().SetFavoriteNotationEditor(2);

    Window().cmd_ExportToNotationEditor();

    const QString written = ExportFolder() + QStringLiteral("/My Song.xml");
    // Compares the whole list, so the program must get the file's path as its single argument,
    // with the space in the name not splitting it.
    EXPECT_EQ(ArgumentsOf(program), QStringList{written});
    EXPECT_TRUE(ReadBytes(written).startsWith("<?xml"));
}

TEST_F(HandOverTest, AMissingProgramAsksAndExportsNothing)
{
    OpenSomeProject();
    struct Case
    {
        int nFavorite;
        const char* pszOther; // the user's own program as stored
        QString shownPath;
    };
    const QString gone = m_folder.file(QStringLiteral("gone/editor"));
    // The "x" is only a mark that a path is stored; the path itself is always gone, which does not
    // exist. So code 6 is tried both with nothing stored, shown as EMPTY, and with a stored path
    // that leads nowhere.
    const Case cases[] = {{0, "", QStringLiteral("EMPTY")}, {6, "", QStringLiteral("EMPTY")}, {6, "x", gone}};
    for (const Case& c : cases) {
        Settings().setValue(QStringLiteral("OtherMusicEditor"), *c.pszOther ? gone : QString());
        Window().DetectNotationPrograms();
        Window().SetFavoriteNotationEditor(c.nFavorite);
        // Both answers are tried, since agreeing to the question must not export either. A new
        // Answers in each round starts the box count at zero.
        for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            Answers answers({answer});
            Window().cmd_ExportToNotationEditor();
            ASSERT_EQ(answers.boxes.size(), 1u) << c.nFavorite;
            EXPECT_EQ(answers.boxes[0].title, QStringLiteral("Invalid path"));
            EXPECT_TRUE(answers.boxes[0].text.contains(QStringLiteral("<br><br>") + c.shownPath +
                                                       QStringLiteral("<br><br><br>")))
                << answers.boxes[0].text.toStdString();
            // The folder may be absent or present but empty; only a file in it counts as an
            // export.
            EXPECT_FALSE(QDir(ExportFolder()).exists() && !QDir(ExportFolder()).isEmpty()) << c.nFavorite;
        }
    }
}

TEST_F(HandOverTest, WithoutAFavouriteTheScoreGoesOutAsMusicXml)
{
    OpenSomeProject();
    Window().SetFavoriteNotationEditor(VorlisWindow::kNoNotationProgram);
    Answers answers({}, {m_folder.file(QStringLiteral("out"))});
    Window().cmd_ExportToNotationEditor();
    EXPECT_EQ(answers.nFileDialogs, 1);
    // The name typed without a suffix takes the MusicXML filter's first one.
    EXPECT_TRUE(ReadBytes(m_folder.file(QStringLiteral("out.musicxml"))).startsWith("<?xml"));
    EXPECT_FALSE(QDir(ExportFolder()).exists() && !QDir(ExportFolder()).isEmpty());
}

TEST_F(HandOverTest, AStoredFavouriteOutsideTheProgramCodesBecomesTheMusicXmlExportAndIsWrittenBack)
{
    const struct
    {
        const char* name;
        // An invalid QVariant means that the setting is removed and not stored.
        QVariant stored;
        int nFavorite;
    } cases[] = {
        {"above the codes", 12, VorlisWindow::kNoNotationProgram},
        {"below the codes", -1, VorlisWindow::kNoNotationProgram},
        {"not a number", QStringLiteral("MuseScore"), VorlisWindow::kNoNotationProgram},
        {"absent", QVariant(), VorlisWindow::kNoNotationProgram},
        {"the first code", 0, 0},
        {"a program", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isValid())
            Settings().setValue(QStringLiteral("FavoriteNotationEditor"), c.stored);
        else
            Settings().remove(QStringLiteral("FavoriteNotationEditor"));
        // Starts from 5, which no row expects, so the value checked below can only come from the
        // load and not from the row before.
        Window().SetFavoriteNotationEditor(5);
        Window().LoadFavoriteNotationEditor();
        EXPECT_EQ(Window().GetFavoriteNotationEditor(), c.nFavorite);
        EXPECT_EQ(Settings().value(QStringLiteral("FavoriteNotationEditor")).toInt(), c.nFavorite);
    }
}

TEST_F(HandOverTest, ADesktopEntryIsFoundNewestFirstAndStartedByItsExecLine)
{
    const QString program = InstallProgram(QStringLiteral("scorer"));
    const QString entries = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(entries));
    // Three entries match the name, but only the one for version 4 leads to the script. The other
    // two start a path that does not exist, so a wrong choice would leave no arguments file.
    WriteText(entries + QStringLiteral("/musescore3.desktop"), "[Desktop Entry]\nExec=/nowhere %F\n");
    WriteText(entries + QStringLiteral("/musescore4.desktop"),
              "[Desktop Entry]\nExec=\"" + QFile::encodeName(program) + "\" --open %f\n");
    WriteText(entries + QStringLiteral("/musescorex.desktop"), "[Desktop Entry]\nExec=/nowhere %F\n");
    // The search ignores case: "MuseScore" finds the lower-case file name. Of the suffixes 3, 4
    // and x, the highest number wins and the letter does not count as newer.
    EXPECT_EQ(VorlisWindow::FindApplication(entries, QStringLiteral("MuseScore")),
              entries + QStringLiteral("/musescore4.desktop"));
    EXPECT_EQ(VorlisWindow::FindApplication(entries, QStringLiteral("dorico")), QString());

    Window().DetectNotationPrograms();
    ASSERT_EQ(Window().GetNotationProgramPath(2), entries + QStringLiteral("/musescore4.desktop"));
    OpenSomeProject();
    // A document without a file is named after its first file-list entry.
    Window().SetProjectPath(QString());
    // The path of a desktop entry stands in for a program path here, so the export has to read its
    // Exec line, strip the quotes and put the score's path in place of %f.
    Window().SetFavoriteNotationEditor(2);
    Window().cmd_ExportToNotationEditor();
    const QStringList arguments = ArgumentsOf(program);
    // Has to stop on a wrong size before the elements are read; a program that never ran gives an
    // empty list.
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], QStringLiteral("--open"));
    EXPECT_EQ(arguments[1], ExportFolder() + QStringLiteral("/Some Song.xml"));
}

TEST_F(ImportAndHandOverTest, AStoredFavouriteOutsideTheCodesBecomesNone)
{
    struct Case
    {
        QVariant stored; // invalid: no value
        int nFavorite;
    };
    // The text "x" is the telling row: QVariant turns it into 0, a valid program code, so the load
    // has to tell text from a number instead of converting blindly. The code 0 itself must
    // survive.
    const Case cases[] = {{QVariant(), 7}, {12, 7}, {-1, 7}, {QStringLiteral("x"), 7}, {3, 3}, {0, 0}};
    for (const Case& c : cases) {
        if (c.stored.isValid())
            Settings().setValue(QStringLiteral("FavoriteNotationEditor"), c.stored);
        else
            Settings().remove(QStringLiteral("FavoriteNotationEditor"));
        Window().LoadFavoriteNotationEditor();
        EXPECT_EQ(Window().GetFavoriteNotationEditor(), c.nFavorite) << c.stored.toString().toStdString();
        // The corrected code is also written back, so 12 in the settings has become 7 after one
        // load.
        EXPECT_EQ(Settings().value(QStringLiteral("FavoriteNotationEditor")).toInt(), c.nFavorite);
    }
}

TEST_F(ImportAndHandOverTest, TheSoundFontFallsBackToTheSystemsWithoutStoringIt)
{
    const QString own = m_folder.file(QStringLiteral("own.sf2"));
    // Four bytes are no usable SoundFont, but the path is still accepted, so the lookup goes by
    // the file's presence and not by its content.
    WriteText(own, "RIFF");
    struct Case
    {
        QString stored;
        QString used;
    };
    // A file that is gone, no path at all and a folder in place of a file all fall back to the
    // system's font. The folder row shows that existing is not enough.
    const Case cases[] = {{own, own}, {m_folder.file(QStringLiteral("gone.sf2")), FindDefaultSoundFont()},
                          {QString(), FindDefaultSoundFont()}, {m_folder.path(), FindDefaultSoundFont()}};
    for (const Case& c : cases) {
        VorlisWindow::SetSoundFontPath(c.stored);
        EXPECT_EQ(VorlisWindow::GetSoundFontPath(), c.used) << c.stored.toStdString();
        // The setting keeps the path as given, even when another font is used, so the user's
        // choice counts again once its file is back.
        EXPECT_EQ(Settings().value(QStringLiteral("savedMusicFontPath")).toString(), c.stored);
    }
}

} // namespace

namespace {

TEST_F(ImportAndHandOverTest, TheMp3ExportWritesAudioUnderTheChosenName)
{
    if (VorlisWindow::GetSoundFontPath().isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    OpenSomeProject();
    {
        // The inner scope ends this driver before the second one is made, so the two never answer
        // the same dialog.
        Answers cancel({}, {QString()});
        Window().cmd_SaveMP3();
        EXPECT_EQ(cancel.nFileDialogs, 1);
    }
    EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("tune.mp3"))));
    Answers answers({}, {m_folder.file(QStringLiteral("tune"))});
    Window().cmd_SaveMP3();
    // The name was typed without a suffix, so the export has to add .mp3. The frame test checks
    // eleven set bits: 0xFF, then the top three of the next byte, so 0xFB passes because 0xFB &
    // 0xE0 is 0xE0.
    const QByteArray audio = ReadBytes(m_folder.file(QStringLiteral("tune.mp3")));
    // An ID3 tag or an MPEG frame header.
    EXPECT_TRUE(audio.startsWith("ID3") ||
                (audio.size() > 1 && uchar(audio[0]) == 0xFF && (uchar(audio[1]) & 0xE0) == 0xE0))
        << audio.left(4).toHex().toStdString();
    EXPECT_TRUE(answers.boxes.empty());
    // What is remembered is the folder of the export, not the file.
    EXPECT_EQ(Settings().value(QStringLiteral("savedMP3Path")).toString(), m_folder.path());
}

} // namespace

namespace {

// The user's documents folder in a folder of the test.
class NewScoreTest : public ImportAndHandOverTest
{
protected:
    void SetUp() override
    {
        // HOME is changed before the window is built, so that the documents folder is already the
        // test's own when paths are first looked up. TearDown restores it last.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // Only the user's templates: the program's own would always be there.
        CDlgNewScore::SetShippedTemplatesPath(m_shipped.path() + QStringLiteral("/"));
        ImportAndHandOverTest::SetUp();
    }
    void TearDown() override
    {
        ImportAndHandOverTest::TearDown();
        CDlgNewScore::SetShippedTemplatesPath(QString());
        qputenv("HOME", m_oldHome);
    }
    QString TemplatesFolder() const { return m_home.path() + QStringLiteral("/Documents/Cantivo/Templates/"); }

    kit::TempFolder m_home;
    kit::TempFolder m_shipped;
    QByteArray m_oldHome;
};

TEST_F(NewScoreTest, WithoutTemplatesTheFolderIsMadeAndNamed)
{
    // Confirms that the redirected home is in effect before the next line deletes the folder
    // recursively.
    ASSERT_EQ(VorlisWindow::GetTemplatesPath(), TemplatesFolder());
    QDir(TemplatesFolder()).removeRecursively();
    Window().SetAppMode(ApplicationMode::kNotation);
    Answers answers({QMessageBox::Ok});
    EXPECT_FALSE(Window().NewScoreFromTemplate());
    EXPECT_TRUE(QDir(TemplatesFolder()).exists());
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].title, QStringLiteral("Cantivo"));
    EXPECT_EQ(answers.boxes[0].text,
              QStringLiteral("No templates found!\nPlease add them to the folder:\n") + TemplatesFolder());
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
}

TEST_F(NewScoreTest, ATemplateBecomesAChangedDocumentWithoutAFile)
{
    {
        // Saves a template with two parts and four bars, then lets the project object go at the
        // end of the block, so the window has only the file to work from.
        COCRMusic project;
        project.SetScore(kit::MakeNewScore({QStringLiteral("Violin"), QStringLiteral("Viola")}, 4).release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(CMString(VorlisWindow::GetTemplatesPath() +
                                                        QStringLiteral("Quartet.cttf"))));
    }
    Window().SetAppMode(ApplicationMode::kNotation);
    // Starting from saved keeps a save question from coming up, and makes the unsaved state
    // checked at the end the work of the command.
    VorlisWindow::SetSaved(true);
    bool bShown = false;
    // Answers would close this dialog as an unknown one, so the test has its own handler that
    // presses the create button. It captures by reference, and the flag it sets is declared before
    // it.
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pDialog = dynamic_cast<CDlgNewScore*>(pModal);
        if (!pDialog) {
            pModal->close();
            return;
        }
        bShown = true;
        auto* pTree = pDialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        // The template must already be the current item when the dialog opens, listed without its
        // suffix, because the handler creates the score without selecting anything.
        EXPECT_TRUE(pTree && pTree->currentItem() &&
                    pTree->currentItem()->text(0) == QStringLiteral("Quartet"));
        pDialog->grab().save(kit::OutputImagePath(QStringLiteral("new_score_dialog.png")));
        pDialog->findChild<QPushButton*>(QStringLiteral("pushButtonCreate"))->click();
    });
    Window().cmd_actionNewScore();
    // The checks inside the handler run only if the dialog came up; without this flag they could
    // be passed over unnoticed.
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(Window().GetNewDocumentResult());
    ASSERT_NE(ShownScore(), nullptr);
    EXPECT_EQ(ShownScore()->GetPartCount(), 2);
    EXPECT_EQ(ShownScore()->GetBarCount(), 4);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    // The new document does not take the template's path, so it has no file until it is saved
    // under a name of its own.
    EXPECT_TRUE(Window().GetProjectPath().isEmpty());
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
}

} // namespace
