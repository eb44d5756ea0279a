/*
 * Trains, saves, loads and queries AxRCENetwork on small made-up vectors and compares the answers
 * with hand-worked values or with a second network. Vector21 makes noisy ramps, TwoClusters pairs
 * them with class ids, and Trained runs Init and then Train, which also writes the model file that
 * later steps load. Other tests write the model text themselves, so that radii, distances and
 * damage are exact. Predict normalises its argument in place, so a vector that is needed twice is
 * copied before the call.
 */
#include "ClassifierTestFiles.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/AxRCENetwork.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

using namespace classifier_test;

namespace {

// Element i is base + step * i plus a jitter of at most noise: (0, 1) rises from about 0 to 20,
// (20, -1) falls from about 20 to 0. The generator comes in by reference, so successive calls draw
// on while a fixed seed repeats the whole sequence.
AxVector<double> Vector21(double base, double step, double noise, std::mt19937& random)
{
    std::uniform_real_distribution<double> jitter(-noise, noise);
    AxVector<double> v(21);
    for (unsigned int i = 0; i < 21; ++i)
        v[i] = base + step * i + jitter(random);
    return v;
}

// Two clusters: rising and falling ramps.
void TwoClusters(AxVectorArray<double>& features, AxVector<int>& ids)
{
    std::mt19937 random(7);
    // Features and ids are parallel, so each Append on one needs its partner on the other. Ten
    // rounds give 20 samples with alternating classes. Both ramps span the same values, so once
    // normalised only their direction tells them apart.
    for (int i = 0; i < 10; ++i) {
        features.Append(Vector21(0.0, 1.0, 0.3, random));
        ids.Append(0);
        features.Append(Vector21(20.0, -1.0, 0.3, random));
        ids.Append(1);
    }
}

// Init has to come first, as it sets the 21 inputs and two classes that the samples use. Returns
// the network it was given and leaves the model at path, with the metrics beside it.
AxRCENetwork& Trained(AxRCENetwork& network, const QString& path)
{
    AxVectorArray<double> features;
    AxVector<int> ids;
    TwoClusters(features, ids);
    network.Init(21, 2);
    network.SetPassPauseMs(0);
    network.Train(&features, &ids, path.toUtf8().constData(), nullptr);
    return network;
}

TEST(AxRCENetworkTest, EmptyNetworkAnswersNoClassAndNormalisesTheInput)
{
    AxRCENetwork network;
    AxVector<double> v(3);
    v[0] = 2, v[1] = 4, v[2] = 6;
    const _AxANNRecogResults r = network.Predict(v);
    EXPECT_EQ(r.nClassID, -1);
    EXPECT_EQ(r.dScore, 0.0);
    // The vector itself was rewritten: 2 to 6 maps onto 0 to 1, so 4 becomes (4 - 2) / (6 - 2) =
    // 0.5, even with no prototype to compare against.
    EXPECT_DOUBLE_EQ(v[1], 0.5);
}

TEST(AxRCENetworkTest, PredictionRulesOnHandMadeSpheres)
{
    // Two prototypes of class 3 and one of class 5 around the probe; hits, ties and misses as the table says.
    kit::TempFolder folder;
    const QString path = folder.file("n.dat");
    // A hit scores 1 - distance / radius: 1 - 0.5 / 1.0 = 0.5, and 1 - 0.5 / 0.5 = 0 on the
    // surface. In the miss row the margins are 0.5 - 0.1 = 0.4 and 0.5 - 0.2 = 0.3, so class 5
    // wins. The tie row lists class 5 first among the prototypes, yet class 3 wins because the
    // order of the out layers decides.
    const struct
    {
        const char* name;
        QByteArray mids;
        int outCount;
        int midCount;
        int expectedClass;
        double expectedScore;
    } cases[] = {
        // Inside one sphere of class 3 (distance 0.5 of radius 1): score 0.5.
        {"one hit", "ClassID = 3 : Ramda = 1.0 : OutLayer = 0 : Weights = W5\n", 1, 1, 3, 0.5},
        // On the surface (distance = radius) counts as a hit with score 0.
        {"surface", "ClassID = 3 : Ramda = 0.5 : OutLayer = 0 : Weights = W5\n", 1, 1, 3, 0.0},
        // Equal hits: the out layer that comes first wins.
        {"tie", "ClassID = 5 : Ramda = 1.0 : OutLayer = 1 : Weights = W5\nClassID = 3 : Ramda = 1.0 : OutLayer = 0 : Weights = W5\n", 2, 2, 3, 0.5},
        // Outside every sphere: the class of the smallest margin, score 0.
        {"miss", "ClassID = 3 : Ramda = 0.1 : OutLayer = 0 : Weights = W5\nClassID = 5 : Ramda = 0.2 : OutLayer = 1 : Weights = W5\n", 2, 2, 5, 0.0},
        // A radius of 0 takes 1e-8 in the score and hits only at distance 0.
        {"zero radius", "ClassID = 3 : Ramda = 0.0 : OutLayer = 0 : Weights = W0\n", 1, 1, 3, 1.0},
    };
    QByteArray w0, w5;
    for (int i = 0; i < 21; ++i) {
        const QByteArray sep = i ? ", " : "";
        // i / 20 has at most two decimals, so six digits lose nothing; the zero radius row needs
        // that, as it hits only at distance 0. w5 differs from w0 in the first weight alone, 0.5
        // in place of 0, which gives the distance of 0.5.
        w0 += sep + QByteArray::number(i / 20.0, 'f', 6);
        w5 += sep + QByteArray::number(i == 0 ? 0.5 : i / 20.0, 'f', 6);
    }
    for (const auto& c : cases) {
        QByteArray mids = c.mids;
        mids.replace("W5", w5).replace("W0", w0);
        QByteArray outs = "ClassID = 3\n";
        if (c.outCount == 2)
            outs += "ClassID = 5\n";
        const QByteArray file = "[RCE]\nInLayerCount = 21\nClassCount = 6\nMidLayerCount = " + QByteArray::number(c.midCount) +
                                "\nOutLayerCount = " + QByteArray::number(c.outCount) +
                                "\nSteps = 0\nDiff = 0.005\nEta = 0.03\n[OutLayers]\n" + outs + "[MidLayers]\n" + mids;
        ASSERT_TRUE(WriteFile(path, file)) << c.name;
        AxRCENetwork network;
        ASSERT_TRUE(network.Load(path)) << c.name;
        AxVector<double> probe = Probe();
        const _AxANNRecogResults r = network.Predict(probe);
        EXPECT_EQ(r.nClassID, c.expectedClass) << c.name;
        EXPECT_NEAR(r.dScore, c.expectedScore, 1e-6) << c.name;
    }
}

TEST(AxRCENetworkTest, TrainedNetworkSurvivesASaveAndLoad)
{
    kit::TempFolder folder;
    const QString path = folder.file("clusters.dat");
    AxRCENetwork trained;
    Trained(trained, path);
    ASSERT_GE(trained.GetMidLayerCount(), 2);
    ASSERT_EQ(trained.GetOutLayerCount(), 2);

    AxRCENetwork loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.GetMidLayerCount(), trained.GetMidLayerCount());
    EXPECT_EQ(loaded.GetOutLayerCount(), trained.GetOutLayerCount());
    EXPECT_EQ(loaded.GetOutLayerClassIds(), trained.GetOutLayerClassIds());
    AxVector<int> idsA, idsB;
    trained.ExportPrototypeClassIds(idsA);
    loaded.ExportPrototypeClassIds(idsB);
    ASSERT_EQ(idsA.GetSize(), idsB.GetSize());
    AxVector<double> radiiA, radiiB;
    trained.ExportPrototypeRadii(radiiA);
    loaded.ExportPrototypeRadii(radiiB);
    for (unsigned int i = 0; i < idsA.GetSize(); ++i) {
        EXPECT_EQ(idsA[i], idsB[i]);
        EXPECT_NEAR(radiiA[i], radiiB[i], 1e-6 * std::max(1.0, radiiA[i]));
    }
    std::mt19937 random(11);
    for (int k = 0; k < 8; ++k) {
        AxVector<double> probe = k % 2 ? Vector21(20.0, -1.0, 0.5, random) : Vector21(0.0, 1.0, 0.5, random);
        // Taken before the first Predict rewrites probe; otherwise the loaded network would get
        // input that was already normalised.
        AxVector<double> copy = probe;
        const _AxANNRecogResults a = trained.Predict(probe);
        const _AxANNRecogResults b = loaded.Predict(copy);
        EXPECT_EQ(a.nClassID, k % 2);
        EXPECT_EQ(b.nClassID, a.nClassID);
        EXPECT_NEAR(b.dScore, a.dScore, 1e-4);
    }

    const QJsonObject metrics = QJsonDocument::fromJson(ReadFile(path + "_metrics.json")).object();
    EXPECT_EQ(metrics.value("type").toString(), "rce_network");
    EXPECT_EQ(metrics.value("class_count").toInt(), metrics.value("out_layer_count").toInt());
    EXPECT_EQ(metrics.value("train_samples").toInt(), 20);
}

// The pages of a document are classified on several threads through one network: every thread gets the
// answers one thread alone gets.
TEST(AxRCENetworkTest, ThreadsPredictingThroughOneNetworkGetTheAnswersOfOneThread)
{
    kit::TempFolder folder;
    AxRCENetwork network;
    Trained(network, folder.file("n.dat"));
    std::mt19937 random(11);
    std::vector<AxVector<double>> probes;
    for (int i = 0; i < 64; ++i)
        probes.push_back(i % 2 ? Vector21(20.0, -1.0, 0.8, random) : Vector21(0.0, 1.0, 0.8, random));
    // Reference answers, computed before any thread starts. The two asserts below make sure that
    // both classes really occur, since a network that answers -1 throughout would match itself
    // trivially.
    std::vector<_AxANNRecogResults> alone;
    for (const AxVector<double>& probe : probes) {
        AxVector<double> copy(probe);
        alone.push_back(network.Predict(copy));
    }
    ASSERT_EQ(alone[0].nClassID, 0);
    ASSERT_EQ(alone[1].nClassID, 1);

    constexpr int kThreads = 6;
    // One slot per thread, so the counters need no lock; they are read only after the joins.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                for (size_t i = 0; i < probes.size(); ++i) {
                    AxVector<double> copy(probes[i]);
                    const _AxANNRecogResults r = network.Predict(copy);
                    // The doubles are compared exactly: the same input through the same network
                    // repeats the same arithmetic, so any difference means that the threads
                    // disturb one another.
                    if (r.nClassID != alone[i].nClassID || r.dScore != alone[i].dScore)
                        ++mismatches[static_cast<size_t>(t)];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
}

TEST(AxRCENetworkTest, TwoOutLayersAndThreePrototypesMakeFifteenLines)
{
    kit::TempFolder folder;
    AxVectorArray<double> features;
    AxVector<int> ids;
    std::mt19937 random(3);
    // One sample of class 0 and two of class 1 that are close in raw values (a small initial radius) but far
    // apart once normalised: the first pass adds three prototypes, the second changes nothing.
    features.Append(Vector21(20.0, -1.0, 0.0, random));
    ids.Append(0);
    // As Euclidean distances, this ramp from 0 to 0.2 and the spike below lie about 0.53 apart
    // raw, but about 2.68 once both are stretched to the range 0 to 1.
    features.Append(Vector21(0.0, 0.01, 0.0, random));
    ids.Append(1);
    AxVector<double> spike(21);
    spike[10] = 0.01;
    features.Append(spike);
    ids.Append(1);
    AxRCENetwork network;
    network.Init(21, 2);
    network.SetPassPauseMs(0);
    const QString path = folder.file("three.dat");
    network.Train(&features, &ids, path.toUtf8().constData(), nullptr);
    ASSERT_EQ(network.GetMidLayerCount(), 3);
    const QList<QByteArray> lines = ReadFile(path).split('\n');
    EXPECT_EQ(lines.size() - 1, 15); // the text ends with a line feed
    EXPECT_EQ(lines[6], "Diff = 0.005000");
    EXPECT_EQ(lines[7], "Eta = 0.030000");
}

TEST(AxRCENetworkTest, DamagedFilesAreReportedAndTheirBadPrototypesLeftOut)
{
    kit::TempFolder folder;
    const QString path = folder.file("bad.dat");
    const QByteArray good = ScriptedNetwork(2);
    QByteArray shortWeights = good;
    shortWeights.replace(", 1.000000\n", "\n");
    QByteArray pastEnd = good;
    pastEnd.replace("OutLayer = 0", "OutLayer = 9");
    // The header line is matched strictly, as one blank after it refuses the file, whereas the
    // name of the second key does not matter. With a single out layer, index 9 ends up at index 0.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool loads;
        int prototypes;
    } cases[] = {
        {"good", good, true, 1},
        {"blank after header", QByteArray(good).replace("[RCE]\n", "[RCE] \n"), false, 0},
        {"not a network", "hello world\n", false, 0},
        {"wrong weight count", shortWeights, false, 0},
        {"out layer past the end goes to the last", pastEnd, true, 1},
        {"no out layers", QByteArray(good).replace("OutLayerCount = 1", "OutLayerCount = 0").replace("ClassID = 2\n[Mid", "[Mid"), false, 0},
        {"huge in-layer count", QByteArray(good).replace("InLayerCount = 21", "InLayerCount = 2000000000"), false, 0},
        {"second key renamed", QByteArray(good).replace("InLayerCount", "Inputs"), true, 1},
        {"crlf line ends", QByteArray(good).replace("\n", "\r\n"), true, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(path, c.bytes));
        AxRCENetwork network;
        // A refused file leaves no prototype behind, so Predict answers -1 as an empty network
        // does; a loaded one has to find class 2.
        EXPECT_EQ(network.Load(path), c.loads) << c.name;
        EXPECT_EQ(network.GetMidLayerCount(), c.prototypes) << c.name;
        AxVector<double> probe = Probe();
        const _AxANNRecogResults r = network.Predict(probe); // never reads undefined weights
        EXPECT_EQ(r.nClassID, c.prototypes ? 2 : -1) << c.name;
    }
}

TEST(AxRCENetworkTest, FilesUseADecimalPointWhateverTheLocale)
{
    kit::TempFolder folder;
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string, since a later setlocale may overwrite what the returned pointer shows.
    const std::string saved = previous ? previous : "C";
    // A locale with a decimal comma; when none is installed, one is made in the test's own folder.
    const QByteArray oldLocPath = qgetenv("LOCPATH");
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", folder.file("de_DE.UTF-8")});
        qputenv("LOCPATH", folder.path().toLocal8Bit());
    }
    const bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    qputenv("LOCPATH", oldLocPath);
    if (!haveComma)
        GTEST_SKIP() << "no locale with a decimal comma can be had";
    char printed[16];
    // Proves that the decimal comma is in force; without it the rest could pass without testing
    // anything.
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5");
    const QString path = folder.file("locale.dat");
    AxRCENetwork trained;
    Trained(trained, path);
    AxRCENetwork loaded;
    const bool ok = loaded.Load(path);
    // The locale belongs to the whole process, so it is put back before the checks and before
    // other tests run.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ReadFile(path).contains("Eta = 0.030000"));
    EXPECT_EQ(loaded.GetMidLayerCount(), trained.GetMidLayerCount());
}

TEST(AxRCENetworkTest, InsertedSamplesRaiseThePrototypeCountAndZeroCopiesInsertNothing)
{
    kit::TempFolder folder;
    const QString path = folder.file("insert.dat");
    // Training again in each round rewrites the file, so the two prototypes added for copies = 2
    // do not carry over. A count of -1 must act like 0.
    for (const int copies : {2, 0, -1}) {
        AxRCENetwork trained;
        Trained(trained, path);
        const int before = trained.GetMidLayerCount();
        const QByteArray original = ReadFile(path);
        AxRCENetwork network;
        ASSERT_TRUE(network.Load(path));
        network.SetInsertQuestion([copies](const AxRCEInsertRequest&) { return AxRCEInsertRequest{1, copies}; });
        std::mt19937 random(99);
        AxVector<double> sample = Vector21(0.0, 1.0, 2.0, random);
        const bool inserted = network.InsertSampleIntoModelFile(sample, path);
        EXPECT_EQ(inserted, copies > 0);
        // A third network reads the file back, so the count shows what reached the disk and not
        // what the second one holds in memory.
        AxRCENetwork reloaded;
        ASSERT_TRUE(reloaded.Load(path)) << copies;
        EXPECT_EQ(reloaded.GetMidLayerCount(), before + std::max(0, copies)) << copies;
        if (copies <= 0) {
            EXPECT_EQ(ReadFile(path), original);
        }
        // No old prototype was pushed out.
        AxVector<int> ids;
        reloaded.ExportPrototypeClassIds(ids);
        EXPECT_EQ(static_cast<int>(ids.GetSize()), before + std::max(0, copies));
    }
}

TEST(AxRCENetworkTest, TrainingWithoutSamplesChangesNothing)
{
    AxRCENetwork network;
    network.Init(21, 2);
    network.Train(nullptr, nullptr, "/nonexistent/x.dat", nullptr);
    EXPECT_EQ(network.GetMidLayerCount(), 0);
}

} // namespace
