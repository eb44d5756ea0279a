/*
 * Checks the support report from end to end: CDataLogger writes an XML file, ReadReport flattens
 * it into lines, and the tests look for single lines among them. The content depends on the shared
 * settings, the USER variable, the clock and the registered host, so the tests fix what they
 * compare before they call GenerateReport. The parsers of system files get short texts of their
 * own, and the connection check talks to a local HTTPS server.
 */
#include "dialogs/support/CDataLogger.h"
#include "kit/HeadlessHost.h"

#include "../scan/LocalHttpsServer.h"
#include "dialogs/services/DialogsHost.h"
#include "kit/FixedClock.h"
#include "kit/TempFolder.h"

#include <QFile>
#include <QSettings>
#include <QWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// A main window with a project open.
class ProjectHost : public HeadlessDialogsHost
{
public:
    QWidget window;
    // Empty means that no project is open. A test changes it between two reports.
    QString project;
    // The method is const but has to hand out a widget that can be changed. The cast is well
    // defined as long as the host object itself is not const.
    QWidget* GetMainWindow() const override { return const_cast<QWidget*>(&window); }
    QString GetActiveProjectPath() const override { return project; }
};

// Element names and texts of a report, as "path=text" lines in document order.
QStringList ReadReport(const QString& path, QString* encoding = nullptr)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader reader(&file);
    QStringList lines;
    // Names of the elements still open, outermost first. Joined with slashes they give the path of
    // the current text.
    QStringList stack;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartDocument() && encoding)
            *encoding = reader.documentEncoding().toString();
        if (reader.isStartElement())
            stack << reader.name().toString();
        else if (reader.isEndElement())
            stack.removeLast();
        else if (reader.isCharacters() && !reader.isWhitespace())
            lines << stack.join(QLatin1Char('/')) + QLatin1Char('=') + reader.text().toString();
        // The root and its direct children also get a line without a text, so a section appears in
        // the list even when it is empty. This runs after the name was pushed, so LogTime below
        // the root has depth 2 and gives DataLog/LogTime.
        if (reader.isStartElement() && stack.size() <= 2)
            lines << stack.join(QLatin1Char('/'));
    }
    // A malformed document ends the loop just as a complete one does, so the error has to be asked
    // for separately.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return lines;
}

class CDataLoggerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Settings().clear();
        // A test's local host is already destroyed when TearDown runs, so the registration must
        // not go on pointing at it.
        kit::UseHeadless<DialogsHost, HeadlessDialogsHost>();
    }
};

TEST_F(CDataLoggerTest, TheReportIsUtf8XmlWithItsSectionsInOrderAndNoPairingCode)
{
    // The name turns up twice: in the file name DataLog_tester.xml and in the UserName element.
    qputenv("USER", "tester");
    Settings().setValue(QStringLiteral("Language"), 1);
    // A value that is easy to recognise. Its words and its digits are searched for separately
    // below, and the report may say no more than Set.
    Settings().setValue(QStringLiteral("QrCode"), QStringLiteral("SECRET-PAIRING-7731"));
    Settings().setValue(QStringLiteral("recentProjectList"), QStringList{QStringLiteral("/a/one.ctpr")});
    // The half second has to be dropped: 09:30:15.500 is reported as 09:30:15.
    kit::FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 30, 15, 500)));
    CDataLogger logger;
    logger.GenerateReport();
    EXPECT_TRUE(logger.GetReportPath().endsWith(QStringLiteral("/Logger/DataLog_tester.xml")));
    QString encoding;
    const QStringList lines = ReadReport(logger.GetReportPath(), &encoding);
    EXPECT_EQ(encoding, QStringLiteral("UTF-8"));
    QStringList sections;
    for (const QString& line : lines) {
        // Picks the lines that have no text and exactly one slash. DataLog alone has none and
        // falls out, DataLog/LogTime stays and yields LogTime, and DataLog/LogTime=2026-05-04
        // 09:30:15 is left out for its equals sign.
        if (!line.contains(QLatin1Char('=')) && line.count(QLatin1Char('/')) == 1)
            sections << line.section(QLatin1Char('/'), 1);
    }
    EXPECT_EQ(sections, (QStringList{"LogTime", "SystemInfo", "StorageInfo", "SSLProtocolInfo", "CantivoInfo",
                                     "SettingsInfo", "ProjectFileInfo"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/LogTime=2026-05-04 09:30:15")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/CantivoInfo/ProgramVersion=3.5.1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/CantivoInfo/ProgramLanguage=German")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/SystemInfo/UserName=tester")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/SystemInfo/InternetConnection=No"))) << "no address, no probe";
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/SettingsInfo/RecentProjectList/Project=/a/one.ctpr")));
    QFile file(logger.GetReportPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched as well, since ReadReport drops attributes and comments, and the
    // code could hide there.
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("SECRET")) << "the pairing code never reaches the report";
    EXPECT_FALSE(bytes.contains("7731"));
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/CantivoInfo/ProgramQrCode=Set")));
    EXPECT_FALSE(lines.contains(QStringLiteral("DataLog/ProjectFileInfo/ActiveProject=Empty")))
        << "without a main window the section stays empty";
    qunsetenv("USER");
}

TEST_F(CDataLoggerTest, TheOpenProjectIsDescribedWithItsSizeAndDates)
{
    kit::TempFolder folder;
    const QString project = folder.file(QStringLiteral("song.ctpr"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048000, 'x'));
    }
    // The clock and the file's date both derive from this moment, so the age does not depend on
    // the day of the run: 4 May less 3 days is 1 May at the same hour.
    const QDateTime now(QDate(2026, 5, 4), QTime(9, 0, 0));
    {
        QFile file(project);
        // The file is opened anew because writing its content stamped it with the real time.
        // ReadWrite keeps the content, while WriteOnly alone would cut the file to nothing.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addDays(-3), QFileDevice::FileModificationTime));
    }
    ProjectHost host;
    DialogsHost::Register(&host);
    kit::FixedClock clock(now);
    CDataLogger logger;
    logger.GenerateReport();
    QStringList lines = ReadReport(logger.GetReportPath());
    // A main window without a project makes the section say Empty, whereas without a main window
    // that line is missing.
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/ProjectFileInfo/ActiveProject=Empty")));

    host.project = project;
    // The same logger runs again and must ask the host afresh, or the report would still say
    // Empty.
    logger.GenerateReport();
    lines = ReadReport(logger.GetReportPath());
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/ProjectFileInfo/ActiveProject=") + project));
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/ProjectFileInfo/FileInfo/FileName=song.ctpr")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DataLog/ProjectFileInfo/FileInfo/FileSizeMB=2000.00")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("DataLog/ProjectFileInfo/FileInfo/FileLastModified=2026-05-01 09:00:00 (3 days ago)")));
}

TEST_F(CDataLoggerTest, TheSystemFilesReadAsTheReportWantsThem)
{
    // The kilobytes are divided by 1024 twice: 16,777,216 / 1,048,576 = 16.00. The MemFree line
    // that follows shows that only the named key counts.
    EXPECT_EQ(CDataLogger::MemoryFromMemInfo(QStringLiteral("MemTotal:       16777216 kB\nMemFree: 1 kB\n"),
                                             QStringLiteral("MemTotal"), QStringLiteral("err")),
              QStringLiteral("16.00")); // 17,179,869,184 bytes
    EXPECT_EQ(CDataLogger::MemoryFromMemInfo(QStringLiteral("MemAvailable:  4194304 kB\n"),
                                             QStringLiteral("MemAvailable"), QStringLiteral("err")),
              QStringLiteral("4.00"));
    // A missing key gives the caller's error text, while a key whose value is not a number gives
    // an empty string, as the next check shows.
    EXPECT_EQ(CDataLogger::MemoryFromMemInfo(QString(), QStringLiteral("MemTotal"), QStringLiteral("err")),
              QStringLiteral("err"));
    EXPECT_EQ(CDataLogger::MemoryFromMemInfo(QStringLiteral("MemTotal: lots kB\n"), QStringLiteral("MemTotal"),
                                             QStringLiteral("err")),
              QString());
    // The name is the text after the colon without the blank in front of it. Without such a line a
    // fixed message takes its place.
    EXPECT_EQ(CDataLogger::CpuNameFromCpuInfo(QStringLiteral("processor\t: 0\nmodel name\t: Example CPU 3000\n")),
              QStringLiteral("Example CPU 3000"));
    EXPECT_EQ(CDataLogger::CpuNameFromCpuInfo(QStringLiteral("processor\t: 0\n")),
              QStringLiteral("Error getting CPU name"));
    // 30 of 100 ticks busy (user 20, nice 0, system 10).
    EXPECT_DOUBLE_EQ(CDataLogger::CpuUsageFromStat(QStringLiteral("cpu  100 0 50 850 0 0 0 0 0 0\n"),
                                                   QStringLiteral("cpu  120 0 60 920 0 0 0 0 0 0\n")),
                     30.0);
    // Usage is the difference between two samples, and an empty first one leaves nothing to
    // subtract from. The -1 lies outside 0 to 100 percent, so it cannot pass for a reading.
    EXPECT_DOUBLE_EQ(CDataLogger::CpuUsageFromStat(QString(), QStringLiteral("cpu 1 2 3 4\n")), -1.0);
    EXPECT_EQ(CDataLogger::Gigabytes(17179869184LL), QStringLiteral("16.00"));
}

TEST_F(CDataLoggerTest, TheReachProbeAsksOnlyTheConfiguredHttpsAddress)
{
    LocalHttpsServer server([](const LocalHttpsServer::Request&) { return LocalHttpsServer::Reply{200, "ok"}; });
    ASSERT_TRUE(server.IsValid());
    CDataLogger logger;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities with the test's own, so that the handshake with the local
    // server can succeed.
    ssl.setCaCertificates(LocalHttpsServer::TestAuthority());
    logger.SetSslConfiguration(ssl);

    EXPECT_FALSE(logger.CheckInternetConnection()) << "no address set";
    QString plain = server.BaseUrl();
    // Host and port stay the same and only the scheme changes, so the scheme alone can be the
    // reason for the refusal. The connection count of 0 shows that it came before any contact.
    plain.replace(QStringLiteral("https:"), QStringLiteral("http:"));
    Settings().setValue(QStringLiteral("SupportProbeUrl"), plain);
    EXPECT_FALSE(logger.CheckInternetConnection()) << "plain http is not asked";
    EXPECT_EQ(server.Connections(), 0);

    Settings().setValue(QStringLiteral("SupportProbeUrl"), server.BaseUrl() + QStringLiteral("/"));
    EXPECT_TRUE(logger.CheckInternetConnection());
    // The two refused calls left no request behind, so this one belongs to the call just made.
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests().first().method, QByteArray("GET"));
}

} // namespace
