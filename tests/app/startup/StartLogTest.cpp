/*
 * Checks the start log and the interface language setting. SetUp moves the data folder into a
 * temporary one, so the log path resolves below it. The tests then write through LogProgramStart
 * or AppendStartLog and read the same file back through Lines.
 */
#include "app/startup/StartLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Each test writes below a data folder of its own (the run's folders come back after it).
class StartLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    }

    static QStringList Lines()
    {
        // A log that can't be opened gives an empty list, the same as an empty log. Skipping empty
        // parts keeps the newline that ends the last entry from counting as one more line.
        QFile file(GetStartLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static void WriteBytes(qint64 nBytes)
    {
        QFile file(GetStartLogPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(QByteArray(static_cast<int>(nBytes), 'x')), nBytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(StartLogTest, FirstLineMakesTheFolderAndCarriesTheStartLine)
{
    const QString folder = m_dir.path() + QStringLiteral("/data/MorvaneHaus/Cantivo/log");
    // The folder has to be absent here, or its presence afterwards would not show that the first
    // log line made it.
    ASSERT_FALSE(QDir(folder).exists());
    LogProgramStart();
    EXPECT_EQ(GetStartLogPath(), folder + QStringLiteral("/start_log.txt"));
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 1);
    const QString elevated = ::geteuid() == 0 ? QStringLiteral("yes") : QStringLiteral("no");
    const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  "
                                                 "--- start, version 3\\.5\\.1, elevated ") +
                                  elevated + '$');
    EXPECT_TRUE(form.match(lines[0]).hasMatch()) << lines[0].toStdString();
}

TEST_F(StartLogTest, AFileOverTheLimitIsDeletedBeforeTheNextLine)
{
    struct Case
    {
        qint64 nBytes;
        bool bKept;
    };
    // Both sides of the limit: a file of exactly kStartLogMaxBytes is kept and grows by one line,
    // a file one byte larger goes and only the new line is left.
    for (Case c : {Case{kStartLogMaxBytes, true}, Case{kStartLogMaxBytes + 1, false}}) {
        WriteBytes(c.nBytes);
        AppendStartLog(QStringLiteral("main window created"));
        // Any stamp of this form has the same length, so a sample gives the size: 19 for the
        // stamp, 2 spaces, 19 for the text and 1 newline, 41 bytes.
        const qint64 nLine = QByteArray("2026-01-01 00:00:00  main window created\n").size();
        EXPECT_EQ(QFile(GetStartLogPath()).size(), c.bKept ? c.nBytes + nLine : nLine) << c.nBytes;
        // In the kept case the filler has no newline, so the new entry continues the row of x on
        // the same line; only the end can be compared.
        EXPECT_TRUE(Lines().last().endsWith(QStringLiteral("  main window created")));
    }
}

TEST_F(StartLogTest, AFolderRemovedWhileRunningIsMadeAgain)
{
    AppendStartLog(QStringLiteral("one"));
    ASSERT_TRUE(QDir(GetStartLogFolder()).removeRecursively());
    AppendStartLog(QStringLiteral("two"));
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("  two")));
}

TEST_F(StartLogTest, InterfaceLanguageReadsTheSetting)
{
    QSettings settings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
    settings.remove(QStringLiteral("Language"));
    settings.sync();
    EXPECT_EQ(GetInterfaceLanguage(), 0);
    settings.setValue(QStringLiteral("Language"), 1);
    settings.sync();
    EXPECT_EQ(GetInterfaceLanguage(), 1);
    // A value that is no number reads as 0, like the missing one above.
    settings.setValue(QStringLiteral("Language"), QStringLiteral("German"));
    settings.sync();
    EXPECT_EQ(GetInterfaceLanguage(), 0);
}

} // namespace
