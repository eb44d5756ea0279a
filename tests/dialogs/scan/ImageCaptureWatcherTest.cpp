/*
 * Runs ImageCaptureWatcher against small shell scripts that play the scanning program, and checks
 * what it reports through scansReady. A test puts ScanProgram and ScanFolder into the settings
 * before it calls start(), then spins an event loop in WaitForSignal until the report or a timeout
 * comes. Settings and top-level widgets outlive a single test, so the fixture clears both in
 * TearDown.
 */
#include "dialogs/scan/ImageCaptureWatcher.h"

#include "ScanTestHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Each call opens the same store anew, so a value set through one temporary object is there for
// the next. QSettings cannot be copied; the return works because the object is built directly in
// the caller.
QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// A scanning program of the test: a shell script that saves its pages a few milliseconds apart.
QString WriteScript(const QTemporaryDir& dir, const QString& body)
{
    const QString path = dir.filePath(QStringLiteral("fake-scan"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    script.write("#!/bin/sh\n" + body.toUtf8());
    // Closing flushes the text and ends the write access before the file is made executable and
    // run.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QMessageBox* FolderWarning()
{
    // The box is known by its object name. A hidden one does not count, and null means that no
    // warning is on screen.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("scanFolderNotFound") && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    return nullptr;
}

class ImageCaptureWatcherTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Settings().clear();
        // A box left open would stay among the top-level widgets, and FolderWarning() would find
        // it in the next test.
        if (QMessageBox* box = FolderWarning())
            delete box;
    }
};

TEST_F(ImageCaptureWatcherTest, ReportsTheNewFilesInTheOrderTheyWereSaved)
{
    QTemporaryDir programDir;
    QTemporaryDir folder;
    {
        QFile earlier(folder.filePath(QStringLiteral("earlier.png")));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    }
    // The file system's clock ticks coarsely; the earlier file must lie clearly before the launch.
    QThread::msleep(30);
    // b.png is saved before a.png so that the order of saving differs from the order of names. The
    // file in sub and the hidden file are made as well, but the expected list holds neither.
    const QString script = WriteScript(programDir, QStringLiteral("cd \"%1\"\n"
                                                                  "echo b > b.png; sleep 0.02\n"
                                                                  "echo a > a.png; sleep 0.02\n"
                                                                  "mkdir sub; echo s > sub/s.png\n"
                                                                  "echo h > .hidden.png\n"
                                                                  "echo c > c.png\n")
                                                       .arg(folder.path()));
    Settings().setValue(QStringLiteral("ScanProgram"), script);
    Settings().setValue(QStringLiteral("ScanFolder"), folder.path());

    ImageCaptureWatcher watcher;
    QStringList reported;
    int nReports = 0;
    // Connected before WaitForSignal makes its own connection, so this lambda runs first and has
    // filled the list by the time the loop quits.
    QObject::connect(&watcher, &ImageCaptureWatcher::scansReady, [&](QStringList files) {
        reported = files;
        ++nReports;
    });
    watcher.start();
    ASSERT_TRUE(WaitForSignal(&watcher, &ImageCaptureWatcher::scansReady, 20000));
    const QString base = QDir(folder.path()).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(
        reported.join(QLatin1Char(' ')).toStdString(),
        (QStringList{base + "b.png", base + "a.png", base + "c.png"}).join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(watcher.scanFolder(), folder.path());
    EXPECT_EQ(FolderWarning(), nullptr);
    // Gives a second report that is still queued the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(nReports, 1);
}

TEST_F(ImageCaptureWatcherTest, AProgramThatSavesNothingGivesAnEmptyList)
{
    QTemporaryDir programDir;
    QTemporaryDir folder;
    // The exit code 3 shows that a program that ends with an error still leads to a report, only
    // with no files in it.
    Settings().setValue(QStringLiteral("ScanProgram"), WriteScript(programDir, QStringLiteral("exit 3\n")));
    Settings().setValue(QStringLiteral("ScanFolder"), folder.path());
    ImageCaptureWatcher watcher;
    // Starts with an entry, so that an empty list afterwards proves the signal delivered one.
    QStringList reported{QStringLiteral("not yet")};
    QObject::connect(&watcher, &ImageCaptureWatcher::scansReady,
                     [&](QStringList files) { reported = files; });
    watcher.start();
    ASSERT_TRUE(WaitForSignal(&watcher, &ImageCaptureWatcher::scansReady, 20000));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ImageCaptureWatcherTest, AProgramThatCannotStartReportsNothing)
{
    QTemporaryDir folder;
    Settings().setValue(QStringLiteral("ScanProgram"), folder.filePath(QStringLiteral("no-such-program")));
    Settings().setValue(QStringLiteral("ScanFolder"), folder.path());
    ImageCaptureWatcher watcher;
    watcher.start();
    // When the test passes, this waits the full 500 ms, because only the timeout ends the loop.
    EXPECT_FALSE(WaitForSignal(&watcher, &ImageCaptureWatcher::scansReady, 500));
}

TEST_F(ImageCaptureWatcherTest, AMissingScanFolderIsSaidAndThePicturesFolderWatched)
{
    QTemporaryDir programDir;
    QTemporaryDir home;
    Settings().setValue(QStringLiteral("ScanProgram"), WriteScript(programDir, QStringLiteral("exit 0\n")));
    Settings().setValue(QStringLiteral("ScanFolder"), home.filePath(QStringLiteral("gone")));
    ImageCaptureWatcher watcher;
    watcher.start();
    // No event loop has run since start(), so the box must already be visible when start()
    // returns, and start() must not wait for its answer.
    QMessageBox* box = FolderWarning();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Scan Folder Not Found"));
    EXPECT_EQ(box->text(),
              QStringLiteral("Scan folder not found, please use \n ~/Pictures folder for scanning process!"));
    EXPECT_TRUE(watcher.scanFolder().endsWith(QLatin1String("/Pictures")));
    // The warning is still open here: the program's run is reported without anyone having answered
    // it.
    EXPECT_TRUE(WaitForSignal(&watcher, &ImageCaptureWatcher::scansReady, 20000));
}

} // namespace
