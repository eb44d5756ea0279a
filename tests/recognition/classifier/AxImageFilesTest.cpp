// The piece image's file names and its table of image formats, as the sample tools pick files with them.
#include "recognition/classifier/AxImage.h"

#include "kit/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(AxImageFilesTest, ExtensionAndSuffixTakeTheTextAfterTheLastPoint)
{
    const struct
    {
        const char* path;
        const char* extension;
        const char* withoutExtension;
        const char* suffix;
    } cases[] = {
        {"scans/page1.png", "png", "scans/page1", "png"},
        {"old.scans/page1", "scans/page1", "old", "scans/page1"}, // a point in a folder name counts too
        {"page", "", "page", "page"},
        {"a.b.TIF", "TIF", "a.b", "TIF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QString(AxImage::GetFileExtension(CMString(c.path))), QString(c.extension));
        EXPECT_EQ(QString(AxImage::RemoveFileExtension(CMString(c.path))), QString(c.withoutExtension));
        EXPECT_EQ(QString(AxImage::GetFileSuffix(CMString(c.path))), QString(c.suffix));
    }
}

TEST(AxImageFilesTest, SupportedFilesAreFoundInTheLoadFilterAndFoldersAreNone)
{
    kit::TempFolder folder;
    // Folders named like images, one empty and one holding a file.
    ASSERT_TRUE(QDir().mkpath(folder.file("pieces.png")));
    ASSERT_TRUE(QDir().mkpath(folder.file("full.bmp")));
    QFile inside(folder.file("full.bmp/a.bmp"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    EXPECT_TRUE(AxImage::IsFolderPath(CMString(folder.file("full.bmp"))));
    EXPECT_FALSE(AxImage::IsFolderPath(CMString(folder.file("full.bmp/a.bmp"))));
    EXPECT_FALSE(AxImage::IsFolderPath(CMString(folder.file("missing"))));
    AxImage image;
    const struct
    {
        QString path;
        bool supported;
    } cases[] = {
        {"a/page.PNG", true},
        {"a/page.jpe", true}, // "jpe" stands inside the jpeg pattern
        {"a/page.mp", true},  // and "mp" inside the bmp pattern
        {"a/page.txt", false},
        {folder.file("pieces.png"), false}, // a folder, whatever its name
        {folder.file("full.bmp"), false},
        {folder.file("full.bmp/a.bmp"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(image.IsSupportedFile(CMString(c.path)), c.supported);
    }
}

TEST(AxImageFilesTest, FormatTableCountsTheRowsThatLoadOrSave)
{
    EXPECT_EQ(AxImage::GetFormatIndex(-1, true), 0);
    EXPECT_EQ(AxImage::GetFormatIndex(10, true), 10);
    EXPECT_EQ(AxImage::GetFormatIndex(10, false), -1); // WMF and EMF are read, never written
    EXPECT_EQ(AxImage::GetFormatId(0, true), -1);      // the "Supported files" row
    EXPECT_EQ(AxImage::GetFormatId(3, false), 3);
    EXPECT_EQ(AxImage::GetFormatId(11, true), -1);
    EXPECT_TRUE(AxImage::CanSaveFormat(1));
    EXPECT_FALSE(AxImage::CanSaveFormat(10));
    EXPECT_FALSE(AxImage::CanSaveFormat(11));
    EXPECT_EQ(QString(AxImage::GetFormatPattern(3)), QStringLiteral("*.jpg;*.jpeg"));
    EXPECT_EQ(QString(AxImage::GetFormatDescription(5)), QStringLiteral("ICO CUR files"));
    EXPECT_TRUE(QString(AxImage::GetFormatPattern(11)).isEmpty());

    // Description and patterns of every row that counts, each ended by a null character.
    const QStringList saving = QString(AxImage::GetFileFilter(false)).split(QChar(0));
    ASSERT_EQ(saving.size(), 2 * 10 + 1);
    EXPECT_EQ(saving[0], QStringLiteral("Supported files"));
    EXPECT_EQ(saving[2], QStringLiteral("BMP files"));
    EXPECT_EQ(saving[3], QStringLiteral("*.bmp"));
    EXPECT_EQ(saving.last(), QString());
    EXPECT_EQ(QString(AxImage::GetFileFilter(true)).split(QChar(0)).size(), 2 * 11 + 1);
}

} // namespace
