#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <armadillo>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace nn {
class FFN;
}

// How a pre-classifier training runs; the defaults are those of the shipped network. Tests and tools
// shorten the run and fix the seed.
struct PreClassifierTrainOptions
{
    PreClassifierTrainOptions() = default;
    PreClassifierTrainOptions(int passes, int passesWithoutGain, unsigned int randomSeed)
        : maxPasses(passes), patience(passesWithoutGain), seed(randomSeed)
    {
    }

    int maxPasses = 500;
    int patience = 10;
    unsigned int seed = 0; // 0 takes a random seed
    // A run on another thread than its caller's: the flag stops it (nothing is then written), and the
    // callback hears of every finished pass with its validation loss, on the training's thread.
    const std::atomic<bool>* stop = nullptr;
    std::function<void(int pass, double validationLoss)> onPass;
};

// The pre-classifier's network: a small convolutional network over 64 x 64 gray pieces whose output is one
// log-probability per class. It predicts nothing until a network file is loaded or a training built it.
// Failures are results: false, with the reason in the debug log.
class MlpackModel
{
public:
    MlpackModel();
    ~MlpackModel();
    MlpackModel(const MlpackModel&) = delete;
    MlpackModel& operator=(const MlpackModel&) = delete;

    bool LoadModel(const std::string& path, const std::string& modelName);
    bool HasLayers() const;
    // One input column: the class with the highest probability (the lowest among equals) and that
    // probability, a fraction in (0, 1].
    bool PredictWithConfidence(const arma::mat& input, int& classNumber, double& confidence);
    // Every column at once, in batches; one answer per column. False when the network cannot answer.
    bool PredictColumns(const arma::mat& inputs, QList<QPair<int, double>>& answers);
    bool PredictBatch(const QList<arma::mat>& inputs, int count, QList<QPair<int, double>>& results);

    bool SetTrainPath(const std::string& path, const std::string& modelName);
    // Trains from the dataset file, then saves the network and its metrics beside it. Any failure before
    // the training (no dataset, under five samples, a line of the wrong length, a label out of range or a
    // value that is no number) returns false with the reason and writes nothing.
    bool PreClassificator(const PreClassifierTrainOptions& options = PreClassifierTrainOptions(), QString* error = nullptr);

    nn::FFN& Network();
    // Builds the ten layers of the pre-classifier for a number of classes, with fresh weights.
    bool BuildNetwork(int classCount, unsigned int seed);

private:
    struct MlpackModelPrivate;
    std::unique_ptr<MlpackModelPrivate> d;
};

// For each column of a prediction, the row of its largest value (the lowest row among equals).
QVector<int> getLabels(const arma::mat& predictions);
