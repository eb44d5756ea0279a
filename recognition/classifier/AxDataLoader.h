#pragma once

#include "recognition/classifier/MlpackModel.h"

#include <QList>
#include <QPair>
#include <QString>
#include <armadillo>
#include <memory>
#include <opencv2/core.hpp>
#include <string>

class CxImage;

// Finds and loads the pre-classifier's network file and turns piece images into its input. The file is
// looked for first in the training output folder (a network trained here is the one to use), then in the
// model folder among the resources, then in the environment's "TempFiles".
class AxDataLoader
{
public:
    AxDataLoader();
    ~AxDataLoader();
    AxDataLoader(const AxDataLoader&) = delete;
    AxDataLoader& operator=(const AxDataLoader&) = delete;

    // One (class, confidence) pair per image, in image order; (-1, 0.0) for a piece that gives no answer
    // (no network, no pixels, an unsupported depth). An empty list leaves the answers as they were.
    void PredictPieces(QList<QPair<int, double>>& results, const QList<CxImage>& images);
    // The piece's pixels in storage order (bottom row first): 24-bit pieces as three channels (blue, green,
    // red), 1-bit pieces as one channel with a set bit 255; empty for other depths or no pixels.
    cv::Mat CxImageToCvMat(const CxImage* piece) const;
    static bool IsImageValid(const cv::Mat& image);
    // Gray, resized to 64 x 64 (Lanczos), values / 255, row after row as one column.
    static arma::mat PreprocessImage(const cv::Mat& image);
    bool PredictImage(const arma::mat& input, const std::string& imageName);
    bool TrainModel(QString* error = nullptr, const PreClassifierTrainOptions& options = PreClassifierTrainOptions());

    const std::string& GetModelFilePath() const { return m_strModelFilePath; }
    const std::string& GetTrainOutputPath() const { return m_strTrainOutputPath; }
    MlpackModel& GetPredictionModel() { return *m_pPredictionModel; }

    static QString TrainingOutputFolder();
    static QString DataRoot();
    static QString DatasetPath();

private:
    std::unique_ptr<MlpackModel> m_pPredictionModel;
    std::unique_ptr<MlpackModel> m_pTrainingModel;
    std::string m_strModelName = "model_multi";
    std::string m_strModelFilePath;
    std::string m_strTrainOutputPath;
};

// The pre-classifier's input for a piece, as both recognition and the model-data tools make it; false for
// a piece without pixels or of a depth other than 1 or 24 bits.
bool GetPreClassifierInput(const CxImage& piece, arma::vec& input);
