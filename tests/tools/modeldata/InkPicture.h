#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QSize>

// The drawing painted at a page's resolution into a two-colour picture of the page size given (1 = ink), of
// the kind the builder's passes paint, with the box of its ink. The drawing's box starts 50 pixels in from
// the picture's top left.
inline QImage InkPicture(const QPainterPath& drawn, QSize size, QRect* pBox)
{
    QImage page(size, QImage::Format_Grayscale8);
    page.fill(255);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRectF box = drawn.boundingRect();
        painter.translate(50 - box.left(), 50 - box.top());
        QPainterPath filled = drawn;
        filled.setFillRule(Qt::WindingFill);
        painter.fillPath(filled, Qt::black);
    }
    QImage picture(page.size(), QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.constScanLine(y)[x] >= 128)
                continue;
            picture.scanLine(y)[x] = 1;
            box = box.united(QRect(x, y, 1, 1));
        }
    }
    *pBox = box;
    return picture;
}
