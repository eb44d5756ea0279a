#include "tools/modeldata/ClassifierData.h"
#include "tools/modeldata/EngineModelMaker.h"
#include "tools/modeldata/BitmapLabeller.h"
#include "tools/modeldata/SampleSet.h"

#include "kit/TempFolder.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/trainbench/CascadeTable.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <gtest/gtest.h>

TEST(ModelDataPipelineTest, PreClassifierLabelsFollowTheRouting)
{
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.dot")), 1);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.art.staccato")), 1);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.art.accent")), 29);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.dyn.f")), 2);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("3triplet_Digit")), 3);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("Pedal_Star")), 10);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("Pedal_with_Star")), 9);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("TypeLyric")), 2);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("OutsideStavesSymbol_15ma")), 5);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("InsideStavesSymbol_Rest_point_quater_rest")), 25);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("Plet_UpEnd")), 19);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("OutsideStavesSymbol_Volta")), 21);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("OutsideStavesSymbol_ReprizeStart")), 23);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("OutsideStavesSymbol_fermata_down")), 26);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.acc.sharp")), 29);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.head.filled")), 0);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("unrelated")), 0);
}

// The dataset takes at most the asked number of pieces per routing label, four times as many for "other",
// which gathers many unlike symbols; folders the pre-classifier is not taught give no rows.
TEST(ModelDataPipelineTest, DatasetRowsPerLabel)
{
    kit::TempFolder folder;
    const QString root = folder.file(QStringLiteral("pieces"));
    auto addPieces = [&](const QString& name, int nCount) {
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + name));
        for (int i = 0; i < nCount; ++i) {
            QImage piece(12 + i, 14, QImage::Format_Grayscale8);
            piece.fill(255);
            piece.setPixel(3, 4, qRgb(0, 0, 0));
            piece.setPixel(4, 4, qRgb(0, 0, 0));
            ASSERT_TRUE(
                piece.convertToFormat(QImage::Format_Mono)
                    .save(QStringLiteral("%1/%2/p%3.bmp").arg(root, name).arg(i, 2, 10, QLatin1Char('0'))));
        }
    };
    addPieces(QStringLiteral("label.dot"), 3);
    addPieces(QStringLiteral("label.art.staccato"), 3);
    addPieces(QStringLiteral("label.acc.sharp"), 6);
    addPieces(QStringLiteral("label.clef.bass"), 6);
    addPieces(QStringLiteral("label.head.filled"), 6);
    const QString csv = folder.file(QStringLiteral("csv/dataset.csv"));
    ASSERT_EQ(WritePreClassifierDataset(root, csv, 2), 2 + 8);

    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1 + 10);
    EXPECT_EQ(lines[0].count(',') + 1, 4097);
    QMap<QByteArray, int> labels;
    for (int i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].count(',') + 1, 4097);
        ++labels[lines[i].mid(lines[i].lastIndexOf(',') + 1)];
    }
    EXPECT_EQ(labels.value("1"), 2);
    EXPECT_EQ(labels.value("29"), 8);
}

// At most the asked number of pieces of each class train the networks, taken from all of its pieces; without
// a limit every piece does.
TEST(ModelDataPipelineTest, PiecesPerClassThatTrainTheNetworks)
{
    kit::TempFolder folder;
    const QString pieces = folder.file(QStringLiteral("pieces"));
    for (const char* pszClass : {"OutsideStavesSymbol_fermata_up", "OutsideStavesSymbol_fermata_down"}) {
        const QString classFolder = pieces + QStringLiteral("/train/") + QString::fromLatin1(pszClass);
        const bool bUp = classFolder.endsWith(QLatin1String("_up"));
        ASSERT_TRUE(QDir().mkpath(classFolder));
        for (int i = 0; i < 5; ++i) {
            QImage piece(10 + 2 * i, 8 + i, QImage::Format_Grayscale8);
            piece.fill(255);
            for (int x = 1; x < piece.width() - 1; ++x)
                piece.setPixel(x, bUp ? 1 : piece.height() - 2, qRgb(0, 0, 0));
            piece.setPixel(piece.width() / 2, piece.height() / 2, qRgb(0, 0, 0));
            ASSERT_TRUE(piece.convertToFormat(QImage::Format_Mono)
                            .save(QStringLiteral("%1/p%2.bmp").arg(classFolder).arg(i)));
        }
    }
    auto trainSamples = [&](int nPerClass) {
        const QString resource = folder.file(QStringLiteral("resource-%1").arg(nPerClass));
        ClassifierDataOptions options;
        options.nPerLabel = 5;
        options.nPreClassifierPasses = 2;
        options.nTrainPerClass = nPerClass;
        const ClassifierDataResult result = MakeClassifierData(pieces, resource, options);
        EXPECT_TRUE(result.bOk) << result.message.toStdString();
        QFile metrics(resource + QStringLiteral("/MLFiles/") + CascadeNetworkFile(58) +
                      QStringLiteral("_metrics.json"));
        if (!metrics.open(QIODevice::ReadOnly))
            return -1;
        return QJsonDocument::fromJson(metrics.readAll())
            .object()
            .value(QStringLiteral("train_samples"))
            .toInt(-1);
    };
    EXPECT_EQ(trainSamples(2), 4);
    EXPECT_EQ(trainSamples(0), 10);
}

// The whole pipeline on a tiny subset: a few pages with fermatas and pedal marks (and heads, which the engine
// model needs), the engine model, the pieces the engine cuts with it, then the classifier's files. The
// classifier initialises from them, and the held-out pieces of the three classes are measured.
TEST(ModelDataPipelineTest, TinySubsetEndToEnd)
{
    kit::TempFolder folder;
    SampleGlyphs glyphs;
    QString error;
    ASSERT_TRUE(glyphs.Load(&error)) << error.toStdString();
    SampleSetOptions options;
    options.nPages = 4;
    options.copies = {SampleCopy::Clean, SampleCopy::Rotated, SampleCopy::Noisy, SampleCopy::Ink};
    options.labelPrefixes =
        QStringList{QStringLiteral("head."), QStringLiteral("fermata."), QStringLiteral("pedal.")};
    const QString samples = folder.file(QStringLiteral("samples"));
    ASSERT_TRUE(SampleSet::Write(glyphs, options, samples).bOk);

    const QString resource = folder.file(QStringLiteral("resource"));
    ASSERT_TRUE(QDir().mkpath(resource));
    const QString model = resource + QStringLiteral("/OCRBinary");
    const EngineModelResult engineModel = MakeEngineModel(samples, model, EngineModelOptions());
    ASSERT_TRUE(engineModel.bOk) << engineModel.message.toStdString();

    PieceLabelOptions labelling;
    labelling.modelPath = model;
    labelling.nTestEvery = 4; // the fourth composition is held out
    const QString pieces = folder.file(QStringLiteral("pieces"));
    const PieceLabelResult labelled = LabelPieces(samples, pieces, labelling);
    ASSERT_TRUE(labelled.bOk) << labelled.message.toStdString();
    ASSERT_GT(labelled.nLabelled, 0);

    ClassifierDataOptions classifierOptions;
    classifierOptions.nPerLabel = 10;
    classifierOptions.nPreClassifierPasses = 2;
    const ClassifierDataResult result = MakeClassifierData(pieces, resource, classifierOptions);
    ASSERT_TRUE(result.bOk) << result.message.toStdString();
    EXPECT_TRUE(result.bInitialized);
    EXPECT_TRUE(result.bPreClassifier);
    EXPECT_GT(result.nTrained, 0);
    EXPECT_GT(result.nDatasetRows, 0);
    const QStringList networks =
        QDir(resource + QStringLiteral("/MLFiles")).entryList({QStringLiteral("*.dat")}, QDir::Files);
    EXPECT_EQ(networks.size(), kNetworkCount);
    EXPECT_EQ(result.nTrained + result.nPlaceholders, kNetworkCount);
    EXPECT_TRUE(QFile::exists(resource + QStringLiteral("/MLFiles/model_multi.xml")));
    EXPECT_TRUE(QFile::exists(resource + QStringLiteral("/cantivo-ml/data/csv/dataset.csv")));

    // The held-out pieces of the three classes are measured (how well depends on so few samples); the
    // training pieces, read back through the bench's features, are every one classified as trained, which
    // fails when training and recognition read a piece differently.
    QStringList measured;
    for (const ClassAccuracy& accuracy : result.cascade) {
        if (accuracy.nSamples > 0)
            measured << accuracy.name;
        int nWrong = 0; // every wrong answer is reported as what it was taken for
        for (int nCount : accuracy.wrongAnswers)
            nWrong += nCount;
        EXPECT_EQ(nWrong, accuracy.nSamples - accuracy.nRight) << accuracy.name.toStdString();
    }
    // Which classes the held-out composition shows depends on the draw: one of each kind at least.
    EXPECT_FALSE(measured.filter(QStringLiteral("Pedal_")).isEmpty())
        << measured.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(measured.filter(QStringLiteral("_fermata_")).isEmpty())
        << measured.join(QLatin1Char(' ')).toStdString();
    // The same pieces and seed give the same networks.
    const QString again = folder.file(QStringLiteral("again"));
    ASSERT_TRUE(MakeClassifierData(pieces, again, classifierOptions).bOk);
    for (const QString& name :
         QDir(resource + QStringLiteral("/MLFiles")).entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        QFile first(resource + QStringLiteral("/MLFiles/") + name);
        QFile second(again + QStringLiteral("/MLFiles/") + name);
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly))
            << name.toStdString();
        EXPECT_EQ(first.readAll(), second.readAll()) << name.toStdString();
    }

    bool bInitialized = false;
    const QVector<ClassAccuracy> trained =
        EvaluateCascade(resource, pieces + QStringLiteral("/train"), &bInitialized);
    ASSERT_TRUE(bInitialized);
    ASSERT_GE(trained.size(), 3);
    for (const ClassAccuracy& accuracy : trained) {
        EXPECT_GT(accuracy.nSamples, 0) << accuracy.name.toStdString();
        EXPECT_EQ(accuracy.nRight, accuracy.nSamples) << accuracy.name.toStdString();
    }
}
