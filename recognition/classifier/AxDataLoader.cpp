/*
 * Turns cut-out image pieces into fixed-size grey inputs and runs them through a pre-classifier
 * network, and also starts the training of such a network. Prediction and training use two
 * separate model objects: the constructor picks a model file and loads it into the first, while
 * TrainModel works on the second. Pieces pass through PieceToMat and PreprocessImage on their way
 * to the network, and GetPreClassifierInput offers the same path to callers without a loader.
 * Failures are logged and show up as empty matrices, false results or placeholder answers.
 */
#include "recognition/classifier/AxDataLoader.h"

#include "platform/imaging/CxImage.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/classifier/ClassifierLog.h"

#include <QDir>
#include <QFileInfo>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

// An input has 64 * 64 = 4096 values. A network takes the input length it was trained with, so a
// change here calls for models trained anew.
constexpr int kImageSide = 64;
// Pieces whose inputs are held and predicted together.
constexpr int kPredictChunk = 256;

// Rows in storage order (bottom row first); 24 bits as blue, green, red; 1 bit with a set bit as 255.
cv::Mat PieceToMat(const CxImage& piece)
{
    if (!piece.IsValid() || piece.GetWidth() <= 0 || piece.GetHeight() <= 0)
        return cv::Mat();
    const int width = piece.GetWidth();
    const int height = piece.GetHeight();
    if (piece.GetBpp() == 24) {
        cv::Mat image(height, width, CV_8UC3);
        for (int r = 0; r < height; ++r) {
            // Only the pixel bytes are copied, so padding at the end of an image row never reaches
            // the matrix.
            const uint8_t* row = piece.GetBits(r);
            std::copy(row, row + 3 * width, image.ptr<uint8_t>(r));
        }
        return image;
    }
    if (piece.GetBpp() == 1) {
        cv::Mat image(height, width, CV_8UC1);
        for (int r = 0; r < height; ++r) {
            const uint8_t* row = piece.GetBits(r);
            uint8_t* out = image.ptr<uint8_t>(r);
            // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted
            // right by 7 - 2 = 5.
            for (int x = 0; x < width; ++x)
                out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
        }
        return image;
    }
    return cv::Mat();
}

} // namespace

QString AxDataLoader::TrainingOutputFolder()
{
    return ClassifierEnvironmentRoot() + QStringLiteral("/cantivo-ml/models/mlpack");
}

// The resource folder wins when it holds the data; TrainingOutputFolder, by contrast, stays under
// the environment root in either case.
QString AxDataLoader::DataRoot()
{
    const QString resources = ClassifierResourceFolder() + QStringLiteral("/cantivo-ml");
    if (QDir(resources).exists())
        return resources;
    return ClassifierEnvironmentRoot() + QStringLiteral("/cantivo-ml");
}

QString AxDataLoader::DatasetPath()
{
    return DataRoot() + QStringLiteral("/data/csv/dataset.csv");
}

// A model in the training output folder takes precedence over one in the model folder, and
// TempFiles serves when there is no model folder. The chosen path is kept even if no file is
// there. A missing or unreadable model is only logged, so the loader still comes into being and
// its predictions have to be checked.
AxDataLoader::AxDataLoader()
    : m_pPredictionModel(std::make_unique<MlpackModel>()), m_pTrainingModel(std::make_unique<MlpackModel>())
{
    const QString fileName = QString::fromStdString(m_strModelName) + QStringLiteral(".xml");
    const QString trained = TrainingOutputFolder() + QStringLiteral("/") + fileName;
    QString path;
    if (QFileInfo::exists(trained)) {
        path = trained;
    } else {
        QString folder = ClassifierEnvironmentRoot() + QStringLiteral("/TempFiles");
        if (QDir(ClassifierModelFolder()).exists())
            folder = ClassifierModelFolder();
        if (!QDir(folder).exists())
            QDir().mkpath(folder);
        path = folder + QStringLiteral("/") + fileName;
    }
    m_strModelFilePath = path.toStdString();
    if (QFileInfo::exists(path)) {
        if (!m_pPredictionModel->LoadModel(m_strModelFilePath, m_strModelName))
            qCWarning(lcClassifier) << "Failed to load model in DataLoader ";
    } else {
        qCDebug(lcClassifier) << "Model XML not found at" << path << "- will be created during training";
    }
}

AxDataLoader::~AxDataLoader()
{
    m_pPredictionModel.reset();
    m_pTrainingModel.reset();
}

cv::Mat AxDataLoader::CxImageToCvMat(const CxImage* piece) const
{
    if (!piece)
        return cv::Mat();
    cv::Mat image = PieceToMat(*piece);
    if (image.empty() && piece->IsValid())
        qCDebug(lcClassifier) << "Unsupported image depth.";
    return image;
}

bool AxDataLoader::IsImageValid(const cv::Mat& image)
{
    if (image.empty()) {
        qCDebug(lcClassifier) << "Loaded image is empty.";
        return false;
    }
    return true;
}

// Expects a non-empty image of one channel or of three in blue, green, red order. The aspect ratio
// is not kept: each piece is stretched to the square.
arma::mat AxDataLoader::PreprocessImage(const cv::Mat& image)
{
    cv::Mat gray;
    if (image.channels() == 1)
        gray = image.clone();
    else
        cv::cvtColor(image, gray, cv::COLOR_BGR2GRAY);
    cv::Mat resized;
    cv::resize(gray, resized, cv::Size(kImageSide, kImageSide), 0, 0, cv::INTER_LANCZOS4);
    cv::Mat scaled;
    // The resized image still has 8-bit pixels, which clamps any overshoot of the Lanczos filter,
    // so the scaled values lie between 0 and 1.
    resized.convertTo(scaled, CV_32F, 1.0 / 255.0, 0.0);
    arma::mat input(kImageSide * kImageSide, 1);
    for (int r = 0; r < kImageSide; ++r) {
        const float* row = scaled.ptr<float>(r);
        // Row by row, whereas Armadillo stores by column: the pixel at row 1, column 0 becomes
        // element 64. Training inputs need this same order.
        for (int c = 0; c < kImageSide; ++c)
            input[static_cast<arma::uword>(r * kImageSide + c)] = static_cast<double>(row[c]);
    }
    return input;
}

bool GetPreClassifierInput(const CxImage& piece, arma::vec& input)
{
    const cv::Mat image = PieceToMat(piece);
    if (image.empty())
        return false;
    input = AxDataLoader::PreprocessImage(image);
    return true;
}

// On return from a non-empty call, results has one entry per image at the same index. An empty
// image list returns before the clear and leaves the caller's earlier results in place.
void AxDataLoader::PredictPieces(QList<QPair<int, double>>& results, const QList<CxImage>& images)
{
    qCDebug(lcClassifier) << "Predicting... ";
    if (images.isEmpty()) {
        qCDebug(lcClassifier) << "No bitmap pieces available.";
        return;
    }
    results.clear();
    // The pieces go through the network a batch at a time: one product per layer and batch instead of one per
    // piece, while the inputs in memory stay one batch (a noisy page hands over thousands of pieces, and 32 KB
    // of input each).
    arma::mat inputs(kImageSide * kImageSide, static_cast<arma::uword>(std::min<int>(images.size(), kPredictChunk)));
    // Maps a column of the batch back to its piece, as unusable pieces take no column.
    QVector<int> pieceOf;
    pieceOf.reserve(kPredictChunk);
    QList<QPair<int, double>> answers;
    int next = 0;
    while (next < images.size()) {
        pieceOf.clear();
        arma::uword used = 0;
        // The batch is full by columns used, not by pieces seen, so one round may pass more than
        // 256 pieces when some are unusable.
        for (; next < images.size() && used < inputs.n_cols; ++next) {
            const cv::Mat image = CxImageToCvMat(&images[next]);
            if (!IsImageValid(image)) {
                qCDebug(lcClassifier) << "Invalid image provided at index " << next << ".";
                continue;
            }
            inputs.col(used++) = PreprocessImage(image);
            pieceOf.append(next);
        }
        answers.clear();
        // The used columns as a matrix over the batch's own memory (a column range handed on is a copy).
        const bool predicted =
            used > 0 && m_pPredictionModel->PredictColumns(arma::mat(inputs.memptr(), inputs.n_rows, used, false, true),
                                                           answers);
        // Pieces without an answer (unusable images, a failed prediction) get (-1, 0).
        while (results.size() < next)
            results.append(qMakePair(-1, 0.0));
        // With pieces 0, 1 and 2 of which 1 is unusable, pieceOf is {0, 2}: the second answer goes
        // to results[2] and results[1] keeps its placeholder. The placeholders must be appended
        // first, since this assigns to existing entries.
        for (int k = 0; predicted && k < pieceOf.size() && k < answers.size(); ++k)
            results[pieceOf[k]] = answers[k];
    }
    qCDebug(lcClassifier) << "Finished recognition on Pre-Classifier.";
}

bool AxDataLoader::PredictImage(const arma::mat& input, const std::string& imageName)
{
    int classNumber = -1;
    double confidence = 0.0;
    if (!m_pPredictionModel->PredictWithConfidence(input, classNumber, confidence)) {
        qCWarning(lcClassifier) << "Error during prediction: " << imageName.c_str();
        return false;
    }
    qCDebug(lcClassifier) << imageName.c_str() << classNumber << confidence;
    return true;
}

// The prediction model of this loader is not reloaded here. A loader constructed later looks in
// this output folder first and so takes up a model file found there.
bool AxDataLoader::TrainModel(QString* error, const PreClassifierTrainOptions& options)
{
    const QString folder = TrainingOutputFolder();
    QDir().mkpath(folder);
    m_strTrainOutputPath = (folder + QStringLiteral("/") + QString::fromStdString(m_strModelName) + QStringLiteral(".xml")).toStdString();
    m_pTrainingModel->SetTrainPath(m_strTrainOutputPath, m_strModelName);
    return m_pTrainingModel->PreClassificator(options, error);
}
