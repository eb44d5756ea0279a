#pragma once

#include "recognition/classifier/AxANNRecogResults.h"
#include "recognition/classifier/AxRCENetwork.h"
#include "recognition/classifier/AxTrainFeatureData.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <mutex>

class AxDataLoader;
class CxImage;
struct PreClassifierTrainOptions;

// One decision node of the classifier tree: it holds one RCE network. Node 0 also gives access to the
// neural pre-classifier, whose loader it keeps once built, so the pre-classifier's network file is read once
// rather than for every page. Classify and PreClassify only read the networks, so the pages of a document
// may be classified on several threads at once; training and ReleasePreClassifier need the node alone.
class AxMachineLearning
{
public:
    AxMachineLearning();
    AxMachineLearning(const AxMachineLearning&) = delete;
    AxMachineLearning& operator=(const AxMachineLearning&) = delete;
    virtual ~AxMachineLearning();

    // True when the file held a whole network.
    bool Load(int classifierType, const QString& path);
    _AxANNRecogResults Classify(int classifierType, AxVector<double> features, const QString& modelPath);
    _AxANNRecogResults LoadAndClassify(AxVector<double>& features, const QString& path);
    void PreClassify(QList<QPair<int, double>>& answers, const QList<class CxImage>& images);
    // Trains the node's network on the set plus the prototypes it already has, writing the network file and
    // its metrics. False for an empty set or samples shorter than the first one.
    bool Train(AxTrainFeatureData& data, int classCount, const char* path, AxRCETrainProgress* progress);
    // Trains the pre-classifier from its dataset; false with the reason in error when the run failed, in
    // which case no file was written. The next PreClassify reads the new network.
    bool TrainPreClassifier(QString* error = nullptr);
    bool TrainPreClassifier(QString* error, const PreClassifierTrainOptions& options);

    AxRCENetwork& GetNetwork() { return m_Network; }
    // Drops the kept pre-classifier loader, so that the next request reads the network file afresh.
    void ReleasePreClassifier();

private:
    AxRCENetwork m_Network;
    std::unique_ptr<AxDataLoader> m_pLoader;
    std::mutex m_loaderMutex; // guards the making and dropping of the loader
};

// The name of a classifier type 0 .. 7 (only 7, the RCE network, exists); empty outside.
const QChar* GetClassifierTypeName(int classifierType);
