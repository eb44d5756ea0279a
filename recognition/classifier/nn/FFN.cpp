/*
 * Runs a list of layers as one feed-forward network: it predicts, computes gradients, trains with
 * Adam, and saves or loads itself as an XML archive. Parameters and gradients each lie in one flat
 * vector, and the layers work through pointers into it that Prepare hands out. The public
 * operations call Prepare themselves, and whatever changes the layers clears the ready flag so
 * that the pointers are bound again. Training passes keep their layer outputs in the object for
 * the backward run, while prediction uses matrices owned by the calling thread. Failures return
 * false and leave their text in the error member.
 */
#include "recognition/classifier/nn/FFN.h"

#include "recognition/classifier/nn/Layers.h"

#include <cereal/archives/xml.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <sstream>

namespace nn {

namespace {

// What the archive holds: the input shape, the layer list and the trained values.
struct Archived
{
    int inputWidth = 0;
    int inputHeight = 0;
    int inputMaps = 0;
    std::vector<LayerSpec> layers;
    std::vector<double> parameters;

    template <class Archive> void serialize(Archive& ar)
    {
        // These names become the XML element names, so renaming one makes existing archives
        // unreadable.
        ar(cereal::make_nvp("input_width", inputWidth), cereal::make_nvp("input_height", inputHeight),
           cereal::make_nvp("input_maps", inputMaps), cereal::make_nvp("layers", layers),
           cereal::make_nvp("parameters", parameters));
    }
};

constexpr int kPredictBatch = 128;
constexpr size_t kMaxLayers = 64;
constexpr int kMaxInputSide = 4096;

} // namespace

FFN::FFN() = default;
FFN::~FFN() = default;

bool FFN::Fail(const QString& error)
{
    m_strError = error;
    return false;
}

// Clearing the flag makes the next use measure and bind the layers again.
void FFN::Add(std::unique_ptr<Layer> layer)
{
    m_Layers.push_back(std::move(layer));
    m_bReady = false;
}

// The input shape is kept; the layers and their values go.
void FFN::Clear()
{
    m_Layers.clear();
    m_Outputs.clear();
    m_Parameters.reset();
    m_Gradient.reset();
    m_bReady = false;
}

// Works in two rounds: the first passes the shape from layer to layer and adds up the parameter
// counts, the second binds the layers to their slices. The vectors must have their final size
// before binding, because a later reallocation would leave the layers with dangling pointers.
bool FFN::Prepare()
{
    if (m_bReady)
        return true;
    if (m_Layers.empty())
        return Fail(QStringLiteral("cannot use network with no layers!"));
    if (m_InputShape.width < 1 || m_InputShape.height < 1 || m_InputShape.maps < 1 ||
        m_InputShape.width > kMaxInputSide || m_InputShape.height > kMaxInputSide || m_InputShape.maps > 4096)
        return Fail(QStringLiteral("the input shape is not set"));
    Shape shape = m_InputShape;
    size_t total = 0;
    for (auto& layer : m_Layers) {
        Shape next;
        if (!layer->Setup(shape, next) || next.Size() == 0)
            return Fail(QStringLiteral("the layers do not fit together"));
        shape = next;
        total += layer->ParameterCount();
    }
    m_OutputShape = shape;
    // Values of the right count are kept, which is how loaded weights survive the call; any other
    // count is replaced by zeros.
    if (m_Parameters.n_elem != total)
        m_Parameters.zeros(total);
    m_Gradient.zeros(total);
    size_t offset = 0;
    m_Offsets.clear();
    for (auto& layer : m_Layers) {
        layer->Bind(m_Parameters.memptr() + offset, m_Gradient.memptr() + offset);
        // Parameter counts of 10, 0 and 4 give the offsets 0, 10 and 10, so a layer without
        // parameters shares its offset with the next.
        m_Offsets.push_back(offset);
        offset += layer->ParameterCount();
    }
    m_Outputs.resize(m_Layers.size());
    m_bReady = true;
    return true;
}

bool FFN::Reset(unsigned int seed)
{
    // Without this, Prepare would return at once and the layers would point into the vector
    // released on the next line.
    m_bReady = false;
    m_Parameters.reset();
    if (!Prepare())
        return false;
    // One generator feeds the layers in order, so with a fixed seed, adding a layer changes the
    // numbers drawn for those after it. Dropout takes a second number for its masks.
    std::mt19937 random(seed ? seed : std::random_device{}());
    for (auto& layer : m_Layers) {
        layer->Initialize(random());
        if (auto* dropout = dynamic_cast<Dropout*>(layer.get()))
            dropout->SetSeed(random());
    }
    return true;
}

// Every layer's output stays in m_Outputs, since the backward run needs both the input and the
// output of a layer.
void FFN::ForwardAll(const arma::mat& input, bool training)
{
    const arma::mat* in = &input;
    for (size_t i = 0; i < m_Layers.size(); ++i) {
        m_Layers[i]->Forward(*in, m_Outputs[i], training);
        in = &m_Outputs[i];
    }
}

// Runs layers in single precision until one declines, then converts once and finishes in double.
// The result always ends up in the last element of work.outputs, even if no layer declines.
void FFN::ForwardPredict(const arma::mat& input, PredictWork& work) const
{
    work.singleOutputs.resize(m_Layers.size());
    work.outputs.resize(m_Layers.size());
    // The convolutions are nearly all of a prediction's work; in single precision a vector instruction does
    // twice as many products and the unrolled patches take half the memory.
    work.singleInput = arma::conv_to<arma::fmat>::from(input);
    const arma::fmat* single = &work.singleInput;
    size_t i = 0;
    for (; i < m_Layers.size(); ++i) {
        // Layer 0 is excluded because its input belongs to the caller. After an in-place run the
        // swap moves the result to the layer's own index, where the next layer looks for it.
        if (i > 0 && m_Layers[i]->PredictSingleInPlace(work.singleOutputs[i - 1])) {
            std::swap(work.singleOutputs[i], work.singleOutputs[i - 1]);
        } else if (!m_Layers[i]->PredictSingle(work.singleParameters.memptr() + m_Offsets[i], *single,
                                               work.singleOutputs[i])) {
            break;
        }
        single = &work.singleOutputs[i];
    }
    const arma::mat* in = &input;
    // With i at 0 the first layer already declined, so the double run starts from the original
    // input and loses no precision.
    if (i > 0) {
        work.outputs[i - 1] = arma::conv_to<arma::mat>::from(work.singleOutputs[i - 1]);
        in = &work.outputs[i - 1];
    }
    for (; i < m_Layers.size(); ++i) {
        // The first convolution's output of a batch is megabytes: rewriting it in place instead of into a
        // second matrix halves what the rectifier after it moves through memory.
        if (i > 0 && m_Layers[i]->PredictInPlace(work.outputs[i - 1])) {
            std::swap(work.outputs[i], work.outputs[i - 1]);
        } else {
            m_Layers[i]->Forward(*in, work.outputs[i], false);
        }
        in = &work.outputs[i];
    }
}

// The loss is the sum, not the mean, of the negated outputs at the labels, so the last layer must
// give log-probabilities: -0.5 and -1.2 at the right rows make 1.7. The parameter gradients are
// summed over the batch in the same way.
bool FFN::Gradient(const arma::mat& features, const arma::Row<size_t>& labels, double& loss, arma::vec& gradient,
                   bool training)
{
    if (!Prepare())
        return false;
    if (features.n_rows != InputSize())
        return Fail(QStringLiteral("the input has %1 values per sample, the network takes %2")
                        .arg(features.n_rows).arg(InputSize()));
    if (labels.n_elem != features.n_cols)
        return Fail(QStringLiteral("one label per sample is needed"));
    ForwardAll(features, training);
    const arma::mat& out = m_Outputs.back();
    arma::mat gy(out.n_rows, out.n_cols, arma::fill::zeros);
    loss = 0.0;
    for (arma::uword j = 0; j < out.n_cols; ++j) {
        if (labels[j] >= out.n_rows)
            return Fail(QStringLiteral("label %1 is out of range").arg(labels[j]));
        loss -= out(labels[j], j);
        // The derivative of the negated output is -1 at the label's row and 0 elsewhere; this
        // starts the backward run.
        gy(labels[j], j) = -1.0;
    }
    // The size does not change, so the memory stays where it is and the layers' pointers into it
    // remain valid.
    m_Gradient.zeros();
    arma::mat gx;
    for (size_t i = m_Layers.size(); i-- > 0;) {
        const arma::mat& in = i == 0 ? features : m_Outputs[i - 1];
        m_Layers[i]->Backward(in, m_Outputs[i], gy, gx);
        // The gradient for a layer's input is the one for the previous layer's output; layer 0 has
        // no predecessor to pass it to.
        if (i > 0)
            gy = std::move(gx);
    }
    gradient = m_Gradient;
    return true;
}

bool FFN::Predict(const arma::mat& features, arma::mat& output)
{
    if (!Prepare())
        return false;
    if (features.n_rows != InputSize())
        return Fail(QStringLiteral("the input has %1 values per sample, the network takes %2")
                        .arg(features.n_rows).arg(InputSize()));
    output.set_size(OutputSize(), features.n_cols);
    // The thread's own matrices, kept from its last prediction: a batch's first outputs are megabytes, which
    // a page's prediction would otherwise allocate afresh.
    thread_local PredictWork work;
    // Converted on each call, because training may have changed the weights since the thread's
    // last prediction.
    work.singleParameters = arma::conv_to<arma::fvec>::from(m_Parameters);
    for (arma::uword start = 0; start < features.n_cols; start += kPredictBatch) {
        // The end is inclusive, as column ranges are in Armadillo: 300 samples run as 0 to 127,
        // 128 to 255 and 256 to 299. With no samples the loop does not run and the output has no
        // columns.
        const arma::uword end = std::min<arma::uword>(features.n_cols, start + kPredictBatch) - 1;
        // The batch's columns are read where they lie; a column range handed on as a matrix is a copy.
        const arma::mat batch(const_cast<double*>(features.colptr(start)), features.n_rows, end - start + 1, false,
                              true);
        ForwardPredict(batch, work);
        output.cols(start, end) = work.outputs.back();
    }
    return true;
}

// Returns the summed loss, so two results compare directly only over the same number of samples.
// Going through Predict runs the layers outside training mode.
bool FFN::Evaluate(const arma::mat& features, const arma::Row<size_t>& labels, double& loss)
{
    arma::mat output;
    if (!Predict(features, output))
        return false;
    if (labels.n_elem != features.n_cols)
        return Fail(QStringLiteral("one label per sample is needed"));
    loss = 0.0;
    for (arma::uword j = 0; j < output.n_cols; ++j) {
        if (labels[j] >= output.n_rows)
            return Fail(QStringLiteral("label %1 is out of range").arg(labels[j]));
        loss -= output(labels[j], j);
    }
    return true;
}

// Adam over shuffled mini-batches. True means that the run ended without an error, be it by the
// pass limit, the callback or the tolerance; a raised stop flag gives false, and the steps taken
// until then remain in the weights.
bool FFN::Train(const arma::mat& features, const arma::Row<size_t>& labels, const TrainOptions& options,
                const PassCallback& afterPass)
{
    if (!Prepare())
        return false;
    if (features.n_rows != InputSize())
        return Fail(QStringLiteral("the input has %1 values per sample, the network takes %2")
                        .arg(features.n_rows).arg(InputSize()));
    if (features.n_cols == 0 || labels.n_elem != features.n_cols)
        return Fail(QStringLiteral("no samples to train on"));
    if (arma::any(labels >= OutputSize()))
        return Fail(QStringLiteral("a label is out of range"));
    std::mt19937 random(options.seed ? options.seed : std::random_device{}());
    std::vector<arma::uword> order(features.n_cols);
    std::iota(order.begin(), order.end(), 0);
    arma::vec m(m_Parameters.n_elem, arma::fill::zeros);
    arma::vec v(m_Parameters.n_elem, arma::fill::zeros);
    arma::vec gradient;
    double lastLoss = std::numeric_limits<double>::quiet_NaN();
    // Counts steps across passes, since the corrections below depend on the total number of
    // updates.
    long long t = 0;
    const arma::uword batch = static_cast<arma::uword>(std::max(1, options.batchSize));
    for (int pass = 0; pass < options.maxPasses; ++pass) {
        if (options.shuffle)
            std::shuffle(order.begin(), order.end(), random);
        double passLoss = 0.0;
        for (arma::uword start = 0; start < order.size(); start += batch) {
            if (options.stop && options.stop->load())
                return Fail(QStringLiteral("the training was stopped"));
            // Here the end is exclusive and the last batch may be short: 150 samples in batches of
            // 64 make 64, 64 and 22.
            const arma::uword end = std::min<arma::uword>(order.size(), start + batch);
            const arma::uvec columns(std::vector<arma::uword>(order.begin() + start, order.begin() + end));
            const arma::mat x = features.cols(columns);
            const arma::Row<size_t> y = labels.cols(columns);
            double loss = 0.0;
            if (!Gradient(x, y, loss, gradient, true))
                return false;
            passLoss += loss;
            ++t;
            m = options.beta1 * m + (1.0 - options.beta1) * gradient;
            v = options.beta2 * v + (1.0 - options.beta2) * (gradient % gradient);
            // Both averages start at zero and are too small at first. With beta1 0.9 and beta2
            // 0.999, step 1 has corrections 0.1 and 0.001, which cancel the small factors, so a
            // value moves by about stepSize whatever the size of its gradient.
            const double correction1 = 1.0 - std::pow(options.beta1, static_cast<double>(t));
            const double correction2 = 1.0 - std::pow(options.beta2, static_cast<double>(t));
            // Updates the vector in place; the layers read their weights through pointers into it
            // and see the change at once.
            m_Parameters -= (options.stepSize * std::sqrt(correction2) / correction1) * (m / (arma::sqrt(v) + options.epsilon));
        }
        if (!std::isfinite(passLoss))
            break;
        if (afterPass && afterPass(pass, passLoss))
            break;
        // The last loss starts as NaN, so this test first counts in the second pass. The tolerance
        // is an absolute difference between summed losses, and a slight rise ends the run as well
        // as a slight drop.
        if (std::isfinite(lastLoss) && std::abs(passLoss - lastLoss) < options.tolerance)
            break;
        lastLoss = passLoss;
    }
    return true;
}

bool FFN::SaveXml(const std::string& path, const std::string& objectName)
{
    if (!Prepare())
        return false;
    Archived archived;
    archived.inputWidth = m_InputShape.width;
    archived.inputHeight = m_InputShape.height;
    archived.inputMaps = m_InputShape.maps;
    for (const auto& layer : m_Layers)
        archived.layers.push_back(layer->Spec());
    archived.parameters.assign(m_Parameters.begin(), m_Parameters.end());
    std::ostringstream text;
    // The archive writes its text when it is destroyed, so the stream may be read only after this
    // block has closed.
    try {
        cereal::XMLOutputArchive archive(text);
        archive(cereal::make_nvp(objectName, archived));
    } catch (const std::exception& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("cannot write %1").arg(QString::fromStdString(path)));
    const std::string bytes = text.str();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // A failed write also makes commit fail, and the former file then stays as it was.
    if (!file.commit())
        return Fail(QStringLiteral("cannot write %1").arg(QString::fromStdString(path)));
    return true;
}

bool FFN::LoadXml(const std::string& path, const std::string& objectName)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot open %1").arg(QString::fromStdString(path)));
    // Checked before reading, so an oversized file is never brought into memory.
    if (file.size() > 512ll * 1024 * 1024)
        return Fail(QStringLiteral("the file is too large to be a network"));
    return LoadXmlFromString(file.readAll().toStdString(), objectName);
}

// Parses the text, rebuilds the layers from their specifications and adopts them only after the
// checks. The object name must be the one used for saving.
bool FFN::LoadXmlFromString(const std::string& text, const std::string& objectName)
{
    Archived archived;
    try {
        std::istringstream stream(text);
        cereal::XMLInputArchive archive(stream);
        archive(cereal::make_nvp(objectName, archived));
    } catch (...) {
        return Fail(QStringLiteral("the file is no network archive named %1").arg(QString::fromStdString(objectName)));
    }
    if (archived.layers.empty() || archived.layers.size() > kMaxLayers)
        return Fail(QStringLiteral("the archive has no usable layer list"));
    std::vector<std::unique_ptr<Layer>> layers;
    for (const LayerSpec& spec : archived.layers) {
        auto layer = MakeLayer(spec);
        if (!layer)
            return Fail(QStringLiteral("the archive holds an unknown layer"));
        layers.push_back(std::move(layer));
    }
    // Check the whole network on a scratch copy, so a bad archive leaves the current one as it was.
    FFN candidate;
    candidate.m_Layers = std::move(layers);
    candidate.m_InputShape = Shape{archived.inputWidth, archived.inputHeight, archived.inputMaps};
    // Sized to the archive's count before Prepare, which replaces the vector if the layers need
    // another number; the comparison after it then shows the mismatch. The values are copied in
    // only once the counts agree.
    candidate.m_Parameters.set_size(archived.parameters.size());
    if (!candidate.Prepare() || candidate.m_Parameters.n_elem != archived.parameters.size())
        return Fail(QStringLiteral("the archive's layers and values do not agree"));
    for (double value : archived.parameters)
        if (!std::isfinite(value))
            return Fail(QStringLiteral("the archive holds values that are not numbers"));
    std::copy(archived.parameters.begin(), archived.parameters.end(), candidate.m_Parameters.begin());
    m_Layers = std::move(candidate.m_Layers);
    m_InputShape = candidate.m_InputShape;
    m_Parameters = std::move(candidate.m_Parameters);
    // The moved layers are still bound to the candidate's gradient memory, which ends with this
    // function, so Prepare has to bind them to this object's vectors.
    m_bReady = false;
    m_Outputs.clear();
    return Prepare();
}

} // namespace nn
