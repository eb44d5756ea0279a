#include "tools/modeldata/EngineModelMaker.h"
#include "tools/modeldata/SampleSet.h"

#include "kit/TempFolder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/run/COCRMusic.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(EngineModelMakerTest, TemplatePairsWeighSteadyBytesAboveVaryingOnes)
{
    const std::vector<std::vector<uint8_t>> features = {{10, 0, 200}, {10, 100, 200}, {10, 200, 200}};
    const std::vector<uint8_t> pairs = TemplatePairs(features, 3);
    ASSERT_EQ(pairs.size(), 6u);
    EXPECT_EQ(pairs[0], 10);
    EXPECT_EQ(pairs[1], 255);
    EXPECT_EQ(pairs[2], 100);
    EXPECT_LT(pairs[3], 32);
    EXPECT_GE(pairs[3], 8);
    EXPECT_EQ(pairs[4], 200);
    EXPECT_EQ(pairs[5], 255);
}

TEST(EngineModelMakerTest, ScaledWeightTableGrowsWithWeightAndDifferenceUpTo255)
{
    const std::vector<uint8_t> table = ScaledWeightTable(1.0);
    ASSERT_EQ(table.size(), 65536u);
    EXPECT_EQ(table[0], 0);              // no difference costs nothing
    EXPECT_EQ(table[63 * 256 + 10], 10); // (63 + 1) * 10 / 64
    EXPECT_EQ(table[255 * 256 + 255], 255);
    for (int w = 0; w < 256; w += 17)
        for (int d = 1; d < 256; d += 13) {
            EXPECT_GE(table[w * 256 + d], table[w * 256 + d - 1]);
            if (w > 0)
                EXPECT_GE(table[w * 256 + d], table[(w - 1) * 256 + d]);
        }
    EXPECT_LT(ScaledWeightTable(0.5)[128 * 256 + 64], table[128 * 256 + 64]);
}

TEST(EngineModelMakerTest, CodesOfTheLabels)
{
    EXPECT_EQ(EngineSymbolCode(QStringLiteral("acc.sharp")), 46);
    EXPECT_EQ(EngineSymbolCode(QStringLiteral("acc.flat")), 45);
    EXPECT_EQ(EngineSymbolCode(QStringLiteral("rest.quarter")), 55);
    EXPECT_EQ(EngineSymbolCode(QStringLiteral("time.4")), 404);
    EXPECT_EQ(EngineSymbolCode(QStringLiteral("time.common")), 490);
    EXPECT_EQ(EngineSymbolCode(QStringLiteral("dyn.f")), 305);
    EXPECT_EQ(EngineSymbolCode(QStringLiteral("head.filled")), 0);
    EXPECT_EQ(EngineHeadKind(QStringLiteral("head.small")), 4);
    EXPECT_EQ(EngineHeadKind(QStringLiteral("rest.whole")), -1);
}

// The whole way on a few pages: the written model loads, every head kind has templates, the true heads of
// the pages fall under their limits, and the engine reads a page with it to the end.
TEST(EngineModelMakerTest, ModelFromFewPagesEndToEnd)
{
    kit::TempFolder folder;
    SampleGlyphs glyphs;
    QString error;
    ASSERT_TRUE(glyphs.Load(&error)) << error.toStdString();
    SampleSetOptions options;
    options.nPages = 2;
    options.copies = {SampleCopy::Clean};
    options.labelPrefixes =
        QStringList{QStringLiteral("head."), QStringLiteral("acc."), QStringLiteral("rest.")};
    const QString samples = folder.file(QStringLiteral("samples"));
    ASSERT_TRUE(SampleSet::Write(glyphs, options, samples).bOk);

    const QString model = folder.file(QStringLiteral("OCRBinary"));
    const EngineModelResult result = MakeEngineModel(samples, model, EngineModelOptions());
    ASSERT_TRUE(result.bOk) << result.message.toStdString();
    EXPECT_EQ(result.nPages, 2);
    EXPECT_GT(result.dScale, 0);
    ASSERT_EQ(result.heads.size(), 4);
    for (const HeadKindFigures& kind : result.heads) {
        SCOPED_TRACE(kind.nKind);
        EXPECT_GT(kind.nSamples, 0);
        EXPECT_GE(kind.nTemplates, 1);
        EXPECT_GE(kind.nAccepted, kind.nSamples * 99 / 100);
        EXPECT_LE(kind.nHigh, HeadAcceptanceLimit(kind.nKind));
    }
    bool bSharp = false;
    for (const auto& symbol : result.symbols)
        bSharp = bSharp || (symbol.first == 46 && symbol.second > 0);
    EXPECT_TRUE(bSharp);
    EXPECT_EQ(QFile(model).size(), kOcrModelSize);
    ASSERT_TRUE(LoadOcrModelFile(QFile::encodeName(model).constData()));
    COCRMusic loader;
    const QStringList pages = CorpusCheck::ListPages(samples);
    ASSERT_FALSE(pages.isEmpty());
    const RecognizePageResult page = RecognizePage(loader.LoadPageImage(CMString(pages.first())));
    EXPECT_TRUE(page.IsOk()) << page.message.toStdString();
    EXPECT_EQ(page.nStageReached, 100);
}
