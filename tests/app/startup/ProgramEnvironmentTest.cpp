// The program as it runs from a terminal: Tesseract's OpenMP workers are limited to one per reader (unless
// the user chose a limit), a start says nothing on the terminal about what went as it should, and the
// one-time changes to the stored settings are made before the window reads them.
#include "app/startup/InstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProgramEnvironmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char* pszName :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const QString folder = m_root.path() + QLatin1Char('/') + QLatin1String(pszName);
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            m_environment.insert(QLatin1String(pszName), folder);
        }
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.remove(QStringLiteral("CANTIVO_DEBUG"));
        m_environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    }
    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
        // The killed instance leaves its segment behind; attaching and detaching from its folder removes it.
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_environment.value(QStringLiteral("TMPDIR")).toLocal8Bit());
        QSharedMemory segment(InstanceSegmentKey());
        if (segment.attach())
            segment.detach();
        qputenv("TMPDIR", oldTemp);
    }
    // Starts the program and waits until its window is shown; answers its environment as the system sees it.
    QStringList StartAndReadEnvironment()
    {
        m_process.setProcessEnvironment(m_environment);
        m_process.start(QStringLiteral(CANTIVO_PROGRAM), QStringList());
        EXPECT_TRUE(m_process.waitForStarted(10000));
        const QString log = m_environment.value(QStringLiteral("XDG_DATA_HOME")) +
                            QStringLiteral("/MorvaneHaus/Cantivo/log/start_log.txt");
        EXPECT_TRUE(QTest::qWaitFor(
            [&]() {
                QFile file(log);
                return file.open(QIODevice::ReadOnly) && file.readAll().contains("main window shown");
            },
            60000));
        QFile environ(QStringLiteral("/proc/%1/environ").arg(m_process.processId()));
        EXPECT_TRUE(environ.open(QIODevice::ReadOnly));
        QStringList entries;
        for (const QByteArray& entry : environ.readAll().split('\0'))
            if (!entry.isEmpty())
                entries << QString::fromLocal8Bit(entry);
        return entries;
    }

    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
    QProcess m_process;
};

TEST_F(ProgramEnvironmentTest, TheTextReaderRunsOnOneOpenMpThreadAndTheStartIsQuiet)
{
    m_environment.remove(QStringLiteral("OMP_THREAD_LIMIT"));
    const QStringList environment = StartAndReadEnvironment();
    EXPECT_TRUE(environment.contains(QStringLiteral("OMP_THREAD_LIMIT=1")))
        << environment.join('\n').toStdString();
    m_process.kill();
    m_process.waitForFinished(10000);
    const QString output = QString::fromLocal8Bit(m_process.readAllStandardError());
    EXPECT_FALSE(output.contains(QStringLiteral("successfully created"))) << output.toStdString();
}

TEST_F(ProgramEnvironmentTest, ALimitTheUserSetIsKept)
{
    m_environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("3"));
    const QStringList environment = StartAndReadEnvironment();
    EXPECT_TRUE(environment.contains(QStringLiteral("OMP_THREAD_LIMIT=3")))
        << environment.join('\n').toStdString();
}

TEST_F(ProgramEnvironmentTest, OneTimeSettingsChangesRunOnceAtStart)
{
    const QString marker = QStringLiteral("SettingsMigration/3.5.0/ShowScanAssistant");
    struct Case
    {
        const char* pszWhat;
        bool bMarkedBefore;
        bool bAssistantAfter;
    };
    const Case cases[] = {
        {"settings of an older version get the scan assistant back", false, true},
        {"a user who switched it off after the change keeps it off", true, false},
    };
    const QString conf =
        m_environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/MorvaneHaus/Cantivo.conf");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszWhat);
        QFile::remove(conf);
        // The start log of the run before would answer the wait for the window at once.
        QFile::remove(m_environment.value(QStringLiteral("XDG_DATA_HOME")) +
                      QStringLiteral("/MorvaneHaus/Cantivo/log/start_log.txt"));
        {
            QSettings settings(conf, QSettings::IniFormat);
            settings.setValue(QStringLiteral("ShowScanAssistant"), false);
            if (test.bMarkedBefore)
                settings.setValue(marker, true);
        }
        StartAndReadEnvironment();
        m_process.kill();
        m_process.waitForFinished(10000);
        QSettings settings(conf, QSettings::IniFormat);
        EXPECT_EQ(settings.value(QStringLiteral("ShowScanAssistant")).toBool(), test.bAssistantAfter);
        EXPECT_TRUE(settings.value(marker).toBool());
        TearDown();
    }
}

} // namespace
