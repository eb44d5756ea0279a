/*
 * Pins what the recognition helpers return for file extensions, image type codes and tempo words,
 * and exercises the temp folders on disk. The folder tests work on the user's real temp root, so
 * they share it, and a test that replaces the root has to leave the path free for the next.
 * GetOcrTempFolder hands out one folder until ClearRecognitionTempFolders deletes it; the next
 * call then makes another.
 */
#include "recognition/run/RecognitionUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(RecognitionUtilitiesTest, ExtensionsOfUpToFourCharactersAreFound)
{
    // "jpeg2" has five characters and so gives an empty string; the dot in "/a.b/page" belongs to
    // a folder and starts no extension.
    struct Case
    {
        const char* pszPath;
        const char* pszExtension;
    } cases[] = {{"/a/page.tiff", "tiff"}, {"/a/page.TIFF", "TIFF"}, {"page.png", "png"},
                 {"/a/page.jpeg2", ""},    {"/a/page", ""},          {"/a.b/page", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(GetFileExtension(CMString(c.pszPath)), QString::fromLatin1(c.pszExtension)) << c.pszPath;
}

TEST(RecognitionUtilitiesTest, ImageTypesAreCaseSensitive)
{
    EXPECT_EQ(GetImageTypeFromExtension(CMString("jpeg")), 3);
    EXPECT_EQ(GetImageTypeFromExtension(CMString("jpg")), 3);
    // 0 is the answer for an extension that is not known, so "JPG" fares like "pdf" although "jpg"
    // gives 3.
    EXPECT_EQ(GetImageTypeFromExtension(CMString("JPG")), 0);
    EXPECT_EQ(GetImageTypeFromExtension(CMString("tif")), 6);
    EXPECT_EQ(GetImageTypeFromExtension(CMString("emf")), 10);
    EXPECT_EQ(GetImageTypeFromExtension(CMString("pdf")), 0);
}

TEST(RecognitionUtilitiesTest, TempFoldersArePrivateRandomAndRenewedAfterClearing)
{
    CMString root = GetUserTempRoot();
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(root.endsWith(QStringLiteral("/cantivo-") + QString::number(getuid())));
    struct stat info;
    ASSERT_EQ(stat(QFile::encodeName(root).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    CMString ocr = GetOcrTempFolder();
    ASSERT_FALSE(ocr.isEmpty());
    EXPECT_EQ(QFileInfo(ocr).path(), root);
    EXPECT_NE(QFileInfo(ocr).fileName(), QStringLiteral("OCR"));
    EXPECT_EQ(GetOcrTempFolder(), ocr);
    EXPECT_NE(GetImageEditorResultFolder(), ocr);
    ASSERT_EQ(stat(QFile::encodeName(ocr).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Leaves a file inside, so that clearing has to delete a folder that is not empty.
    QFile file(QDir(ocr).filePath(QStringLiteral("x.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ClearRecognitionTempFolders();
    EXPECT_FALSE(QFileInfo::exists(ocr));
    CMString renewed = GetOcrTempFolder();
    EXPECT_FALSE(renewed.isEmpty());
    EXPECT_NE(renewed, ocr);
}

TEST(RecognitionUtilitiesTest, ARootPlantedAsALinkIsRefused)
{
    CMString root = GetUserTempRoot();
    ASSERT_FALSE(root.isEmpty());
    // QFile::link fails when the name is taken, so the real root has to go before the link can
    // stand in its place.
    QDir(root).removeRecursively();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), root));
    EXPECT_TRUE(GetUserTempRoot().isEmpty());
    EXPECT_TRUE(GetOcrTempFolder().isEmpty());
    // Removes the link itself, not its target; left in place, it would get the root refused in the
    // tests that follow.
    QFile::remove(root);
}

TEST(RecognitionUtilitiesTest, ClearingALinkedFolderDoesNotFollowTheLink)
{
    QTemporaryDir outside;
    QFile kept(QDir(outside.path()).filePath(QStringLiteral("kept.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    CMString ocr = GetOcrTempFolder();
    ASSERT_TRUE(QFile::link(outside.path(), QDir(ocr).filePath(QStringLiteral("link"))));
    ClearRecognitionTempFolders();
    // The folder goes together with the link in it, while the file behind the link stays.
    EXPECT_FALSE(QFileInfo::exists(ocr));
    EXPECT_TRUE(QFileInfo::exists(kept.fileName()));
}

TEST(RecognitionUtilitiesTest, TempoWordsAreOrderedByCodeUnits)
{
    const TempoWordMap& words = TempoWordTable();
    EXPECT_EQ(words.size(), 23u);
    EXPECT_EQ(words.at(QStringLiteral("Andante")), 56);
    EXPECT_EQ(words.at(QStringLiteral("Prestissimo")), 200);
    const TempoWordMap& expressions = TempoWordTable2();
    EXPECT_EQ(expressions.size(), 57u);
    // Upper case sorts before lower case: "With movement" comes before "a tempo".
    auto upper = expressions.find(QStringLiteral("With movement"));
    auto lower = expressions.find(QStringLiteral("a tempo"));
    ASSERT_NE(upper, expressions.end());
    ASSERT_NE(lower, expressions.end());
    EXPECT_LT(std::distance(expressions.begin(), upper), std::distance(expressions.begin(), lower));
    EXPECT_EQ(lower->second, -1);
}

TEST(RecognitionUtilitiesTest, TheTickCountNeverDecreases)
{
    uint64_t nPrevious = GetRecognitionTickCount();
    for (int i = 0; i < 1000; ++i) {
        uint64_t nNow = GetRecognitionTickCount();
        // Equal values are allowed, as two calls in a row can fall into the same tick.
        EXPECT_GE(nNow, nPrevious);
        nPrevious = nNow;
    }
}
