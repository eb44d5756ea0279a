/*
 * Tests that the recognition run's two global resources, the engine model and the symbol
 * classifier, follow the files on disk. Each test writes its own files into a temporary folder,
 * calls the loader, then reads the global state. Success and failure share one test body, so the
 * order of the steps matters.
 */
#include "recognition/run/OcrModelSetup.h"

#include "kit/TempFolder.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/classifier/ClassifierTestFiles.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(OcrModelSetupTest, TheModelFileLoadsAsItStands)
{
    kit::TempFolder folder;
    std::vector<uint8_t> model;
    ASSERT_TRUE(ModelWriter().Build(&model));
    QFile file(folder.file(QStringLiteral("OCRBinary")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(model.data()), static_cast<qint64>(model.size()));
    // Closing flushes QFile's buffer, so the loader finds the whole model on disk.
    file.close();
    ASSERT_TRUE(LoadOcrModelResource(CMString(file.fileName())));
    EXPECT_TRUE(IsOcrModelLoaded());
    EXPECT_EQ(std::vector<uint8_t>(g_pOcrModel, g_pOcrModel + g_nOcrModelSize), model);

    // A file cut short, or none, gives no model.
    ASSERT_TRUE(file.resize(1000));
    EXPECT_FALSE(LoadOcrModelResource(CMString(file.fileName())));
    // The first load had succeeded, so this also shows that a failed load drops the earlier model.
    EXPECT_FALSE(IsOcrModelLoaded());
    EXPECT_FALSE(LoadOcrModelResource(CMString(folder.file(QStringLiteral("missing")))));
    EXPECT_TRUE(GetOcrModelResourcePath().endsWith(QStringLiteral("/share/cantivo/ocr/OCRBinary")));
}

TEST(OcrModelSetupTest, TheSymbolRecognizerExistsOnlyWithEveryNetworkInPlace)
{
    kit::TempFolder folder;
    const QString resources = folder.file("share");
    const QString models = resources + "/MLFiles";
    ASSERT_TRUE(QDir().mkpath(models));
    // The folders must be set before the first creation attempt, and they stay set until the reset
    // at the end.
    SetClassifierFolders(folder.file("env"), resources);

    // No network files: the classifier is released at once and stays null.
    EXPECT_FALSE(CreateSymbolRecognizer());
    EXPECT_EQ(GetSymbolRecognizer(), nullptr);

    // Looping to kNetworkCount gives each network its file, including networks added later.
    for (int n = 0; n < kNetworkCount; ++n)
        ASSERT_TRUE(classifier_test::WriteFile(models + "/" + GetNetworkName(n) + ".dat",
                                               classifier_test::ScriptedNetwork(0)));
    EXPECT_TRUE(CreateSymbolRecognizer());
    ASSERT_NE(GetSymbolRecognizer(), nullptr);
    EXPECT_TRUE(GetSymbolRecognizer()->IsClassifierCreated());
    ReleaseSymbolRecognizer();
    EXPECT_EQ(GetSymbolRecognizer(), nullptr);
    ResetClassifierFolders();
}
