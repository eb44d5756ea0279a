/*
 * Runs whole augmentation, training and search passes on temporary sample folders and checks what
 * they leave behind: noisy copies, network files, log text and the records in bench.results. Tests
 * fill the fixture's folders with rendered glyphs first, then call the search or one of its steps
 * on the shared bench. Files that only resemble noisy copies, and folders outside the class table,
 * are mixed in to show that they are left alone.
 */
#include "BenchFixture.h"
#include "foundation/thread/CMThread.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/trainbench/NoiseSearch.h"
#include "recognition/trainbench/SampleImages.h"

#include <QRegularExpression>
#include <cmath>

using namespace bench_test;

namespace {

class NoiseSearchTest : public BenchFixture
{
protected:
    // Counts by the bench's own naming rule, so a user's file such as white_key.bmp is not taken
    // for a copy.
    QStringList Copies(const QString& className) const
    {
        QStringList copies;
        for (const QString& file : SortedFiles(QDir(bench.trainingSamplesFolder).filePath(className)))
            if (IsNoisySampleName(file))
                copies.append(file);
        return copies;
    }
};

TEST_F(NoiseSearchTest, APassWritesCopiesAndTheirDistancesAndTheNetworksLearnFromThem)
{
    AddSamples(bench.trainingSamplesFolder, "Trill", kTrill, {40, 48});
    ASSERT_TRUE(WriteBytes(bench.trainingSamplesFolder + "/Trill/white_key.bmp", "a user's file"));
    AddSamples(bench.trainingSamplesFolder, "Extra", kTrill, {40}); // no class of the table
    QStringList processed;
    AugmentSampleFolders(bench, processed, 0.2);
    EXPECT_EQ(processed, QStringList{"Trill"});
    // Two samples give a black and a white copy each; white_key.bmp holds no picture and adds
    // none.
    EXPECT_EQ(Copies("Trill").size(), 4);
    EXPECT_EQ(SortedFiles(bench.trainingSamplesFolder + "/Extra"), QStringList{"s40.bmp"});
    const EvaluationResult& record = bench.results["Trill"];
    ASSERT_EQ(record.meanMaeWhite.size(), 1);
    EXPECT_GT(record.meanMaeBlack.at(0), 0.0);
    EXPECT_GT(record.meanRmseWhite.at(0), 0.0);
    EXPECT_FALSE(bench.results.contains("Extra"));

    // The copies are training samples: the trill network now learns from six of them.
    AxVectorArray<double> features;
    AxVector<int> classIds;
    AxTrainFeatureData set{&features, &classIds};
    // Two samples plus four copies make six. The 3 is the zero-based position of network 63 in the
    // chain of Trill, which runs 0, 4, 16, 63.
    EXPECT_EQ(LoadTrainingSamples(ClassifierCascadeTable(), bench.trainingSamplesFolder, 3, CascadeNetworkFile(63), set), 6);

    // A second pass makes copies of the samples only, not of the copies.
    AugmentSampleFolders(bench, processed, 0.4);
    // Four copies of the first pass stay and two samples add four more. Had the six pictures all
    // been copied, there would be sixteen.
    EXPECT_EQ(Copies("Trill").size(), 8);
    EXPECT_EQ(bench.results["Trill"].meanMaeWhite.size(), 2);
}

TEST_F(NoiseSearchTest, ASearchThatReachesItsTargetKeepsThatPassesCopies)
{
    for (const QString& root : {bench.trainingSamplesFolder, bench.testSamplesFolder}) {
        AddSamples(root, "Trill", kTrill, {40, 48});
        AddSamples(root, "OutsideStavesSymbol_fermata_up", kFermataUp, {40, 48});
        AddSamples(root, "OutsideStavesSymbol_fermata_down", kFermataDown, {40, 48});
    }
    // The names carry a colour word but no id and level, so cleaning up between passes must spare
    // them, inside a class folder as well as outside the table.
    ASSERT_TRUE(WriteBytes(bench.trainingSamplesFolder + "/Trill/white_key.bmp", "a user's file"));
    ASSERT_TRUE(QDir().mkpath(bench.trainingSamplesFolder + "/Extra"));
    ASSERT_TRUE(WriteBytes(bench.trainingSamplesFolder + "/Extra/black_x.bmp", "a user's file"));

    EXPECT_EQ(FindBestAugmentationLevel(bench), NoiseSearchOutcome::Measured);
    // The samples themselves are learnt at level 0, so the first pass reaches the target and ends the search.
    EXPECT_EQ(bench.results.keys(), (QList<QString>{"OutsideStavesSymbol_fermata_down", "OutsideStavesSymbol_fermata_up", "Trill"}));
    for (const EvaluationResult& r : bench.results) {
        // One entry means one level was evaluated, and 1.0 is the full share; the log shows the
        // same rate as 100%.
        EXPECT_EQ(r.noiseLevels, QList<double>{0.0});
        EXPECT_EQ(r.successRates, QList<double>{1.0});
        EXPECT_TRUE(r.done);
    }
    // The pass at level 0 writes its copies too, two for each of the two samples, and they must
    // outlast the search because it succeeded.
    EXPECT_EQ(Copies("Trill").size(), 4);
    EXPECT_TRUE(QFile::exists(bench.trainingSamplesFolder + "/Trill/white_key.bmp"));
    EXPECT_TRUE(QFile::exists(bench.trainingSamplesFolder + "/Extra/black_x.bmp"));
    EXPECT_TRUE(QFile::exists(bench.networkFolder + "/" + CascadeNetworkFile(58)));
    ASSERT_TRUE(bench.classifier);

    const QString log = ReadLog();
    EXPECT_TRUE(log.contains("Reached desired accuracy."));
    EXPECT_TRUE(log.contains("!!!!!Best Noise for DIRECTORY: Trill is 0 with Success Rate: 100%"));
    EXPECT_FALSE(log.contains("Noise Level: 0.2"));
}

TEST_F(NoiseSearchTest, ASearchWithoutTestSamplesSaysItMeasuredNothingAndLeavesNoCopies)
{
    AddSamples(bench.trainingSamplesFolder, "Trill", kTrill, {40});
    EXPECT_EQ(FindBestAugmentationLevel(bench), NoiseSearchOutcome::NothingMeasured);
    EXPECT_TRUE(Copies("Trill").isEmpty());
    EXPECT_EQ(SortedFiles(bench.trainingSamplesFolder + "/Trill"), QStringList{"s40.bmp"});
    EXPECT_TRUE(ReadLog().contains("Nothing was measured"));
    // All five levels were tried, each with its copies measured and none evaluated.
    EXPECT_EQ(bench.results["Trill"].meanMaeWhite.size(), 5);
    EXPECT_TRUE(bench.results["Trill"].noiseLevels.isEmpty());
}

TEST_F(NoiseSearchTest, ASearchOverAFolderWithoutClassesSurvivesItsStopTest)
{
    ASSERT_TRUE(QDir().mkpath(bench.trainingSamplesFolder + "/Extra"));
    EXPECT_EQ(FindBestAugmentationLevel(bench), NoiseSearchOutcome::NothingMeasured);
    EXPECT_TRUE(bench.results.isEmpty());
    // A pass that trains nothing does not end the search: the later level 0.8 is still reached and
    // logged.
    EXPECT_TRUE(ReadLog().contains("No network could be trained at noise level 0.8"));

    TrainBench missing;
    missing.trainingSamplesFolder = folder.file("missing");
    EXPECT_EQ(FindBestAugmentationLevel(missing), NoiseSearchOutcome::MissingFolder);
    // A mistyped training folder must be reported, not created as an empty one.
    EXPECT_FALSE(QDir(missing.trainingSamplesFolder).exists());
}

TEST_F(NoiseSearchTest, NetworksAreTrainedOnlyWhereSamplesReachThem)
{
    AddSamples(bench.trainingSamplesFolder, "Trill", kTrill, {40});
    ASSERT_TRUE(QDir().mkpath(bench.networkFolder));
    // Nothing in the training folder reaches network 53, so a file left there from earlier
    // training has to go; otherwise it would be loaded beside the new networks as if it belonged
    // to them.
    const QString stale = bench.networkFolder + "/" + CascadeNetworkFile(53);
    ASSERT_TRUE(WriteBytes(stale, "[RCE]\n"));
    EXPECT_EQ(TrainCascadeNetworks(bench.trainingSamplesFolder, bench.networkFolder), 4); // 0, 4, 16, 63
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(bench.networkFolder + "/" + CascadeNetworkFile(63)));
    // An empty network folder name means there is nowhere to save, so no network counts as
    // trained.
    EXPECT_EQ(TrainCascadeNetworks(bench.trainingSamplesFolder, QString()), 0);
}

// A worker asked to stop before the search begins ends it before anything is written.
TEST_F(NoiseSearchTest, AStopRequestedBeforeTheFirstPassEndsTheSearch)
{
    AddSamples(bench.trainingSamplesFolder, "Trill", kTrill, {40});
    // The search is given only the bench, so it has to find the stop request through the thread it
    // runs on. That is why the request is made inside ThreadProc and the search is called from
    // there.
    class Worker : public CMThread
    {
    public:
        explicit Worker(TrainBench& b) : bench(b) {}
        // Waiting here keeps bench and outcome alive until ThreadProc has finished with them, even
        // when an assertion leaves the test early.
        ~Worker() override { wait(); }
        void ThreadProc() override
        {
            RequestStop();
            outcome = FindBestAugmentationLevel(bench);
        }
        TrainBench& bench;
        // Starts as a value the test does not expect, so a search that never ran cannot pass for a
        // stopped one.
        NoiseSearchOutcome outcome = NoiseSearchOutcome::Measured;
    } worker(bench);
    worker.Start();
    // The outcome may be read only once the wait has succeeded, since the worker writes it on its
    // own thread.
    ASSERT_TRUE(worker.wait(60000));
    EXPECT_EQ(worker.outcome, NoiseSearchOutcome::Stopped);
    EXPECT_TRUE(Copies("Trill").isEmpty());
    EXPECT_TRUE(bench.results.isEmpty());
}

// "Train ML Model" with the networks missing (no classifier at all, or one whose networks did not all load)
// reports that it could not train rather than reaching through a missing classifier.
TEST_F(NoiseSearchTest, PreClassifierTrainingNeedsNoLoadedNetworks)
{
    QString error;
    EXPECT_FALSE(TrainPreClassifier(nullptr, &error));
    EXPECT_FALSE(error.isEmpty());

    AxMusicSymbolRecognizer incomplete;
    ASSERT_FALSE(incomplete.Initialize(7, true));
    // The first call has filled the text; without clearing it the last check would pass on the old
    // message.
    error.clear();
    EXPECT_FALSE(TrainPreClassifier(&incomplete, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
