#pragma once

#include <armadillo>
#include <cereal/cereal.hpp>
#include <cstddef>

namespace nn {

// The shape of what flows between layers, for one sample: `maps` planes of `height` x `width` values. A
// sample is one column; plane m, row y, column x sits at m * height * width + y * width + x.
struct Shape
{
    int width = 0;
    int height = 0;
    int maps = 1;
    size_t Size() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(maps); }
};

enum class LayerKind : int
{
    Convolution = 1,
    LeakyReLU = 2,
    MaxPooling = 3,
    Dropout = 4,
    Linear = 5,
    LogSoftMax = 6,
};

// What a layer is, without its trained values; this is what the archive stores per layer.
struct LayerSpec
{
    int kind = 0;
    int maps = 0;       // convolution: output maps; linear: outputs
    int kernel = 0;     // convolution kernel side, pooling window side
    int stride = 0;     // pooling stride
    double value = 0.0; // LeakyReLU slope, dropout ratio

    template <class Archive> void serialize(Archive& ar)
    {
        ar(cereal::make_nvp("kind", kind), cereal::make_nvp("maps", maps), cereal::make_nvp("kernel", kernel),
           cereal::make_nvp("stride", stride), cereal::make_nvp("value", value));
    }
};

// One layer of a feed-forward network over batches (one sample per column). Parameters live in the
// network's single parameter vector; a layer sees its share through Bind.
class Layer
{
public:
    virtual ~Layer() = default;
    virtual LayerSpec Spec() const = 0;
    // The output shape for an input shape; false when the input does not fit the layer.
    virtual bool Setup(const Shape& input, Shape& output) = 0;
    virtual size_t ParameterCount() const { return 0; }
    // Parameters and their gradient, both ParameterCount() long.
    virtual void Bind(double* parameters, double* gradient)
    {
        (void)parameters;
        (void)gradient;
    }
    // Glorot's rule with the normal distribution for weights, zero for biases.
    virtual void Initialize(arma::arma_rng::seed_type seed) { (void)seed; }
    virtual void Forward(const arma::mat& input, arma::mat& output, bool training) = 0;
    // What Forward gives when predicting, written over its input; false for a layer that cannot.
    virtual bool PredictInPlace(arma::mat& values)
    {
        (void)values;
        return false;
    }
    // What Forward gives when predicting, in single precision, from this layer's share of the parameters as
    // floats; false for a layer that works in double only (the rest of the network then runs in double).
    virtual bool PredictSingle(const float* parameters, const arma::fmat& input, arma::fmat& output)
    {
        (void)parameters;
        (void)input;
        (void)output;
        return false;
    }
    // PredictSingle written over its input, for layers without parameters that change values one by one.
    virtual bool PredictSingleInPlace(arma::fmat& values)
    {
        (void)values;
        return false;
    }
    // The gradient towards the input from the gradient towards the output; adds the parameter gradient.
    // input and output are those of the last Forward.
    virtual void Backward(const arma::mat& input, const arma::mat& output, const arma::mat& gy, arma::mat& gx) = 0;
};

} // namespace nn
