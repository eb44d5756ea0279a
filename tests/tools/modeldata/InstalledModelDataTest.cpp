#include "recognition/classifier/AxDataLoader.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/OcrModelSetup.h"

#include <gtest/gtest.h>

// The model files the build installs from resources/modeldata are where the program reads them, and each
// part takes them: the engine's model, the classifier's 97 networks, the pre-classifier.
TEST(InstalledModelDataTest, EngineAndClassifierLoadTheInstalledFiles)
{
    ASSERT_TRUE(LoadOcrModelResource()) << GetOcrModelResourcePath().toStdString();
    EXPECT_TRUE(IsOcrModelLoaded());

    AxMusicSymbolRecognizer classifier;
    EXPECT_TRUE(classifier.Initialize(7, true));

    AxDataLoader loader;
    EXPECT_TRUE(loader.GetPredictionModel().HasLayers()) << loader.GetModelFilePath();
}
