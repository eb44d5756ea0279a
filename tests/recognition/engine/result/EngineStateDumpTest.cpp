/*
 * Checks the text dumps of the engine's state by writing them to disk and reading their lines
 * back. The fixture moves the process into a temporary folder and resets both the dump numbering
 * and the engine, because the tests share the current folder, the dump counter and the global
 * result tree. Each test then calls DumpEngineState and opens the result by its expected name, so
 * the number of earlier dumps in a test decides which file it reads.
 */
#include "recognition/engine/result/EngineStateDump.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"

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
        // Restarts the numbering, so the first dump of each test is dump0000.txt whatever ran
        // before.
        ResetEngineDumpState();
        ResetRecognitionEngine();
    }
    void TearDown() override
    {
        // Leave the folder before m_dir is destroyed and removes it; some platforms refuse to
        // delete the current folder.
        QDir::setCurrent(m_old);
        ResetEngineDumpState();
    }
    static QStringList Lines(const QString& name)
    {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Blank lines are dropped, so the sizes and indices in the tests count only lines with
        // text.
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_old;
};

TEST_F(EngineStateDumpTest, NamesAreNumberedWithAtLeastFourDigits)
{
    // Asking for the name does not use it up: the dump that follows still takes number 0.
    EXPECT_STREQ(GetNextDumpFileName(), "dump0000.txt");
    DumpEngineState("recognition/engine/x.cpp", 12, "F", -1, 0);
    EXPECT_STREQ(GetNextDumpFileName(), "dump0001.txt");
    // Runs 9998 times; with the dump above, numbers 0 to 9998 are then taken and 9999 comes next.
    for (int i = 1; i < 9999; ++i)
        DumpEngineState("x.cpp", 1, "F", -1, 0x1000); // no such section: header only
    EXPECT_STREQ(GetNextDumpFileName(), "dump9999.txt");
    DumpEngineState("x.cpp", 1, "F", -1, 0);
    EXPECT_STREQ(GetNextDumpFileName(), "dump10000.txt");
}

TEST_F(EngineStateDumpTest, HeaderOnlyAndAValueLineFromZeroOn)
{
    // A value of -1 prints no value line and a mask of 0 selects no section, which leaves four
    // lines.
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

TEST_F(EngineStateDumpTest, TheResultTreePrintsPointsColumnFirstAndEveryNotePlace)
{
    // One page, one system of one staff, one bar: a chord whose stem end is staff row 40 at staff
    // column 100, and a barline at page column 700 on row 250.
    ASSERT_EQ(EngineAlloc(&gOcrMusicData.pPages, static_cast<int>(sizeof(SEMPage))), 1);
    gOcrMusicData.m_nPageCount = 1;
    SEMPage& page = gOcrMusicData.pPages[0];
    page.nSystemCount = 1;
    ASSERT_EQ(EngineAlloc(&page.pSystems, static_cast<int>(sizeof(SEMSystem))), 1);
    SEMSystem& system = page.pSystems[0];
    system.nStaffCount = 1;
    ASSERT_EQ(EngineAlloc(&system.pStaves, static_cast<int>(sizeof(SEMStaff))), 1);
    SEMStaff& staff = system.pStaves[0];
    staff.nBarCount = 1;
    staff.nBarArraySize = 1;
    ASSERT_EQ(EngineAlloc(&staff.pBars, static_cast<int>(sizeof(SEMBar))), 1);
    SEMBar& bar = staff.pBars[0];
    bar.nMsgCount = 2;
    bar.nMsgArraySize = 2;
    ASSERT_EQ(EngineAlloc(&bar.pMsgs, 2 * static_cast<int>(sizeof(SEMMsg))), 1);
    bar.pMsgs[0].nType = kMsgChord;
    // Fill in the defaults before setting FlagPos, so that the position is not overwritten;
    // nTupletTransform, checked below, is left as this call sets it.
    InitChordPayload(&bar.pMsgs[0].payload.chord);
    // The row comes first here but the dump prints the column first, so {40, 100} reads "100 40".
    bar.pMsgs[0].payload.chord.FlagPos = SEMPoint{40, 100};
    bar.pMsgs[1].nType = kMsgBarline;
    bar.pMsgs[1].payload.barline.posOrigCentre = SEMPoint{250, 700};

    DumpEngineState("a.cpp", 1, "Tree", -1, kDumpResultTree);
    const QStringList lines = Lines(QStringLiteral("dump0000.txt"));
    EXPECT_TRUE(lines.contains(QStringLiteral("m_nPageCount: 1")));
    // The match is on the whole line, so the leading spaces check the nesting depth too.
    EXPECT_TRUE(lines.contains(QStringLiteral("    Staff #0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("      Bar #0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("          nType: Chord")));
    EXPECT_TRUE(lines.contains(QStringLiteral("          FlagPos: 100 40")));
    EXPECT_TRUE(lines.contains(QStringLiteral("          nTupletTransform: 65537")));
    // A chord of one note prints every note place it holds.
    EXPECT_EQ(lines.filter(QStringLiteral("          Note #")).size(), kChordNoteSlots);
    EXPECT_TRUE(lines.contains(QStringLiteral("          nType: barline")));
    EXPECT_TRUE(lines.contains(QStringLiteral("          posOrigCentre: 700 250")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    nSlurCount: 0")));
    // TearDown does not reset the engine, so the tree built here is released now.
    ResetRecognitionEngine();
}

} // namespace
