#include "TextTestKit.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/text/CellCache.h"
#include "recognition/engine/text/LetterClassifier.h"
#include "recognition/engine/text/TextReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace texttest;

// A record full of a pattern no classification writes, so that a field the classifier leaves alone shows.
CellRecord Classify(const uint8_t* pGlyph, int nWidth, int nHeight)
{
    CellRecord record;
    std::memset(&record, 0xA5, sizeof record);
    ClassifyCharacter(&record, pGlyph, nWidth, nHeight);
    return record;
}

CellRecord Classify(const InkImage& glyph)
{
    return Classify(glyph.pixels.data(), glyph.nWidth, glyph.nHeight);
}

// The answer of a classifier that has seen no glyph since its prototypes were made active.
CellRecord ClassifyFresh(const uint8_t* pGlyph, int nWidth, int nHeight)
{
    ActivatePrototypes();
    return Classify(pGlyph, nWidth, nHeight);
}

CellRecord ClassifyFresh(const InkImage& glyph)
{
    return ClassifyFresh(glyph.pixels.data(), glyph.nWidth, glyph.nHeight);
}

bool SameRecord(const CellRecord& a, const CellRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class LetterClassifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        BuildMathTables();
        InstallTinyLetterModel(QStringLiteral("AlegroTmIi1tfcn"), 32, true);
        ASSERT_TRUE(InitTextReaderTables());
        SetCellCostScale(9);
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        FreeOcrModel();
        EXPECT_EQ(GetEngineBlockCount(), 0);
    }
};

// Letters drawn as the prototypes were (exact matches) and at other sizes and in the other face (several
// candidates at non-zero distances).
std::vector<InkImage> SampleGlyphs()
{
    std::vector<InkImage> glyphs;
    for (int nSize : {32, 27, 38})
        for (bool bSerif : {false, true})
            for (QChar c : QStringLiteral("AlegroTmIi1tfcnx"))
                glyphs.push_back(RenderGlyph(c, nSize, bSerif));
    return glyphs;
}

TEST_F(LetterClassifierTest, AGlyphSeenBeforeGetsTheVeryRecordItsFirstClassificationWrote)
{
    const std::vector<InkImage> glyphs = SampleGlyphs();
    std::vector<CellRecord> fresh;
    int nWithCandidates = 0;
    for (const InkImage& glyph : glyphs) {
        fresh.push_back(ClassifyFresh(glyph));
        nWithCandidates += fresh.back().nCount > 1 ? 1 : 0;
    }
    // The samples must hold answers with several candidates, or a wrong copy of the lists could pass.
    ASSERT_GT(nWithCandidates, 5);
    ActivatePrototypes();
    for (int nRound = 0; nRound < 3; ++nRound)
        for (size_t i = 0; i < glyphs.size(); ++i)
            EXPECT_TRUE(SameRecord(Classify(glyphs[i]), fresh[i])) << "glyph " << i << ", round " << nRound;
}

TEST_F(LetterClassifierTest, TheAnswerFollowsTheGlyphsSizeAndTheCostScale)
{
    // The same bytes as a glyph of w x h and of h x w are two different glyphs.
    const InkImage l = RenderGlyph(QLatin1Char('l'), 32);
    const InkImage e = RenderGlyph(QLatin1Char('e'), 38);
    ActivatePrototypes();
    for (const InkImage& glyph : {l, e}) {
        const CellRecord upright = ClassifyFresh(glyph.pixels.data(), glyph.nWidth, glyph.nHeight);
        const CellRecord turned = ClassifyFresh(glyph.pixels.data(), glyph.nHeight, glyph.nWidth);
        ActivatePrototypes();
        EXPECT_TRUE(SameRecord(Classify(glyph.pixels.data(), glyph.nWidth, glyph.nHeight), upright));
        EXPECT_TRUE(SameRecord(Classify(glyph.pixels.data(), glyph.nHeight, glyph.nWidth), turned));
        EXPECT_TRUE(SameRecord(Classify(glyph.pixels.data(), glyph.nWidth, glyph.nHeight), upright));
    }

    // The cost scale decides which candidates are near enough to be listed.
    const std::vector<InkImage> glyphs = SampleGlyphs();
    const int anScales[] = {6, 25};
    std::vector<CellRecord> fresh[2];
    int nDiffering = 0;
    for (int s = 0; s < 2; ++s) {
        SetCellCostScale(anScales[s]);
        for (const InkImage& glyph : glyphs)
            fresh[s].push_back(ClassifyFresh(glyph));
    }
    for (size_t i = 0; i < glyphs.size(); ++i)
        nDiffering += SameRecord(fresh[0][i], fresh[1][i]) ? 0 : 1;
    ASSERT_GT(nDiffering, 0) << "no sample whose answer depends on the scale";
    ActivatePrototypes();
    for (int nRound = 0; nRound < 2; ++nRound)
        for (int s = 0; s < 2; ++s) {
            SetCellCostScale(anScales[s]);
            for (size_t i = 0; i < glyphs.size(); ++i)
                EXPECT_TRUE(SameRecord(Classify(glyphs[i]), fresh[s][i]))
                    << "glyph " << i << " at scale " << anScales[s];
        }
}

// Prototypes drawn from the very glyph that is classified: every one lies at distance 0 from it.
TEST_F(LetterClassifierTest, AQuoteCostsMoreThanALetterOfTheSameShapeAndACharacterIsListedOnce)
{
    const InkImage l = RenderGlyph(QLatin1Char('l'), 32);
    for (uint8_t cQuote : {uint8_t('\''), uint8_t('"')}) {
        ResetRecognitionEngine();
        ModelWriter writer;
        // The quote comes first, so that without its extra cost it would lead the list on a tie.
        for (uint8_t c : {cQuote, uint8_t('l'), uint8_t('l')})
            ASSERT_TRUE(writer.AddLetterPrototype(c, l.pixels.data(), l.nWidth, l.nHeight));
        std::vector<uint8_t> model;
        ASSERT_TRUE(writer.Build(&model));
        SetOcrModelData(model.data(), static_cast<int>(model.size()));
        ASSERT_TRUE(InitTextReaderTables());
        SetCellCostScale(9);
        const CellRecord record = ClassifyFresh(l);
        ASSERT_EQ(record.nCount, 2) << cQuote;
        EXPECT_EQ(record.acChar[0], 'l') << cQuote;
        EXPECT_EQ(record.anDistance[0], 0) << cQuote;
        EXPECT_EQ(record.acChar[1], cQuote);
        EXPECT_EQ(record.anDistance[1], 400) << cQuote;
    }
}

TEST_F(LetterClassifierTest, MoreGlyphsThanTheStoreHoldsStillGetTheirOwnAnswers)
{
    // Large letters, each in many variants with two pixels of its box turned: twice the bytes the store
    // holds, so that it fills and starts again, with many glyphs sharing a slot.
    std::vector<InkImage> bases;
    for (bool bSerif : {false, true})
        for (QChar c : QStringLiteral("AlegroTmIi1tfcn"))
            bases.push_back(RenderGlyph(c, 64, bSerif));
    std::vector<InkImage> glyphs;
    long long nBytes = 0;
    for (int v = 0; nBytes < 2LL * kLetterMemoGlyphBytes; ++v) {
        InkImage glyph = bases[static_cast<size_t>(v) % bases.size()];
        const size_t nArea = glyph.pixels.size();
        const size_t nRound = static_cast<size_t>(v) / bases.size();
        glyph.pixels[nRound % nArea] ^= 1;
        glyph.pixels[(nRound / nArea + nArea / 2) % nArea] ^= 1;
        nBytes += static_cast<long long>(nArea);
        glyphs.push_back(glyph);
    }
    std::vector<CellRecord> fresh;
    int nWithCandidates = 0;
    for (const InkImage& glyph : glyphs) {
        fresh.push_back(ClassifyFresh(glyph));
        nWithCandidates += fresh.back().nCount > 0 ? 1 : 0;
    }
    ASSERT_GT(nWithCandidates, static_cast<int>(glyphs.size()) / 2);
    ActivatePrototypes();
    for (int nRound = 0; nRound < 2; ++nRound)
        for (size_t i = 0; i < glyphs.size(); ++i)
            ASSERT_TRUE(SameRecord(Classify(glyphs[i]), fresh[i])) << "glyph " << i << ", round " << nRound;
    // Every third glyph again, last first.
    for (size_t i = glyphs.size(); i-- > 0;)
        if (i % 3 == 0) {
            ASSERT_TRUE(SameRecord(Classify(glyphs[i]), fresh[i])) << "glyph " << i;
        }
}

} // namespace
