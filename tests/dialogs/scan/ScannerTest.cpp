/*
 * Tests the scanner, the device browser and the selection dialog, mostly against the devices
 * test:0 and test:1 of SaneTestBackend. A scan runs in the background after openSession() returns,
 * and its result arrives as a signal, so the tests wait in WaitForSignal. The test of the slow
 * search brings its own lookup function instead and steers it with flags under a mutex, which
 * makes the order of events certain without relying on sleeps.
 */
#include "dialogs/scan/Scanner.h"

#include "ScanTestHelpers.h"
#include "dialogs/scan/ScannerBrowser.h"
#include "dialogs/scan/SelectScannerDialog.h"
#include "kit/SourceTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Collects what a scanner reports. The connections capture this, so the object must stay where it
// is while the scanner can still emit.
struct Reports
{
    QList<QUrl> scans;
    QStringList errors;

    explicit Reports(Scanner* scanner)
    {
        QObject::connect(scanner, &Scanner::scanCompleted, [this](QUrl url) { scans << url; });
        QObject::connect(scanner, &Scanner::errorOccured, [this](QString message) { errors << message; });
    }
};

TEST(ScannerTest, WithoutADeviceNoSessionOpens)
{
    Scanner scanner;
    Reports reports(&scanner);
    EXPECT_FALSE(scanner.openSession());
    // Checked without running an event loop, so the error has to be emitted before openSession()
    // returns.
    EXPECT_EQ(reports.errors, QStringList{QStringLiteral("No scanner selected")});
    EXPECT_TRUE(reports.scans.isEmpty());
}

TEST(ScannerTest, ScansAGray300DpiPngIntoItsPrivateFolderWithoutOverwriting)
{
    SaneTestBackend backend;
    Scanner scanner;
    Reports reports(&scanner);
    const QString folder = scanner.downloadsDirectory().toLocalFile();
    ASSERT_FALSE(folder.isEmpty());
    // Neither the group nor others may read the folder, since scanned pages can be confidential.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    scanner.setDevice(QStringLiteral("test:0"));

    // The same scanner scans twice. The first file still lies in the folder, so the second scan
    // has to take the next name, and the session has to be over by the time scanCompleted arrives.
    for (const QString& expected : {QStringLiteral("Scan.png"), QStringLiteral("Scan 1.png")}) {
        ASSERT_TRUE(scanner.openSession());
        ASSERT_TRUE(WaitForSignal(&scanner, &Scanner::scanCompleted, 20000))
            << reports.errors.join(' ').toStdString();
        ASSERT_TRUE(reports.scans.last().isLocalFile());
        const QString path = reports.scans.last().toLocalFile();
        EXPECT_EQ(QFileInfo(path).fileName(), expected);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        const QImage page = reader.read();
        EXPECT_TRUE(page.isGrayscale());
        // PNG stores its resolution in dots per metre: 300 dpi becomes 11811, and 11811 * 0.0254
        // is 299.9994, so the value must be rounded before it is compared.
        EXPECT_EQ(qRound(page.dotsPerMeterX() * 0.0254), 300);
    }
    EXPECT_TRUE(reports.errors.isEmpty());
    EXPECT_EQ(reports.scans.size(), 2);
}

TEST(ScannerTest, DestroyingTheScannerCancelsTheRunningScanAndWaitsForIt)
{
    SaneTestBackend backend;
    QString folder;
    // Declared outside the inner block, so that a late report would still find a live counter.
    int nReports = 0;
    {
        Scanner scanner;
        folder = scanner.downloadsDirectory().toLocalFile();
        QObject::connect(&scanner, &Scanner::scanCompleted, [&nReports]() { ++nReports; });
        scanner.setDevice(QStringLiteral("test:0"));
        ASSERT_TRUE(scanner.openSession());
        EXPECT_TRUE(scanner.isScanning());
        // The refusal leaves the first scan running; the end of the block then destroys the
        // scanner in the middle of it.
        EXPECT_FALSE(scanner.openSession()); // one scan at a time
    }
    // The worker has ended with the scanner (a thread still running would abort the program here), and no
    // report of it reaches anyone afterwards.
    QCoreApplication::processEvents();
    EXPECT_EQ(nReports, 0);
}

TEST(ScannerTest, SaveScanImageTakesTheFirstFreeName)
{
    QTemporaryDir dir;
    for (const char* name : {"Scan.png", "Scan 1.png"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    QImage page(20, 10, QImage::Format_Grayscale8);
    page.fill(128);
    QString error;
    // Scan.png and Scan 1.png are taken, so the first free name is Scan 2.png. The text read back
    // from Scan.png below shows that the earlier file was left alone.
    const QString path = SaveScanImage(page, dir.path(), &error);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Scan 2.png"));
    EXPECT_EQ(QImage(path).size(), QSize(20, 10));
    QFile earlier(dir.filePath(QStringLiteral("Scan.png")));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));

    // The folder is not created on demand: a missing one gives an empty path and an error text.
    EXPECT_TRUE(SaveScanImage(page, dir.filePath(QStringLiteral("missing")), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(ScannerTest, ClosingTheChooserDuringASlowSearchDoesNotWaitForIt)
{
    // A search that only ends when the test lets it, long after the chooser is gone.
    struct Gate
    {
        // The mutex guards the three flags. The search sets bStarted and bDone; the test or the
        // releaser sets bOpen. All of them share one condition variable, so each change wakes
        // every waiter and each waiter checks its own flag.
        std::mutex mutex;
        std::condition_variable changed;
        bool bStarted = false;
        bool bOpen = false;
        bool bDone = false;
    };
    // Shared, because the search goes on after the browser is gone; each lambda keeps its own
    // reference to the gate.
    auto gate = std::make_shared<Gate>();
    auto lookup = [gate](std::vector<SaneDeviceInfo>* devices, QString*) {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->bStarted = true;
        gate->changed.notify_all();
        // Waiting gives up the lock, which lets the test see bStarted and later set bOpen.
        gate->changed.wait(lock, [&gate] { return gate->bOpen; });
        devices->push_back(SaneDeviceInfo{QStringLiteral("late:0"), QStringLiteral("Late"), QStringLiteral("One"),
                                          QStringLiteral("flatbed scanner")});
        gate->bDone = true;
        gate->changed.notify_all();
        return true;
    };
    // Should closing wait for the search after all, the search ends after three seconds instead of never.
    std::thread releaser([gate] {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->changed.wait_for(lock, std::chrono::seconds(3), [&gate] { return gate->bOpen; });
        gate->bOpen = true;
        gate->changed.notify_all();
    });
    int nListed = 0;
    {
        auto* browser = new ScannerBrowser(nullptr, lookup);
        QObject::connect(browser, &ScannerBrowser::devicesListed, [&nListed](int) { ++nListed; });
        {
            std::unique_lock<std::mutex> lock(gate->mutex);
            // Without this wait the browser could be deleted before its search had begun, and the
            // test would prove nothing.
            EXPECT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10), [&gate] { return gate->bStarted; }));
        }
        QElapsedTimer clock;
        clock.start();
        delete browser;
        // One second lies well below the releaser's three, so a destructor that waited for the
        // search would be noticed.
        EXPECT_LT(clock.elapsed(), 1000);
    }
    // The program's end would wait for it.
    EXPECT_FALSE(ScannerBrowser::WaitForSearches(50));
    {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->bOpen = true;
        gate->changed.notify_all();
        // bDone is set while the lookup is still running. Its real end is awaited by
        // WaitForSearches below.
        EXPECT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10), [&gate] { return gate->bDone; }));
    }
    // A std::thread that is destroyed without being joined ends the program. With bOpen set, the
    // releaser wakes at once and does not use up its three seconds.
    releaser.join();
    EXPECT_TRUE(ScannerBrowser::WaitForSearches(10000));
    // The search's late result reaches nobody.
    QCoreApplication::processEvents();
    EXPECT_EQ(nListed, 0);
}

TEST(ScannerTest, TheSelectionDialogListsTheScannersToChooseFrom)
{
    SaneTestBackend backend;
    SelectScannerDialog dialog;
    QStringList selections;
    QObject::connect(dialog.browser(), &ScannerBrowser::selectionChanged,
                     [&selections](QString name) { selections << name; });
    dialog.show();
    ASSERT_TRUE(WaitForSignal(dialog.browser(), &ScannerBrowser::devicesListed, 20000));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("deviceList"));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 2) << list->item(0)->text().toStdString();
    // Taking the selection away first makes the step to row 1 a real change, whichever row the
    // dialog chose by itself. The list of signals is then cleared, so that exactly one is
    // expected.
    list->setCurrentRow(-1);
    EXPECT_TRUE(dialog.selectedDevice().isEmpty());
    selections.clear();
    list->setCurrentRow(1);
    EXPECT_EQ(dialog.selectedDevice(), QStringLiteral("test:1"));
    EXPECT_EQ(selections.size(), 1);
    list->setCurrentRow(0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Scanner"));
    dialog.grab().save(kit::OutputImagePath(QStringLiteral("SelectScannerDialog.png")));
}

} // namespace
