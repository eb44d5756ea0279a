#include "platform/imaging/ImageFileCheck.h"

#include "kit/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A page image is cut short wherever it ends before its closing chunk; a whole one, an image of another
// format and a file that is not there are not.
TEST(ImageFileCheckTest, APngThatEndsBeforeItsClosingChunkIsCutShort)
{
    kit::TempFolder folder;
    QImage page(120, 80, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    for (int y = 0; y < page.height(); y += 7)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb(x % 256, 0, 0));
    const QString whole = folder.file(QStringLiteral("whole.png"));
    ASSERT_TRUE(page.save(whole, "PNG"));
    const QString jpeg = folder.file(QStringLiteral("page.jpg"));
    ASSERT_TRUE(page.save(jpeg, "JPG"));
    const QByteArray bytes = ReadAll(whole);
    ASSERT_GT(bytes.size(), 40);
    const struct
    {
        const char* name;
        int length; // bytes kept; -1 the whole file
        bool cutShort;
    } cases[] = {
        {"whole", -1, false},
        {"signature only", 8, true},
        {"within the header chunk", 20, true},
        {"within the image data", bytes.size() / 2, true},
        {"without the closing chunk", bytes.size() - 12, true},
        {"one byte short", bytes.size() - 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QLatin1String(c.name) + QStringLiteral(".png"));
        WriteAll(path, c.length < 0 ? bytes : bytes.left(c.length));
        EXPECT_EQ(IsCutShortPng(path), c.cutShort);
        // What is not cut short Qt reads whole.
        if (!c.cutShort) {
            EXPECT_FALSE(QImage(path).isNull());
        }
    }
    EXPECT_FALSE(IsCutShortPng(jpeg));
    EXPECT_FALSE(IsCutShortPng(folder.file(QStringLiteral("missing.png"))));
}

} // namespace
