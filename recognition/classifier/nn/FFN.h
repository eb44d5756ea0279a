#pragma once

#include "recognition/classifier/nn/Layer.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nn {

// Settings of Adam and of the passes around it.
struct TrainOptions
{
    double stepSize = 0.001;
    int batchSize = 64;
    double beta1 = 0.9;
    double beta2 = 0.999;
    double epsilon = 1e-8;
    int maxPasses = 500;
    double tolerance = 1e-8; // stop when a pass's total loss differs from the one before by less
    bool shuffle = true;
    unsigned int seed = 0;   // 0 takes a random seed
    // Looked at before every batch: once set, the training ends at once and reports that it was stopped,
    // so that a caller on another thread can cancel a run without waiting for a whole pass.
    const std::atomic<bool>* stop = nullptr;
};

// Called after every pass; true stops the training (the early stop decides there).
using PassCallback = std::function<bool(int pass, double trainingLoss)>;

// A feed-forward network of our own layers, its output a log-softmax scored by the negative log-likelihood
// of the label, summed over a batch. Samples are columns; labels count from 0. Every failure is a result:
// the functions return false and leave the reason in Error().
class FFN
{
public:
    FFN();
    ~FFN();
    FFN(const FFN&) = delete;
    FFN& operator=(const FFN&) = delete;

    void Add(std::unique_ptr<Layer> layer);
    void SetInputShape(const Shape& shape) { m_InputShape = shape; m_bReady = false; }
    const Shape& InputShape() const { return m_InputShape; }
    size_t LayerCount() const { return m_Layers.size(); }
    size_t InputSize() const { return m_InputShape.Size(); }
    size_t OutputSize() const { return m_OutputShape.Size(); }
    void Clear();

    // Sizes the parameters and sets them by Glorot's rule; false when the layers do not fit together.
    bool Reset(unsigned int seed = 0);
    bool Train(const arma::mat& features, const arma::Row<size_t>& labels, const TrainOptions& options,
               const PassCallback& afterPass = nullptr);
    // Log-probabilities, one column per sample, computed in batches of 128 with dropout off. The layers that
    // can work in single precision on a copy of the parameters made per call; the rest, the normalisation
    // at least, in double. Reads the network only: several threads may predict at once once the network is
    // set up (loaded, or trained, or predicted through once).
    bool Predict(const arma::mat& features, arma::mat& output);
    // The summed negative log-likelihood over all samples, dropout off.
    bool Evaluate(const arma::mat& features, const arma::Row<size_t>& labels, double& loss);
    // The summed loss of one batch and its gradient with respect to every parameter (dropout as training).
    bool Gradient(const arma::mat& features, const arma::Row<size_t>& labels, double& loss, arma::vec& gradient,
                  bool training = true);

    arma::vec& Parameters() { return m_Parameters; }
    const QString& Error() const { return m_strError; }

    // The archive (cereal XML) under an object name. Loading checks every setting and the parameter count
    // against the layers before anything replaces the current network.
    bool SaveXml(const std::string& path, const std::string& objectName);
    bool LoadXml(const std::string& path, const std::string& objectName);
    bool LoadXmlFromString(const std::string& text, const std::string& objectName);

private:
    bool Prepare();
    bool Fail(const QString& error);
    void ForwardAll(const arma::mat& input, bool training);
    // A prediction's matrices: the predicting thread's own, so that several threads may predict through one
    // network.
    struct PredictWork
    {
        arma::fvec singleParameters;
        arma::fmat singleInput;
        std::vector<arma::fmat> singleOutputs;
        std::vector<arma::mat> outputs;
    };
    // ForwardAll for a prediction: layers that change values one by one work on the layer output before
    // them, which then becomes theirs (no layer input is kept for a backward pass). The result is the last
    // of work.outputs.
    void ForwardPredict(const arma::mat& input, PredictWork& work) const;

    std::vector<std::unique_ptr<Layer>> m_Layers;
    std::vector<arma::mat> m_Outputs;
    std::vector<size_t> m_Offsets; // where each layer's share of the parameters starts
    Shape m_InputShape;
    Shape m_OutputShape;
    arma::vec m_Parameters;
    arma::vec m_Gradient;
    bool m_bReady = false;
    QString m_strError;
};

} // namespace nn
