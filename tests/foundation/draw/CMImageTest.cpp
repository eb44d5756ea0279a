/*
 * Checks image loading, the reusable offscreen buffer with its blits, the ruler tile and scaled
 * image drawing by looking at exact sizes and pixels. Small solid red sources let a copied or
 * scaled result be counted by colour. Drawing tests paint on a Canvas or a white QImage, end the
 * painting, and then measure the result with ColourCount and InkBounds. The tile test creates and
 * deletes the shared CMDCUtils instance itself, so its calls must keep their order.
 */
#include "kit/InkCanvas.h"
#include "kit/TempFolder.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/CMImage.h"
#include "foundation/draw/CMOffscreenDC.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

using kit::Canvas;
using kit::ColourCount;
using kit::InkBounds;

namespace {

QImage RedSquare(int n)
{
    // RGB32 pixels read back with alpha 0xFF, which is also what qRgb gives, so they can be
    // compared without masking.
    QImage image(n, n, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    return image;
}

} // namespace

TEST(CMImage, ResourcePaths)
{
    EXPECT_EQ(CMImage::GetImagePath(50343, 2), QStringLiteral(":/VorlisScan/images/50343_2.PNG"));
    EXPECT_EQ(CMImage::GetImagePath(51670), QStringLiteral(":/VorlisScan/images/51670.PNG"));
}

TEST(CMImage, LoadsFromFilesAndBytesAndFailsToANullImage)
{
    const CMImage missing(987654);
    EXPECT_FALSE(missing.IsValid());

    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("red.png"));
    // Asserted because the load below reads this file back.
    ASSERT_TRUE(RedSquare(6).save(path));
    CMImage image(path);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetSize(), CMSize(6, 6));
    EXPECT_EQ(image.GetRect().Width(), 6);
    EXPECT_EQ(image.GetRect().right(), 5);
    EXPECT_FALSE(image.NeedsReload());

    // A failed load replaces the pixels it had.
    EXPECT_FALSE(image.LoadFile(folder.file(QStringLiteral("absent.png"))));
    EXPECT_FALSE(image.IsValid());

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the red comes back exactly.
    RedSquare(4).save(&buffer, "PNG");
    const CMImage decoded(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    ASSERT_TRUE(decoded.IsValid());
    EXPECT_EQ(decoded.pixel(3, 3), qRgb(255, 0, 0));
    // 12 is the length of the text without its terminating zero.
    CMImage garbage(reinterpret_cast<const uchar*>("not an image"), 12);
    EXPECT_FALSE(garbage.IsValid());

    CMRect part;
    // SetRect takes inclusive corners: columns 1 to 2 and rows 1 to 3 make a 2 x 3 copy. The
    // caller owns the image that Copy returns.
    part.SetRect(1, 1, 2, 3);
    std::unique_ptr<CMImage> copy(decoded.Copy(part));
    EXPECT_EQ(copy->GetSize(), CMSize(2, 3));
}

TEST(CMOffscreenDC, CreateAllocatesOnlyForANewSize)
{
    CMOffscreenDC buffer;
    EXPECT_TRUE(buffer.isNull());
    // A zero width allocates nothing and answers null instead of an empty buffer.
    EXPECT_EQ(buffer.Create(0, 10), nullptr);
    EXPECT_FALSE(buffer.IsValid());
    EXPECT_TRUE(buffer.isNull());

    ASSERT_EQ(buffer.Create(8, 4), &buffer);
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(buffer.format(), QImage::Format_ARGB32_Premultiplied);
    // A new buffer starts fully transparent: 0 means that alpha is zero as well.
    EXPECT_EQ(buffer.pixel(0, 0), 0u);
    buffer.setPixel(1, 1, qRgb(255, 0, 0));
    // After Invalidate, a Create with the same 8 x 4 size must make the buffer valid again without
    // touching the red pixel.
    buffer.Invalidate();
    ASSERT_EQ(buffer.Create(8, 4), &buffer);
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(buffer.pixel(1, 1), qRgb(255, 0, 0)) << "same size keeps the pixels";
    // One column more is a new size, so the red pixel is gone and the buffer is transparent again.
    buffer.Create(9, 4);
    EXPECT_EQ(buffer.pixel(1, 1), 0u);
    buffer.setPixel(1, 1, qRgb(255, 0, 0));
    buffer.FillColor();
    EXPECT_EQ(buffer.pixel(1, 1), 0u);

    // User values belong to the object and not to its pixels, so they outlive Release.
    buffer.SetUserData3(7);
    buffer.Release();
    EXPECT_TRUE(buffer.isNull());
    EXPECT_EQ(buffer.GetUserData3(), 7);
}

TEST(CMOffscreenDC, UserValues)
{
    CMOffscreenDC buffer;
    EXPECT_EQ(buffer.GetUserData1(), -1);
    EXPECT_EQ(buffer.GetUserData4(), -1);
    EXPECT_EQ(buffer.GetUserFloatData(), 0);
    buffer.SetUserFloatData(2.9f);
    // The value is cut towards zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give
    // -3.
    EXPECT_EQ(buffer.GetUserFloatData(), 2);
    buffer.SetUserFloatData(-2.9f);
    EXPECT_EQ(buffer.GetUserFloatData(), -2);

    buffer.Create(3, 3);
    buffer.SetUserData2(42);
    CMOffscreenDC copy;
    copy = buffer;
    EXPECT_EQ(copy.GetUserData2(), 42);
    EXPECT_EQ(copy.GetUserFloatData(), -2);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.size(), QSize(3, 3));
}

TEST(CMOffscreenDC, BitBltReplacesAndStretchBltKeepsTheTarget)
{
    CMOffscreenDC buffer;
    buffer.Create(10, 10);
    buffer.fill(qRgb(255, 0, 0));

    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    CMRect empty;
    empty.SetRect(0, 0, 0, 9);
    buffer.BitBlt(&painter, CMPoint(0, 0), empty, 0);
    // SourceOver is the mode a new painter starts with. A blit that really runs leaves Source
    // behind, so the mode shows whether anything was done.
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver)
        << "nothing for an empty target";
    buffer.BitBlt(nullptr, CMPoint(0, 0), CMRect(0, 0, 5, 5), 0);

    // The four-value constructor takes right and bottom as exclusive, unlike SetRect, so this
    // target is 5 x 5 and gives the 25 red pixels counted below.
    buffer.BitBlt(&painter, CMPoint(2, 2), CMRect(0, 0, 5, 5), 0);
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Source);
    // Destination mode keeps what the target already has, so this stretch adds no red and the ink
    // still ends at the first blit.
    buffer.StretchBlt(&painter, CMRect(10, 10, 20, 20), 0);
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Destination);
    painter.end();
    EXPECT_EQ(ColourCount(target, qRgb(255, 0, 0)), 25);
    EXPECT_EQ(InkBounds(target), QRect(0, 0, 5, 5));
}

TEST(CMDCUtils, RulerBackgroundTilePaints)
{
    CMDCUtils::CreateCMDCUtils();
    ASSERT_NE(CMDCUtils::GetCMDCUtils(), nullptr);
    {
        Canvas canvas(60, 40);
        CMRect rect(10, 5, 50, 25);
        CMDCUtils::GetCMDCUtils()->FillRulerBackground(&canvas.dc, rect);
        // A null context is accepted and paints nothing.
        CMDCUtils::GetCMDCUtils()->FillRulerBackground(nullptr, rect);
        const QImage& image = canvas.Finish();
        EXPECT_EQ(ColourCount(image, qRgb(232, 232, 232)), 40 * 20);
        EXPECT_EQ(InkBounds(image), QRect(10, 5, 40, 20));
    }
    CMDCUtils::DeleteCMDCUtils();
    EXPECT_EQ(CMDCUtils::GetCMDCUtils(), nullptr);
    // Deleting again when there is no instance must do no harm.
    CMDCUtils::DeleteCMDCUtils();
}

TEST(CMDCImages, DrawImageScalesIntoTheSizedDeviceRectangle)
{
    Canvas canvas;
    const QImage red = RedSquare(2);
    CMRect rect;
    rect.SetRect(40, 40, 79, 79); // 40 units from device 10: 10 pixels plus the inclusive edge
    canvas.dc.DrawImage(&red, rect, CMRect(), 0);
    canvas.dc.DrawImage(nullptr, rect, CMRect(), 0);
    const QImage& image = canvas.Finish();
    EXPECT_EQ(InkBounds(image), QRect(10, 10, 11, 11));
    EXPECT_EQ(ColourCount(image, qRgb(255, 0, 0)), 121);
}
