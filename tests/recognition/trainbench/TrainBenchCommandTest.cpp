// The developer command cantivo-trainbench, run as a developer runs it on sample folders of our own glyphs.

#include "BenchSamples.h"
#include "kit/TempFolder.h"
#include "recognition/trainbench/BenchEvaluation.h"
#include "recognition/trainbench/CascadeTable.h"
#include "recognition/trainbench/SampleImages.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace bench_test;

namespace {

#ifdef CANTIVO_TRAINBENCH

struct BenchRun
{
    // Stays -1 when the command did not end normally, which none of the tests expects as an exit
    // code.
    int exitCode = -1;
    QString out;
    QString errors;
};

BenchRun RunBench(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(CANTIVO_TRAINBENCH), args);
    BenchRun run;
    // False both when the command could not be started and when it ran past two minutes; the
    // caller then sees -1 and empty texts.
    if (!process.waitForFinished(120000))
        return run;
    // After a crash the exit code means nothing, so it is replaced by -1 and cannot be mistaken
    // for a regular result.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

class TrainBenchCommandTest : public ::testing::Test
{
protected:
    // Only the paths are set here. No folder is created, so each test decides which of them exist,
    // and some depend on one being absent.
    TrainBenchCommandTest()
    {
        train = folder.file("train");
        test = folder.file("test");
        nets = folder.file("nets");
    }

    // Trills and fermatas above, at a few sizes, as one class folder each below root.
    void AddSamples(const QString& root)
    {
        // The assertions below end only this helper when they fail, not the test that called it.
        const std::pair<const char*, ushort> classes[] = {{"Trill", kTrill},
                                                          {"OutsideStavesSymbol_fermata_up", kFermataUp}};
        for (const auto& c : classes) {
            const QString classFolder = root + "/" + c.first;
            ASSERT_TRUE(QDir().mkpath(classFolder));
            // The size becomes part of the file name, s36.bmp, s44.bmp and s52.bmp, which later
            // tests rely on.
            for (int size : {36, 44, 52}) {
                const QImage picture = RenderGlyph(c.second, size);
                ASSERT_FALSE(picture.isNull());
                ASSERT_TRUE(SaveBmp(ToPiece(picture), classFolder + QString("/s%1.bmp").arg(size)));
            }
        }
    }

    kit::TempFolder folder;
    QString train, test, nets;
};

TEST_F(TrainBenchCommandTest, ACommandThatIsNotOneIsAUsageError)
{
    // The cases range from no command at all, through too few arguments, to a word where a number
    // is needed and an option without its value.
    const QStringList cases[] = {
        {},
        {"train"},
        {"train-networks", "a"},
        {"search", "a", "b", "c", "seven"},
        {"classify-rce", "a", "b", "--post"},
        {"features"},
    };
    for (const QStringList& args : cases) {
        const BenchRun run = RunBench(args);
        // Exit code 2 is kept for wrong usage; a well-formed command that finds nothing to work on
        // ends with 1.
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains("usage: cantivo-trainbench")) << run.errors.toStdString();
    }
}

TEST_F(TrainBenchCommandTest, FeaturesAreThoseTheBenchComputes)
{
    AddSamples(train);
    const QString sample = train + "/Trill/s44.bmp";
    CxImage image;
    LoadSampleImage(sample, image);
    AxVector<double> features;
    ASSERT_TRUE(ExtractSampleFeatures(image, features));
    QStringList expected;
    // The expected text is built with the bench's own number format, because the output is
    // compared character by character.
    for (unsigned int i = 0; i < features.GetSize(); ++i)
        expected << BenchNumber(features[i]);

    const BenchRun run = RunBench({"features", sample});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.out.toStdString(), (expected.join(' ') + "\n").toStdString());

    const BenchRun none = RunBench({"features", folder.file("missing.bmp")});
    EXPECT_EQ(none.exitCode, 1);
    // The failure shows in the exit code only; standard output stays empty, so a script reading it
    // never takes a message for features.
    EXPECT_TRUE(none.out.isEmpty());
}

TEST_F(TrainBenchCommandTest, TrainedNetworksAreEvaluatedAndSearchedOnTheTestSamples)
{
    AddSamples(train);
    AddSamples(test);
    const BenchRun trained = RunBench({"train-networks", train, nets});
    // The evaluation below loads these networks, so going on after a failed training would only
    // add misleading failures.
    ASSERT_EQ(trained.exitCode, 0) << trained.errors.toStdString();
    // The root, the symbol, the outside-staves, the fermata and the trill networks: the chains of both
    // classes.
    EXPECT_EQ(trained.out, "5 networks trained\n");
    // Trill runs through 0, 4, 16 and 63, the fermata through 0, 4, 16 and 58. The three shared
    // networks are trained once, which makes five.
    for (int network : {0, 4, 16, 58, 63})
        EXPECT_TRUE(QFile::exists(nets + "/" + CascadeNetworkFile(network))) << network;

    const BenchRun evaluated = RunBench({"evaluate", train, test, nets});
    EXPECT_EQ(evaluated.exitCode, 0) << evaluated.errors.toStdString();
    // One line per class in the order of the names, with a tab before the rate; 1 means every test
    // sample of the class was recognised.
    EXPECT_EQ(evaluated.out, "OutsideStavesSymbol_fermata_up\t1\nTrill\t1\n");
    // The log is written to the training folder, not to the test or network folder.
    QFile log(train + "/log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString entries = QString::fromUtf8(log.readAll());
    log.close();
    EXPECT_TRUE(entries.contains("For Dirname: Trill\nSuccess Rate: 1\n")) << entries.toStdString();

    // Both classes are right at the first level: the search stops after it.
    const BenchRun searched = RunBench({"search", train, test, nets, "7"});
    EXPECT_EQ(searched.exitCode, 0) << searched.errors.toStdString();
    EXPECT_EQ(searched.out, "OutsideStavesSymbol_fermata_up\tbest level 0\tbest rate 1\n"
                            "Trill\tbest level 0\tbest rate 1\n");
}

TEST_F(TrainBenchCommandTest, ACommandWithNothingToWorkOnSaysSo)
{
    // The folder exists but is empty, so this is the case of no samples and not that of a missing
    // folder.
    ASSERT_TRUE(QDir().mkpath(train));
    const BenchRun trained = RunBench({"train-networks", train, nets});
    EXPECT_EQ(trained.exitCode, 1);
    EXPECT_EQ(trained.out, "0 networks trained\n");

    // Training samples without test samples: no level can be measured.
    AddSamples(train);
    // The test folder was never created here. The call also leaves out the fourth argument, which
    // the search accepts.
    const BenchRun searched = RunBench({"search", train, test, nets});
    EXPECT_EQ(searched.exitCode, 1);
    EXPECT_TRUE(searched.errors.contains("nothing was measured")) << searched.errors.toStdString();

    const BenchRun sorted = RunBench({"classify-rce", folder.file("nowhere"), folder.file("target")});
    EXPECT_EQ(sorted.exitCode, 1);
    // A missing source must be noticed before the target is created, or a mistyped path would
    // leave an empty folder behind.
    EXPECT_FALSE(QDir(folder.file("target")).exists());
}

TEST_F(TrainBenchCommandTest, SampleFoldersAreSortedIntoClassFolders)
{
    const QString source = folder.file("source");
    const QString target = folder.file("target");
    ASSERT_TRUE(QDir().mkpath(target));
    AddSamples(source);
    // Class 11 goes to its fixed folder without the pre-classifier; the class folders of the bench's own
    // layout have no number and are not sorted.
    ASSERT_TRUE(QDir(source).rename("Trill", "11_Trill_1"));
    const BenchRun run = RunBench({"classify-rce", source, target});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.out, "3 samples sorted, 0 not sorted\n");
    // Files keep their names, and the folder is named after the class alone, without the number
    // before it or the one after it.
    EXPECT_EQ(SortedFiles(target + "/Trill"), (QStringList{"s36.bmp", "s44.bmp", "s52.bmp"}));
}

#endif

} // namespace
