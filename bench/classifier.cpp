// The symbol classifier's two per-page workloads: the neural pre-classifier over a page's pieces (a
// 31-class network, loaded once) and feature vectors through the tree of 97 networks.

#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxDataLoader.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/classifier/MlpackModel.h"
#include "recognition/classifier/nn/FFN.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// The fixed seed makes repeated runs build the same pieces: sides of 8 to 60 pixels, both ends
// included, with about 40 % of the pixels set.
QList<CxImage> RandomPieces(int count, unsigned int seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> side(8, 60);
    std::bernoulli_distribution ink(0.4);
    QList<CxImage> pieces;
    for (int i = 0; i < count; ++i) {
        CxImage piece;
        // The width is drawn before the height; swapping the draws would change every piece that
        // follows from the same seed.
        const int w = side(random), h = side(random);
        piece.Create(w, h, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                piece.SetPixelIndex(x, y, ink(random) ? 1 : 0);
        pieces.append(piece);
    }
    return pieces;
}

// A model folder whose 97 networks hold 120 random prototypes each over the classes their answers use.
void WriteTreeModels(const QString& folder)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < kNetworkCount; ++n) {
        // Class counts run from 2 to 13 and repeat every twelve networks: network 0 gets 2,
        // network 11 gets 13, network 12 gets 2 again.
        const int classes = 2 + n % 12;
        QByteArray text = "[RCE]\nInLayerCount = 21\nClassCount = " + QByteArray::number(classes) +
                          "\nMidLayerCount = 120\nOutLayerCount = " + QByteArray::number(classes) +
                          "\nSteps = 0\nDiff = 0.005000\nEta = 0.030000\n[OutLayers]\n";
        for (int c = 0; c < classes; ++c)
            text += "ClassID = " + QByteArray::number(c) + "\n";
        text += "[MidLayers]\n";
        for (int p = 0; p < 120; ++p) {
            // The prototypes go round the classes in turn, so none stays empty: with 13 classes, 0
            // to 2 get ten each and the others nine.
            const int c = p % classes;
            text += "ClassID = " + QByteArray::number(c) + " : Ramda = " + QByteArray::number(0.3 + 0.5 * unit(random), 'f', 6) +
                    " : OutLayer = " + QByteArray::number(c) + " : Weights = ";
            // The number of weights has to agree with InLayerCount in the header above and with
            // the length of the vectors classified later.
            for (int k = 0; k < 21; ++k)
                text += (k ? ", " : "") + QByteArray::number(unit(random), 'f', 6);
            text += "\n";
        }
        QFile file(folder + "/" + GetNetworkName(n) + ".dat");
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
}

void BM_PreClassify300PiecesWith31Classes(benchmark::State& state)
{
    QTemporaryDir folder;
    // The folders are redirected before ClassifierModelFolder() is asked for a path, so the model
    // is written where the loader then looks.
    SetClassifierFolders(folder.filePath("env"), folder.filePath("share"));
    QDir().mkpath(ClassifierModelFolder());
    MlpackModel model;
    model.BuildNetwork(31, 5);
    model.Network().SaveXml((ClassifierModelFolder() + "/model_multi.xml").toStdString(), "model_multi");
    AxDataLoader loader; // the network file is read once, as the recognizer keeps its loader
    const QList<CxImage> pieces = RandomPieces(300, 11);
    QList<QPair<int, double>> answers;
    for (auto _ : state) {
        loader.PredictPieces(answers, pieces);
        benchmark::DoNotOptimize(answers);
    }
    // Checked once after the loop, on the answers of the last round. The size is compared first,
    // so an empty list is never indexed.
    if (answers.size() != 300 || answers[0].first < 0)
        state.SkipWithError("the pre-classifier gave no answers");
    // The redirection is undone while the temporary folder still exists; the folder is deleted
    // when the function returns.
    ResetClassifierFolders();
}
BENCHMARK(BM_PreClassify300PiecesWith31Classes)->Unit(benchmark::kMillisecond);

void BM_Classify10000VectorsThroughTheTree(benchmark::State& state)
{
    QTemporaryDir folder;
    SetClassifierFolders(folder.filePath("env"), folder.filePath("share"));
    QDir().mkpath(ClassifierModelFolder());
    WriteTreeModels(ClassifierModelFolder());
    AxMusicSymbolRecognizer recognizer;
    // Loading happens before the timed loop, so reading the 97 files is not part of the result.
    if (!recognizer.Initialize(7, true)) {
        state.SkipWithError("the tree's networks did not load");
        return;
    }
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Each round classifies the whole batch, so the reported time is for 10000 vectors: 50 ms
    // would mean 5 microseconds a vector.
    std::vector<AxVector<double>> vectors(10000, AxVector<double>(21));
    for (auto& v : vectors)
        for (unsigned int k = 0; k < 21; ++k)
            v[k] = unit(random);
    // Adds 1 for each vector that got a class, over all rounds. Handing the sum to DoNotOptimize
    // keeps the results in use, so the compiler can't drop the work as dead.
    long long known = 0;
    for (auto _ : state) {
        for (const auto& v : vectors)
            known += recognizer.Classify(7, v).nClassID != kUnknownClassID;
    }
    benchmark::DoNotOptimize(known);
    ResetClassifierFolders();
}
BENCHMARK(BM_Classify10000VectorsThroughTheTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The rule names no message type, so it turns off every level in these categories and logging
    // does not add to the measured times.
    QLoggingCategory::setFilterRules(QStringLiteral("cantivo.classifier*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
