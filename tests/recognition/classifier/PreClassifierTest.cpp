/*
 * Trains and queries a classifier of small image pieces through AxDataLoader, with its folders
 * redirected to a temporary one. Generated shapes are turned into vectors of 4096 values, written
 * as text lines ending in a label, and trained from that file; a second loader then reads the
 * saved model and classifies new shapes. The folder settings are shared by the whole process, so a
 * PreClassifierFolders object has to exist before a loader is made and has to outlive it.
 */
#include "ClassifierTestFiles.h"
#include "kit/TempFolder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxDataLoader.h"
#include "recognition/classifier/ClassifierFolders.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <random>

using namespace classifier_test;

namespace {

// The destructor body runs before the member m_Folder is destroyed, so the settings are reset
// before the temporary folder they point to goes away.
class PreClassifierFolders
{
public:
    PreClassifierFolders() { SetClassifierFolders(m_Folder.file("env"), m_Folder.file("share")); }
    ~PreClassifierFolders() { ResetClassifierFolders(); }
    QString DatasetPath() const { return AxDataLoader::DatasetPath(); }

private:
    kit::TempFolder m_Folder;
};

// Toy shapes on 1-bit pieces of varying size: 0 a filled block, 1 a horizontal bar, 2 a vertical bar.
CxImage Shape(int kind, std::mt19937& random)
{
    std::uniform_int_distribution<int> size(20, 40);
    const int w = size(random), h = size(random);
    CxImage piece;
    piece.Create(w, h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The bounds use whole-number division and are strict: at a width of 20 the block
            // covers x from 5 to 15, and at a height of 20 the horizontal bar covers rows 9 to 11.
            bool on = false;
            if (kind == 0)
                on = x > w / 5 && x < 4 * w / 5 && y > h / 5 && y < 4 * h / 5;
            else if (kind == 1)
                on = y > 2 * h / 5 && y < 3 * h / 5;
            else
                on = x > 2 * w / 5 && x < 3 * w / 5;
            piece.SetPixelIndex(x, y, on ? 1 : 0);
        }
    return piece;
}

// Puts lineLength - 1 values and a label on each line. The default label -2 stands for the shape's
// own kind, which leaves -1 free as a bad label to ask for. Places beyond the 4096 input values
// are filled with 0, and the fixed seed makes the same arguments give the same text.
QByteArray Dataset(int samples, int lineLength = 4097, int label = -2)
{
    std::mt19937 random(4);
    QByteArray text = "0\n"; // the header line
    for (int i = 0; i < samples; ++i) {
        const int kind = i % 3;
        arma::vec input;
        EXPECT_TRUE(GetPreClassifierInput(Shape(kind, random), input));
        for (int k = 0; k < lineLength - 1; ++k)
            text += QByteArray::number(k < 4096 ? input[static_cast<arma::uword>(k)] : 0.0, 'g', 6) + ",";
        text += QByteArray::number(label == -2 ? kind : label) + "\n";
    }
    return text;
}

bool WriteDataset(const PreClassifierFolders& folders, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(folders.DatasetPath()).absolutePath());
    return WriteFile(folders.DatasetPath(), text);
}

TEST(PreClassifierTest, WithoutANetworkEveryPieceGetsNoClass)
{
    PreClassifierFolders folders;
    std::mt19937 random(1);
    QList<CxImage> pieces = {Shape(0, random), CxImage(), Shape(1, random)};
    AxDataLoader loader;
    // Starts with an answer that must not survive: three entries have to replace it, one for the
    // empty image included, so that positions in the two lists keep matching.
    QList<QPair<int, double>> answers = {qMakePair(5, 0.5)};
    loader.PredictPieces(answers, pieces);
    ASSERT_EQ(answers.size(), 3);
    for (const auto& answer : answers)
        EXPECT_EQ(answer, qMakePair(-1, 0.0));
    answers = {qMakePair(5, 0.5)};
    loader.PredictPieces(answers, {});
    EXPECT_EQ(answers.size(), 1); // an empty list leaves the answers alone
}

TEST(PreClassifierTest, OneBitAndColourPiecesBecomeInputVectors)
{
    CxImage clear;
    clear.Create(5, 3, 1);
    arma::vec input;
    ASSERT_TRUE(GetPreClassifierInput(clear, input));
    EXPECT_EQ(input.n_elem, 4096u);
    EXPECT_EQ(arma::accu(input), 0.0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            clear.SetPixelIndex(x, y, 1);
    ASSERT_TRUE(GetPreClassifierInput(clear, input));
    EXPECT_NEAR(arma::accu(input), 4096.0, 1e-3);
    CxImage blue;
    blue.Create(2, 2, 24);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            blue.SetPixelColor(x, y, RGBQUAD{255, 0, 0, 0});
    // RGBQUAD starts with blue, so 255 is pure blue and gives 0.114 * 255 = 29. Read as red, at a
    // weight of 0.299, it would give 76.
    ASSERT_TRUE(GetPreClassifierInput(blue, input));
    EXPECT_NEAR(input[0], 29.0 / 255.0, 1.0 / 255.0); // blue weighs 0.114
    CxImage gray;
    gray.Create(4, 4, 8);
    EXPECT_FALSE(GetPreClassifierInput(gray, input));
}

TEST(PreClassifierTest, FailedTrainingsReportAndWriteNothing)
{
    PreClassifierFolders folders;
    const struct
    {
        const char* name;
        QByteArray dataset; // empty: no dataset file
    } cases[] = {
        {"no dataset", QByteArray()},
        {"four samples", Dataset(4)},
        {"wrong line length", Dataset(9, 4000)},
        {"negative label", Dataset(9, 4097, -1)},
        {"not a number", QByteArray("0\n1,2,abc\n")},
    };
    for (const auto& c : cases) {
        // The cases share one folder, so the dataset of the case before has to go first.
        QFile::remove(folders.DatasetPath());
        if (!c.dataset.isEmpty()) {
            ASSERT_TRUE(WriteDataset(folders, c.dataset));
        }
        AxDataLoader loader;
        QString error;
        EXPECT_FALSE(loader.TrainModel(&error, PreClassifierTrainOptions{2, 10, 1})) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(loader.GetTrainOutputPath()))) << c.name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(loader.GetTrainOutputPath()) + "_metrics.json")) << c.name;
    }
}

TEST(PreClassifierTest, ToyModelIsTrainedSavedAndUsedByTheNextLoader)
{
    PreClassifierFolders folders;
    ASSERT_TRUE(WriteDataset(folders, Dataset(99)));
    QString trainedPath;
    {
        // The trainer lives in its own block, so the loader below has to get the network from the
        // saved file; the path is copied out before the trainer is gone.
        AxDataLoader trainer;
        QString error;
        ASSERT_TRUE(trainer.TrainModel(&error, PreClassifierTrainOptions{12, 10, 7})) << error.toStdString();
        trainedPath = QString::fromStdString(trainer.GetTrainOutputPath());
    }
    EXPECT_TRUE(trainedPath.endsWith("/cantivo-ml/models/mlpack/model_multi.xml"));
    const QJsonObject metrics = QJsonDocument::fromJson(ReadFile(trainedPath + "_metrics.json")).object();
    EXPECT_EQ(metrics.value("num_classes").toInt(), 3);
    EXPECT_EQ(metrics.value("train_samples").toInt(), 80);
    EXPECT_EQ(metrics.value("valid_samples").toInt(), 19);
    EXPECT_EQ(metrics.value("type").toString(), "mlpack_preclassifier");
    EXPECT_FALSE(metrics.value("validation_loss_history").toArray().isEmpty());

    AxDataLoader loader;
    EXPECT_EQ(QString::fromStdString(loader.GetModelFilePath()), trainedPath);
    std::mt19937 random(1234);
    QList<CxImage> pieces;
    for (int kind : {0, 1, 2})
        pieces.append(Shape(kind, random));
    CxImage eightBit;
    eightBit.Create(8, 8, 8);
    // The 8-bit piece, which yields no input vector, goes between good ones: it must get -1
    // without shifting the answers of the bars after it.
    pieces.insert(1, eightBit);
    QList<QPair<int, double>> answers;
    loader.PredictPieces(answers, pieces);
    ASSERT_EQ(answers.size(), 4);
    EXPECT_EQ(answers[1], qMakePair(-1, 0.0));
    const int expected[4] = {0, -1, 1, 2};
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(answers[i].first, expected[i]) << i;
        EXPECT_GT(answers[i].second, 0.0);
        EXPECT_LE(answers[i].second, 1.0);
    }
}

} // namespace
