/*
 * Loads page images written to a temporary folder into the viewer and checks the file list, the
 * status line, the size of the shown picture and the zoom. Wheel events are sent straight to the
 * dialog, and the zoom is read back through GetZoom and the label's pixmap. Messages are collected
 * in a list, so a failed load can be checked without a box waiting for an answer.
 */
#include "dialogs/recognition/CDlgImageViewer.h"

#include "kit/InkCanvas.h"
#include "kit/TempFolder.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class QuietImageViewer : public CDlgImageViewer
{
public:
    QStringList messages;

protected:
    void ShowMessage(const QString&, const QString& text) override { messages << text; }
};

class CDlgImageViewerTest : public ::testing::Test
{
protected:
    // A page of width x height with a black frame; format is the image's.
    QString WritePage(const QString& name, int width, int height, QImage::Format format)
    {
        // Drawn in 32 bits and converted only on saving, so the same drawing serves each format,
        // down to 1 bit per pixel.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 20));
        painter.drawRect(40, 40, width - 80, height - 80);
        painter.end();
        const QString path = folder.file(name);
        EXPECT_TRUE(image.convertToFormat(format).save(path));
        return path;
    }
    QSize Shown(CDlgImageViewer& viewer)
    {
        // The size of the scaled pixmap, not of the label around it.
        return viewer.findChild<QLabel*>(QStringLiteral("label_Image"))->pixmap(Qt::ReturnByValue).size();
    }
    void Wheel(CDlgImageViewer& viewer, int delta, Qt::KeyboardModifiers modifiers)
    {
        // The turn goes into the angle delta, where 120 is one notch of a usual wheel. sendEvent
        // delivers it at once, so the event can live on the stack and the new zoom can be read
        // right after.
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&viewer, &event);
    }
    kit::TempFolder folder;
};

TEST_F(CDlgImageViewerTest, TheLastOfThreePagesIsShownFittedWithItsSizeAndDepth)
{
    QuietImageViewer viewer;
    const QStringList paths = {WritePage(QStringLiteral("p1.png"), 400, 600, QImage::Format_RGB32),
                               WritePage(QStringLiteral("p2.png"), 400, 600, QImage::Format_RGB32),
                               WritePage(QStringLiteral("p3.png"), 2480, 3508, QImage::Format_Mono)};
    ASSERT_TRUE(viewer.SetImageFiles(paths));
    auto* tree = viewer.findChild<QTreeWidget*>(QStringLiteral("treeWidget_Files"));
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("p3.png"));
    // The third page was saved as Format_Mono, hence depth 1; the size is that of the file, not of
    // the fitted picture.
    EXPECT_EQ(viewer.findChild<QLabel*>(QStringLiteral("label_Status"))->text(),
              QStringLiteral("Size: 2480x3508  Depth: 1"));
    // At 842 high the width is 842 * 2480 / 3508 = 595.3, cut to 595, so the height sets the
    // scale.
    EXPECT_EQ(Shown(viewer), QSize(595, 842)) << "fitted into 595 x 842 with the aspect kept";
    EXPECT_EQ(viewer.GetZoom(), 10);
    viewer.resize(700, 560);
    kit::SaveTestImage(viewer.grab().toImage());
}

TEST_F(CDlgImageViewerTest, CtrlWheelZoomsWithinItsBoundsAndAPlainWheelDoesNot)
{
    QuietImageViewer viewer;
    // A 1-bit scan, as recognition pages are.
    ASSERT_TRUE(viewer.SetImageFiles({WritePage(QStringLiteral("big.png"), 2480, 3508, QImage::Format_Mono)}));
    Wheel(viewer, 120, Qt::ControlModifier);
    EXPECT_EQ(viewer.GetZoom(), 20);
    // Zoom 20 would give 2480 * 0.2 = 496, less than the 595 of the fitted page, so the picture
    // does not change although the zoom does.
    EXPECT_EQ(Shown(viewer), QSize(595, 842)) << "496 wide is held at the smallest A4";
    Wheel(viewer, 120, Qt::ControlModifier);
    // The target 744 x 1052, the aspect kept within it.
    EXPECT_EQ(Shown(viewer), QSize(743, 1052));
    Wheel(viewer, 120, Qt::NoModifier);
    EXPECT_EQ(viewer.GetZoom(), 30);
    // From 30, 17 notches of 10 reach 200; the other 13 must change nothing.
    for (int i = 0; i < 30; ++i)
        Wheel(viewer, 120, Qt::ControlModifier);
    EXPECT_EQ(viewer.GetZoom(), 200);
    // At zoom 200 the picture has the image's own pixel size, not twice that.
    EXPECT_EQ(Shown(viewer), QSize(2480, 3508));
    // 19 notches lead from 200 back to 10, and the remaining 11 must not take it lower.
    for (int i = 0; i < 30; ++i)
        Wheel(viewer, -120, Qt::ControlModifier);
    EXPECT_EQ(viewer.GetZoom(), 10);
}

TEST_F(CDlgImageViewerTest, AnEmptyListOrAnUnreadableFileIsReportedAndChangesNothing)
{
    QuietImageViewer viewer;
    EXPECT_FALSE(viewer.SetImageFiles({}));
    EXPECT_EQ(viewer.messages, QStringList{QStringLiteral("The path to the folder is empty!")});
    const QString good = WritePage(QStringLiteral("good.png"), 400, 600, QImage::Format_RGB32);
    ASSERT_TRUE(viewer.SetImageFiles({good}));
    const QString status = viewer.findChild<QLabel*>(QStringLiteral("label_Status"))->text();
    // The call still succeeds with one readable file in the list. The missing one is last, where
    // the viewer would look for the page to show, and the status must stay that of the good page.
    ASSERT_TRUE(viewer.SetImageFiles({good, folder.file(QStringLiteral("missing.png"))}));
    // One message from the empty list and one from the missing file.
    ASSERT_EQ(viewer.messages.size(), 2);
    EXPECT_TRUE(viewer.messages.last().startsWith(QStringLiteral("Cannot load ") + folder.file(QStringLiteral("missing.png"))));
    EXPECT_EQ(viewer.findChild<QLabel*>(QStringLiteral("label_Status"))->text(), status);
}

} // namespace
