// The special-symbol engine's own state: buffer growth, the pedal template file and test, the
// model-section reader and the per-page release.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/aiengine/AIEngine.h"

#include "platform/imaging/CxImage.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace analysistest;

namespace {

// Tests here share the global gAIEngine and the one pedal file on disk. A test that needs a
// certain table therefore writes the file and loads it itself.
class AIEngineTest : public AnalysisTest
{
protected:
    void TearDown() override
    {
        // Runs after each test, also those whose body installs no model. The model goes before the
        // base fixture takes down the rest.
        FreeOcrModel();
        AnalysisTest::TearDown();
    }
};

QString PedalFilePath()
{
    // Built on each call from Qt's writable data folder, so the helpers that write, remove and
    // check the file all use the same path.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QLatin1String(PedalTemplateFileName());
}

// Appends the value least significant byte first: 920 is 0x398 and becomes 98 03 00 00. The cast
// to unsigned makes the shift well defined for negative counts; -1 becomes four FF bytes.
void PutInt32(QByteArray* pData, int32_t v)
{
    for (int k = 0; k < 4; ++k)
        pData->append(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
}

// A template record whose pattern has ink in the first nInk cells.
QByteArray TemplateRecord(int nWidth, int nHeight, int nInk)
{
    // Layout: three 4-byte integers (width, height, ink count), then one byte per stamp cell, so
    // the pattern starts at offset 12. nInk must not exceed kPedalStampBytes, as the loop below
    // writes that many cells.
    QByteArray record;
    PutInt32(&record, nWidth);
    PutInt32(&record, nHeight);
    PutInt32(&record, nInk);
    // 255 is background and 0 is ink, the same coding as in the stamps under test.
    QByteArray pattern(kPedalStampBytes, static_cast<char>(255));
    for (int i = 0; i < nInk; ++i)
        pattern[i] = 0;
    record.append(pattern);
    return record;
}

// Writes nCount as given and does not derive it from the records, so a test can make the two
// disagree. The function returns void because ASSERT_TRUE needs that; a failed open leaves only
// this helper, not the calling test.
void WritePedalFile(int32_t nCount, const QByteArray& records)
{
    // QFile creates the file but not its folders, so the folder has to exist before the open.
    QDir().mkpath(QFileInfo(PedalFilePath()).absolutePath());
    QFile file(PedalFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray data;
    PutInt32(&data, nCount);
    data.append(records);
    // The data reaches the disk at the latest when the local QFile is destroyed on return, which
    // is before the caller loads the table.
    file.write(data);
}

// A stamp whose first nInk cells are ink.
std::vector<uint8_t> Stamp(int nInk)
{
    std::vector<uint8_t> stamp(kPedalStampBytes, 255);
    std::fill(stamp.begin(), stamp.begin() + nInk, 0);
    return stamp;
}

TEST_F(AIEngineTest, TheTwentyFirstElementGrowsABufferByTwentyAndKeepsTheEarlierOnes)
{
    // Room comes in blocks of 20, so the 21st candidate is the first that needs a second block.
    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE(AddTremoloCandidate(TremoloCandidate{i, 2 * i, 3 * i, 4 * i, 1024, 1}));
    EXPECT_EQ(gAIEngine.nCandidateNum, 21);
    EXPECT_EQ(gAIEngine.nCandidateRoom, 40);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(gAIEngine.pCandidates[i].nY1, 4 * i);
    EXPECT_EQ(gAIEngine.pCandidates[25].nX0, 0); // the new tail is zero-filled

    // Must be zeroed: the first append starts from a null buffer with no room and no elements.
    SEMSystem system{};
    TremoloRecord record{};
    record.nExtra = 2;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(AddTremoloToSystemBuffer(&system, record));
    // Twenty records fill the block exactly. Growth waits for the element that no longer fits.
    EXPECT_EQ(system.nTremolArraySize, 20);
    ASSERT_TRUE(AddTremoloToSystemBuffer(&system, record));
    EXPECT_EQ(system.nTremolArraySize, 40);
    EXPECT_EQ(system.nTremolCount, 21);
    // The family count of the stored record comes from nExtra, set to 2 above.
    EXPECT_EQ(system.pTremols[20].nFamilyCount, 2);
    // The system is a local variable, so no page release knows its buffer and the test has to free
    // it.
    EngineFree(&system.pTremols);

    TremoloInitialize();
    EXPECT_EQ(gAIEngine.nCandidateNum, 0);
    EXPECT_EQ(gAIEngine.pCandidates, nullptr);
}

TEST_F(AIEngineTest, AFailedGrowthAddsNothing)
{
    // Fills the room to the last place. With a place left, the next append would need no
    // allocation and the forced failure would not be met.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(AddNewSegmentInfo(SegmentInfo{i, i, i, i}));
    // 0 makes the very next allocation fail; -1 switches the failure off again, so that later
    // allocations work.
    SetEngineAllocFailAfter(0);
    EXPECT_FALSE(AddNewSegmentInfo(SegmentInfo{99, 99, 99, 99}));
    SetEngineAllocFailAfter(-1);
    // The count and the old buffer both survive: a failed growth must not drop the 20 elements
    // already stored.
    EXPECT_EQ(gAIEngine.nSegmentInfoNum, 20);
    EXPECT_EQ(gAIEngine.pSegmentInfos[19].nLeft, 19);
}

TEST_F(AIEngineTest, PedalTemplatesComeFromTheEnvironmentFolderAndACountMustMatchTheFileLength)
{
    EXPECT_TRUE(
        PedalFilePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    EXPECT_FALSE(PedalFilePath().startsWith(QStringLiteral("/AEnvironment")));

    struct Case
    {
        const char* pszName;
        int32_t nCount;
        int nRecords;
        int nExpected;
    };
    // The file must be exactly 4 bytes plus count times the record size. With records of 12 + 2304
    // = 2316 bytes, two records make 4636 bytes, while a count of 3 would need 6952. The huge
    // count times 2316 does not fit in 32 bits, so the length test must not wrap.
    const Case cases[] = {
        {"two records", 2, 2, 2},
        {"count larger than the file", 3, 2, 0},
        {"count smaller than the file", 1, 2, 0},
        {"negative count", -1, 1, 0},
        {"huge count", 0x7FFFFFFF, 1, 0},
        {"empty", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        QByteArray records;
        for (int i = 0; i < c.nRecords; ++i)
            records.append(TemplateRecord(100, 60, 900));
        WritePedalFile(c.nCount, records);
        // Each load replaces the table of the case before: the second case must give 0 although
        // the first left two templates.
        LoadPedalTemplates();
        EXPECT_EQ(GetPedalTemplateCount(), c.nExpected);
    }
    // A file that is not there gives an empty table, not an error.
    QFile::remove(PedalFilePath());
    LoadPedalTemplates();
    EXPECT_EQ(GetPedalTemplateCount(), 0);
    // The per-page release frees a loaded table too.
    WritePedalFile(1, TemplateRecord(100, 60, 900));
    LoadPedalTemplates();
    EXPECT_EQ(GetPedalTemplateCount(), 1);
    FreeAIEngineTables();
    EXPECT_EQ(GetPedalTemplateCount(), 0);
}

TEST_F(AIEngineTest, ThePedalTestWeighsInkShareAgainstOverlap)
{
    // Template: ink in the first 920 cells (40 %).
    WritePedalFile(1, TemplateRecord(100, 60, 920));
    LoadPedalTemplates();
    ASSERT_EQ(GetPedalTemplateCount(), 1);

    struct Case
    {
        const char* pszName;
        int nInk;   // ink cells of the stamp, all within the first cells
        int nWidth; // piece size
        int nHeight;
        bool bPedal;
    };
    // A stamp of z ink cells overlaps the template in min(z, 920) cells.
    const Case cases[] = {
        {"40 % ink, 35 % overlap", 920, 100, 60, true}, // 920 / 2304 = 39.9 %, overlap 39.9 %
        {"width 103 cut to 100", 920, 103, 60, true},
        {"too wide", 920, 120, 60, false},                         // 120 / 100 = 120 %
        {"too low", 920, 100, 50, false},                          // 83 %
        {"ink count far from the template", 1200, 100, 60, false}, // |920 - 1200| / 2304 = 12 %
        {"30 % ink needs 35 % overlap", 700, 100, 60, false},      // overlap 30 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<uint8_t> stamp = Stamp(c.nInk);
        // No overlap share can be -1, so a result that was never written would show.
        double dPercent = -1;
        EXPECT_EQ(IsPedalSymbol(stamp.data(), c.nWidth, c.nHeight, &dPercent), c.bPedal);
        if (c.bPedal) {
            EXPECT_NEAR(dPercent, 920 * 100.0 / 2304, 1e-9);
        }
    }

    // 55 % ink: 35 % overlap is not enough, 42 % is.
    WritePedalFile(1, TemplateRecord(100, 60, 1267));
    LoadPedalTemplates();
    // 1267 ink cells (55 %): nOverlap of them on the template's ink, the rest at the stamp's end.
    auto stampWithOverlap = [](int nOverlap) {
        // The two inked runs must not meet the template's ink twice. For 850, the other 417 cells
        // start at 2304 - 417 = 1887, beyond the template's last ink cell 1266, so the overlap is
        // exactly 850 while the ink count stays 1267.
        std::vector<uint8_t> stamp(kPedalStampBytes, 255);
        std::fill(stamp.begin(), stamp.begin() + nOverlap, 0);
        std::fill(stamp.end() - (1267 - nOverlap), stamp.end(), 0);
        return stamp;
    };
    // The percentage is optional, so null is passed. The temporary vector lives until the end of
    // the full expression, which keeps data() valid during the call.
    EXPECT_FALSE(IsPedalSymbol(stampWithOverlap(850).data(), 100, 60, nullptr)); // 36.9 %
    EXPECT_TRUE(IsPedalSymbol(stampWithOverlap(1000).data(), 100, 60, nullptr)); // 43.4 %
}

TEST_F(AIEngineTest, TheFirstPassingTemplateDecidesAndAFailedOverlapDoesNotStopTheSearch)
{
    QByteArray records;
    QByteArray wrongOverlap = TemplateRecord(100, 60, 920);
    // Same size and ink count, but its ink lies in the last cells: no overlap with the stamp.
    wrongOverlap.replace(12, kPedalStampBytes, QByteArray(kPedalStampBytes, static_cast<char>(255)));
    // Moves the ink to cells 1384 to 2303, while the stamp's ink is in cells 0 to 919. Size and
    // ink count still agree, so only the overlap can reject this template.
    for (int i = 0; i < 920; ++i)
        wrongOverlap[12 + kPedalStampBytes - 1 - i] = 0;
    records.append(wrongOverlap);
    records.append(TemplateRecord(100, 60, 900));
    records.append(TemplateRecord(100, 60, 920));
    WritePedalFile(3, records);
    LoadPedalTemplates();
    std::vector<uint8_t> stamp = Stamp(920);
    double dPercent = 0;
    // The second template has 20 ink cells fewer than the stamp (0.9 %) and overlaps in 900 cells,
    // 39.06 %. The third would reach 39.93 %, but the search takes the first that passes, not the
    // best.
    ASSERT_TRUE(IsPedalSymbol(stamp.data(), 100, 60, &dPercent));
    EXPECT_NEAR(dPercent, 900 * 100.0 / 2304, 1e-9); // the second template's overlap
}

TEST_F(AIEngineTest, PiecesAreStampedFromTheirBitsAndNeverTestedWithoutTemplates)
{
    CxImage piece;
    piece.Create(103, 30, 1);
    piece.SetPaletteColor(0, 0, 0, 0);
    piece.SetPaletteColor(1, 255, 255, 255);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 103; ++x)
            piece.SetPixelIndex(x, y, x < 50 ? 0 : 1); // left half ink
    EXPECT_FALSE(IsPedalPiece(piece));

    uint8_t* pStamp = GetPedalStamp(piece);
    ASSERT_NE(pStamp, nullptr);
    // Columns 0..49 of the first 100 are ink: the left half of the stamp, the right half background.
    EXPECT_EQ(pStamp[0], 0);
    // One stamp column covers 100 / 48, about 2.08 piece columns: column 20 falls near x 41, in
    // the ink, and column 30 near x 62, in the background.
    EXPECT_EQ(pStamp[20 * kPedalStampSide + 20], 0);
    EXPECT_EQ(pStamp[20 * kPedalStampSide + 30], 255);
    EXPECT_EQ(pStamp[47 * kPedalStampSide + 47], 255);
    // The caller owns the stamp and must release it with the array form of delete.
    delete[] pStamp;

    CxImage narrow;
    narrow.Create(3, 10, 1);
    EXPECT_EQ(GetPedalStamp(narrow), nullptr);

    // 7 is neither ink nor background, so it shows that the two refused calls (no width, no
    // source) leave the target untouched.
    uint8_t target = 7;
    const uint8_t source = 255;
    EXPECT_EQ(DoPedalPreprocess(&source, 0, 1, &target, 1, 1), 0);
    EXPECT_EQ(DoPedalPreprocess(nullptr, 1, 1, &target, 1, 1), 0);
    EXPECT_EQ(target, 7);
    EXPECT_EQ(DoPedalPreprocess(&source, 1, 1, &target, 1, 1), 1);
    EXPECT_EQ(target, 255);
}

TEST_F(AIEngineTest, AModelSectionIsUnmaskedFromTheCursorOn)
{
    std::vector<uint8_t> model;
    ModelWriter().Build(&model);
    ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    for (int nKind : {0, 7}) {
        SCOPED_TRACE(nKind);
        // Writes straight into the installed model, so SetOcrModelData must have succeeded and the
        // model must hold at least 100 bytes. The cast keeps the low byte: i = 39 gives 274,
        // stored as 18.
        for (int i = 0; i < 40; ++i)
            g_pOcrModel[60 + i] = static_cast<uint8_t>(i * 7 + 1);
        uint8_t aTarget[40] = {};
        int nCursor = 60;
        // Reads 4 * 10 = 40 bytes, which moves the cursor from 60 to 100.
        DescrambleModelSection(aTarget, 4, 10, nKind, &nCursor);
        EXPECT_EQ(nCursor, 100);
        EXPECT_EQ(aTarget[0], static_cast<uint8_t>(1 ^ kOcrModelMask[60]));
        // The mask index follows the cursor and starts again at 64, so the byte at position 64
        // takes mask entry 0, not entry 4 of a mask counted from the section's start.
        EXPECT_EQ(aTarget[4], static_cast<uint8_t>((4 * 7 + 1) ^ kOcrModelMask[0]));
        int nUnchanged = 60;
        DescrambleModelSection(aTarget, 4, 0, nKind, &nUnchanged);
        EXPECT_EQ(nUnchanged, 60);
    }
}

TEST_F(AIEngineTest, SmallNumericHelpers)
{
    EXPECT_EQ(TruncToLong(2.9), 2);
    EXPECT_EQ(TruncToLong(-2.9), -2);
    // The result needs more than 32 bits.
    EXPECT_EQ(TruncToLong(5e12), 5000000000000LL);
    // The exponent is the first argument and the base the second: PowInt(3, 2.0) is 2 to the power
    // 3.
    EXPECT_DOUBLE_EQ(PowInt(3, 2.0), 8.0);
    EXPECT_DOUBLE_EQ(PowInt(-2, 2.0), 0.25);
    EXPECT_DOUBLE_EQ(PowInt(0, 7.0), 1.0);
}

} // namespace
