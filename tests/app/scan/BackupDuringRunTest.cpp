#include "ScanFixture.h"

#include "editor/CFrameView.h"

#include <QFile>
#include <QSemaphore>

using scantest::ScanTest;

namespace {

// The worker appends to the document's score during a run: a backup written then would read a score half
// built by another thread. After the run the same tick writes it.
TEST_F(ScanTest, NoBackupIsWrittenWhileARunOwnsTheDocument)
{
    UseStubs();
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("first.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_NE(Window().GetScanProject().GetScore(), nullptr);

    QSemaphore release;
    ASSERT_TRUE(StartHeldRun(release));
    ASSERT_TRUE(Window().IsRecognitionRunning());

    Settings().setValue(QStringLiteral("LastBackupFile"), QString());
    VorlisWindow::setChanged();
    Window().OnTimerAutoSaveBackupFile();
    EXPECT_TRUE(Settings().value(QStringLiteral("LastBackupFile")).toString().isEmpty());
    EXPECT_FALSE(QFile::exists(Window().GetBackupPath()));
    release.release();

    ASSERT_TRUE(WaitForRunEnd());
    onBuild = nullptr;
    VorlisWindow::setChanged();
    Window().OnTimerAutoSaveBackupFile();
    const QString backup = Settings().value(QStringLiteral("LastBackupFile")).toString();
    EXPECT_FALSE(backup.isEmpty());
    EXPECT_TRUE(QFile::exists(backup));
    QFile::remove(backup);
}

} // namespace
