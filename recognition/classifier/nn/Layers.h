#pragma once

#include "recognition/classifier/nn/Layer.h"

#include <memory>
#include <random>

namespace nn {

// A valid (no padding) convolution with stride 1, computed as one matrix product per sample over the unrolled
// input patches (im2col), so the work goes to BLAS.
class Convolution : public Layer
{
public:
    Convolution(int maps, int kernel) : m_nMaps(maps), m_nKernel(kernel) {}
    LayerSpec Spec() const override { return LayerSpec{static_cast<int>(LayerKind::Convolution), m_nMaps, m_nKernel, 1, 0.0}; }
    bool Setup(const Shape& input, Shape& output) override;
    size_t ParameterCount() const override;
    void Bind(double* parameters, double* gradient) override;
    void Initialize(arma::arma_rng::seed_type seed) override;
    void Forward(const arma::mat& input, arma::mat& output, bool training) override;
    bool PredictSingle(const float* parameters, const arma::fmat& input, arma::fmat& output) override;
    void Backward(const arma::mat& input, const arma::mat& output, const arma::mat& gy, arma::mat& gx) override;

private:
    template <class T> void Unroll(const T* sample, arma::Mat<T>& patches) const;
    template <class T> void ForwardWith(const T* parameters, const arma::Mat<T>& input, arma::Mat<T>& output) const;
    size_t PatchLength() const { return static_cast<size_t>(m_In.maps) * m_nKernel * m_nKernel; }

    int m_nMaps;
    int m_nKernel;
    Shape m_In;
    Shape m_Out;
    double* m_pWeights = nullptr; // PatchLength() x maps, column-major
    double* m_pGradient = nullptr;
};

class LeakyReLU : public Layer
{
public:
    explicit LeakyReLU(double slope) : m_dSlope(slope) {}
    LayerSpec Spec() const override { return LayerSpec{static_cast<int>(LayerKind::LeakyReLU), 0, 0, 0, m_dSlope}; }
    bool Setup(const Shape& input, Shape& output) override;
    void Forward(const arma::mat& input, arma::mat& output, bool training) override;
    bool PredictInPlace(arma::mat& values) override;
    bool PredictSingleInPlace(arma::fmat& values) override;
    void Backward(const arma::mat& input, const arma::mat& output, const arma::mat& gy, arma::mat& gx) override;

private:
    double m_dSlope;
};

// Maximum over windows, sizes rounded down; the gradient goes to the first largest value of each window.
class MaxPooling : public Layer
{
public:
    MaxPooling(int window, int stride) : m_nWindow(window), m_nStride(stride) {}
    LayerSpec Spec() const override { return LayerSpec{static_cast<int>(LayerKind::MaxPooling), 0, m_nWindow, m_nStride, 0.0}; }
    bool Setup(const Shape& input, Shape& output) override;
    void Forward(const arma::mat& input, arma::mat& output, bool training) override;
    bool PredictSingle(const float* parameters, const arma::fmat& input, arma::fmat& output) override;
    void Backward(const arma::mat& input, const arma::mat& output, const arma::mat& gy, arma::mat& gx) override;

private:
    template <class T> void ForwardWith(const arma::Mat<T>& input, arma::Mat<T>& output) const;

    int m_nWindow;
    int m_nStride;
    Shape m_In;
    Shape m_Out;
};

// Drops values with the given ratio while training and scales the rest by 1 / (1 - ratio); passes
// everything unchanged when predicting.
class Dropout : public Layer
{
public:
    explicit Dropout(double ratio) : m_dRatio(ratio) {}
    LayerSpec Spec() const override { return LayerSpec{static_cast<int>(LayerKind::Dropout), 0, 0, 0, m_dRatio}; }
    bool Setup(const Shape& input, Shape& output) override;
    void Forward(const arma::mat& input, arma::mat& output, bool training) override;
    // A prediction passes everything as it is.
    bool PredictInPlace(arma::mat&) override { return true; }
    bool PredictSingleInPlace(arma::fmat&) override { return true; }
    void Backward(const arma::mat& input, const arma::mat& output, const arma::mat& gy, arma::mat& gx) override;
    void SetSeed(unsigned int seed) { m_Random.seed(seed); }

private:
    double m_dRatio;
    arma::mat m_Mask;
    bool m_bPassed = false; // the last Forward passed everything: no mask to apply
    std::mt19937 m_Random{5489u};
};

class Linear : public Layer
{
public:
    explicit Linear(int outputs) : m_nOutputs(outputs) {}
    LayerSpec Spec() const override { return LayerSpec{static_cast<int>(LayerKind::Linear), m_nOutputs, 0, 0, 0.0}; }
    bool Setup(const Shape& input, Shape& output) override;
    size_t ParameterCount() const override;
    void Bind(double* parameters, double* gradient) override;
    void Initialize(arma::arma_rng::seed_type seed) override;
    void Forward(const arma::mat& input, arma::mat& output, bool training) override;
    bool PredictSingle(const float* parameters, const arma::fmat& input, arma::fmat& output) override;
    void Backward(const arma::mat& input, const arma::mat& output, const arma::mat& gy, arma::mat& gx) override;

private:
    template <class T> void ForwardWith(const T* parameters, const arma::Mat<T>& input, arma::Mat<T>& output) const;

    int m_nOutputs;
    size_t m_nInputs = 0;
    double* m_pWeights = nullptr; // outputs x inputs, column-major, then the biases
    double* m_pGradient = nullptr;
};

class LogSoftMax : public Layer
{
public:
    LayerSpec Spec() const override { return LayerSpec{static_cast<int>(LayerKind::LogSoftMax), 0, 0, 0, 0.0}; }
    bool Setup(const Shape& input, Shape& output) override;
    void Forward(const arma::mat& input, arma::mat& output, bool training) override;
    void Backward(const arma::mat& input, const arma::mat& output, const arma::mat& gy, arma::mat& gx) override;
};

// A layer from its archived description; null when the description is not one of ours or out of range.
std::unique_ptr<Layer> MakeLayer(const LayerSpec& spec);

} // namespace nn
