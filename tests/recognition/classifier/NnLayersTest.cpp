/*
 * Checks a small feed-forward network from several sides: gradients against difference quotients,
 * batched and single-precision predictions against single samples and the double pass, the XML
 * archive against round trips and bad input, and beside it a CSV reader. A network is ready for
 * use after three steps in this order: layers are added, the input shape is set, and Reset gives
 * it parameters. Loading an archive does the same from text. Samples are columns, so an input
 * matrix has InputSize rows.
 */
#include "kit/TempFolder.h"
#include "recognition/classifier/MlpackModel.h"
#include "recognition/classifier/nn/CsvReader.h"
#include "recognition/classifier/nn/FFN.h"
#include "recognition/classifier/nn/Layers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Stacks the layers for an input 9 wide, 8 high and 2 maps deep, 144 values a sample. The
// convolutions hold 2 * (3 * 3 * 2) + 2 = 38 and 3 * (2 * 2 * 2) + 3 = 27 parameters, one bias per
// output map. The caller still has to call Reset.
void SmallNetwork(nn::FFN& net)
{
    net.Add(std::make_unique<nn::Convolution>(2, 3));
    net.Add(std::make_unique<nn::LeakyReLU>(0.03));
    net.Add(std::make_unique<nn::MaxPooling>(2, 2));
    net.Add(std::make_unique<nn::Convolution>(3, 2));
    net.Add(std::make_unique<nn::LeakyReLU>(0.03));
    net.Add(std::make_unique<nn::Dropout>(0.5));
    net.Add(std::make_unique<nn::Linear>(4));
    net.Add(std::make_unique<nn::LogSoftMax>());
    net.SetInputShape(nn::Shape{9, 8, 2});
}

// Moves one parameter at a time by h both ways and divides the difference of the losses by 2h.
// This works only while the loss repeats for the same parameters: a dropout mask drawn anew at
// each call would swamp so small a change.
TEST(NnLayersTest, BackwardPassesMatchFiniteDifferences)
{
    nn::FFN net;
    SmallNetwork(net);
    ASSERT_TRUE(net.Reset(17));
    arma::arma_rng::set_seed(5);
    arma::mat x(net.InputSize(), 3, arma::fill::randn);
    const arma::Row<size_t> y = {0, 3, 1};
    double loss = 0.0;
    arma::vec gradient;
    ASSERT_TRUE(net.Gradient(x, y, loss, gradient, false));
    arma::vec& p = net.Parameters();
    ASSERT_EQ(gradient.n_elem, p.n_elem);
    const double h = 1e-6;
    double worst = 0.0;
    for (arma::uword i = 0; i < p.n_elem; ++i) {
        const double keep = p[i];
        double plus = 0.0, minus = 0.0;
        arma::vec unused;
        p[i] = keep + h;
        ASSERT_TRUE(net.Gradient(x, y, plus, unused, false));
        p[i] = keep - h;
        ASSERT_TRUE(net.Gradient(x, y, minus, unused, false));
        // Puts back the stored value; adding h again would leave rounding errors that pile up over
        // the loop.
        p[i] = keep;
        const double numeric = (plus - minus) / (2 * h);
        // Relative error for large slopes, absolute for small ones: 50.0001 against 50 counts as
        // 2e-6, and 1e-6 against 0 as 1e-6 instead of infinity.
        worst = std::max(worst, std::abs(numeric - gradient[i]) / std::max(1.0, std::abs(numeric)));
    }
    EXPECT_LT(worst, 1e-5);
}

TEST(NnLayersTest, APredictionOverSeveralBatchesGivesEachSampleWhatItGetsAlone)
{
    // More samples than one batch holds, the last batch partly filled: every column must come from its own
    // sample, whichever batch it falls into.
    nn::FFN net;
    SmallNetwork(net);
    ASSERT_TRUE(net.Reset(23));
    arma::arma_rng::set_seed(9);
    const arma::mat x(net.InputSize(), 300, arma::fill::randn);
    arma::mat all;
    ASSERT_TRUE(net.Predict(x, all));
    ASSERT_EQ(all.n_cols, x.n_cols);
    // The columns sit on both sides of multiples of 128: batches of that size cut 300 samples into
    // 128 + 128 + 44, and a wrong offset shows first at such edges.
    for (const arma::uword j : {0u, 127u, 128u, 255u, 256u, 299u}) {
        arma::mat alone;
        ASSERT_TRUE(net.Predict(x.col(j), alone));
        // A product over one column and over many sum in different orders; in single precision that is a
        // few units in the sixth digit, far below a sample taken from the wrong column.
        EXPECT_TRUE(arma::approx_equal(all.col(j), alone, "absdiff", 1e-5)) << "sample " << j;
    }
}

TEST(NnLayersTest, ASinglePrecisionPredictionAgreesWithTheDoubleForwardPass)
{
    // Predict runs the layers in single precision on a converted copy of the parameters; the loss of the
    // double pass used in training must agree sample by sample, so a layer reading the wrong share of the
    // parameters, a missing bias or a stale copy after the parameters change shows.
    nn::FFN net;
    SmallNetwork(net);
    ASSERT_TRUE(net.Reset(31));
    arma::arma_rng::set_seed(4);
    const arma::mat x(net.InputSize(), 5, arma::fill::randn);
    for (int round = 0; round < 2; ++round) {
        // One sample with one label at a time, so errors cannot cancel in a sum and each of the 4
        // outputs has its turn as the labelled one.
        for (arma::uword j = 0; j < x.n_cols; ++j)
            for (size_t label = 0; label < net.OutputSize(); ++label) {
                const arma::Row<size_t> labels{label};
                double trained = 0.0;
                double predicted = 0.0;
                arma::vec gradient;
                ASSERT_TRUE(net.Gradient(x.col(j), labels, trained, gradient, false));
                ASSERT_TRUE(net.Evaluate(x.col(j), labels, predicted));
                EXPECT_NEAR(predicted, trained, 1e-5 * (1.0 + std::abs(trained)))
                    << "round " << round << " sample " << j << " label " << label;
            }
        // New parameters, as after a training step: the next prediction must use them.
        net.Parameters() *= 1.5;
    }
}

// Runs the layer alone on 400 ones. In training a value is either dropped to 0 or scaled by 1 / (1
// - 0.5) = 2, which keeps the expected sum at 400.
TEST(NnLayersTest, DropoutOnlyActsWhileTraining)
{
    nn::Dropout dropout(0.5);
    nn::Shape shape{10, 10, 1}, out;
    ASSERT_TRUE(dropout.Setup(shape, out));
    const arma::mat x(100, 4, arma::fill::ones);
    arma::mat y;
    dropout.Forward(x, y, false);
    EXPECT_TRUE(arma::approx_equal(x, y, "absdiff", 0.0));
    dropout.Forward(x, y, true);
    // About 200 of the 400 values should stay, with a standard deviation of 10, so both bounds are
    // ten deviations away and no seed is needed.
    const arma::uword kept = arma::accu(y > 0.0);
    EXPECT_GT(kept, 100u);
    EXPECT_LT(kept, 300u);
    EXPECT_TRUE(arma::all(arma::vectorise((y == 0.0) + (y == 2.0)) == 1));
}

TEST(NnLayersTest, ArchiveRoundTripPredictsIdentically)
{
    kit::TempFolder folder;
    MlpackModel model;
    ASSERT_TRUE(model.BuildNetwork(5, 23));
    const std::string path = folder.file("model_multi.xml").toStdString();
    ASSERT_TRUE(model.Network().SaveXml(path, "model_multi"));
    MlpackModel loaded;
    ASSERT_TRUE(loaded.LoadModel(path, "model_multi"));
    arma::arma_rng::set_seed(9);
    const arma::mat inputs(4096, 6, arma::fill::randu);
    QList<QPair<int, double>> a, b;
    ASSERT_TRUE(model.PredictColumns(inputs, a));
    ASSERT_TRUE(loaded.PredictColumns(inputs, b));
    EXPECT_EQ(a, b);
    MlpackModel wrongName;
    EXPECT_FALSE(wrongName.LoadModel(path, "other_model"));
    EXPECT_FALSE(wrongName.HasLayers());
}

TEST(NnLayersTest, HostileArchivesAreRefusedAndLeaveTheNetworkAsItWas)
{
    nn::FFN net;
    SmallNetwork(net);
    ASSERT_TRUE(net.Reset(3));
    const arma::vec before = net.Parameters();
    // No text, XML that breaks off, a linear layer of 4 outputs on 144 inputs, which needs 144 * 4
    // + 4 = 580 parameters but brings 1, and a convolution whose 2000000 maps come without
    // parameters.
    const char* const cases[] = {
        "",
        "<cereal><model_multi>",
        "<?xml version=\"1.0\"?><cereal><model_multi><input_width>9</input_width><input_height>8</input_height>"
        "<input_maps>2</input_maps><layers size=\"dynamic\"><value0><kind>5</kind><maps>4</maps><kernel>0</kernel>"
        "<stride>0</stride><value>0</value></value0></layers><parameters size=\"dynamic\"><value0>1</value0></parameters>"
        "</model_multi></cereal>",
        "<?xml version=\"1.0\"?><cereal><model_multi><input_width>9</input_width><input_height>8</input_height>"
        "<input_maps>2</input_maps><layers size=\"dynamic\"><value0><kind>1</kind><maps>2000000</maps><kernel>3</kernel>"
        "<stride>0</stride><value>0</value></value0></layers><parameters size=\"dynamic\"></parameters>"
        "</model_multi></cereal>",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(net.LoadXmlFromString(text, "model_multi")) << text;
        EXPECT_TRUE(arma::approx_equal(net.Parameters(), before, "absdiff", 0.0));
    }
}

TEST(NnLayersTest, AHandWrittenArchiveInTheDocumentedFormLoads)
{
    // Input 6 x 6, a convolution of 2 maps (3 x 3), pooling to 2 x 2 x 2, a linear layer of 3 outputs.
    std::string xml = "<?xml version=\"1.0\"?><cereal><model_multi><input_width>6</input_width>"
                      "<input_height>6</input_height><input_maps>1</input_maps><layers size=\"dynamic\">";
    const int layers[5][4] = {{1, 2, 3, 0}, {2, 0, 0, 0}, {3, 0, 2, 2}, {5, 3, 0, 0}, {6, 0, 0, 0}};
    for (int i = 0; i < 5; ++i)
        xml += "<value" + std::to_string(i) + "><kind>" + std::to_string(layers[i][0]) + "</kind><maps>" +
               std::to_string(layers[i][1]) + "</maps><kernel>" + std::to_string(layers[i][2]) + "</kernel><stride>" +
               std::to_string(layers[i][3]) + "</stride><value>0.03</value></value" + std::to_string(i) + ">";
    xml += "</layers><parameters size=\"dynamic\">";
    // The count follows from the shapes: 2 * 3 * 3 weights + 2 biases = 20 for the convolution,
    // and 8 * 3 weights + 3 biases = 27 for the linear layer on the 2 x 2 x 2 pooled values.
    for (int i = 0; i < 20 + 27; ++i)
        xml += "<value" + std::to_string(i) + ">0.01</value" + std::to_string(i) + ">";
    xml += "</parameters></model_multi></cereal>";
    nn::FFN net;
    ASSERT_TRUE(net.LoadXmlFromString(xml, "model_multi")) << net.Error().toStdString();
    EXPECT_EQ(net.InputSize(), 36u);
    EXPECT_EQ(net.OutputSize(), 3u);
    arma::mat output;
    ASSERT_TRUE(net.Predict(arma::mat(36, 2, arma::fill::ones), output));
    EXPECT_NEAR(arma::accu(arma::exp(output.col(0))), 1.0, 1e-12);
    // One parameter short: refused.
    const size_t last = xml.rfind("<value46>");
    // Cuts out the element with both its tags, so the XML stays well formed and the count, 46
    // instead of 47, is what gets refused.
    std::string shortXml = xml;
    shortXml.erase(last, std::string("<value46>0.01</value46>").size());
    EXPECT_FALSE(net.LoadXmlFromString(shortXml, "model_multi"));
}

// Lines of the text become columns and tokens rows, so m(1, 0) is the second token of the first
// line.
TEST(NnLayersTest, CsvReaderQuirks)
{
    arma::mat m;
    QString error;
    ASSERT_TRUE(nn::ParseCsvColumns("1, 2,3\n4,,inf\n-NaN,5\n\n7,8,9\n", m, error));
    ASSERT_EQ(m.n_rows, 3u);
    ASSERT_EQ(m.n_cols, 3u); // the data end at the first empty line
    EXPECT_EQ(m(1, 0), 2.0);
    EXPECT_EQ(m(1, 1), 0.0);
    EXPECT_TRUE(std::isinf(m(2, 1)));
    EXPECT_TRUE(std::isnan(m(0, 2)));
    EXPECT_EQ(m(2, 2), 0.0); // a short line is filled with zeros
    // A token that is no number fails the whole text and empties the matrix, which still held the
    // 3 x 3 result of the first call.
    EXPECT_FALSE(nn::ParseCsvColumns("1,2\n3,x\n", m, error));
    EXPECT_TRUE(error.contains("Failed to convert token x"));
    EXPECT_EQ(m.n_elem, 0u);
    EXPECT_FALSE(nn::ReadCsvColumns("/nonexistent/dataset.csv", m, error));
}

} // namespace
