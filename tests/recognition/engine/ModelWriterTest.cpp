#include "recognition/engine/ModelWriter.h"
#include "kit/TempFolder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/core/SymbolTemplates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ModelWriterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        FreeSymbolTemplates();
        FreeOcrModel();
    }

    bool WriteAndLoad(const ModelWriter& writer)
    {
        std::string path = folder.file("model").toStdString();
        return writer.Write(path.c_str()) && LoadOcrModelFile(path.c_str());
    }

    kit::TempFolder folder;
};

void PutInt(std::vector<uint8_t>& record, int nOffset, int32_t v)
{
    std::memcpy(record.data() + nOffset, &v, sizeof v);
}

// A record of varied bytes whose fields the template check reads are sound: a head template of
// kind 0, condition 0; a symbol template with ordered size limits.
std::vector<uint8_t> Record(int nBytes, uint8_t nSeed)
{
    std::vector<uint8_t> record(static_cast<size_t>(nBytes));
    for (int i = 0; i < nBytes; ++i)
        record[static_cast<size_t>(i)] = static_cast<uint8_t>(nSeed + i * 7);
    if (nBytes == kHeadTemplateBytes) {
        PutInt(record, 0, 0);
        PutInt(record, 8, 0);
    } else {
        PutInt(record, 244, 50);
        PutInt(record, 248, 150);
        PutInt(record, 252, 80);
        PutInt(record, 256, 300);
    }
    return record;
}

} // namespace

TEST_F(ModelWriterTest, AnEmptyModelLoadsWithStarterHeadsAndAValidLetterHeader)
{
    ASSERT_TRUE(WriteAndLoad(ModelWriter()));
    EXPECT_EQ(g_nOcrModelSize, kOcrModelSize);
    LoadSymbolTemplates();
    EXPECT_EQ(GetSymbolTemplateCount(), 0);
    // Without head templates of its own the writer gives one usable starter template per kind.
    ASSERT_EQ(GetHeadTemplateCount(), 4);
    const int kKinds[4] = {0, 1, 2, 4};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(GetHeadTemplateKind(t), kKinds[t]);
        EXPECT_EQ(GetHeadTemplateCondition(t), 0);
    }

    int nPosition = 0;
    int32_t nAlphabet = 0;
    DescrambleModelSection(&nAlphabet, 4, 1, 3, &nPosition);
    EXPECT_EQ(nAlphabet, 27);
    std::vector<uint8_t> map(256);
    DescrambleModelSection(map.data(), 1, 256, 3, &nPosition);
    EXPECT_EQ(map['a'], 0);
    EXPECT_EQ(map['Z'], 25);
    EXPECT_EQ(map['#'], 255);
    EXPECT_EQ(nPosition, 260);
    // Unigram, bigram and trigram costs follow the map and fit their section.
    std::vector<uint8_t> costs(27 + 729 + 19683);
    DescrambleModelSection(costs.data(), 1, static_cast<int>(costs.size()), 3, &nPosition);
}

TEST_F(ModelWriterTest, TemplatesComeBackUnmasked)
{
    ModelWriter writer;
    std::vector<uint8_t> symbol1 = Record(kSymbolTemplateBytes, 1);
    std::vector<uint8_t> symbol2 = Record(kSymbolTemplateBytes, 90);
    std::vector<uint8_t> head = Record(kHeadTemplateBytes, 200);
    writer.AddSymbolTemplate(symbol1.data());
    writer.AddSymbolTemplate(symbol2.data());
    writer.AddHeadTemplate(head.data());
    ASSERT_TRUE(WriteAndLoad(writer));
    LoadSymbolTemplates();
    ASSERT_EQ(GetSymbolTemplateCount(), 2);
    ASSERT_EQ(GetHeadTemplateCount(), 1);
    EXPECT_EQ(std::memcmp(gpSymbolTemplates, symbol1.data(), kSymbolTemplateBytes), 0);
    EXPECT_EQ(std::memcmp(gpSymbolTemplates + kSymbolTemplateBytes, symbol2.data(), kSymbolTemplateBytes), 0);
    EXPECT_EQ(std::memcmp(gpHeadTemplates, head.data(), kHeadTemplateBytes), 0);
    // Loading again without freeing reads the section from its start into the same tables.
    uint8_t* pSymbols = gpSymbolTemplates;
    LoadSymbolTemplates();
    EXPECT_EQ(gpSymbolTemplates, pSymbols);
    EXPECT_EQ(std::memcmp(gpHeadTemplates, head.data(), kHeadTemplateBytes), 0);
}

TEST_F(ModelWriterTest, TheMaskIsApplied)
{
    std::vector<uint8_t> model;
    ASSERT_TRUE(ModelWriter().Build(&model));
    ASSERT_EQ(model.size(), static_cast<size_t>(kOcrModelSize));
    // The n-gram section starts with the little-endian 27, stored masked.
    const uint8_t* pSection = model.data() + kOcrModelSectionBase[3];
    EXPECT_EQ(pSection[0] ^ kOcrModelMask[0], 27);
    EXPECT_EQ(pSection[1] ^ kOcrModelMask[1], 0);
}

TEST_F(ModelWriterTest, TemplatesThatOverflowTheirSectionAreRefused)
{
    ModelWriter writer;
    std::vector<uint8_t> symbol = Record(kSymbolTemplateBytes, 3);
    int nRoom = (kOcrModelSectionBase[3] - kOcrModelSectionBase[2] - 16) / kSymbolTemplateBytes;
    for (int i = 0; i <= nRoom; ++i)
        writer.AddSymbolTemplate(symbol.data());
    std::vector<uint8_t> model;
    EXPECT_FALSE(writer.Build(&model));
    EXPECT_FALSE(writer.Write(folder.file("full").toStdString().c_str()));
    EXPECT_FALSE(writer.SetSection(1, std::vector<uint8_t>(200000)));
    EXPECT_TRUE(writer.SetSection(1, std::vector<uint8_t>(1000, 5)));
}

TEST_F(ModelWriterTest, ADamagedCountCannotReadPastTheSection)
{
    ModelWriter writer;
    ASSERT_TRUE(WriteAndLoad(writer));
    // Claim a million head templates in the header.
    int32_t nHuge = 1000000;
    uint8_t* pCount = g_pOcrModel + kOcrModelSectionBase[2] + 12;
    for (int i = 0; i < 4; ++i)
        pCount[i] = static_cast<uint8_t>((nHuge >> (8 * i)) & 0xFF) ^ kOcrModelMask[12 + i];
    EXPECT_THROW(LoadSymbolTemplates(), OCRException);
}

TEST_F(ModelWriterTest, AShortOrMissingFileIsNoModel)
{
    EXPECT_FALSE(LoadOcrModelFile(folder.file("absent").toStdString().c_str()));
    std::vector<uint8_t> shortModel(1000, 0);
    EXPECT_FALSE(SetOcrModelData(shortModel.data(), 1000));
    EXPECT_FALSE(IsOcrModelLoaded());
    int nPosition = 0;
    uint8_t buffer[4];
    EXPECT_THROW(DescrambleModelSection(buffer, 4, 1, 2, &nPosition), OCRException);
    DescrambleModelSection(buffer, 4, 0, 2, &nPosition); // a count of 0 reads nothing
}
