#pragma once

// Pictures for the text passes' tests: texts drawn with QPainter in a pinned font (Liberation Sans) and
// turned into one-bit pieces the way the engine cuts them (palette index 0 black, first stored row the top).

#include "recognition/builder/SemPageServices.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace textkit {

inline QImage DrawText(const QString& text, int pixelSize, bool framed = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    const int margin = framed ? pixelSize / 2 : 2;
    const int width = metrics.horizontalAdvance(text) + 2 * margin;
    const int height = metrics.height() + 2 * margin;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    if (framed) {
        QPen pen(Qt::black);
        pen.setWidth(3);
        painter.setPen(pen);
        painter.drawRect(1, 1, width - 3, height - 3);
    }
    return image;
}

// Ink (darker than mid-grey) becomes index 0.
inline SemBitmapPiece MakePiece(const QImage& image, int x, int y)
{
    SemBitmapPiece piece;
    piece.x = x;
    piece.y = y;
    piece.image.Create(image.width(), image.height(), 1);
    piece.image.SetPaletteColor(0, 0, 0, 0);
    piece.image.SetPaletteColor(1, 255, 255, 255);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            piece.image.SetPixelIndex(px, py, qGray(image.pixel(px, py)) < 128 ? 0 : 1);
    return piece;
}

} // namespace textkit
