#include "recognition/engine/result/EngineStateDump.h"
#include "recognition/engine/EnginePipeline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Dumps are written in the working folder; each test works in a folder of its own.
class EngineStateDumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_old = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        ResetEngineDumpState();
        ResetRecognitionEngine();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_old);
        ResetEngineDumpState();
    }
    static QStringList Lines(const QString& name)
    {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_old;
};

TEST_F(EngineStateDumpTest, NamesAreNumberedWithAtLeastFourDigits)
{
    EXPECT_STREQ(GetNextDumpFileName(), "dump0000.txt");
    DumpEngineState("recognition/engine/x.cpp", 12, "F", -1, 0);
    EXPECT_STREQ(GetNextDumpFileName(), "dump0001.txt");
    for (int i = 1; i < 9999; ++i)
        DumpEngineState("x.cpp", 1, "F", -1, 0x1000); // no such section: header only
    EXPECT_STREQ(GetNextDumpFileName(), "dump9999.txt");
    DumpEngineState("x.cpp", 1, "F", -1, 0);
    EXPECT_STREQ(GetNextDumpFileName(), "dump10000.txt");
}

TEST_F(EngineStateDumpTest, HeaderOnlyAndAValueLineFromZeroOn)
{
    DumpEngineState("a.cpp", 7, "Stage", -1, 0);
    QStringList lines = Lines(QStringLiteral("dump0000.txt"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Filename: dump0000.txt"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Location: "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(":7")));
    EXPECT_EQ(lines[2], QStringLiteral("Function: Stage"));
    EXPECT_EQ(lines[3], QStringLiteral("gnBLLinkNum: 0"));

    DumpEngineState("a.cpp", 7, "Stage", 0, kDumpBarInfos | kDumpTexts);
    lines = Lines(QStringLiteral("dump0001.txt"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Value: 0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("gnBarInfosCount: 0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("gnActualTextNum: 0")));
    EXPECT_EQ(lines.count(QStringLiteral("====================")), 3);
}

} // namespace
