/*
 * Feeds ImageEditor with images, PDFs and damaged files written into a temporary folder. LoadFiles
 * takes a whole list and leaves its outcome in GetEditedFiles and GetFailures, while the static
 * MakeSourcePages handles one file and returns its page paths or an error text. An image stands
 * for itself as its only page; a PDF becomes one image file per page in the given pages folder.
 */
#include "dialogs/scan/ImageEditor.h"

#include "kit/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

QString WriteImage(const QString& path)
{
    QImage image(200, 280, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The ASSERT macros need a function that returns void, so a failed save is recorded here and
    // the path is returned all the same.
    EXPECT_TRUE(image.save(path));
    return path;
}

QString WritePdf(const QString& path, int nPages)
{
    QPdfWriter writer(path);
    // The page size has to be set before the painter begins, or the first page would keep the
    // default size.
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    // The first page exists as soon as the painter begins, so nPages - 1 calls are enough: three
    // pages take two calls.
    for (int i = 1; i < nPages; ++i)
        writer.newPage();
    painter.end();
    return path;
}

QString WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(ImageEditorTest, AnImageIsOnePageAndAPdfGivesEachPageAt300Dpi)
{
    kit::TempFolder folder;
    const QString image = WriteImage(folder.file(QStringLiteral("scan.png")));
    const QString pdf = WritePdf(folder.file(QStringLiteral("song.pdf")), 3);
    const QString pages = folder.file(QStringLiteral("pages"));
    ImageEditor editor(0, nullptr);
    editor.LoadFiles({pdf, image}, pages);
    const QMap<QString, QStringList> edited = editor.GetEditedFiles();
    // QMap sorts its keys, so scan.png comes before song.pdf although the PDF was loaded first.
    ASSERT_EQ(edited.keys(), (QStringList{image, pdf}));
    EXPECT_EQ(edited[image], QStringList{image});
    ASSERT_EQ(edited[pdf].size(), 3);
    for (const QString& page : edited[pdf]) {
        EXPECT_TRUE(page.startsWith(pages)) << page.toStdString();
        // A5 is 148 mm wide: 1748 pixels at 300 dpi.
        EXPECT_NEAR(QImage(page).width(), 1748, 2);
    }
    EXPECT_TRUE(editor.GetFailures().isEmpty());

    // The same PDF again does not overwrite the pages made before.
    const QStringList again = ImageEditor::MakeSourcePages(pdf, pages, nullptr);
    ASSERT_EQ(again.size(), 3);
    EXPECT_NE(again[0], edited[pdf][0]);
}

TEST(ImageEditorTest, FilesThatCannotBeReadGiveNoPagesAndSaySo)
{
    kit::TempFolder folder;
    struct Case
    {
        QString path;
        const char* pszError;
    } cases[] = {
        {WriteBytes(folder.file(QStringLiteral("broken.pdf")), "%PDF-1.4 not really"), "The PDF file cannot be read."},
        {WriteBytes(folder.file(QStringLiteral("broken.png")), "not an image"), "Cannot open image file."},
        {folder.file(QStringLiteral("missing.jpg")), "Cannot open image file."},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message from the case before cannot satisfy the
        // check.
        QString error;
        EXPECT_TRUE(ImageEditor::MakeSourcePages(c.path, folder.file(QStringLiteral("pages")), &error).isEmpty())
            << c.path.toStdString();
        EXPECT_EQ(error, QLatin1String(c.pszError)) << c.path.toStdString();
    }
    ImageEditor editor(1, nullptr);
    // The broken file comes first to show that a failure does not stop the files after it. It is
    // counted among the failures and gets no entry in the edited files.
    editor.LoadFiles({cases[0].path, WriteImage(folder.file(QStringLiteral("ok.png")))}, folder.file(QStringLiteral("p")));
    EXPECT_EQ(editor.GetEditedFiles().size(), 1);
    EXPECT_EQ(editor.GetFailures().size(), 1);
    EXPECT_EQ(editor.GetMode(), 1);
}
