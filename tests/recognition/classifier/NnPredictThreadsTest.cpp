// Predictions made on several threads at once through one network, as the pages of a document are
// classified, give every sample what one thread alone gives it.

#include "recognition/classifier/nn/FFN.h"
#include "recognition/classifier/nn/Layers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The shape of the pre-classifier: its products are large enough for the linear algebra library's own
// kernels and work buffers, not only inline loops.
void PiecesNetwork(nn::FFN& net)
{
    net.Add(std::make_unique<nn::Convolution>(6, 5));
    net.Add(std::make_unique<nn::LeakyReLU>(0.03));
    net.Add(std::make_unique<nn::MaxPooling>(2, 2));
    net.Add(std::make_unique<nn::Convolution>(16, 5));
    net.Add(std::make_unique<nn::LeakyReLU>(0.03));
    net.Add(std::make_unique<nn::MaxPooling>(2, 2));
    net.Add(std::make_unique<nn::Linear>(40));
    net.Add(std::make_unique<nn::LogSoftMax>());
    net.SetInputShape(nn::Shape{64, 64, 1});
}

TEST(NnPredictThreadsTest, EightThreadsPredictingAtOnceEachGetWhatOneThreadGets)
{
    nn::FFN net;
    PiecesNetwork(net);
    ASSERT_TRUE(net.Reset(5));
    arma::arma_rng::set_seed(11);
    const arma::mat x(net.InputSize(), 200, arma::fill::randu);
    arma::mat alone;
    ASSERT_TRUE(net.Predict(x, alone));

    std::atomic<int> nDiffering{0};
    std::atomic<int> nFailed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 2; ++round) {
                arma::mat output;
                if (!net.Predict(x, output) || output.n_cols != alone.n_cols) {
                    ++nFailed;
                    continue;
                }
                for (arma::uword j = 0; j < output.n_cols; ++j)
                    nDiffering += arma::any(output.col(j) != alone.col(j)) ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nFailed.load(), 0);
    EXPECT_EQ(nDiffering.load(), 0) << "samples predicted otherwise while other threads predicted";
}

} // namespace
