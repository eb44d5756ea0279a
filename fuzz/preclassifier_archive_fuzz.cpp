// Feeds arbitrary bytes to the pre-classifier's network archive reader. A refused archive must leave the
// network as it was; an accepted one must predict a sample without failing.

#include "recognition/classifier/nn/FFN.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nn::FFN network;
    if (!network.LoadXmlFromString(std::string(reinterpret_cast<const char*>(data), size), "model_multi")) {
        if (network.LayerCount() != 0)
            std::abort();
        return 0;
    }
    if (network.InputSize() > (1u << 16))
        return 0; // accepted, but too large a sample to be worth predicting here
    arma::mat sample(network.InputSize(), 1, arma::fill::ones);
    arma::mat output;
    if (!network.Predict(sample, output) || output.n_rows != network.OutputSize())
        std::abort();
    return 0;
}
