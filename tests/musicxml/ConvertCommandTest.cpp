// The developer command cantivo-convert, run as a developer runs it: MusicXML in and out, the pages of one
// score recognised into a file, and its failures.

#include "SchemaCheck.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

#ifdef CANTIVO_CONVERT

QString Corpus(const QString& path)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(path);
}

struct ConvertRun
{
    // Stays -1 when the command did not start, did not finish in time or crashed, so it cannot be
    // taken for success.
    int exitCode = -1;
    QString errors;
};

ConvertRun Convert(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(CANTIVO_CONVERT), args);
    ConvertRun run;
    // The wait is five minutes, as recognising pages takes far longer than converting a file. It
    // also returns false when the program could not be started; the errors are then empty.
    if (!process.waitForFinished(300000))
        return run;
    // After a crash the process's exit code means nothing, so it is replaced by -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

::testing::AssertionResult IsValidFile(const QString& path)
{
    QFile file(path);
    // A missing output is reported by its path, apart from a file that exists but breaks the
    // schema.
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no file " << path.toStdString();
    return mxtest::IsSchemaValid(file.readAll());
}

TEST(ConvertCommand, AMusicXmlFileIsWrittenAgainAsAValidFile)
{
    // The folder and what the command wrote into it are removed when this object goes out of
    // scope, so the checks have to run before that.
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("out.musicxml"));
    const ConvertRun run = Convert({Corpus(QStringLiteral("musicxml-suite/90a-Compressed-MusicXML.mxl")), out});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(IsValidFile(out));
}

TEST(ConvertCommand, TheCleanPagesOfAScoreBecomeOneValidFile)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("pages.musicxml"));
    QStringList args;
    for (int page = 1; page <= 3; ++page)
        args << Corpus(QStringLiteral("pages/Abbott__Jane_Bingham_Just_for_Today-%1.png").arg(page));
    // The output path goes last, after the three page images.
    const ConvertRun run = Convert(args << out);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(IsValidFile(out));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A rough lower bound: the search also counts tags that merely begin this way, such as
    // notehead.
    EXPECT_GT(file.readAll().count("<note"), 100);
}

// A PDF is read as the window reads it: its pages rendered and recognised like page images.
TEST(ConvertCommand, APdfsPagesAreRecognisedAsTheWindowReadsThem)
{
    QTemporaryDir folder;
    const QImage page(Corpus(QStringLiteral("pages/Abbott__Jane_Bingham_Just_for_Today-1.png")));
    ASSERT_FALSE(page.isNull());
    const QString pdf = folder.filePath(QStringLiteral("song.pdf"));
    {
        // The block ends the painter first and then the writer, which completes the PDF before the
        // command opens it.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // With no margins the image starts at the paper's corner, and one image pixel covers one
        // dot at 300 dpi. A4 holds about 2480 by 3508 of them; what reaches beyond is cut off.
        painter.drawImage(QRect(QPoint(0, 0), page.size()), page);
    }
    const QString out = folder.filePath(QStringLiteral("pdf.musicxml"));
    const ConvertRun run = Convert({pdf, out});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(IsValidFile(out));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.readAll().count("<note"), 30);
}

TEST(ConvertCommand, FailuresSayWhyAndExitNonZero)
{
    QTemporaryDir folder;
    QFile damaged(folder.filePath(QStringLiteral("damaged.musicxml")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<score-partwise><part-list>");
    // Closing flushes the text to disk, where the command, a separate process, can read it.
    damaged.close();
    const QString suite = Corpus(QStringLiteral("musicxml-suite/01a-Pitches-Pitches.xml"));
    const struct
    {
        QStringList args;
        // A piece of the expected error output. It matters beside the exit code, because a crash
        // or a timeout gives -1 and would pass as non-zero too.
        const char* says;
    } cases[] = {
        {{suite}, "usage"},
        {{folder.filePath(QStringLiteral("none.musicxml")), folder.filePath(QStringLiteral("out.musicxml"))}, "no such file"},
        {{damaged.fileName(), folder.filePath(QStringLiteral("out.musicxml"))}, "Could not open file"},
        {{suite, folder.filePath(QStringLiteral("missing/out.musicxml"))}, "Could not write file"},
    };
    for (const auto& c : cases) {
        const ConvertRun run = Convert(c.args);
        EXPECT_NE(run.exitCode, 0) << c.says;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.says))) << run.errors.toStdString();
    }
    // Two of the cases name this path as their output, the absent input and the damaged one, so a
    // failed read must leave no file behind.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("out.musicxml"))));
}

#endif

} // namespace
