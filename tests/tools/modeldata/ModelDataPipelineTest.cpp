#include "tools/modeldata/ClassifierData.h"
#include "tools/modeldata/EngineModelMaker.h"
#include "tools/modeldata/BitmapLabeller.h"
#include "tools/modeldata/SampleSet.h"

#include "kit/TempFolder.h"
#include "recognition/classifier/AxClassTables.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(ModelDataPipelineTest, PreClassifierLabelsFollowTheRouting)
{
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.dot")), 1);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.dyn.f")), 2);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("3triplet_Digit")), 3);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("Pedal_Star")), 10);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("OutsideStavesSymbol_fermata_down")), 26);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.acc.sharp")), 29);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("label.head.filled")), 0);
    EXPECT_EQ(PreClassifierLabelOfFolder(QStringLiteral("unrelated")), 0);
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
    EXPECT_TRUE(measured.contains(QStringLiteral("Pedal_Pedal")))
        << measured.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(measured.contains(QStringLiteral("OutsideStavesSymbol_fermata_up")))
        << measured.join(QLatin1Char(' ')).toStdString();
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
