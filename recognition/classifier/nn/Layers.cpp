/*
 * Computes the forward and backward passes of each layer over batches with one sample per column,
 * and builds layers from their specs through MakeLayer. Setup comes first because it checks the
 * input shape and stores the sizes that later calls index with. Layers with weights then need
 * Bind, since Initialize, Forward and Backward work through the bound pointers. Backward expects
 * the matrices of the last Forward and adds to the parameter gradient, while it sets the input
 * gradient afresh. Convolution, pooling and linear layers share one template between double passes
 * and float predictions, and matrix products take turns on one lock.
 */
#include "recognition/classifier/nn/Layers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace nn {

namespace {

// Settings outside these bounds are no networks of ours; refusing them keeps a damaged archive from asking
// for absurd amounts of memory.
constexpr int kMaxMaps = 4096;
// Bounds pooling windows and strides as well as convolution kernels.
constexpr int kMaxKernel = 64;

// Draws n weights with mean 0 and standard deviation sqrt(2 / (fanIn + fanOut)). With fanIn 25 and
// fanOut 175 that is sqrt(2 / 200) = 0.1. The generator is local, so equal seeds give equal
// weights whatever else draws random numbers.
void GlorotNormal(double* weights, size_t n, size_t fanIn, size_t fanOut, arma::arma_rng::seed_type seed)
{
    std::mt19937 random(static_cast<unsigned int>(seed));
    std::normal_distribution<double> normal(0.0, std::sqrt(2.0 / static_cast<double>(fanIn + fanOut)));
    for (size_t i = 0; i < n; ++i)
        weights[i] = normal(random);
}

// Every matrix product goes through the linear algebra library, and the library Debian links for one
// thread (OpenBLAS, serial) shares its work buffers between calls without a lock: two pages' pieces
// classified at once wrote into each other's buffers and now and then came out as another class. The
// products of all networks are made one at a time.
std::mutex& ProductLock()
{
    // Created on the first call, which C++ guarantees happens once even with several threads. The
    // two precisions share it, as each template instance calls this same function.
    static std::mutex lock;
    return lock;
}

} // namespace

// Convolution ----------------------------------------------------------------------------------------------

bool Convolution::Setup(const Shape& input, Shape& output)
{
    // Runs before any member changes, so a refused shape leaves the earlier sizes in place. An
    // input smaller than the kernel would give an output side of zero or less.
    if (m_nMaps < 1 || m_nMaps > kMaxMaps || m_nKernel < 1 || m_nKernel > kMaxKernel || input.width < m_nKernel ||
        input.height < m_nKernel || input.maps < 1)
        return false;
    m_In = input;
    // Without padding the kernel stays inside the input: width 28 with kernel 5 leaves 24
    // positions.
    m_Out = Shape{input.width - m_nKernel + 1, input.height - m_nKernel + 1, m_nMaps};
    output = m_Out;
    return true;
}

// The weights come first, one patch-long column per output map, then one bias per output map. Six
// maps over patches of 25 values need 6 * 25 + 6 = 156. Initialize, ForwardWith and Backward all
// rely on this order.
size_t Convolution::ParameterCount() const
{
    return PatchLength() * static_cast<size_t>(m_nMaps) + static_cast<size_t>(m_nMaps);
}

// Keeps the pointers without copying or owning what they point to. If the parameter or gradient
// buffer moves, the layer must be bound again before its next use.
void Convolution::Bind(double* parameters, double* gradient)
{
    m_pWeights = parameters;
    m_pGradient = gradient;
}

// Each input value feeds up to k * k positions in every output map, so both fans carry the kernel
// area: a 5 x 5 kernel from 1 map to 6 has fans of 25 and 150.
void Convolution::Initialize(arma::arma_rng::seed_type seed)
{
    const size_t k2 = static_cast<size_t>(m_nKernel) * m_nKernel;
    GlorotNormal(m_pWeights, PatchLength() * m_nMaps, k2 * m_In.maps, k2 * m_nMaps, seed);
    std::fill(m_pWeights + PatchLength() * m_nMaps, m_pWeights + ParameterCount(), 0.0);
}

// Lays out one sample so that a single matrix product does the whole convolution: each row is the
// patch under one output position, each column one kernel element at all positions. Backward folds
// its gradient back with the same indices, so a change of order here must be made there too.
template <class T> void Convolution::Unroll(const T* sample, arma::Mat<T>& patches) const
{
    // patches(p, r): output position p = oy * outW + ox, patch element r = (c * k + ky) * k + kx.
    const int k = m_nKernel;
    // Needs no clearing, since the loops below write every element; a matrix that already has this
    // size is reused for the next sample.
    patches.set_size(static_cast<arma::uword>(m_Out.width) * m_Out.height, PatchLength());
    for (int c = 0; c < m_In.maps; ++c)
        for (int ky = 0; ky < k; ++ky)
            for (int kx = 0; kx < k; ++kx) {
                const arma::uword r = static_cast<arma::uword>((c * k + ky) * k + kx);
                T* column = patches.colptr(r);
                const T* plane = sample + static_cast<size_t>(c) * m_In.width * m_In.height;
                for (int oy = 0; oy < m_Out.height; ++oy) {
                    // For a fixed kernel element, neighbouring output positions read neighbouring
                    // inputs, so a whole row is copied at once. With a 4 x 4 input, kernel 3, ky =
                    // 1, kx = 2 and oy = 1, the row starts at 2 * 4 + 2 = 10, and inputs 10 and 11
                    // go to positions 2 and 3.
                    const T* row = plane + static_cast<size_t>(oy + ky) * m_In.width + kx;
                    std::copy(row, row + m_Out.width, column + static_cast<size_t>(oy) * m_Out.width);
                }
            }
}

template <class T>
void Convolution::ForwardWith(const T* parameters, const arma::Mat<T>& input, arma::Mat<T>& output) const
{
    const arma::uword positions = static_cast<arma::uword>(m_Out.width) * m_Out.height;
    // A view of the caller's memory, not a copy. The constructor takes a non-const pointer, hence
    // the cast; the const matrix is only read.
    const arma::Mat<T> weights(const_cast<T*>(parameters), PatchLength(), static_cast<arma::uword>(m_nMaps), false, true);
    const T* bias = parameters + PatchLength() * m_nMaps;
    output.set_size(m_Out.Size(), input.n_cols);
    arma::Mat<T> patches;
    for (arma::uword j = 0; j < input.n_cols; ++j) {
        Unroll(input.colptr(j), patches);
        // Another view, so the product lands directly in the output column. Matrices are stored by
        // column, so each map's positions form one contiguous plane, the layout Shape describes.
        arma::Mat<T> result(output.colptr(j), positions, static_cast<arma::uword>(m_nMaps), false, true);
        {
            // Held for the product alone; unrolling and adding biases can overlap with other
            // threads.
            const std::lock_guard<std::mutex> lock(ProductLock());
            result = patches * weights;
        }
        for (int m = 0; m < m_nMaps; ++m)
            result.col(static_cast<arma::uword>(m)) += bias[m];
    }
}

void Convolution::Forward(const arma::mat& input, arma::mat& output, bool)
{
    ForwardWith(m_pWeights, input, output);
}

// Takes its weights from the argument instead of the bound pointers, so the caller can supply a
// float copy. The patch matrix is local to the call.
bool Convolution::PredictSingle(const float* parameters, const arma::fmat& input, arma::fmat& output)
{
    ForwardWith(parameters, input, output);
    return true;
}

// Per sample, the weight gradient is the transposed patches times the output gradient, and a map's
// bias gradient is the sum over its positions. The input gradient is first found per patch element
// and then folded back onto the image.
void Convolution::Backward(const arma::mat& input, const arma::mat&, const arma::mat& gy, arma::mat& gx)
{
    const int k = m_nKernel;
    const arma::uword positions = static_cast<arma::uword>(m_Out.width) * m_Out.height;
    const arma::mat weights(m_pWeights, PatchLength(), static_cast<arma::uword>(m_nMaps), false, true);
    arma::mat gWeights(m_pGradient, PatchLength(), static_cast<arma::uword>(m_nMaps), false, true);
    double* gBias = m_pGradient + PatchLength() * m_nMaps;
    // Must start at zero because overlapping patches add into the same input values below.
    gx.zeros(m_In.Size(), input.n_cols);
    arma::mat patches;
    for (arma::uword j = 0; j < input.n_cols; ++j) {
        Unroll(input.colptr(j), patches);
        const arma::mat g(const_cast<double*>(gy.colptr(j)), positions, static_cast<arma::uword>(m_nMaps), false, true);
        // Stays locked to the end of this sample's iteration, as a second product follows further
        // down.
        const std::lock_guard<std::mutex> lock(ProductLock());
        gWeights += patches.t() * g;
        for (int m = 0; m < m_nMaps; ++m)
            gBias[m] += arma::accu(g.col(static_cast<arma::uword>(m)));
        const arma::mat gPatches = g * weights.t();
        double* sample = gx.colptr(j);
        for (int c = 0; c < m_In.maps; ++c)
            for (int ky = 0; ky < k; ++ky)
                for (int kx = 0; kx < k; ++kx) {
                    const double* column = gPatches.colptr(static_cast<arma::uword>((c * k + ky) * k + kx));
                    double* plane = sample + static_cast<size_t>(c) * m_In.width * m_In.height;
                    for (int oy = 0; oy < m_Out.height; ++oy) {
                        // The reverse of the copy in Unroll, adding instead of assigning: with a 3
                        // x 3 kernel an inner input value lies in up to nine patches and collects
                        // a share from each.
                        double* row = plane + static_cast<size_t>(oy + ky) * m_In.width + kx;
                        const double* from = column + static_cast<size_t>(oy) * m_Out.width;
                        for (int ox = 0; ox < m_Out.width; ++ox)
                            row[ox] += from[ox];
                    }
                }
    }
}

// LeakyReLU ------------------------------------------------------------------------------------------------

bool LeakyReLU::Setup(const Shape& input, Shape& output)
{
    // Values are changed one by one, so the shape passes through. A slope that is infinite or not
    // a number is refused.
    output = input;
    return std::isfinite(m_dSlope);
}

void LeakyReLU::Forward(const arma::mat& input, arma::mat& output, bool)
{
    // One pass from input to output: a copy followed by a pass in place walked the first layer's output
    // (megabytes per batch) twice.
    output.set_size(input.n_rows, input.n_cols);
    const double* in = input.memptr();
    double* out = output.memptr();
    const double slope = m_dSlope;
    for (arma::uword i = 0; i < input.n_elem; ++i)
        out[i] = in[i] > 0.0 ? in[i] : slope * in[i];
}

bool LeakyReLU::PredictInPlace(arma::mat& values)
{
    double* v = values.memptr();
    const double slope = m_dSlope;
    for (arma::uword i = 0; i < values.n_elem; ++i)
        v[i] = v[i] > 0.0 ? v[i] : slope * v[i];
    return true;
}

bool LeakyReLU::PredictSingleInPlace(arma::fmat& values)
{
    // The positive part plus the slope times the negative part gives the same values as the choice by sign
    // (one of the two terms is zero) and compiles to vector minima and maxima instead of a branch a value.
    float* v = values.memptr();
    // Converted once, so the loop stays in single precision.
    const float slope = static_cast<float>(m_dSlope);
    for (arma::uword i = 0; i < values.n_elem; ++i)
        v[i] = std::max(v[i], 0.0f) + slope * std::min(v[i], 0.0f);
    return true;
}

// Reads the sign from the input, so that matrix must still hold the values from before the
// activation. Zero takes the slope, as in Forward. With slope 0.01, an input of -2 turns a
// gradient of 3 into 0.03.
void LeakyReLU::Backward(const arma::mat& input, const arma::mat&, const arma::mat& gy, arma::mat& gx)
{
    gx = gy;
    const double* in = input.memptr();
    double* g = gx.memptr();
    for (arma::uword i = 0; i < gx.n_elem; ++i)
        if (!(in[i] > 0.0))
            g[i] *= m_dSlope;
}

// MaxPooling -----------------------------------------------------------------------------------------------

bool MaxPooling::Setup(const Shape& input, Shape& output)
{
    if (m_nWindow < 1 || m_nWindow > kMaxKernel || m_nStride < 1 || m_nStride > kMaxKernel || input.width < m_nWindow ||
        input.height < m_nWindow)
        return false;
    m_In = input;
    // The division drops incomplete windows at the right and bottom: width 5 with window 2 and
    // stride 2 gives 3 / 2 + 1 = 2 columns, and the fifth input column is not read.
    m_Out = Shape{(input.width - m_nWindow) / m_nStride + 1, (input.height - m_nWindow) / m_nStride + 1, input.maps};
    output = m_Out;
    return true;
}

namespace {

// The input index of the first largest value of one window (the first in reading order wins a tie).
template <class T> size_t PoolWinner(const T* sample, size_t first, int window, int inWidth)
{
    // Starting at the window's first value means the result is always an index inside the window.
    // With first = 2, window 2 and inWidth 4, the indices compared are 2, 3, 6 and 7.
    size_t best = first;
    for (int wy = 0; wy < window; ++wy) {
        const size_t row = first + static_cast<size_t>(wy) * inWidth;
        for (int wx = 0; wx < window; ++wx) {
            if (sample[row + wx] > sample[best])
                best = row + wx;
        }
    }
    return best;
}

} // namespace

template <class T> void MaxPooling::ForwardWith(const arma::Mat<T>& input, arma::Mat<T>& output) const
{
    // Only the maxima are kept: Backward finds each window's winner again from the input it is handed, so
    // a prediction writes no index per output value.
    output.set_size(m_Out.Size(), input.n_cols);
    const size_t inPlane = static_cast<size_t>(m_In.width) * m_In.height;
    if (m_nWindow == 2 && m_nStride == 2) {
        // The pre-classifier's windows: the largest of two pairs from two rows, without the general search's
        // index bookkeeping, which cost more than the comparisons.
        for (arma::uword j = 0; j < input.n_cols; ++j) {
            const T* sample = input.colptr(j);
            T* out = output.colptr(j);
            for (int c = 0; c < m_Out.maps; ++c)
                for (int oy = 0; oy < m_Out.height; ++oy) {
                    // With input width 5 and oy = 1, top starts at 10 and bottom at 15. Using the
                    // input width rather than twice the output width steps over an odd last
                    // column.
                    const T* top = sample + c * inPlane + static_cast<size_t>(2 * oy) * m_In.width;
                    const T* bottom = top + m_In.width;
                    for (int ox = 0; ox < m_Out.width; ++ox)
                        out[ox] = std::max(std::max(top[2 * ox], top[2 * ox + 1]),
                                           std::max(bottom[2 * ox], bottom[2 * ox + 1]));
                    out += m_Out.width;
                }
        }
        return;
    }
    for (arma::uword j = 0; j < input.n_cols; ++j) {
        const T* sample = input.colptr(j);
        T* out = output.colptr(j);
        // Counts on across rows and maps, which matches the order of values in an output column.
        size_t o = 0;
        for (int c = 0; c < m_Out.maps; ++c)
            for (int oy = 0; oy < m_Out.height; ++oy) {
                const size_t rowStart = c * inPlane + static_cast<size_t>(oy * m_nStride) * m_In.width;
                for (int ox = 0; ox < m_Out.width; ++ox, ++o)
                    out[o] = sample[PoolWinner(sample, rowStart + static_cast<size_t>(ox * m_nStride), m_nWindow,
                                               m_In.width)];
            }
    }
}

void MaxPooling::Forward(const arma::mat& input, arma::mat& output, bool)
{
    ForwardWith(input, output);
}

bool MaxPooling::PredictSingle(const float*, const arma::fmat& input, arma::fmat& output)
{
    ForwardWith(input, output);
    return true;
}

// Each window hands its whole gradient to its winner and nothing to the other values. Where
// windows overlap, one input can win several times, so the shares add up: 0.5 and 0.2 give 0.7.
void MaxPooling::Backward(const arma::mat& input, const arma::mat&, const arma::mat& gy, arma::mat& gx)
{
    gx.zeros(input.n_rows, input.n_cols);
    const size_t inPlane = static_cast<size_t>(m_In.width) * m_In.height;
    for (arma::uword j = 0; j < gy.n_cols; ++j) {
        const double* sample = input.colptr(j);
        const double* g = gy.colptr(j);
        double* gIn = gx.colptr(j);
        size_t o = 0;
        for (int c = 0; c < m_Out.maps; ++c)
            for (int oy = 0; oy < m_Out.height; ++oy) {
                const size_t rowStart = c * inPlane + static_cast<size_t>(oy * m_nStride) * m_In.width;
                for (int ox = 0; ox < m_Out.width; ++ox, ++o)
                    gIn[PoolWinner(sample, rowStart + static_cast<size_t>(ox * m_nStride), m_nWindow, m_In.width)] +=
                        g[o];
            }
    }
}

// Dropout --------------------------------------------------------------------------------------------------

bool Dropout::Setup(const Shape& input, Shape& output)
{
    output = input;
    // A ratio of 1 is refused because the scale in Forward would divide by zero; a ratio that is
    // not a number fails both comparisons.
    return m_dRatio >= 0.0 && m_dRatio < 1.0;
}

// Kept values are scaled up during training so that the expected value stays the same and
// prediction needs no correction. With ratio 0.25, a value of 3 becomes 4 three times in four and
// 0 otherwise, 3 on average.
void Dropout::Forward(const arma::mat& input, arma::mat& output, bool training)
{
    // Remembered for Backward, which must not apply a mask left over from an earlier training
    // pass.
    m_bPassed = !training || m_dRatio == 0.0;
    if (m_bPassed) {
        output = input;
        return;
    }
    std::bernoulli_distribution keep(1.0 - m_dRatio);
    const double scale = 1.0 / (1.0 - m_dRatio);
    // Stored because Backward has to silence and scale exactly the values that this pass did.
    m_Mask.set_size(input.n_rows, input.n_cols);
    for (arma::uword i = 0; i < m_Mask.n_elem; ++i)
        m_Mask[i] = keep(m_Random) ? scale : 0.0;
    output = input % m_Mask;
}

void Dropout::Backward(const arma::mat&, const arma::mat&, const arma::mat& gy, arma::mat& gx)
{
    if (m_bPassed)
        gx = gy;
    else
        gx = gy % m_Mask;
}

// Linear ---------------------------------------------------------------------------------------------------

bool Linear::Setup(const Shape& input, Shape& output)
{
    // Checked before the sizes are stored, so the products in ParameterCount stay bounded.
    if (m_nOutputs < 1 || m_nOutputs > (1 << 20) || input.Size() == 0 || input.Size() > (1u << 24))
        return false;
    m_nInputs = input.Size();
    // The planes are flattened: a 4 x 4 input with 16 maps counts as 256 plain inputs.
    output = Shape{m_nOutputs, 1, 1};
    return true;
}

// Depends on Setup for the input count. With 256 inputs and 10 outputs it gives 2560 weights and
// 10 biases.
size_t Linear::ParameterCount() const
{
    return static_cast<size_t>(m_nOutputs) * m_nInputs + static_cast<size_t>(m_nOutputs);
}

void Linear::Bind(double* parameters, double* gradient)
{
    m_pWeights = parameters;
    m_pGradient = gradient;
}

void Linear::Initialize(arma::arma_rng::seed_type seed)
{
    GlorotNormal(m_pWeights, static_cast<size_t>(m_nOutputs) * m_nInputs, m_nInputs, static_cast<size_t>(m_nOutputs), seed);
    std::fill(m_pWeights + static_cast<size_t>(m_nOutputs) * m_nInputs, m_pWeights + ParameterCount(), 0.0);
}

template <class T>
void Linear::ForwardWith(const T* parameters, const arma::Mat<T>& input, arma::Mat<T>& output) const
{
    // Stored by column, one column per input: the weight from input i to output o sits at i *
    // m_nOutputs + o. The biases start right after the last column.
    const arma::Mat<T> weights(const_cast<T*>(parameters), static_cast<arma::uword>(m_nOutputs), m_nInputs, false, true);
    const arma::Col<T> bias(const_cast<T*>(parameters) + static_cast<size_t>(m_nOutputs) * m_nInputs,
                            static_cast<arma::uword>(m_nOutputs), false, true);
    {
        const std::lock_guard<std::mutex> lock(ProductLock());
        // One product covers the whole batch, and it also gives the output its size.
        output = weights * input;
    }
    output.each_col() += bias;
}

void Linear::Forward(const arma::mat& input, arma::mat& output, bool)
{
    ForwardWith(m_pWeights, input, output);
}

bool Linear::PredictSingle(const float* parameters, const arma::fmat& input, arma::fmat& output)
{
    ForwardWith(parameters, input, output);
    return true;
}

// The product with the transposed input sums the weight gradient over the batch in one step. The
// bias gradient is the row sum of gy: samples with 0.2 and -0.5 for one output add -0.3 to its
// bias.
void Linear::Backward(const arma::mat& input, const arma::mat&, const arma::mat& gy, arma::mat& gx)
{
    const arma::mat weights(m_pWeights, static_cast<arma::uword>(m_nOutputs), m_nInputs, false, true);
    arma::mat gWeights(m_pGradient, static_cast<arma::uword>(m_nOutputs), m_nInputs, false, true);
    arma::vec gBias(m_pGradient + static_cast<size_t>(m_nOutputs) * m_nInputs, static_cast<arma::uword>(m_nOutputs),
                    false, true);
    const std::lock_guard<std::mutex> lock(ProductLock());
    gWeights += gy * input.t();
    gBias += arma::sum(gy, 1);
    gx = weights.t() * gy;
}

// LogSoftMax -----------------------------------------------------------------------------------------------

bool LogSoftMax::Setup(const Shape& input, Shape& output)
{
    output = input;
    // An empty column would have no largest value for Forward to subtract.
    return input.Size() > 0;
}

void LogSoftMax::Forward(const arma::mat& input, arma::mat& output, bool)
{
    output.set_size(input.n_rows, input.n_cols);
    for (arma::uword j = 0; j < input.n_cols; ++j) {
        const double top = input.col(j).max();
        // Subtracting the largest value first keeps the exponentials at 1 or below, so they cannot
        // overflow. For inputs 1000 and 1000 the sum is 1 + 1, logSum is about 1000.693 and both
        // outputs are about -0.693.
        const double logSum = top + std::log(arma::accu(arma::exp(input.col(j) - top)));
        output.col(j) = input.col(j) - logSum;
    }
}

void LogSoftMax::Backward(const arma::mat&, const arma::mat& output, const arma::mat& gy, arma::mat& gx)
{
    // The exponential of the output is the probability, so each input gets gy minus its
    // probability times the column's sum of gy. With probabilities 0.7 and 0.3 and gy of -1 and 0,
    // the result is -0.3 and 0.3. The eval() makes a real matrix, which each_row() needs.
    gx = gy - arma::exp(output).eval().each_row() % arma::sum(gy, 0);
}

// Returns null for an unknown kind or a setting out of bounds, so callers must check the result.
// Only what the spec alone can tell is tested here; whether the layer fits its input is left to
// Setup.
std::unique_ptr<Layer> MakeLayer(const LayerSpec& spec)
{
    switch (static_cast<LayerKind>(spec.kind)) {
    case LayerKind::Convolution:
        if (spec.maps < 1 || spec.maps > kMaxMaps || spec.kernel < 1 || spec.kernel > kMaxKernel)
            return nullptr;
        return std::make_unique<Convolution>(spec.maps, spec.kernel);
    case LayerKind::LeakyReLU:
        if (!std::isfinite(spec.value))
            return nullptr;
        return std::make_unique<LeakyReLU>(spec.value);
    case LayerKind::MaxPooling:
        if (spec.kernel < 1 || spec.kernel > kMaxKernel || spec.stride < 1 || spec.stride > kMaxKernel)
            return nullptr;
        return std::make_unique<MaxPooling>(spec.kernel, spec.stride);
    case LayerKind::Dropout:
        // Written as a negated range so that a ratio that is not a number is refused too.
        if (!(spec.value >= 0.0 && spec.value < 1.0))
            return nullptr;
        return std::make_unique<Dropout>(spec.value);
    case LayerKind::Linear:
        if (spec.maps < 1 || spec.maps > (1 << 20))
            return nullptr;
        return std::make_unique<Linear>(spec.maps);
    case LayerKind::LogSoftMax:
        return std::make_unique<LogSoftMax>();
    }
    // Reached by kind numbers outside the enumeration, which the cast above lets through.
    return nullptr;
}

} // namespace nn
