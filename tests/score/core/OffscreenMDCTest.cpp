/*
 * Opens a drawing context on an off-screen image, draws through it, closes it again and reads
 * pixels back from the image. The last test covers the hit-test surface, which is reached through
 * static calls on CScObject and therefore shared by whatever runs in the process.
 */
#include "score/core/OffscreenMDC.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "score/core/CScObject.h"

#include <gtest/gtest.h>

namespace {

TEST(OffscreenMDCTest, FreshSurfaceGetsOnePixelAndIsWhiteWhenDrawingStarts)
{
    CMOffscreenDC image;
    ASSERT_TRUE(image.isNull());
    CMDC* context = CreateOffscreenMDC(&image, nullptr);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_TRUE(context->isActive());
    DeleteOffscreenMDC(&image, context);
}

TEST(OffscreenMDCTest, ContextTakesTheModelsMappingAndDrawsIntoTheImage)
{
    CMOffscreenDC image;
    image.Create(20, 20);
    // Black beforehand, so a white pixel later proves that creating the context cleared the image.
    image.fill(Qt::black);
    CMDC model;
    model.SetWindowOrg(7, 9);
    CMDC* context = CreateOffscreenMDC(&image, &model);
    EXPECT_EQ(context->GetWindowOrg(), CMPoint(7, 9));
    EXPECT_FALSE(context->IsAntialiasing());
    // The old content is gone before the caller draws.
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    context->fillRect(QRect(0, 0, 5, 5), Qt::black);
    DeleteOffscreenMDC(&image, context);
    // The fill covers pixels 0 to 4 both ways, so (2, 2) lies inside it and (10, 10) outside.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
}

TEST(OffscreenMDCTest, HitTestSurfaceExistsBetweenInitAndFree)
{
    // Freeing first gives a known start, whatever ran earlier.
    CScObject::FreeHitTestDC();
    EXPECT_EQ(CScObject::GetHitTestSurface(), nullptr);
    CScObject::InitHitTestDC();
    CScHitTestSurface* surface = CScObject::GetHitTestSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->image.isNull());
    EXPECT_EQ(surface->point, CMPoint(0, 0));
    // A second init keeps the existing surface, so pointers to it stay valid.
    CScObject::InitHitTestDC();
    EXPECT_EQ(CScObject::GetHitTestSurface(), surface);
    CScObject::FreeHitTestDC();
    EXPECT_EQ(CScObject::GetHitTestSurface(), nullptr);
}

} // namespace
