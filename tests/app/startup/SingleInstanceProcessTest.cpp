// The program started twice as a user starts it, each start a process of its own with private folders: the
// second start hands its file to the first and ends; after the first is killed a new start takes over.
#include "app/startup/InstanceChannel.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class SingleInstanceProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        const char* const names[6] = {"HOME",           "XDG_DATA_HOME",   "XDG_CONFIG_HOME",
                                      "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
        for (const char* pszName : names) {
            const QString folder = m_root.path() + QLatin1Char('/') + QLatin1String(pszName);
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            m_environment.insert(QLatin1String(pszName), folder);
        }
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }

    void TearDown() override
    {
        for (QProcess* pProcess : {&m_first, &m_third}) {
            if (pProcess->state() != QProcess::NotRunning) {
                pProcess->kill();
                pProcess->waitForFinished(10000);
            }
        }
        // A killed instance leaves its segment without any process attached; attaching and detaching from the
        // same private temporary folder removes it.
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_environment.value(QStringLiteral("TMPDIR")).toLocal8Bit());
        QSharedMemory segment(InstanceSegmentKey());
        if (segment.attach())
            segment.detach();
        qputenv("TMPDIR", oldTemp);
    }

    void Start(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral(CANTIVO_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QString LogPath() const
    {
        return m_environment.value(QStringLiteral("XDG_DATA_HOME")) +
               QStringLiteral("/MorvaneHaus/Cantivo/log/start_log.txt");
    }
    QStringList LogLines() const
    {
        QFile file(LogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line :
             QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.mid(QStringLiteral("yyyy-MM-dd hh:mm:ss  ").size());
        return lines;
    }
    bool WaitForLogCount(const QString& line, int nCount)
    {
        return QTest::qWaitFor([&]() { return LogLines().count(line) >= nCount; }, 60000);
    }
    QStringList RecentScoreProjects() const
    {
        QSettings settings(m_environment.value(QStringLiteral("XDG_CONFIG_HOME")) +
                               QStringLiteral("/MorvaneHaus/Cantivo.conf"),
                           QSettings::IniFormat);
        return settings.value(QStringLiteral("recentScoreProjectList")).toStringList();
    }

    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
    QProcess m_first;
    QProcess m_third;
};

TEST_F(SingleInstanceProcessTest, ASecondStartHandsItsPathOverAndAFreshStartTakesOverAfterACrash)
{
    // A notation project under a name outside Latin-1, which the running window opens and lists.
    const QString project = m_root.path() + QString::fromUtf8("/Ωδή – café.ctnf");
    {
        COCRMusic music;
        music.SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
        ASSERT_TRUE(music.SaveProjectArchive(CMString(project)));
        music.DeleteScore();
    }

    Start(m_first, {});
    ASSERT_TRUE(WaitForLogCount(QStringLiteral("main window shown"), 1))
        << LogLines().join('\n').toStdString();

    QProcess second;
    Start(second, {project});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString elevated = ::geteuid() == 0 ? QStringLiteral("yes") : QStringLiteral("no");
    const QString startLine = QStringLiteral("--- start, version 3.5.1, elevated ") + elevated;
    EXPECT_EQ(LogLines(), (QStringList{startLine, QStringLiteral("main window created"),
                                       QStringLiteral("main window shown"), startLine,
                                       QStringLiteral("another instance is running, it answered: yes")}));
    // The running window got the path as it was given: it opened the project and put it first in its list.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !RecentScoreProjects().isEmpty(); }, 30000));
    EXPECT_EQ(RecentScoreProjects().value(0), project);

    // A crash leaves the segment and the server's socket behind: the next start finds nobody answering and
    // becomes the running instance itself, with no message box in its way.
    m_first.kill();
    ASSERT_TRUE(m_first.waitForFinished(10000));
    Start(m_third, {});
    ASSERT_TRUE(WaitForLogCount(QStringLiteral("main window shown"), 2))
        << LogLines().join('\n').toStdString();
    EXPECT_EQ(LogLines().count(QStringLiteral("another instance is running, it answered: yes")), 1);
    const QString output = QString::fromUtf8(m_third.readAllStandardError());
    EXPECT_TRUE(output.contains(QStringLiteral("successfully recovered after previous unclean shutdown")))
        << output.toStdString();

    // And it is reached in turn: a further start without a path is greeted and ends.
    QProcess fourth;
    Start(fourth, {});
    ASSERT_TRUE(fourth.waitForFinished(20000));
    EXPECT_EQ(fourth.exitCode(), 0);
    EXPECT_EQ(LogLines().count(QStringLiteral("another instance is running, it answered: yes")), 2);
}

} // namespace
