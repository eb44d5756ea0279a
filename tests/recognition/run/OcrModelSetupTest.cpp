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

TEST(OcrModelSetupTest, TheClassAndCopiesAnswer)
{
    struct Case
    {
        const char* pszText;
        bool bAccepted;
        std::pair<int, int> expected;
    } cases[] = {{"3,5", true, {3, 5}},  {"3, 5", true, {3, 5}},   {"3;5", true, {0, 1}},
                 {"", true, {-1, -1}},   {"3,5", false, {-1, -1}}, {"x, 7", true, {0, 7}},
                 {"1,2,3", true, {0, 1}}};
    for (const Case& c : cases) {
        std::pair<int, int> pair{0, 1};
        ApplyClassAndCopiesAnswer(QString::fromLatin1(c.pszText), c.bAccepted, &pair);
        EXPECT_EQ(pair, c.expected) << c.pszText << " " << c.bAccepted;
    }
}
