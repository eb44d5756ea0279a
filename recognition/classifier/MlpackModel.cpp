/*
 * Wraps one network for loading, prediction and training, together with the file path and archive
 * name it is tied to. Prediction runs input columns through the network and turns the
 * log-probabilities into a class and a confidence; the single and list forms both go through the
 * column form. Training reads the dataset, splits it, builds fresh layers, trains with an early
 * stop on the validation loss, and then writes the network and a metrics file. SetTrainPath or
 * LoadModel has to come before training, since both outputs take their place from the stored path.
 */
#include "recognition/classifier/MlpackModel.h"

#include "recognition/classifier/AxDataLoader.h"
#include "recognition/classifier/ClassifierLog.h"
#include "recognition/classifier/nn/CsvReader.h"
#include "recognition/classifier/nn/FFN.h"
#include "recognition/classifier/nn/Layers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>
#include <random>

namespace {

constexpr int kImageSide = 64;
constexpr int kInputSize = kImageSide * kImageSide;
constexpr int kBatchSize = 64;
constexpr double kStepSize = 0.001;
constexpr double kSplitRatio = 0.2;

// Percentage of columns whose largest output row equals the label: 3 right of 4 gives 75. An empty
// set or a failed prediction gives 0, which also keeps the division from meeting a zero count.
double Accuracy(nn::FFN& network, const arma::mat& features, const arma::Row<size_t>& labels)
{
    arma::mat output;
    if (features.n_cols == 0 || !network.Predict(features, output))
        return 0.0;
    const QVector<int> predicted = getLabels(output);
    size_t right = 0;
    for (int j = 0; j < predicted.size(); ++j)
        right += static_cast<size_t>(predicted[j]) == labels[static_cast<arma::uword>(j)] ? 1 : 0;
    return 100.0 * static_cast<double>(right) / static_cast<double>(features.n_cols);
}

// Returns false so that callers can log, fill the optional error and leave in one statement.
bool Fail(QString* error, const QString& text)
{
    qCWarning(lcClassifier) << text;
    if (error)
        *error = text;
    return false;
}

} // namespace

// The header only declares the network type, so the members live here, and the destructor is
// defined below this struct, where unique_ptr can see what it deletes.
struct MlpackModel::MlpackModelPrivate
{
    nn::FFN network;
    std::string modelName;
    std::string modelFilePath;
};

MlpackModel::MlpackModel() : d(std::make_unique<MlpackModelPrivate>()) {}
MlpackModel::~MlpackModel() = default;

nn::FFN& MlpackModel::Network()
{
    return d->network;
}

bool MlpackModel::HasLayers() const
{
    return d->network.LayerCount() > 0;
}

QVector<int> getLabels(const arma::mat& predictions)
{
    QVector<int> labels;
    labels.reserve(static_cast<int>(predictions.n_cols));
    for (arma::uword j = 0; j < predictions.n_cols; ++j)
        labels.append(static_cast<int>(predictions.col(j).index_max()));
    return labels;
}

bool MlpackModel::LoadModel(const std::string& path, const std::string& modelName)
{
    // Path and name are stored even if the load fails, while a failed LoadXml leaves the former
    // network in place. A later training saves to this path unless SetTrainPath changes it.
    d->modelFilePath = path;
    d->modelName = modelName;
    if (!d->network.LoadXml(path, modelName)) {
        qCWarning(lcClassifier) << "Failed to load model: " << d->network.Error() << "Model path: " << path.c_str();
        return false;
    }
    qCDebug(lcClassifier) << "Model loaded successfully from " << path.c_str();
    return true;
}

// Answers are appended, not replaced, so a caller wanting one answer per column starts with an
// empty list; a failure appends none.
bool MlpackModel::PredictColumns(const arma::mat& inputs, QList<QPair<int, double>>& answers)
{
    arma::mat output;
    if (!d->network.Predict(inputs, output)) {
        qCWarning(lcClassifier) << "Prediction failed: " << d->network.Error();
        return false;
    }
    for (arma::uword j = 0; j < output.n_cols; ++j) {
        // The outputs are logarithms: -0.105 and -2.303 become about 0.9 and 0.1. Dividing by the
        // sum takes out rounding error, and is skipped when the sum is zero.
        arma::vec p = arma::exp(output.col(j));
        const double sum = arma::accu(p);
        if (sum > 0.0)
            p /= sum;
        const arma::uword best = p.index_max();
        answers.append(qMakePair(static_cast<int>(best), p[best]));
    }
    return true;
}

bool MlpackModel::PredictWithConfidence(const arma::mat& input, int& classNumber, double& confidence)
{
    QList<QPair<int, double>> answers;
    // More than one column is refused, because the two results can hold just one answer; both stay
    // untouched on failure.
    if (input.n_cols != 1 || !PredictColumns(input, answers) || answers.size() != 1)
        return false;
    classNumber = answers[0].first;
    confidence = answers[0].second;
    qCDebug(lcClassifier) << "The labels from getLabels: " << classNumber << "   actual preds: " << confidence * 100.0;
    return true;
}

bool MlpackModel::PredictBatch(const QList<arma::mat>& inputs, int count, QList<QPair<int, double>>& results)
{
    if (count < 0 || count > inputs.size()) {
        qCWarning(lcClassifier) << "Batch prediction failed.";
        return false;
    }
    // Inputs go one at a time, and one that fails is left out: with the second of three failing,
    // results gains two pairs, the later one belonging to the third input.
    for (int i = 0; i < count; ++i) {
        int classNumber = -1;
        double confidence = 0.0;
        if (PredictWithConfidence(inputs[i], classNumber, confidence))
            results.append(qMakePair(classNumber, confidence));
    }
    return true;
}

bool MlpackModel::SetTrainPath(const std::string& path, const std::string& modelName)
{
    d->modelFilePath = path;
    d->modelName = modelName;
    qCDebug(lcClassifier) << "Model train path: " << path.c_str();
    return true;
}

bool MlpackModel::BuildNetwork(int classCount, unsigned int seed)
{
    nn::FFN& net = d->network;
    // Drops earlier layers and weights, so a repeated call does not stack a second network on the
    // first.
    net.Clear();
    net.Add(std::make_unique<nn::Convolution>(6, 5));
    net.Add(std::make_unique<nn::LeakyReLU>(0.03));
    net.Add(std::make_unique<nn::MaxPooling>(2, 2));
    net.Add(std::make_unique<nn::Convolution>(16, 5));
    net.Add(std::make_unique<nn::LeakyReLU>(0.03));
    net.Add(std::make_unique<nn::MaxPooling>(2, 2));
    net.Add(std::make_unique<nn::LeakyReLU>(0.03));
    net.Add(std::make_unique<nn::Dropout>(0.5));
    net.Add(std::make_unique<nn::Linear>(classCount));
    net.Add(std::make_unique<nn::LogSoftMax>());
    // Reset derives the layer sizes from this shape, so it is set before.
    net.SetInputShape(nn::Shape{kImageSide, kImageSide, 1});
    return net.Reset(seed);
}

bool MlpackModel::PreClassificator(const PreClassifierTrainOptions& options, QString* error)
{
    qCDebug(lcClassifier) << "Before loading ...";
    const QString datasetPath = AxDataLoader::DatasetPath();
    arma::mat data;
    QString reason;
    if (!nn::ReadCsvColumns(datasetPath, data, reason))
        return Fail(error, reason + QStringLiteral(" Loading from '%1' failed.").arg(datasetPath));
    qCDebug(lcClassifier) << "Start loading ...";
    // The reader parses the header like any other line, so its cells must be empty or numeric, and
    // its length counts towards n_rows. Lines are columns here, so dropping column 0 drops the
    // first line.
    if (data.n_cols > 0)
        data.shed_col(0); // the header line
    const arma::uword n = data.n_cols;
    if (n < 5)
        return Fail(error, QStringLiteral("The dataset holds %1 samples; at least five are needed.").arg(n));
    // A sample is 4096 input values followed by its label, so the label sits in row 4096.
    if (data.n_rows != static_cast<arma::uword>(kInputSize + 1))
        return Fail(error, QStringLiteral("The dataset's lines hold %1 values; %2 are needed.").arg(data.n_rows).arg(kInputSize + 1));
    // This precedes the label test because NaN fails both comparisons there and would pass as in
    // range.
    if (!data.is_finite())
        return Fail(error, QStringLiteral("The dataset holds values that are not finite numbers."));
    const arma::rowvec labelRow = data.row(data.n_rows - 1);
    for (double label : labelRow)
        if (label < 0.0 || label > 1e6)
            return Fail(error, QStringLiteral("The dataset holds a label out of range (%1).").arg(label));

    // A nonzero seed repeats the split; the same seed also fixes the starting weights and the
    // batch order further down.
    std::mt19937 random(options.seed ? options.seed : std::random_device{}());
    std::vector<arma::uword> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    // The first fifth of the shuffled order validates and the rest trains: 12 samples give 2 and
    // 10. The minimum of five samples keeps at least one on each side.
    const arma::uword validCount = static_cast<arma::uword>(std::floor(kSplitRatio * static_cast<double>(n)));
    const arma::uvec validColumns(std::vector<arma::uword>(order.begin(), order.begin() + validCount));
    const arma::uvec trainColumns(std::vector<arma::uword>(order.begin() + validCount, order.end()));
    const arma::mat trainX = data.submat(arma::span(0, kInputSize - 1), arma::span::all).eval().cols(trainColumns);
    const arma::mat validX = data.submat(arma::span(0, kInputSize - 1), arma::span::all).eval().cols(validColumns);
    const arma::rowvec trainLabelValues = labelRow.cols(trainColumns);
    const arma::rowvec validLabelValues = labelRow.cols(validColumns);
    const arma::Row<size_t> trainY = arma::conv_to<arma::Row<size_t>>::from(arma::floor(trainLabelValues));
    const arma::Row<size_t> validY = arma::conv_to<arma::Row<size_t>>::from(arma::floor(validLabelValues));
    // Classes count from 0, so training labels 0, 1 and 3 give four classes, one of them without
    // samples.
    const int classCount = static_cast<int>(trainY.max()) + 1;
    qCDebug(lcClassifier) << "Detected NUM_CLASSES from training data:" << classCount;
    // Such a label would have no output row for the loss to read. Whether one occurs can depend on
    // the shuffle, as the class count comes from the training part alone.
    if (arma::any(validY >= static_cast<size_t>(classCount)))
        return Fail(error, QStringLiteral("A validation label lies above the largest training label %1.").arg(classCount - 1));

    if (!BuildNetwork(classCount, options.seed))
        return Fail(error, d->network.Error());
    qCDebug(lcClassifier) << "Start training ...";
    QVector<double> history;
    double best = std::numeric_limits<double>::infinity();
    int worse = 0;
    nn::TrainOptions train;
    train.stepSize = kStepSize;
    train.batchSize = kBatchSize;
    train.maxPasses = options.maxPasses;
    train.seed = options.seed;
    train.stop = options.stop;
    // The validation loss is measured with dropout off: the early stop compares one pass with the next, and
    // fresh random masks in every measurement would make that comparison as much noise as progress.
    const auto afterPass = [&](int pass, double) {
        double loss = 0.0;
        // Returning true ends the training.
        if (!d->network.Evaluate(validX, validY, loss))
            return true;
        history.append(loss);
        qCDebug(lcClassifier) << "Validation loss: " << loss << ".";
        if (options.onPass)
            options.onPass(pass + 1, loss);
        // Only a loss below the best so far resets the count. With patience 2, losses 0.9, 0.8,
        // 0.85 and 0.83 stop after the fourth pass, although the fourth improves on the third.
        if (loss < best) {
            best = loss;
            worse = 0;
        } else if (++worse >= options.patience) {
            return true;
        }
        return false;
    };
    // An early stop by the callback still yields true, whereas a raised stop flag yields false and
    // leaves before the files are written.
    if (!d->network.Train(trainX, trainY, train, afterPass))
        return Fail(error, d->network.Error());

    qCDebug(lcClassifier) << "Starting evaluation on training set...";
    const double trainAccuracy = Accuracy(d->network, trainX, trainY);
    qCDebug(lcClassifier) << "Starting evaluation on validation set...";
    const double validAccuracy = Accuracy(d->network, validX, validY);
    qCDebug(lcClassifier) << "Accuracy: train =" << trainAccuracy << "%, valid =" << validAccuracy << "%";
    // Train looks at the flag only before a batch, so a stop raised during the last callback or
    // the accuracy runs is caught here.
    if (options.stop && options.stop->load())
        return Fail(error, QStringLiteral("the training was stopped"));
    if (d->network.SaveXml(d->modelFilePath, d->modelName))
        qCDebug(lcClassifier) << "Model saved successfully.";
    else
        qCWarning(lcClassifier) << "Saving the model failed:" << d->network.Error();

    QJsonObject metrics;
    metrics.insert(QStringLiteral("type"), QStringLiteral("mlpack_preclassifier"));
    metrics.insert(QStringLiteral("timestamp"), QDateTime::currentDateTime().toString(Qt::ISODate));
    metrics.insert(QStringLiteral("train_accuracy"), trainAccuracy);
    metrics.insert(QStringLiteral("valid_accuracy"), validAccuracy);
    metrics.insert(QStringLiteral("num_classes"), classCount);
    metrics.insert(QStringLiteral("train_samples"), static_cast<int>(trainX.n_cols));
    metrics.insert(QStringLiteral("valid_samples"), static_cast<int>(validX.n_cols));
    metrics.insert(QStringLiteral("image_size"), kImageSide);
    metrics.insert(QStringLiteral("batch_size"), kBatchSize);
    metrics.insert(QStringLiteral("step_size"), kStepSize);
    metrics.insert(QStringLiteral("max_iterations"), options.maxPasses);
    metrics.insert(QStringLiteral("split_ratio"), kSplitRatio);
    metrics.insert(QStringLiteral("dataset_path"), datasetPath);
    metrics.insert(QStringLiteral("model_path"), QString::fromStdString(d->modelFilePath));
    QJsonArray losses;
    for (double loss : history)
        losses.append(loss);
    metrics.insert(QStringLiteral("validation_loss_history"), losses);
    // Without a measured pass, min_element would return the end iterator, which must not be read.
    if (!history.isEmpty())
        metrics.insert(QStringLiteral("best_validation_loss"), *std::min_element(history.begin(), history.end()));
    // The suffix goes after the whole path: net.xml gets net.xml_metrics.json.
    const QString metricsPath = QString::fromStdString(d->modelFilePath) + QStringLiteral("_metrics.json");
    QSaveFile file(metricsPath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(metrics).toJson(QJsonDocument::Indented));
        if (file.commit())
            qCDebug(lcClassifier) << "Metrics saved to:" << metricsPath;
    }
    return true;
}
