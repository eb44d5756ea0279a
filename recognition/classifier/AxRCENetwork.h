#pragma once

#include "recognition/classifier/AxANN.h"
#include "recognition/classifier/AxRCELayers.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// A restricted-Coulomb-energy prototype network. Prediction counts, per class, the prototype spheres that
// contain the (normalised) input and answers the class with the most hits, scored by the sum of
// 1 - distance / radius over those spheres. Training adds a prototype where no sphere of the right class
// covers a sample and shrinks wrong-class spheres that do, pass after pass, until a pass changes nothing.
//
// Prediction only reads the network, so several threads may predict through one network at once.
// StopTraining may come from another thread.
class AxRCENetwork : public AxANN
{
public:
    // Asked for the out-layer id and the number of copies when a sample is inserted into a file; -1 in
    // either means the developer cancelled. The default asks through the recognition run's dialog.
    using InsertQuestion = std::function<AxRCEInsertRequest(const AxRCEInsertRequest&)>;

    AxRCENetwork();
    ~AxRCENetwork() override;

    void Init(int inLayerCount, int classCount);
    void Reset();

    // True when the file held a whole network: the header, both sections and every prototype line with
    // its full weight list and an out layer. A prototype that lacks either is left out of the network.
    bool Load(const QChar* path) override;
    bool Load(const QString& path) { return Load(path.constData()); }
    // The same from the bytes of a network file.
    bool LoadFromBytes(const QByteArray& bytes);
    // True when the whole file was written.
    bool Save(const char* path);
    void Train(AxVectorArray<double>* features, AxVector<int>* classIds, const char* modelPath,
               AxRCETrainProgress* progress) override;
    _AxANNRecogResults Predict(AxVector<double>& vector) override;

    void StopTraining() { m_bRunning = false; }
    int GetMidLayerCount() const { return m_nMidLayerCount; }
    int GetOutLayerCount() const { return m_nOutLayerCount; }
    int GetInLayerCount() const { return m_nInLayerCount; }
    int GetClassCount() const { return m_nClassCount; }
    void GetParameters(int& inLayerCount, int& midLayerCount, int& outLayerCount, int& steps, double& diff,
                       double& eta) const;

    void ExportPrototypes(AxVectorArray<double>& out) const;
    void ExportPrototypeClassIds(AxVector<int>& out) const;
    void ExportPrototypeRadii(AxVector<double>& out) const;
    std::vector<int> GetOutLayerClassIds() const;

    const AxRCEMidLayer* FindPrototype(const AxVector<double>& v) const;
    const double* FindBestPrototype(AxVector<double>& v) const;
    void InsertPrototypeBefore(const AxRCEMidLayer& prototype, const AxVector<double>& v, const double* w);
    void RemovePrototype(const AxVector<double>& v);
    double Distance(const double* a, const double* b) const;

    // Inserts prototype lines for a new sample before the line of the nearest prototype and raises the
    // file's prototype count to match. True when the file was rewritten.
    bool InsertSampleIntoModelFile(AxVector<double>& sample, const QString& path);
    void SetInsertQuestion(InsertQuestion question) { m_askInsert = std::move(question); }

    // The pause after every training pass that changed something; 5 seconds by default, so that a
    // developer watching the progress can stop between passes. Tools and tests set 0.
    void SetPassPauseMs(int ms) { m_nPassPauseMs = ms < 0 ? 0 : ms; }
    int GetPassPauseMs() const { return m_nPassPauseMs; }

    // The metrics file written beside a trained network: the model path followed by "_metrics.json".
    static QString MetricsPath(const QString& modelPath);

private:
    void RunTraining();
    void InitClassRadii();
    void NextSample(int sampleCount, int& classId);
    void CheckPrototypes(int classId, bool& covered, bool& passChanged);
    void AddPrototype(int classId);
    void FinishPass(int sampleCount);
    void PausePass();
    bool WriteMetrics(const char* modelPath) const;
    AxRCEOutLayer* OutLayerForClass(int classId);

    std::unique_ptr<AxRCEInsertRequest> m_pInsertRequest;
    int m_nInLayerCount = 0;
    int m_nMidLayerCount = 0;
    int m_nOutLayerCount = 0;
    AxVector<double> m_Input;
    std::vector<std::unique_ptr<AxRCEMidLayer>> m_MidLayers;
    std::vector<std::unique_ptr<AxRCEOutLayer>> m_OutLayers;
    AxVector<double> m_InitRadius;
    int m_nSteps = 0;
    double m_dDiff = 0.0;
    double m_dEta = 0.0;
    int m_nSampleIndex = -1;
    std::atomic<bool> m_bRunning{false};
    AxRCETrainProgress* m_pProgress = nullptr;
    int m_nPassPauseMs = 5000;
    InsertQuestion m_askInsert;
};
