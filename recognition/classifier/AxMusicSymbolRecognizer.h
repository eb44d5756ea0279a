#pragma once

#include "foundation/core/CMString.h"
#include "recognition/classifier/AxANNRecogResults.h"
#include "recognition/classifier/AxMachineLearning.h"
#include "recognition/classifier/AxPackageFile.h"

#include <QList>
#include <QPair>
#include <QString>

class CxImage;

// Names a bitmap piece from its feature vector through a tree of 97 RCE networks, one per decision node:
// network 0 decides the category (digit, character, music text, music symbol, unknown) and later networks
// narrow it to one of 479 class ids in at most seven steps, with a score threshold per step that turns weak
// answers into the unknown class 478. It also reaches the neural pre-classifier through node 0.
//
// Life cycle: constructed and initialised on the GUI thread while no recognition runs, then used by the
// recognition run only, whose page threads classify at once: Classify, ClassifyAtStep and PreClassify only
// read the networks. Training and loading need the recognizer alone.
class AxMusicSymbolRecognizer
{
public:
    AxMusicSymbolRecognizer();
    AxMusicSymbolRecognizer(const AxMusicSymbolRecognizer&) = delete;
    AxMusicSymbolRecognizer& operator=(const AxMusicSymbolRecognizer&) = delete;
    virtual ~AxMusicSymbolRecognizer();

    // Loads the 97 network files from the model folder (flag set) or from the environment folder (flag
    // clear). False at the first file that is missing or is no whole network.
    bool Initialize(int classifierType, bool useModelFolder);
    bool IsClassifierCreated() const { return m_bCreated; }

    _AxANNRecogResults Classify(int classifierType, const AxVector<double>& features);
    _AxANNRecogResults ClassifyAtStep(int classifierType, const AxVector<double>& features, int network);
    const QChar* GetCategoryName(int classId) const;
    void PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images);
    bool TrainNetwork(AxTrainFeatureData& data, int classCount, const char* path, AxRCETrainProgress* progress,
                      int network);
    bool TrainPreClassifier(QString* error = nullptr);
    bool TrainPreClassifier(QString* error, const PreClassifierTrainOptions& options);

    CMString GetModelFilePath(int network) const;
    // The base of the root paths ("/Pack/Pack.bin", the networks with the model-folder flag clear): the
    // environment folder, so that no path lands directly under the file-system root.
    CMString GetWorkingFolder() const;
    bool CreateFolders() const;
    void OpenPackage(bool givenPath, const CMString& folder, const CMString& file);

    // The decision node of a network, for tools and tests; null outside 0 .. node count - 1 or before
    // Initialize.
    AxMachineLearning* GetNode(int network);
    int GetNodeCount() const { return m_nNodeCount; }

private:
    _AxANNRecogResults RunNetwork(int network, const AxVector<double>& features);
    _AxANNRecogResults ClassifyDigit(int type, const AxVector<double>& features);
    _AxANNRecogResults ClassifyCharacter(int type, const AxVector<double>& features);
    _AxANNRecogResults ClassifyMusicText(int type, const AxVector<double>& features);
    _AxANNRecogResults ClassifyMusicSymbol(int type, const AxVector<double>& features);
    _AxANNRecogResults ClassifyUnknown(int type, const AxVector<double>& features);
    _AxANNRecogResults ClassifyInsideStavesSymbol(int type, const AxVector<double>& features);
    _AxANNRecogResults ClassifyOutsideStavesSymbol(int type, const AxVector<double>& features);
    _AxANNRecogResults ClassifyChord(int type, const AxVector<double>& features);
    void RefinePlet(int type, const AxVector<double>& features, _AxANNRecogResults& result);
    void RefinePedal(int type, const AxVector<double>& features, _AxANNRecogResults& result);

    AxMachineLearning* m_pNodes = nullptr;
    int m_nNodeCount = 97;
    bool m_bCreated = false;
    int m_nStepCount = 7;
    AxPackageFile m_PackageFile;
};
