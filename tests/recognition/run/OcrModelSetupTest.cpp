#include "recognition/run/OcrModelSetup.h"

#include "kit/TempFolder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"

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
    file.close();
    ASSERT_TRUE(LoadOcrModelResource(CMString(file.fileName())));
    EXPECT_TRUE(IsOcrModelLoaded());
    EXPECT_EQ(std::vector<uint8_t>(g_pOcrModel, g_pOcrModel + g_nOcrModelSize), model);

    // A file cut short, or none, gives no model.
    ASSERT_TRUE(file.resize(1000));
    EXPECT_FALSE(LoadOcrModelResource(CMString(file.fileName())));
    EXPECT_FALSE(IsOcrModelLoaded());
    EXPECT_FALSE(LoadOcrModelResource(CMString(folder.file(QStringLiteral("missing")))));
    EXPECT_TRUE(GetOcrModelResourcePath().endsWith(QStringLiteral("/share/cantivo/ocr/OCRBinary")));
}
