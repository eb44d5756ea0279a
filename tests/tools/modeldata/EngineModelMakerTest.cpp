#include "tools/modeldata/EngineModelMaker.h"
#include "tools/modeldata/SampleSet.h"

#include "kit/TempFolder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/run/COCRMusic.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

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
            if (w > 0) {
                EXPECT_GE(table[w * 256 + d], table[(w - 1) * 256 + d]);
            }
        }
    EXPECT_LT(ScaledWeightTable(0.5)[128 * 256 + 64], table[128 * 256 + 64]);
}

// Samples of one symbol drawn in two faces: a grid dark on the left and one dark on the right, each with a
// little noise, and a handful of odd ones. The groups keep the faces apart, and the odd ones join a face.
TEST(EngineModelMakerTest, FeatureGroupsKeepLikeShapesTogether)
{
    auto sample = [](bool bLeft, int nNoise) {
        std::vector<uint8_t> f(kSymbolFeatureBytes, 0);
        for (int i = 0; i < kFeatureGridBytes; ++i)
            f[i] = static_cast<uint8_t>(((i % 10 < 5) == bLeft ? 200 : 20) + (nNoise * (i + 3)) % 17);
        f[kFeatureGridBytes] = 100;
        return f;
    };
    std::vector<std::vector<uint8_t>> features;
    std::vector<int> faces;
    for (int k = 0; k < 120; ++k) {
        // The faces interleaved irregularly, so the groups cannot come from the order.
        const bool bLeft = (k * 7) % 3 != 0;
        features.push_back(sample(bLeft, k));
        faces.push_back(bLeft ? 0 : 1);
    }
    for (int k = 0; k < 3; ++k) { // odd ones: half dark everywhere
        features.push_back(std::vector<uint8_t>(kSymbolFeatureBytes, 110));
        faces.push_back(-1);
    }

    const std::vector<int> groups = FeatureGroups(features, 3, 10);
    ASSERT_EQ(groups.size(), features.size());
    EXPECT_EQ(groups[0], 0);
    std::map<int, std::set<int>> facesOfGroup;
    for (size_t k = 0; k < groups.size(); ++k)
        if (faces[k] >= 0)
            facesOfGroup[groups[k]].insert(faces[k]);
    ASSERT_EQ(facesOfGroup.size(), 2u) << "the odd ones make no group of their own";
    for (const auto& entry : facesOfGroup)
        EXPECT_EQ(entry.second.size(), 1u) << "group " << entry.first << " mixes the faces";
    EXPECT_EQ(*std::max_element(groups.begin(), groups.end()), 1);
    EXPECT_EQ(FeatureGroups(features, 3, 10), groups);

    // One group asked for, or too few samples for two groups of the least size: all in group 0.
    EXPECT_EQ(FeatureGroups(features, 1, 10), std::vector<int>(features.size(), 0));
    EXPECT_EQ(FeatureGroups(features, 3, 62), std::vector<int>(features.size(), 0));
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
