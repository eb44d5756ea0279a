/*
 * Runs the updater against a local HTTPS server and checks the boxes it shows, the requests it
 * sends and the files it leaves. Serve starts the server and writes its address to the settings,
 * where the updater looks it up; MakeUpdater then builds an updater with the test certificates,
 * chosen timeouts and a temporary download folder. A Boxes object must be alive before a check
 * starts, since it answers the message boxes that come up during the call. The CompareVersionsTest
 * cases need no server and call the version, address and file name functions directly.
 */
#include "dialogs/update/CUpdater.h"

#include "dialogs/progress/CDlgProgress.h"

#include "dialogs/scan/LocalHttpsServer.h"
#include "kit/ModalDriver.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// QSettings can't be copied; returning it by value works because the returned temporary is built
// in place. Each call opens the same store, so a value written through one object is seen by the
// next.
QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// Keeps what it was asked to show in the file manager instead of starting one.
class RecordingUpdater : public CUpdater
{
public:
    using CUpdater::CUpdater;
    // The paths in the order they were asked for; empty when no download was kept.
    QStringList shown;

protected:
    void ShowInFileManager(const QString& path) override { shown << path; }
};

// Every box the check shows, answered with one button.
struct Boxes
{
    // The callback holds a pointer to this object, so a Boxes has to stay where it was built. A
    // modal widget that is not a message box is closed and not recorded.
    explicit Boxes(QMessageBox::StandardButton answer)
        : driver([this, answer](QWidget* pModal) {
              auto* pBox = qobject_cast<QMessageBox*>(pModal);
              if (!pBox) {
                  pModal->close();
                  return;
              }
              seen << uitest::Record(pBox);
              // A box without the wanted button gets OK instead. With Yes as the answer, the
              // question is accepted and a following box that has just an OK button is still
              // closed.
              uitest::Answer(pBox, pBox->button(answer) ? answer : QMessageBox::Ok);
          })
    {
    }
    // Declared before the driver: the callback appends to this list, so it has to be built first
    // and destroyed last.
    QList<uitest::BoxSeen> seen;
    uitest::ModalDriver driver;
};

// 34 bytes repeated 3000 times, 102,000 bytes in all.
const QByteArray kInstaller = QByteArray("the installer of the next version\n").repeated(3000);

class CUpdaterTest : public ::testing::Test
{
protected:
    // The window is the updater's parent. It is shown because tests check that it stays up, or
    // close it in the middle of a check.
    void SetUp() override
    {
        ASSERT_TRUE(m_downloads.isValid());
        m_pWindow = std::make_unique<QWidget>();
        m_pWindow->show();
    }
    // Removes the server address, so that the next test doesn't start with the address of a server
    // that is gone.
    void TearDown() override { Settings().clear(); }

    // A server whose check reply the test gives ("@" stands for the server's own address; an empty reply is
    // never sent); it serves the installer under /files/.
    void Serve(const QByteArray& checkReply, bool bHangDownload = false)
    {
        // The callback reads the server's address when a request arrives, by which time m_server
        // is set. A second call replaces the server, so its list of requests starts empty again.
        m_server = std::make_unique<LocalHttpsServer>([this, checkReply, bHangDownload](
                                                          const LocalHttpsServer::Request& request) {
            // Comes before the branch that serves the file, which would otherwise answer. Status 0
            // stands for no answer at all.
            if (bHangDownload && request.target.startsWith("/files/"))
                return LocalHttpsServer::Reply{0, {}};
            if (request.target.startsWith("/update/check.php"))
                return checkReply.isEmpty()
                           ? LocalHttpsServer::Reply{0, {}}
                           : LocalHttpsServer::Reply{
                                 200, QByteArray(checkReply).replace('@', m_server->BaseUrl().toLatin1())};
            if (request.target == "/files/Cantivo-3.5.10.tar.gz")
                return LocalHttpsServer::Reply{200, kInstaller};
            return LocalHttpsServer::Reply{404, {}};
        });
        ASSERT_TRUE(m_server->IsValid());
        Settings().setValue(CUpdater::AddressSetting(), m_server->BaseUrl());
    }
    // Both timeouts are in milliseconds. The 20-second defaults leave ample time for a local
    // server, so a test that wants a timeout passes a short one.
    std::unique_ptr<RecordingUpdater> MakeUpdater(int nCheckMs = 20000, int nDownloadMs = 20000)
    {
        auto pUpdater = std::make_unique<RecordingUpdater>(m_pWindow.get());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Replaces the list of authorities for this updater, so that it accepts the local server's
        // certificate.
        ssl.setCaCertificates(LocalHttpsServer::TestAuthority());
        pUpdater->SetSslConfiguration(ssl);
        pUpdater->SetTimeouts(nCheckMs, nDownloadMs);
        pUpdater->SetDownloadFolder(m_downloads.path());
        return pUpdater;
    }
    // Five lines: status, version, download link, checksum and notes link. An empty checksum still
    // leaves its blank line, so the notes link stays on the fifth.
    static QByteArray Reply(const char* pszVersion, const QByteArray& checksum, bool bCrLf = false)
    {
        const QByteArray end = bCrLf ? "\r\n" : "\n";
        return "OK" + end + pszVersion + end + "@/files/Cantivo-3.5.10.tar.gz" + end + checksum + end +
               "@/notes" + end;
    }
    // Gives 64 lower-case hex digits; the upper-case variant of the checksum test relies on that.
    static QByteArray Sha256(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    // Hidden files are listed too, so a partial download under a hidden name would also be
    // noticed.
    QStringList Downloads() const { return QDir(m_downloads.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_downloads;
    std::unique_ptr<QWidget> m_pWindow;
    std::unique_ptr<LocalHttpsServer> m_server;
};

TEST(CompareVersionsTest, PartsCompareAsNumbersAndAMissingPartIsZero)
{
    struct Case
    {
        const char* pszA;
        const char* pszB;
        int nResult;
    };
    // The result is the sign of the first differing part. "3.5" counts as 3.5.0, so 3.5.1 is
    // greater and gives 1, while "03" and "3" are the same number.
    for (Case c : {Case{"3.5.1", "3.5.10", -1}, Case{"3.5.1", "3.6", -1}, Case{"3.5.1", "4", -1},
                   Case{"3.5.1", "03.5.1", 0}, Case{"3.5.1", "3.5.1.0", 0}, Case{"3.5.1", "3.5.1", 0},
                   Case{"3.5.1", "3.5.0", 1}, Case{"3.5.1", "3.5", 1}, Case{"3.5.1", "3.5.1.1", -1}})
        EXPECT_EQ(CompareVersions(QLatin1String(c.pszA), QLatin1String(c.pszB)), c.nResult)
            << c.pszA << " against " << c.pszB;
}

TEST(CompareVersionsTest, AVersionIsValidUnlessAPartIsNegative)
{
    struct Case
    {
        const char* pszVersion;
        const char* pszLink;
        bool bValid;
    };
    // A part that is not a number, as in "3.5.b", is accepted. Besides a negative part, an empty
    // version or an empty link also makes the info invalid.
    for (Case c : {Case{"3.5.b", "https://x/a", true}, Case{"3.5.10", "https://x/a", true},
                   Case{"-1", "https://x/a", false}, Case{"3.-1.2", "https://x/a", false},
                   Case{"", "https://x/a", false}, Case{"3.6", "", false}}) {
        CUpdateInfo info;
        info.version = QLatin1String(c.pszVersion);
        info.link = QLatin1String(c.pszLink);
        EXPECT_EQ(info.IsValid(), c.bValid) << c.pszVersion << " " << c.pszLink;
    }
}

TEST(CompareVersionsTest, TheCheckAddressMustBeHttps)
{
    // An empty address, a plain http one and one without a scheme each give an empty URL, which
    // callers can take as nothing to ask.
    EXPECT_TRUE(CUpdater::CheckUrl(QString(), 0).isEmpty());
    EXPECT_TRUE(CUpdater::CheckUrl(QStringLiteral("http://updates.example"), 0).isEmpty());
    EXPECT_TRUE(CUpdater::CheckUrl(QStringLiteral("updates.example"), 0).isEmpty());
    // The trailing slash must not be doubled in the path. The second argument picks the language:
    // 1 gives DE.
    const QUrl url = CUpdater::CheckUrl(QStringLiteral("https://updates.example/cantivo/"), 1);
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.path(), QStringLiteral("/cantivo/update/check.php"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("sku")), QStringLiteral("CANTIVO-3"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("DE"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("os")), QStringLiteral("linux"));
}

TEST(CompareVersionsTest, DownloadNamesArePlainAndFree)
{
    QTemporaryDir folder;
    struct Case
    {
        const char* pszLink;
        const char* pszName;
    };
    // The name is decoded before it is cut: "..%2F..%2Fevil%20name.sh" becomes "../../evil
    // name.sh", the part after the last slash stays and its space turns into an underscore. A
    // leading dot is dropped. The last link's three encoded bytes are one character, so they give
    // one underscore.
    for (Case c : {Case{"https://x/f/Cantivo-3.6.tar.gz", "Cantivo-3.6.tar.gz"},
                   Case{"https://x/f/..%2F..%2Fevil%20name.sh", "evil_name.sh"},
                   Case{"https://x/f/.hidden", "hidden"}, Case{"https://x/f/%E2%82%AC", "_"}})
        EXPECT_EQ(CUpdater::FreePlainFileName(folder.path(), QUrl(QLatin1String(c.pszLink))),
                  QLatin1String(c.pszName))
            << c.pszLink;
    // Opening for writing creates the file at once, and an empty file is enough to take the name.
    // The number then goes before ".tar.gz", not before ".gz" or after the "3." of the version.
    QFile taken(folder.filePath(QStringLiteral("Cantivo-3.6.tar.gz")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    EXPECT_EQ(
        CUpdater::FreePlainFileName(folder.path(), QUrl(QStringLiteral("https://x/f/Cantivo-3.6.tar.gz"))),
        QStringLiteral("Cantivo-3.6-1.tar.gz"));
}

TEST_F(CUpdaterTest, ANewerVersionAsksToInstallAndNoSendsNothingFurther)
{
    Serve(Reply("3.5.10", Sha256(kInstaller)));
    auto pUpdater = MakeUpdater();
    Boxes boxes(QMessageBox::No);
    EXPECT_FALSE(pUpdater->DoUpdate());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_TRUE(
        boxes.seen[0].text.startsWith(QStringLiteral("A new version of Cantivo is available!<br><br>")))
        << boxes.seen[0].text.toStdString();
    EXPECT_TRUE(boxes.seen[0].text.contains(m_server->BaseUrl() + QStringLiteral("/notes")))
        << boxes.seen[0].text.toStdString();
    EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Cantivo"));
    // The check itself is the one request; after No the installer is not fetched.
    ASSERT_EQ(m_server->Requests().size(), 1);
    EXPECT_EQ(m_server->Requests()[0].target, QByteArray("/update/check.php?sku=CANTIVO-3&lang=EN&os=linux"));
    EXPECT_TRUE(Downloads().isEmpty());
}

TEST_F(CUpdaterTest, TheRunningVersionIsUpToDateAlsoWithCrLfLines)
{
    // Runs with both line endings, because a carriage return left on the version or link would
    // spoil the comparison or the address.
    for (bool bCrLf : {false, true}) {
        Serve(Reply("3.5.1", Sha256(kInstaller), bCrLf));
        {
            Boxes boxes(QMessageBox::Ok);
            EXPECT_FALSE(MakeUpdater()->DoUpdate());
            ASSERT_EQ(boxes.seen.size(), 1) << bCrLf;
            EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Your version is already up to date!"));
        }
        // The automatic check says nothing when there is nothing new.
        Boxes quiet(QMessageBox::Ok);
        EXPECT_FALSE(MakeUpdater()->DoAutoUpdate());
        // Lets the event loop run for a moment, so that a box queued for after the call would
        // still be caught.
        QTest::qWait(20);
        EXPECT_TRUE(quiet.seen.isEmpty());
    }
}

TEST_F(CUpdaterTest, ASilentServerTimesOut)
{
    // An empty reply means the request is received but not answered, so the 300 ms limit is what
    // ends the check.
    Serve(QByteArray());
    {
        auto pUpdater = MakeUpdater(300);
        Boxes boxes(QMessageBox::Ok);
        EXPECT_FALSE(pUpdater->DoUpdate());
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Unable to connect to server.<br><br>Please verify your "
                                                     "internet connection or try again later."));
    }
    // The automatic check writes it to the log instead, without a box.
    auto pUpdater = MakeUpdater(300);
    QStringList logged;
    pUpdater->SetLogger([&](const QString& line) { logged << line; });
    Boxes boxes(QMessageBox::Ok);
    EXPECT_FALSE(pUpdater->DoAutoUpdate());
    QTest::qWait(20);
    EXPECT_TRUE(boxes.seen.isEmpty());
    // The log line is the box's text on a single line: each of the two line breaks has become a
    // space.
    EXPECT_EQ(logged,
              QStringList{QStringLiteral("update check: Unable to connect to server.  Please verify your "
                                         "internet connection or try again later.")});
}

// Without an address nothing is sent; the check the user asked for says why it found nothing, the
// automatic one stays silent.
TEST_F(CUpdaterTest, AnEmptyAddressSendsNothing)
{
    Serve(Reply("3.5.10", Sha256(kInstaller)));
    // The server keeps running with its address taken out of the settings, so a connection count
    // of 0 shows that nothing was sent.
    Settings().remove(CUpdater::AddressSetting());
    Boxes boxes(QMessageBox::Yes);
    EXPECT_FALSE(MakeUpdater()->DoUpdate());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("No update address")))
        << boxes.seen[0].text.toStdString();
    EXPECT_FALSE(MakeUpdater()->DoAutoUpdate());
    QTest::qWait(20);
    EXPECT_EQ(m_server->Connections(), 0);
    // Still the one box from the check the user asked for.
    EXPECT_EQ(boxes.seen.size(), 1);
}

TEST_F(CUpdaterTest, AMatchingDownloadIsKeptAndShownAndAnythingElseIsNot)
{
    struct Case
    {
        const char* pszWhat;
        QByteArray checksum;
        bool bKept;
    };
    for (const Case& c :
         {Case{"matching", Sha256(kInstaller), true}, Case{"upper case", Sha256(kInstaller).toUpper(), true},
          Case{"other", Sha256("something else"), false}, Case{"none", QByteArray(), false}}) {
        // The four cases share one folder. A file left from the first would make the second
        // download take a name with "-1" in it.
        for (const QString& name : Downloads())
            QFile::remove(QDir(m_downloads.path()).filePath(name));
        Serve(Reply("3.5.10", c.checksum));
        auto pUpdater = MakeUpdater();
        Boxes boxes(QMessageBox::Yes);
        // The result is true when the file was kept, so a declined or failed update and an
        // up-to-date program all give false.
        EXPECT_EQ(pUpdater->DoUpdate(), c.bKept) << c.pszWhat;
        ASSERT_EQ(boxes.seen.size(), 2) << c.pszWhat;
        if (c.bKept) {
            EXPECT_EQ(Downloads(), QStringList{QStringLiteral("Cantivo-3.5.10.tar.gz")}) << c.pszWhat;
            QFile file(QDir(m_downloads.path()).filePath(QStringLiteral("Cantivo-3.5.10.tar.gz")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), kInstaller);
            EXPECT_EQ(pUpdater->shown, QStringList{file.fileName()});
            EXPECT_TRUE(boxes.seen[1].text.contains(QStringLiteral("Cantivo-3.5.10.tar.gz")));
        } else {
            EXPECT_TRUE(Downloads().isEmpty()) << c.pszWhat;
            EXPECT_TRUE(pUpdater->shown.isEmpty());
            // A reply without a checksum is refused just like one with the wrong checksum, and the
            // message names the checksum in both cases.
            EXPECT_TRUE(boxes.seen[1].text.contains(QStringLiteral("checksum"))) << c.pszWhat;
        }
        // Nothing was closed or asked to quit: the window is still up.
        EXPECT_TRUE(m_pWindow->isVisible());
    }
}

TEST_F(CUpdaterTest, ACanceledOrLateDownloadKeepsNothing)
{
    struct Case
    {
        const char* pszWhat;
        bool bCancel;
        const char* pszError;
    };
    for (Case c : {Case{"canceled", true, "QNetworkReply::NetworkError - 5"},
                   Case{"late", false, "Failed download: time out."}}) {
        Serve(Reply("3.5.10", Sha256(kInstaller)), true);
        // The check gets the long limit in both cases, and the download gets 300 ms in the late
        // one, so the timeout can't come from the check.
        auto pUpdater = MakeUpdater(20000, c.bCancel ? 20000 : 300);
        // Cancel is pressed once the progress dialog is up.
        QTimer press;
        // DoUpdate doesn't return until the download has ended, so the press has to come from a
        // timer that runs in its event loop. In the late case the callback does nothing.
        QObject::connect(&press, &QTimer::timeout, [&]() {
            auto* pProgress = m_pWindow->findChild<CDlgProgress*>();
            if (!c.bCancel || !pProgress || !pProgress->isVisible())
                return;
            // Stopped before the click, so that no second press can arrive while the first is
            // being handled.
            press.stop();
            QTest::mouseClick(pProgress->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        press.start(10);
        Boxes boxes(QMessageBox::Yes);
        EXPECT_FALSE(pUpdater->DoUpdate()) << c.pszWhat;
        ASSERT_EQ(boxes.seen.size(), 2) << c.pszWhat;
        // Error 5 is Qt's code for a canceled operation.
        EXPECT_EQ(boxes.seen[1].text, QLatin1String(c.pszError)) << c.pszWhat;
        EXPECT_TRUE(Downloads().isEmpty()) << c.pszWhat;
        // The dialog must be destroyed, not just hidden, or it would still be found as a child of
        // the window.
        EXPECT_EQ(m_pWindow->findChild<CDlgProgress*>(), nullptr) << c.pszWhat;
    }
}

TEST_F(CUpdaterTest, OnlyHttpsLinksAreFollowed)
{
    // Written out by hand because Reply puts in the server's https address. Both the download link
    // and the notes link are plain http here.
    Serve("OK\n3.5.10\nhttp://example.org/files/Cantivo-3.5.10.tar.gz\n" + Sha256(kInstaller) +
          "\nhttp://example.org/notes\n");
    auto pUpdater = MakeUpdater();
    Boxes boxes(QMessageBox::Yes);
    EXPECT_FALSE(pUpdater->DoUpdate());
    ASSERT_EQ(boxes.seen.size(), 2);
    // The notes link is left out of the question, while the download link is refused after Yes,
    // before any request for it is sent.
    EXPECT_FALSE(boxes.seen[0].text.contains(QStringLiteral("http://example.org")));
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Failed to retrieve update link."));
    EXPECT_EQ(m_server->Requests().size(), 1);
    EXPECT_TRUE(Downloads().isEmpty());
}

TEST_F(CUpdaterTest, ClosingTheWindowEndsTheWaitAndASecondCheckWaitsItsTurn)
{
    Serve(QByteArray());
    // Uses the updater's own check limit, so that closing the window is what ends the wait and not
    // a short timeout.
    auto pUpdater = MakeUpdater(CUpdater::kCheckTimeoutMs);
    // Once the first check's request has arrived, a second check is asked for and the window closes.
    bool bSecond = true;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&]() {
        // The first check must be waiting for its answer before the second is tried.
        if (m_server->Requests().isEmpty())
            return;
        step.stop();
        // Called from inside the first check's wait. The flag started as true, so finding it false
        // later proves that this call was made and returned without an update.
        bSecond = MakeUpdater()->DoUpdate();
        m_pWindow->close();
    });
    step.start(10);
    {
        Boxes boxes(QMessageBox::Ok);
        EXPECT_FALSE(pUpdater->DoUpdate());
        EXPECT_FALSE(bSecond);
        QTest::qWait(20);
        // Neither the refused second check nor the one ended by the closed window shows a box.
        EXPECT_TRUE(boxes.seen.isEmpty());
    }
    // The second check was turned away before it sent anything.
    EXPECT_EQ(m_server->Requests().size(), 1);
    // Once the first has ended a new check runs.
    m_pWindow->show();
    Serve(Reply("3.5.1", Sha256(kInstaller)));
    Boxes later(QMessageBox::Ok);
    // Shows that the block on a second check is lifted when the first one ends; this one runs
    // through to its up-to-date box.
    EXPECT_FALSE(MakeUpdater()->DoUpdate());
    EXPECT_EQ(later.seen.size(), 1);
}

} // namespace
