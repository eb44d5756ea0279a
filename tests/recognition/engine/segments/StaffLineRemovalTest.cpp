#include "recognition/engine/segments/StaffLineRemoval.h"

#include "kit/PrivateSettingsStore.h"
#include "kit/TempFolder.h"
#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <QDir>
#include <QSettings>

#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

using namespace analysistest;

class StaffLineRemovalTest : public AnalysisTest
{
protected:
    void TearDown() override
    {
        gbOcrDumpImages = false;
        gbOcrDebugLog = false;
        if (m_bTmpDirSet) {
            if (m_oldTmpDir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", m_oldTmpDir);
        }
        AnalysisTest::TearDown();
    }

    void UseTempFolder(const QString& path)
    {
        m_oldTmpDir = qgetenv("TMPDIR");
        m_bTmpDirSet = true;
        qputenv("TMPDIR", path.toLocal8Bit());
    }

    // A staff whose line rows are woven with holes, so that the staff is one component of more
    // than 500 runs (as on a real page, where the lines carry every symbol touching them); a digit
    // crosses its middle line; a blob lies above the staff.
    void MakeStaffWithDigit()
    {
        MakePage(300, 200);
        AddStaff(60, 10, 20, 280, 0);
        for (int k = 0; k < 5; ++k) {
            for (int x = 20; x < 280; ++x) {
                if (x % 4 == 0)
                    SetPagePixel(60 + 10 * k, x, 0);
                if (x % 4 == 2)
                    SetPagePixel(61 + 10 * k, x, 0);
            }
        }
        FillRect(60, 20, 102, 22); // bar lines at both ends join the five lines
        FillRect(60, 278, 102, 280);
        FillRect(74, 100, 89, 108); // crosses line 2 (rows 80 and 81)
        FillRect(20, 150, 30, 170);
        CreatePageSymbolLists();
        // Stages 40 and 41 as the pipeline runs them.
        SavePageBitmap();
        ResetImagePieces();
        ExtractImagePieces(5000, 500, 500);
        RestorePageBitmap();
        MakeAllBitmapPieces();
    }

private:
    QByteArray m_oldTmpDir;
    bool m_bTmpDirSet = false;
};

TEST_F(StaffLineRemovalTest, FillGapsClosesShortVerticalGapsOnly)
{
    MakePage(40, 60);
    AddStaff(40, 5, 5, 35, 0, 2, false); // thickness 2: gaps of up to 8 rows are closed
    SetBlack(5, 10);
    SetBlack(14, 10); // 8 white rows between
    SetBlack(5, 11);
    SetBlack(15, 11); // 9 white rows between
    SetBlack(3, 12);  // the white stretch above it starts in row 0
    SetBlack(20, 13); // white below down to the frame
    FillGaps();
    EXPECT_EQ(CountBlackInColumn(10, 0, 60), 10);
    EXPECT_EQ(CountBlackInColumn(11, 0, 60), 2);
    EXPECT_EQ(CountBlackInColumn(12, 0, 60), 1);
    EXPECT_EQ(CountBlackInColumn(13, 0, 60), 1);
}

TEST_F(StaffLineRemovalTest, RemoveStaffLinesWhitensEveryLineBand)
{
    MakePage(100, 100);
    AddStaff(20, 10, 10, 90, 0);
    FillRect(15, 50, 70, 52); // a stem through the staff
    RemoveStaffLines();
    // Rows y - 1 .. y + 2 of each two-row line are white over the staff's columns.
    EXPECT_EQ(CountBlackInRect(19, 10, 23, 90), 0);
    EXPECT_EQ(CountBlackInRect(59, 10, 63, 90), 0);
    EXPECT_EQ(CountBlackInColumn(50, 0, 100), 55 - 5 * 5);
}

TEST_F(StaffLineRemovalTest, ADigitCrossingAStaffLineBecomesABitmapPiece)
{
    MakeStaffWithDigit();
    ASSERT_EQ(GetImagePieceCount(), 1); // the blob; the staff with the digit had too many runs
    ASSERT_EQ(gpSemPageSymbols->nPieceCount, 1);
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(gpPageBitmap),
                                reinterpret_cast<uint8_t*>(gpPageBitmap) + gpPageBitmap->nByteSize);

    RemoveStaffLinesAndResegment();

    // The blob is found again but collides with its original; the two bar lines and the digit,
    // whole again, are new. The colliding piece stays in the image-piece table.
    EXPECT_EQ(GetImagePieceCount(), 5);
    ASSERT_EQ(gpSemPageSymbols->nPieceCount, 4);
    EXPECT_EQ(gpSemPageSymbols->pPieces[1].x, 20);
    EXPECT_EQ(gpSemPageSymbols->pPieces[1].image.GetHeight(), 35);
    const SEMBitmapPiece& digit = gpSemPageSymbols->pPieces[3];
    EXPECT_EQ(digit.x, 100);
    EXPECT_EQ(digit.y, 74);
    EXPECT_EQ(digit.image.GetWidth(), 8);
    EXPECT_EQ(digit.image.GetHeight(), 15);
    // The page bitmap is the one the stage found.
    EXPECT_EQ(std::memcmp(before.data(), gpPageBitmap, before.size()), 0);
    EXPECT_EQ(gpdwPageRows, GetBitmapRow(gpPageBitmap, 0));
}

TEST_F(StaffLineRemovalTest, DebugImagesOnlyWhenTurnedOn)
{
    kit::TempFolder temp;
    UseTempFolder(temp.path());
    QString base = temp.path() + "/cantivo-" + QString::number(getuid());

    MakeStaffWithDigit();
    RemoveStaffLinesAndResegment();
    EXPECT_FALSE(QDir(base).exists());
    ResetAnalysis();

    gbOcrDumpImages = true;
    gbOcrDebugLog = true;
    MakeStaffWithDigit();
    RemoveStaffLinesAndResegment();
    QDir all(base + "/AllPieces");
    EXPECT_EQ(all.entryList({"StaffLinesRemoved_p*.png"}).size(), 1);
    EXPECT_EQ(all.entryList({"StaffLinesRemoved_p*.bmp"}).size(), 1);
    EXPECT_TRUE(all.exists("OUTSIDE_0000_x150_y20_20x10.bmp"));
    EXPECT_TRUE(QDir(base + "/TupletDebug").exists("NEWPIECE_0003_x100_y74_8x15.bmp"));
    EXPECT_EQ(QFile::permissions(base) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
}

TEST_F(StaffLineRemovalTest, TuningSettingsAcceptNumbersAndBooleans)
{
    kit::PrivateSettingsStore store;
    {
        QSettings settings("MorvaneHaus", "Cantivo");
        settings.setValue("OcrTupletMinSizePercent", 70);
        settings.setValue("OcrTupletAspectMax", "2.5");
        settings.setValue("OcrThinLinePercent", "not a number");
        settings.setValue("OcrDebugDumpImages", "true");
    }
    LoadOcrTuningSettings();
    EXPECT_EQ(gnOcrTupletMinSizePercent, 70);
    EXPECT_EQ(gnOcrTupletMaxSizePercent, 150);
    EXPECT_DOUBLE_EQ(gdOcrTupletAspectMax, 2.5);
    EXPECT_DOUBLE_EQ(gdOcrTupletMaxFillRatio, 0.55);
    EXPECT_EQ(gnOcrThinLinePercent, 10);
    EXPECT_TRUE(gbOcrDumpImages);
    EXPECT_TRUE(gbOcrDebugLog);
    {
        QSettings settings("MorvaneHaus", "Cantivo");
        settings.clear();
    }
    LoadOcrTuningSettings();
    EXPECT_EQ(gnOcrTupletMinSizePercent, 60);
    EXPECT_FALSE(gbOcrDumpImages);
}

} // namespace
