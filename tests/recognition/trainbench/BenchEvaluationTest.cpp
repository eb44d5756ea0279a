/*
 * Checks how the bench scores folders of test pictures, judges whether the recorded rates suffice,
 * and writes its log. An evaluation needs samples written, networks trained from them and the
 * classifier reloaded, in that order; it then fills bench.results. The accuracy check and the
 * report of best levels work on that map alone, so their tests fill it by hand and train nothing.
 * The log lies in the training samples folder, even for evaluations of test samples.
 */
#include "BenchFixture.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/trainbench/NoiseSearch.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

using namespace bench_test;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class BenchEvaluationTest : public BenchFixture
{
protected:
    // Networks trained from trills and fermatas up and down, loaded as the bench's classifier.
    void TrainOnTrillsAndFermatas()
    {
        AddSamples(bench.trainingSamplesFolder, "Trill", kTrill, {40, 48});
        AddSamples(bench.trainingSamplesFolder, "OutsideStavesSymbol_fermata_up", kFermataUp, {40, 48});
        AddSamples(bench.trainingSamplesFolder, "OutsideStavesSymbol_fermata_down", kFermataDown, {40, 48});
        ASSERT_EQ(TrainCascadeNetworks(bench.trainingSamplesFolder, bench.networkFolder), 5); // 0, 4, 16, 58, 63
        ASSERT_TRUE(ReloadBenchClassifier(bench));
    }
};

TEST_F(BenchEvaluationTest, EachFolderIsScoredAgainstTheClassItsChainEndsAt)
{
    TrainOnTrillsAndFermatas();
    // Two trills and a fermata in the trill folder; a file that is no image is left out, not classified.
    AddSamples(bench.testSamplesFolder, "Trill", kTrill, {40, 48});
    // The prefix makes this wrong48.bmp; under the default one it would overwrite the trill
    // s48.bmp and leave two pictures instead of three.
    AddSamples(bench.testSamplesFolder, "Trill", kFermataUp, {48}, "wrong");
    ASSERT_TRUE(WriteBytes(bench.testSamplesFolder + "/Trill/broken.bmp", "BM but no picture"));
    AddSamples(bench.testSamplesFolder, "OutsideStavesSymbol_fermata_down", kFermataDown, {40, 48});
    AddSamples(bench.testSamplesFolder, "OutsideStavesSymbol_fermata_up", kFermataUp, {40}); // not in the list

    // Turn has no test folder, so two of the three listed names are evaluated and Turn gets no
    // record. In the Trill folder two of three readable pictures are right, 2/3; counting
    // broken.bmp as well would give 2/4.
    EXPECT_EQ(EvaluateTestSamples(bench, {"Trill", "OutsideStavesSymbol_fermata_down", "Turn"}, 0.2), 2);
    ASSERT_TRUE(bench.results.contains("Trill"));
    EXPECT_EQ(bench.results["Trill"].noiseLevels, QList<double>{0.2});
    EXPECT_DOUBLE_EQ(bench.results["Trill"].successRates.at(0), 2.0 / 3.0);
    EXPECT_EQ(bench.results["OutsideStavesSymbol_fermata_down"].successRates, QList<double>{1.0});
    EXPECT_FALSE(bench.results.contains("OutsideStavesSymbol_fermata_up"));
    EXPECT_FALSE(bench.results.contains("Turn"));

    const QString log = ReadLog();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d: For Dirname: ", QRegularExpression::MultilineOption)
                    .match(log)
                    .hasMatch());
    EXPECT_TRUE(log.contains("For Dirname: Trill\nSuccess Rate: 0.666667\nMean MAE White: nan")) << qPrintable(log);
    // Both best values still read 0 although a rate of 0.67 was just found: when this entry is
    // written, no best level has been picked yet.
    EXPECT_TRUE(log.contains("\nNoise Level: 0.2\nBest Noise Level: 0\nBest Success Level: 0\n--------------------\n"));
}

TEST_F(BenchEvaluationTest, NothingIsEvaluatedWithoutAClassifier)
{
    AddSamples(bench.testSamplesFolder, "Trill", kTrill, {40});
    EXPECT_EQ(EvaluateTestSamples(bench, {"Trill"}, 0.0), 0);
    EXPECT_TRUE(bench.results.isEmpty());
}

TEST_F(BenchEvaluationTest, StopTestCountsGoodEvaluationsAgainstRecords)
{
    const auto records = [](int count, int good, double goodRate) {
        EvaluationResultMap map;
        for (int i = 0; i < count; ++i) {
            EvaluationResult& r = map[QString("class%1").arg(i)];
            r.noiseLevels = {0.0};
            r.successRates = {i < good ? goodRate : 0.5};
        }
        return map;
    };
    // Nine good classes of ten are not enough, ten are. A rate must lie above 0.7 to count as
    // good: three classes at exactly 0.7 fail, one at 0.71 passes.
    const struct
    {
        int count, good;
        double rate;
        bool reached;
    } cases[] = {{10, 9, 0.9, false}, {10, 10, 0.9, true}, {3, 3, 0.7, false}, {1, 1, 0.71, true}};
    for (const auto& c : cases) {
        bench.results = records(c.count, c.good, c.rate);
        EXPECT_EQ(CheckDesiredAccuracy(bench), c.reached) << c.count << " " << c.good << " " << c.rate;
        // class0 is among the good records in each case, so its rate is c.rate.
        EXPECT_EQ(bench.results["class0"].done, c.rate > 0.7);
    }

    // The earliest of equal rates keeps its level; a rate that is no number never becomes the best.
    bench.results.clear();
    EvaluationResult& r = bench.results["Trill"];
    r.noiseLevels = {0.0, 0.2, 0.4, 0.6};
    // Comparisons with NaN are false, so a search that took the first rate as its start would
    // never leave it. The best rate, 0.5, is below the limit, so the class is not done.
    r.successRates = {kNaN, 0.5, 0.5, 0.25};
    EXPECT_FALSE(CheckDesiredAccuracy(bench));
    EXPECT_EQ(bench.results["Trill"].bestSuccessRate, 0.5);
    EXPECT_EQ(bench.results["Trill"].bestNoiseLevel, 0.2);
    EXPECT_FALSE(bench.results["Trill"].done);

    // Nothing recorded yet: no answer to divide out, and not reached.
    bench.results.clear();
    EXPECT_FALSE(CheckDesiredAccuracy(bench));
}

TEST_F(BenchEvaluationTest, BestLevelsAndTheLogFile)
{
    EvaluationResult& r = bench.results["Trill"];
    r.bestSuccessRate = 0.95;
    r.bestNoiseLevel = 0.2 + 0.2;
    // Adding 0.2 three times gives 0.6000000000000001 in a double, and the log must still say 0.6.
    // The success rate of Turn is left unset, hence its 0%.
    bench.results["Turn"].bestNoiseLevel = 0.2 + 0.2 + 0.2;
    ASSERT_FALSE(QDir(bench.trainingSamplesFolder).exists());
    LogBestNoiseLevels(bench); // the first entry creates the folder
    const QStringList lines = ReadLog().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(": !!!!!Best Noise for DIRECTORY: Trill is 0.4 with Success Rate: 95%"));
    EXPECT_TRUE(lines[1].endsWith(": !!!!!Best Noise for DIRECTORY: Turn is 0.6 with Success Rate: 0%"));
    WriteBenchLog(bench, "more");
    EXPECT_EQ(ReadLog().split('\n', Qt::SkipEmptyParts).size(), 3);

    // Without a folder the entry is lost rather than written into the working folder.
    TrainBench nowhere;
    // A log.txt may already lie in the working folder, so only a change counts.
    const bool before = QFile::exists("log.txt");
    WriteBenchLog(nowhere, "lost");
    EXPECT_EQ(QFile::exists("log.txt"), before);
}

} // namespace
