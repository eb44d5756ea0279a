/*
 * Puts one network, m_Network, and a pre-classifier loader made on demand behind a single class.
 * Classify uses whatever network Load or Train left in place, while LoadAndClassify reads a file
 * first. PreClassify goes through the shared loader, which m_loaderMutex guards while it is made
 * or dropped. Train feeds the network's present prototypes back in with the new samples.
 */
#include "recognition/classifier/AxMachineLearning.h"

#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxDataLoader.h"
#include "recognition/classifier/ClassifierLog.h"

namespace {

const QString gClassifierTypeNames[8] = {
    QStringLiteral("MLP_BACKPROP_Classifier"), QStringLiteral("MLP_RPROP_Classifier"),
    QStringLiteral("KNN_Classifier"),          QStringLiteral("RTree_Classifier"),
    QStringLiteral("Boost_Classifier"),        QStringLiteral("NBayes_Classifier"),
    QStringLiteral("SVM_Classifier"),          QStringLiteral("RCE_Classifier"),
};

} // namespace

// The pointer leads into static strings, so the caller must not free it; a number outside 0 to 7
// gives an empty text.
const QChar* GetClassifierTypeName(int classifierType)
{
    static const QString empty;
    return classifierType >= 0 && classifierType < 8 ? gClassifierTypeNames[classifierType].constData()
                                                     : empty.constData();
}

AxMachineLearning::AxMachineLearning() = default;
AxMachineLearning::~AxMachineLearning() = default;

bool AxMachineLearning::Load(int classifierType, const QString& path)
{
    (void)classifierType;
    return m_Network.Load(path);
}

_AxANNRecogResults AxMachineLearning::Classify(int classifierType, AxVector<double> features, const QString& modelPath)
{
    (void)classifierType;
    (void)modelPath;
    AxVector<double> copy(features);
    _AxANNRecogResults result = m_Network.Predict(copy);
    // Overwrites whatever Predict put in this field, so callers of this class see 0 here.
    result.nNextNetwork = 0;
    return result;
}

_AxANNRecogResults AxMachineLearning::LoadAndClassify(AxVector<double>& features, const QString& path)
{
    m_Network.Load(path);
    _AxANNRecogResults result = m_Network.Predict(features);
    result.nNextNetwork = 0;
    return result;
}

void AxMachineLearning::PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images)
{
    AxDataLoader* loader = nullptr;
    {
        // Pages classified at once meet here on their first page; the loader is read in once.
        std::lock_guard<std::mutex> lock(m_loaderMutex);
        if (!m_pLoader)
            m_pLoader = std::make_unique<AxDataLoader>();
        loader = m_pLoader.get();
    }
    // Runs outside the lock, so pages can be classified side by side and the mutex covers only the
    // creation.
    loader->PredictPieces(answers, images);
}

void AxMachineLearning::ReleasePreClassifier()
{
    std::lock_guard<std::mutex> lock(m_loaderMutex);
    // Destroys the loader, so no PreClassify call may still be working with it. The next
    // PreClassify builds a new one.
    m_pLoader.reset();
}

bool AxMachineLearning::TrainPreClassifier(QString* error)
{
    return TrainPreClassifier(error, PreClassifierTrainOptions());
}

bool AxMachineLearning::TrainPreClassifier(QString* error, const PreClassifierTrainOptions& options)
{
    // Training uses a loader of its own and leaves the shared one alone until it ends. The shared
    // one is then dropped, whether or not training succeeded, so the next PreClassify looks for
    // the network file again.
    AxDataLoader loader;
    const bool trained = loader.TrainModel(error, options);
    ReleasePreClassifier();
    return trained;
}

bool AxMachineLearning::Train(AxTrainFeatureData& data, int classCount, const char* path, AxRCETrainProgress* progress)
{
    if (data.GetSize() == 0 || !data.m_pFeatures || !data.m_pClassIDs)
        return false;
    qCDebug(lcClassifier) << "Data size before: " << data.GetSize();
    AxVectorArray<double> prototypes;
    AxVector<int> prototypeIds;
    // Taken out before Init sets the network up anew, so that what it learned earlier joins this
    // training. The prototypes are appended to the caller's own data: 100 samples and 8 prototypes
    // leave it with 108 entries.
    m_Network.ExportPrototypes(prototypes);
    m_Network.ExportPrototypeClassIds(prototypeIds);
    for (unsigned int i = 0; i < prototypes.GetSize(); ++i) {
        int id = prototypeIds[i];
        data.append(prototypes[i], id);
    }
    const int count = data.GetSize();
    const unsigned int size = data.GetFeatureVectorAt(0)->GetSize();
    qCDebug(lcClassifier) << "Data size After: " << count;
    AxVectorArray<double> features(static_cast<unsigned int>(count), size);
    AxVector<int> classIds(static_cast<unsigned int>(count));
    if (progress) {
        progress->bReady = 0;
        progress->nTotal = static_cast<uint32_t>(count);
    }
    for (int i = 0; i < count; ++i) {
        // Samples of another length than the first cannot share one network.
        if (data.GetFeatureVectorAt(i)->GetSize() != size)
            return false;
        features[static_cast<unsigned int>(i)] = *data.GetFeatureVectorAt(i);
        classIds[static_cast<unsigned int>(i)] = data.GetClassIDAt(i);
        if (progress && i % 50 == 0)
            progress->nCurrent = static_cast<uint32_t>(i);
    }
    // Marks the end of copying the samples, not of the training, which starts below.
    if (progress)
        progress->bReady = 1;
    // Read before Init and set again after it, so the pause chosen earlier holds for this training
    // whatever Init does to it.
    const int passPause = m_Network.GetPassPauseMs();
    m_Network.Init(static_cast<int>(size), classCount);
    m_Network.SetPassPauseMs(passPause);
    m_Network.Train(&features, &classIds, path, progress);
    return true;
}
